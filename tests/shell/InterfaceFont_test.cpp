// The interface font draws its texts at 11 pixels, and whatever asks it for
// a size in points gets a real one: the text views' accessible attributes,
// which assistive tools read, included.
#include "shell/InterfaceFont.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vxa;

TEST(InterfaceFont, DrawsElevenPixelsAndTellsItsSizeInPoints) {
  const QFont desktopFont = QApplication::font();
  applyInterfaceFont();
  QPlainTextEdit view;
  view.setPlainText(QStringLiteral("a line of the log"));
  EXPECT_EQ(QFontInfo(view.font()).pixelSize(), kInterfaceFontPixels);
  EXPECT_GT(view.font().pointSizeF(), 0);

  int start = 0, end = 0;
  const QString attributes = QAccessible::queryAccessibleInterface(&view)->textInterface()->attributes(3, &start, &end);
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("font-size:(-?[0-9.]+)pt")).match(attributes);
  ASSERT_TRUE(size.hasMatch()) << attributes.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), 0) << attributes.toStdString();
  QApplication::setFont(desktopFont);
}
