#pragma once
// A separate, always-on-top window with one read-only editor, for macro
// expansions clicked in an editor and for previews of search hits. It keeps
// its position and size in the subkey "MacroForm" of the product settings
// key: read when the window is created, written when it is unloaded after
// it was shown.
#include <QString>
#include <QWidget>
#include <functional>

namespace vxa {

class CodeEditor;
class EditorLanguage;

class frmTextView : public QWidget {
  Q_OBJECT
public:
  // Form_Load: position, editor set-up, topmost.
  frmTextView();

  CodeEditor* macroEditor() const { return macroEditor_; }
  // Shows the window modelessly, restoring it when it is minimised.
  void showModeless();
  // Captions the window with what it shows (a server path, say).
  void setShownName(const QString& shownName);

  // The script language the editor takes (the main window's `lang`); the
  // main window sets it, as this layer cannot see the main window.
  static std::function<EditorLanguage*()>& scriptLanguage();

  // The editor's size for an outer window size, all in twips; a dimension
  // that would be negative keeps its previous value.
  static QSizeF editorSizeFor(const QSizeF& outer, const QSizeF& previous);

  // The outer geometry, all in twips, of the window showing a report whose
  // text needs an editor of textSize: large enough for it, never below the
  // window's design size nor beyond the screen's free area; centred on the
  // owner window, and moved inside the free area where that would leave it.
  static QRectF reportGeometry(const QSizeF& textSize, const QRectF& owner, const QRectF& screen);
  // Sizes and places the window for the text its editor holds.
  void fitReport(const QWidget& owner);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  friend void unloadTextView();
  void LoadPosition();
  void SavePosition();
  void fitEditor();

  CodeEditor* macroEditor_;
  // Shown at least once since it was made: only then is its place the
  // user's to keep.
  bool shown_ = false;
};

// The shared instance, created hidden on first use.
frmTextView& textView();
// The one way a text is shown read-only in its own window: the shared
// window, captioned with the name given (a server path, say; "" keeps the
// caption it has), shown modelessly; its editor is returned for the caller
// to fill.
CodeEditor& showTextView(const QString& shownName);
// Shows a local file's text in the shared window, captioned as showTextView
// captions it: the program's own viewer for text files, so
// no file is handed to a desktop program chosen by what the file looks
// like. Throws vxa::RuntimeError when the file cannot be read.
void showFileInTextView(const QString& localPath, const QString& shownName);
// Shows a report (a converter's error report, a few lines) in the shared
// window, captioned as showTextView captions it, sized for its longest line
// and centred on the owner window, so the whole message shows at once.
// Throws vxa::RuntimeError when the file cannot be read.
void showReportInTextView(const QString& localPath, const QString& shownName, const QWidget& owner);
bool textViewLoaded();
// Stores the position and discards the window; the next use creates it anew.
void unloadTextView();

}  // namespace vxa
