/*
 * Tests the department card, together with the VAT list that fills its rate and the department
 * list that other cards choose from. The shared card fixture supplies database, user and rights;
 * this one adds two VAT rates for the departments to refer to. A rate lives in two controls, a
 * hidden ID that is saved and a percentage that is only shown, and several tests set the two apart
 * on purpose. Whether the account codes are required depends on the MUHASEBE setting, so tests
 * that touch them set it first.
 */
#include "stock/codes/DepartmanTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/StockForms.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/KDVTanim.h"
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
#include <functional>
#include <gtest/gtest.h>
#include <memory>
namespace {

class DepartmanTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmDepartmanTanim"; }
    void SetUp() override {
        // Runs first, since it opens the connection that the inserts below use.
        CardFixture::SetUp();
        // The order matters to the VAT list test, which takes the second row and expects the 8
        // percent rate.
        kdv18 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 18}, {"@ACIKLAMA", "GENEL"}});
        kdv8 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 8}, {"@ACIKLAMA", "İNDİRİMLİ"}});
    }
    TfrmDepartmanTanim *NewForm() { return new TfrmDepartmanTanim(nullptr, conn.get()); }
    qint64 AddDept(int ADeptNo, qint64 AKdvID, const QString &AAciklama) {
        // Leaves out the code and both account codes, so such a department can be saved again from
        // the card only while the books are not kept here.
        return CallProc(*conn, "SP_KDV_DEPARTMAN_INSERT;1",
                        {{"@DEPTNO", ADeptNo}, {"@KDVID", AKdvID}, {"@ACIKLAMA", AAciklama}});
    }
    // Fills a new department that passes every check.
    void FillNew(TfrmDepartmanTanim &AForm) {
        // New comes first because it empties the card; called later it would wipe the values set
        // below.
        AForm.btnNew->click();
        AForm.edtDeptNo->setValue(5);
        AForm.edtAciklama->setText("MANAV");
        // The ID and the percentage are set together, as a choice from the VAT list would do.
        AForm.edtKDVID->setText(QString::number(kdv8));
        AForm.edtKDV->setText("8");
        AForm.edtMuhasebeKoduPos->setText("600.05");
        AForm.edtMuhasebeKoduPosIade->setText("610.05");
    }
    // The order of the columns is the order of the parts in the text Row() returns, so the
    // expected strings below depend on it.
    const QStringList kColumns{"DEPTNO",   "KDVID",           "KOD",
                               "ACIKLAMA", "MUHASEBEKODUPOS", "MUHASEBEKODUPOSIADE"};
    qint64 kdv18 = 0;
    qint64 kdv8 = 0;
};

TEST_P(DepartmanTanim, TheCardShowsTheDepartmentWithItsRate) {
    AddDept(3, kdv8, "EKMEK");
    const qint64 last = AddDept(7, kdv18, "ŞARKÜTERİ");
    THolder<TfrmDepartmanTanim> form(NewForm());
    EXPECT_EQ(form->objectName(), QStringLiteral("frmDepartmanTanim"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Departman Tanımları [ Kayıt Sayısı : 2 ]"));
    EXPECT_EQ(form->edtID->text().toLongLong(), last);
    EXPECT_EQ(form->edtDeptNo->value(), 7);
    EXPECT_EQ(form->edtKDVID->text().toLongLong(), kdv18);
    EXPECT_EQ(form->edtKDV->text().toDouble(), 18.0) << "joined from the rate";
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("ŞARKÜTERİ"));
    // isVisibleTo tells whether the field would show once the card does. isVisible would be false
    // for every control here, because the card itself is never shown.
    EXPECT_FALSE(form->edtKDVID->isVisibleTo(form.Form));
    EXPECT_EQ(form->edtDeptNo->minimum(), 1);
    EXPECT_EQ(form->edtDeptNo->maximum(), 99);
    EXPECT_EQ(form->grdList->VisibleFields(),
              QStringList(
                  {"DEPTNO", "KDV", "KOD", "ACIKLAMA", "MUHASEBEKODUPOS", "MUHASEBEKODUPOSIADE"}));

    form->btnNew->click();
    EXPECT_EQ(form->edtDeptNo->value(), 1) << "a new department starts at 1";
    EXPECT_TRUE(form->edtKDVID->text().isEmpty());
    EXPECT_TRUE(form->edtKDV->text().isEmpty());
    EXPECT_TRUE(form->edtAciklama->text().isEmpty());
    EXPECT_TRUE(form->edtMuhasebeKoduPos->text().isEmpty());
}

TEST_P(DepartmanTanim, TheChecksRunInTheirOrder) {
    // With the books kept here the account codes are required, and without that the last two cases
    // would not be refused.
    SetMuhasebe("1");
    THolder<TfrmDepartmanTanim> form(NewForm());
    // Each case but the last spoils two fields and expects the message of the earlier check. With
    // both the description and the rate missing, for example, only the description is reported.
    struct Case {
        std::function<void(TfrmDepartmanTanim &)> Spoil;
        const char *Message;
    } cases[] = {
        {[](TfrmDepartmanTanim &f) {
             f.edtAciklama->setText(" ");
             f.edtKDVID->clear();
         },
         "Açıklama Bilgisi Boş Geçilemez.!"},
        {[](TfrmDepartmanTanim &f) {
             f.edtKDVID->clear();
             f.edtMuhasebeKoduPos->clear();
         },
         "KDV Bilgisi Boş Geçilemez.!"},
        {[](TfrmDepartmanTanim &f) {
             // Spaces alone count as an empty account code.
             f.edtMuhasebeKoduPos->setText("  ");
             f.edtMuhasebeKoduPosIade->clear();
         },
         "Pos Muhasebe Kodu Boş Geçilemez.!"},
        {[](TfrmDepartmanTanim &f) { f.edtMuhasebeKoduPosIade->clear(); },
         "Pos İade Muhasebe Kodu Boş Geçilemez.!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Message);
        // Starts every case from a complete new department, so nothing spoiled in the case before
        // is left over.
        FillNew(*form.Form);
        c.Spoil(*form.Form);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
    }
    // No refused attempt may leave a row or an open transaction behind.
    EXPECT_EQ(CountRows(*conn, "TBL_KDV_DEPARTMAN"), 0);
    EXPECT_FALSE(conn->InTransaction());
}

// Typing a percentage is not choosing a rate: a new department stays without
// one, a loaded one keeps its former rate.
TEST_P(DepartmanTanim, ATypedPercentageChangesNoRate) {
    // The department added below has no account codes, so they must not be required, or its save
    // would be refused for another reason.
    SetMuhasebe("0");
    const qint64 id = AddDept(4, kdv18, "KASAP");
    THolder<TfrmDepartmanTanim> form(NewForm());
    form->btnNew->click();
    form->edtAciklama->setText("MANAV");
    // Fills only the visible percentage. The hidden ID stays empty after New, and that is what the
    // check looks at.
    form->edtKDV->setText("8");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("KDV Bilgisi Boş Geçilemez.!"));

    form->FindID(QString::number(id));
    form->edtKDV->setText("8");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The card showed 8 when it was saved, yet the 18 percent rate is stored, because its ID was
    // never touched.
    EXPECT_EQ(Row("TBL_KDV_DEPARTMAN", id, {"KDVID"}), QString::number(kdv18));
}

// Saved without books, a department may lack its codes; once the books are kept
// here its next save asks for them. Every field lands in its own column.
TEST_P(DepartmanTanim, CodesBecomeRequiredWhenTheBooksAreKeptHere) {
    SetMuhasebe("0");
    THolder<TfrmDepartmanTanim> form(NewForm());
    FillNew(*form.Form);
    form->edtKod->setText("M1");
    form->edtMuhasebeKoduPos->clear();
    form->edtMuhasebeKoduPosIade->clear();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The ID is filled after the save because the card stays on the stored row. The changes
    // further down therefore update this department and add no second one.
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // The text ends in two empty parts: the missing account codes are stored as empty strings, as
    // NULL would read "<null>".
    EXPECT_EQ(Row("TBL_KDV_DEPARTMAN", id, kColumns), QStringLiteral("5|%1|M1|MANAV||").arg(kdv8));
    EXPECT_EQ(form->edtKDV->text().toDouble(), 8.0);

    // Switched while the card is open; the next save already follows the new value, so the card
    // does not keep the one it started with.
    SetMuhasebe("1");
    form->edtAciklama->setText("MANAV 2");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("Pos Muhasebe Kodu Boş Geçilemez.!"));
    form->edtMuhasebeKoduPos->setText("600.05");
    form->edtMuhasebeKoduPosIade->setText("610.05");
    // The highest number the field allows, which covers the upper end of the range in a real save.
    form->edtDeptNo->setValue(99);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(form->edtID->text().toLongLong(), id);
    EXPECT_EQ(Row("TBL_KDV_DEPARTMAN", id, kColumns),
              QStringLiteral("99|%1|M1|MANAV 2|600.05|610.05").arg(kdv8));
}

TEST_P(DepartmanTanim, ADatabaseFailureRollsBackAndNamesTheDepartments) {
    THolder<TfrmDepartmanTanim> form(NewForm());
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Copied by value, so the real definition can be registered again after the failing one.
    const TProcDef saved = *cat.Find("SP_KDV_DEPARTMAN_INSERT");
    TProcDef failing = saved;
    failing.Body = [](TProcContext &ctx) {
        // Leaves a half-done row behind before raising, so the empty table below can only come
        // from a rollback.
        ctx.Conn.Exec("INSERT INTO TBL_KDV_DEPARTMAN (DEPTNO, KDVID) VALUES (9, 1)").finish();
        ctx.Raise("numara kullanımda");
    };
    cat.Register(failing);
    // A complete department passes the card's own checks, so the save gets as far as the failing
    // procedure.
    FillNew(*form.Form);
    const bool ok = form->btnSaveClick();
    // Put back before the checks, because the catalogue is shared with the tests that follow.
    cat.Register(saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Departman Kaydedilemedi.!\r\nHata : numara kullanımda"));
    EXPECT_EQ(CountRows(*conn, "TBL_KDV_DEPARTMAN"), 0);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("MANAV"));
    EXPECT_FALSE(conn->InTransaction());
}

// The VAT list fills the card's hidden rate ID and its percentage.
TEST_P(DepartmanTanim, TheVatListFillsTheRateOfTheCard) {
    THolder<TfrmDepartmanTanim> form(NewForm());
    form->btnNew->click();
    TfrmlstKDV list(nullptr, conn.get());
    list.EnsureCreated();
    // Connects the list directly to the card's two controls, so Confirm fills the hidden ID and
    // the percentage in one step.
    list.SetParameters(form->edtKDVID, "ID", form->edtKDV, "KDV");
    ASSERT_EQ(list.grdList->RowCount(), 2);
    // Row 1 is the second rate created in SetUp, the one of 8 percent.
    list.grdList->FocusRow(1, true);
    list.Confirm();
    EXPECT_EQ(form->edtKDVID->text().toLongLong(), kdv8);
    EXPECT_EQ(form->edtKDV->text().toDouble(), 8.0);
}

// Other cards pick a department by its number: DEPTNO is both value and text.
TEST_P(DepartmanTanim, TheDepartmentListHandsOverTheNumber) {
    AddDept(12, kdv18, "KASAP");
    AddDept(34, kdv8, "MANAV");
    TfrmlstDepartman list(nullptr, conn.get());
    list.EnsureCreated();
    EXPECT_EQ(list.objectName(), QStringLiteral("frmlstDepartman"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Departman Listesi"));
    EXPECT_EQ(list.grdList->VisibleFields(), QStringList({"DEPTNO", "KDV", "ACIKLAMA"}));
    EXPECT_EQ(list.grdList->Model()
                  ->headerData(list.grdList->ColumnOfField("DEPTNO"), Qt::Horizontal)
                  .toString(),
              QStringLiteral("Departman No"));
    ASSERT_EQ(list.grdList->RowCount(), 2);
    QLineEdit edtValue;
    QLineEdit edtText;
    // The same field goes to both edits, so both must read 34, the number of the second
    // department, and not its ID.
    list.SetParameters(&edtValue, "DEPTNO", &edtText, "DEPTNO");
    list.grdList->FocusRow(1, true);
    list.Confirm();
    EXPECT_EQ(edtValue.text(), QStringLiteral("34"));
    EXPECT_EQ(edtText.text(), QStringLiteral("34"));
}

TEST_P(DepartmanTanim, TheRegistryOpensTheCard) {
    AddDept(12, kdv18, "KASAP");
    // The registry builds the card on the module's connection, which therefore has to point at
    // this test's database and be open before OpenForm.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterStockForms();
    QPointer<QWidget> opened = FormRegistry().OpenForm("frmDepartmanTanim");
    auto *form = qobject_cast<TfrmDepartmanTanim *>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtDeptNo->value(), 12);
    // The card is deleted before its connection is closed, and the connection is closed while the
    // database still exists, since the module is destroyed after it.
    delete opened.data();
    module.connDB->Close();
}

// Repeats every test for each backend, with the backend's name as part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, DepartmanTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
