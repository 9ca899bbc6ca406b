// The cash and bank reports' procedures: the carried-forward row and the
// running balance of each box, the side and the cost centre narrowing both,
// the boxes a user was given, the day-by-day transfer rows, and lists or
// dates that are none refused before anything runs.
#include "tests/finance/ParaRaporFixture.h"

namespace {
using K = TParaHesap;

// Checks the report procedures by writing movements with known dates and amounts and comparing the
// returned rows as text. Most tests share the same period, 1 to 30 April 2026, which April() adds
// to whatever filters a case passes. Fill() supplies the cash movements where the carried balance,
// the filters or the refusals are tested, while the bank and transfer tests write their own. The
// expected running balances are sums over these movements, so a new movement in Fill() changes the
// lines of several cases.
class ParaRaporDatabase : public ParaRaporDb {
protected:
    // Box 1: two movements before April, three in it (the last one late on
    // its last day) and one after; box 2: one in April only.
    void Fill() {
        // The two movements before April net to 500 - 200 = 300, the balance box 1 carries into
        // the period. The cost centre stands on the two payments out and not on the receipts,
        // which is what the cost centre case relies on.
        Move(K::Kasa, kasa1, 12, {2026, 3, 10}, "500", "0");
        Move(K::Kasa, kasa1, 11, {2026, 3, 20}, "0", "200", masraf);
        Move(K::Kasa, kasa1, 12, {2026, 4, 2}, "300", "0");
        Move(K::Kasa, kasa1, 11, {2026, 4, 5}, "0", "50", masraf);
        // One minute before midnight on the last day, this is counted only if the end date covers
        // the whole day; the 1000 of 1 May shows that nothing later gets in.
        Move(K::Kasa, kasa1, 12, {2026, 4, 30}, "20", "0", QVariant(), QTime(23, 59));
        Move(K::Kasa, kasa1, 12, {2026, 5, 1}, "1000", "0");
        Move(K::Kasa, kasa2, 11, {2026, 4, 10}, "0", "80");
    }
    // Takes the filters by value and appends the two dates, so a caller's own list stays as it
    // was. A case that needs another date has to give both itself instead of going through here.
    TCariValues April(TCariValues AMore = {}) {
        AMore.push_back({QStringLiteral("@ILKTARIH"), Day(4, 1)});
        AMore.push_back({QStringLiteral("@SONTARIH"), Day(4, 30)});
        return AMore;
    }
};

TEST_P(ParaRaporDatabase, EachBoxStartsWithItsCarriedBalanceAndTheFiltersNarrowBoth) {
    Fill();
    // Each line reads box, kind, in, out, running balance. For box 1 that is 300 carried, + 300 =
    // 600, - 50 = 550, + 20 = 570. The filters act on the carried row too: money in alone carries
    // 500 and ends at 820, money out alone carries -200, shown on the out side, and ends at -250.
    // Without the carried row the balance starts from 0 and ends at 270. Box 2 has nothing before
    // April, so it gets no carried row.
    const struct {
        const char *Name;
        TCariValues Values;
        QStringList Lines;
    } cases[] = {
        {"every movement",
         {},
         {"K1|DEVİR|300,00|0,00|300,00", "K1|Kasa Tahsilat|300,00|0,00|600,00",
          "K1|Kasa Ödeme|0,00|50,00|550,00", "K1|Kasa Tahsilat|20,00|0,00|570,00",
          "K2|Kasa Ödeme|0,00|80,00|-80,00"}},
        {"without the carried balance",
         {{"@DEVIRGOSTERME", true}},
         {"K1|Kasa Tahsilat|300,00|0,00|300,00", "K1|Kasa Ödeme|0,00|50,00|250,00",
          "K1|Kasa Tahsilat|20,00|0,00|270,00", "K2|Kasa Ödeme|0,00|80,00|-80,00"}},
        {"the money in",
         {{"@ISLEMTIPI", 1}},
         {"K1|DEVİR|500,00|0,00|500,00", "K1|Kasa Tahsilat|300,00|0,00|800,00",
          "K1|Kasa Tahsilat|20,00|0,00|820,00"}},
        {"the money out",
         {{"@ISLEMTIPI", 2}},
         {"K1|DEVİR|0,00|200,00|-200,00", "K1|Kasa Ödeme|0,00|50,00|-250,00",
          "K2|Kasa Ödeme|0,00|80,00|-80,00"}},
        {"one cost centre",
         {{"@MASRAFMERKEZIID", masraf}},
         {"K1|DEVİR|0,00|200,00|-200,00", "K1|Kasa Ödeme|0,00|50,00|-250,00"}},
        {"one box", {{"@KASAIDS", QString::number(kasa2)}}, {"K2|Kasa Ödeme|0,00|80,00|-80,00"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Lines(Rows(QStringLiteral("SP_KASA_REPORT"), April(c.Values)), "KASAKODU"),
                  c.Lines)
            << c.Name;
    // The carried row names no document and stands on the first day.
    const TDataSet rows = Rows(QStringLiteral("SP_KASA_REPORT"), April());
    // Kind 0 and a null document tell the carried row from a real movement, while the box ID is
    // still filled.
    EXPECT_EQ(rows.Value(0, "HAREKETTIPID").AsInteger(), 0);
    EXPECT_TRUE(rows.Value(0, "BELGEID").IsNull());
    EXPECT_EQ(rows.Value(0, "BELGETARIHI").AsDateTime().date(), QDate(2026, 4, 1));
    EXPECT_EQ(rows.Value(0, "KASAID").AsLargeInt(), kasa1);
    // The cash book has every carried row, whatever the report asks.
    EXPECT_EQ(Lines(Rows(QStringLiteral("SP_KASA_DEFTERI_REPORT;1"), April()), "KASAKODU"),
              Lines(rows, "KASAKODU"));
}

// The release is dated 8 April, inside the period, so its absence from the first report comes from
// the missing flag and not from the dates.
TEST_P(ParaRaporDatabase, TheBankReportListsTheReleasesOnlyWhenAskedAndTheirAmountMovesNothing) {
    Move(K::Banka, banka1, 14, {2026, 4, 1}, "100", "0");
    // The returned ID is that of the bank movement of the card collection; the release line
    // further down refers to it.
    const qint64 pos = KartTahsilat(banka1, {2026, 4, 3}, "250");
    const qint64 fis = Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_INSERT;1"),
                            {{QStringLiteral("@BELGEKODU"), QStringLiteral("PB1")},
                             {QStringLiteral("@BELGETARIHI"), Day(4, 8)},
                             {QStringLiteral("@BANKAID"), banka1},
                             {QStringLiteral("@MASRAFMERKEZIID"), masraf}});
    Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_INSERT;1"),
         {{QStringLiteral("@BELGEID"), fis}, {QStringLiteral("@BANKAHAREKETID"), pos}});
    const TCariValues period{{QStringLiteral("@ILKTARIH"), Day(4, 1)},
                             {QStringLiteral("@SONTARIH"), Day(4, 30)}};
    EXPECT_EQ(Lines(Rows(QStringLiteral("SP_BANKA_REPORT;1"), period), "BANKAKODU"),
              QStringList({"B1|Banka Tahsilat|100,00|0,00|100,00",
                           "B1|Kredi Kartı Tahsilat|250,00|0,00|350,00"}));
    TCariValues shown = period;
    shown.push_back({QStringLiteral("@POSBLOKEGOSTER"), true});
    // The release shows 250 on both sides, so the running balance stays at 350 after it.
    EXPECT_EQ(Lines(Rows(QStringLiteral("SP_BANKA_REPORT;1"), shown), "BANKAKODU"),
              QStringList({"B1|Banka Tahsilat|100,00|0,00|100,00",
                           "B1|Kredi Kartı Tahsilat|250,00|0,00|350,00",
                           "B1|Banka Pos Bloke Fişi|250,00|250,00|350,00"}));
    // The bank's stored balance agrees with the report: 100 + 250, with nothing added for the
    // release.
    ExpectBalance(K::Banka, banka1, "350");
}

TEST_P(ParaRaporDatabase, AUserReportsOnTheBoxesAndBanksHeWasGiven) {
    Fill();
    Move(K::Banka, banka1, 14, {2026, 4, 1}, "10", "0");
    Move(K::Banka, banka2, 14, {2026, 4, 1}, "20", "0");
    EnsureUser(*conn, 7);
    // The user is given box 2 and bank 2 and is no administrator, although both boxes and both
    // banks have movements in April.
    conn->Exec("UPDATE TBL_USER_MAIN SET KASAIDS = ?, BANKAIDS = ?, ADMIN = ? WHERE ID = 7",
               {QString::number(kasa2), QString::number(banka2), false})
        .finish();
    // Switched after the data is written, so the reports below run as user 7.
    conn->Session().UserID = 7;
    auto codes = [&](const char *AProc, const char *ACode, const TCariValues &AValues) {
        QStringList out;
        const TDataSet rows = Rows(QLatin1String(AProc), April(AValues));
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << rows.Value(r, QLatin1String(ACode)).AsString();
        return out;
    };
    EXPECT_EQ(codes("SP_KASA_REPORT", "KASAKODU", {}), QStringList{"K2"});
    // Naming a box outside the user's own gives an empty report and not a refusal: the requested
    // list narrows the given one and cannot widen it.
    EXPECT_EQ(codes("SP_KASA_REPORT", "KASAKODU", {{"@KASAIDS", QString::number(kasa1)}}),
              QStringList{});
    EXPECT_EQ(codes("SP_BANKA_REPORT;1", "BANKAKODU", {}), QStringList{"B2"});
    // The administrator flag lifts the limit although BANKAIDS still names bank 2 alone. The
    // session is left as it is, so the change takes effect at the next run.
    conn->Exec("UPDATE TBL_USER_MAIN SET ADMIN = ? WHERE ID = 7", {true}).finish();
    EXPECT_EQ(codes("SP_BANKA_REPORT;1", "BANKAKODU", {}), QStringList({"B1", "B2"}));
}

TEST_P(ParaRaporDatabase, TheTransferRowsAreEachBoxsNetCashInPerDay) {
    const qint64 kasa3 = AddKasa("K3", tipNormal);
    Move(K::Kasa, kasa1, 12, {2026, 4, 2}, "300", "0");
    // The time of day does not split the day: 300 at midnight and 100.5 at 18:00 net to 199.5 in
    // one row dated 00:00.
    Move(K::Kasa, kasa1, 11, {2026, 4, 2}, "0", "100.5", QVariant(), QTime(18, 0));
    Move(K::Kasa, kasa1, 11, {2026, 4, 3}, "0", "40"); // a day out: nothing to move
    Move(K::Kasa, kasa2, 12, {2026, 4, 2}, "70", "0");
    Move(K::Kasa, kasa2, 12, {2026, 5, 2}, "70", "0");  // after the period
    Move(K::Kasa, kasa3, 12, {2026, 4, 2}, "900", "0"); // the target itself
    // The target box is put into the list on purpose, to show that its 900 gives no row.
    const TDataSet rows =
        Rows(QStringLiteral("SP_KASA_VIRMAN_REPORT;1"),
             April({{"@KASAIDS", QStringLiteral("%1,%2,%3").arg(kasa1).arg(kasa2).arg(kasa3)},
                    {"@HEDEFKASAID", kasa3}}));
    QStringList got;
    // Any box other than the first is labelled K2, so a row for the target would appear as an
    // extra K2 line and break the comparison.
    for (int r = 0; r < rows.RecordCount(); ++r)
        got << QStringLiteral("%1 %2 %3")
                   .arg(rows.Value(r, "KASAID").AsLargeInt() == kasa1 ? "K1" : "K2")
                   .arg(rows.Value(r, "BELGETARIHI").AsDateTime().toString("dd.MM HH:mm"))
                   .arg(rows.Value(r, "TUTAR").AsDecimal().ToString());
    EXPECT_EQ(got, QStringList({"K1 02.04 00:00 199.5", "K2 02.04 00:00 70"}));
}

TEST_P(ParaRaporDatabase, AListThatIsNoListOfIDsOrADateThatIsNoneRunsNothing) {
    Fill();
    // Each case has one bad value and names the parameter the refusal must mention; the rest of
    // its values are valid, so the message cannot come from another one. The cases with a bad date
    // list their dates themselves, since April() would add a second start date. The accepted sides
    // in the report tests are 1 and 2, which makes 3 the first value past them.
    const struct {
        const char *Proc;
        TCariValues Values;
        const char *Named;
    } cases[] = {
        {"SP_KASA_REPORT", April({{"@KASAIDS", "1,2 OR 1=1"}}), "@KASAIDS"},
        {"SP_BANKA_REPORT;1", April({{"@BANKAIDS", "x"}}), "@BANKAIDS"},
        {"SP_KASA_DEFTERI_REPORT;1", April({{"@KASAIDS", "1;DROP"}}), "@KASAIDS"},
        {"SP_KASA_VIRMAN_REPORT;1", April({{"@KASAIDS", "1,,a"}}), "@KASAIDS"},
        {"SP_KASA_REPORT", {{"@ILKTARIH", "31.02.2026"}, {"@SONTARIH", Day(4, 30)}}, "@ILKTARIH"},
        {"SP_KASA_REPORT", April({{"@ISLEMTIPI", 3}}), "@ISLEMTIPI"},
        {"SP_BANKA_KREDI_KART_ODEME_ANALIZ_REPORT;1", {{"@KREDIKARTIDS", "1,x"}}, "@KREDIKARTIDS"},
        {"SP_BANKA_KREDI_KART_ODEME_GENEL_REPORT;1", April({{"@HAREKETTIPIDS", "73;DELETE"}}),
         "@HAREKETTIPIDS"},
        {"SP_BANKA_POS_BLOKE_HAREKET_LIST;1",
         {{"@BANKAID", banka1}, {"@BASLANGICTARIHI", "yok"}, {"@BITISTARIHI", Day(4, 30)}},
         "@BASLANGICTARIHI"},
    };
    for (const auto &c : cases) {
        // The comparison looks for the parameter's name inside the message and leaves the wording
        // free.
        const QString refusal = RefusalOf([&] { Rows(QLatin1String(c.Proc), c.Values); });
        EXPECT_TRUE(refusal.contains(QLatin1String(c.Named)))
            << c.Proc << " " << refusal.toStdString();
    }
}
} // namespace

CARI_MAIN_BACKENDS(ParaRaporDatabase);
