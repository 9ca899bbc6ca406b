// What a waybill does to the stock: nothing to the balances, which count
// the invoice made from it; the stock card's waybill page counts each
// delivery at its waybill instead; a movement transfer takes the waybill
// lines along.
#include "tests/documents/IrsaliyeFixture.h"

namespace {
class IrsaliyeStock : public IrsaliyeDb {
protected:
    QDateTime Day(int ADay) const { return QDateTime(QDate(2026, 3, ADay), QTime(0, 0)); }

    TDocument Waybill(const QString &AKod, int ATip, int ADay, const char *AMiktar) {
        TDocument w = NewWaybill(AKod, ATip);
        w.Set(QStringLiteral("BELGETARIHI"), Day(ADay));
        w.Set(QStringLiteral("VADETARIHI"), Day(ADay));
        AddWaybillLine(w, parca, AMiktar, "2").Set(QStringLiteral("MALFAZISK"), Dec("1"));
        EXPECT_TRUE(SaveWaybill(w)) << LastMessage().toStdString();
        return w;
    }

    // The stock's balance in the warehouse as the card's warehouse page
    // gives it, and the sum of its movements: the two must agree.
    TDecimal Balance() {
        const TDataSet depots =
            Rows("SP_STOK_HAREKET_DEPO_REPORT;1", {{"@STOKID", parca}, {"@DEPOID", depo}});
        const TDecimal shown =
            depots.IsEmpty() ? TDecimal() : depots.Value(0, QStringLiteral("BAKIYE")).AsDecimal();
        const TDecimal summed =
            Scalar("SELECT SUM(GIRENMIKTAR) - SUM(CIKANMIKTAR) FROM TBL_STOK_HAREKET WHERE "
                   "STOKID = ? AND DEPOID = ?",
                   {parca, depo})
                .AsDecimal();
        EXPECT_EQ(shown, summed);
        return shown;
    }

    // The balance at the end of the period as a report of the card gives it
    // (the last row's running balance).
    TDecimal ReportBalance(const char *AProc, int AUntilDay) {
        const TDataSet rows =
            Rows(AProc, {{"@STOKID", parca}, {"@ILKTARIH", Day(1)}, {"@SONTARIH", Day(AUntilDay)}});
        return rows.IsEmpty()
                   ? TDecimal()
                   : rows.Value(rows.RecordCount() - 1, QStringLiteral("BAKIYE")).AsDecimal();
    }
    TDecimal WaybillPage(int AUntilDay) {
        return ReportBalance("SP_STOK_HAREKET_IRSALIYE_REPORT;1", AUntilDay);
    }
    TDecimal MovementPage(int AUntilDay) {
        return ReportBalance("SP_STOK_HAREKET_REPORT;1", AUntilDay);
    }
};

// A delivery waybilled on the 5th and invoiced on the 10th counts once in
// every balance: the balances take it with the invoice, the waybill page
// with the waybill; a sales waybill not yet invoiced moves only the waybill
// page; a cancelled one moves nothing; deleting the invoice leaves the
// delivery on the waybill page alone.
TEST_P(IrsaliyeStock, OneDeliveryCountsOnce) {
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "MUHASEBE"}, {"@VALUE", "1"}});
    TDocument alis = Waybill(QStringLiteral("A-1"), HareketTip::AlisIrsaliyesi, 5, "10");
    conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = '0' WHERE NAME = 'MUHASEBE'"));
    // The waybill posts nothing, whatever MUHASEBE said.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET")), 0);
    EXPECT_EQ(Balance(), TDecimal());
    // Ten and one free, in at the waybill's date.
    EXPECT_EQ(WaybillPage(7), DecimalOf("11"));
    EXPECT_EQ(MovementPage(7), TDecimal());

    TDocument fatura = InvoiceOf(alis, QStringLiteral("F-1"));
    ASSERT_TRUE(Save(fatura)) << LastMessage().toStdString();
    EXPECT_EQ(Balance(), DecimalOf("11"));
    EXPECT_EQ(MovementPage(31), DecimalOf("11"));
    EXPECT_EQ(WaybillPage(31), DecimalOf("11"));
    EXPECT_EQ(WaybillPage(7), DecimalOf("11"));
    EXPECT_EQ(MovementPage(7), TDecimal());

    Waybill(QStringLiteral("S-1"), HareketTip::SatisIrsaliyesi, 12, "3");
    TDocument iptal = Waybill(QStringLiteral("S-2"), HareketTip::SatisIrsaliyesi, 12, "5");
    ASSERT_TRUE(iptal.Load(*conn, iptal.ID()));
    ASSERT_TRUE(SaveIrsaliyeDurumu(iptal, *conn, IrsaliyeDurumu::Iptal, -1, prompt.Scripted()));
    EXPECT_EQ(Balance(), DecimalOf("11"));
    EXPECT_EQ(WaybillPage(31), DecimalOf("7"));

    // Each row of the waybill page names its document as the movement rows do.
    const TDataSet rows = Rows("SP_STOK_HAREKET_IRSALIYE_REPORT;1",
                               {{"@STOKID", parca}, {"@ILKTARIH", Day(1)}, {"@SONTARIH", Day(31)}});
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger(),
              HareketTip::AlisIrsaliyesi);
    EXPECT_EQ(rows.Value(0, QStringLiteral("BELGEID")).AsLargeInt(), alis.ID());
    EXPECT_EQ(rows.Value(0, QStringLiteral("BELGEKODU")).AsString(), QStringLiteral("A-1"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("DEPOKODU")).AsString(), QStringLiteral("MD"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("TUTAR")).AsDecimal(), DecimalOf("20"));
    EXPECT_EQ(rows.Value(1, QStringLiteral("CIKAN")).AsDecimal(), DecimalOf("4"));

    // Another warehouse sees none of it.
    const qint64 depo2 = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                  {{"@SUBEID", sube}, {"@DEPOKODU", "SD"}, {"@DEPOADI", "ŞUBE"}});
    EXPECT_TRUE(
        Rows(
            "SP_STOK_HAREKET_IRSALIYE_REPORT;1",
            {{"@STOKID", parca}, {"@DEPOID", depo2}, {"@ILKTARIH", Day(1)}, {"@SONTARIH", Day(31)}})
            .IsEmpty());

    ASSERT_TRUE(fatura.Load(*conn, fatura.ID()));
    ASSERT_TRUE(fatura.Delete(*conn, TDocumentAccess{.AskBeforeDelete = false}, prompt.Scripted()));
    EXPECT_EQ(Balance(), TDecimal());
    EXPECT_EQ(WaybillPage(31), DecimalOf("7"));
    EXPECT_EQ(Durumu(alis.ID()), IrsaliyeDurumu::Acik);
}

// A stock's movements moved to another stock take the waybill lines, their
// serial numbers and the variant rows of the waybills dated in the range.
TEST_P(IrsaliyeStock, TransferTakesWaybillRows) {
    TDocument inside = NewWaybill(QStringLiteral("V-1"));
    TDocumentRow &line = AddWaybillLine(inside, parca, "2", "1");
    TDocumentRow &seri = line.AddChild(TIrsaliyeKind::lsSeri);
    seri.Set(QStringLiteral("STOKID"), parca);
    seri.Set(QStringLiteral("SERINO"), QStringLiteral("SN-1"));
    AddModelLine(inside, "2", {{parca, "2"}});
    ASSERT_TRUE(SaveWaybill(inside)) << LastMessage().toStdString();
    TDocument outside = NewWaybill(QStringLiteral("V-2"));
    outside.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    outside.Set(QStringLiteral("VADETARIHI"), QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    AddWaybillLine(outside, parca, "3", "1");
    ASSERT_TRUE(SaveWaybill(outside)) << LastMessage().toStdString();

    conn->Write(QStringLiteral("UPDATE TBL_USER_MAIN SET ADMIN = 1 WHERE ID = ?"),
                {conn->Session().UserID});
    CallProc(*conn, "SP_STOK_HAREKET_VIRMAN;1",
             {{"@SOURCEID", parca},
              {"@TARGETID", tartili},
              {"@ILKTARIH", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
              {"@SONTARIH", QDateTime(QDate(2026, 3, 31), QTime(0, 0))}});
    auto stockOf = [&](const char *ATable, const char *AColumn, qint64 AID) {
        return Scalar(QStringLiteral("SELECT STOKID FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(ATable), QLatin1String(AColumn)),
                      {AID})
            .AsLargeInt();
    };
    EXPECT_EQ(stockOf("TBL_IRSALIYE_DETAY", "BELGEID", inside.ID()), tartili);
    EXPECT_EQ(stockOf("TBL_IRSALIYE_DETAY_SERINO", "DETAYID", inside.Lines()[0].ID()), tartili);
    EXPECT_EQ(stockOf("TBL_IRSALIYE_MODEL_DETAY_STOK", "DETAYID",
                      inside.Children(TIrsaliyeKind::hsModel)[0].ID()),
              tartili);
    EXPECT_EQ(stockOf("TBL_IRSALIYE_DETAY", "BELGEID", outside.ID()), parca);
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeStock, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
