// Waybills made from orders and requests, and turned into invoices, on the
// waybill form: three orders in their order, the bulk command's refusals
// and filters, "Faturaya Dönüştür", the request with its orders, and the
// lists of where a waybill came from.
#include "documents/common/DonusumLists.h"
#include "tests/documents/DonusumFixture.h"
#include "tests/documents/FailingProcedure.h"

#include <QProgressBar>
#include <array>

namespace {
using F = TfrmIrsaliyeKayit;

class IrsaliyeDonusum : public DonusumDb {
protected:
    static QString Id(qint64 AID) { return QString::number(AID); }
    QStringList Lines(const F &AForm) const {
        QStringList out;
        for (int r = 1; r < AForm.grdMain->RowCount(); ++r)
            if (!AForm.grdMain->Cells(F::colStokID, r).isEmpty())
                out << AForm.grdMain->Cells(F::colStokID, r) + QLatin1Char(' ') +
                           AForm.grdMain->Cells(F::colMiktar, r) + QLatin1Char(' ') +
                           AForm.grdMain->Cells(F::colFiyat, r);
        return out;
    }
};

// Three orders chosen A, B, C: the header from C, the lines of all three;
// the save links A, B, C in that order and closes them; deleting the
// waybill approves them again.
TEST_P(IrsaliyeDonusum, ThreeOrdersBecomeOneWaybillLinkedInTheirOrder) {
    const qint64 a = SavedOrder(QStringLiteral("S-A"), {{parca, "1", "10"}},
                                HareketTip::AlisSiparisi, 1, QStringLiteral("A"));
    const qint64 b = SavedOrder(QStringLiteral("S-B"), {{tartili, "2", "5"}},
                                HareketTip::AlisSiparisi, 1, QStringLiteral("B"));
    const qint64 c = SavedOrder(QStringLiteral("S-C"), {{parca, "3", "12"}},
                                HareketTip::AlisSiparisi, 1, QStringLiteral("C"));
    F &form = OpenWaybill(HareketTip::AlisIrsaliyesi);
    form.edtCariID->setText(Id(cari));
    form.edtDepoID->setText(Id(depo));
    prompt.Scripted().AnswerModal(ChooseRows({Id(a), Id(b), Id(c)}));
    form.mnuTopluSiparisIrsaliyeDonusumu->trigger();
    EXPECT_EQ(form.fDonusumRec.fDonusumTipi, QStringLiteral("SI"));
    EXPECT_EQ(form.fDonusumRec.fDonusumIDs, Id(a) + ',' + Id(b) + ',' + Id(c));
    EXPECT_EQ(form.mMoAciklama->toPlainText(), QStringLiteral("C"));
    EXPECT_EQ(form.cbxBozuk->currentText(), QStringLiteral("Sağlam"));
    EXPECT_EQ(form.cbxKDVDahil->currentText(), QStringLiteral("Hayır"));
    EXPECT_EQ(Lines(form),
              (QStringList{Id(parca) + " 1 10", Id(tartili) + " 2 5", Id(parca) + " 3 12"}));
    // The order's price is kept: no price check ran on the lines.
    EXPECT_EQ(form.grdMain->Cells(F::colIlkFiyat, 3), QStringLiteral("12"));

    form.edtBelgeKodu->setText(QStringLiteral("I-1"));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 irsaliye = form.edtID->text().toLongLong();
    const TDataSet links = QueryToDataSet(
        *conn,
        QStringLiteral("SELECT KAYNAKID, TIP FROM TBL_DONUSUM_MAIN WHERE HEDEFID = ? ORDER BY ID"),
        {irsaliye});
    ASSERT_EQ(links.RecordCount(), 3);
    const std::array<qint64, 3> order{a, b, c};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(links.Value(r, QStringLiteral("KAYNAKID")).AsLargeInt(), order[size_t(r)]);
        EXPECT_EQ(links.Value(r, QStringLiteral("TIP")).AsString(), QStringLiteral("SI"));
    }
    for (qint64 o : {a, b, c})
        EXPECT_EQ(OrderState(o), SiparisDurumu::Kapali);
    // A closed order is no second conversion's source.
    TDonusumRec rec;
    FillDonusumRec(rec, QStringLiteral("SI"), Id(b));
    TDocument second = NewWaybill(QStringLiteral("I-2"));
    AddWaybillLine(second, tartili, "2", "5");
    second.SetConversion(rec);
    EXPECT_FALSE(SaveWaybill(second));
    EXPECT_TRUE(LastMessage().contains(kSiparisOnayliDegil)) << LastMessage().toStdString();

    prompt.Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    for (qint64 o : {a, b, c})
        EXPECT_EQ(OrderState(o), SiparisDurumu::Onay);
}

// The bulk command's refusals in their order, the kinds it takes, and the
// filters empty again after every path (a cancelled list included).
TEST_P(IrsaliyeDonusum, TheBulkOrderCommandRefusesAndLeavesNoFilterBehind) {
    struct TCase {
        const char *Name;
        int Tip;
        bool Cari, Depo, List;
        QString Message;
    };
    const std::vector<TCase> cases{
        {"no account", 7, false, true, false, QStringLiteral("Lütfen Cari Seçimi Yapınız.!")},
        {"no warehouse", 8, true, false, false, QStringLiteral("Lütfen Depo Seçimi Yapınız.!")},
        {"a purchase return", 9, true, true, false, QStringLiteral("Dönüşüm Tipi Uygun Değil.!")},
        {"cancelled", 8, true, true, true, QStringLiteral("Belge Seçimi Yapılmadı.!")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = OpenWaybill(c.Tip);
        form.edtCariID->setText(c.Cari ? Id(cari) : QString());
        form.edtDepoID->setText(c.Depo ? Id(depo) : QString());
        QString durumu;
        int tip = 0, cariSeen = 0, depoSeen = 0;
        if (c.List)
            prompt.Scripted().AnswerModal(ChooseRows({}, [&] {
                durumu = ListDurumu;
                tip = ListHareketTipID;
                cariSeen = ListCariID;
                depoSeen = ListDepoID;
            }));
        form.mnuSiparisDonusumClick();
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
        if (c.List) {
            EXPECT_EQ(durumu, QStringLiteral("O"));
            EXPECT_EQ(tip, 6);
            EXPECT_EQ(cariSeen, int(cari));
            EXPECT_EQ(depoSeen, int(depo));
        }
        EXPECT_TRUE(ListDurumu.isEmpty());
        EXPECT_EQ(ListHareketTipID + ListCariID + ListDepoID, 0);
        EXPECT_TRUE(form.fDonusumRec.fDonusumTipi.isEmpty());
        // The menu item follows the kind: none on the return waybills.
        EXPECT_EQ(form.mnuTopluSiparisIrsaliyeDonusumu->isVisible(), c.Tip == 7 || c.Tip == 8);
        EXPECT_EQ(form.DnmKaynak1->isVisible(), c.Tip == 7 || c.Tip == 8);
    }
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// "Faturaya Dönüştür": only a loaded open waybill, with the browse right on
// the invoice form of its kind, which it fills.
TEST_P(IrsaliyeDonusum, ASavedOpenWaybillIsHandedToTheInvoiceOfItsKind) {
    F &form = OpenWaybill(HareketTip::AlisIrsaliyesi);
    form.FaturayaDntr1->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Lütfen Bir Belge Çağırınız.!"));

    const qint64 iptal = SavedWaybill(QStringLiteral("I-0"), {{parca, "1", "10"}});
    conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET DURUMU = 'I' WHERE ID = ?"), {iptal});
    form.edtID->setText(Id(iptal));
    form.FaturayaDntr1->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(), kIrsaliyeAcikDegil);

    const qint64 w = SavedWaybill(QStringLiteral("I-1"), {{parca, "2", "10"}});
    form.edtID->setText(Id(w));
    conn->Write(QStringLiteral("UPDATE TBL_USER_PERMISSION SET ISBROWSE = ? WHERE FORMID = "
                               "(SELECT ID FROM TBL_FORMS WHERE FORMADI = ?)"),
                {false, QStringLiteral("frmFaturaKayitAlis")});
    form.FaturayaDntr1->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Belgeyi Görme Yetkiniz Yok.!"));
    EXPECT_EQ(FormRegistry().Instance(QStringLiteral("frmFaturaKayitAlis")), nullptr);

    conn->Write(QStringLiteral("UPDATE TBL_USER_PERMISSION SET ISBROWSE = ?"), {true});
    form.FaturayaDntr1->trigger();
    auto *fatura = dynamic_cast<TfrmFaturaKayit *>(
        FormRegistry().Instance(QStringLiteral("frmFaturaKayitAlis")));
    ASSERT_NE(fatura, nullptr);
    EXPECT_EQ(fatura->fDonusumRec.fDonusumTipi, QStringLiteral("IF"));
    EXPECT_EQ(fatura->fDonusumRec.fDonusumIDs, Id(w));
    EXPECT_EQ(fatura->grdMain->Cells(TfrmFaturaKayit::colStokID, 1), Id(parca));
    // The waybill form keeps its waybill.
    EXPECT_EQ(form.edtID->text(), Id(w));
}

// A waybill request into a waybill: with orders, the scanned quantity of a
// stock given out over their lines (6 and 4 of 10 scanned, the third line
// none) at the orders' prices; without, the request's lines less their free
// goods at the stock entry's price.
TEST_P(IrsaliyeDonusum, ARequestFillsTheWaybillFromItsOrdersOrItsOwnLines) {
    const qint64 o1 = SavedOrder(QStringLiteral("S-1"), {{parca, "6", "11"}});
    const qint64 o2 = SavedOrder(QStringLiteral("S-2"), {{parca, "8", "12"}, {parca, "3", "13"}});
    const qint64 siparisli =
        Request("IRSALIYE_TALEP",
                {{"@IRSTYPE", "2"},
                 {"@CARIID", cari},
                 {"@DEPOID", depo},
                 {"@BELGEKODU", "T-1"},
                 {"@SIPARISIDS", Id(o1) + ',' + Id(o2)}},
                {{{"@STOKID", parca}, {"@IRSALIYEMIKTARI", Dec("10")}, {"@BIRIMID", adet}}});
    const qint64 serbest =
        Request("IRSALIYE_TALEP", {{"@IRSTYPE", "0"}, {"@CARIID", cari}, {"@DEPOID", depo}},
                {{{"@STOKID", tartili},
                  {"@IRSALIYEMIKTARI", Dec("12")},
                  {"@MALFAZISK", Dec("2")},
                  {"@BIRIMID", kg},
                  {"@BIRIMCARPAN", Dec("1")}}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", tartili}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("7")}});

    F &form = OpenWaybill(HareketTip::AlisIrsaliyesi);
    form.SetTalepID(Id(siparisli));
    EXPECT_EQ(form.edtTalepID->text(), Id(siparisli));
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("T-1"));
    EXPECT_EQ(form.edtCariAdresID->text(), Id(adres));
    EXPECT_EQ(form.edtMasrafID->text(), Id(masrafMerkezi));
    EXPECT_EQ(Lines(form), (QStringList{Id(parca) + " 6 11", Id(parca) + " 4 12"}));

    form.SetTalepID(Id(serbest));
    EXPECT_EQ(Lines(form), (QStringList{Id(tartili) + " 10 7"}));
    form.edtTalepID->setProperty("Tag", 0);
    form.edtBelgeKodu->setText(QStringLiteral("I-T"));
    form.edtFiyatTipID->setText(Id(alisFiyat));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(TalepState(TalepTables::IrsaliyeMain, serbest), TalepDurumu::Onaylandi);
    EXPECT_EQ(TalepState(TalepTables::IrsaliyeMain, siparisli), TalepDurumu::Beklemede);
}

// "Dönüşüm - Kaynak" of a waybill made from a return request opens the
// return request's form at it (no browse right asked); "Dönüşüm - Hedef"
// the invoice made from the waybill.
TEST_P(IrsaliyeDonusum, TheListsOpenTheRequestAndTheInvoice) {
    F &form = OpenWaybill(HareketTip::AlisIrsaliyesi);
    form.DnmHedef1->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Lütfen Kayıtlı Bir Belge Çağırınız.!"));
    for (int i = 0; i < 3; ++i) // requests numbered apart from the documents
        Request("IRSALIYE_TALEP", {{"@IRSTYPE", "0"}}, {});
    const qint64 iade = Request("IRSALIYE_TALEP", {{"@IRSTYPE", "1"}, {"@CARIID", cari}}, {});
    const qint64 w = SavedWaybill(QStringLiteral("I-1"), {{parca, "2", "10"}});
    conn->Write(QStringLiteral("INSERT INTO TBL_IRSALIYE_TALEP_DONUSUM (BELGEID, TALEPID, IRSTYPE) "
                               "VALUES (?, ?, 1)"),
                {w, iade});
    form.edtID->setText(Id(w));
    TfrmTalepYerine *&talepForm = StandIn(QStringLiteral("frmIrsaliyeTalepFisKayitIade"));
    prompt.Scripted().AnswerModal(ChooseRows({Id(iade)}));
    form.DnmKaynak1->trigger();
    ASSERT_NE(talepForm, nullptr);
    EXPECT_EQ(talepForm->edtID->text(), Id(iade));

    TDocument loaded(IrsaliyeKind(HareketTip::AlisIrsaliyesi));
    ASSERT_TRUE(loaded.Load(*conn, w));
    TDocument f = InvoiceOf(loaded, QStringLiteral("F-1"));
    ASSERT_TRUE(Save(f)) << LastMessage().toStdString();
    TfrmTalepYerine *&faturaForm = StandIn(QStringLiteral("frmFaturaKayitAlis"));
    int kaynak = 0;
    prompt.Scripted().AnswerModal(ChooseRows({Id(f.ID())}, [&] { kaynak = ListKaynakID; }));
    form.DnmHedef1->trigger();
    EXPECT_EQ(kaynak, int(w));
    EXPECT_EQ(ListKaynakID, 0);
    ASSERT_NE(faturaForm, nullptr);
    EXPECT_EQ(faturaForm->edtID->text(), Id(f.ID()));
}

// A fill of orders that fails in the middle leaves an empty waybill without
// a record.
TEST_P(IrsaliyeDonusum, AFailingOrderFillLeavesAnEmptyForm) {
    const qint64 o = SavedOrder(QStringLiteral("S-1"), {{parca, "6", "11"}});
    F &form = OpenWaybill(HareketTip::AlisIrsaliyesi);
    TFailingProcedure failing(QStringLiteral("SP_DONUSUM_SIPARIS_LIST"), 1);
    TDonusumRec rec;
    FillDonusumRec(rec, QStringLiteral("SI"), Id(o));
    EXPECT_THROW(form.SetDonusumRec(rec), EDatabaseError);
    EXPECT_TRUE(form.fDonusumRec.fDonusumIDs.isEmpty());
    EXPECT_TRUE(form.edtCariID->text().isEmpty());
    EXPECT_TRUE(Lines(form).isEmpty());
    EXPECT_EQ(form.pBar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeDonusum, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
