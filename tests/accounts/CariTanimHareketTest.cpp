/*
 * Exercises an account's movement panel against a database: statement and period totals, date
 * checks, double clicks, debit and credit notes, colours, print heading, column layout and export.
 * A shared fixture creates a dollar rate, one account and a panel bound to it, and the panel's
 * message boxes and opened documents are recorded instead of shown. A test posts movements or
 * notes, sets the date range, runs the report and then compares the grids and edits with amounts
 * worked out by hand. The order matters, since the grids hold what the last report loaded and
 * movements posted later need another run.
 */
#include "accounts/CariTanimHareket.h"
#include "accounts/CariDekont.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/NumberEdit.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {
// Totals are compared as text, so this pattern has to give the same string as the panel's footers
// and total edits.
const QString kAmount = QStringLiteral("0,.#0");

// Amounts come as text so that a value such as 80.10 does not pass through a double. The text must
// be a valid number, because the parse result is unwrapped without a check.
TDecimal D(const char *AText) {
    return TDecimal::Parse(QString::fromLatin1(AText)).value();
}

QString Money(const TDecimal &AValue) {
    return FormatFloat(kAmount, AValue);
}

// Serves the balance rule |debit| - |credit|, which drops the sign of each sum separately. Sums of
// -10 and 4 give 10 - 4 = 6, where a plain difference would give -14.
TDecimal Abs(const TDecimal &AValue) {
    return AValue.IsNegative() ? -AValue : AValue;
}

// Gives each test its own account, dollar currency and note-capable panel. The helpers work on
// that account and that panel only; a test that makes a second panel must set its dates and read
// its totals itself.
class CariTanimHareketPanel : public CariMainDb {
protected:
    // The base set-up runs first because the statements after it already use the connection. The
    // currency and its rate are stored before the panel is made.
    void SetUp() override {
        CariMainDb::SetUp();
        usdId = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                         {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "AMERİKAN DOLARI"}});
        // The rate the dollar tests count on: -2 dollars become -65 lira. Changing 32.5 means
        // changing those expected amounts too.
        CallProc(*conn, "SP_DOVIZ_KUR_INSERT;1",
                 {{"@TARIH", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
                  {"@DOVIZID", usdId},
                  {"@DOVIZSATIS", 32.5}});
        cari = NewCari("C1", "Çiğdem Şahin");
        panel = std::make_unique<TCariHareketPanel>(*conn, QStringLiteral("frmCariTanim"), true);
        // Stands in for the router that opens documents. It notes the movement type and document
        // ID as text and reports success, so a test can tell whether, and with what, a document
        // was asked for.
        panel->DocumentOpener = [this](const QString &AType, const QString &ABelge) {
            opened.emplace_back(AType, ABelge);
            return true;
        };
        panel->SetAccount(QString::number(cari), QStringLiteral("Çiğdem Şahin"));
    }
    // The panel was built on the fixture's connection, so it has to go before the base takes the
    // database down.
    void TearDown() override {
        panel.reset();
        CariMainDb::TearDown();
    }

    // Builds a movement of the fixture's account without storing it. The document code follows
    // from the ID, so 77 gives "B77". With the rate fixed at 1 the currency amount is simply debit
    // less credit: "0" and "200" give -200.
    TCariHareketRow Row(int AType, const QDate &ADay, const char *ABorc, const char *AAlacak,
                        qint64 ABelge) {
        TCariHareketRow r;
        r.CariID = cari;
        r.HareketTipID = AType;
        r.BelgeID = ABelge;
        r.BelgeKodu = QStringLiteral("B%1").arg(ABelge);
        r.BelgeTarihi = QDateTime(ADay, QTime(10, 0));
        r.Borc = D(ABorc);
        r.Alacak = D(AAlacak);
        r.DovizKuru = TDecimal(1);
        r.DovizTutari = r.Borc - r.Alacak;
        return r;
    }
    // Setting the text does not emit editingFinished, so the corrections made on leaving a date
    // edit do not run here.
    void Range(const QDate &AFrom, const QDate &ATo) {
        panel->edtIlkTarih->setText(MovementReport::DateText(AFrom));
        panel->edtSonTarih->setText(MovementReport::DateText(ATo));
    }
    // A failed ASSERT leaves only this helper, not the calling test. Tests that go on to index
    // rows therefore assert the row count or row number themselves.
    void Report() {
        ASSERT_TRUE(panel->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    }
    TReportGridModel *Movements() const { return panel->grdHareket->Model(); }
    QString Footer(TReportGrid *AGrid, const char *AField) const {
        TReportGridModel *m = AGrid->Model();
        return m->FooterText(m->ColumnOfField(QLatin1String(AField)));
    }
    // The first row of the statement of a movement type, -1 when none.
    int RowOfType(int AType) const {
        for (int i = 0; i < Movements()->RowCount(); ++i)
            if (Movements()->Value(i, "HAREKETTIPID").toInt() == AType)
                return i;
        return -1;
    }
    // Reads the balance kept on the account's own record, not a sum. It is a separate figure from
    // the one worked out of the movements, which is why the note test compares both.
    TDecimal StoredBakiye() {
        TQuery q(conn.get());
        q.SetSQL("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?");
        q.AddValue(cari);
        q.Open();
        return q.FieldByName("BAKIYE").AsDecimal();
    }
    // Counts stored rows rather than grid rows, so the result does not depend on the date range or
    // on the report having run again. Movement type 54 is what a saved note gets.
    int NoteCount() {
        return Column(
                   "SELECT COUNT(*) FROM TBL_CARI_HAREKET WHERE CARIID = ? AND HAREKETTIPID = 54",
                   {cari})
            .value(0)
            .toInt();
    }
    // Adds a note straight through the procedure, past the panel and its checks. The sign of
    // ATutar picks the side: "100" shows up as a debit of 100, "-1625" as a credit of 1625. The
    // returned value is matched against CARIHAREKETID in the grid.
    qint64 InsertNote(const char *ATutar, const QVariant &ADovizID, const QVariant &ADovizTutari,
                      const char *AKod = "CD_TEST") {
        TCariValues values{{"@CARIID", cari},
                           {"@BELGEKODU", AKod},
                           {"@BELGETARIHI", QDateTime(QDate(2026, 2, 5), QTime(0, 0))},
                           {"@ACIKLAMA", "elle"},
                           {"@TUTAR", QVariant::fromValue(D(ATutar))}};
        // An invalid variant means the parameter is left out of the call altogether, not passed as
        // null.
        if (ADovizID.isValid())
            values.emplace_back("@DOVIZID", ADovizID);
        if (ADovizTutari.isValid())
            values.emplace_back("@DOVIZTUTARI", ADovizTutari);
        return Exec("SP_CARI_HAREKET_DEKONT_INSERT;1", values);
    }

    TPromptScope prompt;
    qint64 usdId = 0;
    qint64 cari = 0;
    std::unique_ptr<TCariHareketPanel> panel;
    std::vector<std::pair<QString, QString>> opened;
};

TEST_P(CariTanimHareketPanel, TheOpeningRowStaysInTheFooterButNotInThePeriodTotals) {
    // The two January rows lie before the range and leave 500 - 200 = 300 to bring forward. The
    // three February rows plus that opening row make the 4 rows expected below.
    PostCariHareket(
        *conn, {Row(2, {2026, 1, 10}, "500", "0", 1), Row(12, {2026, 1, 20}, "0", "200", 2),
                Row(2, {2026, 2, 3}, "150.25", "0", 3), Row(12, {2026, 2, 10}, "0", "80.10", 4),
                Row(2, {2026, 2, 20}, "19.75", "0", 5)});
    Range({2026, 2, 1}, {2026, 2, 28});
    Report();
    TReportGridModel *m = Movements();
    ASSERT_EQ(m->RowCount(), 4);
    ASSERT_EQ(m->Value(0, "HAREKETTIPID").toInt(), 0) << "the balance brought forward comes first";
    const TDecimal openBorc = TDecimal::FromVariant(m->Value(0, "BORC")).value();
    const TDecimal openAlacak = TDecimal::FromVariant(m->Value(0, "ALACAK")).value();
    // Only the difference is fixed. The opening row may carry 300 against 0 or 500 against 200,
    // and the expected footers are built from whichever it holds.
    EXPECT_EQ(openBorc - openAlacak, D("300"));

    // Period figures without the opening row: 170.00 debit, 80.10 credit, so a balance of 89.90.
    // With the 300 brought forward the footer balance comes to 389.90.
    const TDecimal borc = D("150.25") + D("19.75"), alacak = D("80.10");
    EXPECT_EQ(Footer(panel->grdHareket, "BORC"), Money(openBorc + borc));
    EXPECT_EQ(Footer(panel->grdHareket, "ALACAK"), Money(openAlacak + alacak));
    EXPECT_EQ(Footer(panel->grdHareket, "BAKIYE"),
              Money(Abs(openBorc + borc) - Abs(openAlacak + alacak)));
    // This column's footer is a row count, and the opening row is counted in it.
    EXPECT_EQ(Footer(panel->grdHareket, "BELGEKODU"), QStringLiteral("4"));
    // These edits leave the opening row out, unlike the footers, so the two sets of figures must
    // differ by what was brought forward.
    EXPECT_EQ(panel->edtBorcTop->text(), Money(borc));
    EXPECT_EQ(panel->edtAlacakTop->text(), Money(alacak));
    EXPECT_EQ(panel->edtBakiyeTop->text(), Money(borc - alacak));
    EXPECT_EQ(panel->grdYear->Model()->RowCount(), 1) << "one month in the period";

    // Every group's balance is its own |Borç| - |Alacak|.
    m->SetGroupFields({QStringLiteral("HAREKETTIPID")});
    // One group each for the types 0 (opening row), 2 and 12.
    ASSERT_EQ(m->GroupCount(), 3);
    for (int g = 0; g < m->GroupCount(); ++g) {
        TDecimal b, a;
        // The range is half open and counts positions on display. Order() turns each position into
        // a model row; using the position as a row directly would add up the wrong rows once
        // grouping has reordered them.
        const auto [first, last] = m->GroupRange(g);
        for (int p = first; p < last; ++p) {
            const int row = m->Order()[size_t(p)];
            b += TDecimal::FromVariant(m->Value(row, "BORC")).value();
            a += TDecimal::FromVariant(m->Value(row, "ALACAK")).value();
        }
        EXPECT_EQ(m->GroupFooterText(g, m->ColumnOfField("BAKIYE")), Money(Abs(b) - Abs(a)))
            << m->GroupText(g).toStdString();
    }

    // A page change closes the statement and the months; the totals go to 0.
    panel->pgRapor->setCurrentIndex(2);
    // The third tab was selected beforehand so that the return to tab 0 can be seen.
    panel->CloseReport();
    EXPECT_EQ(m->RowCount(), 0);
    EXPECT_EQ(panel->grdYear->Model()->RowCount(), 0);
    EXPECT_EQ(panel->pgRapor->currentIndex(), 0);
    for (QLineEdit *e : {panel->edtBorcTop, panel->edtAlacakTop, panel->edtBakiyeTop})
        EXPECT_EQ(e->text(), Money(TDecimal()));
}

TEST_P(CariTanimHareketPanel, AnEmptyReportHasTotalsOfZero) {
    Range({2026, 2, 1}, {2026, 2, 28});
    Report();
    // An opening row may or may not appear for an account without movements, so it is taken off
    // the count when it is there.
    EXPECT_EQ(RowOfType(0) >= 0 ? Movements()->RowCount() - 1 : Movements()->RowCount(), 0);
    for (QLineEdit *e : {panel->edtBorcTop, panel->edtAlacakTop, panel->edtBakiyeTop})
        EXPECT_EQ(e->text(), Money(TDecimal())) << e->objectName().toStdString();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

TEST_P(CariTanimHareketPanel, TheDatesAreCheckedAndMendedOnLeaving) {
    const QString good = MovementReport::DateText(QDate(2026, 1, 1));
    struct TCase {
        QString Ilk, Son, Error;
    };
    // One date is wrong at a time, so the message shows which edit was rejected. "31.02.2026" has
    // the right shape but is no real day, while "yarın" is not a date at all.
    for (const TCase &c :
         {TCase{"31.02.2026", good, QStringLiteral("İlk Tarih Bilgisi Düzgün Girilmemiş.!")},
          TCase{good, "yarın", QStringLiteral("Son Tarih Bilgisi Düzgün Girilmemiş.!")}}) {
        panel->edtIlkTarih->setText(c.Ilk);
        panel->edtSonTarih->setText(c.Son);
        // Cleared for each case, so that the single error box counted below belongs to this click.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(panel->btnRaporClick());
        ASSERT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Error);
    }
    // Leaving: a bad first date becomes 1 January 2010, a bad last one today;
    // the range is not put in order.
    const QString today = MovementReport::DateText(QDate::currentDate());
    panel->edtIlkTarih->setText("abc");
    // Emitted by hand because setText alone does not count as leaving the edit.
    emit panel->edtIlkTarih->editingFinished();
    EXPECT_EQ(panel->edtIlkTarih->text(), QStringLiteral("01.01.2010"));
    panel->edtSonTarih->setText("32.13.2026");
    emit panel->edtSonTarih->editingFinished();
    EXPECT_EQ(panel->edtSonTarih->text(), today);
    // A first date one year after the last one. Both are valid, so leaving the edit must change
    // neither.
    const QString late = MovementReport::DateText(QDate::currentDate().addYears(1));
    panel->edtIlkTarih->setText(late);
    emit panel->edtIlkTarih->editingFinished();
    EXPECT_EQ(panel->edtIlkTarih->text(), late);
    EXPECT_EQ(panel->edtSonTarih->text(), today);
}

TEST_P(CariTanimHareketPanel, ADoubleClickOpensTheRowsDocumentButNeverAMonths) {
    // Before any report: a warning, nothing opens.
    panel->grdHareketDblClick();
    panel->grdVeresiyeDblClick();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList({QStringLiteral("Lütfen Rapor Alınız.!"),
                                                         QStringLiteral("Lütfen Rapor Alınız.!")}));
    EXPECT_TRUE(opened.empty());

    PostCariHareket(*conn, {Row(12, {2026, 2, 3}, "0", "40", 77)});
    Range({2026, 2, 1}, {2026, 2, 28});
    Report();
    const int row = RowOfType(12);
    ASSERT_GE(row, 0);
    ASSERT_EQ(panel->grdYear->Model()->RowCount(), 1);
    // Both grids have a focused row, so the month's double click cannot pass merely because
    // nothing was selected.
    panel->grdHareket->View()->FocusRow(row);
    panel->grdYear->View()->FocusRow(0);
    prompt.Scripted().ClearCalls();
    // The view's signal is emitted rather than a handler called, so the connections are tested as
    // well. A month must stay silent: no document and no warning.
    emit panel->grdYear->View()->RowDoubleClicked(0);
    EXPECT_TRUE(opened.empty()) << "a month is no document";
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());

    emit panel->grdHareket->View()->RowDoubleClicked(row);
    ASSERT_EQ(opened.size(), 1u);
    // The opener receives the row's movement type and its document ID, not the document code
    // "B77".
    EXPECT_EQ(opened[0], std::make_pair(QStringLiteral("12"), QStringLiteral("77")));
}

TEST_P(CariTanimHareketPanel, ANoteRowOpensThePanelWithItsRateWorkedBack) {
    // The rate is not passed to the insert; the panel has to get it back from the two amounts:
    // -1625 / -50 = 32.5. The lira note has no currency amount and must show rate 1 and amount 0.
    const qint64 inUsd = InsertNote("-1625", usdId, QVariant::fromValue(D("-50")));
    const qint64 inLira = InsertNote("100", dovizId, QVariant(), "CD_TEST2");
    ASSERT_GT(inUsd, 0);
    Range({2026, 2, 1}, {2026, 2, 28});
    Report();
    struct TCase {
        qint64 ID;
        double Borc, Alacak, Kur, DovizTutari;
        QString Doviz, Kod;
    };
    for (const TCase &c :
         {TCase{inUsd, 0, 1625, 32.5, -50, QStringLiteral("AMERİKAN DOLARI"), "CD_TEST"},
          TCase{inLira, 100, 0, 1, 0, QStringLiteral("TÜRK LİRASI"), "CD_TEST2"}}) {
        // Both notes have the same movement type, so RowOfType would find only the first; the ID
        // tells them apart.
        int row = -1;
        for (int i = 0; i < Movements()->RowCount(); ++i)
            if (Movements()->Value(i, "CARIHAREKETID").toLongLong() == c.ID)
                row = i;
        ASSERT_GE(row, 0) << c.ID;
        // Hidden before each case, so that finding it visible proves this double click opened it.
        panel->pnlDekont->hide();
        panel->grdHareket->View()->FocusRow(row);
        panel->grdHareketDblClick();
        TCariDekontPanel *p = panel->pnlDekont;
        EXPECT_FALSE(p->isHidden());
        EXPECT_EQ(p->edtDekontID->text(), QString::number(c.ID));
        EXPECT_EQ(p->edtDekontKod->text(), c.Kod);
        EXPECT_EQ(p->edtDekontTarih->text(), QStringLiteral("05.02.2026"));
        EXPECT_EQ(p->edtDekontAciklama->toPlainText(), QStringLiteral("elle"));
        EXPECT_DOUBLE_EQ(p->edtDekontBorc->Value(), c.Borc);
        EXPECT_DOUBLE_EQ(p->edtDekontAlacak->Value(), c.Alacak);
        EXPECT_DOUBLE_EQ(p->edtDekontDovizKuru->Value(), c.Kur);
        EXPECT_DOUBLE_EQ(p->edtDekontDovizTutari->Value(), c.DovizTutari);
        EXPECT_EQ(p->cbxDekontDovizTipi->currentText(), c.Doviz);
    }
    EXPECT_TRUE(opened.empty()) << "a note opens in the panel, not through the router";
}

TEST_P(CariTanimHareketPanel, NotesSavedChangedAndDeletedKeepTheBalanceOnItsMovements) {
    int changes = 0;
    QObject::connect(panel.get(), &TCariHareketPanel::AccountChanged, [&] { ++changes; });
    // The balance on the account record and the sum of its movements must agree after every write.
    // A save or delete that updated only one of them would fail here.
    const auto invariant = [&](const char *AExpected) {
        EXPECT_EQ(StoredBakiye(), D(AExpected));
        EXPECT_EQ(CariBakiyeOfMovements(*conn, cari), D(AExpected));
    };
    // The range has to reach today, because the new note is dated today and must appear when the
    // report runs again after saving.
    Range({2026, 1, 1}, QDate::currentDate());
    TCariDekontPanel *p = panel->pnlDekont;

    // A new note of today in lira.
    panel->btnDekontClick();
    ASSERT_FALSE(p->isHidden());
    EXPECT_TRUE(p->edtDekontKod->text().startsWith(QStringLiteral("CD_")));
    EXPECT_TRUE(p->edtDekontID->text().isEmpty());
    EXPECT_EQ(p->cbxDekontDovizTipi->currentIndex(), 0);
    // Setting the debit fires the panel's handlers, which work out the currency amount: 250 / 1 =
    // 250.
    p->edtDekontBorc->SetValue(250);
    EXPECT_DOUBLE_EQ(p->edtDekontDovizTutari->Value(), 250) << "at the lira's rate 1";
    ASSERT_TRUE(p->Save()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_TRUE(p->isHidden());
    EXPECT_EQ(changes, 1);
    invariant("250");
    EXPECT_EQ(NoteCount(), 1);
    const int row = RowOfType(54);
    ASSERT_GE(row, 0) << "the report ran again";

    // The same note changed into a credit in dollars.
    panel->grdHareket->View()->FocusRow(row);
    panel->grdHareketDblClick();
    ASSERT_FALSE(p->isHidden());
    p->cbxDekontDovizTipi->setCurrentIndex(1);
    // The sign of the currency amount chooses the side: -2 x 32.5 = -65 becomes a credit of 65,
    // and the 250 on the debit side is cleared.
    p->edtDekontDovizTutari->SetValue(-2);
    EXPECT_DOUBLE_EQ(p->edtDekontAlacak->Value(), 65);
    EXPECT_DOUBLE_EQ(p->edtDekontBorc->Value(), 0);
    ASSERT_TRUE(p->Save()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(changes, 2);
    // The balance goes from 250 to -65, not to 185, since the old amount is replaced rather than
    // added to.
    invariant("-65");
    EXPECT_EQ(NoteCount(), 1) << "changed, not added";

    // Deleted, after the question.
    panel->grdHareket->View()->FocusRow(RowOfType(54));
    // The save ran the report again, so the row was looked up afresh and the note has to be loaded
    // into the panel once more before it can be deleted.
    panel->grdHareketDblClick();
    prompt.Scripted().AnswerQuestion(false);
    // Answering no keeps the note. The signal count of 3 further down also shows that this refused
    // attempt announced no change.
    EXPECT_FALSE(p->Delete());
    EXPECT_EQ(NoteCount(), 1);
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(p->Delete()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(changes, 3);
    invariant("0");
    EXPECT_EQ(NoteCount(), 0);
    EXPECT_EQ(RowOfType(54), -1);
}

TEST_P(CariTanimHareketPanel, ARefusedOrForbiddenNoteWritesNothing) {
    TCariDekontPanel *p = panel->pnlDekont;
    struct TCase {
        const char *Kod;
        double Borc, Alacak;
        QString Message;
    };
    // Each case breaks one rule and keeps the others, and exactly one message is expected, so the
    // cases tell the checks apart.
    for (const TCase &c : std::vector<TCase>{
             {"", 10, 0, QStringLiteral("Belge Kodu Girilmemiş.!")},
             {"CD_1", -10, 0, QStringLiteral("Borç yada Alacak Sıfırdan Küçük Olamaz.!")},
             {"CD_1", 0, 0, QStringLiteral("Borç ve Alacak Bilgisi Girilmemiş.!")},
             {"CD_1", 10, 5,
              QStringLiteral("Borç yada Alacak Bilgisinden Yanlızca Birisi Girilmelidir.!")}}) {
        panel->btnDekontClick();
        p->edtDekontKod->setText(QString::fromLatin1(c.Kod));
        // Typed past the handlers, which would otherwise clear the other side.
        for (auto [edit, value] :
             {std::pair{p->edtDekontBorc, c.Borc}, std::pair{p->edtDekontAlacak, c.Alacak}}) {
            // The blocker lasts for one pass of the loop, so each edit has its signals back before
            // Save runs.
            const QSignalBlocker block(edit);
            edit->SetValue(value);
        }
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(p->Save());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{c.Message});
        EXPECT_FALSE(p->isHidden()) << "the panel stays open with the typed values";
    }
    EXPECT_EQ(NoteCount(), 0);

    // Without the rights: "Kayıt" and "Sil" are off, and a delete is refused.
    panel->SetNoteRights(false, false);
    EXPECT_FALSE(p->btnDekontKayit->isEnabled());
    EXPECT_FALSE(p->btnDekontSil->isEnabled());
    prompt.Scripted().ClearCalls();
    // Delete is called directly, past the disabled button, which shows that the right is checked
    // in the method too. The open note is new and has no ID, yet the message is about the right:
    // that check comes before the one for a selected note.
    EXPECT_FALSE(p->Delete());
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Silme Yetkiniz Yok.!"));
    panel->SetNoteRights(true, true);
    EXPECT_TRUE(p->btnDekontKayit->isEnabled());
    EXPECT_FALSE(p->Delete()) << "a new note has nothing to delete";
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Dekont Seçimi Yapılmamış.!"));
}

TEST_P(CariTanimHareketPanel, TheRowColoursFollowTheirOrder) {
    // Hand-made rows, without a report or database, so each colour rule meets known values.
    TDataSet rows({"HAREKETTIPID", "BORC", "ALACAK", "BAKIYE", "COLOR", "EFATURAKODU"});
    rows.AddRow({2, 10.0, 0.0, 10.0, 0, QString()});
    rows.AddRow({2, 10.0, 0.0, 20.0, 0, QString()});
    rows.AddRow({12, 0.0, 30.0, -10.0, 1, QString()});
    rows.AddRow({12, 0.0, 5.0, -15.0, 1, QStringLiteral("EF1")});
    panel->grdHareket->View()->SetData(rows);
    TReportGridModel *m = Movements();
    // Reads the background the model hands to the view for one cell, so the tests need no
    // painting.
    const auto colour = [&](int ARow, const char *AField) {
        return m
            ->data(m->IndexOfRow(ARow, m->ColumnOfField(QLatin1String(AField))), Qt::BackgroundRole)
            .value<QColor>();
    };
    const QColor lilac(0xF8, 0xE4, 0xF7), orange(0xFF, 0xD9, 0xB3);
    EXPECT_EQ(colour(0, "BORC"), ReportEvenRowColor());
    EXPECT_EQ(colour(1, "BORC"), ReportOddRowColor());
    // Row 2 has COLOR 1, which replaces the alternating row colour, while its negative balance
    // turns the BAKIYE cell alone red. Row 3 has the same marks plus an EFATURAKODU, and that
    // covers both the lilac and the red.
    EXPECT_EQ(colour(2, "BORC"), lilac);
    EXPECT_EQ(colour(2, "BAKIYE"), QColor(Qt::red));
    EXPECT_EQ(colour(3, "BORC"), orange);
    EXPECT_EQ(colour(3, "BAKIYE"), orange) << "the e-invoice colour goes over the rest";
}

TEST_P(CariTanimHareketPanel, ThePreviewHeadsTheStatementWithTheAccountAndRange) {
    Range({2026, 1, 1}, {2026, 1, 31});
    // No report has been run: the heading needs only the account name and the two date edits. The
    // Turkish letters are folded to plain capitals, so "Çiğdem Şahin" prints as CIGDEM SAHIN.
    panel->PreparePreview();
    const TGridPrintSettings &s = panel->grdHareket->PrintSettings();
    EXPECT_EQ(s.HeaderCentre,
              QStringLiteral("CARI HESAP EKSTRESI\n\nCIGDEM SAHIN (01.01.2026 - 31.01.2026)"));
    EXPECT_FALSE(s.Landscape);
    EXPECT_DOUBLE_EQ(s.MarginLeft, 13.0);
    for (double margin : {s.MarginTop, s.MarginRight, s.MarginBottom})
        EXPECT_DOUBLE_EQ(margin, 12.7);
}

TEST_P(CariTanimHareketPanel, TheColumnChooserAndTheLayoutKeepTheUsersColumns) {
    QListWidget *list = panel->lstColumns;
    QStringList offered;
    for (int i = 0; i < list->count(); ++i) {
        offered << list->item(i)->text();
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("Döviz Tutarı")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Masraf Merkezi"))) << "hidden when made";
    EXPECT_FALSE(offered.contains(QStringLiteral("CARIHAREKETID")));
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == QLatin1String("Depo Kodu"))
            list->item(i)->setCheckState(Qt::Unchecked);
    // Applying the choice hides the unticked column and also closes the chooser.
    panel->ApplyColumnChoice();
    EXPECT_FALSE(panel->grdHareket->View()->IsColumnVisible("DEPOKODU"));
    EXPECT_TRUE(panel->grdHareket->View()->IsColumnVisible("BORC"));
    EXPECT_TRUE(panel->pnlColumns->isHidden());
    panel->SaveLayout();

    // Another card of the same form finds the layout again.
    TCariHareketPanel other(*conn, QStringLiteral("frmCariTanim"), true);
    // Still visible here: making a panel does not load the saved layout, only RestoreLayout does.
    // The form name passed above is the same as the fixture panel's.
    EXPECT_TRUE(other.grdHareket->View()->IsColumnVisible("DEPOKODU"));
    other.RestoreLayout();
    EXPECT_FALSE(other.grdHareket->View()->IsColumnVisible("DEPOKODU"));
    // The chooser's ticks must follow the restored layout as well. Otherwise the next
    // ApplyColumnChoice would bring the hidden column back.
    for (int i = 0; i < other.lstColumns->count(); ++i)
        EXPECT_EQ(other.lstColumns->item(i)->checkState() == Qt::Checked,
                  other.lstColumns->item(i)->text() != QLatin1String("Depo Kodu"));
}

TEST_P(CariTanimHareketPanel, TheExportWritesTheGridOfTheTabInView) {
    PostCariHareket(*conn, {Row(2, {2026, 2, 3}, "10", "0", 1)});
    Range({2026, 2, 1}, {2026, 2, 28});
    Report();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Tab 0 is exported under a name ending in .xls and tab 1 under one with no ending; both files
    // must end up as .xlsx.
    for (const auto &[tab, name] : {std::pair{0, "hareket.xls"}, std::pair{1, "aylik"}}) {
        panel->pgRapor->setCurrentIndex(tab);
        prompt.Scripted().AnswerFile(dir.filePath(QString::fromLatin1(name)));
        panel->btnExcelClick();
        // Works out the expected file: completeBaseName drops the last ending, so "hareket.xls"
        // gives "hareket.xlsx" and "aylik" gives "aylik.xlsx".
        const QString written =
            dir.filePath(QFileInfo(QString::fromLatin1(name)).completeBaseName() + ".xlsx");
        EXPECT_TRUE(QFileInfo(written).size() > 0) << written.toStdString();
    }
    EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).empty());
}

TEST_P(CariTanimHareketPanel, TheQuickCardsPanelShowsItsOwnColumnsWithoutNotes) {
    // With false as the last argument the panel is made without notes. Its note panel and
    // fourth-tab grid stay null, so code shared by both kinds of panel must allow for that.
    TCariHareketPanel quick(*conn, QStringLiteral("frmHizliCariTanim"), false);
    QStringList tabs, cardTabs;
    for (int i = 0; i < quick.pgRapor->count(); ++i)
        tabs << quick.pgRapor->tabText(i);
    for (int i = 0; i < panel->pgRapor->count(); ++i)
        cardTabs << panel->pgRapor->tabText(i);
    EXPECT_EQ(tabs,
              QStringList({"Hareket Raporu", "Yıllık Hareket Raporu", "Yıllık Hareket Grafiği"}));
    EXPECT_EQ(cardTabs, tabs + QStringList{"Veresiye Hareketleri"});
    EXPECT_EQ(quick.pnlDekont, nullptr);
    EXPECT_EQ(quick.grdVeresiye, nullptr);
    // The list is compared in order, so moving a column fails this as surely as adding or hiding
    // one.
    EXPECT_EQ(quick.grdHareket->View()->VisibleFields(),
              QStringList({"BELGETARIHI", "BELGEKODU", "HAREKETACIKLAMA", "BORC", "ALACAK",
                           "BAKIYE", "BORCALACAK"}));

    // Its report and totals work the same.
    quick.SetAccount(QString::number(cari), QStringLiteral("Çiğdem Şahin"));
    PostCariHareket(*conn, {Row(2, {2026, 2, 3}, "10", "0", 1)});
    // Range() and Report() act on the fixture's panel, so this one has its dates typed in and its
    // report started directly.
    quick.edtIlkTarih->setText("01.02.2026");
    quick.edtSonTarih->setText("28.02.2026");
    ASSERT_TRUE(quick.btnRaporClick());
    EXPECT_EQ(quick.edtBorcTop->text(), Money(D("10")));
}

// TEST_P only defines the tests; they run through an instantiation for this suite, so another
// fixture class would need a line of its own.
CARI_MAIN_BACKENDS(CariTanimHareketPanel);
} // namespace
