// The company cards' reports: the payment schedule's months (statement and
// payment days, instalments and skipped ones, what was paid settling the
// oldest) and its banded grid made anew at each run; the movement report's
// checks and rows.
#include "finance/money/KrediKartRapor.h"
#include "core/reportgrid/ReportGridHeader.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/DateEdit.h"
#include "tests/finance/ParaRaporFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>

namespace {
using K = TParaHesap;

// Runs the card reports against a database seeded with three cards and checks the figures down to
// the instalment. SetUp writes card vouchers and plain movements, and each test reads them back,
// first straight from the schedule procedure and then through the two report forms. The expected
// texts all rest on that one seed, so a changed amount, date or card day in SetUp moves figures in
// several tests. The scripted prompt stands in for message boxes, and its record of messages is
// shared by the steps of a test until cleared.
class KrediKartRapor : public ParaRaporDb {
protected:
    // The base fixture must be set up first, because the cards hang on its banks and the vouchers
    // on its account. The last argument of AddKart is the statement day, and card 2 has 0 there.
    void SetUp() override {
        ParaRaporDb::SetUp();
        kart1 = AddKart(banka1, "4000123412341111", "5000", 10);
        kart2 = AddKart(banka2, "5000123412342222", "2000", 0);
        kart3 = AddKart(banka2, "6000123412343333", "1000", 15);
        // The payment day is not among the values passed to AddKart, so it is written afterwards;
        // it has to stand before a schedule is read, since it decides the month an instalment
        // falls in.
        conn->Exec("UPDATE TBL_BANKA_KREDI_KART SET ODEMEGUNU = ? WHERE ID = ?", {20, kart1})
            .finish();
        conn->Exec("UPDATE TBL_BANKA_KREDI_KART SET ODEMEGUNU = ? WHERE ID = ?", {5, kart2})
            .finish();
        // Card 1: 300 in three instalments after one skipped, an expense
        // and a payment to the card; card 2: 100.01 in two; card 3 nothing.
        Odeme(kart1, {2026, 1, 15}, "300", 3, 1);
        // The 50 is the card's debt and the 30 of January is paid against it. The debt of 5
        // December meets the statement of the 10th and the payment day of the 20th, so 50 - 30 =
        // 20 stays open in December 2025.
        Move(K::KrediKart, kart1, 17, {2025, 12, 5}, "0", "50");
        Move(K::KrediKart, kart1, 15, {2026, 1, 2}, "30", "0");
        Odeme(kart2, {2026, 3, 31}, "100.01", 2, 0);
    }
    // A company-card payment voucher of one line through its procedures.
    void Odeme(qint64 AKart, const QDate &ADay, const char *ATutar, int ATaksit, int AAtlatma) {
        // Header and line are written in one scope and committed together after the second call,
        // because the line needs the ID the header insert returns. The counter gives each voucher
        // its own document code.
        TTransactionScope scope(*conn);
        const qint64 fis =
            Call(*conn, QStringLiteral("SP_BANKA_KREDI_KART_ODEME_FIS_MAIN_INSERT;1"),
                 {{QStringLiteral("@CARIID"), cari1},
                  {QStringLiteral("@HAREKETTIPID"), 73},
                  {QStringLiteral("@BELGEKODU"), QStringLiteral("KO%1").arg(++belge)},
                  {QStringLiteral("@BELGETARIHI"), QDateTime(ADay, QTime(0, 0))},
                  {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(D(ATutar))}});
        Call(*conn, QStringLiteral("SP_BANKA_KREDI_KART_ODEME_FIS_DETAY_INSERT;1"),
             {{QStringLiteral("@BELGEID"), fis},
              {QStringLiteral("@KREDIKARTID"), AKart},
              {QStringLiteral("@TAKSITSAYISI"), ATaksit},
              {QStringLiteral("@TAKSITATLATMA"), AAtlatma},
              {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(D(ATutar))}});
        scope.Commit();
    }
    // A message or dialog that no test step scripted fails the test here, even when every other
    // check passed.
    void TearDown() override {
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        ParaRaporDb::TearDown();
    }

    qint64 kart1 = 0, kart2 = 0, kart3 = 0;
    TPromptScope prompt;
};

// Card 1 buys on 15 January, after the statement day 10, so the statement is 10 February and the
// payment 20 February; one month skipped puts the three 100s in March, April and May. Card 2's 31
// March is paid on 5 April, and the odd cent of 100.01 goes to the last instalment: 50 and 50.01.
// Month 999 marks a card's total for a year, and year 999 its total over all years, 20 + 300 = 320
// for card 1.
TEST_P(KrediKartRapor, TheScheduleHoldsWhatIsOpenInTheMonthItIsPaid) {
    const TDataSet rows = Rows(QStringLiteral("SP_BANKA_KREDI_KART_ODEME_ANALIZ_REPORT;1"));
    QStringList got;
    for (int r = 0; r < rows.RecordCount(); ++r)
        got << QStringLiteral("%1 %2/%3 %4")
                   .arg(rows.Value(r, "KREDIKARTID").AsLargeInt() == kart1 ? "K1" : "K2")
                   .arg(rows.Value(r, "YIL").AsInteger())
                   .arg(rows.Value(r, "AY").AsInteger())
                   .arg(rows.Value(r, "TUTAR").AsDecimal().Normalised().ToString());
    EXPECT_EQ(got,
              QStringList({"K1 2025/12 20", "K1 2026/3 100", "K1 2026/4 100", "K2 2026/4 50",
                           "K1 2026/5 100", "K2 2026/5 50.01", "K1 2025/999 20", "K1 2026/999 300",
                           "K2 2026/999 100.01", "K1 999/999 320", "K2 999/999 100.01"}));
    // Asked for alone, a card without movements gives no rows at all, not even total rows of 0.
    EXPECT_EQ(Rows(QStringLiteral("SP_BANKA_KREDI_KART_ODEME_ANALIZ_REPORT;1"),
                   {{"@KREDIKARTIDS", QString::number(kart3)}})
                  .RecordCount(),
              0);
}

// The model and view are fetched once and stay in use across both runs, so the second run has to
// rebuild bands and columns in place.
TEST_P(KrediKartRapor, TheScheduleGridIsMadeAnewAtEachRun) {
    QPointer<TfrmKrediKartOdemeRapor> form = new TfrmKrediKartOdemeRapor(nullptr, conn.get());
    TReportGridView *view = form->grdRaporBandedTableView1;
    TReportGridModel *model = view->Model();
    // The cards are there before any run, each with its masked number.
    ASSERT_EQ(view->RowCount(), 3);
    EXPECT_EQ(model->Value(0, "KARTNO").toString(), "**1111");
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Kredi Kart Seçimi Yapılmamış.!"});

    form->chkTumu->setChecked(true);
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    // Both helpers read the model at the time of the call, so the same lambdas show the second
    // run's layout later. Band numbers are positions: 2026 is band 2 in the first run and band 1
    // in the second.
    auto bands = [&] {
        QStringList out;
        for (const TGridBand &b : model->Bands())
            out << b.Caption;
        return out;
    };
    auto columnsOf = [&](int ABand) {
        QStringList out;
        for (const TReportColumn &c : model->Columns())
            if (c.Band == ABand)
                out << c.Caption + QLatin1Char('/') + QString::number(c.Width);
        return out;
    };
    EXPECT_EQ(bands(), QStringList({"KREDİ KARTLARI", "2025", "2026", "TOPLAM"}));
    // A month gets a column when some card has an amount in it, so 2025 has December alone, and
    // the procedure's 999 rows add no month column.
    EXPECT_EQ(columnsOf(1), QStringList({"ARALIK/70"}));
    EXPECT_EQ(columnsOf(2), QStringList({"MART/70", "NİSAN/70", "MAYIS/70"}));
    EXPECT_EQ(columnsOf(3), QStringList({"TOPLAM/90"}));
    view->resize(1600, 300);
    view->show();
    // Starts at 0, so a header without a rectangle for band 2 fails the check instead of passing
    // unnoticed.
    int yearWidth = 0;
    for (const auto &[band, rect] : view->Header()->BandRects())
        if (band == 2)
            yearWidth = rect.width();
    EXPECT_EQ(yearWidth, 3 * 70);
    auto cell = [&](int ARow, const char *AField) {
        return TField(model->Value(ARow, QLatin1String(AField)))
            .AsDecimal()
            .Normalised()
            .ToString();
    };
    // A month's field name is built from the year and the two-digit month, as in Y2026M04; the
    // later lookups by name depend on this form.
    EXPECT_EQ(cell(0, "Y2025M12"), "20");
    EXPECT_EQ(cell(0, "TOPLAM"), "320");
    EXPECT_EQ(cell(1, "Y2026M04"), "50");
    // A card without a schedule has 0 everywhere.
    EXPECT_EQ(model->Value(2, "ID").toLongLong(), kart3);
    EXPECT_EQ(cell(2, "Y2026M05"), "0");
    EXPECT_EQ(cell(2, "TOPLAM"), "0");
    // The bands in turn in their two colours.
    EXPECT_EQ(form->grdListDBTableView1CustomDrawCell(0, "KARTNO"),
              TfrmKrediKartOdemeRapor::BandColor(0));
    // Band 1 has its own colour, while band 2 is back at the colour of band 0.
    EXPECT_EQ(form->grdListDBTableView1CustomDrawCell(0, "Y2025M12"), QColor(216, 254, 249));
    EXPECT_EQ(form->grdListDBTableView1CustomDrawCell(0, "Y2026M03"),
              TfrmKrediKartOdemeRapor::BandColor(0));
    // The column chooser shows and hides whole bands.
    form->ShowBandChooser();
    ASSERT_EQ(form->lstColumns->count(), 4);
    EXPECT_EQ(form->lstColumns->item(1)->text(), "2025");
    // The chooser's items stand in band order, so item 2 is the year 2026, and unchecking it must
    // hide its month columns while December 2025 stays.
    form->lstColumns->item(2)->setCheckState(Qt::Unchecked);
    form->btnMasrafOkClick();
    EXPECT_FALSE(view->IsColumnVisible("Y2026M03"));
    EXPECT_FALSE(view->IsColumnVisible("Y2026M05"));
    EXPECT_TRUE(view->IsColumnVisible("Y2025M12"));

    // Another selection: the first run's months go.
    TfrmCariRaporTanim::SecimListesi(form->objectName(), QStringLiteral("KREDIKART")) =
        QString::number(kart2);
    // With the box for all cards cleared, the run takes the stored list, which now names card 2
    // alone.
    form->chkTumu->setChecked(false);
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_EQ(bands(), QStringList({"KREDİ KARTLARI", "2026", "TOPLAM"}));
    EXPECT_EQ(columnsOf(1), QStringList({"NİSAN/70", "MAYIS/70"}));
    EXPECT_EQ(model->ColumnOfField("Y2025M12"), -1);
    ASSERT_EQ(view->RowCount(), 1);
    EXPECT_EQ(cell(0, "TOPLAM"), "100.01");
    EXPECT_TRUE(form->fReportHeader.startsWith(" [ "));
    delete form.data();
    // The selection list is kept outside the form and outlives it, so it is emptied to keep card 2
    // from being preselected in a later test. The name is written out because the form is already
    // deleted.
    TfrmCariRaporTanim::SecimListesi("frmKrediKartOdemeRapor", QStringLiteral("KREDIKART")).clear();
}

// At the first run neither a kind nor a card is chosen, so the message that appears shows which
// check comes first.
TEST_P(KrediKartRapor, TheMovementReportChecksTheKindsBeforeTheCards) {
    QPointer<TfrmKrediKartHareketRapor> form = new TfrmKrediKartHareketRapor(nullptr, conn.get());
    QStringList kinds;
    for (int i = 0; i < form->lstHareketTipKredi->count(); ++i)
        kinds << form->lstHareketTipKredi->item(i)->data(Qt::UserRole).toString();
    EXPECT_EQ(kinds, QStringList({"15", "17", "47", "73", "91", "92"}));
    EXPECT_EQ(form->edtIlkTarih->Date(), QDate(QDate::currentDate().year(), 1, 1));
    for (int i = 0; i < form->lstHareketTipKredi->count(); ++i)
        form->lstHareketTipKredi->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Hareket Tip Seçimi Yapılmamış.!"});
    // Without clearing, the next comparison would find the earlier message in the list as well.
    prompt.Scripted().ClearCalls();
    form->lstHareketTipKredi->item(3)->setCheckState(Qt::Checked); // 73 only
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Kredi Kartı Seçimi Yapılmamış.!"});

    form->chkTumu->setChecked(true);
    form->edtIlkTarih->SetDate({2026, 1, 1});
    // The end day counts as part of the period: card 2's voucher is dated 31 March itself. The
    // payment of 30 on 2 January also lies inside the period and is left out by its kind, 15.
    form->edtSonTarih->SetDate({2026, 3, 31});
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    const TReportGridModel *model = form->grdListDBTableView1->Model();
    EXPECT_EQ(model->ActiveGroupFields(), QStringList({"BANKAADI", "KARTNO"}));
    ASSERT_EQ(model->RowCount(), 2);
    QStringList got;
    for (int r = 0; r < 2; ++r)
        got << QStringList{model->Value(r, "KARTNO").toString(),
                           model->Value(r, "BANKAKODU").toString(),
                           TField(model->Value(r, "HESAPKESIMTARIHI"))
                               .AsDateTime()
                               .date()
                               .toString("dd.MM.yyyy"),
                           TField(model->Value(r, "ALACAK")).AsDecimal().Normalised().ToString()}
                   .join(' ');
    // A voucher is one row with its full amount, not one per instalment. Card 1's 15 January is
    // past day 10, so its statement date is 10 February; card 2, with statement day 0, shows 31
    // March.
    EXPECT_EQ(got, QStringList({"4000123412341111 B1 10.02.2026 300",
                                "5000123412342222 B2 31.03.2026 100.01"}));
    EXPECT_EQ(form->fReportHeader, " [ 01.01.2026 - 31.03.2026 ]");
    delete form.data();
}
} // namespace

CARI_MAIN_BACKENDS(KrediKartRapor);
