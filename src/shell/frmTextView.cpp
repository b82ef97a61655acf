#include "shell/frmTextView.h"

#include "platform/codeeditor.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/lazywindow.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <QCloseEvent>

namespace vxa {
namespace {

const QString kMacroFormKey = kProductSettingsKey + QStringLiteral("\\MacroForm");
constexpr double kDesignWidth = 4680, kDesignHeight = 3195;
// The caption alone, and before the name of what the window shows.
const QString kCaption = QStringLiteral("VXA Studio Quindle");
// The editor is this much smaller than the window's outer size.
constexpr double kFrameWidth = 120, kFrameHeight = 400;

ProcedureName procedure(const char* name) {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("frmTextView"), QStringLiteral("(error):")};
}

LazyWindow<frmTextView> instance;

QRectF outerTwips(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  return {pixelsToTwips(frame.x()), pixelsToTwips(frame.y()), pixelsToTwips(frame.width()),
          pixelsToTwips(frame.height())};
}

}  // namespace

std::function<EditorLanguage*()>& frmTextView::scriptLanguage() {
  static std::function<EditorLanguage*()> source;
  return source;
}

frmTextView::frmTextView() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmTextView"));
  setWindowTitle(kCaption);
  resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));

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
  const QSize frameExtra = frameGeometry().size() - size();
  auto read = [&](const char* name, double current) {
    return GetRegValue(HKEY_LOCAL_MACHINE, kMacroFormKey, QString::fromLatin1(name), 4, qRound(current)).toDouble();
  };
  runStep(where, [&] {
    const QRectF outer = outerTwips(this);
    move(twipsToPixels(read("Left", outer.x())), frameGeometry().y());
  });
  runStep(where, [&] { move(frameGeometry().x(), twipsToPixels(read("Top", outerTwips(this).y()))); });
  runStep(where, [&] {
    resize(width(), std::max(0, twipsToPixels(read("Height", outerTwips(this).height())) - frameExtra.height()));
  });
  runStep(where, [&] {
    resize(std::max(0, twipsToPixels(read("Width", outerTwips(this).width())) - frameExtra.width()), height());
  });
}

void frmTextView::SavePosition() {
  const ProcedureName where = procedure("SavePosition");
  runStep(where, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kMacroFormKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kMacroFormKey);
  });
  const QRectF outer = outerTwips(this);
  const std::pair<const char*, double> values[] = {
      {"Left", outer.x()}, {"Top", outer.y()}, {"Height", outer.height()}, {"Width", outer.width()}};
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

void unloadTextView() {
  if (frmTextView* window = instance.peek()) window->SavePosition();
  instance.unload();
}

}  // namespace vxa
