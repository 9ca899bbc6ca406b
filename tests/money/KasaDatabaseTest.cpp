// The cash boxes' procedures and their movements: the lists' filters, the
// posting routines keeping BAKIYE with the check routine agreeing, postings
// from several workstations at once, and the movement report.
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "tests/money/MoneyFixture.h"

#include <latch>
#include <mutex>
#include <thread>

namespace {
using K = TParaHesap;

// Both boxes belong to the head branch's warehouse and start without movements. `kasa` is an
// ordinary box and `pos` a cash register, which is the difference the @ISPOS filter works on.
class KasaDatabase : public MoneyDb {
protected:
    void SetUp() override {
        MoneyDb::SetUp();
        kasa = AddKasa("01", tipNormal);
        pos = AddKasa("02", tipPos);
    }
    QStringList Codes(const TCariValues &AValues) {
        // The codes stay in the order the procedure returns them, so comparing the lists checks
        // the sorting too.
        auto sp = Open(QStringLiteral("SP_KASA_MAIN_LIST;1"), AValues);
        QStringList out;
        for (int i = 0; i < sp->Data().RecordCount(); ++i)
            out << sp->Data().Value(i, "KASAKODU").AsString();
        return out;
    }
    std::unique_ptr<TStoredProc> Report(const QString &ATypes, const QDate &AFirst,
                                        const QDate &ALast) {
        // Both dates go in at midnight, so it is up to the procedure to count the whole of the
        // last day. ATypes is a comma-separated list of movement types, and the box is always
        // `kasa`.
        return Open(QStringLiteral("SP_KASA_HAREKET_REPORT;1"),
                    {{QStringLiteral("@KASAID"), kasa},
                     {QStringLiteral("@ILKTARIH"), QDateTime(AFirst, QTime(0, 0))},
                     {QStringLiteral("@SONTARIH"), QDateTime(ALast, QTime(0, 0))},
                     {QStringLiteral("@HAREKETTIPIDS"), ATypes}});
    }
    qint64 kasa = 0, pos = 0;
};

TEST_P(KasaDatabase, TheListJoinsWarehouseBranchAndTypeAndFiltersWhatIsGiven) {
    const qint64 sube2 = AddSube(*conn, "S2");
    const qint64 depo2 = AddDepo(*conn, {"D2", sube2});
    // A third box in another branch. The apostrophe in its code shows that the code filter copes
    // with a quote in the value.
    AddKasa("O'NE", tipNormal, depo2);
    auto one = Open(QStringLiteral("SP_KASA_MAIN_LIST;1"), {{QStringLiteral("@ID"), pos}});
    ASSERT_EQ(one->Data().RecordCount(), 1);
    EXPECT_EQ(one->FieldByName("DEPOADI").AsString(), "MERKEZ DEPO");
    EXPECT_EQ(one->FieldByName("SUBEID").AsLargeInt(), merkezSube);
    EXPECT_EQ(one->FieldByName("SUBEKODU").AsString(), "M");
    EXPECT_EQ(one->FieldByName("DOVIZKODU").AsString(), "TL");
    EXPECT_EQ(one->FieldByName("TIPADI").AsString(), "YAZARKASA");
    EXPECT_TRUE(one->FieldByName("ISPOS").AsBoolean());
    EXPECT_EQ(one->FieldByName("POSTIPIACIKLAMA").AsString(), "HUGIN");
    for (const char *column : {"FIYATTIPID", "MASRAFMERKEZIID", "BAKIYE", "MUHASEBEKODU"})
        EXPECT_TRUE(one->Data().HasField(column)) << column;

    const struct {
        // A filter left out differs from one given as false: without @ISPOS three boxes come back,
        // with false the two that are no register.
        TCariValues Values;
        QStringList Codes;
    } cases[] = {
        {{}, {"01", "02", "O'NE"}},
        {{{QStringLiteral("@ISPOS"), true}}, {"02"}},
        {{{QStringLiteral("@ISPOS"), false}}, {"01", "O'NE"}},
        {{{QStringLiteral("@KASAKODU"), QStringLiteral("O'NE")}}, {"O'NE"}},
        {{{QStringLiteral("@SUBEID"), sube2}}, {"O'NE"}},
        {{{QStringLiteral("@DEPOID"), merkezDepo}}, {"01", "02"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Codes(c.Values), c.Codes);
}

TEST_P(KasaDatabase, ForReportsAUserSeesTheBoxesGivenAndAnAdministratorAll) {
    EnsureUser(*conn, 7);
    // KASAIDS holds IDs as text; this user, not an administrator, is given the register alone.
    conn->Exec("UPDATE TBL_USER_MAIN SET KASAIDS = ?, ADMIN = ? WHERE ID = 7",
               {QString::number(pos), false})
        .finish();
    // The user is never passed as a parameter; the procedure takes it from the connection's
    // session.
    conn->Session().UserID = 7;
    EXPECT_EQ(Codes({{QStringLiteral("@ISRAPOR"), true}}), QStringList({"02"}));
    // The limit applies to reports alone: with @ISRAPOR false the same user sees both boxes.
    EXPECT_EQ(Codes({{QStringLiteral("@ISRAPOR"), false}}), QStringList({"01", "02"}));
    conn->Exec("UPDATE TBL_USER_MAIN SET ADMIN = ? WHERE ID = 7", {true}).finish();
    // KASAIDS still names just the register, so the administrator's right must override it.
    EXPECT_EQ(Codes({{QStringLiteral("@ISRAPOR"), true}}), QStringList({"01", "02"}));
}

TEST_P(KasaDatabase, NoProcedureTakesTheBalance) {
    for (const char *name : {"SP_KASA_MAIN_INSERT", "SP_KASA_MAIN_UPDATE"}) {
        const TProcDef *def = TProcCatalogue::Company().Find(QLatin1String(name));
        // Stops the test here, as the loop below would otherwise read through a null pointer.
        ASSERT_NE(def, nullptr) << name;
        // Compared in upper case, so the parameter cannot slip by in another spelling. BAKIYE
        // belongs to the posting routines, and a card save that took it could overwrite their sum.
        for (const TProcParamDef &p : def->Params)
            EXPECT_NE(p.Name.toUpper(), "@BAKIYE") << name;
    }
}

TEST_P(KasaDatabase, PostingAgainReplacesAndDeletingUndoesWithTheCheckAgreeing) {
    const QDate day(2026, 3, 2);
    // The arguments after the box are type, voucher, day, money in and money out: 100.25 - 40
    // leaves 60.25.
    PostParaHareket(*conn, K::Kasa,
                    {Row(kasa, 12, 1, day, "100.25", "0"), Row(kasa, 11, 2, day, "0", "40"),
                     Row(pos, 12, 3, day, "7", "0")});
    ExpectBalance(K::Kasa, kasa, "60.25");
    ExpectBalance(K::Kasa, pos, "7");
    // The voucher saved again with other amounts: its rows are replaced.
    ReplaceParaHareket(*conn, K::Kasa, 12, 1,
                       {Row(kasa, 12, 1, day, "80", "0"), Row(pos, 12, 1, day, "5", "0")});
    // Voucher 1 of type 12 now brings 80 instead of 100.25, so 80 - 40 = 40. Its new row adds 5 to
    // the register's 7.
    ExpectBalance(K::Kasa, kasa, "40");
    ExpectBalance(K::Kasa, pos, "12");
    // Two rows of the replaced voucher and one each of the other two.
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_HAREKET"), 4);
    EXPECT_EQ(DeleteParaHareketByDetay(*conn, K::Kasa, 12, 30), 1);
    ExpectBalance(K::Kasa, pos, "5");
    EXPECT_EQ(DeleteParaHareketByBelge(*conn, K::Kasa, 12, 1), 2);
    // A second delete finds no rows and returns 0 without touching a balance.
    EXPECT_EQ(DeleteParaHareketByBelge(*conn, K::Kasa, 12, 1), 0);
    ExpectBalance(K::Kasa, kasa, "-40");
    ExpectBalance(K::Kasa, pos, "0");
    EXPECT_EQ(RecomputeParaBakiye(*conn, K::Kasa), 0);

    // A balance someone changed by hand is put back from the movements.
    conn->Exec("UPDATE TBL_KASA_MAIN SET BAKIYE = 1 WHERE ID = ?", {kasa}).finish();
    // Returns the number of boxes corrected: the one changed by hand, and not the register, which
    // was right.
    EXPECT_EQ(RecomputeParaBakiye(*conn, K::Kasa), 1);
    ExpectBalance(K::Kasa, kasa, "-40");
}

TEST_P(KasaDatabase, ConcurrentPostingsToOneBoxAddUp) {
    constexpr int kStations = 6;
    constexpr int kEach = 12;
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    auto station = [&](int n) {
        // One connection per station, as each runs its own transactions.
        auto c = db->Connect();
        c->Session().UserID = 1;
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            try {
                // Inside the try, so a failed posting is rolled back before the handler runs.
                TTransactionScope tr(*c);
                // n * 100 + i keeps the voucher numbers of the stations apart, since i stays below
                // 100. Both boxes are posted in one call, so each transaction contends for two
                // balances.
                PostParaHareket(*c, K::Kasa,
                                {Row(pos, 12, n * 100 + i, QDate(2026, 1, 2), "1.01", "0"),
                                 Row(kasa, 11, n * 100 + i, QDate(2026, 1, 2), "0", "0.5")});
                tr.Commit();
            } catch (const EDatabaseError &e) {
                const std::lock_guard<std::mutex> lock(mutex);
                errors << e.Message;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station, n);
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // 6 stations x 12 postings make 72: 72 x 1.01 = 72.72 comes in here, and 72 x 0.5 = 36 goes
    // out of the other box. A lost update would leave either sum short.
    ExpectBalance(K::Kasa, pos, "72.72");
    ExpectBalance(K::Kasa, kasa, "-36");
    EXPECT_EQ(RecomputeParaBakiye(*conn, K::Kasa), 0);
}

TEST_P(KasaDatabase, TheReportKeepsTheTypesAndDatesAskedWithARunningBalance) {
    const qint64 cari = NewCari("C1", "Yılmaz Gıda");
    TParaHareketRow withCari = Row(kasa, 11, 3, QDate(2026, 2, 10), "0", "200");
    // The one row with an account; the report must show its code there and an empty code on the
    // others.
    withCari.CariID = cari;
    TParaHareketRow lastDay = Row(kasa, 12, 4, QDate(2026, 2, 28), "30", "0");
    // The last second of the last day, which a comparison with that day's midnight would drop.
    lastDay.BelgeTarihi = QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59));
    // Four of the seven rows must stay out: one the day before the range, one the day after, one
    // of type 15 and one of the other box.
    PostParaHareket(*conn, K::Kasa,
                    {Row(kasa, 12, 1, QDate(2026, 1, 31), "999", "0"),
                     Row(kasa, 12, 2, QDate(2026, 2, 1), "150", "0"), withCari, lastDay,
                     Row(kasa, 15, 5, QDate(2026, 2, 15), "5", "0"),
                     Row(kasa, 12, 6, QDate(2026, 3, 1), "1", "0"),
                     Row(pos, 12, 7, QDate(2026, 2, 2), "8", "0")});
    auto sp = Report(QStringLiteral("11,12"), QDate(2026, 2, 1), QDate(2026, 2, 28));
    const auto &rows = sp->Data();
    for (const char *column : {"ID", "KASAID", "ILKTARIH", "SONTARIH", "KASAKODU", "KASAADI",
                               "HAREKETTIPID", "BELGEID", "DOVIZADI", "DOVIZTUTARI", "ACIKLAMA"})
        EXPECT_TRUE(rows.HasField(column)) << column;
    // The running balance starts from 0 at the first row shown: 150, then 150 - 200 = -50, then
    // -50 + 30 = -20. Neither January's 999 nor the 5 of type 15 enters it.
    const struct {
        const char *Kodu, *Aciklama, *Borc, *Alacak, *Bakiye, *Cari;
    } expected[] = {{"B2", "Kasa Tahsilat", "150", "0", "150", ""},
                    {"B3", "Kasa Ödeme", "0", "200", "-50", "C1"},
                    {"B4", "Kasa Tahsilat", "30", "0", "-20", ""}};
    ASSERT_EQ(rows.RecordCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.Value(i, "BELGEKODU").AsString(), expected[i].Kodu);
        EXPECT_EQ(rows.Value(i, "HAREKETACIKLAMA").AsString(),
                  QString::fromUtf8(expected[i].Aciklama));
        EXPECT_EQ(rows.Value(i, "BORC").AsDecimal(), D(expected[i].Borc));
        EXPECT_EQ(rows.Value(i, "ALACAK").AsDecimal(), D(expected[i].Alacak));
        EXPECT_EQ(rows.Value(i, "BAKIYE").AsDecimal(), D(expected[i].Bakiye));
        EXPECT_EQ(rows.Value(i, "CARIKODU").AsString(), expected[i].Cari);
        EXPECT_EQ(rows.Value(i, "KASAKODU").AsString(), "01");
    }
    // The row left out above appears once its own type is asked for, so it was the type filter
    // that held it back.
    EXPECT_EQ(
        Report(QStringLiteral("15"), QDate(2026, 2, 1), QDate(2026, 2, 28))->Data().RecordCount(),
        1);
    // A list with a part that is no number is refused as a whole instead of being read as 12
    // alone.
    EXPECT_THROW(Report(QStringLiteral("12,x"), QDate(2026, 2, 1), QDate(2026, 2, 28)),
                 EDatabaseError);
}
} // namespace

// The suite runs against each backend in turn, so the procedures must give the same results on all
// of them.
INSTANTIATE_TEST_SUITE_P(Backends, KasaDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
