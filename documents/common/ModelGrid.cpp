/*
 * Connects a grid of model lines to the form that shows it, and carries out the commands on those
 * lines. Grid events are turned into calls on the handlers in TModelGridEvents, with the work that
 * edits, lists or fills units run inside its Guard. The form first calls ConnectModelGrid, which
 * creates the popup menu, and can then fill that menu through ModelMenuItem. Expanding and
 * deleting end by calling back into the form, so that its totals follow the changed rows.
 */
#include "documents/common/ModelGrid.h"
#include "core/forms/DocumentGridTools.h"
#include "core/forms/GridTanim.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

void ConnectModelGrid(QWidget *AForm, TDocumentGrid &AGrid, QMenu *&AMenu,
                      const TModelGridEvents &AEvents) {
    TDocumentGrid *grid = &AGrid;
    const TModelGridEvents e = AEvents;
    // The column places are read once, here, so Lines() must already work when the grid is
    // connected, and the places must stay the same afterwards. The lines themselves are asked for
    // again at each event.
    const int birim = e.Lines().Columns().Birim;
    const int miktar = e.Lines().Columns().Miktar();
    const int kodu = e.Lines().Columns().Kodu;
    const int adi = e.Lines().Columns().Adi;
    grid->OnCellColor = [e](int ACol, int ARow) { return e.Lines().CellColor(ACol, ARow); };
    grid->OnCellValidate = [e](int ACol, int ARow, QString &AValue) {
        // Stays true if Guard returns without an answer from Validate, so the entry is then
        // accepted.
        bool accepted = true;
        e.Guard([&] { accepted = e.Validate(ACol, ARow, AValue); });
        return accepted;
    };
    grid->OnCellChanging = [e](int, int, int, int ANewRow) {
        if (ANewRow > 0)
            e.ActiveRow(ANewRow);
        // The move is never refused; this handler only passes on the new row, leaving out the
        // header row 0.
        return true;
    };
    grid->OnKeyDown = [e](QKeyEvent *AKey) {
        bool used = false;
        e.Guard([&] { used = e.KeyDown(AKey); });
        return used;
    };
    QObject::connect(grid, &TDocumentGrid::RowChanged, AForm, [e](int ARow) {
        if (ARow > 0)
            e.ActiveRow(ARow);
    });
    QObject::connect(grid, &TDocumentGrid::CellSelected, AForm,
                     [e, grid, birim](int ACol, int ARow) {
                         if (ARow > 0)
                             e.ActiveRow(ARow);
                         if (ACol == birim)
                             e.Guard([&] {
                                 // The list is emptied and filled for the selected row each time,
                                 // otherwise it would still offer the units of the line visited
                                 // before.
                                 grid->ClearComboItems(birim);
                                 e.Lines().FillUnits(ARow, e.AlisSatis());
                             });
                     });
    QObject::connect(grid, &TDocumentGrid::ComboObjectChanged, AForm,
                     [e, birim](int ACol, int ARow, int AIndex, const QVariant &) {
                         if (ACol == birim)
                             e.Guard([&] {
                                 // UnitTaken follows only when the lines report that they took the
                                 // chosen unit.
                                 if (e.Lines().TakeUnit(ARow, AIndex))
                                     e.UnitTaken(ARow);
                             });
                     });
    QObject::connect(grid, &TDocumentGrid::ButtonClicked, AForm, [e, miktar](int ACol, int ARow) {
        if (ACol == miktar)
            e.Guard([&] { e.Quantities(ARow); });
    });
    QObject::connect(grid, &TDocumentGrid::HeaderClicked, AForm, [e, kodu, adi](int ACol) {
        if (ACol == kodu || ACol == adi)
            e.Guard([&] { e.List(); });
    });
    QObject::connect(grid, &TDocumentGrid::TopLeftClicked, AForm, [AForm, grid] {
        // The dialog is looked up by its object name, so the first click creates it as a child of
        // the form and later clicks bring the same one back.
        auto *dialog = AForm->findChild<TGridFindDialog *>(QStringLiteral("GrdModelFindDialog"));
        if (!dialog) {
            dialog = new TGridFindDialog(*grid, AForm);
            dialog->setObjectName(QStringLiteral("GrdModelFindDialog"));
        }
        dialog->show();
        dialog->raise();
    });
    AMenu = new QMenu(AForm);
    AMenu->setObjectName(QStringLiteral("popModel"));
    // AMenu is a reference to the caller's pointer; the handler below outlives this call, so it
    // captures this copy of the pointer instead.
    QMenu *menu = AMenu;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, AForm,
        [grid, menu](const QPoint &APos) { menu->popup(grid->viewport()->mapToGlobal(APos)); });
}

QAction *ModelMenuItem(QMenu &AMenu, TDocumentGrid &AGrid, const char *AName,
                       const QString &ACaption, const QKeySequence &AKey,
                       const std::function<void()> &AHandler) {
    QAction *action = AMenu.addAction(ACaption);
    action->setObjectName(QLatin1String(AName));
    action->setShortcut(AKey);
    // Together with addAction on the grid, this makes the key work while the grid or a child such
    // as its cell editor has the focus, and leaves it free elsewhere on the form.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    AGrid.addAction(action);
    QObject::connect(action, &QAction::triggered, &AGrid, AHandler);
    return action;
}

bool ExpandModelRows(TModelLines &ALines, const TModelExpansion &AExpansion, QCheckBox &AMerge,
                     const std::function<void()> &AAfter) {
    const bool merge = AMerge.isChecked();
    {
        // The box is cleared for the length of the expansion with its signals blocked, so that its
        // toggle handlers do not run on the half-built rows.
        const QSignalBlocker quiet(&AMerge);
        AMerge.setChecked(false);
    }
    // Puts the box back on every way out, including an early return or an exception. It is still
    // clear while AAfter and the warning run.
    struct TMergeBack {
        QCheckBox &Box;
        bool Checked;
        ~TMergeBack() {
            const QSignalBlocker quiet(&Box);
            Box.setChecked(Checked);
        }
    } mergeBack{AMerge, merge};
    const TModelExpansionResult result = ALines.Expand(AExpansion);
    // An expansion that did not run is no failure: the totals and numbering are left alone.
    if (!result.Ran)
        return true;
    // Done before the failure is looked at, since a run that failed may already have changed rows.
    AAfter();
    AExpansion.Lines->Renumber();
    if (!result.Failure.isEmpty()) {
        ShowMessageForm(result.Failure, mtWarning);
        return false;
    }
    return true;
}

void DeleteModelRow(TDocumentGrid &AGrid, int &AActiveRow, const std::function<void()> &ATotals) {
    const int row = AGrid.Row() > 0 ? AGrid.Row() : AActiveRow;
    // The open cell editor closes with the line, not by a key sent to it.
    DeleteGridLine(AGrid, row);
    // Keeps the active row on a line that exists: if row 4 was deleted and RowCount is now 4, the
    // active row becomes 3. With only the header left it is 1, as std::clamp needs an upper bound
    // no lower than the lower one.
    AActiveRow = std::clamp(row, 1, std::max(1, AGrid.RowCount() - 1));
    ATotals();
}

void ImportModelRows(TfrmGridTanim &AForm, TDocumentGrid &AGrid,
                     const std::function<void()> &ARecalculate) {
    ImportGridText(
        AGrid,
        [&AForm] {
            // click() runs the form's handler before it returns, so the ID and the modified mark
            // read below already show its outcome.
            if (AForm.btnNew->isEnabled())
                AForm.btnNew->click();
            // Kept edits (the question answered No) or no right for a new
            // document: the lines must not go into the document shown.
            return AForm.edtID->text().isEmpty() && !AForm.IsModified;
        },
        ARecalculate);
}
