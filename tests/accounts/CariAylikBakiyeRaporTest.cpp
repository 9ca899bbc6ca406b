/*
 * Checks the monthly balance report against a small ledger that the tests post themselves. Post
 * dates its movements from the database's own month start, so they fall in the intended columns
 * whatever day the tests run. The columns run from the oldest of twelve months to the current one,
 * with everything earlier gathered in an opening balance. Opening balance plus total is then
 * compared with the balance computed from the account's movements.
 */
#include "accounts/reports/CariAylikBakiyeRapor.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/DbDates.h"
#include "tests/accounts/CariMainFixture.h"

namespace {
// AText must be a valid decimal with a point as separator, because the parse result is
// dereferenced at once.
TDecimal D(const char *AText) {
    return *TDecimal::Parse(QLatin1String(AText));
}

class CariAylikBakiye : public CariMainDb {
protected:
    // A movement on the given day of the month AMonthsBack months before the
    // database's current one.
    void Post(qint64 ACari, int ATip, int AMonthsBack, int ADay, const char *ABorc,
              const char *AAlacak) {
        TCariHareketRow r;
        r.CariID = ACari;
        r.HareketTipID = ATip;
        r.BelgeID = ++belge;
        r.BelgeKodu = QStringLiteral("B%1").arg(belge);
        // ADay counts from 1, so day 3 adds two days to the first of the month. Keep it at 28 or
        // below, or the movement can slip into the next month's column.
        r.BelgeTarihi =
            QDateTime(FirstDayOfMonthBefore(*conn, AMonthsBack).addDays(ADay - 1), QTime(12, 0));
        r.Borc = D(ABorc);
        r.Alacak = D(AAlacak);
        PostCariHareket(*conn, {r});
    }
    qint64 belge = 0;
};

TEST_P(CariAylikBakiye, MonthCaptionsComeFromTheDatabaseCountingAcrossTheYear) {
    const QStringList feb2025 =
        AylikBakiyeBasliklari(*conn, QDateTime(QDate(2025, 2, 28), QTime(23, 59)));
    EXPECT_EQ(feb2025, (QStringList{"Mart-2024", "Nisan-2024", "Mayıs-2024", "Haziran-2024",
                                    "Temmuz-2024", "Ağustos-2024", "Eylül-2024", "Ekim-2024",
                                    "Kasım-2024", "Aralık-2024", "Ocak-2025", "Şubat-2025"}));
    // Both ends of a year: one month before 1 January is December of the year before, while eleven
    // months before 31 December is still January of the same year.
    EXPECT_EQ(FirstDayOfMonthBefore(*conn, 1, QDateTime(QDate(2025, 1, 1), QTime(0, 0))),
              QDate(2024, 12, 1));
    EXPECT_EQ(FirstDayOfMonthBefore(*conn, 11, QDateTime(QDate(2024, 12, 31), QTime(23, 59))),
              QDate(2024, 1, 1));
}

TEST_P(CariAylikBakiye, TheBalanceBeforeAndEachMonthsMovementMakeTodaysBalance) {
    const qint64 a = NewCari("C001", "Ali Gıda");
    const qint64 b = NewCari("C002", "Bora Ltd");
    NewCari("C003", "Can Market");
    Post(a, 2, 14, 3, "500", "0"); // before the twelve months
    Post(a, 2, 11, 1, "100", "0"); // the first of them
    Post(a, 12, 5, 28, "0", "30"); // a collection
    Post(a, 2, 0, 1, "20", "0");   // this month
    Post(a, 2, -1, 2, "7", "0");   // dated later: counted to this month
    Post(b, 36, 3, 10, "64.25", "0");

    struct TCase {
        const char *Name;
        TCariValues Values;
        QStringList Codes;
        const char *Onceki, *Ay1, *Ay7, *Ay12, *Toplam; // of the first row
    };
    // AYYIL1 is eleven months back, AYYIL7 five and AYYIL12 the current month. For C001 the total
    // is 100 - 30 + 27 = 97, the 27 being 20 + 7, and the 500 stays outside it. Sales only drops
    // the collection of 30, giving 127. C002's 64.25 lies three months back, in a column not
    // checked here, so only the total shows it.
    const std::vector<TCase> cases{
        {"all", {}, {"C001", "C002", "C003"}, "500", "100", "-30", "27", "97"},
        {"sales only",
         {{"@ISSATIS", true}},
         {"C001", "C002", "C003"},
         "500",
         "100",
         "0",
         "27",
         "127"},
        {"one account", {{"@CARIIDS", QString::number(b)}}, {"C002"}, "0", "0", "0", "0", "64.25"},
    };
    for (const TCase &k : cases) {
        SCOPED_TRACE(k.Name);
        auto sp = Open("SP_CARI_AYLIK_BAKIYE_REPORT;1", k.Values);
        EXPECT_EQ(sp->FieldByName("ONCEKIBAKIYE").AsDecimal().ToString(), D(k.Onceki).ToString());
        EXPECT_EQ(sp->FieldByName("AYYIL1").AsDecimal().ToString(), D(k.Ay1).ToString());
        EXPECT_EQ(sp->FieldByName("AYYIL7").AsDecimal().ToString(), D(k.Ay7).ToString());
        EXPECT_EQ(sp->FieldByName("AYYIL12").AsDecimal().ToString(), D(k.Ay12).ToString());
        EXPECT_EQ(sp->FieldByName("TOPLAM").AsDecimal().ToString(), D(k.Toplam).ToString());
        QStringList codes;
        for (; !sp->Eof(); sp->Next()) {
            codes << sp->FieldByName("CARIKODU").AsString();
            // Criteria can leave movements out, so only the run without them is matched to the
            // full balance, for C001 500 + 97 = 597.
            if (!k.Values.empty())
                continue;
            const qint64 id = sp->FieldByName("ID").AsLargeInt();
            EXPECT_EQ((sp->FieldByName("ONCEKIBAKIYE").AsDecimal() +
                       sp->FieldByName("TOPLAM").AsDecimal())
                          .ToString(),
                      CariBakiyeOfMovements(*conn, id).ToString());
        }
        EXPECT_EQ(codes, k.Codes);
    }
}
} // namespace

CARI_MAIN_BACKENDS(CariAylikBakiye);
