/*
 * Tests the rule that the prices of a stock's related stocks may together reach its own sales
 * price but not pass it, first as a bare function and then through the page that saves the
 * relations. The page tests put prices into the database, call Load so that the page picks them
 * up, fill the edits and save. They then compare the prompt's last message, the stored rows and
 * the stub card's count of finished saves. A price inserted after Load reaches the page with the
 * next Load, so the order of these steps matters.
 */
#include "core/db/Query.h"
#include "core/session/Module.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartIliski.h"
#include "stock/db/StockDatabase.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokKartCardStub.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"

#include <QLineEdit>
#include <functional>

namespace {
// The rule alone: rounding both sides to four decimals before comparing.
TEST(StokIliskiSumRule, TheTotalMayReachTheMainPriceButNotPassIt) {
    // The amounts are text and are parsed as decimals, so a case such as 0.1 + 0.2 against 0.3 is
    // exact before the rule sees it.
    struct TCase {
        const char *Others, *Price, *Main;
        bool Accepted;
    };
    const auto d = [](const char *AText) { return *TDecimal::Parse(QLatin1String(AText)); };
    // With 6 beside it, 4.00004 gives 10.00004, which rounds to 10.0000 and fits, while 4.00005
    // gives 10.00005, which rounds to 10.0001 and is refused. A main price of 9.99995 itself
    // becomes 10.0000, so 10 fits.
    for (const TCase &c : {TCase{"6", "4", "10", true}, TCase{"6", "4.0001", "10", false},
                           TCase{"6", "4.00004", "10", true},  // rounds down to the main price
                           TCase{"6", "4.00005", "10", false}, // rounds up past it
                           TCase{"0", "10", "9.99995", true},  // the main price rounds up too
                           TCase{"0.1", "0.2", "0.3", true},   // no binary noise
                           TCase{"0", "3", "2", false}})
        EXPECT_EQ(StokKartIliski::SumWithinMainPrice(d(c.Others), d(c.Price), d(c.Main)),
                  c.Accepted)
            << c.Others << " + " << c.Price << " vs " << c.Main;
}

class StokIliskiPage : public StokKartDb {
protected:
    void SetUp() override {
        RegisterStockDatabase();
        StokKartDb::SetUp();
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIŞ"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        alis =
            CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "ALIŞ"}, {"@ALISSATIS", "A"}});
        main = NewStok("ANA");
        a = NewStok("A");
        b = NewStok("B");
        card = std::make_unique<TStokKartCardStub>(conn.get());
        card->SetStok(main, "ANA", "Ad ANA");
        page = card->AddPage(new TStokIliskiPage(*card));
    }
    void TearDown() override {
        // The card was given a plain pointer to the connection, so it and its page go before the
        // base class tears down.
        card.reset();
        StokKartDb::TearDown();
    }
    void Price(qint64 AStok, qint64 AType, double AValue) {
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", AStok}, {"@FIYATTIPID", AType}, {"@FIYAT", AValue}});
    }
    void Fill(qint64 ARelated, double AMiktar, double APrice) {
        // A related stock of 0 becomes an empty edit, which is how a case leaves the stock out.
        page->edtIliskiStokID->setText(ARelated ? QString::number(ARelated) : QString());
        page->edtIliskiMiktar->SetValue(AMiktar);
        page->edtIliskiFiyat->SetValue(APrice);
    }
    bool SaveNew(qint64 ARelated, double AMiktar, double APrice) {
        // New comes before the fill: it takes the page off the current row, so Save inserts, and
        // it would empty fields that were filled earlier.
        page->New();
        Fill(ARelated, AMiktar, APrice);
        return page->Save();
    }
    int Rows() { return Count("SELECT COUNT(*) AS N FROM TBL_STOK_ILISKI"); }
    const QString kSumRefusal =
        QStringLiteral("İlişkili Stok Fiyat Toplamı Ana Stok Fiyatının Üstünde Olamaz.!");

    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TStokKartCardStub> card;
    TStokIliskiPage *page = nullptr;
    qint64 satis = 0, alis = 0, main = 0, a = 0, b = 0;
};

TEST_P(StokIliskiPage, TheMainPriceIsTheSalesPriceAndWithoutOneNothingIsAccepted) {
    // The main stock starts with a purchase price alone, so the page must show 0 and refuse the
    // save even though some price exists.
    Price(main, alis, 50);
    page->Load();
    EXPECT_DOUBLE_EQ(page->edtIliskiAnaFiyat->Value(), 0) << "a purchase price is no sales price";
    EXPECT_FALSE(SaveNew(a, 1, 1));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Ana Stok Fiyatı Sıfırdan Farklı Olmalıdır.!"));
    Price(main, satis, 20);
    page->Load();
    EXPECT_DOUBLE_EQ(page->edtIliskiAnaFiyat->Value(), 20);
    // A price of more digits than a double holds reaches the edit whole.
    TQuery q(conn.get());
    q.SetSQL("UPDATE TBL_STOK_FIYAT SET FIYAT = ? WHERE FIYATTIPID = ?");
    // The value has 19 significant digits and a double keeps about 15 to 17, so it is bound as a
    // decimal and compared through Decimal() and not Value().
    q.AddValue(QVariant::fromValue(DecimalOf("123456789012345.1234")));
    q.AddValue(satis);
    q.ExecSQL();
    page->Load();
    EXPECT_EQ(page->edtIliskiAnaFiyat->Decimal(), DecimalOf("123456789012345.1234"));
}

TEST_P(StokIliskiPage, RefusalsComeInOrderAndWriteNothing) {
    Price(main, satis, 10);
    page->Load();
    struct TCase {
        qint64 Related;
        double Miktar, Price;
        QString Message;
    };
    // The first cases break later fields as well, which fixes the order of the checks. With stock,
    // price and quantity all missing the stock is named, with price and quantity missing the
    // price, and the sum is judged once the three are filled.
    const std::vector<TCase> cases{
        {0, 0, 0, QStringLiteral("İlişkili Stok Bilgisi Boş Geçilemez.!")},
        {a, 0, 0, QStringLiteral("Stok Fiyatı Sıfırdan Farklı Olmalıdır.!")},
        {a, 0, -1, QStringLiteral("Stok Fiyatı Sıfırdan Farklı Olmalıdır.!")},
        {a, 0, 1, QStringLiteral("Miktar Sıfırdan Farklı Olmalıdır.!")},
        {a, -2, 1, QStringLiteral("Miktar Sıfırdan Farklı Olmalıdır.!")},
        {a, 1, 10.0001, kSumRefusal},
    };
    for (const TCase &c : cases) {
        // Clearing the calls lets the single error box expected below belong to this case alone.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(SaveNew(c.Related, c.Miktar, c.Price)) << c.Message.toStdString();
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
        EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        EXPECT_EQ(Rows(), 0);
    }
    EXPECT_EQ(card->fAfterPageSaveCalls, 0);
}

TEST_P(StokIliskiPage, TheSumMayReachTheMainPriceAndIsRefusedJustAboveIt) {
    Price(main, satis, 10);
    page->Load();
    ASSERT_TRUE(SaveNew(a, 1, 6)) << prompt.Scripted().LastMessage().toStdString();
    // 6 + 4.0001 is 10.0001 and passes the main price of 10 by the smallest step that four
    // decimals can show.
    EXPECT_FALSE(SaveNew(b, 1, 4.0001));
    EXPECT_EQ(prompt.Scripted().LastMessage(), kSumRefusal);
    EXPECT_EQ(Rows(), 1);
    ASSERT_TRUE(SaveNew(b, 2, 4.00004)) << "rounded to four decimals it equals the main price";
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(card->fAfterPageSaveCalls, 2);
    // The stored row keeps the main price of the time of saving.
    TQuery q(conn.get());
    q.SetSQL("SELECT ANAMALFIYATI, MIKTAR FROM TBL_STOK_ILISKI WHERE ILISKILISTOKID = ?");
    q.AddValue(b);
    q.Open();
    EXPECT_DOUBLE_EQ(q.FieldByName("ANAMALFIYATI").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(q.FieldByName("MIKTAR").AsFloat(), 2);
}

TEST_P(StokIliskiPage, AnEditedRowIsJudgedWithoutItsOldPrice) {
    Price(main, satis, 10);
    page->Load();
    ASSERT_TRUE(SaveNew(a, 1, 6));
    ASSERT_TRUE(SaveNew(b, 1, 3));
    // Stand on A's row and raise it to what is left beside B.
    page->Load();
    TStoredProc &set = *page->DataSet();
    for (set.First(); !set.Eof(); set.Next())
        if (set.FieldByName("ILISKILISTOKID").AsLargeInt() == a)
            break;
    // The loop stops early on A's row, so reaching the end means that the row was not found.
    ASSERT_FALSE(set.Eof());
    page->RowIDEdit()->setText(set.FieldByName("ID").AsString());
    // B holds 3, so A may rise from 6 to 7: 7 + 3 = 10. If A's stored 6 were counted too, the sum
    // would be 16 and the save refused.
    Fill(a, 1, 7);
    ASSERT_TRUE(page->Save()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Rows(), 2);
    page->RowIDEdit()->setText(set.FieldByName("ID").AsString());
    Fill(a, 1, 7.0001);
    EXPECT_FALSE(page->Save());
    EXPECT_EQ(prompt.Scripted().LastMessage(), kSumRefusal);
}

TEST_P(StokIliskiPage, ChoosingARowShowsTheStoredMainPrice) {
    Price(main, satis, 10);
    page->Load();
    ASSERT_TRUE(SaveNew(a, 1.5, 2));
    // The main price changes later; the row keeps its own.
    conn->Exec("UPDATE TBL_STOK_FIYAT SET FIYAT = 30").finish();
    page->Load();
    ASSERT_TRUE(page->HasRow());
    EXPECT_EQ(page->edtIliskiStokID->text(), QString::number(a));
    EXPECT_EQ(page->edtIliskiStokKodu->text(), QStringLiteral("A"));
    EXPECT_EQ(page->edtIliskiStokAdi->text(), QStringLiteral("Ad A"));
    EXPECT_DOUBLE_EQ(page->edtIliskiMiktar->Value(), 1.5);
    EXPECT_DOUBLE_EQ(page->edtIliskiAnaFiyat->Value(), 10);
    page->New();
    // A new row takes the main price in force now, 30, while the saved row above still shows the
    // 10 it was stored with.
    EXPECT_DOUBLE_EQ(page->edtIliskiAnaFiyat->Value(), 30);
}

// The stock list gives the related stock's ID, code and name together; a new
// row empties all three.
TEST_P(StokIliskiPage, TheStockListGivesIDCodeAndNameAndTheIDIsSaved) {
    Price(main, satis, 10);
    page->Load();
    QString title;
    // The answer is set up before OpenLookup, because the list opens and closes within that call.
    prompt.Scripted().AnswerModal([&](QDialog &AModal) {
        title = AModal.windowTitle();
        return Choose(AModal, "ID", QString::number(b));
    });
    page->edtIliskiStokKodu->OpenLookup();
    EXPECT_EQ(title, QStringLiteral("Stok Listesi"));
    EXPECT_EQ(page->edtIliskiStokID->text(), QString::number(b));
    EXPECT_EQ(page->edtIliskiStokKodu->text(), QStringLiteral("B"));
    EXPECT_EQ(page->edtIliskiStokAdi->text(), QStringLiteral("Ad B"));
    // Quantity and price are set here but the stock is not, so the ID saved below can only come
    // from the list.
    page->edtIliskiMiktar->SetValue(2);
    page->edtIliskiFiyat->SetValue(4);
    ASSERT_TRUE(page->Save());
    TQuery q(conn.get());
    q.SetSQL("SELECT ILISKILISTOKID FROM TBL_STOK_ILISKI WHERE STOKID = ?");
    q.AddValue(main);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ILISKILISTOKID").AsInteger(), b);
    page->New();
    EXPECT_TRUE(page->edtIliskiStokID->text().isEmpty());
    EXPECT_TRUE(page->edtIliskiStokKodu->text().isEmpty());
    EXPECT_TRUE(page->edtIliskiStokAdi->text().isEmpty());
}

STOK_KART_BACKENDS(StokIliskiPage);
} // namespace
