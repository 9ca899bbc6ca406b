// The header entry of the invoice form: the refusals, the account by list
// and by code, the warehouse by name, the currency and the purchase
// agreement.
#include "accounts/db/DepoDatabase.h"
#include "core/db/Schema.h"
#include "core/hooks/Reads.h"
#include "core/widgets/DateEdit.h"
#include "documents/DocumentListValues.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/documents/FaturaFormFixture.h"
#include "tests/stock/ListChoose.h"

#include <QScopeGuard>
#include <functional>

namespace {
using F = TfrmFaturaKayit;

class FaturaHeader : public FaturaFormDb {
protected:
    void TearDown() override {
        Hooks().Finance.PickCurrency = {};
        F::AnlasmaSecici = {};
        FaturaFormDb::TearDown();
    }
    qint64 AddAnlasma(const char *AKod, bool AVadeli, const char *AIsk1, int AVade) {
        const QDate today = QDate::currentDate();
        return CallProc(*conn, "SP_SATINALMA_ANLASMA_MAIN_INSERT;1",
                        {{"@BELGEKODU", AKod},
                         {"@BELGETARIHI", QDateTime(today.addDays(-10), QTime(0, 0))},
                         {"@CARIID", cari},
                         {"@BASLANGICTARIHI", QDateTime(today.addDays(-10), QTime(0, 0))},
                         {"@BITISTARIHI", QDateTime(today.addDays(10), QTime(0, 0))},
                         {"@ISVADELI", AVadeli},
                         {"@ISKONTO1", Dec(AIsk1)},
                         {"@ISKONTO2", Dec("2.5")},
                         {"@VADE", AVade},
                         {"@ANLASMATIPI", 0}});
    }
    // The account typed as the user types it, with Enter.
    void TypeCari(F &AForm, const QString &AKod) {
        AForm.edtCariKodu->setText(AKod);
        AForm.edtCariKodu->setModified(true);
        AForm.edtCariKoduTyped();
    }
    // One line of two pieces at 100 and 8 % VAT, computed.
    void AddLine(F &AForm) {
        const std::vector<std::pair<int, const char *>> cells = {
            {F::colStokID, "0"},  {F::colStokKodu, "S001"}, {F::colMiktar, "2"},
            {F::colFiyat, "100"}, {F::colKDV, "8"},         {F::colBirimCarpan, "1"}};
        for (const auto &[col, text] : cells)
            AForm.grdMain->SetCells(
                col, 1, col == F::colStokID ? QString::number(parca) : QString::fromUtf8(text));
        AForm.CalculateRow(1, true);
    }
};

// Every refusal of the header, in the program's words, with nothing opened.
TEST_P(FaturaHeader, TheHeaderRefusesInTheProgramsWords) {
    struct TCase {
        const char *Name;
        std::function<void(F &)> Setup;
        std::function<void(F &)> Act;
        const char *Message;
    };
    const TCase cases[] = {
        {"account of a request", [](F &f) { f.edtTalepID->setText("3"); },
         [](F &f) { f.lkCari->Open(); },
         "Talepten Gelen Belgeler Üzerinde Cari Bilgisi Değiştirilemez.!"},
        {"address without account", [](F &) {}, [](F &f) { f.lkCariAdres->Open(); },
         "Cari Seçimi Yapılmamış.!"},
        {"contact without account", [](F &) {}, [](F &f) { f.lkCariYetkili->Open(); },
         "Cari Seçimi Yapılmamış.!"},
        {"warehouse of a request", [](F &f) { f.edtTalepID->setText("3"); },
         [](F &f) { f.lkDepo->Open(); },
         "Talepten Gelen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"},
        {"warehouse of a conversion",
         [](F &f) { FillDonusumRec(f.fDonusumRec, QStringLiteral("SF"), QStringLiteral("4,5")); },
         [](F &f) { f.lkDepo->Open(); },
         "Dönüştürülen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"},
        {"typed warehouse of a conversion",
         [](F &f) { FillDonusumRec(f.fDonusumRec, QStringLiteral("SF"), QStringLiteral("4")); },
         [](F &f) {
             f.edtDepoAdi->setText("MERKEZ DEPO");
             f.edtDepoAdi->setModified(true);
             f.edtDepoAdiTyped();
         },
         "Dönüştürülen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"},
        {"unknown warehouse", [](F &) {},
         [](F &f) {
             f.edtDepoAdi->setText("YOK BÖYLE DEPO");
             f.edtDepoAdi->setModified(true);
             f.edtDepoAdiTyped();
         },
         "Depo Bulunamadı.!"},
        {"currency without rates",
         [this](F &) {
             const qint64 eur = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                                         {{"@DOVIZKODU", "EUR"}, {"@DOVIZADI", "EURO"}});
             Hooks().Finance.PickCurrency = [eur](QWidget *, TConnection *) {
                 return std::optional<TLookupChoice>(
                     TLookupChoice{QString::number(eur), QStringLiteral("EURO"), {}});
             };
         },
         [](F &f) {
             f.edtDovizKuru->SetDecimal(DecimalOf("3"));
             f.lkDoviz->Open();
             EXPECT_EQ(f.edtDovizKuru->Decimal(), DecimalOf("3")) << "the rate stays";
         },
         "Döviz Tanımları Yapılmamış.!"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = Open();
        c.Setup(form);
        prompt.Scripted().ClearCalls();
        c.Act(form);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
        EXPECT_EQ(prompt.Scripted().LastMessageType(), std::optional<TMessageType>(mtWarning));
        EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
        // The refusals leave the header as it was.
        EXPECT_EQ(form.edtCariID->text(), QString());
        EXPECT_EQ(form.edtDepoID->text(), QString());
        EXPECT_EQ(form.edtDepoAdi->text(), QString());
    }
}

// The account by its code: its name, tax data, first address and an empty
// contact; an unknown code and the same account change nothing.
TEST_P(FaturaHeader, AnAccountTypedByCodeFillsTheHeader) {
    conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET VERGIDAIRESI = ?, VERGINO = ?, "
                               "ALISFIYATID = ? WHERE ID = ?"),
                {QStringLiteral("KADIKÖY"), QStringLiteral("1234567890"), alisFiyat, cari});
    F &form = Open();
    form.edtCariYetkili->setText(QStringLiteral("ESKİ YETKİLİ"));
    form.edtCariYetkiliID->setText(QStringLiteral("99"));
    TypeCari(form, QStringLiteral("C001"));
    EXPECT_EQ(form.edtCariID->text().toLongLong(), cari);
    EXPECT_EQ(form.edtCariAdi->text(), QStringLiteral("ÖRNEK GIDA LTD."));
    EXPECT_EQ(form.edtVergiD->text(), QStringLiteral("KADIKÖY"));
    EXPECT_EQ(form.edtVergiNo->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(form.edtCariAdresID->text().toLongLong(), adres);
    EXPECT_EQ(form.edtCariAdres->text(), QStringLiteral("Atatürk Cad. 5"));
    EXPECT_EQ(form.edtCariYetkiliID->text(), QString());
    EXPECT_EQ(form.edtCariYetkili->text(), QString());
    EXPECT_EQ(form.edtFiyatTipID->text().toLongLong(), alisFiyat);
    EXPECT_EQ(form.edtFiyatTipi->text(), QStringLiteral("ALIŞ"));

    TypeCari(form, QStringLiteral("YOK"));
    EXPECT_EQ(form.edtCariID->text().toLongLong(), cari);
    form.edtCariAdres->clear();
    TypeCari(form, QStringLiteral("C001"));
    EXPECT_EQ(form.edtCariAdres->text(), QString()) << "the same account is not taken again";
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

// The account from its list: an account without an address leaves the
// address empty.
TEST_P(FaturaHeader, AnAccountChosenFromTheListWithoutAnAddressLeavesItEmpty) {
    F &form = Open();
    form.edtCariAdres->setText(QStringLiteral("ESKİ"));
    form.edtCariAdresID->setText(QString::number(adres));
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "CARIKODU", "C002"); });
    ASSERT_TRUE(form.lkCari->Open());
    EXPECT_EQ(form.edtCariID->text().toLongLong(), cari2);
    EXPECT_EQ(form.edtCariKodu->text(), QStringLiteral("C002"));
    EXPECT_EQ(form.edtCariAdi->text(), QStringLiteral("İKİNCİ CARİ"));
    EXPECT_EQ(form.edtCariAdresID->text(), QString());
    EXPECT_EQ(form.edtCariAdres->text(), QString());
}

// The warehouse typed by name: its cost centre and the lines' warehouse.
TEST_P(FaturaHeader, AWarehouseTypedByNameIsTakenWithItsCostCentreIntoEveryLine) {
    const qint64 yanMasraf = CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1",
                                      {{"@ACIKLAMA", "YAN MERKEZ"}, {"@SUBEID", sube}});
    const qint64 yan = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}});
    conn->Write(QStringLiteral("UPDATE TBL_DEPO_MAIN SET MASRAFMERKEZIID = ? WHERE ID = ?"),
                {yanMasraf, yan});
    F &form = Open();
    form.edtDepoID->setText(QString::number(depo));
    form.edtDepoAdi->setText(QStringLiteral("MERKEZ DEPO"));
    form.grdMain->SetCells(F::colStokKodu, 1, QStringLiteral("S001"));
    form.grdMain->SetCells(F::colDepoID, 1, QString::number(depo));
    form.grdMain->SetCells(F::colDepoAdi, 1, QStringLiteral("MERKEZ DEPO"));
    form.edtDepoAdi->setText(QStringLiteral("YAN DEPO"));
    form.edtDepoAdi->setModified(true);
    form.edtDepoAdiTyped();
    EXPECT_EQ(form.edtDepoID->text().toLongLong(), yan);
    EXPECT_EQ(form.edtDepoAdi->text(), QStringLiteral("YAN DEPO"));
    EXPECT_EQ(form.edtMasrafID->text().toLongLong(), yanMasraf);
    EXPECT_EQ(form.edtMasrafMerkezi->text(), QStringLiteral("YAN MERKEZ"));
    EXPECT_EQ(form.grdMain->Cells(F::colDepoID, 1).toLongLong(), yan);
    EXPECT_EQ(form.grdMain->Cells(F::colDepoAdi, 1), QStringLiteral("YAN DEPO"));
    // A line without a warehouse is left as it is.
    EXPECT_EQ(form.grdMain->Cells(F::colDepoID, 2), QString());
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().LastMessage().toStdString();
}

// The currency chosen: its current rate of the kind's side.
TEST_P(FaturaHeader, TheChosenCurrencyTakesItsCurrentRateOfTheKindsSide) {
    Hooks().Finance.PickCurrency = [this](QWidget *, TConnection *) {
        return std::optional<TLookupChoice>(
            TLookupChoice{QString::number(usd), QStringLiteral("AMERİKAN DOLARI"), {}});
    };
    for (const auto &[tip, kur] : {std::pair{1, "32.401"}, std::pair{3, "32.401"},
                                   std::pair{2, "32.563"}, std::pair{4, "32.563"}}) {
        SCOPED_TRACE(tip);
        F &form = Open(tip);
        ASSERT_TRUE(form.lkDoviz->Open());
        EXPECT_EQ(form.edtDovizID->text().toLongLong(), usd);
        EXPECT_EQ(form.edtDovizAdi->text(), QStringLiteral("AMERİKAN DOLARI"));
        EXPECT_EQ(form.edtDovizKuru->Decimal(), DecimalOf(kur));
    }
}

// The purchase agreement of a new invoice: none (the account's discount),
// one (its discounts and due days), several (the list's choice); the lines
// are recomputed when the discounts change.
TEST_P(FaturaHeader, ThePurchaseAgreementGivesTheInvoiceDiscountsAndDueDays) {
    conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET INDIRIM = ? WHERE ID = ?"),
                {Dec("5"), cari});
    const QDate today = QDate::currentDate();
    {
        SCOPED_TRACE("none");
        F &form = Open();
        AddLine(form);
        EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("216"));
        form.edtVadeGunu->SetDecimal(TDecimal(12));
        TypeCari(form, QStringLiteral("C001"));
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("5"));
        EXPECT_EQ(form.edtFatIsk2->Decimal(), TDecimal());
        EXPECT_EQ(form.edtVadeGunu->Decimal(), TDecimal());
        EXPECT_EQ(form.edtVadeTarihi->Date(), today);
        // 200 less 5 % = 190, with 8 % VAT 205.20.
        EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("205.2"));
    }
    AddAnlasma("A1", true, "10", 30);
    {
        SCOPED_TRACE("one");
        F &form = Open();
        AddLine(form);
        TypeCari(form, QStringLiteral("C001"));
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("10"));
        EXPECT_EQ(form.edtFatIsk2->Decimal(), DecimalOf("2.5"));
        EXPECT_EQ(form.edtVadeGunu->Decimal(), TDecimal(30));
        EXPECT_EQ(form.edtVadeTarihi->Date(), today.addDays(30));
        // 200 - 10 % = 180, - 2.5 % = 175.50, + 8 % = 189.54.
        EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("189.54"));
        // Cash: the credit agreement is not in force for it.
        form.cbxOdemeTuru->setCurrentIndex(0);
        form.DateStep(F::TDateSource::OdemeTuru);
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("5"));
        // A saved invoice keeps its discounts.
        form.edtID->blockSignals(true);
        form.edtID->setText(QStringLiteral("1"));
        form.edtID->blockSignals(false);
        form.cbxOdemeTuru->setCurrentIndex(1);
        form.DateStep(F::TDateSource::OdemeTuru);
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("5"));
    }
    AddAnlasma("A2", true, "7", 45);
    {
        SCOPED_TRACE("several");
        std::vector<QString> asked;
        std::optional<F::TAnlasmaSecimi> answer =
            F::TAnlasmaSecimi{{DecimalOf("7"), DecimalOf("1"), TDecimal()}, 45};
        F::AnlasmaSecici = [&](QWidget *, TConnection *, qint64 ACari, const QDate &ADate,
                               int AIsVadeli) {
            asked.push_back(
                QStringLiteral("%1 %2 %3").arg(ACari == cari).arg(ADate == today).arg(AIsVadeli));
            return answer;
        };
        F &form = Open();
        TypeCari(form, QStringLiteral("C001"));
        EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("1 1 1")});
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("7"));
        EXPECT_EQ(form.edtFatIsk2->Decimal(), DecimalOf("1"));
        EXPECT_EQ(form.edtVadeTarihi->Date(), today.addDays(45));
        // Cancelled: nothing changes.
        answer.reset();
        form.DateStep(F::TDateSource::BelgeTarihi);
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("7"));
        EXPECT_EQ(form.edtVadeGunu->Decimal(), TDecimal(45));
    }
}

// The date step: a due date before the document date gives negative days;
// the due days give the due date.
TEST_P(FaturaHeader, TheDueDaysFollowTheDatesAndTheDatesTheDueDays) {
    F &form = Open(36);
    form.edtBelgeTarihi->SetDate(QDate(2026, 3, 10));
    form.edtVadeTarihi->SetDate(QDate(2026, 3, 1));
    form.DateStep(F::TDateSource::VadeTarihi);
    EXPECT_EQ(form.edtVadeGunu->Decimal(), TDecimal(-9));
    form.edtVadeGunu->SetDecimal(TDecimal(20));
    form.DateStep(F::TDateSource::VadeGunu);
    EXPECT_EQ(form.edtVadeTarihi->Date(), QDate(2026, 3, 30));
}

// Leaving the code or the account of a purchase invoice whose code another
// invoice of the account carries: the procedure's text as a warning, the
// focus back on the code; other kinds and other accounts are not asked.
TEST_P(FaturaHeader, ACodeAnotherInvoiceOfTheAccountCarriesIsWarnedOf) {
    InsertHeader(*conn, QStringLiteral("F-7"), 1, cari);
    // A sales invoice is not asked: it would be refused here.
    InsertHeader(*conn, QStringLiteral("F-7"), 2, cari);
    for (const auto &[tip, hesap, warned] :
         {std::tuple{1, cari, true}, std::tuple{4, cari, false}, std::tuple{1, cari2, false},
          std::tuple{2, cari, false}}) {
        SCOPED_TRACE(testing::Message() << tip << " " << (hesap == cari));
        F &form = Open(tip);
        form.edtCariID->setText(QString::number(hesap));
        form.edtBelgeKodu->setText(QStringLiteral(" F-7 "));
        prompt.Scripted().ClearCalls();
        form.edtCariKoduExit();
        if (warned) {
            EXPECT_TRUE(prompt.Scripted().LastMessage().contains(QStringLiteral("F-7")))
                << prompt.Scripted().LastMessage().toStdString();
            EXPECT_EQ(prompt.Scripted().LastMessageType(), std::optional<TMessageType>(mtWarning));
        } else {
            EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
                << prompt.Scripted().LastMessage().toStdString();
        }
        // The code stays for the save's own checks.
        EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral(" F-7 "));
    }
}

// The salesman: the account's assigned one by list and by code; the list
// empties one typed before for an account without any.
TEST_P(FaturaHeader, TheAccountBringsItsAssignedSalesman) {
    const qint64 ayse = CallProc(*conn, "SP_PLASIYER_MAIN_INSERT;1",
                                 {{"@PLASIYERKODU", "P7"}, {"@PLASIYERADI", "AYŞE"}});
    const qint64 fatma = CallProc(*conn, "SP_PLASIYER_MAIN_INSERT;1",
                                  {{"@PLASIYERKODU", "P8"}, {"@PLASIYERADI", "FATMA"}});
    CallProc(*conn, "SP_PLASIYER_CARI_INSERT;1", {{"@PLASIYERID", ayse}, {"@CARIID", cari}});
    F &form = Open();
    TypeCari(form, QStringLiteral("C001"));
    EXPECT_EQ(form.edtPlasiyerID->text().toLongLong(), ayse);
    EXPECT_EQ(form.edtPlasiyer->text(), QStringLiteral("AYŞE"));

    form.edtPlasiyerID->setText(QString::number(fatma));
    form.edtPlasiyer->setText(QStringLiteral("FATMA"));
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "CARIKODU", "C002"); });
    ASSERT_TRUE(form.lkCari->Open());
    EXPECT_EQ(form.edtPlasiyerID->text(), QString());
    EXPECT_EQ(form.edtPlasiyer->text(), QString());
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "CARIKODU", "C001"); });
    ASSERT_TRUE(form.lkCari->Open());
    EXPECT_EQ(form.edtPlasiyer->text(), QStringLiteral("AYŞE"));
}

// The lists' filters: set while the list is open and reset after it, the
// invoice list's movement type left set; a cancelled warehouse list still
// gives every line with a warehouse the header's.
TEST_P(FaturaHeader, TheListsGetTheirFiltersAndACancelledWarehouseListStillSetsTheLines) {
    ListHareketTipID = 0;
    F &form = Open(3);
    form.edtCariID->setText(QString::number(cari));
    std::vector<QString> seen;
    const auto record = [&seen](QDialog &) {
        seen.push_back(QStringLiteral("%1 %2").arg(LookupCariID).arg(LookupAlisSatis));
        return int(QDialog::Rejected);
    };
    for (int i = 0; i < 4; ++i)
        prompt.Scripted().AnswerModal(record);
    form.lkCariAdres->Open();
    form.lkCariYetkili->Open();
    form.lkFiyatTip->Open();
    form.edtDepoID->setText(QString::number(depo));
    form.edtDepoAdi->setText(QStringLiteral("MERKEZ DEPO"));
    form.grdMain->SetCells(F::colStokKodu, 1, QStringLiteral("S001"));
    form.grdMain->SetCells(F::colDepoID, 1, QStringLiteral("999"));
    form.grdMain->SetCells(F::colDepoAdi, 1, QStringLiteral("ESKİ"));
    form.lkDepo->Open();
    const QString cariText = QString::number(cari);
    EXPECT_EQ(seen, (std::vector<QString>{cariText + " ", cariText + " ", "0 A", "0 "}));
    EXPECT_EQ(LookupCariID, 0);
    EXPECT_EQ(LookupAlisSatis, QString());
    EXPECT_EQ(form.grdMain->Cells(F::colDepoID, 1).toLongLong(), depo);
    EXPECT_EQ(form.grdMain->Cells(F::colDepoAdi, 1), QStringLiteral("MERKEZ DEPO"));
    // The code button opens the invoice list of the form's type.
    QString opened;
    prompt.Scripted().AnswerModal([&opened](QDialog &d) {
        opened = d.objectName();
        return int(QDialog::Rejected);
    });
    form.edtBelgeKoduButtonClick();
    EXPECT_EQ(opened, QStringLiteral("frmlstFatura"));
    EXPECT_EQ(ListHareketTipID, 3);
    ListHareketTipID = 0;
}

// A warehouse whose branch does not suit a line's stock is refused by the
// branch stock check: the previous warehouse stays, the lines keep theirs.
TEST_P(FaturaHeader, AWarehouseTheLinesStocksDoNotSuitIsRefused) {
    // The accounts folder answers the check, as its hooks do in the program.
    ReadHooks().BranchStockMismatches = SubeStokUyumsuzlari;
    const auto reset = qScopeGuard([] { ReadHooks().BranchStockMismatches = nullptr; });
    const qint64 yan = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}});
    const qint64 pasif =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                 {{"@STOKKODU", "S009"}, {"@STOKADI", "PASİF ÜRÜN"}, {"@BIRIMID", adet}});
    // Not active in the branch of the warehouses.
    TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_SUBE_STOK"),
                        {{"STOKID", pasif}, {"SUBEID", sube}, {"AKTIF", false}});
    F &form = Open();
    form.edtDepoID->setText(QString::number(depo));
    form.edtDepoAdi->setText(QStringLiteral("MERKEZ DEPO"));
    for (const auto &[row, stok] : {std::pair{1, tartili}, std::pair{2, pasif}}) {
        form.grdMain->SetCells(F::colStokKodu, row, QStringLiteral("S%1").arg(row));
        form.grdMain->SetCells(F::colStokID, row, QString::number(stok));
        form.grdMain->SetCells(F::colDepoID, row, QString::number(depo));
    }
    form.edtDepoAdi->setText(QStringLiteral("YAN DEPO"));
    form.edtDepoAdi->setModified(true);
    form.edtDepoAdiTyped();
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains(QStringLiteral("Aktiflik")))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(form.edtDepoID->text().toLongLong(), depo);
    EXPECT_EQ(form.edtDepoAdi->text(), QStringLiteral("MERKEZ DEPO"));
    EXPECT_EQ(form.grdMain->Cells(F::colDepoID, 2).toLongLong(), depo);

    // Without the unsuitable line the warehouse changes, the lines with it.
    form.grdMain->SetCells(F::colStokID, 2, QString());
    form.edtDepoAdi->setText(QStringLiteral("YAN DEPO"));
    form.edtDepoAdi->setModified(true);
    form.edtDepoAdiTyped();
    EXPECT_EQ(form.edtDepoID->text().toLongLong(), yan);
    EXPECT_EQ(form.grdMain->Cells(F::colDepoID, 1).toLongLong(), yan);
}

// The header the form fills is the invoice the base saves: what the user
// entered comes back from the database.
TEST_P(FaturaHeader, TheFilledHeaderAndItsLineAreSaved) {
    conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                               "VALUES (?, ?, ?)"),
                {1, depo, tl});
    F &form = Open();
    form.edtBelgeKodu->setText(QStringLiteral("A-100"));
    TypeCari(form, QStringLiteral("C001"));
    AddLine(form);
    form.grdMain->SetCells(F::colBirimID, 1, QString::number(adet));
    form.grdMain->SetCells(F::colDovizID, 1, QString::number(tl));
    form.grdMain->SetCells(F::colDovizKuru, 1, QStringLiteral("1"));
    form.CalculateRow(1, true);
    // The account names no price type: picked as a user does; then the
    // checks' confirmation.
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const TDataSet saved = QueryToDataSet(
        *conn,
        QStringLiteral("SELECT CARIID, DEPOID, MASRAFMERKEZIID, CARIADRESID, TOPLAMTUTAR, "
                       "HAREKETTIPID FROM TBL_FATURA_MAIN WHERE BELGEKODU = ?"),
        {QStringLiteral("A-100")});
    ASSERT_EQ(saved.RecordCount(), 1);
    EXPECT_EQ(saved.FieldByName(QStringLiteral("CARIID")).AsLargeInt(), cari);
    EXPECT_EQ(saved.FieldByName(QStringLiteral("DEPOID")).AsLargeInt(), depo);
    EXPECT_EQ(saved.FieldByName(QStringLiteral("MASRAFMERKEZIID")).AsLargeInt(), masrafMerkezi);
    EXPECT_EQ(saved.FieldByName(QStringLiteral("CARIADRESID")).AsLargeInt(), adres);
    EXPECT_EQ(saved.FieldByName(QStringLiteral("HAREKETTIPID")).AsInteger(), 1);
    // 2 x 100 with 8 % VAT; the account has no discount of its own.
    EXPECT_EQ(saved.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal(), DecimalOf("216"));
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaHeader, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
