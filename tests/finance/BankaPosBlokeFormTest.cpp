// The POS blocked-amount release form: the listing's checks in their order,
// a listing replacing the lines, the bank kept on a saved voucher, the
// save's checks, a total that always follows the lines, rows deleted before
// and after a save, and the delete giving the movements back.
#include "core/catalogue/ActionCatalogue.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "finance/money/BankaPosBlokeKayit.h"
#include "tests/finance/ParaRaporFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPointer>

namespace {
using F = TfrmBankaPosBlokeKayit;

// Holds a form over two card collections of banka1, 250 and 100, so each test starts with 350
// blocked. The tests drive the form through its edits, buttons and menu, take its messages with
// Said, and compare what Shown reads from the grid with what StoredLines and Kalan read from the
// database.
class BankaPosBlokeForm : public ParaRaporDb {
protected:
    // The order matters: the base gives the connection and the bank, and the user, the rights and
    // the action have to stand before the form is created and activated.
    void SetUp() override {
        ParaRaporDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        EnsureUser(*conn, 1);
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmBankaPosBlokeKayit"}}));
        GrantEveryRight(*conn, 1, formId);
        OnlyAction(QStringLiteral("frmBankaPosBlokeKayit"), formId, &owner);
        // Two different days let a date range pick both collections, one of them or neither.
        pos1 = KartTahsilat(banka1, {2026, 4, 3}, "250");
        pos2 = KartTahsilat(banka1, {2026, 4, 5}, "100");
        form = new F(nullptr, conn.get());
        form->FormActivate();
    }
    // The form goes first, while the user, the actions and the connection still exist. The answer
    // is prepared for a question the form may ask as it closes, and unexpected prompts are checked
    // after that, so those raised by closing count too.
    void TearDown() override {
        if (form) {
            prompt.Scripted().AnswerQuestion(true);
            delete form.data();
        }
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        ActionList().Assign({});
        CurrentUser.reset();
        ParaRaporDb::TearDown();
    }
    // The bank chosen from its list as the button opens it.
    void ChooseBank(const char *AKodu) {
        // The answer is prepared before the list opens, because OpenLookup does not return until
        // the modal dialog has been answered.
        prompt.Scripted().AnswerModal([AKodu](QDialog &ADialog) {
            return Choose(ADialog, QStringLiteral("BANKAKODU"), QLatin1String(AKodu));
        });
        form->edtBankaKodu->OpenLookup();
    }
    void April() {
        form->edtBaslangicTarihi->SetDate({2026, 4, 1});
        form->edtBitisTarihi->SetDate({2026, 4, 30});
    }
    // The rows shown: code and amount of each.
    QStringList Shown() const {
        // Row 0 is the heading. Hidden rows and rows without a bank movement ID are left out, so
        // an empty entry row does not count as a line.
        QStringList out;
        for (int r = 1; r < form->grdMain->RowCount(); ++r)
            if (!form->grdMain->IsRowHidden(r) &&
                !form->grdMain->Cells(F::colBankaHareketID, r).isEmpty())
                out << form->grdMain->Cells(F::colBelgeKodu, r) + QLatin1Char(' ') +
                           form->grdMain->Cells(F::colTutar, r);
        return out;
    }
    // Reading also empties the record, so each call returns what was said since the previous one.
    // Comparing the whole list also catches a second message that should not be there.
    QStringList Said() {
        const QStringList m = prompt.Scripted().Messages();
        prompt.Scripted().ClearCalls();
        return m;
    }
    // Asks the database for what is still blocked, independent of the amount the form shows.
    QString Kalan(qint64 ABanka) {
        return Open(QStringLiteral("SP_BANKA_POS_BLOKE_HESAP;1"), {{"@BANKAID", ABanka}})
            ->FieldByName(QStringLiteral("KALANBLOKETUTAR"))
            .AsDecimal()
            .ToString();
    }
    QStringList StoredLines() {
        // No voucher is named in the query; that is enough while a test stores one voucher at
        // most.
        return Column(
            QStringLiteral("SELECT BANKAHAREKETID FROM TBL_BANKA_POS_BLOKE_DETAY ORDER BY "
                           "BANKAHAREKETID"));
    }

    TPromptScope prompt;
    TdmdPrj module;
    QObject owner;
    // A QPointer becomes null when the form is destroyed, so the tear-down does not delete it
    // twice.
    QPointer<F> form;
    int formId = 0;
    qint64 pos1 = 0, pos2 = 0;
};

TEST_P(BankaPosBlokeForm, TheListingsChecksComeInOrderAndAListingReplacesTheLines) {
    form->btnHareketListClick();
    EXPECT_EQ(Said(), QStringList{"Banka Bilgisi Girilmemiş.!"});
    ChooseBank("B1");
    EXPECT_EQ(form->edtBankaAdi->text(), "B1 BANKASI");
    EXPECT_EQ(form->edtPosBlokeTutar->Decimal().ToString(), "350");
    form->edtBaslangicTarihi->SetDate({2026, 4, 10});
    form->edtBitisTarihi->SetDate({2026, 4, 9});
    form->btnHareketListClick();
    EXPECT_EQ(Said(), QStringList{"Başlangıç Tarihi Bitiş Tarihinden Büyük Olamaz.!"});
    // 10 to 30 April is a valid range, but the collections are of the 3rd and the 5th, so the
    // search runs and finds nothing.
    form->edtBitisTarihi->SetDate({2026, 4, 30});
    form->btnHareketListClick();
    EXPECT_EQ(Said(), QStringList{"Belirtilen Tarih Aralığında, Banka Pos Hareketi Bulunamadı.!"});
    April();
    form->btnHareketListClick();
    EXPECT_TRUE(Said().isEmpty());
    ASSERT_EQ(Shown().size(), 2);
    EXPECT_EQ(form->grdMain->Cells(F::colBelgeTarihi, 1), "03.04.2026");
    EXPECT_EQ(form->grdMain->Cells(F::colHareketTipi, 1), "Kredi Kartı Tahsilat");
    EXPECT_EQ(form->grdMain->Cells(F::colMasrafMerkezi, 1), "GENEL");
    EXPECT_EQ(form->grdMain->Cells(F::colTutar, 1), "250,00");
    EXPECT_EQ(form->edtToplamTutar->Decimal().ToString(), "350");
    // Equal dates are one day; the listing replaces what was listed.
    form->edtBaslangicTarihi->SetDate({2026, 4, 5});
    form->edtBitisTarihi->SetDate({2026, 4, 5});
    form->btnHareketListClick();
    EXPECT_EQ(Shown().size(), 1);
    // 100 and not 450: the total starts again with the new listing instead of adding to the 350
    // before it.
    EXPECT_EQ(form->edtToplamTutar->Decimal().ToString(), "100");
    // Another bank empties the lines even when its list is cancelled.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    form->edtBankaKodu->OpenLookup();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(form->edtToplamTutar->Decimal().ToString(), "0");
}

TEST_P(BankaPosBlokeForm, TheSaveChecksInOrderAndStoresTheTotalOfTheLines) {
    // The dates are set beforehand, so the listing in the last step finds both collections.
    April();
    struct TStep {
        const char *Refusal;
        std::function<void()> Then;
    };
    // Each step pairs the refusal expected now with the entry that lets the next save get one
    // check further; the order of the steps is therefore the order of the checks.
    const std::vector<TStep> steps{
        {"Banka Seçimi Yapılmamış.!", [&] { ChooseBank("B1"); }},
        {"Masraf Merkezi Seçimi Yapılmamış.!",
         [&] {
             form->edtMasrafID->setText(QString::number(masraf));
             form->edtMasrafMerkezi->setText(QStringLiteral("GENEL"));
         }},
        {"Belge Kodu Girilmemiş.!", [&] { form->edtBelgeKodu->setText(QStringLiteral("PB1")); }},
        {"Banka Pos Hareketi Listelenmemiş", [&] { form->btnHareketListClick(); }},
    };
    for (const TStep &s : steps) {
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(Said(), QStringList{QString::fromUtf8(s.Refusal)});
        s.Then();
    }
    // The total shown cannot be typed, and a stale one is worked out again.
    EXPECT_TRUE(form->edtToplamTutar->isReadOnly());
    // Read-only stops the keyboard but not the code, so a wrong total can be planted here to prove
    // that the save stores the sum of the lines, 350.
    form->edtToplamTutar->SetDecimal(D("999"));
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Column(QStringLiteral("SELECT TOPLAMTUTAR FROM TBL_BANKA_POS_BLOKE_MAIN")).size(), 1);
    // Normalised drops trailing zeros, so the text compares equal whatever scale the database
    // returns.
    EXPECT_EQ(TDecimal::Parse(Column(QStringLiteral("SELECT TOPLAMTUTAR FROM "
                                                    "TBL_BANKA_POS_BLOKE_MAIN"))
                                  .front())
                  ->Normalised()
                  .ToString(),
              "350");
    EXPECT_EQ(StoredLines(), QStringList({QString::number(pos1), QString::number(pos2)}));
    // Both movements are released: 350 - 250 - 100 = 0.
    EXPECT_EQ(Kalan(banka1), "0");
    EXPECT_FALSE(form->edtID->text().isEmpty());
    EXPECT_EQ(form->edtPosBlokeTutar->Decimal().ToString(), "0");
    ExpectBalancesKept();
}

TEST_P(BankaPosBlokeForm, ASavedVoucherKeepsItsBankAndItsLinesCanOnlyBeDeleted) {
    ChooseBank("B1");
    form->edtMasrafID->setText(QString::number(masraf));
    form->edtMasrafMerkezi->setText(QStringLiteral("GENEL"));
    form->edtBelgeKodu->setText(QStringLiteral("PB1"));
    April();
    form->btnHareketListClick();
    // A row deleted before the first save never reaches the database.
    form->iActiveRow = 1;
    // The menu action works on the row in iActiveRow, which has to be set first. Row 1 is the
    // collection of 250, so 100 remains.
    form->mnuSatirSil->trigger();
    EXPECT_EQ(form->edtToplamTutar->Decimal().ToString(), "100");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(StoredLines(), QStringList{QString::number(pos2)});
    // The 250 taken out before the save stays blocked; the saved 100 is released.
    EXPECT_EQ(Kalan(banka1), "250");
    // Drops whatever the save said, so the next comparison sees the listing's refusal alone.
    Said();

    form->btnHareketListClick();
    EXPECT_EQ(
        Said(),
        QStringList{"Kayıtlı Belgeler Üzerinde Pos Banka Hareketlerini Listeleme Yapamazsınız.!"});
    // No modal answer is prepared, so a list that opened here would find none waiting.
    form->edtBankaKodu->OpenLookup(); // no list opens
    EXPECT_EQ(Said(), QStringList{"Kayıtlı Belgeler Üzerinde Banka Bilgisi Değiştirilemez.!"});
    EXPECT_EQ(Shown().size(), 1);

    // Every line deleted: the voucher cannot be saved so.
    form->iActiveRow = 1;
    form->mnuSatirSil->trigger();
    EXPECT_EQ(form->edtToplamTutar->Decimal().ToString(), "0");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(Said(), QStringList{"Banka Pos Hareketi Listelenmemiş"});
    // Deleting the row changed the grid alone; with the save refused, the stored line is still
    // there.
    EXPECT_EQ(StoredLines(), QStringList{QString::number(pos2)});

    // The delete gives the movement back to the blocked amount.
    prompt.Scripted().AnswerQuestion(true);
    // The yes to the delete question has to be prepared before the click, which asks it at once.
    form->btnDeleteClick();
    EXPECT_TRUE(StoredLines().isEmpty());
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_POS_BLOKE_MAIN")), 0);
    // 250 still blocked and 100 given back make 350 again.
    EXPECT_EQ(Kalan(banka1), "350");
    ExpectBalancesKept();
}
} // namespace

CARI_MAIN_BACKENDS(BankaPosBlokeForm);
