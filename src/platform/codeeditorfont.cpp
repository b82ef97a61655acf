/*
 * Makes every font given to an editor carry a size in points, converting a size in pixels at a
 * given or screen resolution. It then gives one plain family and size to all of the editor's
 * Scintilla styles from a chosen style number up to STYLE_MAX.
 */
#include "platform/codeeditorfont.h"

#include <Qsci/qsciscintilla.h>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vxa {

namespace {

constexpr qreal kPointsPerInch = 72.0;
constexpr qreal kFallbackDotsPerInch = 96.0;

}  // namespace

QFont pointSizedFont(QFont font, qreal dotsPerInch) {
  // A font already sized in points is returned unchanged, whatever the resolution.
  if (font.pointSizeF() > 0) return font;
  if (dotsPerInch <= 0) dotsPerInch = kFallbackDotsPerInch;
  const int pixels = font.pixelSize();
  // A font with neither size takes the usual editor size.
  font.setPointSizeF(pixels > 0 ? pixels * kPointsPerInch / dotsPerInch : 10.0);
  return font;
}

QFont pointSizedFont(const QFont& font) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return pointSizedFont(font, screen ? screen->logicalDotsPerInchY() : kFallbackDotsPerInch);
}

void setRemainingStyleFonts(QsciScintilla& editor, const QFont& font, int firstStyle) {
  const QByteArray family = font.family().toUtf8();
  // Scintilla takes fractional sizes scaled by SC_FONT_SIZE_MULTIPLIER, so 10.5 points is sent as
  // 1050.
  const long size = long(qRound(font.pointSizeF() * int(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER)));
  // A negative first style is clamped to 0, and the loop includes STYLE_MAX itself.
  for (int style = std::max(0, firstStyle); style <= QsciScintillaBase::STYLE_MAX; ++style) {
    const auto s = static_cast<unsigned long>(style);
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, s, family.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, s, size);
    // Bold and italic are cleared so that no earlier setting of these styles is left behind.
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, s, 0L);
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, s, 0L);
  }
}

}  // namespace vxa
