/*
 * Checks the credit and risk limit report twice: first as a procedure, comparing its columns with
 * balances worked out by hand, then as a window, together with the monthly balance report that
 * shares its account selection. Post writes the movements from which the balances arise, so a test
 * creates its accounts, posts to them and then runs the report. The selection is kept per report
 * kind outside the windows, which is why the window test clears it before it starts.
 */
#include "accounts/reports/CariLimitRapor.h"
#include "accounts/db/CariHareketDatabase.h"
#include "accounts/reports/CariAylikBakiyeRapor.h"
#include "core/reportgrid/ReportGridView.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QCheckBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// The parse result is dereferenced unchecked, so the text must be a valid number; it is meant for
// literals.
TDecimal D(const char *AText) {
    return *TDecimal::Parse(QLatin1String(AText));
}

class CariLimitRapor : public CariMainDb {
protected:
    // The settings path is redirected before the base set-up, because QSettings applies a new path
    // only to objects created afterwards. Layouts saved as user INI files then land in the
    // temporary folder.
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        CariMainDb::SetUp();
    }
    // A message box that no test had prepared for fails the test here, even if all its own checks
    // passed.
    void TearDown() override {
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }

    // Posts one movement with a debit and a credit amount. The counter gives each its own
    // document, B1, B2 and so on, and the date is fixed so that results do not depend on the day
    // of the run.
    void Post(qint64 ACari, int ATip, const char *ABorc, const char *AAlacak) {
        TCariHareketRow r;
        r.CariID = ACari;
        r.HareketTipID = ATip;
        r.BelgeID = ++belge;
        r.BelgeKodu = QStringLiteral("B%1").arg(belge);
        r.BelgeTarihi = QDateTime(QDate(2026, 1, 15), QTime(9, 0));
        r.Borc = D(ABorc);
        r.Alacak = D(AAlacak);
        PostCariHareket(*conn, {r});
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    qint64 belge = 0;
};

// C001 owes 1200.75 - 200.25 = 1000.5, which leaves 5000 - 1000.5 = 3999.5 of credit and 6999.5 of
// risk. C003 is 80 in credit, so its balance of -80 raises what is left: 0 + 80 = 80 and 50 + 80 =
// 130. C002 comes to 100 - 100 = 0 and is there to be left out.
TEST_P(CariLimitRapor, BalancesBesideTheLimitsAndWhatIsLeftOfThem) {
    const qint64 a = NewCari("C001", "Ali Gıda", {{"@KREDILIMITI", 5000}, {"@RISKLIMITI", 8000}});
    const qint64 b = NewCari("C002", "Bora Ltd", {{"@KREDILIMITI", 100}});
    const qint64 c = NewCari("C003", "Can Market", {{"@RISKLIMITI", 50}});
    Post(a, 2, "1200.75", "0");
    Post(a, 12, "0", "200.25");
    Post(b, 2, "100", "0");
    Post(b, 12, "0", "100");
    Post(c, 12, "0", "80");

    struct TCase {
        const char *Name;
        TCariValues Values;
        QStringList Codes;
    };
    // C003 is named first on purpose: the rows must still come back as C001, C003.
    const QString ac = QStringLiteral("%1,%2").arg(c).arg(a);
    const std::vector<TCase> cases{
        {"defaults: zero balances left out", {}, {"C001", "C003"}},
        {"zero balances shown", {{"@ISSIFIRBAKIYE", false}}, {"C001", "C002", "C003"}},
        {"a list of accounts", {{"@ISSIFIRBAKIYE", false}, {"@CARIIDS", ac}}, {"C001", "C003"}},
    };
    for (const TCase &k : cases) {
        auto sp = Open("SP_CARI_KREDI_RISK_LIMIT_REPORT;1", k.Values);
        QStringList codes;
        for (; !sp->Eof(); sp->Next())
            codes << sp->FieldByName("CARIKODU").AsString();
        EXPECT_EQ(codes, k.Codes) << k.Name;
    }

    auto sp = Open("SP_CARI_KREDI_RISK_LIMIT_REPORT;1", {{"@CARIIDS", ac}});
    const struct {
        const char *Column;
        // A is expected in the first row (C001) and C in the second (C003).
        const char *A, *C;
    } want[] = {
        {"BORC", "1200.75", "0"},
        {"ALACAK", "200.25", "80"},
        {"BAKIYE", "1000.5", "-80"},
        {"IRSALIYELIBAKIYE", "1000.5", "-80"},
        {"KREDILIMITI", "5000", "0"},
        {"RISKLIMITI", "8000", "50"},
        {"CEKGIRISTUTARI", "0", "0"},
        {"KULLANILABILIRKREDILIMITI", "3999.5", "80"},
        {"KULLANILABILIRRISKLIMITI", "6999.5", "130"},
    };
    // The rows are compared by position, so their number has to be right before any value is read.
    ASSERT_EQ(sp->RecordCount(), 2);
    for (const auto &w : want)
        EXPECT_EQ(sp->FieldByName(QLatin1String(w.Column)).AsDecimal().ToString(),
                  D(w.A).ToString())
            << w.Column;
    sp->Next();
    for (const auto &w : want)
        EXPECT_EQ(sp->FieldByName(QLatin1String(w.Column)).AsDecimal().ToString(),
                  D(w.C).ToString())
            << w.Column;
}

// Both account-list reports: "Tüm Cariler" ticked runs for all; unticked
// without a selection is refused; a selection outlives the window.
TEST_P(CariLimitRapor, TheAccountListOfTheLimitAndMonthlyReports) {
    const qint64 a = NewCari("C001", "Ali Gıda");
    NewCari("C002", "Bora Ltd");
    Post(a, 2, "10", "0");
    // Factories rather than windows, because each report is opened twice: once without a selection
    // and once to find the stored one.
    const std::vector<std::function<TfrmCariRaporTanim *()>> forms{
        [this] { return new TfrmCariKrediRiskLimitRapor(nullptr, conn.get()); },
        [this] { return new TfrmCariAylikBakiyeRapor(nullptr, conn.get()); },
    };
    for (const auto &make : forms) {
        QPointer<TfrmCariRaporTanim> form = make();
        // Names the report's stored selection. It is copied out because it is still needed after
        // the first window is deleted.
        const QString kind = form->objectName();
        SCOPED_TRACE(kind.toStdString());
        TfrmCariRaporTanim::SecimListesi(kind, TCariRaporSecim::Cari).clear();
        EXPECT_TRUE(form->chkTumu->isChecked());
        EXPECT_EQ(form->chkTumu->text(), "Tüm Cariler");
        EXPECT_TRUE(form->btnRaporClick());
        // At least one row, as C002 has no movements and the count is not fixed for both reports.
        EXPECT_GE(form->grdListDBTableView1->RowCount(), 1);

        prompt.Scripted().ClearCalls();
        form->chkTumu->setChecked(false);
        EXPECT_FALSE(form->btnRaporClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Cari Seçimi Yapılmamış.!"});
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        delete form.data();

        // The selection belongs to the report kind, not to the window.
        TfrmCariRaporTanim::SecimListesi(kind, TCariRaporSecim::Cari) = QString::number(a);
        form = make();
        form->chkTumu->setChecked(false);
        ASSERT_TRUE(form->btnRaporClick());
        // Just the selected account, found by a window that was never told about it directly.
        EXPECT_EQ(form->grdListDBTableView1->RowCount(), 1);
        form->chkTumu->setChecked(true);
        ASSERT_TRUE(form->btnRaporClick());
        // Running with the box ticked also empties the stored selection, so unticking it later
        // starts from nothing.
        EXPECT_TRUE(TfrmCariRaporTanim::SecimListesi(kind, TCariRaporSecim::Cari).isEmpty());
        delete form.data();
    }
}
} // namespace

CARI_MAIN_BACKENDS(CariLimitRapor);
