#pragma once
// The Help menu's guide pages, which lie below the program folder and open
// in the user's own browser, and the small commands that only tell the user
// something.
#include <QString>
#include <functional>

class QObject;

namespace vxa {

class MenuGroups;

struct GuidePage {
  QString page;       // below the program folder
  QString procedure;  // named in an error message
  QString prefix;     // the message's lead-in
};
inline const GuidePage kScriptUsersGuide{QStringLiteral("VXAGuide/ConversationScripting.htm"),
                                         QStringLiteral("mnuVXAScriptUsersGuide_Click"), QStringLiteral("(error):")};
inline const GuidePage kJavaScriptGuide{QStringLiteral("JavaScriptReference/Guide/E262-3.htm"),
                                        QStringLiteral("mnuJavaScriptGuide_Click"), QStringLiteral("Error ")};
inline const GuidePage kJavaScriptReference{QStringLiteral("JavaScriptReference/contents.html"),
                                            QStringLiteral("mnuJavaScriptReference_Click"), QStringLiteral("(error):")};
inline const GuidePage kJavaScriptExtensions{QStringLiteral("JavaScriptExtensions/JavaScriptExtensions.htm"),
                                             QStringLiteral("mnuJavaScriptExtensions_Click"),
                                             QStringLiteral("(error):")};

// The program that opens a page when the desktop's own opener fails: the
// desktop's file opener, started with the page's path.
inline const QString kGuideFallbackOpener = QStringLiteral("xdg-open");

// Opens the page with the desktop's opener; when that fails, starts the
// fallback opener with the page's path and does not wait for it. Errors are
// reported as the main window's, under the page's procedure name.
void openGuidePage(const GuidePage& guide);

// The hidden state reference command.
void showStateReference();

// Add Language To Conversation: with the compiled script's phrase-server tab
// open (more than one tab), the dialog is asked for the conversation's name
// (the script's file name without folder and extension); otherwise the user
// is told a compiled conversation is needed.
void addLanguageToConversation(int tabCount, const QString& scriptPath,
                               const std::function<void(const QString& conversationName)>& showDialog);

// The File menu's "Create New Conversation" and "Add Language To
// Conversation", disabled: nothing enables them. The second asks
// openTabCount when chosen, as addLanguageToConversation needs.
void addConversationEntryPoints(MenuGroups& menus, QObject& owner, const std::function<int()>& openTabCount);

}  // namespace vxa
