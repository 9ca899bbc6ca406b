/*
 * Drives the quick stock card as a user would and checks what reaches the database. Values are put
 * into the form's edits, its save, delete and key handlers are called directly, and the rows,
 * prices and change log are read back with SQL. The tests change settings, rights and the action
 * list before they make the card with NewCard. Answers to questions and modal lists are queued
 * before the handler that needs them, and the scripted prompt keeps its recorded calls until they
 * are cleared.
 */
#include "stock/card/HizliStokKart.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/platform/Network.h"
#include "core/record/OtomatikKod.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/StockForms.h"
#include "stock/card/StokTanimWeb.h"
#include "stock/lookups/StokLists.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokCardFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace {
// A web service that answers every barcode with the same text and counts the calls.
class TFixedWeb : public IStokWebInfo {
public:
    explicit TFixedWeb(QString AReply) : Reply(std::move(AReply)) {}
    // Ignores both arguments and counts the call even when the card can make no use of the reply,
    // so a test can tell "not asked" from "asked in vain".
    QString GetWebStok(const QString &, const QString &) override {
        ++Calls;
        return Reply;
    }
    // A test may change this between two codes. The service is registered by pointer, so the
    // card's next question gets the new text.
    QString Reply;
    int Calls = 0;
};

using THolderCard = THolder<TfrmHizliStokTanim>;

// The quick card on a database with the code tables a stock needs and the
// valid purchase and sales price types; the stock card's action gives every right.
class HizliStokKart : public StokCardFixture {
protected:
    // The fixture is set up for the stock card's form, because the quick card takes its rights
    // from there.
    const char *FormName() const override { return "frmStokTanim"; }
    void SetUp() override {
        StokCardFixture::SetUp();
        // A fatal failure in the base SetUp merely returns from that function. Without this check
        // the inserts below would run on a database that is not ready.
        if (HasFatalFailure())
            return;
        // The id is kept because AlisFiyat needs it to pick the purchase price out of a stock's
        // prices. The sales type has to exist as well, but nothing here refers to its id.
        alisTipi = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                            {{"@ACIKLAMA", "ALIS"}, {"@ALISSATIS", "A"}, {"@GECERLIFIYAT", "E"}});
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                 {{"@ACIKLAMA", "SATIS"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    }
    void SetSetting(const char *AName, const QString &AValue) {
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }
    // Inserts a stock through the procedure without using the card, and returns its id. No change
    // log row comes from this, so LogRows afterwards shows just what the card did. ATartili takes
    // the stored letter, "H" or "E", not the text of the combo box.
    qint64 NewStok(const QString &AKod, const QString &ATartili = "H") {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_MAIN_INSERT;1");
        sp.Parameters.Refresh();
        const std::vector<std::pair<const char *, QVariant>> values{{"@STOKKODU", AKod},
                                                                    {"@STOKADI", "Ad " + AKod},
                                                                    {"@KISAADI", AKod},
                                                                    {"@TOPTANKDVID", kdv8},
                                                                    {"@PERAKENDEKDVID", kdv18},
                                                                    {"@DEPTNO", 3},
                                                                    {"@BIRIMID", adet},
                                                                    {"@GRUPID", grup},
                                                                    {"@TARTILI", ATartili},
                                                                    {"@FIYAT", 4.0},
                                                                    {"@PLUNO", 77},
                                                                    {"@ACIKLAMA", "kalır"}};
        for (const auto &[name, value] : values)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    // The query must name its count N, and the binds fill the question marks in their order.
    qint64 Count(const QString &ASql, const std::vector<QVariant> &ABinds = {}) {
        TQuery q(conn.get());
        q.SetSQL(ASql);
        for (const QVariant &b : ABinds)
            q.AddValue(b);
        q.Open();
        return q.FieldByName("N").AsLargeInt();
    }
    // Returns -1 when the stock has no purchase price row, so a missing price cannot be mistaken
    // for a price of zero.
    double AlisFiyat(qint64 AStokID) {
        TQuery q(conn.get());
        q.SetSQL("SELECT FIYAT FROM TBL_STOK_FIYAT WHERE STOKID = ? AND FIYATTIPID = ?");
        q.AddValue(AStokID);
        q.AddValue(alisTipi);
        q.Open();
        return q.Eof() ? -1 : q.FieldByName("FIYAT").AsFloat();
    }
    // Writes the form's log in ID order as type:old>new, with a space between rows. A new stock
    // followed by a change of code gives "I:8690010>8690010 U:8690010>8690011"; a deletion has
    // nothing after the ">".
    QString LogRows() {
        TQuery q(conn.get());
        q.SetSQL("SELECT ISLEMTIPI, ONCEKIKOD, YENIKOD FROM TBL_LOG WHERE FORMID = ? ORDER BY ID");
        q.AddValue(formId);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName("ISLEMTIPI").AsString() + ":" +
                        q.FieldByName("ONCEKIKOD").AsString() + ">" +
                        q.FieldByName("YENIKOD").AsString();
        return rows.join(' ');
    }
    // FormShow is called by hand because the tests never show the card on screen, and it has to
    // run before the card is used. The card has no parent, so the caller must own it; the tests
    // wrap it in THolderCard.
    TfrmHizliStokTanim *NewCard(const QString &AID = {}, bool AFiyat = false, bool ANew = false) {
        auto *card = new TfrmHizliStokTanim(AID, AFiyat, ANew, nullptr, conn.get());
        card->FormShow();
        return card;
    }
    // A new stock on the card that passes every check.
    void FillValid(TfrmHizliStokTanim &ACard, const QString &AKod) { FillCommon(ACard, AKod); }
    // Collects the texts of error boxes in the order they came up. Other kinds of message are left
    // out, so the tests read those through LastMessage.
    QStringList Errors() {
        QStringList texts;
        for (const TPromptCall &c : prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox))
            texts << c.text;
        return texts;
    }

    qint64 alisTipi = 0;
};

// ---------------------------------------------------------------------------

TEST_P(HizliStokKart, TheSaveRefusesInvalidInputInOrderAndWritesNothing) {
    using F = TfrmHizliStokTanim;
    // Every change spoils a card that would otherwise pass. The second case spoils two fields at
    // once and expects the message about the code, which fixes the order of the checks. Text made
    // of blanks counts as empty.
    const struct {
        const char *Name;
        std::function<void(F &)> Change;
        const char *Message;
    } cases[] = {
        {"no code", [](F &c) { c.edtStokKodu->setText("  "); }, "Stok Kodu Boş Geçilemez.!"},
        {"no code before no name",
         [](F &c) {
             c.edtStokKodu->clear();
             c.edtStokAdi->clear();
         },
         "Stok Kodu Boş Geçilemez.!"},
        {"no name", [](F &c) { c.edtStokAdi->setText(" "); }, "Stok Adı Boş Geçilemez.!"},
        {"no group", [](F &c) { c.edtGrupID->clear(); }, "Grup Boş Geçilemez.!"},
        {"negative price", [](F &c) { c.edtFiyat->SetValue(-0.5); },
         "Fiyat Sıfırdan Küçük Geçilemez.!"},
        {"no purchase VAT", [](F &c) { c.edtToptanKDVID->clear(); }, "Toptan KDV Boş Geçilemez.!"},
        {"no sales VAT", [](F &c) { c.edtPerakendeKDVID->clear(); },
         "Perakende KDV Boş Geçilemez.!"},
        {"no department", [](F &c) { c.edtPosDepartmanID->clear(); }, "Departman Boş Geçilemez.!"},
        {"no unit", [](F &c) { c.edtBirimID->clear(); }, "1. Birim Boş Geçilemez.!"},
    };
    THolderCard card(NewCard());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        prompt.Scripted().ClearCalls();
        // The same card serves all cases, so it is filled again to undo what the previous case
        // spoiled.
        FillValid(*card.Form, "8690001");
        c.Change(*card.Form);
        EXPECT_FALSE(card->btnSaveClick());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(c.Message)});
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN"), 0);
    }
    EXPECT_EQ(LogRows(), QString());
}

// With the scale prefixes 27 and 28, only codes that begin with them may be weighed.
TEST_P(HizliStokKart, TheWeighedFlagNeedsAScalePrefix) {
    SetSetting("TERAZIBARKOD", "27,28");
    // 2700001 begins with 27 and may be weighed; 8600001 begins with neither prefix and is
    // refused. The same kind of code passes with HAYIR, ADET or PARA, so the rule concerns EVET
    // alone. The codes differ because saved stocks stay in the table for the later cases.
    const struct {
        const char *Kod;
        const char *Tartili;
        bool Saved;
    } cases[] = {{"2700001", "EVET", true},
                 {"8600001", "EVET", false},
                 {"8600002", "HAYIR", true},
                 {"8600003", "ADET", true},
                 {"8600004", "PARA", true}};
    THolderCard card(NewCard());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kod);
        prompt.Scripted().ClearCalls();
        FillValid(*card.Form, c.Kod);
        card->cbxTartili->setCurrentText(c.Tartili);
        EXPECT_EQ(card->btnSaveClick(), c.Saved);
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN WHERE STOKKODU = ?",
                        {QString::fromLatin1(c.Kod)}),
                  c.Saved ? 1 : 0);
        // The message is checked for the refused code alone, since a saved one has no refusal to
        // show.
        if (!c.Saved)
            EXPECT_EQ(LastMessage(),
                      "Program Ayarlarında Belirtilen Kilogramlı Terazi Barkodları Haricindeki "
                      "Stok Kodlarının TARTILI bilgisi EVET olamaz.!");
    }
}

// A new stock through the real procedures, read back by a second card; then a
// change of the purchase price alone, which keeps the card's other columns.
TEST_P(HizliStokKart, SaveAndReloadThroughTheProcedures) {
    // The phrase has 13 characters with its blank, so four of them make 52, cut to 50. The result
    // ends in "Elm" and not in a blank, so trimming could not change it, and the Turkish letters
    // test the encoding as well.
    const QString name50 = QString("Kırmızı Elma ").repeated(4).left(50);
    ASSERT_EQ(name50.size(), 50);
    qint64 id = 0;
    {
        // This card is gone at the end of the block, so the one made after it has to get its
        // values from the database.
        THolderCard card(NewCard());
        FillValid(*card.Form, "8690010");
        card->edtStokAdi->setText(name50);
        card->edtFiyat->SetValue(4);
        card->edtAlisFiyat->SetValue(3);
        card->cbxTartili->setCurrentText("ADET");
        ASSERT_TRUE(card->btnSaveClick()) << Errors().join('\n').toStdString();
        id = card->SavedID();
        ASSERT_GT(id, 0);
        EXPECT_EQ(card->edtID->text(), QString::number(id));
        EXPECT_EQ(Alerts(), 1);
    }
    // ADET is stored as "A", and the short name is the first 20 characters of the name, here
    // "Kırmızı Elma Kırmızı". The department is 3 and the number of instalments 0.
    EXPECT_EQ(Row("TBL_STOK_MAIN", id,
                  {"STOKKODU", "KISAADI", "TARTILI", "CALISMASEKLI", "GRUPID", "BIRIMID", "DEPTNO",
                   "TAKSITSAYISI"}),
              QString("8690010|%1|A|T|%2|%3|3|0").arg(name50.left(20)).arg(grup).arg(adet));
    EXPECT_DOUBLE_EQ(AlisFiyat(id), 3);

    THolderCard card(NewCard(QString::number(id)));
    EXPECT_EQ(card->edtStokKodu->text(), "8690010");
    EXPECT_EQ(card->edtStokAdi->text(), name50);
    EXPECT_DOUBLE_EQ(card->edtFiyat->Value(), 4);
    EXPECT_DOUBLE_EQ(card->edtAlisFiyat->Value(), 3);
    EXPECT_EQ(card->cbxTartili->currentText(), "ADET");
    EXPECT_EQ(card->edtGrupAdi->text(), "MEYVE");
    // The margin is reckoned on the purchase price: (4 - 3) / 3 is 33.33 percent, shown with a
    // decimal comma.
    EXPECT_EQ(card->lblKarYuzde->text(), "%33,33");
    EXPECT_EQ(card->LoadedKod(), "8690010");

    // The purchase price and the code change; the stock keeps what the card does not show.
    conn->Exec("UPDATE TBL_STOK_MAIN SET PLUNO = ?, ACIKLAMA = ?, BIRIMCARPAN2 = ? WHERE ID = ?",
               {55, QString("kalır"), 12.0, id})
        .finish();
    // The row was changed behind the card's back, so it must be loaded again. The edit already
    // holds this id, and QLineEdit reports a change only when the text differs, so it is cleared
    // first.
    card->edtID->clear();
    card->edtID->setText(QString::number(id));
    card->edtAlisFiyat->SetValue(2.5);
    card->edtStokKodu->setText("8690011");
    ASSERT_TRUE(card->btnSaveClick()) << Errors().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(AlisFiyat(id), 2.5);
    // Still one price row: the save changed the purchase price in place and did not add a second
    // one.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT WHERE STOKID = ?", {id}), 1);
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"STOKKODU", "PLUNO", "ACIKLAMA", "BIRIMCARPAN2"}),
              "8690011|55|kalır|12");
    // The update row carries the code as it was loaded and the code as it was saved, so the card
    // must remember the loaded one while the user edits.
    EXPECT_EQ(LogRows(), "I:8690010>8690010 U:8690010>8690011");
    // With the new purchase price the margin is (4 - 2.5) / 2.5, which is 60 percent, and whole
    // numbers are shown without decimals.
    EXPECT_EQ(card->lblKarYuzde->text(), "%60");
}

// Each lookup opens its list from its list button and from its own button,
// and the row chosen there is what the save stores.
TEST_P(HizliStokKart, ALookupsChosenRowIsSaved) {
    // A second unit is needed because FillValid already puts ADET on the card; choosing ADET again
    // would prove nothing.
    const qint64 koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLI"}});
    struct TCase {
        const char *Name;
        std::function<void(TfrmHizliStokTanim &)> Open;
        std::function<QLineEdit *(TfrmHizliStokTanim &)> Shown;
        const char *Column;
        qint64 Chosen;
        const char *Text;
    };
    const TCase cases[] = {
        {"the unit's list button", [](TfrmHizliStokTanim &c) { c.btnBirimList->click(); },
         [](TfrmHizliStokTanim &c) -> QLineEdit * { return c.edtBirim; }, "BIRIMID", koli, "KOLI"},
        {"the purchase VAT's own button",
         [](TfrmHizliStokTanim &c) { c.edtToptanKDV->OpenLookup(); },
         [](TfrmHizliStokTanim &c) -> QLineEdit * { return c.edtToptanKDV; }, "TOPTANKDVID", kdv18,
         "18"},
    };
    int n = 0;
    for (const TCase &c : cases) {
        THolderCard card(NewCard());
        // The counter gives each saved stock its own code: 8690020 for the first case and 8690021
        // for the second.
        FillValid(*card.Form, QString("869002%1").arg(n++));
        // Queued before Open, because the list runs as a modal dialog inside that call and is
        // answered there.
        prompt.Scripted().AnswerModal(
            [&](QDialog &AList) { return Choose(AList, "ID", QString::number(c.Chosen)); });
        c.Open(*card.Form);
        EXPECT_EQ(c.Shown(*card.Form)->text(), c.Text) << c.Name;
        ASSERT_TRUE(card->btnSaveClick()) << c.Name << Errors().join('\n').toStdString();
        EXPECT_EQ(Row("TBL_STOK_MAIN", card->SavedID(), {c.Column}), QString::number(c.Chosen))
            << c.Name;
    }
}

// "Yeni Kayıt" from the stock list: the focused item's shared fields stay.
TEST_P(HizliStokKart, ANewRecordTakesOverTheFocusedItemsSharedFields) {
    const qint64 id = NewStok("2700050", "E");
    // An id together with the last flag uses the stock as a pattern: its shared fields are copied,
    // but the ID edit stays empty, so a save would make a new stock.
    THolderCard card(NewCard(QString::number(id), false, true));
    EXPECT_TRUE(card->edtID->text().isEmpty());
    EXPECT_TRUE(card->edtStokKodu->text().isEmpty());
    EXPECT_TRUE(card->edtStokAdi->text().isEmpty());
    // The price belongs to the item and is not taken over, and without a price there is no margin
    // to show either.
    EXPECT_TRUE(card->edtFiyat->IsEmpty());
    EXPECT_TRUE(card->lblKarYuzde->text().isEmpty());
    EXPECT_EQ(card->edtGrupID->text(), QString::number(grup));
    EXPECT_EQ(card->edtToptanKDVID->text(), QString::number(kdv8));
    EXPECT_EQ(card->edtPerakendeKDVID->text(), QString::number(kdv18));
    EXPECT_EQ(card->edtPosDepartmanID->text(), "3");
    EXPECT_EQ(card->edtBirimID->text(), QString::number(adet));
    // The stored letter "E" comes back as the text EVET.
    EXPECT_EQ(card->cbxTartili->currentText(), "EVET");
}

// A typed code of a known stock or barcode loads that stock; the web service
// is asked only for an unknown one, and an answer of five parts fills nothing.
TEST_P(HizliStokKart, TypedCodesLoadKnownStocksAndAskTheWebOnlyForUnknownOnes) {
    const qint64 first = NewStok("8690100");
    const qint64 second = NewStok("8690200");
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", second}, {"@BARKOD", "1234567"}});
    // Declared before the card and so destroyed after it; the card must not outlive the service it
    // asks. The parts of an answer are separated by "~", and this one has five.
    TFixedWeb web("Elma~ADET~8~18~001");
    SetStokWebInfo(&web);
    THolderCard card(NewCard(QString::number(first)));
    EXPECT_EQ(card->edtID->text(), QString::number(first));

    // The barcode belongs to the second stock. The card goes to that stock and replaces the typed
    // barcode with the stock's own code.
    TypeCode(*card.Form, "1234567");
    EXPECT_EQ(card->edtID->text(), QString::number(second));
    EXPECT_EQ(card->edtStokKodu->text(), "8690200");
    TypeCode(*card.Form, "8690100");
    EXPECT_EQ(card->edtID->text(), QString::number(first));
    EXPECT_EQ(web.Calls, 0);

    card->btnNewClick();
    // The name is emptied so that the check below can show that the short answer filled nothing
    // in.
    card->edtStokAdi->clear();
    TypeCode(*card.Form, "5550001");
    EXPECT_EQ(web.Calls, 1);
    EXPECT_TRUE(card->edtStokAdi->text().isEmpty());
    // isVisible would be false for any child here because the card is not on screen. isVisibleTo
    // tells whether the widget would show together with the card.
    EXPECT_FALSE(card->ImgOtoBarkod->isVisibleTo(card.Form));

    // Six parts are accepted. The card turns the texts into ids of existing codes: ADET becomes
    // the unit's id, 18 the sales VAT's and MEYVE the group's.
    web.Reply = "Armut~ADET~8~18~001~MEYVE";
    TypeCode(*card.Form, "5550002");
    EXPECT_EQ(card->edtStokAdi->text(), "Armut");
    EXPECT_EQ(card->edtBirimID->text(), QString::number(adet));
    EXPECT_EQ(card->edtGrupID->text(), QString::number(grup));
    EXPECT_EQ(card->edtPerakendeKDVID->text(), QString::number(kdv18));
    EXPECT_TRUE(card->ImgOtoBarkod->isVisibleTo(card.Form));
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

// Price mode: only the sales price and the detail code stay usable, and the
// first save closes the card.
TEST_P(HizliStokKart, PriceModeChangesOnlyThePriceAndClosesAfterTheSave) {
    const qint64 id = NewStok("8690300");
    // The second argument turns on price mode; the stock is still loaded in full, as its ID shows.
    THolderCard card(NewCard(QString::number(id), true, false));
    EXPECT_EQ(card->edtID->text(), QString::number(id));
    for (QWidget *w : std::initializer_list<QWidget *>{
             card->btnNew, card->btnDelete, card->btnSearch, card->btnPrior, card->btnLast,
             card->btnBarkod7, card->btnBarkod13, card->btnGrupList, card->btnBirimList,
             card->edtStokKodu, card->edtStokAdi, card->edtAlisFiyat, card->cbxTartili,
             card->edtToptanKDV, card->edtPerakendeKDV, card->edtPosDepartmani, card->edtBirim,
             card->edtGrupAdi})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget *w : std::initializer_list<QWidget *>{card->edtFiyat, card->edtDetayKod,
                                                       card->btnDetayKodList, card->btnSave})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // F9 does nothing: Last is disabled.
    const QString before = card->windowTitle();
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // The handler is called directly, so the key reaches it without the card having the focus.
    card->FormKeyDown(&f9);
    EXPECT_EQ(card->edtID->text(), QString::number(id));

    card->edtFiyat->SetValue(5.25);
    ASSERT_TRUE(card->btnSaveClick()) << Errors().join('\n').toStdString();
    // Accepted is the result the caller sees when the card closes. In this mode a save ends the
    // dialog and shows no alert, unlike an ordinary save, which counts one.
    EXPECT_EQ(card->result(), int(QDialog::Accepted));
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"FIYAT"}).toDouble(), 5.25);
    EXPECT_EQ(Alerts(), 0);
    EXPECT_EQ(card->windowTitle(), before);
}

// Without the stock card's action no right can be checked: the card warns and
// only shows stocks.
// Enter on a typed detail number that names no detail code empties both
// fields with a warning, and the field keeps the focus; Delete empties it.
TEST_P(HizliStokKart, AnUnknownDetailNumberIsRefusedAndDeleteEmptiesIt) {
    THolderCard card(NewCard(QString(), false, false));
    // The ID is filled beforehand so that the check can tell a cleared field from one that was
    // never set.
    card->edtDetayKodID->setText("5");
    card->edtDetayKod->setText("999");
    // setText resets the edit's modified flag. It is set by hand so that the number looks typed;
    // otherwise Enter might find nothing to check.
    card->edtDetayKod->setModified(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(card->edtDetayKod, &enter);
    EXPECT_TRUE(card->edtDetayKod->text().isEmpty());
    EXPECT_TRUE(card->edtDetayKodID->text().isEmpty());
    EXPECT_EQ(LastMessage(), QStringLiteral("Yazmış Olduğunuz Kod Bulunamadı.!"));

    // Both fields are filled again, since the refusal above emptied them and Delete would have
    // nothing to remove.
    card->edtDetayKod->setText("12");
    card->edtDetayKodID->setText("5");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(card->edtDetayKod, &del);
    EXPECT_TRUE(card->edtDetayKod->text().isEmpty());
    EXPECT_TRUE(card->edtDetayKodID->text().isEmpty());
}

TEST_P(HizliStokKart, WithoutTheStockCardsActionTheCardIsReadOnly) {
    const qint64 id = NewStok("8690400");
    // Emptied before the card is made, because the card looks for the stock card's action there
    // while it opens.
    ActionList().Assign({});
    THolderCard card(NewCard(QString::number(id)));
    EXPECT_EQ(LastMessage(), "FORM BİLGİSİ ALINAMADI");
    // 0 stands for "no form found". Without a form id no right can be read, so adding, saving and
    // deleting are all disabled.
    EXPECT_EQ(card->fFormID, 0);
    EXPECT_FALSE(card->IsUpdate);
    EXPECT_FALSE(card->btnNew->isEnabled());
    EXPECT_FALSE(card->btnSave->isEnabled());
    EXPECT_FALSE(card->btnDelete->isEnabled());
    EXPECT_EQ(card->edtStokKodu->text(), "8690400");
    // Moving between stocks needs no right, so this button stays usable.
    EXPECT_TRUE(card->btnLast->isEnabled());

    // The name is changed first, so that a save through a key would show in the table. Finding the
    // old name afterwards also proves that the row was not deleted.
    card->edtStokAdi->setText("Değişti");
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    card->FormKeyDown(&f3);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    card->FormKeyDown(&f4);
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"STOKADI"}), "Ad 8690400");
}

// Rights of the stock card narrow the card's buttons.
TEST_P(HizliStokKart, TheStockCardsRightsNarrowTheButtons) {
    conn->Exec("UPDATE TBL_USER_PERMISSION SET ISINSERT = ?, ISDELETE = ?, ISUPDATE = ? "
               "WHERE USERID = ? AND FORMID = ?",
               {false, false, false, kUser, formId})
        .finish();
    THolderCard card(NewCard());
    // The form was found this time, so the disabled buttons come from the rights and not from a
    // missing action.
    EXPECT_EQ(card->fFormID, formId);
    EXPECT_FALSE(card->IsUpdate);
    EXPECT_FALSE(card->btnNew->isEnabled());
    EXPECT_FALSE(card->btnSave->isEnabled());
    EXPECT_FALSE(card->btnDelete->isEnabled());
}

TEST_P(HizliStokKart, DeleteAsksAndWritesTheChangeLog) {
    const qint64 first = NewStok("8690500");
    const qint64 second = NewStok("8690600");
    THolderCard card(NewCard(QString::number(second)));
    // Answering No comes first, and the count of 2 shows that both stocks are still there before
    // the real deletion.
    prompt.Scripted().AnswerQuestion(false);
    card->btnDeleteClick();
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN"), 2);
    prompt.Scripted().AnswerQuestion(true);
    card->btnDeleteClick();
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN WHERE ID = ?", {second}), 0);
    // One row stands for two clicks: the refused deletion wrote no log. A deleted stock has no new
    // code, so nothing follows the ">".
    EXPECT_EQ(LogRows(), "D:8690600>");
    // After the deletion the card moves to the stock that is left, so it does not go on showing a
    // deleted one.
    EXPECT_EQ(card->edtID->text(), QString::number(first));

    // A new record has no ID, so there is nothing to delete and the click must end in an error
    // instead of a question.
    card->btnNewClick();
    prompt.Scripted().ClearCalls();
    card->btnDeleteClick();
    EXPECT_EQ(Errors(), QStringList{"Silmek İstediğiniz Kaydı Çağırınız.!"});
}

// Changing a saved stock without the update right needs the authorised user's password.
TEST_P(HizliStokKart, ChangingWithoutTheUpdateRightAsksForThePassword) {
    conn->Exec("UPDATE TBL_USER_PERMISSION SET ISUPDATE = ? WHERE USERID = ? AND FORMID = ?",
               {false, kUser, formId})
        .finish();
    const qint64 id = NewStok("8690700");
    // The refused round runs first, so the stock still has its first name when the check compares
    // it with "Ad 8690700".
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        QStringList asked;
        // Replaces the password prompt for this round and notes which right was asked for. One
        // entry in the list means that a single save asks once.
        TAuthorizedPasswordScope password([&](const QString &ARight) {
            asked << ARight;
            return given;
        });
        prompt.Scripted().ClearCalls();
        THolderCard card(NewCard(QString::number(id)));
        EXPECT_FALSE(card->IsUpdate);
        card->edtStokAdi->setText(given ? "Verildi" : "Verilmedi");
        EXPECT_EQ(card->btnSaveClick(), given);
        EXPECT_EQ(asked, QStringList{"UPDATEYETKI"});
        EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"STOKADI"}), given ? "Verildi" : "Ad 8690700");
        if (!given)
            EXPECT_EQ(LastMessage(), "Belge Düzenleme Yetkiniz Yok.!");
    }
}

// An empty code of a new stock comes from the stock card's code series.
TEST_P(HizliStokKart, AnEmptyCodeIsTakenFromTheCodeSeries) {
    SetSetting("OTOMATIKKOD", "1");
    // The series starts at number 41 with the letters ST and a length of 6, and belongs to this
    // user and the stock card's form.
    conn->Exec("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, UZUNLUK) "
               "VALUES (?, ?, ?, ?, ?)",
               {formId, QString::number(kUser), QString("ST"), QString("41"), 6})
        .finish();
    THolderCard card(NewCard());
    FillValid(*card.Form, QString());
    ASSERT_TRUE(card->btnSaveClick()) << Errors().join('\n').toStdString();
    // The number used is the one the series held before the save, so 41 and not 42.
    const QString expected = CalculateOtomatikKod("ST", 41, 6);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN WHERE STOKKODU = ?", {expected}), 1);
    EXPECT_EQ(card->edtStokKodu->text(), expected);
    // A typed code leaves the series where it is.
    FillValid(*card.Form, "ELLE01");
    ASSERT_TRUE(card->btnSaveClick());
    TQuery q(conn.get());
    q.SetSQL("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?");
    q.AddValue(formId);
    q.Open();
    // Two saves moved the series by one: the first took 41 and left 42, and the typed code ELLE01
    // used no number.
    EXPECT_EQ(OtomatikKodNumber(q.FieldByName("BELGEKODU").AsString()), 42);
}

// With KAYITSONRASIYENIKAYIT the card starts the next item at once, keeping the shared fields.
TEST_P(HizliStokKart, AfterASaveTheNextItemCanStartAtOnce) {
    SetSetting("KAYITSONRASIYENIKAYIT", "1");
    THolderCard card(NewCard());
    FillValid(*card.Form, "8690800");
    ASSERT_TRUE(card->btnSaveClick());
    // SavedID keeps the stored stock's id although the ID edit has been emptied for the next item,
    // so a caller must read it from here and not from the edit.
    EXPECT_GT(card->SavedID(), 0);
    EXPECT_TRUE(card->edtID->text().isEmpty());
    EXPECT_TRUE(card->edtStokKodu->text().isEmpty());
    EXPECT_EQ(card->edtGrupID->text(), QString::number(grup));
    EXPECT_EQ(Alerts(), 0);
}

// A database refusal inside the transaction leaves nothing behind.
TEST_P(HizliStokKart, AFailedWriteRollsEverythingBack) {
    // Takes the code beforehand, so the card's insert meets a duplicate. The input is otherwise
    // valid and passes the card's own checks.
    NewStok("8690900");
    THolderCard card(NewCard());
    FillValid(*card.Form, "8690900");
    // A purchase price is entered so that the save has a second table to write; the price count
    // below shows that nothing of it remained.
    card->edtAlisFiyat->SetValue(2);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(card->btnSaveClick());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith("Stok Kaydedilemedi.!\r\nHata : "))
        << Errors()[0].toStdString();
    // The one stock is the row made at the start of the test, not the card's.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT"), 0);
    EXPECT_EQ(LogRows(), QString());
    EXPECT_FALSE(conn->InTransaction());
}

// The list's popup command opens the card; without it installed nothing opens.
TEST_P(HizliStokKart, InstallPutsTheCardIntoTheStockListsCommands) {
    // The destructor puts back empty commands however the test ends, even when a check stops it
    // early. The commands are shared by the whole program, so a leftover would reach other tests.
    struct TReset {
        ~TReset() { StokListCommands() = TStokListCommands(); }
    } reset;
    // Other tests of this program register every stock form: start clean.
    StokListCommands() = TStokListCommands();
    InstallStockHooks();
    EXPECT_TRUE(bool(StokListCommands().HizliStok));
}

// Repeats each test for the backends that TestBackends returns and puts the backend's name into
// the test name, so a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, HizliStokKart, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
