// The cash and bank report forms: the balance footers, the multi-selection
// kept per report for the program run, the bulk transfer's checks in their
// order and its run from the panel, and the cash book through its design.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/print/PrintService.h"
#include "core/report/ReportDesign.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportRender.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "finance/FinanceForms.h"
#include "finance/money/ParaRapor.h"
#include "money/MoneyForms.h"
#include "tests/finance/ParaRaporFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/PreviewRecorder.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <algorithm>

namespace {
using K = TParaHesap;

// Runs the money report forms against the fixture's database without showing a window. A test
// writes movements, opens a form on the fixture's connection with April 2026 as its range, and
// calls the click handlers directly; it then reads the grid's model, the scripted prompt's
// messages or the tables. Answers to dialogs and questions have to be scripted before the click
// that asks for them. The selection lists live outside the forms, so a choice made in one form is
// found by the next one.
class KasaRaporForm : public ParaRaporDb {
protected:
    void SetUp() override {
        ParaRaporDb::SetUp();
        // SecimListesi hands out the stored list itself, so clear() empties it for the whole
        // program run. Without this a choice left by one test would let a later report run where a
        // refusal is expected.
        for (const char *kind : {"frmKasaRapor", "frmBankaRapor"})
            for (const char *key : {"KASA", "BANKA", "KASAVIRMAN"})
                TfrmCariRaporTanim::SecimListesi(QLatin1String(kind), QLatin1String(key)).clear();
    }
    void TearDown() override {
        // The forms hold the fixture's raw connection pointer, so they go before the base class
        // tears the database down. A form the test has already deleted reads as null here, and
        // deleting null does nothing.
        for (QPointer<QWidget> &form : forms)
            delete form.data();
        // Checked after the forms are gone, so a prompt raised while a form is being destroyed
        // counts as well.
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        ParaRaporDb::TearDown();
    }
    // The form has no parent, so the fixture owns it through the list and deletes it in TearDown.
    // The reference stays valid until then, unless the test deletes the form itself.
    template <typename TForm> TForm &Open() {
        auto *form = new TForm(nullptr, conn.get());
        forms.push_back(form);
        form->edtIlkTarih->SetDate({2026, 4, 1});
        form->edtSonTarih->SetDate({2026, 4, 30});
        return *form;
    }
    // Box 1 takes 1.000 in and pays 1.250 out, box 2 takes 100 in.
    void Fill() {
        // Type 12 brings money in and type 11 takes it out. Two of box 1's rows carry the cost
        // centre, 500 in and 1.250 out, so a run narrowed to it has a balance of -750; over all
        // four rows the balance is 1.000 - 1.250 + 100 = -150.
        Move(K::Kasa, kasa1, 12, {2026, 4, 2}, "500", "0");
        Move(K::Kasa, kasa1, 12, {2026, 4, 3}, "500", "0", masraf);
        Move(K::Kasa, kasa1, 11, {2026, 4, 4}, "0", "1250", masraf);
        Move(K::Kasa, kasa2, 12, {2026, 4, 4}, "100", "0");
    }
    // The text of a footer of the field, of the group of the code or of all.
    static QString FooterOf(const TReportGridModel *AModel, const QString &AField,
                            const QString &AGroup = QString()) {
        const int column = AModel->ColumnOfField(AField);
        if (AGroup.isEmpty())
            return AModel->FooterText(column);
        // A group is found by the text of its key, which for these reports is the box code, such
        // as K1.
        for (const int g : AModel->TopGroups())
            if (AModel->GroupKey(g).toString() == AGroup)
                return AModel->GroupFooterText(g, column);
        // A text no footer would show, so a missing group fails the comparison and names the
        // reason.
        return QStringLiteral("no group");
    }
    // Takes the codes in the model's row order, so a comparison checks the order of the rows along
    // with their number.
    static QStringList Codes(const TReportGridModel *AModel) {
        QStringList out;
        for (int r = 0; r < AModel->RowCount(); ++r)
            out << AModel->Value(r, QStringLiteral("KASAKODU")).toString();
        return out;
    }

    TPromptScope prompt;
    // QPointer turns null when its form is deleted, which is what lets a test close a form early
    // and open another.
    std::vector<QPointer<QWidget>> forms;
};

TEST_P(KasaRaporForm, EachBoxsBalanceIsItsDebitsLessItsCreditsAndTheCriteriaNarrowTheRows) {
    Fill();
    TfrmKasaRapor &form = Open<TfrmKasaRapor>();
    form.chkTumu->setChecked(true);
    ASSERT_TRUE(form.btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    // Taken once and read again after the later runs, so the test also relies on a new run
    // refilling this model and not replacing it.
    const TReportGridModel *model = form.grdListDBTableView1->Model();
    EXPECT_EQ(model->ActiveGroupFields(), QStringList{"KASAKODU"});
    EXPECT_EQ(FooterOf(model, "BORC", "K1"), "1.000,00");
    EXPECT_EQ(FooterOf(model, "ALACAK", "K1"), "1.250,00");
    EXPECT_EQ(FooterOf(model, "BAKIYE", "K1"), "-250,00");
    // The footer of the name column is a count: box 1 has three rows.
    EXPECT_EQ(FooterOf(model, "KASAADI", "K1"), "3");
    EXPECT_EQ(FooterOf(model, "BAKIYE", "K2"), "100,00");
    EXPECT_EQ(FooterOf(model, "BAKIYE"), "-150,00");
    EXPECT_EQ(form.fReportHeader, " [ 01.04.2026 - 30.04.2026 ]");

    // Type 1 leaves the incoming rows: two of box 1 and one of box 2, with the payment of 1.250
    // gone.
    form.SetIslemTipi(1); // "GİRİŞ"
    ASSERT_TRUE(form.btnRaporClick());
    EXPECT_EQ(Codes(model), QStringList({"K1", "K1", "K2"}));
    // Type 0 lifts the type criterion again, so that the cost centre alone narrows the next run.
    // Its two rows are an incoming 500 and an outgoing 1.250.
    form.SetIslemTipi(0);
    form.edtMasrafID->setText(QString::number(masraf));
    form.edtMasrafMerkezi->setText(QStringLiteral("GENEL"));
    ASSERT_TRUE(form.btnRaporClick());
    EXPECT_EQ(Codes(model), QStringList({"K1", "K1"}));
    EXPECT_EQ(FooterOf(model, "BAKIYE"), "-750,00");
}

TEST_P(KasaRaporForm, TheSelectionIsEmptiedBeforeItsListAndByTheAllBoxBeforeARun) {
    Fill();
    TfrmKasaRapor *form = &Open<TfrmKasaRapor>();
    EXPECT_EQ(form->btnSecim->objectName(), "btnKasaList");
    EXPECT_EQ(form->chkTumu->text(), "Tüm Kasalar");
    // A selection cancelled leaves none.
    TfrmCariRaporTanim::SecimListesi("frmKasaRapor", QStringLiteral("KASA")) =
        QString::number(kasa1);
    // The list already holds box 1 when the dialog opens. Cancelling must not bring it back, and
    // the refused run after it shows that it is gone.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    form->btnKasaListClick();
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Kasa Seçimi Yapılmamış.!"});
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    // Two boxes chosen, in the order of the choice; the list outlives the window.
    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        return ChooseRows(ADialog, QStringLiteral("KASAKODU"), {"K2", "K1"});
    });
    form->btnKasaListClick();
    // The stored text is the IDs joined by commas in the order they were picked, box 2 before box
    // 1, and not in ID order.
    EXPECT_EQ(TfrmCariRaporTanim::SecimListesi("frmKasaRapor", QStringLiteral("KASA")),
              QStringLiteral("%1,%2").arg(kasa2).arg(kasa1));
    // Closing the window and opening a new one shows that the list does not belong to the form:
    // the new form runs without a selection of its own and finds 3 + 1 = 4 rows.
    delete form;
    form = &Open<TfrmKasaRapor>();
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 4);
    form->chkTumu->setChecked(true);
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_TRUE(TfrmCariRaporTanim::SecimListesi("frmKasaRapor", QStringLiteral("KASA")).isEmpty());

    // The bank report keeps its own list and refusal.
    prompt.Scripted().ClearCalls();
    TfrmBankaRapor &banka = Open<TfrmBankaRapor>();
    EXPECT_EQ(banka.btnSecim->objectName(), "btnBankaList");
    EXPECT_FALSE(banka.btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Banka Seçimi Yapılmamış.!"});
    // A card collection of 80 and a release voucher that takes it up, which give the bank report
    // one ordinary row and one release row.
    const qint64 pos = KartTahsilat(banka1, {2026, 4, 5}, "80");
    const qint64 fis = Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_INSERT;1"),
                            {{QStringLiteral("@BELGEKODU"), QStringLiteral("PB1")},
                             {QStringLiteral("@BELGETARIHI"), Day(4, 6)},
                             {QStringLiteral("@BANKAID"), banka1}});
    Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_INSERT;1"),
         {{QStringLiteral("@BELGEID"), fis}, {QStringLiteral("@BANKAHAREKETID"), pos}});
    banka.chkTumu->setChecked(true);
    ASSERT_TRUE(banka.btnRaporClick());
    EXPECT_EQ(banka.grdListDBTableView1->RowCount(), 1);
    // Ticking the release box adds the second row. The balance footer then reads 80,00, so the
    // collected amount is not counted twice.
    banka.chkPosBloke->setChecked(true);
    ASSERT_TRUE(banka.btnRaporClick());
    EXPECT_EQ(banka.grdListDBTableView1->RowCount(), 2);
    EXPECT_EQ(FooterOf(banka.grdListDBTableView1->Model(), "BAKIYE"), "80,00");
}

TEST_P(KasaRaporForm, TheBulkTransfersChecksComeInTheirOrderWithTheirTexts) {
    // Boxes up to a two-digit ID, so that the text order is not the numbers'.
    std::vector<qint64> boxes{kasa1, kasa2};
    // Adds boxes until an ID has two digits. With IDs 1 to 10 the three boxes used below are 2, 3
    // and 10, which sort as text to 10, 2, 3. The third entry is read afterwards, so the loop has
    // to add at least one box.
    while (boxes.back() < 10)
        boxes.push_back(AddKasa(QStringLiteral("K%1").arg(boxes.size() + 1), tipNormal));
    const qint64 ten = boxes.back();
    for (const qint64 box : {kasa2, boxes[2], ten})
        Move(K::Kasa, box, 12, {2026, 4, 2}, "10", "0");
    QStringList ids{QString::number(kasa2), QString::number(boxes[2]), QString::number(ten)};
    std::sort(ids.begin(), ids.end());
    // Guards the test itself: if box 2 came first in both orders, the comparison of the list
    // further down could not tell text order from number order.
    ASSERT_NE(ids.front(), QString::number(kasa2)); // the text order differs

    TfrmKasaRapor &form = Open<TfrmKasaRapor>();
    // The cases share one form and build on each other. Each step clears the obstacle of the case
    // before it, so the next check in the handler is the one that refuses; reordering them would
    // change the messages.
    const struct {
        const char *Name;
        std::function<void()> Before;
        const char *Message;
    } cases[] = {
        {"no target", [] {}, "Lütfen Hedef Kasayı Belirtiniz.!"},
        {"no report", [&] { form.edtHedefKasaID->setText(QString::number(kasa1)); },
         "Lütfen Kasa Raporu Alınız"},
        {"the report's boxes, none",
         [&] {
             // No movement lies in January 2025, so the run succeeds with an empty report. That
             // gets past the check for a report and reaches the one for its rows.
             form.chkTumu->setChecked(true);
             form.edtIlkTarih->SetDate({2025, 1, 1});
             form.edtSonTarih->SetDate({2025, 1, 31});
             // A failed ASSERT leaves just this lambda, not the test, so the loop would go on to
             // the click.
             ASSERT_TRUE(form.btnRaporClick());
             form.chkTumKasalarVirman->setChecked(true);
         },
         "Raporda Hiç Veri Olmadığından Tüm Kasalara Ait Virman Yapılamaz.!"},
        {"no list", [&] { form.chkTumKasalarVirman->setChecked(false); },
         "Kasa Seçimi Yapılmamış.!"},
    };
    for (const auto &c : cases) {
        // Empties the recorded messages, so the comparison below proves that the handler stopped
        // at its first failed check with a single message.
        prompt.Scripted().ClearCalls();
        c.Before();
        form.btnVirmanSaveClick();
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Message)})
            << c.Name;
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning) << c.Name;
    }
    // The report's boxes, sorted as text, and then the question: No writes nothing.
    form.edtIlkTarih->SetDate({2026, 4, 1});
    form.edtSonTarih->SetDate({2026, 4, 30});
    // Back in April the report has rows for the three boxes, and the target is still box 1 from
    // the second case, so the checks pass and the question is reached.
    ASSERT_TRUE(form.btnRaporClick());
    form.chkTumKasalarVirman->setChecked(true);
    prompt.Scripted().ClearCalls();
    prompt.Scripted().AnswerQuestion(false);
    form.btnVirmanSaveClick();
    EXPECT_EQ(form.VirmanListesi(), ids.join(','));
    // A question is not recorded among the messages, so an empty list means that no check refused
    // and no completion was reported after the No.
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_VIRMAN_MAIN")), 0);
}

TEST_P(KasaRaporForm, ThePanelTakesTheReportsCriteriaAndTransfersTheDays) {
    Fill();
    const qint64 hedef = AddKasa("K3", tipNormal);
    // The transfer voucher takes its code from the automatic numbering of its form. Series VR,
    // starting code 1 and length 4 give the VR0001 expected below.
    const int formId =
        int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmVirmanFisKayit"}}));
    conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                              "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
               {formId, QStringLiteral("1"), QStringLiteral("VR"), QStringLiteral("1"), 4})
        .finish();
    TfrmKasaRapor &form = Open<TfrmKasaRapor>();
    // Nothing opens over an empty grid.
    form.opluVirmanKaydOluturma1Click();
    // The form is never shown, so isVisible would be false in any case; isVisibleTo asks whether
    // the panel would appear if the form did.
    EXPECT_FALSE(form.pnlVirman->isVisibleTo(&form));
    // Box 2 alone is chosen, so the panel has to open with the all-boxes tick off and take over
    // this one ID.
    TfrmCariRaporTanim::SecimListesi("frmKasaRapor", QStringLiteral("KASA")) =
        QString::number(kasa2);
    ASSERT_TRUE(form.btnRaporClick());
    form.opluVirmanKaydOluturma1Click();
    EXPECT_TRUE(form.pnlVirman->isVisibleTo(&form));
    EXPECT_FALSE(form.chkTumKasalarVirman->isChecked());
    EXPECT_EQ(form.edtIlkTarihVirman->Date(), QDate(2026, 4, 1));
    EXPECT_EQ(form.edtSonTarihVirman->Date(), QDate(2026, 4, 30));
    EXPECT_EQ(form.VirmanListesi(), QString::number(kasa2));
    // A first date after the last pulls the last one along.
    form.edtIlkTarihVirman->SetDate({2026, 5, 2});
    // Setting the date from code does not leave the field, so the exit handler is called by hand.
    // 2 May is later than 30 April, and the last date moves to 2 May.
    form.edtIlkTarihVirmanExit(form.edtIlkTarihVirman);
    EXPECT_EQ(form.edtSonTarihVirman->Date(), QDate(2026, 5, 2));
    // The range is put back because box 2's movement is on 4 April, which a range of 2 May alone
    // would miss.
    form.edtIlkTarihVirman->SetDate({2026, 4, 1});
    form.edtSonTarihVirman->SetDate({2026, 4, 30});
    form.edtHedefKasaID->setText(QString::number(hedef));
    prompt.Scripted().ClearCalls();
    prompt.Scripted().AnswerQuestion(true);
    form.btnVirmanSaveClick();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Virman Kaydı Tamamlandı."});
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);
    EXPECT_EQ(form.lblVirmanInfo->text(), "Virman Kaydı Tamamlandı.");
    // Box 2 has movements on one day, so one voucher is written. It moves the 100 to the target,
    // leaving 0 behind.
    EXPECT_EQ(Column(QStringLiteral("SELECT BELGEKODU FROM TBL_VIRMAN_MAIN ORDER BY ID")),
              QStringList{"VR0001"});
    ExpectBalance(K::Kasa, kasa2, "0");
    ExpectBalance(K::Kasa, hedef, "100");
    ExpectBalancesKept();
}

TEST_P(KasaRaporForm, TheCashBookIsPreviewedThroughItsDesignAndDesignedOverItsRows) {
    Fill();
    // Lies before the report's first day, so it does not appear as a row of its own but as the
    // opening carried row of 40.
    Move(K::Kasa, kasa1, 12, {2026, 3, 1}, "40", "0");
    TPreviewRecorder output;
    // While this scope lives, previews go to the recorder, where they can be counted and read.
    TReportOutputScope scope(output);
    TfrmKasaRapor &form = Open<TfrmKasaRapor>();
    form.chkDevir->setChecked(true); // the cash book has its carried rows all the same
    form.chkTumu->setChecked(true);
    const QString path = TfrmKasaRapor::DefterPath();
    ASSERT_FALSE(path.isEmpty());
    // The design is a file on disk and may be left from a run that stopped early, so it is removed
    // before the case without a design.
    QFile::remove(path);
    // Without the design the designer starts on an empty one with the rows.
    bool designed = false;
    // The handler runs inside the menu click and the dialog is gone afterwards, so the finding is
    // kept in a flag. It expects five rows, the carried one and the four of Fill, with the carried
    // one first.
    prompt.Scripted().AnswerModal([&designed](QDialog &ADialog) {
        auto *designer = qobject_cast<TfrmReportDesigner *>(&ADialog);
        designed =
            designer && designer->Design() == TReportDesign::Empty() &&
            designer->DataSets().size() == 1 &&
            designer->DataSets().front().first == "frxDBDataset1" &&
            designer->DataSets().front().second.RecordCount() == 5 &&
            designer->DataSets().front().second.Value(0, "HAREKETACIKLAMA").AsString() == "DEVİR";
        return int(QDialog::Rejected);
    });
    form.MenuItem1Click();
    EXPECT_TRUE(designed);
    form.btnDefterClick();
    // With no design file the click still gives one preview, which is why the count is 2 after the
    // next click.
    EXPECT_EQ(output.Previews.size(), 1u);

    // A design of the program's engine: one line per row.
    TReportDesign design = TReportDesign::Empty();
    TReportBand band;
    band.Type = TBandType::MasterData;
    band.Name = QStringLiteral("MasterData1");
    band.Height = 6;
    // The band repeats once per row of the dataset named here. The name has to match the one the
    // form registers and the one used in the text's expressions.
    band.DataSet = QStringLiteral("frxDBDataset1");
    TReportObject text;
    text.Name = QStringLiteral("Memo1");
    text.Width = 150;
    text.Height = 5;
    text.Text = QStringLiteral("[frxDBDataset1.\"KASAKODU\"] [frxDBDataset1.\"BAKIYE\"]");
    text.Format = QStringLiteral("0.00");
    band.Objects.push_back(text);
    design.Pages.front().Bands.push_back(band);
    // Saving a file does not create its folder, which may not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    design.SaveToFile(path);
    form.btnDefterClick();
    ASSERT_EQ(output.Previews.size(), 2u) << prompt.Scripted().LastMessage().toStdString();
    QStringList lines;
    for (const TPreparedPage &page : output.Previews.back())
        for (const TPreparedObject &o : page.Objects)
            lines << o.Object.Text;
    // The balance runs on within a box and starts again at the next: 40, +500 = 540, +500 = 1040,
    // -1250 = -210, then 100 for box 2. The text's own format has no thousands separator, unlike
    // the grid's footers.
    EXPECT_EQ(lines,
              QStringList({"K1 40,00", "K1 540,00", "K1 1040,00", "K1 -210,00", "K2 100,00"}));
    QFile::remove(path);
}
// The catalogue's actions open the reports and the release; their grid
// commands reach the cards and documents through the routers, a release's
// own movement included, and do nothing on an empty grid or a carried row.
TEST_P(KasaRaporForm, TheActionsOpenTheFormsAndTheGridCommandsGoThroughTheRouters) {
    // The forms have to be registered before the loop below looks up their factories by the
    // actions' form names.
    RegisterMoneyForms();
    RegisterFinanceForms();
    QObject owner;
    const QList<TKemviraAction *> actions = CreateActionList(&owner, conn.get());
    for (const char *name : {"actKasaRapor", "actBankaRapor", "actKrediKartOdemeRapor",
                             "actKrediKartHareketRapor", "actBankaPosBlokeKayit"}) {
        const auto found = std::find_if(actions.begin(), actions.end(), [&](TKemviraAction *a) {
            return a->objectName() == QLatin1String(name);
        });
        // Has to be an ASSERT, since the next lines dereference the iterator.
        ASSERT_NE(found, actions.end()) << name;
        EXPECT_TRUE((*found)->CanOpen()) << name;
        EXPECT_TRUE(FormRegistry().HasFactory((*found)->FormName())) << name;
    }
    // The March row precedes the range and becomes the carried row 0; the April row is row 1 and
    // has a document behind it.
    Move(K::Kasa, kasa1, 12, {2026, 3, 2}, "5", "0");
    Move(K::Kasa, kasa1, 12, {2026, 4, 2}, "5", "0");
    TfrmKasaRapor &kasa = Open<TfrmKasaRapor>();
    // Nobody is logged in here, so every router refuses with its warning.
    const QString refused = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");
    // Triggered before a run, with the grid still empty: neither command may reach a router, so no
    // refusal appears.
    kasa.mnuKart->trigger();
    kasa.mnuEvrakKaydi->trigger();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    kasa.chkTumu->setChecked(true);
    ASSERT_TRUE(kasa.btnRaporClick());
    kasa.grdListDBTableView1->FocusRow(0); // the carried row: no document
    kasa.mnuEvrakKaydi->trigger();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    // The carried row has no document but does belong to a box, so the card command works on it.
    // That refusal and the one for row 1's document make the two expected.
    kasa.mnuKart->trigger();
    kasa.grdListDBTableView1->FocusRow(1);
    kasa.mnuEvrakKaydi->trigger();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList({refused, refused}));

    prompt.Scripted().ClearCalls();
    const qint64 pos = KartTahsilat(banka1, {2026, 4, 5}, "80");
    const qint64 fis = Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_INSERT;1"),
                            {{QStringLiteral("@BELGEKODU"), QStringLiteral("PB1")},
                             {QStringLiteral("@BELGETARIHI"), Day(4, 6)},
                             {QStringLiteral("@BANKAID"), banka1}});
    Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_INSERT;1"),
         {{QStringLiteral("@BELGEID"), fis}, {QStringLiteral("@BANKAHAREKETID"), pos}});
    TfrmBankaRapor &banka = Open<TfrmBankaRapor>();
    banka.chkTumu->setChecked(true);
    banka.chkPosBloke->setChecked(true);
    ASSERT_TRUE(banka.btnRaporClick());
    ASSERT_EQ(banka.grdListDBTableView1->RowCount(), 2);
    // Row 1 is the release's own movement, type 96. Two refusals show that its document and its
    // card both reach a router.
    banka.grdListDBTableView1->FocusRow(1);
    EXPECT_EQ(banka.FocusedValue(QStringLiteral("HAREKETTIPID")), "96");
    banka.mnuEvrakKaydi->trigger();
    banka.mnuKart->trigger();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList({refused, refused}));
}
} // namespace

// TEST_P bodies run just for the parameters their suite is instantiated with; without this line
// the tests above would not run.
CARI_MAIN_BACKENDS(KasaRaporForm);
