/*
 * Builds and operates the small interface pieces trade document forms share: floating panels,
 * grids with their find dialogs, and columns of fields. Widgets are created with a parent, which
 * owns them, so callers must not delete the returned pointers while that parent lives. Two helpers
 * only read a grid, skipping its title row 0.
 */
#include "documents/common/FormWidgets.h"
#include "core/forms/DocumentGridTools.h"
#include "core/forms/GridTanim.h"
#include "core/widgets/DocumentGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <algorithm>

QFrame *FloatingPanel(QWidget *AParent, const char *AName, const QString &ATitle) {
    auto *panel = new QFrame(AParent);
    panel->setObjectName(QLatin1String(AName));
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    panel->setWindowTitle(ATitle);
    panel->hide();
    return panel;
}

// The panel needs a parent. Its size is settled first because the position depends on it: a 300
// wide panel on an 800 wide form lands at x = 250, and one wider than the form at 0.
void ShowCentred(QWidget &APanel) {
    APanel.adjustSize();
    QWidget *form = APanel.parentWidget();
    APanel.move(std::max(0, (form->width() - APanel.width()) / 2),
                std::max(0, (form->height() - APanel.height()) / 2));
    APanel.show();
    APanel.raise();
}

// AGrid is used only when the dialog is first made, so two grids under one owner need different
// names.
void ShowGridFind(TDocumentGrid &AGrid, QWidget *AOwner, const QString &AName) {
    auto *dialog = AOwner->findChild<TGridFindDialog *>(AName);
    if (!dialog) {
        dialog = new TGridFindDialog(AGrid, AOwner);
        dialog->setObjectName(AName);
    }
    dialog->show();
    dialog->raise();
    dialog->TextEdit()->setFocus();
}

TDocumentGrid *MakeGrid(QWidget *AParent, const char *AName, int ACols) {
    auto *grid = new TDocumentGrid(AParent);
    grid->setObjectName(QLatin1String(AName));
    grid->SetColCount(ACols);
    grid->SetRowCount(11);
    grid->SetAutoNumber(true);
    return grid;
}

int FirstEmptyRow(const TDocumentGrid &AGrid, int ACol) {
    int row = 1;
    // Stopping at the last row keeps the result inside the grid: with 11 rows, all filled, it is
    // 10.
    while (row < AGrid.RowCount() - 1 && !AGrid.Cells(ACol, row).trimmed().isEmpty())
        ++row;
    return row;
}

std::vector<QWidget *> FieldColumns(QWidget *APanel, int AColumns) {
    auto *layout = new QHBoxLayout(APanel);
    layout->setContentsMargins(0, 0, 0, 0);
    std::vector<QWidget *> columns;
    for (int i = 0; i < AColumns; ++i) {
        auto *column = new QWidget(APanel);
        layout->addWidget(column, 0, Qt::AlignTop);
        columns.push_back(column);
    }
    layout->addStretch();
    return columns;
}

bool IsFreshDocument(const TfrmGridTanim &AForm, int AStokIDColumn) {
    // A stored ID alone settles it, before any row is looked at.
    if (!AForm.edtID->text().trimmed().isEmpty())
        return false;
    for (int r = 1; r < AForm.grdMain->RowCount(); ++r)
        if (!AForm.grdMain->Cells(AStokIDColumn, r).trimmed().isEmpty())
            return false;
    return true;
}
