#pragma once
// Small services of the classic forms runtime: pending-event processing,
// sleeping, twips, the program folder and the immediate end of the process.
#include "platform/errorstep.h"

#include <QString>
#include <functional>

class QWidget;

namespace vxa {

// Lets pending window events run (menus stay live during remote work).
void doEvents();
// How many doEvents calls are running on the stack: a command that starts at
// a deeper level than another one still running was started from the event
// loop in the middle of it, not called by it.
int eventProcessingDepth();
// Sleeps without processing events.
void sleepMs(int milliseconds);
// Sleeps in short steps, processing pending events between them.
void sleepWithEvents(int milliseconds, int stepMilliseconds = 50);

// 15 twips per pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
constexpr double pixelsToTwips(int pixels) { return pixels * static_cast<double>(kTwipsPerPixel); }

// Geometry of a widget in twips (position relative to its parent, or the
// screen for a top-level window).
struct TwipsRect {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipsRect&) const = default;
};
TwipsRect geometryTwips(const QWidget* widget);
void setGeometryTwips(QWidget* widget, const TwipsRect& rect);

// The folder of the executable, or VXA_PROGRAM_FOLDER when set.
QString programFolder();
// A file or folder beside the executable: appPath("ToDo2.mdb").
QString appPath(const QString& name);

// Thrown by endProcess when a test has installed a catching handler.
struct ProcessEnded : DeliberateEnd {
  explicit ProcessEnded(int code) : exitCode(code) {}
  int exitCode;
};

// Ends the process at once: no window unloaded, no session or record set
// closed one by one. Tests install a handler that throws ProcessEnded.
[[noreturn]] void endProcess(int exitCode = 0);
void setProcessEndHandler(std::function<void(int)> handler);

}  // namespace vxa
