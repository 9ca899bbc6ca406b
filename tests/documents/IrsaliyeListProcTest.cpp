// The waybill list's procedure on both databases: every filter narrows only
// when it is given, the rows carry their status, soundness and invoice in
// words, and the list reads in pages.
#include "core/db/DbError.h"
#include "core/text/Regional.h"
#include "tests/documents/IrsaliyeFixture.h"

#include <QStringList>

namespace {
class IrsaliyeListProc : public IrsaliyeDb {
protected:
    void SetUp() override {
        IrsaliyeDb::SetUp();
        depo2 = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                         {{"@SUBEID", sube}, {"@DEPOKODU", "D2"}, {"@DEPOADI", "ŞUBE DEPO"}});
        // W-1: a purchase waybill of the first account, later invoiced.
        TDocument w1 = NewWaybill(QStringLiteral("W-1"));
        AddWaybillLine(w1, parca, "2", "10");
        w1.Set(QStringLiteral("TOPLAMTUTAR"), Dec("20"));
        ASSERT_TRUE(SaveWaybill(w1)) << LastMessage().toStdString();
        // W-2: a damaged purchase waybill of the second account, days before.
        TDocument w2 = NewWaybill(QStringLiteral("W-2"));
        w2.Set(QStringLiteral("CARIID"), cari2);
        w2.Set(QStringLiteral("CARIADRESID"), QVariant());
        w2.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        w2.Set(QStringLiteral("ISBOZUK"), true);
        AddWaybillLine(w2, tartili, "1", "80");
        ASSERT_TRUE(SaveWaybill(w2)) << LastMessage().toStdString();
        // a sales waybill of the second warehouse, cancelled.
        TDocument w3 = NewWaybill(QStringLiteral("X-3"), HareketTip::SatisIrsaliyesi);
        w3.Set(QStringLiteral("DEPOID"), depo2);
        w3.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
        AddWaybillLine(w3, parca, "1", "12");
        ASSERT_TRUE(SaveWaybill(w3)) << LastMessage().toStdString();
        CallProc(*conn, "SP_IRSALIYE_MAIN_DURUM_UPDATE;1", {{"@ID", w3.ID()}, {"@DURUMU", "I"}});

        TDocument f = InvoiceOf(w1, QStringLiteral("F-1"));
        ASSERT_TRUE(Save(f)) << LastMessage().toStdString();
        ids = {w1.ID(), w2.ID(), w3.ID()};
        invoice = f.ID();
    }

    // The codes the browse lists for the parameters, in its order.
    QStringList Codes(TProcValues AValues) const {
        const TDataSet rows = Rows("SP_IRSALIYE_MAIN_BROWSE;1", AValues);
        QStringList codes;
        for (int r = 0; r < rows.RecordCount(); ++r)
            codes << rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
        return codes;
    }
    static QString Day(int ADay) { return QDate(2026, 3, ADay).toString(ShortDateFormat()); }

    qint64 depo2 = 0, invoice = 0;
    std::vector<qint64> ids;
};

TEST_P(IrsaliyeListProc, EachFilterNarrowsOnlyWhenGiven) {
    const QString both = QStringLiteral("%1,%2").arg(parca).arg(tartili);
    struct Case {
        const char *Name;
        TProcValues Values;
        QStringList Codes;
    } cases[] = {
        {"none", {}, {"X-3", "W-1", "W-2"}},
        {"unset values",
         {{"@HAREKETTIPID", 0}, {"@DURUMU", ""}, {"@STOKIDS", " "}},
         {"X-3", "W-1", "W-2"}},
        {"kind", {{"@HAREKETTIPID", HareketTip::AlisIrsaliyesi}}, {"W-1", "W-2"}},
        {"open", {{"@DURUMU", "A"}}, {"W-2"}},
        {"closed", {{"@DURUMU", "K"}}, {"W-1"}},
        {"account", {{"@CARIID", cari2}}, {"W-2"}},
        {"warehouse", {{"@DEPOID", depo2}}, {"X-3"}},
        {"one stock", {{"@STOKIDS", QString::number(tartili)}}, {"W-2"}},
        {"two stocks", {{"@STOKIDS", both}}, {"X-3", "W-1", "W-2"}},
        {"days", {{"@ILKTARIH", Day(3)}, {"@SONTARIH", Day(10)}}, {"W-1"}},
        {"from a day", {{"@ILKTARIH", Day(10)}}, {"X-3", "W-1"}},
        {"code", {{"@BELGEKODU", "w-"}}, {"W-1", "W-2"}},
        {"account code", {{"@CARIKODU", "C002"}}, {"W-2"}},
        {"together", {{"@HAREKETTIPID", HareketTip::AlisIrsaliyesi}, {"@CARIID", cari}}, {"W-1"}},
        {"shift account", {{"@VARDIYAHESAPID", 4}}, {}},
        {"shift and kind", {{"@VARDIYAHESAPID", 4}, {"@HAREKETTIPID", 7}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Codes(c.Values), c.Codes) << c.Name;
}

TEST_P(IrsaliyeListProc, RowsCarryStatusSoundnessAndInvoice) {
    const TDataSet rows = Rows("SP_IRSALIYE_MAIN_BROWSE;1", {});
    ASSERT_EQ(rows.RecordCount(), 3);
    auto v = [&](int ARow, const char *AColumn) {
        return rows.Value(ARow, QLatin1String(AColumn));
    };
    // X-3, W-1, W-2
    EXPECT_EQ(v(0, "DURUMACIKLAMA").AsString(), QStringLiteral("Iptal"));
    EXPECT_EQ(v(0, "DEPOADI").AsString(), QStringLiteral("ŞUBE DEPO"));
    EXPECT_TRUE(v(0, "FATURAKODU").IsNull());
    EXPECT_EQ(v(1, "DURUMACIKLAMA").AsString(), QStringLiteral("Kapalı"));
    EXPECT_EQ(v(1, "DURUMU").AsString().trimmed(), IrsaliyeDurumu::Kapali);
    EXPECT_EQ(v(1, "FATURAKODU").AsString(), QStringLiteral("F-1"));
    EXPECT_EQ(v(1, "FATURAID").AsLargeInt(), invoice);
    EXPECT_EQ(v(1, "SAGLAMBOZUK").AsString(), QStringLiteral("Sağlam"));
    EXPECT_EQ(v(1, "CARIKODU").AsString(), QStringLiteral("C001"));
    EXPECT_EQ(v(1, "TOPLAMTUTAR").AsDecimal(), DecimalOf("20"));
    EXPECT_EQ(v(2, "DURUMACIKLAMA").AsString(), QStringLiteral("Açık"));
    EXPECT_EQ(v(2, "SAGLAMBOZUK").AsString(), QStringLiteral("Bozuk"));
    EXPECT_TRUE(v(2, "ISBOZUK").AsBoolean());
    EXPECT_EQ(v(2, "CARIADI").AsString(), QStringLiteral("İKİNCİ CARİ"));

    // The invoice deleted, the waybill is open again and names none.
    TDocument f(FaturaKind(HareketTip::AlisFaturasi));
    ASSERT_TRUE(f.Load(*conn, invoice));
    ASSERT_TRUE(f.Delete(*conn, TDocumentAccess{.AskBeforeDelete = false}, prompt.Scripted()))
        << LastMessage().toStdString();
    const TDataSet after = Rows("SP_IRSALIYE_MAIN_BROWSE;1", {{"@ID", ids[0]}});
    ASSERT_EQ(after.RecordCount(), 1);
    EXPECT_EQ(after.Value(0, QStringLiteral("DURUMACIKLAMA")).AsString(), QStringLiteral("Açık"));
    EXPECT_TRUE(after.Value(0, QStringLiteral("FATURAKODU")).IsNull());
}

// A page goes on after the last row of the one before, and a list of stocks
// that holds anything but IDs is refused, naming it.
TEST_P(IrsaliyeListProc, ReadsInPagesAndRefusesABadStockList) {
    EXPECT_EQ(Codes({{"@RECORDCOUNT", 2}}), (QStringList{"X-3", "W-1"}));
    const TDataSet first = Rows("SP_IRSALIYE_MAIN_BROWSE;1", {{"@RECORDCOUNT", 2}});
    EXPECT_EQ(Codes({{"@RECORDCOUNT", 2},
                     {"@SONBELGETARIHI", first.Value(1, QStringLiteral("BELGETARIHI")).Value()},
                     {"@SONID", first.Value(1, QStringLiteral("ID")).AsLargeInt()}}),
              QStringList{"W-2"});
    try {
        Codes({{"@STOKIDS", QStringLiteral("%1,1 OR 1=1").arg(parca)}});
        ADD_FAILURE() << "a stock list with SQL in it was read";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("@STOKIDS"))) << e.what();
    }
}

// The pop-ups' reports of a stored waybill read its own lines, and the
// price-change sheet takes the cost a waybill shows for each line (after the
// outside discounts and the free goods) and the price it was entered at,
// without VAT whichever way its prices were entered.
TEST_P(IrsaliyeListProc, ReportsAndThePriceSheetReadTheWaybillsLines) {
    conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET GRAMAJ = ? WHERE ID = ?"),
                {Dec("0.25"), parca});
    TDocument w = NewWaybill(QStringLiteral("W-9"));
    // "Evet": stored false, prices with VAT.
    w.Set(QStringLiteral("ISKDVDAHIL"), IrsaliyeStoredKDVDahil(0));
    TDocumentRow &first = AddWaybillLine(w, parca, "4", "10.8");
    first.Set(QStringLiteral("MALFAZISK"), Dec("1"));
    first.Set(QStringLiteral("HARICIINDIRIMTUTARI"), Dec("2"));
    first.Set(QStringLiteral("KDVTUTARI"), Dec("3.2"));
    TDocumentRow &second = AddWaybillLine(w, parca, "2", "10.8");
    second.Set(QStringLiteral("KDVTUTARI"), Dec("1.6"));
    AddWaybillLine(w, tartili, "1", "59");
    ASSERT_TRUE(SaveWaybill(w)) << LastMessage().toStdString();

    const TDataSet gramaj = Rows("SP_IRSALIYE_MAIN_GRAMAJ_REPORT;1", {{"@ID", w.ID()}});
    ASSERT_EQ(gramaj.RecordCount(), 2);
    EXPECT_EQ(gramaj.Value(0, QStringLiteral("STOKKODU")).AsString(), QStringLiteral("S001"));
    EXPECT_EQ(gramaj.Value(0, QStringLiteral("GRAMAJMIKTARI")).AsDecimal(), DecimalOf("1.5"));
    const TDataSet matrah = Rows("SP_IRSALIYE_MAIN_KDVMATRAH_REPORT;1", {{"@ID", w.ID()}});
    ASSERT_EQ(matrah.RecordCount(), 2);
    EXPECT_EQ(matrah.Value(0, QStringLiteral("KDVTUTARI")).AsDecimal(), DecimalOf("4.8"));
    EXPECT_EQ(matrah.Value(0, QStringLiteral("TOPLAMTUTAR")).AsDecimal(), DecimalOf("64.8"));
    EXPECT_EQ(matrah.Value(0, QStringLiteral("KDVHARIC")).AsDecimal(), DecimalOf("60"));

    struct Case {
        qint64 Belge;
        const char *Cost, *CostVat, *Agreed;
    } cases[] = {
        // W-9 ("Evet"): (4 x 10.8 - 2 - 10.8 x 1) / 4 = 7.6 with VAT.
        {w.ID(), "7.037037", "7.6", "10"},
        // W-1 ("Hayır"): 2 at 10 without VAT.
        {ids[0], "10", "10.8", "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Cost);
        const TDataSet sheet =
            Rows("SP_FIYAT_DEGISIKLIK_FOYU_IRSALIYE_BROWSE;1", {{"@BELGEID", c.Belge}});
        ASSERT_GE(sheet.RecordCount(), 1);
        EXPECT_EQ(sheet.Value(0, QStringLiteral("STOKID")).AsLargeInt(), parca);
        EXPECT_EQ(sheet.Value(0, QStringLiteral("MALIYETFIYATI")).AsDecimal(), DecimalOf(c.Cost));
        EXPECT_EQ(sheet.Value(0, QStringLiteral("MALIYETFIYATIKDV")).AsDecimal(),
                  DecimalOf(c.CostVat));
        EXPECT_EQ(sheet.Value(0, QStringLiteral("SATINALMAFIYATI")).AsDecimal(),
                  DecimalOf(c.Agreed));
        EXPECT_EQ(sheet.Value(0, QStringLiteral("ALISKDV")).AsDecimal(), DecimalOf("8"));
        EXPECT_EQ(sheet.Value(0, QStringLiteral("CARIID")).AsLargeInt(), cari);
    }
    // One row per stock: the first line of each.
    EXPECT_EQ(
        Rows("SP_FIYAT_DEGISIKLIK_FOYU_IRSALIYE_BROWSE;1", {{"@BELGEID", w.ID()}}).RecordCount(),
        2);
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeListProc, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
