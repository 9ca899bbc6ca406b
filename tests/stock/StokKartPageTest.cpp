// The stock card's row pages on a stand-in card: checks, save, navigation,
// deletion, the special codes, the feature copy and the barcode numbering.
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartPagesBarkod.h"
#include "stock/card/StokKartPagesFirma.h"
#include "stock/card/StokKartPagesOzelKod.h"
#include "stock/card/StokKartPagesOzellik.h"
#include "stock/card/StokKartPagesSube.h"
#include "stock/db/StockDatabase.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokKartCardStub.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestAccounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

namespace {
using TKind = TPromptCall::TKind;

class StokKartPage : public StokKartDb {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // The path is static and applies to QSettings objects made after this call, so it is set
        // before the card and its pages exist. Settings in INI format then go to the temporary
        // directory and not to the user's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        RegisterStockDatabase();
        StokKartDb::SetUp();
        card = std::make_unique<TStokKartCardStub>(conn.get());
        // The unit is created before the card's unit list is filled, because the list needs its
        // ID. The barcode page falls back to this unit when no other is chosen.
        birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
        card->fUnits = {TStokKartUnit{QString::number(birim), QStringLiteral("ADET"), 1}};
        stok = NewStok("S1");
        card->SetStok(stok, "S1", "Birinci Stok");
    }
    void TearDown() override { card.reset(); }

    TScriptedPrompt &Scripted() { return prompt.Scripted(); }
    // A table name cannot be bound as a parameter, so it is put into the text, while the stock's
    // ID is bound. Callers pass table names that are fixed in the tests.
    int Rows(const char *ATable, qint64 AStok) {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE STOKID = ?")
                         .arg(QLatin1String(ATable)),
                     {AStok});
    }
    qint64 TipID(const QString &AName) {
        TQuery q(conn.get());
        q.SetSQL("SELECT ID FROM TBL_STOK_BARKOD_TIP WHERE TIPADI = ?");
        q.AddValue(AName);
        q.Open();
        // A missing type gives 0, which no test expects as the ID of a type it names.
        return q.Eof() ? 0 : q.FieldByName("ID").AsInteger();
    }
    // One column of the rows of a stock's table, in ID order, joined by "|".
    QString Column(const char *ATable, const char *AColumn, qint64 AStok) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE STOKID = ? ORDER BY ID")
                     .arg(QLatin1String(AColumn), QLatin1String(ATable)));
        q.AddValue(AStok);
        q.Open();
        QStringList values;
        for (; !q.Eof(); q.Next()) {
            const TField f = q.FieldByName(QLatin1String(AColumn));
            // A null gets a text of its own, so that a cleared column can be told from one holding
            // an empty string.
            values << (f.IsNull() ? QStringLiteral("<null>") : f.AsString());
        }
        return values.join('|');
    }
    void Press(QWidget *AEdit, int AKey) {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the caller can check the edit at once,
        // and the event may live on the stack.
        QApplication::sendEvent(AEdit, &press);
    }
    bool Asked() { return !Scripted().CallsOf(TKind::Question).empty(); }
    // Returns the texts of the error boxes recorded so far. Comparing the whole list with one
    // expected text also catches a second box or a missing one.
    QStringList Errors() {
        QStringList texts;
        for (const TPromptCall &c : Scripted().CallsOf(TKind::ErrorBox))
            texts << c.text;
        return texts;
    }
    void AddOzellik(qint64 AStok, const QString &AAciklama, double AFiyat) {
        // The row goes straight to the database past any page, so a page shows it after its next
        // Load.
        CallProc(*conn, "SP_STOK_OZELLIK_INSERT;1",
                 {{"@STOKID", AStok}, {"@ACIKLAMA", AAciklama}, {"@FIYAT", AFiyat}});
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    // Members are destroyed in reverse order, so a card still alive at the end would go before the
    // prompt and the temporary directories declared above it.
    std::unique_ptr<TStokKartCardStub> card;
    qint64 birim = 0;
    qint64 stok = 0;
};

// ---------------------------------------------------------------------------
// The page checks: each refusal in its order, with nothing written.

struct TRefusalCase {
    const char *Name;
    const char *Table;
    // Make returns the page as its base type and Fill casts it back, so both functions of a case
    // must be meant for the same kind of page.
    std::function<TStokKartPage *(TStokKartCardStub &)> Make;
    // Fills the page so that exactly the check under test fails.
    std::function<void(TStokKartPage &)> Fill;
    QString Message;
};

// This cast and the three after it are unchecked. A page of another type passed in would be
// undefined behaviour, so each case pairs them with the matching Make.
TStokBarkodPage &B(TStokKartPage &p) {
    return static_cast<TStokBarkodPage &>(p);
}
TStokFirmaPage &F(TStokKartPage &p) {
    return static_cast<TStokFirmaPage &>(p);
}
TStokSubePage &S(TStokKartPage &p) {
    return static_cast<TStokSubePage &>(p);
}
TStokOzellikPage &O(TStokKartPage &p) {
    return static_cast<TStokOzellikPage &>(p);
}

TEST_P(StokKartPage, EveryPageRefusesIncompleteRowsInOrderWithItsText) {
    const qint64 ean13 = TipID(QStringLiteral("EAN13"));
    auto barkod = [](TStokKartCardStub &c) { return c.AddPage(new TStokBarkodPage(c)); };
    auto firma = [](TStokKartCardStub &c) { return c.AddPage(new TStokFirmaPage(c)); };
    auto sube = [](TStokKartCardStub &c) { return c.AddPage(new TStokSubePage(c)); };
    auto ozellik = [](TStokKartCardStub &c) { return c.AddPage(new TStokOzellikPage(c)); };
    // Fills what Load leaves open. Unit and quantity are not set because Load has already put in
    // the card's unit and 1; a case that tests them breaks them afterwards.
    auto fullBarkod = [ean13](TStokKartPage &p) {
        B(p).edtBarkod->setText("8690000000019");
        B(p).edtBarkodTipID->setText(QString::number(ean13));
        B(p).edtBarkodTipi->setText("EAN13");
    };
    // No branch with this ID has to exist, since the limit checks refuse the row before the
    // database would look at it.
    auto fullSube = [](TStokKartPage &p) { S(p).edtSubeID->setText("3"); };
    // Many cases break a later field too, so that the expected text also proves the order. The
    // barcode type case, for example, clears the type and the unit and expects the text about the
    // type.
    const std::vector<TRefusalCase> cases{
        {"barcode empty", "TBL_STOK_BARKOD", barkod,
         [&](TStokKartPage &p) {
             fullBarkod(p);
             // Blanks alone count as empty, so the barcode has to be trimmed before it is checked.
             B(p).edtBarkod->setText("   ");
             B(p).edtBarkodTipID->clear(); // the first check wins
         },
         QStringLiteral("Barkod Bilgisi Boş Geçilemez.!")},
        {"barcode type", "TBL_STOK_BARKOD", barkod,
         [&](TStokKartPage &p) {
             fullBarkod(p);
             B(p).edtBarkodTipID->clear();
             B(p).edtBarkodBirimID->clear();
         },
         QStringLiteral("Barkod Tip Bilgisi Boş Geçilemez.!")},
        {"barcode unit", "TBL_STOK_BARKOD", barkod,
         [&](TStokKartPage &p) {
             fullBarkod(p);
             B(p).edtBarkodBirimID->clear();
             B(p).edtBarkodMiktar->SetValue(0);
         },
         QStringLiteral("Barkod Birim Bilgisi Boş Geçilemez.!")},
        {"barcode quantity 0", "TBL_STOK_BARKOD", barkod,
         [&](TStokKartPage &p) {
             fullBarkod(p);
             B(p).edtBarkodMiktar->SetValue(0);
         },
         QStringLiteral("Barkod Miktarı Sıfırdan Küçük ve Eşit Olamaz.!")},
        {"barcode quantity negative", "TBL_STOK_BARKOD", barkod,
         [&](TStokKartPage &p) {
             fullBarkod(p);
             B(p).edtBarkodMiktar->SetValue(-2);
         },
         QStringLiteral("Barkod Miktarı Sıfırdan Küçük ve Eşit Olamaz.!")},
        {"supplier account", "TBL_STOK_FIRMA_KODU", firma,
         [](TStokKartPage &p) { F(p).edtFirmaStokKodu->clear(); },
         QStringLiteral("Cari Bilgisi Boş Geçilemez.!")},
        {"supplier code", "TBL_STOK_FIRMA_KODU", firma,
         [](TStokKartPage &p) {
             // The account is filled with an ID so that its check passes and the blank code is
             // what stops the save.
             F(p).edtFirmaCariID->setText("7");
             F(p).edtFirmaStokKodu->setText("  ");
         },
         QStringLiteral("Firma Stok Kodu Boş Geçilemez.!")},
        {"branch", "TBL_SUBE_STOK", sube,
         [](TStokKartPage &p) {
             S(p).edtSubeID->setText(" ");
             S(p).edtAsgari->SetValue(-1);
         },
         QStringLiteral("Şube Bilgisi Boş Geçilemez.!")},
        {"branch minimum", "TBL_SUBE_STOK", sube,
         [&](TStokKartPage &p) {
             fullSube(p);
             S(p).edtAsgari->SetValue(-1);
             S(p).edtAzami->SetValue(-1);
         },
         QStringLiteral("Asgari Limit Sıfırdan Küçük Olamaz.!")},
        {"branch maximum", "TBL_SUBE_STOK", sube,
         [&](TStokKartPage &p) {
             fullSube(p);
             // Maximum and optimum are both negative here and the maximum is the one reported, so
             // it is checked first.
             S(p).edtAzami->SetValue(-0.5);
             S(p).edtOptimum->SetValue(-1);
         },
         QStringLiteral("Azami Limit Sıfırdan Küçük Olamaz.!")},
        {"branch optimum", "TBL_SUBE_STOK", sube,
         [&](TStokKartPage &p) {
             fullSube(p);
             S(p).edtOptimum->SetValue(-1);
         },
         QStringLiteral("Optimum Limit Sıfırdan Küçük Olamaz.!")},
        {"feature text", "TBL_STOK_OZELLIK", ozellik,
         [](TStokKartPage &p) {
             O(p).edtOzellikAciklama->setText("  ");
             O(p).edtOzellikFiyat->SetValue(-1);
         },
         QStringLiteral("Özellik Boş Geçilemez.!")},
        {"feature price", "TBL_STOK_OZELLIK", ozellik,
         [](TStokKartPage &p) {
             O(p).edtOzellikAciklama->setText("Renk");
             O(p).edtOzellikFiyat->SetValue(-0.01);
         },
         QStringLiteral("Özellik Fiyatı Sıfırdan Küçük Olamaz.!")},
    };
    for (const TRefusalCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Scripted().ClearCalls();
        // Every case gets a page of its own, so nothing typed for one case can reach the next.
        TStokKartPage *page = c.Make(*card);
        page->Load();
        // The fill comes after Load, which would otherwise overwrite the broken fields with its
        // defaults.
        c.Fill(*page);
        EXPECT_FALSE(page->Save());
        EXPECT_EQ(Errors(), QStringList{c.Message});
        EXPECT_EQ(Rows(c.Table, stok), 0);
        // The card is told of a save only when the row was written, so a refusal must leave this
        // count at 0.
        EXPECT_EQ(card->fAfterPageSaveCalls, 0);
        delete page;
    }
}

TEST_P(StokKartPage, APrologueThatSaysNoStopsTheSaveBeforeTheChecks) {
    auto *page = card->AddPage(new TStokOzellikPage(*card));
    page->Load();
    card->fPrologResult = false;
    EXPECT_FALSE(page->Save()); // the empty feature would be refused otherwise
    EXPECT_EQ(card->fPrologCalls, 1);
    // No error box appears although the feature is empty, which shows that the prologue was asked
    // before the checks ran.
    EXPECT_TRUE(Scripted().Calls().empty());
    card->fPrologResult = true;
    page->edtOzellikAciklama->setText("Renk");
    EXPECT_TRUE(page->Save());
    EXPECT_EQ(card->fPrologCalls, 2);
    EXPECT_EQ(card->fAfterPageSaveCalls, 1);
}

// ---------------------------------------------------------------------------
// Save, reload, navigation and deletion of rows.

TEST_P(StokKartPage, FeaturesAreInsertedUpdatedAndShownAsTheLastRow) {
    auto *page = card->AddPage(new TStokOzellikPage(*card));
    page->Load();
    page->edtOzellikAciklama->setText("Kırmızı");
    page->edtOzellikFiyat->SetValue(2.5);
    ASSERT_TRUE(page->Save());
    // New empties the row's ID, and that makes the next Save insert a second row and not change
    // the first.
    page->New();
    EXPECT_TRUE(page->RowIDEdit()->text().isEmpty());
    EXPECT_TRUE(page->edtOzellikAciklama->text().isEmpty());
    page->edtOzellikAciklama->setText("Mavi");
    page->edtOzellikFiyat->SetValue(0); // 0 is a price too
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_STOK_OZELLIK", "ACIKLAMA", stok), "Kırmızı|Mavi");
    // The page shows the row just inserted.
    EXPECT_EQ(page->edtOzellikAciklama->text(), "Mavi");
    EXPECT_EQ(page->Grid()->RowCount(), 2);
    // This ID identifies the last row in the checks below, where the page must come back to it
    // after another row was saved.
    const QString maviID = page->RowIDEdit()->text();

    // The first row is changed on purpose: it is not the last one, so the jump to the last row
    // after the save can be seen.
    page->Navigate(ntFirst);
    EXPECT_EQ(page->edtOzellikAciklama->text(), "Kırmızı");
    EXPECT_DOUBLE_EQ(page->edtOzellikFiyat->Value(), 2.5);
    page->edtOzellikFiyat->SetValue(3.75);
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_STOK_OZELLIK", "FIYAT", stok).split('|').size(), 2);
    EXPECT_EQ(Rows("TBL_STOK_OZELLIK", stok), 2);
    EXPECT_EQ(page->RowIDEdit()->text(), maviID); // the last row again

    // A fresh page over the same stock reads what was saved.
    TStokOzellikPage again(*card);
    // Load stands on the first row, the one changed to 3.75, while Save leaves the page on the
    // last.
    again.Load();
    EXPECT_EQ(again.edtOzellikAciklama->text(), "Kırmızı");
    EXPECT_DOUBLE_EQ(again.edtOzellikFiyat->Value(), 3.75);
    again.Navigate(ntNext);
    EXPECT_EQ(again.RowIDEdit()->text(), maviID);
}

TEST_P(StokKartPage, CancelShowsTheStocksLastRowNotTheEditedOne) {
    AddOzellik(stok, "Bir", 1);
    AddOzellik(stok, "İki", 2);
    AddOzellik(NewStok("S2"), "Başka", 9); // another stock's row is never shown
    auto *page = card->AddPage(new TStokOzellikPage(*card));
    // Load shows the first row and Cancel the last, so with two rows the tests can tell the two
    // apart.
    page->Load();
    EXPECT_EQ(page->edtOzellikAciklama->text(), "Bir");
    // A click on a row of the grid shows that row.
    page->Grid()->FocusRow(1, true);
    EXPECT_EQ(page->edtOzellikAciklama->text(), "İki");
    page->Grid()->FocusRow(0, true);
    EXPECT_EQ(page->edtOzellikAciklama->text(), "Bir");
    // This text is never saved. Cancel drops it and moves to the last row, so the page does not
    // return to the row being edited.
    page->edtOzellikAciklama->setText("yazılan");
    page->Cancel();
    EXPECT_EQ(page->edtOzellikAciklama->text(), "İki");
    const QString last = page->RowIDEdit()->text();
    // Past the stock's last row the page stays there; the other stock's later
    // row is not reached.
    page->Navigate(ntNext);
    EXPECT_EQ(page->RowIDEdit()->text(), last);
    EXPECT_EQ(page->edtOzellikAciklama->text(), "İki");
    page->Navigate(ntPrior);
    EXPECT_EQ(page->edtOzellikAciklama->text(), "Bir");
}

TEST_P(StokKartPage, DeleteWithoutARowIsRefusedBeforeAnyQuestion) {
    AddOzellik(stok, "Bir", 1);
    // The stock gets one row in each of the four tables, so a count of 1 after each refusal shows
    // that no row was taken.
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", stok}, {"@BARKOD", "12345"}});
    CallProc(*conn, "SP_STOK_FIRMA_KODU_INSERT;1",
             {{"@STOKID", stok}, {"@CARIID", NewTestCari(*conn, "C5")}, {"@FIRMASTOKKODU", "F1"}});
    const qint64 sube =
        CallProc(*conn, "SP_SUBE_MAIN_INSERT;1", {{"@SUBEKODU", "S2"}, {"@SUBEADI", "Şube"}});
    CallProc(*conn, "SP_SUBE_STOK_INSERT;1", {{"@STOKID", stok}, {"@SUBEID", sube}});
    struct TCase {
        TStokKartPage *Page;
        const char *Table;
    };
    const std::vector<TCase> cases{
        {card->AddPage(new TStokBarkodPage(*card)), "TBL_STOK_BARKOD"},
        {card->AddPage(new TStokFirmaPage(*card)), "TBL_STOK_FIRMA_KODU"},
        {card->AddPage(new TStokSubePage(*card)), "TBL_SUBE_STOK"},
        {card->AddPage(new TStokOzellikPage(*card)), "TBL_STOK_OZELLIK"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Page->Def().Caption.toStdString());
        // A page can be without a row in two ways, and both must be refused: the stock has no rows
        // at all, or New was pressed while the stock has one.
        for (bool afterNew : {false, true}) {
            Scripted().ClearCalls();
            if (afterNew) {
                c.Page->Load();
                c.Page->New();
            } else {
                // The page's index goes into the stock code, so each page gets an empty stock with
                // a code of its own.
                card->SetStok(NewStok(QStringLiteral("BOS%1").arg(c.Page->Def().Index)), "B", "B");
                c.Page->Load();
            }
            EXPECT_FALSE(c.Page->Delete());
            // The refusal has to come before the question; the user is not asked to confirm a
            // deletion that cannot happen.
            EXPECT_FALSE(Asked());
            EXPECT_EQ(Errors(), QStringList{c.Page->Def().DeleteWithoutRowText});
            // The card returns to the stock that has rows, both for the count below and because
            // the second round loads it before calling New.
            card->SetStok(stok, "S1", "Birinci Stok");
            EXPECT_EQ(Rows(c.Table, stok), 1);
        }
    }
}

TEST_P(StokKartPage, DeleteAsksRemovesTheRowAndShowsTheLastRemainingOne) {
    AddOzellik(stok, "Bir", 1);
    AddOzellik(stok, "İki", 2);
    auto *page = card->AddPage(new TStokOzellikPage(*card));
    page->Load();
    // The question is answered with no first, so the same page shows that a refused deletion keeps
    // both rows before the real one takes the first.
    Scripted().AnswerQuestion(false);
    EXPECT_FALSE(page->Delete());
    EXPECT_EQ(Rows("TBL_STOK_OZELLIK", stok), 2);
    Scripted().AnswerQuestion(true);
    EXPECT_TRUE(page->Delete());
    const auto questions = Scripted().CallsOf(TKind::Question);
    // Two questions for two calls: the answer to the first must not be remembered for the second.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions.back().text, "Kaydı Silmek İstiyor musunuz?");
    EXPECT_EQ(Column("TBL_STOK_OZELLIK", "ACIKLAMA", stok), "İki");
    EXPECT_EQ(page->edtOzellikAciklama->text(), "İki");
    EXPECT_EQ(page->Grid()->RowCount(), 1);
}

TEST_P(StokKartPage, DeletingTheOnlyRowLeavesThePageAsItsClearRoutineSetsIt) {
    const qint64 tip = TipID(QStringLiteral("EAN8"));
    // The row gets another unit and a quantity of 12, both unlike the defaults, so the return to
    // ADET and 1 after the deletion can be seen.
    const qint64 koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLI"}});
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
             {{"@STOKID", stok},
              {"@BARKOD", "12345670"},
              {"@BARKODTIPID", tip},
              {"@BIRIMID", koli},
              {"@BARKODMIKTAR", 12.0}});
    auto *page = card->AddPage(new TStokBarkodPage(*card));
    page->Load();
    EXPECT_EQ(page->edtBarkodBirim->text(), "KOLI");
    EXPECT_DOUBLE_EQ(page->edtBarkodMiktar->Value(), 12);
    Scripted().AnswerQuestion(true);
    ASSERT_TRUE(page->Delete());
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", stok), 0);
    EXPECT_TRUE(page->RowIDEdit()->text().isEmpty());
    EXPECT_TRUE(page->edtBarkod->text().isEmpty());
    EXPECT_EQ(page->edtBarkodBirimID->text(), QString::number(birim));
    EXPECT_EQ(page->edtBarkodBirim->text(), "ADET");
    EXPECT_DOUBLE_EQ(page->edtBarkodMiktar->Value(), 1);
    EXPECT_EQ(page->Grid()->RowCount(), 0);
}

TEST_P(StokKartPage, ADatabaseRefusalKeepsTheEntryAndReportsThePagesPrefix) {
    const qint64 other = NewStok("S2");
    // The barcode already belongs to another stock. The page's own checks pass and it is the
    // database that refuses the row.
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", other}, {"@BARKOD", "8690001"}});
    auto *page = card->AddPage(new TStokBarkodPage(*card));
    page->Load();
    page->edtBarkod->setText("8690001");
    page->edtBarkodTipID->setText(QString::number(TipID(QStringLiteral("TERAZİ"))));
    EXPECT_FALSE(page->Save());
    // The page puts its own first line before the text that comes from the database, so the user
    // sees both what failed and why.
    EXPECT_EQ(Errors(), QStringList{"Barkod Kaydedilemedi.!\r\nHata : "
                                    "Bu Barkod Başka Bir Kayıtta Kullanılıyor.!"});
    // The typed barcode stays, so the user can correct it without entering the row again.
    EXPECT_EQ(page->edtBarkod->text(), "8690001");
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", stok), 0);
    // The failed save must also end its transaction; left open, it would carry over into whatever
    // the connection does next.
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(StokKartPage, BarcodeRowsAreSavedWithTypeUnitAndQuantity) {
    const qint64 tip = TipID(QStringLiteral("EAN13"));
    auto *page = card->AddPage(new TStokBarkodPage(*card));
    page->Load();
    page->edtBarkod->setText("8690000000019");
    page->edtBarkodTipID->setText(QString::number(tip));
    page->edtBarkodTipi->setText("EAN13");
    page->edtBarkodMiktar->SetValue(6);
    // The unit was not set by hand, so the BIRIMID checked below is the card's unit that Load put
    // in.
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_STOK_BARKOD", "BARKODTIPID", stok), QString::number(tip));
    EXPECT_EQ(Column("TBL_STOK_BARKOD", "BIRIMID", stok), QString::number(birim));
    // The quantity is compared as a number, so it does not matter how many decimals a database
    // gives in its text.
    EXPECT_DOUBLE_EQ(Column("TBL_STOK_BARKOD", "BARKODMIKTAR", stok).toDouble(), 6);
    EXPECT_EQ(page->edtBarkodTipi->text(), "EAN13");
    // New keeps the type; unit and quantity return to their defaults.
    page->edtBarkodMiktar->SetValue(4);
    page->New();
    EXPECT_TRUE(page->edtBarkod->text().isEmpty());
    EXPECT_EQ(page->edtBarkodTipID->text(), QString::number(tip));
    EXPECT_DOUBLE_EQ(page->edtBarkodMiktar->Value(), 1);
}

// "Birim" lists the units of the card's stock, leaves the shared stock value
// set to it, and takes the chosen unit; a cancelled list changes nothing.
TEST_P(StokKartPage, TheUnitLookupListsTheStocksOwnUnitsAndTakesTheChosenOne) {
    const qint64 koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLİ"}});
    // The stock gets ADET and KOLİ as its two units. PAKET is added afterwards and belongs to no
    // unit column of this stock, so it must be missing from the list.
    conn->Exec("UPDATE TBL_STOK_MAIN SET BIRIMID = ?, BIRIMID2 = ? WHERE ID = ?",
               {birim, koli, stok})
        .finish();
    CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "PAKET"}}); // no unit of this stock
    auto *page = card->AddPage(new TStokBarkodPage(*card));
    page->Load();
    QStringList units;
    Scripted().AnswerModal([&](QDialog &AModal) {
        EXPECT_EQ(AModal.windowTitle(), "Stok Birimleri");
        // The modal arrives as a plain QDialog. The cast is unchecked and holds because the unit
        // list is the dialog this lookup opens.
        auto &list = static_cast<TfrmlstMain &>(AModal);
        list.EnsureCreated();
        for (int r = 0; r < list.grdList->RowCount(); ++r)
            units << list.grdList->Model()->Value(r, "BIRIM").toString();
        return Choose(AModal, "BIRIMID", QString::number(koli));
    });
    page->edtBarkodBirim->OpenLookup();
    EXPECT_EQ(units, (QStringList{"ADET", "KOLİ"}));
    EXPECT_EQ(page->edtBarkodBirimID->text(), QString::number(koli));
    EXPECT_EQ(page->edtBarkodBirim->text(), "KOLİ");
    // The shared value outlasts the dialog, so code that reads it later gets this stock.
    EXPECT_EQ(LookupStokID, stok);

    // The second answer closes the list without a choice, and the KOLİ taken before must remain.
    Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    page->edtBarkodBirim->OpenLookup();
    EXPECT_EQ(page->edtBarkodBirimID->text(), QString::number(koli));
    // The two scripted answers must cover every dialog; another one opened on the way would be
    // listed here.
    EXPECT_TRUE(Scripted().UnexpectedCalls().isEmpty());
}

// The supplier comes from the account list of its folder: its code, name and
// ID are taken together, the ID is saved, and a new row empties all three.
TEST_P(StokKartPage, TheSupplierLookupTakesCodeNameAndIDTogether) {
    const qint64 cari = NewTestCari(*conn, "C7", "Yedinci Cari");
    // The hook is shared by the whole process, so the old function is kept and put back right
    // after the lookup, before any check. Later tests then find it as it was.
    const auto saved = Hooks().Accounts.PickAccount.Function();
    Hooks().Accounts.PickAccount = [cari](QWidget *, TConnection *) {
        return std::optional(TLookupChoice{QString::number(cari), "C7", "Yedinci Cari"});
    };
    auto *page = card->AddPage(new TStokFirmaPage(*card));
    page->Load();
    page->edtFirmaCariKodu->OpenLookup();
    Hooks().Accounts.PickAccount = saved;
    EXPECT_EQ(page->edtFirmaCariID->text(), QString::number(cari));
    EXPECT_EQ(page->edtFirmaCariKodu->text(), "C7");
    EXPECT_EQ(page->edtFirmaCariAdi->text(), "Yedinci Cari");
    // The supplier's stock code is typed by hand, while the account ID saved below can only come
    // from the lookup.
    page->edtFirmaStokKodu->setText("F-1");
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_STOK_FIRMA_KODU", "CARIID", stok), QString::number(cari));
    page->New();
    EXPECT_TRUE(page->edtFirmaCariID->text().isEmpty());
    EXPECT_TRUE(page->edtFirmaCariKodu->text().isEmpty());
    EXPECT_TRUE(page->edtFirmaCariAdi->text().isEmpty());
}

TEST_P(StokKartPage, SupplierRowsKeepALongStoredNameAndTakeTheStockNameWhenActive) {
    const QString longName = QStringLiteral("Uzun Tedarikçi Ürün Adı Otuz Karakter");
    // The stored name must be longer than the edit's limit of 20, or the test would pass without
    // proving anything.
    ASSERT_GT(longName.size(), 20);
    CallProc(*conn, "SP_STOK_FIRMA_KODU_INSERT;1",
             {{"@STOKID", stok},
              {"@CARIID", NewTestCari(*conn, "C5")},
              {"@FIRMASTOKKODU", "F1"},
              {"@FIRMASTOKADI", longName}});
    auto *page = card->AddPage(new TStokFirmaPage(*card));
    page->Load();
    // A QLineEdit cuts text set beyond its maximum length, so the whole name shows that the limit
    // is not in force while a stored row is displayed.
    EXPECT_EQ(page->edtFirmaStokAdi->text(), longName);
    // Saving the row untouched must write the long name back whole, so opening and saving an old
    // row loses nothing.
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_STOK_FIRMA_KODU", "FIRMASTOKADI", stok), longName);

    card->ActivatePage(page);
    // New proposes the stock's name when this page is the active one, and it also sets the limit
    // of 20 for what is typed from then on.
    page->New();
    EXPECT_EQ(page->edtFirmaStokAdi->text(), "Birinci Stok");
    EXPECT_EQ(page->edtFirmaStokAdi->maxLength(), 20);
    // With the general tab in front, the same call leaves the name empty.
    card->ActivatePage(card->tbsGenel);
    page->New();
    EXPECT_TRUE(page->edtFirmaStokAdi->text().isEmpty());
}

TEST_P(StokKartPage, BranchRowsAcceptZeroLimitsAndSendHallAndUnitOnlyWhenSet) {
    auto *page = card->AddPage(new TStokSubePage(*card));
    page->Load();
    // The stock has no branch row yet, so these ticks are the defaults that Load sets for a new
    // row.
    EXPECT_TRUE(page->chkAktif->isChecked());
    EXPECT_TRUE(page->chkSiparisAktif->isChecked());
    EXPECT_TRUE(page->chkFiyatAktif->isChecked());
    const qint64 sube =
        CallProc(*conn, "SP_SUBE_MAIN_INSERT;1", {{"@SUBEKODU", "S4"}, {"@SUBEADI", "Şube"}});
    const qint64 hol = CallProc(*conn, "SP_SUBE_HOL_INSERT;1", {{"@HOL", "H8"}});
    page->edtSubeID->setText(QString::number(sube));
    // One of the three ticks is removed, so that its value after the save differs from the default
    // and must come from the stored row.
    page->chkSiparisAktif->setChecked(false);
    ASSERT_TRUE(page->Save());
    // A hall that was not chosen is stored as null and not as an ID of 0.
    EXPECT_EQ(Column("TBL_SUBE_STOK", "HOLID", stok), "<null>");
    EXPECT_EQ(Column("TBL_SUBE_STOK", "ASGARILIMIT", stok).toDouble(), 0);
    EXPECT_FALSE(page->chkSiparisAktif->isChecked());

    page->edtHolID->setText(QString::number(hol));
    page->edtHol->setText("H8");
    page->edtAzami->SetValue(40);
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_SUBE_STOK", "HOLID", stok), QString::number(hol));
    EXPECT_DOUBLE_EQ(Column("TBL_SUBE_STOK", "AZAMILIMIT", stok).toDouble(), 40);
    // The hall's clear key takes it away, and the save clears it in the row.
    Press(page->edtHol, Qt::Key_Delete);
    EXPECT_TRUE(page->edtHolID->text().isEmpty());
    // Leaving the hall out of this save would keep the old one in the row, so the emptied edit has
    // to reach the database as null.
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_SUBE_STOK", "HOLID", stok), "<null>");
    // The first save inserted the row and the two after it changed it, so one row remains.
    EXPECT_EQ(Rows("TBL_SUBE_STOK", stok), 1);
}

// ---------------------------------------------------------------------------
// The special codes.

class StokKartOzelKodPage : public StokKartPage {
protected:
    // Creates a code for one of the numbered slots and returns its ID, which is what a stock's row
    // refers to.
    qint64 Kod(int ANo, const QString &AKod) {
        return CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1",
                        {{"@OZELKODNO", ANo}, {"@OZELKOD", AKod}});
    }
    void Choose(TStokOzelKodPage &APage, int ANo, qint64 AID, const QString &AKod) {
        // Slots are counted from 1 and the arrays from 0, so slot 10 is index 9, and ANo must be
        // at least 1. The ID and the text are set together, as a lookup would do.
        APage.edtOzelKodID[size_t(ANo - 1)]->setText(QString::number(AID));
        APage.edtOzelKod[size_t(ANo - 1)]->setText(AKod);
    }
};

TEST_P(StokKartOzelKodPage, TheFirstSaveInsertsTheRowLaterSavesAndNewUpdateIt) {
    const qint64 k1 = Kod(1, "A"), k3 = Kod(3, "C"), k10 = Kod(10, "J");
    auto *page = card->AddPage(new TStokOzelKodPage(*card));
    page->Load();
    EXPECT_TRUE(page->RowIDEdit()->text().isEmpty());
    Choose(*page, 1, k1, "A");
    Choose(*page, 10, k10, "J");
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Rows("TBL_STOK_OZEL_KOD", stok), 1);
    EXPECT_EQ(page->edtOzelKod[9]->text(), "J"); // read back through the list
    const QString rowID = page->RowIDEdit()->text();
    ASSERT_FALSE(rowID.isEmpty());

    // This page holds one row per stock, so New does not empty it: the row's ID and the codes
    // stay, and the next Save updates that row. On the other pages New leads to an insert.
    page->New();
    EXPECT_EQ(page->RowIDEdit()->text(), rowID);
    EXPECT_EQ(page->edtOzelKod[0]->text(), "A");
    EXPECT_EQ(page->edtOzelKodID[9]->text(), QString::number(k10));
    Choose(*page, 3, k3, "C");
    ASSERT_TRUE(page->Save());
    EXPECT_EQ(Rows("TBL_STOK_OZEL_KOD", stok), 1);
    EXPECT_EQ(Column("TBL_STOK_OZEL_KOD", "OZELKODID3", stok), QString::number(k3));
    // Slot 1 was not touched after New, so its code must survive an update that fills slot 3.
    EXPECT_EQ(Column("TBL_STOK_OZEL_KOD", "OZELKODID1", stok), QString::number(k1));
}

TEST_P(StokKartOzelKodPage, ACodeEmptiedWithTheClearKeyIsClearedInTheDatabase) {
    const qint64 k2 = Kod(2, "B"), k5 = Kod(5, "E");
    // The codes are stored past the page, in slots 2 and 5 alone, so the page has something to
    // clear once it has loaded.
    CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1",
             {{"@STOKID", stok}, {"@OZELKODID2", k2}, {"@OZELKODID5", k5}});
    auto *page = card->AddPage(new TStokOzelKodPage(*card));
    page->Load();
    ASSERT_EQ(page->edtOzelKod[1]->text(), "B");
    // Each key is tried on a slot of its own: Backspace on index 1, which is slot 2, and Delete on
    // index 4, which is slot 5.
    for (int key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        SCOPED_TRACE(key);
        QWidget *edit = key == Qt::Key_Backspace ? page->edtOzelKod[1] : page->edtOzelKod[4];
        Press(edit, key);
    }
    EXPECT_TRUE(page->edtOzelKod[1]->text().isEmpty());
    EXPECT_TRUE(page->edtOzelKodID[4]->text().isEmpty());
    ASSERT_TRUE(page->Save());
    // Emptied slots have to be written as null. If the save left them out, the old codes would
    // stay in the row.
    EXPECT_EQ(Column("TBL_STOK_OZEL_KOD", "OZELKODID2", stok), "<null>");
    EXPECT_EQ(Column("TBL_STOK_OZEL_KOD", "OZELKODID5", stok), "<null>");
}

TEST_P(StokKartOzelKodPage, DeleteOnlyWarnsAndTheParametersOfANewStockFollowTheSlots) {
    const qint64 k4 = Kod(4, "D");
    auto *page = card->AddPage(new TStokOzelKodPage(*card));
    page->Load();
    Choose(*page, 4, k4, "D");
    ASSERT_TRUE(page->Save());
    Scripted().ClearCalls();
    // Delete does nothing on this page: it returns false with one warning, asks no question, and
    // the row stays.
    EXPECT_FALSE(page->Delete());
    ASSERT_EQ(Scripted().Calls().size(), 1u);
    EXPECT_EQ(Scripted().Calls()[0].kind, TKind::Message);
    EXPECT_EQ(Scripted().Calls()[0].type, mtWarning);
    EXPECT_EQ(Scripted().Calls()[0].text, "Özel Kod Kaydı Silinemez.!");
    EXPECT_EQ(Rows("TBL_STOK_OZEL_KOD", stok), 1);

    // The card saves the codes of a new stock with the same parameters.
    const qint64 yeni = NewStok("S9");
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_STOK_OZEL_KOD_INSERT;1");
    // The parameter list is refreshed before any value is set, so that the parameters named next
    // exist.
    sp.Parameters.Refresh();
    sp.ParamByName("@STOKID") = yeni;
    // The page fills in its codes alone; the stock's ID is set by the caller, which lets the codes
    // shown for one stock be saved under another.
    page->SetOzelKodParameters(sp);
    sp.ExecProc();
    EXPECT_EQ(Column("TBL_STOK_OZEL_KOD", "OZELKODID4", yeni), QString::number(k4));
    // An empty slot reaches the procedure as null, just as it does when the page saves by itself.
    EXPECT_EQ(Column("TBL_STOK_OZEL_KOD", "OZELKODID1", yeni), "<null>");
}

// ---------------------------------------------------------------------------
// Copying the features onto another stock.

TEST_P(StokKartPage, FeaturesAreCopiedOntoTheChosenStockAndOntoItselfAddNothing) {
    AddOzellik(stok, "Renk", 1.5);
    AddOzellik(stok, "Beden", 2);
    const qint64 hedef = NewStok("S2");
    // The target starts with a feature of its own, so the copy can be seen to add to its rows and
    // not replace them.
    AddOzellik(hedef, "Eski", 7);
    auto *page = card->AddPage(new TStokOzellikPage(*card));
    page->Load();
    // The dialog's answer captures this variable by reference, so the copy further down can pick
    // another stock without a new answer.
    qint64 picked = hedef;
    int picks = 0;
    // The stock list: the row of the picked stock, confirmed.
    Scripted().AnswerEveryModal([&](QDialog &AModal) {
        ++picks;
        EXPECT_EQ(AModal.objectName(), "frmlstStok");
        return Choose(AModal, "ID", QString::number(picked));
    });
    // The user is set after the rows above were made, so a 9 in CREATEUSERID marks the rows
    // written by the copy.
    conn->Session().UserID = 9;

    Scripted().AnswerQuestion(true);
    EXPECT_TRUE(page->CopyToOtherStock());
    EXPECT_EQ(Column("TBL_STOK_OZELLIK", "ACIKLAMA", hedef), "Eski|Renk|Beden");
    // mid(1) skips the target's older row and leaves the two copied ones.
    EXPECT_EQ(Column("TBL_STOK_OZELLIK", "CREATEUSERID", hedef).split('|').mid(1),
              QStringList({"9", "9"}));
    EXPECT_EQ(Scripted().LastMessage(), "Kopyalama Tamamlandı.");
    EXPECT_EQ(Scripted().LastMessageType().value_or(mtError), mtOk);
    const auto question = Scripted().CallsOf(TKind::Question).back();
    EXPECT_EQ(question.title, "Uyarı");
    EXPECT_EQ(question.text,
              "Bu Stoğa Ait Özellikleri Başka Bir Stoğa Kopyalamak İstiyor musunuz?");

    // The source itself is picked now. The copy still reports success, but both stocks keep their
    // counts, so features do not double.
    picked = stok;
    Scripted().AnswerQuestion(true);
    EXPECT_TRUE(page->CopyToOtherStock());
    EXPECT_EQ(Rows("TBL_STOK_OZELLIK", stok), 2);
    EXPECT_EQ(Rows("TBL_STOK_OZELLIK", hedef), 3);

    // No: the list is not opened and nothing is reported.
    Scripted().ClearCalls();
    Scripted().AnswerQuestion(false);
    EXPECT_FALSE(page->CopyToOtherStock());
    // The count is still 2 from the two copies above, so the stock list was not opened after the
    // answer no.
    EXPECT_EQ(picks, 2);
    EXPECT_TRUE(Scripted().CallsOf(TKind::Message).empty());
}

TEST_P(StokKartPage, ACancelledStockListCopiesNothingAndReportsNothing) {
    AddOzellik(stok, "Renk", 1);
    auto *page = card->AddPage(new TStokOzellikPage(*card));
    page->Load();
    // The question is answered with yes and the list is then closed without a choice, so the copy
    // has to stop between these two steps.
    Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    Scripted().AnswerQuestion(true);
    EXPECT_FALSE(page->CopyToOtherStock());
    EXPECT_TRUE(Scripted().CallsOf(TKind::Message).empty());
    // The whole table is counted, so a copy written to any stock would show.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_OZELLIK"), 1);
}

// ---------------------------------------------------------------------------
// Barcode types and generated codes.

TEST_P(StokKartPage, TheTypeOfATypedBarcodeFollowsItsLengthAndAChosenTypeStays) {
    // The type with the lowest ID is the one used for a barcode whose length fits no known type.
    const qint64 first = Count("SELECT MIN(ID) AS N FROM TBL_STOK_BARKOD_TIP");
    struct TCase {
        const char *Barkod;
        bool Chosen; // EAN8 chosen beforehand
        qint64 Expected;
    };
    // Seven digits beginning with 27 give TERAZİ, eight EAN8 and thirteen EAN13. Twelve digits fit
    // none and take the first type. In the last case the thirteen digits would give EAN13, but the
    // EAN8 chosen beforehand stays.
    const std::vector<TCase> cases{{"2712345", false, TipID(QStringLiteral("TERAZİ"))},
                                   {"12345670", false, TipID(QStringLiteral("EAN8"))},
                                   {"8690000000019", false, TipID(QStringLiteral("EAN13"))},
                                   {"869000000001", false, first},
                                   {"8690000000019", true, TipID(QStringLiteral("EAN8"))}};
    auto *page = card->AddPage(new TStokBarkodPage(*card));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Barkod);
        // A type already in the edits is kept, so the result of the previous case has to be
        // removed before the next one.
        page->edtBarkodTipID->clear();
        page->edtBarkodTipi->clear();
        if (c.Chosen) {
            page->edtBarkodTipID->setText(QString::number(TipID(QStringLiteral("EAN8"))));
            page->edtBarkodTipi->setText("EAN8");
        }
        page->edtBarkod->setText(c.Barkod);
        page->RecognizeType();
        EXPECT_EQ(page->edtBarkodTipID->text(), QString::number(c.Expected));
    }
}

TEST_P(StokKartPage, GeneratedBarcodesHaveTheTypesLengthThePrefixAndACheckDigit) {
    const qint64 kendi = CallProc(*conn, "SP_STOK_BARKOD_TIP_INSERT;1", {{"@TIPADI", "KENDI"}});
    auto *page = card->AddPage(new TStokBarkodPage(*card));
    struct TCase {
        const char *Tip;
        const char *Prefix;
        int Length;
        bool Ean;
    };
    // The cases give the type, the prefix, the expected length and whether the EAN check digit is
    // tested. An empty prefix must work as well, and the seven-digit TERAZİ code is left out of
    // the EAN test.
    for (const TCase &c : {TCase{"EAN13", "869", 13, true}, TCase{"EAN13", "", 13, true},
                           TCase{"EAN8", "20", 8, true}, TCase{"TERAZİ", "27", 7, false}}) {
        SCOPED_TRACE(std::string(c.Tip) + "/" + c.Prefix);
        page->edtBarkodTipID->setText(QString::number(TipID(QString::fromUtf8(c.Tip))));
        page->edtBarkodTipi->setText(QString::fromUtf8(c.Tip));
        // The prefix is taken from the barcode edit itself, and the generated code then replaces
        // it there.
        page->edtBarkod->setText(c.Prefix);
        ASSERT_TRUE(page->CreateBarkod());
        const QString code = page->edtBarkod->text();
        EXPECT_EQ(code.size(), c.Length);
        EXPECT_TRUE(code.startsWith(QLatin1String(c.Prefix)));
        if (c.Ean)
            EXPECT_TRUE(ValidEan(code)) << code.toStdString();
    }
    // CreateBarkod fills the edit but writes no row, so several codes can be generated before one
    // is saved.
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", stok), 0); // nothing is saved until Save

    struct TRefusal {
        qint64 TipID;
        const char *TipAdi;
        QString Message;
    };
    for (const TRefusal &r :
         {TRefusal{0, "", QStringLiteral("Lütfen Bir Barkod Tipi Seçiniz")},
          TRefusal{kendi, "KENDI",
                   QStringLiteral("Barkod Tipi, Default Barkod Tipleri Olan EAN8, EAN13 yada "
                                  "TERAZİ Olmalıdır.!")}}) {
        SCOPED_TRACE(r.TipAdi);
        Scripted().ClearCalls();
        page->edtBarkodTipID->setText(r.TipID ? QString::number(r.TipID) : QString());
        page->edtBarkodTipi->setText(r.TipAdi);
        // The text stands in for something the user typed; a refused generation must leave it as
        // it is.
        page->edtBarkod->setText("55");
        EXPECT_FALSE(page->CreateBarkod());
        EXPECT_EQ(Errors(), QStringList{r.Message});
        EXPECT_EQ(page->edtBarkod->text(), "55");
    }
    // A barcode of a user-defined type is still saved as typed.
    page->edtBarkodTipID->setText(QString::number(kendi));
    page->edtBarkod->setText("ABC-1");
    // Load was not called in this test, so the unit and quantity it would have filled in are set
    // by hand for the save.
    page->edtBarkodBirimID->setText(QString::number(birim));
    page->edtBarkodMiktar->SetValue(1);
    EXPECT_TRUE(page->Save());
    EXPECT_EQ(Column("TBL_STOK_BARKOD", "BARKOD", stok), "ABC-1");
}

TEST_P(StokKartPage, StockCodesComeInTheChosenLengthAndEightWhenItIsNoNumber) {
    // The length arrives as text. An empty text and "x" are no numbers and both fall back to 8.
    for (const auto &[uzunluk, length] :
         std::vector<std::pair<QString, int>>{{"13", 13}, {"7", 7}, {"", 8}, {"x", 8}}) {
        SCOPED_TRACE(uzunluk.toStdString());
        const QString code = CreateStokKodu(*conn, "86", uzunluk);
        EXPECT_EQ(code.size(), length);
        EXPECT_TRUE(code.startsWith("86"));
        // Seven digits is no EAN length, so that code is checked for length and prefix alone.
        if (length != 7)
            EXPECT_TRUE(ValidEan(code)) << code.toStdString();
    }
    // A prefix with a letter in it cannot begin a numeric code and ends in an exception, not in a
    // changed prefix.
    EXPECT_THROW(CreateStokKodu(*conn, "8A", "13"), EDatabaseError);
}

STOK_KART_BACKENDS(StokKartPage);
// The special code fixture inherits from StokKartPage but is a suite of its own, so it needs its
// own instantiation and does not run the base suite's tests again.
STOK_KART_BACKENDS(StokKartOzelKodPage);
} // namespace
