#include "logviewer/TailwickSettings.h"

#include "logviewer/LogFollowing.h"
#include "platform/errorstep.h"
#include "platform/profile.h"

#include <cmath>
#include <limits>

namespace vxa::tailwick {
namespace {

const QString kSection = QStringLiteral("Settings");

const ProcedureName kSave{QStringLiteral("SaveSettings"), QStringLiteral("Form"), QStringLiteral("frmSSHDebug")};

// No left stored: the window keeps its own place.
constexpr double kNoLeft = std::numeric_limits<double>::quiet_NaN();

// A stored place value as a whole number; past a whole number's range, the
// design value.
int wholeOr(double value, int design) { return fitsInLong(value) ? static_cast<int>(std::lround(value)) : design; }

// A colour as stored (a COLORREF); one that cannot be read, or is no
// colour, keeps the design colour, without a message.
void readColour(const char* key, int* value) {
  *value = int(std::lround(GetNumberSetting(kProgramTitle, kSection, QString::fromLatin1(key), 0, 0xFFFFFF, *value)));
}

void write(const char* key, const QString& value) {
  runStep(kSave, [&] { SaveSetting(kProgramTitle, kSection, QString::fromLatin1(key), value); });
}

}  // namespace

TailwickSettings readTailwickSettings() {
  TailwickSettings s;
  // The place is checked for range when the window takes it; a value that
  // cannot be read is the design one, without a message.
  const TwipsRect place = GetPlaceSetting(kProgramTitle, kSection, {"Left", "Top", "Width", "Height"},
                                          {kNoLeft, double(s.top), double(s.width), double(s.height)});
  if (fitsInLong(place.left)) s.left = static_cast<int>(std::lround(place.left));
  s.top = wholeOr(place.top, s.top);
  s.width = wholeOr(place.width, s.width);
  s.height = wholeOr(place.height, s.height);
  s.topMost = GetFlagSetting(kProgramTitle, kSection, QStringLiteral("TopMost"), false);
  readColour("ForeColor", &s.foreColor);
  readColour("BackColor", &s.backColor);
  readColour("HighlightColor", &s.highlightColor);
  return s;
}

void writeTailwickSettings(const TailwickSettings& s) {
  if (s.left) write("Left", QString::number(*s.left));
  write("Top", QString::number(s.top));
  write("Height", QString::number(s.height));
  write("Width", QString::number(s.width));
  write("TopMost", s.topMost ? QStringLiteral("True") : QStringLiteral("False"));
  write("ForeColor", QString::number(s.foreColor));
  write("BackColor", QString::number(s.backColor));
  write("HighlightColor", QString::number(s.highlightColor));
}

QColor colorFromRef(int colorRef) {
  return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

int colorRefFromColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

}  // namespace vxa::tailwick
