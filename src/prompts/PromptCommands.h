#pragma once
// The prompt commands of the editors' context menu. Each acts on the word
// under the last mouse press in the active editor, except "Insert prompt
// file", which opens the insert-prompt window.
#include <QString>

namespace vxa {

class PromptHost;

inline const QString kComingSoonText = QStringLiteral("coming soon...");

void mnuPopupFetchPromptText_Click(PromptHost& host);
void mnuPopupPlayWavFile_Click(PromptHost& host);
void mnuPopupEditPromptFile_Click();
void mnuViewRawPromptINI_Click(PromptHost& host);

// The word under the last press in the active editor ("" without one).
QString strWordUnderLastPress(PromptHost& host);

}  // namespace vxa
