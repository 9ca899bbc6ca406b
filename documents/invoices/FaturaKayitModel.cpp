// The invoice's model lines: one row per textile model in grdModel, its
// quantity split over the model's variants in the quantity matrix, priced by
// the shared line arithmetic with the model grid's column map, and expanded
// into ordinary stock lines (one per variant) before the lines are saved and
// whenever the stock lines' tab comes back to the front.
#include "accounts/branches/DepoLists.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/DocumentGridTools.h"
#include "core/forms/ListChoice.h"
#include "core/forms/Tanim.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineEntry.h"
#include "documents/common/ModelGrid.h"
#include "documents/common/ModelLines.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "textile/ModelStokMiktar.h"
#include "textile/TextileLists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
using F = TfrmFaturaKayit;

using namespace InvoiceCells;

// A value of the model's row, read as the grid shows it.
QString FieldText(TStoredProc &ASp, const char *AName) {
    return ASp.FieldByName(QLatin1String(AName)).AsString();
}
} // namespace

// ---------------------------------------------------------------------------
// What the stock lines and the model rows share of their entry

TDecimal TfrmFaturaKayit::BelgeFiyati(const TDecimal &AFiyat, const TDecimal &AKDV,
                                      const QString &ADovizID) {
    TDecimal p = AFiyat;
    // Only a purchase invoice whose prices include VAT (index 1) has VAT added here: a price of
    // 100 at 20 percent gives 100 * 120 / 100 = 120, rounded to 4 places with ties to even. If
    // Divide gives no value, the price stays as it came.
    if (fHareketTipID == HareketTip::AlisFaturasi && cbxKDVDahil->currentIndex() == 1)
        p = TDecimal::Divide(p * (TDecimal(100) + AKDV), TDecimal(100), 4, TRounding::HalfEven)
                .value_or(p);
    const QString doviz = ADovizID.trimmed();
    // Equal currencies, two empty ones included, skip the conversion. Otherwise the price goes
    // through the lira: 10 in a currency at 30, on a document whose rate is 40, gives 30 * 10 =
    // 300 and then 300 / 40 = 7.5.
    if (edtDovizID->text().trimmed() != doviz) {
        // A price without a currency of its own is in the lira.
        const TDecimal kur = doviz.isEmpty() ? TDecimal(1) : GuncelKur(doviz).value_or(TDecimal(0));
        p = kur * p;
        // With a document rate of zero the division is skipped and the price stays in lira. A
        // currency for which GuncelKur finds no rate counts as 0 above, so its price comes out as
        // 0.
        const TDecimal belgeKuru = edtDovizKuru->Decimal();
        if (!belgeKuru.IsZero())
            p = TLineArithmetic::Quotient(p, belgeKuru);
    }
    return p;
}

// Refills the choice list of the unit or VAT cell just selected; other columns keep theirs. The
// list belongs to the column while the units depend on the row, so it is cleared first: a row
// without an ID then offers nothing instead of the choices of the row before.
void TfrmFaturaKayit::BirimKDVListeleri(TDocumentGrid &AGrid, int ACol, int ARow, bool AModel) {
    if (ACol != colBirim && ACol != colKDV)
        return;
    AGrid.ClearComboItems(ACol);
    const QString id = AGrid.Cells(colStokID, ARow).trimmed();
    if (id.isEmpty())
        return;
    TStoredProc sp(&Connection());
    if (ACol == colKDV) {
        sp.SetProcedureName(QStringLiteral("SP_KDV_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.Open();
        for (; !sp.Eof(); sp.Next())
            AGrid.AddComboItem(colKDV,
                               QString::number(sp.FieldByName(QStringLiteral("KDV")).AsInteger()));
        return;
    }
    // The purchase invoice and the sales return ask for the units under "A", the other kinds under
    // "S". AModel goes on to FillUnitChoices, and the model grid passes true.
    FillUnitChoices(Connection(), AGrid, colBirim, id,
                    fHareketTipID == HareketTip::AlisFaturasi ||
                            fHareketTipID == HareketTip::SatisIadeFaturasi
                        ? QStringLiteral("A")
                        : QStringLiteral("S"),
                    AModel);
}

bool TfrmFaturaKayit::BirimSecimi(TDocumentGrid &AGrid, int ARow, int AIndex) {
    return TakeUnitChoice(AGrid, colBirim, ARow, AIndex,
                          {colBirim, colBirimID, colBirimCarpan, colFiyat, colIlkFiyat});
}

// ---------------------------------------------------------------------------
// The model grid's controls

void TfrmFaturaKayit::BuildModelEntry() {
    // This hidden edit is the one way a model gets into a row: the model list and the typed cell
    // only set its text, and textChanged then runs edtModelIDChange. Empty text is ignored, as the
    // edit is emptied after each fill.
    edtModelID = new QLineEdit(this);
    edtModelID->setObjectName(QStringLiteral("edtModelID"));
    edtModelID->hide();
    connect(edtModelID, &QLineEdit::textChanged, this, [this] {
        if (!edtModelID->text().trimmed().isEmpty())
            Guarded([this] { edtModelIDChange(); });
    });

    // The line grid's columns, with the model's own captions and editors.
    SetUpModelGrid(*grdModel, *grdMain, TModelColumns::Invoice(), true);
    grdModel->OnCellColor = [this](int ACol, int ARow) { return grdModelGetCellColor(ACol, ARow); };
    grdModel->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
        // The answer that stands if Guarded comes back without the handler having given one: the
        // value is accepted. The key handler below starts from false, which leaves the key to the
        // grid.
        bool accepted = true;
        Guarded([&] { accepted = grdModelCellValidate(ACol, ARow, AValue); });
        return accepted;
    };
    grdModel->OnCellChanging = [this](int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
        return grdModelCellChanging(AOldCol, AOldRow, ANewCol, ANewRow);
    };
    grdModel->OnKeyDown = [this](QKeyEvent *AKey) {
        bool used = false;
        Guarded([&] { used = grdModelKeyDown(AKey); });
        return used;
    };
    // iModelActiveRow is the row that the fill, the warehouse choice and the card work on. Row 0
    // is the header and must not become the active row.
    connect(grdModel, &TDocumentGrid::RowChanged, this, [this](int ARow) {
        if (ARow > 0)
            iModelActiveRow = ARow;
    });
    connect(grdModel, &TDocumentGrid::CellSelected, this,
            [this](int ACol, int ARow) { Guarded([=, this] { grdModelSelectCell(ACol, ARow); }); });
    connect(grdModel, &TDocumentGrid::ComboObjectChanged, this,
            [this](int ACol, int ARow, int AIndex, const QVariant &) {
                Guarded([=, this] { grdModelComboObjectChange(ACol, ARow, AIndex); });
            });
    connect(grdModel, &TDocumentGrid::ButtonClicked, this, [this](int ACol, int ARow) {
        Guarded([=, this] { grdModelEllipsClick(ACol, ARow); });
    });
    connect(grdModel, &TDocumentGrid::HeaderClicked, this,
            [this](int ACol) { Guarded([=, this] { grdModelClickCell(ACol, 0); }); });
    connect(grdModel, &TDocumentGrid::TopLeftClicked, this, [this] {
        // The find dialog is made at the first click and found again by its object name later, so
        // the name set here must match the one searched for. The form is its parent and deletes
        // it.
        auto *dialog = findChild<TGridFindDialog *>(QStringLiteral("GrdModelFindDialog"));
        if (!dialog) {
            dialog = new TGridFindDialog(*grdModel, this);
            dialog->setObjectName(QStringLiteral("GrdModelFindDialog"));
        }
        dialog->show();
        dialog->raise();
        dialog->TextEdit()->setFocus();
    });

    ModelKartnaGit1 = popModel->addAction(QStringLiteral("Model Kartına Git"));
    ModelKartnaGit1->setObjectName(QStringLiteral("ModelKartnaGit1"));
    connect(ModelKartnaGit1, &QAction::triggered, this,
            [this] { Guarded([this] { ModelKartnaGit1Click(); }); });
    grdModel->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the viewport's coordinates, so the viewport has to map it; mapping
    // from the grid itself would shift the menu by the grid's frame and margins.
    connect(grdModel, &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        popModel->popup(grdModel->viewport()->mapToGlobal(APos));
    });
}

// The const_cast is needed only because ModelLines() is not const.
QColor TfrmFaturaKayit::grdModelGetCellColor(int ACol, int ARow) const {
    return const_cast<F *>(this)->ModelLines().CellColor(ACol, ARow);
}

// Makes a new helper for each call, over the same grid and the invoice's column map. What must
// last between calls belongs in the grid or the form, not in the helper.
TModelLines TfrmFaturaKayit::ModelLines() {
    return TModelLines(*grdModel, TModelColumns::Invoice(), Connection(), this);
}

// ---------------------------------------------------------------------------
// Filling a model row

void TfrmFaturaKayit::edtModelIDChange() {
    const QString modelId = edtModelID->text().trimmed();
    if (modelId.isEmpty())
        return;
    // textChanged fires only when the text differs, so the edit has to be emptied after each
    // attempt, or the same model entered twice in a row would do nothing the second time. The
    // blocker keeps the clearing itself from sending the signal.
    const auto emptyModelID = [this] {
        const QSignalBlocker quiet(edtModelID);
        edtModelID->clear();
    };
    TModelFill fill;
    fill.FiyatTipID = edtFiyatTipID->text().trimmed().toLongLong();
    fill.Kur = edtDovizKuru->Decimal();
    fill.DovizID = edtDovizID->text();
    fill.PlasiyerID = edtPlasiyerID->text();
    // The unit a barcode belonged to goes to this model, whatever becomes of it.
    fill.Birim = KodBirim;
    KodBirim.reset();
    fill.Price = [this](TStoredProc &AModel) {
        return BelgeFiyati(AModel.FieldByName(QStringLiteral("FIYAT")).AsDecimal(),
                           AModel.FieldByName(QStringLiteral("KDV")).AsDecimal(),
                           FieldText(AModel, "DOVIZID"));
    };
    // The first discount comes from the model's purchase or sales discount according to the
    // invoice kind; both return kinds start with 0.
    fill.Isk1 = [this](TStoredProc &AModel) {
        if (fHareketTipID == HareketTip::AlisFaturasi)
            return Num(FieldText(AModel, "ALISISKONTO"));
        if (fHareketTipID == HareketTip::SatisFaturasi)
            return Num(FieldText(AModel, "SATISISKONTO"));
        return TDecimal(0);
    };
    fill.KeepPrice = edtTalepID->property("Tag").toInt() == 3;
    fill.Extra = [this](int ARow, TStoredProc &) {
        TDocumentGrid &g = *grdModel;
        // A warehouse already in the row is kept. Otherwise row 1 takes the document's and later
        // rows take that of the row above, so row 3 follows row 2 even where row 2 was changed by
        // hand. ID and name are copied together and must stay a pair.
        if (g.Cells(colDepoID, ARow).trimmed().isEmpty()) {
            const bool first = ARow <= 1;
            g.SetCells(colDepoID, ARow, first ? edtDepoID->text() : g.Cells(colDepoID, ARow - 1));
            g.SetCells(colDepoAdi, ARow,
                       first ? edtDepoAdi->text() : g.Cells(colDepoAdi, ARow - 1));
        }
        g.SetCells(colSatinalmaFiyati, ARow, Cost(TDecimal(0)));
    };
    // A model that could not be filled still empties the entry, so it can be tried again, but the
    // document is not marked as modified.
    if (!ModelLines().Fill(iModelActiveRow, modelId, fill)) {
        emptyModelID();
        return;
    }
    bSatinalmaKontrol = false;
    IsModified = true;
    emptyModelID();
}

// Each model handed back goes through edtModelID and is filled like a typed one, into the row
// iModelActiveRow names at that moment.
void TfrmFaturaKayit::ModelListesi() {
    ModelLines().ChooseModels(*pBar, iModelActiveRow, chkMiktar->isChecked(),
                              [this](const QString &AModelID) { edtModelID->setText(AModelID); });
}

// ---------------------------------------------------------------------------
// The grid's events

bool TfrmFaturaKayit::grdModelCellChanging(int, int, int, int ANewRow) {
    // The active row is set before the move takes place; the move itself is never refused.
    if (ANewRow > 0)
        iModelActiveRow = ANewRow;
    return true;
}

void TfrmFaturaKayit::grdModelClickCell(int ACol, int ARow) {
    if (ARow > 0) {
        iModelActiveRow = ARow;
        return;
    }
    // The header signal comes in with row 0, and only the code and name captions open the model
    // list.
    if (ACol == colStokKodu || ACol == colStokAdi)
        ModelListesi();
}

bool TfrmFaturaKayit::grdModelKeyDown(QKeyEvent *AKey) {
    // F10 is left to the grid while a cell is being edited. Otherwise the column decides: the
    // quantity opens the variants' matrix, the warehouse its own choice, and the remaining columns
    // the model list.
    if (AKey->key() != Qt::Key_F10 || grdModel->IsEditing())
        return false;
    const int row = grdModel->Row();
    if (row > 0)
        iModelActiveRow = row;
    switch (grdModel->Col()) {
    case colMiktar:
        ModelStokMiktar(iModelActiveRow);
        grdModel->SelectCell(colBirim, iModelActiveRow);
        break;
    case colDepoAdi:
        ModelSatirDepoSecimi();
        break;
    default:
        ModelListesi();
        break;
    }
    return true;
}

void TfrmFaturaKayit::grdModelEllipsClick(int ACol, int ARow) {
    if (ACol == colMiktar)
        ModelStokMiktar(ARow);
}

void TfrmFaturaKayit::ModelStokMiktar(int ARow) {
    if (ARow < 1 || grdModel->Cells(colStokID, ARow).trimmed().isEmpty())
        return;
    // The row is calculated again even when EditQuantities reports no change; only a reported
    // change marks the document as modified.
    if (ModelLines().EditQuantities(ARow))
        IsModified = true;
    CalculateModelRow(ARow, true);
}

void TfrmFaturaKayit::ModelSatirDepoSecimi() {
    SatirDepoSecimi(grdModel, iModelActiveRow);
}

void TfrmFaturaKayit::grdModelSelectCell(int ACol, int ARow) {
    if (ARow > 0)
        iModelActiveRow = ARow;
    BirimKDVListeleri(*grdModel, ACol, ARow, true);
}

void TfrmFaturaKayit::grdModelComboObjectChange(int ACol, int ARow, int AIndex) {
    // A unit that TakeUnit refuses ends here without a calculation. A new VAT rate needs no
    // further step, as the calculation below follows for it too.
    if (ACol == colBirim) {
        if (!ModelLines().TakeUnit(ARow, AIndex))
            return;
    } else if (ACol != colKDV)
        return;
    IsModified = true;
    CalculateModelRow(ARow, true);
}

TDecimal TfrmFaturaKayit::ModelMiktar(int ARow) const {
    return const_cast<F *>(this)->ModelLines().Miktar(ARow);
}

bool TfrmFaturaKayit::HasModelRows() const {
    return const_cast<F *>(this)->ModelLines().HasModels();
}

bool TfrmFaturaKayit::grdModelCellValidate(int ACol, int ARow, QString &AValue) {
    if (ARow < 1)
        return true;
    iModelActiveRow = ARow;
    const TModelEntry entry =
        ModelLines().Validate(ACol, ARow, AValue, edtDovizKuru->Decimal(), edtDovizID->text(), true,
                              [this](const QString &AModelID) { edtModelID->setText(AModelID); });
    // Only Calculate goes on to the arithmetic. Taken accepts the value as it is, and any other
    // result refuses it.
    if (entry != TModelEntry::Calculate)
        return entry == TModelEntry::Taken;
    IsModified = true;
    CalculateModelRow(ARow, true);
    // The sum of the four discount fields serves as the test for any invoice discount: 5, 0, 0 and
    // 0 give 5, so the whole grid is calculated again. With a sum of zero the single row above is
    // enough.
    if (!(edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
          edtFatIskTL->Decimal())
             .IsZero())
        ReCalculateAllModelRow(); // the invoice discounts are shared by every row
    return true;
}

void TfrmFaturaKayit::ModelKartnaGit1Click() {
    ModelLines().OpenCard(iModelActiveRow);
}

// ---------------------------------------------------------------------------
// The model arithmetic

void TfrmFaturaKayit::CalculateModelRow(int iRow, bool AutoCalcTotal) {
    if (iRow < 1)
        return;
    ModelLines().CalculateRow(iRow, DocumentValues());
    // A caller that passes false must run CalculateModelTotal itself, or the totals shown stay
    // those from before the change.
    if (AutoCalcTotal)
        CalculateModelTotal();
}

void TfrmFaturaKayit::CalculateModelTotal() {
    ShowTotals(ModelLines().CalculateTotal(DocumentValues()));
}

void TfrmFaturaKayit::ReCalculateAllModelRow() {
    ShowTotals(ModelLines().ReCalculateAll(DocumentValues()));
}

void TfrmFaturaKayit::ReCalculateDocument(bool AModels) {
    // Both grids write their totals through the same display, so the one calculated last is the
    // one seen. On the model tab the stock lines go first and the models last, whatever AModels
    // says; on the stock tab the models are calculated only if asked for, and before the stock
    // lines.
    const bool modelTab = pgGrid->currentIndex() == 1;
    if (AModels && !modelTab)
        ReCalculateAllModelRow();
    ReCalculateAllRow();
    // The totals of the tab in use stay in view.
    if (modelTab)
        ReCalculateAllModelRow();
}

// ---------------------------------------------------------------------------
// The expansion into stock lines

bool TfrmFaturaKayit::FillModelStok() {
    // A line per variant, filled as a typed stock is, without the purchase
    // price check (the stock entry's model mode) and without adding to a
    // line of the same stock; then the model row's unit, price, discounts,
    // currency, salesman, due days and warehouse over it.
    TModelExpansion expansion;
    expansion.Lines = grdMain;
    expansion.LineStokID = colStokID;
    expansion.FillLine = [this](int ARow, const QString &AStokID) {
        // FillLine is given only the stock, so the target row has to be set through iActiveRow
        // first.
        iActiveRow = ARow;
        // Tag 1 switches the stock entry to its model mode for this one line. The destructor puts
        // it back to 0 even if FillLine throws; a Tag left at 1 would make the next typed stock
        // skip the purchase price check.
        edtStokID->setProperty("Tag", 1);
        struct TTagBack {
            QLineEdit *Edit;
            ~TTagBack() { Edit->setProperty("Tag", 0); }
        } tagBack{edtStokID};
        FillLine(AStokID);
    };
    TModelLines models = ModelLines();
    // The lambda is only handed over here, and ExpandModelRows decides when it runs. It
    // recalculates all the stock lines together, since the model's values are written over the
    // lines after FillLine.
    return ExpandModelRows(models, expansion, *chkMiktar, [this] {
        IsModified = true;
        ReCalculateAllRow();
    });
}
