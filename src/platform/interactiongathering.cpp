/*
 * Gathers messages by swapping the installed seam. The outermost MessageGathering wraps the
 * current seam in a GatheringInteraction and installs it; its destructor puts the wrapped seam
 * back and shows what was held. The wrapper keeps each OK-only message and answers OK at once,
 * while any other call first flushes the held messages through gatheredMessages and then passes
 * through. gatheredMessages groups messages by title and messageKind, and listedText turns a
 * repeated kind into one counted list. running() is non-null only while a gathering is active, so
 * inner gatherings only join.
 */
#include "platform/interactiongathering.h"

#include "platform/characterlimit.h"
#include "platform/errorstep.h"
#include "platform/panebound.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace vxa {
namespace {

// How many different texts of one kind a gathered message lists.
constexpr int kListedTexts = 5;
const QString kCrLf = QStringLiteral("\r\n");

// Stands in for the installed seam while a gathering runs.
class GatheringInteraction : public Interaction {
public:
  explicit GatheringInteraction(std::shared_ptr<Interaction> inner) : inner_(std::move(inner)) {}

  std::shared_ptr<Interaction> inner() const { return inner_; }

  // Shows what is held through the real seam.
  void flush() {
    // held_ is emptied before anything is shown, so showing cannot change the list being walked.
    const QList<MessageRequest> held = std::exchange(held_, {});
    for (const MessageRequest& request : gatheredMessages(held)) inner_->message(request);
  }

  Answer message(const MessageRequest& request) override {
    // Only OK-only boxes are held, answered OK without the user. A box with a choice shows the
    // held ones first and then asks.
    if (request.buttons == Buttons::OK) {
      held_.append(request);
      return Answer::OK;
    }
    flush();
    return inner_->message(request);
  }
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override {
    flush();
    return inner_->input(prompt, title, defaultText);
  }
  QString openFileName(const QString& title, const QString& folder, const QString& filter) override {
    flush();
    return inner_->openFileName(title, folder, filter);
  }
  QString saveFileName(const QString& title, const QString& folder, const QString& filter) override {
    flush();
    return inner_->saveFileName(title, folder, filter);
  }
  QString folder(const QString& title, const QString& start) override {
    flush();
    return inner_->folder(title, start);
  }
  std::optional<QColor> colour(const QColor& initial, const QString& title) override {
    flush();
    return inner_->colour(initial, title);
  }
  bool choosePrinter(QPrinter& printer, QWidget* parent) override {
    flush();
    return inner_->choosePrinter(printer, parent);
  }
  void showModal(QWidget* form) override {
    flush();
    inner_->showModal(form);
  }

private:
  std::shared_ptr<Interaction> inner_;
  QList<MessageRequest> held_;
};

// Null when no gathering runs; only the outermost MessageGathering sets and clears it.
std::shared_ptr<GatheringInteraction>& running() {
  static std::shared_ptr<GatheringInteraction> gathering;
  return gathering;
}

// One kind of held message. The first request of the kind supplies the title, icon and buttons of
// the box that is shown.
struct Kind {
  MessageRequest first;
  QString kind;
  int count = 0;
  QList<QPair<QString, int>> texts;  // each different text with its count
};

// For 7 messages with 6 different texts, this gives "7 messages of this kind, the first 5 of
// them:", a blank line, then the first five texts, each followed by its count when it came more
// than once.
QString listedText(const Kind& kind) {
  QString text = QStringLiteral("%1 messages of this kind").arg(kind.count);
  text += kind.texts.size() > kListedTexts ? QStringLiteral(", the first %1 of them:").arg(kListedTexts)
                                           : QStringLiteral(":");
  text += kCrLf;
  for (qsizetype i = 0; i < kind.texts.size() && i < kListedTexts; ++i) {
    text += kCrLf + kind.texts[i].first;
    if (kind.texts[i].second > 1) text += QStringLiteral("  (%1 times)").arg(kind.texts[i].second);
  }
  return text;
}

}  // namespace

// "Cannot open /data/a.txt" and "Cannot open /data/b.txt" share the kind "Cannot open ".
QString messageKind(const QString& text) {
  const qsizetype slash = text.indexOf(u'/');
  return slash < 0 ? text : text.left(slash);
}

// A kind met once is shown as its own request, unchanged. A repeated kind keeps its first
// request's title, icon and buttons, with the listed text in place of its own.
QList<MessageRequest> gatheredMessages(const QList<MessageRequest>& held) {
  QList<Kind> kinds;
  for (const MessageRequest& request : held) {
    const QString kind = messageKind(request.text);
    auto same = std::find_if(kinds.begin(), kinds.end(),
                             [&](const Kind& k) { return k.kind == kind && k.first.title == request.title; });
    if (same == kinds.end()) {
      kinds.append({request, kind, 0, {}});
      same = kinds.end() - 1;
    }
    ++same->count;
    auto text = std::find_if(same->texts.begin(), same->texts.end(),
                             [&](const QPair<QString, int>& t) { return t.first == request.text; });
    if (text == same->texts.end())
      same->texts.append({request.text, 1});
    else
      ++text->second;
  }
  QList<MessageRequest> shown;
  for (const Kind& kind : kinds) {
    MessageRequest request = kind.first;
    if (kind.count > 1) request.text = listedText(kind);
    shown.append(request);
  }
  return shown;
}

void withMessagesGathered(const std::function<void()>& work) {
  // Inside the handler the exception counts as caught, so std::uncaught_exceptions() is zero and
  // the destructor shows what was held. Any other exception leaves while still in flight, and
  // nothing is shown.
  std::optional<MessageGathering> notices(std::in_place);
  try {
    work();
  } catch (const DeliberateEnd&) {
    // Handled here for a moment, so the gathering shows what it holds.
    notices.reset();
    throw;
  }
}

// 12 items with shown 10 give 10 lines and "... and 2 more not shown". An item over 160 characters
// is cut by firstCharacters, and notShownNote is given the count of characters left out.
QString boundedList(const QStringList& items, int shown) {
  // A name longer than this says what it is by its start.
  constexpr int kItemLength = 160;
  QStringList lines;
  for (qsizetype i = 0; i < items.size() && i < shown; ++i) {
    const QString& item = items[i];
    if (item.size() <= kItemLength) {
      lines << item;
      continue;
    }
    const QString start = firstCharacters(item, kItemLength);
    lines << start + notShownNote(item.size() - start.size());
  }
  if (items.size() > shown) lines << QStringLiteral("... and %1 more not shown").arg(items.size() - shown);
  return lines.join(kCrLf);
}

// When a gathering runs already, this one only joins and its destructor does nothing. The
// outermost wraps whatever seam is installed at the time.
MessageGathering::MessageGathering() {
  if (running()) return;
  outermost_ = true;
  running() = std::make_shared<GatheringInteraction>(installedInteraction());
  setInteraction(running());
}

MessageGathering::~MessageGathering() {
  if (!outermost_) return;
  // The wrapped seam is put back before flushing, so the held messages show through it and
  // running() is clear for a later gathering.
  std::shared_ptr<GatheringInteraction> gathering = std::exchange(running(), nullptr);
  setInteraction(gathering->inner());
  // A run that ends by an exception (the program ending) shows nothing more.
  if (std::uncaught_exceptions() > 0) return;
  // Any error while showing is swallowed, so nothing is thrown out of the destructor.
  try {
    gathering->flush();
  } catch (...) {
  }
}

}  // namespace vxa
