/*
 * Keeps a language definition together with named word lists that the program can fill at run
 * time. compiled() turns both into byte tables and a word lookup, caches the result, and rebuilds
 * it after any change. A new definition drops the cache and emits definitionChanged at once.
 * Changes to the word lists drop it too, but their wordsChanged signal is queued, so many edits in
 * one pass produce a single signal.
 */
#include "platform/codeeditorlanguage.h"

#include <QMetaObject>
#include <algorithm>

namespace vxa {

namespace {

bool isAscii(const char* data, int length) {
  for (int i = 0; i < length; ++i)
    if (static_cast<unsigned char>(data[i]) >= 0x80) return false;
  return true;
}

}  // namespace

// Case-insensitive languages compare lower-cased text: pure ASCII goes through a byte loop, and
// anything else goes through Unicode lower-casing, so "ÄB" becomes "äb".
QByteArray CompiledLanguage::fold(const char* data, int length) const {
  if (caseSensitive) return QByteArray(data, length);
  if (isAscii(data, length)) {
    QByteArray lowered(data, length);
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lowered;
  }
  return QString::fromUtf8(data, length).toLower().toUtf8();
}

bool EditorWordList::contains(const QString& word) const {
  // Uses the same case rule as the compiled word lookup.
  const Qt::CaseSensitivity cs =
      owner_->definition().caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  return words_.contains(word, cs);
}

void EditorWordList::removeAll() {
  // Clearing an already empty list neither drops the cache nor queues a signal.
  if (words_.isEmpty()) return;
  words_.clear();
  owner_->markWordsChanged();
}

void EditorWordList::add(const QString& word) {
  // Duplicates are not checked; when compiling, a word already present keeps its first style.
  words_.append(word);
  owner_->markWordsChanged();
}

EditorLanguage::EditorLanguage(QObject* parent) : QObject(parent) {}
EditorLanguage::~EditorLanguage() = default;

void EditorLanguage::loadFile(const QString& path) { setDefinition(readLanguageFile(path)); }

void EditorLanguage::setDefinition(const LanguageDefinition& definition) {
  definition_ = definition;
  compiled_.reset();
  emit definitionChanged();
}

EditorWordList& EditorLanguage::wordList(const QString& name) {
  // Names match case-insensitively, and a missing list is created, so the call never fails. The
  // returned reference stays valid because each list is held through its own unique_ptr.
  for (auto& list : lists_)
    if (list->name().compare(name, Qt::CaseInsensitive) == 0) return *list;
  lists_.push_back(std::unique_ptr<EditorWordList>(new EditorWordList(this, name)));
  return *lists_.back();
}

QStringList EditorLanguage::wordListNames() const {
  QStringList names;
  for (const auto& list : lists_) names << list->name();
  return names;
}

int EditorLanguage::styleOfWordSet(const QString& name) const {
  const int index = definition_.wordSetIndex(name);
  // An unknown set gets style 0; the set at index 2 gets kBaseStyleCount + 2.
  return index < 0 ? 0 : kBaseStyleCount + index;
}

void EditorLanguage::markWordsChanged() {
  compiled_.reset();
  // Later edits before the queued call runs only drop the cache again.
  if (notifyPending_) return;
  notifyPending_ = true;
  QMetaObject::invokeMethod(this, &EditorLanguage::emitWordsChanged, Qt::QueuedConnection);
}

void EditorLanguage::emitWordsChanged() {
  notifyPending_ = false;
  emit wordsChanged();
}

const CompiledLanguage& EditorLanguage::compiled() const {
  if (compiled_) return *compiled_;
  auto c = std::make_unique<CompiledLanguage>();
  const LanguageDefinition& def = definition_;
  // Every byte from 0x80 up counts as part of a word, so the UTF-8 bytes of non-ASCII letters join
  // words.
  for (int b = 0; b < 256; ++b)
    c->wordByte[b] = b >= 0x80 || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  auto markAscii = [](std::array<bool, 256>& table, const QString& chars) {
    for (QChar ch : chars)
      if (ch.unicode() < 0x80) table[ch.unicode()] = true;
  };
  markAscii(c->wordByte, def.wordCharacters);
  markAscii(c->operatorByte, def.operators);
  markAscii(c->stringByte, def.stringDelimiters);
  // An escape outside ASCII is left unset.
  if (!def.escape.isNull() && def.escape.unicode() < 0x80) c->escape = char(def.escape.unicode());
  c->lineComment = def.lineComment.toUtf8();
  c->blockStart = def.blockCommentStart.toUtf8();
  c->blockEnd = def.blockCommentEnd.toUtf8();
  c->caseSensitive = def.caseSensitive;
  c->numbers = def.numbers;
  c->sectionHeaders = def.sectionHeaders;
  c->markup = def.markup;

  auto addWord = [&](const QString& word, int style) {
    const QByteArray bytes = word.toUtf8();
    if (bytes.isEmpty()) return;
    // A word made only of word bytes goes into the hash lookup. Any other word, such as "<=", is
    // kept as a literal instead.
    const bool plain = std::all_of(bytes.begin(), bytes.end(),
                                   [&](char ch) { return c->wordByte[static_cast<unsigned char>(ch)]; });
    const QByteArray folded = c->fold(bytes.constData(), int(bytes.size()));
    if (plain) {
      // Checking before inserting keeps the style that was added first.
      if (!c->words.contains(folded)) c->words.insert(folded, style);
    } else {
      c->literals.append({folded, style});
    }
  };
  // The first set that holds a word decides its colour.
  for (int i = 0; i < def.wordSets.size(); ++i) {
    const int style = kBaseStyleCount + i;
    for (const QString& word : def.wordSets[i].words) addWord(word, style);
    // Run-time words join the definition's set of the same name, in the same style.
    for (const auto& list : lists_)
      if (list->name().compare(def.wordSets[i].name, Qt::CaseInsensitive) == 0)
        for (const QString& word : list->words_) addWord(word, style);
  }
  // Literals are ordered by byte length, longest first; the stable sort keeps earlier sets ahead
  // among literals of equal length.
  std::stable_sort(c->literals.begin(), c->literals.end(),
                   [](const auto& a, const auto& b) { return a.text.size() > b.text.size(); });
  compiled_ = std::move(c);
  return *compiled_;
}

}  // namespace vxa
