// The cheque and note reports: the account choice kept for the program run
// and emptied by "Tüm Cariler", what the position and the kind pass, the rows
// with their open amounts and endorsees, the unpaid reports' rows, and the
// bulk cheque print over exactly the rows the grid's filter shows.
#include "finance/cheques/EvrakRapor.h"
#include "core/db/StoredProc.h"
#include "core/print/PrintService.h"
#include "core/report/ReportDesign.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportRender.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "tests/core/report/ReportBuilders.h"
#include "tests/finance/EvrakFormFixture.h"
#include "tests/support/PreviewRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kTopluCekSet = QStringLiteral("frxDBDataset1");

class EvrakRapor : public EvrakFormDb {
protected:
    void SetUp() override {
        EvrakFormDb::SetUp();
        for (const char *kind :
             {"frmCekRapor", "frmCekOdenmeyenRapor", "frmSenetRapor", "frmSenetOdenmeyenRapor"})
            TfrmCariRaporTanim::SecimListesi(QLatin1String(kind), TCariRaporSecim::Cari).clear();
    }
    template <typename TForm> TForm &Report() {
        auto *form = new TForm(nullptr, conn.get());
        forms.push_back(form);
        return *form;
    }
    // The values of a field in the rows the grid shows, in their order.
    static QStringList Shown(const TfrmEvrakRapor &AForm, const char *AField) {
        QStringList out;
        const TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        for (const int row : m.Order())
            out << m.Value(row, QLatin1String(AField)).toString();
        return out;
    }
    // The fixture's documents and due dates all fall in 2026.
    static void Year2026(TfrmEvrakRapor &AForm) {
        for (TDateEdit *edit : {AForm.edtIlkTarih, AForm.edtIlkVade})
            if (edit)
                edit->SetDate(QDate(2026, 1, 1));
        for (TDateEdit *edit : {AForm.edtSonTarih, AForm.edtSonVade})
            if (edit)
                edit->SetDate(QDate(2026, 12, 31));
    }
    static QVariant Passed(TfrmEvrakRapor &AForm, const char *AParam) {
        TParameter *p = AForm.spBrowse->Parameters.FindParam(QLatin1String(AParam));
        return p && p->Assigned ? p->Value : QVariant(QStringLiteral("<unset>"));
    }
};

// "Tüm Cariler" runs on every account and forgets the choice: unticked, the
// next run needs accounts chosen again. A choice outlives its window.
TEST_P(EvrakRapor, TheAccountChoiceAndTheAllBox) {
    auto &form = Report<TfrmCekRapor>();
    prompt.Scripted().AnswerModal(
        [](QDialog &d) { return ChooseRows(d, "CARIKODU", {QStringLiteral("C1")}); });
    form.btnCariList->click();
    EXPECT_EQ(form.SecimListesi(), QString::number(cari1));
    delete &form;
    auto &again = Report<TfrmCekRapor>();
    EXPECT_EQ(again.SecimListesi(), QString::number(cari1));
    EXPECT_TRUE(again.btnRaporClick());
    EXPECT_EQ(Passed(again, "@CARIIDS").toString(), QString::number(cari1));
    again.chkTumu->setChecked(true);
    EXPECT_TRUE(again.btnRaporClick());
    EXPECT_EQ(Passed(again, "@CARIIDS").toString(), QString());
    again.chkTumu->setChecked(false);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(again.btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Cari Seçimi Yapılmamış.!"));
}

// What the criteria pass: the position's status (none for "TÜMÜ"), the kind's
// movement type, the optional ones only when given; and the rows, each with
// its open amount, month and endorsee.
TEST_P(EvrakRapor, TheCriteriaAndTheRows) {
    std::vector<qint64> lines;
    EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("G"), {"1000", "500", "250"}, &lines);
    EvrakDb::Voucher(CekFamily(), 22, cari2, QStringLiteral("O"), {"70"}, nullptr, banka1);
    Makbuz(CekFamily(), 10, {0, kasa1, 0}, {{lines[0], "400"}}, QStringLiteral("P"));
    Makbuz(CekFamily(), 1, {cari2, 0, 0}, {{lines[1], "0"}}, QStringLiteral("E"));
    auto &form = Report<TfrmCekRapor>();
    form.chkTumu->setChecked(true);
    EXPECT_EQ(form.edtIlkVade->Date(), QDate(QDate::currentDate().year() - 1, 1, 1));
    EXPECT_EQ(form.edtSonTarih->Date(), QDate(QDate::currentDate().year() + 1, 12, 31));
    Year2026(form);
    const struct {
        int Pozisyon;
        QVariant Passed;
        QStringList Numbers;
    } cases[] = {{0, QStringLiteral("<unset>"), {"G1", "G2", "G3"}},
                 {1, 0, {"G3"}},
                 {2, 1, {"G2"}},
                 {11, 10, {"G1"}},
                 {12, 11, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Pozisyon);
        form.cbxCekPozisyon->setCurrentIndex(c.Pozisyon);
        ASSERT_TRUE(form.btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
        EXPECT_EQ(Passed(form, "@ISLEMTIPI").toString(), c.Passed.toString());
        EXPECT_EQ(Passed(form, "@HAREKETTIPID").toInt(), 21);
        EXPECT_EQ(Passed(form, "@BANKAID").toString(), QStringLiteral("<unset>"));
        EXPECT_EQ(Shown(form, "CEKNO"), c.Numbers);
    }
    form.cbxCekPozisyon->setCurrentIndex(0);
    // Due on the 10th of June, July and August: the due dates narrow them.
    form.edtIlkVade->SetDate(QDate(2026, 7, 1));
    form.edtSonVade->SetDate(QDate(2026, 7, 31));
    ASSERT_TRUE(form.btnRaporClick());
    EXPECT_EQ(Shown(form, "CEKNO"), QStringList{"G2"});
    Year2026(form);
    ASSERT_TRUE(form.btnRaporClick());
    EXPECT_EQ(Shown(form, "ISLEMTIPI"), (QStringList{"PARÇALI TAHSİLAT", "CİRO", "PORTFÖYDE"}));
    EXPECT_EQ(Shown(form, "KALANTUTAR").at(0), QStringLiteral("600"));
    EXPECT_EQ(Shown(form, "CIROCARIKODU"), (QStringList{"", "C2", ""}));
    EXPECT_EQ(Shown(form, "AYYIL").at(0), QStringLiteral("06-2026"));
    // The own cheques, and the cheque-number range.
    form.cbxCekTuru->setCurrentIndex(1);
    form.edtIlkCekNo->setText(QStringLiteral("O1"));
    ASSERT_TRUE(form.btnRaporClick());
    EXPECT_EQ(Passed(form, "@HAREKETTIPID").toInt(), 22);
    EXPECT_EQ(form.HareketTipID(), 22);
    EXPECT_EQ(Shown(form, "CEKNO"), QStringList{"O1"});
    EXPECT_EQ(Shown(form, "BANKAADI"), QStringList{"B1 BANKASI"});

    // Unpaid: what is still to come in; the endorsed one is another's.
    auto &odenmeyen = Report<TfrmCekOdenmeyenRapor>();
    odenmeyen.chkTumu->setChecked(true);
    Year2026(odenmeyen);
    ASSERT_TRUE(odenmeyen.btnRaporClick());
    EXPECT_EQ(Shown(odenmeyen, "CEKNO"), (QStringList{"G1", "G3"}));
    EXPECT_EQ(Shown(odenmeyen, "TUTAR"), (QStringList{"600", "250"}));
    EXPECT_EQ(Passed(odenmeyen, "@ILKVADETARIH").toDate(), QDate(2026, 1, 1));
    odenmeyen.edtIlkTarih->SetDate(QDate(2026, 7, 1));
    ASSERT_TRUE(odenmeyen.btnRaporClick());
    EXPECT_EQ(Shown(odenmeyen, "CEKNO"), QStringList{"G3"});
    auto &senet = Report<TfrmSenetRapor>();
    senet.cbxCekTuru->setCurrentIndex(1);
    EXPECT_EQ(senet.HareketTipID(), 61);
    EXPECT_EQ(senet.edtIlkVade->Date(), QDate::currentDate());
}

// The bulk print takes the cheques of exactly the rows the grid's filter
// shows, each with its amount in words; without rows, or without the design,
// it says so; "Yazdırma Dizaynı" opens the designer on those rows.
TEST_P(EvrakRapor, TheBulkPrintTakesTheFilteredRows) {
    EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("A"), {"100", "200", "300", "450"},
                     nullptr);
    EvrakDb::Voucher(CekFamily(), 21, cari2, QStringLiteral("B"), {"50"}, nullptr);
    TPreviewRecorder output;
    TReportOutputScope scope(output);
    auto &form = Report<TfrmCekRapor>();
    form.chkTumu->setChecked(true);
    Year2026(form);
    prompt.Scripted().ClearCalls();
    form.btnTopluPrintClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Listede Çek Bulunamadı.!"));
    ASSERT_TRUE(form.btnRaporClick());
    ASSERT_EQ(Shown(form, "CEKNO").size(), 5);
    // The amounts as shown: "100,00" ... "450,00", "50,00"; three hold "00,00".
    form.grdListDBTableView1->Model()->SetFilter(QStringLiteral("TUTAR"), QStringLiteral("00,00"));
    ASSERT_EQ(Shown(form, "CEKNO"), (QStringList{"A1", "A2", "A3"}));

    const QString path = TfrmEvrakRapor::TopluCekPath();
    ASSERT_FALSE(path.isEmpty());
    QFile::remove(path);
    prompt.Scripted().ClearCalls();
    form.btnTopluPrintClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), path + QStringLiteral(" Bulunamadı.!"));
    EXPECT_TRUE(output.Previews.empty());
    // "Yazdırma Dizaynı" without the design: the designer on the rows.
    int designRows = -1;
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        if (auto *designer = qobject_cast<TfrmReportDesigner *>(&ADialog))
            if (!designer->DataSets().empty() && designer->DataSets().front().first == kTopluCekSet)
                designRows = designer->DataSets().front().second.RecordCount();
        return int(QDialog::Rejected);
    });
    form.MenuItem1Click();
    EXPECT_EQ(designRows, 3);

    // A design of the program's engine: a line per cheque with its amount in words.
    const TReportDesign design =
        OnePage({Band(TBandType::MasterData, QStringLiteral("MasterData1"), 6,
                      {TextObj(QStringLiteral("Memo1"), 0, 0, 180, 5,
                               QStringLiteral("[frxDBDataset1.\"CEKNO\"] [YAZITUTAR]"))},
                      kTopluCekSet)});
    QDir().mkpath(QFileInfo(path).path());
    design.SaveToFile(path);
    form.btnTopluPrintClick();
    ASSERT_EQ(output.Previews.size(), 1u) << prompt.Scripted().LastMessage().toStdString();
    ASSERT_EQ(output.Previews.back().size(), 1u);
    EXPECT_EQ(SheetTexts(output.Previews.back().front()),
              (QStringList{QStringLiteral("A1 ") + AmountToWords(QStringLiteral("100")),
                           QStringLiteral("A2 ") + AmountToWords(QStringLiteral("200")),
                           QStringLiteral("A3 ") + AmountToWords(QStringLiteral("300"))}));
    EXPECT_NE(AmountToWords(QStringLiteral("100")), AmountToWords(QStringLiteral("200")));
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Backends, EvrakRapor, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
