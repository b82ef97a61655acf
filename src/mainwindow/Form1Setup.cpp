// Form1: the window's first tab and the set-up after the connection.
#include "editor/CodeMaxTokens.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "editor/CaretStatus.h"
#include "editor/Editing.h"
#include "worklists/WorkLists.h"
#include "worklists/Favorites.h"
#include "mainwindow/ImageLists.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "remote/ServerFiles.h"
#include "remote/ServerLayout.h"
#include "shell/DefaultTemplates.h"
#include "shell/ProgramVariables.h"
#include "shell/cTooltip.h"
#include "shell/frmSplash.h"
#include "shell/ProcedureNames.h"
#include "shell/LanguageCodes.h"

#include <QApplication>

namespace vxa {
namespace {

const ProcedureName kLoadUp = mainWindowProcedure(QStringLiteral("LoadUpMainForm"), QStringLiteral("(error):"));

const QString kNewFileCaption = QStringLiteral("{new file}");

}  // namespace

void Form1::Form_Load() {
  runSilently([&] { tabNewCodeView_->setImageList(&ImageListTab); });
  runSilently([&] {
    tabNewCodeView_->addTab(QStringLiteral("TAB1"), kNewFileCaption, kScriptTabImage, scriptEditor_,
                            TabDocument::Script);
  });
}

void Form1::prepareMainForm() {
  ProgramVariables& g = programVariables();
  // Its failures are reported as the load's own.
  auto step = [](const std::function<void()>& work) { runStep(kLoadUp, work); };

  // Server layout and defaults.
  step([&] {
    g.bReadOnlyMode = false;
    g.strLanguage = kDefaultPhraseLanguage;
    g.strCurrentScriptPath.clear();
    g.strCurrentPhrasePath.clear();
    g.strConversationRoot = kConversationFolder;
    g.strInstallRoot = kServerInstallRoot;
    g.strPromptRoot = kPromptRoot;
  });
  step([&] { g.strCodecFolder = QStringLiteral("PCM"); });

  // The four languages, each from its file beside the executable.
  struct Language { EditorLanguage** object; const char* file; CodeEditor* editor; };
  const Language languages[] = {
      {&lang_, "VXA.lng", scriptEditor_},
      {&PhraseLang_, "Phrase.lng", phraseEditor_},
      {&XMLLang_, "XML.lng", nullptr},
      {&GSLLang_, "GSL.lng", nullptr},
  };
  for (const Language& language : languages) {
    step([&] {
      if (!*language.object) *language.object = new EditorLanguage(this);
      (*language.object)->loadFile(appPath(QString::fromLatin1(language.file)));
      if (language.editor) language.editor->setLanguage(*language.object);
      if (language.object == &lang_) InitCodeMaxTokens(lang_);
    });
  }

  // The standard set-up of every editor. The tab editors keep the window's
  // context menu, which their right press opens, in place of their own.
  step([&] { factory_->setUp(scriptEditor_, {lang_, 100, false, false}); });
  step([&] { factory_->setUp(phraseEditor_, {PhraseLang_, 100, false, false}); });
  step([&] { factory_->setUp(macroEditor_, {lang_, 0, true}); });
  for (CodeEditor* extra : editing_->extras().extraEditors())
    step([&] { factory_->setUp(extra, {PhraseLang_, 100, false, false}); });

  // Start from tab 1 alone, empty, whatever an earlier load left.
  step([&] {
    for (int tab = tabNewCodeView_->tabCount(); tab >= 2; --tab) tabNewCodeView_->removeTab(tabNewCodeView_->key(tab));
  });
  step([&] { phraseEditor_->hide(); });
  step([&] { tabNewCodeView_->setCaption(1, kNewFileCaption); });
  preparedAhead_ = true;
}

void Form1::LoadUpMainForm() {
  ProgramVariables& g = programVariables();
  auto step = [](const std::function<void()>& work) { runStep(kLoadUp, work); };
  if (!preparedAhead_) prepareMainForm();
  preparedAhead_ = false;
  // Written to the settings: not before the connection is made.
  step([&] { CreateDefaultTemplates(); });

  // Settings, then the last script when it is still on the server.
  step([&] {
    g.strCurrentScriptPath.clear();
    // Dozens of values: read in one read of the store.
    const registry::ReadBatch settingsReads;
    LoadSettings();
  });
  step([&] {
    const QString reopen = g.bDoNotOpenLastFile ? QString() : g.strCurrentScriptPath;
    g.strCurrentScriptPath.clear();
    if (!reopen.isEmpty() && files_.bRemoteFileExists(reopen)) editing_->opening().LoadUpFile(reopen);
  });
  step([&] {
    if (g.strCurrentScriptPath.isEmpty()) viewOptions_->setOffered(ViewOptions::NavigationTree, false);
  });
  step([&] { imgSplitter_Vertical_->hide(); });
  // Undo must not take the reopened file back to an empty editor.
  step([&] {
    for (CodeEditor* editor : editing_->extras().allTabEditors()) editor->clearUndo();
  });
  step([&] { CurrLine = -1; });

  // Tooltips for every editor of the tabs.
  step([&] {
    cTooltip& tips = objTooltip();
    tips.Create(this);
    tips.setMaxTipWidth(400);
    for (CodeEditor* editor : editing_->extras().allTabEditors()) editing_->extras().addEditorTool(editor);
  });
  step([&] { editing_->files().LoadFileHistory(); });
  step([&] { Form_Resize(); });
  step([&] { workLists_->templates().ConstructMenuOfCodeTemplates(); });

  // Focus and selection are cosmetic: their failures pass without a word.
  runSilently([&] { tabNewCodeView_->selectTab(1); });
  runSilently([&] {
    scriptEditor_->show();
    scriptEditor_->setFocus();
  });
  runSilently([&] {
    doEvents();
    scriptEditor_->setCaretPosition(0, 0);
    doEvents();
  });
  runSilently([&] {
    if (g.iErrorCount > 0) {
      QApplication::beep();
      QApplication::beep();
      lblFullPath_->setText(QStringLiteral("Errors encountered during script compile"));
    }
  });
  runSilently([&] { workLists_->favorites().LoadFavorites(); });
  runSilently([&] {
    if (g.strCurrentScriptPath.isEmpty()) editing_->files().SelectNewRemoteFile(false);
  });
  runSilently([&] { unloadSplash(); });
}

}  // namespace vxa
