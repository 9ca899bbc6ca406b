/*
 * Tests the stock lists and the small pick lists against a real test database, once per backend
 * for the fixture's tests. A test usually fills tables through stored procedures, sets the global
 * Lookup values an opener would set, builds a list and compares its rows or the parameters its
 * browse was sent. Dialogs are answered by a scripted prompt, while label printing and most popup
 * commands are replaced by lambdas that record their arguments. The Lookup values, hooks, command
 * table and procedure catalogue are shared by the whole process, so tests put back what they set.
 * Lookup values must be set before the list is made, because EnsureCreated already does a first
 * read.
 */
#include "stock/lookups/StokLists.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "devices/db/BarkodEtiketDatabase.h"
#include "stock/StockForms.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/db/StockDatabase.h"
#include "stock/db/StokListProcedures.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The label types of the list, fixed rows in place of the label table's
// (registered once, over the real procedure): one type while gLabelTypes is set.
// The list reads them through the devices folder's hook.
bool gLabelTypes = false;
// The catalogue outlives a single test, so a marker procedure records that the replacement is in
// place and a later call returns early. The hook is set before that check and so on every call.
void RegisterLabelTypes() {
    ReadHooks().LabelTypes = EtiketTipleri;
    auto &cat = TProcCatalogue::Company();
    if (cat.Contains("SP_TEST_LABEL_TYPES"))
        return;
    // Does nothing when run; its presence is what the Contains check above looks for.
    cat.Register({"SP_TEST_LABEL_TYPES", {}, [](TProcContext &) {}, true});
    cat.Register({"SP_STOK_BARKOD_ETIKET_LIST",
                  {},
                  [](TProcContext &ctx) {
                      // The lambda reads gLabelTypes when the procedure runs, not when it is
                      // registered, so a test can switch the label types on and off between two
                      // lists.
                      TDataSet set({"ID", "ETIKETADI"});
                      if (gLabelTypes)
                          set.AddRow({7, QStringLiteral("RAF")});
                      ctx.AddResult(std::move(set));
                  },
                  true});
}

// The Lookup values are globals through which an opener hands values to a list. A value left from
// one case would filter the next, for example an account that matches no stock, so the fixture
// clears them around each test and the table tests before each case.
void ResetLookups() {
    LookupStokID = LookupFiyatTipID = LookupSubeID = LookupCariID = LookupDepoID = 0;
    LookupGrupTipi = LookupOzelKodNo = 0;
    LookupAlisSatis.clear();
    LookupStokListID.clear();
    LookupCalismaSekilleri.clear();
    LookupIsSiparis = false;
}

// sendEvent delivers the press before it returns, so a test can check the effect on the next line.
// Only a press without modifiers is sent, and no release follows.
void Key(QWidget *AWidget, int AKey) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
}

// Gives each test its own database, home directory and settings directory, and helpers that fill
// tables, search a list and read back its rows and parameters.
class StokLists : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // User-scope INI settings are written below the temporary directory, so settings stored by
        // one test are not found by the next one.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        RegisterStockDatabase();
        ResetLookups();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
    }
    // Also runs after a failed assertion, which ends a test body early with its Lookup values
    // still set.
    void TearDown() override { ResetLookups(); }

    // Returns the new stock's ID. The stock has no barcode yet, and the stock list then shows it
    // as one row with an empty barcode, such as "XEL100/" in Rows.
    qint64 NewStok(const QString &kod, const QString &ad, const QString &calisma = "T") {
        return CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                        {{"@STOKKODU", kod}, {"@STOKADI", ad}, {"@CALISMASEKLI", calisma}});
    }
    void AddBarkod(qint64 stok, const QString &barkod) {
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", stok}, {"@BARKOD", barkod}});
    }
    // EnsureCreated does the first read as well, so the list has rows on return. That read uses
    // the Lookup values as they stand at the call; set them first. The false makes a list for
    // choosing one row, while the quick grouping test passes true for several.
    std::unique_ptr<TfrmlstStok> NewList() {
        auto list =
            std::make_unique<TfrmlstStok>(false, "ID", QString(), QString(), nullptr, conn.get());
        list->EnsureCreated();
        return list;
    }
    // The rows of the list as "code/barcode", sorted.
    static QStringList Rows(TfrmlstMain &list) {
        const TDataSet &d = list.grdList->Model()->Data();
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.Value(r, "STOKKODU").AsString() + "/" + d.Value(r, "BARKOD").AsString();
        out.sort();
        return out;
    }
    // Each stock code once, sorted. A stock with two barcodes fills two rows of the stock list,
    // which would otherwise give its code twice.
    static QStringList Codes(TfrmlstMain &list) {
        const TDataSet &d = list.grdList->Model()->Data();
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r)
            if (!out.contains(d.Value(r, "STOKKODU").AsString()))
                out << d.Value(r, "STOKKODU").AsString();
        out.sort();
        return out;
    }
    // Searches by one field alone: the other edits are emptied first, since text left from an
    // earlier case would narrow the result too. The list's key handler is called directly with
    // Return, so the rows are new when this returns. A missing edit fails the test but ends only
    // this helper.
    static void SearchBy(TfrmlstMain &list, const QString &field, const QString &text) {
        for (QLineEdit *e : list.SearchEdits())
            e->clear();
        QLineEdit *edit = list.SearchEdit(field);
        ASSERT_NE(edit, nullptr) << field.toStdString();
        edit->setText(text);
        list.edtDefaultKeyDown(edit, Qt::Key_Return);
    }
    // An invalid QVariant means the parameter is absent or was not assigned. This keeps "not sent"
    // apart from a sent zero: with no values handed over, @CALISMASEKLIS gives an invalid value
    // but @GRUPTIPI gives 0.
    static QVariant Sent(TfrmlstMain &list, const QString &param) {
        TParameter *p = list.spList->Parameters.FindParam(param);
        return p && p->Assigned ? p->Value : QVariant();
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    // Members are destroyed in reverse order, so the connection goes before the database it was
    // opened on. Keep db declared ahead of conn.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// Typed "*" becomes the SQL wildcard "%", while a typed "%", "_" or backslash gets a backslash in
// front and stays a character. For "%*" the first sign gives "\%" and the second "%", together
// "\%%", which counts as having a wildcard because of its last sign only.
TEST(StokSearchPattern, TypedTextBecomesAnEscapedPattern) {
    struct Case {
        const char *Typed, *Pattern;
        bool Wildcard;
        const char *Literal;
    } cases[] = {
        {"ELMA", "ELMA", false, "ELMA"},      {"*ELMA*", "%ELMA%", true, nullptr},
        {"50%", "50\\%", false, "50%"},       {"A_B", "A\\_B", false, "A_B"},
        {"C:\\X", "C:\\\\X", false, "C:\\X"}, {"%*", "\\%%", true, nullptr},
    };
    for (const Case &c : cases) {
        const QString pattern = StokSearchPattern(c.Typed);
        EXPECT_EQ(pattern, QString(c.Pattern)) << c.Typed;
        EXPECT_EQ(StokPatternHasWildcard(pattern), c.Wildcard) << c.Typed;
        // Literal is null for patterns with a wildcard, which have no single text to turn back
        // into; for the others the escapes must come off again.
        if (c.Literal)
            EXPECT_EQ(StokPatternLiteral(pattern), QString(c.Literal)) << c.Typed;
    }
}

// Exact barcode, code prefix and name pattern, each through the list's own
// search edit; "%" and "_" typed by the user are characters, not wildcards.
TEST_P(StokLists, SearchesFindTheirRows) {
    // Two barcodes on one stock: a barcode search must return only the matching row, a code or
    // name search both.
    const qint64 kirmizi = NewStok("ELM001", "KIRMIZI ELMA");
    AddBarkod(kirmizi, "8690001");
    AddBarkod(kirmizi, "8690002");
    AddBarkod(NewStok("ELM002", "YESIL ELMA"), "8690003");
    AddBarkod(NewStok("ARM001", "ARMUT"), "8690004");
    NewStok("XEL100", "ELMAS KOLYE");
    // AB%1 and ABX1 differ only where the first has a percent sign, and their names only at the
    // underscore. If a typed "%" or "_" acted as a wildcard, the X stock would be found too. The
    // barcodes 86_05 and 86X05 below make the same pair.
    NewStok("AB%1", "YUZDE_ALTI");
    NewStok("ABX1", "YUZDEXALTI");
    AddBarkod(NewStok("BRK1", "ALT CIZGI"), "86_05");
    AddBarkod(NewStok("BRK2", "ALT CIZGI 2"), "86X05");

    // A barcode must match whole, so "869000" finds nothing while "86900*" finds four rows. Codes
    // and names match from their start with the end left open: "ELM" finds ELM001 and ELM002, and
    // "*L*1" finds XEL100, where two zeros follow the 1.
    struct Case {
        const char *Field, *Typed;
        QStringList Expected;
    } cases[] = {
        {"BARKOD", "8690002", {"ELM001/8690002"}},
        {"BARKOD", "869000", {}},
        {"BARKOD",
         "86900*",
         {"ARM001/8690004", "ELM001/8690001", "ELM001/8690002", "ELM002/8690003"}},
        {"BARKOD", "86_05", {"BRK1/86_05"}},
        {"STOKKODU", "ELM", {"ELM001/8690001", "ELM001/8690002", "ELM002/8690003"}},
        {"STOKKODU", "ELM002", {"ELM002/8690003"}},
        {"STOKKODU", "AB%", {"AB%1/"}},
        {"STOKKODU", "*L*1", {"ELM001/8690001", "ELM001/8690002", "XEL100/"}},
        {"STOKADI", "*ELMA*", {"ELM001/8690001", "ELM001/8690002", "ELM002/8690003", "XEL100/"}},
        {"STOKADI", "KIRMIZI", {"ELM001/8690001", "ELM001/8690002"}},
        {"STOKADI", "yesıl", {"ELM002/8690003"}},
        {"STOKADI", "yesil", {}}, // "i" is the small "İ"
        {"STOKADI", "YUZDE_", {"AB%1/"}},
        {"STOKADI", "*%*", {}},
    };
    // One list serves all the cases, so each search also shows that nothing of the one before it
    // is left.
    auto list = NewList();
    for (const Case &c : cases) {
        SearchBy(*list, c.Field, c.Typed);
        EXPECT_EQ(Rows(*list), c.Expected) << c.Field << " " << c.Typed;
    }
    // A search without a result is an ordinary outcome and must not bring up a message.
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

// Names and codes are found whatever their case, paired as Turkish pairs
// them ("i" with "İ", "ı" with "I"), through both browses.
TEST_P(StokLists, NameAndCodeSearchesIgnoreCaseTheTurkishWay) {
    // Codes and names mix upper and lower case, so the stored side has to be folded as well as the
    // typed text.
    NewStok("SÜT01", "Süt Tozu");
    NewStok("çay02", "Çay");
    NewStok("IĞD01", "Iğdır Kayısısı");
    NewStok("izm01", "İzmir Lokumu");
    NewStok("KIR01", "Kırmızı Elma");
    // "*KAYISI*" folds to "kayısı", which is inside "Kayısısı", so IĞD01 is found. "IZMIR" folds
    // to "ızmır" and does not match "izmir", the folded form of "İzmir", so the expected list is
    // empty.
    struct Case {
        const char *Field, *Typed;
        QStringList Expected;
    } cases[] = {
        {"STOKADI", "SÜT", {"SÜT01"}},      {"STOKADI", "çay", {"çay02"}},
        {"STOKADI", "*KAYISI*", {"IĞD01"}}, {"STOKADI", "ığdır", {"IĞD01"}},
        {"STOKADI", "iğdir", {}},           {"STOKADI", "İZMİR", {"izm01"}},
        {"STOKADI", "IZMIR", {}},           {"STOKADI", "*elma", {"KIR01"}},
        {"STOKADI", "kirmizi", {}},         {"STOKKODU", "süt", {"SÜT01"}},
        {"STOKKODU", "ÇAY", {"çay02"}},     {"STOKKODU", "ığd", {"IĞD01"}},
        {"STOKKODU", "İZM", {"izm01"}},     {"STOKKODU", "IZM", {}},
        {"STOKKODU", "*r0*", {"KIR01"}},
    };
    auto list = NewList();
    // The jump list reads through a browse of its own, so the same table is run against it; a
    // folding rule changed in one browse only would fail here.
    TfrmlstStokF11 jump(nullptr, conn.get());
    jump.EnsureCreated();
    for (const Case &c : cases) {
        SearchBy(*list, c.Field, QString::fromUtf8(c.Typed));
        EXPECT_EQ(Codes(*list), c.Expected) << c.Field << " " << c.Typed;
        SearchBy(jump, c.Field, QString::fromUtf8(c.Typed));
        EXPECT_EQ(Codes(jump), c.Expected) << "F11 " << c.Field << " " << c.Typed;
    }
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

// The empty name edit tells how a search inside a name is typed, and the
// example it gives finds what the plain text does not; the hint stays when
// the search edits are made again (after the column chooser).
TEST_P(StokLists, SearchEditsSayHowASearchInsideANameIsTyped) {
    NewStok("KIR01", "Kırmızı Elma");
    auto list = NewList();
    TfrmlstStokF11 jump(nullptr, conn.get());
    jump.EnsureCreated();
    for (TfrmlstMain *l :
         {static_cast<TfrmlstMain *>(list.get()), static_cast<TfrmlstMain *>(&jump)}) {
        // The second round makes the search edits again, which is when a hint set only once would
        // be lost.
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                l->PrepareSearchEdits();
            // Looked up in each round, since an edit fetched before PrepareSearchEdits may no
            // longer be the one in use.
            QLineEdit *name = l->SearchEdit("STOKADI");
            ASSERT_NE(name, nullptr);
            const QString hint = name->placeholderText();
            ASSERT_TRUE(hint.contains('*')) << hint.toStdString();
            EXPECT_EQ(name->toolTip(), hint);
            // The example is the last word of the hint, so the hint must end with it and the
            // example must contain no space.
            const QString example = hint.section(' ', -1);
            ASSERT_TRUE(example.startsWith('*')) << hint.toStdString();
            // Without its leading star the example is matched from the start of the name and must
            // find nothing. With the star it must find "Kırmızı Elma", so changing the example's
            // word in the hint means changing this stock's name too.
            SearchBy(*l, "STOKADI", example.mid(1));
            EXPECT_EQ(Codes(*l), QStringList());
            SearchBy(*l, "STOKADI", example);
            EXPECT_EQ(Codes(*l), QStringList{"KIR01"});
            EXPECT_FALSE(l->SearchEdit("STOKKODU")->placeholderText().isEmpty());
        }
    }
}

// The values a document hands over go to the browse only when given.
TEST_P(StokLists, HandOverValuesReachTheBrowseOnlyWhenSet) {
    // One stock for each of the working types T, F and D, so the codes in the result show which
    // types the browse let through.
    NewStok("T1", "TUMU");
    NewStok("F1", "FIRMA", "F");
    NewStok("D1", "DEPO", "D");
    // Param is checked for what was sent and Codes for what came back, since the two can differ:
    // depot 4 is sent and still leaves all three stocks, while account 77 is sent and leaves none.
    // A price type of -1 counts as not given, but a group type of 0 is sent.
    struct Case {
        std::function<void()> Set;
        const char *Param;
        QVariant Expected; // invalid: not sent
        QStringList Codes;
    } cases[] = {
        {[] {}, "@CALISMASEKLIS", QVariant(), {"D1", "F1", "T1"}},
        {[] { LookupCalismaSekilleri = "T,F"; }, "@CALISMASEKLIS", "T,F", {"F1", "T1"}},
        {[] { LookupFiyatTipID = -1; }, "@FIYATTIPID", QVariant(), {"D1", "F1", "T1"}},
        {[] { LookupDepoID = 4; }, "@DEPOID", 4, {"D1", "F1", "T1"}},
        {[] { LookupCariID = 77; }, "@CARIID", 77, {}},
        {[] { LookupGrupTipi = 11; }, "@GRUPTIPI", 11, {"D1", "F1", "T1"}},
        {[] {}, "@GRUPTIPI", 0, {"D1", "F1", "T1"}},
    };
    for (const Case &c : cases) {
        // Clears the value of the case before; without this account 77 would still empty the list
        // in the group type cases.
        ResetLookups();
        c.Set();
        auto list = NewList();
        list->Search();
        EXPECT_EQ(Sent(*list, c.Param), c.Expected) << c.Param;
        EXPECT_EQ(Codes(*list), c.Codes) << c.Param;
    }
}

// The price column shows the price of the price type the list is opened for;
// without one, of the valid sales price type (not merely the first sales
// type), and the stock's own sales price where that type has no price.
TEST_P(StokLists, PriceColumnShowsThePriceOfTheListsPriceType) {
    // Takes the valid mark off the price types already in the database, so that RAF, added below,
    // is the only valid sales type.
    conn->Exec("UPDATE TBL_FIYAT_TIP SET GECERLIFIYAT = 'H'");
    auto type = [&](const char *AAciklama, const char *AAlisSatis, const char *AGecerli) {
        return CallProc(
            *conn, "SP_FIYAT_TIP_INSERT;1",
            {{"@ACIKLAMA", AAciklama}, {"@ALISSATIS", AAlisSatis}, {"@GECERLIFIYAT", AGecerli}});
    };
    // Created first and of the sales kind but not valid: a list that took the first sales type
    // would show 11 instead of 1234.5. ALIM is valid but a purchase type, so the valid mark alone
    // must not decide either.
    const qint64 toptan = type("TOPTAN", "S", "H");
    const qint64 raf = type("RAF", "S", "E");
    const qint64 alis = type("ALIM", "A", "E");
    const qint64 priced = NewStok("P1", "FIYATLI");
    auto price = [&](qint64 ATip, const char *AFiyat) {
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", priced},
                  {"@FIYATTIPID", ATip},
                  {"@FIYAT", QVariant::fromValue(*TDecimal::Parse(QLatin1String(AFiyat)))}});
    };
    price(toptan, "11");
    price(raf, "1234.5");
    price(alis, "8.25");
    // Has a price of its own and no row in any price type, which makes it the stock that shows
    // when the fallback applies.
    const qint64 own =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                 {{"@STOKKODU", "P2"},
                  {"@STOKADI", "KENDI FIYATI"},
                  {"@CALISMASEKLI", "T"},
                  {"@FIYAT", QVariant::fromValue(*TDecimal::Parse(QStringLiteral("3.75")))}});
    ASSERT_GT(own, 0);
    // Type 0 means none was handed over: P1 then shows its RAF price, 1234.5 as "1.234,5000", and
    // P2 falls back to its own 3.75. When a type is named there is no fallback, so P2's cell is
    // empty.
    const struct {
        qint64 FiyatTip;
        const char *Priced, *Own;
    } cases[] = {
        {0, "1.234,5000", "3,7500"},
        {toptan, "11,0000", ""},
        {alis, "8,2500", ""},
    };
    for (const auto &c : cases) {
        ResetLookups();
        LookupFiyatTipID = int(c.FiyatTip);
        auto list = NewList();
        list->Search();
        TListGridModel &grid = *list->grdList->Model();
        ASSERT_EQ(grid.RowCount(), 2);
        const int column = grid.ColumnOfField("FIYAT");
        ASSERT_GE(column, 0);
        for (int r = 0; r < 2; ++r) {
            // Rows are told apart by ID, so the check does not depend on the order of the browse.
            const bool isPriced = grid.Value(r, "ID").toLongLong() == priced;
            EXPECT_EQ(grid.DisplayText(r, column), QString(isPriced ? c.Priced : c.Own))
                << c.FiyatTip << " row " << r;
        }
    }
}

// A stock handed over in LookupStokListID is shown alone, once; destroying
// the list clears the four values it owns and leaves the opener's others.
TEST_P(StokLists, StockListReadsAndResetsItsValues) {
    // Both stocks would be listed without the hand-over, so finding A1 alone shows that
    // LookupStokListID was used.
    const qint64 a = NewStok("A1", "A");
    NewStok("B1", "B");
    LookupStokListID = QString::number(a);
    LookupFiyatTipID = 3;
    // Left at zero because an account without matching stocks would empty the list, as account 77
    // does in the test above.
    LookupCariID = 0;
    LookupDepoID = 5;
    LookupGrupTipi = 2;
    LookupStokID = 9;
    LookupCalismaSekilleri = "T";
    {
        // The block ends the list's life before the last checks: the price type, account, depot
        // and group type are cleared by its destruction, not by reading them.
        auto list = NewList();
        EXPECT_EQ(Codes(*list), QStringList{"A1"});
        // Taken by the first read and cleared at once, so it limits that read only and the Search
        // below shows both stocks.
        EXPECT_TRUE(LookupStokListID.isEmpty());
        EXPECT_EQ(list->cbxGrupTipi->currentIndex(), 2);
        // The group column takes its heading from the chosen group type, here the combo's entry 2,
        // so heading and combo have to change together.
        const int col = list->grdList->ColumnOfField("GRUPADI");
        EXPECT_EQ(list->grdList->Model()->headerData(col, Qt::Horizontal).toString(),
                  list->cbxGrupTipi->itemText(2));
        list->Search();
        EXPECT_EQ(Codes(*list), (QStringList{"A1", "B1"}));
        EXPECT_EQ(LookupFiyatTipID, 3) << "read, not cleared, while the list lives";
    }
    EXPECT_EQ(LookupFiyatTipID, 0);
    EXPECT_EQ(LookupCariID, 0);
    EXPECT_EQ(LookupDepoID, 0);
    EXPECT_EQ(LookupGrupTipi, 0);
    EXPECT_EQ(LookupStokID, 9);
    EXPECT_EQ(LookupCalismaSekilleri, QString("T"));
}

// The small lists send what the opener handed over and show its rows.
TEST_P(StokLists, SmallListsSendTheirHandOverValues) {
    const qint64 stok = NewStok("S1", "STOK");
    // Set fills the Lookup values and Make builds the list afterwards. An invalid QVariant in Sent
    // means the parameter must not go out at all, as for a branch or price direction that was not
    // given.
    struct Case {
        std::function<void()> Set;
        std::function<TfrmlstMain *(TConnection *)> Make;
        const char *Caption;
        std::vector<std::pair<const char *, QVariant>> Sent;
    } cases[] = {
        {[stok] {
             LookupStokID = int(stok);
             LookupFiyatTipID = 2;
         },
         [](TConnection *c) { return new TfrmlstFiyatLog(nullptr, c); },
         "Fiyat Tip Tanımları",
         {{"@STOKID", int(stok)}, {"@FIYATTIPID", 2}}},
        {[stok] { LookupStokID = int(stok); },
         [](TConnection *c) { return new TfrmlstStokBirim(nullptr, c); },
         "Stok Birimleri",
         {{"@STOKID", int(stok)}}},
        {[] { LookupSubeID = 4; },
         [](TConnection *c) { return new TfrmlstSubeStok(nullptr, c); },
         "Şube Stok Listesi",
         {{"@SUBEID", 4}}},
        {[] {},
         [](TConnection *c) { return new TfrmlstSubeStok(nullptr, c); },
         "Şube Stok Listesi",
         {{"@SUBEID", QVariant()}}},
        {[] { LookupAlisSatis = "A"; },
         [](TConnection *c) { return new TfrmlstFiyatTip(nullptr, c); },
         "Fiyat Tip Tanımları",
         {{"@ALISSATIS", "A"}}},
        {[] {},
         [](TConnection *c) { return new TfrmlstFiyatTip(nullptr, c); },
         "Fiyat Tip Tanımları",
         {{"@ALISSATIS", QVariant()}}},
    };
    for (const Case &c : cases) {
        ResetLookups();
        c.Set();
        // The lists are made without a parent, so the unique_ptr is their only owner and destroys
        // each before the next case sets its values.
        std::unique_ptr<TfrmlstMain> list(c.Make(conn.get()));
        list->EnsureCreated();
        EXPECT_EQ(list->windowTitle(), QString(c.Caption));
        for (const auto &[param, value] : c.Sent)
            EXPECT_EQ(Sent(*list, param), value) << list->objectName().toStdString() << param;
    }
    EXPECT_TRUE(prompt.Scripted().Calls().empty())
        << prompt.Scripted().Messages().join("|").toStdString();
}

// The units are given through @BIRIMID and @BIRIMID3 only, and the list must have exactly two
// rows, with no blank one for a unit the stock lacks. BIRIMID in a row is the unit's own ID, also
// for the unit given through @BIRIMID3.
TEST_P(StokLists, StockUnitListShowsTheStocksUnits) {
    const qint64 adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    const qint64 koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLI"}});
    const qint64 stok =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                 {{"@STOKKODU", "U1"}, {"@STOKADI", "U"}, {"@BIRIMID", adet}, {"@BIRIMID3", koli}});
    LookupStokID = int(stok);
    TfrmlstStokBirim list(nullptr, conn.get());
    list.EnsureCreated();
    const TDataSet &d = list.grdList->Model()->Data();
    ASSERT_EQ(d.RecordCount(), 2);
    EXPECT_EQ(d.Value(0, "BIRIM").AsString(), QString("ADET"));
    EXPECT_EQ(d.Value(1, "BIRIM").AsString(), QString("KOLI"));
    EXPECT_EQ(d.Value(1, "BIRIMID").AsLargeInt(), koli);
}

// The special-code filters: a value picked in the first panel keeps the
// stocks that have it, in the second panel those that do not; picking the
// same value in both sends both.
TEST_P(StokLists, FilterPanelsNarrowTheList) {
    const qint64 a3 =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "A3"}});
    const qint64 b3 =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "B3"}});
    // Belongs to special code 4 and must not appear in the list for code 3; the modal answer below
    // therefore expects two rows, A3 and B3.
    CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 4}, {"@OZELKOD", "A4"}});
    const qint64 s1 = NewStok("S1", "BIR");
    const qint64 s2 = NewStok("S2", "IKI");
    // Has no special code. It must disappear when A3 is asked for but stay when A3 is excluded.
    NewStok("S3", "UC");
    CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1", {{"@STOKID", s1}, {"@OZELKODID3", a3}});
    CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1", {{"@STOKID", s2}, {"@OZELKODID3", b3}});

    auto list = NewList();
    int seenSlot = -1;
    QString seenCaption;
    prompt.Scripted().AnswerEveryModal([&](QDialog &d) {
        // Read while the dialog is open, because the slot number is a hand-over value that is back
        // to 0 once OpenFilterList returns, as checked below.
        seenSlot = LookupOzelKodNo;
        seenCaption = d.windowTitle();
        auto *l = qobject_cast<TfrmlstMain *>(&d);
        l->EnsureCreated();
        EXPECT_EQ(l->grdList->RowCount(), 2) << "only the slot's values";
        return Choose(d, "OZELKOD", "A3");
    });

    // Special code 3 of the first panel.
    list->OpenFilterList(3);
    EXPECT_EQ(seenSlot, 3);
    EXPECT_EQ(seenCaption, QString("Özel Kod [3] Listesi - Stok"));
    EXPECT_EQ(LookupOzelKodNo, 0);
    // A filter is a pair of edits: Edit shows the code's text and IDEdit holds the ID that goes to
    // the browse. Both have to change together.
    TStokFilter *f3 = list->FilterByTag(3);
    EXPECT_EQ(f3->Edit->text(), QString("A3"));
    EXPECT_EQ(f3->IDEdit->text().toLongLong(), a3);
    // Shown first, so that finding it hidden afterwards proves FilterPanel closed it. FilterPanel
    // also runs the search, which is why the rows can be checked without a call to Search.
    list->pnlOzelKod->show();
    list->FilterPanel(list->pnlOzelKod);
    EXPECT_TRUE(list->pnlOzelKod->isHidden());
    EXPECT_EQ(Codes(*list), QStringList{"S1"});
    EXPECT_EQ(Sent(*list, "@OZELKODID3").toLongLong(), a3);

    // The same value in the second panel: both parameters go out.
    list->OpenFilterList(13);
    EXPECT_EQ(seenSlot, 3) << "tag 13 is special code 3 of the second panel";
    // Only S1 has A3 and the second panel removes the stocks with A3, so nothing is left. The
    // first panel's filter is still set, which a panel that dropped the other's values would not
    // show.
    list->FilterPanel(list->pnlOzelKodH);
    EXPECT_EQ(Sent(*list, "@OZELKODID3").toLongLong(), a3);
    EXPECT_EQ(Sent(*list, "@OZELKODID3H").toLongLong(), a3);
    EXPECT_EQ(Codes(*list), QStringList{});

    // Delete in the first panel's edit empties it and its ID.
    Key(f3->Edit, Qt::Key_Delete);
    EXPECT_TRUE(f3->Edit->text().isEmpty());
    EXPECT_TRUE(f3->IDEdit->text().isEmpty());
    // With the first panel's filter gone, only the exclusion of A3 remains: S2 has B3 and S3 has
    // no code, so both come back.
    list->Search();
    EXPECT_EQ(Codes(*list), (QStringList{"S2", "S3"}));

    // "Temizle" empties the panel but not the model and shelf filters.
    list->FilterByTag(26)->Edit->setText("REYON");
    list->FilterByTag(26)->IDEdit->setText("99");
    // Tag 21, the producer, is the filter that must be emptied, in contrast to the shelf in tag
    // 26, which must keep its 99.
    list->FilterByTag(21)->IDEdit->setText("98");
    list->ClearPanel(list->pnlOzelKod);
    EXPECT_TRUE(list->FilterByTag(21)->IDEdit->text().isEmpty());
    EXPECT_EQ(list->FilterByTag(26)->IDEdit->text(), QString("99"));
    // No Search is called in between, so the parameters read here come from the search that
    // ClearPanel runs itself.
    EXPECT_EQ(Sent(*list, "@REYONID").toInt(), 99);
    list->ClearPanel(list->pnlOzelKodH);
    EXPECT_FALSE(Sent(*list, "@OZELKODID3H").isValid());
}

// The other filter edits open their own lists, by button or F10, and send the
// chosen ID; the supplier's list belongs to the accounts and opens nothing
// until that folder installs it; a list closed without a row keeps the filter.
TEST_P(StokLists, TheOtherFiltersOpenTheirListsAndSendTheChoice) {
    const qint64 acme = CallProc(*conn, "SP_STOK_URETICI_INSERT;1", {{"@URETICIADI", "ACME"}});
    const qint64 raf = CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "RAF 1"}});
    auto list = NewList();
    QStringList shown;
    QString pick;
    // The answer reads pick by reference, so each case sets what to choose just before it opens a
    // list. The column depends on the form, since shelf and producer lists name theirs
    // differently.
    prompt.Scripted().AnswerEveryModal([&](QDialog &d) {
        shown << d.objectName();
        return Choose(d, d.objectName() == "frmlstReyon" ? "REYONADI" : "URETICIADI", pick);
    });
    // Tag 23 is the excluding counterpart of 21: it opens the same producer list but sends its ID
    // as @URETICIIDH. ByKey picks F10 in the edit over the button's call, so both ways in are
    // covered.
    struct Case {
        int Tag;
        bool ByKey;
        const char *List, *Value, *Param;
        qint64 ID;
    } cases[] = {{21, false, "frmlstUretici", "ACME", "@URETICIID", acme},
                 {23, true, "frmlstUretici", "ACME", "@URETICIIDH", acme},
                 {26, true, "frmlstReyon", "RAF 1", "@REYONID", raf}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Tag);
        shown.clear();
        pick = c.Value;
        TStokFilter *f = list->FilterByTag(c.Tag);
        if (c.ByKey)
            Key(f->Edit, Qt::Key_F10);
        else
            list->OpenFilterList(c.Tag);
        EXPECT_EQ(shown, QStringList{c.List});
        EXPECT_EQ(f->Edit->text(), QString(c.Value));
        EXPECT_EQ(f->IDEdit->text().toLongLong(), c.ID);
        // No row has this value, so the list closes without a choice and the ID chosen before must
        // survive.
        pick = "YOK";
        list->OpenFilterList(c.Tag);
        EXPECT_EQ(f->IDEdit->text().toLongLong(), c.ID) << "a cancelled list changes nothing";
        list->Search();
        EXPECT_EQ(Sent(*list, c.Param).toLongLong(), c.ID);
    }
    // Emptied so that a dialog opened for tag 22 would be noticed; the prompt would still answer
    // one.
    shown.clear();
    list->OpenFilterList(22);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(list->FilterByTag(22)->IDEdit->text().isEmpty());
}

// F10 and F11 show the panels; Esc hides the first one visible instead of
// closing the list.
TEST_P(StokLists, PanelKeys) {
    // The list has to be shown, since the last checks are about whether it is still visible.
    auto list = NewList();
    list->show();
    // The keys are sent to the grid, where the focus usually is, and must reach the list's panels
    // from there.
    Key(list->grdList, Qt::Key_F10);
    EXPECT_FALSE(list->pnlOzelKod->isHidden());
    Key(list->grdList, Qt::Key_F11);
    EXPECT_FALSE(list->pnlOzelKodH->isHidden());
    // Both panels are open here, so one Esc may close only the first. It takes a second for the
    // other panel and a third to close the list.
    Key(list->grdList, Qt::Key_Escape);
    EXPECT_TRUE(list->pnlOzelKod->isHidden());
    EXPECT_FALSE(list->pnlOzelKodH->isHidden());
    Key(list->grdList, Qt::Key_Escape);
    EXPECT_TRUE(list->pnlOzelKodH->isHidden());
    EXPECT_TRUE(list->isVisible());
    Key(list->grdList, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
}

// Enter in the barcode search prints the found row's labels: once for a
// printer that repeats the label itself, otherwise once per copy with a
// pause after each.
TEST_P(StokLists, LabelPrintingFromTheBarcodeSearch) {
    RegisterLabelTypes();
    gLabelTypes = true;
    AddBarkod(NewStok("L1", "LABEL"), "8691");
    std::vector<TStokLabelRequest> calls;
    // Records the pauses instead of waiting, so the test can check their length and number without
    // taking that time.
    std::vector<int> pauses;
    StokListLabelPrinter() = [&](const TStokLabelRequest &r) {
        calls.push_back(r);
        return QString();
    };
    StokListLabelPause() = [&](int ms) { pauses.push_back(ms); };
    // With "1" five copies make one call and no pause; with "0" they make five calls and five
    // pauses of 750 ms, the last one after the final label. An empty setting behaves like "0": two
    // copies, two calls.
    struct Case {
        const char *Argox;
        int Adet;
        size_t Calls;
        std::vector<int> Pauses;
    } cases[] = {{"1", 5, 1, {}}, {"0", 5, 5, {750, 750, 750, 750, 750}}, {"", 2, 2, {750, 750}}};
    for (const Case &c : cases) {
        calls.clear();
        pauses.clear();
        WriteIni("DB", "ARGOX", c.Argox);
        auto list = NewList();
        list->chkBarkodBasimi->setChecked(true);
        list->edtAdet->setValue(c.Adet);
        QLineEdit *edit = list->SearchEdit("BARKOD");
        edit->setText("8691");
        // The key goes to the edit as an event, so the path from the edit to the search and on to
        // printing is covered, not just the handler.
        Key(edit, Qt::Key_Return);
        EXPECT_EQ(list->grdList->RowCount(), 1);
        ASSERT_EQ(calls.size(), c.Calls) << c.Argox;
        EXPECT_EQ(pauses, c.Pauses) << c.Argox;
        EXPECT_EQ(calls[0].Barkod, QString("8691"));
        // 7 is the ID of the one label type that RegisterLabelTypes provides.
        EXPECT_EQ(calls[0].EtiketID, 7);
        // Each request carries the full number of copies, even where the list makes one call per
        // copy. A printer function must not multiply the two.
        EXPECT_EQ(calls[0].Adet, c.Adet);
    }
    // Without the tick the search prints nothing.
    calls.clear();
    // Label types and printer are still in place, so only the missing tick keeps this list from
    // printing.
    auto list = NewList();
    QLineEdit *edit = list->SearchEdit("BARKOD");
    edit->setText("8691");
    Key(edit, Qt::Key_Return);
    EXPECT_TRUE(calls.empty());
    // The lambdas refer to local vectors of this test, so the global hooks must let go of them
    // before the test returns.
    StokListLabelPrinter() = nullptr;
    StokListLabelPause() = nullptr;
}

// Empties the global command table when a test ends, also when an assertion returns early. The
// commands installed by the tests capture locals by reference and must not be called later.
struct TCommandsScope {
    ~TCommandsScope() { StokListCommands() = TStokListCommands(); }
};

// A double click prints the focused row's labels while label printing is on,
// and chooses the row otherwise; without label types the barcode search warns.
TEST_P(StokLists, LabelPrintingByDoubleClickAndWithoutLabelTypes) {
    RegisterLabelTypes();
    AddBarkod(NewStok("L1", "LABEL"), "8691");
    AddBarkod(NewStok("L2", "LABEL 2"), "8692");
    std::vector<TStokLabelRequest> calls;
    std::vector<int> pauses;
    StokListLabelPrinter() = [&](const TStokLabelRequest &r) {
        calls.push_back(r);
        return QString();
    };
    StokListLabelPause() = [&](int ms) { pauses.push_back(ms); };
    // With this setting there is one call per copy, so the two copies below mean two calls and two
    // pauses.
    WriteIni("DB", "ARGOX", "0");

    gLabelTypes = true;
    auto list = NewList();
    list->chkBarkodBasimi->setChecked(true);
    list->edtAdet->setValue(2);
    // The second row is focused, so that barcode 8692 in the request proves the focused row was
    // used and not the first.
    list->grdList->FocusRow(1, true);
    // Emits the grid's signal directly, without mouse events, so the focus has to be set by hand
    // beforehand.
    emit list->grdList->doubleClicked(list->grdList->model()->index(1, 0));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Barkod, QString("8692"));
    EXPECT_EQ(pauses, (std::vector<int>{750, 750}));
    // Printing must not also choose the row; the list stays open for the next label.
    EXPECT_NE(list->result(), int(QDialog::Accepted));

    // The same signal on the same row now chooses it. The call count stays at two, so nothing is
    // printed on the way.
    list->chkBarkodBasimi->setChecked(false);
    emit list->grdList->doubleClicked(list->grdList->model()->index(1, 0));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(list->result(), int(QDialog::Accepted));

    gLabelTypes = false;
    calls.clear();
    // Made after the label types are switched off, so it cannot hold a type read by the first
    // list.
    auto bare = NewList();
    bare->chkBarkodBasimi->setChecked(true);
    QLineEdit *edit = bare->SearchEdit("STOKKODU");
    edit->setText("L1");
    Key(edit, Qt::Key_Return);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(prompt.Scripted().Messages().value(0), QString("Etiket Tipi Belirtilmemiş.!"));
    StokListLabelPrinter() = nullptr;
    StokListLabelPause() = nullptr;
}

// The popup commands act on the focused row only; the two guarded ones warn.
TEST_P(StokLists, PopupCommandsNeedARowAndTheirRights) {
    TCommandsScope scope;
    QStringList opened;
    TStokListCommands &c = StokListCommands();
    // Each replacement writes its arguments into one line of text, such as "depo 1 777 POPUP" for
    // a stock with ID 1, so the table can check the command and its values together.
    c.DepoBakiyeleri = [&](QWidget *, qint64 id, const QString &b, const QString &a) {
        opened << QString("depo %1 %2 %3").arg(id).arg(b, a);
    };
    c.AylikBakiye = [&](QWidget *, qint64 id, const QString &a) {
        opened << QString("aylik %1 %2").arg(id).arg(a);
    };
    c.StokFiyatlari = [&](QWidget *, qint64 id) { opened << QString("fiyat %1").arg(id); };
    c.FiyatMiktar = [&](QWidget *, qint64 id, const QString &a) {
        opened << QString("miktar %1 %2").arg(id).arg(a);
    };
    c.KullaniciIliskileri = [&](QWidget *, qint64 id) { opened << QString("user %1").arg(id); };
    // Set although the only movement case expects a refusal: if the rights check let the command
    // through, opened would not be empty.
    c.StokHareket = [&](QWidget *, qint64 id, const QString &) {
        opened << QString("hareket %1").arg(id);
    };
    const qint64 s = NewStok("P1", "POPUP");
    AddBarkod(s, "777");
    const QString sid = QString::number(s);

    // The admin check reads this global user. It starts without admin rights, and each case sets
    // the flag as it needs it.
    CurrentUser = std::make_unique<TUser>(1, "U", QString(), "U", false);
    struct Case {
        void (TfrmlstStok::*Command)();
        bool Admin;
        QString Opened;  // empty: nothing opens
        QString Warning; // empty: no message
    } cases[] = {
        {&TfrmlstStok::DepoBakiyeleri, false, "depo " + sid + " 777 POPUP", ""},
        {&TfrmlstStok::AylikBakiye, false, "aylik " + sid + " POPUP", ""},
        {&TfrmlstStok::StokFiyatlari, false, "fiyat " + sid, ""},
        {&TfrmlstStok::FiyatMiktar, false, "miktar " + sid + " POPUP", ""},
        {&TfrmlstStok::KullaniciIliskileri, true, "user " + sid, ""},
        {&TfrmlstStok::KullaniciIliskileri, false, "",
         "Sadece Yönetici Yetkisine Sahip Kullanıcılar İlişkilendirme İşlemini Yapabilirler.!"},
        // No rights in this database: the movement report is refused.
        {&TfrmlstStok::StokHareket, false, "", "Stok Tanımlarını Görme Yetkiniz Yok.!"},
    };
    for (const Case &k : cases) {
        CurrentUser->fIsAdmin = k.Admin;
        // On an empty list nothing happens at all.
        auto empty = NewList();
        // No stock code starts with this text, so the grid is empty and has no focused row.
        SearchBy(*empty, "STOKKODU", "NONE");
        opened.clear();
        // The prompt keeps the calls of earlier cases, so each case compares with the count at its
        // start.
        const size_t before = prompt.Scripted().Calls().size();
        (empty.get()->*k.Command)();
        EXPECT_TRUE(opened.isEmpty());
        // The guarded commands must stay silent here as well: a missing row is checked before the
        // rights, so no warning appears.
        EXPECT_EQ(prompt.Scripted().Calls().size(), before);

        auto list = NewList();
        ASSERT_EQ(list->grdList->RowCount(), 1);
        (list.get()->*k.Command)();
        EXPECT_EQ(opened.join("|"), k.Opened);
        const QStringList messages = prompt.Scripted().Messages();
        if (k.Warning.isEmpty())
            EXPECT_EQ(prompt.Scripted().Calls().size(), before);
        else
            EXPECT_EQ(messages.value(messages.size() - 1), k.Warning);
    }
    CurrentUser.reset();
}

// The commands start-up installs open this folder's pop-ups, modally, on the
// focused stock and the company connection.
TEST_P(StokLists, TheInstalledPopupCommandsOpenThePopupsOnTheFocusedStock) {
    TCommandsScope scope;
    TdmdPrj module;
    // The popups work on the module's company connection, which is opened on this test's database.
    // It is a second connection beside conn and reads the rows that conn has saved.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    // Fills the command table with the real commands instead of recorders; the scope above empties
    // it again.
    InstallStockHooks();
    const qint64 s = NewStok("P1", "POPUP");
    AddBarkod(s, "777");
    struct Case {
        void (TfrmlstStok::*Command)();
        const char *Form;
    } cases[] = {
        {&TfrmlstStok::DepoBakiyeleri, "frmSubeBakiye"},
        {&TfrmlstStok::AylikBakiye, "frmStokBakiyeYillikRaporu"},
        {&TfrmlstStok::StokFiyatlari, "frmStokFiyatKarRaporu"},
        {&TfrmlstStok::FiyatMiktar, "frmStokFiyatMiktarRaporu"},
    };
    for (const Case &k : cases) {
        QString shown;
        // One answer is given per case and closes the popup at once. The checks after the loop
        // find a command that opened a second dialog or none.
        prompt.Scripted().AnswerModal([&](QDialog &AModal) {
            shown = AModal.objectName();
            return int(QDialog::Rejected);
        });
        auto list = NewList();
        ASSERT_EQ(list->grdList->RowCount(), 1);
        (list.get()->*k.Command)();
        EXPECT_EQ(shown, QLatin1String(k.Form));
    }
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
    // Closed while the fixture's database still exists; the fixture is torn down only after the
    // test body.
    module.connDB->Close();
}

// A stock saved from the quick card is shown alone; after an edit the list
// comes back on the same row.
TEST_P(StokLists, QuickCardReopensTheList) {
    TCommandsScope scope;
    const qint64 a = NewStok("Q1", "QA");
    AddBarkod(a, "11");
    AddBarkod(a, "12");
    NewStok("Q2", "QB");
    // What the quick card returns: the ID of the saved stock, or 0 when nothing was saved. The
    // command captures it by reference, so the test changes the outcome between key presses.
    qint64 saved = 0;
    std::vector<std::pair<qint64, bool>> calls;
    StokListCommands().HizliStok = [&](QWidget *, qint64 id, bool isNew) {
        calls.emplace_back(id, isNew);
        return saved;
    };
    auto list = NewList();
    // Q1 has a row for each of its two barcodes and Q2 one row with an empty barcode.
    ASSERT_EQ(list->grdList->RowCount(), 3);

    // Edit mode on the second barcode row: back on it afterwards.
    list->grdList->FocusRow(1, true);
    Key(list->grdList, Qt::Key_F3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(a, false));
    // Both barcode rows have the same stock ID, so going back by the ID alone would end on row 0.
    // The barcode row itself has to be found again.
    EXPECT_EQ(list->grdList->FocusedRow(), 1);
    EXPECT_EQ(list->grdList->RowCount(), 3);

    // New-record mode, nothing saved: the list stays as it is.
    Key(list->grdList, Qt::Key_F2);
    // F2 hands over the focused stock's ID too; the true flag alone tells the card that a new
    // stock is wanted.
    EXPECT_EQ(calls.back(), std::make_pair(a, true));
    EXPECT_EQ(list->grdList->RowCount(), 3);

    // A saved new stock: shown alone until the next search.
    saved = NewStok("Q3", "QC");
    Key(list->grdList, Qt::Key_F2);
    EXPECT_EQ(Codes(*list), QStringList{"Q3"});
    EXPECT_EQ(list->grdList->FocusedRow(), 0);
    // The new stock's ID must not stay in the hand-over value, or the search below would show Q3
    // alone again.
    EXPECT_TRUE(LookupStokListID.isEmpty());
    list->Search();
    EXPECT_EQ(Codes(*list), (QStringList{"Q1", "Q2", "Q3"}));
}

// The chosen stocks go to the quick grouping as one comma list; an empty
// selection opens nothing.
TEST_P(StokLists, QuickGroupingTakesTheSelection) {
    TCommandsScope scope;
    QStringList sent;
    StokListCommands().HizliGrup = [&](QWidget *, const QString &ids) { sent << ids; };
    const qint64 a = NewStok("G1", "GA");
    const qint64 b = NewStok("G2", "GB");
    // The true makes a list for choosing several rows, which are collected in csSubList.
    TfrmlstStok list(true, "ID", QString(), QString(), nullptr, conn.get());
    list.EnsureCreated();
    // Nothing has been transferred yet, so the command must return without calling HizliGrup, not
    // call it with an empty list.
    list.HizliGruplandirma();
    EXPECT_TRUE(sent.isEmpty());
    list.grdList->selectAll();
    // Copies the rows marked in the grid to csSubList. The expected text has their IDs in grid
    // order, separated by a comma without spaces.
    list.TransferSelection();
    ASSERT_EQ(list.csSubList().RecordCount(), 2);
    list.HizliGruplandirma();
    EXPECT_EQ(sent, QStringList{QString("%1,%2").arg(a).arg(b)});
}

// The card's jump list: one row per stock, searched and filtered like the
// stock list.
TEST_P(StokLists, JumpListSearchesByCodeAndName) {
    // Two barcodes, but one row here: the three stocks give three rows, where the stock list would
    // show four.
    const qint64 s = NewStok("J1", "JUMP ONE");
    AddBarkod(s, "1");
    AddBarkod(s, "2");
    NewStok("J2", "JUMP TWO");
    NewStok("K1", "OTHER");
    TfrmlstStokF11 list(nullptr, conn.get());
    list.EnsureCreated();
    EXPECT_EQ(Codes(list), (QStringList{"J1", "J2", "K1"}));
    EXPECT_EQ(list.grdList->RowCount(), 3);
    SearchBy(list, "STOKKODU", "J");
    EXPECT_EQ(Codes(list), (QStringList{"J1", "J2"}));
    SearchBy(list, "STOKADI", "*TWO");
    EXPECT_EQ(Codes(list), QStringList{"J2"});
}
} // namespace

// Runs every TEST_P of the fixture once for each backend that TestBackends returns and puts the
// backend's name into the test name. The pattern test is a plain TEST, needs no database and runs
// once.
INSTANTIATE_TEST_SUITE_P(Backends, StokLists, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
