/*
 * Tests routines that create or delete price-difference invoices, compare stocks with a branch,
 * read warehouse balances and find a document's ledger slip, once per backend. SetUp puts
 * recording procedures into a catalogue of the fixture's own and connects the balance and
 * head-office hooks. A test then calls a routine and compares its result with the recorded
 * parameters, the rows in the database and what the scripted prompt was asked or told. The hooks
 * are program-wide, so they must be set before a routine runs and cleared after the test.
 */
#include "core/business/ServiceRoutines.h"
#include "accounts/db/DepoDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/ui/Message.h"
#include "stock/db/DepoBakiyeProcedures.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// The last field of the definition is fixed at false. Callers here pass an empty default together
// with hasDefault false, which declares a parameter that has no default.
TProcParamDef Param(const char *name, TParamType type, QVariant def = QVariant(),
                    bool hasDefault = true) {
    return TProcParamDef{QLatin1String(name), type, std::move(def), hasDefault, false};
}

// How the stand-in procedures saw their last call.
struct TSeen {
    // Calls adds up over all the recording procedures, and values of earlier calls stay until
    // overwritten. A test that needs a clean record assigns a new TSeen.
    int Calls = 0;
    QHash<QString, QVariant> Values;
    QSet<QString> Unset;
};

// The procedures these routines call belong to other parts of the program; the
// tests give the routines stand-ins of the same names and parameters.
class ServiceRoutines : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The fixture holds its own catalogue object, and the procedures registered below go into
        // that one.
        catalogue = TProcCatalogue::Company();
        // Each procedure body keeps a copy of this lambda and calls it first, so a call that
        // raises afterwards is counted too.
        auto record = [this](TProcContext &ctx) {
            ++seen.Calls;
            for (const TProcParamDef &p : ctx.Def.Params) {
                seen.Values[p.Name] = ctx.Param(p.Name);
                if (ctx.IsUnset(p.Name))
                    seen.Unset << p.Name;
            }
        };
        // Both price-difference procedures write a row and fail for document 13.
        for (const char *name : {"SP_SATINALMA_INSERT_TO_FIYAT_FARK_FATURA",
                                 "SP_SATINALMA_INSERT_TO_FIYAT_FARK_FATURA_DELETE"}) {
            catalogue.Register(
                TProcDef{name,
                         {Param("@INSERTBELGEID", TParamType::Integer, {}, false)},
                         [record, name](TProcContext &ctx) {
                             record(ctx);
                             // The row is inserted before the error for document 13 is raised.
                             // Only in this order can a test tell a rollback from a run that never
                             // wrote anything. The last six letters of the name, FATURA or DELETE,
                             // mark which procedure wrote it.
                             ctx.Conn
                                 .Exec("INSERT INTO TBL_TEMP_VALUE (TIP, VALUE) VALUES (?, ?)",
                                       {QString(name).right(6), ctx.Int("@INSERTBELGEID")})
                                 .finish();
                             if (ctx.Int("@INSERTBELGEID") == 13)
                                 ctx.Raise("Satıcısı Olmayan Ürün Var.!");
                         }});
        }
        catalogue.Register(TProcDef{"SP_MUHASEBE_FIS_MAIN_ID",
                                    {Param("@BELGEID", TParamType::Integer, {}, false),
                                     Param("@HAREKETTIPID", TParamType::Integer, {}, false)},
                                    [record](TProcContext &ctx) {
                                        record(ctx);
                                        // Three outcomes are offered: document 10 with type 3
                                        // returns 555, document 11 returns a row whose ID is NULL,
                                        // and anything else returns no row.
                                        TDataSet set({"ID"});
                                        if (ctx.Int("@BELGEID") == 10 &&
                                            ctx.Int("@HAREKETTIPID") == 3)
                                            set.AddRow({555});
                                        if (ctx.Int("@BELGEID") == 11)
                                            set.AddRow({QVariant()});
                                        ctx.AddResult(std::move(set));
                                    },
                                    true});
        conn->SetCatalogue(&catalogue);
        // The balance and the head office are answered by the stock and the
        // warehouses' folders, as their hooks do in the program.
        ReadHooks().DepotBalance = ReadDepoBakiye;
        ReadHooks().CentralDepotID = MerkezDepoID;
    }
    // BranchStockMismatches is set by one test to a lambda that refers to that test's locals.
    // Clearing it here also covers a test that an ASSERT ends early.
    void TearDown() override {
        ReadHooks().DepotBalance = nullptr;
        ReadHooks().CentralDepotID = nullptr;
        ReadHooks().BranchStockMismatches = nullptr;
    }
    // One receipt or issue of a stock in a warehouse (NULL: none).
    static TStokHareketRow Movement(qint64 AStokID, const QVariant &ADepoID, double AIn,
                                    double AOut) {
        // The counter is static, so each movement gets a document number not used before in this
        // run, across tests as well.
        static qint64 belge = 0;
        TStokHareketRow r;
        r.StokID = AStokID;
        r.DepoID = ADepoID;
        // The kind follows from the incoming amount alone: Movement(stok, d1, 0, 0.125) becomes
        // type 19.
        r.HareketTipID = AIn > 0 ? 18 : 19;
        r.BelgeID = ++belge;
        r.Tarih = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        // The result of FromDouble is dereferenced, so the amounts passed in must be ones it can
        // turn into a decimal.
        r.GirenMiktar = *TDecimal::FromDouble(AIn);
        r.CikanMiktar = *TDecimal::FromDouble(AOut);
        return r;
    }
    // The connection is a parameter because the choice matters: a second connection proves a
    // commit, the fixture's own shows that nothing is left after a rollback.
    int Rows(TConnection &c) {
        TQuery q(&c);
        q.SetSQL("SELECT COUNT(*) AS N FROM TBL_TEMP_VALUE");
        q.Open();
        return q.FieldByName("N").AsInteger();
    }

    // The order of the members counts: conn is destroyed before db, and scope, which is built from
    // prompt, before prompt.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    TProcCatalogue catalogue;
    TSeen seen;
    TScriptedPrompt prompt;
    TPromptScope scope{prompt};
};

TEST_P(ServiceRoutines, PriceDifferenceInvoicesRunOnlyAfterYesAndCommit) {
    struct Case {
        // Both routines share one signature, so a function pointer takes them through the same
        // steps.
        bool (*Routine)(TConnection &, const QString &);
        const char *Question;
    } cases[] = {
        {CreatePriceDiffInvoices, "İnsert Evrağındaki Kalemlerde, Satıcı Adı Seçilmiş Ürünlere\r\n"
                                  "Fiyat Fark Faturasını Kesmek İstiyor musunuz?"},
        {DeletePriceDiffInvoices,
         "Bu Evrağa Ait Kesilmiş Fiyat Fark Faturalarını Silmek İstiyor musunuz?"},
    };
    // Both procedures insert into the same table, so the expected count goes on growing: 1 after
    // the first routine, 2 after the second.
    int rows = 0;
    for (const Case &c : cases) {
        prompt.ClearCalls();
        prompt.AnswerQuestion(false);
        EXPECT_FALSE(c.Routine(*conn, "21"));
        EXPECT_EQ(seen.Calls, 0) << "No runs nothing";
        const auto questions = prompt.CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].title, QString::fromUtf8("Uyarı"));
        EXPECT_EQ(questions[0].text, QString::fromUtf8(c.Question));
        EXPECT_TRUE(prompt.Messages().isEmpty());

        prompt.AnswerQuestion(true);
        EXPECT_TRUE(c.Routine(*conn, "21"));
        EXPECT_EQ(seen.Calls, 1);
        // The document is handed over as the text "21" and has to arrive as the number.
        EXPECT_EQ(seen.Values["@INSERTBELGEID"].toInt(), 21);
        EXPECT_FALSE(conn->InTransaction());
        // A second connection is used because the first would see its own row even without a
        // commit.
        auto other = db->Connect();
        EXPECT_EQ(Rows(*other), ++rows) << "committed";
        EXPECT_EQ(prompt.Messages(), QStringList{QString::fromUtf8("İşlem Tamamlandı")});
        EXPECT_EQ(prompt.LastMessageType(), mtWarning);
        // Without this reset the next routine would start with one call recorded, and its check
        // that No runs nothing would fail.
        seen = TSeen();
    }
}

TEST_P(ServiceRoutines, AFailingPriceDifferenceRunIsRolledBackAndRaisedWithItsText) {
    using TRoutine = bool (*)(TConnection &, const QString &);
    for (TRoutine routine :
         {TRoutine(CreatePriceDiffInvoices), TRoutine(DeletePriceDiffInvoices)}) {
        prompt.ClearCalls();
        prompt.AnswerQuestion(true);
        try {
            routine(*conn, "13");
            FAIL() << "the error was swallowed";
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.Message, QString::fromUtf8("Satıcısı Olmayan Ürün Var.!"));
        }
        // The exception must not leave the transaction open: by the time the caller catches it,
        // the rollback has been done.
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_EQ(Rows(*conn), 0);
        EXPECT_TRUE(prompt.Messages().isEmpty()) << "no \"İşlem Tamamlandı\"";
    }
}

TEST_P(ServiceRoutines, BranchStockStatusWarnsWithTheControlKindAndOpensTheReport) {
    struct Call {
        QString StokIDs, DepoID, Tip;
    };
    std::vector<Call> opened;
    // The accounts folder's answer: stocks whose ID holds a 7 do not suit.
    Call asked;
    ReadHooks().BranchStockMismatches = [&](TConnection &, const QString &s, const QString &d,
                                            const QString &t) {
        // The arguments are kept so that the test can check that stock list, warehouse and type
        // are passed on unchanged.
        asked = {s, d, t};
        TDataSet set({"STOKID"});
        // Skipping empty parts makes the empty list yield no stocks and thus no mismatch. From
        // "1,17,3" just 17 is returned, from "27,70" both.
        for (const QString &id : s.split(',', Qt::SkipEmptyParts))
            if (id.contains('7'))
                set.AddRow({id.toInt()});
        return set;
    };
    Hooks().Stock.BranchStockControlReport = [&](const QString &s, const QString &d,
                                                 const QString &t) {
        opened.push_back({s, d, t});
    };
    // Kind is the word expected in the warning, and nullptr where no warning is due. Type 4 has no
    // word of its own, so its message keeps the two spaces around the empty place.
    struct Case {
        const char *StokIDs, *Tip;
        bool Expected;
        const char *Kind;
    } cases[] = {
        {"1,2,3", "1", true, nullptr},           {"", "2", true, nullptr},
        {"1,17,3", "1", false, "Aktiflik"},      {"7", "2", false, "Sipariş Aktiflik"},
        {"27,70", "3", false, "Fiyat Aktiflik"}, {"7", "4", false, ""},
    };
    for (const Case &c : cases) {
        prompt.ClearCalls();
        opened.clear();
        EXPECT_EQ(CheckBranchStockStatus(*conn, c.StokIDs, "5", c.Tip), c.Expected) << c.StokIDs;
        EXPECT_EQ(asked.StokIDs, QString(c.StokIDs));
        EXPECT_EQ(asked.DepoID, "5");
        EXPECT_EQ(asked.Tip, QString(c.Tip));
        if (c.Expected) {
            EXPECT_TRUE(prompt.Messages().isEmpty());
            EXPECT_TRUE(opened.empty());
            continue;
        }
        EXPECT_EQ(prompt.Messages(),
                  QStringList{QString::fromUtf8("Görüntelenecek Olan Listedeki Ürünlerin ") +
                              QString::fromUtf8(c.Kind) +
                              QString::fromUtf8(" Durumları Seçilen Depo İle Uyumlu Değil.!")});
        EXPECT_EQ(prompt.LastMessageType(), mtWarning);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].StokIDs, QString(c.StokIDs));
        EXPECT_EQ(opened[0].DepoID, "5");
        EXPECT_EQ(opened[0].Tip, QString(c.Tip));
    }
    // Until the report exists nothing is opened, and the answer stays false.
    Hooks().Stock.BranchStockControlReport = nullptr;
    EXPECT_FALSE(CheckBranchStockStatus(*conn, "7", "5", "1"));
    // Without the accounts folder there is nothing to check against: an
    // error, not a warehouse taken unchecked.
    ReadHooks().BranchStockMismatches = nullptr;
    EXPECT_THROW(CheckBranchStockStatus(*conn, "7", "5", "1"), EDatabaseError);
}

// The balances come from the stock movements themselves: in and out of one
// warehouse, of every warehouse while none is named, always exact.
TEST_P(ServiceRoutines, DepotBalanceIsTheExactSumOfTheMovements) {
    const qint64 stok = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                 {{"@STOKKODU", "S1"}, {"@STOKADI", QString::fromUtf8("Şeker")}});
    // This stock never gets a movement; its balance has to come out as 0 and not as an error.
    const qint64 bos =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "S2"}, {"@STOKADI", "Tuz"}});
    const qint64 sube = AddSube(*conn, "S1");
    const qint64 d1 = AddDepo(*conn, {"D1", sube});
    const qint64 d2 = AddDepo(*conn, {"D2", sube});
    // Warehouse d1 comes to 0.1 + 0.2 - 0.125 = 0.175, a sum that binary floating point would miss
    // slightly. Adding 5 from d2 and 1 from the movement without a warehouse gives 6.175, so that
    // last one counts in the total alone.
    PostStokHareket(*conn, {Movement(stok, d1, 0.1, 0), Movement(stok, d1, 0.2, 0),
                            Movement(stok, d1, 0, 0.125), Movement(stok, d2, 5, 0),
                            Movement(stok, QVariant(), 1, 0)});
    struct Case {
        qint64 Stok;
        QVariant Depo;
        const char *Expected;
    } cases[] = {
        // no warehouse: the parameter stays unset, and every warehouse counts
        {stok, 0, "6.175"},
        {stok, QString("0"), "6.175"},
        {stok, QVariant(), "6.175"},
        {stok, QString(""), "6.175"},
        {stok, d1, "0.175"},
        {stok, QString::number(d2), "5"},
        {stok, 999, "0"},
        {bos, d1, "0"},
    };
    // Normalising drops trailing zeros, so the texts can be compared whatever scale a backend
    // returns.
    for (const Case &c : cases)
        EXPECT_EQ(GetDepotBalance(*conn, c.Stok, c.Depo).Normalised().ToString(),
                  QString(c.Expected))
            << c.Stok << " / " << c.Depo.toString().toStdString();

    // What a caller reading only the return value gets: the whole part.
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_GET_DEPO_BAKIYE;1");
    // The parameters are refreshed after the procedure is named and before ParamByName looks them
    // up.
    sp.Parameters.Refresh();
    sp.ParamByName("@STOKID") = stok;
    sp.ParamByName("@DEPOID") = d2;
    sp.Open();
    EXPECT_EQ(sp.ReturnValue().toLongLong(), 5);
}

TEST_P(ServiceRoutines, CentralBalanceIsTheBalanceInTheFirstHeadOfficeWarehouse) {
    const qint64 stok = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                 {{"@STOKKODU", "S1"}, {"@STOKADI", QString::fromUtf8("Şeker")}});
    const qint64 sube = AddSube(*conn, "S1");
    const qint64 depo = AddDepo(*conn, {"SUBE", sube});
    // These 7 lie in an ordinary warehouse and must not appear in the central balance, neither now
    // nor after head offices exist.
    PostStokHareket(*conn, {Movement(stok, depo, 7, 0)});
    // Without a head office the warehouse 0 is still asked for: nothing is there.
    EXPECT_TRUE(GetCentralDepotBalance(*conn, stok).IsZero());

    // The third value marks a head office. This one is created first, so it is the one whose
    // balance is expected.
    const qint64 merkez = AddDepo(*conn, {"MERKEZ", sube, true});
    const qint64 ikinci = AddDepo(*conn, {"MERKEZ-2", sube, true});
    PostStokHareket(*conn, {Movement(stok, merkez, 12.375, 0), Movement(stok, ikinci, 3, 0)});
    // Including the second head office would give 15.375, and adding the branch as well 22.375.
    EXPECT_EQ(GetCentralDepotBalance(*conn, stok).Normalised().ToString(), "12.375");
}

// Without the folders that answer them the balance is refused, never a zero
// made up, and there is no head office.
TEST_P(ServiceRoutines, WithoutTheStockFolderTheBalanceIsRefused) {
    const qint64 stok =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "S1"}, {"@STOKADI", "Tuz"}});
    const qint64 sube = AddSube(*conn, "S1");
    // A head office does exist in the database, so the 0 expected below comes from the missing
    // hook and not from a missing row.
    AddDepo(*conn, {"MERKEZ", sube, true});
    // SetUp has connected both hooks, so they are taken away again for this test.
    ReadHooks().DepotBalance = nullptr;
    ReadHooks().CentralDepotID = nullptr;
    EXPECT_THROW(GetDepotBalance(*conn, stok, 0), EDatabaseError);
    EXPECT_EQ(CentralDepotID(*conn), 0);
}

TEST_P(ServiceRoutines, LedgerSlipOfADocument) {
    // Asked tells whether the procedure should run at all. An empty document or type is answered
    // with an empty text without a call, while 10/4 and 11/3 are asked and give the same empty
    // text, one for no row and one for a NULL ID.
    struct Case {
        const char *Belge, *Tip, *Expected;
        bool Asked;
    } cases[] = {
        {"10", "3", "555", true}, {"10", "4", "", true}, {"11", "3", "", true},
        {"", "3", "", false},     {"10", "", "", false},
    };
    for (const Case &c : cases) {
        // The record starts afresh for each case; otherwise the calls of the first three would
        // count for the last two.
        seen = TSeen();
        EXPECT_EQ(GetLedgerSlipID(*conn, c.Belge, c.Tip), QString(c.Expected))
            << c.Belge << "/" << c.Tip;
        EXPECT_EQ(seen.Calls > 0, c.Asked);
    }
}

// Each test above runs once per backend, and the lambda puts the backend's name into the test
// name, so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, ServiceRoutines, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
