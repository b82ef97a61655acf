#include "phrasetester/PlayPhraseLayout.h"

namespace vxa::phrasetester {

PlayPhraseLayout layoutPlayPhrase(const PlayPhraseSizes& s) {
  constexpr int kSplitterWidth = 90;
  PlayPhraseLayout l;
  l.width = s.width;
  l.height = s.height;
  int top = s.horSplitter;
  if (!s.maximized) {
    if (l.width < 9400) l.width = 9400;
    if (l.height - top < 2000) l.height = top + 2000;
    if (l.height < 5000) l.height = 5000;
  }
  const int W = l.width, H = l.height, A = s.allowance;
  l.horSplitterWidth = W;
  l.verSplitterHeight = H - 1455;
  int left = s.verSplitter;
  if (left < 2900) left = 2900;
  if (W - left < 2200) left = W - 2200;
  if (top < 2000) top = 2000;
  if (H - top < 2400) top = H - 2400;
  l.verSplitter = left;
  l.horSplitter = top;
  l.buttonTop = H - 1050 - A;
  const int upperHeight = top - 75 - s.toolbarHeight;
  const int right = left + kSplitterWidth;
  l.txtOutput = {right, top + 90, W - left - kSplitterWidth - 105, H - top - 750 - A};
  l.txtCode = {right, 450, l.txtOutput.width, upperHeight};
  l.gridPhrases = {30, 450, left - 10, upperHeight};
  l.gridProps = {30, l.txtOutput.top, left - 10, l.txtOutput.height - s.buttonHeight - 100 - A};
  return l;
}

}  // namespace vxa::phrasetester
