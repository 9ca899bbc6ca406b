// The quick-sale invoice form on both databases: its guards with their
// rights, the authorised password and their texts; the default account and
// its balance; the switch between a sale and a return, which abandons the
// sale on the screen as a new sale does; the cashier's browse filter; and one
// cash sale through the form, from the line to the balances; the customer
// dialog and a customer taken past the new-sale guard.
#include "accounts/db/CariHareketDatabase.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/FormRegistry.h"
#include "core/config/Settings.h"
#include "core/db/Schema.h"
#include "core/outside/RegisterFiles.h"
#include "documents/invoices/CallerId.h"
#include "documents/invoices/FaturaKayitHizliSatis.h"
#include "documents/invoices/HizliSatisKisayol.h"
#include "documents/invoices/HizliSatisTuslar.h"
#include "documents/invoices/TahsilatIslemi.h"
#include "money/db/ParaHareketDatabase.h"
#include "pos/db/PosDatabase.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/documents/TahsilatFixture.h"
#include "tests/money/MoneyHolders.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempHome.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

namespace {
using H = TfrmFaturaKayitHizliSatis;

constexpr qint64 kKasa = 101;

class HizliSatisDb : public FaturaSaveDb {
protected:
    void SetUp() override {
        FaturaSaveDb::SetUp();
        const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", H::kFormName}}));
        GrantEveryRight(*conn, 1, id);
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(H::kFormName);
        action->fFormID = id;
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
        klasor = home.FilePath(QStringLiteral("hareket"));
        ASSERT_TRUE(QDir().mkpath(klasor));
        WriteIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET"), klasor);
        WriteIni(QStringLiteral("DB"), QStringLiteral("POSKASANO"), QStringLiteral("7"));
        // The program's first showing is not this fixture's to make.
        H::bIlkGosterim = false;
    }
    void TearDown() override {
        for (QPointer<H> &form : quick)
            if (form) {
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        FaturaSaveDb::TearDown();
    }
    // The form as the program opens it: its first activation starts a sale.
    H &QuickSale() {
        auto *form = new H(nullptr, conn.get());
        quick.push_back(form);
        form->FormActivate();
        return *form;
    }
    // The user holds the special right, or does not.
    void SetRight(const QString &AName, bool AGiven) {
        const qint64 right =
            Scalar(QStringLiteral("SELECT ID FROM TBL_USER_SETTINGS WHERE NAME = ?"), {AName})
                .AsLargeInt();
        ASSERT_GT(right, 0) << AName.toStdString();
        conn->Write(QStringLiteral("DELETE FROM TBL_USER_SETTINGS_PERMISSION WHERE USERID = 1 "
                                   "AND SETTINGSID = ?"),
                    {right});
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", 1}, {"@SETTINGSID", right}, {"@VALUE", AGiven ? "1" : "0"}});
    }
    // Shift+F3, Shift+F4, Shift+F5: the save with a cash, card or open
    // collection.
    static void SaveWith(H &AForm, Qt::Key AKey) {
        QKeyEvent key(QEvent::KeyPress, AKey, Qt::ShiftModifier);
        AForm.FormKeyDown(&key);
    }
    // The lines of today's abandoned-sales file; empty when there is none.
    QStringList HiLines() const {
        QFile file(QDir(klasor).filePath(HiFileName(QStringLiteral("7"), QDate::currentDate())));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll())
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    TDecimal CariBakiye(qint64 AID) const { return StoredBakiye(*conn, "TBL_CARI_MAIN", AID); }
    // A sale stored by the user the connection is on.
    qint64 StoredSale(const QString &AKod, int ATip = HareketTip::SatisFaturasi) {
        TDocument d = NewInvoice(AKod, ATip);
        AddLine(d, parca, "1", "10", "10");
        EXPECT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        return d.ID();
    }

    TTempHome home;
    QString klasor;
    std::vector<QPointer<H>> quick;
};

// Every guarded action, with the right, with an authorised password and
// refused: the right asked for, the refusal's text byte for byte, and the
// sale left as it was.
TEST_P(HizliSatisDb, EachGuardAsksForItsRightAndRefusesInItsOwnWords) {
    // The rights are there on a new company, given to nobody by default.
    for (const QString &right :
         {HizliSatisYetki::Gecis, HizliSatisYetki::Yeni, HizliSatisYetki::Cikis,
          HizliSatisYetki::Vazgec, HizliSatisYetki::SatirSil})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_USER_SETTINGS WHERE NAME = ? "
                                       "AND DEFAULTVALUE = '0'"),
                        {right}),
                  1)
            << right.toStdString();
    StoredSale(QStringLiteral("HS-KAYITLI"));
    prompt.Scripted().AnswerEveryModal([](QDialog &) { return int(QDialog::Rejected); });

    const QString gecis =
        QStringLiteral("Mevcut Belgeyi Kaydetmeden Başka Bir Belegeye Geçiş Yetkiniz Yok.!");
    int lists = 0;
    QStringList hi;
    const auto left = [](H &AForm) { return !AForm.HasUnsavedSale(); };
    const auto listOpened = [&](H &) { return int(prompt.Scripted().ModalCalls().size()) > lists; };
    const struct {
        const char *Name;
        QString Right;
        QString Text;
        std::function<void(H &)> Do;
        std::function<bool(H &)> Happened;
        // The base asks a question after a passed guard.
        bool Asks = false;
    } actions[] = {
        {"İLK KAYIT", HizliSatisYetki::Gecis, gecis, [](H &f) { f.btnFirst->click(); }, left},
        {"ÖNCEKİ KAYIT", HizliSatisYetki::Gecis, gecis, [](H &f) { f.btnPrior->click(); }, left},
        {"SONRAKİ KAYIT", HizliSatisYetki::Gecis, gecis, [](H &f) { f.btnNext->click(); }, left},
        {"SON KAYIT", HizliSatisYetki::Gecis, gecis, [](H &f) { f.btnLast->click(); }, left},
        {"Belge Kodu", HizliSatisYetki::Gecis, gecis,
         [&](H &f) {
             lists = int(prompt.Scripted().ModalCalls().size());
             emit f.edtBelgeKodu->LookupRequested();
         },
         listOpened},
        {"BELGE ARA", HizliSatisYetki::Gecis, gecis,
         [&](H &f) {
             lists = int(prompt.Scripted().ModalCalls().size());
             f.btnSearch->click();
         },
         listOpened},
        {"YENİ", HizliSatisYetki::Yeni,
         QStringLiteral("Mevcut Belgeyi Kaydetmeden Yeni Belgeye Başlama Yetkiniz Yok.!"),
         [&](H &f) {
             hi = HiLines();
             f.btnNew->click();
         },
         // The abandoned sale is in the day's file.
         [&](H &f) { return left(f) && HiLines().size() > hi.size(); }},
        {"ÇIKIŞ", HizliSatisYetki::Cikis,
         QStringLiteral("Mevcut Belgeyi Kaydetmeden Çıkış Yapamazsınız.!"),
         [](H &f) { f.btnExit->click(); },
         // The base's own question comes next (answered no: the form stays).
         [&](H &) {
             return prompt.Scripted().Contains(
                 QStringLiteral("Fatura Ekranından Çıkmak İstiyor musunuz?"));
         },
         true},
        {"VAZGEÇ", HizliSatisYetki::Vazgec, QStringLiteral("Vazgeçme Yetkiniz Yok.!"),
         [](H &f) { f.btnCancel->click(); }, left},
        {"Satır Sil", HizliSatisYetki::SatirSil, QStringLiteral("Satır Silme Yetkiniz Yok.!"),
         [](H &f) {
             f.iActiveRow = 1;
             f.mnuSatirSil->trigger();
         },
         [this](H &f) { return f.grdMain->Cells(F::colStokID, 1) == QString::number(tartili); }},
    };
    enum TMode { Given, Password, Refused };
    for (const auto &a : actions)
        for (TMode mode : {Given, Password, Refused}) {
            SCOPED_TRACE(testing::Message() << a.Name << " mode " << mode);
            SetRight(a.Right, mode == Given);
            TAuthorizedPasswordScope password([&](const QString &) { return mode == Password; });
            H &form = QuickSale();
            Fill(form, QStringLiteral("HS-YENI"), {{parca, "2", "10"}, {tartili, "1", "40"}});
            ASSERT_TRUE(form.HasUnsavedSale());
            prompt.Scripted().ClearCalls();
            if (a.Asks && mode != Refused)
                prompt.Scripted().AnswerQuestion(false);
            a.Do(form);
            EXPECT_EQ(a.Happened(form), mode != Refused);
            EXPECT_EQ(password.Asked(), mode == Given ? QStringList() : QStringList{a.Right});
            EXPECT_EQ(prompt.Scripted().Messages().contains(a.Text), mode == Refused)
                << prompt.Scripted().Messages().join('\n').toStdString();
            if (mode == Refused) {
                EXPECT_EQ(prompt.Scripted().Messages(), QStringList{a.Text});
                EXPECT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca));
                EXPECT_TRUE(form.HasUnsavedSale());
            }
            delete &form;
        }
    // Nothing is guarded while the screen holds no unsaved sale, and a
    // refused new sale wrote nothing.
    SetRight(HizliSatisYetki::Gecis, false);
    TAuthorizedPasswordScope password([](const QString &) { return false; });
    H &form = QuickSale();
    form.btnFirst->click();
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("HS-KAYITLI"));
    form.btnLast->click();
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("HS-KAYITLI"));
    EXPECT_TRUE(password.Asked().isEmpty());
    // Two abandoned sales of two lines (seven records each): with the right
    // and with the password.
    EXPECT_EQ(HiLines().size(), 2 * 7) << HiLines().join('\n').toStdString();
}

// The new sale takes the company's default account with its address and
// balance; after each save the next sale shows the balance the save left.
TEST_P(HizliSatisDb, ANewSaleTakesTheDefaultAccountWithItsBalance) {
    const struct {
        const char *Setting;
        QString CariID, Kod, Ad, AdresID;
    } cases[] = {
        {"C001", QString::number(cari), QStringLiteral("C001"), QStringLiteral("ÖRNEK GIDA LTD."),
         QString::number(adres)},
        {"YOK", {}, {}, {}, {}},
        {"", {}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Setting);
        SetSetting("DEFAULTCARI", QString::fromLatin1(c.Setting));
        H &form = QuickSale();
        EXPECT_EQ(form.edtCariID->text(), c.CariID);
        EXPECT_EQ(form.edtCariKodu->text(), c.Kod);
        EXPECT_EQ(form.edtCariAdi->text(), c.Ad);
        EXPECT_EQ(form.edtCariAdresID->text(), c.AdresID);
        EXPECT_EQ(form.edtCariBakiye->Decimal(), TDecimal());
        // Cash, retail, prices with VAT.
        EXPECT_EQ(form.cbxOdemeTuru->currentText(), QStringLiteral("Peşin"));
        EXPECT_EQ(form.cbxSatisTipi->currentText(), QStringLiteral("Perakende"));
        EXPECT_EQ(form.cbxKDVDahil->currentText(), QStringLiteral("Evet"));
        delete &form;
    }

    SetSetting("DEFAULTCARI", QStringLiteral("C001"));
    H &form = QuickSale();
    TDecimal borc;
    for (const char *kod : {"HS000001", "HS000002"}) {
        Fill(form, QString::fromLatin1(kod), {{parca, "2", "10"}});
        const TDecimal toplam = form.edtToplamTutar->Decimal();
        ASSERT_GT(toplam, TDecimal());
        borc += toplam;
        EXPECT_EQ(form.edtToplamTutar2->Decimal(), toplam);
        SaveWith(form, Qt::Key_F5); // left open on the account
        ASSERT_GT(SavedID(QString::fromLatin1(kod)), 0)
            << prompt.Scripted().Messages().join('\n').toStdString();
        // The next sale is on the screen, the balance the save left beside it.
        EXPECT_TRUE(form.edtID->text().isEmpty());
        EXPECT_FALSE(form.HasUnsavedSale());
        EXPECT_EQ(form.edtCariID->text(), QString::number(cari));
        EXPECT_EQ(form.edtCariBakiye->Decimal(), CariBakiye(cari));
        EXPECT_EQ(form.edtToplamTutar2->Decimal(), TDecimal());
    }
    EXPECT_EQ(CariBakiye(cari), borc);
    EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
    // A saved sale loaded shows its account's balance.
    form.edtID->setText(QString::number(SavedID(QStringLiteral("HS000001"))));
    EXPECT_EQ(form.edtCariBakiye->Decimal(), CariBakiye(cari));
}

// Switching "İşlem Tipi" with a sale on the screen needs the new-sale right
// (or a password) and writes the sale into the abandoned-sales file; the
// return is then saved as a return, and a new sale is a sale again.
TEST_P(HizliSatisDb, SwitchingToAReturnAbandonsTheSaleAsANewSaleDoes) {
    SetRight(HizliSatisYetki::Yeni, false);
    H &form = QuickSale();
    Fill(form, QStringLiteral("HS000060"), {{parca, "2", "10"}});
    prompt.Scripted().ClearCalls();
    const auto choose = [&form](int AIndex) {
        form.cbxIslemTipi->setCurrentIndex(AIndex);
        emit form.cbxIslemTipi->activated(AIndex);
    };
    {
        TAuthorizedPasswordScope refused([](const QString &) { return false; });
        choose(1);
        EXPECT_EQ(refused.Asked(), QStringList{HizliSatisYetki::Yeni});
    }
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral(
                  "Mevcut Belgeyi Kaydetmeden Yeni Belgeye Başlama Yetkiniz Yok.!")});
    EXPECT_EQ(form.cbxIslemTipi->currentIndex(), 0);
    EXPECT_EQ(form.HareketTipID(), HareketTip::SatisFaturasi);
    EXPECT_TRUE(form.HasUnsavedSale());
    EXPECT_TRUE(HiLines().isEmpty());

    {
        TAuthorizedPasswordScope given([](const QString &) { return true; });
        choose(1);
    }
    const QStringList hi = HiLines();
    ASSERT_EQ(hi.size(), 6) << hi.join('\n').toStdString();
    EXPECT_TRUE(hi[0].startsWith(QStringLiteral("1,00001,01,FIS,"))) << hi[0].toStdString();
    EXPECT_TRUE(hi[0].contains(QStringLiteral(",000060"))) << hi[0].toStdString();
    EXPECT_FALSE(form.HasUnsavedSale());
    EXPECT_EQ(form.HareketTipID(), HareketTip::SatisIadeFaturasi);
    ASSERT_FALSE(form.WhereCondition().empty());
    EXPECT_EQ(form.WhereCondition()[0].Value.toInt(), HareketTip::SatisIadeFaturasi);

    // The return is stored as a return and credits the account.
    Fill(form, QStringLiteral("HI000061"), {{parca, "1", "10"}});
    const TDecimal toplam = form.edtToplamTutar->Decimal();
    SaveWith(form, Qt::Key_F5);
    const qint64 iade = SavedID(QStringLiteral("HI000061"));
    ASSERT_GT(iade, 0) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT HAREKETTIPID FROM TBL_FATURA_MAIN WHERE ID = ?"), {iade})
            .AsInteger(),
        HareketTip::SatisIadeFaturasi);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET WHERE BELGEID = ? "
                                   "AND HAREKETTIPID = ?"),
                    {iade, HareketTip::SatisIadeFaturasi}),
              1);
    EXPECT_EQ(CariBakiye(cari), TDecimal() - toplam);
    // The save's new sale is a sale again.
    EXPECT_EQ(form.cbxIslemTipi->currentIndex(), 0);
    EXPECT_EQ(form.HareketTipID(), HareketTip::SatisFaturasi);
    // A switch with nothing on the screen asks nothing.
    TAuthorizedPasswordScope none([](const QString &) { return false; });
    choose(1);
    EXPECT_TRUE(none.Asked().isEmpty());
    EXPECT_EQ(form.HareketTipID(), HareketTip::SatisIadeFaturasi);
}

// A cashier who is not an administrator browses only his own sales: his ID
// is a bound condition of the filter, never text of the statement; an
// administrator browses every sale.
TEST_P(HizliSatisDb, ACashierBrowsesOnlyHisOwnSales) {
    EnsureUser(*conn, 2);
    const qint64 ayse = StoredSale(QStringLiteral("HS-AYSE"));
    conn->Session().UserID = 2;
    const qint64 ali = StoredSale(QStringLiteral("HS-ALI"));
    StoredSale(QStringLiteral("HI-ALI"), HareketTip::SatisIadeFaturasi);
    conn->Session().UserID = 1;
    StoredSale(QStringLiteral("HI-AYSE"), HareketTip::SatisIadeFaturasi);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT CREATEUSERID FROM TBL_FATURA_MAIN WHERE ID = ?"), {ali})
                  .AsInteger(),
              2);

    H &kasiyer = QuickSale();
    ASSERT_EQ(kasiyer.WhereCondition().size(), 2u);
    const TFilterCondition &own = kasiyer.WhereCondition()[1];
    EXPECT_EQ(own.Column, QStringLiteral("CREATEUSERID"));
    EXPECT_EQ(own.Operator, QStringLiteral("="));
    EXPECT_EQ(own.Value.typeId(), QMetaType::Int);
    EXPECT_EQ(own.Value.toInt(), 1);
    for (QPushButton *move : {kasiyer.btnFirst, kasiyer.btnLast}) {
        move->click();
        EXPECT_EQ(kasiyer.edtID->text(), QString::number(ayse));
    }
    // His returns, after the switch.
    kasiyer.btnNew->click();
    kasiyer.cbxIslemTipi->setCurrentIndex(1);
    emit kasiyer.cbxIslemTipi->activated(1);
    kasiyer.btnLast->click();
    EXPECT_EQ(kasiyer.edtBelgeKodu->text(), QStringLiteral("HI-AYSE"));
    EXPECT_EQ(kasiyer.cbxIslemTipi->currentIndex(), 1);

    CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", true);
    H &yonetici = QuickSale();
    ASSERT_EQ(yonetici.WhereCondition().size(), 1u);
    yonetici.btnFirst->click();
    EXPECT_EQ(yonetici.edtID->text(), QString::number(ayse));
    yonetici.btnLast->click();
    EXPECT_EQ(yonetici.edtID->text(), QString::number(ali));
}

// One cash sale through the form: the pole display shows the subtotal and
// the thanks, the cashier takes cash in the collection dialog and sends the
// sale to the register, the cash voucher is booked with the invoice, the box
// and the account hold what their movements sum to, the day's file has the
// sale, and the next sale is on the screen.
TEST_P(HizliSatisDb, ACashSaleThroughTheFormLeavesBalancesEqualToTheirMovements) {
    AddMoneyHolders(*conn, tl, {kKasa}, {});
    SetSetting("DEFAULTCARI", QStringLiteral("C001"));
    TPtyPair pty, kasa;
    ASSERT_TRUE(pty.IsValid());
    ASSERT_TRUE(kasa.IsValid());
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT2"), pty.Device());
    WriteIni(QStringLiteral("DB"), QStringLiteral("GOSTERGEPORT"), QStringLiteral("2"));
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT3"), kasa.Device());
    WriteIni(QStringLiteral("DB"), QStringLiteral("KASAPORT"), QStringLiteral("3"));
    WriteIni(QStringLiteral("DB"), QStringLiteral("BARKODFIYAT"), QStringLiteral("27"));
    H &form = QuickSale();
    ASSERT_TRUE(form.IsGostergeFormu());
    Fill(form, QStringLiteral("HS000070"), {{parca, "2", "10"}, {tartili, "1", "40"}});
    const TDecimal toplam = form.edtToplamTutar->Decimal();
    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        auto &d = dynamic_cast<TfrmTahsilatIslemi &>(ADialog);
        d.btnNakitClick();
        d.chkYazici->setChecked(false);
        d.chkYazarkasa->setChecked(true);
        return d.Save() ? TfrmTahsilatIslemi::kTamam : int(QDialog::Rejected);
    });
    form.btnSave->click();
    const qint64 fatura = SavedID(QStringLiteral("HS000070"));
    ASSERT_GT(fatura, 0) << prompt.Scripted().Messages().join('\n').toStdString();
    ASSERT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
    EXPECT_EQ(prompt.Scripted().ModalCalls()[0].title, QStringLiteral("frmTahsilatIslemi"));
    EXPECT_TRUE(kasa.Read().startsWith("S001,")) << "the register got no sale";
    const QByteArray shown = pty.Read(80);
    EXPECT_TRUE(shown.startsWith("ARA TOPLAM")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("TESEKKUR  EDER")) << shown.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(D.TUTAR) AS T FROM TBL_KASA_FIS_DETAY D WHERE "
                                    "D.FATURAID = ?"),
                     {fatura})
                  .AsDecimal(),
              toplam);
    EXPECT_EQ(StoredBakiye(*conn, "TBL_KASA_MAIN", kKasa), toplam);
    EXPECT_EQ(CariBakiye(cari), TDecimal());
    EXPECT_EQ(OpenAmountOf(*conn, fatura), TDecimal());
    ExpectMoneyBalancesHold(*conn);
    QFile hr(QDir(klasor).filePath(HrFileName(QStringLiteral("7"), form.edtBelgeTarihi->Date())));
    ASSERT_TRUE(hr.open(QIODevice::ReadOnly));
    EXPECT_TRUE(hr.readAll().contains("000070"));
    // The next sale, on the default account, whose balance the sale settled.
    EXPECT_TRUE(form.edtID->text().isEmpty());
    EXPECT_FALSE(form.HasUnsavedSale());
    EXPECT_EQ(form.edtCariKodu->text(), QStringLiteral("C001"));
    EXPECT_EQ(form.edtCariBakiye->Decimal(), TDecimal());
    EXPECT_TRUE(HiLines().isEmpty());
}

// The customer dialog of the touch sale, as the registry would make it,
// there for as long as the scope lives; the test answers it.
class TfrmCariInfoStandIn : public QDialog {
public:
    explicit TfrmCariInfoStandIn(QWidget *parent) : QDialog(parent) {
        setObjectName(H::kCariInfoForm);
    }
};
struct TCariInfoStandIn {
    TCariInfoStandIn() {
        FormRegistry().RegisterFormFactory(
            H::kCariInfoForm, [](QWidget *AParent) { return new TfrmCariInfoStandIn(AParent); });
    }
    ~TCariInfoStandIn() { FormRegistry().RemoveFormFactory(H::kCariInfoForm); }
};

// The customer dialog opens through the form registry (and says so while
// the program has none); a customer taken from it replaces the sale on the
// screen only past the new-sale guard, the abandoned sale written as a new
// sale writes it.
TEST_P(HizliSatisDb, TheCustomerDialogTakesTheCustomerPastTheNewSaleGuard) {
    SetRight(HizliSatisYetki::Yeni, false);
    H &form = QuickSale();
    form.btnCariInfo->click();
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("Lütfen Cari Seçimi Yapınız.!")});
    Fill(form, QStringLiteral("HS000080"), {{parca, "2", "10"}});
    prompt.Scripted().ClearCalls();
    form.btnCariInfo->click();
    EXPECT_EQ(
        prompt.Scripted().Messages(),
        QStringList{QStringLiteral("frmCallarIDCustomer Formu Bu Programda Bulunmamaktadır.!")});
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());

    const TCariInfoStandIn standIn;
    const qint64 ikinci = CallProc(*conn, "SP_CARI_ADRES_INSERT;1",
                                   {{"@CARIID", cari2}, {"@ADRES", "Cumhuriyet Cad. 9"}});
    QVariantMap seen;
    const auto answer = [&](QDialog &ADialog) {
        for (const char *name : {"ACariID", "ACariAdi", "APhone", "ABakiye"})
            seen[QLatin1String(name)] = ADialog.property(name);
        ADialog.setProperty("AdresID", QString::number(ikinci));
        ADialog.setProperty("Adres", QStringLiteral("Cumhuriyet Cad. 9"));
        return int(QDialog::Accepted);
    };
    prompt.Scripted().AnswerModal(answer);
    form.btnCariInfo->click();
    EXPECT_EQ(seen[QStringLiteral("ACariID")].toString(), QString::number(cari));
    EXPECT_EQ(seen[QStringLiteral("ACariAdi")].toString(), QStringLiteral("ÖRNEK GIDA LTD."));
    EXPECT_TRUE(seen[QStringLiteral("APhone")].toString().isEmpty());
    EXPECT_EQ(seen[QStringLiteral("ABakiye")].value<TDecimal>(), TDecimal());
    EXPECT_EQ(form.edtCariAdresID->text(), QString::number(ikinci));
    EXPECT_EQ(form.edtCariAdres->text(), QStringLiteral("Cumhuriyet Cad. 9"));
    EXPECT_TRUE(form.HasUnsavedSale());

    // A caller's customer: refused, the sale stays; authorised, the sale
    // goes into the abandoned-sales file and the caller is on the screen.
    {
        TAuthorizedPasswordScope refused([](const QString &) { return false; });
        EXPECT_FALSE(form.TakeCustomer(QString::number(cari2), QStringLiteral("C002"),
                                       QStringLiteral("İKİNCİ CARİ"), QString::number(ikinci),
                                       QStringLiteral("Cumhuriyet Cad. 9")));
    }
    EXPECT_EQ(form.edtCariID->text(), QString::number(cari));
    EXPECT_TRUE(form.HasUnsavedSale());
    EXPECT_TRUE(HiLines().isEmpty());
    {
        TAuthorizedPasswordScope given([](const QString &) { return true; });
        EXPECT_TRUE(form.TakeCustomer(QString::number(cari2), QStringLiteral("C002"),
                                      QStringLiteral("İKİNCİ CARİ"), QString::number(ikinci),
                                      QStringLiteral("Cumhuriyet Cad. 9")));
    }
    EXPECT_EQ(HiLines().size(), 6);
    EXPECT_FALSE(form.HasUnsavedSale());
    EXPECT_EQ(form.edtCariID->text(), QString::number(cari2));
    EXPECT_EQ(form.edtCariKodu->text(), QStringLiteral("C002"));
    EXPECT_EQ(form.edtCariAdi->text(), QStringLiteral("İKİNCİ CARİ"));
    EXPECT_EQ(form.edtCariAdresID->text(), QString::number(ikinci));
}

// A call from a number one of the accounts' addresses holds: the customer
// dialog is asked with the caller and his balance, and on OK the caller and
// the address chosen are on the screen.
TEST_P(HizliSatisDb, ACallersAccountIsTakenThroughTheCustomerDialog) {
    const qint64 hat = TableWriter::Insert(
        *conn, *TSchema::Company().Table(QStringLiteral("TBL_CARI_ADRES")),
        {{"CARIID", cari2}, {"ADRES", "Cumhuriyet Cad. 9"}, {"TELEFON", "0 (212) 345 67 89"}});
    const TCariInfoStandIn standIn;
    QVariantMap seen;
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        for (const char *name : {"ACariID", "ACariAdi", "APhone"})
            seen[QLatin1String(name)] = ADialog.property(name);
        ADialog.setProperty("AdresID", QString::number(hat));
        ADialog.setProperty("Adres", QStringLiteral("Cumhuriyet Cad. 9"));
        return int(QDialog::Accepted);
    });
    H &form = QuickSale();
    ASSERT_FALSE(form.MSComm3->IsOpen()); // no port in the settings
    form.MSComm3->Received("CALL 18120930 02123456789\r");
    EXPECT_EQ(seen[QStringLiteral("ACariID")].toString(), QString::number(cari2));
    EXPECT_EQ(seen[QStringLiteral("ACariAdi")].toString(), QStringLiteral("İKİNCİ CARİ"));
    EXPECT_EQ(seen[QStringLiteral("APhone")].toString(), QStringLiteral("2123456789"));
    EXPECT_EQ(form.edtCariID->text(), QString::number(cari2));
    EXPECT_EQ(form.edtCariKodu->text(), QStringLiteral("C002"));
    EXPECT_EQ(form.edtCariAdresID->text(), QString::number(hat));
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().Messages().join('\n').toStdString();
}

// The shortcut panel over the grid, shown and hidden by its button and the
// arrow pad's key with the captions and the total's copy following it; a
// pressed product is a line of the sale; "KLAVYE" puts the number pad in the
// panel's place; the arrow pad's "Satır Sil" goes through its guard.
TEST_P(HizliSatisDb, TheShortcutPanelAndThePadsWorkTheSale) {
    const auto insert = [this](const QString &ATable,
                               std::vector<std::pair<QString, QVariant>> AValues) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table(ATable), AValues);
    };
    const qint64 reyon = insert(PosTables::KisayolReyon, {{"REYONADI", "MARKET"}});
    insert(PosTables::KisayolMain, {{"REYONID", reyon},
                                    {"PAGENO", 1},
                                    {"KEYNO", 1},
                                    {"TIP", "U"},
                                    {"STOKID", parca},
                                    {"ACIKLAMA", "ÇAY"}});
    H &form = QuickSale();
    QPushButton *kisayol = form.kbArrow->Button(THizliSatisOkTuslari::tKisayol);
    ASSERT_TRUE(form.pnlKisayol->isHidden());
    ASSERT_TRUE(form.edtToplamTutar2->isHidden());

    form.btnShortCuts->click();
    EXPECT_FALSE(form.pnlKisayol->isHidden());
    EXPECT_FALSE(form.edtToplamTutar2->isHidden());
    EXPECT_EQ(form.btnShortCuts->text(), QStringLiteral("KISAYOL GİZLE"));
    EXPECT_EQ(kisayol->text(), QStringLiteral("KISAYOL_GİZLE_"));
    form.pnlKisayol->Button(1)->click();
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca));
    EXPECT_EQ(form.grdMain->Cells(F::colStokKodu, 1), QStringLiteral("S001"));
    EXPECT_TRUE(form.HasUnsavedSale());
    EXPECT_EQ(form.edtToplamTutar2->Decimal(), form.edtToplamTutar->Decimal());
    EXPECT_FALSE(form.pnlKisayol->isHidden());
    // A second press is the next line.
    form.pnlKisayol->Button(1)->click();
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 2), QString::number(parca));

    kisayol->click();
    EXPECT_TRUE(form.pnlKisayol->isHidden());
    EXPECT_TRUE(form.edtToplamTutar2->isHidden());
    EXPECT_EQ(form.btnShortCuts->text(), QStringLiteral("KISAYOL"));
    EXPECT_EQ(kisayol->text(), QStringLiteral("KISAYOL"));

    form.btnShortCuts->click();
    form.kbNumeric->hide();
    form.kbArrow->Button(THizliSatisOkTuslari::tKlavye)->click();
    EXPECT_TRUE(form.pnlKisayol->isHidden());
    EXPECT_FALSE(form.kbNumeric->isHidden());
    EXPECT_EQ(kisayol->text(), QStringLiteral("KISAYOL"));

    SetRight(HizliSatisYetki::SatirSil, false);
    TAuthorizedPasswordScope refused([](const QString &) { return false; });
    prompt.Scripted().ClearCalls();
    form.iActiveRow = 1;
    form.kbArrow->Button(THizliSatisOkTuslari::tSatirSil)->click();
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("Satır Silme Yetkiniz Yok.!")});
    EXPECT_EQ(refused.Asked(), QStringList{HizliSatisYetki::SatirSil});
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 2), QString::number(parca));
}

INSTANTIATE_TEST_SUITE_P(Backends, HizliSatisDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
