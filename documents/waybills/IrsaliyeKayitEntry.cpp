// The waybill form's header and line entry: the lookups, the warehouse by
// list and typed, the currency, the dates; the code cell, the stock entry
// with the merge of a stock entered twice, the price and amount cells with
// the waybill's rate, and the unit combo.
#include "accounts/branches/DepoLists.h"
#include "accounts/lookups/CariLists.h"
#include "core/business/ServiceRoutines.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/session/ProgramValues.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/HeaderEntry.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineEntry.h"
#include "documents/common/LineRows.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "documents/waybills/IrsaliyeList.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
using F = TfrmIrsaliyeKayit;

QString Trimmed(const QLineEdit *AEdit) {
    return AEdit->text().trimmed();
}

// Text that can't be read as a number counts as 0, so blank cells can take part in the arithmetic.
TDecimal Num(const QString &AText) {
    return TextToDecimalDef(AText, TDecimal(0));
}

QString Text(const TDecimal &AValue) {
    return FloatToStr(AValue);
}

// The stock list's warehouse filter, reset however the list ends.
class TStockListDepo {
public:
    // LookupDepoID is shared state read outside this class, so the object has to live as long as
    // the list is in use.
    explicit TStockListDepo(int ADepoID) { LookupDepoID = ADepoID; }
    // The filter goes back to 0, not to its earlier value, so two of these objects must not be
    // nested.
    ~TStockListDepo() { LookupDepoID = 0; }
    // A copy would reset the filter when it is destroyed, while the first object is still in use.
    TStockListDepo(const TStockListDepo &) = delete;
    TStockListDepo &operator=(const TStockListDepo &) = delete;
};
} // namespace

// Wires the header fields, lookups and grid to their handlers. Handlers that can fail run through
// Guarded.
void TfrmIrsaliyeKayit::ConnectEntry() {
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtBelgeKoduButtonClick(); }); });
    lkCari->List<TfrmlstCari>(QStringLiteral("CARIKODU"), false, QString(), QString(), QString())
        .Takes(QStringLiteral("CARIADI"), edtCariAdi)
        .OnRow([this](const TDataSet &ARow) { TakeCari(ARow); });
    // textChanged also fires when code sets the ID, so the customer colouring follows fills as
    // well as choices.
    connect(edtCariID, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { edtCariIDChange(); }); });
    // Address and contact lists belong to a customer, so both ask this first; without a customer
    // it warns and moves the focus to the customer code.
    const auto cariChosen = [this] {
        if (!Trimmed(edtCariID).isEmpty())
            return true;
        ShowMessageForm(QStringLiteral("Cari Seçimi Yapılmamış.!"), mtWarning);
        edtCariKodu->setFocus();
        return false;
    };
    // The customer is read each time a list opens, not when the lookups are wired.
    const auto cariFilter = [this] { LookupCariID = Trimmed(edtCariID).toInt(); };
    lkCariAdres
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstCariAdres>(AParent, AConn);
            },
            QStringLiteral("ADRES"))
        .When(cariChosen)
        .Around(cariFilter, [] {})
        .ClearsOnDelete();
    lkCariYetkili
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstCariYetkili>(AParent, AConn);
            },
            QStringLiteral("ADISOYADI"))
        .When(cariChosen)
        .Around(cariFilter, [] {})
        .ClearsOnDelete();
    lkPlasiyer->Pick(Hooks().Finance.PickSalesman).ClearsOnDelete();
    lkDepo
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstDepo>(AParent, AConn);
            },
            QStringLiteral("DEPOADI"))
        .Around(
            [this] {
                // The warehouse in force is remembered before the list can change it; DepoKontrol
                // compares with this pair and restores it on refusal.
                fDepoOnceki = {Trimmed(edtDepoID), edtDepoAdi->text()};
            },
            [] {})
        .OnRow([this](const TDataSet &ARow) {
            // The row's remaining values are taken only once the stocks already in the grid pass
            // the check for the new warehouse.
            if (DepoKontrol(IdText(ARow, QStringLiteral("ID"))))
                TakeDepo(ARow);
        });
    connect(edtDepoAdi, &QLineEdit::returnPressed, this, [this] {
        // Only typing sets the modified flag, and setText clears it, so Enter on a name filled in
        // by the list starts no search.
        if (edtDepoAdi->isModified())
            Guarded([this] { edtDepoAdiTyped(); });
    });
    lkMasraf->Pick(Hooks().Finance.PickCostCentre);
    lkDoviz->Pick(Hooks().Finance.PickCurrency).OnChosen([this] { edtDovizAdiChosen(); });
    // The direction is captured by value while wiring, so whatever IsAlisFiyat() depends on must
    // be settled before ConnectEntry runs.
    const bool alis = IsAlisFiyat();
    // The list reads its direction from LookupAlisSatis, which is set just for the time the list
    // is open.
    lkFiyatTip->List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"))
        .Around([alis] { LookupAlisSatis = alis ? QStringLiteral("A") : QStringLiteral("S"); },
                [] { LookupAlisSatis.clear(); });

    for (TDateEdit *date : {edtBelgeTarihi, edtVadeTarihi})
        connect(date, &QAbstractSpinBox::editingFinished, this,
                [this] { Guarded([this] { edtBelgeTarihiExit(); }); });
    connect(edtVadeGunu, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { edtVadeGunuExit(); }); });
    // activated fires only for a choice made by the user, so setting the index from code during a
    // fill starts no recalculation.
    connect(cbxSatisTipi, &QComboBox::activated, this,
            [this] { Guarded([this] { cbxSatisTipiChange(); }); });
    connect(cbxKDVDahil, &QComboBox::activated, this,
            [this] { Guarded([this] { ReCalculateDocument(); }); });
    for (TNumberEdit *discount : {edtFatIsk1, edtFatIsk2, edtFatIsk3, edtFatIskTL})
        connect(discount, &TNumberEdit::editingFinished, this,
                [this] { Guarded([this] { ReCalculateDocument(); }); });
    connect(pgGrid, &QTabWidget::currentChanged, this,
            [this](int AIndex) { Guarded([this, AIndex] { pgGridChange(AIndex); }); });

    connect(edtStokID, &QLineEdit::textChanged, this, [this] {
        // Clearing the field fires textChanged too; the blank text is dropped here.
        if (!edtStokID->text().trimmed().isEmpty())
            Guarded([this] { edtStokIDChange(); });
    });
    grdMain->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
        bool accepted = true;
        Guarded([&] { accepted = grdMainCellValidate(ACol, ARow, AValue); });
        return accepted;
    };
    // iActiveRow is set to the target row before the move is judged, so the handler already sees
    // the new row there.
    grdMain->OnCellChanging = [this](int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
        iActiveRow = ANewRow;
        return grdMainCellChanging(AOldCol, AOldRow, ANewCol, ANewRow);
    };
    connect(grdMain, &TDocumentGrid::CellSelected, this,
            [this](int ACol, int ARow) { Guarded([=, this] { grdMainSelectCell(ACol, ARow); }); });
    connect(grdMain, &TDocumentGrid::ComboObjectChanged, this,
            [this](int ACol, int ARow, int AIndex, const QVariant &) {
                Guarded([=, this] { grdMainComboObjectChange(ACol, ARow, AIndex); });
            });
    // F10 opens the stock list for everybody, Ctrl+F10 for the chosen customer only. Returning
    // true takes the key from the grid. The test for empty text comes before at(0), since keys
    // such as the arrows carry no text.
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        if (AKey->key() == Qt::Key_F10) {
            const bool cari = AKey->modifiers().testFlag(Qt::ControlModifier);
            Guarded([this, cari] { StokListesi(cari); });
            return true;
        }
        return !AKey->text().isEmpty() && grdMainKeyPress(grdMain->Row(), AKey->text().at(0));
    };
    popGrid->addSeparator();
    SatrSil1 = popGrid->addAction(QStringLiteral("Satır Sil"));
    SatrSil1->setObjectName(QStringLiteral("SatrSil1"));
    connect(SatrSil1, &QAction::triggered, this, [this] { Guarded([this] { SatrSil1Click(); }); });
}

// ---------------------------------------------------------------------------
// The header

void TfrmIrsaliyeKayit::edtBelgeKoduButtonClick() {
    // The waybill list is limited to this form's movement type through a shared variable. The
    // local struct sets it back to 0 on every way out, an exception included.
    ListHareketTipID = fHareketTipID;
    struct TReset {
        ~TReset() { ListHareketTipID = 0; }
    } reset;
    // The chosen waybill is loaded through its ID.
    ChooseIrsaliye(this, &Connection(), edtID);
}

void TfrmIrsaliyeKayit::edtCariIDChange() {
    ColorCariTextBoxes(Trimmed(edtCariID));
}

// Takes over what depends on the customer. edtCariID must already hold the new ID, because the
// address is looked up by it.
void TfrmIrsaliyeKayit::TakeCari(const TDataSet &ARow) {
    edtCariAdi->setText(TextOf(ARow, QStringLiteral("CARIADI")));
    edtVergiD->setText(TextOf(ARow, QStringLiteral("VERGIDAIRESI")));
    edtVergiNo->setText(TextOf(ARow, QStringLiteral("VERGINO")));
    const bool alis = IsAlisFiyat();
    // Purchase and sales forms read different price type columns. A customer without a price type
    // leaves both the ID and the name blank.
    const QString fiyatTipID =
        IdText(ARow, alis ? QStringLiteral("ALISFIYATID") : QStringLiteral("SATISFIYATID"));
    edtFiyatTipID->setText(fiyatTipID);
    edtFiyatTipi->setText(fiyatTipID.isEmpty()
                              ? QString()
                              : TextOf(ARow, alis ? QStringLiteral("ALISFIYATTIPI")
                                                  : QStringLiteral("SATISFIYATTIPI")));
    TakeFirstAddress(Connection(), Trimmed(edtCariID).toLongLong(), *edtCariAdresID, *edtCariAdres);
    // A contact belongs to the former customer and has no default, so it is emptied, whereas the
    // address is looked up anew.
    edtCariYetkili->clear();
    edtCariYetkiliID->clear();
}

void TfrmIrsaliyeKayit::ResolveFiyatTip(const QString &AWarehouseFiyatTipID) {
    TakeFiyatTip(Connection(), IsAlisFiyat(), KurAlisSatis(), AWarehouseFiyatTipID, *edtFiyatTipID,
                 *edtFiyatTipi);
}

// Tells whether the waybill may move to the new warehouse. An empty ID, the same warehouse or a
// grid without stocks passes without a query; otherwise the stock IDs go to the check as one list,
// such as "12,40". On refusal the remembered warehouse is put back.
bool TfrmIrsaliyeKayit::DepoKontrol(const QString &AYeniDepoID) {
    if (AYeniDepoID.isEmpty() || AYeniDepoID == fDepoOnceki.first)
        return true;
    QStringList stoklar;
    // Row 0 is the heading, and rows without a stock are left out.
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (const QString stok = grdMain->Cells(colStokID, r).trimmed(); !stok.isEmpty())
            stoklar << stok;
    if (stoklar.isEmpty())
        return true;
    bool passed = false;
    try {
        passed = CheckBranchStockStatus(Connection(), stoklar.join(QLatin1Char(',')), AYeniDepoID,
                                        QStringLiteral("1"));
    } catch (...) {
        passed = false;
        // A failing check also puts the old warehouse back before the error travels on, so the
        // form doesn't keep one that was never checked.
        edtDepoID->setText(fDepoOnceki.first);
        edtDepoAdi->setText(fDepoOnceki.second);
        throw;
    }
    if (!passed) {
        edtDepoID->setText(fDepoOnceki.first);
        edtDepoAdi->setText(fDepoOnceki.second);
    }
    return passed;
}

// A warehouse brings its cost centre along, and its price type goes to ResolveFiyatTip as the
// warehouse's proposal.
void TfrmIrsaliyeKayit::TakeDepo(const TDataSet &ARow) {
    edtDepoID->setText(IdText(ARow, QStringLiteral("ID")));
    edtDepoAdi->setText(TextOf(ARow, QStringLiteral("DEPOADI")));
    edtMasrafID->setText(IdText(ARow, QStringLiteral("MASRAFMERKEZIID")));
    edtMasrafMerkezi->setText(TextOf(ARow, QStringLiteral("MASRAFMERKEZI")));
    ResolveFiyatTip(IdText(ARow, QStringLiteral("FIYATTIPID")));
}

void TfrmIrsaliyeKayit::edtDepoAdiTyped() {
    // Resetting the flag first means a second Enter on the same text doesn't repeat the search.
    edtDepoAdi->setModified(false);
    if (edtDepoAdi->text().trimmed().isEmpty())
        return;
    QString oncekiAdi;
    // The field already holds the typed text, so the current warehouse's name is read again
    // through its ID; it is needed to undo the entry.
    if (!Trimmed(edtDepoID).isEmpty()) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = Trimmed(edtDepoID).toLongLong();
        sp.Open();
        if (!sp.Eof())
            oncekiAdi = sp.FieldByName(QStringLiteral("DEPOADI")).AsString();
    }
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@DEPOADI")) = edtDepoAdi->text();
    sp.Open();
    // For an unknown name the old name returns, selected and focused, ready to be typed over. The
    // ID was not changed.
    if (sp.Eof()) {
        ShowMessageForm(QStringLiteral("Depo Bulunamadı.!"), mtWarning);
        edtDepoAdi->setText(oncekiAdi);
        edtDepoAdi->selectAll();
        edtDepoAdi->setFocus();
        return;
    }
    // This must come before DepoKontrol, which compares the new ID with this pair and restores
    // from it.
    fDepoOnceki = {Trimmed(edtDepoID), oncekiAdi};
    const TDataSet row = sp.Data();
    if (DepoKontrol(IdText(row, QStringLiteral("ID"))))
        TakeDepo(row);
}

// Gives the current rate for the form's direction, or nothing when there is no row or the rate is
// 0.
std::optional<TDecimal> TfrmIrsaliyeKayit::GuncelKur(const QString &ADovizID) {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = KurAlisSatis();
    sp.ParamByName(QStringLiteral("@DOVIZID")) = ADovizID.trimmed().toLongLong();
    sp.Open();
    // A currency without a rate yet answers 0, which is no rate: prices
    // converted by it would all become 0.
    const TDecimal kur =
        sp.Eof() ? TDecimal() : sp.FieldByName(QStringLiteral("DOVIZKURU")).AsDecimal();
    if (kur.IsZero())
        return std::nullopt;
    return kur;
}

void TfrmIrsaliyeKayit::edtDovizAdiChosen() {
    // Without a rate only the warning appears, and the rate field keeps its former value.
    if (const std::optional<TDecimal> kur = GuncelKur(Trimmed(edtDovizID)))
        edtDovizKuru->SetDecimal(*kur);
    else
        ShowMessageForm(QStringLiteral("Döviz Tanımları Yapılmamış.!"), mtWarning);
}

void TfrmIrsaliyeKayit::edtBelgeTarihiExit() {
    // Both dates need a value before the days between them can be counted, so an empty or invalid
    // one becomes today. From 1 March to 31 March the term is 30 days.
    for (TDateEdit *date : {edtBelgeTarihi, edtVadeTarihi})
        if (date->IsEmpty() || !date->Date().isValid())
            date->SetDate(QDate::currentDate());
    edtVadeGunu->SetDecimal(TDecimal(edtBelgeTarihi->Date().daysTo(edtVadeTarihi->Date())));
}

void TfrmIrsaliyeKayit::edtVadeGunuExit() {
    // The reverse of edtBelgeTarihiExit: 30 days from 1 March set the due date to 31 March.
    edtVadeTarihi->SetDate(edtBelgeTarihi->Date().addDays(edtVadeGunu->Decimal().ToInt64()));
}

// ---------------------------------------------------------------------------
// Line entry

TDecimal TfrmIrsaliyeKayit::LineNumber(int ACol, int ARow) const {
    return Num(grdMain->Cells(ACol, ARow));
}

// Enters one or more stocks from the list. With ACari the list is limited to the customer, so one
// must be chosen; otherwise 0 is passed for the customer.
void TfrmIrsaliyeKayit::StokListesi(bool ACari) {
    if (ACari && Trimmed(edtCariID).isEmpty()) {
        ShowMessageForm(QStringLiteral("Cari Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    const QStringList chosen =
        ChooseStocks(this, Connection(),
                     {ACari ? Trimmed(edtCariID).toInt() : 0, Trimmed(edtDepoID).toInt(), false});
    if (chosen.isEmpty())
        return;
    const qsizetype count = chosen.size();
    FillStocks(
        *grdMain, *pBar, chosen,
        [&](const QString &AStokID) {
            // The flag is reset before each stock because setText runs edtStokIDChange at once,
            // and that may set it.
            bMiktarBirlestirildi = false;
            edtStokID->setText(AStokID);
            // The answer decides about moving on. With chkMiktar ticked, a stock merged into
            // another line leaves its row free, so the cursor stays; without it, only a choice of
            // several stocks moves down.
            return chkMiktar->isChecked() ? !bMiktarBirlestirildi : count > 1;
        },
        [this] { MoveToNextRow(iActiveRow); });
}

void TfrmIrsaliyeKayit::MoveToNextRow(int ARow) {
    // The next row must exist before the cursor goes there: leaving row 5 of a grid with 6 rows
    // makes it 7.
    if (ARow + 1 >= grdMain->RowCount())
        grdMain->SetRowCount(ARow + 2);
    iActiveRow = ARow + 1;
    grdMain->SetCol(colStokKodu);
    grdMain->SetRow(ARow + 1);
}

// Turns a typed code into a stock line. A code that is found goes straight to the stock entry;
// otherwise the stock list opens with the typed text. False means the cell doesn't keep a code,
// after a cancelled list or a merge.
bool TfrmIrsaliyeKayit::CodeValidate(int ARow, QString &AValue) {
    iActiveRow = ARow;
    TStoredProc find(&Connection());
    find.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FIND_ID;1"));
    find.Parameters.Refresh();
    find.ParamByName(QStringLiteral("@KOD")) = AValue.trimmed();
    // Customer and warehouse are handed over only when chosen; otherwise their parameters stay as
    // Refresh left them.
    if (!Trimmed(edtCariID).isEmpty())
        find.ParamByName(QStringLiteral("@CARIID")) = Trimmed(edtCariID).toLongLong();
    if (!Trimmed(edtDepoID).isEmpty())
        find.ParamByName(QStringLiteral("@DEPOID")) = Trimmed(edtDepoID).toLongLong();
    find.Open();
    const qint64 stokId =
        find.IsEmpty() ? 0 : find.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
    bool weighed = false;
    if (stokId != 0) {
        const TDecimal miktar = find.FieldByName(QStringLiteral("MIKTAR")).AsDecimal();
        // A quantity of -1 means the code carries none. Any other is written before the stock ID
        // is set, because the stock entry puts 1 only into a blank cell.
        if (miktar != TDecimal(-1)) {
            grdMain->SetCells(colMiktar, ARow, Text(miktar));
            weighed = true;
        }
        // The unit found with the code must be ready before edtStokID changes, since the stock
        // entry started by that change reads it and then drops it.
        KodBirim.emplace(find.FieldByName(QStringLiteral("BIRIMID")).AsInteger(),
                         find.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal(),
                         find.FieldByName(QStringLiteral("BIRIM")).AsString(), TDecimal());
        // The cell shows the stock's own code, which can differ from the text that found it.
        AValue = find.FieldByName(QStringLiteral("STOKKODU")).AsString();
        bMiktarBirlestirildi = false;
        edtStokID->setText(QString::number(stokId));
    } else {
        // A stock chosen here sets no KodBirim, so the entry takes the stock's own unit with
        // multiplier 1.
        const TStockListDepo depo(Trimmed(edtDepoID).toInt());
        TfrmlstStok list(false, QStringLiteral("ID"), QStringLiteral("BARKOD"), AValue.trimmed(),
                         this, &Connection());
        const std::optional<TLookupChoice> chosen =
            ChooseFromList(list, QStringLiteral("STOKKODU"));
        if (!chosen) {
            AValue.clear();
            return false;
        }
        AValue = chosen->Text;
        edtStokID->setText(chosen->ID);
    }
    if (chkMiktar->isChecked() && bMiktarBirlestirildi) {
        // The stock went into its line; this row stays free.
        bMiktarBirlestirildi = false;
        AValue.clear();
        return false;
    }
    // When each entry counts as one, or the code brought its quantity, the line is complete and
    // the cursor goes to the next code cell.
    if (chkMiktar->isChecked() || weighed)
        MoveToNextRow(ARow);
    return true;
}

// Builds the line of iActiveRow from the stock in edtStokID, or adds the quantity to a line that
// already has this stock. Callers set iActiveRow first, and the quantity and KodBirim too if these
// should differ from the defaults.
void TfrmIrsaliyeKayit::edtStokIDChange() {
    const QString stokId = edtStokID->text().trimmed();
    if (stokId.isEmpty())
        return;
    const auto emptyStokID = [this] {
        const QSignalBlocker quiet(edtStokID);
        edtStokID->clear();
    };
    const int row = iActiveRow;
    TDocumentGrid &g = *grdMain;
    // Merging applies only to a row still without a stock; choosing another stock in a filled row
    // replaces that row's stock.
    if (chkMiktar->isChecked() && g.Cells(colStokID, row).trimmed().isEmpty()) {
        for (int r = 1; r < g.RowCount(); ++r) {
            // Hidden rows are passed over, so a quantity is never added to a line the user can't
            // see.
            if (r == row || g.IsRowHidden(r) || g.Cells(colStokID, r).trimmed() != stokId)
                continue;
            // A blank or zero quantity counts as 1. With 3 already in the other line, entering the
            // stock again makes it 4, and with a quantity of 2 it becomes 5.
            TDecimal q = LineNumber(colMiktar, row);
            if (q == TDecimal())
                q = TDecimal(1);
            g.SetCells(colMiktar, row, QString());
            g.SetCells(colMiktar, r, Text(LineNumber(colMiktar, r) + q));
            CalculateRow(r, true);
            // The unit that came with the code isn't used in a merge; left in place, it would be
            // applied to the next stock.
            KodBirim.reset();
            emptyStokID();
            bMiktarBirlestirildi = true;
            return;
        }
    }
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = stokId.toLongLong();
    // Without a price type the parameter isn't set, and the procedure decides on the price.
    if (!Trimmed(edtFiyatTipID).isEmpty())
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) = Trimmed(edtFiyatTipID).toLongLong();
    sp.Open();
    if (sp.IsEmpty()) {
        ShowMessageForm(QStringLiteral("Seçilen Stok Sistemde Kayıtlı Değil.!"), mtWarning);
        return;
    }
    g.SetCells(colStokKodu, row, sp.FieldByName(QStringLiteral("STOKKODU")).AsString());
    g.SetCells(colStokAdi, row, sp.FieldByName(QStringLiteral("STOKADI")).AsString());
    // A quantity from a code, the star key or a request is already in the cell and is kept.
    if (g.Cells(colMiktar, row).trimmed().isEmpty())
        g.SetCells(colMiktar, row, QStringLiteral("1"));
    // The unit of the code wins over the stock's own and serves one entry only, hence the reset.
    if (KodBirim) {
        g.SetCells(colBirim, row, KodBirim->Birim());
        g.SetCells(colBirimID, row, QString::number(KodBirim->ID()));
        g.SetCells(colBirimCarpan, row, Text(KodBirim->BirimCarpan()));
        KodBirim.reset();
    } else {
        g.SetCells(colBirim, row, sp.FieldByName(QStringLiteral("BIRIM")).AsString());
        g.SetCells(colBirimID, row, sp.FieldByName(QStringLiteral("BIRIMID")).AsString());
        g.SetCells(colBirimCarpan, row, QStringLiteral("1"));
    }
    const TDecimal kur = edtDovizKuru->Decimal();
    g.SetCells(colDovizKuru, row, Text(kur));
    // The list price is for one base unit, before the exchange rate. Where VAT is added below, 50
    // with a TOPTANKDV of 20 becomes 50 * 120 / 100 = 60, rounded to four places.
    TDecimal fiyat = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    // Only a purchase waybill with prices including VAT takes the stock's
    // price with its wholesale VAT.
    if (fHareketTipID == 7 && WaybillKDVDahil(cbxKDVDahil->currentIndex()) == TKDVDahil::Dahil)
        fiyat = TDecimal::Divide(
                    fiyat * TDecimal(100 + sp.FieldByName(QStringLiteral("TOPTANKDV")).AsInteger()),
                    TDecimal(100), 4, TRounding::HalfEven)
                    .value_or(fiyat);
    // The unit's multiplier must already be in its cell. With a rate of 2, a price of 60 and a
    // multiplier of 12 the line's price is 1440, while colIlkFiyat below gets 120, the price of
    // one base unit.
    g.SetCells(colFiyat, row, Text(kur * fiyat * LineNumber(colBirimCarpan, row)));
    // The second sale type takes the retail VAT rate, the others the wholesale one.
    g.SetCells(colKDV, row,
               sp.FieldByName(cbxSatisTipi->currentIndex() == 1 ? QStringLiteral("PERAKENDEKDV")
                                                                : QStringLiteral("TOPTANKDV"))
                   .AsString());
    // This zeroes each column between the two, so it relies on the column order: a new column
    // placed in this range would be zeroed as well.
    for (int c = colIsk1; c <= colAltIskTutar; ++c)
        g.SetCells(c, row, QStringLiteral("0"));
    g.SetCells(colIskTutar, row, FormatFloat(QStringLiteral("0,.#0"), TDecimal()));
    g.SetCells(colStokID, row, stokId);
    g.SetCells(colDovizID, row, Trimmed(edtDovizID));
    // Kept without the multiplier, so that a later change of unit can work out its price from it.
    g.SetCells(colIlkFiyat, row, Text(kur * fiyat));
    g.SetCells(colVade, row, QStringLiteral("0"));
    g.SetCells(colPlasiyerID, row, Trimmed(edtPlasiyerID));
    // The calculation comes after all cells of the row are written, because it works from the
    // grid.
    CalculateRow(row, true);
    // A free row always follows the line just entered: filling row 3 of a grid with 4 rows makes
    // it 5, and the new last row is numbered 4.
    if (row + 1 >= g.RowCount())
        g.SetRowCount(row + 2);
    g.SetCells(colNo, g.RowCount() - 1, QString::number(g.RowCount() - 1));
    // Setting the same text again fires no textChanged, so the field is emptied to let the same
    // stock be entered twice running. Signals are blocked meanwhile.
    emptyStokID();
}

// Judges an edited cell and may rewrite its text through AValue; false refuses the entry. Code and
// name cells lead to a stock, number cells to the line's arithmetic.
bool TfrmIrsaliyeKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    // Compared before the inherited check, which receives AValue by reference and could alter it.
    const bool changed = AValue.trimmed() != grdMain->Cells(ACol, ARow).trimmed();
    if (!TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue))
        return false;
    // A blank number cell is allowed; text that is no number is refused with its row and value
    // named.
    if (grdMain->ColumnEditor(ACol) == TGridEditor::Number && !AValue.trimmed().isEmpty() &&
        !TextToDecimal(AValue)) {
        ShowMessageForm(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(AValue.trimmed()),
            mtWarning);
        return false;
    }
    // Leaving the cell unchanged or blank does no search, so walking through the code column
    // doesn't enter stocks again.
    if (ACol == colStokKodu)
        return AValue.trimmed().isEmpty() || !changed || CodeValidate(ARow, AValue);
    if (ACol == colStokAdi && changed && !AValue.trimmed().isEmpty()) {
        const TStockListDepo depo(Trimmed(edtDepoID).toInt());
        TfrmlstStok list(false, QStringLiteral("ID"), QStringLiteral("STOKADI"), AValue.trimmed(),
                         this, &Connection());
        const std::optional<TLookupChoice> chosen = ChooseFromList(list, QStringLiteral("STOKADI"));
        if (!chosen) {
            AValue.clear();
            return false;
        }
        // The row has to be set before the ID, since the stock entry writes to iActiveRow.
        iActiveRow = ARow;
        AValue = chosen->Text;
        // Picking the stock the line already has leaves its quantity, price and discounts alone.
        if (chosen->ID.trimmed() != grdMain->Cells(colStokID, ARow).trimmed())
            edtStokID->setText(chosen->ID);
        return true;
    }
    // Without a stock the row is no line yet, so nothing is calculated.
    if (!changed || grdMain->Cells(colStokID, ARow).trimmed().isEmpty())
        return true;
    const TDecimal kur = edtDovizKuru->Decimal();
    // Prices and amounts are typed in the document's currency and stored multiplied by the rate,
    // so the line records which currency and rate were used.
    const auto takeRate = [&] {
        grdMain->SetCells(colDovizID, ARow, Trimmed(edtDovizID));
        grdMain->SetCells(colDovizKuru, ARow, Text(kur));
    };
    const TDecimal carpan = LineNumber(colBirimCarpan, ARow);
    switch (ACol) {
    case colFiyat: {
        // A price of 10 at a rate of 30 is stored as 300. With a multiplier of 12 the base unit's
        // price is then 25; a multiplier of 0 would mean dividing by zero, so it gives 0.
        const TDecimal fiyat = Num(AValue) * kur;
        AValue = Text(fiyat);
        takeRate();
        grdMain->SetCells(colIlkFiyat, ARow,
                          carpan == TDecimal() ? QStringLiteral("0")
                                               : Text(TLineArithmetic::Quotient(fiyat, carpan)));
        break;
    }
    case colIskTutar:
        AValue = FormatFloat(QStringLiteral("0,.#0"), Num(AValue));
        break;
    case colAraToplam: {
        // No price can be derived from an amount without a positive quantity, so price, base price
        // and amount all become zero.
        const TDecimal miktar = LineNumber(colMiktar, ARow);
        if (miktar <= TDecimal()) {
            grdMain->SetCells(colFiyat, ARow, FormatFloat(QStringLiteral("0,.###0"), TDecimal()));
            grdMain->SetCells(colIlkFiyat, ARow,
                              FormatFloat(QStringLiteral("0,.###0"), TDecimal()));
            AValue = FormatFloat(QStringLiteral("0,.#0"), TDecimal());
            break;
        }
        const TDecimal tutar = Num(AValue) * kur;
        takeRate();
        // This value stands when the stock isn't found, and leads to the branch that derives the
        // price.
        QString tartili = QStringLiteral("H");
        {
            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@ID")) =
                grdMain->Cells(colStokID, ARow).trimmed().toLongLong();
            sp.Open();
            if (!sp.IsEmpty())
                tartili = sp.FieldByName(QStringLiteral("TARTILI")).AsString().trimmed();
        }
        // For these stocks the price is fixed and the amount sets the quantity, to three places:
        // 45 at a price of 20 gives 2.25. A zero price gives quantity 0.
        if (tartili == QLatin1String("P")) {
            const TDecimal fiyat = LineNumber(colFiyat, ARow);
            grdMain->SetCells(colMiktar, ARow,
                              fiyat == TDecimal()
                                  ? QStringLiteral("0")
                                  : Text(TDecimal::Divide(tutar, fiyat, 3, TRounding::HalfEven)
                                             .value_or(TDecimal())));
        } else {
            // For the others the quantity stays and the price follows from the amount: 90 for a
            // quantity of 4 gives 22.5.
            const TDecimal fiyat = TLineArithmetic::Quotient(tutar, miktar);
            grdMain->SetCells(colFiyat, ARow, Text(fiyat));
            grdMain->SetCells(colIlkFiyat, ARow,
                              carpan == TDecimal()
                                  ? QStringLiteral("0")
                                  : FormatFloat(QStringLiteral("0,.###0"),
                                                TLineArithmetic::Quotient(fiyat, carpan)));
        }
        AValue = FormatFloat(QStringLiteral("0,.#0"), tutar);
        break;
    }
    default:
        break;
    }
    // The new value is written before the calculation, which is given only the row number and
    // would otherwise work with the old cell.
    grdMain->SetCells(ACol, ARow, AValue);
    CalculateRow(ARow, true);
    // Document discounts bear on the other lines too, so when their sum isn't zero the whole grid
    // is calculated again, not just this row.
    if (edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
            edtFatIskTL->Decimal() !=
        TDecimal())
        ReCalculateAllRow();
    return true;
}

// Keeps iActiveRow with the cursor, the heading row excepted, and loads the unit combo when the
// unit cell is entered.
void TfrmIrsaliyeKayit::grdMainSelectCell(int ACol, int ARow) {
    if (ARow > 0)
        iActiveRow = ARow;
    if (ACol != colBirim)
        return;
    // The combo items are held per column, not per row, so the units of the stock visited before
    // must go first, even if this row has none.
    grdMain->ClearComboItems(colBirim);
    const QString stokId = grdMain->Cells(colStokID, ARow).trimmed();
    if (stokId.isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_BIRIM_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = stokId.toLongLong();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) =
        IsAlisBirim() ? QStringLiteral("A") : QStringLiteral("S");
    sp.Open();
    // Each entry carries its unit as a shared TBirim, which grdMainComboObjectChange reads back by
    // index.
    for (; !sp.Eof(); sp.Next())
        grdMain->AddComboItem(colBirim, sp.FieldByName(QStringLiteral("BIRIM")).AsString(),
                              QVariant::fromValue(std::make_shared<TBirim>(
                                  sp.FieldByName(QStringLiteral("BIRIMID")).AsInteger(),
                                  sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal(),
                                  sp.FieldByName(QStringLiteral("BIRIM")).AsString(),
                                  sp.FieldByName(QStringLiteral("BIRIMFIYAT")).AsDecimal())));
}

void TfrmIrsaliyeKayit::grdMainComboObjectChange(int ACol, int ARow, int AIndex) {
    if (ACol != colBirim)
        return;
    // An entry without a unit object gives a null pointer, and the line stays as it was.
    const auto birim = grdMain->ComboObject(colBirim, AIndex).value<std::shared_ptr<TBirim>>();
    if (!birim)
        return;
    grdMain->SetCells(colBirim, ARow, birim->Birim());
    grdMain->SetCells(colBirimID, ARow, QString::number(birim->ID()));
    grdMain->SetCells(colBirimCarpan, ARow, Text(birim->BirimCarpan()));
    // A unit with its own price uses that. Otherwise the price comes from the base unit: 25 with a
    // multiplier of 12 gives 300.
    grdMain->SetCells(colFiyat, ARow,
                      Text(birim->BirimFiyat().IsZero()
                               ? LineNumber(colIlkFiyat, ARow) * birim->BirimCarpan()
                               : birim->BirimFiyat()));
    CalculateRow(ARow, true);
}

// Handles the star in the code cell; any other key or column is left to the grid. Typing 5, the
// star and then a code enters that stock with quantity 5.
bool TfrmIrsaliyeKayit::grdMainKeyPress(int ARow, QChar AKey) {
    if (AKey != QLatin1Char('*') || grdMain->Col() != colStokKodu)
        return false;
    auto *editor = qobject_cast<QLineEdit *>(grdMain->Editor());
    if (!editor)
        return false;
    // The number typed so far is the quantity of the code typed next; the
    // star itself is never entered.
    if (const std::optional<TDecimal> miktar = TextToDecimal(editor->text().trimmed())) {
        // The quantity waits in its cell, where the stock entry finds it and doesn't put in 1.
        // Text that is no number stays in the editor.
        grdMain->SetCells(colMiktar, ARow, Text(*miktar));
        editor->clear();
    }
    return true;
}

void TfrmIrsaliyeKayit::SatrSil1Click() {
    SatirSilClick();
    // The remaining lines are recalculated after the deletion, so the results no longer include
    // the removed one.
    ReCalculateAllRow();
}
