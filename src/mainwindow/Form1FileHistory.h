#pragma once
// Form1: the entries that lead to the search across files (the Edit menu's
// item, the toolbar button and the editors' context-menu item) and to the
// archive viewer and the file change history, and what those windows ask of the main window.
namespace vxa {

class Form1;

void wireSearchAcrossFiles(Form1& form);
// Shows the search window, modeless, for this window's files.
void showSearchAcrossFiles(Form1& form);
void wireFileArchives(Form1& form);
void wireFileChangeHistory(Form1& form);

}  // namespace vxa
