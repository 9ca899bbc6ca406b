// The header entry of the invoice form: the lookups, the account and the
// warehouse by list and typed, the currency, the dates and the purchase
// agreement.
#include "accounts/branches/DepoLists.h"
#include "accounts/lookups/CariLists.h"
#include "core/business/ServiceRoutines.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/HeaderEntry.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaList.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace {
QString Trimmed(const QLineEdit *AEdit) {
    return AEdit->text().trimmed();
}

// A warning, and the focus where the user is to mend it.
void RefuseAt(const QString &AMessage, QWidget *AControl) {
    ShowMessageForm(AMessage, mtWarning);
    AControl->setFocus();
}
} // namespace

QColor TfrmFaturaKayit::EFaturaColor() {
    return TfrmlstCari::EFaturaColor();
}

// Wires the header's signals and lookup fields. The connections take lambdas, which Qt does not
// check for duplicates, so a second call would make each handler run twice. Run it once per form,
// after the edits and lookup fields exist.
void TfrmFaturaKayit::ConnectHeaderEntry() {
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtBelgeKoduButtonClick(); }); });
    connect(edtBelgeKodu, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { edtBelgeKoduExit(); }); });

    // Kinds 1 and 3 use the purchase side. The value is captured by copy in the price type lookup
    // below, so that list's side is settled here, while TakeCari works it out again for each
    // account it takes.
    const bool alis = fHareketTipID == 1 || fHareketTipID == 3;
    // An invoice that came from a request (edtTalepID filled) keeps its account, so the list is
    // refused before it opens. Otherwise the chosen row goes through TakeCari with its salesman,
    // and DateStep follows so that the purchase agreement is looked up for the new account.
    lkCari->List<TfrmlstCari>(QStringLiteral("CARIKODU"), false, QString(), QString(), QString())
        .When([this] {
            if (Trimmed(edtTalepID).isEmpty())
                return true;
            RefuseAt(QStringLiteral("Talepten Gelen Belgeler Üzerinde Cari Bilgisi "
                                    "Değiştirilemez.!"),
                     edtCariKodu);
            return false;
        })
        .Takes(QStringLiteral("CARIADI"), edtCariAdi)
        .OnRow([this](const TDataSet &ARow) { TakeCari(ARow, true); })
        .Around([] {}, [this] { DateStep(TDateSource::Cari); });
    // setText resets a line edit's modified flag, so Return on a code the program put there does
    // nothing. Only a code the user typed is looked up.
    connect(edtCariKodu, &QLineEdit::returnPressed, this, [this] {
        if (edtCariKodu->isModified())
            Guarded([this] { edtCariKoduTyped(); });
    });
    // Return emits returnPressed before editingFinished, so a typed code has been resolved to its
    // account by the time this handler reads edtCariID.
    connect(edtCariKodu, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { edtCariKoduExit(); }); });
    // textChanged also fires for setText, so the marking of the account follows every changed ID,
    // whether it came from the list, a typed code or a loaded document.
    connect(edtCariID, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { edtCariIDChange(); }); });

    // The address and the contact are the chosen account's.
    const auto cariChosen = [this] {
        if (!Trimmed(edtCariID).isEmpty())
            return true;
        RefuseAt(QStringLiteral("Cari Seçimi Yapılmamış.!"), edtCariKodu);
        return false;
    };
    // LookupCariID is shared with the address and contact lists. It is set just before such a list
    // runs and put back to 0 afterwards, so that the account does not linger as a filter for a
    // later list.
    const auto cariFilter = [this] { LookupCariID = Trimmed(edtCariID).toInt(); };
    const auto cariReset = [] { LookupCariID = 0; };
    const auto ofCari = [&](TLookupField *AField, auto AMake, const char *ATextField) {
        AField
            ->List(
                [AMake](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                    // AMake is captured by value because the list opens long after ofCari has
                    // returned and its parameters are gone. The explicit return type above turns
                    // the pointer to the concrete list into one to TfrmlstMain.
                    return AMake(AParent, AConn);
                },
                QLatin1String(ATextField))
            .When(cariChosen)
            .Around(cariFilter, cariReset)
            .ClearsOnDelete();
    };
    ofCari(
        lkCariAdres,
        [](QWidget *AParent, TConnection *AConn) {
            return std::make_unique<TfrmlstCariAdres>(AParent, AConn);
        },
        "ADRES");
    ofCari(
        lkCariYetkili,
        [](QWidget *AParent, TConnection *AConn) {
            return std::make_unique<TfrmlstCariYetkili>(AParent, AConn);
        },
        "ADISOYADI");
    lkPlasiyer->Pick(Hooks().Finance.PickSalesman).ClearsOnDelete();

    lkDepo
        ->List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstDepo>(AParent, AConn);
            },
            QStringLiteral("DEPOADI"))
        .When([this] { return DepoDegisebilir(); })
        .Around(
            [this] {
                // Remembers the warehouse as it was before the list touched the fields.
                // DepoKontrol compares the new ID with this one and writes both values back if the
                // lines do not pass.
                fDepoOncekiID = Trimmed(edtDepoID);
                fDepoOncekiAdi = edtDepoAdi->text();
                fDepoReddedildi = false;
            },
            [this] {
                // After a refusal the old warehouse is back in the header and the lines were never
                // changed, so there is nothing to copy down.
                if (!fDepoReddedildi)
                    ApplyHeaderDepoToLines();
            })
        .OnRow([this](const TDataSet &ARow) {
            // DepoKontrol has already restored the fields and set fDepoReddedildi when it answers
            // false, so leaving here is enough to keep the old warehouse.
            if (!DepoKontrol(IdText(ARow, QStringLiteral("ID"))))
                return;
            TakeDepo(IdText(ARow, QStringLiteral("ID")));
        });
    connect(edtDepoAdi, &QLineEdit::returnPressed, this, [this] {
        if (edtDepoAdi->isModified())
            Guarded([this] { edtDepoAdiTyped(); });
    });

    lkMasraf->Pick(Hooks().Finance.PickCostCentre);
    lkDoviz->Pick(Hooks().Finance.PickCurrency).OnChosen([this] { edtDovizAdiChosen(); });
    // LookupAlisSatis is shared state like LookupCariID: "A" for kinds 1 and 3, "S" for the
    // others, and cleared once the list is done.
    lkFiyatTip->List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"))
        .Around([alis] { LookupAlisSatis = alis ? QStringLiteral("A") : QStringLiteral("S"); },
                [] { LookupAlisSatis.clear(); });

    connect(edtBelgeTarihi, &QAbstractSpinBox::editingFinished, this,
            [this] { Guarded([this] { DateStep(TDateSource::BelgeTarihi); }); });
    connect(edtVadeTarihi, &QAbstractSpinBox::editingFinished, this,
            [this] { Guarded([this] { DateStep(TDateSource::VadeTarihi); }); });
    connect(edtVadeGunu, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { DateStep(TDateSource::VadeGunu); }); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so code that
    // presets the payment type does not start an agreement lookup.
    connect(cbxOdemeTuru, &QComboBox::activated, this,
            [this] { Guarded([this] { DateStep(TDateSource::OdemeTuru); }); });
}

// ---------------------------------------------------------------------------
// The account

void TfrmFaturaKayit::ColorCariTextBoxes(const QString &CariID) {
    MarkEInvoiceAccount(Connection(), CariID, *edtCariKodu, *edtCariAdi);
}

void TfrmFaturaKayit::edtCariIDChange() {
    ColorCariTextBoxes(edtCariID->text());
}

void TfrmFaturaKayit::edtCariKoduButtonClick() {
    lkCari->Open();
}

// Fills the header from an account row. The row supplies names, tax data, picture and price type,
// but the ID is read from edtCariID further down, so the caller must have set that field first.
// AWithSalesman tells whether the row's own salesman is taken too.
void TfrmFaturaKayit::TakeCari(const TDataSet &ARow, bool AWithSalesman) {
    edtCariAdi->setText(TextOf(ARow, QStringLiteral("CARIADI")));
    edtVergiD->setText(TextOf(ARow, QStringLiteral("VERGIDAIRESI")));
    edtVergiNo->setText(TextOf(ARow, QStringLiteral("VERGINO")));
    // Cleared before the test, or an account without a picture file would keep showing the
    // previous account's picture.
    imgCari->clear();
    if (const QString picture = TextOf(ARow, QStringLiteral("RESIM")).trimmed();
        !picture.isEmpty() && QFile::exists(picture))
        imgCari->setPixmap(QPixmap(picture));
    const bool alis = fHareketTipID == 1 || fHareketTipID == 3;
    const QString fiyatTipID =
        IdText(ARow, alis ? QStringLiteral("ALISFIYATID") : QStringLiteral("SATISFIYATID"));
    // The name is written only together with an ID. An account without a price type empties both
    // fields, so no name is left standing over an empty ID.
    edtFiyatTipID->setText(fiyatTipID);
    edtFiyatTipi->setText(fiyatTipID.isEmpty()
                              ? QString()
                              : TextOf(ARow, alis ? QStringLiteral("ALISFIYATTIPI")
                                                  : QStringLiteral("SATISFIYATTIPI")));
    if (AWithSalesman) {
        edtPlasiyerID->setText(IdText(ARow, QStringLiteral("PLASIYERID")));
        edtPlasiyer->setText(edtPlasiyerID->text().isEmpty()
                                 ? QString()
                                 : TextOf(ARow, QStringLiteral("PLASIYERADI")));
    }
    const QString cariID = Trimmed(edtCariID);

    TakeFirstAddress(Connection(), cariID.toLongLong(), *edtCariAdresID, *edtCariAdres);
    // The contact belonged to the previous account and no default is looked up for the new one, so
    // both its fields are emptied.
    edtCariYetkili->clear();
    edtCariYetkiliID->clear();

    // The list's own salesman gives way to the one assigned; a typed code
    // keeps the account's own when it has one.
    if (AWithSalesman || Trimmed(edtPlasiyerID).isEmpty()) {
        // edtCariKoduTyped empties the salesman before it calls TakeCari, so a typed code gets
        // here and takes the assigned one. The quick sale puts its salesman back before taking the
        // default customer, so there a filled ID skips this step.
        TakeAssignedSalesman(Connection(), cariID.toLongLong(), *edtPlasiyerID, *edtPlasiyer);
    }
}

// Resolves a typed code to an account. An unknown code returns quietly and leaves the ID and the
// other fields as they were. The flag is reset first, so a second Return on the same text does not
// search again.
void TfrmFaturaKayit::edtCariKoduTyped() {
    edtCariKodu->setModified(false);
    const std::optional<TDataSet> cari = CariOfTypedCode(Connection(), edtCariKodu->text());
    if (!cari)
        return;
    const QString id = IdText(*cari, QStringLiteral("ID"));
    // The same account typed again changes nothing. Going on would overwrite an address, contact
    // or salesman the user has since picked for it.
    if (id == Trimmed(edtCariID))
        return;
    // The ID goes in before TakeCari, which reads it back from the field to find the address and
    // the salesman.
    edtCariID->setText(id);
    edtCariKodu->setText(cari->FieldByName(QStringLiteral("CARIKODU")).AsString());
    edtPlasiyerID->clear();
    edtPlasiyer->clear();
    TakeCari(*cari, false);
    DateStep(TDateSource::Cari);
}

void TfrmFaturaKayit::edtCariKoduExit() {
    // The duplicate check needs both the document code and the account, so with either one empty
    // there is nothing to ask yet.
    if (Trimmed(edtBelgeKodu).isEmpty() || Trimmed(edtCariID).isEmpty())
        return;
    BelgeKoduExistCheck();
    DateStep(TDateSource::Cari);
}

// ---------------------------------------------------------------------------
// The document code

void TfrmFaturaKayit::edtBelgeKoduButtonClick() {
    // The list takes its kind from this shared variable, so it has to be set before ChooseFatura
    // opens the list.
    ListHareketTipID = fHareketTipID;
    ChooseFatura(this, &Connection(), edtID);
}

// Asks the database whether the code is already taken for this account, for kinds 1 and 4 only.
// The procedure has no result that is read here: it objects by raising an error, whose text
// becomes the warning. The check does not throw for that, so callers carry on afterwards.
void TfrmFaturaKayit::BelgeKoduExistCheck() {
    if (fHareketTipID != 1 && fHareketTipID != 4)
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_EXIST;1"));
    sp.Parameters.Refresh();
    // A stored invoice passes its own ID along. A new one has none, and the parameter stays as
    // Refresh left it.
    if (!Trimmed(edtID).isEmpty())
        sp.ParamByName(QStringLiteral("@ID")) = Trimmed(edtID);
    sp.ParamByName(QStringLiteral("@BELGEKODU")) = Trimmed(edtBelgeKodu);
    sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = fHareketTipID;
    sp.ParamByName(QStringLiteral("@CARIID")) = Trimmed(edtCariID);
    try {
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtWarning);
        edtBelgeKodu->setFocus();
    }
}

void TfrmFaturaKayit::edtBelgeKoduExit() {
    const QString kod = Trimmed(edtBelgeKodu);
    if (kod.isEmpty())
        return;
    // A stored invoice is only checked, and only once it has an account. The search for another
    // invoice below is meant for new ones, since choosing from that list would replace the
    // document on the screen.
    if (!Trimmed(edtID).isEmpty()) {
        if (!Trimmed(edtCariID).isEmpty())
            BelgeKoduExistCheck();
        return;
    }
    // A new invoice whose code another of its kind carries: the user may want
    // that one; the list shows it.
    if (FaturaOfCode(Connection(), kod, fHareketTipID) == 0)
        return;
    ListHareketTipID = fHareketTipID;
    ChooseFatura(this, &Connection(), edtID, kod);
}

// ---------------------------------------------------------------------------
// The warehouse

bool TfrmFaturaKayit::DepoDegisebilir() {
    // There are two reasons to refuse: the document came from a request, or it was made by
    // converting other documents. Each shows its own message and returns the focus. Both the list
    // and the typed name ask here first.
    if (!Trimmed(edtTalepID).isEmpty()) {
        RefuseAt(QStringLiteral("Talepten Gelen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"),
                 edtDepoAdi);
        return false;
    }
    if (!fDonusumRec.fDonusumList.isEmpty()) {
        RefuseAt(QStringLiteral("Dönüştürülen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"),
                 edtDepoAdi);
        return false;
    }
    return true;
}

// Tests whether the stocks on the lines may go with the new warehouse. The caller must have filled
// fDepoOncekiID and fDepoOncekiAdi, because a refusal restores the header from them. An empty or
// unchanged ID passes without asking the database.
bool TfrmFaturaKayit::DepoKontrol(const QString &AYeniDepoID) {
    if (AYeniDepoID.isEmpty() || AYeniDepoID == fDepoOncekiID)
        return true;
    const auto putBack = [this] {
        edtDepoID->setText(fDepoOncekiID);
        edtDepoAdi->setText(fDepoOncekiAdi);
        fDepoReddedildi = true;
    };
    try {
        if (LineStocksPassBranchCheck(Connection(), *grdMain, colStokID, AYeniDepoID,
                                      {QStringLiteral("1")}))
            return true;
    } catch (...) {
        // A check that could not run let nothing through either.
        putBack();
        // The same exception goes on to the caller once the old warehouse is back, so the error is
        // still reported and the header is not left on an unchecked warehouse.
        throw;
    }
    putBack();
    return false;
}

// Loads the warehouse by ID (the false; true would search by name). TakeDepoRow fills the
// warehouse and the cost centre, and what it returns is passed to ResolveFiyatTip. An ID without a
// row changes nothing.
void TfrmFaturaKayit::TakeDepo(const QString &ADepoID) {
    if (const std::optional<TDataSet> row = DepoRow(Connection(), ADepoID, false))
        ResolveFiyatTip(
            TakeDepoRow(*row, *edtDepoID, *edtDepoAdi, *edtMasrafID, *edtMasrafMerkezi));
}

void TfrmFaturaKayit::edtDepoAdiButtonClick() {
    lkDepo->Open();
}

void TfrmFaturaKayit::edtDepoAdiTyped() {
    edtDepoAdi->setModified(false);
    // The typed text has overwritten the old name, so it is read again from the database through
    // the ID, which typing does not touch. Without an ID the name becomes empty.
    const auto putBack = [this] {
        const std::optional<TDataSet> row = Trimmed(edtDepoID).isEmpty()
                                                ? std::nullopt
                                                : DepoRow(Connection(), Trimmed(edtDepoID), false);
        edtDepoAdi->setText(row ? TextOf(*row, QStringLiteral("DEPOADI")) : QString());
    };
    if (!DepoDegisebilir()) {
        putBack();
        return;
    }
    if (edtDepoAdi->text().trimmed().isEmpty())
        return;
    const std::optional<TDataSet> row = DepoRow(Connection(), edtDepoAdi->text(), true);
    if (!row) {
        ShowMessageForm(QStringLiteral("Depo Bulunamadı.!"), mtWarning);
        putBack();
        // Selecting the text lets the next attempt replace the restored name at once.
        edtDepoAdi->selectAll();
        edtDepoAdi->setFocus();
        return;
    }
    const QString id = IdText(*row, QStringLiteral("ID"));
    // Example: the header holds ID 3 and the user types the name of warehouse 5. 3 is remembered,
    // its name is put back, and DepoKontrol("5") decides. If it passes, TakeDepo writes 5 and the
    // lines follow; if not, the header already shows 3.
    fDepoOncekiID = Trimmed(edtDepoID);
    // The name typed stands until the check has passed.
    putBack();
    // Read after putBack, so this is the old warehouse's name and not the text just typed.
    fDepoOncekiAdi = edtDepoAdi->text();
    if (!DepoKontrol(id))
        return;
    TakeDepo(id);
    ApplyHeaderDepoToLines();
}

void TfrmFaturaKayit::ApplyHeaderDepoToLines() {
    // Row 0 holds the headings. Lines that have no warehouse yet are skipped and stay empty; the
    // others take the header's ID and name together.
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        if (grdMain->Cells(colDepoID, r).trimmed().isEmpty())
            continue;
        grdMain->SetCells(colDepoID, r, Trimmed(edtDepoID));
        grdMain->SetCells(colDepoAdi, r, edtDepoAdi->text());
    }
}

// ---------------------------------------------------------------------------
// The currency

void TfrmFaturaKayit::edtDovizAdiChosen() {
    // The rates' procedure answers every currency, one without any rate with
    // 0: that is no rate to price the lines with either.
    const std::optional<TDecimal> kur = GuncelKur(Trimmed(edtDovizID));
    // A default TDecimal is zero. When there is no usable rate the warning is shown and the rate
    // field keeps its earlier value.
    if (kur && *kur != TDecimal())
        edtDovizKuru->SetDecimal(*kur);
    else
        ShowMessageForm(QStringLiteral("Döviz Tanımları Yapılmamış.!"), mtWarning);
}

// ---------------------------------------------------------------------------
// The dates, the due days and the purchase agreement

void TfrmFaturaKayit::DateStep(TDateSource ASource) {
    // DateStep keeps the document date, the due date and the due days in agreement, and ASource
    // says which of them was just entered. The document date is settled first because both
    // calculations start from it.
    if (edtBelgeTarihi->IsEmpty() || !edtBelgeTarihi->Date().isValid())
        edtBelgeTarihi->SetDate(QDate::currentDate());
    if (ASource == TDateSource::VadeGunu) {
        // The days are the input here: 10 March with 30 days gives 9 April. A fraction is rounded
        // to whole days.
        edtVadeTarihi->SetDate(
            edtBelgeTarihi->Date().addDays(qRound64(edtVadeGunu->Decimal().ToDouble())));
        // Returning here also keeps the agreement lookup from calling itself, since it sets its
        // own days through this branch.
        return;
    }
    if (edtVadeTarihi->IsEmpty() || !edtVadeTarihi->Date().isValid())
        edtVadeTarihi->SetDate(QDate::currentDate());
    // For the other sources the days are derived from the two dates: 10 March to 9 April gives 30.
    // A due date before the document date gives a negative number.
    edtVadeGunu->SetDecimal(TDecimal(edtBelgeTarihi->Date().daysTo(edtVadeTarihi->Date())));
    // A due date entered by hand must stand. The agreement lookup would write its own days and
    // move the date again.
    if (ASource != TDateSource::VadeTarihi)
        SatinalmaAnlasmaKontrol();
}

// Applies discounts and due days from the account's purchase agreement, or from the account itself
// when there is none. A stored invoice is left alone, so opening or stepping through one does not
// change its discounts.
void TfrmFaturaKayit::SatinalmaAnlasmaKontrol() {
    if (fHareketTipID < 1 || fHareketTipID > 4 || Trimmed(edtCariID).isEmpty() ||
        !Trimmed(edtID).isEmpty())
        return;
    TNumberEdit *const isk[3] = {edtFatIsk1, edtFatIsk2, edtFatIsk3};
    // The discounts as they were, kept to find out at the end whether the lines have to be
    // calculated again.
    const std::array<TDecimal, 3> onceki{isk[0]->Decimal(), isk[1]->Decimal(), isk[2]->Decimal()};
    const bool vadeli = cbxOdemeTuru->currentIndex() == 1;
    // Writes the three discounts and the days, then lets DateStep move the due date to match. The
    // VadeGunu source returns before the agreement lookup, so this does not loop.
    const auto take = [&](const std::array<TDecimal, 3> &AIsk, int AVade) {
        for (int i = 0; i < 3; ++i)
            isk[i]->SetDecimal(AIsk[size_t(i)]);
        edtVadeGunu->SetDecimal(TDecimal(AVade));
        DateStep(TDateSource::VadeGunu);
    };

    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_SATINALMA_ANLASMA_MAIN_KONTROL;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@CARIID")) = Trimmed(edtCariID);
    // Midnight is given as the time so that the procedure receives the bare document date.
    sp.ParamByName(QStringLiteral("@BELGETARIHI")) = QDateTime(edtBelgeTarihi->Date(), QTime(0, 0));
    sp.ParamByName(QStringLiteral("@ISVADELI")) = vadeli;
    sp.Open();
    // The number of rows decides: one agreement is taken as it is, none falls back to the
    // account's own discount, and with several the user picks one through AnlasmaSecici.
    const TDataSet rows = sp.Data();
    if (rows.RecordCount() == 1) {
        take({rows.FieldByName(QStringLiteral("ISKONTO1")).AsDecimal(),
              rows.FieldByName(QStringLiteral("ISKONTO2")).AsDecimal(),
              rows.FieldByName(QStringLiteral("ISKONTO3")).AsDecimal()},
             rows.FieldByName(QStringLiteral("VADE")).AsInteger());
    } else if (rows.RecordCount() == 0) {
        // The account's INDIRIM becomes the first discount and the other two become zero. With 0
        // days the due date falls on the document date. An account that is not found gives zero
        // for all three.
        TStoredProc cari(&Connection());
        cari.SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
        cari.Parameters.Refresh();
        cari.ParamByName(QStringLiteral("@ID")) = Trimmed(edtCariID);
        cari.Open();
        take({cari.Eof() ? TDecimal() : cari.FieldByName(QStringLiteral("INDIRIM")).AsDecimal(),
              TDecimal(), TDecimal()},
             0);
    } else if (AnlasmaSecici) {
        // A selector closed without a choice returns no value, and the discounts and the days stay
        // as they were.
        if (const std::optional<TAnlasmaSecimi> chosen =
                AnlasmaSecici(this, &Connection(), Trimmed(edtCariID).toLongLong(),
                              edtBelgeTarihi->Date(), vadeli ? 1 : 0))
            take(chosen->Isk, chosen->Vade);
    }
    // Recalculates the lines once at most, and only for a real change. Going from 5, 0, 0 to 5, 3,
    // 0 differs at the second discount, recalculates there and stops.
    for (int i = 0; i < 3; ++i)
        if (isk[i]->Decimal() != onceki[size_t(i)]) {
            ReCalculateAllRow();
            break;
        }
}
