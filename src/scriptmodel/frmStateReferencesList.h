#pragma once
// The small modal window that answers "which states lead here": a grid of
// the states that reference one state, each a jump to its definition, or a
// report over every state of the state list in which a state nothing leads
// to stands out in red. It keeps its position and size in the product
// settings key.
#include "scriptmodel/CompiledScript.h"

#include <QDialog>
#include <QSizeF>
#include <QStringList>

class QTextEdit;

namespace vxa {

class Grid;
class CodeViewPort;

inline const QString kFindUnusedStatesCaption = QStringLiteral("Find Unused States");
inline const QString kEmptyStateNameText =
    QStringLiteral("Empty state name passed into frmStateReferenceList load routine");

namespace statereferences {
inline const QString kStateName = QStringLiteral("StateName");
inline const QString kFileName = QStringLiteral("FileName");
inline const QString kLine = QStringLiteral("Line");
}  // namespace statereferences

// The window's controls for an outer window size, all in twips. The window
// is held at 100 by 200 twips at least; no control gets a negative size.
struct StateReferencesLayout {
  QSizeF window;
  QSizeF grid;
  QSizeF output;
  bool operator==(const StateReferencesLayout&) const = default;
};
StateReferencesLayout stateReferencesLayout(const QSizeF& outerTwips);

class frmStateReferencesList : public QDialog {
  Q_OBJECT
public:
  // The state list's names are those of its data rows, in row order.
  frmStateReferencesList(const CompiledScript& xmlDocScript, QStringList stateListNames,
                         CodeViewPort& editors, QWidget* parent = nullptr);

  // Set by the caller before Form_Load.
  QString strMainStateName;
  bool bCheckAllStates = false;

  // Reads the stored geometry and fills the window for its mode.
  void Form_Load();
  // Shows the definition of the grid's current row in the main window.
  void moveCode();

  Grid* gridList() const { return gridList_; }
  QTextEdit* txtOutput() const { return txtOutput_; }

  void done(int result) override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void GetReferencingStates();
  void GetAllReferencingStates();
  void Form_Resize();
  void Form_Unload();

  const CompiledScript& doc_;
  QStringList stateListNames_;
  CodeViewPort& editors_;
  Grid* gridList_;
  QTextEdit* txtOutput_;
};

}  // namespace vxa
