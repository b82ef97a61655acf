#pragma once
// The editor tab strip of the main window (tabNewCodeView): one tab per open
// document. Every tab carries its key ("TAB1", "TAB2", "TAB" n), caption,
// image and an explicit link to the editor that shows it and to the
// document's server path, so no tab number is ever turned into an editor by
// arithmetic: a missing tab 2 or a removed tab cannot point at the wrong one.
// Tabs count from 1, as their keys and the settings that name them do.
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <functional>
#include <vector>

namespace vxa {

// Which document a tab holds. The script and phrase-server tabs take their
// server paths from the program-wide strCurrentScriptPath and
// strCurrentPhrasePath; an extra tab keeps its own.
enum class TabDocument { Script, Phrase, Extra };

class EditorTabStrip : public QTabBar {
  Q_OBJECT
public:
  explicit EditorTabStrip(QWidget* parent = nullptr);

  // The images tabs show, by index (the strip's image list).
  void setImageList(std::function<QIcon(int)> images);

  // Appends a tab; its number. The key must not be in use.
  int addTab(const QString& key, const QString& caption, int image, QWidget* editor,
             TabDocument document, const QString& serverPath = QString());
  // Removes the tab with that key; false when there is none.
  bool removeTab(const QString& key);

  int tabCount() const { return count(); }
  // The selected tab's number, -1 when none is selected.
  int selectedTab() const;
  void selectTab(int tab);

  // 0 when no tab matches.
  int tabOfKey(const QString& key) const;
  int tabOfEditor(const QWidget* editor) const;
  // The tab of the phrase-server document; 0 while none is open.
  int phraseTab() const;

  QString key(int tab) const;
  QString caption(int tab) const;
  void setCaption(int tab, const QString& caption);
  int image(int tab) const;
  // nullptr for a tab number that does not exist.
  QWidget* editor(int tab) const;
  TabDocument document(int tab) const;
  QString serverPath(int tab) const;
  void setServerPath(int tab, const QString& serverPath);

signals:
  // The selected tab changed (tabNewCodeView_Switched).
  void switched();

protected:
  void tabInserted(int index) override;
  void tabRemoved(int index) override;

private:
  struct Link {
    QString key;
    int image = 0;
    QPointer<QWidget> editor;
    TabDocument document = TabDocument::Extra;
    QString serverPath;
  };
  const Link* link(int tab) const;
  Link* link(int tab);

  std::vector<Link> links_;
  std::function<QIcon(int)> images_;
};

}  // namespace vxa
