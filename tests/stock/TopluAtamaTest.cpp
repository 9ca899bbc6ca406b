// The bulk assignment forms: a drop of grid rows on a value gives every
// dropped stock that value in one transaction, which a failure or Escape takes
// back as a whole.
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/forms/ListMain.h"
#include "core/ui/Message.h"
#include "core/widgets/ListGrid.h"
#include "stock/bulk/TopluKayit.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>

namespace {

// Runs the bulk assignment forms against a test database and reads the stock tables back to see
// what a drop stored. A typical drop test calls Preset to put every stock on a first value,
// MakeForm to build a form, ShowAll to fill its grid, then selects rows and calls lstGrupDragDrop.
// Forms and checks share one connection and one scripted prompt, so answers must be scripted
// before the drop and recorded calls cleared between rounds. The enumerators also index the query
// table in ValueOf, so their order must match it.
enum class TKind { Grup, FiyatGrup, Uretici, Reyon, OzelKod };

// Holds three stocks and two values of each classification. The using-declaration makes conn
// public here, so the Break lambdas of the rollback test can reach it through a plain TopluAtama
// reference.
class TopluAtama : public StokKartDb {
public:
    using StokKartDb::conn;
    void SetUp() override {
        StokKartDb::SetUp();
        // One test calls SetUp again in the middle of its run. The value vectors are assigned as a
        // whole, but stoks is appended to, so without the clear it would still hold the IDs of the
        // earlier database.
        stoks.clear();
        for (const char *kod : {"S1", "S2", "S3"})
            stoks.push_back(NewStok(QString::fromLatin1(kod)));
        grup = {
            CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "01"}, {"@GRUPADI", "MEYVE"}}),
            CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "02"}, {"@GRUPADI", "SEBZE"}})};
        fiyatGrup = {CallProc(*conn, "SP_STOK_FIYAT_GRUP_INSERT;1", {{"@GRUPADI", "F1"}}),
                     CallProc(*conn, "SP_STOK_FIYAT_GRUP_INSERT;1", {{"@GRUPADI", "F2"}})};
        uretici = {CallProc(*conn, "SP_STOK_URETICI_INSERT;1", {{"@URETICIADI", "U1"}}),
                   CallProc(*conn, "SP_STOK_URETICI_INSERT;1", {{"@URETICIADI", "U2"}})};
        reyon = {CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "R1"}}),
                 CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "R2"}})};
        ozelKod = {
            CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "K1A"}}),
            CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "K1B"}})};
        // Belongs to code number 2, so it is kept apart from ozelKod, whose two codes both belong
        // to number 1. It serves as the value that is wrong for number 1.
        ozelKod2 =
            CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "K2A"}});
    }

    // Four kinds share one form class and differ only in the definition passed in; the special
    // codes have a derived form. The form has no parent, so the caller's unique_ptr owns it, and
    // it only borrows the connection, which must outlive it.
    std::unique_ptr<TfrmStokTopluKayit> MakeForm(TKind kind) {
        switch (kind) {
        case TKind::Grup:
            return std::make_unique<TfrmStokTopluKayit>(StokGrupTopluKayitDef(), nullptr,
                                                        conn.get());
        case TKind::FiyatGrup:
            return std::make_unique<TfrmStokTopluKayit>(StokFiyatGrupTopluKayitDef(), nullptr,
                                                        conn.get());
        case TKind::Uretici:
            return std::make_unique<TfrmStokTopluKayit>(StokUreticiTopluKayitDef(), nullptr,
                                                        conn.get());
        case TKind::Reyon:
            return std::make_unique<TfrmStokTopluKayit>(StokReyonTopluKayitDef(), nullptr,
                                                        conn.get());
        case TKind::OzelKod:
            return std::make_unique<TfrmStokOzelKodTopluKayit>(nullptr, conn.get());
        }
        return nullptr;
    }
    // By convention index 0 is the value Preset assigns and index 1 the target of the drop under
    // test, so a stored change can be told from the starting state.
    const std::vector<qint64> &Values(TKind kind) const {
        switch (kind) {
        case TKind::Grup:
            return grup;
        case TKind::FiyatGrup:
            return fiyatGrup;
        case TKind::Uretici:
            return uretici;
        case TKind::Reyon:
            return reyon;
        case TKind::OzelKod:
            return ozelKod;
        }
        return grup;
    }
    // The stock's value of the classification; null when it has none.
    QVariant ValueOf(TKind kind, qint64 stokId) {
        // Indexed by int(kind), so a new enumerator needs its query at the same position. Each
        // query names its column V because Read looks for that field. MAX folds the special code
        // rows of a stock into one and yields null when there are none.
        static const char *const sql[] = {
            "SELECT GRUPID AS V FROM TBL_STOK_MAIN WHERE ID = ?",
            "SELECT FIYATGRUPID AS V FROM TBL_STOK_MAIN WHERE ID = ?",
            "SELECT URETICIID AS V FROM TBL_STOK_MAIN WHERE ID = ?",
            "SELECT REYONID AS V FROM TBL_STOK_MAIN WHERE ID = ?",
            "SELECT MAX(OZELKODID1) AS V FROM TBL_STOK_OZEL_KOD WHERE STOKID = ?"};
        return Read(QLatin1String(sql[int(kind)]), stokId);
    }
    // Returns an invalid QVariant when no row is found. isNull is true for that as well as for a
    // stored null, so a deleted stock and a stock without a value look alike to the callers.
    QVariant Read(const QString &sql, qint64 stokId) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        q.AddValue(stokId);
        q.Open();
        return q.Eof() ? QVariant() : q.FieldByName("V").Value();
    }
    // Gives every stock the first value of the classification, through a drop.
    void Preset(TKind kind) {
        // The preset goes through its own short-lived form, so the form under test starts without
        // any selection or chosen entry left from it.
        auto form = MakeForm(kind);
        ShowAll(*form);
        form->grdList->selectAll();
        form->lstGrupDragDrop(RowOf(*form, Values(kind)[0]));
        // Drops the completion message of the preset, so that a test can compare the complete
        // message list with what its own drop produced.
        prompt.Scripted().ClearCalls();
    }
    // The grid with every stock: a click on the "all" entry.
    void ShowAll(TfrmStokTopluKayit &form) {
        form.lstGrupClick(0);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with
        // whatever the grid holds.
        ASSERT_EQ(form.grdList->RowCount(), 3);
    }
    // Finds the row by ID rather than by text or position. Returns -1 when the entry is missing,
    // which callers must not mistake for row 0, the "all" entry.
    static int RowOf(const TfrmStokTopluKayit &form, qint64 id) {
        for (int r = 0; r < form.lstGrup->count(); ++r)
            if (form.EntryID(r) == id)
                return r;
        return -1;
    }
    // Keeps the order of the grid, so comparing with S1, S2, S3 checks the sorting as well as the
    // content.
    QStringList GridCodes(const TfrmStokTopluKayit &form) {
        QStringList codes;
        for (int r = 0; r < form.grdList->RowCount(); ++r)
            codes << form.grdList->Model()->Value(r, "STOKKODU").toString();
        return codes;
    }

    TPromptScope prompt;
    std::vector<qint64> stoks, grup, fiyatGrup, uretici, reyon, ozelKod;
    qint64 ozelKod2 = 0;
};

// The kinds are looped over inside a test because the suite's own parameter is already taken by
// the database backend.
const TKind kAllKinds[] = {TKind::Grup, TKind::FiyatGrup, TKind::Uretici, TKind::Reyon,
                           TKind::OzelKod};

TEST_P(TopluAtama, DropGivesEveryDroppedStockTheValue) {
    for (TKind kind : kAllKinds) {
        SCOPED_TRACE(int(kind));
        Preset(kind);
        auto form = MakeForm(kind);
        ShowAll(*form);
        form->grdList->selectAll();
        const qint64 target = Values(kind)[1];
        const int row = RowOf(*form, target);
        // Rules out both -1, a missing target, and 0, the "all" entry, where a drop means
        // something else.
        ASSERT_GT(row, 0);
        form->lstGrupDragDrop(row);
        for (qint64 id : stoks)
            EXPECT_EQ(ValueOf(kind, id).toLongLong(), target);
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Atama İşlemi Tamamlandı."});
        // The list shows the target as chosen and the grid its stocks.
        EXPECT_EQ(form->lstGrup->currentRow(), row);
        EXPECT_EQ(GridCodes(*form), (QStringList{"S1", "S2", "S3"}));
        prompt.Scripted().ClearCalls();
    }
}

TEST_P(TopluAtama, DropOnTheAllEntry) {
    struct TCase {
        TKind Kind;
        bool Cleared; // false: refused, the value stays
    };
    // A drop on row 0 takes the value away. Only the group refuses this: its stocks keep grup[0],
    // while the other four kinds end up null.
    const TCase cases[] = {{TKind::Grup, false},
                           {TKind::FiyatGrup, true},
                           {TKind::Uretici, true},
                           {TKind::Reyon, true},
                           {TKind::OzelKod, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Kind));
        Preset(c.Kind);
        auto form = MakeForm(c.Kind);
        ShowAll(*form);
        form->grdList->selectAll();
        form->lstGrupDragDrop(0);
        for (qint64 id : stoks) {
            const QVariant v = ValueOf(c.Kind, id);
            if (c.Cleared)
                EXPECT_TRUE(v.isNull());
            else
                EXPECT_EQ(v.toLongLong(), Values(c.Kind)[0]);
        }
        // The refusal is silent: for the group the message list must be empty, for the kinds that
        // are cleared it must not.
        EXPECT_EQ(prompt.Scripted().Messages().isEmpty(), !c.Cleared);
        prompt.Scripted().ClearCalls();
    }
}

TEST_P(TopluAtama, NothingSelectedOpensNoTransaction) {
    auto form = MakeForm(TKind::Grup);
    ShowAll(*form);
    // ShowAll filled the grid but selected no row, so the drop has a valid target and nothing to
    // assign. Not even a question may appear, and the stocks, which had no preset, must still be
    // null.
    form->lstGrupDragDrop(RowOf(*form, grup[1]));
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    for (qint64 id : stoks)
        EXPECT_TRUE(ValueOf(TKind::Grup, id).isNull());
}

TEST_P(TopluAtama, FailingRowRollsTheWholeDropBack) {
    struct TCase {
        const char *Name;
        std::function<void(TopluAtama &)> Break;
        QString Error;
    };
    // Each case makes the database differ from what the open form still shows. In the first, S1
    // and S2 are valid and only S3 fails, so a partial assignment would show up in the first two
    // stocks.
    const TCase cases[] = {
        {"the last stock removed after the grid was filled",
         [](TopluAtama &t) {
             TQuery q(t.conn.get());
             q.SetSQL("DELETE FROM TBL_STOK_MAIN WHERE ID = ?");
             q.AddValue(t.stoks[2]);
             q.ExecSQL();
         },
         QStringLiteral("Stok Bulunamadı")},
        {"the target removed after the list was filled",
         [](TopluAtama &t) {
             CallProc(*t.conn, "SP_STOK_GRUP_DELETE;1", {{"@ID", t.grup[1]}});
         },
         QStringLiteral("Stok Grubu Bulunamadı")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp(); // a fresh database for each case
        Preset(TKind::Grup);
        auto form = MakeForm(TKind::Grup);
        ShowAll(*form);
        form->grdList->selectAll();
        const int row = RowOf(*form, grup[1]);
        // Must come after the list, the grid and the selection are in place and the row is looked
        // up; otherwise the form would be filled without the deleted record and the drop would not
        // fail.
        c.Break(*this);
        form->lstGrupDragDrop(row);
        EXPECT_FALSE(conn->InTransaction());
        // Checks only S1 and S2, because S3 no longer exists in the first case. Both must be back
        // on grup[0], the preset value.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ValueOf(TKind::Grup, stoks[size_t(i)]).toLongLong(), grup[0]);
        const auto errors = prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox);
        // One error box for the whole drop, not one per row. The ASSERT also guards the access to
        // errors[0] below.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].text.contains(c.Error)) << errors[0].text.toStdString();
        EXPECT_FALSE(prompt.Scripted().Contains("Atama İşlemi Tamamlandı."));
        EXPECT_TRUE(form->grdList->isEnabled());
        prompt.Scripted().ClearCalls();
    }
}

TEST_P(TopluAtama, EscapeAsksAndYesRollsBack) {
    struct TCase {
        bool Stop;
        QString Message;
    };
    const TCase cases[] = {{true, QStringLiteral("Atama İşlemi İptal Edildi.!")},
                           {false, QStringLiteral("Atama İşlemi Tamamlandı.")}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Stop);
        Preset(TKind::Grup);
        auto form = MakeForm(TKind::Grup);
        ShowAll(*form);
        form->grdList->selectAll();
        // Escape arrives while the run lets window messages through after the
        // first stock.
        QCoreApplication::postEvent(
            form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // The question comes up inside the drop, which does not return before it is answered, so
        // the answer has to be set beforehand. The posted event belongs to Qt's queue and is not
        // deleted here.
        prompt.Scripted().AnswerQuestion(c.Stop);
        form->lstGrupDragDrop(RowOf(*form, grup[1]));
        const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, "Atama durdurulsun mu ?");
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
        EXPECT_FALSE(conn->InTransaction());
        // Yes to the question takes all three stocks back to grup[0], including any already
        // written; No lets the run finish, and all of them hold grup[1].
        for (qint64 id : stoks)
            EXPECT_EQ(ValueOf(TKind::Grup, id).toLongLong(), c.Stop ? grup[0] : grup[1]);
        prompt.Scripted().ClearCalls();
    }
}

TEST_P(TopluAtama, SpecialCodeNumberChangeRefillsTheList) {
    TfrmStokOzelKodTopluKayit form(nullptr, conn.get());
    // Three entries are the "all" entry plus K1A and K1B. Number 2 has a single code, so the
    // refilled list has two.
    ASSERT_EQ(form.lstGrup->count(), 3);
    EXPECT_EQ(form.lstGrup->item(0)->text(), "TÜM ÖZEL KODLAR");
    EXPECT_EQ(form.edtAciklama->text(), "ÖZEL KOD 1");

    form.edtOzelKodNo->setValue(2);
    ASSERT_EQ(form.lstGrup->count(), 2);
    EXPECT_EQ(form.lstGrup->item(1)->text(), "K2A");
    EXPECT_EQ(form.EntryID(1), ozelKod2);
    EXPECT_EQ(form.edtAciklama->text(), "ÖZEL KOD 2");

    form.lstGrupClick(0);
    form.grdList->selectAll();
    form.lstGrupDragDrop(1);
    for (qint64 id : stoks) {
        EXPECT_EQ(Read("SELECT MAX(OZELKODID2) AS V FROM TBL_STOK_OZEL_KOD WHERE STOKID = ?", id)
                      .toLongLong(),
                  ozelKod2);
        // Number 2 is stored in its own column, so the OZELKODID1 that ValueOf reads must stay
        // null.
        EXPECT_TRUE(ValueOf(TKind::OzelKod, id).isNull());
    }
    // The grid shows the code's stocks under it.
    EXPECT_EQ(form.grdList->Model()->Value(0, "GRUPADI").toString(), "K2A");
}

TEST_P(TopluAtama, SpecialCodeOfAnotherNumberIsRefused) {
    // Calls the procedure directly, since the form lists only codes of the chosen number. ozelKod2
    // exists but belongs to number 2, so passing it with number 1 must be refused.
    EXPECT_THROW(CallProc(*conn, "SP_STOK_OZEL_KOD_SINGLE_UPDATE;1",
                          {{"@STOKID", stoks[0]}, {"@OZELKODNO", 1}, {"@OZELKODID", ozelKod2}}),
                 EDatabaseError);
    EXPECT_TRUE(ValueOf(TKind::OzelKod, stoks[0]).isNull());
}

TEST_P(TopluAtama, F10LoadsThePickedStocks) {
    auto form = MakeForm(TKind::Reyon);
    int picked = 0;
    // The stock list: the third and the first stock moved to the chosen set.
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        // Counts how often the list is opened, which shows below that a refused call opens none.
        ++picked;
        auto &list = static_cast<TfrmlstMain &>(AModal);
        list.EnsureCreated();
        const TDataSet &rows = list.grdList->Model()->Data();
        for (const qint64 id : {stoks[2], stoks[0]})
            for (int r = 0; r < rows.RecordCount(); ++r)
                if (rows.Value(r, "ID").AsLargeInt() == id) {
                    // Clears the selection first, so each transfer moves just the one focused row.
                    list.grdList->clearSelection();
                    list.grdList->FocusRow(r, true);
                    list.TransferSelection();
                }
        list.Confirm();
        return list.result();
    });
    form->LoadPicked(); // no entry chosen
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Lütfen Bir Reyon Seçiniz.!");

    form->lstGrup->setCurrentRow(0);
    form->LoadPicked();
    // S3 was picked before S1, yet the grid shows S1 first: its order does not follow the picking.
    // Row 0, the "all" entry, is enough of a choice for the loading to go on.
    EXPECT_EQ(GridCodes(*form), (QStringList{"S1", "S3"}));

    // Replaces the picking handler, and this one does not count. So picked stays at 1 at the end
    // although a second list was opened.
    prompt.Scripted().AnswerEveryModal([](QDialog &) { return int(QDialog::Rejected); });
    form->LoadPicked(); // cancelled: the grid stays
    EXPECT_EQ(GridCodes(*form), (QStringList{"S1", "S3"}));
    EXPECT_EQ(picked, 1);
}

// The TEST_P bodies run only for an instantiated suite; this line has to name the fixture.
STOK_KART_BACKENDS(TopluAtama);
} // namespace
