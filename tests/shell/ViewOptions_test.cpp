// The View and Options switches: a bound menu item and the option stay one
// state whichever side changes, and only a real change is announced.
#include "shell/ViewOptions.h"

#include <QAction>
#include <QList>
#include <QPair>
#include <gtest/gtest.h>

using namespace vxa;

TEST(ViewOptions, ABoundItemAndItsOptionFollowEachOtherAndOnlyChangesAreAnnounced) {
  ViewOptions options;
  QList<QPair<ViewOptions::Option, bool>> announced;
  QObject::connect(&options, &ViewOptions::changed,
                   [&](ViewOptions::Option option, bool on) { announced.append({option, on}); });
  QAction lineNumbers, lock;
  options.setValue(ViewOptions::LineNumbers, true);
  options.bind(ViewOptions::LineNumbers, lineNumbers);
  options.bind(ViewOptions::LockFile, lock);
  EXPECT_TRUE(lineNumbers.isCheckable());
  EXPECT_TRUE(lineNumbers.isChecked());
  EXPECT_FALSE(lock.isChecked());

  // The user's toggle sets the option once; the item is not flipped back.
  lineNumbers.trigger();
  EXPECT_FALSE(options.value(ViewOptions::LineNumbers));
  EXPECT_FALSE(lineNumbers.isChecked());
  // The stored settings set the option; the mark follows, no other item does.
  options.setValue(ViewOptions::LockFile, true);
  EXPECT_TRUE(lock.isChecked());
  EXPECT_FALSE(lineNumbers.isChecked());
  options.setValue(ViewOptions::LockFile, true);
  options.flip(ViewOptions::LockFile);
  EXPECT_FALSE(lock.isChecked());
  const QList<QPair<ViewOptions::Option, bool>> expected{{ViewOptions::LineNumbers, true},
                                                        {ViewOptions::LineNumbers, false},
                                                        {ViewOptions::LockFile, true},
                                                        {ViewOptions::LockFile, false}};
  EXPECT_EQ(announced, expected);

  // Whether an option is offered greys its item out, whatever its value.
  options.setOffered(ViewOptions::LockFile, false);
  EXPECT_FALSE(lock.isEnabled());
  EXPECT_TRUE(lineNumbers.isEnabled());
  options.setOffered(ViewOptions::LockFile, true);
  EXPECT_TRUE(lock.isEnabled());
}
