#include "platform/characterlimit.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

namespace vxa {

namespace {

// Keeps the box's text within the limit; remembers the text it accepted
// last, so it can tell what an edit inserted.
class CharacterLimit : public QValidator {
public:
  CharacterLimit(QLineEdit& box, int limit) : QValidator(&box), limit_(limit) {}

  State validate(QString& input, int& pos) const override {
    if (characterCount(input) > limit_) {
      // The edit replaced the middle of what was accepted before: keep the
      // unchanged start and end, and as much of the new middle as fits.
      const qsizetype most = std::min(input.size(), accepted_.size());
      qsizetype head = 0;
      while (head < most && input[head] == accepted_[head]) ++head;
      qsizetype tail = 0;
      while (tail < most - head && input[input.size() - 1 - tail] == accepted_[accepted_.size() - 1 - tail]) ++tail;
      const QString start = input.left(head), end = input.right(tail);
      const QString inserted = input.mid(head, input.size() - head - tail);
      const QString fitting = firstCharacters(inserted, std::max(0, limit_ - characterCount(start + end)));
      QString cut = start + fitting + end;
      pos = int(start.size() + fitting.size());
      if (characterCount(cut) > limit_) {
        cut = firstCharacters(cut, limit_);
        pos = std::min(pos, int(cut.size()));
      }
      input = cut;
    }
    accepted_ = input;
    return Acceptable;
  }

private:
  int limit_;
  mutable QString accepted_;
};

}  // namespace

int characterCount(QStringView text) {
  if (text.isEmpty()) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

QString firstCharacters(const QString& text, int limit) {
  if (limit <= 0) return QString();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (int count = 0; count < limit; ++count) {
    const qsizetype next = finder.toNextBoundary();
    if (next < 0) return text;
    end = next;
  }
  return text.left(end);
}

void limitCharacters(QLineEdit& box, int limit) {
  // The box's own maximum counts UTF-16 units and cuts inside a character.
  box.setMaxLength(32767);
  box.setValidator(new CharacterLimit(box, limit));
}

}  // namespace vxa
