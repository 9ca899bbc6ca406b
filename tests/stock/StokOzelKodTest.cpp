/*
 * Exercises the special-code card of stock items, its grid of monthly turnover targets per
 * warehouse, the code list and the group picker. The tests seed rows mostly through stored
 * procedures, drive the widgets directly and then compare what the widgets show with what the
 * tables hold. Boxes, questions, file choices and modal dialogs go to a scripted prompt, so an
 * answer has to be set before the action that asks for it, and old calls cleared before new ones
 * are counted. The slot filter LookupOzelKodNo, the company procedure catalogue and the
 * account-list hook live outside the fixture, so tests that change them depend on their being put
 * back.
 */
#include "core/catalogue/FormRegistry.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Message.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/StockForms.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/codes/OzelKodSecim.h"
#include "stock/codes/OzelKodStokDetay.h"
#include "stock/codes/OzelKodStokTanim.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>

namespace {
// The order here is the order of the joined text that Row returns: "3| KIRMIZI |12.5|7|30" is slot
// 3, the value with its blanks, profit 12.5, 7 order days and 30 turnover days.
const QStringList kColumns{"OZELKODNO", "OZELKOD", "KARYUZDE", "KACGUNLUKSIPARIS", "STOKDEVIRGUNU"};

// Adds to the card fixture the seeding of codes and warehouses and a compact text form of the
// stored targets, so that a whole set of months can be compared as one list.
class StokOzelKod : public CardFixture {
protected:
    const char *FormName() const override { return "frmOzelKodStokTanim"; }

    // Gives only the slot and the value; the other columns are left to the procedure. The result
    // is used as the new row's ID. A slot may hold several values: tests add two codes to slot 1
    // or slot 3 and expect both to exist.
    qint64 Add(int ANo, const QString &AKod) {
        return CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1",
                        {{"@OZELKODNO", ANo}, {"@OZELKOD", AKod}});
    }
    // The caller owns the card, which has no parent; the tests hand it to a THolder. A new card
    // already shows a stored row if there is one, so rows a test wants to see at once must be
    // added before this call.
    TfrmOzelKodStokTanim *NewForm() { return new TfrmOzelKodStokTanim(nullptr, conn.get()); }
    // The two warehouses of the targets, head office first.
    void AddDepots() {
        // Both warehouses belong to one branch, so only the warehouse ID tells their targets
        // apart. This has to run before a target dialog is built, as the dialog's grid gets one
        // row for each warehouse it finds.
        const qint64 branch = AddSube(*conn, "S1");
        merkez = AddDepo(*conn, {"MERKEZ", branch, true, true, "MERKEZ DEPO"});
        sube = AddDepo(*conn, {"SUBE", branch, false, true, "ŞUBE DEPO"});
    }
    // The stored targets as "depot/month=amount" in the order they were
    // written, the head office as "M" and the other warehouse as "S".
    QStringList Targets(qint64 AOzelKodID) {
        // Sorting by the row ID shows the order of insertion, which is how the save order can be
        // checked. A month that is updated in place keeps its ID and so its position in the list.
        TQuery q(conn.get());
        q.SetSQL("SELECT DEPOID, AY, HEDEFCIRO FROM TBL_OZEL_KOD_STOK_DETAY WHERE OZELKODID = ? "
                 "ORDER BY ID");
        q.AddValue(AOzelKodID);
        q.Open();
        QStringList rows;
        // The amount is read as a decimal and never passes through a double, so large targets
        // compare to the last digit. Normalising makes the text independent of trailing zeros: 50
        // for January at the head office reads "M/1=50".
        for (; !q.Eof(); q.Next())
            rows << QStringLiteral("%1/%2=%3")
                        .arg(Label(q.FieldByName("DEPOID").AsLargeInt()),
                             q.FieldByName("AY").AsString())
                        .arg(q.FieldByName("HEDEFCIRO").AsDecimal().Normalised().ToString());
        return rows;
    }
    // An ID that is neither warehouse comes out as its number, so a target written for a wrong
    // warehouse shows in a failed comparison instead of passing as "M" or "S".
    QString Label(qint64 ADepoID) const {
        return ADepoID == merkez ? QStringLiteral("M")
               : ADepoID == sube ? QStringLiteral("S")
                                 : QString::number(ADepoID);
    }
    // Types into a month cell as a user would and leaves it.
    static void Type(TfrmOzelKodStokDetay &ADialog, int ARow, int ACol, const QString &AText) {
        // Changing the item's text makes the table widget report a changed cell, and the tests
        // rely on the dialog reformatting and totalling in response. The cell must already have an
        // item, which is why the callers check the row count first or have added the warehouses.
        ADialog.grdMain->item(ARow, ACol)->setText(AText);
    }

    // Both IDs stay 0 until AddDepots has run; a test that compares targets by label needs it
    // first.
    qint64 merkez = 0;
    qint64 sube = 0;
};

// Checks the order of the two refusals and that neither leaves a trace: one error box, the typed
// text still in place, no row and no open transaction.
TEST_P(StokOzelKod, TheCardsRefusalsComeInOrderAndWriteNothing) {
    // A text of blanks counts as empty even with a valid slot. The slots 0 and 11 lie just outside
    // the range 1-10 on either side.
    const struct {
        const char *Kod;
        int No;
        const char *Message;
    } cases[] = {
        {"", 1, "Özel Kod Bilgisi Boş Geçilemez.!"},
        {"   ", 4, "Özel Kod Bilgisi Boş Geçilemez.!"},
        {"", 0, "Özel Kod Bilgisi Boş Geçilemez.!"}, // the value is checked first
        {"KIRMIZI", 0, "Özel Kod No 1-10 Arasında Olabilir.!"},
        {"KIRMIZI", 11, "Özel Kod No 1-10 Arasında Olabilir.!"},
    };
    THolder<TfrmOzelKodStokTanim> form(NewForm());
    // The spin edit does not take such numbers from the keyboard; the save
    // must refuse them all the same.
    form->edtOzelKodNo->setRange(0, 99);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Message + std::string(" / ") + c.Kod);
        prompt.Scripted().ClearCalls();
        // New comes before the entries because it empties the value field; it also keeps a refused
        // case from running into the next one.
        form->btnNew->click();
        form->edtOzelKodNo->setValue(c.No);
        form->edtOzelKod->setText(QString::fromUtf8(c.Kod));
        EXPECT_FALSE(form->btnSaveClick());
        // The calls were cleared before New was pressed, so this also proves that New itself shows
        // no message.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
        EXPECT_EQ(form->edtOzelKod->text(), QString::fromUtf8(c.Kod)) << "what was typed stays";
    }
    EXPECT_EQ(CountRows(*conn, "TBL_OZEL_KOD_STOK"), 0);
    // A transaction left open by a refused save would take in whatever the connection writes next.
    EXPECT_FALSE(conn->InTransaction());
}

// Follows one value through its life: inserted by one card, loaded and changed by a second,
// deleted with its targets while another value and its targets stay.
TEST_P(StokOzelKod, AValueIsSavedReloadedChangedAndDeletedWithItsTargets) {
    AddDepots();
    THolder<TfrmOzelKodStokTanim> form(NewForm());
    EXPECT_EQ(form->objectName(), QStringLiteral("frmOzelKodStokTanim"));
    // The list shows the columns in a different order from kColumns, so the two lists cannot stand
    // in for each other.
    EXPECT_EQ(
        form->grdList->VisibleFields(),
        (QStringList{"OZELKODNO", "OZELKOD", "KACGUNLUKSIPARIS", "STOKDEVIRGUNU", "KARYUZDE"}));
    // Taken before the save because only the difference counts: a successful save must raise
    // exactly one alert.
    const int alerts = Alerts();
    form->btnNew->click();
    form->edtOzelKodNo->setValue(3);
    form->edtOzelKod->setText(" KIRMIZI "); // sent as typed
    form->edtKarYuzde->SetValue(12.5);
    form->edtKacGSip->SetValue(7);
    form->edtSDG->SetValue(30);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Alerts(), alerts + 1);
    // The save leaves the new row's ID in the card, and the rest of the test finds the row by it.
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // The blanks around the value are stored. The check for an empty value must therefore only
    // look at the trimmed text, not change what is sent.
    EXPECT_EQ(Row("TBL_OZEL_KOD_STOK", id, kColumns), QStringLiteral("3| KIRMIZI |12.5|7|30"));

    // A second row gives the card something to show once the first is deleted, and shows that
    // changes to one value leave the other alone.
    const qint64 other = Add(1, "MAVİ");
    THolder<TfrmOzelKodStokTanim> again(NewForm());
    again->FindID(QString::number(id));
    EXPECT_EQ(again->edtOzelKodNo->value(), 3);
    EXPECT_EQ(again->edtOzelKod->text(), QStringLiteral(" KIRMIZI "));
    EXPECT_DOUBLE_EQ(again->edtKarYuzde->Value(), 12.5);
    EXPECT_DOUBLE_EQ(again->edtKacGSip->Value(), 7);
    EXPECT_DOUBLE_EQ(again->edtSDG->Value(), 30);
    // No caption row exists yet, so the text is the default with the slot number in it.
    EXPECT_EQ(again->edtAciklama->text(), QStringLiteral("ÖZEL KOD 3"));
    again->edtOzelKod->setText("BORDO");
    // Moving the value to another slot must change the same row. The count of 2 further down would
    // be 3 if the save had inserted a new one.
    again->edtOzelKodNo->setValue(2);
    ASSERT_TRUE(again->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_OZEL_KOD_STOK", id, kColumns), QStringLiteral("2|BORDO|12.5|7|30"));
    EXPECT_EQ(again->edtID->text().toLongLong(), id) << "back on the changed row";
    EXPECT_EQ(CountRows(*conn, "TBL_OZEL_KOD_STOK"), 2);

    // Both values get a January target for the same warehouse, so a delete that went by month or
    // warehouse instead of by code would also remove the 50.
    CallProc(*conn, "SP_OZEL_KOD_STOK_DETAY_INSERT_UPDATE;1",
             {{"@OZELKODID", id}, {"@AY", 1}, {"@DEPOID", merkez}, {"@HEDEFCIRO", 100}});
    CallProc(*conn, "SP_OZEL_KOD_STOK_DETAY_INSERT_UPDATE;1",
             {{"@OZELKODID", other}, {"@AY", 1}, {"@DEPOID", merkez}, {"@HEDEFCIRO", 50}});
    // The delete asks first, so the Yes has to be waiting before the button is pressed.
    prompt.Scripted().AnswerQuestion(true);
    again->btnDelete->click();
    EXPECT_EQ(Row("TBL_OZEL_KOD_STOK", id, kColumns), QStringLiteral("<none>"));
    EXPECT_TRUE(Targets(id).isEmpty()) << "the deleted value's targets go with it";
    EXPECT_EQ(Targets(other), QStringList{"M/1=50"});
    // With its own row gone, the card moves to the remaining value instead of keeping the deleted
    // ID.
    EXPECT_EQ(again->edtID->text().toLongLong(), other);
}

// New keeps the slot of the row shown and shows that slot's caption: the
// stock caption row's when there is one, the default otherwise.
TEST_P(StokOzelKod, NewProposesTheShownSlotWithItsCaption) {
    // This is the only row, so the card opens on slot 4 and New has a slot other than 1 to keep.
    Add(4, "PAMUK");
    THolder<TfrmOzelKodStokTanim> form(NewForm());
    ASSERT_EQ(form->edtOzelKodNo->value(), 4);
    form->btnNew->click();
    EXPECT_EQ(form->edtOzelKodNo->value(), 4);
    EXPECT_TRUE(form->edtOzelKod->text().isEmpty());
    // The slot is carried over, but the other entries start empty or at zero.
    EXPECT_DOUBLE_EQ(form->edtKarYuzde->Value(), 0);
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("ÖZEL KOD 4"));
    EXPECT_FALSE(form->edtAciklama->isEnabled());

    // A current-account caption row names nothing for stock items.
    CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1",
             {{"@TIP", "C"}, {"@OZELKOD4", "BÖLGE"}, {"@OZELKOD5", "TEMSİLCİ"}});
    // Pressing New again is what looks the caption up: the row was inserted while the card was
    // open, and the same card must take it into account.
    form->btnNew->click();
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("ÖZEL KOD 4"));

    // One caption row carries the texts of several slots, with "S" marking it as the one for
    // stock. Slot 4 takes KUMAŞ from @OZELKOD4 and slot 5 takes RENK from @OZELKOD5.
    CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1",
             {{"@TIP", "S"}, {"@OZELKOD4", "KUMAŞ"}, {"@OZELKOD5", "RENK"}});
    form->btnNew->click();
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("KUMAŞ"));
    // The caption is checked only after New, which keeps the 5 just set and fetches the caption
    // for it.
    form->edtOzelKodNo->setValue(5);
    form->btnNew->click();
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("RENK"));

    // The list gives each row its slot's caption too.
    THolder<TfrmOzelKodStokTanim> again(NewForm());
    // The new card shows the stored PAMUK row in slot 4, although the first card was last on slot
    // 5.
    EXPECT_EQ(again->edtAciklama->text(), QStringLiteral("KUMAŞ"));
}

// Both ends of the range are allowed. A value outside it gives a warning and goes back to 0, not
// to the nearest limit: 1000 becomes 0, not 999.99.
TEST_P(StokOzelKod, LeavingTheProfitFieldKeepsOnlyZeroTo999_99) {
    // The 15 after the refused 1000 shows that a refusal leaves the field usable.
    const struct {
        double Typed;
        bool Refused;
    } cases[] = {{-0.01, true}, {0, false}, {999.99, false}, {1000, true}, {15, false}};
    THolder<TfrmOzelKodStokTanim> form(NewForm());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        prompt.Scripted().ClearCalls();
        form->edtKarYuzde->SetValue(c.Typed);
        // The exit handler is called directly, since setting the value moves no focus and would
        // not run the check.
        form->edtKarYuzdeExit();
        if (c.Refused) {
            ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
            EXPECT_EQ(LastMessage(), QStringLiteral("Kar Yüzdesi 0-999.99 Arası Olmalıdır.!"));
            EXPECT_DOUBLE_EQ(form->edtKarYuzde->Value(), 0);
        } else {
            EXPECT_TRUE(prompt.Scripted().Calls().empty());
            EXPECT_DOUBLE_EQ(form->edtKarYuzde->Value(), c.Typed);
        }
    }
}

// Targets refer to a code by its ID, so the button must refuse while the code is unsaved and open
// the dialog for that ID afterwards.
TEST_P(StokOzelKod, TheTargetsNeedASavedValueAndOpenForIt) {
    THolder<TfrmOzelKodStokTanim> form(NewForm());
    form->btnNew->click();
    form->edtOzelKod->setText("YENİ");
    bool opened = false;
    // The handler stays set for both presses of the button. It captures locals by reference, so it
    // may only run while this test does; "opened" staying false after the first press shows that
    // no target dialog came up.
    prompt.Scripted().AnswerEveryModal([&](QDialog &ADialog) {
        auto *detay = qobject_cast<TfrmOzelKodStokDetay *>(&ADialog);
        opened = detay != nullptr;
        if (detay) {
            EXPECT_EQ(detay->OzelKodID(), form->edtID->text().toLongLong());
            EXPECT_EQ(detay->windowTitle(), QStringLiteral("Özel Kod Hedef Ciro Detayları [YENİ]"));
        }
        // Closing as rejected leaves the targets unwritten; the test is only about the dialog's ID
        // and title.
        return int(QDialog::Rejected);
    });
    form->btnHedefCiro->click();
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    EXPECT_EQ(LastMessage(),
              QStringLiteral("Hedef Ciro Detayları İçin Özel Kodu Kaydetmelisiniz!"));
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    form->btnHedefCiro->click();
    EXPECT_TRUE(opened);
}

// Two warehouses, two months each typed, the rest left empty: the save writes
// all 24 months warehouse by warehouse, January to December, and a new dialog
// reads them back.
TEST_P(StokOzelKod, TargetsOfTwoWarehousesAreSavedAndReadBack) {
    AddDepots();
    const qint64 id = Add(1, "KIRMIZI");
    // A second code in the same slot has a March target of 5, which must neither show in the first
    // code's grid nor be changed by its save.
    const qint64 other = Add(1, "MAVİ");
    CallProc(*conn, "SP_OZEL_KOD_STOK_DETAY_INSERT_UPDATE;1",
             {{"@OZELKODID", other}, {"@AY", 3}, {"@DEPOID", merkez}, {"@HEDEFCIRO", 5}});
    {
        // The dialog lives in its own block, so it is gone before another one reads the targets
        // back from the database.
        TfrmOzelKodStokDetay detay(id, "KIRMIZI", nullptr, conn.get());
        // The later row numbers rest on this layout: 0 headings, 1 head office, 2 the other
        // warehouse, 3 totals. The test stops here if it differs, because cells would be missing.
        ASSERT_EQ(detay.grdMain->rowCount(), 4) << "headings, two warehouses, totals";
        EXPECT_EQ(detay.CellText(0, TfrmOzelKodStokDetay::colOcak), QStringLiteral("Ocak"));
        EXPECT_EQ(detay.CellText(0, TfrmOzelKodStokDetay::colAralik), QStringLiteral("Aralık"));
        EXPECT_EQ(detay.CellText(1, TfrmOzelKodStokDetay::colDepo), QStringLiteral("MERKEZ DEPO"));
        EXPECT_EQ(detay.CellText(2, TfrmOzelKodStokDetay::colDepo), QStringLiteral("ŞUBE DEPO"));
        EXPECT_EQ(detay.CellText(2, TfrmOzelKodStokDetay::colDepoID), QString::number(sube));
        EXPECT_EQ(detay.CellText(3, TfrmOzelKodStokDetay::colDepo), QStringLiteral("TOPLAM TUTAR"));
        // The total row has no warehouse ID, so it cannot be taken for a warehouse whose targets
        // are to be saved.
        EXPECT_TRUE(detay.CellText(3, TfrmOzelKodStokDetay::colDepoID).isEmpty());
        // Row 1, column 4 is March at the head office, exactly where the other code has its 5.
        EXPECT_EQ(detay.CellText(1, 4), QStringLiteral("0,00")) << "another code's amount";

        // Amounts use a point for thousands and a comma for decimals: "1.250,5" means 1250.5 and
        // is shown as "1.250,50".
        Type(detay, 1, TfrmOzelKodStokDetay::colOcak, "1.250,5");
        // A negative target is not kept; the cell goes back to zero, as it does for text that is
        // no number.
        Type(detay, 1, TfrmOzelKodStokDetay::colAralik, "-40");
        Type(detay, 2, TfrmOzelKodStokDetay::colOcak, "100");
        Type(detay, 2, 7, "abc"); // not a number
        Type(detay, 2, TfrmOzelKodStokDetay::colAralik, "2000");
        EXPECT_EQ(detay.CellText(1, TfrmOzelKodStokDetay::colOcak), QStringLiteral("1.250,50"));
        EXPECT_EQ(detay.CellText(1, TfrmOzelKodStokDetay::colAralik), QStringLiteral("0,00"));
        EXPECT_EQ(detay.CellText(2, 7), QStringLiteral("0,00"));
        // The totals follow each entry. Row 1 is 1250.5 + 0, row 2 is 100 + 0 + 2000 = 2100,
        // January is 1250.5 + 100 = 1350.5, and the corner is 1250.5 + 2100 = 3350.5.
        EXPECT_EQ(detay.CellText(1, TfrmOzelKodStokDetay::colToplam), QStringLiteral("1.250,50"));
        EXPECT_EQ(detay.CellText(2, TfrmOzelKodStokDetay::colToplam), QStringLiteral("2.100,00"));
        EXPECT_EQ(detay.CellText(3, TfrmOzelKodStokDetay::colOcak), QStringLiteral("1.350,50"));
        EXPECT_EQ(detay.CellText(3, TfrmOzelKodStokDetay::colToplam), QStringLiteral("3.350,50"));

        prompt.Scripted().AnswerQuestion(true);
        ASSERT_TRUE(detay.btnKayitClick()) << LastMessage().toStdString();
        // The save handler itself closes the dialog as accepted; the result is read directly
        // because the dialog was never run modally.
        EXPECT_EQ(detay.result(), int(QDialog::Accepted));
        EXPECT_EQ(prompt.Scripted().Calls().back().title, QStringLiteral("Uyarı"));
        EXPECT_EQ(prompt.Scripted().Calls().back().text,
                  QStringLiteral("Özel Kod Detaylarını Kaydetmek İstiyor musunuz?"));
    }
    QStringList expected;
    // The outer loop is the warehouse, as in the save, so the list also checks the order of
    // writing: M/1 to M/12, then S/1 to S/12.
    for (const QString depo : {QStringLiteral("M"), QStringLiteral("S")})
        for (int ay = 1; ay <= 12; ++ay) {
            // Months left empty are expected as stored zeros, not as missing rows. A double is
            // exact enough for these small amounts and prints like the normalised decimal, 1250.5
            // as "1250.5" and 0 as "0".
            double v = 0;
            if (depo == "M" && ay == 1)
                v = 1250.5;
            if (depo == "S" && ay == 1)
                v = 100;
            if (depo == "S" && ay == 12)
                v = 2000;
            expected << QStringLiteral("%1/%2=%3").arg(depo).arg(ay).arg(v);
        }
    EXPECT_EQ(Targets(id), expected);
    EXPECT_EQ(Targets(other), QStringList{"M/3=5"});

    TfrmOzelKodStokDetay again(id, "KIRMIZI", nullptr, conn.get());
    ASSERT_EQ(again.grdMain->rowCount(), 4);
    EXPECT_EQ(again.CellText(1, TfrmOzelKodStokDetay::colOcak), QStringLiteral("1.250,50"));
    EXPECT_EQ(again.CellText(2, TfrmOzelKodStokDetay::colAralik), QStringLiteral("2.000,00"));
    EXPECT_EQ(again.CellText(3, TfrmOzelKodStokDetay::colToplam), QStringLiteral("3.350,50"));

    // Saving again changes the months in place.
    again.grdMain->item(1, TfrmOzelKodStokDetay::colOcak)->setText("10");
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(again.btnKayitClick());
    // Still 24 rows means the second save updated the months; inserting them again would have made
    // 48.
    EXPECT_EQ(Targets(id).size(), 24);
    EXPECT_EQ(Targets(id).first(), QStringLiteral("M/1=10"));
}

// Amounts of more digits than a double holds are summed per row and month,
// saved and shown again to the last one.
TEST_P(StokOzelKod, LargeTargetsKeepEveryDigit) {
    // The amounts have 16 and 17 digits, while a double is only sure of about 15, so any step
    // through a double could lose the last kuruş.
    AddDepots();
    const qint64 id = Add(1, "KIRMIZI");
    {
        TfrmOzelKodStokDetay detay(id, "KIRMIZI", nullptr, conn.get());
        ASSERT_EQ(detay.grdMain->rowCount(), 4);
        // The cent typed into February carries through the whole number: 99999999999999.99 + 0.01
        // = 100000000000000.00. It belongs to the row total but not to January's.
        Type(detay, 1, TfrmOzelKodStokDetay::colOcak, "99999999999999,99");
        Type(detay, 1, TfrmOzelKodStokDetay::colOcak + 1, "0,01");
        Type(detay, 2, TfrmOzelKodStokDetay::colOcak, "123456789012345,12");
        // January is 99999999999999.99 + 123456789012345.12 = 223456789012345.11. The corner adds
        // February's 0.01 and ends in 12, so the two cells must differ in their last digit.
        const struct {
            int Row, Col;
            const char *Shown;
        } cells[] = {
            {1, TfrmOzelKodStokDetay::colOcak, "99.999.999.999.999,99"},
            {1, TfrmOzelKodStokDetay::colToplam, "100.000.000.000.000,00"},
            {2, TfrmOzelKodStokDetay::colToplam, "123.456.789.012.345,12"},
            {3, TfrmOzelKodStokDetay::colOcak, "223.456.789.012.345,11"},
            {3, TfrmOzelKodStokDetay::colToplam, "223.456.789.012.345,12"},
        };
        for (const auto &c : cells)
            EXPECT_EQ(detay.CellText(c.Row, c.Col), QString::fromUtf8(c.Shown))
                << c.Row << "/" << c.Col;
        prompt.Scripted().AnswerQuestion(true);
        ASSERT_TRUE(detay.btnKayitClick()) << LastMessage().toStdString();
    }
    // The stored amounts are compared as text, since a comparison of doubles could let a lost
    // digit pass.
    const QStringList stored = Targets(id);
    EXPECT_TRUE(stored.contains("M/1=99999999999999.99")) << stored.join(' ').toStdString();
    EXPECT_TRUE(stored.contains("S/1=123456789012345.12")) << stored.join(' ').toStdString();
    TfrmOzelKodStokDetay again(id, "KIRMIZI", nullptr, conn.get());
    EXPECT_EQ(again.CellText(1, TfrmOzelKodStokDetay::colOcak),
              QStringLiteral("99.999.999.999.999,99"));
    EXPECT_EQ(again.CellText(3, TfrmOzelKodStokDetay::colToplam),
              QStringLiteral("223.456.789.012.345,12"));
}

// Covers the two fill commands, clearing and the export. The fills start from the current cell and
// must stop before the total row and the total column.
TEST_P(StokOzelKod, ApplyingAValueDownOrRightFillsOnlyWarehouseMonths) {
    AddDepots();
    const qint64 id = Add(1, "KIRMIZI");
    TfrmOzelKodStokDetay detay(id, "KIRMIZI", nullptr, conn.get());
    ASSERT_EQ(detay.grdMain->rowCount(), 4);
    Type(detay, 1, 3, "75");
    // The fill takes its value and starting point from the current cell, so the cell has to be
    // selected before the command.
    detay.grdMain->setCurrentCell(1, 3);
    detay.AltSatirlaraUygula();
    EXPECT_EQ(detay.CellText(2, 3), QStringLiteral("75,00"));
    // 75 in each of the two warehouses gives 150; had the fill run on into the total row, it would
    // show 75.
    EXPECT_EQ(detay.CellText(3, 3), QStringLiteral("150,00")) << "the total row keeps its sum";

    detay.grdMain->setCurrentCell(2, 11);
    Type(detay, 2, 11, "5");
    // Columns 11, 12 and 13 get the 5, the last being December. With the 75 filled down earlier
    // the row total is 75 + 3 × 5 = 90.
    detay.SagaDogruUygula();
    EXPECT_EQ(detay.CellText(2, 12), QStringLiteral("5,00"));
    EXPECT_EQ(detay.CellText(2, TfrmOzelKodStokDetay::colAralik), QStringLiteral("5,00"));
    EXPECT_EQ(detay.CellText(2, 10), QStringLiteral("0,00")) << "left of the cell stays";
    EXPECT_EQ(detay.CellText(2, TfrmOzelKodStokDetay::colToplam), QStringLiteral("90,00"));

    detay.grdMain->setCurrentCell(3, 3);
    // The current cell is the total of 150, which must not spread into the next month's total.
    detay.SagaDogruUygula();
    EXPECT_EQ(detay.CellText(3, 4), QStringLiteral("0,00")) << "nothing on the total row";

    // Clearing shows the warehouses without amounts and writes nothing.
    CallProc(*conn, "SP_OZEL_KOD_STOK_DETAY_INSERT_UPDATE;1",
             {{"@OZELKODID", id}, {"@AY", 2}, {"@DEPOID", merkez}, {"@HEDEFCIRO", 9}});
    // The 9 stored just before belongs to the cell at row 1, column 3. Clearing must show 0,00
    // there rather than read the 9 again, and the row must still be in the table afterwards.
    prompt.Scripted().AnswerQuestion(false);
    detay.btnTemizleClick();
    EXPECT_EQ(detay.CellText(2, 3), QStringLiteral("75,00")) << "No changes nothing";
    prompt.Scripted().AnswerQuestion(true);
    detay.btnTemizleClick();
    EXPECT_EQ(prompt.Scripted().Calls().back().text,
              QStringLiteral("Listeyi Temizlemek İstiyor musunuz?"));
    ASSERT_EQ(detay.grdMain->rowCount(), 4);
    EXPECT_EQ(detay.CellText(1, 3), QStringLiteral("0,00"));
    EXPECT_EQ(detay.CellText(3, TfrmOzelKodStokDetay::colToplam), QStringLiteral("0,00"));
    EXPECT_EQ(Targets(id), QStringList{"M/2=9"});

    // The whole grid goes to the spreadsheet, headings first, under ".XLS".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The chosen name has no extension, so the export has to add one. The file is opened below as
    // "hedef.XLS" in capitals, which matters where file names are case-sensitive.
    prompt.Scripted().AnswerFile(dir.filePath("hedef"));
    detay.btnExcelClick();
    EXPECT_EQ(prompt.Scripted().Calls().back().lines.value(0),
              QStringLiteral("Excel Dosyaları|*.xls|Tüm Dosyalar|*.*"));
    QFile file(dir.filePath("hedef.XLS"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exported file is read as UTF-8 text, so the Turkish warehouse names can be searched for
    // directly.
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_LT(text.indexOf("Ocak"), text.indexOf("MERKEZ DEPO"));
    EXPECT_LT(text.indexOf("ŞUBE DEPO"), text.indexOf("TOPLAM TUTAR"));
}

// Makes the save fail halfway by swapping the procedure it calls, so that twelve months are
// already written when the error comes.
TEST_P(StokOzelKod, AFailedTargetSaveRollsBackEveryMonthAndStaysOpen) {
    AddDepots();
    const qint64 id = Add(1, "KIRMIZI");
    TProcCatalogue &cat = TProcCatalogue::Company();
    // A copy, not a reference: the catalogue entry is about to be replaced, and the original is
    // needed both inside the failing body and to put it back.
    const TProcDef saved = *cat.Find("SP_OZEL_KOD_STOK_DETAY_INSERT_UPDATE");
    TProcDef failing = saved;
    int calls = 0;
    // The original is captured by value, so the body does not depend on the catalogue entry it
    // replaces. The counter is captured by reference, so this body must not stay registered after
    // the test ends.
    failing.Body = [&calls, saved](TProcContext &ctx) {
        // Twelve calls write the first warehouse, so the 13th is January of the second.
        if (++calls == 13) // the first month of the second warehouse
            ctx.Raise("tablo kilitli");
        saved.Body(ctx);
    };
    cat.Register(failing);
    TfrmOzelKodStokDetay detay(id, "KIRMIZI", nullptr, conn.get());
    Type(detay, 1, 2, "10");
    prompt.Scripted().AnswerQuestion(true);
    const bool ok = detay.btnKayitClick();
    // The original goes back right after the save and before any check, so later users of the
    // catalogue get the real procedure.
    cat.Register(saved);
    EXPECT_FALSE(ok);
    // The save stops at the first failure; the remaining eleven months are not tried.
    EXPECT_EQ(calls, 13);
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    EXPECT_EQ(LastMessage(), QStringLiteral("Hata : tablo kilitli"));
    EXPECT_NE(detay.result(), int(QDialog::Accepted));
    // The first warehouse's twelve months had been written without error, so an empty result shows
    // they were rolled back together.
    EXPECT_TRUE(Targets(id).isEmpty());
    EXPECT_FALSE(conn->InTransaction());
}

// The slot filter is a global that the list reads and resets on closing. If it stayed set, the
// next list opened anywhere would silently hide the other slots.
TEST_P(StokOzelKod, TheListShowsOneSlotWhenAskedAndForgetsItOnClosing) {
    Add(1, "KIRMIZI");
    const qint64 pamuk = Add(3, "PAMUK");
    Add(3, "YÜN");
    // Slot 0 means no filter and gives all three values; slot 7 has no values and gives an empty
    // list, not the full one.
    const struct {
        int Slot;
        QStringList Values;
    } cases[] = {{0, {"KIRMIZI", "PAMUK", "YÜN"}}, {3, {"PAMUK", "YÜN"}}, {7, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Slot);
        // The filter is set before the list is built, and again on each turn because closing the
        // list resets it.
        LookupOzelKodNo = c.Slot;
        TfrmlstOzelKodStok list(nullptr, conn.get());
        list.EnsureCreated();
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Özel Kod Listesi - Stok"));
        EXPECT_EQ(list.grdList->VisibleFields(), (QStringList{"OZELKOD", "OZELKODNO"}));
        QStringList values;
        const TDataSet &rows = list.grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            values << rows.Value(r, "OZELKOD").AsString();
        EXPECT_EQ(values, c.Values);
        list.CloseList();
        EXPECT_EQ(LookupOzelKodNo, 0);
    }
    // The card's search loads the chosen row.
    THolder<TfrmOzelKodStokTanim> form(NewForm());
    // Starts at -1 so that a list that never opened cannot be mistaken for one opened with slot 0.
    int slotWhenShown = -1;
    prompt.Scripted().AnswerEveryModal([&](QDialog &ADialog) {
        slotWhenShown = LookupOzelKodNo;
        return Choose(ADialog, "OZELKOD", "PAMUK");
    });
    // A filter left over at 5 would hide PAMUK, which is in slot 3. The card's search has to reset
    // it before it opens the list.
    LookupOzelKodNo = 5;
    form->btnSearch->click();
    EXPECT_EQ(slotWhenShown, 0) << "the search shows every slot";
    EXPECT_EQ(form->edtID->text().toLongLong(), pamuk);
    EXPECT_EQ(form->edtOzelKod->text(), QStringLiteral("PAMUK"));
}

// Follows the picker's criteria through picking, closing a list without a choice, the F10 key and
// clearing. Text and ID must change together, or the caller would get the ID of something no
// longer shown.
TEST_P(StokOzelKod, ThePickerHandsBackWhatWasPickedAndForgetsWhatWasCleared) {
    Add(2, "KIRMIZI");
    const qint64 pamuk = Add(3, "PAMUK");
    const qint64 uretici = CallProc(*conn, "SP_STOK_URETICI_INSERT;1", {{"@URETICIADI", "ACME"}});
    const qint64 grup =
        CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "01"}, {"@GRUPADI", "GIDA"}});
    TfrmStokGrupOzelKodSecim picker(nullptr, conn.get());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Stok Grup Özel Kod Seçim Ekranı"));
    QStringList shown;
    int slotWhenShown = -1;
    // One handler serves all three lists and tells them apart by object name; whatever is neither
    // the code list nor the producer list is answered as the group list.
    prompt.Scripted().AnswerEveryModal([&](QDialog &ADialog) {
        shown << ADialog.windowTitle();
        slotWhenShown = LookupOzelKodNo;
        if (ADialog.objectName() == QLatin1String("frmlstOzelKodStok"))
            return Choose(ADialog, "OZELKOD", "PAMUK");
        if (ADialog.objectName() == QLatin1String("frmlstUretici"))
            return Choose(ADialog, "URETICIADI", "ACME");
        return Choose(ADialog, "GRUPADI", "GIDA");
    });
    // The button takes the slot number, counted from 1, while the arrays of edits count from 0:
    // slot 3 is edtOzelKod[2] and its ID edit is named edtOzelKodID3.
    picker.OzelKodButtonClick(3);
    EXPECT_EQ(slotWhenShown, 3);
    EXPECT_EQ(LookupOzelKodNo, 0);
    picker.edtUreticiAdi->OpenLookup();
    picker.edtGrupAdi->OpenLookup();
    // The titles are in the order of opening. The picker puts the slot into the code list's title,
    // which the list opened by itself does not show.
    EXPECT_EQ(shown,
              (QStringList{"Özel Kod [3] Listesi - Stok", "Üretici Listesi", "Stok Grup Listesi"}));
    EXPECT_EQ(picker.edtOzelKod[2]->text(), QStringLiteral("PAMUK"));
    EXPECT_EQ(picker.edtOzelKodID[2]->text().toLongLong(), pamuk);
    EXPECT_EQ(picker.edtOzelKodID[2]->objectName(), QStringLiteral("edtOzelKodID3"));
    EXPECT_EQ(picker.edtUreticiID->text().toLongLong(), uretici);
    EXPECT_EQ(picker.edtGrupAdi->text(), QStringLiteral("GIDA"));
    EXPECT_EQ(picker.edtGrupID->text().toLongLong(), grup);
    EXPECT_TRUE(picker.edtOzelKodID[1]->text().isEmpty()) << "slot 2 was not picked";

    // A list closed without a row leaves the criterion as it was, and the
    // slot filter goes back to every slot.
    prompt.Scripted().AnswerEveryModal(
        [&](QDialog &ADialog) { return Choose(ADialog, "OZELKOD", "YOK"); });
    // No row has the value YOK, so the list closes without a choice; PAMUK and its ID must both
    // survive that.
    picker.OzelKodButtonClick(3);
    EXPECT_EQ(LookupOzelKodNo, 0);
    EXPECT_EQ(picker.edtOzelKod[2]->text(), QStringLiteral("PAMUK"));
    EXPECT_EQ(picker.edtOzelKodID[2]->text().toLongLong(), pamuk);
    prompt.Scripted().AnswerEveryModal([&](QDialog &ADialog) {
        shown << ADialog.windowTitle();
        return Choose(ADialog, "OZELKOD", "PAMUK");
    });

    // F10 presses an edit's list button; Backspace and Delete clear the
    // criterion with its ID.
    shown.clear();
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    // sendEvent delivers the key at once and directly to the edit, so the picker needs no focus,
    // and the event may live on the stack.
    QCoreApplication::sendEvent(picker.edtOzelKod[2], &f10);
    EXPECT_EQ(shown, QStringList{"Özel Kod [3] Listesi - Stok"});
    // Each key is tried on a different kind of criterion, one plain group edit and one slot edit,
    // together with the ID edit that must be emptied with it.
    for (auto [edit, id, key] :
         {std::tuple{picker.edtGrupAdi, picker.edtGrupID, Qt::Key_Backspace},
          std::tuple{picker.edtOzelKod[2], picker.edtOzelKodID[2], Qt::Key_Delete}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &press);
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_TRUE(id->text().isEmpty());
    }
    EXPECT_EQ(picker.edtUreticiID->text().toLongLong(), uretici) << "the others stay";
    picker.btnTamam->click();
    EXPECT_EQ(picker.result(), int(QDialog::Accepted));
}

// The supplier criterion opens the current-account list the program installed
// and takes its ID and CARIADI; without one it offers nothing.
TEST_P(StokOzelKod, ThePickersSupplierComesFromTheInstalledAccountList) {
    // The account list gets a procedure of its own with two fixed rows, so the test needs no
    // current accounts in the database. The second row is the one picked, which shows that the
    // choice counts and not simply the first row.
    TProcCatalogue::Company().Register(TProcDef{"SP_TEST_CARI_LIST",
                                                {},
                                                [](TProcContext &ctx) {
                                                    TDataSet set(QStringList{"ID", "CARIADI"});
                                                    set.AddRow({17, "ACME TİC."});
                                                    set.AddRow({18, "BETA LTD."});
                                                    ctx.AddResult(std::move(set));
                                                },
                                                true});
    TfrmStokGrupOzelKodSecim picker(nullptr, conn.get());
    int shown = 0;
    prompt.Scripted().AnswerEveryModal([&](QDialog &ADialog) {
        ++shown;
        return Choose(ADialog, "CARIADI", "BETA LTD.");
    });
    // No account list is installed at this point, so the button must open nothing and leave the
    // criterion empty.
    picker.edtSaticiAdi->OpenLookup();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(picker.edtSaticiID->text().isEmpty());

    // The hook builds a new list under the parent it is given and on the picker's connection, with
    // "ID" as its key field; the picker is the one that shows it.
    Hooks().Accounts.AccountList = [](QWidget *AParent, TConnection *AConn) {
        auto *list = new TfrmlstMain(false, "ID", QString(), QString(), AParent);
        list->spList->SetConnection(AConn);
        list->spList->SetProcedureName("SP_TEST_CARI_LIST;1");
        return list;
    };
    picker.edtSaticiAdi->OpenLookup();
    // Taken out again before the checks, so that other tests start without an account list, as the
    // first half of this one does.
    Hooks().Accounts.AccountList = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(picker.edtSaticiAdi->text(), QStringLiteral("BETA LTD."));
    EXPECT_EQ(picker.edtSaticiID->text(), QStringLiteral("18"));
}

// Opens the card by its name alone, the way the program does, so the card has to find its
// connection itself.
TEST_P(StokOzelKod, TheRegistryOpensTheCardOnTheCompanyConnection) {
    Add(2, "KIRMIZI");
    // The registry cannot be handed the fixture's connection, so the module's own one is pointed
    // at the same database and opened before the form is asked for.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterStockForms();
    // The QPointer turns null if the form is destroyed elsewhere, which keeps the delete below
    // from freeing it twice.
    QPointer<QWidget> opened = FormRegistry().OpenForm("frmOzelKodStokTanim");
    auto *form = qobject_cast<TfrmOzelKodStokTanim *>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtOzelKod->text(), QStringLiteral("KIRMIZI"));
    // The card is destroyed before the connection it reads from is closed.
    delete opened.data();
    module.connDB->Close();
}

// Repeats the tests for each backend; the backend's name becomes part of the test name, so it must
// be unique and made of characters that test names allow.
INSTANTIATE_TEST_SUITE_P(Backends, StokOzelKod, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
