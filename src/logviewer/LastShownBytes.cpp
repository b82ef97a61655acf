#include "logviewer/LastShownBytes.h"

namespace vxa::tailwick {
namespace {

// Terminal bytes that stand for at least kKept + 1 bytes of the file: the
// terminal adds at most one byte to each.
constexpr qsizetype kTerminalBytesNeeded = 2 * LastShownBytes::kKept + 2;

}  // namespace

void LastShownBytes::clear() {
  kept_.clear();
  heldCr_ = false;
}

void LastShownBytes::assign(const QByteArray& fileBytes) {
  clear();
  kept_ = fileBytes.right(kKept);
}

void LastShownBytes::append(QByteArrayView terminalBytes) {
  // Only the end of a flood can still be among the last bytes.
  if (terminalBytes.size() > kTerminalBytesNeeded) {
    clear();
    terminalBytes = terminalBytes.last(kTerminalBytesNeeded);
  }
  switch (form_) {
    case TerminalLineEnd::CrLf:
      for (const char byte : terminalBytes) {
        if (heldCr_ && byte != '\n') kept_ += '\r';
        heldCr_ = byte == '\r';
        if (!heldCr_) kept_ += byte;
      }
      break;
    case TerminalLineEnd::Lf: kept_.append(terminalBytes); break;
    case TerminalLineEnd::Cr:
      for (const char byte : terminalBytes) kept_ += byte == '\r' ? '\n' : byte;
      break;
  }
  if (kept_.size() > 2 * kKept) kept_.remove(0, kept_.size() - kKept);
}

QByteArray LastShownBytes::bytes() const {
  const QByteArray all = heldCr_ ? kept_ + '\r' : kept_;
  return all.right(kKept);
}

}  // namespace vxa::tailwick
