#include "editor/EditorTabStrip.h"

#include "shell/ProgramVariables.h"

#include <QIcon>

namespace vxa {

EditorTabStrip::EditorTabStrip(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("tabNewCodeView"));
  // Positions are tab numbers; the user does not reorder them.
  setMovable(false);
  setExpanding(false);
  setUsesScrollButtons(true);
  setElideMode(Qt::ElideNone);
  setDocumentMode(true);
  connect(this, &QTabBar::currentChanged, this, [this] { emit switched(); });
}

void EditorTabStrip::setImageList(std::function<QIcon(int)> images) {
  images_ = std::move(images);
  for (int tab = 1; tab <= tabCount(); ++tab)
    setTabIcon(tab - 1, images_ ? images_(link(tab)->image) : QIcon());
}

// Links follow the tabs by position whatever inserts or removes a tab.
void EditorTabStrip::tabInserted(int index) { links_.insert(links_.begin() + index, Link{}); }
void EditorTabStrip::tabRemoved(int index) { links_.erase(links_.begin() + index); }

const EditorTabStrip::Link* EditorTabStrip::link(int tab) const {
  if (tab < 1 || tab > static_cast<int>(links_.size())) return nullptr;
  return &links_[static_cast<size_t>(tab - 1)];
}

EditorTabStrip::Link* EditorTabStrip::link(int tab) {
  return const_cast<Link*>(static_cast<const EditorTabStrip*>(this)->link(tab));
}

int EditorTabStrip::addTab(const QString& key, const QString& caption, int image, QWidget* editor,
                           TabDocument document, const QString& serverPath) {
  // The link is in place before the tab can be selected, so a switch
  // handler running inside insertTab already finds its editor.
  const int index = count();
  Link pending{key, image, editor, document, serverPath};
  blockSignals(true);
  QTabBar::insertTab(index, images_ ? images_(image) : QIcon(), caption);
  links_[static_cast<size_t>(index)] = pending;
  blockSignals(false);
  if (count() == 1) emit switched();
  return index + 1;
}

bool EditorTabStrip::removeTab(const QString& key) {
  const int tab = tabOfKey(key);
  if (tab == 0) return false;
  // QTabBar announces the new current tab before it lets go of the old one;
  // the announcement waits until the links match the tabs again.
  const int selectedBefore = selectedTab();
  QWidget* const editorBefore = editor(selectedBefore);
  blockSignals(true);
  QTabBar::removeTab(tab - 1);
  blockSignals(false);
  if (selectedTab() != selectedBefore || editor(selectedTab()) != editorBefore) emit switched();
  return true;
}

int EditorTabStrip::selectedTab() const { return currentIndex() < 0 ? -1 : currentIndex() + 1; }

void EditorTabStrip::selectTab(int tab) {
  if (tab >= 1 && tab <= count()) setCurrentIndex(tab - 1);
}

int EditorTabStrip::tabOfKey(const QString& key) const {
  for (size_t i = 0; i < links_.size(); ++i)
    if (links_[i].key.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i) + 1;
  return 0;
}

int EditorTabStrip::tabOfEditor(const QWidget* editor) const {
  for (size_t i = 0; i < links_.size(); ++i)
    if (editor && links_[i].editor == editor) return static_cast<int>(i) + 1;
  return 0;
}

int EditorTabStrip::phraseTab() const {
  for (size_t i = 0; i < links_.size(); ++i)
    if (links_[i].document == TabDocument::Phrase) return static_cast<int>(i) + 1;
  return 0;
}

QString EditorTabStrip::key(int tab) const { return link(tab) ? link(tab)->key : QString(); }

QString EditorTabStrip::caption(int tab) const { return link(tab) ? tabText(tab - 1) : QString(); }

void EditorTabStrip::setCaption(int tab, const QString& caption) {
  if (link(tab)) setTabText(tab - 1, caption);
}

int EditorTabStrip::image(int tab) const { return link(tab) ? link(tab)->image : 0; }

QWidget* EditorTabStrip::editor(int tab) const { return link(tab) ? link(tab)->editor.data() : nullptr; }

TabDocument EditorTabStrip::document(int tab) const {
  return link(tab) ? link(tab)->document : TabDocument::Extra;
}

QString EditorTabStrip::serverPath(int tab) const {
  const Link* l = link(tab);
  if (!l) return QString();
  switch (l->document) {
    case TabDocument::Script: return programVariables().strCurrentScriptPath;
    case TabDocument::Phrase: return programVariables().strCurrentPhrasePath;
    case TabDocument::Extra: break;
  }
  return l->serverPath;
}

void EditorTabStrip::setServerPath(int tab, const QString& serverPath) {
  if (Link* l = link(tab)) l->serverPath = serverPath;
}

}  // namespace vxa
