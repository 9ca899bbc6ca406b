/*
 * Drives the form that edits the ten special-code captions and their tick marks, for the stock
 * kind "S" and the account kind "C", on every test backend. The fixture adds the account form
 * beside the stock form, and Stok() and Cari() open either one on the shared connection. The tests
 * work the form's own widgets and buttons, then compare the table row read by Stored() with what
 * the form shows and with what the caption readers return. Database errors, the alert after a
 * save, deletion and opening through the form registry are covered as well.
 */
#include "core/catalogue/FormRegistry.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/widgets/ListGrid.h"
#include "stock/StockForms.h"
#include "stock/codes/OzelKodCaption.h"
#include "stock/codes/OzelKodDescriptionTanim.h"
#include "tests/stock/CardFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Both kinds' forms, each with every right.
class OzelKodBaslik : public CardFixture {
protected:
    const char *FormName() const override { return "frmOzelKodDescriptionStokTanim"; }
    void SetUp() override {
        // The base set-up must come first, because the calls below need its connection and its
        // owner object.
        CardFixture::SetUp();
        // The new form's ID ties the action and the granted rights to the same form row; with
        // different IDs the rights would belong to another form.
        const int cariFormId = int(
            CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmOzelKodDescriptionCariTanim"}}));
        auto *action = new TKemviraAction(&owner);
        action->SetFormName("frmOzelKodDescriptionCariTanim");
        action->fFormID = cariFormId;
        // The present actions are copied, extended and assigned back together, so the list handed
        // over still holds the earlier ones.
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
        GrantEveryRight(*conn, kUser, cariFormId);
    }
    // The form has no parent, so the caller owns it; the tests put it straight into a THolder.
    TfrmOzelKodDescriptionTanim *Stok() {
        return new TfrmOzelKodDescriptionStokTanim(nullptr, conn.get());
    }
    TfrmOzelKodDescriptionTanim *Cari() {
        return new TfrmOzelKodDescriptionCariTanim(nullptr, conn.get());
    }
    // A stored caption row: the kind, the ten captions and the ticked slots.
    QString Stored(qint64 AID) {
        // The result reads like "S|caption 1|...|caption 10 +2,10": kind and captions parted by
        // bars, then the numbers of the ticked slots. A row without ticks ends in " +".
        QStringList columns{"TIP"};
        for (int n = 1; n <= 10; ++n)
            columns << QStringLiteral("OZELKOD%1").arg(n);
        QString row = Row("TBL_OZEL_KOD_DESCRIPTION", AID, columns);
        TQuery q(conn.get());
        q.SetSQL("SELECT * FROM TBL_OZEL_KOD_DESCRIPTION WHERE ID = ?");
        q.AddValue(AID);
        q.Open();
        QStringList ticks;
        for (int n = 1; n <= 10; ++n)
            if (q.FieldByName(QStringLiteral("OZELKOD%1CHECK").arg(n)).AsBoolean())
                ticks << QString::number(n);
        return row + QStringLiteral(" +") + ticks.join(',');
    }
    // Joins the texts with bars, the shape of Defaults() and of the caption part of Stored(), so
    // whole sets compare as one string.
    static QString Captions(const TfrmOzelKodDescriptionTanim &AForm) {
        QStringList texts;
        for (QLineEdit *e : AForm.edtOzelKod)
            texts << e->text();
        return texts.join('|');
    }
    // Built once on the first call and shared as a constant; a test that needs other captions
    // copies it and replaces in the copy.
    static const QString &Defaults() {
        static const QString texts = [] {
            QStringList t;
            for (int n = 1; n <= 10; ++n)
                t << QStringLiteral("ÖZEL KOD %1").arg(n);
            return t.join('|');
        }();
        return texts;
    }
};

// Every round blanks slot n and, from n = 2 on, the slot before it too. A single message naming
// the lower slot shows that checking runs upwards and stops at the first blank.
TEST_P(OzelKodBaslik, ABlankCaptionIsRefusedWithTheMessageOfItsSlot) {
    THolder<TfrmOzelKodDescriptionTanim> form(Stok());
    for (int n : {1, 2, 5, 9, 10})
        for (const char *blank : {"", "   "}) {
            SCOPED_TRACE(n);
            // Forgets the previous round's message, since exactly one call is expected below.
            prompt.Scripted().ClearCalls();
            // New puts the default captions back, so slots blanked in an earlier round do not
            // count in this one.
            form->btnNew->click();
            if (n > 1)
                form->edtOzelKod[n - 2]->clear(); // an earlier slot is checked first
            form->edtOzelKod[n - 1]->setText(QString::fromLatin1(blank));
            EXPECT_FALSE(form->btnSaveClick());
            // An assertion that stops the test, because the next line reads the first call and
            // there must be one.
            ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
            EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
            // For n = 5, slots 4 and 5 are blank and the message names 4; for n = 1 there is no
            // earlier slot and it names 1.
            const int first = n > 1 ? n - 1 : n;
            EXPECT_EQ(LastMessage(),
                      QStringLiteral("Özel Kod %1 Bilgisi Boş Geçilemez.!").arg(first));
        }
    // A refused save leaves neither a row nor an open transaction behind, after all ten rounds.
    EXPECT_EQ(CountRows(*conn, "TBL_OZEL_KOD_DESCRIPTION"), 0);
    EXPECT_FALSE(conn->InTransaction());
}

// Each kind keeps its own row; the stock form shows the mandatory marks, the
// account form keeps them hidden; the readers find each kind's captions and
// fall back to the defaults without a row.
TEST_P(OzelKodBaslik, CaptionsOfBothKindsAreSavedAndReadBack) {
    EXPECT_EQ(OzelKodCaption(*conn, "S", 7), QStringLiteral("ÖZEL KOD 7"));
    EXPECT_EQ(OzelKodCaption(*conn, "C", 10), QStringLiteral("ÖZEL KOD 10"));
    qint64 stokId = 0;
    qint64 cariId = 0;
    {
        THolder<TfrmOzelKodDescriptionTanim> stok(Stok());
        EXPECT_EQ(stok->windowTitle(),
                  QStringLiteral("Stok Özel Kod Açıklamaları [ Kayıt Sayısı : 0 ]"));
        EXPECT_EQ(stok->Tip(), QStringLiteral("S"));
        EXPECT_FALSE(stok->btnSearch->isEnabled());
        // The form is never shown here, so plain visibility would be false for any box;
        // isVisibleTo asks whether the box would appear along with its form.
        EXPECT_TRUE(stok->chkOzelKod[0]->isVisibleTo(stok.Form));
        stok->btnNew->click();
        EXPECT_EQ(Captions(*stok.Form), Defaults());
        stok->edtOzelKod[1]->setText("RENK");
        stok->edtOzelKod[4]->setText(" BEDEN "); // sent untrimmed
        stok->chkOzelKod[1]->setChecked(true);
        stok->chkOzelKod[9]->setChecked(true);
        ASSERT_TRUE(stok->btnSaveClick()) << LastMessage().toStdString();
        // After a successful save the ID field holds the new row's ID.
        stokId = stok->edtID->text().toLongLong();

        THolder<TfrmOzelKodDescriptionTanim> cari(Cari());
        EXPECT_EQ(cari->Tip(), QStringLiteral("C"));
        EXPECT_FALSE(cari->chkOzelKod[0]->isVisibleTo(cari.Form));
        EXPECT_TRUE(cari->edtID->text().isEmpty()) << "the stock row is not the account's";
        EXPECT_EQ(cari->grdList->RowCount(), 0);
        cari->btnNew->click();
        cari->edtOzelKod[0]->setText("BÖLGE");
        ASSERT_TRUE(cari->btnSaveClick()) << LastMessage().toStdString();
        cariId = cari->edtID->text().toLongLong();
    }
    ASSERT_GT(stokId, 0);
    // Both kinds live in one table, so the account row, saved later, gets the higher ID.
    ASSERT_GT(cariId, stokId);
    QString stokCaptions = Defaults();
    stokCaptions.replace("ÖZEL KOD 2|", "RENK|").replace("ÖZEL KOD 5|", " BEDEN |");
    // Boxes 1 and 9 count from zero, so the stored ticks belong to slots 2 and 10.
    EXPECT_EQ(Stored(stokId), QStringLiteral("S|") + stokCaptions + QStringLiteral(" +2,10"));
    QString cariCaptions = Defaults();
    // The closing bar matters: without it "ÖZEL KOD 1" would also match the start of "ÖZEL KOD 10"
    // and change that caption too.
    cariCaptions.replace("ÖZEL KOD 1|", "BÖLGE|");
    EXPECT_EQ(Stored(cariId), QStringLiteral("C|") + cariCaptions + QStringLiteral(" +"));

    // Covers changed captions, defaults saved unchanged in a row, and a kind "X" that has no row
    // and so gives the default.
    const struct {
        const char *Tip;
        int No;
        const char *Caption;
    } readers[] = {{"S", 2, "RENK"},  {"S", 5, " BEDEN "},    {"S", 1, "ÖZEL KOD 1"},
                   {"C", 1, "BÖLGE"}, {"C", 2, "ÖZEL KOD 2"}, {"X", 3, "ÖZEL KOD 3"}};
    for (const auto &r : readers) {
        SCOPED_TRACE(r.Caption);
        EXPECT_EQ(OzelKodCaption(*conn, r.Tip, r.No), QString::fromUtf8(r.Caption));
    }
    // The shared relabelling routine reads the same row.
    QComboBox combo;
    // Entry 0 is the prompt, so slot n stands at index n, and index 2 must take the caption of
    // slot 2.
    combo.addItems({"Seçiniz", "ÖZEL KOD 1", "ÖZEL KOD 2"});
    GetSpecialCodeList(*conn, &combo, "S");
    EXPECT_EQ(combo.itemText(2), QStringLiteral("RENK"));

    // Each form reads back only its own kind.
    THolder<TfrmOzelKodDescriptionTanim> stok(Stok());
    EXPECT_EQ(stok->edtID->text().toLongLong(), stokId);
    EXPECT_EQ(Captions(*stok.Form), stokCaptions);
    EXPECT_TRUE(stok->chkOzelKod[1]->isChecked());
    EXPECT_FALSE(stok->chkOzelKod[2]->isChecked());
    EXPECT_EQ(stok->grdList->RowCount(), 1);
    // Moving on from the only stock row must stay there, although the account row with a higher ID
    // is in the same table.
    stok->btnNext->click();
    EXPECT_EQ(stok->edtID->text().toLongLong(), stokId) << "no account row to move to";
    THolder<TfrmOzelKodDescriptionTanim> cari(Cari());
    EXPECT_EQ(cari->edtID->text().toLongLong(), cariId);
    EXPECT_EQ(Captions(*cari.Form), cariCaptions);
    EXPECT_EQ(cari->grdList->RowCount(), 1);
}

// The readers take the first row of a kind.
TEST_P(OzelKodBaslik, TheFirstRowOfAKindNamesTheSlots) {
    CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1", {{"@TIP", "S"}, {"@OZELKOD3", "İLK"}});
    CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1", {{"@TIP", "S"}, {"@OZELKOD3", "İKİNCİ"}});
    EXPECT_EQ(OzelKodCaption(*conn, "S", 3), QStringLiteral("İLK"));
}

// New keeps the marks of the row shown before; the account form sends the
// marks its row already had although it does not show them.
TEST_P(OzelKodBaslik, TheMarksStayWithNewAndWithTheHiddenBoxes) {
    // All ten captions are given because the form refuses to save a blank one; only slot 3 is
    // ticked.
    const qint64 cariId = CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1",
                                   {{"@TIP", "C"},
                                    {"@OZELKOD1", "A"},
                                    {"@OZELKOD2", "B"},
                                    {"@OZELKOD3", "C"},
                                    {"@OZELKOD4", "D"},
                                    {"@OZELKOD5", "E"},
                                    {"@OZELKOD6", "F"},
                                    {"@OZELKOD7", "G"},
                                    {"@OZELKOD8", "H"},
                                    {"@OZELKOD9", "I"},
                                    {"@OZELKOD10", "J"},
                                    {"@OZELKOD3CHECK", true}});
    {
        THolder<TfrmOzelKodDescriptionTanim> cari(Cari());
        // The form opens on the existing row, so the save below changes that row instead of adding
        // one.
        ASSERT_EQ(cari->edtID->text().toLongLong(), cariId);
        cari->edtOzelKod[0]->setText("BÖLGE");
        ASSERT_TRUE(cari->btnSaveClick()) << LastMessage().toStdString();
    }
    // Slot 1 has the new caption, the others are as inserted, and the tick of slot 3 has survived
    // a save from a form that hides the boxes.
    EXPECT_EQ(Stored(cariId), QStringLiteral("C|BÖLGE|B|C|D|E|F|G|H|I|J +3"));

    THolder<TfrmOzelKodDescriptionTanim> stok(Stok());
    stok->btnNew->click();
    stok->chkOzelKod[6]->setChecked(true);
    ASSERT_TRUE(stok->btnSaveClick());
    const qint64 first = stok->edtID->text().toLongLong();
    stok->btnNew->click();
    EXPECT_EQ(Captions(*stok.Form), Defaults());
    EXPECT_TRUE(stok->chkOzelKod[6]->isChecked()) << "the marks are not cleared";
    ASSERT_TRUE(stok->btnSaveClick());
    // The second New and save add a row of their own; the first one is not overwritten.
    EXPECT_NE(stok->edtID->text().toLongLong(), first);
    EXPECT_TRUE(Stored(stok->edtID->text().toLongLong()).endsWith(" +7"));
}

// Unlike the other code tables the end of a save is always the alert, even
// where a new record would otherwise follow.
TEST_P(OzelKodBaslik, ASaveAlwaysEndsWithTheAlert) {
    // Stored before the form is created, so the form finds the setting whenever it reads it.
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "KAYITSONRASIYENIKAYIT"}, {"@VALUE", "1"}});
    THolder<TfrmOzelKodDescriptionTanim> form(Stok());
    form->btnNew->click();
    form->edtOzelKod[0]->setText("RENK");
    // The count is taken just before the save, so only alerts raised by the save make the
    // difference.
    const int alerts = Alerts();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Alerts(), alerts + 1);
    EXPECT_FALSE(form->edtID->text().isEmpty()) << "no new record was started";
    EXPECT_EQ(form->edtOzelKod[0]->text(), QStringLiteral("RENK"));
}

// Replaces the body of the insert procedure with one that raises an error, so the save fails in
// the database after the form's own checks have passed.
TEST_P(OzelKodBaslik, AFailedSaveShowsTheDatabasesTextAndDeleteGoesThroughTheBase) {
    THolder<TfrmOzelKodDescriptionTanim> form(Stok());
    TProcCatalogue &cat = TProcCatalogue::Company();
    // A copy, because registering the failing definition under the same name replaces the one Find
    // points to.
    const TProcDef saved = *cat.Find("SP_OZEL_KOD_DESCRIPTION_INSERT");
    TProcDef failing = saved;
    failing.Body = [](TProcContext &ctx) { ctx.Raise("tablo kilitli"); };
    cat.Register(failing);
    form->btnNew->click();
    // The result is kept and checked only after the real procedure is back. The catalogue is
    // shared by the whole process, so a failing body left in it would break later tests.
    const bool ok = form->btnSaveClick();
    cat.Register(saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
    EXPECT_EQ(LastMessage(), QStringLiteral("tablo kilitli"));
    EXPECT_EQ(CountRows(*conn, "TBL_OZEL_KOD_DESCRIPTION"), 0);

    // The same form saves without another New, so the failed attempt has kept its entries and left
    // it ready to try again.
    ASSERT_TRUE(form->btnSaveClick());
    // The answer has to be waiting before the click, because deletion asks its question while the
    // click is being handled.
    prompt.Scripted().AnswerQuestion(true);
    form->btnDelete->click();
    EXPECT_EQ(CountRows(*conn, "TBL_OZEL_KOD_DESCRIPTION"), 0);
    EXPECT_TRUE(form->edtID->text().isEmpty());
}

TEST_P(OzelKodBaslik, TheRegistryOpensBothForms) {
    // OpenForm is given only a name and no connection, so the module's own connection is pointed
    // at the test database first.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterStockForms();
    for (const char *name : {"frmOzelKodDescriptionStokTanim", "frmOzelKodDescriptionCariTanim"}) {
        SCOPED_TRACE(name);
        QPointer<QWidget> opened = FormRegistry().OpenForm(name);
        auto *form = qobject_cast<TfrmOzelKodDescriptionTanim *>(opened.data());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(name));
        // The form goes before the module's connection is closed below; the QPointer would be null
        // had it already deleted itself.
        delete opened.data();
    }
    module.connDB->Close();
}

// Runs each test once per backend and puts the backend's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, OzelKodBaslik, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
