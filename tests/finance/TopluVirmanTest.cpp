// The bulk transfer: one transfer voucher per box and day with consecutive
// codes of the series, all or nothing whichever step fails, and runs at the
// same moment never sharing a code.
#include "finance/money/TopluVirman.h"
#include "core/session/CompanySettings.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/finance/ParaRaporFixture.h"
#include "tests/support/Workstations.h"

#include <QSet>
#include <mutex>

namespace {
using K = TParaHesap;

// SetUp leaves four box days to transfer and the numbering at 7, so a full run yields VR000007 to
// VR000010 and leaves 11 as the next number. The tests compare against these figures.
class TopluVirman : public ParaRaporDb {
protected:
    void SetUp() override {
        ParaRaporDb::SetUp();
        // A new box with no movements of its own, so its balance after a run is exactly what was
        // transferred.
        hedef = AddKasa("K3", tipNormal);
        EnsureUser(*conn, 1);
        formID = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmVirmanFisKayit"}}));
        // Series VR, next number 7, padded to six digits: the first code is VR000007. The row is
        // tied to the form and to user 1, whom the request names too.
        conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                                  "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
                   {formID, QStringLiteral("1"), QStringLiteral("VR"), QStringLiteral("7"), 6})
            .finish();
        // Both boxes have money on the 2nd, which pins the order within a day, and then one
        // further day each. Together 300 + 120 + 70 + 55.25 = 545.25.
        Move(K::Kasa, kasa1, 12, {2026, 4, 2}, "300", "0");
        Move(K::Kasa, kasa1, 12, {2026, 4, 3}, "120", "0");
        Move(K::Kasa, kasa2, 12, {2026, 4, 2}, "70", "0");
        Move(K::Kasa, kasa2, 12, {2026, 4, 4}, "55.25", "0");
    }
    // With no argument the request covers both boxes as a comma-separated list; the concurrent
    // test passes a single ID instead.
    TTopluVirmanIstek Istek(const QString &AKasaIDs = QString()) const {
        TTopluVirmanIstek i;
        i.KasaIDs = AKasaIDs.isEmpty() ? QStringLiteral("%1,%2").arg(kasa1).arg(kasa2) : AKasaIDs;
        i.IlkTarih = QDate(2026, 4, 1);
        i.SonTarih = QDate(2026, 4, 30);
        i.HedefKasaID = hedef;
        i.Aciklama = QStringLiteral("gün sonu");
        i.UserID = 1;
        return i;
    }
    // The number that will be used next, as stored: without series or padding, so "11" and not
    // "VR000011".
    QString NextNumber() {
        return Column(QStringLiteral("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"),
                      {formID})
            .value(0);
    }
    int Vouchers() { return CountRows(*conn, QStringLiteral("TBL_VIRMAN_MAIN")); }
    // Includes the four movements of SetUp, so a test has to compare with a count taken before its
    // run and not with zero.
    int CashMovements() { return CountRows(*conn, QStringLiteral("TBL_KASA_HAREKET")); }

    qint64 hedef = 0;
    int formID = 0;
};

TEST_P(TopluVirman, EachBoxAndDayBecomesOneVoucherWithTheNextPaddedCode) {
    QStringList steps;
    // The callback runs once per voucher, so four texts are collected for the four box days.
    const TTopluVirmanSonuc sonuc = TopluVirmanKaydet(
        *conn, Istek(), [&](int ARow, int ACount) { steps << TopluVirmanAdimMetni(ARow, ACount); });
    ASSERT_TRUE(sonuc.Tamam) << sonuc.Mesaj.toStdString();
    EXPECT_EQ(sonuc.Mesaj, "Virman Kaydı Tamamlandı.");
    EXPECT_EQ(sonuc.Kodlar, QStringList({"VR000007", "VR000008", "VR000009", "VR000010"}));
    EXPECT_EQ(steps.front(), "4 Virman Kaydının 1 Kaydediliyor...");
    EXPECT_EQ(steps.size(), 4);
    // Four codes from 7 on: 7, 8, 9 and 10 are used and 11 is next.
    EXPECT_EQ(NextNumber(), "11");
    // The days in order, each box's day moved out of it into the target.
    const TDataSet vouchers = QueryToDataSet(
        *conn,
        QStringLiteral("SELECT M.BELGEKODU, M.SOURCETYPE, M.SOURCEID, M.BELGETARIHI, "
                       "M.TOPLAMTUTAR, M.DOVIZID, D.TARGETTYPE, D.TARGETID, D.TUTAR, D.ACIKLAMA "
                       "FROM TBL_VIRMAN_MAIN M JOIN TBL_VIRMAN_DETAY D ON D.BELGEID = M.ID "
                       "ORDER BY M.BELGEKODU"),
        {});
    ASSERT_EQ(vouchers.RecordCount(), 4);
    // Ordered by day first and by box within the day. The query sorts by code, so matching row by
    // row also proves that the codes were given out in this order.
    const struct {
        qint64 Kasa;
        QDate Day;
        const char *Tutar;
    } want[] = {{kasa1, {2026, 4, 2}, "300"},
                {kasa2, {2026, 4, 2}, "70"},
                {kasa1, {2026, 4, 3}, "120"},
                {kasa2, {2026, 4, 4}, "55.25"}};
    for (int r = 0; r < 4; ++r) {
        auto v = [&](const char *AField) { return vouchers.Value(r, QLatin1String(AField)); };
        EXPECT_EQ(v("SOURCETYPE").AsString(), "K");
        EXPECT_EQ(v("SOURCEID").AsLargeInt(), want[r].Kasa) << r;
        EXPECT_EQ(v("BELGETARIHI").AsDateTime().date(), want[r].Day) << r;
        // The header's total and the line's amount are checked separately; with one line per
        // voucher they must be equal.
        EXPECT_EQ(v("TOPLAMTUTAR").AsDecimal(), D(want[r].Tutar)) << r;
        EXPECT_EQ(v("TUTAR").AsDecimal(), D(want[r].Tutar)) << r;
        EXPECT_EQ(v("DOVIZID").AsLargeInt(), dovizId);
        EXPECT_EQ(v("TARGETTYPE").AsString(), "K");
        EXPECT_EQ(v("TARGETID").AsLargeInt(), hedef);
        EXPECT_EQ(v("ACIKLAMA").AsString(), "gün sonu");
    }
    // Each box held nothing but the transferred days, so both end at zero and the target at
    // 545.25.
    ExpectBalance(K::Kasa, kasa1, "0");
    ExpectBalance(K::Kasa, kasa2, "0");
    ExpectBalance(K::Kasa, hedef, "545.25");
    ExpectBalancesKept();
    // The days moved are empty now: a second run finds nothing and takes no code.
    const TTopluVirmanSonuc again = TopluVirmanKaydet(*conn, Istek());
    // Having nothing to transfer counts as success with an empty list of codes, not as a failure.
    EXPECT_TRUE(again.Tamam);
    EXPECT_TRUE(again.Kodlar.isEmpty());
    EXPECT_EQ(NextNumber(), "11");
    EXPECT_EQ(Vouchers(), 4);
}

TEST_P(TopluVirman, AFailingStepLeavesNoVoucherNoMovementAndTheCodeAsItWas) {
    const int movements = CashMovements();
    struct TCase {
        const char *Name;
        const char *Procedure; // fails at its third call
        const char *Mesaj;
        bool Ledger = false;
    };
    // The ledger case has to stay last: its setting is switched on inside the loop and never taken
    // back, so cases after it would run with the ledger on.
    const std::vector<TCase> cases{
        {"header", "SP_VIRMAN_MAIN_INSERT", "Fiş Üst Bilgisi Kaydedilemedi.!\r\nHata : "},
        {"line", "SP_VIRMAN_DETAY_INSERT", "Detay Kaydında Hata Oluştu.!\r\nHata : "},
        {"ledger", "SP_VIRMAN_MUHASEBE_INSERT", "Muhasebe Kaydı Sırasında Hata.!\r\nHata : ", true},
    };
    for (const TCase &c : cases) {
        if (c.Ledger)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "MUHASEBE"}, {"@VALUE", "1"}});
        TTopluVirmanSonuc sonuc;
        {
            // The third call fails, so in the header and line cases two vouchers have already been
            // written and have to disappear again. The inner block ends the induced failure before
            // the checks.
            TFailingProcedure failing(QLatin1String(c.Procedure), 3);
            sonuc = TopluVirmanKaydet(*conn, Istek());
        }
        EXPECT_FALSE(sonuc.Tamam) << c.Name;
        // Uyari is kept for conditions such as a missing code definition, tested below; a step
        // that breaks must not look like one.
        EXPECT_FALSE(sonuc.Uyari) << c.Name;
        // Without a ledger its procedure refuses the first voucher already.
        EXPECT_TRUE(sonuc.Mesaj.startsWith(QString::fromUtf8(c.Mesaj)))
            << sonuc.Mesaj.toStdString();
        EXPECT_EQ(Vouchers(), 0) << c.Name;
        EXPECT_EQ(CashMovements(), movements) << c.Name;
        // Still 7, so a repeated run begins at VR000007 and leaves no gap.
        EXPECT_EQ(NextNumber(), "7") << c.Name;
        ExpectBalancesKept();
    }
}

TEST_P(TopluVirman, WithoutADefinitionOrWithTheRowsUnreadNothingIsWritten) {
    {
        // The report that finds the box days fails at its first call. Its text arrives bare and
        // with RaporHatasi set, unlike the saving steps, which put a line of their own before it.
        TFailingProcedure failing(QStringLiteral("SP_KASA_VIRMAN_REPORT"), 1);
        const TTopluVirmanSonuc sonuc = TopluVirmanKaydet(*conn, Istek());
        EXPECT_TRUE(sonuc.RaporHatasi);
        EXPECT_EQ(sonuc.Mesaj, TFailingProcedure::Text());
    }
    // Removed after the first half, so the same request now fails for want of a definition alone.
    conn->Exec(QStringLiteral("DELETE FROM TBL_OTOMATIK_KOD")).finish();
    const TTopluVirmanSonuc sonuc = TopluVirmanKaydet(*conn, Istek());
    EXPECT_FALSE(sonuc.Tamam);
    EXPECT_TRUE(sonuc.Uyari);
    EXPECT_EQ(sonuc.Mesaj, "Virman Fişi İçin Otomatik Kod Tanımı Yapılmamış.!");
    EXPECT_EQ(Vouchers(), 0);
}

TEST_P(TopluVirman, RunsAtTheSameMomentNeverShareACode) {
    std::mutex mutex;
    QStringList kodlar;
    const QStringList errors = AtOnce(*db, 2, [&](TConnection &c, int n) {
        c.Session().UserID = 1;
        // Each run has one box with two days to move, so the two don't compete for money, just for
        // the numbering row and the target's balance.
        const TTopluVirmanSonuc sonuc =
            TopluVirmanKaydet(c, Istek(QString::number(n == 0 ? kasa1 : kasa2)));
        const std::lock_guard<std::mutex> lock(mutex);
        // A failed run adds its message in place of two codes, so the size check fails and prints
        // the reason.
        if (!sonuc.Tamam)
            kodlar << QStringLiteral("hata: ") + sonuc.Mesaj;
        kodlar << sonuc.Kodlar;
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    EXPECT_EQ(kodlar.size(), 4) << kodlar.join(" | ").toStdString();
    // Compared as a set because either run may take its numbers first; what is fixed is that the
    // four together are 7 to 10 without a gap.
    EXPECT_EQ(QSet<QString>(kodlar.begin(), kodlar.end()),
              QSet<QString>({"VR000007", "VR000008", "VR000009", "VR000010"}));
    EXPECT_EQ(NextNumber(), "11");
    ExpectBalancesKept();
}
} // namespace

CARI_MAIN_BACKENDS(TopluVirman);
