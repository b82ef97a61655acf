#pragma once
// The numbered commands of the code editor, by the numbers the program
// sends through CodeEditor::execute. Any other number does nothing.
namespace vxa::EditorCommand {

constexpr int Unindent = 127;        // unindent the lines of the selection (or the caret's line)
constexpr int SelectAll = 137;
constexpr int Indent = 163;          // indent the lines of the selection (or the caret's line)
constexpr int GotoLine = 168;        // data: a line (from 0) to go to; -1 or none asks the user
constexpr int Replace = 169;         // data: the text to find; shows the replace window
constexpr int FindNext = 176;        // repeats the last search
constexpr int Find = 178;            // data: the text to find; shows the find window
constexpr int ToggleBookmark = 204;  // on the caret's line
constexpr int PreviousBookmark = 205;
constexpr int NextBookmark = 206;
constexpr int ClearBookmarks = 207;
constexpr int FirstBookmark = 208;
constexpr int LastBookmark = 209;
constexpr int RecordMacro = 213;     // starts recording keys; sent again, stops and keeps the macro
constexpr int EditorOptions = 224;   // shows the editor options (font, tabs, colours)
constexpr int CommentBlock = 265;    // comments the lines of the selection with the language's marker
constexpr int UncommentBlock = 266;

}  // namespace vxa::EditorCommand
