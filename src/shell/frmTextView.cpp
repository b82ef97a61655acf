#include "shell/frmTextView.h"

#include "platform/codeeditor.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/lazywindow.h"
#include "platform/windowplace.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <QCloseEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace vxa {
namespace {

const QString kMacroFormKey = kProductSettingsKey + QStringLiteral("\\MacroForm");
constexpr double kDesignWidth = 4680, kDesignHeight = 3195;
// The caption alone, and before the name of what the window shows.
const QString kCaption = QStringLiteral("VXA Studio Quindle");
// The editor is this much smaller than the window's outer size.
constexpr double kFrameWidth = 120, kFrameHeight = 400;
// The least editor worth a window: a line or two of a few words, with
// room for the scroll bars.
constexpr double kLeastEditorWidth = 1200, kLeastEditorHeight = 600;

ProcedureName procedure(const char* name) {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("frmTextView"), QStringLiteral("(error):")};
}

LazyWindow<frmTextView> instance;

QRectF twipsOf(const QRect& pixels) {
  return {pixelsToTwips(pixels.x()), pixelsToTwips(pixels.y()), pixelsToTwips(pixels.width()),
          pixelsToTwips(pixels.height())};
}

QRectF outerTwips(const QWidget* window) { return twipsOf(outerGeometry(window)); }

}  // namespace

std::function<EditorLanguage*()>& frmTextView::scriptLanguage() {
  static std::function<EditorLanguage*()> source;
  return source;
}

frmTextView::frmTextView() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmTextView"));
  setWindowTitle(kCaption);
  resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));

  // Nothing stored, it opens below the main window's menus.
  openBelowMainWindowMenus(this);
  runStep(procedure("Form_Load"), [&] { LoadPosition(); });
  EditorFactory factory;
  EditorSetup setup;
  setup.language = scriptLanguage() ? scriptLanguage()() : nullptr;
  setup.undoLimit = 0;
  setup.readOnly = true;
  macroEditor_ = factory.create(QStringLiteral("CodeMaxMacro"), this, setup);
  macroEditor_->setUndoLimit(0);
  macroEditor_->clearUndo();
  fitEditor();
}

void frmTextView::LoadPosition() {
  const ProcedureName where = procedure("LoadPosition");
  // A key that cannot be created still leaves the window's own values as
  // the defaults of the reads below.
  runStep(where, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kMacroFormKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kMacroFormKey);
  });
  // Each value is a step of its own: one that cannot be read leaves the
  // others to come back.
  // Nothing stored keeps the fresh place below the main window's menus,
  // taken when the window is shown.
  TwipsRect outer{kNothingStored, kNothingStored, kNothingStored, kNothingStored};
  auto read = [&](const char* name, double& value) {
    runStep(where, [&] {
      value = GetRegValue(HKEY_LOCAL_MACHINE, kMacroFormKey, QString::fromLatin1(name), 4, value).toDouble();
    });
  };
  read("Left", outer.left);
  read("Top", outer.top);
  read("Height", outer.height);
  read("Width", outer.width);
  // Without room for a line of text inside its editor's surround, the
  // window is no use, whether or not a window manager frames it.
  setLeastSizeTwips(this, kFrameWidth + kLeastEditorWidth, kFrameHeight + kLeastEditorHeight, SizeMeasure::Outside);
  restoreOuterGeometryTwips(this, outer);
}

void frmTextView::SavePosition() {
  // Made but never shown (the main window makes it at start for its
  // editor's settings), it lies where nobody chose: what is stored stays.
  if (!shown_) return;
  const ProcedureName where = procedure("SavePosition");
  runStep(where, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kMacroFormKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kMacroFormKey);
  });
  const TwipsRect outer = outerGeometryTwips(this);
  const std::pair<const char*, double> values[] = {
      {"Left", outer.left}, {"Top", outer.top}, {"Height", outer.height}, {"Width", outer.width}};
  for (const auto& nameAndValue : values)
    runStep(where, [&] {
      SetRegValue(HKEY_LOCAL_MACHINE, kMacroFormKey, QString::fromLatin1(nameAndValue.first), 4,
                  qRound(nameAndValue.second));
    });
}

QSizeF frmTextView::editorSizeFor(const QSizeF& outer, const QSizeF& previous) {
  const double width = outer.width() - kFrameWidth;
  const double height = outer.height() - kFrameHeight;
  return {width < 0 ? previous.width() : width, height < 0 ? previous.height() : height};
}

QRectF frmTextView::reportGeometry(const QSizeF& textSize, const QRectF& owner, const QRectF& screen) {
  const double width = std::min(std::max(textSize.width() + kFrameWidth, kDesignWidth), screen.width());
  const double height = std::min(std::max(textSize.height() + kFrameHeight, kDesignHeight), screen.height());
  return {centredOn({width, height}, owner, screen), QSizeF(width, height)};
}

void frmTextView::fitReport(const QWidget& owner) {
  CodeEditor& editor = *macroEditor_;
  // The longest line as the editor draws it, with its margins, a scroll
  // bar's breadth and a few characters' room for the caret; every line.
  int widest = 0;
  for (int line = 0; line < editor.lineCount(); ++line) {
    const QByteArray text = editor.lineText(line).toUtf8();
    const long drawn =
        editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, text.constData());
    widest = std::max(widest, static_cast<int>(drawn));
  }
  int margins = 0;
  for (int margin = 0; margin < 5; ++margin)
    margins += static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, margin));
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int room = 4 * editor.fontMetrics().averageCharWidth() + 2 * editor.frameWidth();
  const int lineHeight = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
  const QSizeF text(pixelsToTwips(widest + margins + scrollBar + room),
                    pixelsToTwips(std::max(1, editor.lineCount()) * lineHeight + scrollBar + room));

  const QScreen* screen = owner.screen() ? owner.screen() : this->screen();
  const QRect free = screen ? screen->availableGeometry() : owner.frameGeometry();
  const QRectF outer = reportGeometry(text, outerTwips(&owner), twipsOf(free));
  setOuterGeometryTwips(this, {outer.x(), outer.y(), outer.width(), outer.height()});
}

void frmTextView::fitEditor() {
  if (isMinimized() || !macroEditor_) return;
  const QSizeF previous(pixelsToTwips(macroEditor_->width()), pixelsToTwips(macroEditor_->height()));
  const QSizeF size = editorSizeFor(outerTwips(this).size(), previous);
  setGeometryTwips(macroEditor_, {0, 0, size.width(), size.height()});
}

void frmTextView::showModeless() {
  show();
  if (isMinimized()) showNormal();
  raise();
}

void frmTextView::setShownName(const QString& shownName) { setWindowTitle(kCaption + QStringLiteral(" - ") + shownName); }

void frmTextView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitEditor();
}

void frmTextView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  shown_ = true;
}

void frmTextView::closeEvent(QCloseEvent* event) {
  // Closing unloads the window: its position is kept and the window goes.
  SavePosition();
  event->accept();
  deleteLater();
  instance.forget();
}

frmTextView& textView() { return instance.get(); }

bool textViewLoaded() { return instance.loaded(); }

CodeEditor& showTextView(const QString& shownName) {
  frmTextView& view = textView();
  if (!shownName.isEmpty()) view.setShownName(shownName);
  view.showModeless();
  return *view.macroEditor();
}

void showFileInTextView(const QString& localPath, const QString& shownName) {
  textView().macroEditor()->loadFile(localPath);
  showTextView(shownName);
}

void showReportInTextView(const QString& localPath, const QString& shownName, const QWidget& owner) {
  frmTextView& view = textView();
  view.macroEditor()->loadFile(localPath);
  showTextView(shownName);
  // Once shown, the window knows its frame, which its outer size includes.
  view.fitReport(owner);
}

void unloadTextView() {
  if (frmTextView* window = instance.peek()) window->SavePosition();
  instance.unload();
}

}  // namespace vxa
