/*
 * Posts stock movements through the database functions and reads them back through the report
 * procedures, so posting and reporting are checked against each other. The fixture adds two depots
 * on top of the base set-up, builds movements with Row and runs the period report through Report.
 * The tests cover the opening balance and period totals, the split by depot, deleting and
 * replacing a document's movements, a failed posting and the report on related stocks. The figures
 * expected in each test follow from the quantities and prices of the rows it posts.
 */
#include "stock/db/StokHareketDatabase.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/Decimals.h"

namespace {
class StokHareket : public StokKartDb {
protected:
    void SetUp() override {
        StokKartDb::SetUp();
        AddDepots(2);
    }
    // The detail ID and the code are derived from the document number, so a report row can be
    // traced back to its posting: document 4 has detail 40 and code B4.
    TStokHareketRow Row(qint64 stok, int type, const QDate &day, double in, double out,
                        double price, qint64 belge, int depo = 1) {
        TStokHareketRow r;
        r.StokID = stok;
        r.DepoID = depo;
        r.HareketTipID = type;
        r.BelgeID = belge;
        r.DetayID = belge * 10;
        r.BelgeKodu = QStringLiteral("B%1").arg(belge);
        // The movement lies at 10:30 while Report passes midnight as the end date, so a movement
        // on the last day is counted only if the procedure takes in that whole day.
        r.Tarih = QDateTime(day, QTime(10, 30));
        r.GirenMiktar = DecimalOf(in);
        r.CikanMiktar = DecimalOf(out);
        r.Fiyat = DecimalOf(price);
        // The rows of these tests have either an incoming or an outgoing quantity and 0 in the
        // other, so the sum is the quantity moved: 0 in and 4 out at 3.0 give 12.
        r.Tutar = DecimalOf((in + out) * price);
        return r;
    }
    // Without a depot the "@DEPOID" parameter is left out altogether instead of being passed as
    // null. An invalid QTime with a valid date makes QDateTime use midnight.
    std::unique_ptr<TStoredProc> Report(qint64 stok, const QDate &from, const QDate &to,
                                        QVariant depo = QVariant()) {
        if (depo.isNull())
            return Open("SP_STOK_HAREKET_REPORT;1", {{"@STOKID", stok},
                                                     {"@ILKTARIH", QDateTime(from, QTime())},
                                                     {"@SONTARIH", QDateTime(to, QTime())}});
        return Open("SP_STOK_HAREKET_REPORT;1", {{"@STOKID", stok},
                                                 {"@DEPOID", depo},
                                                 {"@ILKTARIH", QDateTime(from, QTime())},
                                                 {"@SONTARIH", QDateTime(to, QTime())}});
    }
};

TEST_P(StokHareket, TheReportOpensWithTheBalanceBroughtInAndSumsThePeriod) {
    const qint64 stok = NewStok("H1");
    const qint64 other = NewStok("H2");
    PostStokHareket(*conn, {Row(stok, 1, {2026, 1, 5}, 10, 0, 2.0, 1),
                            Row(stok, 2, {2026, 1, 20}, 0, 4, 3.0, 2),
                            Row(stok, 1, {2026, 2, 1}, 5, 0, 2.0, 3),
                            Row(stok, 2, {2026, 2, 28}, 0, 2, 3.0, 4), // the last day counts
                            Row(stok, 2, {2026, 3, 1}, 0, 1, 3.0, 5),  // after the period
                            Row(other, 1, {2026, 2, 10}, 99, 0, 1.0, 6)});
    auto sp = Report(stok, {2026, 2, 1}, {2026, 2, 28});
    // Three record sets come back: the movements, the months by amount and the months by quantity.
    // The first has three rows here: the opening row and the movements of 1 and 28 February.
    ASSERT_EQ(sp->RecordsetCount(), 3);
    ASSERT_EQ(sp->RecordCount(), 3);
    // The opening row has type 0, which none of the posted movements uses. It sums up January: 10
    // in, 4 out, balance 6.
    EXPECT_EQ(sp->FieldByName("HAREKETTIPID").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(sp->FieldByName("GIREN").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(sp->FieldByName("CIKAN").AsFloat(), 4);
    EXPECT_DOUBLE_EQ(sp->FieldByName("BAKIYE").AsFloat(), 6);
    double in = 0, out = 0;
    // The loop starts with Next to step over the opening row; otherwise its 10 and 4 would be
    // added to the sums of the period.
    for (sp->Next(); !sp->Eof(); sp->Next()) {
        in += sp->FieldByName("GIREN").AsFloat();
        out += sp->FieldByName("CIKAN").AsFloat();
    }
    EXPECT_DOUBLE_EQ(in, 5);
    EXPECT_DOUBLE_EQ(out, 2);
    // The loop ended at Eof, so the cursor has to go back to the last row before its fields are
    // read. The balance there is 6 + 5 - 2 = 9.
    sp->Data().Last();
    EXPECT_DOUBLE_EQ(sp->FieldByName("BAKIYE").AsFloat(), 9); // running balance
    EXPECT_EQ(sp->FieldByName("BELGEKODU").AsString(), "B4");
    EXPECT_EQ(sp->FieldByName("DETAYID").AsInteger(), 40);

    ASSERT_TRUE(sp->NextRecordset()); // months by amount
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->FieldByName("AY").AsInteger(), 2);
    // This set holds amounts, not quantities: 5 in at 2.0 is 10 and 2 out at 3.0 is 6.
    EXPECT_DOUBLE_EQ(sp->FieldByName("GIREN").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(sp->FieldByName("CIKAN").AsFloat(), 6);
    ASSERT_TRUE(sp->NextRecordset()); // months by quantity
    // February alone adds 5 - 2 = 3, and the balance carries the 6 brought in, which gives 9.
    EXPECT_DOUBLE_EQ(sp->FieldByName("FARK").AsFloat(), 3);
    EXPECT_DOUBLE_EQ(sp->FieldByName("BAKIYE").AsFloat(), 9);

    // A period with nothing before it has no opening row.
    auto first = Report(stok, {2026, 1, 1}, {2026, 1, 31});
    ASSERT_EQ(first->RecordCount(), 2);
    EXPECT_EQ(first->FieldByName("HAREKETTIPID").AsInteger(), 1);

    auto bilgi = Open("SP_STOK_MAIN_BILGI;1", {{"@STOKID", stok}});
    // The stock's main figures know no period, so March counts too: 10 + 5 = 15 in, 4 + 2 + 1 = 7
    // out and a balance of 8.
    EXPECT_DOUBLE_EQ(bilgi->FieldByName("GIRENMIKTAR").AsFloat(), 15);
    EXPECT_DOUBLE_EQ(bilgi->FieldByName("CIKANMIKTAR").AsFloat(), 7);
    EXPECT_EQ(bilgi->FieldByName("SONSATISTARIHI").AsDateTime().date(), QDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(Open("SP_STOK_MAIN_LIST;1", {{"@ID", stok}})->FieldByName("BAKIYE").AsFloat(),
                     8);
}

TEST_P(StokHareket, WarehousesAreReportedApart) {
    const qint64 stok = NewStok("W1");
    PostStokHareket(*conn, {Row(stok, 1, {2026, 1, 5}, 10, 0, 2.0, 1, 1),
                            Row(stok, 1, {2026, 1, 6}, 7, 0, 2.0, 2, 2),
                            Row(stok, 2, {2026, 1, 7}, 0, 3, 3.0, 3, 2)});
    auto depots = Open("SP_STOK_HAREKET_DEPO_REPORT;1", {{"@STOKID", stok}});
    ASSERT_EQ(depots->RecordCount(), 2);
    ASSERT_TRUE(depots->Data().Locate("DEPOID", 2));
    // Depot 2 received 7 and gave out 3. The 10 of depot 1 must not show up here.
    EXPECT_DOUBLE_EQ(depots->FieldByName("BAKIYE").AsFloat(), 4);
    EXPECT_EQ(depots->FieldByName("SATISCOUNT").AsInteger(), 1);
    auto one = Report(stok, {2026, 1, 1}, {2026, 12, 31}, 1);
    EXPECT_EQ(one->RecordCount(), 1);
    EXPECT_EQ(
        Open("SP_STOK_HAREKET_DEPO_REPORT;1", {{"@STOKID", stok}, {"@DEPOID", 1}})->RecordCount(),
        1);
}

TEST_P(StokHareket, DeletingADocumentsMovementsRemovesExactlyThose) {
    const qint64 stok = NewStok("D1");
    PostStokHareket(*conn, {Row(stok, 1, {2026, 1, 5}, 10, 0, 2.0, 1),
                            Row(stok, 1, {2026, 1, 5}, 3, 0, 2.0, 1),
                            Row(stok, 2, {2026, 1, 6}, 0, 2, 3.0, 1), // same ID, other kind
                            Row(stok, 1, {2026, 1, 7}, 1, 0, 2.0, 2)});
    // Movements are removed by type and document number together. Of the three rows with document
    // 1, the two of type 1 go and the one of type 2 stays, next to the row of document 2.
    EXPECT_EQ(DeleteStokHareketByBelge(*conn, 1, 1), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET WHERE HAREKETTIPID = 1 AND "
                    "BELGEID = 1"),
              0);
    // A document saved again replaces its movements.
    ReplaceStokHareket(*conn, 1, 2, {Row(stok, 1, {2026, 1, 8}, 4, 0, 2.0, 2)});
    // The single row of document 2 was exchanged, so the count stays at 2, and the incoming total
    // is the new 4 instead of 1 + 4.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET"), 2);
    EXPECT_DOUBLE_EQ(
        Open("SP_STOK_MAIN_BILGI;1", {{"@STOKID", stok}})->FieldByName("GIRENMIKTAR").AsFloat(), 4);
}

TEST_P(StokHareket, APostingThatFailsLeavesNoMovement) {
    const qint64 stok = NewStok("F1");
    TStokHareketRow undated = Row(stok, 1, {2026, 1, 5}, 1, 0, 1.0, 9);
    undated.Tarih = QDateTime();
    // The first row is valid and the second has no date. The count of 0 below shows that the
    // posting is all or nothing: the good row does not stay behind.
    EXPECT_ANY_THROW(PostStokHareket(*conn, {Row(stok, 1, {2026, 1, 5}, 1, 0, 1.0, 9), undated}));
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET"), 0);
}

TEST_P(StokHareket, RelatedStocksReportTheirOwnMovementsByName) {
    const qint64 main = NewStok("A");
    const qint64 part = NewStok("P");
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", main}, {"@ILISKILISTOKID", part}, {"@MIKTAR", 1.0}, {"@FIYAT", 1.0}});
    PostStokHareket(*conn, {Row(part, 2, {2026, 1, 5}, 0, 2, 1.0, 1)});
    auto sp = Open("SP_STOK_HAREKET_ALTURUN_REPORT;1",
                   {{"@STOKID", main},
                    {"@ILKTARIH", QDateTime(QDate(2026, 1, 1), QTime())},
                    {"@SONTARIH", QDateTime(QDate(2026, 1, 31), QTime())}});
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->FieldByName("ILISKILISTOKADI").AsString(), "Ad P");
    // The movement belongs to the part, so the main stock's own report stays empty, without even
    // an opening row.
    EXPECT_EQ(Report(main, {2026, 1, 1}, {2026, 1, 31})->RecordCount(), 0);
}
} // namespace

STOK_KART_BACKENDS(StokHareket);
