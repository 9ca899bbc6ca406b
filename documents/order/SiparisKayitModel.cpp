// The order's model lines: one row per textile model in grdModel, its
// quantity split over the model's variants in the quantity matrix, priced by
// the shared line arithmetic with the order's model map, stored with the
// order and expanded into stock lines when the stock lines' page comes back
// and before the save. The documents' shared model-line code does the work;
// this is the order's wiring and its differences (no warehouse or currency
// step, no discounts from the model card, the order's rate).
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/forms/DocumentGridTools.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/ModelGrid.h"
#include "documents/common/ModelLines.h"
#include "documents/order/SiparisKayit.h"
#include "documents/order/SiparisKind.h"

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
// The model line fields the order stores: the grid places of the order's
// model map that its model set declares.
QHash<int, QString> StoredModelFields(const TDocument &ADocument) {
    const TDocumentSet &set = *ADocument.RowSet().ChildSets()[TSiparisKind::hsModel];
    QHash<int, QString> fields;
    const QHash<int, QString> &all = SiparisModelFields();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (set.FindField(it.value()))
            fields.insert(it.key(), it.value());
    return fields;
}
} // namespace

TModelLines TfrmSiparisKayit::ModelLines() {
    return TModelLines(*grdModel, TModelColumns::Order(), Connection(), this);
}

void TfrmSiparisKayit::BuildModelEntry() {
    edtModelID = new QLineEdit(this);
    edtModelID->setObjectName(QStringLiteral("edtModelID"));
    edtModelID->hide();
    connect(edtModelID, &QLineEdit::textChanged, this, [this] {
        if (!edtModelID->text().trimmed().isEmpty())
            Guarded([this] { edtModelIDChange(); });
    });
    SetUpModelGrid(*grdModel, *grdMain, TModelColumns::Order(), false);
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
    events.AlisSatis = [this] { return IsAlis() ? QStringLiteral("A") : QStringLiteral("S"); };
    events.UnitTaken = [this](int ARow) {
        IsModified = true;
        CalculateModelRow(ARow, true);
    };
    ConnectModelGrid(this, *grdModel, popModel, events);
    const auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey,
                             void (TfrmSiparisKayit::*AHandler)()) {
        return ModelMenuItem(*popModel, *grdModel, AName, ACaption, AKey, [this, AHandler] {
            Guarded([this, AHandler] { (this->*AHandler)(); });
        });
    };
    ModelKartnaGit1 =
        item("ModelKartnaGit1", QStringLiteral("Model Kartına Git"),
             QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmSiparisKayit::ModelKartnaGit1Click);
    skontoBilgileri2 =
        item("skontoBilgileri2", QStringLiteral("İskonto Bilgileri"),
             QKeySequence(Qt::CTRL | Qt::Key_B), &TfrmSiparisKayit::skontoBilgileri2Click);
}

// ---------------------------------------------------------------------------
// Filling a row

void TfrmSiparisKayit::edtModelIDChange() {
    const QString modelId = edtModelID->text().trimmed();
    if (modelId.isEmpty())
        return;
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
    // The unit of a code just looked up belongs to this entry.
    fill.Birim = SiparisSecilenBirim;
    SiparisSecilenBirim.reset();
    fill.Extra = [this](int ARow, TStoredProc &) {
        grdModel->SetCells(colSBakiye, ARow, grdModel->Cells(colMiktar, ARow));
    };
    // No row is worked out: its quantity is 0 until the matrix is filled.
    ModelLines().Fill(iModelActiveRow, modelId, fill);
}

void TfrmSiparisKayit::ModelListesi() {
    ModelLines().ChooseModels(*pBar, iModelActiveRow, chkMiktar->isChecked(),
                              [this](const QString &AModelID) { edtModelID->setText(AModelID); });
}

void TfrmSiparisKayit::ModelStokMiktar(int ARow) {
    if (ARow < 1 || grdModel->Cells(colStokID, ARow).trimmed().isEmpty())
        return;
    if (ModelLines().EditQuantities(ARow)) {
        grdModel->SetCells(colSBakiye, ARow, grdModel->Cells(colMiktar, ARow));
        IsModified = true;
    }
    CalculateModelRow(ARow, true);
}

void TfrmSiparisKayit::ModelKartnaGit1Click() {
    ModelLines().OpenCard(iModelActiveRow);
}

// ---------------------------------------------------------------------------
// The grid's cells and keys

bool TfrmSiparisKayit::grdModelCellValidate(int ACol, int ARow, QString &AValue) {
    if (ARow < 1)
        return true;
    iModelActiveRow = ARow;
    // A price or amount already in the order's terms is not converted again.
    const bool changed = AValue.trimmed() != grdModel->Cells(ACol, ARow).trimmed();
    if (!changed && ACol != colMiktar && ACol != colStokKodu && ACol != colStokAdi)
        return true;
    const TModelEntry entry = ModelLines().Validate(
        ACol, ARow, AValue, edtDovizKuru->Decimal(), edtDovizID->text().trimmed(), changed,
        [this](const QString &AModelID) { edtModelID->setText(AModelID); });
    if (entry != TModelEntry::Calculate)
        return entry == TModelEntry::Taken;
    // An edit of a model row changes the order as much as one of a line.
    IsModified = true;
    CalculateModelRow(ARow, true);
    if (!(edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
          edtFatIskTL->Decimal())
             .IsZero())
        ReCalculateAllModelRow(); // the document discounts are shared by every row
    return true;
}

bool TfrmSiparisKayit::grdModelKeyDown(QKeyEvent *AKey) {
    if (AKey->key() != Qt::Key_F10 || grdModel->IsEditing())
        return false;
    if (const int row = grdModel->Row(); row > 0)
        iModelActiveRow = row;
    if (grdModel->Col() == colMiktar) {
        ModelStokMiktar(iModelActiveRow);
        grdModel->SelectCell(colBirim, iModelActiveRow);
    } else {
        ModelListesi();
    }
    return true;
}

// ---------------------------------------------------------------------------
// The arithmetic

void TfrmSiparisKayit::CalculateModelRow(int iRow, bool AutoCalcTotal) {
    if (iRow < 1)
        return;
    ModelLines().CalculateRow(iRow, DocumentValues());
    if (AutoCalcTotal)
        CalculateModelTotal();
}

void TfrmSiparisKayit::CalculateModelTotal() {
    ShowTotals(ModelLines().CalculateTotal(DocumentValues()));
}

void TfrmSiparisKayit::ReCalculateAllModelRow() {
    ShowTotals(ModelLines().ReCalculateAll(DocumentValues()));
}

void TfrmSiparisKayit::ReCalculateDocument() {
    const bool modelPage = pgGrid->currentWidget() == tbsModel;
    ReCalculateAllModelRow();
    ReCalculateAllRow();
    // The totals of the page in use stay in view.
    if (modelPage)
        CalculateModelTotal();
}

void TfrmSiparisKayit::skontoBilgileri2Click() {
    const int row = iModelActiveRow;
    if (row <= 0 || grdModel->Cells(colStokID, row).trimmed().isEmpty())
        return;
    const TDocumentValues values = DocumentValues();
    TModelLines models = ModelLines();
    TIskontoPanel panel = models.LoadIskonto(row, values);
    models.CalculateIsk(row, panel, values);
    fIskontoPaneli->Show(panel, values.FatIskTL);
    OpenPanel(pnlIskonto, fIskontoPaneli->edtSatIsk[0]);
}

// ---------------------------------------------------------------------------
// The expansion, the save and the load

bool TfrmSiparisKayit::FillModelStok() {
    // A line per variant, filled as a stock typed on its own row is (its
    // balances read), without adding to a line of the same stock; then the
    // model row's unit, price, discounts, currency, salesman and term.
    TModelExpansion expansion;
    expansion.Lines = grdMain;
    expansion.LineStokID = colStokID;
    expansion.FillLine = [this](int ARow, const QString &AStokID) {
        iActiveRow = ARow;
        {
            const QSignalBlocker quiet(edtStokID);
            edtStokID->setText(AStokID);
        }
        edtStokIDChange();
    };
    TModelLines models = ModelLines();
    return ExpandModelRows(models, expansion, *chkMiktar, [this] {
        IsModified = true;
        ReCalculateAllRow();
    });
}

void TfrmSiparisKayit::TakeLines() {
    TakeTalepLink();
    ModelLines().Take(Document(), TSiparisKind::hsModel, TSiparisKind::msStok,
                      StoredModelFields(Document()));
}

void TfrmSiparisKayit::ShowModelLines() {
    const TDocument &d = Document();
    TModelLines models = ModelLines();
    models.Show(d, TSiparisKind::hsModel, TSiparisKind::msStok, StoredModelFields(d));
    models.ShowStoredAmounts();
    pgGrid->setCurrentWidget(d.Children(TSiparisKind::hsModel).empty() ? tbsGrdGenel : tbsModel);
}
