// The order form offscreen with the scripted prompt, on both databases: a new
// purchase and sales order's defaults, the checks before saving as the form
// shows them (the cut-off hour on a fixed clock, the focus of a refusal),
// deleting a saved order that is not open, and the purchase price check
// with the order's columns (the agreed price, both fallbacks, the previous
// cost kept); the load's balances in one read, and the agreement chooser
// opened once for each date left.
#include "core/catalogue/ActionCatalogue.h"
#include "core/db/Procedures.h"
#include "core/db/RowReader.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/PurchasePriceCheck.h"
#include "documents/order/SiparisVariants.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/documents/SatinalmaFiyatSupport.h"
#include "tests/documents/SiparisFormFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/CardRights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <map>
#include <tuple>

namespace {
// Both sides open against the same defaults row, so warehouse and currency must agree while price
// type, rate and the automatic box follow the movement type. The rates 32.401 and 32.563 differ,
// so a form that takes the other side's rate fails.
TEST_P(SiparisForm, ANewOrderTakesTheDefaultsOfItsSide) {
    // The defaults row goes in before the first Open, because the fields are checked straight
    // after opening, with nothing typed.
    conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                               "VALUES (?, ?, ?)"),
                {1, depo, usd});
    const struct {
        int Tip;
        qint64 FiyatTip;
        const char *Kur;
        bool Otomatik;
    } cases[] = {{HareketTip::AlisSiparisi, alisFiyat, "32.401", true},
                 {HareketTip::SatisSiparisi, satisFiyat, "32.563", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tip);
        F &form = Open(c.Tip);
        // The 5 is the value of HareketTip::AlisSiparisi, the same number that gives the purchase
        // order its code S-5 in the order list test below.
        EXPECT_EQ(form.windowTitle(),
                  c.Tip == 5 ? QStringLiteral("Alış Siparişi") : QStringLiteral("Satış Siparişi"));
        EXPECT_EQ(form.TableName(), QStringLiteral("SIPARIS_MAIN"));
        EXPECT_EQ(form.FormVersion(), 2);
        EXPECT_EQ(form.edtDepoID->text().toLongLong(), depo);
        EXPECT_EQ(form.edtMasrafID->text().toLongLong(), masrafMerkezi);
        EXPECT_EQ(form.edtMasrafMerkezi->text(), QStringLiteral("MERKEZ"));
        EXPECT_EQ(form.edtFiyatTipID->text().toLongLong(), c.FiyatTip);
        EXPECT_EQ(form.edtDovizID->text().toLongLong(), usd);
        EXPECT_EQ(form.edtDovizKuru->Decimal(), DecimalOf(c.Kur));
        EXPECT_EQ(form.cbxKDVDahil->currentText(), QStringLiteral("Hayır"));
        EXPECT_EQ(form.cbxSatisTipi->currentText(), QStringLiteral("Toptan"));
        EXPECT_EQ(form.cbxOdemeTuru->currentText(), QStringLiteral("Vadeli"));
        EXPECT_EQ(form.cbxDurumu->currentText(), QStringLiteral("Açık"));
        EXPECT_EQ(form.LoadedDurum(), TSiparisDurumu::Acik);
        for (TDateEdit *date : {form.edtBelgeTarihi, form.edtVadeTarihi, form.edtTeslimTarihi})
            EXPECT_EQ(date->Date(), QDate::currentDate());
        EXPECT_FALSE(form.chkIsOtomatik->isChecked());
        // isVisibleTo asks whether the box would show if the form were shown. isVisible would be
        // false for both sides while the form itself is not on screen.
        EXPECT_EQ(form.chkIsOtomatik->isVisibleTo(&form), c.Otomatik);
        EXPECT_EQ(form.grdModel->RowCount(), 11);
        EXPECT_EQ(form.edtCariBakiye->Decimal(), TDecimal());
    }
    // Neither opening may call the prompt unforeseen; the calls are printed on failure so that the
    // cause can be read from the log.
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

// The form hands its header, lines and clock to the checks and shows the
// first refusal where the user mends it.
TEST_P(SiparisForm, TheChecksBeforeSavingReadTheFormAndItsClock) {
    SetSetting("SIPARISSAAT", QStringLiteral("17:00"));
    // The clock is replaced on the class and not on one form, so it is in place before Open. 17:01
    // is the first full minute past the limit.
    F::Saat = [] { return QTime(17, 1); };
    F &form = Open(HareketTip::AlisSiparisi);
    FillHeader(form);
    // The order has no line yet either, but the hour is what gets reported: the hour is checked
    // ahead of the lines.
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Saat 17:00 den Sonra Sipariş Girilemez.!"));

    // One minute before the limit the hour check lets the order through, so the next refusal can
    // show. The cleared code is reported before the missing line.
    F::Saat = [] { return QTime(16, 59); };
    form.edtBelgeKodu->clear();
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Belge Kodu Girilmemiş.!"));
    // focusWidget gives the child that last received the focus inside this form, even when its
    // window is not the active one, so it can be checked offscreen.
    EXPECT_EQ(form.focusWidget(), form.edtBelgeKodu);

    // No line yet: the grid gets the focus.
    form.edtBelgeKodu->setText(QStringLiteral("S0001"));
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Ürün Bilgisi Girilmemiş"));
}

// Saved twice and loaded again: the header, its lines and state as entered,
// nothing doubled; a saved line deleted goes; copy as new leaves the first
// order whole; a saved order that is not open cannot be deleted.
TEST_P(SiparisForm, AnOrderSavedTwiceAndReloadedHoldsItsLinesOnce) {
    // The default currency is the one the lines below are entered in, so no conversion enters the
    // expected totals.
    conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                               "VALUES (?, ?, ?)"),
                {1, depo, tl});
    F &form = Open(HareketTip::AlisSiparisi);
    FillHeader(form);
    EnterLine(form, 1, parca, adet, "2", "100", tl);
    // Quantities are typed with a decimal comma: 1,5 at 40 gives 60 beside the 200 of the first
    // line.
    EnterLine(form, 2, tartili, kg, "1,5", "40", tl);
    ASSERT_TRUE(form.btnSaveClick())
        << prompt.Scripted().Messages().join('\n').toStdString()
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
    // The save leaves the new order's ID in the form. The checks below count by this ID, so a
    // value of zero must stop the test here.
    const qint64 id = form.edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // The lines are counted in the table and not in the grid, since a line inserted twice by a
    // second save would only show there.
    const auto lineCount = [this](qint64 AID) {
        return Count(
            QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SIPARIS_DETAY WHERE BELGEID = ?"), {AID});
    };
    EXPECT_EQ(lineCount(id), 2);
    // 2 x 100 + 1.5 x 40 = 260 without VAT ("Hayır"), 8 % added.
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("260"));
    // 8 % of 260 is 20.8, which gives 280.8.
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("280.8"));

    // Saved again unchanged, then with the second line deleted.
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(lineCount(id), 2);
    // The second save has to update the stored order; a second header would mean that it was
    // inserted again.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SIPARIS_MAIN")), 1);
    // Marking the cell does not touch the table. The stored line goes with the next save, which
    // takes the count from two to one.
    form.grdMain->SetCells(F::colIsDelete, 2, QStringLiteral("1"));
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(lineCount(id), 1);

    // A second form does the loading, so the values checked come from the database and not from
    // what was typed into the first form.
    F &again = Open(HareketTip::AlisSiparisi);
    ASSERT_TRUE(again.LoadDocument(QString::number(id)));
    EXPECT_EQ(again.edtCariID->text().toLongLong(), cari);
    EXPECT_EQ(again.cbxKDVDahil->currentText(), QStringLiteral("Hayır"));
    EXPECT_EQ(again.cbxDurumu->currentText(), QStringLiteral("Açık"));
    EXPECT_EQ(again.grdMain->Cells(F::colStokID, 1).toLongLong(), parca);
    EXPECT_TRUE(again.grdMain->Cells(F::colStokID, 2).trimmed().isEmpty());
    // Only 2 x 100 is left; the 60 of the deleted line must not come back into the total.
    EXPECT_EQ(again.edtAraToplam->Decimal(), DecimalOf("200"));

    // Copy as new: a second order with its own line.
    prompt.Scripted().AnswerQuestion(true);
    again.SaveAs();
    again.edtBelgeKodu->setText(QStringLiteral("S0002"));
    ASSERT_TRUE(again.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 copy = again.edtID->text().toLongLong();
    EXPECT_NE(copy, id);
    // Counting under both IDs tells a copy from a move: a line carried over to the new order would
    // leave the first one with none.
    EXPECT_EQ(lineCount(id), 1);
    EXPECT_EQ(lineCount(copy), 1);

    // Approved, the order refuses its deletion.
    conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_MAIN SET DURUMU = 'O' WHERE ID = ?"), {id});
    // The state was changed in the table behind the form's back, so the order has to be loaded
    // again before the form knows it. The stored 'O' is read as Onay.
    ASSERT_TRUE(form.LoadDocument(QString::number(id)));
    EXPECT_EQ(form.LoadedDurum(), TSiparisDurumu::Onay);
    EXPECT_EQ(form.cbxDurumu->currentText(), QStringLiteral("Onay"));
    form.btnDeleteClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Sadece Açık Durumdaki Siparişler Silinebilir.!"));
    // The message alone does not prove the refusal, so the header is looked for in the table as
    // well.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SIPARIS_MAIN WHERE ID = ?"), {id}), 1);
}

// The procedure's calls counted while the object lives; the registered body
// runs as before and comes back afterwards.
class TCountedProcedure {
public:
    // Takes a copy of the registered definition, wraps its body and registers the result under the
    // same name. The procedure must already be registered, as the result of Find is dereferenced
    // unchecked.
    explicit TCountedProcedure(const QString &AName) {
        TProcCatalogue &cat = TProcCatalogue::Company();
        fSaved = *cat.Find(AName);
        TProcDef counted = fSaved;
        // The lambda holds its own copy of the old body but reaches the counter through this, so
        // it must not stay registered after the object is gone.
        counted.Body = [this, body = fSaved.Body](TProcContext &ctx) {
            ++fCalls;
            body(ctx);
        };
        cat.Register(std::move(counted));
    }
    // Puts the original definition back. Without this the catalogue would keep a body that writes
    // to a destroyed counter.
    ~TCountedProcedure() { TProcCatalogue::Company().Register(std::move(fSaved)); }
    // A copy would not be the object the registered body counts into, and its destructor would
    // register the saved definition a second time.
    TCountedProcedure(const TCountedProcedure &) = delete;
    TCountedProcedure &operator=(const TCountedProcedure &) = delete;
    int Calls() const { return fCalls; }

private:
    TProcDef fSaved;
    int fCalls = 0;
};

// The load reads the three balances of every line in one call, and each
// equals the sum of the stock's movements.
TEST_P(SiparisForm, TheLoadReadsTheBalancesOfAllLinesInOneCall) {
    const qint64 yan = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN"}});
    const QString merkez = MerkezDepoID;
    // The head office becomes a warehouse other than the order's own, so that the two balances
    // cannot be mistaken for one another.
    MerkezDepoID = QString::number(yan);
    // Restores the program-wide ID on leaving the test, also when an ASSERT returns early;
    // otherwise later tests would run with this test's warehouse.
    struct TRestore {
        QString Saved;
        ~TRestore() { MerkezDepoID = Saved; }
    } restore{merkez};
    int moves = 0;
    // Each stock item moves in both warehouses with different amounts: 10 and 4.5 make 14.5, -2.25
    // and 7 make 4.75.
    for (const auto &[stok, warehouse, miktar] :
         {std::tuple{parca, depo, "10"}, std::tuple{parca, yan, "4.5"},
          std::tuple{tartili, depo, "-2.25"}, std::tuple{tartili, yan, "7"}}) {
        TStokHareketRow r;
        r.StokID = stok;
        r.DepoID = warehouse;
        r.HareketTipID = HareketTip::AlisFaturasi;
        // Every movement gets a time of its own, one second after the previous one: 10:00:01,
        // 10:00:02 and so on.
        r.Tarih = QDateTime(QDate(2026, 3, 1), QTime(10, 0)).addSecs(++moves);
        // The sign chooses the column and the amount is stored positive: 10 becomes GirenMiktar
        // 10, -2.25 becomes CikanMiktar 2.25.
        const TDecimal q = DecimalOf(miktar);
        (TDecimal() < q ? r.GirenMiktar : r.CikanMiktar) = TDecimal() < q ? q : -q;
        PostStokHareket(*conn, {r});
    }
    conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                               "VALUES (?, ?, ?)"),
                {1, depo, tl});
    F &form = Open(HareketTip::AlisSiparisi);
    FillHeader(form);
    EnterLine(form, 1, parca, adet, "2", "100", tl);
    EnterLine(form, 2, tartili, kg, "1", "40", tl);
    ASSERT_TRUE(form.btnSaveClick())
        << prompt.Scripted().Messages().join('\n').toStdString()
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
    const QString id = form.edtID->text();

    // Works out the expected balance from the raw movements, independently of the procedure under
    // test. A warehouse of 0 switches the filter off and sums them all, which is why ADepo is
    // bound twice.
    const auto sum = [this](qint64 AStok, qint64 ADepo) {
        TRowReader r = conn->Read(
            QStringLiteral("SELECT GIRENMIKTAR, CIKANMIKTAR FROM TBL_STOK_HAREKET WHERE STOKID = ?"
                           " AND (? = 0 OR DEPOID = ?)"),
            {AStok, ADepo, ADepo});
        TDecimal total;
        while (r.Next())
            total += r.Decimal(0) - r.Decimal(1);
        return total;
    };
    // Counting starts only after the order was entered and saved, so any balance reads made by
    // those steps stay out of the figure.
    TCountedProcedure balance(QStringLiteral("SP_GET_DEPO_STOK_BAKIYE"));
    F &again = Open(HareketTip::AlisSiparisi);
    ASSERT_TRUE(again.LoadDocument(id));
    // The order has two lines, so a read for each line would already give two calls.
    EXPECT_EQ(balance.Calls(), 1);
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        const qint64 stok = again.grdMain->Cells(F::colStokID, row).toLongLong();
        const auto number = [&](int ACol) {
            return again.LineRows().Number(ACol, again.ArithmeticRow(row));
        };
        // For the first line the three values are 10, 4.5 and 14.5, for the second -2.25, 7 and
        // 4.75. A negative balance has to come through as it is.
        EXPECT_EQ(number(F::colSbBakiye), sum(stok, depo));
        EXPECT_EQ(number(F::colMrkBakiye), sum(stok, yan));
        EXPECT_EQ(number(F::colGnlBakiye), sum(stok, 0));
    }
    // A fixed figure proves that the movements were really posted; with none, every comparison
    // above would hold as zero against zero.
    EXPECT_EQ(sum(parca, 0), DecimalOf("14.5"));
    // Filling in the balances is part of loading and must not mark the order as changed by the
    // user.
    EXPECT_FALSE(again.IsModified);
}

// With two agreements in force the chooser opens once for each exit of the
// document or delivery date, never for the due date; one agreement is taken
// without it.
TEST_P(SiparisForm, TheAgreementChooserOpensOncePerDateExit) {
    // The agreements share supplier and period, all of March 2026, and differ in code, first
    // discount and days. The document date of 10 March therefore falls inside both once the second
    // is added.
    const auto add = [this](const char *AKod, const char *AIsk1, int AVade) {
        CallProc(*conn, "SP_SATINALMA_ANLASMA_MAIN_INSERT;1",
                 {{"@BELGEKODU", AKod},
                  {"@BELGETARIHI", QDate(2026, 3, 1).startOfDay()},
                  {"@CARIID", cari},
                  {"@BASLANGICTARIHI", QDate(2026, 3, 1).startOfDay()},
                  {"@BITISTARIHI", QDate(2026, 3, 31).startOfDay()},
                  {"@ISVADELI", true},
                  {"@ISKONTO1", Dec(AIsk1)},
                  {"@VADE", AVade}});
    };
    add("A1", "4", 30);
    F &form = Open(HareketTip::AlisSiparisi);
    form.edtCariID->setText(QString::number(cari));
    form.edtBelgeTarihi->SetDate(QDate(2026, 3, 10));
    form.cbxOdemeTuru->setCurrentIndex(1);
    // The test emits the signal itself, as a user leaving the field would cause it.
    emit form.edtBelgeTarihi->editingFinished();
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("4"));
    EXPECT_EQ(form.edtVadeGunu->Decimal(), TDecimal(30));

    add("A2", "6", 45);
    const struct {
        const char *Name;
        TDateEdit *Date;
        size_t Opened;
    } cases[] = {{"document date", form.edtBelgeTarihi, 1},
                 {"delivery date", form.edtTeslimTarihi, 1},
                 {"due date", form.edtVadeTarihi, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorded calls are cleared for each case, so the number of openings belongs to this
        // one exit.
        prompt.Scripted().ClearCalls();
        prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "BELGEKODU", "A2"); });
        // The discount is reset first, so a 6 can only come from the agreement chosen on this
        // exit, and for the due date the zero must stay.
        form.edtFatIsk1->SetDecimal(TDecimal());
        emit c.Date->editingFinished();
        EXPECT_EQ(prompt.Scripted().ModalCalls().size(), c.Opened);
        EXPECT_EQ(form.edtFatIsk1->Decimal(), c.Opened ? DecimalOf("6") : TDecimal());
    }
    EXPECT_EQ(form.edtVadeGunu->Decimal(), TDecimal(45));
}

// The document code's button opens the order list of the form's movement
// type; the chosen order is loaded.
TEST_P(SiparisForm, TheOrderListShowsTheFormsKindAndLoadsTheChosenOrder) {
    conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                               "VALUES (?, ?, ?)"),
                {1, depo, tl});
    // One order of each kind is stored, so a list that ignored the movement type would show two
    // codes.
    for (const int tip : {HareketTip::AlisSiparisi, HareketTip::SatisSiparisi}) {
        F &form = Open(tip);
        FillHeader(form);
        form.edtBelgeKodu->setText(QStringLiteral("S-%1").arg(tip));
        EnterLine(form, 1, parca, adet, "1", "10", tl);
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    }
    F &form = Open(HareketTip::AlisSiparisi);
    QStringList listed;
    // This runs while the list is open, inside the button click below. It notes every code shown
    // before choosing one.
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        auto &list = static_cast<TfrmlstMain &>(ADialog);
        list.EnsureCreated();
        for (list.spList->First(); !list.spList->Eof(); list.spList->Next())
            listed << list.spList->FieldByName(QStringLiteral("BELGEKODU")).AsString();
        return Choose(ADialog, "BELGEKODU", "S-5");
    });
    form.edtBelgeKoduButtonClick();
    EXPECT_EQ(listed, QStringList{QStringLiteral("S-5")});
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("S-5"));
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 1).toLongLong(), parca);
    // The type set for the list must be zero once it has closed, or it would carry over to the
    // next list opened.
    EXPECT_EQ(ListHareketTipID, 0);
}

// The program-wide order state: each order form makes the head-office list
// anew, a new order empties it, and closing the form abandons a pending batch.
TEST_P(SiparisForm, TheFormMakesTheHeadOfficeListAndItsClosingAbandonsTheBatch) {
    F &first = Open(HareketTip::AlisSiparisi);
    // Kept only as an address to compare. The second Open replaces the list, so this pointer must
    // not be dereferenced after that.
    const TMerkezDepoSiparisList *list = MerkezDepoSiparisList.get();
    ASSERT_NE(list, nullptr);
    MerkezDepoSiparisList->Add(std::make_unique<TMerkezDepoSiparis>(int(parca), DecimalOf("3")));
    first.Clear();
    EXPECT_EQ(MerkezDepoSiparisList->Count(), 0);
    Open(HareketTip::SatisSiparisi);
    EXPECT_NE(MerkezDepoSiparisList.get(), list);
    SiparisBatch = std::make_unique<TSiparis>();
    // The form being closed is not the one opened last; its closing still drops the pending batch.
    first.FormClose();
    EXPECT_EQ(SiparisBatch, nullptr);
}

// ---------------------------------------------------------------------------
// The purchase price check with the order's columns

using TCell = std::pair<int, int>;

// Runs the check on plain text rows, without a form. SetUp stores a price of 10 in the price type
// and a header at rate 2, FillRow lays down an old line, and Run records what the callbacks
// report.
class SiparisPriceCheck : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", parca}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("10")}});
        header.BelgeTarihi = QDate(2026, 3, 10);
        header.CariID = cari;
        header.DepoID = depo;
        header.FiyatTipID = alisFiyat;
        header.DovizKuru = DecimalOf("2");
        header.IsVadeli = true;
        header.HareketTipID = HareketTip::AlisSiparisi;
    }
    // Fills the row with leftovers of an earlier line: discounts of 4, a cost of 7,5 against a
    // previous 6 and the difference of 1,5. The multiplier 3 and VAT 18 are what the price is
    // worked out with.
    void FillRow(TTextLineRows &ARows, int ARow) {
        const TPurchasePriceColumns &c = TPurchasePriceColumns::Order();
        ARows.SetText(c.StokID, ARow, QString::number(parca));
        ARows.SetText(c.BirimCarpan, ARow, QStringLiteral("3"));
        ARows.SetText(c.KDV, ARow, QStringLiteral("18"));
        for (size_t i = 0; i < c.Isk.size(); ++i)
            ARows.SetText(c.Isk[i], ARow, QStringLiteral("4"));
        ARows.SetText(c.MalFazIsk, ARow, QStringLiteral("1"));
        ARows.SetText(c.MaliyetFiyati, ARow, QStringLiteral("7,5"));
        ARows.SetText(c.OncekiMaliyetFiyati, ARow, QStringLiteral("6"));
        ARows.SetText(c.MaliyetFarki, ARow, QStringLiteral("1,5"));
    }
    // The callbacks are set before Check, which reports through them. They add to the fixture's
    // members, so a caller running it repeatedly has to clear those first.
    TPurchasePriceResult Run(TTextLineRows &ARows, int ARow) {
        TPurchasePriceCheck check(*conn, ARows, TPurchasePriceColumns::Order());
        // Keyed by cell, so a cell coloured twice counts once and keeps its last colour.
        check.OnColor = [this](int ACol, int ARow, const QColor &AColor) {
            colours[TCell(ACol, ARow)] = AColor;
        };
        // The line's computation gives a cost price of its own.
        check.OnCalculateRow = [&ARows](int ARow, bool) {
            // 8,25 differs from both costs FillRow wrote, so the 8,2500 expected as previous cost
            // can only have been taken after this callback ran.
            ARows.SetText(32, ARow, QStringLiteral("8,25"));
        };
        check.OnMaliyetColor = [this](int ARow) { costColoured.push_back(ARow); };
        return check.Check(ARow, header, true, false);
    }
    TPurchasePriceHeader header;
    std::map<TCell, QColor> colours;
    std::vector<int> costColoured;
};

TEST_P(SiparisPriceCheck, TheAgreedPriceAndBothFallbacksKeepThePreviousCost) {
    // The list carries 10 and 9 and a second discount of 5. With IsVadeli set the 10 applies, as
    // the agreed 60 = 10 x 2 x 3 shows. The April date finds no agreed price and falls back to the
    // price type.
    AddSatinalmaFiyatListesi(*conn, cari, parca, "10", "9", {{"@ISKONTO2", "5"}});
    const struct {
        const char *Name;
        QDate Date;
        bool KdvDahil;
        TPurchasePriceResult Result;
        const char *Fiyat, *IlkFiyat, *Isk2;
        QColor Colour;
    } cases[] = {
        // 10 a piece at rate 2, the box of three.
        {"agreed", QDate(2026, 3, 10), false, TPurchasePriceResult::Agreed, "60,0000", "20", "5",
         QColor(0xFC, 0xB9, 0x5F)},
        {"price type", QDate(2026, 4, 10), false, TPurchasePriceResult::Fallback, "60,0000", "20",
         "0", TDocumentGrid::OddRowColor()},
        // 10 with 18 % VAT is 11.8 before the rate and the multiplier.
        {"price type with VAT", QDate(2026, 4, 10), true, TPurchasePriceResult::Fallback, "70,8000",
         "23,6", "0", TDocumentGrid::OddRowColor()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TTextLineRows rows(F::colCount, 3);
        FillRow(rows, 1);
        header.BelgeTarihi = c.Date;
        header.IsKDVDahil = c.KdvDahil;
        // Both records outlive a case; leftovers of the previous one would hide a cell that was
        // not coloured this time.
        colours.clear();
        costColoured.clear();
        EXPECT_EQ(Run(rows, 1), c.Result);
        EXPECT_EQ(rows.Text(11, 1), c.Fiyat);
        // The first price has the rate but not the multiplier: 10 x 2 = 20, and with VAT 11.8 x 2
        // = 23.6. Times three these are the 60 and 70.8 checked above.
        EXPECT_EQ(rows.Text(40, 1), c.IlkFiyat);
        EXPECT_EQ(rows.Text(14, 1), c.Isk2);
        EXPECT_EQ(rows.Text(13, 1), "0") << "no discount of the previous line stays";
        EXPECT_EQ(rows.Text(19, 1), "0");
        // The cost after the computation becomes the previous cost.
        EXPECT_EQ(rows.Text(37, 1), "8,2500");
        // Cost and previous cost are now equal, so the old difference of 1,5 has to become zero.
        EXPECT_EQ(rows.Text(38, 1), "0,0000");
        EXPECT_EQ(costColoured, std::vector<int>{1});
        for (int col : {11, 13, 14, 15, 16, 17, 18, 19, 39})
            EXPECT_EQ(colours[TCell(col, 1)], c.Colour) << "column " << col;
        // Looking up a cell that was never coloured adds an empty entry, which fails on its colour
        // above. This count catches the opposite, a colour on some tenth cell.
        EXPECT_EQ(colours.size(), 9u);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SiparisForm, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
// Each parameterised suite needs its own instantiation; the one above does not make these tests
// run on the backends.
INSTANTIATE_TEST_SUITE_P(Backends, SiparisPriceCheck, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
