/*
 * Tests the dialog that holds a group's target turnover for the twelve months: showing and
 * formatting amounts, copying them down, clearing, saving and rolling back. Store and Stored reach
 * the table through its procedures, without the dialog, while Amount and GetHedefCiro read the
 * dialog itself. Grid rows count from 0 and months from 1, so row 4 is month 5. Setting a cell's
 * text makes the dialog reformat it as if a user had left the cell. The answer to a question must
 * be scripted before the click that asks it.
 */
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "stock/codes/StokGrupDetay.h"
#include "stock/db/StockDatabase.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {
// The amount column, the one the tests type into.
constexpr int C = TfrmGrupDetay::kColTutar;

class GrupHedef : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Two groups are created, so a test can see whether the amounts of one leak into the other.
    void SetUp() override {
        RegisterStockDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        meyve =
            CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "10"}, {"@GRUPADI", "MEYVE"}});
        sebze =
            CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "20"}, {"@GRUPADI", "SEBZE"}});
    }
    // Takes a double, so it is meant for short amounts; the large ones are typed into the dialog
    // as text.
    void Store(qint64 AGrup, int AAy, double ATutar) {
        CallProc(*conn, "SP_STOK_GRUP_DETAY_INSERT_UPDATE;1",
                 {{"@GRUPID", AGrup}, {"@AY", AAy}, {"@HEDEFCIRO", ATutar}});
    }
    // The stored amounts of a group by month, as the list procedure returns them.
    std::map<int, TDecimal> Stored(qint64 AGrup) {
        // A month without a row is absent from the map, so an empty map means that nothing was
        // saved, which differs from a saved zero.
        std::map<int, TDecimal> rows;
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_GRUP_DETAY_LIST;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@GRUPID") = AGrup;
        sp.Open();
        for (; !sp.Eof(); sp.Next())
            rows[sp.FieldByName("AY").AsInteger()] = sp.FieldByName("HEDEFCIRO").AsDecimal();
        return rows;
    }
    QStringList Amounts(const TfrmGrupDetay &ADialog) {
        QStringList texts;
        for (int ay = 1; ay <= 12; ++ay)
            texts << ADialog.Amount(ay);
        return texts;
    }
    std::unique_ptr<TfrmGrupDetay> Open(qint64 AGrup) {
        return std::make_unique<TfrmGrupDetay>(AGrup, nullptr, conn.get());
    }

    TPromptScope prompt;
    // The connection is declared after the database, so it is destroyed before it.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 meyve = 0;
    qint64 sebze = 0;
};

TEST_P(GrupHedef, TheDialogShowsTheTwelveMonthsWithTheGroupsOwnAmounts) {
    Store(meyve, 1, 1234.5);
    Store(meyve, 12, 0.125);
    // Same month, other group: this 99 must not appear in the first dialog or count in its total.
    Store(sebze, 1, 99);
    auto dialog = Open(meyve);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Grup Hedef Ciro Detayları"));
    ASSERT_EQ(dialog->grdMain->rowCount(), 12);
    QStringList numbers, months;
    for (int row = 0; row < 12; ++row) {
        numbers << dialog->grdMain->item(row, TfrmGrupDetay::kColNo)->text();
        months << dialog->grdMain->item(row, TfrmGrupDetay::kColAy)->text();
        EXPECT_FALSE(dialog->grdMain->item(row, TfrmGrupDetay::kColAy)->flags() &
                     Qt::ItemIsEditable);
        EXPECT_TRUE(dialog->grdMain->item(row, C)->flags() & Qt::ItemIsEditable);
    }
    EXPECT_EQ(numbers,
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(months, (QStringList{"OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN", "TEMMUZ",
                                   "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"}));
    // Months that were never stored stay blank and do not show 0,00.
    EXPECT_EQ(Amounts(*dialog),
              (QStringList{"1.234,50", "", "", "", "", "", "", "", "", "", "", "0,13"}));
    // The total adds the amounts as rounded for display: 1234.50 + 0.13 = 1234.63, not 1234.625.
    // Blank months count as nothing.
    EXPECT_EQ(dialog->GetHedefCiro(), DecimalOf("1234.63"));
    EXPECT_EQ(Amounts(*Open(sebze))[0], QStringLiteral("99,00"));
}

TEST_P(GrupHedef, ALeftAmountIsShownInTheAmountFormatAndNeverNegative) {
    // The comma separates decimals and the dot thousands. Text that is no number, a negative
    // amount and an emptied cell all become 0,00, unlike a cell nobody touched, which stays blank.
    // 0,125 rounds up to 0,13.
    const struct {
        const char *Typed;
        const char *Shown;
    } cases[] = {{"-5", "0,00"},
                 {"abc", "0,00"},
                 {"", "0,00"},
                 {"1234,5", "1.234,50"},
                 {"1.234,5", "1.234,50"},
                 {"0,125", "0,13"},
                 {"  7 ", "7,00"},
                 // More digits than a double holds.
                 {"99999999999999,99", "99.999.999.999.999,99"},
                 {"123456789012345,123456", "123.456.789.012.345,12"}};
    auto dialog = Open(meyve);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        dialog->grdMain->item(4, C)->setText(QString::fromUtf8(c.Typed));
        EXPECT_EQ(dialog->Amount(5), QString::fromUtf8(c.Shown));
    }
}

TEST_P(GrupHedef, TheAmountIsCopiedToTheRowsBelowOnlyFromTheAmountColumn) {
    auto dialog = Open(meyve);
    dialog->grdMain->item(0, C)->setText("1");
    EXPECT_EQ(dialog->mnuAltSatirlaraUygula->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    // The current cell is in the month column, so the command must leave the amounts alone.
    dialog->grdMain->setCurrentCell(3, TfrmGrupDetay::kColAy);
    dialog->mnuAltSatirlaraUygula->trigger();
    EXPECT_EQ(Amounts(*dialog).join('|'), QStringLiteral("1,00|||||||||||"));

    // Copying starts at the current row: rows 3 to 11 get 250, while the blank rows 1 and 2 above
    // stay blank.
    dialog->grdMain->setCurrentCell(3, C);
    dialog->grdMain->item(3, C)->setText("250");
    dialog->mnuAltSatirlaraUygula->trigger();
    EXPECT_EQ(Amounts(*dialog), (QStringList{"1,00", "", "", "250,00", "250,00", "250,00", "250,00",
                                             "250,00", "250,00", "250,00", "250,00", "250,00"}));
    // 1 + 9 × 250 = 2251.
    EXPECT_EQ(dialog->GetHedefCiro(), TDecimal(2251));
}

TEST_P(GrupHedef, ClearingAsksFirst) {
    Store(meyve, 2, 10);
    auto dialog = Open(meyve);
    // No comes first, while there is still an amount that could be lost.
    for (const bool yes : {false, true}) {
        prompt.Scripted().AnswerQuestion(yes);
        dialog->btnListeyiTemizle->click();
        // The calls pile up over both rounds, so the last one is the question just asked.
        const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        ASSERT_FALSE(questions.empty());
        EXPECT_EQ(questions.back().title, QStringLiteral("Uyarı"));
        EXPECT_EQ(questions.back().text, QStringLiteral("Listeyi Temizlemek İstiyor musunuz?"));
        // A cleared month goes back to blank, not to 0,00.
        EXPECT_EQ(dialog->Amount(2), yes ? QString() : QStringLiteral("10,00"));
    }
    EXPECT_EQ(dialog->GetHedefCiro(), TDecimal());
    EXPECT_EQ(Stored(meyve).at(2), 10) << "clearing writes nothing";
}

// Saved for two groups and read back: each group keeps its own twelve months,
// and saving again changes them rather than adding more.
TEST_P(GrupHedef, SavingWritesTwelveMonthsPerGroup) {
    auto first = Open(meyve);
    first->grdMain->item(0, C)->setText("100");
    first->grdMain->item(6, C)->setText("1.500,25");
    // Answering No leaves the dialog open with its amounts, so the same dialog can be saved by the
    // second click below.
    prompt.Scripted().AnswerQuestion(false);
    first->btnKayit->click();
    EXPECT_NE(first->result(), int(QDialog::Accepted));
    EXPECT_TRUE(Stored(meyve).empty()) << "No writes nothing";
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).back().text,
              QStringLiteral("Grup Detaylarını Kaydetmek İstiyor musunuz?"));

    prompt.Scripted().AnswerQuestion(true);
    first->btnKayit->click();
    EXPECT_EQ(first->result(), int(QDialog::Accepted));

    auto second = Open(sebze);
    second->grdMain->item(6, C)->setText("7");
    prompt.Scripted().AnswerQuestion(true);
    second->btnKayit->click();
    EXPECT_EQ(second->result(), int(QDialog::Accepted));

    std::map<int, TDecimal> expectMeyve, expectSebze;
    // A save writes all twelve months, with zero for those left blank. Rows 0 and 6 of the grid
    // are months 1 and 7.
    for (int ay = 1; ay <= 12; ++ay) {
        expectMeyve[ay] = 0;
        expectSebze[ay] = 0;
    }
    expectMeyve[1] = 100;
    expectMeyve[7] = DecimalOf("1500.25");
    expectSebze[7] = 7;
    EXPECT_EQ(Stored(meyve), expectMeyve);
    EXPECT_EQ(Stored(sebze), expectSebze);

    auto again = Open(meyve);
    // Emptying the cell first shows that the 0,00 it turns into doesn't get in the way of the next
    // amount. Month 7 is not touched and must keep the 1500.25 it was loaded with.
    again->grdMain->item(0, C)->setText("");
    again->grdMain->item(0, C)->setText("5");
    prompt.Scripted().AnswerQuestion(true);
    again->btnKayit->click();
    expectMeyve[1] = 5;
    EXPECT_EQ(Stored(meyve), expectMeyve);
    // Two groups of twelve months. Had the third save inserted rows, there would be 36.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_GRUP_DETAY"), 24);
}

// Amounts of more digits than a double holds are saved, read back, shown and
// summed to the last one.
TEST_P(GrupHedef, LargeAmountsKeepEveryDigit) {
    auto dialog = Open(meyve);
    // Near 123456789012345 a double moves in steps of 1/64, so ,12 would turn into ,125. The first
    // two amounts add up to exactly 100000000000000, which tests the carry through all digits, and
    // the third brings the total to 223456789012345.12.
    dialog->grdMain->item(0, C)->setText("99999999999999,99");
    dialog->grdMain->item(1, C)->setText("0,01");
    dialog->grdMain->item(2, C)->setText("123456789012345,12");
    EXPECT_EQ(dialog->GetHedefCiro(), DecimalOf("223456789012345.12"));
    prompt.Scripted().AnswerQuestion(true);
    dialog->btnKayit->click();
    ASSERT_EQ(dialog->result(), int(QDialog::Accepted));
    const std::map<int, TDecimal> stored = Stored(meyve);
    EXPECT_EQ(stored.at(1), DecimalOf("99999999999999.99"));
    EXPECT_EQ(stored.at(3), DecimalOf("123456789012345.12"));
    // A new dialog reads the amounts from the database, so these checks cover loading and not just
    // what was typed.
    auto again = Open(meyve);
    EXPECT_EQ(again->Amount(1), QStringLiteral("99.999.999.999.999,99"));
    EXPECT_EQ(again->GetHedefCiro(), DecimalOf("223456789012345.12"));
}

TEST_P(GrupHedef, AFailedSaveRollsBackAndKeepsTheDialogOpen) {
    // An older amount is in place, so the rollback has to bring back 40 and not simply leave an
    // empty table.
    Store(meyve, 1, 40);
    auto dialog = Open(meyve);
    dialog->grdMain->item(0, C)->setText("60");
    dialog->grdMain->item(5, C)->setText("70");
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TProcDef saved = *cat.Find("SP_STOK_GRUP_DETAY_INSERT_UPDATE");
    TProcDef failing = saved;
    // Months before the sixth go through the real procedure and are written; month 6, grid row 5,
    // then fails in the middle of the save. The real definition is captured by value, because
    // looking it up by name at that point would find this failing one.
    failing.Body = [saved](TProcContext &ctx) {
        if (ctx.Int("@AY") == 6)
            ctx.Raise("disk dolu");
        saved.Body(ctx);
    };
    cat.Register(failing);
    prompt.Scripted().AnswerQuestion(true);
    dialog->btnKayit->click();
    // Restored before the checks, because the catalogue is shared.
    cat.Register(saved);
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Hata : disk dolu"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    EXPECT_NE(dialog->result(), int(QDialog::Accepted));
    // What was typed stays in the grid, so the user can try again once the cause is gone.
    EXPECT_EQ(dialog->Amount(1), QStringLiteral("60,00"));
    EXPECT_EQ(dialog->Amount(6), QStringLiteral("70,00"));
    EXPECT_EQ(Stored(meyve), (std::map<int, TDecimal>{{1, 40}}))
        << "the earlier months rolled back";
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(GrupHedef, CancelWritesNothing) {
    auto dialog = Open(meyve);
    dialog->grdMain->item(0, C)->setText("60");
    dialog->btnIptal->click();
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
    EXPECT_TRUE(Stored(meyve).empty());
    // Leaving with an unsaved amount asks no question and shows no message.
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

// Runs each test once for each backend and names it after that backend.
INSTANTIATE_TEST_SUITE_P(Backends, GrupHedef, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
