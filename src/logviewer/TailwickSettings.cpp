#include "logviewer/TailwickSettings.h"

#include "logviewer/LogFollowing.h"
#include "platform/errorstep.h"
#include "platform/profile.h"

#include <cmath>

namespace vxa::tailwick {
namespace {

const QString kSection = QStringLiteral("Settings");

const ProcedureName kLoad{QStringLiteral("LoadSettings"), QStringLiteral("Form"), QStringLiteral("frmSSHDebug")};
const ProcedureName kSave{QStringLiteral("SaveSettings"), QStringLiteral("Form"), QStringLiteral("frmSSHDebug")};

// The stored text as a whole number.
int numberOf(const QString& text) { return static_cast<int>(std::lround(settingAsNumber(text))); }

void readNumber(const char* key, int* value) {
  runStep(kLoad, [&] {
    const QString stored = GetSetting(kProgramTitle, kSection, QString::fromLatin1(key));
    if (!stored.isNull()) *value = numberOf(stored);
  });
}

void write(const char* key, const QString& value) {
  runStep(kSave, [&] { SaveSetting(kProgramTitle, kSection, QString::fromLatin1(key), value); });
}

}  // namespace

TailwickSettings readTailwickSettings() {
  TailwickSettings s;
  runStep(kLoad, [&] {
    const QString stored = GetSetting(kProgramTitle, kSection, QStringLiteral("Left"));
    if (!stored.isNull()) s.left = numberOf(stored);
  });
  readNumber("Top", &s.top);
  readNumber("Width", &s.width);
  readNumber("Height", &s.height);
  runStep(kLoad, [&] {
    s.topMost = GetSetting(kProgramTitle, kSection, QStringLiteral("TopMost"), QStringLiteral("False"))
                    .compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
  });
  readNumber("ForeColor", &s.foreColor);
  readNumber("BackColor", &s.backColor);
  readNumber("HighlightColor", &s.highlightColor);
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
