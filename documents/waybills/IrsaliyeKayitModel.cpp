// The waybill's model lines, on the documents' shared model-line code with
// the waybill's 36 columns: no warehouse step and no currency conversion,
// the model card's discounts not taken, the unit side "A" for purchase and
// sales-return waybills; stored with the waybill and expanded into its stock
// lines when the stock lines' page comes back and before the save.
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/forms/DocumentGridTools.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/ModelGrid.h"
#include "documents/common/ModelLines.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "documents/waybills/IrsaliyeKind.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
// The model line fields the waybill stores: its line fields, the model in
// place of the stock, as far as the model set declares them.
QHash<int, QString> StoredModelFields(const TDocument &ADocument) {
    // Only the set's declared fields are asked here, not its rows, so the result is the same for a
    // new waybill and a stored one. The document must have a model set at hsModel, as the pointer
    // is used unchecked.
    const TDocumentSet &set = *ADocument.RowSet().ChildSets()[TIrsaliyeKind::hsModel];
    QHash<int, QString> fields;
    const QHash<int, QString> &all = TfrmIrsaliyeKayit::LineFields();
    // colStokID is left out because the model's ID takes its place; Take and Show get that field
    // separately as msStok. A line field the model set does not declare is skipped, so LineFields
    // may hold more than the models store. Saving and loading both use this map, which brings a
    // value back to the column it came from.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.key() != TfrmIrsaliyeKayit::colStokID && set.FindField(it.value()))
            fields.insert(it.key(), it.value());
    return fields;
}
} // namespace

// Makes a new object at each call. The rows live in grdModel, so what one call changes the next
// one sees, and nothing has to be kept between them.
TModelLines TfrmIrsaliyeKayit::ModelLines() {
    return TModelLines(*grdModel, TModelColumns::Waybill(), Connection(), this);
}

// Must run before BuildMenus, which reorders the items made here. The hidden edtModelID is the way
// in for a chosen model: whoever sets its text, be it the list or a typed code, starts
// edtModelIDChange through textChanged and so fills the active row.
void TfrmIrsaliyeKayit::BuildModelEntry() {
    edtModelID = new QLineEdit(this);
    edtModelID->setObjectName(QStringLiteral("edtModelID"));
    edtModelID->hide();
    connect(edtModelID, &QLineEdit::textChanged, this, [this] {
        if (!edtModelID->text().trimmed().isEmpty())
            Guarded([this] { edtModelIDChange(); });
    });
    SetUpModelGrid(*grdModel, *grdMain, TModelColumns::Waybill(), false);
    TModelGridEvents events;
    events.Lines = [this] { return ModelLines(); };
    events.Guard = [this](const std::function<void()> &AWork) { Guarded(AWork); };
    events.ActiveRow = [this](int ARow) { iModelActiveRow = ARow; };
    events.Validate = [this](int ACol, int ARow, QString &AValue) {
        return grdModelCellValidate(ACol, ARow, AValue);
    };
    events.KeyDown = [this](QKeyEvent *AKey) { return grdModelKeyDown(AKey); };
    events.Quantities = [this](int ARow) { ModelStokMiktar(ARow); };
    events.List = [this] { ModelListesi(); };
    events.AlisSatis = [this] { return IsAlisBirim() ? QStringLiteral("A") : QStringLiteral("S"); };
    // A different unit changes what the row amounts to, so the row and the totals are worked out
    // at once.
    events.UnitTaken = [this](int ARow) {
        IsModified = true;
        CalculateModelRow(ARow, true);
    };
    ConnectModelGrid(this, *grdModel, popModel, events);
    const auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey,
                             void (TfrmIrsaliyeKayit::*AHandler)()) {
        return ModelMenuItem(*popModel, *grdModel, AName, ACaption, AKey, [this, AHandler] {
            Guarded([this, AHandler] { (this->*AHandler)(); });
        });
    };
    ModelKartnaGit1 =
        item("ModelKartnaGit1", QStringLiteral("Model Kartına Git"),
             QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmIrsaliyeKayit::ModelKartnaGit1Click);
    skontoBilgileri2 =
        item("skontoBilgileri2", QStringLiteral("İskonto Bilgileri"),
             QKeySequence(Qt::CTRL | Qt::Key_B), &TfrmIrsaliyeKayit::skontoBilgileri2Click);
}

// ---------------------------------------------------------------------------
// Filling a row

void TfrmIrsaliyeKayit::edtModelIDChange() {
    // Fills iModelActiveRow with the model whose ID stands in the hidden edit, using the price
    // type, rate, currency and salesperson of the waybill's header.
    const QString modelId = edtModelID->text().trimmed();
    if (modelId.isEmpty())
        return;
    // Empties the edit on every way out, also when Fill refuses or something throws. QLineEdit
    // reports only a changed text, so an ID left standing would make choosing the same model again
    // do nothing. The signals are blocked so that clearing does not start another change; modelId
    // is a copy and outlives it.
    struct TEmpty {
        QLineEdit *Edit;
        ~TEmpty() {
            const QSignalBlocker quiet(Edit);
            Edit->clear();
        }
    } empty{edtModelID};
    TModelFill fill;
    fill.FiyatTipID = edtFiyatTipID->text().trimmed().toLongLong();
    fill.Kur = edtDovizKuru->Decimal();
    fill.DovizID = edtDovizID->text().trimmed();
    fill.PlasiyerID = edtPlasiyerID->text().trimmed();
    // The unit that came with a typed code counts for this one fill. It is reset before Fill, so a
    // refused fill cannot hand it on to the next model.
    fill.Birim = KodBirim;
    KodBirim.reset();
    // The model's price as it stands, in no other currency; a purchase
    // waybill whose prices include VAT adds the model's VAT.
    fill.Price = [this](TStoredProc &AModel) {
        const TDecimal fiyat = AModel.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
        // With the VAT added, a price of 50 and a rate of 20 give 50 * 120 / 100 = 60. The result
        // has four decimals and exact halves go to the even digit: 10.0015 at 10 gives 11.00165
        // and so 11.0016. If the division yields no value, the plain price stands.
        if (fHareketTipID != 7 || WaybillKDVDahil(cbxKDVDahil->currentIndex()) != TKDVDahil::Dahil)
            return fiyat;
        const TDecimal kdv = AModel.FieldByName(QStringLiteral("KDV")).AsDecimal();
        return TDecimal::Divide(fiyat * (TDecimal(100) + kdv), TDecimal(100), 4,
                                TRounding::HalfEven)
            .value_or(fiyat);
    };
    // Read once, so the fill and the calculation work on the same row even if iModelActiveRow
    // moves in between.
    const int row = iModelActiveRow;
    if (!ModelLines().Fill(row, modelId, fill))
        return;
    IsModified = true;
    CalculateModelRow(row, true);
}

void TfrmIrsaliyeKayit::ModelListesi() {
    // Each model chosen is put into edtModelID, whose change fills the row then active. This
    // relies on edtModelIDChange emptying the edit after each one.
    ModelLines().ChooseModels(*pBar, iModelActiveRow, chkMiktar->isChecked(),
                              [this](const QString &AModelID) { edtModelID->setText(AModelID); });
}

void TfrmIrsaliyeKayit::ModelStokMiktar(int ARow) {
    // Row 0 holds the headings, and a row without a model has no quantities to edit.
    if (ARow < 1 || grdModel->Cells(colStokID, ARow).trimmed().isEmpty())
        return;
    if (ModelLines().EditQuantities(ARow))
        IsModified = true;
    // The row is worked out even when the quantities were left alone; only a real edit marks the
    // waybill as modified.
    CalculateModelRow(ARow, true);
}

void TfrmIrsaliyeKayit::ModelKartnaGit1Click() {
    ModelLines().OpenCard(iModelActiveRow);
}

bool TfrmIrsaliyeKayit::grdModelCellValidate(int ACol, int ARow, QString &AValue) {
    // The heading row is accepted without a check and does not become the active row.
    if (ARow < 1)
        return true;
    iModelActiveRow = ARow;
    // Calculate means the row has to be worked out below. Taken accepts the entry with nothing
    // more to do, and any other answer refuses it. A model ID goes through edtModelID, so a typed
    // model is filled in by the same code as one from the list.
    const TModelEntry entry = ModelLines().Validate(
        ACol, ARow, AValue, edtDovizKuru->Decimal(), edtDovizID->text().trimmed(), true,
        [this](const QString &AModelID) { edtModelID->setText(AModelID); });
    if (entry != TModelEntry::Calculate)
        return entry == TModelEntry::Taken;
    IsModified = true;
    CalculateModelRow(ARow, true);
    // With a document discount of 5 and the others 0 the sum is 5, so the other rows' shares are
    // worked out again too. With all four at 0 the changed row alone is enough.
    if (!(edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
          edtFatIskTL->Decimal())
             .IsZero())
        ReCalculateAllModelRow(); // the document discounts are shared by every row
    return true;
}

bool TfrmIrsaliyeKayit::grdModelKeyDown(QKeyEvent *AKey) {
    // False leaves the key to the grid, which includes F10 while a cell editor is open; true at
    // the end says it has been used here.
    if (AKey->key() != Qt::Key_F10 || grdModel->IsEditing())
        return false;
    // On the heading row the earlier active row is kept.
    if (const int row = grdModel->Row(); row > 0)
        iModelActiveRow = row;
    // The waybill's model grid has no warehouse column: F10 elsewhere than
    // in the quantity is the model list.
    if (grdModel->Col() == colMiktar) {
        ModelStokMiktar(iModelActiveRow);
        // Moves on to the unit, as if the quantity had been typed and left.
        grdModel->SelectCell(colBirim, iModelActiveRow);
    } else {
        ModelListesi();
    }
    return true;
}

// ---------------------------------------------------------------------------
// The arithmetic

void TfrmIrsaliyeKayit::CalculateModelRow(int iRow, bool AutoCalcTotal) {
    if (iRow < 1)
        return;
    // A false AutoCalcTotal works out the row but leaves the shown totals as they are, for callers
    // that will total afterwards.
    ModelLines().CalculateRow(iRow, DocumentValues());
    if (AutoCalcTotal)
        CalculateModelTotal();
}

void TfrmIrsaliyeKayit::CalculateModelTotal() {
    ShowTotals(ModelLines().CalculateTotal(DocumentValues()));
}

void TfrmIrsaliyeKayit::ReCalculateAllModelRow() {
    ShowTotals(ModelLines().ReCalculateAll(DocumentValues()));
}

void TfrmIrsaliyeKayit::ReCalculateDocument() {
    const bool modelPage = pgGrid->currentIndex() == 1;
    // Both grids share one set of totals on the form, so whichever is worked out last is what
    // shows. The models go first, and the step is skipped when there are none.
    if (ModelLines().HasModels())
        ReCalculateAllModelRow();
    ReCalculateAllRow();
    // The totals of the page in use stay in view.
    if (modelPage)
        CalculateModelTotal();
}

// ---------------------------------------------------------------------------
// The expansion, the save and the load

bool TfrmIrsaliyeKayit::FillModelStok() {
    // Turns the model rows into stock lines by sending each stock through edtStokIDChange, the
    // handler that takes a stock into a line. iActiveRow is set first because that handler works
    // on the active row.
    TModelExpansion expansion;
    expansion.Lines = grdMain;
    expansion.LineStokID = colStokID;
    expansion.FillLine = [this](int ARow, const QString &AStokID) {
        iActiveRow = ARow;
        {
            // The text is set silently and the handler called by hand below, so it runs once for
            // each stock, even when two in a row have the same ID. The braces end the blocking
            // before the handler runs.
            const QSignalBlocker quiet(edtStokID);
            edtStokID->setText(AStokID);
        }
        edtStokIDChange();
    };
    TModelLines models = ModelLines();
    // The callback works out all the stock lines together, after the expansion has written them,
    // and marks the waybill as modified.
    return ExpandModelRows(models, expansion, *chkMiktar, [this] {
        IsModified = true;
        ReCalculateAllRow();
    });
}

void TfrmIrsaliyeKayit::TakeModelLines() {
    ModelLines().Take(Document(), TIrsaliyeKind::hsModel, TIrsaliyeKind::msStok,
                      StoredModelFields(Document()));
}

void TfrmIrsaliyeKayit::ShowModelLines() {
    const TDocument &d = Document();
    TModelLines models = ModelLines();
    models.Show(d, TIrsaliyeKind::hsModel, TIrsaliyeKind::msStok, StoredModelFields(d));
    // Comes after Show, which puts the rows in the grid first. The amounts are the stored ones;
    // loading calls none of the row calculations here and does not set IsModified.
    models.ShowStoredAmounts();
    // A waybill with model lines opens on the model page, any other on the stock lines.
    pgGrid->setCurrentIndex(d.Children(TIrsaliyeKind::hsModel).empty() ? 0 : 1);
}
