/*
 * Tests the VAT rate card and the VAT pick list against a real test database, once per backend.
 * Most tests put rows in through stored procedures, open the card on the fixture's connection,
 * drive its edits and buttons as a user would, and then read the table back or check the last
 * scripted prompt. Settings, permissions and prompts come from the shared card fixture. Two tests
 * replace a process-wide entry, a catalogue procedure and an account picker hook, and must put the
 * old one back before they end.
 */
#include "stock/codes/KDVTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "stock/StockForms.h"
#include "stock/codes/CodeLists.h"
#include "stock/db/StockDatabase.h"
#include "tests/stock/CardFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The order is that of the grid's code columns and must stay in step with Codes(), because tests
// compare a row read in this order with values typed in that order.
const QStringList kCodes{"MUHASEBEKODUALIS",         "MUHASEBEKODUSATIS",
                         "MUHASEBEKODUPOS",          "MUHASEBEKODUALISIADE",
                         "MUHASEBEKODUSATISIADE",    "MUHASEBEKODUPOSIADE",
                         "MUHASEBEKODUTEVKIFATALIS", "MUHASEBEKODUTEVKIFATSATIS"};

// Adds to the card fixture what is particular to this card: its form name, a way to open it on the
// test connection, a quick rate insert and helpers that treat the eight code edits as one list.
class KDVTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmKDVTanim"; }
    TfrmKDVTanim *NewForm() { return new TfrmKDVTanim(nullptr, conn.get()); }
    // Goes through the insert procedure with just the rate and description, so the account codes
    // stay unset. The result is used as the new row's ID.
    qint64 AddRate(int AKdv, const QString &AAciklama) {
        return CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", AKdv}, {"@ACIKLAMA", AAciklama}});
    }
    // The eight code edits, in the order of the table's columns.
    static std::vector<QLineEdit *> Codes(TfrmKDVTanim &AForm) {
        // Entry n here belongs to entry n of kCodes. Swapping two edits would make the column test
        // fail although the card is right.
        return {AForm.edtMuhasebeKoduAlis,         AForm.edtMuhasebeKoduSatis,
                AForm.edtMuhasebeKoduPos,          AForm.edtMuhasebeKoduAlisIade,
                AForm.edtMuhasebeKoduSatisIade,    AForm.edtMuhasebeKoduPosIade,
                AForm.edtMuhasebeKoduTevkifatAlis, AForm.edtMuhasebeKoduTevkifatSatis};
    }
    static void FillCodes(TfrmKDVTanim &AForm) {
        int n = 0;
        // The counter is raised before use, so the edits get 391.01 to 391.08. All values differ,
        // which makes a code stored in a wrong column show up.
        for (QLineEdit *edit : Codes(AForm))
            edit->setText(QStringLiteral("391.0%1").arg(++n));
    }
};

TEST_P(KDVTanim, TheCardShowsTheRatesAndTheirCodes) {
    AddRate(8, "İNDİRİMLİ");
    const qint64 last = AddRate(18, "GENEL");
    // AddRate passes no codes, so one is written directly. Setting a single column lets the test
    // see that its edit is filled while the plain Pos edit stays empty.
    conn->Exec("UPDATE TBL_KDV_MAIN SET MUHASEBEKODUPOSIADE = '391.99' WHERE ID = ?", {last})
        .finish();
    THolder<TfrmKDVTanim> form(NewForm());
    EXPECT_EQ(form->objectName(), QStringLiteral("frmKDVTanim"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("KDV Tanımları [ Kayıt Sayısı : 2 ]"));
    // The card opens on the row added last, not on the first one.
    EXPECT_EQ(form->edtID->text().toLongLong(), last);
    EXPECT_EQ(form->edtKDV->value(), 18);
    EXPECT_EQ(form->edtKDV->minimum(), 0);
    EXPECT_EQ(form->edtKDV->maximum(), 99);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("GENEL"));
    EXPECT_EQ(form->edtMuhasebeKoduPosIade->text(), QStringLiteral("391.99"));
    EXPECT_TRUE(form->edtMuhasebeKoduPos->text().isEmpty());
    EXPECT_FALSE(form->btnSearch->isEnabled());
    EXPECT_EQ(form->grdList->VisibleFields(), QStringList({"KDV", "ACIKLAMA"}) + kCodes);
    const QStringList headings{"KDV Miktarı",         "Açıklama",          "Alış Muh.Kodu",
                               "Satış Muh.Kodu",      "Pos Muh.Kodu",      "Alış İade Muh.Kodu",
                               "Satış İade Muh.Kodu", "Pos İade Muh.Kodu", "Tevk.Alış Muh.Kodu",
                               "Tevk.Satış Muh.Kodu"};
    const QStringList fields = form->grdList->VisibleFields();
    // Both lengths bound the loop, so a wrong field list is reported by the check above instead of
    // running past the end here. The model column is looked up by field name rather than taken
    // from the visible position.
    for (int i = 0; i < fields.size() && i < headings.size(); ++i)
        EXPECT_EQ(form->grdList->Model()
                      ->headerData(form->grdList->ColumnOfField(fields[i]), Qt::Horizontal)
                      .toString(),
                  headings[i]);

    // A new record must clear what the row with rate 18 had put in the edits, including the one
    // filled code.
    form->btnNew->click();
    EXPECT_EQ(form->edtKDV->value(), 0);
    EXPECT_TRUE(form->edtAciklama->text().isEmpty());
    for (QLineEdit *edit : Codes(*form.Form))
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
}

// Without the company's own books a rate needs only its description; a rate of
// 0 is a valid row and the blank codes go in as empty text.
TEST_P(KDVTanim, WithoutBooksAZeroRateWithNoCodesIsSaved) {
    SetMuhasebe("0");
    THolder<TfrmKDVTanim> form(NewForm());
    form->btnNew->click();
    // Spaces alone count as an empty description. The rate is left untouched at 0 and draws no
    // complaint.
    form->edtAciklama->setText("   ");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("Açıklama Bilgisi Boş Geçilemez.!"));
    EXPECT_EQ(CountRows(*conn, "TBL_KDV_MAIN"), 0);

    form->edtAciklama->setText("İSTİSNA");
    // The counter is cumulative, so the save is judged by the difference: a successful one shows
    // exactly one alert.
    const int alerts = Alerts();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Alerts(), alerts + 1);
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // The row reads as its fields joined by a bar. Ten fields give nine bars: one between 0 and
    // İSTİSNA, then eight more, each followed by an empty code.
    EXPECT_EQ(Row("TBL_KDV_MAIN", id, QStringList{"KDV", "ACIKLAMA"} + kCodes),
              QStringLiteral("0|İSTİSNA") + QStringLiteral("|").repeated(8))
        << "blank codes are empty text";
}

// With the books kept here every code is asked for, in the card's own order;
// the first missing one names itself and nothing is written.
TEST_P(KDVTanim, WithBooksEachMissingCodeIsNamedInItsOrder) {
    SetMuhasebe("1");
    THolder<TfrmKDVTanim> form(NewForm());
    // Blank points to the one edit to leave empty, and null means that no code is filled at all.
    // The cases follow the card's order of asking, which differs from the column order: Alış İade
    // comes second here but fourth in kCodes.
    struct Case {
        TMuhasebeKoduEdit *TfrmKDVTanim::*Blank;
        const char *Message;
    } cases[] = {
        {nullptr, "Alış Muhasebe Kodu Boş Geçilemez.!"}, // all blank: the first in order
        {&TfrmKDVTanim::edtMuhasebeKoduAlis, "Alış Muhasebe Kodu Boş Geçilemez.!"},
        {&TfrmKDVTanim::edtMuhasebeKoduAlisIade, "Alış İade Muhasebe Kodu Boş Geçilemez.!"},
        {&TfrmKDVTanim::edtMuhasebeKoduPos, "Pos Muhasebe Kodu Boş Geçilemez.!"},
        {&TfrmKDVTanim::edtMuhasebeKoduPosIade, "Pos İade Muhasebe Kodu Boş Geçilemez.!"},
        {&TfrmKDVTanim::edtMuhasebeKoduSatis, "Satış Muhasebe Kodu Boş Geçilemez.!"},
        {&TfrmKDVTanim::edtMuhasebeKoduSatisIade, "Satış İade Muhasebe Kodu Boş Geçilemez.!"},
        {&TfrmKDVTanim::edtMuhasebeKoduTevkifatAlis, "Tevkifat Alış Muhasebe Kodu Boş Geçilemez.!"},
        {&TfrmKDVTanim::edtMuhasebeKoduTevkifatSatis,
         "Tevkifat Satış Muhasebe Kodu Boş Geçilemez.!"},
    };
    // The same form serves all nine cases, so each round starts with New and sets the rate and
    // description again. That leaves the codes as the sole reason for a refusal.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Message);
        form->btnNew->click();
        form->edtKDV->setValue(18);
        form->edtAciklama->setText("GENEL");
        // Without a Blank the codes stay as New left them, empty. Otherwise all eight are filled
        // first and one is overwritten with spaces, which must count as missing too.
        if (c.Blank) {
            FillCodes(*form.Form);
            (form.Form->*c.Blank)->setText("  ");
        }
        // Dropping earlier prompts makes the count below cover this save alone. The size is
        // asserted before the first call is read, since an empty list has no element 0.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
    }
    // Checked once after all nine refusals: no row was written and no transaction was left open.
    EXPECT_EQ(CountRows(*conn, "TBL_KDV_MAIN"), 0);
    EXPECT_FALSE(conn->InTransaction());
}

// Each field lands in its own column, on insert and on update.
TEST_P(KDVTanim, EachCodeIsStoredInItsOwnColumn) {
    SetMuhasebe("1");
    const qint64 other = AddRate(8, "İNDİRİMLİ");
    THolder<TfrmKDVTanim> form(NewForm());
    form->btnNew->click();
    form->edtKDV->setValue(20);
    form->edtAciklama->setText("GENEL");
    FillCodes(*form.Form);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_NE(id, other);
    const QString expected =
        QStringLiteral("20|GENEL|391.01|391.02|391.03|391.04|391.05|391.06|391.07|391.08");
    EXPECT_EQ(Row("TBL_KDV_MAIN", id, QStringList{"KDV", "ACIKLAMA"} + kCodes), expected);

    // Moves the card to the older row, so the next save is an update and not a second insert.
    form->FindID(QString::number(other));
    EXPECT_EQ(form->edtKDV->value(), 8);
    form->edtKDV->setValue(10);
    FillCodes(*form.Form);
    // One code departs from the FillCodes pattern, so the changed row cannot be mistaken for the
    // inserted one: its second code is 600.10 instead of 391.02.
    form->edtMuhasebeKoduSatis->setText("600.10");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(form->edtID->text().toLongLong(), other) << "back on the changed row";
    EXPECT_EQ(
        Row("TBL_KDV_MAIN", other, QStringList{"KDV", "ACIKLAMA"} + kCodes),
        QStringLiteral("10|İNDİRİMLİ|391.01|600.10|391.03|391.04|391.05|391.06|391.07|391.08"));
    // The first saved row is read again to show that the update touched its own row and did not
    // spread to the other.
    EXPECT_EQ(Row("TBL_KDV_MAIN", id, QStringList{"KDV", "ACIKLAMA"} + kCodes), expected);
}

// Swaps the insert procedure for one that writes a row and then fails. The save must report the
// error text, keep what was typed and leave neither the half-done row nor an open transaction.
TEST_P(KDVTanim, ADatabaseFailureRollsBackAndNamesTheRates) {
    THolder<TfrmKDVTanim> form(NewForm());
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Held as a copy, so it does not depend on the catalogue entry that Register is about to
    // replace.
    const TProcDef saved = *cat.Find("SP_KDV_MAIN_INSERT");
    TProcDef failing = saved;
    failing.Body = [](TProcContext &ctx) {
        ctx.Conn.Exec("INSERT INTO TBL_KDV_MAIN (KDV, ACIKLAMA) VALUES (1, 'YARIM')").finish();
        ctx.Raise("tablo kilitli");
    };
    cat.Register(failing);
    form->btnNew->click();
    form->edtAciklama->setText("GENEL");
    // The result is kept and checked later, so the real procedure is back in the shared catalogue
    // before any check can fail.
    const bool ok = form->btnSaveClick();
    cat.Register(saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LastMessage(), QStringLiteral("KDV Kaydedilemedi.!\r\nHata : tablo kilitli"));
    EXPECT_EQ(CountRows(*conn, "TBL_KDV_MAIN"), 0);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("GENEL"));
    EXPECT_FALSE(conn->InTransaction());
}

// A code field is emptied whole by Delete or Backspace, and its button puts
// the chart-of-accounts choice in place of the text; a cancelled choice
// changes nothing.
// A rate that a stock still uses stays, and the card shows what uses it.
TEST_P(KDVTanim, ARateInUseIsNotDeletedAndTheCardSaysWhatUsesIt) {
    const qint64 rate = AddRate(18, "GENEL");
    // The stock refers to the rate through its retail VAT field. One such stock gives the "1 Stok
    // Kartı" in the message.
    CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
             {{"@STOKKODU", "S1"}, {"@STOKADI", "Stok 1"}, {"@PERAKENDEKDVID", rate}});
    THolder<TfrmKDVTanim> form(NewForm());
    ASSERT_EQ(form->edtID->text().toLongLong(), rate);
    // The answer is set before the click because Delete asks for confirmation while the click is
    // still being handled.
    prompt.Scripted().AnswerQuestion(true);
    form->btnDelete->click();
    EXPECT_EQ(LastMessage(), QStringLiteral("Kayıt Silinemedi.!\r\nHata : Kayıt Kullanımda Olduğu "
                                            "İçin Silinemez.!\r\nKullanıldığı Yerler : 1 Stok "
                                            "Kartı"));
    EXPECT_EQ(Row("TBL_KDV_MAIN", rate, {"KDV"}).toDouble(), 18);
    EXPECT_EQ(form->edtID->text().toLongLong(), rate);
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(KDVTanim, ACodeFieldIsEmptiedWholeOrFilledFromTheChart) {
    THolder<TfrmKDVTanim> form(NewForm());
    TMuhasebeKoduEdit *edit = form->edtMuhasebeKoduPos;
    // The cursor stands after 391, where a plain line edit would lose one character: the following
    // dot with Delete, the 1 before it with Backspace. An empty result therefore shows that the
    // field handles both keys itself.
    for (int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace)}) {
        edit->setText("391.01.001");
        edit->setCursorPosition(3);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        EXPECT_TRUE(edit->text().isEmpty()) << key;
    }
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(edit, &typed);
    EXPECT_EQ(edit->text(), QStringLiteral("7")) << "a code may be typed";

    // The hook is shared by the whole process, so the current function is kept and put back at the
    // end.
    const auto saved = Hooks().Ledger.PickAccountCode.Function();
    std::optional<QString> answer = QStringLiteral("391.02");
    // The lambda refers to the local answer, so changing that variable changes the next choice
    // without a new hook. For the same reason the hook must not outlive this test.
    Hooks().Ledger.PickAccountCode = [&answer](QWidget *) { return answer; };
    edit->Pick();
    EXPECT_EQ(edit->text(), QStringLiteral("391.02"));
    // An empty optional stands for a cancelled choice, and the code picked before must survive it.
    answer.reset();
    edit->Pick();
    EXPECT_EQ(edit->text(), QStringLiteral("391.02"));
    Hooks().Ledger.PickAccountCode = saved;
}

TEST_P(KDVTanim, TheVatListHandsTheChosenRateToTheCaller) {
    AddRate(8, "İNDİRİMLİ");
    const qint64 general = AddRate(18, "GENEL");
    TfrmlstKDV list(nullptr, conn.get());
    list.EnsureCreated();
    EXPECT_EQ(list.objectName(), QStringLiteral("frmlstKDV"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("KDV Listesi"));
    EXPECT_EQ(list.grdList->VisibleFields(), QStringList({"KDV", "ACIKLAMA"}));
    EXPECT_EQ(list.grdList->Model()
                  ->headerData(list.grdList->ColumnOfField("KDV"), Qt::Horizontal)
                  .toString(),
              QStringLiteral("KDV Miktarı"));
    ASSERT_EQ(list.grdList->RowCount(), 2);
    QLineEdit edtID;
    QLineEdit edtKDV;
    // Pairs each target edit with a list field: the ID goes to the first and the rate to the
    // second when the choice is confirmed.
    list.SetParameters(&edtID, "ID", &edtKDV, "KDV");
    // Rows count from 0, so this is the second row, the GENEL rate.
    list.grdList->FocusRow(1, true);
    list.Confirm();
    EXPECT_EQ(edtID.text().toLongLong(), general);
    // Compared as a number, so the check does not depend on how many decimals the list writes.
    EXPECT_EQ(edtKDV.text().toDouble(), 18.0);
}

TEST_P(KDVTanim, TheRegistryOpensTheCard) {
    AddRate(18, "GENEL");
    // The registry gets no connection from the test, so the module's own one is pointed at the
    // same test database and opened first.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterStockForms();
    QPointer<QWidget> opened = FormRegistry().OpenForm("frmKDVTanim");
    auto *form = qobject_cast<TfrmKDVTanim *>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("GENEL"));
    // The form goes before its connection is closed. The QPointer would be null had the form
    // already been destroyed, and deleting null does nothing.
    delete opened.data();
    module.connDB->Close();
}

// Runs the whole suite once per backend and puts the backend's name in the test name, so a failure
// tells which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, KDVTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
