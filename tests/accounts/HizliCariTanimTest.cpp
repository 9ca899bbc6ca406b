// The quick account card: the company defaults read at creation, the save
// of a new account and of a changed one, the close after a save that a
// caller asked for, and the movement page.
#include "accounts/CariTanimHareket.h"
#include "tests/accounts/HizliCariFixture.h"

#include <QDate>
#include <QTabWidget>
#include <functional>

namespace {
using THolderCard = THolder<TfrmHizliCariTanim>;

class HizliCariTanim : public HizliCariFixture {
protected:
    int Accounts() { return CountRows(*conn, "TBL_CARI_MAIN"); }
};

// Each default missing in turn while every other one is there: its warning
// is the only one, and the defaults after it are not read.
TEST_P(HizliCariTanim, EachMissingDefaultWarnsAndStopsTheRest) {
    using F = TfrmHizliCariTanim;
    const struct {
        const char *Warning;
        const char *Hide;
        const char *Restore;
        qint64 F::*Own;
    } cases[] = {
        {"BÖLGE TANIMI YAPILMAMIŞ.!", nullptr, nullptr, &F::CariBolgeID},
        {"CARİ GRUP TANIMI YAPILMAMIŞ.!", nullptr, nullptr, &F::CariGrupID},
        {"TL DÖVİZ TANIMI YAPILMAMIŞ.!", "UPDATE TBL_DOVIZ_MAIN SET DOVIZKODU = 'USD'",
         "UPDATE TBL_DOVIZ_MAIN SET DOVIZKODU = 'TL'", &F::CariDovizID},
        {"GEÇERLİ ALIŞ FİYAT TANIMI YAPILMAMIŞ.!",
         "UPDATE TBL_FIYAT_TIP SET GECERLIFIYAT = 'H' WHERE ALISSATIS = 'A'",
         "UPDATE TBL_FIYAT_TIP SET GECERLIFIYAT = 'E' WHERE ALISSATIS = 'A'",
         &F::CariAlisFiyatTipID},
        {"GEÇERLİ SATIŞ FİYAT TANIMI YAPILMAMIŞ.!",
         "UPDATE TBL_FIYAT_TIP SET GECERLIFIYAT = 'H' WHERE ALISSATIS = 'S'",
         "UPDATE TBL_FIYAT_TIP SET GECERLIFIYAT = 'E' WHERE ALISSATIS = 'S'",
         &F::CariSatisFiyatTipID},
        {"ALICI-SATICI CARİ TİP TANIMI YAPILMAMIŞ.!", "UPDATE TBL_CARI_TIP SET TIP = 'A'",
         "UPDATE TBL_CARI_TIP SET TIP = 'T'", &F::CariTipID},
    };
    qint64 F::*const order[] = {&F::CariBolgeID,        &F::CariGrupID,          &F::CariDovizID,
                                &F::CariAlisFiyatTipID, &F::CariSatisFiyatTipID, &F::CariTipID};
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].Warning);
        // The region and the group are the first rows of their tables: gone,
        // and made again afterwards.
        if (k == 0)
            conn->Exec("DELETE FROM TBL_BOLGE").finish();
        else if (k == 1)
            conn->Exec("DELETE FROM TBL_CARI_GRUP").finish();
        else
            conn->Exec(QLatin1String(cases[k].Hide)).finish();
        prompt.Scripted().ClearCalls();
        THolderCard card(NewCard());
        EXPECT_EQ(Warnings(), QString::fromUtf8(cases[k].Warning));
        EXPECT_EQ(card->fMissingDefault, QString::fromUtf8(cases[k].Warning));
        for (size_t j = 0; j < std::size(order); ++j)
            EXPECT_EQ(card.Form->*order[j] != 0, j < k) << "default " << j;
        if (k == 0)
            bolge = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "MERKEZ"}});
        else if (k == 1)
            grup = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "PERAKENDE"}});
        else
            conn->Exec(QLatin1String(cases[k].Restore)).finish();
    }
    prompt.Scripted().ClearCalls();
    THolderCard card(NewCard());
    EXPECT_EQ(Warnings(), QString());
    EXPECT_TRUE(card->fMissingDefault.isEmpty());
    EXPECT_EQ(
        std::vector<qint64>({card->CariBolgeID, card->CariGrupID, card->CariDovizID,
                             card->CariAlisFiyatTipID, card->CariSatisFiyatTipID, card->CariTipID}),
        std::vector<qint64>({bolge, grup, doviz, alis, satis, tip}));
    EXPECT_EQ(card->fFormID, formId);
    EXPECT_TRUE(card->btnSave->isEnabled());

    // Without the account card's action no right can be read.
    ActionList().Assign({});
    prompt.Scripted().ClearCalls();
    THolderCard blind(NewCard());
    EXPECT_EQ(Warnings(), QStringLiteral("FORM BİLGİSİ ALINAMADI"));
    EXPECT_FALSE(blind->btnNew->isEnabled());
    EXPECT_FALSE(blind->btnSave->isEnabled());
    EXPECT_FALSE(blind->btnDelete->isEnabled());
}

// Without a valid sales price type a new account would have none: its save
// is refused with the creation warning. A saved account still saves.
TEST_P(HizliCariTanim, ANewAccountIsRefusedWhileADefaultIsMissing) {
    const qint64 saved = NewCari("C1", "Eski Müşteri");
    conn->Exec("UPDATE TBL_FIYAT_TIP SET GECERLIFIYAT = 'H' WHERE ALISSATIS = 'S'").finish();
    THolderCard card(NewCard());
    Fill(*card.Form, "Y1", "Yeni Müşteri");
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(card->btnSaveClick());
    EXPECT_EQ(Warnings(), QStringLiteral("GEÇERLİ SATIŞ FİYAT TANIMI YAPILMAMIŞ.!"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    EXPECT_EQ(Accounts(), 1);

    card->edtID->setText(QString::number(saved));
    ASSERT_EQ(card->edtCariKodu->text(), "C1");
    card->edtCariAdi->setText("Eski Müşteri Ltd.");
    EXPECT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_CARI_MAIN", saved, {"CARIADI"}), "Eski Müşteri Ltd.");
}

// Another account lands after this card's insert and before the card shows
// what it saved (a trigger plays the other workstation): the card shows and
// hands back its own account, not the last one of the table.
TEST_P(HizliCariTanim, AnInsertShowsTheAccountItInserted) {
    if (GetParam() == TTestBackend::SQLite)
        conn->ExecScript(
            "CREATE TRIGGER TRG_OTEKI AFTER INSERT ON TBL_CARI_MAIN WHEN NEW.CARIKODU = 'Y1' "
            "BEGIN INSERT INTO TBL_CARI_MAIN (CARIKODU, CARIADI, BAKIYE) "
            "VALUES ('Y2', 'Öteki Kasadan', '0'); END;");
    else
        conn->ExecScript(
            "CREATE FUNCTION FN_OTEKI() RETURNS trigger AS $$ BEGIN IF NEW.CARIKODU = 'Y1' THEN "
            "INSERT INTO TBL_CARI_MAIN (CARIKODU, CARIADI, BAKIYE) VALUES ('Y2', "
            "'Öteki Kasadan', 0); END IF; RETURN NEW; END; $$ LANGUAGE plpgsql; "
            "CREATE TRIGGER TRG_OTEKI AFTER INSERT ON TBL_CARI_MAIN FOR EACH ROW "
            "EXECUTE FUNCTION FN_OTEKI();");
    THolderCard card(NewCard());
    Fill(*card.Form, "Y1", "Yeni Müşteri");
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    TQuery q(conn.get());
    q.SetSQL("SELECT ID, CARIKODU FROM TBL_CARI_MAIN ORDER BY ID");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    const qint64 own = q.Data().Value(0, "ID").AsLargeInt();
    ASSERT_EQ(q.Data().Value(0, "CARIKODU").AsString(), "Y1");
    EXPECT_EQ(card->edtID->text(), QString::number(own));
    EXPECT_EQ(card->edtCariKodu->text(), "Y1");
    EXPECT_EQ(card->edtCariAdi->text(), "Yeni Müşteri");
    EXPECT_FALSE(card->edtCariAdresID->text().isEmpty());
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Hızlı Cari Açma Ekranı [ Kayıt Sayısı : 2 ]"));
    // The defaults are the new account's; the log names its code.
    EXPECT_EQ(Row("TBL_CARI_MAIN", own,
                  {"TIPID", "GRUPID", "DOVIZID", "ALISFIYATID", "SATISFIYATID", "VERGINO"}),
              QStringLiteral("%1|%2|%3|%4|%5|1234567890")
                  .arg(tip)
                  .arg(grup)
                  .arg(doviz)
                  .arg(alis)
                  .arg(satis));
    EXPECT_EQ(Row("TBL_CARI_ADRES", card->edtCariAdresID->text().toLongLong(),
                  {"BOLGEID", "ADRES", "IL", "ILCE"}),
              QStringLiteral("%1|Çarşı Sok. 5|İzmir|Konak").arg(bolge));
    TQuery log(conn.get());
    log.SetSQL("SELECT ISLEMTIPI, ONCEKIKOD, YENIKOD FROM TBL_LOG WHERE FORMID = ?");
    log.AddValue(formId);
    log.Open();
    ASSERT_EQ(log.RecordCount(), 1);
    EXPECT_EQ(log.FieldByName("ISLEMTIPI").AsString() + log.FieldByName("ONCEKIKOD").AsString() +
                  ">" + log.FieldByName("YENIKOD").AsString(),
              "IY1>Y1");
}

// The card shows neither region nor type: a change of an account in another
// region than the default keeps its region, type and group.
TEST_P(HizliCariTanim, AnUpdateKeepsTheAccountsRegion) {
    const qint64 kuzey = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "KUZEY"}});
    const qint64 diger = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "TOPTAN"}});
    const qint64 cari = NewCari("K1", "Kuzey Market", kuzey);
    conn->Exec("UPDATE TBL_CARI_MAIN SET GRUPID = ? WHERE ID = ?", {diger, cari}).finish();
    THolderCard card(NewCard({}, QString::number(cari)));
    ASSERT_EQ(card->edtCariKodu->text(), "K1");
    ASSERT_EQ(card->CariBolgeID, bolge);
    const QString adres = card->edtCariAdresID->text();
    card->edtCariAdi->setText("Kuzey Market 2");
    card->edtCariTelefon->setText("555 000 11 22");
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_CARI_MAIN", cari, {"CARIADI", "TIPID", "GRUPID"}),
              QStringLiteral("Kuzey Market 2|%1|%2").arg(tip).arg(diger));
    EXPECT_EQ(Row("TBL_CARI_ADRES", adres.toLongLong(), {"BOLGEID", "TELEFON"}),
              QStringLiteral("%1|555 000 11 22").arg(kuzey));
    EXPECT_EQ(card->edtID->text(), QString::number(cari));
}

// Who asked for the card decides what follows a save: a caller-ID number or
// a name prefix closes the card with the saved account in its edits, whatever
// the setting; otherwise the setting starts a new account or the alert shows.
TEST_P(HizliCariTanim, ASaveClosesTheCardForTheCallerIDAndTheNamePrefix) {
    const struct {
        const char *Name;
        const char *Prefix;
        bool CallerID;
        bool NewAfterSave;
        bool Closes;
        bool ShowsSaved;
        int Alerts;
    } cases[] = {
        {"caller ID", "", true, true, true, true, 0},
        {"name prefix", "A", false, false, true, true, 0},
        {"plain, new after save", "", false, true, false, false, 0},
        {"plain", "", false, false, false, true, 1},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        conn->Exec("DELETE FROM TBL_SETTINGS WHERE NAME = 'KAYITSONRASIYENIKAYIT'").finish();
        if (c.NewAfterSave)
            SetSetting("KAYITSONRASIYENIKAYIT", "1");
        THolderCard card(NewCard(QLatin1String(c.Prefix)));
        if (*c.Prefix)
            EXPECT_EQ(card->edtCariAdi->text(), QLatin1String(c.Prefix));
        if (c.CallerID) {
            card->edtCariTelefon->setText("532 999 88 77");
            card->edtCariTelefon->setProperty("Tag", 1);
        }
        const QString kod = QStringLiteral("T%1").arg(++n);
        card->edtCariKodu->setText(kod);
        card->edtCariAdi->setText(QLatin1String(c.Prefix) + "li Müşteri");
        const int alerts = Alerts();
        ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
        TQuery q(conn.get());
        q.SetSQL("SELECT ID FROM TBL_CARI_MAIN WHERE CARIKODU = ?");
        q.AddValue(kod);
        q.Open();
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(card->result() == QDialog::Accepted, c.Closes);
        EXPECT_EQ(card->edtID->text(), c.ShowsSaved ? q.FieldByName("ID").AsString() : QString());
        EXPECT_EQ(Alerts() - alerts, c.Alerts);
    }
}

// The movements need an account: without one the card stays on its first
// page; with one, entering "HAREKET" runs the account's report at once.
TEST_P(HizliCariTanim, TheMovementPageOpensOnlyWithAnAccountAndRunsItsReport) {
    const qint64 cari = NewCari("H1", "Hareketli");
    THolderCard card(NewCard());
    EXPECT_EQ(card->pnlHareket->edtIlkTarih->text(),
              QStringLiteral("01.01.%1").arg(QDate::currentDate().year()));
    EXPECT_EQ(card->pnlHareket->edtSonTarih->text(),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    card->pgMain->setCurrentWidget(card->tbsHareket);
    EXPECT_EQ(card->pgMain->currentWidget(), card->tbsTanim);
    EXPECT_FALSE(card->pnlHareket->HasReport());

    card->edtID->setText(QString::number(cari));
    card->pgMain->setCurrentWidget(card->tbsHareket);
    EXPECT_EQ(card->pgMain->currentWidget(), card->tbsHareket);
    EXPECT_TRUE(card->pnlHareket->HasReport()) << LastMessage().toStdString();
    EXPECT_EQ(card->pnlHareket->AccountID(), QString::number(cari));
    EXPECT_FALSE(card->pnlHareket->WithNotes());
}

INSTANTIATE_TEST_SUITE_P(Backends, HizliCariTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
