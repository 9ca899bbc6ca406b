// The document router opens the cheque and note vouchers at their ID and the
// receipts through the receipt row a movement names.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/forms/FormRouter.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/DateEdit.h"
#include "finance/FinanceForms.h"
#include "finance/cheques/EvrakFisKayit.h"
#include "finance/cheques/EvrakRapor.h"
#include "finance/cheques/MakbuzKayit.h"
#include "tests/finance/EvrakFormFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <algorithm>

namespace {
// Runs on the voucher fixture with a second connection opened for the module, and user 1 holding
// every right on the six voucher and receipt forms. The tests create documents through stored
// data, open a form by router or report menu, then fetch the instance from the form registry by
// name and read its ID box. These instances outlive the call that opened them, so TearDown has to
// delete them itself.
class EvrakRouter : public EvrakFormDb {
protected:
    void SetUp() override {
        EvrakFormDb::SetUp();
        // The module's connection goes to the fixture's own database, so forms find the documents
        // written through conn. Its session user 1 is the same 1 the grants below are given to;
        // the two have to change together.
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = 1;
        // Answers "visible" for whatever name is asked. TearDown puts an empty callback back, so
        // this answer does not reach later tests.
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        SetFormHost(nullptr);
        RegisterFinanceForms();
        for (const char *name :
             {"frmCekFisKayitMusteri", "frmCekFisKayitFirma", "frmSenetFisKayitGiris",
              "frmSenetFisKayitCikis", "frmCekMakbuzKayit", "frmSenetMakbuzKayit"})
            GrantEveryRight(*conn, 1,
                            int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}})));
    }
    void TearDown() override {
        // A form the test never opened gives null here, and deleting null does nothing.
        for (const char *name :
             {"frmCekFisKayitMusteri", "frmCekFisKayitFirma", "frmSenetFisKayitGiris",
              "frmSenetFisKayitCikis", "frmCekMakbuzKayit", "frmSenetMakbuzKayit"})
            delete FormRegistry().Instance(QLatin1String(name));
        // Objects released with deleteLater wait for an event loop, which the test does not run.
        // Sending the deferred deletes by hand destroys them before the base fixture's own
        // teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFormActionVisibility({});
        EvrakFormDb::TearDown();
    }
    // Gives null both when no form of that name is open and when the open one is of another class,
    // so one null check covers both.
    template <typename TForm> TForm *Shown(const char *AName) {
        return qobject_cast<TForm *>(FormRegistry().Instance(QLatin1String(AName)));
    }
};

// A voucher is opened by its own ID, a receipt by the ID of one of its lines. In both cases the
// form's ID box must show the document itself.
TEST_P(EvrakRouter, VouchersAndReceiptsOpenAtTheirDocument) {
    struct TCase {
        const TEvrakFamily *Family;
        int Tip;
        const char *Form;
    } cases[] = {{&CekFamily(), 21, "frmCekFisKayitMusteri"},
                 {&CekFamily(), 22, "frmCekFisKayitFirma"},
                 {&SenetFamily(), 60, "frmSenetFisKayitGiris"},
                 {&SenetFamily(), 61, "frmSenetFisKayitCikis"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Form);
        std::vector<qint64> lines;
        // Type 22, the own cheques, is the one case given a bank; the others pass 0.
        const qint64 fis =
            EvrakDb::Voucher(*c.Family, c.Tip, cari1, QStringLiteral("R%1").arg(c.Tip), {"10"},
                             &lines, c.Tip == 22 ? banka1 : 0);
        ASSERT_TRUE(OpenDocumentForm(QString::number(c.Tip), QString::number(fis)));
        auto *form = Shown<TfrmEvrakFisKayit>(c.Form);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->edtID->text(), QString::number(fis));
        // Voucher numbers its lines by adding the position to the stem: type 21 gives stem "R21",
        // so its single line is "R211".
        EXPECT_EQ(form->grdMain->Cells(form->colNumara, 1),
                  QStringLiteral("R%1").arg(c.Tip) + QLatin1Char('1'));
    }
    std::vector<qint64> cek, senet;
    EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("C"), {"10"}, &cek);
    EvrakDb::Voucher(SenetFamily(), 60, cari1, QStringLiteral("S"), {"10"}, &senet);
    // Takes 4 of the cheque's 10 into kasa1, under receipt type 10.
    const qint64 cekMakbuz =
        Makbuz(CekFamily(), 10, {0, kasa1, 0}, {{cek[0], "4"}}, QStringLiteral("MC"));
    const qint64 senetMakbuz =
        Makbuz(SenetFamily(), 4, {0, 0, banka1}, {{senet[0], "0"}}, QStringLiteral("MS"));
    // Looks up the line of the receipt by its BELGEID. Each receipt here has one line, so the
    // first value is that line.
    const auto row = [&](const TEvrakFamily &AF, qint64 AMakbuz) {
        return Column(
                   QStringLiteral("SELECT ID FROM %1 WHERE BELGEID = ?").arg(AF.MakbuzLineTable()),
                   {AMakbuz})
            .value(0);
    };
    ASSERT_TRUE(OpenDocumentForm(QStringLiteral("55"), row(CekFamily(), cekMakbuz)));
    ASSERT_NE(Shown<TfrmCekMakbuzKayit>("frmCekMakbuzKayit"), nullptr);
    EXPECT_EQ(Shown<TfrmCekMakbuzKayit>("frmCekMakbuzKayit")->edtID->text(),
              QString::number(cekMakbuz));
    // The receipt form's box index equals the receipt type, 10 for 10. The cheque report's
    // position box is shifted by one instead, as its index 0 means all positions.
    EXPECT_EQ(Shown<TfrmCekMakbuzKayit>("frmCekMakbuzKayit")->cbxIslemTipi->currentIndex(), 10);
    ASSERT_TRUE(OpenDocumentForm(QStringLiteral("65"), row(SenetFamily(), senetMakbuz)));
    ASSERT_NE(Shown<TfrmSenetMakbuzKayit>("frmSenetMakbuzKayit"), nullptr);
    EXPECT_EQ(Shown<TfrmSenetMakbuzKayit>("frmSenetMakbuzKayit")->edtID->text(),
              QString::number(senetMakbuz));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// The menu's actions of the cheques and notes open their forms.
TEST_P(EvrakRouter, TheActionsOpenTheirForms) {
    QObject owner;
    const QList<TKemviraAction *> actions = CreateActionList(&owner, conn.get());
    for (const char *name :
         {"actCekFisKayitMusteri", "actCekFisKayitFirma", "actCekMakbuzKayit", "actCekRapor",
          "actCekOdenmeyenRapor", "actSenetFisKayitGiris", "actSenetFisKayitCikis",
          "actSenetMakbuzKayit", "actSenetRapor", "actSenetOdenmeyenRapor"}) {
        SCOPED_TRACE(name);
        const auto found = std::find_if(actions.begin(), actions.end(), [&](TKemviraAction *a) {
            return a->objectName() == QLatin1String(name);
        });
        // Has to be a fatal check, since the lines below dereference the iterator.
        ASSERT_NE(found, actions.end());
        EXPECT_TRUE((*found)->CanOpen());
        // No form is built here: it is enough that the action's form name is one the registry has
        // a factory for, which catches a name spelled differently on the two sides.
        EXPECT_TRUE(FormRegistry().HasFactory((*found)->FormName()));
    }
}

// "Evrak Kaydı" in the reports opens the focused row's voucher in the form
// of the kind the report ran on.
TEST_P(EvrakRouter, TheReportsOpenTheFocusedRowsVoucher) {
    const qint64 cekFis =
        EvrakDb::Voucher(CekFamily(), 22, cari1, QStringLiteral("K"), {"10"}, nullptr, banka1);
    const qint64 senetFis = EvrakDb::Voucher(SenetFamily(), 60, cari1, QStringLiteral("N"), {"10"});
    TfrmCekRapor cek(nullptr, conn.get());
    TfrmSenetOdenmeyenRapor senet(nullptr, conn.get());
    // Index 1 switches the cheque report to type 22. The note report stays on its first kind, type
    // 60, so the two cases cover a changed and an unchanged choice.
    cek.cbxCekTuru->setCurrentIndex(1);
    const struct {
        TfrmEvrakRapor *Report;
        const char *Form;
        qint64 Fis;
    } cases[] = {{&cek, "frmCekFisKayitFirma", cekFis},
                 {&senet, "frmSenetFisKayitGiris", senetFis}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Form);
        c.Report->chkTumu->setChecked(true);
        // Fixed dates replace the boxes' defaults, which follow the current date and would make
        // the result depend on the day of the run.
        c.Report->edtIlkTarih->SetDate(QDate(2026, 1, 1));
        c.Report->edtSonTarih->SetDate(QDate(2026, 12, 31));
        // A report may come without due date boxes. The first box stands for the pair, so both are
        // set or neither.
        if (c.Report->edtIlkVade) {
            c.Report->edtIlkVade->SetDate(QDate(2026, 1, 1));
            c.Report->edtSonVade->SetDate(QDate(2026, 12, 31));
        }
        ASSERT_TRUE(c.Report->btnRaporClick());
        // One voucher line lies within the criteria, so row 0 focused below is certain to be the
        // voucher looked for.
        ASSERT_EQ(c.Report->grdListDBTableView1->RowCount(), 1);
        c.Report->grdListDBTableView1->FocusRow(0);
        c.Report->mnuEvrakKaydiClick();
        auto *form = Shown<TfrmEvrakFisKayit>(c.Form);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->edtID->text(), QString::number(c.Fis));
    }
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, EvrakRouter, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
