// The stock pop-ups over posted movements: the movement statement, the monthly
// balances, the prices with quantities, the prices per price type and the
// balances per warehouse.
#include "core/hooks/Hooks.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartRapor.h"
#include "stock/db/StockDatabase.h"
#include "stock/db/StokHareketDatabase.h"
#include "stock/lookups/StokBakiyeYillikRaporu.h"
#include "stock/lookups/StokFiyatKarRaporu.h"
#include "stock/lookups/StokFiyatMiktarRaporu.h"
#include "stock/lookups/StokHareketRaporu.h"
#include "stock/lookups/SubeBakiye.h"
#include "tests/stock/StokKartCardStub.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <cmath>

namespace {
// Quantity mask of the statement and monthly footers. Expected footer texts are built with
// FormatFloat and this same mask, so those checks compare formatted text and not raw numbers.
const QString kQty = QStringLiteral("0,.###");

// A form that frees itself on closing; the test frees it when it stays open.
template <class TForm> struct TOwned {
    // A QPointer goes null once the form is destroyed, so the destructor either deletes a form
    // that is still open or deletes null, which does nothing. For the same reason operator-> gives
    // null after the form has closed itself. The template argument is deduced from the
    // constructor, hence plain `TOwned form(new ...)` in the tests.
    QPointer<TForm> Form;
    explicit TOwned(TForm *AForm) : Form(AForm) {}
    ~TOwned() { delete Form.data(); }
    TForm *operator->() const { return Form.data(); }
};

// Fixture shared by the tests below: it registers the stock database, adds three warehouses and
// builds movement rows that a test posts through the inherited connection before it opens a form.
// GoogleTest makes a new fixture for each test, so document numbers start again each time.
class StokPopup : public StokKartDb {
protected:
    void SetUp() override {
        RegisterStockDatabase();
        StokKartDb::SetUp();
        // The movements below use warehouse ids 1 to 3; Mov puts a row in warehouse 1 unless told
        // otherwise.
        AddDepots(3);
    }
    // One movement `daysAgo` days before today; the amount is quantity × price.
    TStokHareketRow Mov(qint64 stok, int type, int daysAgo, double in, double out, double price,
                        int depo = 1) {
        TStokHareketRow r;
        r.StokID = stok;
        r.DepoID = depo;
        r.HareketTipID = type;
        // Incremented before use, so the first movement is document 1 with detail 10 and code B1,
        // the second is document 2 with detail 20 and code B2. Calls inside a braced list run left
        // to right, so the numbers follow the order in which the rows are written.
        r.BelgeID = ++fBelge;
        r.DetayID = fBelge * 10;
        r.BelgeKodu = QStringLiteral("B%1").arg(fBelge);
        // Dates count back from today because the reports open with periods relative to the
        // current date. Each movement is at 09:00, so two movements of one day carry the same
        // time.
        r.Tarih = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(9, 0));
        r.GirenMiktar = DecimalOf(in);
        r.CikanMiktar = DecimalOf(out);
        r.Fiyat = DecimalOf(price);
        // Callers fill at most one of the two quantities, so their sum is the moved quantity and
        // the amount is positive for issues too: an issue of 3 at 2.5 gives 7.5. Tests that need
        // exact digits pass zeros and set the decimals afterwards, this amount included.
        r.Tutar = DecimalOf((in + out) * price);
        return r;
    }
    // Adds up one column over the rows of a data set, as doubles. With `absolute` set it adds
    // magnitudes, so rows of opposite sign do not cancel out. Figures wider than a double must be
    // compared through AsDecimal or Decimal instead.
    static double Sum(const TDataSet &rows, const char *field, bool absolute = false) {
        double s = 0;
        for (int i = 0; i < rows.RecordCount(); ++i) {
            const double v = rows.Value(i, QLatin1String(field)).AsFloat();
            s += absolute ? std::fabs(v) : v;
        }
        return s;
    }
    TTempHome home;
    // Holds the scripted prompts, so a test can read which message boxes a form raised instead of
    // having one wait for a click.
    TPromptScope prompts;
    qint64 fBelge = 0;
};

TEST_P(StokPopup, MovementStatementTotalsLeaveOutTheOpeningRow) {
    const qint64 stok = NewStok("M1");
    // The form opens on the last 30 days, so the movements of 40 and 35 days ago fall before the
    // period and the other three inside it. The checks below refer to these rows by index, so
    // their order matters.
    const std::vector<TStokHareketRow> rows{
        Mov(stok, 1, 40, 10, 0, 2.0), // before the period: carried in
        Mov(stok, 2, 35, 0, 3, 2.5),  // before the period: carried in
        Mov(stok, 1, 10, 5, 0, 2.0), Mov(stok, 2, 5, 0, 2, 3.0),
        Mov(stok, 1, 3, 4, 0, 2.0, 2)}; // another warehouse
    PostStokHareket(*conn, rows);
    TOwned form(new TfrmStokHareketRaporu(QString::number(stok), "Ad M1", conn.get()));
    EXPECT_EQ(form->windowTitle(), "Stok Hareket Raporu [Ad M1]");
    EXPECT_EQ(form->edtIlkTarih->Date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(form->edtSonTarih->Date(), QDate::currentDate());

    const TDataSet &shown = form->grdHareket->Model()->Data();
    // One opening row, marked by movement type 0, followed by the three movements of the period.
    ASSERT_EQ(shown.RecordCount(), 4);
    EXPECT_EQ(shown.Value(0, "HAREKETTIPID").AsInteger(), 0);
    const double openIn = shown.Value(0, "GIREN").AsFloat();
    const double openOut = shown.Value(0, "CIKAN").AsFloat();
    const double openAmount = shown.Value(0, "TUTAR").AsFloat();
    // The opening row carries the earlier entry of 10 and the earlier issue of 3 side by side, not
    // their net of 7.
    EXPECT_DOUBLE_EQ(openIn, rows[0].GirenMiktar.ToDouble());
    EXPECT_DOUBLE_EQ(openOut, rows[1].CikanMiktar.ToDouble());

    // Entries of 5 and 4 make 9, against one issue of 2, so the edits show 9, 2 and 7. The entry
    // of 4 belongs to warehouse 2 and counts because no warehouse has been chosen yet.
    const double periodIn = rows[2].GirenMiktar.ToDouble() + rows[4].GirenMiktar.ToDouble();
    const double periodOut = rows[3].CikanMiktar.ToDouble();
    EXPECT_DOUBLE_EQ(form->edtGiren->Value(), periodIn);
    EXPECT_DOUBLE_EQ(form->edtCikan->Value(), periodOut);
    EXPECT_DOUBLE_EQ(form->edtBakiye->Value(), periodIn - periodOut);
    // The sum over the grid includes the opening row, so its amount is taken off again to reach
    // the figure of the period alone.
    EXPECT_DOUBLE_EQ(form->edtTutar->Value(),
                     std::fabs(Sum(shown, "TUTAR")) - std::fabs(openAmount));
    // The footer counts the opening row.
    EXPECT_EQ(form->grdHareket->FooterText("GIREN"), FormatFloat(kQty, openIn + periodIn));
    // With the opening row the footer reads 10 + 9 = 19 in, 3 + 2 = 5 out and a balance of 14,
    // where the edits above show 9, 2 and 7.
    EXPECT_EQ(form->grdHareket->FooterText("CIKAN"), FormatFloat(kQty, openOut + periodOut));
    EXPECT_EQ(form->grdHareket->FooterText("BAKIYE"),
              FormatFloat(kQty, openIn + periodIn - openOut - periodOut));
    // The monthly grid leaves the opening row out as well. The column is summed because a 30-day
    // period can spread over more than one month.
    EXPECT_DOUBLE_EQ(Sum(form->grdAyMiktar->Model()->Data(), "GIREN"), periodIn);

    // One warehouse restricts the movements and the monthly figures.
    form->edtDepoID->setText("1");
    // Three rows remain: the opening row and the movements of 10 and 5 days ago. The entry of 4 in
    // warehouse 2 drops out, which leaves 5 entered, worth 5 × 2.0 = 10.
    form->btnRaporClick();
    EXPECT_EQ(form->grdHareket->RowCount(), 3);
    EXPECT_DOUBLE_EQ(form->edtGiren->Value(), rows[2].GirenMiktar.ToDouble());
    EXPECT_DOUBLE_EQ(Sum(form->grdAyMiktar->Model()->Data(), "GIREN"),
                     rows[2].GirenMiktar.ToDouble());
    EXPECT_DOUBLE_EQ(Sum(form->grdAyTutar->Model()->Data(), "GIREN"), rows[2].Tutar.ToDouble());
}

// The warehouse filter of each stock report (the card's movement page, the
// movement report, the monthly balances) takes the warehouse list's choice,
// restricts the report to it and, emptied by Delete, reports every warehouse
// again.
TEST_P(StokPopup, TheWarehouseFiltersTakeTheListsChoiceAndDeleteEmptiesThem) {
    const qint64 stok = NewStok("W1");
    // Both entries are dated today and differ only by warehouse: 5 + 7 = 12 without a filter, 7
    // with warehouse 2.
    PostStokHareket(*conn, {Mov(stok, 1, 0, 5, 0, 1.0, 1), Mov(stok, 1, 0, 7, 0, 1.0, 2)});
    auto &pick = Hooks().Accounts.PickWarehouse;
    // The hook is reached by reference and outlives this test, so the installed function is kept
    // here and put back at the end.
    const auto installed = pick.Function();
    // Stands in for the warehouse list and answers at once. The first field of the choice ends up
    // in the id edit and the second in the code edit, as the check for "2|D2" shows.
    pick = [](QWidget *, TConnection *) {
        return std::optional(TLookupChoice{QStringLiteral("2"), QStringLiteral("D2"), QString()});
    };
    TdmdPrj module;
    TStokKartCardStub card(conn.get());
    card.SetStok(stok, "W1", "Ad W1");
    TStokHareketPage *page = card.AddPage(new TStokHareketPage(card));
    TOwned hareket(new TfrmStokHareketRaporu(QString::number(stok), "Ad W1", conn.get()));
    TOwned yillik(new TfrmStokBakiyeYillikRaporu(QString::number(stok), "Ad W1", conn.get()));
    // Each case names the report, its warehouse code and id edits, and a function that runs the
    // report and returns the quantity entered. The functions capture by reference, so the page and
    // both forms must stay alive until the loop is done.
    const struct {
        const char *Name;
        TLookupEdit *Code;
        QLineEdit *ID;
        std::function<double()> Entered; // runs the report: the quantity entered
    } cases[] = {
        {"card page", page->edtDepoKodu, page->edtDepoID,
         [&] {
             // For the card page the quantity is added up from the grid rows, whereas the movement
             // report is read from its total edit.
             EXPECT_TRUE(page->btnHareketClick());
             const TReportGridModel *m = page->grdHareket->Model();
             double in = 0;
             for (int r = 0; r < m->RowCount(); ++r)
                 in += m->Value(r, "GIREN").toDouble();
             return in;
         }},
        {"movement report", hareket->edtDepoKodu, hareket->edtDepoID,
         [&] {
             hareket->btnRaporClick();
             return hareket->edtGiren->Value();
         }},
        {"monthly balances", yillik->edtDepoKodu, yillik->edtDepoID,
         [&] {
             yillik->btnRaporClick();
             return Sum(yillik->grdMiktar->Model()->Data(), "GIREN");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The same round for each report: 12 over both warehouses, 7 once warehouse 2 is chosen,
        // 12 again after Delete. Entered runs the report anew each time, so a filter change is
        // seen only through a fresh run.
        EXPECT_DOUBLE_EQ(c.Entered(), 12);
        c.Code->OpenLookup();
        EXPECT_EQ(c.ID->text() + "|" + c.Code->text(), "2|D2");
        EXPECT_DOUBLE_EQ(c.Entered(), 7);
        // sendEvent delivers the key before it returns, so the event can live on the stack and the
        // edits can be checked on the next line.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(c.Code, &del);
        EXPECT_EQ(c.ID->text() + c.Code->text(), "");
        EXPECT_DOUBLE_EQ(c.Entered(), 12);
    }
    // Only EXPECT checks stand between the replacement and this line. A failing ASSERT would
    // return early and leave the replaced hook in place for later tests, so keep ASSERT out of
    // this test or restore the hook from a destructor.
    pick = installed;
}

TEST_P(StokPopup, APeriodWithoutOpeningRowShowsThePlainFooter) {
    const qint64 stok = NewStok("M2");
    // Both movements lie inside the default period and none comes earlier, so the first grid row
    // is the entry itself, type 1, and not an opening row.
    PostStokHareket(*conn, {Mov(stok, 1, 4, 6, 0, 1.5), Mov(stok, 2, 2, 0, 4, 2.0)});
    TOwned form(new TfrmStokHareketRaporu(QString::number(stok), "Ad M2", conn.get()));
    // With no opening row to leave out, the edits must equal the footer totals computed from the
    // same rows: 6 in, 4 out, balance 2.
    const THareketToplam footer = HareketFooter(form->grdHareket->Model()->Data());
    EXPECT_EQ(form->grdHareket->Model()->Data().Value(0, "HAREKETTIPID").AsInteger(), 1);
    EXPECT_EQ(form->edtGiren->Decimal(), footer.Giren);
    EXPECT_EQ(form->edtCikan->Decimal(), footer.Cikan);
    EXPECT_EQ(form->edtBakiye->Decimal(), footer.Giren - footer.Cikan);
    // The amount adds entries and issues instead of netting them: 9 + 8 = 17.
    EXPECT_EQ(form->edtTutar->Decimal(), DecimalOf(6 * 1.5 + 4 * 2.0));
}

// Quantities and amounts of more digits than a double holds are summed and
// shown to the last one, in the period's edits and in the footer.
TEST_P(StokPopup, TheStatementTotalsKeepEveryDigit) {
    const qint64 stok = NewStok("M9");
    // Mov takes doubles, which would already round these figures, so it is called with zeros and
    // the decimals are set from text below.
    std::vector<TStokHareketRow> rows{Mov(stok, 1, 4, 0, 0, 0), Mov(stok, 2, 2, 0, 0, 0),
                                      Mov(stok, 1, 1, 0, 0, 0)};
    rows[0].GirenMiktar = DecimalOf("123456789012345.123456");
    rows[0].Tutar = DecimalOf("99999999999999.99");
    rows[1].CikanMiktar = DecimalOf("0.000001");
    rows[1].Tutar = DecimalOf("0.01");
    rows[2].GirenMiktar = DecimalOf("0.000002");
    rows[2].Tutar = DecimalOf("0.01");
    PostStokHareket(*conn, rows);
    TOwned form(new TfrmStokHareketRaporu(QString::number(stok), "Ad M9", conn.get()));
    ASSERT_EQ(form->grdHareket->RowCount(), 3);
    // In: …345.123456 + 0.000002 = …345.123458. Less the 0.000001 issued, the balance is
    // …345.123457. The amounts 99999999999999.99 + 0.01 + 0.01 carry over into one more digit,
    // 100000000000000.01.
    EXPECT_EQ(form->edtGiren->Decimal(), DecimalOf("123456789012345.123458"));
    EXPECT_EQ(form->edtCikan->Decimal(), DecimalOf("0.000001"));
    EXPECT_EQ(form->edtBakiye->Decimal(), DecimalOf("123456789012345.123457"));
    EXPECT_EQ(form->edtTutar->Decimal(), DecimalOf("100000000000000.01"));
    EXPECT_EQ(form->grdHareket->FooterText("BAKIYE"),
              FormatFloat(kQty, DecimalOf("123456789012345.123457")));
    EXPECT_EQ(form->grdHareket->FooterText("GIREN"),
              FormatFloat(kQty, DecimalOf("123456789012345.123458")));
}

TEST_P(StokPopup, TheWarehousePageWaitsForRapor) {
    const qint64 stok = NewStok("M3");
    PostStokHareket(*conn, {Mov(stok, 1, 4, 6, 0, 1.0, 1), Mov(stok, 1, 3, 8, 0, 1.0, 2),
                            Mov(stok, 2, 2, 0, 5, 1.0, 2)});
    TOwned form(new TfrmStokHareketRaporu(QString::number(stok), "Ad M3", conn.get()));
    // Bringing the warehouse page to the front does not run its report; the grid stays empty until
    // btnRaporClick is called.
    form->pgRapor->setCurrentIndex(1);
    EXPECT_EQ(form->grdDepo->RowCount(), 0);
    form->btnRaporClick();
    // One row per warehouse with movements: 6 in warehouse 1 and 8 - 5 = 3 in warehouse 2,
    // together 9.
    ASSERT_EQ(form->grdDepo->RowCount(), 2);
    const TDataSet &depots = form->grdDepo->Model()->Data();
    EXPECT_DOUBLE_EQ(Sum(depots, "BAKIYE"), 6 + 8 - 5);
    EXPECT_DOUBLE_EQ(TextToFloat(form->grdDepo->FooterText("BAKIYE")), 9);
    // The movement grid kept what it showed before.
    EXPECT_EQ(form->grdHareket->RowCount(), 3);
}

TEST_P(StokPopup, AnEmptyDateIsRefusedBeforeAnythingRuns) {
    const qint64 stok = NewStok("M4");
    struct TCase {
        bool First;
        const char *Text;
    };
    // One pass per date edit, each with its own message. The form is opened anew each time, so the
    // date emptied in the first pass is filled again in the second.
    for (const TCase &c : {TCase{true, "İlk Tarih Bilgisi Düzgün Girilmemiş.!"},
                           TCase{false, "Son Tarih Bilgisi Düzgün Girilmemiş.!"}}) {
        TOwned form(new TfrmStokHareketRaporu(QString::number(stok), "Ad M4", conn.get()));
        PostStokHareket(*conn, {Mov(stok, 1, 1, 1, 0, 1.0)});
        // The movement is posted after the form has loaded, so a report that ran in spite of the
        // empty date would change the row count. The count is stored and not assumed, since the
        // second pass opens with the movement of the first already posted.
        const int shown = form->grdHareket->RowCount();
        (c.First ? form->edtIlkTarih : form->edtSonTarih)->SetDate(QDate());
        // Forgets earlier prompts, so that the single error box expected below can only come from
        // the click.
        prompts.Scripted().ClearCalls();
        form->btnRaporClick();
        // Must be an ASSERT: the next check reads the first call and would index an empty list if
        // no box had been raised.
        ASSERT_EQ(prompts.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        EXPECT_EQ(prompts.Scripted().CallsOf(TPromptCall::TKind::ErrorBox)[0].text,
                  QString::fromUtf8(c.Text));
        EXPECT_EQ(form->grdHareket->RowCount(), shown) << c.Text; // the new movement not read
    }
}

TEST_P(StokPopup, MonthlyBalancesKeepReturnsApart) {
    const qint64 stok = NewStok("A1");
    // Going back by the day of the month reaches the last day of the month before, and 5 more
    // stays inside it, as no month is shorter than 28 days. On the 17th this is 22 days back, the
    // 26th of a month with 31 days.
    const int lastMonth = QDate::currentDate().day() + 5; // a day of the month before
    PostStokHareket(*conn, {Mov(stok, 1, lastMonth, 20, 0, 2.0), Mov(stok, 2, lastMonth, 0, 6, 3.0),
                            Mov(stok, 3, 0, 0, 2, 2.0),      // a purchase return
                            Mov(stok, 4, 0, 1, 0, 3.0),      // a sales return
                            Mov(stok, 2, 0, 0, 4, 3.0, 2)}); // another warehouse
    TOwned form(new TfrmStokBakiyeYillikRaporu(QString::number(stok), "Ad A1", conn.get()));
    EXPECT_EQ(form->windowTitle(), "Aylık Bakiye Raporu [ Ad A1 ]");
    const TDataSet &qty = form->grdMiktar->Model()->Data();
    // One row per month, the older first: row 0 is last month, row 1 is the current one with the
    // returns.
    ASSERT_EQ(qty.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(qty.Value(1, "ALISIADEMIKTAR").AsFloat(), 2);
    EXPECT_DOUBLE_EQ(qty.Value(1, "SATISIADEMIKTAR").AsFloat(), 1);
    EXPECT_DOUBLE_EQ(qty.Value(0, "ALISIADEMIKTAR").AsFloat(), 0);
    // The balance carries over from month to month: 20 - 6 = 14 from last month, then -2 and +1
    // for the returns and -4 for the issue in warehouse 2, which gives 9.
    EXPECT_DOUBLE_EQ(qty.Value(1, "BAKIYE").AsFloat(), 20 - 6 - 2 + 1 - 4);
    const TDataSet &amounts = form->grdTutar->Model()->Data();
    // The purchase return of 2 at a price of 2.0.
    EXPECT_DOUBLE_EQ(amounts.Value(1, "ALISIADETUTAR").AsFloat(), 4);
    // The balance footer takes only the entries and the issues.
    EXPECT_EQ(form->grdMiktar->FooterText("BAKIYE"),
              FormatFloat(kQty, Sum(qty, "GIREN", true) - Sum(qty, "CIKAN", true)));
    EXPECT_EQ(form->grdTutar->FooterText("BAKIYE"),
              FormatFloat("0,.#0", Sum(amounts, "GIREN", true) - Sum(amounts, "CIKAN", true)));

    form->edtDepoID->setText("2");
    form->btnRaporClick();
    // Warehouse 2 has only today's issue of 4, so last month's row disappears.
    ASSERT_EQ(form->grdMiktar->RowCount(), 1);
    EXPECT_DOUBLE_EQ(form->grdMiktar->Model()->Data().Value(0, "CIKAN").AsFloat(), 4);
}

// The balance footers of both monthly grids hold every digit of figures a
// double cannot.
TEST_P(StokPopup, MonthlyBalanceFootersKeepEveryDigit) {
    const qint64 stok = NewStok("A9");
    // Both movements are dated today so that they share one month row. Quantities and amounts are
    // set from text, as Mov's doubles could not hold them.
    std::vector<TStokHareketRow> rows{Mov(stok, 1, 0, 0, 0, 0), Mov(stok, 2, 0, 0, 0, 0)};
    rows[0].GirenMiktar = DecimalOf("123456789012345.123456");
    rows[0].Tutar = DecimalOf("99999999999999.99");
    rows[1].CikanMiktar = DecimalOf("0.000001");
    rows[1].Tutar = DecimalOf("0.01");
    PostStokHareket(*conn, rows);
    TOwned form(new TfrmStokBakiyeYillikRaporu(QString::number(stok), "Ad A9", conn.get()));
    ASSERT_EQ(form->grdMiktar->RowCount(), 1);
    // Entries less issues: …345.123456 - 0.000001 = …345.123455 for the quantity, and
    // 99999999999999.99 - 0.01 = 99999999999999.98 for the amount.
    EXPECT_EQ(AylikBakiyeFooter(form->grdMiktar->Model()->Data()),
              DecimalOf("123456789012345.123455"));
    EXPECT_EQ(form->grdMiktar->FooterText("BAKIYE"),
              FormatFloat(kQty, DecimalOf("123456789012345.123455")));
    EXPECT_EQ(form->grdTutar->FooterText("BAKIYE"),
              FormatFloat("0,.#0", DecimalOf("99999999999999.98")));
}

TEST_P(StokPopup, PricesWithQuantitiesPerSide) {
    // A stock without movements comes first: the form must open with empty grids and still have
    // footers that can be read.
    const qint64 empty = NewStok("F0");
    {
        TOwned form(new TfrmStokFiyatMiktarRaporu(QString::number(empty), "Ad F0", conn.get()));
        EXPECT_EQ(form->windowTitle(), "Stok Fiyat Miktar Raporu (Ad F0)");
        EXPECT_EQ(form->cbxAlisDepo->itemText(0), "TÜM DEPOLAR");
        // The entry for all warehouses carries -1 as its data, where a single warehouse carries
        // its own id.
        EXPECT_EQ(form->cbxAlisDepo->itemData(0).toInt(), -1);
        EXPECT_EQ(form->grdAlis->RowCount(), 0);
        EXPECT_EQ(form->grdSatis->RowCount(), 0);
        EXPECT_EQ(form->grdAlis->FooterText("BIRIMFIYATI"), "0");
        EXPECT_DOUBLE_EQ(TextToFloatDef(form->grdSatis->FooterText("MIKTAR"), 0), 0);
    }
    const qint64 stok = NewStok("F1");
    // Purchases are 10 and 5 at 2.0 and 7 at 2.5, so two price rows holding 22. Sales are 3 of
    // type 2 and 2 of type 36, together 5; the 9 of type 8 must not appear on the sales side.
    PostStokHareket(*conn, {Mov(stok, 1, 9, 10, 0, 2.0, 1), Mov(stok, 1, 8, 5, 0, 2.0, 1),
                            Mov(stok, 1, 7, 7, 0, 2.5, 2), Mov(stok, 2, 6, 0, 3, 4.0, 1),
                            Mov(stok, 36, 5, 0, 2, 4.0, 2), Mov(stok, 8, 4, 0, 9, 4.0, 1)});
    TOwned form(new TfrmStokFiyatMiktarRaporu(QString::number(stok), "Ad F1", conn.get()));
    ASSERT_EQ(form->grdAlis->RowCount(), 2); // one row per price
    EXPECT_EQ(form->grdAlis->FooterText("BIRIMFIYATI"), "2");
    EXPECT_DOUBLE_EQ(Sum(form->grdAlis->Model()->Data(), "MIKTAR"), 22);
    EXPECT_DOUBLE_EQ(Sum(form->grdSatis->Model()->Data(), "MIKTAR"), 5); // waybills are no sale

    // One warehouse on the purchase side, all of them on the sales side.
    form->cbxAlisDepo->addItem("MERKEZ", 1);
    form->cbxAlisDepo->setCurrentIndex(1);
    form->btnRaporClick();
    // Of the purchases only 10 + 5 = 15 lie in warehouse 1. The sales box was not touched, so its
    // 5 still comes from both warehouses.
    EXPECT_DOUBLE_EQ(Sum(form->grdAlis->Model()->Data(), "MIKTAR"), 15);
    EXPECT_DOUBLE_EQ(Sum(form->grdSatis->Model()->Data(), "MIKTAR"), 5);

    // Prices and quantities beyond a double's digits: one row per exact price,
    // its quantities summed to the last digit.
    const qint64 wide = NewStok("F2");
    std::vector<TStokHareketRow> rows{Mov(wide, 1, 3, 0, 0, 0), Mov(wide, 1, 2, 0, 0, 0),
                                      Mov(wide, 1, 1, 0, 0, 0)};
    // The first two rows share one price and the third differs from it by 0.000001. Doubles of
    // this size lie 1/64 apart, so both prices would become the same double and the rows would
    // merge into one.
    for (TStokHareketRow &r : rows)
        r.Fiyat = DecimalOf("123456789012345.123456");
    rows[2].Fiyat = DecimalOf("123456789012345.123457");
    rows[0].GirenMiktar = DecimalOf("99999999999999.99");
    rows[1].GirenMiktar = DecimalOf("0.01");
    rows[2].GirenMiktar = DecimalOf("0.000001");
    PostStokHareket(*conn, rows);
    TOwned exact(new TfrmStokFiyatMiktarRaporu(QString::number(wide), "Ad F2", conn.get()));
    const TDataSet &alis = exact->grdAlis->Model()->Data();
    ASSERT_EQ(alis.RecordCount(), 2);
    EXPECT_EQ(alis.Value(0, "BIRIMFIYATI").AsDecimal(), DecimalOf("123456789012345.123456"));
    // 99999999999999.99 + 0.01 is exactly 100000000000000, the two quantities bought at the lower
    // price.
    EXPECT_EQ(alis.Value(0, "MIKTAR").AsDecimal(), DecimalOf("100000000000000"));
    EXPECT_EQ(alis.Value(1, "BIRIMFIYATI").AsDecimal(), DecimalOf("123456789012345.123457"));
    EXPECT_EQ(alis.Value(1, "MIKTAR").AsDecimal(), DecimalOf("0.000001"));
}

TEST_P(StokPopup, PriceRowsAreColouredByTheirType) {
    struct TCase {
        int Tip;
        QColor Colour;
    };
    // Types 1 to 4 have a colour of their own. Other values, tested here with 5 and 0, give an
    // invalid QColor, meaning no colour.
    for (const TCase &c :
         {TCase{1, QColor(0xEC, 0xF2, 0xF9)}, TCase{2, TListGridModel::OddRowColor()},
          TCase{3, QColor(0xD5, 0xFF, 0xD5)}, TCase{4, QColor(0xFF, 0xD9, 0xC6)},
          TCase{5, QColor()}, TCase{0, QColor()}})
        EXPECT_EQ(StokFiyatKarRowColor(c.Tip), c.Colour) << c.Tip;

    const qint64 stok = NewStok("K1");
    // The second purchase, at 8.25, supplies the cost when the form is given 0; see the first case
    // below.
    PostStokHareket(*conn, {Mov(stok, 1, 9, 1, 0, 7.5), Mov(stok, 1, 2, 1, 0, 8.25)});
    SetVat(stok, 20);
    // The cost without and with the stock's 20 % VAT, to a price's six decimals.
    struct TCost {
        const char *Given;
        bool Included;
        const char *Excluded, *WithVat;
    };
    // With VAT excluded the given cost is multiplied by 1.2: 0 is replaced by 8.25, giving 9.9,
    // and the wide cost ends in .1481472, rounded to .148147. With VAT included it is divided by
    // 1.2: 34.123456 gives 28.436213 after rounding, while 99999999999999.99 gives
    // 83333333333333.325 exactly. The side that was given must come back unchanged.
    for (const TCost &c :
         {TCost{"0", false, "8.25", "9.9"}, TCost{"12", false, "12", "14.4"},
          TCost{"123456789012345.123456", false, "123456789012345.123456",
                "148148146814814.148147"},
          TCost{"34.123456", true, "28.436213", "34.123456"},
          TCost{"99999999999999.99", true, "83333333333333.325", "99999999999999.99"}}) {
        TOwned form(new TfrmStokFiyatKarRaporu(QString::number(stok), c.Included, "A",
                                               DecimalOf(c.Given), conn.get()));
        // Row 0, of type 1, is the cost row that the checks below read, so the loop stops here if
        // the grid is empty.
        ASSERT_GE(form->grdMain->RowCount(), 1);
        const TDataSet &rows = form->grdMain->Model()->Data();
        EXPECT_EQ(rows.Value(0, "TIP").AsInteger(), 1);
        EXPECT_EQ(rows.Value(0, "KDVHARIC").AsDecimal(), DecimalOf(c.Excluded)) << c.Given;
        EXPECT_EQ(rows.Value(0, "KDVDAHIL").AsDecimal(), DecimalOf(c.WithVat)) << c.Given;
        EXPECT_EQ(form->grdMain->Model()->CellBackground(0, "FIYATTIPI"), StokFiyatKarRowColor(1));
    }
}

TEST_P(StokPopup, BalancesPerWarehouse) {
    const qint64 stok = NewStok("S1");
    // Warehouse 1 holds 12 - 5 = 7 and warehouse 3 holds 4, a total of 11. Warehouse 2 exists but
    // has no movement, so it gets no row.
    PostStokHareket(*conn, {Mov(stok, 1, 3, 12, 0, 1.0, 1), Mov(stok, 2, 2, 0, 5, 1.0, 1),
                            Mov(stok, 1, 1, 4, 0, 1.0, 3)});
    TOwned form(new TfrmSubeBakiye(QString::number(stok), "8690001", "Ad S1", conn.get()));
    EXPECT_EQ(form->lblBarkod->text(), "8690001");
    EXPECT_EQ(form->lblStokAdi->text(), "Ad S1");
    const TDataSet &rows = form->grdMain->Model()->Data();
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(rows.Value(0, "BAKIYE").AsFloat(), 7);
    EXPECT_DOUBLE_EQ(rows.Value(1, "BAKIYE").AsFloat(), 4);
    EXPECT_EQ(rows.Value(0, "STOKKODU").AsString(), "S1");
    EXPECT_DOUBLE_EQ(TextToFloat(form->grdMain->FooterText("BAKIYE")), 11);

    // Balances beyond a double's digits stay exact in the rows and the footer.
    const qint64 wide = NewStok("S2", 0);
    std::vector<TStokHareketRow> moves{Mov(wide, 1, 3, 0, 0, 0, 1), Mov(wide, 2, 2, 0, 0, 0, 1),
                                       Mov(wide, 1, 1, 0, 0, 0, 2)};
    moves[0].GirenMiktar = DecimalOf("123456789012345.123456");
    moves[1].CikanMiktar = DecimalOf("0.000001");
    moves[2].GirenMiktar = DecimalOf("99999999999999.99");
    PostStokHareket(*conn, moves);
    TOwned exact(new TfrmSubeBakiye(QString::number(wide), "8690002", "Ad S2", conn.get()));
    const TDataSet &balances = exact->grdMain->Model()->Data();
    ASSERT_EQ(balances.RecordCount(), 2);
    // Warehouse 1 holds …345.123456 - 0.000001 = …345.123455, and warehouse 2 its single entry.
    EXPECT_EQ(balances.Value(0, "BAKIYE").AsDecimal(), DecimalOf("123456789012345.123455"));
    EXPECT_EQ(balances.Value(1, "BAKIYE").AsDecimal(), DecimalOf("99999999999999.99"));
    // The footer text is parsed back into a decimal, so it has to show all six decimals of the
    // sum. Adding 99999999999999.99 carries over the decimal point: .123455 + .99 = 1.113455.
    EXPECT_EQ(TextToDecimal(exact->grdMain->FooterText("BAKIYE")),
              DecimalOf("223456789012345.113455"));
}
} // namespace

// TEST_P cases run only once their suite is instantiated, which is done here for the fixture. The
// anonymous namespace above is still visible, as this is the same translation unit.
STOK_KART_BACKENDS(StokPopup);
