// The invoice list: the caller's filters as the procedure receives them, the
// date panel, the lock picture and the pages; the gramage and VAT-base
// windows of one invoice with their sums and export; the invoice form's
// code button choosing through the list.
#include "documents/invoices/FaturaList.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/Regional.h"
#include "core/widgets/ListGrid.h"
#include "documents/DocumentListValues.h"
#include "documents/DocumentsForms.h"
#include "documents/invoices/FaturaPopups.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/documents/FaturaFormFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/XlsxReader.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace {
// The panel's edits hold dates as text, so the tests compare text, formatted with the same
// ShortDateFormat() whatever the regional setting gives.
QString DateText(const QDate &ADate) {
    return ADate.toString(ShortDateFormat());
}

// Five saved invoices of known kind, customer, warehouse and age, from which each test can name
// the rows it expects. The list's filters travel through shared variables rather than constructor
// arguments, so a test sets them before it builds a list.
class FaturaList : public FaturaFormDb {
protected:
    void SetUp() override {
        FaturaFormDb::SetUp();
        depo2 = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                         {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}});
        // Dates are relative to the day of the run because the panel starts at today minus 30:
        // ages 0, 1 and 3 days fall inside that window, 45 and 60 days outside it.
        const QDate today = QDate::currentDate();
        // Two purchases (one with a line above its agreed price), two sales,
        // one sale in the other warehouse, one purchase return; newest first
        // is AL-001, ST-001, ST-002, AL-002 ...
        al1 = Invoice("AL-001", HareketTip::AlisFaturasi, cari, depo, today, "12.5", "10");
        st1 = Invoice("ST-001", HareketTip::SatisFaturasi, cari, depo, today.addDays(-1));
        st2 = Invoice("ST-002", HareketTip::SatisFaturasi, cari2, depo2, today.addDays(-3));
        // A cost of 10.00004 against an agreed 10 is 10.0000 at four decimals, so this purchase
        // must not count as a price difference, while AL-001 with 12.5 against 10 must.
        al2 = Invoice("AL-002", HareketTip::AlisFaturasi, cari2, depo, today.addDays(-45),
                      "10.00004", "10");
        ai1 = Invoice("Aİ-001", HareketTip::AlisIadeFaturasi, cari, depo, today.addDays(-60));
    }
    void TearDown() override {
        // These variables outlive the test that sets them; one left set would narrow the lists of
        // the tests that follow.
        ListHareketTipID = 0;
        ListFiyatFark = false;
        ListTopluYazdirma = false;
        LookupCariID = 0;
        LookupDepoID = 0;
        FaturaFormDb::TearDown();
    }

    // A saved invoice of one line of the piece stock; AMaliyet and AAlis
    // are its unit cost and its agreed purchase price.
    qint64 Invoice(const QString &AKod, int ATip, qint64 ACari, qint64 ADepo, const QDate &ADate,
                   const char *AMaliyet = "1", const char *AAlis = "1") {
        TDocument d = NewInvoice(AKod, ATip, ACari);
        // The time of day is dropped, so invoices of one day have equal dates and their order in
        // the list has to come from the ID.
        d.Set(QStringLiteral("BELGETARIHI"), ADate.startOfDay());
        d.Set(QStringLiteral("DEPOID"), ADepo);
        TDocumentRow &line = AddLine(d, parca, "2", "5", "10");
        // The warehouse goes on the line as well as on the header, so that both name the same one.
        line.Set(QStringLiteral("DEPOID"), ADepo);
        line.Set(QStringLiteral("MALIYETFIYATI"), Dec(AMaliyet));
        line.Set(QStringLiteral("SATINALMAFIYATI"), Dec(AAlis));
        // EXPECT rather than ASSERT, because a function that returns a value cannot use gtest's
        // ASSERT macros. A refused save is reported with the messages the user would have seen,
        // and the test carries on.
        EXPECT_TRUE(Save(d)) << prompt.Scripted().Messages().join("|").toStdString();
        return d.ID();
    }

    // Reads the rows loaded so far in the grid's order, so that comparing the result checks the
    // sorting as well as the selection.
    static QStringList Codes(const TfrmlstMain &AList) {
        const TDataSet &rows = AList.grdList->Model()->Data();
        QStringList codes;
        for (int r = 0; r < rows.RecordCount(); ++r)
            codes << rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
        return codes;
    }
    // Enter in the first search edit, as the user searches.
    static QStringList Searched(TfrmlstFatura &AList) {
        AList.Search();
        return Codes(AList);
    }
    // Looks at the list's own procedure object, so after a search it tells which parameters were
    // assigned and with what value.
    static const TParameter *Param(const TfrmlstMain &AList, const char *AName) {
        return AList.spList->Parameters.FindParam(QLatin1String(AName));
    }
    // True locks the invoice and false releases it through the same procedure, so calling it twice
    // leaves the state of the last call.
    void Lock(qint64 AID, bool ALock) {
        CallProc(*conn, "SP_LOCKED_FORMS_INSERT;1",
                 {{"@TABLENAME", "FATURA_MAIN"},
                  {"@BELGEID", QString::number(AID)},
                  {"@ISLOCK", ALock}});
    }

    // IDs of the rows SetUp saves; gtest builds a new fixture for each test, so they start at 0
    // and are filled again.
    qint64 depo2 = 0, al1 = 0, al2 = 0, st1 = 0, st2 = 0, ai1 = 0;
};

TEST_P(FaturaList, TheCallersFiltersReachTheProcedureAsSet) {
    // Unset leaves ListFiyatFark as it is, False writes false explicitly. Both must end with the
    // parameter unassigned, and True alone must send it.
    enum TFark { Unset, False, True };
    const struct {
        // 0 stands for no type filter, in which case @HAREKETTIPID must stay unassigned.
        int Tip;
        int Cari, Depo; // 0: none, 1: the first, 2: the second
        TFark Fark;
        bool Dates;
        // The expected codes, newest invoice first, as the list must show them.
        QStringList Codes;
    } cases[] = {
        {0, 0, 0, Unset, false, {"AL-001", "ST-001", "ST-002", "AL-002", "Aİ-001"}},
        {HareketTip::AlisFaturasi, 0, 0, Unset, false, {"AL-001", "AL-002"}},
        {HareketTip::SatisFaturasi, 2, 0, False, false, {"ST-002"}},
        {HareketTip::SatisFaturasi, 0, 2, Unset, false, {"ST-002"}},
        {HareketTip::SatisFaturasi, 1, 1, False, false, {"ST-001"}},
        // Only a purchase line above its agreed price (at four decimals)
        // makes a price difference.
        {HareketTip::AlisFaturasi, 0, 0, True, false, {"AL-001"}},
        {HareketTip::AlisFaturasi, 0, 0, False, true, {"AL-001"}},
        {0, 1, 0, Unset, true, {"AL-001", "ST-001"}},
        {HareketTip::AlisIadeFaturasi, 0, 0, Unset, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Tip << " " << c.Cari << " " << c.Depo << " "
                                        << int(c.Fark) << " " << c.Dates);
        // Setting all three lookups in each round, with 0 for none, keeps a filter of the previous
        // case from leaking into this one.
        ListHareketTipID = c.Tip;
        LookupCariID = c.Cari == 1 ? int(cari) : c.Cari == 2 ? int(cari2) : 0;
        LookupDepoID = c.Depo == 1 ? int(depo) : c.Depo == 2 ? int(depo2) : 0;
        if (c.Fark != Unset)
            ListFiyatFark = c.Fark == True;
        TfrmlstFatura list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
        list.EnsureCreated();
        // The button searches with the panel's untouched dates, the last thirty days; Search()
        // alone goes without date limits. That is why AL-002, 45 days old, appears in the second
        // case and is missing from the dated purchase case.
        if (c.Dates)
            list.btnFilterClick();
        else
            list.Search();
        EXPECT_EQ(Codes(list), c.Codes);

        const auto assigned = [&](const char *AName) { return Param(list, AName)->Assigned; };
        // A filter of 0 has to be left out, not sent as the value 0, which would look for rows
        // whose ID is 0.
        EXPECT_EQ(assigned("@HAREKETTIPID"), c.Tip > 0);
        if (c.Tip > 0)
            EXPECT_EQ(Param(list, "@HAREKETTIPID")->AsField().AsInteger(), c.Tip);
        EXPECT_EQ(assigned("@CARIID"), c.Cari > 0);
        EXPECT_EQ(assigned("@DEPOID"), c.Depo > 0);
        // The bulk-printing flag always goes, the price-difference flag only
        // when it is set: false is not sent, the procedure's default holds.
        EXPECT_TRUE(assigned("@ISTOPLUYAZDIRMA"));
        EXPECT_FALSE(Param(list, "@ISTOPLUYAZDIRMA")->AsField().AsBoolean());
        EXPECT_EQ(assigned("@ISFIYATFARK"), c.Fark == True);
        if (c.Fark == True)
            EXPECT_TRUE(Param(list, "@ISFIYATFARK")->AsField().AsBoolean());
        EXPECT_EQ(assigned("@ILKTARIH"), c.Dates);
        EXPECT_EQ(assigned("@SONTARIH"), c.Dates);
        if (c.Dates) {
            // The panel's texts, in the short date format.
            EXPECT_EQ(Param(list, "@ILKTARIH")->AsField().AsString(),
                      DateText(QDate::currentDate().addDays(-30)));
            EXPECT_EQ(Param(list, "@SONTARIH")->AsField().AsString(),
                      DateText(QDate::currentDate()));
        }
        list.CloseList();
        // The Unset cases do not write this flag, so it is put back here to keep the cases
        // independent of their order.
        ListFiyatFark = false;
    }
    // The last case leaves the purchase-return type set, which would reduce the five rows expected
    // below to Aİ-001.
    ListHareketTipID = 0;
    LookupCariID = 0;
    LookupDepoID = 0;
    ListTopluYazdirma = true;
    TfrmlstFatura list(true, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.EnsureCreated();
    list.Search();
    EXPECT_TRUE(Param(list, "@ISTOPLUYAZDIRMA")->AsField().AsBoolean());
    // The bulk-printing flag reaches the procedure but takes no rows away: all five invoices still
    // come.
    EXPECT_EQ(Codes(list).size(), 5);
    EXPECT_TRUE(prompt.Scripted().Calls().empty())
        << prompt.Scripted().Messages().join("|").toStdString();
}

TEST_P(FaturaList, TheDatePanelStartsAtTheLastThirtyDaysEveryTime) {
    ListHareketTipID = HareketTip::AlisFaturasi;
    const QDate today = QDate::currentDate();
    {
        TfrmlstFatura list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
        // isVisible() is true just when the parents are shown too, so the list must really be on
        // screen for the panel checks below.
        list.show();
        list.EnsureCreated();
        EXPECT_TRUE(list.pnlTarih->isHidden());
        EXPECT_EQ(list.edtIlkTarih->text(), DateText(today.addDays(-30)));
        EXPECT_EQ(list.edtSonTarih->text(), DateText(today));
        EXPECT_FALSE(list.DateFilterOn());

        // F10 shows the panel, Esc hides it and leaves the list open.
        QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        QApplication::sendEvent(list.grdList, &f10);
        EXPECT_TRUE(list.pnlTarih->isVisible());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to the date edit, where the focus would be while the panel is in use. It
        // must be used up there, since Esc reaching the dialog would close the list, as QDialog
        // does by default.
        QApplication::sendEvent(list.edtIlkTarih, &esc);
        EXPECT_TRUE(list.pnlTarih->isHidden());
        EXPECT_TRUE(list.isVisible());

        // A text that is no date becomes today on leaving.
        list.edtIlkTarih->setText(QStringLiteral("31.02.2026"));
        // setText() does not emit editingFinished, so leaving the field is played by hand.
        emit list.edtIlkTarih->editingFinished();
        EXPECT_EQ(list.edtIlkTarih->text(), DateText(today));
        // Fifty days back takes in AL-002, which is 45 days old and lies outside the panel's
        // starting range.
        list.edtIlkTarih->setText(DateText(today.addDays(-50)));
        list.btnFilterClick();
        EXPECT_TRUE(list.DateFilterOn());
        EXPECT_EQ(Codes(list), (QStringList{"AL-001", "AL-002"}));
        // "Temizle": no date limits, the caller's type still.
        list.edtIlkTarih->setText(DateText(today.addDays(-2)));
        list.btnFilterClick();
        EXPECT_EQ(Codes(list), QStringList{"AL-001"});
        list.btnFilterClearClick();
        EXPECT_FALSE(list.DateFilterOn());
        EXPECT_TRUE(list.pnlTarih->isHidden());
        EXPECT_EQ(Codes(list), (QStringList{"AL-001", "AL-002"}));
        // The filter is on when this list closes, which gives the next list a state that it must
        // not take over.
        list.btnFilterClick();
        list.CloseList();
    }
    // A new list: its own dates and no filter, whatever the last one used.
    TfrmlstFatura list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.EnsureCreated();
    EXPECT_EQ(list.edtIlkTarih->text(), DateText(today.addDays(-30)));
    EXPECT_EQ(list.edtSonTarih->text(), DateText(today));
    EXPECT_FALSE(list.DateFilterOn());
    // AL-002 is older than the thirty days written in the panel; its presence shows that the
    // starting dates are just a proposal until the filter button is pressed.
    EXPECT_EQ(Searched(list), (QStringList{"AL-001", "AL-002"}));
}

TEST_P(FaturaList, ALockedInvoiceShowsTheLockWhileTheListIsOpen) {
    // The locks are written before the list opens, so the search finds them in place.
    Lock(st1, true);
    Lock(st2, true);
    Lock(st2, false); // unlocked again
    ListHareketTipID = HareketTip::SatisFaturasi;
    TfrmlstFatura list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    EXPECT_FALSE(list.grdList->IsColumnVisible("IMAGESTATUS"));
    // A fixed size gives the two rows and the status column room in the viewport that is grabbed
    // below.
    list.resize(900, 400);
    list.show();
    list.EnsureCreated();
    // ASSERT, because the checks that follow address rows 0 and 1 and mean nothing if the rows are
    // others.
    ASSERT_EQ(Searched(list), (QStringList{"ST-001", "ST-002"}));
    EXPECT_TRUE(list.grdList->IsColumnVisible("IMAGESTATUS"));
    EXPECT_TRUE(list.RowIsLocked(0));
    EXPECT_FALSE(list.RowIsLocked(1));
    EXPECT_FALSE(list.StatusImage(0).isNull());
    EXPECT_TRUE(list.StatusImage(1).isNull());

    // The lock is drawn in the locked row's status cell, the other one
    // keeps its plain background.
    QApplication::processEvents();
    const int column = list.grdList->ColumnOfField("IMAGESTATUS");
    const QImage shot = list.grdList->viewport()->grab().toImage();
    // Counts the distinct colours inside one cell. visualRect() gives viewport coordinates, and
    // the picture is of the viewport, so the two fit without an offset.
    const auto cellColours = [&](int ARow) {
        const QRect cell = list.grdList->visualRect(list.grdList->Model()->index(ARow, column));
        QSet<QRgb> colours;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                colours.insert(shot.pixel(x, y));
        return colours.size();
    };
    // A picture brings more than three colours into the cell; a cell without one has at most two.
    // Counting colours keeps the test independent of the theme's actual shades.
    EXPECT_GT(cellColours(0), 3);
    EXPECT_LE(cellColours(1), 2);

    // Closed, the column is hidden again for the next list.
    list.CloseList();
    EXPECT_FALSE(list.grdList->IsColumnVisible("IMAGESTATUS"));
    // The column comes back as soon as the next list is created, before any search of its own.
    TfrmlstFatura next(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    next.EnsureCreated();
    EXPECT_TRUE(next.grdList->IsColumnVisible("IMAGESTATUS"));
}

TEST_P(FaturaList, ACodePrefixSearchesAndPagesGoOnWhereTheLastEnded) {
    TfrmlstFatura list(false, QStringLiteral("ID"), QStringLiteral("BELGEKODU"),
                       QStringLiteral("st-"), nullptr, conn.get());
    // No Search() follows here: the field and text given to the constructor make the list search
    // on creation.
    list.EnsureCreated();
    // The caller's code is searched at once, without regard to case.
    EXPECT_EQ(Codes(list), (QStringList{"ST-001", "ST-002"}));
    list.SearchEdit("BELGEKODU")->setText(QStringLiteral("aİ"));
    EXPECT_EQ(Searched(list), QStringList{"Aİ-001"});
    // Emptied before the next search, so that the customer name is the one condition left.
    list.SearchEdit("BELGEKODU")->clear();
    // The name belongs to the second customer, and with no type set both a sale and a purchase of
    // that customer appear.
    list.SearchEdit("CARIADI")->setText(QStringLiteral("ikinci"));
    EXPECT_EQ(Searched(list), (QStringList{"ST-002", "AL-002"}));

    // Three invoices of one day: the pages follow the list's order without
    // a gap or a repeat.
    const QDate day = QDate::currentDate().addDays(-3);
    // Saved after ST-002 and on its day, so the two have higher IDs; newest first then means
    // ST-004, ST-003, ST-002 within that day.
    Invoice("ST-003", HareketTip::SatisFaturasi, cari, depo, day);
    Invoice("ST-004", HareketTip::SatisFaturasi, cari, depo, day);
    QStringList paged;
    QVariant lastDate, lastId;
    // Four sales at two per page fill two pages: ST-001 and ST-004, then ST-003 and ST-002. The
    // remaining two rounds must come back empty, which shows that reading past the end does not
    // start over.
    for (int page = 0; page < 4; ++page) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = HareketTip::SatisFaturasi;
        sp.ParamByName(QStringLiteral("@RECORDCOUNT")) = 2;
        // The first page is asked for without a position; later ones name the last row already
        // read.
        if (lastId.isValid()) {
            sp.ParamByName(QStringLiteral("@SONBELGETARIHI")) = lastDate;
            sp.ParamByName(QStringLiteral("@SONID")) = lastId;
        }
        sp.Open();
        for (; !sp.Eof(); sp.Next()) {
            paged << sp.FieldByName(QStringLiteral("BELGEKODU")).AsString();
            // The position needs both values. The first page ends at ST-004, in the middle of a
            // day, where the date alone could not tell which rows are still to come.
            lastDate = sp.FieldByName(QStringLiteral("BELGETARIHI")).Value();
            lastId = sp.FieldByName(QStringLiteral("ID")).Value();
        }
    }
    EXPECT_EQ(paged, (QStringList{"ST-001", "ST-004", "ST-003", "ST-002"}));
}

TEST_P(FaturaList, TheListReadsItsFurtherPagesAsTheUserScrollsDown) {
    // More sales invoices than a page, many of them on one day, written by
    // the database itself.
    for (const auto &[count, daysBack] : {std::pair{113, -2}, std::pair{227, -20}})
        conn->Write(QStringLiteral("INSERT INTO TBL_FATURA_MAIN (BELGEKODU, CARIID, BELGETARIHI, "
                                   "HAREKETTIPID, DEPOID, DOVIZID, CREATEDATE, CREATEUSERID) WITH "
                                   "RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                                   "WHERE I < %1) SELECT 'TOPLU-' || I, ?, ?, 2, ?, ?, ?, 1 FROM N")
                        .arg(count),
                    {cari, QDate::currentDate().addDays(daysBack).startOfDay(), depo, tl,
                     conn->NowStamp()});
    // Leaves 342 rows: the 113 and 227 written above plus ST-001 and ST-002.
    ListHareketTipID = HareketTip::SatisFaturasi;
    TfrmlstFatura list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.EnsureCreated();
    list.Search();
    // One page is 300 rows. Before the older batch stand ST-001, the 113 and ST-002, 115 in all,
    // so the page ends after 185 of the 227 invoices of one day, where the ID alone decides how to
    // go on.
    EXPECT_EQ(list.grdList->RowCount(), 300);
    ASSERT_TRUE(list.CanFetchMore());
    // Brings the remaining 42 rows, and the list must then know that nothing is left.
    list.FetchMore();
    EXPECT_FALSE(list.CanFetchMore());
    const TDataSet &rows = list.grdList->Model()->Data();
    ASSERT_EQ(rows.RecordCount(), 342);
    // Every invoice once, the newest first.
    QSet<qint64> seen;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        // With 342 rows loaded, 342 distinct IDs prove that no row came twice.
        seen.insert(rows.Value(r, QStringLiteral("ID")).AsLargeInt());
        if (r == 0)
            continue;
        const QDateTime before = rows.Value(r - 1, QStringLiteral("BELGETARIHI")).AsDateTime();
        const QDateTime at = rows.Value(r, QStringLiteral("BELGETARIHI")).AsDateTime();
        // Strictly descending by date, then by ID; this also holds across the seam between rows
        // 299 and 300.
        EXPECT_TRUE(before > at ||
                    (before == at && rows.Value(r - 1, QStringLiteral("ID")).AsLargeInt() >
                                         rows.Value(r, QStringLiteral("ID")).AsLargeInt()))
            << r;
    }
    EXPECT_EQ(seen.size(), 342);
}

TEST_P(FaturaList, TheCodeButtonOfTheInvoiceFormLoadsTheChosenInvoice) {
    // The invoice form opens its list by registered name, so the factories have to be in place
    // before the button is pressed.
    RegisterDocumentsForms();
    EXPECT_TRUE(FormRegistry().HasFactory("frmlstFatura"));
    TfrmFaturaKayitDeneme &form = Open(HareketTip::SatisFaturasi);
    QStringList shown;
    // The answer is queued before the click, because the click does not return until the modal
    // list has closed. The lambda plays the user: it notes the rows and picks one.
    prompt.Scripted().AnswerModal([&](QDialog &d) {
        EXPECT_EQ(d.objectName(), "frmlstFatura");
        auto *list = qobject_cast<TfrmlstMain *>(&d);
        list->EnsureCreated();
        shown = Codes(*list);
        return Choose(d, "BELGEKODU", "ST-002");
    });
    form.btnSearchClick();
    // Just the sales appear, since the form passes its own type on to the list through
    // ListHareketTipID.
    EXPECT_EQ(shown, (QStringList{"ST-001", "ST-002"}));
    EXPECT_EQ(form.edtID->text().toLongLong(), st2);
    EXPECT_EQ(form.edtBelgeKodu->text(), "ST-002");
    EXPECT_EQ(ListHareketTipID, HareketTip::SatisFaturasi);

    // A new invoice given a code another of its kind carries: the list
    // opens searched for that code.
    form.btnNewClick();
    // The ID must be empty here, otherwise the ID found at the end could not be credited to the
    // second choice.
    ASSERT_TRUE(form.edtID->text().isEmpty());
    prompt.Scripted().AnswerModal([&](QDialog &d) {
        auto *list = qobject_cast<TfrmlstMain *>(&d);
        list->EnsureCreated();
        shown = Codes(*list);
        return Choose(d, "BELGEKODU", "ST-001");
    });
    form.edtBelgeKodu->setText(QStringLiteral("ST-001"));
    // Leaving the code field starts the lookup; setText() alone would not.
    emit form.edtBelgeKodu->editingFinished();
    EXPECT_EQ(shown, QStringList{"ST-001"});
    EXPECT_EQ(form.edtID->text().toLongLong(), st1);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
}

// ---------------------------------------------------------------- the pop-ups

class FaturaPopup : public InvoiceDb {
protected:
    // Lines whose quantities, totals and VAT are picked so that exact sums can be told from
    // rounded ones, plus a second invoice without lines for the empty case.
    void SetUp() override {
        InvoiceDb::SetUp();
        // Three decimals, so that a product such as 27 × 250.125 = 6753.375 shows any rounding on
        // the way.
        conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET GRAMAJ = ? WHERE ID = ?"),
                    {Dec("250.125"), parca});
        conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET GRAMAJ = ? WHERE ID = ?"),
                    {Dec("1000"), tartili});
        TDocument d = NewInvoice(QStringLiteral("F-1"), HareketTip::SatisFaturasi);
        // The piece stock twice (once by the box of twelve), the weighed one
        // at two rates.
        AddLine(d, parca, "3", "10", "32.4").Set(QStringLiteral("KDVTUTARI"), Dec("2.4"));
        TDocumentRow &box = AddLine(d, parca, "2", "120", "259.2");
        box.Set(QStringLiteral("BIRIMID"), koli);
        // Two boxes of twelve count as 24 pieces in the gramage, so the unit factor has to be
        // applied to the quantity.
        box.Set(QStringLiteral("BIRIMCARPAN"), Dec("12"));
        box.Set(QStringLiteral("KDVTUTARI"), Dec("19.2"));
        AddLine(d, tartili, "1.235", "100", "145.73")
            .Set(QStringLiteral("KDVTUTARI"), Dec("22.23"));
        // Same stock as the line before but at 1 percent, so the VAT report must keep it as a row
        // of its own. Its base is total less VAT, 50.000001 − 0.496 = 49.504001, and not 0.5 ×
        // 100.
        TDocumentRow &low = AddLine(d, tartili, "0.5", "100", "50.000001");
        low.Set(QStringLiteral("KDV"), Dec("1"));
        low.Set(QStringLiteral("KDVTUTARI"), Dec("0.496"));
        ASSERT_TRUE(Save(d)) << prompt.Scripted().Messages().join("|").toStdString();
        faturaID = d.ID();
        TDocument empty = NewInvoice(QStringLiteral("F-2"), HareketTip::SatisFaturasi);
        ASSERT_TRUE(Save(empty));
        bosID = empty.ID();
    }
    // Takes the text as displayed, finding columns by field name, so the result does not depend on
    // the order of the grid's columns.
    static QStringList Rows(const TfrmBelgeRaporPopup &AForm, const QStringList &AFields) {
        const TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        QStringList rows;
        for (int r = 0; r < m.RowCount(); ++r) {
            QStringList cells;
            for (const QString &f : AFields)
                cells << m.DisplayText(r, m.ColumnOfField(f));
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The formatted sum as the user reads it; FooterValue gives the unrounded number behind it.
    static QString Footer(const TfrmBelgeRaporPopup &AForm, const char *AField) {
        const TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        return m.FooterText(m.ColumnOfField(QLatin1String(AField)));
    }
    // For columns with a numeric sum: the conversion's result is dereferenced directly.
    static TDecimal FooterValue(const TfrmBelgeRaporPopup &AForm, const char *AField) {
        const TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        return *TDecimal::FromVariant(m.FooterValue(m.ColumnOfField(QLatin1String(AField))));
    }
    qint64 faturaID = 0, bosID = 0;
};

TEST_P(FaturaPopup, TheGramagePerStockAddsUpExactly) {
    QPointer<TfrmGramajRaporu> form = TfrmGramajRaporu::Create(
        QStringLiteral("SP_FATURA_MAIN_GRAMAJ_REPORT;1"), QString::number(faturaID), conn.get());
    // The global pointer follows the open window, and closing has to set it back to null.
    EXPECT_EQ(frmGramajRaporu, form.data());
    EXPECT_EQ(form->windowTitle(), "Gramaj Raporu");
    // 3 + 2 × 12 pieces of 250.125 g; 1.235 + 0.5 kg of 1000 g.
    EXPECT_EQ(Rows(*form, {"STOKKODU", "STOKADI", "GRAMAJMIKTARI"}),
              (QStringList{"S001|ÇAY 1 KG|6.753,375", "S002|BEYAZ PEYNİR|1.735"}));
    // 6753.375 + 1735 = 8488.375. The dot in the cells above groups thousands, so "1.735" is 1735
    // g, from 1.735 kg × 1000.
    EXPECT_EQ(FooterValue(*form, "GRAMAJMIKTARI"), DecimalOf("8488.375"));
    EXPECT_EQ(Footer(*form, "GRAMAJMIKTARI"), "8.488,375");
    EXPECT_FALSE(form->grdListDBTableView1->IsColumnVisible("STOKID"));
    form->btnKapat->click();
    // Closing schedules the form's deletion for later; as no event loop runs in the test, the
    // deferred deletes are carried out here. QPointer then turns null by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(frmGramajRaporu, nullptr);

    // A document without lines: an empty grid, a sum of 0.
    form = TfrmGramajRaporu::Create(QStringLiteral("SP_FATURA_MAIN_GRAMAJ_REPORT;1"),
                                    QString::number(bosID), conn.get());
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 0);
    // The sum of no rows must be a real 0, since a null could not be converted to a decimal.
    EXPECT_TRUE(FooterValue(*form, "GRAMAJMIKTARI").IsZero());
    // This window was not closed by its button, so the test frees it itself.
    delete form.data();
}

TEST_P(FaturaPopup, TheVatBasePerStockAndRateWithItsSumsAndExport) {
    QPointer<TfrmKDVMatRahRaporu> form = TfrmKDVMatRahRaporu::Create(
        QStringLiteral("SP_FATURA_MAIN_KDVMATRAH_REPORT;1"), QString::number(faturaID), conn.get());
    EXPECT_EQ(form->windowTitle(), "KDV Matrah Raporu");
    EXPECT_EQ(Rows(*form, {"STOKKODU", "KDV", "KDVHARIC", "KDVTUTARI", "TOPLAMTUTAR"}),
              (QStringList{"S001|8|270,00|21,60|291,60", "S002|18|123,50|22,23|145,73",
                           "S002|1|49,50|0,50|50,00"}));
    // The sums of the exact amounts, not of the rounded cells.
    EXPECT_EQ(FooterValue(*form, "KDVHARIC"), DecimalOf("443.004001"));
    // 21.6 + 22.23 + 0.496 = 44.326, whereas the cells show the last amount as 0,50.
    EXPECT_EQ(FooterValue(*form, "KDVTUTARI"), DecimalOf("44.326"));
    // 291.6 + 145.73 + 50.000001, where the last millionth survives just as long as nothing is
    // rounded before adding.
    EXPECT_EQ(FooterValue(*form, "TOPLAMTUTAR"), DecimalOf("487.330001"));
    EXPECT_EQ(Footer(*form, "KDVHARIC"), "443,00");
    EXPECT_EQ(Footer(*form, "KDVTUTARI"), "44,33");
    EXPECT_EQ(Footer(*form, "TOPLAMTUTAR"), "487,33");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file name is the cancelled dialog: the export must end without writing anything.
    prompt.Scripted().AnswerFile(QString());
    form->btnExcelClick();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // The name is given without an extension; the export adds .xlsx, as the reading below expects.
    prompt.Scripted().AnswerFile(dir.filePath("matrah"));
    form->btnExcelClick();
    const TXlsx sheet = ReadXlsx(dir.filePath("matrah.xlsx"));
    EXPECT_EQ(sheet.Cells.at("A1"), "Stok Kodu");
    EXPECT_EQ(sheet.Cells.at("A2"), "S001");
    // In an xlsx sheet a cell without a type mark is a number. Amounts must be exported that way,
    // not as text, so that they can be calculated with.
    EXPECT_EQ(sheet.Types.at("D2"), "");
    EXPECT_EQ(sheet.Cells.at("D2").toDouble(), 270.0);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    form->btnTamam->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(frmKDVMatRahRaporu, nullptr);
}

TEST_P(FaturaPopup, OnlyARegisteredReadProcedureIsOpened) {
    // Taken before the attempts, so that a window created and then left behind by a refusal shows
    // up in the count at the end.
    const int before = int(QApplication::topLevelWidgets().size());
    const struct {
        const char *Procedure;
    } refused[] = {{"SP_FATURA_MAIN_YOK_REPORT;1"}, {"SP_FATURA_MAIN_DELETE;1"}, {""}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Procedure);
        // Caught by hand because the message is checked too: it has to be the refusal itself and
        // not some other database error.
        try {
            TfrmKDVMatRahRaporu::Create(QLatin1String(c.Procedure), QString::number(faturaID),
                                        conn.get());
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message.contains(QStringLiteral("Okuma Rutini Olmadığından")))
                << e.Message.toStdString();
        }
        EXPECT_THROW(TfrmGramajRaporu::Create(QLatin1String(c.Procedure), QString::number(faturaID),
                                              conn.get()),
                     EDatabaseError);
    }
    // Windows given up with deleteLater() still exist until this runs and would spoil the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
    EXPECT_EQ(frmKDVMatRahRaporu, nullptr);
    // The write procedure never ran: the invoice is there.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN WHERE ID = ?"), {faturaID}),
        1);
    // Another kind's read procedure is the caller's to name.
    QPointer<TfrmGramajRaporu> form = TfrmGramajRaporu::Create(
        QStringLiteral("sp_fatura_main_gramaj_report"), QString::number(faturaID), conn.get());
    // Two rows, one per stock, although the name came in lower case and without ";1": the check
    // accepts both spellings.
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 2);
    delete form.data();
}

// Runs each FaturaList test once per database backend; the generator puts the backend's name into
// the test name, so a failure tells where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, FaturaList, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Backends, FaturaPopup, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
