/*
 * Checks the report pages of a stock card: how period totals are reckoned, which rows and footers
 * a report yields, and how the pages treat dates, columns, exports and menu items. The two totals
 * tests feed hand-built data sets straight to DonemToplam and need no database. The others run on
 * a fixture that puts three report pages on a stub card over a test connection. There the path is
 * to post movements, write the dates into the edits as text, call the button handler, and read the
 * grid models, footers and totals. Messages and file choices go through a scripted prompt, so an
 * answer has to be queued before the call that asks for it.
 */
#include "stock/card/StokKartRapor.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "stock/card/StokKartIliski.h"
#include "stock/db/StockDatabase.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/stock/StokKartCardStub.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <tuple>

namespace {
using StokKartRapor::DateText;

// The in-period totals straight from rows: absolute values, the opening row
// of type 0 taken out again, nothing taken out without it.
TEST(StokKartRaporTotals, TheOpeningRowIsTakenOutAndNegativesCountAsTheyAre) {
    struct TRow {
        int Type;
        double Giren, Cikan, Tutar;
    };
    struct TCase {
        const char *Name;
        std::vector<TRow> Rows;
    };
    // In "opening first" the sums are 15 in, 6 out and 28 in amount; taking out 10, 4 and 12
    // leaves 5, 2 and 16, with a balance of 3. In "opening not first" the type 0 row stays in, so
    // 15 and 4 are expected.
    const std::vector<TCase> cases{
        {"empty", {}},
        {"opening first", {{0, 10, 4, 12}, {1, 5, 0, 10}, {2, 0, 2, 6}}},
        {"no opening", {{1, 5, 0, 10}, {2, 0, 2, 6}}},
        {"opening not first", {{1, 5, 0, 10}, {0, 10, 4, 12}}},
        {"negative quantities", {{1, -3, 0, -6}, {2, 0, -2, 4}}},
    };
    for (const TCase &c : cases) {
        TDataSet set({"HAREKETTIPID", "GIREN", "CIKAN", "TUTAR"});
        double in = 0, out = 0, amount = 0;
        for (const TRow &r : c.Rows) {
            set.AddRow({r.Type, r.Giren, r.Cikan, r.Tutar});
            in += std::fabs(r.Giren);
            out += std::fabs(r.Cikan);
            amount += r.Tutar;
        }
        // Quantities are made absolute row by row, but the amount is summed with its signs and
        // made absolute once at the end. In "negative quantities" -6 and 4 therefore give 2, not
        // 10.
        amount = std::fabs(amount);
        // The position counts as well as the type: a type 0 row is taken out when it is the first
        // row. The empty check comes first because front() on an empty vector is undefined.
        if (!c.Rows.empty() && c.Rows.front().Type == 0) {
            in -= std::fabs(c.Rows.front().Giren);
            out -= std::fabs(c.Rows.front().Cikan);
            amount -= std::fabs(c.Rows.front().Tutar);
        }
        const TStokDonemToplam t = StokKartRapor::DonemToplam(set);
        EXPECT_DOUBLE_EQ(t.Giren.ToDouble(), in) << c.Name;
        EXPECT_DOUBLE_EQ(t.Cikan.ToDouble(), out) << c.Name;
        EXPECT_DOUBLE_EQ(t.Tutar.ToDouble(), amount) << c.Name;
        EXPECT_DOUBLE_EQ(t.Bakiye.ToDouble(), in - out) << c.Name;
    }
}

// Totals keep every digit of quantities a double could not hold.
TEST(StokKartRaporTotals, TheTotalsKeepEveryDigit) {
    TDataSet set({"HAREKETTIPID", "GIREN", "CIKAN", "TUTAR"});
    auto d = [](const char *AText) { return QVariant::fromValue(DecimalOf(AText)); };
    // The first quantity has 21 significant digits, while a double carries about 15 to 17. Passing
    // the values as decimals inside QVariant keeps the test data itself from being rounded before
    // DonemToplam sees it.
    set.AddRow({1, d("123456789012345.123456"), d("0"), d("99999999999999.999999")});
    set.AddRow({2, d("0"), d("0.000001"), d("0.000001")});
    const TStokDonemToplam t = StokKartRapor::DonemToplam(set);
    EXPECT_EQ(t.Giren, DecimalOf("123456789012345.123456"));
    EXPECT_EQ(t.Cikan, DecimalOf("0.000001"));
    // The smallest step, 0.000001, has to survive at both ends: it lowers the last digit of the
    // balance from 6 to 5, and in the amount it carries 99999999999999.999999 up to a round
    // 100000000000000.
    EXPECT_EQ(t.Bakiye, DecimalOf("123456789012345.123455"));
    EXPECT_EQ(t.Tutar, DecimalOf("100000000000000"));
}

// Each test gets a fresh card for one stock, "R1", with the movement, order and waybill pages on
// it. The page pointers are borrowed for the length of a test and never deleted here, so they must
// not be used once the card is reset.
class StokKartRaporPages : public StokKartDb {
protected:
    void SetUp() override {
        RegisterStockDatabase();
        StokKartDb::SetUp();
        AddDepots(1);
        stok = NewStok("R1");
        card = std::make_unique<TStokKartCardStub>(conn.get());
        card->SetStok(stok, "R1", "Ürün Şeker");
        hareket = card->AddPage(new TStokHareketPage(*card));
        siparis = card->AddPage(new TStokSiparisPage(*card));
        irsaliye = card->AddPage(new TStokIrsaliyePage(*card));
    }
    void TearDown() override {
        // The card was built on the raw connection pointer, so it goes before the base class tears
        // down its side.
        card.reset();
        StokKartDb::TearDown();
    }
    // Builds one movement in depot 1 at nine o'clock, with the document code made from its id, so
    // 3 gives "B3". Callers fill one of AIn and AOut and leave the other at zero.
    TStokHareketRow Row(qint64 AStok, int AType, const QDate &ADay, double AIn, double AOut,
                        double APrice, qint64 ABelge) {
        TStokHareketRow r;
        r.StokID = AStok;
        r.DepoID = 1;
        r.HareketTipID = AType;
        r.BelgeID = ABelge;
        r.BelgeKodu = QStringLiteral("B%1").arg(ABelge);
        r.Tarih = QDateTime(ADay, QTime(9, 0));
        r.GirenMiktar = DecimalOf(AIn);
        r.CikanMiktar = DecimalOf(AOut);
        r.Fiyat = DecimalOf(APrice);
        // Adding both sides works because one of them is zero: 4 out at 3 gives 12. A negative
        // quantity gives a negative amount.
        r.Tutar = DecimalOf((AIn + AOut) * APrice);
        return r;
    }
    // Sets the dates of the movement page alone. QLineEdit::setText does not emit editingFinished,
    // so the correction done on leaving an edit does not run and the report gets the texts exactly
    // as given.
    void Range(const QDate &AFrom, const QDate &ATo) {
        hareket->edtIlkTarih->setText(DateText(AFrom));
        hareket->edtSonTarih->setText(DateText(ATo));
    }
    // Returns the footer as displayed text, so callers compare it with a FormatFloat result in the
    // same pattern rather than with a number.
    QString Footer(TReportGrid *AGrid, const char *AField) {
        TReportGridModel *m = AGrid->Model();
        return m->FooterText(m->ColumnOfField(AField));
    }

    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TStokKartCardStub> card;
    TStokHareketPage *hareket = nullptr;
    TStokSiparisPage *siparis = nullptr;
    TStokIrsaliyePage *irsaliye = nullptr;
    qint64 stok = 0;
};

TEST_P(StokKartRaporPages, TheMovementReportOpensWithTheCarriedBalanceAndSumsThePeriod) {
    // Before the period: 10 in at 2, 4 out at 3. In it: 5 in at 2, 2 out at 3.
    PostStokHareket(
        *conn, {Row(stok, 1, {2026, 1, 5}, 10, 0, 2, 1), Row(stok, 2, {2026, 1, 20}, 0, 4, 3, 2),
                Row(stok, 1, {2026, 2, 3}, 5, 0, 2, 3), Row(stok, 2, {2026, 2, 9}, 0, 2, 3, 4)});
    Range({2026, 2, 1}, {2026, 2, 28});
    ASSERT_TRUE(hareket->btnHareketClick()) << prompt.Scripted().LastMessage().toStdString();
    TReportGridModel *m = hareket->grdHareket->Model();
    // Three rows from four movements: the two January ones are folded into a single opening row,
    // followed by the two of February. This is an ASSERT because the next lines read row 0.
    ASSERT_EQ(m->RowCount(), 3);
    EXPECT_EQ(m->Value(0, "HAREKETTIPID").toInt(), 0);
    // The opening row carries both sides in full, 10 and 4, and not just their difference of 6.
    EXPECT_DOUBLE_EQ(m->Value(0, "GIREN").toDouble(), 10);
    EXPECT_DOUBLE_EQ(m->Value(0, "CIKAN").toDouble(), 4);

    // Footers cover every row, the carried balance too.
    const double in = 10 + 5, out = 4 + 2;
    EXPECT_EQ(Footer(hareket->grdHareket, "GIREN"), FormatFloat("0,.###", in));
    EXPECT_EQ(Footer(hareket->grdHareket, "CIKAN"), FormatFloat("0,.###", out));
    EXPECT_EQ(Footer(hareket->grdHareket, "BAKIYE"), FormatFloat("0,.###", in - out));

    // The in-period totals leave the carried balance out.
    const double opening = 10 * 2 - 4 * 3;
    const double sumTutar = opening + 5 * 2 + 2 * 3;
    const TStokDonemToplam &t = hareket->Toplam();
    EXPECT_DOUBLE_EQ(t.Giren.ToDouble(), 5);
    EXPECT_DOUBLE_EQ(t.Cikan.ToDouble(), 2);
    EXPECT_DOUBLE_EQ(t.Bakiye.ToDouble(), 3);
    EXPECT_DOUBLE_EQ(t.Tutar.ToDouble(), std::fabs(sumTutar) - std::fabs(opening));
    EXPECT_EQ(hareket->edtGirenTop->text(), FormatFloat("0,.###", 5));
    EXPECT_EQ(hareket->edtBakiyeTop->text(), FormatFloat("0,.###", 3));

    // The monthly sets are filled, one month in the period.
    EXPECT_EQ(hareket->grdYear->Model()->RowCount(), 1);
    EXPECT_EQ(hareket->grdYearMiktar->Model()->RowCount(), 1);
    // The monthly quantity is 5 and not 15, so the carried balance stays out of the monthly sets.
    // Their balances differ by unit: grdYear nets amounts, 10 - 6 = 4, and grdYearMiktar nets
    // quantities, 5 - 2 = 3.
    EXPECT_DOUBLE_EQ(hareket->grdYearMiktar->Model()->Value(0, "GIREN").toDouble(), 5);
    EXPECT_EQ(Footer(hareket->grdYear, "BAKIYE"), FormatFloat("0,.#0", 5 * 2 - 2 * 3));
    EXPECT_EQ(Footer(hareket->grdYearMiktar, "BAKIYE"), FormatFloat("0,.###", 5 - 2));

    // A new stock on the card empties every report and total.
    hareket->Load();
    EXPECT_EQ(m->RowCount(), 0);
    EXPECT_EQ(hareket->grdYear->Model()->RowCount(), 0);
    EXPECT_DOUBLE_EQ(hareket->Toplam().Giren.ToDouble(), 0);
    EXPECT_EQ(hareket->edtGirenTop->text(), FormatFloat("0,.###", 0));
}

TEST_P(StokKartRaporPages, APeriodWithoutCarriedBalanceSubtractsNothing) {
    PostStokHareket(
        *conn, {Row(stok, 1, {2026, 3, 3}, 4, 0, 1.5, 1), Row(stok, 2, {2026, 3, 4}, 0, 1, 2, 2)});
    Range({2026, 3, 1}, {2026, 3, 31});
    ASSERT_TRUE(hareket->btnHareketClick());
    // Nothing was posted before March, so the first row is a real movement and must stay in the
    // totals; the amount is then 6 + 2 = 8.
    EXPECT_NE(hareket->grdHareket->Model()->Value(0, "HAREKETTIPID").toInt(), 0);
    EXPECT_DOUBLE_EQ(hareket->Toplam().Giren.ToDouble(), 4);
    EXPECT_DOUBLE_EQ(hareket->Toplam().Cikan.ToDouble(), 1);
    EXPECT_DOUBLE_EQ(hareket->Toplam().Tutar.ToDouble(), 4 * 1.5 + 1 * 2);
}

TEST_P(StokKartRaporPages, TheDatesAreCheckedFirstOnEveryPage) {
    struct TCase {
        QLineEdit *Ilk;
        QLineEdit *Son;
        std::function<bool()> Run;
    };
    const std::vector<TCase> pages{
        {hareket->edtIlkTarih, hareket->edtSonTarih, [&] { return hareket->btnHareketClick(); }},
        {siparis->edtIlkTarihSiparis, siparis->edtSonTarihSiparis,
         [&] { return siparis->btnSiparisHareketClick(); }},
        {irsaliye->edtIrsIlkTarih, irsaliye->edtIrsSonTarih,
         [&] { return irsaliye->btnIrsHareketClick(); }},
    };
    const QString good = DateText(QDate(2026, 1, 1));
    for (const TCase &c : pages) {
        // Well formed but not a real day, so a check of the pattern alone would let it through.
        c.Ilk->setText("31.02.2026");
        c.Son->setText(good);
        EXPECT_FALSE(c.Run());
        // The two messages alternate, so one left over from the previous step or page cannot
        // satisfy the next expectation.
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QStringLiteral("İlk Tarih Bilgisi Düzgün Girilmemiş.!"));
        c.Ilk->setText(good);
        c.Son->setText("yarın");
        EXPECT_FALSE(c.Run());
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QStringLiteral("Son Tarih Bilgisi Düzgün Girilmemiş.!"));
        c.Son->setText(good);
        // A range of a single day is valid, and the run succeeds although this test posts no
        // movements.
        EXPECT_TRUE(c.Run()) << prompt.Scripted().LastMessage().toStdString();
    }
}

TEST_P(StokKartRaporPages, LeavingADateEditMendsItAndKeepsTheRangeInOrder) {
    const QString today = DateText(QDate::currentDate());
    EXPECT_EQ(hareket->edtIlkTarih->text(), DateText(QDate(QDate::currentDate().year(), 1, 1)));
    EXPECT_EQ(hareket->edtSonTarih->text(), today);
    hareket->edtIlkTarih->setText("abc");
    // The signal is emitted by hand because setText does not raise it. Unreadable text is replaced
    // by today's date.
    emit hareket->edtIlkTarih->editingFinished();
    EXPECT_EQ(hareket->edtIlkTarih->text(), today);

    const QString early = DateText(QDate(2020, 1, 1)), late = DateText(QDate(2020, 6, 1));
    // Both texts are set before the signal, so the handler meets a range that is already crossed.
    // The edit being left keeps its date and the other one follows it; the second half crosses the
    // same dates again and leaves the other edit.
    hareket->edtSonTarih->setText(early);
    hareket->edtIlkTarih->setText(late);
    emit hareket->edtIlkTarih->editingFinished();
    EXPECT_EQ(hareket->edtSonTarih->text(), late) << "a later first date moves the last one";
    hareket->edtIlkTarih->setText(late);
    hareket->edtSonTarih->setText(early);
    emit hareket->edtSonTarih->editingFinished();
    EXPECT_EQ(hareket->edtIlkTarih->text(), early) << "an earlier last date moves the first one";
}

TEST_P(StokKartRaporPages, TheBalancePageReportsPerWarehouseOnly) {
    PostStokHareket(*conn, {Row(stok, 1, {2020, 3, 3}, 7, 0, 1, 1)});
    Range({2026, 1, 1}, {2026, 1, 2}); // the movement lies outside: the dates do not count
    // The active tab decides which report the button runs. With the warehouse tab in front, the
    // movement grid stays empty.
    hareket->pgRapor->setCurrentWidget(hareket->tbsDepo);
    ASSERT_TRUE(hareket->btnHareketClick());
    TReportGridModel *depo = hareket->grdDepo->Model();
    ASSERT_EQ(depo->RowCount(), 1);
    EXPECT_DOUBLE_EQ(depo->Value(0, "BAKIYE").toDouble(), 7);
    EXPECT_EQ(hareket->grdHareket->Model()->RowCount(), 0);
}

TEST_P(StokKartRaporPages, RelatedStocksBringTheirMovementsIn) {
    const qint64 part = NewStok("PARCA");
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", stok}, {"@ILISKILISTOKID", part}, {"@MIKTAR", 1.0}, {"@FIYAT", 1.0}});
    PostStokHareket(
        *conn, {Row(stok, 1, {2026, 2, 2}, 1, 0, 1, 1), Row(part, 1, {2026, 2, 3}, 2, 0, 1, 2)});
    Range({2026, 2, 1}, {2026, 2, 28});
    auto *iliski = card->AddPage(new TStokIliskiPage(*card));
    hareket->SetRelatedPage(iliski);
    struct TCase {
        bool Loaded;
        int Rows;
    };
    // The relation is in the database from the start, yet it counts only after the related page
    // has loaded it. The unloaded case has to run first, since nothing here unloads the page
    // again.
    for (const TCase &c : {TCase{false, 1}, TCase{true, 2}}) {
        if (c.Loaded)
            iliski->Load();
        EXPECT_EQ(hareket->HasRelatedStocks(), c.Loaded);
        ASSERT_TRUE(hareket->btnHareketClick());
        EXPECT_EQ(hareket->grdHareket->Model()->RowCount(), c.Rows) << c.Loaded;
    }
}

TEST_P(StokKartRaporPages, OpeningADocumentBeforeTheReportAsksForTheReport) {
    hareket->OpenCurrentDocument();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Lütfen Rapor Alınız.!"));
    siparis->OpenCurrentDocument();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Lütfen Sipariş Raporu Alınız.!"));
    // The waybill page uses the same wording as the movement page, so the earlier calls are
    // cleared to make sure the text read next is its own.
    prompt.Scripted().ClearCalls();
    irsaliye->OpenCurrentDocument();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Lütfen Rapor Alınız.!"));
    // The element type is spelled out because the three pointers have different types, from which
    // a braced list could not deduce a common one.
    for (TStokKartPage *p : std::initializer_list<TStokKartPage *>{hareket, siparis, irsaliye})
        EXPECT_TRUE(p->IsReportPage());
}

TEST_P(StokKartRaporPages, TheWaybillPageIsShownOnlyWhenTheSettingIsOne) {
    EXPECT_FALSE(TStokIrsaliyePage::IsVisibleFor(*conn)) << "without the setting";
    const qint64 id = CallProc(*conn, "SP_SETTINGS_INSERT;1",
                               {{"@NAME", "STOKIRSALIYEHAREKET"}, {"@VALUE", "0"}});
    ASSERT_GT(id, 0);
    // Blanks around the value are ignored, and anything other than 1 hides the page, other numbers
    // and letters included.
    for (const auto &[value, shown] : std::vector<std::pair<QString, bool>>{
             {"0", false}, {"1", true}, {" 1 ", true}, {"2", false}, {"E", false}}) {
        // The same row is changed on each turn and the answer must follow at once, so a setting
        // remembered from an earlier call would fail here.
        conn->Exec("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = 'STOKIRSALIYEHAREKET'", {value})
            .finish();
        EXPECT_EQ(TStokIrsaliyePage::IsVisibleFor(*conn), shown) << value.toStdString();
    }
}

TEST_P(StokKartRaporPages, NegativeQuantitiesCountWithTheirAbsoluteValueInTheFooter) {
    PostStokHareket(
        *conn, {Row(stok, 1, {2026, 4, 1}, 3, 0, 1, 1), Row(stok, 3, {2026, 4, 2}, -1, 0, 1, 2)});
    Range({2026, 4, 1}, {2026, 4, 30});
    ASSERT_TRUE(hareket->btnHareketClick());
    // A signed sum would show 2 here; 3 and -1 count as 4, in the footer as in the period totals.
    EXPECT_EQ(Footer(hareket->grdHareket, "GIREN"), FormatFloat("0,.###", 3 + 1));
    EXPECT_EQ(Footer(hareket->grdHareket, "BAKIYE"), FormatFloat("0,.###", 3 + 1 - 0));
    EXPECT_DOUBLE_EQ(hareket->Toplam().Giren.ToDouble(), 4);
}

TEST_P(StokKartRaporPages, TheExportWritesAnXlsFileOfTheChosenGrid) {
    PostStokHareket(*conn, {Row(stok, 1, {2026, 5, 5}, 2, 0, 1, 1)});
    Range({2026, 5, 1}, {2026, 5, 31});
    ASSERT_TRUE(hareket->btnHareketClick());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct TCase {
        QWidget *Active;
        const char *Answer;
    };
    // Whatever extension the answer has, the file ends in .xls: "hareket.xlsx" becomes
    // "hareket.xls" and the bare "aylik" becomes "aylik.xls". The names differ so that the second
    // check cannot be met by the first file.
    for (const TCase &c :
         {TCase{hareket->tbsHareket, "hareket.xlsx"}, TCase{hareket->tbsDepo, "aylik"}}) {
        hareket->pgRapor->setCurrentWidget(c.Active);
        prompt.Scripted().AnswerFile(dir.filePath(QString::fromLatin1(c.Answer)));
        hareket->btnExcelClick();
        const QString written = dir.filePath(
            QFileInfo(QString::fromLatin1(c.Answer)).completeBaseName() + QStringLiteral(".xls"));
        EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
    }
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 0u);
    // No file chosen: nothing is written.
    prompt.Scripted().AnswerFile(QString());
    siparis->btnSiparisExcelClick();
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
}

TEST_P(StokKartRaporPages, TheColumnChooserShowsTheTickedColumnsOnly) {
    // Wrapping both lambdas in std::function gives the two tuples one type, which the braced list
    // needs.
    for (auto [list, grid, apply] :
         {std::tuple{hareket->lstColumns, hareket->grdHareket,
                     std::function<void()>([&] { hareket->ApplyColumnChoice(); })},
          std::tuple{irsaliye->lstColumnsIrs, irsaliye->grdIrsHareket,
                     std::function<void()>([&] { irsaliye->ApplyColumnChoice(); })}}) {
        ASSERT_GT(list->count(), 0);
        QStringList captions;
        for (int i = 0; i < list->count(); ++i)
            captions << list->item(i)->text();
        EXPECT_TRUE(captions.contains(QStringLiteral("Belge Kodu")));
        EXPECT_FALSE(captions.contains(QStringLiteral("DETAYID"))) << "key columns are not offered";
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            // Before anything is changed, each tick must already agree with the grid. An item
            // shows the caption as its text and keeps the field name under Qt::UserRole, which is
            // the name the view looks columns up by.
            EXPECT_EQ(item->checkState() == Qt::Checked,
                      grid->View()->IsColumnVisible(item->data(Qt::UserRole).toString()));
            if (item->text() == QLatin1String("Birim"))
                item->setCheckState(Qt::Unchecked);
        }
        apply();
        EXPECT_FALSE(grid->View()->IsColumnVisible("BIRIM"));
        EXPECT_TRUE(grid->View()->IsColumnVisible("BELGEKODU"));
    }
}

TEST_P(StokKartRaporPages, TheInvoiceCostItemIsOfferedOnAnInvoiceRowOnly) {
    PostStokHareket(
        *conn, {Row(stok, 1, {2026, 6, 1}, 2, 0, 1, 1), Row(stok, 2, {2026, 6, 2}, 0, 1, 1, 2)});
    Range({2026, 6, 1}, {2026, 6, 30});
    EXPECT_FALSE(hareket->mnuFaturaMaliyetDetayi->isVisible()) << "no row before the report";
    ASSERT_TRUE(hareket->btnHareketClick());
    TReportGridView *view = hareket->grdHareket->View();
    // No movement precedes June, so the rows are the two posted ones, of type 1 and type 2. The
    // row is focused before UpdateMenuItems runs because the item depends on the focused row.
    for (int row = 0; row < view->RowCount(); ++row) {
        view->FocusRow(row);
        hareket->UpdateMenuItems();
        EXPECT_EQ(hareket->mnuFaturaMaliyetDetayi->isVisible(),
                  view->Model()->Value(row, "HAREKETTIPID").toInt() == 1)
            << row;
        EXPECT_TRUE(hareket->mnuGenelMaliyetDetayi->isVisible());
    }
}

// GoogleTest runs TEST_P bodies only for a suite that has been instantiated with parameters, and
// no other line here does that for this fixture.
STOK_KART_BACKENDS(StokKartRaporPages);
} // namespace
