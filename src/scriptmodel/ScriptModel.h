#pragma once
// The compiled-script model: the three documents that hold the compiled
// script, its phrase server and the common phrase server, and the loaders
// that fill them from the compile runs' files and fill the state list.
// The main window owns one; the lookups, jumps, tree and phrase tester read
// its documents. An empty document is a valid one: every lookup in it finds
// nothing.
#include "platform/requiredcallback.h"
#include "scriptmodel/CompiledScript.h"

#include <QString>
#include <functional>
#include <pugixml.hpp>

namespace vxa {

class Grid;
class RelatedFiles;

// Message texts of the loaders.
inline const QString kBadTreeFileText = QStringLiteral("Error - bad file name passed into LoadTreeDataFromXML:");
inline const QString kBadPhraseFileText =
    QStringLiteral("Error - bad file name passed into LoadPhraseServerXMLData:");
inline const QString kScriptXmlFailedText = QStringLiteral("Could not load XML from compile - contact Darvek");
inline const QString kCommonPhraseXmlFailedText =
    QStringLiteral("Could not load common phrase server XML from compile - contact Darvek");
inline const QString kPhraseXmlFailedText =
    QStringLiteral("Could not load phrase server XML from compile - contact Darvek");
inline const QString kInheritedPhraseXmlFailedText =
    QStringLiteral("Could not load phrase XML from compile - contact Darvek");

// What LoadTreeDataFromXML works on besides the model itself.
struct StateListTargets {
  Grid& gridList;
  // The inherited and included lists; states of other files go to it.
  RelatedFiles& related;
  // Server path of the script in tab 1: states of other files are told
  // apart by it.
  QString strCurrentScriptPath;
  // Starts the state tree from the root state's name (empty when unknown).
  RequiredCallback<void(const QString& strRootState)> ConstructNewTree;
};

class ScriptModel {
public:
  // The compiled script; its states are held apart (CompiledScript.h).
  CompiledScript xmlDocScript;
  pugi::xml_document xmlDocPhrase;
  pugi::xml_document xmlDocCommonPhrase;

  // Loads the compiled script, fills the state list (a row per state in
  // document order, other-file states dark red and handed to the inherited
  // list, the root state blue and bold), then starts the tree. The state
  // list is cut back to its heading and both file lists emptied first.
  // A compile that holds no conversation (bHoldsConversation) starts no tree.
  void LoadTreeDataFromXML(const QString& strPath, StateListTargets targets);

  // Whether the compiled script is a conversation: it names a root state or
  // holds a state. A file of comments or plain text compiles to neither, and
  // has no tree or phrase server to look for.
  bool bHoldsConversation() const;

  // Loads a compiled phrase server into xmlDocCommonPhrase (bCommon) or
  // xmlDocPhrase. The document is emptied first; a failure leaves it empty.
  void LoadPhraseServerXMLData(const QString& strPath, bool bCommon);

  // Reloads the compiled phrase server into xmlDocPhrase and hands each
  // phrase defined in another file than the phrase server to the inherited
  // list. A missing file changes nothing.
  void LoadInheritedPhraseStates(const QString& strPath, RelatedFiles& related,
                                 const QString& strCurrentPhrasePath);

  // The root state of the compiled script ("" when none is loaded).
  QString strRootState() const;
};

}  // namespace vxa
