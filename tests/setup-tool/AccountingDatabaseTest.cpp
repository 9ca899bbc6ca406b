/*
 * Installs the stored procedures of an accounting package into an empty database and checks what
 * calls to them store, number, delete and refuse. SetUp creates the database, and Install puts the
 * procedures in over one connection and returns a second one, through which the test then works.
 * The helpers enter vouchers and lines, and plain queries read the tables back, so the results do
 * not rest on the procedures alone. Record numbers are expected to start at 1, which holds only
 * because the database is new.
 */
#include "setup-tool/db/AccountingDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "setup-tool/AccountingInstaller.h"
#include "tests/setup-tool/SetupTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// The installer's procedures as Talvo uses them: on a second connection of
// its own to the accounting database, with the package's catalogue.
class AccountingProcedures : public ::testing::TestWithParam<TTestBackend> {
protected:
    // The server has to exist before it can create a database. Only the connection string is kept,
    // since Install opens its own connections from it.
    void SetUp() override {
        server = std::make_unique<TTestServer>(GetParam() == TTestBackend::PostgreSQL);
        cs = server->CreateEmptyDatabase();
    }

    // Installs the package and opens the connection the tests call through.
    std::unique_ptr<TConnection> Install(TAccountingPackage kind) {
        // This connection serves the installation only and ends with the method.
        TConnection installer;
        installer.ConnectionString = cs;
        EXPECT_TRUE(installer.Open());
        QStringList log;
        InstallAccountingProcedures(installer, kind, log);
        EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
        auto conn = std::make_unique<TConnection>();
        conn->ConnectionString = cs;
        EXPECT_TRUE(conn->Open());
        // The catalogue must be of the same kind as the package just installed, since the calls of
        // the tests go through this connection.
        conn->SetCatalogue(&AccountingCatalogue(kind));
        return conn;
    }

    // The rows are handed back as a data set, which the tests read after the query object is gone.
    static TDataSet Rows(TConnection &conn, const QString &sql) {
        TQuery q(&conn);
        q.SetSQL(sql);
        q.Open();
        return q.Data();
    }

    // One test replaces cs with a new database for each package; Install uses whatever string
    // stands here when it is called.
    std::unique_ptr<TTestServer> server;
    QString cs;
};

// The year of this date comes back as the fiscal year 2024 in the Mikro voucher test.
const QDateTime kDate(QDate(2024, 3, 5), QTime(0, 0));

// Returns the reference number of the new voucher, which EtaLine needs to attach lines to it. The
// voucherId is stored in MUHFISOZELKOD3, and that is the value SP_MUHFIS_DELETE finds the voucher
// by.
qint64 EtaVoucher(TConnection &conn, const QString &no, const QString &voucherId) {
    return CallProc(conn, "SP_MUHFIS_INSERT;1",
                    {{"@MUHFISTAR", kDate},
                     {"@MUHFISNO", no},
                     {"@MUHFISBORCTOP", 100.5},
                     {"@MUHFISALACAKTOP", 100.5},
                     {"@MUHFISOZELKOD1", "77"},
                     {"@MUHFISOZELKOD2", "3"},
                     {"@MUHFISOZELKOD3", voucherId}});
}

// Adds one line to the voucher with reference number ref. The note is sent for every account, but
// the procedure decides by the account whether it is kept.
void EtaLine(TConnection &conn, qint64 ref, int line, const QString &account,
             const QVariant &note) {
    CallProc(conn, "SP_MUHHAR_INSERT;1",
             {{"@MUHHARTAR", kDate},
              {"@MUHHARREFNO", ref},
              {"@MUHHARSIRANO", line},
              {"@MUHHARMUHKOD", account},
              {"@MUHHARACIKLAMA", "SATIŞ"},
              {"@MUHHARBATIPI", 0},
              {"@MUHHARTUTAR", 12.25},
              {"@MUHHARACIKLAMA1", note},
              {"@MUHHARACIKLAMA2", "501"},
              {"@MUHHARNO", "F-1"}});
}

TEST_P(AccountingProcedures, EtaVouchersAreNumberedAndTheirLinesCarryNotesOnStockAndSalesAccounts) {
    auto conn = Install(TAccountingPackage::Eta);
    const qint64 first = EtaVoucher(*conn, "F-1", "900");
    const qint64 second = EtaVoucher(*conn, "F-2", "901");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // Source 4, kind 1 and the cost centre are not among the parameters EtaVoucher sends, so the
    // procedure itself has to fill them.
    TDataSet head = Rows(*conn, "SELECT MUHFISNO, MUHFISREFNO, MUHFISKAYNAK, MUHFISCINSI, "
                                "MUHFISMASMER, MUHFISBORCTOP FROM MUHFIS WHERE MUHFISREFNO = 1");
    ASSERT_EQ(head.RecordCount(), 1);
    EXPECT_EQ(head.FieldByName("MUHFISNO").AsString(), "F-1");
    EXPECT_EQ(head.FieldByName("MUHFISKAYNAK").AsInteger(), 4);
    EXPECT_EQ(head.FieldByName("MUHFISCINSI").AsInteger(), 1);
    EXPECT_FALSE(head.FieldByName("MUHFISMASMER").IsNull());
    EXPECT_DOUBLE_EQ(head.FieldByName("MUHFISBORCTOP").AsFloat(), 100.5);

    struct TCase {
        const char *Account;
        QVariant Note;
        const char *Stored;
    };
    // A note on a 153 or 600 account is stored in brackets, so KALEM becomes (KALEM), while the
    // one on 100.01 is dropped. An empty or null note must give empty text and not a bare pair of
    // brackets.
    const TCase cases[] = {{"153.01", "KALEM", "(KALEM)"},
                           {"600.01", "SATIR", "(SATIR)"},
                           {"100.01", "KASA", ""},
                           {"153.02", "", ""},
                           {"153.03", QVariant(), ""}};
    int line = 1;
    for (const TCase &c : cases)
        EtaLine(*conn, first, line++, c.Account, c.Note);
    // Each case has its own account code, so the code alone finds exactly one line.
    for (const TCase &c : cases) {
        TQuery q(conn.get());
        q.SetSQL("SELECT MUHHARACIKLAMA1, MUHHARMASMER FROM MUHHAR WHERE MUHHARMUHKOD = ?");
        q.AddValue(QString(c.Account));
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << c.Account;
        EXPECT_EQ(q.FieldByName("MUHHARACIKLAMA1").AsString(), c.Stored) << c.Account;
        EXPECT_FALSE(q.FieldByName("MUHHARMASMER").IsNull()) << "the default cost centre is ''";
    }
}

// The voucher to keep has one line and the one to drop has two. A single remaining line with the
// kept reference number shows that the delete took both lines of its own voucher and none of the
// other.
TEST_P(AccountingProcedures, EtaDeleteRemovesOneVoucherWithItsLinesOnly) {
    auto conn = Install(TAccountingPackage::Eta);
    const qint64 keep = EtaVoucher(*conn, "F-1", "900");
    const qint64 drop = EtaVoucher(*conn, "F-2", "901");
    EtaLine(*conn, keep, 1, "100", "");
    EtaLine(*conn, drop, 1, "100", "");
    EtaLine(*conn, drop, 2, "120", "");

    CallProc(*conn, "SP_MUHFIS_DELETE;1", {{"@MUHFISOZELKOD3", "999"}}); // not held: nothing
    EXPECT_EQ(CountRows(*conn, "MUHFIS"), 2);
    CallProc(*conn, "SP_MUHFIS_DELETE;1", {{"@MUHFISOZELKOD3", "901"}});
    EXPECT_EQ(Rows(*conn, "SELECT MUHFISREFNO FROM MUHFIS").FieldByName("MUHFISREFNO").AsInteger(),
              keep);
    TDataSet lines = Rows(*conn, "SELECT MUHHARREFNO FROM MUHHAR");
    ASSERT_EQ(lines.RecordCount(), 1);
    EXPECT_EQ(lines.FieldByName("MUHHARREFNO").AsInteger(), keep);
}

// Three calls with two account codes must leave two accounts, and the second call for 120.01 must
// not change the name given by the first.
TEST_P(AccountingProcedures, AnAccountIsEnteredOnceWhateverTheNameOfTheSecondCall) {
    for (TAccountingPackage kind : {TAccountingPackage::Eta, TAccountingPackage::Mikro}) {
        SCOPED_TRACE(int(kind));
        // Each package gets its own empty database. This has to come before Install, which reads
        // cs.
        cs = server->CreateEmptyDatabase();
        auto conn = Install(kind);
        CallProc(*conn, "SP_MUHHESAP_INSERT;1", {{"@MUHKOD", "120.01"}, {"@MUHADI1", "ALICI"}});
        CallProc(*conn, "SP_MUHHESAP_INSERT;1", {{"@MUHKOD", "120.01"}, {"@MUHADI1", "BAŞKA"}});
        CallProc(*conn, "SP_MUHHESAP_INSERT;1", {{"@MUHKOD", "320.01"}, {"@MUHADI1", "SATICI"}});
        const QString table = kind == TAccountingPackage::Eta ? "MUHHESAP" : "MUHASEBE_HESAP_PLANI";
        EXPECT_EQ(CountRows(*conn, table), 2);
        if (kind == TAccountingPackage::Mikro) {
            TDataSet acc = Rows(*conn, "SELECT muh_hesap_isim1, muh_RECid_RECno, muh_calisma_sekli "
                                       "FROM MUHASEBE_HESAP_PLANI WHERE muh_hesap_kod = '320.01'");
            // The account entered after the repeated call has record number 2, so the repeat used
            // up no number.
            EXPECT_EQ(acc.FieldByName("muh_RECid_RECno").AsInteger(), 2);
            EXPECT_EQ(acc.FieldByName("muh_calisma_sekli").AsInteger(), 2);
        } else {
            TDataSet acc = Rows(*conn, "SELECT MUHADI1 FROM MUHHESAP WHERE MUHKOD = '120.01'");
            EXPECT_EQ(acc.FieldByName("MUHADI1").AsString(), "ALICI");
        }
    }
}

// In Mikro each call stores one line that carries its voucher's data. The value returned is a
// record number that runs on across vouchers, so the four calls give 1 to 4.
TEST_P(AccountingProcedures, MikroVoucherLinesAreNumberedAndDeletedByVoucherAndDate) {
    auto conn = Install(TAccountingPackage::Mikro);
    auto line = [&](const char *voucherId, const QDateTime &date, int no) {
        return CallProc(*conn, "SP_MUHFIS_INSERT;1",
                        {{"@MUHFISTAR", date},
                         {"@MUHFISNO", "F-9"},
                         {"@MUHFISOZELKOD1", "77"},
                         {"@MUHFISOZELKOD2", "3"},
                         {"@MUHFISOZELKOD3", voucherId},
                         {"@MUHHARSIRANO", no},
                         {"@MUHHARMUHKOD", "100"},
                         {"@MUHHARACIKLAMA", "SATIŞ"},
                         {"@MUHHARTUTAR", 4.5}});
    };
    const QDateTime other = kDate.addDays(1);
    EXPECT_EQ(line("12", kDate, 1), 1);
    EXPECT_EQ(line("12", kDate, 2), 2);
    EXPECT_EQ(line("12", other, 1), 3); // the same number on another day is another voucher
    EXPECT_EQ(line("13", kDate, 1), 4);

    // Record 2 was sent with line number 2 and is stored with 1, as stored lines count from 0. The
    // voucher ID "12" arrives as the number 12, and the two other codes, "3" and "77", go to
    // fis_special1 and fis_proje_kodu.
    TDataSet row = Rows(*conn, "SELECT fis_RECid_RECno, fis_satir_no, fis_maliyil, fis_sira_no, "
                               "fis_special1, fis_proje_kodu, fis_fileid, fis_meblag2 FROM "
                               "MUHASEBE_FISLERI WHERE fis_RECid_RECno = 2");
    EXPECT_EQ(row.FieldByName("fis_satir_no").AsInteger(), 1);
    EXPECT_EQ(row.FieldByName("fis_maliyil").AsInteger(), 2024);
    EXPECT_EQ(row.FieldByName("fis_sira_no").AsInteger(), 12);
    EXPECT_EQ(row.FieldByName("fis_special1").AsString(), "3");
    EXPECT_EQ(row.FieldByName("fis_proje_kodu").AsString(), "77");
    EXPECT_EQ(row.FieldByName("fis_fileid").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(row.FieldByName("fis_meblag2").AsFloat(), 4.5);

    // Voucher 12 of this date owns records 1 and 2. Record 3 has the same number but the next day,
    // and record 4 has another number, so both must stay.
    CallProc(*conn, "SP_MUHFIS_DELETE;1", {{"@MUHFISOZELKOD3", "12"}, {"@BELGETARIHI", kDate}});
    TDataSet left = Rows(*conn, "SELECT fis_RECid_RECno FROM MUHASEBE_FISLERI ORDER BY 1");
    ASSERT_EQ(left.RecordCount(), 2);
    EXPECT_EQ(left.Value(0, "fis_RECid_RECno").AsInteger(), 3);
    EXPECT_EQ(left.Value(1, "fis_RECid_RECno").AsInteger(), 4);
}

// The voucher ID X1 cannot be converted to a number, which makes the insert fail inside the
// procedure. The error must begin with the package's own text and the voucher number F-7; what
// follows the colon is left open.
TEST_P(AccountingProcedures, AFailedWriteRaisesThePackageTextAndLeavesNothing) {
    auto conn = Install(TAccountingPackage::Mikro);
    try {
        CallProc(*conn, "SP_MUHFIS_INSERT;1",
                 {{"@MUHFISTAR", kDate},
                  {"@MUHFISNO", "F-7"},
                  {"@MUHFISOZELKOD1", "1"},
                  {"@MUHFISOZELKOD2", "3"},
                  {"@MUHFISOZELKOD3", "X1"}, // no number: the voucher ID must convert
                  {"@MUHHARSIRANO", 1},
                  {"@MUHHARMUHKOD", "100"},
                  {"@MUHHARACIKLAMA", ""},
                  {"@MUHHARTUTAR", 1}});
        // Reached only when no exception came; FAIL records the failure and leaves the test.
        FAIL() << "the insert went through";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message.startsWith("F-7 FIS NUMARASININ KAYDI SIRASINDA HATA OLUSTU : "))
            << e.Message.toStdString();
    }
    EXPECT_EQ(CountRows(*conn, "MUHASEBE_FISLERI"), 0);
}

TEST_P(AccountingProcedures, EachPackageOffersItsOwnProcedures) {
    auto mikro = Install(TAccountingPackage::Mikro);
    EXPECT_THROW(EtaLine(*mikro, 1, 1, "100", ""), EDatabaseError); // ETA only
    EXPECT_THROW(CallProc(*mikro, "SP_MUHFIS_DELETE;1", {{"@MUHFISOZELKOD3", "1"}}), EDatabaseError)
        << "Mikro's delete needs the document date";
    // The comparison includes the order, so the names must come sorted, and they come without the
    // ";1" used in the calls.
    EXPECT_EQ(InstalledAccountingProcedures(*mikro),
              QStringList({"SP_MUHFIS_DELETE", "SP_MUHFIS_INSERT", "SP_MUHHESAP_INSERT"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountingProcedures, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

} // namespace
