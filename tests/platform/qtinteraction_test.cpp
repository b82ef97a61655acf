// The real seam's boxes: a question with a Cancel button beside its Yes and
// No answers Cancel to Escape and to the close button alike, so a question a
// run asks can always be left; every box fits its screen with its buttons in
// view, however long its text; a key pressed while a box is being made
// is the box's; assistive tools hear a message box as an alert; and a box
// widened for its title keeps its text in place.
#include "platform/qtinteraction.h"
#include "support/qtprinters.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>
#include <vector>

using namespace vxa;

namespace {

TEST(QtInteraction, AYesNoCancelQuestionAnswersCancelToEscapeAndTheCloseButton) {
  struct Case {
    const char* what;
    std::function<void(QWidget* box)> leave;
  } cases[] = {
      {"Escape",
       [](QWidget* box) {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(box, &escape);
       }},
      {"the close button", [](QWidget* box) { box->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTimer watch;
    bool left = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (left) return;
      if (QWidget* box = QApplication::activeModalWidget()) {
        left = true;
        c.leave(box);
      }
    });
    watch.start(10);
    QtInteraction seam;
    const Answer answer = seam.message({"Shipped: Yes=TRUE, No=False", "GetPropBool - Shipped", Buttons::YesNoCancel});
    EXPECT_TRUE(left);
    EXPECT_EQ(answer, Answer::Cancel);
  }
}

void pressKey(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

// Every kind of box: Escape and the close button give the answer that
// declines (the only one where there is one), Enter the default answer, and
// an answer's underlined letter, pressed alone, that answer.
TEST(QtInteraction, EveryKindOfBoxAnswersEscapeTheCloseButtonEnterAndItsLetters) {
  const struct {
    Buttons buttons;
    Answer declined, byDefault;
    Qt::Key letter;
    Answer lettered;
  } cases[] = {
      // OK, Cancel and Retry have no underlined letter.
      {Buttons::OK, Answer::OK, Answer::OK, Qt::Key_unknown, {}},
      {Buttons::OKCancel, Answer::Cancel, Answer::OK, Qt::Key_unknown, {}},
      {Buttons::YesNo, Answer::No, Answer::Yes, Qt::Key_N, Answer::No},
      {Buttons::YesNoCancel, Answer::Cancel, Answer::No, Qt::Key_Y, Answer::Yes},
      {Buttons::RetryCancel, Answer::Cancel, Answer::Retry, Qt::Key_unknown, {}},
  };
  enum Gives { Declined, ByDefault, Lettered };
  for (const auto& c : cases) {
    const struct {
      const char* what;
      std::function<void(QWidget* box)> press;
      Gives gives;
    } ways[] = {
        {"Escape", [](QWidget* box) { pressKey(box, Qt::Key_Escape); }, Declined},
        {"the close button", [](QWidget* box) { box->close(); }, Declined},
        {"Enter", [](QWidget* box) { pressKey(box->focusWidget(), Qt::Key_Return); }, ByDefault},
        {"a letter", [&c](QWidget* box) { pressKey(box->focusWidget(), c.letter); }, Lettered},
    };
    for (const auto& way : ways) {
      if (way.gives == Lettered && c.letter == Qt::Key_unknown) continue;
      SCOPED_TRACE(testing::Message() << int(c.buttons) << ", " << way.what);
      QTimer watch;
      bool pressed = false;
      QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box && !pressed) {
          pressed = true;
          way.press(box);
          // A key the box did not take fails the case instead of waiting.
          QTimer::singleShot(3000, box, [box] {
            ADD_FAILURE() << "the box is still up";
            box->done(QDialog::Rejected);
          });
        }
      });
      watch.start(10);
      QtInteraction seam;
      const Answer answer = seam.message({"Shipped?", "GetPropBool - Shipped", c.buttons, Icon::Question, c.byDefault});
      EXPECT_TRUE(pressed);
      EXPECT_EQ(answer, way.gives == Declined ? c.declined : way.gives == ByDefault ? c.byDefault : c.lettered);
    }
  }
}

// Runs `inspect` on the box the seam shows once it is up, then ends it.
struct BoxWatch {
  explicit BoxWatch(std::function<void(QDialog& box)> inspect) {
    QObject::connect(&timer, &QTimer::timeout, [this, inspect] {
      if (seen) return;
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        seen = true;
        inspect(*box);
        box->reject();
      }
    });
    timer.start(10);
  }
  QTimer timer;
  bool seen = false;
};

// Where a widget lies on the screen.
QRect onScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

TEST(QtInteraction, EveryBoxFitsItsScreenWithItsButtonsInViewHoweverLongItsText) {
  const QString longLine(900000, u'x');
  const QString manyLines = QStringLiteral("Shipped\n").repeated(180000);
  enum Kind { Question, Input, Form };
  const struct {
    const char* name;
    QString text;
    Kind kind;
  } cases[] = {
      {"question, one line of 900,000 characters", longLine, Question},
      {"question, 180,000 lines", manyLines, Question},
      {"input box, one line of 900,000 characters", longLine, Input},
      {"input box, 180,000 lines", manyLines, Input},
      {"form larger than the screen, its title 900,000 characters", longLine, Form},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoxWatch watch([&c](QDialog& box) {
      const QRect area = box.screen()->availableGeometry();
      EXPECT_TRUE(area.contains(box.frameGeometry())) << box.width() << "x" << box.height();
      EXPECT_LT(box.windowTitle().size(), 1000);
      if (c.kind == Form) return;
      const auto* buttonBox = box.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttonBox, nullptr);
      ASSERT_GE(buttonBox->buttons().size(), 2);
      for (const QAbstractButton* button : buttonBox->buttons()) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(area.contains(onScreen(*button)));
        EXPECT_TRUE(onScreen(box).contains(onScreen(*button)));
      }
      // It says how much it left out, and shows what it holds whole.
      bool noted = false;
      for (const QLabel* label : box.findChildren<QLabel*>()) {
        if (!label->text().contains(QStringLiteral(" more characters not shown]"))) continue;
        noted = true;
        const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed);
        EXPECT_TRUE(onScreen(box).contains(onScreen(*label)));
      }
      EXPECT_TRUE(noted);
    });
    QtInteraction seam;
    if (c.kind == Input) {
      EXPECT_FALSE(seam.input(c.text, "GetPropString - " + c.text, QString()).has_value());
    } else if (c.kind == Question) {
      EXPECT_EQ(seam.message({c.text, "GetPropBool - " + c.text, Buttons::YesNoCancel}), Answer::Cancel);
    } else {
      QDialog form;
      form.setWindowTitle(c.text);
      form.resize(5000, 5000);
      seam.showModal(&form);
    }
    EXPECT_TRUE(watch.seen);
  }
}

// A name of `size` characters: words on one line, or a short line repeated.
QString nameOf(qsizetype size, bool manyLines) {
  const QString piece = manyLines ? QStringLiteral("Shipped on time\n") : QStringLiteral("Shipped on time ");
  return piece.repeated(size / piece.size() + 1).first(size);
}

// The label that shows a box's text: the one with the most of it.
const QLabel* textLabel(const QDialog& box) {
  const QLabel* shown = nullptr;
  for (const QLabel* label : box.findChildren<QLabel*>())
    if (!shown || label->text().size() > shown->text().size()) shown = label;
  return shown;
}

// Whether a label draws every row of its text, none broken into more rows
// than the text has, and all within the label.
void expectEveryRowDrawn(const QLabel& label) {
  const QRect room = label.contentsRect();
  const QFontMetrics metrics(label.font());
  const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
  const QRect laidOut = metrics.boundingRect(room, flags, label.text());
  const QRect unbroken = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), int(label.alignment()), label.text());
  EXPECT_EQ(laidOut.height(), unbroken.height()) << "a row wraps";
  EXPECT_LE(laidOut.height(), room.height()) << "rows are clipped";
  EXPECT_LE(unbroken.width(), room.width()) << "rows are cut";
  for (const QStringView row : QStringView(label.text()).split(u'\n'))
    EXPECT_LE(metrics.horizontalAdvance(row.toString()), room.width()) << row.first(std::min<qsizetype>(row.size(), 40)).toString().toStdString();
}

TEST(QtInteraction, EveryBoxDrawsItsCutTextWithItsHintItsNoteAndItsTitlesStart) {
  enum Kind { Message, Question, Input, Form };
  const struct {
    const char* name;
    Kind kind;
    Buttons buttons;
    QString titlePrefix, hint;
  } kinds[] = {
      {"message", Message, Buttons::OK, "Phrase - ", " was not found."},
      {"yes-no question", Question, Buttons::YesNo, "GetPropBool - ", ": Yes=TRUE, No=False"},
      {"yes-no-cancel question", Question, Buttons::YesNoCancel, "GetPropBool - ", ": Yes=TRUE, No=False"},
      {"input box", Input, Buttons::OK, "GetPropLong - ", ": "},
      {"date form", Form, Buttons::OK, "Get date time: ", ""},
  };
  for (const qsizetype size : {qsizetype(15), qsizetype(3000), qsizetype(20000), qsizetype(900000), qsizetype(2000000)}) {
    for (const bool manyLines : {false, true}) {
      const QString name = nameOf(size, manyLines);
      for (const auto& kind : kinds) {
        SCOPED_TRACE(testing::Message() << kind.name << ", " << size << " characters" << (manyLines ? " in lines" : " on one line"));
        const QString text = name + kind.hint;
        BoxWatch watch([&](QDialog& box) {
          const QRect area = box.screen()->availableGeometry();
          EXPECT_TRUE(area.contains(box.frameGeometry())) << box.width() << "x" << box.height();
          EXPECT_TRUE(box.windowTitle().startsWith(kind.titlePrefix)) << box.windowTitle().left(60).toStdString();
          EXPECT_LT(box.windowTitle().size(), 1000);
          if (kind.kind == Form) return;
          for (const QAbstractButton* button : box.findChild<QDialogButtonBox*>()->buttons())
            EXPECT_TRUE(onScreen(box).contains(onScreen(*button)));
          const QLabel* label = textLabel(box);
          ASSERT_NE(label, nullptr);
          EXPECT_TRUE(label->isVisible());
          EXPECT_TRUE(onScreen(box).contains(onScreen(*label)));
          expectEveryRowDrawn(*label);
          const QString shown = label->text();
          EXPECT_TRUE(shown.trimmed().endsWith(kind.hint.trimmed())) << shown.right(60).toStdString();
          // The whole text, broken into rows, or a cut one with its note.
          if (!shown.contains(QStringLiteral(" more characters not shown]")))
            EXPECT_TRUE(QString(shown).remove(u'\n') == QString(text).remove(u'\n'));
          else
            EXPECT_GT(text.size(), shown.size());
        });
        QtInteraction seam;
        const QString title = kind.titlePrefix + name;
        if (kind.kind == Input) {
          EXPECT_FALSE(seam.input(text, title, QString()).has_value());
        } else if (kind.kind == Form) {
          QDialog form;
          form.setWindowTitle(title);
          seam.showModal(&form);
        } else {
          seam.message({text, title, kind.buttons});
        }
        EXPECT_TRUE(watch.seen);
      }
    }
  }
}

// What a box shows of one text: its label's text, the box's width, whether
// the label reads the text as anything but plain text, and the name of the
// entry line.
struct ShownText {
  QString text;
  int boxWidth = 0;
  bool plain = false;
  QString entryName;
};

ShownText shownBy(bool input, const QString& text) {
  ShownText shown;
  BoxWatch watch([&](QDialog& box) {
    const QLabel* label = textLabel(box);
    ASSERT_NE(label, nullptr);
    expectEveryRowDrawn(*label);
    // A label with a buddy reads "&" as the mark of a shortcut letter.
    shown = {label->text(), box.width(), label->textFormat() == Qt::PlainText && label->buddy() == nullptr};
    if (const auto* entry = box.findChild<QLineEdit*>()) shown.entryName = entry->accessibleName();
  });
  QtInteraction seam;
  if (input)
    seam.input(text, QStringLiteral("GetPropString - Name"), QString());
  else
    seam.message({text, QStringLiteral("GetPropBool - Name"), Buttons::YesNo});
  EXPECT_TRUE(watch.seen);
  return shown;
}

// A question and an input box draw a text as it is: an ampersand, markup
// and an entity are characters, not a shortcut mark or formatting; and
// both break it into the same rows at the same width, so a question of a
// line's length is one row in either.
TEST(QtInteraction, QuestionAndInputBoxesDrawTheTextAsTextInTheSameRows) {
  const struct {
    const char* name;
    QString text;
    bool oneRow;
  } cases[] = {
      {"an entity", "Tom &amp; Jerry", true},
      {"an ampersand before a letter", "Tom &Jerry: ", true},
      {"a doubled ampersand", "Tom && Jerry", true},
      {"markup", "<b>Shipped</b> <i>on</i> time: ", true},
      {"a 54-character question", "Which account number did the caller give for transfer?", true},
      {"a line longer than a box", QStringLiteral("Shipped on time &amp; <b>paid</b> ").repeated(20), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ShownText question = shownBy(false, c.text), input = shownBy(true, c.text);
    for (const ShownText& shown : {question, input}) {
      EXPECT_TRUE(shown.plain);
      EXPECT_EQ(QString(shown.text).remove(u'\n'), c.text) << shown.text.toStdString();
      if (c.oneRow) EXPECT_FALSE(shown.text.contains(u'\n')) << shown.text.toStdString();
    }
    EXPECT_EQ(input.text, question.text);
    EXPECT_EQ(input.boxWidth, question.boxWidth);
    // The entry line is named by what it asks for.
    EXPECT_EQ(input.entryName.toStdString(), c.text.trimmed().toStdString());
  }
}

// The window that had the focus while a box was being made is sent the keys
// pressed meanwhile; an Escape among them leaves the box.
TEST(QtInteraction, AnEscapePressedWhileTheBoxIsMadeLeavesIt) {
  QWidget owner;
  owner.setObjectName("frmPlayPhrase");
  owner.show();
  owner.activateWindow();
  QElapsedTimer waited;
  waited.start();
  while (QGuiApplication::focusWindow() != owner.windowHandle() && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(QGuiApplication::focusWindow(), owner.windowHandle());

  QtInteraction seam;
  const struct {
    const char* what;
    std::function<bool()> leftByEscape;
  } cases[] = {
      {"question", [&] { return seam.message({"Shipped: Yes=TRUE, No=False", "GetPropBool - Shipped", Buttons::YesNoCancel}) == Answer::Cancel; }},
      {"input box", [&] { return !seam.input("Shipped: ", "GetPropString - Shipped", "typed").has_value(); }},
      {"form", [&] {
         QDialog form;
         form.setWindowTitle("Date");
         seam.showModal(&form);
         return form.result() == QDialog::Rejected;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Queued as the window system queues a key pressed while the user
    // interface is busy making the box.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        owner.windowHandle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        owner.windowHandle(), QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // A box the key did not reach is answered Yes or OK after a long while.
    QTimer acceptLate;
    acceptLate.setSingleShot(true);
    QObject::connect(&acceptLate, &QTimer::timeout, [] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box) return;
      if (const auto* buttons = box->findChild<QDialogButtonBox*>())
        for (QAbstractButton* button : buttons->buttons())
          if (const auto role = buttons->buttonRole(button); role == QDialogButtonBox::YesRole || role == QDialogButtonBox::AcceptRole)
            return button->click();
      box->accept();
    });
    acceptLate.start(5000);
    EXPECT_TRUE(c.leftByEscape());
    // The owner has the focus back for the next case.
    owner.activateWindow();
    waited.restart();
    while (QGuiApplication::focusWindow() != owner.windowHandle() && waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
}

// --- What assistive tools know of a box ------------------------------------------

// Turns the platform's accessibility on for a while, as a screen reader
// does, and keeps the alerts it is sent: the box, its role and its text at
// that moment.
class AlertsHeard {
public:
  struct Alert {
    QObject* box;
    QAccessible::Role role;
    QString name, value;
  };

  AlertsHeard() {
    heard_ = &alerts;
    previous_ = QAccessible::installUpdateHandler(&hear);
    platform().setActive(true);
  }
  ~AlertsHeard() {
    platform().setActive(false);
    QAccessible::installUpdateHandler(previous_);
    heard_ = nullptr;
  }

  std::vector<Alert> alerts;

private:
  static QPlatformAccessibility& platform() { return *QGuiApplicationPrivate::platformIntegration()->accessibility(); }
  static void hear(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Alert || !heard_) return;
    QAccessibleInterface* box = event->accessibleInterface();
    heard_->push_back({event->object(), box ? box->role() : QAccessible::NoRole,
                       box ? box->text(QAccessible::Name) : QString(), box ? box->text(QAccessible::Value) : QString()});
  }

  static inline std::vector<Alert>* heard_ = nullptr;
  QAccessible::UpdateHandler previous_ = nullptr;
};

// The names of an interface's descendants of a role, in the order a tool
// walks them.
QStringList namesOf(QAccessibleInterface& parent, QAccessible::Role role) {
  QStringList names;
  for (int i = 0; i < parent.childCount(); ++i) {
    QAccessibleInterface* child = parent.child(i);
    if (!child) continue;
    if (child->role() == role) names << child->text(QAccessible::Name);
    names << namesOf(*child, role);
  }
  return names;
}

// A message or question box is an alert, as the toolkit's message box it
// stands in for was, and says so as it appears; an input box is a dialog.
// Either is named by its title and carries its text; its label is named by
// the text and its buttons by their captions.
TEST(QtInteraction, MessageAndQuestionBoxesAreAlertsAndInputBoxesDialogs) {
  const QString password = QStringLiteral("Error 68 (The server did not accept the password) in procedure Connect");
  const struct {
    const char* name;
    bool input;
    Buttons buttons;
    Icon icon;
    QStringList buttonNames;
  } cases[] = {
      {"information", false, Buttons::OK, Icon::Information, {"OK"}},
      {"warning", false, Buttons::OK, Icon::Exclamation, {"OK"}},
      {"error", false, Buttons::OK, Icon::Critical, {"OK"}},
      {"no icon", false, Buttons::OK, Icon::None, {"OK"}},
      {"yes/no", false, Buttons::YesNo, Icon::Question, {"Yes", "No"}},
      {"yes/no/cancel", false, Buttons::YesNoCancel, Icon::Question, {"Yes", "No", "Cancel"}},
      {"ok/cancel", false, Buttons::OKCancel, Icon::Exclamation, {"OK", "Cancel"}},
      {"retry/cancel", false, Buttons::RetryCancel, Icon::Critical, {"Retry", "Cancel"}},
      {"input box", true, Buttons::OKCancel, Icon::None, {"OK", "Cancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = c.input ? QStringLiteral("Account number: ") : password;
    const QString title = QStringLiteral("Login - vxa1");
    AlertsHeard heard;
    QObject* shownBox = nullptr;
    BoxWatch watch([&](QDialog& box) {
      shownBox = &box;
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
      ASSERT_NE(accessible, nullptr);
      EXPECT_EQ(accessible->role(), c.input ? QAccessible::Dialog : QAccessible::AlertMessage);
      EXPECT_EQ(accessible->text(QAccessible::Name), title);
      EXPECT_EQ(accessible->text(QAccessible::Description), text);
      EXPECT_EQ(accessible->text(QAccessible::Value), c.input ? QString() : text);
      EXPECT_EQ(namesOf(*accessible, QAccessible::StaticText), QStringList{text});
      QStringList buttons = namesOf(*accessible, QAccessible::PushButton);
      for (QString& name : buttons) name.remove(u'&');
      buttons.sort();
      QStringList expected = c.buttonNames;
      expected.sort();
      EXPECT_EQ(buttons, expected);
      if (c.input) EXPECT_EQ(namesOf(*accessible, QAccessible::EditableText), QStringList{text.trimmed()});
    });
    QtInteraction seam;
    if (c.input)
      seam.input(text, title, QString());
    else
      seam.message({text, title, c.buttons, c.icon});
    ASSERT_TRUE(watch.seen);
    // Shown, a message box is announced once, with its text; an input box
    // is not an alert.
    if (c.input) {
      EXPECT_TRUE(heard.alerts.empty());
    } else {
      ASSERT_EQ(heard.alerts.size(), 1u);
      EXPECT_EQ(heard.alerts[0].box, shownBox);
      EXPECT_EQ(heard.alerts[0].role, QAccessible::AlertMessage);
      EXPECT_EQ(heard.alerts[0].name, title);
      EXPECT_EQ(heard.alerts[0].value, text);
    }
  }
}

// A box with no title is named by its text, and a long text is known by
// what the box shows of it, the note of what was left out included.
TEST(QtInteraction, ABoxIsKnownByTheTextItShows) {
  const QString longText = QStringLiteral("Shipped on time ").repeated(20000);
  for (const QString& text : {QStringLiteral("Shipped?"), longText}) {
    SCOPED_TRACE(text.size());
    AlertsHeard heard;
    QString shown;
    BoxWatch watch([&](QDialog& box) {
      shown = textLabel(box)->text();
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
      EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
      EXPECT_EQ(accessible->text(QAccessible::Name), shown);
      EXPECT_EQ(accessible->text(QAccessible::Value), shown);
    });
    QtInteraction seam;
    seam.message({text, QString(), Buttons::YesNo, Icon::Question});
    ASSERT_TRUE(watch.seen);
    if (text.size() > 1000) EXPECT_TRUE(shown.contains(QStringLiteral(" more characters not shown]")));
    ASSERT_EQ(heard.alerts.size(), 1u);
    EXPECT_EQ(heard.alerts[0].value, shown);
  }
}

// --- Where a box puts its text ---------------------------------------------------

// A box made wider for its title keeps its icon and its text where a box
// with a short title has them: the text at its margin beside the icon, the
// room the title took beyond the text.
TEST(QtInteraction, ABoxWidenedForItsTitleKeepsItsTextInPlace) {
  enum Kind { Message, Input };
  const struct {
    const char* name;
    Kind kind;
    Buttons buttons;
    Icon icon;
  } kinds[] = {
      {"yes/no with its icon", Message, Buttons::YesNo, Icon::Question},
      {"yes/no without an icon", Message, Buttons::YesNo, Icon::None},
      {"yes/no/cancel", Message, Buttons::YesNoCancel, Icon::Question},
      {"information", Message, Buttons::OK, Icon::Information},
      {"error", Message, Buttons::OK, Icon::Critical},
      {"ok/cancel", Message, Buttons::OKCancel, Icon::Exclamation},
      {"retry/cancel without an icon", Message, Buttons::RetryCancel, Icon::None},
      {"input box", Input, Buttons::OKCancel, Icon::None},
  };
  // Where a box lays out its parts for one title.
  struct Places {
    int boxWidth = 0;
    QRect label, icon;
    QString text;
  };
  auto placesFor = [](const auto& kind, const QString& title) {
    Places places;
    BoxWatch watch([&](QDialog& box) {
      const QLabel* label = textLabel(box);
      places = {box.width(), label->geometry(), {}, label->text()};
      for (const QLabel* other : box.findChildren<QLabel*>())
        if (!other->pixmap().isNull()) {
          places.icon = other->geometry();
          // The icon is as wide as its picture.
          EXPECT_EQ(other->width(), qRound(other->pixmap().deviceIndependentSize().width()));
        }
      // The text is drawn from the label's left, the label at the box's
      // margin or the layout's spacing after the icon.
      EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
      const auto& grid = static_cast<const QGridLayout&>(*box.layout());
      EXPECT_EQ(label->x(), places.icon.isNull() ? grid.contentsMargins().left()
                                                 : places.icon.right() + 1 + grid.horizontalSpacing());
    });
    QtInteraction seam;
    if (kind.kind == Input)
      seam.input(QStringLiteral("Shipped?"), title, QString());
    else
      seam.message({QStringLiteral("Shipped?"), title, kind.buttons, kind.icon});
    EXPECT_TRUE(watch.seen);
    return places;
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const Places narrow = placesFor(kind, QStringLiteral("Q"));
    const Places wide = placesFor(kind, QStringLiteral("GetPropBool - ShippedOnTimeForEveryOrderOfTheMonth"));
    ASSERT_GT(wide.boxWidth, narrow.boxWidth + 100) << "the title does not widen the box";
    EXPECT_EQ(wide.text, narrow.text);
    EXPECT_EQ(wide.label.topLeft(), narrow.label.topLeft());
    EXPECT_EQ(wide.icon, narrow.icon);
    EXPECT_EQ(kind.icon != Icon::None, !wide.icon.isNull());
  }
}

// A box or form opened from a window that stays on top opens above it: it
// is owned by that window and stays on top while it is up; a form shown
// again from a window that does not stay on top is an ordinary window again.
TEST(QtInteraction, WhatOpensFromAWindowThatStaysOnTopOpensAboveIt) {
  enum Kind { Message, Input, Form };
  for (const bool ownerOnTop : {true, false}) {
    QWidget owner(nullptr, Qt::Window);
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, ownerOnTop);
    owner.resize(300, 200);
    owner.show();
    QDialog form;  // made without a parent, as the About window is
    for (const Kind kind : {Message, Input, Form}) {
      SCOPED_TRACE(testing::Message() << "owner on top: " << ownerOnTop << ", kind " << int(kind));
      // The user works in the owner (a closed box hands the focus back).
      owner.activateWindow();
      QApplication::setActiveWindow(&owner);
      QApplication::processEvents();
      BoxWatch watch([&](QDialog& box) {
        EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), ownerOnTop);
        ASSERT_NE(box.windowHandle(), nullptr);
        EXPECT_EQ(box.windowHandle()->transientParent(), owner.windowHandle());
      });
      QtInteraction seam;
      if (kind == Message) seam.message({"About?", "About", Buttons::OK});
      if (kind == Input) seam.input("About?", "About", QString());
      if (kind == Form) seam.showModal(&form);
      EXPECT_TRUE(watch.seen);
      EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the form's own flag comes back";
    }
  }
}

}  // namespace
