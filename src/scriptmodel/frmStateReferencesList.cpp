#include "scriptmodel/frmStateReferencesList.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/windowplace.h"
#include "scriptmodel/CodeViewPort.h"
#include "scriptmodel/StateReferences.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

#include <QResizeEvent>
#include <QTextEdit>
#include <algorithm>

namespace vxa {
namespace {

using namespace statereferences;

constexpr double kDesignWidth = 3060, kDesignHeight = 4455;
constexpr double kSmallestWidth = 100, kSmallestHeight = 200;
// The report box is this much smaller than the window's outer size.
constexpr double kOutputFrameWidth = 110, kOutputFrameHeight = 370;
constexpr int kNumberType = 4;

const char* const kLeft = "StateReferenceLeft";
const char* const kTop = "StateReferenceTop";
const char* const kWidth = "StateReferenceWidth";
const char* const kHeight = "StateReferenceHeight";

ProcedureName procedure(const char* name) {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("frmStateReferencesList")};
}

QRectF outerTwips(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  return {pixelsToTwips(frame.x()), pixelsToTwips(frame.y()), pixelsToTwips(frame.width()),
          pixelsToTwips(frame.height())};
}

void ensureSettingsKey() {
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
}

}  // namespace

StateReferencesLayout stateReferencesLayout(const QSizeF& outerTwips) {
  const QSizeF window(std::max(outerTwips.width(), kSmallestWidth), std::max(outerTwips.height(), kSmallestHeight));
  // The grid takes the outer size as it is; the report box leaves room for
  // the frame, and has no size at all in a window smaller than that.
  return {window, window,
          QSizeF(std::max(0.0, window.width() - kOutputFrameWidth), std::max(0.0, window.height() - kOutputFrameHeight))};
}

frmStateReferencesList::frmStateReferencesList(const CompiledScript& xmlDocScript, QStringList stateListNames,
                                               CodeViewPort& editors, QWidget* parent)
    : QDialog(parent), doc_(xmlDocScript), stateListNames_(std::move(stateListNames)), editors_(editors) {
  setObjectName(QStringLiteral("frmStateReferencesList"));
  setSizeGripEnabled(true);
  resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
  // Nothing stored, it opens below the main window's menus.
  openBelowMainWindowMenus(this);

  gridList_ = new Grid(this);
  gridList_->setObjectName(QStringLiteral("gridList"));
  gridList_->setAccessibleName(QStringLiteral("States that reference this state"));
  QList<GridColumn> columns{{kStateName, QStringLiteral("State Name"), 1110, false},
                            {kFileName, QStringLiteral("FileName"), 960, true},
                            {kLine, QStringLiteral("Line"), 960, true}};
  for (int unused = 3; unused <= 9; ++unused) columns << GridColumn{};
  gridList_->setColumns(columns);
  txtOutput_ = new QTextEdit(this);
  txtOutput_->setObjectName(QStringLiteral("txtOutput"));
  txtOutput_->setAccessibleName(kFindUnusedStatesCaption);
  txtOutput_->setReadOnly(true);
  txtOutput_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  txtOutput_->hide();

  connect(gridList_, &Grid::click, this, &frmStateReferencesList::moveCode);
  connect(gridList_, &Grid::rowColChange, this, &frmStateReferencesList::moveCode);
  connect(gridList_, &Grid::dblClick, this, [this] {
    moveCode();
    close();
  });
}

void frmStateReferencesList::Form_Load() {
  if (strMainStateName.isEmpty() && !bCheckAllStates) {
    msgBox(kEmptyStateNameText);
    return;
  }
  const ProcedureName where = procedure("Form_Load");
  runStep(where, [&] { ensureSettingsKey(); });
  // Nothing stored keeps the fresh place below the main window's menus.
  auto read = [&](const char* name) {
    return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QString::fromLatin1(name), kNumberType, kNothingStored)
        .toDouble();
  };
  runStep(where, [&] {
    const QSizeF least = stateReferencesLayout({0, 0}).window;
    setLeastSizeTwips(this, least.width(), least.height(), SizeMeasure::Outside);
    restoreOuterGeometryTwips(this, {read(kLeft), read(kTop), read(kWidth), read(kHeight)});
  });

  if (bCheckAllStates) {
    gridList_->hide();
    txtOutput_->show();
    runStep(procedure("GetAllReferencingStates"), [&] { GetAllReferencingStates(); });
    return;
  }
  gridList_->show();
  txtOutput_->hide();
  runStep(where, [&] {
    gridList_->setRows(gridList_->fixedRows());
    gridList_->select(0, 0);
    gridList_->setRedraw(false);
  });
  runStep(procedure("GetReferencingStates"), [&] { GetReferencingStates(); });
  runStep(where, [&] {
    gridList_->autoSize(0, 1);
    gridList_->setRedraw(true);
  });
}

void frmStateReferencesList::GetReferencingStates() {
  const StateReferenceIndex index(doc_);
  for (const ReferringState& referrer : index.referrersOf(strMainStateName))
    gridList_->addRow({referrer.name, referrer.file, referrer.line});
}

void frmStateReferencesList::GetAllReferencingStates() {
  const StateReferenceIndex index(doc_);
  txtOutput_->clear();
  QTextCursor cursor(txtOutput_->document());
  QTextCharFormat black, red;
  black.setForeground(Qt::black);
  red.setForeground(QColor(255, 0, 0));
  for (const ReportPiece& piece : unusedStatesReport(stateListNames_, index)) {
    QString text = piece.text;
    cursor.insertText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), piece.red ? red : black);
  }
  QTextCursor caret(txtOutput_->document());
  caret.setPosition(std::min(1, txtOutput_->document()->characterCount() - 1));
  txtOutput_->setTextCursor(caret);
  txtOutput_->ensureCursorVisible();
}

void frmStateReferencesList::moveCode() {
  runStep(procedure("moveCode"), [&] {
    const int row = gridList_->row();
    if (row < 1) return;
    QString file = gridList_->text(row, kFileName);
    const QString lineText = gridList_->text(row, kLine);
    if (file.isEmpty() || lineText.isEmpty()) return;
    // Without a state name the line after the one given is selected: the
    // line before the definition is passed, so the definition line itself
    // is selected, also when it is the file's first line.
    int line = lineText.toInt() - 1;
    editors_.PositionCodeView(file, line, QString(), {});
  });
}

void frmStateReferencesList::Form_Resize() {
  if (isMinimized()) return;
  const StateReferencesLayout layout = stateReferencesLayout(outerTwips(this).size());
  const QSize frameExtra = frameGeometry().size() - size();
  const QSize wanted(twipsToPixels(layout.window.width()) - frameExtra.width(),
                     twipsToPixels(layout.window.height()) - frameExtra.height());
  if (wanted.width() > width() || wanted.height() > height()) resize(wanted.expandedTo(size()));
  setGeometryTwips(gridList_, {0, 0, layout.grid.width(), layout.grid.height()});
  setGeometryTwips(txtOutput_, {0, 0, layout.output.width(), layout.output.height()});
}

void frmStateReferencesList::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  runStep(procedure("Form_Resize"), [&] { Form_Resize(); });
}

void frmStateReferencesList::Form_Unload() {
  const ProcedureName where = procedure("Form_Unload");
  runStep(where, [&] { ensureSettingsKey(); });
  const TwipsRect outer = outerGeometryTwips(this);
  const std::pair<const char*, double> values[] = {
      {kLeft, outer.left}, {kTop, outer.top}, {kWidth, outer.width}, {kHeight, outer.height}};
  for (const auto& entry : values)
    runStep(where, [&] {
      SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QString::fromLatin1(entry.first), kNumberType,
                  qRound(entry.second));
    });
}

void frmStateReferencesList::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

}  // namespace vxa
