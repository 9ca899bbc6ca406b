// The header entry of the order form: the lookups, the account and the
// warehouse by list and typed, the currency, the dates with the agreement
// step, and the credit display.
#include "accounts/branches/DepoLists.h"
#include "accounts/lookups/CariLists.h"
#include "core/business/ServiceRoutines.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/AnlasmaLists.h"
#include "documents/common/HeaderEntry.h"
#include "documents/common/LineRows.h"
#include "documents/order/SiparisKayit.h"
#include "documents/order/SiparisList.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {
QString Trimmed(const QLineEdit *AEdit) {
    return AEdit->text().trimmed();
}

// The message comes first and the focus afterwards, so the user is back in the field that needs
// filling once the message is closed.
void RefuseAt(const QString &AMessage, QWidget *AControl) {
    ShowMessageForm(AMessage, mtWarning);
    AControl->setFocus();
}
} // namespace

// Connects the header fields to their handlers. The lookups differ mainly in what they need
// beforehand: an account for the address and contact, the former warehouse for a possible refusal,
// and a filter value for the price types.
void TfrmSiparisKayit::ConnectHeader() {
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtBelgeKoduButtonClick(); }); });

    lkCari->List<TfrmlstCari>(QStringLiteral("CARIKODU"), false, QString(), QString(), QString())
        .Takes(QStringLiteral("CARIADI"), edtCariAdi)
        .OnRow([this](const TDataSet &ARow) { TakeCari(ARow, true); })
        .Around([] {}, [this] { GetKrediLimits(); });
    // isModified is true only after typing, since setText resets it. Pressing Enter in a field
    // that a list or a loaded order has filled therefore starts no lookup.
    connect(edtCariKodu, &QLineEdit::returnPressed, this, [this] {
        if (edtCariKodu->isModified())
            Guarded([this] { edtCariKoduTyped(); });
    });
    connect(edtCariID, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { edtCariIDChange(); }); });

    // Addresses and contacts belong to an account, so without one the lookup is refused and the
    // focus goes to the account code.
    const auto cariChosen = [this] {
        if (!Trimmed(edtCariID).isEmpty())
            return true;
        RefuseAt(QStringLiteral("Cari Seçimi Yapılmamış.!"), edtCariKodu);
        return false;
    };
    // The list reads its account from the shared LookupCariID. It is put back to 0 afterwards, so
    // that a list opened later is not limited to this account.
    const auto cariFilter = [this] { LookupCariID = Trimmed(edtCariID).toInt(); };
    const auto cariReset = [] { LookupCariID = 0; };
    lkCariAdres
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstCariAdres>(AParent, AConn);
            },
            QStringLiteral("ADRES"))
        .When(cariChosen)
        .Around(cariFilter, cariReset)
        .ClearsOnDelete();
    lkCariYetkili
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstCariYetkili>(AParent, AConn);
            },
            QStringLiteral("ADISOYADI"))
        .When(cariChosen)
        .Around(cariFilter, cariReset)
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
                // The present warehouse has to be noted before the list changes the fields,
                // because DepoKontrol compares with it and puts it back on a refusal.
                fDepoOncekiID = Trimmed(edtDepoID);
                fDepoOncekiAdi = edtDepoAdi->text();
                fDepoReddedildi = false;
            },
            [] {})
        .OnRow([this](const TDataSet &ARow) {
            // The fields that depend on the warehouse are taken over only after the order's lines
            // have passed the check.
            if (DepoKontrol(IdText(ARow, QStringLiteral("ID"))))
                TakeDepo(ARow);
        });
    connect(edtDepoAdi, &QLineEdit::returnPressed, this, [this] {
        if (edtDepoAdi->isModified())
            Guarded([this] { edtDepoAdiTyped(); });
    });
    lkMasraf->Pick(Hooks().Finance.PickCostCentre);
    lkDoviz->Pick(Hooks().Finance.PickCurrency).OnChosen([this] { edtDovizAdiChosen(); });
    const bool alis = IsAlis();
    // The shared LookupAlisSatis is "A" for a purchase and "S" for a sale while the list is in
    // use, and is cleared afterwards. The direction is read once, when the form is connected.
    lkFiyatTip->List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"))
        .Around([alis] { LookupAlisSatis = alis ? QStringLiteral("A") : QStringLiteral("S"); },
                [] { LookupAlisSatis.clear(); });

    // The three dates share one handler and pass their own source, because leaving the due date
    // must not start the agreement step.
    connect(edtBelgeTarihi, &QAbstractSpinBox::editingFinished, this,
            [this] { Guarded([this] { edtBelgeTarihiExit(TDateSource::BelgeTarihi); }); });
    connect(edtVadeTarihi, &QAbstractSpinBox::editingFinished, this,
            [this] { Guarded([this] { edtBelgeTarihiExit(TDateSource::VadeTarihi); }); });
    connect(edtTeslimTarihi, &QAbstractSpinBox::editingFinished, this,
            [this] { Guarded([this] { edtBelgeTarihiExit(TDateSource::TeslimTarihi); }); });
    connect(edtVadeGunu, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { edtVadeGunuExit(); }); });
    // activated is raised by the user's choice only, so setting the index from code does not start
    // a pass over the lines.
    connect(cbxSatisTipi, &QComboBox::activated, this,
            [this] { Guarded([this] { cbxSatisTipiChange(); }); });
    connect(cbxKDVDahil, &QComboBox::activated, this,
            [this] { Guarded([this] { ReCalculateDocument(); }); });
    for (TNumberEdit *discount : {edtFatIsk1, edtFatIsk2, edtFatIsk3, edtFatIskTL})
        connect(discount, &TNumberEdit::editingFinished, this,
                [this] { Guarded([this] { ReCalculateDocument(); }); });
    connect(pgGrid, &QTabWidget::currentChanged, this,
            [this](int AIndex) { Guarded([this, AIndex] { pgGridChange(AIndex); }); });
}

// Opens the order list limited to this form's movement type, through the shared ListHareketTipID.
void TfrmSiparisKayit::edtBelgeKoduButtonClick() {
    ListHareketTipID = fHareketTipID;
    // Putting the value back in a destructor covers every way out, an exception included. The
    // object is declared before the list, so it is destroyed after it and the filter holds for the
    // list's whole life.
    struct TReset {
        ~TReset() { ListHareketTipID = 0; }
    } reset;
    TfrmlstSiparis list(this, &Connection());
    // The chosen order is loaded through its ID.
    if (const std::optional<TLookupChoice> chosen =
            ChooseFromList(list, QStringLiteral("BELGEKODU")))
        edtID->setText(chosen->ID);
}

// ---------------------------------------------------------------------------
// The account

void TfrmSiparisKayit::MarkEInvoiceAccount() {
    ::MarkEInvoiceAccount(Connection(), Trimmed(edtCariID), *edtCariKodu, *edtCariAdi);
}

void TfrmSiparisKayit::edtCariIDChange() {
    MarkEInvoiceAccount();
}

// Takes over what an account brings with it: tax data, price type, address and salesman. edtCariID
// must already hold the new account, since the address and the salesman are looked up by it.
// AListRow tells a row of the list from the row of a typed code.
void TfrmSiparisKayit::TakeCari(const TDataSet &ARow, bool AListRow) {
    edtCariAdi->setText(TextOf(ARow, QStringLiteral("CARIADI")));
    edtVergiD->setText(TextOf(ARow, QStringLiteral("VERGIDAIRESI")));
    edtVergiNo->setText(TextOf(ARow, QStringLiteral("VERGINO")));
    // The account has one price type for buying and one for selling. Without an ID the name is
    // cleared too, so the name of the former account's type does not remain.
    const QString fiyatTipID =
        IdText(ARow, IsAlis() ? QStringLiteral("ALISFIYATID") : QStringLiteral("SATISFIYATID"));
    edtFiyatTipID->setText(fiyatTipID);
    edtFiyatTipi->setText(fiyatTipID.isEmpty()
                              ? QString()
                              : TextOf(ARow, IsAlis() ? QStringLiteral("ALISFIYATTIPI")
                                                      : QStringLiteral("SATISFIYATTIPI")));
    if (!AListRow) {
        edtPlasiyerID->setText(IdText(ARow, QStringLiteral("PLASIYERID")));
        edtPlasiyer->setText(edtPlasiyerID->text().isEmpty()
                                 ? QString()
                                 : TextOf(ARow, QStringLiteral("PLASIYERADI")));
    }
    const qint64 cariID = Trimmed(edtCariID).toLongLong();
    TakeFirstAddress(Connection(), cariID, *edtCariAdresID, *edtCariAdres);
    // The contact belonged to the former account and has no counterpart in the row, so it is left
    // blank.
    edtCariYetkili->clear();
    edtCariYetkiliID->clear();
    // For a typed code the salesman of the row wins, and the assigned one is looked up only when
    // the row has none. A list row always uses the assigned one.
    if (AListRow || Trimmed(edtPlasiyerID).isEmpty()) {
        TakeAssignedSalesman(Connection(), cariID, *edtPlasiyerID, *edtPlasiyer);
    }
}

void TfrmSiparisKayit::edtCariKoduTyped() {
    // Cleared at once, so a second Enter without new typing does not repeat the lookup.
    edtCariKodu->setModified(false);
    const std::optional<TDataSet> cari = CariOfTypedCode(Connection(), edtCariKodu->text());
    if (!cari)
        return;
    const QString id = IdText(*cari, QStringLiteral("ID"));
    // Typing the code of the present account again changes nothing, so an address, contact or
    // salesman picked by hand is kept.
    if (id == Trimmed(edtCariID))
        return;
    // The ID goes in before TakeCari, which reads it from the field.
    edtCariID->setText(id);
    edtCariKodu->setText(cari->FieldByName(QStringLiteral("CARIKODU")).AsString());
    TakeCari(*cari, false);
    // A new account can have another purchase agreement, so the date step runs as if a date had
    // been left.
    edtBelgeTarihiExit(TDateSource::Cari);
}

// With no account, or one that is not found, all three fields show 0. The usable limit is the
// limit less the balance: 10000 and 2500 give 7500, and a balance above the limit gives a negative
// figure.
void TfrmSiparisKayit::GetKrediLimits() {
    TDecimal bakiye, limit;
    if (const QString id = Trimmed(edtCariID); !id.isEmpty()) {
        // The account's own row, by a bound ID.
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
        sp.Open();
        if (!sp.Eof()) {
            bakiye = sp.FieldByName(QStringLiteral("BAKIYE")).AsDecimal();
            limit = sp.FieldByName(QStringLiteral("KREDILIMITI")).AsDecimal();
        }
    }
    edtCariBakiye->SetDecimal(bakiye);
    edtKrediLimiti->SetDecimal(limit);
    edtKullanilabilirLimit->SetDecimal(limit - bakiye);
}

// ---------------------------------------------------------------------------
// The warehouse and the price type

void TfrmSiparisKayit::ResolveFiyatTip(const QString &AWarehouseFiyatTipID) {
    // The warehouse's price type is only one of the inputs; the direction of the order goes along
    // with it, and the result is written into the two price type fields.
    TakeFiyatTip(Connection(), IsAlis(), KurAlisSatis(), AWarehouseFiyatTipID, *edtFiyatTipID,
                 *edtFiyatTipi);
}

// Decides whether the order's lines allow the new warehouse. An empty ID or the same warehouse
// passes without a check. The caller must have set fDepoOncekiID and fDepoOncekiAdi, which are
// written back on a refusal.
bool TfrmSiparisKayit::DepoKontrol(const QString &AYeniDepoID) {
    if (AYeniDepoID.isEmpty() || AYeniDepoID == fDepoOncekiID)
        return true;
    bool passed = false;
    try {
        // Active, then active for orders.
        passed = LineStocksPassBranchCheck(Connection(), *grdMain, colStokID, AYeniDepoID,
                                           {QStringLiteral("1"), QStringLiteral("2")});
    } catch (...) {
        // A failed check also puts the former warehouse back before the error goes on, so the
        // header does not show one that was never checked.
        edtDepoID->setText(fDepoOncekiID);
        edtDepoAdi->setText(fDepoOncekiAdi);
        throw;
    }
    if (!passed) {
        edtDepoID->setText(fDepoOncekiID);
        edtDepoAdi->setText(fDepoOncekiAdi);
        fDepoReddedildi = true;
    }
    return passed;
}

void TfrmSiparisKayit::TakeDepo(const TDataSet &ARow) {
    // TakeDepoRow fills the warehouse and cost centre fields and hands back the warehouse's price
    // type, which is then resolved for the order.
    ResolveFiyatTip(TakeDepoRow(ARow, *edtDepoID, *edtDepoAdi, *edtMasrafID, *edtMasrafMerkezi));
}

void TfrmSiparisKayit::edtDepoAdiTyped() {
    edtDepoAdi->setModified(false);
    if (edtDepoAdi->text().trimmed().isEmpty())
        return;
    // The name field already holds the typed text, so the former name has to be read again by the
    // ID, which is still the old one.
    QString oncekiAdi;
    if (!Trimmed(edtDepoID).isEmpty())
        if (const std::optional<TDataSet> onceki = DepoRow(Connection(), Trimmed(edtDepoID), false))
            oncekiAdi = TextOf(*onceki, QStringLiteral("DEPOADI"));
    const std::optional<TDataSet> row = DepoRow(Connection(), edtDepoAdi->text(), true);
    // An unknown name leaves the ID as it was and brings the former name back, so the two fields
    // keep describing the same warehouse.
    if (!row) {
        ShowMessageForm(QStringLiteral("Depo Bulunamadı.!"), mtWarning);
        edtDepoAdi->setText(oncekiAdi);
        edtDepoAdi->selectAll();
        edtDepoAdi->setFocus();
        return;
    }
    // Typed entry does not pass through the lookup's own preparation, so the values DepoKontrol
    // falls back on are set here.
    fDepoOncekiID = Trimmed(edtDepoID);
    fDepoOncekiAdi = oncekiAdi;
    if (DepoKontrol(IdText(*row, QStringLiteral("ID"))))
        TakeDepo(*row);
}

// ---------------------------------------------------------------------------
// The currency and the sales type

std::optional<TDecimal> TfrmSiparisKayit::GuncelKur(const QString &ADovizID) {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = KurAlisSatis();
    sp.ParamByName(QStringLiteral("@DOVIZID")) = ADovizID.trimmed().toLongLong();
    sp.Open();
    // No row gives an empty result and not 0, so edtDovizAdiChosen can tell a missing rate and
    // leave the old one in place.
    if (sp.Eof())
        return std::nullopt;
    return sp.FieldByName(QStringLiteral("DOVIZKURU")).AsDecimal();
}

void TfrmSiparisKayit::edtDovizAdiChosen() {
    if (const std::optional<TDecimal> kur = GuncelKur(Trimmed(edtDovizID)))
        edtDovizKuru->SetDecimal(*kur);
    else
        ShowMessageForm(QStringLiteral("Döviz Tanımları Yapılmamış.!"), mtWarning);
}

// Writes the VAT rate of the new sales type into each line that has a stock, index 0 being
// wholesale. A stock that is not found keeps its rate. The rows are calculated one by one and the
// totals once at the end.
void TfrmSiparisKayit::cbxSatisTipiChange() {
    const bool toptan = cbxSatisTipi->currentIndex() == 0;
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        const QString stok = grdMain->Cells(colStokID, r).trimmed();
        if (stok.isEmpty())
            continue;
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = stok.toLongLong();
        sp.Open();
        if (sp.Eof())
            continue;
        fLineRows->SetNumber(
            colKDV, ArithmeticRow(r),
            sp.FieldByName(toptan ? QStringLiteral("TOPTANKDV") : QStringLiteral("PERAKENDEKDV"))
                .AsDecimal(),
            TCellFormat::Plain);
        CalculateRow(r, false);
    }
    CalculateTotal();
}

// ---------------------------------------------------------------------------
// The dates and the agreement

void TfrmSiparisKayit::edtBelgeTarihiExit(TDateSource ASource) {
    // Blank or invalid dates become today before anything is calculated, since the day count below
    // needs two valid dates.
    for (TDateEdit *date : {edtBelgeTarihi, edtVadeTarihi, edtTeslimTarihi})
        if (date->IsEmpty() || !date->Date().isValid())
            date->SetDate(QDate::currentDate());
    // The term follows from the dates: 1 March to 31 March gives 30 days. edtVadeGunuExit goes the
    // other way, from the days to the due date.
    edtVadeGunu->SetDecimal(TDecimal(edtBelgeTarihi->Date().daysTo(edtVadeTarihi->Date())));
    // One agreement step for each exit, whichever descendant handles it.
    if (ASource != TDateSource::VadeTarihi)
        AnlasmaAdimi();
}

void TfrmSiparisKayit::edtVadeGunuExit() {
    // Only the due date moves; the document date is the fixed point. With 10 March and 15 days it
    // becomes 25 March.
    edtVadeTarihi->SetDate(edtBelgeTarihi->Date().addDays(edtVadeGunu->Decimal().ToInt64()));
}

void TfrmSiparisKayit::AnlasmaAdimi() {
    SatinalmaAnlasmaAdimiOf(*this);
}

// Applies the purchase agreement to the header. It works only on an order without an ID and with
// an account, so the discounts and term of a saved order are not replaced.
void TfrmSiparisKayit::SatinalmaAnlasmaKontrol() {
    if (!Trimmed(edtID).isEmpty() || Trimmed(edtCariID).isEmpty())
        return;
    // The agreement depends on the account, the document date and the payment type, where index 1
    // is passed as 1 and every other index as 0.
    const std::vector<TSatinalmaAnlasma> rows =
        SatinalmaAnlasmalari(Connection(), Trimmed(edtCariID).toLongLong(), edtBelgeTarihi->Date(),
                             cbxOdemeTuru->currentIndex() == 1 ? 1 : 0);
    // Only the first agreement counts. When there is none, a default one is written, so the
    // discounts and term of an agreement applied earlier do not stay behind.
    const TSatinalmaAnlasma first = rows.empty() ? TSatinalmaAnlasma() : rows.front();
    for (int i = 0; i < 3; ++i)
        (i == 0 ? edtFatIsk1 : i == 1 ? edtFatIsk2 : edtFatIsk3)->SetDecimal(first.Isk[size_t(i)]);
    edtVadeGunu->SetDecimal(TDecimal(first.Vade));
    // Called directly because editingFinished follows the user's own editing, and the due date has
    // to match the term just written.
    edtVadeGunuExit();
}
