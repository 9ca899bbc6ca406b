#include "core/forms/DocumentGridTools.h"
#include "core/forms/GridTanim.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

// The line grid's tools as the document form's menu reaches them.

void TfrmGridTanim::GridToolsConnect() {
    auto guard = [this](QAction *AAction, const std::function<void()> &AWork) {
        connect(AAction, &QAction::triggered, this, [this, AWork] { Guarded(AWork); });
    };
    guard(mnuDisariAt, [this] { ExportGridText(*grdMain); });
    guard(mnuIceriAl, [this] {
        try {
            ImportGridText(
                *grdMain,
                [this] {
                    if (btnNew->isEnabled())
                        btnNew->click();
                    // Kept edits (the question answered No) or no right for a
                    // new document: the lines must not go into the document shown.
                    return edtID->text().isEmpty() && !IsModified;
                },
                [this] { fLineCells ? LinesEdited() : CalculateTotal(); });
        } catch (const EConvertError &e) {
            // A cell that is no value of its column: no line of the file stays.
            Prompt().ErrorBox(QString::fromStdString(e.what()));
            fDocument->Lines().clear();
            ShowLines();
        }
    });
    guard(mnuExceleGonder, [this] { ExportGridXlsx(*grdMain); });
    guard(mnuSutunGosterGizle, [this] {
        if (pnlColumns)
            pnlColumns->Popup();
    });
    // The top-left cell opens the find dialog; one dialog per form keeps its
    // options and its place between searches.
    connect(grdMain, &TDocumentGrid::TopLeftClicked, this, [this] {
        auto *dialog = findChild<TGridFindDialog *>(QStringLiteral("GrdFindDialog"));
        if (!dialog)
            dialog = new TGridFindDialog(*grdMain, this);
        dialog->show();
        dialog->raise();
        dialog->TextEdit()->setFocus();
    });
    guard(mnuKriterliSatirSil, [this] {
        // Acts only while a derived form shows the item.
        if (pnlKriterDel && mnuKriterliSatirSil->isVisible())
            pnlKriterDel->Popup();
    });
}

void TfrmGridTanim::GridToolsCreate() {
    delete pnlColumns;
    delete pnlKriterDel;
    pnlColumns = new TColumnChooserPanel(*grdMain, objectName(), this);
    pnlColumns->setVisible(false);
    pnlKriterDel = new TCriterionPanel(*grdMain, this);
    pnlKriterDel->setVisible(false);
}

void TfrmGridTanim::GridToolsApplyWidths() {
    if (objectName() == QLatin1String("frmKimyaUrunTakip"))
        return;
    ApplyStoredColumnWidths(*grdMain, objectName(), fFormVersion);
}

void TfrmGridTanim::GridToolsStoreWidths() {
    StoreColumnWidths(*grdMain, objectName());
}

void TfrmGridTanim::SatirEkleClick() {
    InsertGridLine(*grdMain, qBound(1, iActiveRow, grdMain->RowCount()));
}

void TfrmGridTanim::SatirSilClick() {
    const int row = iActiveRow;
    if (row < 1 || row >= grdMain->RowCount())
        return;
    DeleteGridLine(*grdMain, row);
    // The cursor goes to the nearest line still shown.
    int next = qMin(row, grdMain->RowCount() - 1);
    while (next > 1 && grdMain->IsRowHidden(next))
        --next;
    iActiveRow = qMax(1, next);
    // A line deleted is an edit the user would lose unasked on leaving.
    IsModified = true;
}
