/*
 * A window for managing code templates stored as values under a registry key in
 * HKEY_LOCAL_MACHINE. The list and the editor stay in step through listTemplates_Click, which
 * loads the selected template's text and turns Save off. An edit turns Save back on, and Save
 * writes the editor text under the selected name. Add and Delete change the registry and then call
 * LoadTemplates, which rebuilds the list and picks the row named by strTemplateToSelect, or the
 * first row. resizeEvent uses templateManagerLayout to keep the buttons at the bottom and stretch
 * the editor and the list.
 */
#include "worklists/frmCodeTemplateManagement.h"

#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "shell/RegistryAPI.h"
#include "worklists/CodeTemplates.h"
#include "worklists/NamedControl.h"
#include "shell/Command.h"

#include <QListWidget>
#include <QPushButton>

namespace vxa {

namespace {

// Names one procedure of this form for runStep and connectCommand, so a failing step can be
// reported with where it happened.
ProcedureName inManager(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmCodeTemplateManagement"),
          QStringLiteral("(error):")};
}


}  // namespace

// Worked example: at the initial size of 8010 by 3555 twips, with 435-high and 1035-wide buttons,
// buttonTop is 3555-435-400 = 2720 and exitLeft is 8010-1035-100 = 6875. The editor becomes 5110
// wide and 2355 high, and the list becomes 2355 high.
TemplateManagerLayout templateManagerLayout(int width, int height, int buttonHeight, int exitWidth) {
  TemplateManagerLayout l{};
  // Sizes below the window's minimum are raised to it, which keeps the derived sizes positive. At
  // the floor, the editor is 3475 wide and 2280 high.
  l.width = std::max(width, 6375);
  l.height = std::max(height, 3480);
  l.buttonTop = l.height - buttonHeight - 400;
  l.exitLeft = l.width - exitWidth - 100;
  l.editorHeight = l.height - 1200;
  l.editorWidth = l.width - 2900;
  // The list height equals the editor height, so both end at the same distance above the buttons.
  l.listHeight = l.editorHeight;
  return l;
}

// The window is a separate top-level window that stays above the others. Because WA_DeleteOnClose
// is set, closing it deletes the object, so any pointer a caller keeps is invalid after close.
frmCodeTemplateManagement::frmCodeTemplateManagement(EditorLanguage* language, std::function<void()> onExit,
                                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), onExit_(std::move(onExit)) {
  setObjectName(QStringLiteral("frmCodeTemplateManagement"));
  setWindowTitle(QStringLiteral("VXA Studio Quindle - Template Management"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(twipsToPixels(8010), twipsToPixels(3555));
  // These minimums are the same floor templateManagerLayout applies.
  setMinimumSize(twipsToPixels(6375), twipsToPixels(3480));
  listTemplates_ = namedControl(new QListWidget(this), "listTemplates", QStringLiteral("Templates"));
  // With sorting on, the list order is alphabetical whatever order templateNames returns, so the
  // row indexes in LoadTemplates are sorted positions.
  listTemplates_->setSortingEnabled(true);
  setGeometryTwips(listTemplates_, {0, 60, 2655, 2400});
  templateEditor_ = namedControl(new CodeEditor(this), "CodeMaxTemplate", QStringLiteral("Template text"));
  // A null language leaves the editor's default highlighting.
  if (language) templateEditor_->setLanguage(language);
  templateEditor_->setBookmarkMargin(false);
  setGeometryTwips(templateEditor_, {2730, 30, 5235, 2745});
  auto button = [&](const char* name, const QString& caption, double left) {
    auto* b = namedControl(new QPushButton(caption, this), name, caption);
    setGeometryTwips(b, {left, 3060, 1035, 435});
    return b;
  };
  cmdAdd_ = button("cmdAdd", QStringLiteral("Add"), 60);
  cmdDelete_ = button("cmdDelete", QStringLiteral("Delete"), 1200);
  cmdSave_ = button("cmdSave", QStringLiteral("Save"), 2340);
  cmdExit_ = button("cmdExit", QStringLiteral("Exit"), 6900);
  cmdExit_->setDefault(true);
  // Save starts off; only the editor's changed signal turns it on.
  cmdSave_->setEnabled(false);

  connect(listTemplates_, &QListWidget::itemClicked, this, [this] { listTemplates_Click(); });
  connect(templateEditor_, &CodeEditor::changed, this, [this] { cmdSave_->setEnabled(true); });
  connectCommand(*cmdAdd_, inManager("cmdAdd_Click"), [this] { cmdAdd_Click(); }, nullptr, this);
  connectCommand(*cmdDelete_, inManager("cmdDelete_Click"), [this] { cmdDelete_Click(); }, nullptr, this);
  connectCommand(*cmdSave_, inManager("cmdSave_Click"), [this] { cmdSave_Click(); }, nullptr, this);
  connectCommand(*cmdExit_, inManager("cmdExit_Click"), [this] { cmdExit_Click(); }, nullptr, this);
  // The list is loaded last because LoadTemplates and listTemplates_Click use every control built
  // above.
  LoadTemplates();
}

// Returns an empty string when no row is current. Add, Delete and Save treat that as "nothing
// selected".
QString frmCodeTemplateManagement::selectedName() const {
  const QListWidgetItem* item = listTemplates_->currentItem();
  return item ? item->text() : QString();
}

void frmCodeTemplateManagement::LoadTemplates() {
  runStep(inManager("LoadTemplates"), [&] {
    listTemplates_->clear();
    // When the key is missing, the list stays empty but the editor and Save are left as they were.
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, templatesKeyPath())) return;
    const QStringList names = templateNames();
    if (names.isEmpty()) {
      templateEditor_->setText(QString(), false);
      cmdSave_->setEnabled(false);
      return;
    }
    listTemplates_->addItems(names);
    int select = 0;
    // The match ignores case, so a template added as "Foo" is found even if it is listed as "foo".
    // With no match, or nothing pending, the first row is selected.
    if (!strTemplateToSelect.isEmpty())
      for (int i = 0; i < listTemplates_->count(); ++i)
        if (listTemplates_->item(i)->text().compare(strTemplateToSelect, Qt::CaseInsensitive) == 0) {
          select = i;
          break;
        }
    listTemplates_->setCurrentRow(select);
    // The text is loaded here directly, because setCurrentRow does not emit itemClicked; that
    // signal comes only from clicks.
    listTemplates_Click();
  });
}

void frmCodeTemplateManagement::listTemplates_Click() {
  runStep(inManager("listTemplates_Click"), [&] {
    // The editor is cleared first, so a missing or empty template leaves it blank instead of
    // showing the previous text.
    templateEditor_->setText(QString(), false);
    const std::optional<QString> text = templateText(selectedName());
    if (text && !text->isEmpty()) templateEditor_->setText(*text, false);
    templateEditor_->setCaretPosition(0, 0);
    // Save is turned off after the text is loaded, so the loaded text alone never leaves Save
    // enabled.
    templateEditor_->setModified(false);
    cmdSave_->setEnabled(false);
  });
}

void frmCodeTemplateManagement::cmdAdd_Click() {
  runStep(inManager("cmdAdd_Click"), [&] {
    const QString name =
        interaction().input(QStringLiteral("Enter name for code template"), QStringLiteral("Code template name"),
                            QString()).value_or(QString());
    if (name.isEmpty()) return;
    // Any present value counts as a duplicate, including an empty template text.
    if (templateText(name)) {
      msgBox(QStringLiteral("A code template with that name already exists, please selecta unique name."));
      return;
    }
    CreateRegKey(HKEY_LOCAL_MACHINE, templatesKeyPath());
    // The new template starts with empty text. strTemplateToSelect makes the reload select it.
    SetRegValue(HKEY_LOCAL_MACHINE, templatesKeyPath(), name, 1, QString());
    strTemplateToSelect = name;
    LoadTemplates();
  });
}

void frmCodeTemplateManagement::cmdDelete_Click() {
  runStep(inManager("cmdDelete_Click"), [&] {
    const QString name = selectedName();
    if (name.isEmpty()) {
      msgBox(QStringLiteral("You must first select a template to delete"));
      return;
    }
    if (msgBox(QStringLiteral("Are you sure you want to delete the code template '") + name + QStringLiteral("'?"),
               Buttons::YesNo, QStringLiteral("Confirm Delete")) != Answer::Yes)
      return;
    // With nothing pending, the reload falls back to the first row after the deletion.
    strTemplateToSelect.clear();
    DeleteRegValue(HKEY_LOCAL_MACHINE, templatesKeyPath(), name);
    LoadTemplates();
  });
}

void frmCodeTemplateManagement::cmdSave_Click() {
  runStep(inManager("cmdSave_Click"), [&] {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    // The text is stored under whichever row is current when Save is pressed.
    SetRegValue(HKEY_LOCAL_MACHINE, templatesKeyPath(), name, 1, templateEditor_->text());
    cmdSave_->setEnabled(false);
  });
}

void frmCodeTemplateManagement::cmdExit_Click() {
  // onExit_ runs before close, because close deletes this object and nothing after it may touch
  // members.
  if (onExit_) onExit_();
  close();
}

void frmCodeTemplateManagement::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A minimized window is skipped, so its tiny size never reaches the layout.
  if (isMinimized()) return;
  // Layout failures pass without a word.
  runSilently([&] {
    // Exit's current size feeds the layout, so the button height and Exit's width come from the
    // widget itself.
    const TwipsRect exit = geometryTwips(cmdExit_);
    const TemplateManagerLayout l = templateManagerLayout(int(pixelsToTwips(width())), int(pixelsToTwips(height())),
                                                          int(exit.height), int(exit.width));
    // Add, Delete and Save move only vertically; their left positions and sizes stay as designed.
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdSave_}) {
      TwipsRect r = geometryTwips(b);
      r.top = l.buttonTop;
      setGeometryTwips(b, r);
    }
    setGeometryTwips(cmdExit_, {double(l.exitLeft), double(l.buttonTop), exit.width, exit.height});
    TwipsRect editor = geometryTwips(templateEditor_);
    // The editor and the list keep their left and top; only their sizes follow the window.
    setGeometryTwips(templateEditor_, {editor.left, editor.top, double(l.editorWidth), double(l.editorHeight)});
    TwipsRect list = geometryTwips(listTemplates_);
    setGeometryTwips(listTemplates_, {list.left, list.top, list.width, double(l.listHeight)});
  });
}

}  // namespace vxa
