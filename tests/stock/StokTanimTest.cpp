/*
 * Drives the stock card against a database on each test backend, with the dialogs, the network
 * state and the product service replaced by scripted ones. The fixture adds an administrator and a
 * second unit to what StokCardFixture prepares. A test makes stocks with NewStok or fills a card
 * with FillValid, acts through the card's own click and key handlers, and checks the fields as
 * well as the stored rows. Answers to a dialog are given before the action that opens it, because
 * the dialog is answered while that action runs.
 */
#include "stock/card/StokTanim.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/FormRegistry.h"
#include "core/config/Settings.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/ListMain.h"
#include "core/hooks/Hooks.h"
#include "core/platform/Network.h"
#include "core/record/Pictures.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/StockForms.h"
#include "stock/bulk/StokVirman.h"
#include "stock/card/StokKartRapor.h"
#include "stock/card/StokTanimWeb.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokCardFixture.h"
#include "tests/support/SoapTestServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>

namespace {
// A stock card on a database with the code tables a stock needs.
class StokTanim : public StokCardFixture {
protected:
    const char *FormName() const override { return "frmStokTanim"; }
    void SetUp() override {
        StokCardFixture::SetUp();
        // A failed ASSERT in the base's SetUp leaves that function alone and not this one, so
        // without the check the lines below would work on a fixture that is half made.
        if (HasFatalFailure())
            return;
        SetAdmin(true);
        koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLI"}});
    }
    void TearDown() override {
        // The hooks outlive the test, and a test may have put in a lambda that refers to its own
        // local variables. They are emptied here so that no later test calls it.
        Hooks().Stock.RelatedStockCheckReport = nullptr;
        Hooks().Stock.RelatedStockList = nullptr;
        StokCardFixture::TearDown();
    }
    void SetAdmin(bool AAdmin) {
        // The user keeps the same ID in both kinds, so rights and stocks assigned to kUser hold
        // for him after the change. A card that is already open can be affected too, as the
        // transfer test shows.
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", AAdmin);
    }
    // Inserts the setting or changes the one that is there, so a test may set the same name again
    // and again, as the scale code cases do.
    void SetSetting(const char *AName, const QString &AValue) {
        TQuery q(conn.get());
        q.SetSQL("SELECT ID FROM TBL_SETTINGS WHERE NAME = :N");
        q.Bind("N", QString::fromLatin1(AName));
        q.Open();
        if (q.Eof())
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Exec("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?",
                       {AValue, QString::fromLatin1(AName)})
                .finish();
    }
    using TValues = std::vector<std::pair<const char *, QVariant>>;
    // AMore is added behind the defaults and the values are assigned in order, so a name given
    // again wins: {"@STOKADI", "X"} replaces "Ad " plus the code. The result is the procedure's
    // return value, the ID of the new stock.
    qint64 NewStok(const QString &AKod, const TValues &AMore = {}) {
        TValues values{{"@STOKKODU", AKod},    {"@STOKADI", "Ad " + AKod}, {"@KISAADI", AKod},
                       {"@TOPTANKDVID", kdv8}, {"@PERAKENDEKDVID", kdv18}, {"@DEPTNO", 3},
                       {"@BIRIMID", adet},     {"@GRUPID", grup}};
        values.insert(values.end(), AMore.begin(), AMore.end());
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_MAIN_INSERT;1");
        sp.Parameters.Refresh();
        for (const auto &[name, value] : values)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    // Counts the whole table, so a test that expects 0 or 1 relies on no other stock having been
    // made in its database.
    qint64 Count(const char *ATable) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(ATable)));
        q.Open();
        return q.FieldByName("N").AsLargeInt();
    }
    TfrmStokTanim *NewCard() { return new TfrmStokTanim(nullptr, conn.get()); }
    // A new stock on the card that passes every check.
    void FillValid(TfrmStokTanim &ACard, const QString &AKod) {
        FillCommon(ACard, AKod);
        // Equal to the retail rate. With another value the save goes through but informs about the
        // difference, and tests that look at the messages would find one more.
        ACard.edtPosKDV->setText("18");
    }

    qint64 koli = 0;
};

// ---------------------------------------------------------------------------
// The refusals of the general page's save, in their order.

struct TRefusal {
    // Change spoils one thing, or two, on a card that is otherwise valid. The two units are handed
    // in because their IDs are not known before the test runs.
    const char *Name;
    std::function<void(TfrmStokTanim &, qint64 AKoli, qint64 AAdet)> Change;
    const char *Message;
};

TEST_P(StokTanim, TheSaveRefusesInvalidInputInOrderAndWritesNothing) {
    using F = TfrmStokTanim;
    // The cases that spoil two fields fix the order of the checks: with both code and name empty
    // the text about the code has to come, and with both group and short name empty the one about
    // the group.
    const std::vector<TRefusal> cases{
        {"no code", [](F &c, qint64, qint64) { c.edtStokKodu->setText("  "); },
         "Stok Kodu Boş Geçilemez.!"},
        {"no code before no name",
         [](F &c, qint64, qint64) {
             c.edtStokKodu->clear();
             c.edtStokAdi->clear();
         },
         "Stok Kodu Boş Geçilemez.!"},
        {"no name", [](F &c, qint64, qint64) { c.edtStokAdi->setText(" "); },
         "Stok Adı Boş Geçilemez.!"},
        {"no group before no short name",
         [](F &c, qint64, qint64) {
             c.edtGrupID->clear();
             c.edtKisaAdi->clear();
         },
         "Grup Boş Geçilemez.!"},
        {"no short name", [](F &c, qint64, qint64) { c.edtKisaAdi->setText(" "); },
         "Kısa Adı Boş Geçilemez.!"},
        {"negative price", [](F &c, qint64, qint64) { c.edtFiyat->SetValue(-0.5); },
         "Fiyat Sıfırdan Küçük Geçilemez.!"},
        {"negative price beyond a double's digits",
         [](F &c, qint64, qint64) {
             // Seventeen digits, more than the fifteen a double is sure to keep, so the value is
             // set as a decimal. The check has to see the sign of the exact value.
             c.edtFiyat->SetDecimal(TDecimal::Parse("-999999999999999.99").value());
         },
         "Fiyat Sıfırdan Küçük Geçilemez.!"},
        {"no wholesale VAT", [](F &c, qint64, qint64) { c.edtToptanKDVID->clear(); },
         "Toptan KDV Boş Geçilemez.!"},
        {"no retail VAT", [](F &c, qint64, qint64) { c.edtPerakendeKDVID->clear(); },
         "Perakende KDV Boş Geçilemez.!"},
        {"no department", [](F &c, qint64, qint64) { c.edtPosDepartmanID->clear(); },
         "Departman Boş Geçilemez.!"},
        {"no first unit", [](F &c, qint64, qint64) { c.edtBirimID->clear(); },
         "1. Birim Boş Geçilemez.!"},
        {"second unit without multiplier",
         [](F &c, qint64 k, qint64) { c.edtBirimID2->setText(QString::number(k)); },
         "2. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!"},
        {"third unit with multiplier 0",
         [](F &c, qint64 k, qint64) {
             c.edtBirimID3->setText(QString::number(k));
             c.edtBirimCarpan3->SetValue(0);
         },
         "3. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!"},
        {"second unit as the first",
         [](F &c, qint64, qint64 a) {
             // The multiplier is valid on purpose. Left out, the check of the multiplier would
             // refuse first and the comparison of the units would not be reached.
             c.edtBirimID2->setText(QString::number(a));
             c.edtBirimCarpan2->SetValue(2);
         },
         "Birinci Birim ile İkinci Birim Aynı Olamaz.!"},
        {"third unit as the first",
         [](F &c, qint64, qint64 a) {
             c.edtBirimID3->setText(QString::number(a));
             c.edtBirimCarpan3->SetValue(2);
         },
         "Birinci Birim ile Üçüncü Birim Aynı Olamaz.!"},
        {"second unit as the third",
         [](F &c, qint64 k, qint64) {
             // Both further units differ from the first and have valid multipliers, 6 and 12, so
             // the comparison of the second with the third is what remains to refuse.
             c.edtBirimID2->setText(QString::number(k));
             c.edtBirimCarpan2->SetValue(6);
             c.edtBirimID3->setText(QString::number(k));
             c.edtBirimCarpan3->SetValue(12);
         },
         "İkinci Birim ile Üçüncü Birim Aynı Olamaz.!"},
    };
    // One card serves all the cases, so FillValid has to put right whatever the case before it
    // spoiled.
    THolder<TfrmStokTanim> card(NewCard());
    for (const TRefusal &c : cases) {
        SCOPED_TRACE(c.Name);
        FillValid(*card.Form, "K1");
        c.Change(*card.Form, koli, adet);
        // Calls from earlier cases are forgotten first. The one error box counted below is then
        // this save's, and it shows that the checks stop at the first refusal.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(card->btnSaveClick());
        const auto errors = prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text, QString::fromUtf8(c.Message));
        EXPECT_EQ(Count("TBL_STOK_MAIN"), 0);
    }

    // The detail code is required only with the accounting setting.
    SetMuhasebe("1");
    FillValid(*card.Form, "K1");
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(card->btnSaveClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("Detay Kodu Boş Geçilemez.!"));
    // The same input now passes with the setting off, so it was the setting that made the detail
    // code required.
    SetMuhasebe("0");
    FillValid(*card.Form, "K1");
    EXPECT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Count("TBL_STOK_MAIN"), 1);
}

// Two empty further units pass; a multiplier without its unit is not sent, and
// "Plu Numarası" 0 sends no PLU.
TEST_P(StokTanim, UnsetFieldsAreNotSent) {
    THolder<TfrmStokTanim> card(NewCard());
    FillValid(*card.Form, "K2");
    // A multiplier with no unit beside it; the third unit below has both and is there to compare
    // with.
    card->edtBirimCarpan2->SetValue(5);
    card->edtBirimID3->setText(QString::number(koli));
    card->edtBirimCarpan3->SetValue(24);
    card->edtFiyat->Clear();
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = card->edtID->text().toLongLong();
    // Row joins the columns with "|" and writes "<null>" for an empty one. With 7 as the ID of
    // KOLI the text is "<null>|<null>|7|24|<null>|0": the emptied price is stored as 0, not as
    // null.
    EXPECT_EQ(Row("TBL_STOK_MAIN", id,
                  {"BIRIMID2", "BIRIMCARPAN2", "BIRIMID3", "BIRIMCARPAN3", "PLUNO", "FIYAT"}),
              QStringLiteral("<null>|<null>|%1|24|<null>|0").arg(koli));
}

// Saved is both what the save returns and whether the table gains a row.
struct TTartiliCase {
    const char *Name;
    const char *Setting;
    const char *Kod;
    const char *Tartili;
    bool Saved;
};

TEST_P(StokTanim, AWeighedItemNeedsAScaleCodeOfTheSettings) {
    // The setting is a list with commas, and two characters of each entry count against the
    // beginning of the stock code: "270,281" stands for 27 and 28, so 28001 passes and 12345 does
    // not. An empty setting refuses nothing, and kinds other than EVET are not checked.
    const TTartiliCase cases[] = {
        {"no setting", "", "12345", "EVET", true},
        {"scale prefix", "27,28", "28001", "EVET", true},
        {"long entries give their first two characters", "270,281", "28001", "EVET", true},
        {"other code", "27,28", "12345", "EVET", false},
        {"other code not weighed", "27,28", "12345", "HAYIR", true},
        {"other code counted", "27,28", "12345", "ADET", true},
    };
    THolder<TfrmStokTanim> card(NewCard());
    int n = 0;
    for (const TTartiliCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetSetting("TERAZIBARKOD", QString::fromLatin1(c.Setting));
        // Saved stocks stay in the table, so each case needs a code of its own. The number goes to
        // the end, 12345 becoming 123451 in the first case, because the check reads the beginning.
        const QString kod = QString::fromLatin1(c.Kod) + QString::number(++n);
        FillValid(*card.Form, kod);
        card->cbxTartili->setCurrentText(QString::fromLatin1(c.Tartili));
        prompt.Scripted().ClearCalls();
        const qint64 before = Count("TBL_STOK_MAIN");
        EXPECT_EQ(card->btnSaveClick(), c.Saved) << LastMessage().toStdString();
        EXPECT_EQ(Count("TBL_STOK_MAIN"), before + (c.Saved ? 1 : 0));
        if (!c.Saved) {
            EXPECT_EQ(LastMessage(),
                      QStringLiteral("Program Ayarlarında Belirtilen Kilogramlı Terazi "
                                     "Barkodları Haricindeki Stok Kodlarının TARTILI "
                                     "bilgisi EVET olamaz.!"));
            // A warning and not an error box, unlike the refusals of the general checks above.
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        }
    }
}

// Once saved, a weighed stock passes only while one of its barcodes begins
// with a whole entry of the setting.
TEST_P(StokTanim, ASavedWeighedItemNeedsAScaleBarcode) {
    // The code 27100 begins with an entry of the setting and would do for a new stock. The first
    // save is refused all the same, because a stored stock is judged by its barcodes and this one
    // has none.
    SetSetting("TERAZIBARKOD", "27,28");
    const qint64 id = NewStok("27100", {{"@TARTILI", "E"}});
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    ASSERT_EQ(card->cbxTartili->currentText(), QStringLiteral("EVET"));
    EXPECT_FALSE(card->btnSaveClick());
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", id}, {"@BARKOD", "2712345"}});
    // The barcode was written past the card, so the stock is loaded again before the second save.
    // 2712345 begins with the entry 27.
    card->FindID(QString::number(id));
    EXPECT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
}

TEST_P(StokTanim, DifferentPosAndRetailVatOnlyInform) {
    THolder<TfrmStokTanim> card(NewCard());
    FillValid(*card.Form, "K3");
    // Now 8 against a retail rate of 18: the save succeeds, and the notice is all that comes of
    // it.
    card->edtPosKDV->setText("8");
    ASSERT_TRUE(card->btnSaveClick());
    EXPECT_TRUE(prompt.Scripted().Contains(
        QStringLiteral("Bilgilendirme : Pos ve Perakende KDV leri Farklı.!")));
    EXPECT_EQ(Count("TBL_STOK_MAIN"), 1);
}

// A changed main price of a related stock warns and opens the check report;
// an unchanged price (or one changed back) asks nothing.
TEST_P(StokTanim, AChangedPriceOfARelatedStockWarnsAndGoesOn) {
    SetSetting("FIYDEGILISKIKONTROL", "1");
    const qint64 ana = NewStok("ANA", {{"@FIYAT", 10.0}});
    const qint64 bagli = NewStok("BAGLI");
    // The stock whose price changes is the owner of the relation; the other one is its related
    // stock.
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", ana}, {"@ILISKILISTOKID", bagli}, {"@MIKTAR", 1.0}});
    QStringList reports;
    // Takes the place of the report and notes the IDs it is asked for, so the test can tell
    // whether it was opened and for which stock.
    Hooks().Stock.RelatedStockCheckReport = [&](const QString &AIDs) { reports << AIDs; };
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(ana));
    card->edtFiyat->SetValue(12);
    // Back at the loaded price of 10. What counts is the difference from the loaded value at the
    // time of saving, not that the field was touched.
    card->edtFiyat->SetValue(10);
    ASSERT_TRUE(card->btnSaveClick());
    EXPECT_TRUE(reports.isEmpty());
    card->edtFiyat->SetValue(12.5);
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_TRUE(prompt.Scripted().Contains(QStringLiteral("Bu Ürün Başka Stoklar İle İlişkili.!")));
    EXPECT_EQ(reports, QStringList{QString::number(ana)});
    EXPECT_EQ(Row("TBL_STOK_MAIN", ana, {"FIYAT"}), QStringLiteral("12.5"));
}

TEST_P(StokTanim, TheQuestionOfTheSettingsComesFirst) {
    SetSetting("ISSAVESTOK", "1");
    THolder<TfrmStokTanim> card(NewCard());
    FillValid(*card.Form, "K4");
    // The scripted answers are used up one by one. After the "no" nothing is written and the input
    // stays on the card, so the second save needs no new filling.
    prompt.Scripted().AnswerQuestion(false);
    EXPECT_FALSE(card->btnSaveClick());
    EXPECT_EQ(Count("TBL_STOK_MAIN"), 0);
    prompt.Scripted().AnswerQuestion(true);
    EXPECT_TRUE(card->btnSaveClick());
    EXPECT_EQ(Count("TBL_STOK_MAIN"), 1);
}

// ---------------------------------------------------------------------------
// A whole stock: saved from the card, its rows added, loaded again.

TEST_P(StokTanim, ANewStockIsSavedWithItsSpecialCodesAndReloadedWhole) {
    // Numbers 1 and 7 leave a gap between them, which shows that each code lands in the place of
    // its own number and that the places between stay empty.
    const qint64 kod1 =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "YERLI"}});
    const qint64 kod7 =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 7}, {"@OZELKOD", "YAZ"}});
    const qint64 reyon = CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "SEBZE"}});
    THolder<TfrmStokTanim> card(NewCard());
    FillValid(*card.Form, "ELMA01");
    card->edtKisaAdi->setText("ELMA KISA");
    card->edtBirimID2->setText(QString::number(koli));
    card->edtBirim2->setText("KOLI");
    card->edtBirimCarpan2->SetValue(12);
    card->edtReyonID->setText(QString::number(reyon));
    card->cbxTartili->setCurrentText("ADET");
    card->cbxCalismaSekli->setCurrentText("DEPO");
    card->cbxGramajTipi->setCurrentIndex(1);
    card->edtFiyat->SetValue(19.75);
    card->edtGramaj->SetValue(250);
    card->edtVade->setValue(14);
    card->edtPluNo->setValue(42);
    card->edtTaksitSayisi->setValue(3);
    card->edtAlisIsk->SetValue(5);
    card->edtSatisIsk->SetValue(2.5);
    card->chkSeriNo->setChecked(true);
    card->edtAciklama->setPlainText("Kırmızı");
    // There is no such file. The path is put straight into the caption, where the card keeps it,
    // so the save stores it like any other.
    card->pnlImage->setText(home.FilePath("yok.png"));
    // The edits of the special codes are looked up by object name, their number at the end, and
    // not reached as members of the form.
    auto *ozel1 = card->findChild<QLineEdit *>("edtOzelKodID1");
    auto *ozel7 = card->findChild<QLineEdit *>("edtOzelKodID7");
    ASSERT_TRUE(ozel1 && ozel7);
    ozel1->setText(QString::number(kod1));
    ozel7->setText(QString::number(kod7));
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    // One alert for the whole save, although it writes a row of special codes as well as the
    // stock.
    EXPECT_EQ(Alerts(), 1);
    const qint64 id = card->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    TQuery q(conn.get());
    q.SetSQL("SELECT OZELKODID1, OZELKODID2, OZELKODID7 FROM TBL_STOK_OZEL_KOD WHERE STOKID = :S");
    q.Bind("S", id);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("OZELKODID1").AsLargeInt(), kod1);
    EXPECT_TRUE(q.FieldByName("OZELKODID2").IsNull());
    EXPECT_EQ(q.FieldByName("OZELKODID7").AsLargeInt(), kod7);

    // The rows of the other pages, and a second stock to move away to.
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", id}, {"@BARKOD", "8690000000011"}});
    const qint64 tip =
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "PERAKENDE"}, {"@ALISSATIS", "S"}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", id}, {"@FIYATTIPID", tip}, {"@FIYAT", 21.0}});
    const qint64 sube =
        CallProc(*conn, "SP_SUBE_MAIN_INSERT;1", {{"@SUBEKODU", "S2"}, {"@SUBEADI", "Şube"}});
    CallProc(*conn, "SP_SUBE_STOK_INSERT;1", {{"@STOKID", id}, {"@SUBEID", sube}});
    // Another stock is shown in between, so the values checked afterwards come from the database
    // and are not simply what was typed.
    const qint64 other = NewStok("ARMUT");
    card->FindID(QString::number(other));
    ASSERT_EQ(card->edtStokKodu->text(), QStringLiteral("ARMUT"));
    card->FindID(QString::number(id));

    EXPECT_EQ(card->edtStokKodu->text(), QStringLiteral("ELMA01"));
    EXPECT_EQ(card->OncekiKod(), QStringLiteral("ELMA01"));
    EXPECT_EQ(card->edtStokAdi->text(), QStringLiteral("Elma ELMA01"));
    EXPECT_EQ(card->edtKisaAdi->text(), QStringLiteral("ELMA KISA"));
    EXPECT_EQ(card->edtBirim->text(), QStringLiteral("ADET"));
    EXPECT_EQ(card->edtBirim2->text(), QStringLiteral("KOLI"));
    EXPECT_EQ(card->edtBirimCarpan2->Value(), 12);
    EXPECT_TRUE(card->edtBirim3->text().isEmpty());
    EXPECT_EQ(card->edtGrupAdi->text(), QStringLiteral("MEYVE"));
    // The shelf is shown with its ID filled up to four digits: ID 3 reads "(0003) SEBZE".
    EXPECT_EQ(card->edtReyonAdi->text(),
              QStringLiteral("(%1) SEBZE").arg(reyon, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(card->cbxTartili->currentText(), QStringLiteral("ADET"));
    EXPECT_EQ(card->cbxCalismaSekli->currentText(), QStringLiteral("DEPO"));
    EXPECT_EQ(card->cbxGramajTipi->currentIndex(), 1);
    EXPECT_EQ(card->edtFiyat->Value(), 19.75);
    // Compared as decimals, so the price must be exactly 19.75 and not merely near it.
    EXPECT_EQ(card->LoadedPrice(), *TDecimal::Parse(QStringLiteral("19.75")));
    EXPECT_EQ(card->edtGramaj->Value(), 250);
    EXPECT_EQ(card->edtVade->value(), 14);
    EXPECT_EQ(card->edtPluNo->value(), 42);
    EXPECT_EQ(card->edtTaksitSayisi->value(), 3);
    EXPECT_EQ(card->edtSatisIsk->Value(), 2.5);
    EXPECT_TRUE(card->chkSeriNo->isChecked());
    EXPECT_FALSE(card->chkHalKunye->isChecked());
    EXPECT_EQ(card->edtAciklama->toPlainText(), QStringLiteral("Kırmızı"));
    EXPECT_EQ(card->edtPosKDV->text().toDouble(), 18);
    // A picture file that is gone leaves the picture empty and keeps the path.
    EXPECT_EQ(card->pnlImage->text(), home.FilePath("yok.png"));
    EXPECT_TRUE(card->ImgResim->pixmap().isNull());
    EXPECT_EQ(card->lblInfo->text(),
              QStringLiteral("     STOK KODU : ELMA01      STOK ADI : Elma ELMA01"));
    EXPECT_EQ(ozel1->text(), QString::number(kod1));
    EXPECT_EQ(ozel7->text(), QString::number(kod7));
    const TStokKartSheets &sheets = card->Sheets();
    // None of these pages was opened in this test, yet each has its one row: loading a stock fills
    // them too. The row of special codes is the one the save wrote.
    for (int index : {pgBarkod, pgFiyat, pgOzelKod, pgSube}) {
        auto *page = qobject_cast<TStokKartPage *>(sheets[size_t(index)].Sheet);
        ASSERT_TRUE(page) << index;
        EXPECT_EQ(page->DataSet()->RecordCount(), 1) << index;
    }
}

// Copy as new keeps the name and special codes and gives the copy a new code.
TEST_P(StokTanim, CopyAsNewSavesASecondStockWithTheSameNameAndSpecialCodes) {
    const qint64 kod3 =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "ORGANIK"}});
    const qint64 id = NewStok("ASIL", {{"@FIYAT", 4.0}});
    CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1", {{"@STOKID", id}, {"@OZELKODID3", kod3}});
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    // Empties the ID and the code but writes nothing yet. The second stock comes into being with
    // the save, after a code of its own has been typed.
    card->SaveAs();
    EXPECT_TRUE(card->edtID->text().isEmpty());
    EXPECT_TRUE(card->edtStokKodu->text().isEmpty());
    EXPECT_EQ(card->edtStokAdi->text(), QStringLiteral("Ad ASIL"));
    EXPECT_FALSE(card->CopyAsNew());
    card->edtStokKodu->setText("KOPYA");
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    const qint64 copy = card->edtID->text().toLongLong();
    ASSERT_NE(copy, id);
    EXPECT_EQ(Row("TBL_STOK_MAIN", copy, {"STOKKODU", "STOKADI"}), QStringLiteral("KOPYA|Ad ASIL"));
    TQuery q(conn.get());
    // The special codes live in a row of their own for each stock, so the copy has to get a new
    // row with the same code.
    q.SetSQL("SELECT OZELKODID3 FROM TBL_STOK_OZEL_KOD WHERE STOKID = :S");
    q.Bind("S", copy);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("OZELKODID3").AsLargeInt(), kod3);
}

// New keeps what consecutive new items share and empties the rest.
// New keeps what consecutive new items share, the weighing kind among them,
// and nothing else of the stock shown before.
TEST_P(StokTanim, NewKeepsTheSharedFields) {
    // Every value given here beyond the defaults is one that New must empty, apart from the
    // weighing kind, which it must keep.
    const qint64 id = NewStok("ESKI", {{"@FIYAT", 3.0},
                                       {"@BIRIMID2", koli},
                                       {"@BIRIMCARPAN2", 6.0},
                                       {"@TARTILI", "E"},
                                       {"@ACIKLAMA", "eski not"},
                                       {"@GRAMAJ", 250},
                                       {"@KARYUZDE", 12}});
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    card->btnNewClick();
    EXPECT_TRUE(card->edtID->text().isEmpty());
    EXPECT_TRUE(card->OncekiKod().isEmpty());
    EXPECT_TRUE(card->edtStokKodu->text().isEmpty());
    EXPECT_TRUE(card->edtStokAdi->text().isEmpty());
    EXPECT_TRUE(card->edtBirim2->text().isEmpty());
    EXPECT_TRUE(card->edtBirimCarpan2->IsEmpty());
    // The remembered code and price are emptied with the fields, so nothing of the old stock is
    // left for the new one to be compared with.
    EXPECT_TRUE(card->LoadedPrice().IsZero());
    EXPECT_EQ(card->edtGrupID->text(), QString::number(grup));
    EXPECT_EQ(card->edtBirimID->text(), QString::number(adet));
    EXPECT_EQ(card->edtPerakendeKDVID->text(), QString::number(kdv18));
    EXPECT_EQ(card->edtPosDepartmanID->text(), QStringLiteral("3"));
    EXPECT_EQ(card->cbxTartili->currentText(), QStringLiteral("EVET"));
    EXPECT_TRUE(card->edtAciklama->toPlainText().isEmpty());
    // The price fields are at zero, while the multiplier above is empty: the two are different
    // states of a number edit, and New leaves each field in its own.
    EXPECT_TRUE(card->edtFiyat->Decimal().IsZero());
    EXPECT_TRUE(card->edtGramaj->Decimal().IsZero());
    EXPECT_TRUE(card->edtKarYuzde->Decimal().IsZero());
}

// A stock without a second unit empties it, whatever the card showed; a stored
// weighing letter the list does not know leaves the list as it was.
TEST_P(StokTanim, LoadingReplacesWhatTheCardShowed) {
    const qint64 iki =
        NewStok("IKI", {{"@BIRIMID2", koli}, {"@BIRIMCARPAN2", 6.0}, {"@TARTILI", "P"}});
    const qint64 tek = NewStok("TEK", {{"@TARTILI", "X"}});
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(iki));
    ASSERT_EQ(card->edtBirim2->text(), QStringLiteral("KOLI"));
    ASSERT_EQ(card->cbxTartili->currentText(), QStringLiteral("PARA"));
    card->FindID(QString::number(tek));
    EXPECT_TRUE(card->edtBirim2->text().isEmpty());
    EXPECT_TRUE(card->edtBirimID2->text().isEmpty());
    EXPECT_TRUE(card->edtBirimCarpan2->IsEmpty());
    EXPECT_EQ(card->cbxTartili->currentText(), QStringLiteral("PARA"));
}

// ---------------------------------------------------------------------------
// Typed codes and the product service.

TEST_P(StokTanim, ATypedCodeLoadsTheStockOfTheCodeOrOfTheBarcode) {
    const qint64 elma = NewStok("ELMA");
    const qint64 armut = NewStok("ARMUT");
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", elma}, {"@BARKOD", "8690001"}});
    TSoapTestServer server;
    // An address is configured although no request is expected. The empty request list at the end
    // then means that the card chose not to ask, not that it had nobody to ask.
    WriteIni("WEBSTOK", "SERVISADRESI", server.Url());
    THolder<TfrmStokTanim> card(NewCard());
    card->btnNewClick();
    TypeCode(*card.Form, "ARMUT");
    EXPECT_EQ(card->edtID->text(), QString::number(armut));
    // A code that is no stock code is looked for among the barcodes. The typed text is replaced by
    // the code of the stock that was found.
    TypeCode(*card.Form, "8690001");
    EXPECT_EQ(card->edtID->text(), QString::number(elma));
    EXPECT_EQ(card->edtStokKodu->text(), QStringLiteral("ELMA"));
    // Unknown on a card that holds a stock: nothing is asked.
    TypeCode(*card.Form, "0000");
    EXPECT_EQ(card->edtID->text(), QString::number(elma));
    EXPECT_TRUE(server.Requests().empty());
}

// Asked says whether a request reaches the server; StokAdi shows what the card made of the answer.
struct TWebCase {
    const char *Name;
    bool Online;
    TSoapTestAnswer Answer;
    bool Asked;
    const char *StokAdi; // what "Stok Adı" shows afterwards
};

TEST_P(StokTanim, AnUnknownCodeOnAnEmptyCardAsksTheProductService) {
    TSoapTestServer server;
    WriteIni("WEBSTOK", "SERVISADRESI", server.Url());
    WriteIni("WEBSTOK", "SERVISSIFRE", "gizli");
    // The parts of an answer are separated by "~" and in one place by a line break. An answer that
    // begins with "Hata :" leaves the name as it was, while a fault or an answer with too few
    // parts puts the notice into it. The offline case holds an answer too, to show that it is not
    // fetched.
    const TWebCase cases[] = {
        {"offline", false, TSoapTestAnswer::Result("ELMA~ADET~8~18~001~MEYVE"), false, "ÖNCE"},
        {"refused", true, TSoapTestAnswer::Result("Hata : bulunamadı"), true, "ÖNCE"},
        {"too few parts", true, TSoapTestAnswer::Result("ELMA~~ADET\r\n8"), true,
         "BİLGİ ALINAMADI.!"},
        {"fault", true, TSoapTestAnswer::Fault("çöktü"), true, "BİLGİ ALINAMADI.!"},
        {"found", true, TSoapTestAnswer::Result("YEŞİL ELMA~~ADET~8~18\r\n001~MEYVE"), true,
         "YEŞİL ELMA"},
    };
    THolder<TfrmStokTanim> card(NewCard());
    for (const TWebCase &c : cases) {
        SCOPED_TRACE(c.Name);
        online.Up = c.Online;
        server.Answer("GetWebStok", c.Answer);
        // The server keeps its requests over all the cases, so each case looks at the growth and
        // not at the total.
        const size_t before = server.Requests().size();
        card->btnNewClick();
        // A name the service does not send, so a field left alone can be told from one that was
        // written.
        card->edtStokAdi->setText("ÖNCE");
        TypeCode(*card.Form, "8691234567890");
        EXPECT_EQ(server.Requests().size(), before + (c.Asked ? 1 : 0));
        EXPECT_EQ(card->edtStokAdi->text(), QString::fromUtf8(c.StokAdi));
        EXPECT_TRUE(card->edtID->text().isEmpty());
    }
    // The last request belongs to the last case, "found", whose answer also filled the fields
    // checked below.
    const TSoapTestRequest &last = server.Requests().back();
    EXPECT_EQ(last.Args.value("Sifre"), QStringLiteral("gizli"));
    EXPECT_EQ(last.Args.value("Barkod"), QStringLiteral("8691234567890"));
    EXPECT_EQ(card->edtKisaAdi->text(), QStringLiteral("YEŞİL ELMA"));
    EXPECT_EQ(card->edtBirimID->text(), QString::number(adet));
    EXPECT_EQ(card->edtGrupID->text(), QString::number(grup));
    EXPECT_EQ(card->edtGrupAdi->text(), QStringLiteral("MEYVE"));
    // The 8 and 18 of the answer have become the IDs of the two rates. The answer has no
    // department in it; department 3 is found by the card itself.
    EXPECT_EQ(card->edtToptanKDVID->text(), QString::number(kdv8));
    EXPECT_EQ(card->edtPerakendeKDVID->text(), QString::number(kdv18));
    EXPECT_EQ(card->edtPosDepartmanID->text(), QStringLiteral("3"));
    EXPECT_EQ(card->edtPosDepartmani->text(), QStringLiteral("3"));
    EXPECT_EQ(card->cbxTartili->currentText(), QStringLiteral("HAYIR"));
    // The picture shows while the fields come from the service and is hidden again once the stock
    // is saved.
    EXPECT_FALSE(card->ImgOtoBarkod->isHidden());
    // The filled card saves as it stands.
    card->edtPosKDV->setText("18");
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_TRUE(card->ImgOtoBarkod->isHidden());
}

// Without a product service there is nothing to ask: the card leaves the
// fields to the user. An address is what makes a service.
TEST_P(StokTanim, AnUnknownCodeAsksNoServiceWhereNoneIsConfigured) {
    TSoapTestServer server;
    // A fault, so a request that should not have been sent would show twice: in the server's list
    // and as the notice in the name.
    server.Answer("GetWebStok", TSoapTestAnswer::Fault("çöktü"));
    struct TCase {
        const char *Name;
        QString Address;
        bool Asked;
        const char *StokAdi;
    };
    // Blanks alone count as no address. The last case runs the same steps with a real one and
    // proves that the card would have asked.
    const TCase cases[] = {
        {"no address", QString(), false, ""},
        {"a blank address", QStringLiteral("   "), false, ""},
        {"the service's address", server.Url(), true, "BİLGİ ALINAMADI.!"},
    };
    THolder<TfrmStokTanim> card(NewCard());
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteIni("WEBSTOK", "SERVISADRESI", c.Address);
        const size_t before = server.Requests().size();
        card->btnNewClick();
        prompt.Scripted().ClearCalls();
        TypeCode(*card.Form, "8691234567890");
        EXPECT_EQ(server.Requests().size(), before + (c.Asked ? 1 : 0));
        EXPECT_EQ(card->edtStokAdi->text(), QString::fromUtf8(c.StokAdi));
        EXPECT_EQ(card->edtKisaAdi->text(), QString::fromUtf8(c.StokAdi));
        EXPECT_TRUE(card->ImgOtoBarkod->isHidden());
        // Neither the skipped question nor the failed one brings up a message box; the user sees
        // no more than the text in the name fields.
        EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
        EXPECT_TRUE(card->edtID->text().isEmpty());
    }
    // Saved as it stands, the stock gets no name from the card.
    WriteIni("WEBSTOK", "SERVISADRESI", QString());
    FillValid(*card.Form, "8691234567891");
    // Emptied after the card was filled. Typing the code again must not write anything into the
    // name, and so the save is refused for it.
    card->edtStokAdi->clear();
    TypeCode(*card.Form, "8691234567891");
    EXPECT_FALSE(card->btnSaveClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("Stok Adı Boş Geçilemez.!"));
    EXPECT_EQ(Count("TBL_STOK_MAIN"), 0);
}

// ---------------------------------------------------------------------------
// Navigation, pages.

TEST_P(StokTanim, AUserWhoIsNoAdministratorMovesOnlyOverHisStocks) {
    const qint64 s1 = NewStok("S1");
    const qint64 s2 = NewStok("S2");
    const qint64 s3 = NewStok("S3");
    const qint64 s4 = NewStok("S4");
    // S1 and S3 are his, S4 is another user's and S2 is nobody's at first. With this choice each
    // move below has one right answer and a wrong one beside it.
    for (qint64 s : {s1, s3})
        CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", kUser}, {"@STOKID", s}});
    EnsureUser(*conn, kUser + 1);
    CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", kUser + 1}, {"@STOKID", s4}});
    SetAdmin(false);
    THolder<TfrmStokTanim> card(NewCard());
    // The card opens on the last of his stocks, which is not the last of the table.
    EXPECT_EQ(card->edtID->text(), QString::number(s3));
    card->btnPriorClick();
    EXPECT_EQ(card->edtID->text(), QString::number(s1));
    // An assignment made meanwhile counts at the next move.
    CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", kUser}, {"@STOKID", s2}});
    // Going on from S1 would have led to S3 before. Landing on S2 shows that the user's stocks are
    // read anew with each move and not kept from the time the card was opened.
    card->btnNextClick();
    EXPECT_EQ(card->edtID->text(), QString::number(s2));
    card->btnLastClick();
    EXPECT_EQ(card->edtID->text(), QString::number(s3));

    SetAdmin(true);
    THolder<TfrmStokTanim> admin(NewCard());
    // An administrator's card opens on the last stock of all, S4, though it is assigned to
    // somebody else.
    EXPECT_EQ(admin->edtID->text(), QString::number(s4));
}

// Seeing the card is enough to open any stock on it, however the user asks for
// it; moving on goes over his own stocks again, and only saving and deleting
// follow his other rights.
TEST_P(StokTanim, AUserWhoMayOnlySeeTheCardOpensEveryStockHeAsksFor) {
    const qint64 s1 = NewStok("S1");
    const qint64 s2 = NewStok("S2");
    const qint64 s3 = NewStok("S3");
    NewStok("S4");
    // Takes away the rights to insert, delete, update and print. The right to see the card is left
    // as the fixture gave it.
    conn->Exec("UPDATE TBL_USER_PERMISSION SET ISINSERT = ?, ISDELETE = ?, ISUPDATE = ?, "
               "ISPRINT = ? WHERE USERID = ? AND FORMID = ?",
               {false, false, false, false, kUser, formId})
        .finish();
    SetAdmin(false);
    struct TAsk {
        const char *Name;
        std::function<void(TfrmStokTanim &)> Ask; // asks for S2
    };
    // Three ways to the same stock, one that is not the user's own. The list is answered by
    // choosing the row of S2, and the last way calls FindID through the base class, as a form
    // would that does not know the stock card.
    const TAsk asks[] = {{"the stock list",
                          [&](TfrmStokTanim &c) {
                              prompt.Scripted().AnswerModal([](QDialog &ADialog) {
                                  return Choose(ADialog, "STOKKODU", "S2");
                              });
                              c.btnSearchClick();
                          }},
                         {"a typed code", [&](TfrmStokTanim &c) { TypeCode(c, "S2"); }},
                         {"another form", [&](TfrmStokTanim &c) {
                              TfrmTanim &card = c;
                              card.FindID(QString::number(s2));
                          }}};
    // The round without own stocks has to come first, because the assignments made for the second
    // round stay in the database.
    for (const bool withOwnStocks : {false, true}) {
        if (withOwnStocks)
            for (qint64 s : {s1, s3})
                CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", kUser}, {"@STOKID", s}});
        for (const TAsk &ask : asks) {
            SCOPED_TRACE(std::string(ask.Name) + (withOwnStocks ? ", own stocks" : ", none"));
            THolder<TfrmStokTanim> card(NewCard());
            EXPECT_EQ(card->edtID->text(), withOwnStocks ? QString::number(s3) : QString());
            // Each way starts from an emptied card, since a typed code is looked up there and S2
            // must not be on it already.
            card->btnNewClick();
            prompt.Scripted().ClearCalls();
            ask.Ask(*card.Form);
            EXPECT_EQ(card->edtID->text(), QString::number(s2));
            EXPECT_EQ(card->edtStokAdi->text(), QStringLiteral("Ad S2"));
            EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
                << prompt.Scripted().Messages().join(" / ").toStdString();
            // The stock list's answer is waiting in the prompt. Had the list not opened, the
            // answer would still be there.
            EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
            EXPECT_FALSE(card->btnSave->isEnabled());
            EXPECT_FALSE(card->btnDelete->isEnabled());
            card->btnNextClick();
            // S2 is no stock of his, so the next one is sought among his own by its place: S3
            // comes after it. With none of his own the card ends up empty.
            EXPECT_EQ(card->edtID->text(), withOwnStocks ? QString::number(s3) : QString());
        }
    }
    // A stock that is gone falls back to the last of the user's own, as on
    // every card, not to the last of all.
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(s1));
    card->FindID(QStringLiteral("999999"));
    EXPECT_EQ(card->edtID->text(), QString::number(s3));
    card->FindID(QString::number(s2));
    card->btnPriorClick();
    EXPECT_EQ(card->edtID->text(), QString::number(s1));
}

TEST_P(StokTanim, PagesNeedALoadedStock) {
    THolder<TfrmStokTanim> card(NewCard());
    ASSERT_TRUE(card->edtID->text().isEmpty());
    // Every page has its tab from the beginning, the one for waybills too; that one is merely
    // hidden.
    EXPECT_EQ(card->pgMain->count(), int(pgCount));
    EXPECT_EQ(card->pgMain->tabText(pgGenel), QStringLiteral("Stok Bilgileri"));
    EXPECT_EQ(card->pgMain->widget(pgSube)->objectName(), QStringLiteral("tbsSube"));
    EXPECT_FALSE(card->pgMain->isTabVisible(pgIrsaliyeHareket));
    card->pgMain->setCurrentIndex(pgBarkod);
    // The change of page is undone: without a stock the card goes back to the general page, and it
    // says why once, not once for each turn.
    EXPECT_EQ(card->pgMain->currentIndex(), int(pgGenel));
    const auto messages = prompt.Scripted().CallsOf(TPromptCall::TKind::SystemMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Lütfen Stok Seçiniz.!"));

    const qint64 id = NewStok("P1");
    card->FindID(QString::number(id));
    card->pgMain->setCurrentIndex(pgBarkod);
    EXPECT_EQ(card->pgMain->currentIndex(), int(pgBarkod));
    // New on another page keeps the stock.
    card->btnNewClick();
    // New is meant for the general page's stock only while that page is open. Here the stock and
    // the page have to stay as they are.
    EXPECT_EQ(card->edtID->text(), QString::number(id));
    EXPECT_EQ(card->pgMain->currentIndex(), int(pgBarkod));
}

TEST_P(StokTanim, TheMovementMenuTransfersFromTheLoadedStock) {
    const qint64 id = NewStok("V1");
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    auto *hareket = qobject_cast<TStokHareketPage *>(card->pgMain->widget(pgHareket));
    ASSERT_NE(hareket, nullptr);
    int shown = 0;
    QString source;
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        // The cast is not checked at run time, so it relies on the transfer dialog being the one
        // modal this test opens.
        auto &ADialog = static_cast<TfrmStokVirman &>(AModal);
        ++shown;
        source = ADialog.edtKaynakStokID->text() + "|" + ADialog.edtKaynakStokKodu->text();
        // The dialog is left without transferring anything; what it was opened with is all the
        // test wants.
        return int(QDialog::Rejected);
    });
    hareket->mnuStokHareketVirmani->trigger();
    SetAdmin(false);
    hareket->mnuStokHareketVirmani->trigger(); // refused before the dialog
    // The handler refers to local variables of this test, so it is taken out of the prompt before
    // they end.
    prompt.Scripted().AnswerEveryModal({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(source, QString::number(id) + "|V1");
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Virman İşlemini Yanlız Yöneticiler Yapabilir.!"));
}

TEST_P(StokTanim, TheWaybillPageFollowsItsSetting) {
    // Written before the card is made. Without the setting the page is hidden, as the test of the
    // pages expects.
    SetSetting("STOKIRSALIYEHAREKET", "1");
    THolder<TfrmStokTanim> card(NewCard());
    EXPECT_TRUE(card->pgMain->isTabVisible(pgIrsaliyeHareket));
}

// ---------------------------------------------------------------------------
// Keys, the PLU right and the picture.

TEST_P(StokTanim, ChangingThePluNeedsItsRightOrAnAuthorisedPassword) {
    const qint64 id = NewStok("PLU", {{"@PLUNO", 7}});
    // The user is about to lose his administrator's standing, so the stock is made one of his own.
    CallProc(*conn, "SP_USER_STOK_INSERT;1", {{"@USERID", kUser}, {"@STOKID", id}});
    SetAdmin(false);
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    bool answer = false;
    // Answers the question for the password in place of a dialog. The answer is taken by
    // reference, so setting it to true below changes what the same scope replies.
    TAuthorizedPasswordScope asker([&answer](const QString &) { return answer; });
    card->edtPluNo->setValue(12);
    // The handler for leaving the field is called directly, as no focus moves here. Refused, it
    // puts back the loaded 7; once authorised, it lets the 12 stand.
    card->edtPluNoExit();
    EXPECT_EQ(card->edtPluNo->value(), 7);
    EXPECT_EQ(LastMessage(), QStringLiteral("Plu No Düzenleme Yetkiniz Yok.!"));
    EXPECT_EQ(asker.Asked(), QStringList{"PLUNOYETKI"});
    answer = true;
    card->edtPluNo->setValue(12);
    card->edtPluNoExit();
    EXPECT_EQ(card->edtPluNo->value(), 12);
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"PLUNO"}), QStringLiteral("12"));
}

// A picture that cannot be read is refused while its path stays, and the
// next save stores that path.
TEST_P(StokTanim, APictureThatCannotBeReadKeepsItsPath) {
    const qint64 id = NewStok("RESIM");
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    const QString file = home.FilePath("bozuk.jpg");
    {
        // The inner block closes the file before the card reads it, so its text is on the disk by
        // then.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir resim değil");
    }
    prompt.Scripted().AnswerFile(file);
    card->LoadPicture();
    EXPECT_EQ(card->pnlImage->text(), file);
    EXPECT_TRUE(card->ImgResim->pixmap().isNull());
    // The start of the message is compared and not the whole, because what follows is the reason
    // given for the failed read.
    ASSERT_TRUE(LastMessage().startsWith(QStringLiteral("Resim Yüklenemedi.!\r\nHata : ")))
        << LastMessage().toStdString();
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"RESIM"}), file);
    card->DeletePicture();
    ASSERT_TRUE(card->btnSaveClick());
    const QString emptied = Row("TBL_STOK_MAIN", id, {"RESIM"});
    // An emptied path may come back as an empty text or as null; both mean that there is no
    // picture.
    EXPECT_TRUE(emptied.isEmpty() || emptied == QStringLiteral("<null>")) << emptied.toStdString();
}

// A stored path that names no plain picture file (a pipe would block the
// read, an oversized file would be read whole) opens the card without a
// picture and without a word; the path stays in the caption.
TEST_P(StokTanim, AStoredPathToNoPlainPictureFileOpensTheCardWithoutAPicture) {
    const QString fifo = home.FilePath("boru.jpg");
    // Nobody writes to this pipe. A card that tried to open it as a picture would wait, and the
    // test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = home.FilePath("buyuk.bmp");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that must be turned away. The file is given
        // its length without anything being written to it.
        ASSERT_TRUE(f.resize(kPictureFileLimit + 1));
    }
    for (const QString &path : {fifo, huge}) {
        SCOPED_TRACE(path.toStdString());
        // The stock code is made from the file's name, boru.jpg giving BORU, so the two stocks do
        // not collide.
        const qint64 id = NewStok(QFileInfo(path).baseName().toUpper(), {{"@RESIM", path}});
        THolder<TfrmStokTanim> card(NewCard());
        card->FindID(QString::number(id));
        EXPECT_EQ(card->pnlImage->text(), path);
        EXPECT_TRUE(card->ImgResim->pixmap().isNull());
        EXPECT_TRUE(LastMessage().isEmpty()) << LastMessage().toStdString();
    }
}

// Edit gives the field whose list is opened, Value the row to choose by the column Field, and
// Result joins the fields that the choice should have filled.
struct TLookupCase {
    const char *Name;
    std::function<TLookupEdit *(TfrmStokTanim &)> Edit;
    const char *Field; // the column the chosen row is found by
    QString Value;
    std::function<QString(TfrmStokTanim &)> Result;
    QString Expected;
};

// The general page's lookup lists write the chosen row into the hidden ID edit
// and the visible one.
TEST_P(StokTanim, TheLookupListsFillTheGeneralPage) {
    const qint64 reyon = CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "SEBZE"}});
    using F = TfrmStokTanim;
    // The department fills three fields, its own two and the POS rate that belongs to it. The
    // shelf shows its ID twice, plain in the hidden edit and with four digits in the visible one:
    // ID 3 gives "3|(0003) SEBZE".
    const std::vector<TLookupCase> cases{
        {"retail VAT", [](F &c) { return c.edtPerakendeKDV; }, "KDV", "18",
         [](F &c) { return c.edtPerakendeKDVID->text() + "|" + c.edtPerakendeKDV->text(); },
         QStringLiteral("%1|18").arg(kdv18)},
        {"department with its VAT", [](F &c) { return c.edtPosDepartmani; }, "DEPTNO", "3",
         [](F &c) {
             return c.edtPosDepartmanID->text() + "|" + c.edtPosDepartmani->text() + "|" +
                    c.edtPosKDV->text();
         },
         QStringLiteral("3|3|18")},
        {"second unit", [](F &c) { return c.edtBirim2; }, "BIRIM", "KOLI",
         [](F &c) { return c.edtBirimID2->text() + "|" + c.edtBirim2->text(); },
         QStringLiteral("%1|KOLI").arg(koli)},
        {"group", [](F &c) { return c.edtGrupAdi; }, "GRUPADI", "MEYVE",
         [](F &c) { return c.edtGrupID->text() + "|" + c.edtGrupAdi->text(); },
         QStringLiteral("%1|MEYVE").arg(grup)},
        {"shelf", [](F &c) { return c.edtReyonAdi; }, "REYONADI", "SEBZE",
         [](F &c) { return c.edtReyonID->text() + "|" + c.edtReyonAdi->text(); },
         QStringLiteral("%1|(%2) SEBZE").arg(reyon).arg(reyon, 4, 10, QLatin1Char('0'))},
    };
    THolder<TfrmStokTanim> card(NewCard());
    for (const TLookupCase &c : cases) {
        SCOPED_TRACE(c.Name);
        int runs = 0;
        prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
            auto &AList = static_cast<TfrmlstMain &>(AModal);
            ++runs;
            // The rows are read before the list would be shown, so it is made to create itself
            // first.
            AList.EnsureCreated();
            TDataSet &data = AList.spList->Data();
            int row = -1;
            for (int i = 0; i < data.RecordCount(); ++i) {
                // Rates come back as numbers: "18" may read "18.0".
                const QString v = data.Value(i, QLatin1String(c.Field)).AsString();
                // A text that is no number converts to 0. Without the test against zero, "ADET"
                // and "KOLI" would count as equal numbers and the wrong row would be chosen.
                if (v == c.Value || (v.toDouble() != 0 && v.toDouble() == c.Value.toDouble()))
                    row = i;
            }
            // An EXPECT, because the lambda returns a value and a gtest ASSERT can stand only in a
            // function that returns nothing.
            EXPECT_GE(row, 0);
            AList.grdList->FocusRow(row, true);
            AList.Confirm();
            return AList.result();
        });
        card->btnNewClick();
        c.Edit(*card.Form)->OpenLookup();
        // One opening for each lookup: the list is not shown a second time to take the choice.
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(c.Result(*card.Form), c.Expected);
    }
    prompt.Scripted().AnswerEveryModal({});
}

// The variants' lists fill the name, the ID and the number together (the
// colour paints its panel); Delete empties an optional choice whole, and a
// saved record loses an emptied one.
TEST_P(StokTanim, OptionalGeneralLookupsTakeTheirChoiceWholeAndDeleteEmptiesIt) {
    // The functions in place are kept and put back straight after the two lookups, since the hooks
    // are shared by the whole program.
    auto &stock = Hooks().Stock;
    const auto colour = stock.PickColour.Function();
    const auto size = stock.PickSizeRow.Function();
    stock.PickColour = [](QWidget *, TConnection *) {
        // The ID, the name and the number of the choice. For a colour the number holds red in its
        // lowest byte, so 255 paints the panel pure red, the QColor(255, 0, 0) expected below.
        return std::optional(TLookupChoice{"4", "KIRMIZI", "255"});
    };
    stock.PickSizeRow = [](QWidget *, TConnection *) {
        return std::optional(TLookupChoice{"5", "M", "38"});
    };
    THolder<TfrmStokTanim> card(NewCard());
    card->edtRenkAciklama->OpenLookup();
    card->edtBedenAciklama->OpenLookup();
    stock.PickColour = colour;
    stock.PickSizeRow = size;
    EXPECT_EQ(card->edtRenkID->text() + "|" + card->edtRenkAciklama->text(), "4|KIRMIZI");
    EXPECT_EQ(card->pnlRenk->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(card->edtBedenDetayID->text() + "|" + card->edtBedenAciklama->text() + "|" +
                  card->edtBedenNo->text(),
              "5|M|38");
    auto press = [](QWidget *AEdit) {
        // The key press is sent to the edit itself, so it is the edit's own handling of Delete
        // that is tested and not the form's.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        AEdit->setFocus();
        QCoreApplication::sendEvent(AEdit, &del);
    };
    press(card->edtBedenAciklama);
    EXPECT_EQ(card->edtBedenDetayID->text() + card->edtBedenAciklama->text() +
                  card->edtBedenNo->text(),
              "");
    press(card->edtRenkAciklama);
    EXPECT_EQ(card->edtRenkID->text() + card->edtRenkAciklama->text(), "");
    // The panel must lose its colour with the choice, or it would go on showing one that is no
    // longer chosen.
    EXPECT_NE(card->pnlRenk->palette().color(QPalette::Window), QColor(255, 0, 0));

    const qint64 uretici = CallProc(*conn, "SP_STOK_URETICI_INSERT;1", {{"@URETICIADI", "U1"}});
    FillValid(*card.Form, "K3");
    // The ID and the name are set by hand, as the list would fill them, so the producer can be
    // saved without opening it.
    card->edtUreticiID->setText(QString::number(uretici));
    card->edtUreticiAdi->setText("U1");
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = card->edtID->text().toLongLong();
    // Colour and size were emptied before the save and have to be stored as null, not as the empty
    // text the edits hold.
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"URETICIID", "BEDENDETAYID", "RENKID"}),
              QStringLiteral("%1|<null>|<null>").arg(uretici));
    press(card->edtUreticiAdi);
    EXPECT_EQ(card->edtUreticiID->text() + card->edtUreticiAdi->text(), "");
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"URETICIID"}), "<null>");
}

// Delete or Backspace empties a further unit whole, its multiplier to 0, and
// the shelf; the saved stock loses both and keeps the unit left alone.
TEST_P(StokTanim, DeleteEmptiesAFurtherUnitWithItsMultiplierAndTheShelf) {
    // A third unit, which is left alone below: emptying the second must neither take it along nor
    // move it up.
    const qint64 paket = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "PAKET"}});
    const qint64 reyon = CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "SEBZE"}});
    const qint64 id = NewStok("BOL", {{"@BIRIMID2", koli},
                                      {"@BIRIMCARPAN2", 6.0},
                                      {"@BIRIMID3", paket},
                                      {"@BIRIMCARPAN3", 24.0},
                                      {"@REYONID", reyon}});
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    ASSERT_EQ(card->edtBirim2->text(), QStringLiteral("KOLI"));
    ASSERT_EQ(card->edtReyonAdi->text(),
              QStringLiteral("(%1) SEBZE").arg(reyon, 4, 10, QLatin1Char('0')));
    card->edtPosKDV->setText("18");
    // Each of the two keys is tried on one field. The casts give both pairs the same type, without
    // which the braced list could not be looped over.
    for (auto [edit, key] :
         {std::pair{static_cast<QWidget *>(card->edtBirim2), Qt::Key_Delete},
          std::pair{static_cast<QWidget *>(card->edtReyonAdi), Qt::Key_Backspace}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        edit->setFocus();
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(card->edtBirimID2->text() + card->edtBirim2->text(), "");
    // The multiplier stands at 0 and is not empty, unlike on a card that loaded a stock without a
    // second unit.
    EXPECT_FALSE(card->edtBirimCarpan2->IsEmpty());
    EXPECT_TRUE(card->edtBirimCarpan2->Decimal().IsZero());
    EXPECT_EQ(card->edtReyonID->text() + card->edtReyonAdi->text(), "");
    EXPECT_EQ(card->edtBirim3->text(), QStringLiteral("PAKET"));
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_STOK_MAIN", id, {"BIRIMID2", "REYONID", "BIRIMID3"}),
              QStringLiteral("<null>|<null>|%1").arg(paket));
}

// Enter on a typed detail number that names no detail code empties both
// fields with a warning; the field keeps the focus.
TEST_P(StokTanim, AnUnknownDetailNumberIsRefused) {
    THolder<TfrmStokTanim> card(NewCard());
    // An ID left from an earlier choice. It has to go with the number, or the save would store a
    // detail code that the field does not show.
    card->edtDetayKodID->setText("5");
    card->edtDetayKod->setFocus();
    card->edtDetayKod->setText("999");
    // setText marks a QLineEdit as not modified, so the mark is set by hand to make the number
    // count as typed.
    card->edtDetayKod->setModified(true);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    card->FormKeyDown(&enter);
    EXPECT_TRUE(card->edtDetayKod->text().isEmpty());
    EXPECT_TRUE(card->edtDetayKodID->text().isEmpty());
    EXPECT_EQ(LastMessage(), QStringLiteral("Yazmış Olduğunuz Kod Bulunamadı.!"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
}

// A plain TEST, as neither the registry nor the route needs a database. The forms are registered
// first, since the factory is asked for by name afterwards.
TEST(StokTanimForms, TheCardOpensByItsNameAndByTheLetterS) {
    RegisterStockForms();
    EXPECT_TRUE(FormRegistry().HasFactory("frmStokTanim"));
    const TDefinitionRoute *route = DefinitionRouteOf(QLatin1Char('S'));
    ASSERT_TRUE(route);
    EXPECT_EQ(route->FormName, QStringLiteral("frmStokTanim"));
}

TEST(StokTanimLists, TheOnlineBalanceListsAreFramedWithCommas) {
    // The number is filled up to six digits and stands between commas, so 12 is found as
    // ",000012," and not inside a longer number.
    EXPECT_EQ(TfrmStokTanim::PluList("12"), QStringLiteral(",000012,"));
    // Each barcode is followed by a comma and the whole is framed once more, hence the two at the
    // end; with no barcode the frame alone is left.
    EXPECT_EQ(TfrmStokTanim::BarkodList({"869001", "869002"}), QStringLiteral(",869001,869002,,"));
    EXPECT_EQ(TfrmStokTanim::BarkodList({}), QStringLiteral(",,"));
}

TEST_P(StokTanim, KeysOpenTheirFormsOnlyWhereTheyMayBeUsed) {
    const qint64 id = NewStok("TUS");
    int lists = 0;
    prompt.Scripted().AnswerEveryModal([&lists](QDialog &) {
        ++lists;
        return int(QDialog::Rejected);
    });
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    // Returns whether the form took the key for itself. A key that is refused with a message
    // counts as taken too.
    auto press = [&](int AKey, Qt::KeyboardModifiers AMods) {
        QKeyEvent key(QEvent::KeyPress, AKey, AMods);
        return card->FormKeyDown(&key);
    };
    EXPECT_TRUE(press(Qt::Key_F11, Qt::ShiftModifier));
    EXPECT_EQ(lists, 1);
    // On a page other than the general one F11 must open nothing, so the count of lists stays at
    // 1.
    card->pgMain->setCurrentIndex(pgFirma);
    press(Qt::Key_F11, Qt::NoModifier);
    EXPECT_EQ(lists, 1) << "F11 is the general page's";
    SetAdmin(false);
    EXPECT_TRUE(press(Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(LastMessage(), QStringLiteral("Sadece Yönetici Yetkisine Sahip Kullanıcılar "
                                            "İlişkilendirme İşlemini Yapabilirler.!"));
    // Back to the general page first, since New on another page would keep the stock, and the
    // report is to be asked for without one.
    card->pgMain->setCurrentIndex(pgGenel);
    card->btnNewClick();
    EXPECT_TRUE(press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(LastMessage(), QStringLiteral("Lütfen Sipariş Detayını Görmek İstediğiniz Stoğu "
                                            "Seçerek Rapor Alınız.!"));
    prompt.Scripted().AnswerEveryModal({});
}

// Ctrl+F11 lists the relations between stocks and loads the main stock of the
// one chosen; closed without a choice on an empty card, it asks for a stock.
TEST_P(StokTanim, TheRelatedStockListLoadsTheChosenMainStock) {
    // Puts in the real list of related stocks; TearDown takes it out again.
    InstallStockHooks();
    // The list reads the company database, which is the test's here.
    TConnection *own = module.connDB;
    // The module's own connection is kept aside and put back at the end, since the module is not
    // this test's to change.
    module.connDB = conn.get();
    const qint64 ana = NewStok("ANA", {{"@FIYAT", 10.0}});
    const qint64 bagli = NewStok("BAGLI", {{"@FIYAT", 4.0}});
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", ana}, {"@ILISKILISTOKID", bagli}, {"@MIKTAR", 2.0}, {"@FIYAT", 3.0}});
    QString title;
    QStringList captions;
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        title = AModal.windowTitle();
        if (auto *list = qobject_cast<TfrmlstMain *>(&AModal)) {
            list->EnsureCreated();
            // Hidden columns are passed over, so the captions compared below are what the user
            // sees, in the order shown.
            for (const TListColumn &c : list->grdList->Model()->Columns())
                if (c.Visible)
                    captions << c.Caption;
        }
        // The row is chosen by the code of the related stock, but the card has to load the stock
        // that owns the relation, ANA.
        return Choose(AModal, QStringLiteral("ILISKILISTOKKODU"), QStringLiteral("BAGLI"));
    });
    THolder<TfrmStokTanim> card(NewCard());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(card->FormKeyDown(&key));
    EXPECT_EQ(title, QStringLiteral("İlişkili Stok Listesi"));
    EXPECT_EQ(captions,
              QStringList({"Stok Kodu", "Stok Adı", "Fiyat", "İlişkili Stok Kodu",
                           "İlişkili Stok Adı", "İlişkili Stok Fiyatı", "İlişkili Stok Bakiyesi"}));
    EXPECT_EQ(card->edtID->text(), QString::number(ana));

    // From here the list is closed without a choice. With the card emptied there is no stock to
    // fall back on, and so the card asks for one.
    prompt.Scripted().AnswerEveryModal([](QDialog &) { return int(QDialog::Rejected); });
    card->btnNewClick();
    prompt.Scripted().ClearCalls();
    EXPECT_TRUE(card->FormKeyDown(&key));
    EXPECT_EQ(LastMessage(), QStringLiteral("Lütfen Stok Seçiniz.!"));
    EXPECT_TRUE(card->edtID->text().isEmpty());
    prompt.Scripted().AnswerEveryModal({});
    module.connDB = own;
}

// ---------------------------------------------------------------------------
// Layout.

// The card at 1200x700 for a person to look at, its fields at the top and
// scrolled to the end; every control of the general page can be scrolled
// into view whole, and none covers another or is narrower than it needs.
TEST_P(StokTanim, AtASmallSizeEveryFieldCanBeReached) {
    const qint64 reyon = CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "SEBZE MEYVE"}});
    // A long name and a large price, so the fields are tried with contents that need their room.
    const qint64 id =
        NewStok("8690000123456", {{"@STOKADI", "KIRMIZI ELMA STARKING YERLİ ÜRETİM 1. SINIF KG"},
                                  {"@KISAADI", "KIRMIZI ELMA STARKING"},
                                  {"@FIYAT", 1234567.5},
                                  {"@BIRIMID2", koli},
                                  {"@BIRIMCARPAN2", 12.0},
                                  {"@REYONID", reyon},
                                  {"@ACIKLAMA", "Soğuk hava deposunda saklanır."}});
    THolder<TfrmStokTanim> card(NewCard());
    card->FindID(QString::number(id));
    ASSERT_EQ(card->edtID->text(), QString::number(id));
    // The card is made minimised, to be maximised in the main window.
    card->showNormal();
    // Leaving the minimised state is handled by the window system in its own
    // time: on a busy machine the resize can land before it and be undone.
    QDeadlineTimer settled(10000);
    // The size is set again in each round until it holds, for ten seconds at most. The assertion
    // after the loop then stops the test, since measuring at another size would say nothing.
    do {
        card->resize(1200, 700);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (card->size() != QSize(1200, 700) && !settled.hasExpired());
    ASSERT_EQ(card->size(), QSize(1200, 700));

    // Into TALVO_SCREENSHOT_DIR for a person to look at; otherwise into a
    // temporary folder, which still proves the pictures can be written.
    QTemporaryDir scratch;
    const QDir dir(qEnvironmentVariableIsEmpty("TALVO_SCREENSHOT_DIR")
                       ? scratch.path()
                       : qEnvironmentVariable("TALVO_SCREENSHOT_DIR"));
    // The lambda returns nothing, which the ASSERT inside it needs; a failure there ends the
    // lambda and not the test.
    auto save = [&](const char *AName) {
        QCoreApplication::processEvents();
        const QPixmap picture = card->grab();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(dir.filePath(QLatin1String(AName)), "PNG")) << AName;
    };
    save("StokTanim.png");

    // Scrolled as far as it takes to show the whole control, as a user would.
    QWidget *viewport = card->scrFields->viewport();
    QScrollBar *bar = card->scrFields->verticalScrollBar();
    auto scrollTo = [&](QWidget *AControl) {
        const QRect r(AControl->mapTo(card->pnlFields, QPoint(0, 0)), AControl->size());
        // bottom() is the last row inside the rectangle, hence the 1. A control from 800 to 829 in
        // a view 500 high gives min(800, 330) = 330, which puts its lower edge at the end of the
        // view. One taller than the view gets its top shown instead.
        bar->setValue(std::min(r.top(), r.bottom() + 1 - viewport->height()));
        if (r.top() < bar->value())
            bar->setValue(r.top());
        QCoreApplication::processEvents();
    };
    std::vector<QWidget *> shown;
    // isVisibleTo asks whether a control would show if its panel did. Controls scrolled out of
    // view are thus included, and those hidden on purpose are left out.
    for (QWidget *w : card->pnlFields->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(card->pnlFields))
            shown.push_back(w);
    // Guards the loops below, which would pass without checking anything if no control were found.
    ASSERT_GT(shown.size(), 60u);
    for (QWidget *w : shown) {
        const auto *caption = qobject_cast<QLabel *>(w);
        SCOPED_TRACE(caption ? caption->text().toStdString() : w->objectName().toStdString());
        scrollTo(w);
        // Measured against the view and not the panel: after scrolling, the whole rectangle must
        // lie within what can be seen.
        const QRect onScreen(w->mapTo(viewport, QPoint(0, 0)), w->size());
        EXPECT_TRUE(viewport->rect().contains(onScreen))
            << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x"
            << onScreen.height();
        // What the layout may not go below: a size the control was given, else its own.
        const int least = w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width();
        EXPECT_GE(w->width(), least);
        // A caption has to have room for its full text. The picture's label is exempt, because its
        // text is a file path of any length.
        if (caption && w != card->pnlImage)
            EXPECT_GE(w->width(), w->sizeHint().width());
    }
    // Compares each pair once. All of them are children of the same panel, so their rectangles
    // share one origin and can be compared as they are.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " / "
                << shown[j]->objectName().toStdString();
    // The figures on the right, inside their box.
    for (QWidget *w : card->gbStokBilgi->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(card->gbStokBilgi->rect().contains(w->geometry()));
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
    }
    // The second picture shows the end of the page, which the first, taken before any scrolling,
    // cannot.
    bar->setValue(bar->maximum());
    save("StokTanim-Sonu.png");
}

// Runs each TEST_P above once for every backend that TestBackends returns, with the backend's name
// at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, StokTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
