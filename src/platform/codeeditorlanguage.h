#pragma once
// An editor language object: a language definition read from a ".lng" file
// plus named word lists that the program refills while it runs (the state
// and macro names of the open conversation). Several editors share one
// language; each change of a word list reaches all of them.
#include "platform/languagedef.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>
#include <array>
#include <memory>
#include <vector>

namespace vxa {

class EditorLanguage;

// A named word list. Its words are coloured like the word set of the same
// name in the language file; the file's own words of that set stay and are
// not counted here.
class EditorWordList {
public:
  const QString& name() const { return name_; }
  int count() const { return int(words_.size()); }
  QStringList words() const { return words_; }
  bool contains(const QString& word) const;
  // Removes the words added at run time.
  void removeAll();
  void add(const QString& word);

private:
  friend class EditorLanguage;
  EditorWordList(EditorLanguage* owner, const QString& name) : owner_(owner), name_(name) {}
  EditorLanguage* owner_;
  QString name_;
  QStringList words_;
};

// What the highlighter needs, in byte form, built from the definition and
// the word lists when it is first asked for after a change.
struct CompiledLanguage {
  std::array<bool, 256> wordByte{};      // bytes 0x80 and up are word bytes too
  std::array<bool, 256> operatorByte{};
  std::array<bool, 256> stringByte{};
  char escape = 0;
  QByteArray lineComment, blockStart, blockEnd;
  bool caseSensitive = false;
  bool numbers = true;
  bool sectionHeaders = false;
  bool markup = false;
  // Word (lower-cased unless case-sensitive) -> style number.
  QHash<QByteArray, int> words;
  struct Literal {
    QByteArray text;  // lower-cased (ASCII) unless case-sensitive
    int style;
  };
  QVector<Literal> literals;  // longest first

  // Folds a word for lookup by the language's case rule.
  QByteArray fold(const char* data, int length) const;
};

class EditorLanguage : public QObject {
  Q_OBJECT
public:
  explicit EditorLanguage(QObject* parent = nullptr);
  ~EditorLanguage() override;

  // Loads the definition from a ".lng" file; throws vxa::RuntimeError (53,
  // 75 or 5) and keeps the previous definition when the file is missing or
  // wrong. Word lists keep their words.
  void loadFile(const QString& path);
  void setDefinition(const LanguageDefinition& definition);
  const LanguageDefinition& definition() const { return definition_; }
  QString name() const { return definition_.name; }

  // The word list of that name (any case), created empty when missing.
  EditorWordList& wordList(const QString& name);
  QStringList wordListNames() const;

  // Scintilla style number of a word set, or 0 (Default) for a list that
  // the file does not define.
  int styleOfWordSet(const QString& name) const;
  const CompiledLanguage& compiled() const;

signals:
  // The word lists changed; sent once for a burst of changes, from the event
  // loop, so refilling a list word by word restyles the editors once.
  void wordsChanged();
  // A new definition was set: styles and colours must be applied again.
  void definitionChanged();

private:
  friend class EditorWordList;
  void markWordsChanged();
  void emitWordsChanged();

  LanguageDefinition definition_;
  std::vector<std::unique_ptr<EditorWordList>> lists_;
  mutable std::unique_ptr<CompiledLanguage> compiled_;
  bool notifyPending_ = false;
};

}  // namespace vxa
