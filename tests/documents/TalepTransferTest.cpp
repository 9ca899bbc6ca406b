// Requests turned into invoices and purchase orders on their real forms:
// the purchase request's free goods and order terms with the price check,
// the sale request's kept prices and the tag that goes with the next new
// invoice, a request into a form that kept its document, the link that
// approves the request, and the purchase order's "Sipariş Talepleri".
#include "core/config/Settings.h"
#include "core/text/TextRoutines.h"
#include "tests/documents/DonusumFixture.h"
#include "tests/documents/SatinalmaFiyatSupport.h"

#include <QProgressBar>

namespace {
using F = TfrmFaturaKayit;

class TalepTransfer : public DonusumDb {
protected:
    static QString Id(qint64 AID) { return QString::number(AID); }
    template <typename TForm> static QString Cell(const TForm &AForm, int ACol, int ARow) {
        return AForm.grdMain->Cells(ACol, ARow);
    }
    qint64 FaturaTalep(const char *AKind, const QString &ASiparisIDs,
                       const std::vector<TValues> &ALines) {
        TValues header{{"@FATTYPE", AKind},
                       {"@CARIID", cari},
                       {"@DEPOID", depo},
                       {"@BELGEKODU", "FT-1"},
                       {"@ACIKLAMA", "talep"}};
        if (!ASiparisIDs.isEmpty())
            header.push_back({"@SIPARISIDS", ASiparisIDs});
        return Request("FATURA_TALEP", header, ALines);
    }
};

// A purchase request line of 10 with 2 free goods gives 8 before the line
// fill; the line from an order takes the order's price, discounts and free
// goods, the other keeps the stock's; FIYATFARKSIPARIS "1" keeps the
// order's price, any other value lets the price check of every line run.
TEST_P(TalepTransfer, APurchaseRequestTakesTheFreeGoodsAndTheOrdersTerms) {
    const qint64 o = SavedOrder(QStringLiteral("S-1"), {{parca, "20", "9"}});
    conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_DETAY SET ISKONTO1 = ? WHERE BELGEID = ?"),
                {Dec("4"), o});
    const qint64 talep = FaturaTalep("2", Id(o),
                                     {{{"@STOKID", parca},
                                       {"@FATURAMIKTARI", Dec("10")},
                                       {"@MALFAZISK", Dec("2")},
                                       {"@BIRIMID", adet},
                                       {"@BIRIMCARPAN", Dec("1")}},
                                      {{"@STOKID", tartili},
                                       {"@FATURAMIKTARI", Dec("5")},
                                       {"@MALFAZISK", Dec("0")},
                                       {"@BIRIMID", kg},
                                       {"@BIRIMCARPAN", Dec("1")}},
                                      {{"@STOKID", tartili},
                                       {"@FATURAMIKTARI", Dec("0")},
                                       {"@BIRIMID", kg},
                                       {"@BIRIMCARPAN", Dec("1")}}});
    AddSatinalmaFiyatListesi(*conn, cari, parca, "7", "7", {});
    struct TCase {
        const char *Setting, *Fiyat, *MalFazIsk, *Isk1;
    };
    // Without "1" the check of every line puts the agreed terms over the
    // order's (the agreement has no discounts).
    for (const auto &[setting, fiyat, malFazIsk, isk1] :
         {TCase{"1", "9", "2", "4"}, TCase{"", "7", "0", "0"}}) {
        SCOPED_TRACE(setting);
        SetSetting("FIYATFARKSIPARIS", QLatin1String(setting));
        auto &form = Open<TfrmFaturaKayitAlis>();
        form.SetTalepID(Id(talep));
        form.edtTalepID->setProperty("Tag", 2);
        EXPECT_EQ(form.TalepID(), Id(talep));
        EXPECT_EQ(form.edtTalepID->text(), Id(talep));
        EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("FT-1"));
        EXPECT_EQ(form.edtCariAdresID->text(), Id(adres));
        EXPECT_EQ(form.edtMasrafID->text(), Id(masrafMerkezi));
        EXPECT_EQ(form.edtBelgeTarihi->Date(), QDate(2026, 3, 9));
        EXPECT_EQ(form.mMoAciklama->toPlainText(), QStringLiteral("talep"));
        EXPECT_EQ(Cell(form, F::colStokID, 1), Id(parca));
        EXPECT_EQ(Cell(form, F::colMiktar, 1), QStringLiteral("8"));
        EXPECT_EQ(Cell(form, F::colMalFazIsk, 1), QLatin1String(malFazIsk));
        EXPECT_EQ(Cell(form, F::colIsk1, 1), QLatin1String(isk1));
        EXPECT_EQ(Cell(form, F::colFiyat, 1), QLatin1String(fiyat));
        EXPECT_EQ(Cell(form, F::colStokID, 2), Id(tartili));
        EXPECT_EQ(Cell(form, F::colMiktar, 2), QStringLiteral("5"));
        EXPECT_EQ(Cell(form, F::colMalFazIsk, 2), QStringLiteral("0"));
        EXPECT_TRUE(Cell(form, F::colStokID, 3).isEmpty());
        EXPECT_EQ(form.pBar->value(), 0);
        delete &form;
    }
}

// The sale request: the sales invoice prepared by the request form (its new
// invoice, tag 3) keeps what was prepared and the request's prices; the
// next new invoice drops the tag, so that a line entered by hand is priced
// again. A form that kept its document takes no request.
TEST_P(TalepTransfer, TheSaleRequestsPricesAndTheTagThatGoesWithTheNextInvoice) {
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", parca}, {"@FIYATTIPID", satisFiyat}, {"@FIYAT", Dec("10")}});
    const qint64 talep = FaturaTalep("3", QString(),
                                     {{{"@STOKID", parca},
                                       {"@FATURAMIKTARI", Dec("3")},
                                       {"@BIRIMFIYATI", Dec("7.5")},
                                       {"@BIRIMID", adet},
                                       {"@BIRIMCARPAN", Dec("1")}}});
    auto &form = Open<TfrmFaturaKayitSatis>();
    form.btnNewClick();
    form.cbxOdemeTuru->setCurrentIndex(0);
    form.edtTalepID->setProperty("Tag", 3);
    form.SetTalepID(Id(talep));
    form.edtTalepID->setProperty("Tag", 3);
    EXPECT_EQ(form.cbxOdemeTuru->currentIndex(), 0);
    EXPECT_EQ(Cell(form, F::colMiktar, 1), QStringLiteral("3"));
    EXPECT_EQ(Cell(form, F::colFiyat, 1), QStringLiteral("7,5"))
        << Cell(form, F::colFiyat, 1).toStdString();

    form.btnNewClick();
    EXPECT_EQ(form.edtTalepID->property("Tag").toInt(), 0);
    form.iActiveRow = 1;
    form.FillLine(Id(parca));
    EXPECT_EQ(Cell(form, F::colFiyat, 1), QStringLiteral("10"));

    // A document kept on the form: the request's lines would go over its rows.
    form.edtTalepID->setProperty("Tag", 3);
    prompt.Scripted().ClearCalls();
    form.SetTalepID(Id(talep));
    EXPECT_EQ(prompt.Scripted().LastMessage(), TfrmFaturaKayit::kHedefBelgeDolu);
    EXPECT_TRUE(form.edtTalepID->text().isEmpty());
    EXPECT_EQ(Cell(form, F::colFiyat, 1), QStringLiteral("10"));
    EXPECT_TRUE(Cell(form, F::colStokID, 2).isEmpty());
}

// The save of the invoice links the request and approves it; a second
// invoice from the approved request is refused and stores nothing; deleting
// the first puts the request back to waiting.
TEST_P(TalepTransfer, TheSaveApprovesTheRequestOnce) {
    const qint64 talep = FaturaTalep("0", QString(),
                                     {{{"@STOKID", parca},
                                       {"@FATURAMIKTARI", Dec("2")},
                                       {"@BIRIMID", adet},
                                       {"@BIRIMCARPAN", Dec("1")}}});
    SetSetting("FIYATFARKSIPARIS", QStringLiteral("1"));
    auto &first = Open<TfrmFaturaKayitAlis>();
    first.SetTalepID(Id(talep));
    first.edtTalepID->setProperty("Tag", 0);
    first.edtBelgeKodu->setText(QStringLiteral("F-1"));
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(first.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(TalepState(TalepTables::FaturaMain, talep), TalepDurumu::Onaylandi);

    auto &second = Open<TfrmFaturaKayitAlis>();
    second.SetTalepID(Id(talep));
    second.edtTalepID->setProperty("Tag", 0);
    second.edtBelgeKodu->setText(QStringLiteral("F-2"));
    prompt.Scripted().AnswerQuestion(true);
    EXPECT_FALSE(second.btnSaveClick());
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains(kTalepBeklemedeDegil))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN")), 1);

    prompt.Scripted().AnswerQuestion(true);
    first.btnDeleteClick();
    EXPECT_EQ(TalepState(TalepTables::FaturaMain, talep), TalepDurumu::Beklemede);
}

// "Sipariş Talepleri" on the purchase order: the workstation's request
// warehouse and the supplier kind as the list's filters (empty again
// afterwards), the waiting requests shown first; a request that is not
// waiting is refused and leaves the order as it was; a waiting one fills
// the order with every line in the request's unit, re-priced from the
// supplier's agreements, and its save links and approves the request.
TEST_P(TalepTransfer, ThePurchaseOrderTakesAWaitingOrderRequest) {
    WriteIni(QStringLiteral("DB"), QStringLiteral("TALEPDEPOID"), Id(depo));
    TValues header{{"@SIPTYPE", "0"}, {"@CARIID", cari}, {"@DEPOID", depo}, {"@BELGEKODU", "ST-1"}};
    const qint64 talep = Request("SIPARIS_TALEP", header,
                                 {{{"@STOKID", parca},
                                   {"@SIPARISMIKTARI", Dec("4")},
                                   {"@ISKONTO1", Dec("5")},
                                   {"@BIRIMID", koli},
                                   {"@BIRIMCARPAN", Dec("12")}},
                                  {{"@STOKID", tartili},
                                   {"@SIPARISMIKTARI", Dec("0")},
                                   {"@BIRIMID", kg},
                                   {"@BIRIMCARPAN", Dec("1")}}});
    header[3] = {"@BELGEKODU", "ST-2"};
    const qint64 reddedilen = Request("SIPARIS_TALEP", header, {});
    Call(QStringLiteral("SP_SIPARIS_TALEP_MAIN_UPDATE;1"),
         {{"@ID", reddedilen},
          {"@BELGETARIHI", QDateTime(QDate(2026, 3, 9), QTime(0, 0))},
          {"@DURUMU", 2}});

    // The re-check at the end prices the lines from the supplier's list.
    AddSatinalmaFiyatListesi(*conn, cari, parca, "7", "7", {{"@ISKONTO1", "3"}});
    auto &form = Open<TfrmSiparisKayitAlis>();
    EXPECT_TRUE(form.SipariTalepleri1->isVisible());
    // The list opens on the waiting requests; the user clears the state's
    // search to reach the rejected one.
    int depoSeen = 0;
    QString kind;
    int shown = -1;
    const auto pick = [&](qint64 AID) {
        return [&, AID](QDialog &ADialog) {
            depoSeen = ListDepoID;
            kind = ListSipType;
            auto &list = static_cast<TfrmlstMain &>(ADialog);
            list.EnsureCreated();
            shown = list.grdList->Model()->RowCount();
            list.SearchEdit(QStringLiteral("DURUMACIKLAMA"))->clear();
            list.Search();
            for (int r = 0; r < list.grdList->Model()->RowCount(); ++r)
                if (list.grdList->Model()->Value(r, QStringLiteral("ID")).toLongLong() == AID)
                    list.grdList->FocusRow(r, true);
            list.TransferSelection();
            list.Confirm();
            return list.result();
        };
    };
    prompt.Scripted().AnswerModal(pick(reddedilen));
    form.SipariTalepleri1->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(depoSeen, int(depo));
    EXPECT_EQ(kind, QStringLiteral("0"));
    EXPECT_EQ(ListDepoID, 0);
    EXPECT_TRUE(ListSipType.isEmpty());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Yanlız Bekleme Durumundaki Belgeler Aktarılabilir.!"))
        << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_TRUE(form.edtTalepID->text().isEmpty());
    EXPECT_TRUE(Cell(form, TfrmSiparisKayit::colStokID, 1).isEmpty());

    prompt.Scripted().AnswerModal(pick(talep));
    form.SipariTalepleri1->trigger();
    EXPECT_EQ(form.TalepID(), Id(talep));
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("ST-1"));
    EXPECT_EQ(Cell(form, TfrmSiparisKayit::colStokID, 1), Id(parca));
    EXPECT_EQ(Cell(form, TfrmSiparisKayit::colMiktar, 1), QStringLiteral("4"));
    EXPECT_EQ(Cell(form, TfrmSiparisKayit::colBirimCarpan, 1), QStringLiteral("12"));
    EXPECT_EQ(Cell(form, TfrmSiparisKayit::colBirimID, 1), Id(koli));
    EXPECT_EQ(Cell(form, TfrmSiparisKayit::colIlkFiyat, 1), QStringLiteral("7"));
    EXPECT_EQ(Cell(form, TfrmSiparisKayit::colIsk1, 1), QStringLiteral("3"));
    // A line of quantity 0 is taken over too.
    EXPECT_EQ(Cell(form, TfrmSiparisKayit::colStokID, 2), Id(tartili));

    form.grdMain->SetCells(TfrmSiparisKayit::colMiktar, 2, QStringLiteral("1"));
    form.CalculateRow(2, true);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 order = form.edtID->text().toLongLong();
    ASSERT_GT(order, 0);
    EXPECT_EQ(form.edtTalepID->text(), Id(talep));
    EXPECT_EQ(TalepState(TalepTables::SiparisMain, talep), TalepDurumu::Onaylandi);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SIPARIS_TALEP_DONUSUM WHERE "
                                   "BELGEID = ? AND TALEPID = ? AND SIPTYPE = 0"),
                    {order, talep}),
              1);

    // A sales order has no such command.
    auto &satis = Open<TfrmSiparisKayitSatis>();
    EXPECT_FALSE(satis.SipariTalepleri1->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, TalepTransfer, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
