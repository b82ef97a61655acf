#pragma once
// The highlighter of the code editors: styles text by an editor language
// (its definition and word lists) and the editor's profile. It styles only
// the range Scintilla asks for, resuming block comments and open tags from
// the state stored with the previous line.
#include "platform/codeeditorlanguage.h"
#include "platform/codeeditorprofile.h"

#include <Qsci/qscilexercustom.h>
#include <QPointer>

namespace vxa {


class CodeEditorLexer : public QsciLexerCustom {
  Q_OBJECT
public:
  explicit CodeEditorLexer(QObject* parent = nullptr);

  void setLanguage(EditorLanguage* language);
  // Applies the colours and fonts of the language and the profile to the
  // lexer's styles (the editor picks them up when the lexer is set again).
  void applyStyles(const EditorProfile& profile);

  // The name of a style in use ("Comment", a word set's name), or "".
  QString styleName(int style) const;
  int styleCount() const;

  const char* language() const override;
  QString description(int style) const override;
  void styleText(int start, int end) override;
  const char* wordCharacters() const override;

private:
  int styleLine(const CompiledLanguage& lang, const char* text, int length, int state);
  int styleMarkup(const CompiledLanguage& lang, const char* text, int length, int state);
  int wordStyle(const CompiledLanguage& lang, const char* word, int length, int fallback) const;
  int literalAt(const CompiledLanguage& lang, const char* text, int length, int* style) const;

  QPointer<EditorLanguage> language_;
  QByteArray languageName_;
  QByteArray wordChars_;
};

}  // namespace vxa
