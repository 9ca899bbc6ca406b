// The account card's frame and page 0: the refusals in their order, the
// new-account defaults, the ledger-code question, the first address, the
// change log written by page 0 alone, the typed-code jump, the code
// generator, a user's assigned accounts, the page change and the delete.
#include "accounts/CariTanimHareket.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/config/Settings.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "tests/accounts/CariTanimTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {
using TKind = TPromptCall::TKind;

// Adds the hand-typed code and an account count to the shared fixture. The tests drive the card's
// widgets and click methods directly, read prompts back through Scripted(), and check the tables
// with their own queries, so a result never rests on the card alone.
class CariTanim : public CariTanimFixture {
protected:
    // The code typed by hand and the field left.
    void TypeCode(TfrmCariTanim &ACard, const QString &AText) {
        // Qt does not emit textEdited for setText, so the signal is sent by hand. Without it the
        // exit would see a code set by the program, which is not looked up.
        ACard.edtCariKodu->setText(AText);
        emit ACard.edtCariKodu->textEdited(AText);
        ACard.edtCariKoduExit();
    }
    int Accounts() { return CountRows(*conn, "TBL_CARI_MAIN"); }
};

// Case i empties fields i to 6 and expects the message of field i alone. With i = 2 the type, the
// currency, both price types and the group are empty, and only "Cari Tipi" may be named. The last
// case empties the group alone.
TEST_P(CariTanim, PageZeroIsRefusedInTheOrderOfItsChecksWithNothingWritten) {
    // Each case empties its field and every later one: only the first of
    // them may be named.
    struct TField {
        const char *Refusal;
        std::function<void(TfrmCariTanim &)> Empty;
    };
    // The order of the rows is the order of the checks under test, so a new check needs its row at
    // the matching place. Some fields get spaces instead of nothing, since a blank text must count
    // as empty. The price types and the group are emptied through their ID edits.
    const TField fields[] = {
        {"Cari Kodu Boş Geçilemez.!", [](TfrmCariTanim &f) { f.edtCariKodu->setText("  "); }},
        {"Cari Adı Boş Geçilemez.!", [](TfrmCariTanim &f) { f.edtCariAdi->setText(" "); }},
        {"Cari Tipi Boş Geçilemez.!", [](TfrmCariTanim &f) { f.edtCariTipi->setText("  "); }},
        {"Döviz Tipi Boş Geçilemez.!", [](TfrmCariTanim &f) { f.edtDovizTipi->setText(" "); }},
        {"Alış Fiyat Tipi Boş Geçilemez.!", [](TfrmCariTanim &f) { f.edtAlisFiyatID->clear(); }},
        {"Satış Fiyat Tipi Boş Geçilemez.!", [](TfrmCariTanim &f) { f.edtSatisFiyatID->clear(); }},
        {"Grup Adı Boş Geçilemez.!", [](TfrmCariTanim &f) { f.edtGrupID->clear(); }},
    };
    TfrmCariTanim &form = Open();
    const size_t count = std::size(fields);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(fields[i].Refusal);
        // The case before left its fields empty, so each round starts from a filled card again.
        FillNew(form, "C1", "Bir");
        for (size_t j = i; j < count; ++j)
            fields[j].Empty(form);
        // Errors() is compared with a list of exactly one entry, so the refusals of earlier rounds
        // must be gone first.
        Scripted().ClearCalls();
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(fields[i].Refusal)});
    }
    // The first address: a new one needs a region once it says something.
    FillNew(form, "C1", "Bir");
    form.edtCariBolgeID->clear();
    form.edtCariAdres->setText("Çarşı");
    Scripted().ClearCalls();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(Errors(), QStringList{"Bölge Boş Geçilemez.!"});
    // Covers all the refused saves above at once: not one of them may have left an account row.
    EXPECT_EQ(Accounts(), 0);

    // A stored first address keeps its text and its region.
    const qint64 bolge = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "MERKEZ"}});
    const qint64 cari = NewCari("C2", "İki", {{"@ADRES", "Çarşı"}, {"@BOLGEID", bolge}});
    form.FindID(QString::number(cari));
    // The filled address ID marks the address as stored, and that changes the rule: a blank text
    // is refused here, while for a new address it is accepted and no address row is written.
    ASSERT_FALSE(form.edtCariAdresID->text().isEmpty());
    const struct {
        const char *Adres;
        bool Bolge;
        const char *Refusal;
    } stored[] = {{" ", true, "Adres Boş Geçilemez.!"}, {"Çarşı", false, "Bölge Boş Geçilemez.!"}};
    // The cases build on each other. The second puts the address text back before it clears the
    // region, otherwise the blank left by the first would be refused again. The region is not
    // restored, so a case added after these must set it itself.
    for (const auto &c : stored) {
        SCOPED_TRACE(c.Refusal);
        form.edtCariAdres->setText(QString::fromUtf8(c.Adres));
        if (!c.Bolge)
            form.edtCariBolgeID->clear();
        Scripted().ClearCalls();
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    // The refused saves must leave the stored address as it was and write no change-log row.
    EXPECT_EQ(Column("SELECT ADRES FROM TBL_CARI_ADRES"), QStringList{"Çarşı"});
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
}

// The type, the currency and the sales price each get a first row that does not qualify, so a
// default that simply took the first row of the table would fail. The region and the group get a
// second row that must not be taken.
TEST_P(CariTanim, ANewAccountTakesItsDefaultsFromTheFirstRowsOfTheirLists) {
    const qint64 merkez = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "MERKEZ"}});
    CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "DOĞU"}});
    CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "TOPTAN"}});
    // Only a type of the letter "T" and the currency "TL" qualify.
    const qint64 personel =
        CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "P"}, {"@ACIKLAMA", "PERSONEL"}});
    // The fixture's own type loses the letter and the second row gains it. With a third row of
    // letter "T" added below, the expected default is the first match, neither the first row nor
    // the last.
    conn->Exec("UPDATE TBL_CARI_TIP SET TIP = 'X' WHERE ID = ?", {tipId}).finish();
    conn->Exec("UPDATE TBL_CARI_TIP SET TIP = 'T' WHERE ID = ?", {personel}).finish();
    CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "T"}, {"@ACIKLAMA", "İKİNCİ"}});
    // Turns the fixture's currency into USD, so the TL row inserted next is the only one that
    // qualifies although it comes second.
    conn->Exec("UPDATE TBL_DOVIZ_MAIN SET DOVIZKODU = 'USD', DOVIZADI = 'DOLAR' WHERE ID = ?",
               {dovizId})
        .finish();
    const qint64 tl =
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "LİRA"}});
    // A price type that is no longer valid is passed over.
    Exec("SP_FIYAT_TIP_UPDATE;1",
         {{"@ID", satisId}, {"@ACIKLAMA", "ESKİ"}, {"@GECERLIFIYAT", "H"}});
    const qint64 toptan =
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                 {{"@ACIKLAMA", "TOPTAN"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    // Only a valid price type of each side qualifies.
    Exec("SP_FIYAT_TIP_UPDATE;1", {{"@ID", alisId}, {"@GECERLIFIYAT", "E"}});
    // Must be stored before btnNewClick(), which puts this start text into the code field.
    WriteIni("DB", "CARIKODBEGIN", "120.");

    TfrmCariTanim &form = Open();
    form.btnNewClick();
    // Each default is checked twice, as the ID and as the name shown beside it, because the two
    // edits could drift apart. The saved row is compared with the same IDs further down.
    const struct {
        QLineEdit *ID, *Text;
        qint64 Expected;
        const char *Name;
    } defaults[] = {
        {form.edtCariBolgeID, form.edtCariBolge, merkez, "MERKEZ"},
        {form.edtGrupID, form.edtGrupAdi, grupId, "GENEL"},
        {form.edtTipID, form.edtCariTipi, personel, "PERSONEL"},
        {form.edtDovizID, form.edtDovizTipi, tl, "LİRA"},
        {form.edtAlisFiyatID, form.edtAlisFiyatTipi, alisId, "ALIŞ"},
        {form.edtSatisFiyatID, form.edtSatisFiyatTipi, toptan, "TOPTAN"},
    };
    for (const auto &d : defaults) {
        SCOPED_TRACE(d.Name);
        EXPECT_EQ(d.ID->text(), QString::number(d.Expected));
        EXPECT_EQ(d.Text->text(), QString::fromUtf8(d.Name));
    }
    EXPECT_EQ(form.edtCariKodu->text(), "120.");
    // An empty ID is how the card tells an account not yet saved from a stored one.
    EXPECT_TRUE(form.edtID->text().isEmpty());
    EXPECT_TRUE(form.cbAktif->isChecked());
    EXPECT_EQ(form.edtCariRotaNo->value(), 1);
    EXPECT_EQ(form.edtKrediLimiti->Value(), 0);
    EXPECT_TRUE(form.lblInfo->text().isEmpty());
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join("|").toStdString();

    // Saved as it stands, the account keeps those defaults and its address.
    form.edtCariKodu->setText("120.001");
    form.edtCariAdi->setText("Yeni Cari");
    form.edtCariAdres->setText("Çarşı");
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join("|").toStdString();
    // The five IDs are joined into one string, so a single comparison covers the whole row and
    // also proves that there is just one account.
    EXPECT_EQ(Column("SELECT TIPID || '|' || GRUPID || '|' || DOVIZID || '|' || ALISFIYATID || "
                     "'|' || SATISFIYATID FROM TBL_CARI_MAIN"),
              QStringList{QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(personel)
                              .arg(grupId)
                              .arg(tl)
                              .arg(alisId)
                              .arg(toptan)});
    // The region and route number 1 were never entered here; they come from the defaults of the
    // new account.
    EXPECT_EQ(Column("SELECT ADRES || '|' || BOLGEID || '|' || ROTANO FROM TBL_CARI_ADRES"),
              QStringList{QStringLiteral("Çarşı|%1|1").arg(merkez)});
    EXPECT_EQ(form.edtCariAdres->text(), "Çarşı");
    // The caption was empty for the new account and is filled once the save has gone through.
    EXPECT_EQ(form.lblInfo->text(), "     CARİ KODU : 120.001      CARİ ADI : Yeni Cari");
    // The length follows the saved code: "120.001" has 7 characters.
    EXPECT_EQ(form.edtKodUzunluk->value(), 7);
}

// No region row is created here, so a new account has no region to propose and the address text
// alone decides whether the save passes.
TEST_P(CariTanim, WithoutARegionABlankAddressSavesAndAnotherIsRefused) {
    TfrmCariTanim &form = Open();
    FillNew(form, "C1", "Bir");
    EXPECT_TRUE(form.edtCariBolgeID->text().isEmpty()) << "no region row, no default";
    form.edtCariAdres->setText("Çarşı");
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(Errors(), QStringList{"Bölge Boş Geçilemez.!"});
    EXPECT_EQ(Accounts(), 0);

    // Three spaces count as no address: the region is then not asked for, and the account is saved
    // without an address row.
    form.edtCariAdres->setText("   ");
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join("|").toStdString();
    EXPECT_EQ(Accounts(), 1);
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_ADRES"), 0);
}

TEST_P(CariTanim, WithTheLedgerOnAMissingLedgerCodeIsAskedAndNoWritesNothing) {
    SetSetting("MUHASEBE", "1");
    TfrmCariTanim &form = Open();
    FillNew(form, "C1", "Bir");
    // The answer has to be ready before the save, because the question comes up inside
    // btnSaveClick().
    Scripted().AnswerQuestion(false);
    EXPECT_FALSE(form.btnSaveClick());
    const auto questions = Scripted().CallsOf(TKind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "Muhasebe Kodu Girilmemiş. Devam Etmek İstiyor musunuz?");
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << "No ends the save without a message";
    EXPECT_EQ(Accounts(), 0);
    // After a No the card still holds what was typed, so the user can add the ledger code and save
    // again, as the next step does.
    EXPECT_EQ(form.edtCariKodu->text(), "C1");

    // A ledger code asks nothing; Yes saves without one.
    form.edtMuhasebeKodu->setText("120.01.001");
    ASSERT_TRUE(form.btnSaveClick());
    FillNew(form, "C2", "İki");
    Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnSaveClick());
    // Two questions for three saves: one answered No, one answered Yes, and none for the save that
    // had a ledger code.
    EXPECT_EQ(Scripted().CallsOf(TKind::Question).size(), 2u);
    // Joining with NULL gives NULL for the whole row, so COALESCE makes it visible. It also shows
    // that a missing ledger code is stored as NULL and not as an empty text.
    EXPECT_EQ(Column("SELECT CARIKODU || '|' || COALESCE(MUHASEBEKODU, '<null>') "
                     "FROM TBL_CARI_MAIN ORDER BY ID"),
              (QStringList{"C1|120.01.001", "C2|<null>"}));
}

TEST_P(CariTanim, PageZeroWritesTheChangeLogAndNoOtherPageDoes) {
    TfrmCariTanim &form = Open();
    FillNew(form, "C1", "Bir");
    ASSERT_TRUE(form.btnSaveClick());
    const qint64 cari = form.edtID->text().toLongLong();
    ASSERT_GT(cari, 0);
    form.edtCariKodu->setText("C1B");
    ASSERT_TRUE(form.btnSaveClick());
    // The first save logs an "I" with no previous code; the second logs a "U" with C1 as the old
    // code and C1B as the new one.
    EXPECT_EQ(Column("SELECT ISLEMTIPI || '|' || COALESCE(ONCEKIKOD, '') || '|' || YENIKOD "
                     "FROM TBL_LOG ORDER BY ID"),
              (QStringList{"I||C1", "U|C1|C1B"}));

    // A contact of the account: saved, and no change-log row.
    form.pgMain->setCurrentIndex(CariTanimPage::Yetkili);
    // Had the page change been refused, New and Save below would act on the account instead of a
    // contact.
    ASSERT_EQ(form.ActivePage(), int(CariTanimPage::Yetkili));
    form.btnNewClick();
    form.tbsYetkili->edtYetkiliAdiSoyadi->setText("Ali Veli");
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join("|").toStdString();
    EXPECT_EQ(Column("SELECT ADISOYADI FROM TBL_CARI_YETKILI WHERE CARIID = ?", {cari}),
              QStringList{"Ali Veli"});
    // The movement page has nothing to save.
    form.pgMain->setCurrentIndex(CariTanimPage::Hareket);
    EXPECT_FALSE(form.btnSaveClick());
    // Still the two rows of page 0: neither the contact nor the movement page added one.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 2);
    EXPECT_EQ(Accounts(), 1);
}

TEST_P(CariTanim, TypingTheCodeOfAnExistingAccountOpensIt) {
    const qint64 bir = NewCari("C1", "Bir", {{"@VERGINO", "123"}});
    NewCari("C2", "İki");
    TfrmCariTanim &form = Open();
    // The card must not already stand on C1, or the jump below would prove nothing.
    ASSERT_NE(form.edtID->text().toLongLong(), bir);
    form.btnNewClick();
    // This name must give way to the stored one when the account opens, and must survive when the
    // code is unknown.
    form.edtCariAdi->setText("Yazılan");
    TypeCode(form, "C1");
    EXPECT_EQ(form.edtID->text().toLongLong(), bir);
    EXPECT_EQ(form.edtCariAdi->text(), "Bir");
    EXPECT_EQ(form.edtVergiNo->text(), "123");

    // A code no account has keeps what was typed.
    form.btnNewClick();
    form.edtCariAdi->setText("Yazılan");
    TypeCode(form, "C9");
    EXPECT_TRUE(form.edtID->text().isEmpty());
    EXPECT_EQ(form.edtCariAdi->text(), "Yazılan");
    // Set by the program, the code is not looked up.
    form.edtCariKodu->setText("C2");
    // C2 exists, so only the absent textEdited signal keeps the card from opening it.
    form.edtCariKoduExit();
    EXPECT_TRUE(form.edtID->text().isEmpty());
}

// The limits and the discount come into their edits and go back with every
// digit, past what a double holds.
TEST_P(CariTanim, TheAmountsLoadAndSaveEveryDigit) {
    // Near 10^14 neighbouring doubles lie 1/64 apart, so 99999999999999.99 would become
    // 99999999999999.984375. One step through a double anywhere on the way would show up here.
    const qint64 id =
        NewCari("C1", "Bir",
                {{"@RISKLIMITI",
                  QVariant::fromValue(*TDecimal::Parse(QStringLiteral("99999999999999.99")))},
                 {"@KREDILIMITI",
                  QVariant::fromValue(*TDecimal::Parse(QStringLiteral("1234567890123.47")))}});
    TfrmCariTanim &form = Open(id);
    ASSERT_EQ(form.edtID->text().toLongLong(), id);
    EXPECT_EQ(form.edtRiskLimiti->Decimal(), *TDecimal::Parse(QStringLiteral("99999999999999.99")));
    EXPECT_EQ(form.edtKrediLimiti->Decimal(), *TDecimal::Parse(QStringLiteral("1234567890123.47")));
    EXPECT_EQ(form.edtIndirim->Decimal(), TDecimal());
    // Saved without a change, so what is stored afterwards has made the full trip from the table
    // into the edits and back.
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join("|").toStdString();
    const TDataSet stored = QueryToDataSet(
        *conn, "SELECT RISKLIMITI, KREDILIMITI FROM TBL_CARI_MAIN WHERE ID = ?", {id});
    EXPECT_EQ(stored.Value(0, "RISKLIMITI").AsDecimal(),
              *TDecimal::Parse(QStringLiteral("99999999999999.99")));
    EXPECT_EQ(stored.Value(0, "KREDILIMITI").AsDecimal(),
              *TDecimal::Parse(QStringLiteral("1234567890123.47")));
}

TEST_P(CariTanim, TheCodeGeneratorKeepsTheStartTextAndRefusesWithOneWarning) {
    NewCari("120.0001", "Bir");
    TfrmCariTanim &form = Open();
    form.btnNewClick();
    form.edtCariKodu->setText("120.");
    // A length of 8 less the 4 characters of "120." leaves 4 digits. 0001 is taken by the stored
    // account, so 0002 is expected.
    form.edtKodUzunluk->setValue(8);
    form.btnCreateCariKodu->click();
    EXPECT_EQ(ReadIni("DB", "CARIKODBEGIN"), "120.");
    EXPECT_EQ(form.edtCariKodu->text(), "120.0002") << "the next code that is free";
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join("|").toStdString();

    // Any failure of the procedure: one warning, the code as it was, the
    // start text written all the same.
    {
        // Stands in for the procedure and raises an error on the call. The block keeps its life to
        // this one click.
        TProcStandIn failing({"SP_GET_CARIKODU",
                              {ProcParams::P("@CARIKODU", TParamType::String),
                               ProcParams::P("@UZUNLUK", TParamType::Integer)},
                              [](TProcContext &ctx) { ctx.Raise("Kod uzunluğu yetersiz"); },
                              true});
        form.edtCariKodu->setText("ABC-");
        Scripted().ClearCalls();
        form.btnCreateCariKoduClick();
    }
    // The text raised by the procedure must not reach the user; the card shows its own fixed
    // warning instead.
    EXPECT_EQ(Scripted().Messages(), QStringList{"Uyumsuz Cari Kodu"});
    EXPECT_EQ(Scripted().LastMessageType(), mtWarning);
    EXPECT_EQ(form.edtCariKodu->text(), "ABC-");
    EXPECT_EQ(ReadIni("DB", "CARIKODBEGIN"), "ABC-");
    form.btnNewClick();
    EXPECT_EQ(form.edtCariKodu->text(), "ABC-") << "the next new account proposes it";
}

// The vector counts from 0, so indexes 1 and 3 are C2 and C4. C3 lies between them and must be
// stepped over.
TEST_P(CariTanim, AUserWhoIsNoAdministratorMovesOverHisOwnAccountsOnly) {
    std::vector<qint64> cari;
    for (int i = 1; i <= 5; ++i)
        cari.push_back(NewCari(QStringLiteral("C%1").arg(i), QStringLiteral("Cari %1").arg(i)));
    for (int i : {1, 3})
        CallProc(*conn, "SP_USER_CARI_INSERT;1", {{"@USERID", kUser}, {"@CARIID", cari[i]}});
    // The last argument is the administrator flag. The user has to be in place before Open(),
    // which already picks the account to show.
    CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
    TfrmCariTanim &form = Open();
    const auto shown = [&form] { return form.edtID->text().toLongLong(); };
    EXPECT_EQ(shown(), cari[3]) << "the last of his";
    // The moves run one after another from C4: First goes to C2, Prior stays there at the edge,
    // Next skips C3 and lands on C4, and the second Next and Last stay on C4.
    const struct {
        QPushButton *Button;
        qint64 Expected;
    } moves[] = {{form.btnFirst, cari[1]},
                 {form.btnPrior, cari[1]},
                 {form.btnNext, cari[3]},
                 {form.btnNext, cari[3]},
                 {form.btnLast, cari[3]}};
    for (const auto &m : moves) {
        m.Button->click();
        EXPECT_EQ(shown(), m.Expected) << m.Button->objectName().toStdString();
    }
    EXPECT_TRUE(form.windowTitle().endsWith("[ Kayıt Sayısı : 2 ]"))
        << form.windowTitle().toStdString();

    // An administrator reaches every account.
    delete card.data();
    CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", true);
    TfrmCariTanim &admin = Open();
    EXPECT_EQ(admin.edtID->text().toLongLong(), cari[4]);
    admin.btnFirst->click();
    EXPECT_EQ(admin.edtID->text().toLongLong(), cari[0]);
}

TEST_P(CariTanim, APageChangeWithoutAnAccountIsRefusedAndEveryChangeClosesTheReport) {
    TfrmCariTanim &form = Open();
    ASSERT_TRUE(form.edtID->text().isEmpty());
    // The database has no account yet, so each change must fall back to page 0. Exactly one
    // message is allowed, so the return to page 0 must not raise a second one.
    for (int page :
         {int(CariTanimPage::Kimlik), int(CariTanimPage::Hareket), int(CariTanimPage::Kriter)}) {
        Scripted().ClearCalls();
        form.pgMain->setCurrentIndex(page);
        EXPECT_EQ(form.pgMain->currentIndex(), int(CariTanimPage::Main));
        ASSERT_EQ(Scripted().CallsOf(TKind::SystemMessage).size(), 1u);
        EXPECT_EQ(Scripted().CallsOf(TKind::SystemMessage)[0].text, "Lütfen Cari Seçiniz.!");
    }

    const qint64 cari = NewCari("C1", "Bir");
    form.FindID(QString::number(cari));
    Scripted().ClearCalls();
    form.pgMain->setCurrentIndex(CariTanimPage::Hareket);
    EXPECT_EQ(form.pgMain->currentIndex(), int(CariTanimPage::Hareket));
    // The movement page has to receive the account the card stands on, since the report is run for
    // it.
    EXPECT_EQ(form.tbsHareketPanel->AccountID(), QString::number(cari));
    ASSERT_TRUE(form.tbsHareketPanel->btnRaporClick());
    ASSERT_TRUE(form.tbsHareketPanel->HasReport());
    form.pgMain->setCurrentIndex(CariTanimPage::Adres);
    EXPECT_FALSE(form.tbsHareketPanel->HasReport());
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join("|").toStdString();
}

TEST_P(CariTanim, TheMovementPageLeavesTheToolbarWithoutEffect) {
    const qint64 bir = NewCari("C1", "Bir");
    const qint64 iki = NewCari("C2", "İki");
    // Opened on the first of two accounts, so Next and Last would have somewhere to go if they
    // still worked.
    TfrmCariTanim &form = Open(bir, CariTanimPage::Hareket);
    ASSERT_EQ(form.ActivePage(), int(CariTanimPage::Hareket));
    for (QPushButton *b :
         {form.btnNew, form.btnNext, form.btnLast, form.btnDelete, form.btnCancel, form.btnFirst})
        b->click();
    EXPECT_EQ(form.edtID->text().toLongLong(), bir);
    EXPECT_EQ(form.edtCariKodu->text(), "C1");
    // A delete that still worked would have asked first, so no question means the button did
    // nothing.
    EXPECT_TRUE(Scripted().CallsOf(TKind::Question).empty());
    EXPECT_EQ(Accounts(), 2);
    Q_UNUSED(iki);
}

TEST_P(CariTanim, TheDeleteOfPageZeroRemovesTheAccountWithItsLogRow) {
    const qint64 bir = NewCari("C1", "Bir", {{"@ADRES", "Çarşı"}});
    const qint64 iki = NewCari("C2", "İki");
    // An account with movements stays, and the card says why.
    TCariHareketRow movement;
    // The movement belongs to C2 alone, so C2 cannot be deleted while C1 still can.
    movement.CariID = iki;
    movement.HareketTipID = 54;
    movement.BelgeID = 1;
    movement.BelgeTarihi = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    movement.Borc = *TDecimal::Parse(QStringLiteral("10"));
    PostCariHareket(*conn, {movement});
    TfrmCariTanim &form = Open(iki);
    Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    ASSERT_EQ(Scripted().Messages().size(), 1);
    // Only the fixed head of the message is compared; the reason after "Hata : " is left open.
    EXPECT_TRUE(Scripted().Messages()[0].startsWith("Kayıt Silinemedi.!\r\nHata : "))
        << Scripted().Messages()[0].toStdString();
    EXPECT_EQ(Accounts(), 2);
    // A refused delete must not leave a log row either, or the log would report an account as gone
    // that is still there.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);

    form.FindID(QString::number(bir));
    Scripted().ClearCalls();
    // The second delete asks again and needs its own Yes.
    Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_EQ(Column("SELECT ID FROM TBL_CARI_MAIN"), QStringList{QString::number(iki)});
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_ADRES"), 0) << "its address goes with it";
    // The deleted code is the old one; there is no new one.
    EXPECT_EQ(Column("SELECT ISLEMTIPI || '|' || ONCEKIKOD || '|' || COALESCE(YENIKOD, '') "
                     "FROM TBL_LOG"),
              QStringList{"D|C1|"});
    // The card does not stay on the deleted account but moves to the one that is left.
    EXPECT_EQ(form.edtID->text().toLongLong(), iki);
}

// TEST_P only defines the test bodies; they need this instantiation to run.
CARI_MAIN_BACKENDS(CariTanim);
} // namespace
