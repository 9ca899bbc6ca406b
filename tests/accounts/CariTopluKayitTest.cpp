// The bulk assignment of accounts to a group or to a special code of one
// slot: one drop is one transaction, which a failure or Escape takes back as
// a whole.
#include "accounts/bulk/CariTopluKayit.h"
#include "core/forms/ListMain.h"
#include "core/widgets/ListGrid.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

namespace {

// Selects which of the two forms a case drives. The fixture's helpers turn it into the form, the
// two target ids and the column that is read back, so one test body can cover both. Traces print
// it as a number: 0 for groups, 1 for special codes.
enum class TKind { Grup, OzelKod };

// Fixture for the bulk assignment tests: three accounts, a second group and special codes in slots
// 1 and 2, on top of what CariMainDb sets up. A typical test presets the first target, fills the
// grid through the "all" entry, drops on the second target and reads the result back by SQL
// instead of trusting the form. Members are public because the failing cases reach them from
// lambdas that get the fixture by reference.
class CariTopluKayit : public CariMainDb {
public:
    using CariMainDb::conn;
    void SetUp() override {
        CariMainDb::SetUp();
        // A test may call SetUp again for a fresh database, and the ids of the former one must not
        // stay in front: caris[0] has to be C1 of the current database.
        caris.clear();
        for (const char *kod : {"C1", "C2", "C3"})
            caris.push_back(NewCari(QString::fromLatin1(kod), QStringLiteral("Ad ") + kod));
        grup2 = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "TOPTANCI"}});
        // K1A and K1B share slot 1, so they serve as first and second target of the special-code
        // form. K2A sits in slot 2, which keeps it out of the form's opening list and lets a test
        // check that other slots are left alone.
        kod1a =
            CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "K1A"}});
        kod1b =
            CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "K1B"}});
        kod2a =
            CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "K2A"}});
    }

    // The form has no parent, so the returned pointer is its owner. It works on the fixture's
    // connection and has to be gone before conn is reset.
    std::unique_ptr<TfrmCariTopluKayit> MakeForm(TKind AKind) {
        if (AKind == TKind::Grup)
            return std::make_unique<TfrmCariGrupTopluKayit>(nullptr, conn.get());
        return std::make_unique<TfrmCariOzelKodTopluKayit>(nullptr, conn.get());
    }
    // The first and the second target of the kind.
    qint64 From(TKind AKind) const { return AKind == TKind::Grup ? grupId : kod1a; }
    qint64 To(TKind AKind) const { return AKind == TKind::Grup ? grup2 : kod1b; }
    // Reads one value: the SQL must name its column V and take the account id as its single
    // parameter. No row gives an invalid QVariant, which counts as null and turns into 0 through
    // toLongLong.
    QVariant Read(const QString &ASql, qint64 ACariID) {
        TQuery q(conn.get());
        q.SetSQL(ASql);
        q.AddValue(ACariID);
        q.Open();
        return q.Eof() ? QVariant() : q.FieldByName("V").Value();
    }
    // The account's value of the kind (slot 1 for special codes); null for none.
    QVariant ValueOf(TKind AKind, qint64 ACariID) {
        // MAX makes the special-code query return one row even when the account has none in the
        // table, so a missing row and an empty slot both read as null.
        return Read(
            AKind == TKind::Grup
                ? QStringLiteral("SELECT GRUPID AS V FROM TBL_CARI_MAIN WHERE ID = ?")
                : QStringLiteral(
                      "SELECT MAX(OZELKODID1) AS V FROM TBL_CARI_OZEL_KOD WHERE CARIID = ?"),
            ACariID);
    }
    // Finds an entry by id, so tests don't depend on the order of the list. An id that isn't
    // listed gives -1.
    static int RowOf(const TfrmTopluKayit &AForm, qint64 AID) {
        for (int r = 0; r < AForm.lstGrup->count(); ++r)
            if (AForm.EntryID(r) == AID)
                return r;
        return -1;
    }
    // The grid with every account: a click on the "all" entry.
    void ShowAll(TfrmTopluKayit &AForm) {
        // An ASSERT inside a helper leaves just the helper; the calling test goes on after the
        // failure has been recorded.
        AForm.lstGrupClick(0);
        ASSERT_EQ(AForm.grdList->RowCount(), 3);
    }
    // Every account given the first target of the kind, through a drop.
    void Preset(TKind AKind) {
        // Goes through the form itself, so for special codes the accounts also get their row in
        // TBL_CARI_OZEL_KOD here, and later drops meet an existing row.
        auto form = MakeForm(AKind);
        ShowAll(*form);
        form->grdList->selectAll();
        form->lstGrupDragDrop(RowOf(*form, From(AKind)));
        for (qint64 id : caris)
            ASSERT_EQ(ValueOf(AKind, id).toLongLong(), From(AKind));
        // The preset drop has reported its completion too; without clearing, that text would turn
        // up in the message lists the tests compare as a whole.
        prompt.Scripted().ClearCalls();
    }
    static QStringList Grid(const TfrmTopluKayit &AForm, const char *AField) {
        QStringList values;
        for (int r = 0; r < AForm.grdList->RowCount(); ++r)
            values << AForm.grdList->Model()->Value(r, QLatin1String(AField)).toString();
        return values;
    }

    TPromptScope prompt;
    // Ids in the order C1, C2, C3, which is also the order the grid is expected to show.
    std::vector<qint64> caris;
    qint64 grup2 = 0, kod1a = 0, kod1b = 0, kod2a = 0;
};

const TKind kKinds[] = {TKind::Grup, TKind::OzelKod};

TEST_P(CariTopluKayit, TheFormsListTheirTargetsAfterTheAllEntry) {
    auto grup = MakeForm(TKind::Grup);
    EXPECT_EQ(grup->objectName(), "frmCariGrupTopluKayit");
    EXPECT_EQ(grup->windowTitle(), QString::fromUtf8("Cari Grup Atamaları"));
    ASSERT_EQ(grup->lstGrup->count(), 3);
    EXPECT_EQ(grup->lstGrup->item(0)->text(), QString::fromUtf8("TÜM GRUPLAR"));
    // The "all" entry carries -1 instead of a record id, and the real targets follow from row 1.
    EXPECT_EQ(grup->EntryID(0), -1);
    EXPECT_EQ(grup->lstGrup->item(2)->text(), "TOPTANCI");
    EXPECT_EQ(grup->EntryID(2), grup2);

    auto ozelKod = MakeForm(TKind::OzelKod);
    EXPECT_EQ(ozelKod->objectName(), "frmCariOzelKodTopluKayit");
    EXPECT_EQ(ozelKod->windowTitle(), QString::fromUtf8("Cari Özel Kod Atamaları"));
    ASSERT_EQ(ozelKod->lstGrup->count(), 3);
    EXPECT_EQ(ozelKod->lstGrup->item(0)->text(), QString::fromUtf8("TÜM ÖZEL KODLAR"));
    EXPECT_EQ(ozelKod->lstGrup->item(1)->text(), "K1A");
    // Nothing is loaded on opening: the grid stays empty until an entry is clicked or a list is
    // picked.
    EXPECT_EQ(Grid(*grup, "CARIKODU"), QStringList{});
    EXPECT_EQ(grup->grdList->VisibleFields(),
              (QStringList{"CARIKODU", "CARIADI", "GRUPADI", "BAKIYE"}));
}

TEST_P(CariTopluKayit, ADropMovesEveryDroppedAccountAndListsTheTarget) {
    for (TKind kind : kKinds) {
        SCOPED_TRACE(int(kind));
        Preset(kind);
        auto form = MakeForm(kind);
        ShowAll(*form);
        // The first and the third account.
        form->grdList->FocusRow(0, true);
        // Select without Clear adds to the selection made by FocusRow, and Rows widens it to the
        // full line. C1 and C3 are then selected while C2 is not, so a drop that took the whole
        // grid, or one row alone, would fail the checks below.
        form->grdList->selectionModel()->select(form->grdList->model()->index(2, 0),
                                                QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
        const int row = RowOf(*form, To(kind));
        form->lstGrupDragDrop(row);
        EXPECT_EQ(ValueOf(kind, caris[0]).toLongLong(), To(kind));
        EXPECT_EQ(ValueOf(kind, caris[1]).toLongLong(), From(kind));
        EXPECT_EQ(ValueOf(kind, caris[2]).toLongLong(), To(kind));
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Atama İşlemi Tamamlandı."});
        EXPECT_FALSE(conn->InTransaction());
        // The target chosen and its accounts listed, the moved ones among them.
        EXPECT_EQ(form->lstGrup->currentRow(), row);
        EXPECT_EQ(Grid(*form, "CARIKODU"), (QStringList{"C1", "C3"}));
        // GRUPADI shows the name of whatever the form assigns: the group name in one form, the
        // code of the slot in the other.
        EXPECT_EQ(Grid(*form, "GRUPADI"), kind == TKind::Grup
                                              ? QStringList({"TOPTANCI", "TOPTANCI"})
                                              : QStringList({"K1B", "K1B"}));
        EXPECT_EQ(form->pBar->value(), 0);
        prompt.Scripted().ClearCalls();
    }
    // One special-code row per account, made by the first drop.
    for (qint64 id : caris)
        EXPECT_EQ(Read("SELECT COUNT(*) AS V FROM TBL_CARI_OZEL_KOD WHERE CARIID = ?", id).toInt(),
                  1);
}

TEST_P(CariTopluKayit, TheAllEntryRefusesAGroupAndEmptiesASlot) {
    for (TKind kind : kKinds) {
        SCOPED_TRACE(int(kind));
        Preset(kind);
        // Another slot of the accounts stays as it is.
        CallProc(*conn, "SP_CARI_OZEL_KOD_SINGLE_UPDATE;1",
                 {{"@CARIID", caris[0]}, {"@OZELKODNO", 2}, {"@OZELKODID", kod2a}});
        auto form = MakeForm(kind);
        ShowAll(*form);
        form->grdList->selectAll();
        // Row 0 is the "all" entry. For groups the drop changes nothing and gives no completion
        // text, so the accounts keep the group from Preset; for special codes it writes null into
        // slot 1 and completes as usual.
        form->lstGrupDragDrop(0);
        for (qint64 id : caris) {
            const QVariant v = ValueOf(kind, id);
            if (kind == TKind::Grup)
                EXPECT_EQ(v.toLongLong(), grupId);
            else
                EXPECT_TRUE(v.isNull());
        }
        EXPECT_EQ(Read("SELECT OZELKODID2 AS V FROM TBL_CARI_OZEL_KOD WHERE CARIID = ?", caris[0])
                      .toLongLong(),
                  kod2a);
        EXPECT_EQ(prompt.Scripted().Messages(),
                  kind == TKind::Grup ? QStringList{} : QStringList{"Atama İşlemi Tamamlandı."});
        EXPECT_FALSE(conn->InTransaction());
        prompt.Scripted().ClearCalls();
    }
}

TEST_P(CariTopluKayit, NothingSelectedOpensNoTransaction) {
    for (TKind kind : kKinds) {
        auto form = MakeForm(kind);
        ShowAll(*form);
        // ShowAll fills the grid but selects no row, so the drop has a valid target and no
        // accounts. Without Preset the special-code value is null, which reads as 0 and so differs
        // from the id of K1B.
        form->lstGrupDragDrop(RowOf(*form, To(kind)));
        EXPECT_FALSE(conn->InTransaction());
        EXPECT_TRUE(prompt.Scripted().Calls().empty());
        for (qint64 id : caris)
            EXPECT_NE(ValueOf(kind, id).toLongLong(), To(kind));
    }
}

// Earlier accounts are not kept when a later one fails, and the completion
// text is not shown: the drop is written whole or not at all.
TEST_P(CariTopluKayit, AFailingAccountRollsTheWholeDropBack) {
    // Break runs between filling the form and dropping, so the form still holds ids or a slot
    // number that no longer agree with the database. Error is the part of the message that has to
    // appear in the error box.
    struct TCase {
        const char *Name;
        TKind Kind;
        std::function<void(CariTopluKayit &, TfrmTopluKayit &)> Break;
        QString Error;
    };
    // Deleting the last of the three lets C1 and C2 be written first, so their old values
    // afterwards prove a rollback and not merely an early stop.
    auto deleteThird = [](CariTopluKayit &t, TfrmTopluKayit &) {
        t.conn->Exec("DELETE FROM TBL_CARI_MAIN WHERE ID = ?", {t.caris[2]}).finish();
    };
    const TCase cases[] = {
        {"groups: the third account deleted after the grid was filled", TKind::Grup, deleteThird,
         QString::fromUtf8("Cari Bulunamadı")},
        {"special codes: the third account deleted after the grid was filled", TKind::OzelKod,
         deleteThird, QString::fromUtf8("Cari Bulunamadı")},
        {"groups: the target deleted after the list was filled", TKind::Grup,
         [](CariTopluKayit &t, TfrmTopluKayit &) {
             CallProc(*t.conn, "SP_CARI_GRUP_DELETE;1", {{"@ID", t.grup2}});
         },
         QString::fromUtf8("Cari Grubu Bulunamadı")},
        // "Özel Kod No" changed without "Listele": the list still holds the
        // codes of slot 1, which slot 2 never had.
        {"special codes: a code of the slot listed before", TKind::OzelKod,
         [](CariTopluKayit &, TfrmTopluKayit &f) {
             // The cast holds because this case's Kind makes MakeForm return the special-code
             // form. The drop then sends the id of K1B together with slot 2, and the error names
             // slot 2.
             static_cast<TfrmCariOzelKodTopluKayit &>(f).edtOzelKodNo->setValue(2);
         },
         QString::fromUtf8("Cari Özel Kod 2 Bulunamadı")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The connection goes before the database it was opened on; SetUp then builds both again
        // and renews the ids. The scripted prompt is not renewed, which is why each round ends by
        // clearing its calls.
        conn.reset(); // a fresh database for each case
        db.reset();
        SetUp();
        Preset(c.Kind);
        auto form = MakeForm(c.Kind);
        ShowAll(*form);
        form->grdList->selectAll();
        const int row = RowOf(*form, To(c.Kind));
        c.Break(*this, *form);
        form->lstGrupDragDrop(row);
        EXPECT_FALSE(conn->InTransaction());
        // Stops at two because the third account no longer exists in the deleting cases and would
        // read as 0.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ValueOf(c.Kind, caris[size_t(i)]).toLongLong(), From(c.Kind));
        const auto errors = prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].text.contains(c.Error)) << errors[0].text.toStdString();
        EXPECT_FALSE(prompt.Scripted().Contains("Atama İşlemi Tamamlandı."));
        EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::InputBox).empty());
        // The form must stay usable after a failed drop, so the grid may not be left disabled.
        EXPECT_TRUE(form->grdList->isEnabled());
        prompt.Scripted().ClearCalls();
    }
}

TEST_P(CariTopluKayit, EscapeAsksAndYesRollsBack) {
    struct TCase {
        TKind Kind;
        bool Stop;
        QString Message;
    };
    const TCase cases[] = {{TKind::Grup, true, QString::fromUtf8("Atama İşlemi İptal Edildi.!")},
                           {TKind::Grup, false, QString::fromUtf8("Atama İşlemi Tamamlandı.")},
                           {TKind::OzelKod, true, QString::fromUtf8("Atama İşlemi İptal Edildi.!")},
                           {TKind::OzelKod, false, QString::fromUtf8("Atama İşlemi Tamamlandı.")}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message.toStdString() + " " + std::to_string(int(c.Kind)));
        Preset(c.Kind);
        auto form = MakeForm(c.Kind);
        ShowAll(*form);
        form->grdList->selectAll();
        // Escape arrives while the run lets window messages through after the
        // first account.
        QCoreApplication::postEvent(
            form.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // True answers Yes and cancels the run; false lets it carry on to the end with the
        // remaining accounts.
        prompt.Scripted().AnswerQuestion(c.Stop);
        form->lstGrupDragDrop(RowOf(*form, To(c.Kind)));
        const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        // One key press may ask just once, although the run handles three accounts. ASSERT also
        // guards the access to questions[0] below.
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, "Atama durdurulsun mu ?");
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
        EXPECT_FALSE(conn->InTransaction());
        // After Yes even the first account, already written when the question came, is back on its
        // old value; after No all three have the new one.
        for (qint64 id : caris)
            EXPECT_EQ(ValueOf(c.Kind, id).toLongLong(), c.Stop ? From(c.Kind) : To(c.Kind));
        prompt.Scripted().ClearCalls();
    }
}

// F10 takes every account the list shows after its own filtering, not only
// the one chosen there; the special-code form opens it on its slot.
TEST_P(CariTopluKayit, F10FillsTheGridWithEveryAccountTheListShows) {
    for (TKind kind : kKinds) {
        SCOPED_TRACE(int(kind));
        auto form = MakeForm(kind);
        if (kind == TKind::OzelKod) {
            // Slot 4 differs from the 0 expected for groups and from slot 1, with which the list
            // was filled, so the value seen by the opened list must come from this field.
            static_cast<TfrmCariOzelKodTopluKayit &>(*form).edtOzelKodNo->setValue(4);
            const qint64 kod4 = CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1",
                                         {{"@OZELKODNO", 4}, {"@OZELKOD", "K4"}});
            CallProc(*conn, "SP_CARI_OZEL_KOD_SINGLE_UPDATE;1",
                     {{"@CARIID", caris[1]}, {"@OZELKODNO", 4}, {"@OZELKODID", kod4}});
        }
        int opened = 0;
        int grupTipi = -1;
        // Plays the user in the opened list: focuses the second row alone and confirms.
        // ListGrupTipi has to be read in here, since it is back to 0 once the list has closed.
        prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
            ++opened;
            grupTipi = ListGrupTipi;
            auto &list = static_cast<TfrmlstMain &>(AModal);
            list.EnsureCreated();
            list.grdList->FocusRow(1, true);
            list.TransferSelection();
            list.Confirm();
            return list.result();
        });
        form->LoadPicked(); // no entry chosen
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  kind == TKind::Grup ? QString::fromUtf8("Lütfen Bir Grup Seçiniz.!")
                                      : QString::fromUtf8("Lütfen Bir Özel Kod Seçiniz.!"));

        // Some entry has to be chosen before the list opens, but it doesn't narrow the result:
        // with K1A chosen, which no account has here, all three accounts still arrive.
        form->lstGrup->setCurrentRow(1);
        form->LoadPicked();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(grupTipi, kind == TKind::Grup ? 0 : 4);
        EXPECT_EQ(ListGrupTipi, 0) << "back to 0 once the list is gone";
        EXPECT_EQ(Grid(*form, "CARIKODU"), (QStringList{"C1", "C2", "C3"}));
        // The list's group column: the group, or the slot's codes.
        EXPECT_EQ(Grid(*form, "GRUPADI"), kind == TKind::Grup
                                              ? QStringList({"GENEL", "GENEL", "GENEL"})
                                              : QStringList({"", "K4", ""}));
        EXPECT_EQ(form->grdList->Model()->Value(2, "ID").toLongLong(), caris[2]);
        EXPECT_EQ(form->grdList->Model()->Value(0, "AKTIF").toBool(), true);
        EXPECT_EQ(form->grdList->Model()->Value(0, "CHANGEUSERID").toInt(), 0);
        EXPECT_EQ(form->pBar->value(), 0);

        // Replaces the confirming answer. The click below empties the grid first, so a cancelled
        // list that still handed over its rows would show up as three accounts.
        prompt.Scripted().AnswerEveryModal([](QDialog &) { return int(QDialog::Rejected); });
        form->lstGrupClick(RowOf(*form, To(kind))); // no account has it
        form->LoadPicked();                         // cancelled: the grid stays
        EXPECT_TRUE(Grid(*form, "CARIKODU").isEmpty());
        prompt.Scripted().ClearCalls();
    }
}

// Workstations setting the slots of an account without a special-code row, all
// at once: one row, every slot set, no error.
TEST_P(CariTopluKayit, WorkstationsSettingSlotsAtOnceShareOneRow) {
    std::vector<qint64> codes;
    for (int no = 1; no <= 10; ++no)
        codes.push_back(
            CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1",
                     {{"@OZELKODNO", no}, {"@OZELKOD", QStringLiteral("E%1").arg(no)}}));
    // Counts the ten stations in and releases them together, so that their calls overlap instead
    // of running one after another.
    std::latch start(10);
    std::mutex mutex;
    QStringList errors;
    // Each station works on its own connection, as separate workstations would, and sets one slot
    // of the same account: station 1 puts codes[0] into slot 1, station 10 puts codes[9] into slot
    // 10.
    auto station = [&](int ANo) {
        auto c = db->Connect();
        c->Session().UserID = 1;
        start.arrive_and_wait();
        try {
            TStoredProc sp(c.get());
            sp.SetProcedureName("SP_CARI_OZEL_KOD_SINGLE_UPDATE;1");
            sp.Parameters.Refresh();
            sp.ParamByName("@CARIID") = caris[0];
            sp.ParamByName("@OZELKODNO") = ANo;
            sp.ParamByName("@OZELKODID") = codes[size_t(ANo - 1)];
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            // The error list is shared by the threads, so appending needs the lock. Reading it
            // after the joins does not.
            const std::lock_guard<std::mutex> lock(mutex);
            errors << e.Message;
        }
    };
    std::vector<std::thread> threads;
    for (int no = 1; no <= 10; ++no)
        threads.emplace_back(station, no);
    // The threads use locals of this test by reference, so they must have ended before the checks
    // and before the test returns.
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        Read("SELECT COUNT(*) AS V FROM TBL_CARI_OZEL_KOD WHERE CARIID = ?", caris[0]).toInt(), 1);
    // Reading back all ten slots catches an update that raised no error but was overwritten by
    // another station. The slot number is part of the column name, so it is put into the text and
    // not bound as a parameter.
    for (int no = 1; no <= 10; ++no)
        EXPECT_EQ(Read(QStringLiteral("SELECT OZELKODID%1 AS V FROM TBL_CARI_OZEL_KOD "
                                      "WHERE CARIID = ?")
                           .arg(no),
                       caris[0])
                      .toLongLong(),
                  codes[size_t(no - 1)]);
}

CARI_MAIN_BACKENDS(CariTopluKayit);
} // namespace
