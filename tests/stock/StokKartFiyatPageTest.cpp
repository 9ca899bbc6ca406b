/*
 * Drives the price page of the stock card against a real database, with a stub in place of the
 * card. SetUp creates two currencies, a price type and a stock and then loads the page; the tests
 * fill its edits, call Save, New or the history button and look at the stored rows. Messages and
 * modal dialogs go through the scripted prompt, so a test sets its answer before the call that
 * opens a dialog. The calls the page makes to its card are read from the counters of the stub.
 */
#include "core/catalogue/FormRegistry.h"
#include "core/db/Query.h"
#include "core/forms/ListMain.h"
#include "core/session/Module.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartFiyat.h"
#include "stock/db/StockDatabase.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokKartCardStub.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace {
class StokFiyatPage : public StokKartDb {
protected:
    // The currencies have to exist before Load, because the page picks TL as its default currency
    // there. The IDs kept here are what the tests compare the edits and rows with.
    void SetUp() override {
        RegisterStockDatabase();
        StokKartDb::SetUp();
        tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                      {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
        usd = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "ABD DOLARI"}});
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIŞ"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        stok = NewStok("F1");
        card = std::make_unique<TStokKartCardStub>(conn.get());
        card->SetStok(stok, "F1", "Ad F1", 0);
        // The card's tab control owns the page, so the page member is a plain pointer that is
        // valid as long as the card lives.
        page = card->AddPage(new TStokFiyatPage(*card));
        page->Load();
    }
    void TearDown() override {
        // The card works on a raw pointer to the fixture's connection, so it and its page go
        // before the base class tears down.
        card.reset();
        StokKartDb::TearDown();
    }
    // An ID of 0 becomes an empty text, which the page treats as no price type chosen. The visible
    // name of the type is not set, so a name seen later comes from the page itself.
    void Choose(qint64 AFiyatTip, double APrice) {
        page->edtStokFiyatTipID->setText(AFiyatTip ? QString::number(AFiyatTip) : QString());
        page->edtStokFiyat->SetValue(APrice);
    }
    int PriceRows() { return Count("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT"); }
    void SetSetting(const char *AName, const char *AValue) {
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }

    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TStokKartCardStub> card;
    TStokFiyatPage *page = nullptr;
    qint64 tl = 0, usd = 0, satis = 0, stok = 0;
};

TEST_P(StokFiyatPage, AStockWithoutPricesHasTlReadyAndAChosenCurrencyStays) {
    EXPECT_EQ(page->edtDovizID->text(), QString::number(tl));
    EXPECT_EQ(page->edtDovizAdi->text(), QStringLiteral("TÜRK LİRASI"));
    page->edtDovizID->setText(QString::number(usd));
    page->edtDovizAdi->setText(QStringLiteral("ABD DOLARI"));
    Choose(satis, 3);
    // New empties the price type and the price but leaves the currency, so several prices in USD
    // can be entered without choosing it again.
    page->New();
    EXPECT_TRUE(page->edtStokFiyatTipID->text().isEmpty());
    EXPECT_DOUBLE_EQ(page->edtStokFiyat->Value(), 0);
    EXPECT_EQ(page->edtDovizID->text(), QString::number(usd));
}

// Each refusal shows its own text in the error box and writes nothing.
// The two lists give their IDs to the saved row; a new row empties the price
// type and keeps the currency.
TEST_P(StokFiyatPage, ThePriceTypeAndCurrencyListsGiveTheSavedIDs) {
    QStringList titles;
    // The answer must be in place before OpenLookup, which does not return until the dialog is
    // closed.
    prompt.Scripted().AnswerModal([&](QDialog &AModal) {
        titles << AModal.windowTitle();
        // The global Choose needs the leading colons, because the fixture's own Choose hides it
        // inside the test.
        return ::Choose(AModal, "ID", QString::number(satis));
    });
    page->edtStokFiyatTipi->OpenLookup();
    prompt.Scripted().AnswerModal([&](QDialog &AModal) {
        titles << AModal.windowTitle();
        return ::Choose(AModal, "DOVIZKODU", "USD");
    });
    page->edtDovizAdi->OpenLookup();
    EXPECT_EQ(titles, (QStringList{"Fiyat Tipi Listesi", "Döviz Listesi"}));
    EXPECT_EQ(page->edtStokFiyatTipi->text(), QStringLiteral("SATIŞ"));
    EXPECT_EQ(page->edtDovizAdi->text(), QStringLiteral("ABD DOLARI"));
    page->edtStokFiyat->SetValue(5);
    ASSERT_TRUE(page->Save());
    // The row is read straight from the table, so the check covers the stored IDs and not just
    // what the page displays.
    TQuery q(conn.get());
    q.SetSQL("SELECT FIYATTIPID, DOVIZID FROM TBL_STOK_FIYAT WHERE STOKID = ?");
    q.AddValue(stok);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("FIYATTIPID").AsInteger(), satis);
    EXPECT_EQ(q.FieldByName("DOVIZID").AsInteger(), usd);
    page->New();
    EXPECT_TRUE(page->edtStokFiyatTipID->text().isEmpty());
    EXPECT_TRUE(page->edtStokFiyatTipi->text().isEmpty());
    EXPECT_EQ(page->edtDovizID->text(), QString::number(usd));
}

TEST_P(StokFiyatPage, RefusalsComeInOrderAndWriteNothing) {
    struct TCase {
        const char *Name;
        std::function<void()> Arrange;
        QString Message;
    };
    const std::vector<TCase> cases{
        {"no price type", [&] { Choose(0, 5); }, QStringLiteral("Fiyat Tipi Boş Geçilemez.!")},
        {"blank price type",
         [&] {
             // Both the type and the price are wrong here. The expected message is the one for the
             // type, which fixes the order of the checks, and a text of blanks counts as empty.
             Choose(0, -1);
             page->edtStokFiyatTipID->setText(QStringLiteral("  "));
         },
         QStringLiteral("Fiyat Tipi Boş Geçilemez.!")},
        {"negative price", [&] { Choose(satis, -0.0001); },
         QStringLiteral("Stok Fiyatı Sıfırdan Küçük Olamaz.!")},
    };
    for (const TCase &c : cases) {
        // Calls of the previous case are dropped, so the count of exactly one error box belongs to
        // this case alone.
        prompt.Scripted().ClearCalls();
        page->New();
        c.Arrange();
        EXPECT_FALSE(page->Save()) << c.Name;
        ASSERT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u) << c.Name;
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message) << c.Name;
        EXPECT_EQ(PriceRows(), 0) << c.Name;
    }
    // The card is told about a save only when one took place, and none of the refused ones may
    // reach it.
    EXPECT_EQ(card->fAfterPageSaveCalls, 0);
    // A price of 0 is allowed.
    page->New();
    Choose(satis, 0);
    EXPECT_TRUE(page->Save()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(PriceRows(), 1);
}

TEST_P(StokFiyatPage, APriceChangeIsInThePriceLogAndTheGridShowsBothDates) {
    Choose(satis, 10);
    ASSERT_TRUE(page->Save()) << prompt.Scripted().LastMessage().toStdString();
    // One successful save runs the card's SaveProlog once before the row is written off as done
    // and AfterPageSave once.
    EXPECT_EQ(card->fPrologCalls, 1);
    EXPECT_EQ(card->fAfterPageSaveCalls, 1);
    ASSERT_TRUE(page->HasRow());
    const QString rowId = page->RowIDEdit()->text();
    // Choose filled in the ID only, so this name shows that the page loaded the saved row again.
    EXPECT_EQ(page->edtStokFiyatTipi->text(), QStringLiteral("SATIŞ"));
    EXPECT_EQ(page->edtDovizID->text(), QString::number(tl)) << "the default currency is stored";

    page->edtStokFiyat->SetValue(12.5);
    ASSERT_TRUE(page->Save()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(page->RowIDEdit()->text(), rowId) << "the row was updated, not added";
    EXPECT_EQ(PriceRows(), 1);
    auto log = Open("SP_STOK_FIYAT_LOG_LIST;1", {{"@STOKID", stok}, {"@FIYATTIPID", satis}});
    // The first save is logged as well as the change. The newest entry comes first, so the record
    // read here is the step from 10 to 12.5.
    ASSERT_EQ(log->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(log->FieldByName("ESKIFIYAT").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(log->FieldByName("YENIFIYAT").AsFloat(), 12.5);

    TListGrid *grid = page->Grid();
    for (const char *field : {"CHANGEDATE", "CREATEDATE", "ACIKLAMA", "FIYAT", "BELGEKODU"})
        EXPECT_TRUE(grid->IsColumnVisible(field)) << field;
    // The IDs and ISINSERT are part of the list but are not meant for the user, so their columns
    // stay hidden.
    for (const char *field : {"ID", "FIYATTIPID", "DOVIZID", "ISINSERT", "CREATEUSERID"})
        EXPECT_FALSE(grid->IsColumnVisible(field)) << field;
    EXPECT_EQ(
        grid->Model()->headerData(grid->ColumnOfField("CHANGEDATE"), Qt::Horizontal).toString(),
        QStringLiteral("Değ.Tarihi"));
}

TEST_P(StokFiyatPage, ARelatedStockIsAWarningAndTheSaveGoesOn) {
    const qint64 main = NewStok("ANA");
    // The page's stock is the related one and ANA the main one, so the warning concerns a stock
    // that is used by another.
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", main}, {"@ILISKILISTOKID", stok}, {"@MIKTAR", 1.0}, {"@FIYAT", 1.0}});
    const QString warning = QStringLiteral("Bu Ürün Başka Stoklar İle İlişkili.!");
    Choose(satis, 4);
    ASSERT_TRUE(page->Save());
    EXPECT_FALSE(prompt.Scripted().Contains(warning)) << "the check is off by default";
    // The setting is added while the page is open, and the next Save already follows it.
    SetSetting("FIYDEGILISKIKONTROL", "1");
    page->edtStokFiyat->SetValue(5);
    ASSERT_TRUE(page->Save()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_TRUE(prompt.Scripted().Contains(warning));
    // The warning must not come as an error box, and it does not stop the save.
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 0u);
    EXPECT_DOUBLE_EQ(page->edtStokFiyat->Value(), 5);
}

TEST_P(StokFiyatPage, ThePriceHistoryNeedsAStockAndAPriceType) {
    struct TCase {
        qint64 Stok;
        qint64 FiyatTip;
        QString Message;
    };
    bool listShown = false;
    // Returning 0 rejects the dialog. This answer stays in force for later dialogs and refers to a
    // local variable, so it is taken away at the end of the test.
    prompt.Scripted().AnswerEveryModal([&](QDialog &) {
        listShown = true;
        return 0;
    });
    // Each case lacks just one of the two choices, so the message shows which check refused.
    // SetStok turns the stock ID 0 into an empty text.
    for (const TCase &c : {TCase{0, satis, QStringLiteral("Stok Seçimi Yapılmamış.!")},
                           TCase{stok, 0, QStringLiteral("Fiyat Seçimi Yapılmamış.!")}}) {
        card->SetStok(c.Stok, "F1", "Ad F1");
        Choose(c.FiyatTip, 1);
        page->btnFiyatLogClick();
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
    }
    EXPECT_FALSE(listShown);
    card->SetStok(stok, "F1", "Ad F1");
    Choose(satis, 1);
    page->btnFiyatLogClick();
    EXPECT_TRUE(listShown);
    prompt.Scripted().AnswerEveryModal({});
}

// A history row with a document opens it in its form (the insert price list
// or the price-change sheet, by ISINSERT); a row without a code opens nothing.
TEST_P(StokFiyatPage, AHistoryRowOpensTheDocumentThatSetThePrice) {
    // Opened becomes null by itself when the form is deleted, so a null pointer means that no such
    // form is open.
    struct TForm {
        const char *Name;
        QPointer<QWidget> Opened;
    };
    std::vector<TForm> forms{{"frmSatinalmaInsertTanim", {}}, {"frmFiyatDegisiklikFoyu", {}}};
    // The factories keep references to the elements of forms, so the vector must not grow while
    // they are registered, and they are removed before it goes out of scope.
    for (TForm &f : forms)
        FormRegistry().RegisterFormFactory(f.Name, [&f](QWidget *AParent) {
            auto *form = new QWidget(AParent);
            form->setObjectName(QString::fromLatin1(f.Name));
            // The document's ID is expected in a child of this name, where the check further down
            // looks it up.
            auto *id = new QLineEdit(form);
            id->setObjectName(QStringLiteral("edtID"));
            f.Opened = form;
            return form;
        });
    auto setPrice = [&](double APrice, const QString &ABelgeKodu, qint64 ABelgeID, bool AIsInsert) {
        TStokFiyatChange change;
        change.StokID = stok;
        change.FiyatTipID = satis;
        change.Fiyat = DecimalOf(APrice);
        // A document ID of 0 is passed as a null value, meaning that the price was set without a
        // document.
        change.BelgeID = ABelgeID ? QVariant(ABelgeID) : QVariant();
        change.BelgeKodu = ABelgeKodu;
        change.IsInsert = AIsInsert;
        SetStokFiyat(*conn, change);
    };
    struct TCase {
        QString BelgeKodu;
        qint64 BelgeID;
        bool IsInsert;
        int Form; // -1: none opens
    };
    double price = 1;
    // The Form index says which entry of forms must open. -1 matches neither index, so in the last
    // case both have to stay closed.
    for (const TCase &c : {TCase{"INS-1", 501, true, 0}, TCase{"FDF-1", 502, false, 1},
                           TCase{QString(), 0, false, -1}}) {
        // A form left from the previous pass would count as opened in this one. Deleting a null
        // pointer does nothing, so forms that never opened need no test.
        for (TForm &f : forms)
            delete f.Opened.data();
        // The passes set the prices 2, 3 and 4, so each one differs from the price before it and
        // its change is the newest in the history.
        price += 1;
        setPrice(price, c.BelgeKodu, c.BelgeID, c.IsInsert);
        prompt.Scripted().AnswerEveryModal([](QDialog &AModal) {
            // The cast holds because the history button opens a list form, the one dialog this
            // answer is in place for.
            auto &AList = static_cast<TfrmlstMain &>(AModal);
            AList.EnsureCreated();
            AList.grdList->FocusRow(0, true); // the newest change
            AList.Confirm();
            // Confirm has set the dialog's result, and handing it on lets the page see the row as
            // chosen.
            return AList.result();
        });
        Choose(satis, price);
        page->btnFiyatLogClick();
        prompt.Scripted().AnswerEveryModal({});
        for (int i = 0; i < int(forms.size()); ++i) {
            QWidget *opened = forms[size_t(i)].Opened.data();
            // This checks both directions: the expected form must be open and the other one must
            // not be.
            EXPECT_EQ(opened != nullptr, i == c.Form) << forms[size_t(i)].Name;
            if (opened && i == c.Form)
                EXPECT_EQ(opened->findChild<QLineEdit *>("edtID")->text(),
                          QString::number(c.BelgeID));
        }
    }
    for (TForm &f : forms) {
        delete f.Opened.data();
        FormRegistry().RemoveFormFactory(f.Name);
    }
}

STOK_KART_BACKENDS(StokFiyatPage);
} // namespace
