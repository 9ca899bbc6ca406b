// The warehouse list and its readers: which rows each caller gets, the head
// office every reader agrees on, the fuel codes resolved to accounts, and the
// branch's connection string without its password.
#include "accounts/branches/DepoForms.h"
#include "accounts/branches/DepoLists.h"
#include "core/business/ServiceRoutines.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "shell/Startup.h"
#include "stock/StockForms.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// Runs the warehouse procedures on each backend from TestBackends() and checks what their readers
// see. SetUp connects and puts user 1 in the session; each test then inserts its own branches and
// warehouses and reads them back through SP_DEPO_MAIN_LIST, as a list of codes or as one row by
// ID. Some tests go on to the forms, the hooks, the balance routine and the start-up code over the
// same connection, so that the callers are held to the same rows as the procedure. The
// connection-string cases at the end need no database and run once.
class DepoDatabase : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The session user and the one given to EnsureUser have to be the same ID: the defaults
        // test stores its row for USERID 1 and then calls SP_GET_DEFAULTS without setting a user
        // itself.
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
    }
    // The codes of the rows "SP_DEPO_MAIN_LIST;1" returns for the values set.
    QStringList Codes(std::initializer_list<std::pair<const char *, QVariant>> AValues) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_DEPO_MAIN_LIST;1");
        // Refresh needs the procedure name and has to run before ParamByName, which looks the
        // parameters up. Those a caller leaves out stay as Refresh set them, so Codes({}) runs the
        // list with no filter.
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(name) = value;
        sp.Open();
        QStringList codes;
        // The codes keep the order of the result set, so comparing them with a QStringList checks
        // the order of the rows too.
        for (sp.First(); !sp.Eof(); sp.Next())
            codes << sp.FieldByName("DEPOKODU").AsString();
        return codes;
    }
    // Opens the list for one ID and hands the open dataset to the caller, who owns it. It works on
    // conn and must be gone before the fixture's connection is. An ID that matches nothing gives
    // an empty dataset, not a null pointer.
    std::unique_ptr<TStoredProc> Row(qint64 AID) {
        auto sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName("SP_DEPO_MAIN_LIST;1");
        sp->Parameters.Refresh();
        sp->ParamByName("@ID") = AID;
        sp->Open();
        return sp;
    }

    // Declared before conn, so it is destroyed after it: the connection goes while its database
    // object still exists.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(DepoDatabase, TheLookupsGetTheReportRowsAndEveryOtherCallerAll) {
    const qint64 sube = AddSube(*conn, "S1");
    // The values are code, branch, head-office flag and report flag. D1 is a report row only, D2
    // is neither, D3 is both, so each filter below has its own expected list.
    AddDepo(*conn, {"D1", sube, false, true});
    AddDepo(*conn, {"D2", sube, false, false});
    AddDepo(*conn, {"D3", sube, true, true});
    const QStringList all{"D1", "D2", "D3"};
    EXPECT_EQ(Codes({{"@ISRAPOR", true}}), QStringList({"D1", "D3"}));
    // False does not ask for the rows without the flag; it filters nothing, just like leaving the
    // parameter out. Only true narrows the list, here from three rows to two.
    EXPECT_EQ(Codes({{"@ISRAPOR", false}}), all);
    EXPECT_EQ(Codes({}), all);
    EXPECT_EQ(Codes({{"@ISMERKEZ", false}}), all);
    EXPECT_EQ(Codes({{"@ISMERKEZ", true}}), QStringList{"D3"});
    // A code or a name without wildcards is that warehouse; "%" searches.
    EXPECT_EQ(Codes({{"@DEPOKODU", "D2"}}), QStringList{"D2"});
    // The exact match ignores case but is no prefix search: "d2" finds D2, while "D" alone finds
    // nothing.
    EXPECT_EQ(Codes({{"@DEPOKODU", "d2"}}), QStringList{"D2"});
    EXPECT_EQ(Codes({{"@DEPOKODU", "D"}}), QStringList());
    EXPECT_EQ(Codes({{"@DEPOADI", "D3 DEPO"}}), QStringList{"D3"});
    // Filters combine: "D%" fits all three codes and the report flag then drops D2.
    EXPECT_EQ(Codes({{"@DEPOKODU", "D%"}, {"@ISRAPOR", true}}), QStringList({"D1", "D3"}));
    // Zero is a real filter that matches no row. A caller without an ID has to leave the parameter
    // unset; sending 0 would empty the list.
    EXPECT_EQ(Codes({{"@ID", 0}}), QStringList());

    // The warehouse list asks for the report rows on every open.
    TPromptScope prompt;
    TfrmlstDepo list(nullptr, conn.get());
    list.EnsureCreated();
    QStringList shown;
    // Read from the grid's model, so this covers what the form loaded. D2 is missing although the
    // test gave the form no filter, which shows that the form sets the report flag itself.
    const TDataSet &rows = list.grdList->Model()->Data();
    for (int r = 0; r < rows.RecordCount(); ++r)
        shown << rows.Value(r, "DEPOKODU").AsString() + "/" + rows.Value(r, "SUBEKODU").AsString();
    EXPECT_EQ(shown, QStringList({"D1/S1", "D3/S1"}));
    EXPECT_EQ(list.grdList->VisibleFields(),
              QStringList({"DEPOKODU", "DEPOADI", "SUBEKODU", "SUBEADI"}));
}

// Two head-office warehouses: the first row of the list is the head office,
// and the balance routine and the start-up take the same one.
TEST_P(DepoDatabase, TheFirstHeadOfficeRowIsTheHeadOfficeForEveryReader) {
    // The core routines reach the warehouses and the balances through the
    // hooks the two folders install.
    InstallDepoHooks();
    InstallStockHooks();
    EXPECT_EQ(CentralDepotID(*conn), 0) << "no warehouse, no head office";
    const qint64 sube = AddSube(*conn, "S1");
    // Inserted first but without the head-office flag, so a reader that took simply the first
    // warehouse would return this one and fail.
    AddDepo(*conn, {"SUBE", sube});
    const qint64 first = AddDepo(*conn, {"MERKEZ1", sube, true});
    const qint64 second = AddDepo(*conn, {"MERKEZ2", sube, true});
    EXPECT_EQ(CentralDepotID(*conn), first);

    // The balance counts the first head-office warehouse's movements only.
    const qint64 stok =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "S1"}, {"@STOKADI", "S1"}});
    // The quantities tell which warehouses were counted: 3 is the first alone, 40 the second
    // alone, 43 both.
    for (const auto &[depo, miktar] : {std::pair{first, 3.0}, std::pair{second, 40.0}}) {
        TStokHareketRow r;
        r.StokID = stok;
        r.DepoID = depo;
        r.HareketTipID = 18;
        // Using the warehouse ID here gives the two movements different BelgeID values.
        r.BelgeID = depo;
        r.Tarih = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
        r.GirenMiktar = *TDecimal::FromDouble(miktar);
        PostStokHareket(*conn, {r});
    }
    // Normalised first, so that the text compared does not depend on how many decimals the sum
    // carries.
    EXPECT_EQ(GetCentralDepotBalance(*conn, stok).Normalised().ToString(), "3");

    TPromptScope prompt;
    TdmdPrj module;
    // ReadMerkezDepoID works on the module's connection, so the test lends it conn for one call.
    // The module's own pointer is kept and put back before the module is destroyed. The check in
    // between is an EXPECT, so a failure still reaches the line that restores it.
    TConnection *own = module.connDB;
    module.connDB = conn.get();
    EXPECT_EQ(TStartup::ReadMerkezDepoID(module), QString::number(first));
    module.connDB = own;
}

TEST_P(DepoDatabase, FuelCodesResolveToAccountsAndAnUnknownCodeStaysAsTyped) {
    const qint64 sube = AddSube(*conn, "S1");
    const qint64 turpak = CallProc(*conn, "SP_CARI_MAIN_INSERT;1",
                                   {{"@CARIKODU", "C001"}, {"@CARIADI", "TURPAK DAĞITIM"}});
    const qint64 fark = CallProc(*conn, "SP_CARI_MAIN_INSERT;1",
                                 {{"@CARIKODU", "C002"}, {"@CARIADI", "FARK HESABI"}});
    // Codes go in and accounts come out: C001 and C002 exist and return with their IDs, P999
    // exists nowhere and returns as typed with a null ID and name, and the empty code gives a null
    // ID.
    const qint64 depo = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                 {{"@SUBEID", sube},
                                  {"@DEPOKODU", "ISTASYON"},
                                  {"@DEPOADI", "İSTASYON"},
                                  {"@AKARYAKITOTOMASYONCARIKODU", "C001"},
                                  {"@AKARYAKITFARKCARIKODU", "C002"},
                                  {"@AKARYAKITTANIMSIZPERSONELKODU", "P999"},
                                  {"@AKARYAKITAKTIVITECARIKODU", ""}});
    auto row = Row(depo);
    // An ASSERT, because the field reads below need a current row.
    ASSERT_FALSE(row->IsEmpty());
    EXPECT_EQ(row->FieldByName("AKARYAKITOTOMASYONCARIID").AsLargeInt(), turpak);
    EXPECT_EQ(row->FieldByName("AKARYAKITOTOMASYONCARIADI").AsString(), "TURPAK DAĞITIM");
    EXPECT_EQ(row->FieldByName("AKARYAKITFARKCARIID").AsLargeInt(), fark);
    EXPECT_EQ(row->FieldByName("AKARYAKITTANIMSIZPERSONELKODU").AsString(), "P999");
    EXPECT_TRUE(row->FieldByName("AKARYAKITTANIMSIZPERSONELID").IsNull());
    EXPECT_TRUE(row->FieldByName("AKARYAKITTANIMSIZPERSONELADI").IsNull());
    EXPECT_TRUE(row->FieldByName("AKARYAKITAKTIVITECARIID").IsNull());
    EXPECT_EQ(row->FieldByName("SUBEADI").AsString(), "S1 ŞUBE");
    // From here on the columns were not sent to the insert, so these are the defaults of a new
    // warehouse: "1", kind 0, report row on, head office off.
    EXPECT_EQ(row->FieldByName("AKARYAKITBELGETIPS").AsString(), "1");
    EXPECT_EQ(row->FieldByName("AKARYAKITOTOMASYONTIPI").AsInteger(), 0);
    EXPECT_TRUE(row->FieldByName("ISRAPOR").AsBoolean());
    EXPECT_FALSE(row->FieldByName("ISMERKEZ").AsBoolean());
}

TEST_P(DepoDatabase, TheActivityIsStoredAsSentNullStayingNull) {
    const qint64 sube = AddSube(*conn, "S1");
    // Null and 0 are separate cases because they must stay apart: storing null as 0 would pass the
    // second case and fail the first.
    const struct {
        QVariant Sent;
        const char *Stored;
    } cases[] = {{QVariant(), "<null>"}, {0, "0"}, {7, "7"}};
    // Numbers the codes D1 to D3, so the three inserts do not share one.
    int n = 0;
    for (const auto &c : cases) {
        const qint64 id = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                   {{"@SUBEID", sube},
                                    {"@DEPOKODU", QString("D%1").arg(++n)},
                                    {"@DEPOADI", "DEPO"},
                                    {"@AKARYAKITAKTIVITETIPID", c.Sent}});
        const TField stored = Row(id)->FieldByName("AKARYAKITAKTIVITETIPID");
        EXPECT_EQ(stored.IsNull() ? QString("<null>") : stored.AsString(), c.Stored);
    }
}

// The branch keeps the credentials of its database; the warehouse list hands
// the branch's connection string on without them.
TEST_P(DepoDatabase, TheListNeverReturnsThePasswordOfTheBranchConnection) {
    const qint64 sube = AddSube(*conn, "S1");
    // The password is quoted, holds a semicolon and stands between other fields. Cutting at the
    // first semicolon would leave its second half in the result, which is what the search for
    // "zli" looks for, and the fields on both sides must still be joined by one separator.
    conn->Exec("UPDATE TBL_SUBE_MAIN SET CONNSTR = ? WHERE ID = ?",
               {QString("Provider=PostgreSQL;Host=10.0.0.5;Database=sube;User ID=kasa;"
                        "Password='gi;zli';Port=5432"),
                sube})
        .finish();
    const qint64 depo = AddDepo(*conn, {"D1", sube});
    // Reads the list without the report filter and with it, as both kinds of caller do. The
    // warehouse counts as a report row without being told so, hence one row in both passes.
    for (const QVariant &rapor : {QVariant(), QVariant(true)}) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_DEPO_MAIN_LIST;1");
        sp.Parameters.Refresh();
        if (!rapor.isNull())
            sp.ParamByName("@ISRAPOR") = rapor;
        sp.Open();
        ASSERT_EQ(sp.RecordCount(), 1);
        const QString cs = sp.FieldByName("CONNSTR").AsString();
        EXPECT_EQ(cs, "Provider=PostgreSQL;Host=10.0.0.5;Database=sube;User ID=kasa;Port=5432");
        EXPECT_FALSE(cs.contains("zli"));
    }
    // The read by ID is a third way in and has to hold the string back as well.
    EXPECT_FALSE(Row(depo)->FieldByName("CONNSTR").AsString().contains("Password"));
}

TEST_P(DepoDatabase, TheDefaultWarehouseOfTheUserComesWithItsCodeAndName) {
    const qint64 sube = AddSube(*conn, "S1");
    const qint64 depo = AddDepo(*conn, {"ANA", sube, false, true, "ANA DEPO"});
    conn->Exec("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID) VALUES (1, ?)", {depo}).finish();
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_GET_DEFAULTS;1");
    sp.Parameters.Refresh();
    // "D" asks for the default held in DEPOID. The row comes back under the general names ID, KOD
    // and AD, here the warehouse's ID, code and name.
    sp.ParamByName("@TIP") = "D";
    sp.Open();
    ASSERT_FALSE(sp.IsEmpty());
    EXPECT_EQ(sp.FieldByName("ID").AsLargeInt(), depo);
    EXPECT_EQ(sp.FieldByName("KOD").AsString(), "ANA");
    EXPECT_EQ(sp.FieldByName("AD").AsString(), "ANA DEPO");
}

// The stock forms pick warehouses, halls and units through the hooks.
TEST_P(DepoDatabase, TheStockFormsPickWarehousesHallsAndUnitsThroughTheirLists) {
    const qint64 sube = AddSube(*conn, "S1");
    AddDepo(*conn, {"D1", sube, false, false});
    const qint64 d2 = AddDepo(*conn, {"D2", sube});
    const qint64 hol = CallProc(*conn, "SP_SUBE_HOL_INSERT;1", {{"@HOL", "ÖN"}});
    const qint64 unite = CallProc(*conn, "SP_SUBE_UNITE_INSERT;1", {{"@UNITE", "RAF 1"}});
    InstallDepoHooks();
    // The hooks are called directly below, and an empty one cannot be called, so the test stops
    // here if one was not installed.
    ASSERT_TRUE(Hooks().Accounts.PickHall);
    ASSERT_TRUE(Hooks().Accounts.PickUnit);
    ASSERT_TRUE(Hooks().Accounts.PickWarehouse);

    TPromptScope prompt;
    // The answer is queued before the call: PickHall opens a modal dialog and returns only once
    // that is closed.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "HOL", "ÖN"); });
    const auto hall = Hooks().Accounts.PickHall(nullptr, conn.get());
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->ID, QString::number(hol));
    EXPECT_EQ(hall->Text, "ÖN");
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "UNITE", "RAF 1"); });
    const auto unit = Hooks().Accounts.PickUnit(nullptr, conn.get());
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->ID, QString::number(unite));
    // No hall is called YOK, so Choose picks nothing and the hook must return an empty result, not
    // a hall with an empty ID.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "HOL", "YOK"); });
    EXPECT_FALSE(Hooks().Accounts.PickHall(nullptr, conn.get())) << "closed without a choice";

    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "DEPOKODU", "D2"); });
    const auto depot = Hooks().Accounts.PickWarehouse(nullptr, conn.get());
    // Hooks() is shared by the whole test program, so the three are emptied before the next ASSERT
    // can leave the test.
    Hooks().Accounts.PickWarehouse = nullptr;
    Hooks().Accounts.PickHall = nullptr;
    Hooks().Accounts.PickUnit = nullptr;
    ASSERT_TRUE(depot);
    EXPECT_EQ(depot->ID, QString::number(d2));
    EXPECT_EQ(depot->Text, "D2");
}

INSTANTIATE_TEST_SUITE_P(Backends, DepoDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

TEST(DepoConnectionString, OnlyThePasswordIsTakenOut) {
    // Each pair is input and expected result. The key counts in any case and with blanks around
    // it, but only as a key: "Password=" inside a Data Source path stays. An unquoted password
    // runs on over a piece without "=", and within quotes even "b=c" starts no new field. One
    // separator goes with the password, so its neighbours stay joined by a single semicolon.
    const std::pair<const char *, const char *> cases[] = {
        {"Provider=PostgreSQL;Host=h;User ID=u;Password=p;Port=1",
         "Provider=PostgreSQL;Host=h;User ID=u;Port=1"},
        {"Provider=PostgreSQL;pwd = abc;Host=h", "Provider=PostgreSQL;Host=h"},
        {"PASSWORD=x", ""},
        {"Host=h;Password=s3cr;et;Port=2", "Host=h;Port=2"},       // a ";" in the password
        {"Host=h;Password='a;b=c';Port=2", "Host=h;Port=2"},       // a quoted one
        {"Host=h;Password=\"it\"\"s;x\";Port=2", "Host=h;Port=2"}, // a doubled quote
        {"Provider=SQLite;Data Source=/a/Password=b.db",
         "Provider=SQLite;Data Source=/a/Password=b.db"},
        {"Host=h;Password=p;", "Host=h;"},
        {"", ""},
    };
    for (const auto &[cs, shown] : cases)
        EXPECT_EQ(ConnectionStringWithoutPassword(cs), QString(shown)) << cs;
}
} // namespace
