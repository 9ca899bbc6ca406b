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
#include "documents/common/GridLineRows.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineEntry.h"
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

const QString kModelTanim = QStringLiteral("frmModelTanim");
const QString kYes = QStringLiteral("1");
// The columns a model row hands on to each stock line made from it: every
// one from the unit to the line's warehouse, but the model's ID.
constexpr int kCopyFrom = F::colBirim;
constexpr int kCopyTo = F::colDepoID;
constexpr int kModelColumns = 41;

using namespace InvoiceCells;

// The model arithmetic: the shared line arithmetic over the model grid's rows.
struct TModelArithmetic {
    explicit TModelArithmetic(TDocumentGrid &AGrid)
        : Rows(AGrid), Arithmetic(Rows, TLineColumns::InvoiceModel()) {}
    TGridLineRows Rows;
    TLineArithmetic Arithmetic;
};

// A value of the model's row, read as the grid shows it.
QString FieldText(TStoredProc &ASp, const char *AName) {
    return ASp.FieldByName(QLatin1String(AName)).AsString();
}

// The grid without its deletion filter while the expansion works on every
// row, and with it again afterwards, also when a step fails.
class TFilterOff {
public:
    explicit TFilterOff(TDocumentGrid &AGrid) : fGrid(AGrid) { fGrid.SetFilterActive(false); }
    ~TFilterOff() { fGrid.SetFilterActive(true); }
    TFilterOff(const TFilterOff &) = delete;
    TFilterOff &operator=(const TFilterOff &) = delete;

private:
    TDocumentGrid &fGrid;
};
} // namespace

// ---------------------------------------------------------------------------
// What the stock lines and the model rows share of their entry

TDecimal TfrmFaturaKayit::BelgeFiyati(const TDecimal &AFiyat, const TDecimal &AKDV,
                                      const QString &ADovizID) {
    TDecimal p = AFiyat;
    if (fHareketTipID == HareketTip::AlisFaturasi && cbxKDVDahil->currentIndex() == 1)
        p = TDecimal::Divide(p * (TDecimal(100) + AKDV), TDecimal(100), 4, TRounding::HalfEven)
                .value_or(p);
    const QString doviz = ADovizID.trimmed();
    if (edtDovizID->text().trimmed() != doviz) {
        // A price without a currency of its own is in the lira.
        const TDecimal kur = doviz.isEmpty() ? TDecimal(1) : GuncelKur(doviz).value_or(TDecimal(0));
        p = kur * p;
        const TDecimal belgeKuru = edtDovizKuru->Decimal();
        if (!belgeKuru.IsZero())
            p = TLineArithmetic::Quotient(p, belgeKuru);
    }
    return p;
}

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
    edtModelID = new QLineEdit(this);
    edtModelID->setObjectName(QStringLiteral("edtModelID"));
    edtModelID->hide();
    connect(edtModelID, &QLineEdit::textChanged, this, [this] {
        if (!edtModelID->text().trimmed().isEmpty())
            Guarded([this] { edtModelIDChange(); });
    });

    // The line grid's columns, with the model's own captions and editors.
    for (int c = 0; c < kModelColumns; ++c) {
        grdModel->SetColumnEditor(c, grdMain->ColumnEditor(c));
        grdModel->SetColumnReadOnly(c, grdMain->IsColumnReadOnly(c));
    }
    grdModel->SetCells(colStokKodu, 0, QStringLiteral("Model Kodu"));
    grdModel->SetCells(colStokAdi, 0, QStringLiteral("Model Adı"));
    grdModel->SetColumnEditor(colStokKodu, TGridEditor::Text);
    grdModel->SetColumnEditor(colStokAdi, TGridEditor::Text);
    grdModel->SetColumnEditor(colMiktar, TGridEditor::Button);
    grdModel->SetColumnEditor(colBirim, TGridEditor::DropDown);
    grdModel->SetColumnEditor(colKDV, TGridEditor::DropDown);
    grdModel->OnCellColor = [this](int ACol, int ARow) { return grdModelGetCellColor(ACol, ARow); };
    grdModel->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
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
    connect(grdModel, &QWidget::customContextMenuRequested, this, [this](const QPoint &APos) {
        popModel->popup(grdModel->viewport()->mapToGlobal(APos));
    });
}

QColor TfrmFaturaKayit::grdModelGetCellColor(int ACol, int ARow) const {
    if (ARow < 1)
        return QColor();
    if (!Num(grdModel->Cells(colUrunIskTutar, ARow)).IsZero() ||
        !Num(grdModel->Cells(colMalFazIsk, ARow)).IsZero())
        return MalFazlasiColor();
    if (ACol == 0)
        return QColor();
    return ARow % 2 == 1 ? grdModel->palette().color(QPalette::ToolTipBase) : QColor(236, 242, 249);
}

// ---------------------------------------------------------------------------
// Filling a model row

void TfrmFaturaKayit::edtModelIDChange() {
    const QString modelId = edtModelID->text().trimmed();
    if (modelId.isEmpty())
        return;
    const auto emptyModelID = [this] {
        const QSignalBlocker quiet(edtModelID);
        edtModelID->clear();
    };
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = modelId.toLongLong();
    if (!edtFiyatTipID->text().trimmed().isEmpty())
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) =
            edtFiyatTipID->text().trimmed().toLongLong();
    sp.Open();
    if (sp.IsEmpty()) {
        emptyModelID();
        ShowMessageForm(QStringLiteral("Seçilen Model Sistemde Kayıtlı Değil.!"), mtWarning);
        return;
    }
    const int row = iModelActiveRow;
    TDocumentGrid &g = *grdModel;
    g.SetCells(colStokKodu, row, FieldText(sp, "MODELKODU"));
    g.SetCells(colStokAdi, row, FieldText(sp, "MODELADI"));
    g.SetCells(colMiktar, row, QStringLiteral("0"));
    g.SetObjects(colMiktar, row, QVariant::fromValue(std::make_shared<TModelDetayList>()));
    // The unit a barcode belonged to goes to this model, whatever becomes of it.
    const std::optional<TBirim> kodBirim = KodBirim;
    KodBirim.reset();
    if (kodBirim) {
        g.SetCells(colBirim, row, kodBirim->Birim());
        g.SetCells(colBirimID, row, QString::number(kodBirim->ID()));
        g.SetCells(colBirimCarpan, row, Text(kodBirim->BirimCarpan()));
    } else {
        g.SetCells(colBirim, row, FieldText(sp, "BIRIM"));
        g.SetCells(colBirimID, row, FieldText(sp, "BIRIMID"));
        g.SetCells(colBirimCarpan, row, QStringLiteral("1"));
    }
    const TDecimal kur = edtDovizKuru->Decimal();
    g.SetCells(colDovizKuru, row, Text(kur));
    if (g.Cells(colDepoID, row).trimmed().isEmpty()) {
        const bool first = row <= 1;
        g.SetCells(colDepoID, row, first ? edtDepoID->text() : g.Cells(colDepoID, row - 1));
        g.SetCells(colDepoAdi, row, first ? edtDepoAdi->text() : g.Cells(colDepoAdi, row - 1));
    }

    const TDecimal kdv = sp.FieldByName(QStringLiteral("KDV")).AsDecimal();
    const TDecimal p = BelgeFiyati(sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal(), kdv,
                                   FieldText(sp, "DOVIZID"));
    if (edtTalepID->property("Tag").toInt() != 3)
        g.SetCells(colFiyat, row, Text(kur * p * Num(g.Cells(colBirimCarpan, row))));
    g.SetCells(colKDV, row, Text(kdv));
    TDecimal isk1(0);
    if (fHareketTipID == HareketTip::AlisFaturasi)
        isk1 = Num(FieldText(sp, "ALISISKONTO"));
    else if (fHareketTipID == HareketTip::SatisFaturasi)
        isk1 = Num(FieldText(sp, "SATISISKONTO"));
    g.SetCells(colIsk1, row, Text(isk1));
    for (int c : {colIsk2, colIsk3, colIsk4, colIsk5, colIsk6, colMalFazIsk, colHariciIskYuzde,
                  colHariciIskTutar, colUrunIskTutar, colMasrafTutari, colAltIskTutar})
        g.SetCells(c, row, QStringLiteral("0"));
    g.SetCells(colIskTutar, row, Amount(TDecimal(0)));
    g.SetCells(colStokID, row, FieldText(sp, "ID"));
    g.SetCells(colDovizID, row, edtDovizID->text());
    g.SetCells(colIlkFiyat, row, Text(kur * p));
    g.SetCells(colVade, row, QStringLiteral("0"));
    g.SetCells(colPlasiyerID, row, edtPlasiyerID->text());
    g.SetCells(colSatinalmaFiyati, row, Cost(TDecimal(0)));

    const int added = g.AddRow();
    g.SelectCell(qMax(1, g.Col()), row);
    g.SetCells(colNo, added, QString::number(added));
    bSatinalmaKontrol = false;
    IsModified = true;
    emptyModelID();
}

void TfrmFaturaKayit::ModelListesi() {
    TfrmlstModel list(this, &Connection(), true);
    list.SetParameters(nullptr, QString(), nullptr, QString());
    if (RunModal(list) != QDialog::Accepted)
        return;
    TDataSet &chosen = list.csSubList();
    const int count = chosen.RecordCount();
    pBar->setMaximum(count);
    pBar->setValue(0);
    grdModel->BeginUpdate();
    struct TEnd {
        TDocumentGrid &Grid;
        QProgressBar &Bar;
        ~TEnd() {
            Grid.EndUpdate();
            Bar.setValue(0);
        }
    } end{*grdModel, *pBar};
    for (int i = 0; i < count; ++i) {
        pBar->setValue(i + 1);
        edtModelID->setText(chosen.Value(i, QStringLiteral("ID")).AsString());
        if (count == 1 && !chkMiktar->isChecked())
            continue;
        // The next model goes into the row after this one.
        if (iModelActiveRow + 1 >= grdModel->RowCount())
            grdModel->AddRow();
        ++iModelActiveRow;
        grdModel->SelectCell(colStokKodu, iModelActiveRow);
    }
}

// ---------------------------------------------------------------------------
// The grid's events

bool TfrmFaturaKayit::grdModelCellChanging(int, int, int, int ANewRow) {
    if (ANewRow > 0)
        iModelActiveRow = ANewRow;
    return true;
}

void TfrmFaturaKayit::grdModelClickCell(int ACol, int ARow) {
    if (ARow > 0) {
        iModelActiveRow = ARow;
        return;
    }
    if (ACol == colStokKodu || ACol == colStokAdi)
        ModelListesi();
}

bool TfrmFaturaKayit::grdModelKeyDown(QKeyEvent *AKey) {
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
    if (ARow < 1)
        return;
    const QString modelId = grdModel->Cells(colStokID, ARow).trimmed();
    if (modelId.isEmpty())
        return;
    auto list = CellObject<TModelDetayList>(grdModel->Objects(colMiktar, ARow));
    if (!list) {
        list = std::make_shared<TModelDetayList>();
        grdModel->SetObjects(colMiktar, ARow, QVariant::fromValue(list));
    }
    {
        TfrmModelStokMiktar matrix(modelId, list.get(), this, &Connection());
        if (RunModal(matrix) == QDialog::Accepted) {
            grdModel->SetCells(colMiktar, ARow, Text(list->Miktar()));
            IsModified = true;
        }
    }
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
    // The chosen unit's ID, multiplier and price, as a stock line takes them:
    // the unit's text alone would save the row with the unit it had before.
    if (ACol == colBirim) {
        if (!BirimSecimi(*grdModel, ARow, AIndex))
            return;
    } else if (ACol != colKDV)
        return;
    IsModified = true;
    CalculateModelRow(ARow, true);
}

TDecimal TfrmFaturaKayit::ModelMiktar(int ARow) const {
    const auto list = CellObject<TModelDetayList>(grdModel->Objects(colMiktar, ARow));
    return list ? list->Miktar() : TDecimal(0);
}

bool TfrmFaturaKayit::HasModelRows() const {
    for (int r = 1; r < grdModel->RowCount(); ++r)
        if (!grdModel->Cells(colStokID, r).trimmed().isEmpty())
            return true;
    return false;
}

bool TfrmFaturaKayit::grdModelCellValidate(int ACol, int ARow, QString &AValue) {
    if (ARow < 1)
        return true;
    iModelActiveRow = ARow;
    if (grdModel->ColumnEditor(ACol) == TGridEditor::Number && !AValue.trimmed().isEmpty() &&
        !TextToDecimal(AValue)) {
        ShowMessageForm(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(AValue.trimmed()),
            mtWarning);
        return false;
    }
    switch (ACol) {
    case colStokKodu: {
        if (AValue.trimmed().isEmpty())
            return true;
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@MODELKODU")) = AValue.trimmed();
        sp.Open();
        AValue = sp.IsEmpty() ? QString() : FieldText(sp, "MODELKODU");
        if (!sp.IsEmpty())
            edtModelID->setText(FieldText(sp, "ID"));
        return true;
    }
    case colStokAdi: {
        if (AValue.trimmed().isEmpty())
            return true;
        struct TReset {
            ~TReset() { ListDepoID = 0; }
        } reset;
        TfrmlstModel list(this, &Connection(), false, QStringLiteral("MODELADI"), AValue.trimmed());
        list.EnsureCreated();
        const QString first = list.spList->IsEmpty()
                                  ? QString()
                                  : list.spList->FieldByName(QStringLiteral("ID")).AsString();
        if (!first.isEmpty() && first == grdModel->Cells(colStokID, ARow).trimmed())
            return true;
        const std::optional<TLookupChoice> chosen =
            ChooseFromList(list, QStringLiteral("MODELADI"));
        if (!chosen) {
            AValue.clear();
            return false;
        }
        AValue = chosen->Text;
        edtModelID->setText(chosen->ID);
        return true;
    }
    case colMiktar:
        // The quantity is the variants' sum: it is entered in the matrix.
        AValue = Text(ModelMiktar(ARow));
        return true;
    default:
        break;
    }
    const TDecimal kur = edtDovizKuru->Decimal();
    auto takeRate = [&] {
        grdModel->SetCells(colDovizID, ARow, edtDovizID->text());
        grdModel->SetCells(colDovizKuru, ARow, Text(kur));
    };
    const auto perUnit = [this, ARow](const TDecimal &AFiyat, bool AFormatted) {
        const TDecimal carpan = Num(grdModel->Cells(colBirimCarpan, ARow));
        if (carpan.IsZero())
            return QStringLiteral("0");
        const TDecimal birim = TLineArithmetic::Quotient(AFiyat, carpan);
        return AFormatted ? Cost(birim) : Text(birim);
    };
    switch (ACol) {
    case colFiyat: {
        const TDecimal fiyat = kur * Num(AValue);
        AValue = Text(fiyat);
        takeRate();
        grdModel->SetCells(colIlkFiyat, ARow, perUnit(fiyat, false));
        break;
    }
    case colIskTutar:
        AValue = Amount(Num(AValue));
        break;
    case colAraToplam: {
        const TDecimal miktar = Num(grdModel->Cells(colMiktar, ARow));
        if (miktar > TDecimal(0)) {
            const TDecimal tutar = kur * Num(AValue);
            takeRate();
            const TDecimal fiyat = TLineArithmetic::Quotient(tutar, miktar);
            grdModel->SetCells(colFiyat, ARow, Text(fiyat));
            grdModel->SetCells(colIlkFiyat, ARow, perUnit(fiyat, true));
            AValue = Amount(tutar);
        } else {
            grdModel->SetCells(colFiyat, ARow, Cost(TDecimal(0)));
            grdModel->SetCells(colIlkFiyat, ARow, Cost(TDecimal(0)));
            AValue = Amount(TDecimal(0));
        }
        break;
    }
    default:
        break;
    }
    grdModel->SetCells(ACol, ARow, AValue);
    IsModified = true;
    CalculateModelRow(ARow, true);
    if (!(edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
          edtFatIskTL->Decimal())
             .IsZero())
        ReCalculateAllModelRow(); // the invoice discounts are shared by every row
    return true;
}

void TfrmFaturaKayit::ModelKartnaGit1Click() {
    if (!CanBrowseForm(kModelTanim)) {
        ShowMessageForm(QStringLiteral("Belgeyi Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    const QString modelId =
        iModelActiveRow > 0 ? grdModel->Cells(colStokID, iModelActiveRow).trimmed() : QString();
    if (auto *card = qobject_cast<TfrmTanim *>(FormRegistry().OpenForm(kModelTanim));
        card && !modelId.isEmpty())
        card->FindID(modelId);
}

// ---------------------------------------------------------------------------
// The model arithmetic

void TfrmFaturaKayit::CalculateModelRow(int iRow, bool AutoCalcTotal) {
    if (iRow < 1)
        return;
    TModelArithmetic model(*grdModel);
    model.Arithmetic.CalculateRow(iRow, DocumentValues());
    if (AutoCalcTotal)
        CalculateModelTotal();
}

void TfrmFaturaKayit::CalculateModelTotal() {
    TModelArithmetic model(*grdModel);
    ShowTotals(model.Arithmetic.CalculateTotal(DocumentValues()));
}

void TfrmFaturaKayit::ReCalculateAllModelRow() {
    TModelArithmetic model(*grdModel);
    ShowTotals(model.Arithmetic.ReCalculateAllRow(DocumentValues()));
}

void TfrmFaturaKayit::ReCalculateDocument(bool AModels) {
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
    TDocumentGrid &g = *grdMain;
    TDocumentGrid &m = *grdModel;
    const bool modelsFiltered = m.FilterActive();
    struct TRestore {
        TDocumentGrid &Grid;
        bool Filtered;
        ~TRestore() { Grid.SetFilterActive(Filtered); }
    } restoreModels{m, modelsFiltered};
    m.SetFilterActive(false);
    bool anyList = false;
    for (int r = 1; r < m.RowCount() && !anyList; ++r)
        anyList =
            m.Cells(colIsDelete, r) != kYes && CellObject<TModelDetayList>(m.Objects(colMiktar, r));
    if (!anyList) {
        g.SetFilterActive(true);
        return true;
    }

    // Every line typed or made before goes: a stored one marked deleted for
    // the save to delete, a new one with its row.
    std::vector<int> made; // the rows of the lines made here
    QString failure;
    {
        const TFilterOff filterOff(g);
        g.BeginUpdate();
        struct TEnd {
            TDocumentGrid &Grid;
            ~TEnd() { Grid.EndUpdate(); }
        } end{g};
        for (int r = g.RowCount() - 1; r >= 1; --r) {
            if (g.Cells(colStokKodu, r).trimmed().isEmpty())
                continue;
            if (g.Cells(colID, r).trimmed().isEmpty())
                g.RemoveRows(r, 1);
            else
                g.SetCells(colIsDelete, r, kYes);
        }
        for (int k = 0; k < 11; ++k)
            g.AddRow();
    }

    // A line per variant, filled as a typed stock is, without the purchase
    // price check and without adding to a line of the same stock; then the
    // model row's unit, price, discounts, currency, salesman, due days and
    // warehouse over it.
    const bool merge = chkMiktar->isChecked();
    {
        const QSignalBlocker quiet(chkMiktar);
        chkMiktar->setChecked(false);
    }
    struct TMergeBack {
        QCheckBox *Box;
        bool Checked;
        ~TMergeBack() {
            const QSignalBlocker quiet(Box);
            Box->setChecked(Checked);
        }
    } mergeBack{chkMiktar, merge};
    int row = 0;
    const auto nextRow = [&g, &row] {
        do {
            ++row;
        } while (row < g.RowCount() && g.IsRowHidden(row));
        if (row >= g.RowCount())
            row = g.AddRow();
        return row;
    };
    g.BeginUpdate();
    for (int mr = 1; mr < m.RowCount() && failure.isEmpty(); ++mr) {
        const auto list = CellObject<TModelDetayList>(m.Objects(colMiktar, mr));
        if (m.Cells(colIsDelete, mr) == kYes || !list || !(list->Miktar() > TDecimal(0)))
            continue;
        const auto fail = [&](const QString &AReason) {
            failure = QStringLiteral("%1 Nolu Satırda %2 Kodlu Modelin Stok Kalemleri "
                                     "Oluşturulamadı.!")
                          .arg(mr)
                          .arg(m.Cells(colStokKodu, mr));
            if (!AReason.isEmpty())
                failure += QStringLiteral("\r\nHata : ") + AReason;
        };
        TDecimal sum;
        try {
            for (const auto &variant : list->All()) {
                const int r = nextRow();
                made.push_back(r);
                iActiveRow = r;
                g.SetCells(colMiktar, r, Text(variant->Miktar()));
                edtStokID->setProperty("Tag", 1);
                FillLine(variant->StokID());
                edtStokID->setProperty("Tag", 0);
                if (g.Cells(colStokID, r).trimmed() != variant->StokID().trimmed()) {
                    // The fill has said why (the stock is gone).
                    fail(QString());
                    break;
                }
                for (int c = kCopyFrom; c <= kCopyTo; ++c)
                    if (c != colStokID)
                        g.SetCells(c, r, m.Cells(c, mr));
                sum += Num(g.Cells(colMiktar, r));
            }
        } catch (const std::exception &e) {
            edtStokID->setProperty("Tag", 0);
            fail(QString::fromStdString(e.what()));
        }
        // A line that took another quantity would save the model but not its
        // variants' quantities.
        if (failure.isEmpty() && !(sum == list->Miktar()))
            fail(QString());
    }
    if (!failure.isEmpty()) {
        // Nothing half made stays: the lines made here go again, the
        // replaced ones stay marked until the expansion goes through.
        std::sort(made.begin(), made.end());
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            g.RemoveRows(*it, 1);
    }
    g.SetFilterActive(true);
    g.EndUpdate();
    IsModified = true;
    ReCalculateAllRow();
    g.Renumber();
    if (!failure.isEmpty()) {
        ShowMessageForm(failure, mtWarning);
        return false;
    }
    return true;
}
