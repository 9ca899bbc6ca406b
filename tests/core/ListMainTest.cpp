#include "core/forms/ListMain.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// What the list procedure saw at each call.
struct TSeen {
    // The flags are kept beside the values because an unset string parameter also reads as "", and
    // the tests must tell "not sent" from "sent empty".
    bool kodUnset;
    QString kod;
    bool adUnset;
    QString ad;
    bool countUnset; // also when the procedure has no "@RECORDCOUNT"
    int count;
};
// Global because the procedures run as free callbacks with no access to the fixture. It grows by
// one entry per procedure call, so tests clear it just before the step they want to count.
std::vector<TSeen> gSeen;

// Imitates SQL LIKE with a regular expression: % becomes .*, _ becomes a dot and other characters
// are escaped. The pattern is anchored to the whole value, so "%5" matches K15 but not K51. Case
// is ignored.
bool Like(const QString &value, const QString &pattern) {
    QString rx;
    for (const QChar ch : pattern)
        rx += ch == '%' ? QString(".*") : ch == '_' ? QString(".") : QRegularExpression::escape(ch);
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption)
        .match(value)
        .hasMatch();
}

// Sixty items K1 ... K60; every third one is "Çay", the others "Kahve".
void ListItems(TProcContext &ctx, bool hasCount) {
    // Logged before the procedure can raise an error, so a failing call is counted too.
    // @RECORDCOUNT is read only when the procedure declares it.
    gSeen.push_back({ctx.IsUnset("@KOD"), ctx.Str("@KOD"), ctx.IsUnset("@AD"), ctx.Str("@AD"),
                     !hasCount || ctx.IsUnset("@RECORDCOUNT"),
                     hasCount ? ctx.Int("@RECORDCOUNT") : 0});
    // The agreed code for a failing search: it raises before any row is produced.
    if (ctx.Str("@KOD") == "HATA")
        ctx.Raise(QString::fromUtf8("Kod hatalı"));
    // Zero, which is also the parameter's default, means no limit.
    const int limit = hasCount ? ctx.Int("@RECORDCOUNT") : 0;
    TDataSet d({"ID", "KOD", "AD", "FIYAT"});
    for (int i = 1; i <= 60; ++i) {
        const QString kod = QString("K%1").arg(i);
        const QString ad = QString::fromUtf8(i % 3 == 0 ? "Çay %1" : "Kahve %1").arg(i);
        // An unset parameter filters nothing, whereas one sent as an empty string would match no
        // item at all.
        if (!ctx.IsUnset("@KOD") && !Like(kod, ctx.Str("@KOD")))
            continue;
        if (!ctx.IsUnset("@AD") && !Like(ad, ctx.Str("@AD")))
            continue;
        // Tested after the filters, so the limit counts matching rows and not rows looked at:
        // "Çay%" with a limit of 50 still gives all 20 matches.
        if (limit > 0 && d.RecordCount() >= limit)
            break;
        d.AddRow({i, kod, ad, i * 1.5});
    }
    ctx.AddResult(std::move(d));
}

TProcParamDef P(const char *name, TParamType type, QVariant def = QVariant()) {
    return TProcParamDef{QLatin1String(name), type, std::move(def), true, false};
}

// Both procedures share ListItems() and differ mainly in @RECORDCOUNT, so the form can be tested
// with and without a way to limit the first open. @ID is not used as a filter; it is declared so
// that the ID column can get a search edit once it is made visible.
void RegisterListProcedures(TProcCatalogue &cat) {
    cat.Register(TProcDef{"SP_TEST_LISTE",
                          {P("@ID", TParamType::Integer), P("@KOD", TParamType::String),
                           P("@AD", TParamType::String), P("@RECORDCOUNT", TParamType::Integer, 0)},
                          [](TProcContext &ctx) { ListItems(ctx, true); },
                          true});
    cat.Register(TProcDef{"SP_TEST_LISTE_TAM",
                          {P("@KOD", TParamType::String), P("@AD", TParamType::String)},
                          [](TProcContext &ctx) { ListItems(ctx, false); },
                          true});
}

// A list as a derived form declares it.
class TfrmlstTest : public TfrmlstMain {
public:
    TfrmlstTest(TConnection *conn, const QString &proc, bool multi, const QString &index,
                const QString &setField = {}, const QString &setValue = {}, bool withPanel = false)
        : TfrmlstMain(multi, index, setField, setValue) {
        // The object name becomes part of the stored keys, such as "frmlstTest_WIDTH" and the
        // section "frmlstTest_Kriter". Renaming it breaks the tests that read them.
        setObjectName("frmlstTest");
        setWindowTitle(QString::fromUtf8("Test Listesi"));
        spList->SetConnection(conn);
        spList->SetProcedureName(proc);
        AddColumn(TListColumn{"ID", "", 50, false, 1});
        AddColumn(TListColumn{"KOD", "Kod", 100});
        AddColumn(TListColumn{"AD", "Ad", 200});
        AddColumn(TListColumn{"FIYAT", "Fiyat", 80, true, 0, "0,.#0"});
        // The panel stands for a derived form's own filters. The stored criteria use the controls'
        // object names as keys, so these names matter as much as the form's.
        if (withPanel) {
            auto *panel = new QWidget(this);
            panel->setObjectName("pnlOzelKod");
            auto *layout = new QVBoxLayout(panel);
            edtOzelKod1 = new QLineEdit(panel);
            edtOzelKod1->setObjectName("edtOzelKod1");
            edtOzelKodID1 = new QLineEdit(panel);
            edtOzelKodID1->setObjectName("edtOzelKodID1");
            // Holds the ID behind the visible text. It is hidden, yet the criteria tests expect it
            // to be stored and restored like the others.
            edtOzelKodID1->hide();
            chkAktif = new QCheckBox(panel);
            chkAktif->setObjectName("chkAktif");
            cbxTip = new QComboBox(panel);
            cbxTip->setObjectName("cbxTip");
            cbxTip->addItems({"A", "B", "C"});
            for (QWidget *w :
                 std::initializer_list<QWidget *>{edtOzelKod1, edtOzelKodID1, chkAktif, cbxTip})
                layout->addWidget(w);
            panel->hide();
        }
    }
    QString FixedAd; // a parameter the list sets itself, no search field
    // These four stay null unless the form was made with withPanel, so only tests that ask for the
    // panel may use them.
    QLineEdit *edtOzelKod1 = nullptr;
    QLineEdit *edtOzelKodID1 = nullptr;
    QCheckBox *chkAktif = nullptr;
    QComboBox *cbxTip = nullptr;

protected:
    // The base step runs first and deals with the parameters of the search edits; setting @AD
    // after it makes the list's own value the last one written.
    void spListBeforeOpen(TStoredProc &DataSet) override {
        TfrmlstMain::spListBeforeOpen(DataSet);
        if (!FixedAd.isEmpty())
            DataSet.ParamByName("@AD") = FixedAd;
    }
};

// Delivers the key straight to the target, whatever has the focus, and returns once it has been
// handled. sendEvent() does not take ownership, so the event can live on the stack.
void Press(QObject *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent ev(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(target, &ev);
}

QString U(const char *text) {
    return QString::fromUtf8(text);
}

class ListMain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fHome.IsValid());
        ASSERT_TRUE(fLayouts.isValid());
        // Must come before a form is made, since QSettings objects that already exist would keep
        // their old path.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fLayouts.path());
        fCatalogue = TProcCatalogue::Company();
        // The procedures have to be registered before a form is created, because EnsureCreated()
        // already runs one.
        RegisterListProcedures(fCatalogue);
        fConn = fDb.Connect();
        fConn->SetCatalogue(&fCatalogue);
        // The log is global and would otherwise still hold the calls of the previous test.
        gSeen.clear();
    }

    // Stops short of EnsureCreated(), so that a test can still change the form before its first
    // open.
    std::unique_ptr<TfrmlstTest> Make(bool multi = false, const QString &index = {},
                                      const QString &setField = {}, const QString &setValue = {},
                                      const QString &proc = "SP_TEST_LISTE;1",
                                      bool withPanel = false) {
        auto frm = std::make_unique<TfrmlstTest>(fConn.get(), proc, multi, index, setField,
                                                 setValue, withPanel);
        return frm;
    }
    std::unique_ptr<TfrmlstTest> Created(bool multi = false, const QString &index = {}) {
        auto frm = Make(multi, index);
        frm->EnsureCreated();
        return frm;
    }
    // Replaces the grid's selection with the given row indexes. It is cleared once and then
    // extended row by row, so an empty list simply leaves nothing selected.
    static void SelectRows(TfrmlstMain &frm, std::initializer_list<int> rows) {
        frm.grdList->clearSelection();
        for (int r : rows)
            frm.grdList->selectionModel()->select(frm.grdList->Model()->index(r, 1),
                                                  QItemSelectionModel::Select |
                                                      QItemSelectionModel::Rows);
    }
    // Reads by row index and does not move the selection's cursor, which decides the row that
    // Confirm() hands out.
    static QStringList SelectionValues(TfrmlstMain &frm, const char *field) {
        QStringList values;
        const TDataSet &sel = frm.csSubList();
        for (int r = 0; r < sel.RecordCount(); ++r)
            values << sel.Value(r, field).AsString();
        return values;
    }
    TScriptedPrompt &Prompt() { return fPrompt.Scripted(); }

    TTempHome fHome;
    QTemporaryDir fLayouts;
    TTestDatabase fDb{TTestBackend::SQLite};
    // Declared before fConn, which is given a pointer to it. Members are destroyed in reverse
    // order, so the catalogue outlives the connection.
    TProcCatalogue fCatalogue;
    std::unique_ptr<TConnection> fConn;
    TPromptScope fPrompt;
};

} // namespace

TEST_F(ListMain, BuildsOneSearchEditPerVisibleColumnWithAParameterAndOpensLimited) {
    auto frm = Created();
    ASSERT_TRUE(Prompt().Calls().empty()) << Prompt().LastMessage().toStdString();
    const std::vector<QLineEdit *> edits = frm->SearchEdits();
    ASSERT_EQ(edits.size(), 2u) << "ID is hidden and FIYAT has no parameter";
    EXPECT_EQ(edits[0]->objectName(), "KOD");
    EXPECT_EQ(edits[1]->objectName(), "AD");
    // Each edit sits above its column: KOD starts at 0 with its width of 100, so AD starts at 100
    // with its width of 200. Height and vertical position come from the template edit.
    EXPECT_EQ(edits[0]->geometry(), QRect(0, frm->edtDefault->y(), 100, frm->edtDefault->height()));
    EXPECT_EQ(edits[1]->geometry(),
              QRect(100, frm->edtDefault->y(), 200, frm->edtDefault->height()));
    EXPECT_EQ(frm->SearchEdit("kod"), edits[0]);
    EXPECT_EQ(frm->SearchEdit("FIYAT"), nullptr);

    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_FALSE(gSeen[0].countUnset);
    // The first open asks for 50 of the 60 items, and the status bar invites a search instead of
    // giving a record count.
    EXPECT_EQ(gSeen[0].count, 50);
    EXPECT_TRUE(gSeen[0].kodUnset);
    EXPECT_TRUE(gSeen[0].adUnset);
    EXPECT_EQ(frm->grdList->RowCount(), 50);
    EXPECT_EQ(frm->StatusText(0), U("Lütfen Arama Yapınız"));
    EXPECT_EQ(frm->StatusText(1), "50");
    EXPECT_EQ(frm->StatusText(2), U("Aktif Veri Tabanı"));
    EXPECT_EQ(frm->StatusText(3), fConn->DatabaseName());
    EXPECT_EQ(frm->StatusText(4), U("Aktif Kullanıcı"));
    EXPECT_EQ(frm->grdList->EmptyText(), U("Gösterilecek Veri Bulunamadı"));
    EXPECT_FALSE(frm->btnSelect->isVisibleTo(frm.get())) << "single select";

    // The first search fetches everything that matches; later opens stay unlimited.
    frm->Search();
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_TRUE(gSeen[1].countUnset);
    EXPECT_EQ(frm->grdList->RowCount(), 60);
    EXPECT_EQ(frm->StatusText(0), U("Gösterilen Kayıt Sayısı"));
    EXPECT_EQ(frm->StatusText(1), "60");
}

TEST_F(ListMain, ProcedureWithoutRecordCountOpensWhole) {
    // This procedure has no @RECORDCOUNT, so the form must not try to set it; an attempt that
    // failed would show up as a prompt.
    auto frm = Make(false, {}, {}, {}, "SP_TEST_LISTE_TAM;1");
    frm->EnsureCreated();
    EXPECT_TRUE(Prompt().Calls().empty()) << Prompt().LastMessage().toStdString();
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(frm->grdList->RowCount(), 60);
    EXPECT_EQ(frm->SearchEdits().size(), 2u);
}

TEST_F(ListMain, ADerivedListsOwnParameterComesAfterTheBaseStep) {
    auto frm = Make();
    frm->FixedAd = U("Çay%");
    frm->EnsureCreated();
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].count, 50);
    EXPECT_EQ(gSeen[0].ad, U("Çay%"));
    // Every third of the 60 items is a "Çay", which makes 20. That is below the limit of 50, which
    // is still sent.
    EXPECT_EQ(frm->grdList->RowCount(), 20);
}

TEST_F(ListMain, SearchSendsStarsAsPercentAndLeavesBlankEditsUnset) {
    struct Case {
        const char *kod;
        const char *ad;
        bool kodUnset;
        const char *kodSent;
        bool adUnset;
        const char *adSent;
        int rows;
    } cases[] = {
        {"K1*", "", false, "K1%", true, "", 11},       // K1, K10 ... K19
        {"", "   ", true, "", true, "", 60},           // blanks send nothing
        {"*5", "Çay*", false, "%5", false, "Çay%", 2}, // K15, K45
        {"*", "**", false, "%", false, "%%", 60},      //
        {" K2 ", "", false, " K2 ", true, "", 0},      // sent as typed, blanks and all
    };
    auto frm = Created();
    QLineEdit *kod = frm->SearchEdit("KOD");
    QLineEdit *ad = frm->SearchEdit("AD");
    ASSERT_TRUE(kod && ad);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kod);
        // The form is reused for all the cases, so the log is emptied to leave just the call of
        // this search.
        gSeen.clear();
        kod->setText(U(c.kod));
        ad->setText(U(c.ad));
        // Enter is pressed in AD alone, yet the values of both edits have to reach the procedure.
        Press(ad, Qt::Key_Return);
        ASSERT_EQ(gSeen.size(), 1u);
        EXPECT_EQ(gSeen[0].kodUnset, c.kodUnset);
        EXPECT_EQ(gSeen[0].kod, U(c.kodSent));
        EXPECT_EQ(gSeen[0].adUnset, c.adUnset);
        EXPECT_EQ(gSeen[0].ad, U(c.adSent));
        EXPECT_TRUE(gSeen[0].countUnset);
        EXPECT_EQ(frm->grdList->RowCount(), c.rows);
        EXPECT_EQ(frm->StatusText(1), QString::number(c.rows));
        EXPECT_EQ(ad->text(), U(c.ad)) << "Enter goes nowhere else";
        EXPECT_EQ(ad->selectedText(), U(c.ad)) << "the searched text is selected";
    }
    EXPECT_TRUE(Prompt().Calls().empty());
}

TEST_F(ListMain, APresetSearchFieldOpensSearchedOnlyWhenItHasAnEdit) {
    struct Case {
        const char *field;
        const char *value;
        size_t calls;
        int rows;
    } cases[] = {
        {"KOD", "K1*", 2, 11}, // the limited first open, then the search
        {"FIYAT", "3", 1, 50}, // no search edit: opened unsearched
        {"XYZ", "3", 1, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        gSeen.clear();
        auto frm = Make(false, {}, c.field, c.value);
        frm->EnsureCreated();
        // Fatal on a mismatch, because the lines below index into the log.
        ASSERT_EQ(gSeen.size(), c.calls);
        EXPECT_EQ(gSeen[0].count, 50);
        // The last call has KOD unset exactly when there was no second call, that is when the
        // preset found no edit to go into.
        EXPECT_TRUE(gSeen.back().kodUnset == (c.calls == 1));
        EXPECT_EQ(frm->grdList->RowCount(), c.rows);
        if (c.calls == 2) {
            EXPECT_EQ(frm->SearchEdit(c.field)->text(), c.value);
            EXPECT_EQ(gSeen[1].kod, "K1%");
            EXPECT_TRUE(gSeen[1].countUnset);
        }
    }
}

TEST_F(ListMain, AFailingSearchSaysParametreHataliAndLeavesTheListClosed) {
    auto frm = Created();
    frm->SearchEdit("KOD")->setText("HATA");
    // Key_Enter is the key of the numeric pad; the other searches here use Key_Return, so both are
    // covered.
    Press(frm->SearchEdit("KOD"), Qt::Key_Enter);
    ASSERT_EQ(Prompt().CallsOf(TPromptCall::TKind::SystemMessage).size(), 1u);
    // The form's own line comes first and the procedure's error text follows it in the same
    // message.
    EXPECT_TRUE(Prompt().LastMessage().startsWith(U("Parametre Hatalı\n")))
        << Prompt().LastMessage().toStdString();
    EXPECT_TRUE(Prompt().LastMessage().contains(U("Kod hatalı")));
    // The 50 rows of the first open must go, or they would look like the result of the failed
    // search.
    EXPECT_EQ(frm->grdList->RowCount(), 0);
    EXPECT_FALSE(frm->spList->Active());

    // The failure must not be final: the same form searches again, and "K2*" finds K2 and K20 to
    // K29, 11 rows.
    frm->SearchEdit("KOD")->setText("K2*");
    Press(frm->SearchEdit("KOD"), Qt::Key_Return);
    EXPECT_EQ(frm->grdList->RowCount(), 11);
    EXPECT_TRUE(frm->spList->Active());
}

TEST_F(ListMain, SelectionKeepsOneCopyPerKeyAndPaintsTheChosenRows) {
    struct Case {
        const char *index;
        QStringList ids;
        bool painted;
    } cases[] = {
        {"ID", {"1", "3"}, true},
        {"", {"1", "3", "1", "3"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        auto frm = Created(true, c.index);
        EXPECT_TRUE(frm->btnSelect->isVisibleTo(frm.get()));
        // Grid rows 0 and 2 are the items with ID 1 and 3. The same pair is transferred twice:
        // with ID as the key the second pass adds nothing, without a key it adds both again.
        SelectRows(*frm, {0, 2});
        frm->TransferSelection();
        SelectRows(*frm, {0, 2});
        frm->TransferSelection();
        EXPECT_EQ(SelectionValues(*frm, "ID"), c.ids);
        EXPECT_EQ(SelectionValues(*frm, "AD")[1], U("Çay 3")) << "every field of the row";

        const TListGridModel *m = frm->grdList->Model();
        const QColor chosen(138, 222, 247);
        auto colour = [&](int row) {
            return m->data(m->index(row, 1), Qt::BackgroundRole).value<QColor>();
        };
        // Painting a grid row as chosen needs a key to find it in the selection, so without a key
        // field the rows keep their alternating colours.
        EXPECT_EQ(colour(0) == chosen, c.painted);
        EXPECT_EQ(colour(2) == chosen, c.painted);
        EXPECT_EQ(colour(1), TListGridModel::OddRowColor());
        EXPECT_EQ(colour(4), QColor(236, 242, 249));
        EXPECT_TRUE(frm->grdList->isEnabled());
        EXPECT_TRUE(frm->pnlBottom->isEnabled());

        // A double click on a row of the selection takes it out again.
        emit frm->grdSubList->doubleClicked(frm->grdSubList->Model()->index(0, 1));
        // One copy goes per double click: two rows become one with the key, and four become three
        // without it.
        EXPECT_EQ(frm->csSubList().RecordCount(), c.ids.size() - 1);
        // The removed row was ID 1, so grid row 0 loses the chosen colour while row 2, ID 3, keeps
        // it.
        if (c.painted) {
            EXPECT_NE(colour(0), chosen);
            EXPECT_EQ(colour(2), chosen);
        }
    }
}

TEST_F(ListMain, SelectionShowsNumbersInTheGroupedFormat) {
    auto frm = Created(true, "ID");
    SelectRows(*frm, {0});
    frm->TransferSelection();
    const TListGridModel *sub = frm->grdSubList->Model();
    EXPECT_EQ(sub->DisplayText(0, sub->ColumnOfField("FIYAT")), "1,50") << "the column's format";
    // ID declares no format of its own, so in the selection it gets the grouped default and 1
    // shows as "1,000". KOD holds text and gets none.
    EXPECT_EQ(sub->DisplayText(0, sub->ColumnOfField("ID")), "1,000");
    EXPECT_EQ(sub->Column(sub->ColumnOfField("ID")).DisplayFormat, "0,.##0");
    EXPECT_EQ(sub->Column(sub->ColumnOfField("KOD")).DisplayFormat, "");
}

TEST_F(ListMain, ConfirmWritesTheSelectionsCurrentRowIntoTheCallersEdits) {
    auto frm = Created(true, "ID");
    QLineEdit edtID;
    QLineEdit edtKod;
    frm->SetParameters(&edtID, "ID", &edtKod, "KOD");
    // Rows 3 and 4 hold the IDs 4 and 5; after the transfer the selection's current row is the
    // last one added, ID 5.
    SelectRows(*frm, {3, 4});
    frm->TransferSelection();
    SelectRows(*frm, {10}); // chosen in the grid, but the selection is not empty
    frm->Confirm();
    EXPECT_EQ(frm->result(), int(QDialog::Accepted));
    EXPECT_EQ(SelectionValues(*frm, "ID"), (QStringList{"4", "5"}));
    EXPECT_EQ(edtID.text(), "5") << "the last row added";
    EXPECT_EQ(edtKod.text(), "K5");

    // The user moved to another row of the selection.
    frm->grdSubList->FocusRow(0, true);
    QString id;
    // A target may be a callback as well as an edit. The second pair has an empty field name,
    // which turns it off.
    frm->SetParameters(TListTarget([&](const QString &t) { id = t; }), "ID", &edtKod, "");
    edtKod.setText("dokunulmadı");
    frm->Confirm();
    EXPECT_EQ(id, "4");
    EXPECT_EQ(frm->csSubList().FieldByName("KOD").AsString(), "K4") << "the cursor follows";
    EXPECT_EQ(edtKod.text(), U("dokunulmadı")) << "a pair without a field is not written";

    // A result field that the rows do not have leaves its edit alone.
    frm->SetParameters(&edtID, "YOK", nullptr, "KOD");
    edtID.setText("x");
    frm->Confirm();
    EXPECT_EQ(edtID.text(), "x");
}

TEST_F(ListMain, ASingleRowResultIsConfirmedWithoutSelectingIt) {
    struct Case {
        bool multi;
        bool byButton;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.multi << c.byButton);
        auto frm = Created(c.multi, "ID");
        QLineEdit edtID;
        QLineEdit edtKod;
        frm->SetParameters(&edtID, "ID", &edtKod, "KOD");
        // Without a star the code must match as a whole, which leaves exactly one row.
        frm->SearchEdit("KOD")->setText("K7");
        frm->Search();
        ASSERT_EQ(frm->grdList->RowCount(), 1);
        // With nothing selected, the values can only come from the rule that a single-row result
        // counts as the choice.
        frm->grdList->clearSelection();
        int finished = 0;
        QObject::connect(frm.get(), &QDialog::finished, [&] { ++finished; });
        if (c.byButton)
            frm->btnOk->click();
        else
            Press(frm->grdList, Qt::Key_Return);
        // Counting the signal catches a key or click that would confirm the form twice.
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(frm->result(), int(QDialog::Accepted));
        EXPECT_EQ(edtID.text(), "7");
        EXPECT_EQ(edtKod.text(), "K7");
    }
}

TEST_F(ListMain, EnterAndCtrlEnterInTheGridWithTheSelectionShown) {
    auto frm = Created(true, ""); // no key field: every Enter copies
    int finished = 0;
    QObject::connect(frm.get(), &QDialog::finished, [&] { ++finished; });
    // Ctrl+A opens the selection grid here and must not act as the usual "select all" of an item
    // view.
    Press(frm->grdList, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(frm->grdSubList->isHidden());
    EXPECT_EQ(frm->btnSelect->text(), U("Seçilenleri Gizle"));
    EXPECT_TRUE(frm->grdList->SelectedRows().empty()) << "Ctrl+A selects no rows";

    SelectRows(*frm, {2});
    Press(frm->grdList, Qt::Key_Return);
    EXPECT_EQ(SelectionValues(*frm, "ID"), (QStringList{"3"})) << "one Enter, one copy";
    EXPECT_EQ(finished, 0);
    Press(frm->grdList, Qt::Key_Return);
    EXPECT_EQ(SelectionValues(*frm, "ID"), (QStringList{"3", "3"}));
    // Ctrl+Enter copies the row once more, from two copies to three, but leaves the form open
    // because the selection is shown.
    Press(frm->grdList, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(frm->csSubList().RecordCount(), 3);
    EXPECT_EQ(finished, 0) << "Ctrl+Enter confirms only while the selection is hidden";
    // Enter after Ctrl+Enter confirms, without copying again.
    Press(frm->grdList, Qt::Key_Return);
    // The same key that copied before now confirms, because the Ctrl+Enter came in between; the
    // count staying at 3 shows that it did not copy as well.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(frm->result(), int(QDialog::Accepted));
    EXPECT_EQ(frm->csSubList().RecordCount(), 3);
    EXPECT_TRUE(Prompt().Calls().empty());

    frm->btnSelect->click();
    EXPECT_TRUE(frm->grdSubList->isHidden());
    EXPECT_EQ(frm->btnSelect->text(), U("Seçilenleri Göster"));
}

TEST_F(ListMain, UpOnTheFirstRowGoesToTheLeftmostSearchEdit) {
    auto frm = Created();
    frm->show();
    // focusWidget() reports a widget of the active window, so the form has to be shown and made
    // active before the focus can be checked.
    QApplication::setActiveWindow(frm.get());
    frm->grdList->setFocus();
    frm->grdList->FocusRow(0, true);
    Press(frm->grdList, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), frm->SearchEdit("KOD"));
    Press(frm->SearchEdit("KOD"), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), frm->grdList);
    EXPECT_EQ(frm->grdList->SelectedRows(), (std::vector<int>{0}));
    frm->grdList->FocusRow(3, true);
    Press(frm->grdList, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), frm->grdList) << "not on the first row";
    frm->hide();
}

TEST_F(ListMain, ClosingAsksOnlyWhenSeveralRowsAreChosen) {
    // One chosen row closes without a question, whether it was transferred or is merely selected
    // in the grid. Two rows in either place ask first, and the answer decides.
    struct Case {
        std::initializer_list<int> transferred;
        std::initializer_list<int> selected;
        bool asks;
        bool yes;
        bool closes;
    } cases[] = {
        {{}, {1}, false, false, true},    {{1}, {}, false, false, true},
        {{1, 2}, {}, true, false, false}, {{1, 2}, {}, true, true, true},
        {{}, {1, 2}, true, true, true},   {{}, {1, 2}, true, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n++);
        // The prompt belongs to the fixture and is shared by the cases, so the questions of the
        // previous one are dropped.
        Prompt().ClearCalls();
        auto frm = Created(true, "ID");
        if (c.transferred.size() > 0) {
            SelectRows(*frm, c.transferred);
            frm->TransferSelection();
        }
        SelectRows(*frm, c.selected);
        // The answer is queued before Esc is pressed, because the question is asked while the key
        // is being handled. Cases that should not ask queue nothing.
        if (c.asks)
            Prompt().AnswerQuestion(c.yes);
        int finished = 0;
        QObject::connect(frm.get(), &QDialog::finished, [&] { ++finished; });
        Press(frm->grdList, Qt::Key_Escape);
        const auto questions = Prompt().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(questions[0].title, "Kemvira");
            EXPECT_EQ(questions[0].text, U("Listeyi Kapatmak İstiyor musunuz ?"));
        }
        EXPECT_EQ(finished, c.closes ? 1 : 0);
        if (c.closes)
            EXPECT_EQ(frm->result(), int(QDialog::Rejected));
    }
    EXPECT_TRUE(Prompt().UnexpectedCalls().isEmpty());
}

TEST_F(ListMain, CriteriaAreWrittenOnConfirmationAndSearchedWhenShownAgain) {
    {
        auto frm = Make(false, {}, {}, {}, "SP_TEST_LISTE;1", true);
        frm->EnsureCreated();
        // With this box ticked, Confirm() stores the criteria; unticked, it resets them, as the
        // second half of the test shows.
        frm->chkIsCriterSave->setChecked(true);
        frm->SearchEdit("KOD")->setText("K1*");
        frm->edtOzelKod1->setText(U("Kırmızı"));
        frm->edtOzelKodID1->setText("7");
        frm->chkAktif->setChecked(true);
        frm->cbxTip->setCurrentIndex(2);
        frm->Confirm();
    }
    const QString section = "frmlstTest_Kriter";
    // Everything is stored as text: edits as typed, with the star not yet turned into a percent
    // sign, check boxes as 1 or 0, and the combo box as its index.
    EXPECT_EQ(ReadIni(section, "KRITERKAYIT"), "1");
    EXPECT_EQ(ReadIni(section, "KOD"), "K1*");
    EXPECT_EQ(ReadIni(section, "AD"), "");
    EXPECT_EQ(ReadIni(section, "edtOzelKod1"), U("Kırmızı"));
    EXPECT_EQ(ReadIni(section, "edtOzelKodID1"), "7");
    EXPECT_EQ(ReadIni(section, "chkAktif"), "1");
    EXPECT_EQ(ReadIni(section, "cbxTip"), "2");

    {
        auto frm = Make(false, {}, {}, {}, "SP_TEST_LISTE;1", true);
        frm->EnsureCreated();
        // Emptied after the first open, so that the one call counted below is the search started
        // by showing the form.
        gSeen.clear();
        frm->show(); // the criteria are loaded when the list is shown
        EXPECT_TRUE(frm->chkIsCriterSave->isChecked());
        EXPECT_EQ(frm->SearchEdit("KOD")->text(), "K1*");
        EXPECT_EQ(frm->edtOzelKod1->text(), U("Kırmızı"));
        EXPECT_EQ(frm->edtOzelKodID1->text(), "7");
        EXPECT_TRUE(frm->chkAktif->isChecked());
        EXPECT_EQ(frm->cbxTip->currentIndex(), 2);
        ASSERT_EQ(gSeen.size(), 1u) << "the restored criteria are searched";
        EXPECT_EQ(gSeen[0].kod, "K1%");
        EXPECT_EQ(frm->grdList->RowCount(), 11);

        frm->chkIsCriterSave->setChecked(false);
        // Confirming with the box cleared overwrites the stored criteria with empty texts and
        // zeros, so nothing old comes back later.
        frm->Confirm();
    }
    EXPECT_EQ(ReadIni(section, "KRITERKAYIT"), "0");
    EXPECT_EQ(ReadIni(section, "KOD"), "");
    EXPECT_EQ(ReadIni(section, "edtOzelKod1"), "");
    EXPECT_EQ(ReadIni(section, "edtOzelKodID1"), "");
    EXPECT_EQ(ReadIni(section, "chkAktif"), "0");
    EXPECT_EQ(ReadIni(section, "cbxTip"), "0");

    {
        auto frm = Created(); // a list without filter panels
        gSeen.clear();
        frm->LoadCriteria();
        EXPECT_FALSE(frm->chkIsCriterSave->isChecked());
        EXPECT_EQ(frm->SearchEdit("KOD")->text(), "");
        EXPECT_TRUE(gSeen.empty()) << "nothing restored, nothing searched";
        // Still the 50 rows of the limited first open, as no search has replaced them.
        EXPECT_EQ(frm->grdList->RowCount(), 50);
    }
}

TEST_F(ListMain, SizeIsKeptInListForms) {
    {
        auto frm = Created();
        frm->resize(700, 300);
        // The form is left by cancelling, so the size has to be kept without a confirmation.
        frm->reject();
    }
    EXPECT_EQ(ReadIni("LISTFORMS", "frmlstTest_WIDTH"), "700");
    EXPECT_EQ(ReadIni("LISTFORMS", "frmlstTest_HEIGHT"), "300");
    EXPECT_EQ(Created()->size(), QSize(700, 300));

    // The designed size is 833 x 441. A missing height falls back to 441, but a missing width
    // makes the form ignore the stored height of 250 as well.
    struct Case {
        const char *width;
        const char *height;
        QSize size;
    } cases[] = {
        {"abc", "250", QSize(833, 250)}, // a value that is no number keeps the designed one
        {"640", "", QSize(640, 441)},
        {"", "250", QSize(833, 441)}, // without a width nothing is read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        // Both keys are written for each case, so no value from the case before is left behind.
        WriteIni("LISTFORMS", "frmlstTest_WIDTH", c.width);
        WriteIni("LISTFORMS", "frmlstTest_HEIGHT", c.height);
        EXPECT_EQ(Created()->size(), c.size);
    }
}

TEST_F(ListMain, MovingAColumnRebuildsTheSearchEditsInTheNewOrderAndKeepsIt) {
    {
        auto frm = Created();
        QHeaderView *h = frm->grdList->horizontalHeader();
        // The column is found by its field and converted to a visual position, because
        // moveSection() counts in view order.
        h->moveSection(h->visualIndex(frm->grdList->ColumnOfField("AD")), 0);
        const std::vector<QLineEdit *> edits = frm->SearchEdits();
        ASSERT_EQ(edits.size(), 2u);
        EXPECT_EQ(edits[0]->objectName(), "AD");
        EXPECT_EQ(edits[0]->x(), 0);
        EXPECT_EQ(edits[1]->objectName(), "KOD");
        // AD is now first and 200 wide, so the edit for KOD starts at 200.
        EXPECT_EQ(edits[1]->x(), 200);
        // Two edits and the template make 3. Old edits that were only waiting for a later deletion
        // would still be counted here.
        EXPECT_EQ(frm->pnlTop->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly).size(), 3)
            << "the old edits are gone, the template stays";
        frm->reject();
    }
    // A second form starts from the stored layout, and its edits have to follow that order from
    // the first open.
    auto frm = Created();
    ASSERT_EQ(frm->SearchEdits().size(), 2u);
    EXPECT_EQ(frm->SearchEdits()[0]->objectName(), "AD") << "the layout of the last run";
}

TEST_F(ListMain, TheColumnChooserOffersTaggedHiddenColumnsAndRebuildsTheEdits) {
    auto frm = Created();
    // Collects caption and check state in one string per entry: "+" for a shown column, "-" for a
    // hidden one.
    QStringList captions;
    for (int i = 0; i < frm->lstColumns->count(); ++i)
        captions << frm->lstColumns->item(i)->text() +
                        (frm->lstColumns->item(i)->checkState() == Qt::Checked ? "+" : "-");
    EXPECT_EQ(captions, (QStringList{"ID-", "Kod+", "Ad+", "Fiyat+"}));

    // Entries 0 and 1 are ID and KOD. The grid is checked after the OK button is clicked.
    frm->lstColumns->item(0)->setCheckState(Qt::Checked);
    frm->lstColumns->item(1)->setCheckState(Qt::Unchecked);
    frm->btnColOk->click();
    EXPECT_TRUE(frm->grdList->IsColumnVisible("ID"));
    EXPECT_FALSE(frm->grdList->IsColumnVisible("KOD"));
    const std::vector<QLineEdit *> edits = frm->SearchEdits();
    // ID gets an edit because the procedure has @ID, KOD loses its edit with its column, and FIYAT
    // still has no parameter. ID is 50 wide, so AD starts at 50.
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0]->objectName(), "ID");
    EXPECT_EQ(edits[1]->objectName(), "AD");
    EXPECT_EQ(edits[1]->x(), 50);
    EXPECT_EQ(ReadIni("LISTFORMS", "frmlstTest_WIDTH"), QString::number(frm->width()));
    EXPECT_TRUE(frm->pnlColumns->isHidden());
}

TEST_F(ListMain, EscDuringATransferAsksAndStops) {
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        Prompt().ClearCalls();
        auto frm = Created(true, "ID");
        // The first open holds just 50 rows; the unlimited search brings all 60 into the grid for
        // the transfer.
        frm->Search();
        frm->grdList->selectAll();
        ASSERT_EQ(frm->grdList->SelectedRows().size(), 60u);
        Prompt().AnswerQuestion(stop);
        int finished = 0;
        QObject::connect(frm.get(), &QDialog::finished, [&] { ++finished; });
        // Posted and not sent, so the key waits in the event queue until the transfer itself
        // processes events. A sent key would be handled before the transfer began. The queue takes
        // ownership of the event, hence the new.
        QCoreApplication::postEvent(
            frm->grdList, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        frm->TransferSelection();
        const auto questions = Prompt().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, U("Aktarım durdurulsun mu ?"));
        // Answering yes leaves the selection empty, while answering no lets the transfer run on to
        // all 60 rows.
        EXPECT_EQ(frm->csSubList().RecordCount(), stop ? 0 : 60);
        EXPECT_EQ(finished, 0) << "the Esc belonged to the transfer";
        // The grid, the bottom panel and the progress bar must be back in their idle state after
        // both outcomes, stopped or completed.
        EXPECT_TRUE(frm->grdList->isEnabled());
        EXPECT_TRUE(frm->pnlBottom->isEnabled());
        EXPECT_EQ(frm->pBar->value(), 0);
    }
}

TEST_F(ListMain, ExcelExportAsksForAFileAndAlwaysWritesXls) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto frm = Created();
    QAction *excel = nullptr;
    // The menu entry is looked up by its caption, so changing that text makes the assertion below
    // fail.
    for (QAction *a : frm->popGrid->actions())
        if (a->text() == "Excel Export")
            excel = a;
    ASSERT_NE(excel, nullptr);

    // The chosen name ends in .txt, but the file must appear as liste.xls and no liste.txt may be
    // left behind.
    Prompt().AnswerFile(dir.filePath("liste.txt"));
    excel->trigger();
    const auto asked = Prompt().CallsOf(TPromptCall::TKind::SaveFileName);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].lines.value(0), U("Excel Dosyaları (*.xls);;Tüm Dosyalar (*.*)"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("liste.xls")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("liste.txt")));

    Prompt().AnswerFile(""); // cancelled
    excel->trigger();
    // Still the one file of the first export: an empty name means cancelled and writes nothing,
    // and it is not reported as an error either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(Prompt().CallsOf(TPromptCall::TKind::ErrorBox).empty());
}
