#include "money/BankaTanim.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/BankaKodTanim.h"
#include "money/BankaKomisyonTanim.h"
#include "money/MoneyLists.h"
#include "money/ParaHareketPanel.h"
#include "money/db/BankaDatabase.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
struct TMuhasebe {
    const char *Column, *Name, *Caption, *Refusal;
};
const TMuhasebe kMuhasebe[] = {
    {"MUHASEBEKODUBANKA", "edtMuhasebeKoduBanka", "Banka Muh. Kodu",
     "Banka Muhasebe Kodu Boş Geçilemez.!"},
    {"MUHASEBEKODUPOS", "edtMuhasebeKoduPos", "Pos Muh. Kodu", "Pos Muhasebe Kodu Boş Geçilemez.!"},
    {"MUHASEBEKODUCEK", "edtMuhasebeKoduCek", "Çek Muh. Kodu", "Çek Muhasebe Kodu Boş Geçilemez.!"},
    {"MUHASEBEKODUKREDI", "edtMuhasebeKoduKredi", "Kredi Muh. Kodu",
     "Kredi Muhasebe Kodu Boş Geçilemez.!"},
    {"MUHASEBEKODUTAHSIL", "edtMuhasebeKoduTahsil", "Tahsil Muh. Kodu",
     "Tahsil Muhasebe Kodu Boş Geçilemez.!"},
    {"MUHASEBEKODUTEMINAT", "edtMuhasebeKoduTeminat", "Teminat Muh. Kodu",
     "Teminat Muhasebe Kodu Boş Geçilemez.!"}};

const QString kBankaSeciniz = QStringLiteral("Lütfen Banka Seçiniz.!");

bool Muhasebe(TConnection &AConn) {
    return GetSetting(AConn, QStringLiteral("MUHASEBE")) == QLatin1String("1");
}

// The first row's ID and a name of a list procedure, into two edits.
void PresetFirst(TConnection &AConn, const QString &AProc,
                 const std::vector<std::pair<QString, QVariant>> &AParams, QLineEdit *AID,
                 QLineEdit *AName, const QString &ANameField) {
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(AProc);
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AParams)
            sp.ParamByName(name) = value;
        sp.Open();
        if (sp.Data().IsEmpty())
            return;
        AID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
        AName->setText(sp.FieldByName(ANameField).AsString());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void RunList(TfrmlstMain &AList, QLineEdit *AID, QLineEdit *AName, const QString &AField) {
    AList.SetParameters(TListTarget(AID), QStringLiteral("ID"), TListTarget(AName), AField);
    try {
        RunModal(AList);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

TTanimPageDef KrediDef() {
    TTanimPageDef d;
    d.Index = TfrmBankaTanim::piKredi;
    d.SheetName = QStringLiteral("tbsKrediBilgi");
    d.Caption = QStringLiteral("Kart Bilgileri");
    d.DataSetName = QStringLiteral("spKredi");
    d.ListProc = QStringLiteral("SP_BANKA_KREDI_KART_LIST;1");
    d.TableName = QStringLiteral("TBL_BANKA_KREDI_KART");
    d.RowIDEditName = QStringLiteral("edtKrediID");
    d.InsertProc = QStringLiteral("SP_BANKA_KREDI_KART_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_BANKA_KREDI_KART_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_BANKA_KREDI_KART_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Kredi Kartı Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Kredi Kartını Çağırınız.!");
    d.ParentColumn = QStringLiteral("BANKAID");
    return d;
}

TTanimPageDef IsyeriDef() {
    TTanimPageDef d;
    d.Index = TfrmBankaTanim::piIsyeri;
    d.SheetName = QStringLiteral("tbsIsyeri");
    d.Caption = QStringLiteral("İşyeri Numaraları");
    d.DataSetName = QStringLiteral("spIsyeri");
    d.ListProc = QStringLiteral("SP_BANKA_ISYERI_LIST;1");
    d.TableName = QStringLiteral("TBL_BANKA_ISYERI");
    d.RowIDEditName = QStringLiteral("edtIsyeriID");
    d.InsertProc = QStringLiteral("SP_BANKA_ISYERI_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_BANKA_ISYERI_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_BANKA_ISYERI_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("İşyeri Numarası Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz İşyeri Numarasını Çağırınız.!");
    d.ParentColumn = QStringLiteral("BANKAID");
    return d;
}

QLineEdit *Edit(QWidget *AParent, const char *AName) {
    auto *e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    return e;
}
} // namespace

// ---------------------------------------------------------------------------
// Cards

TBankaKrediKartPage::TBankaKrediKartPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, KrediDef(), AParent) {
    QWidget *panel = EntryPanel();
    edtKrediKartNo = Edit(panel, "edtKrediKartNo");
    AddField(QStringLiteral("Kart No"), edtKrediKartNo);
    edtKrediKartSahibi = Edit(panel, "edtKrediKartSahibi");
    AddField(QStringLiteral("Kart Sahibi"), edtKrediKartSahibi);
    edtKrediTipi = new TLookupEdit(panel);
    edtKrediTipi->setObjectName(QStringLiteral("edtKrediTipi"));
    edtKrediTipID = AddHiddenEdit(QStringLiteral("edtKrediTipID"));
    AddField(QStringLiteral("Kredi Tipi"), edtKrediTipi);
    edtKrediKartLimiti = new TNumberEdit(panel);
    edtKrediKartLimiti->setObjectName(QStringLiteral("edtKrediKartLimiti"));
    edtKrediKartLimiti->SetDisplayFormat(QStringLiteral("0,.#0"));
    AddField(QStringLiteral("Kart Limiti"), edtKrediKartLimiti);
    edtKrediHesKesGunu = new QSpinBox(panel);
    edtKrediHesKesGunu->setObjectName(QStringLiteral("edtKrediHesKesGunu"));
    edtKrediHesKesGunu->setRange(0, 27);
    AddField(QStringLiteral("Hes.Kes.Günü"), edtKrediHesKesGunu);
    edtKrediOdemeGunu = new QSpinBox(panel);
    edtKrediOdemeGunu->setObjectName(QStringLiteral("edtKrediOdemeGunu"));
    edtKrediOdemeGunu->setRange(0, 31);
    AddField(QStringLiteral("Ödeme Günü"), edtKrediOdemeGunu);
    edtKrediFaizOrani = new TNumberEdit(panel);
    edtKrediFaizOrani->setObjectName(QStringLiteral("edtKrediFaizOrani"));
    edtKrediFaizOrani->SetDecimalPlaces(2);
    AddField(QStringLiteral("Faiz Oranı"), edtKrediFaizOrani);
    edtMuhasebeKodu = new TLookupEdit(panel);
    edtMuhasebeKodu->setObjectName(QStringLiteral("edtMuhasebeKodu"));
    AddField(QStringLiteral("Muhasebe Kodu"), edtMuhasebeKodu);
    edtKrediAciklama = new QPlainTextEdit(panel);
    edtKrediAciklama->setObjectName(QStringLiteral("edtKrediAciklama"));
    AddField(QStringLiteral("Açıklama"), edtKrediAciklama);
    connect(edtKrediTipi, &TLookupEdit::LookupRequested, this,
            [this] { edtKrediTipiButtonClick(); });
    connect(edtMuhasebeKodu, &TLookupEdit::LookupRequested, this, [this] {
        if (const auto &pick = Hooks().Ledger.PickAccountCode)
            if (const auto code = pick(this))
                edtMuhasebeKodu->setText(*code);
    });
    TListColumn limit{QStringLiteral("KARTLIMITI"), QStringLiteral("Kart Limiti")};
    limit.DisplayFormat = QStringLiteral("0,.#0");
    Grid()->SetColumns(
        {TListColumn{QStringLiteral("ID"), QString(), 0, false},
         TListColumn{QStringLiteral("KARTNO"), QStringLiteral("Kart No")},
         TListColumn{QStringLiteral("KARTSAHIBI"), QStringLiteral("Kart Sahibi")},
         TListColumn{QStringLiteral("KREDITIPI"), QStringLiteral("Kredi Tipi")}, limit,
         TListColumn{QStringLiteral("ODEMEGUNU"), QStringLiteral("Ödeme Günü")},
         TListColumn{QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu")}});
}

void TBankaKrediKartPage::edtKrediTipiButtonClick() {
    TfrmlstBankaKrediTip list(this, &Connection());
    RunList(list, edtKrediTipID, edtKrediTipi, QStringLiteral("TIPADI"));
}

void TBankaKrediKartPage::ClearPage() {
    for (QLineEdit *e : {edtKrediKartNo, edtKrediKartSahibi, static_cast<QLineEdit *>(edtKrediTipi),
                         edtKrediTipID, static_cast<QLineEdit *>(edtMuhasebeKodu)})
        e->clear();
    edtKrediAciklama->clear();
    edtKrediKartLimiti->SetValue(0);
    edtKrediHesKesGunu->setValue(0);
    edtKrediOdemeGunu->setValue(0);
    edtKrediFaizOrani->SetValue(0);
    PresetFirst(Connection(), QStringLiteral("SP_BANKA_KREDI_TIP_LIST;1"), {}, edtKrediTipID,
                edtKrediTipi, QStringLiteral("TIPADI"));
}

void TBankaKrediKartPage::FillFromRow() {
    TStoredProc &sp = *DataSet();
    auto text = [&sp](const char *AField) {
        return sp.FieldByName(QLatin1String(AField)).AsString();
    };
    edtKrediKartNo->setText(text("KARTNO"));
    edtKrediKartSahibi->setText(text("KARTSAHIBI"));
    edtKrediTipID->setText(text("KREDITIPID"));
    edtKrediTipi->setText(text("KREDITIPI"));
    edtKrediKartLimiti->SetDecimal(sp.FieldByName(QStringLiteral("KARTLIMITI")).AsDecimal());
    edtKrediHesKesGunu->setValue(sp.FieldByName(QStringLiteral("HESAPKESIMGUNU")).AsInteger());
    edtKrediOdemeGunu->setValue(sp.FieldByName(QStringLiteral("ODEMEGUNU")).AsInteger());
    edtKrediFaizOrani->SetDecimal(sp.FieldByName(QStringLiteral("FAIZORANI")).AsDecimal());
    edtMuhasebeKodu->setText(text("MUHASEBEKODU"));
    edtKrediAciklama->setPlainText(text("ACIKLAMA"));
}

bool TBankaKrediKartPage::CheckPage() {
    if (edtKrediKartNo->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Kart Numarası Boş Geçilemez.!"));
    if (edtKrediKartSahibi->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Kart Sahibi Boş Geçilemez.!"));
    if (edtKrediTipID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Kredi Tipi Boş Geçilemez.!"));
    if (Muhasebe(Connection()) && edtMuhasebeKodu->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Kredi Kartı Muhasebe Kodu Boş Geçilemez.!"));
    return true;
}

void TBankaKrediKartPage::SetParameters(TStoredProc &ASp) {
    ASp.ParamByName(QStringLiteral("@KARTNO")) = edtKrediKartNo->text();
    ASp.ParamByName(QStringLiteral("@KARTSAHIBI")) = edtKrediKartSahibi->text();
    ASp.ParamByName(QStringLiteral("@KREDITIPID")) = edtKrediTipID->text().trimmed().toLongLong();
    ASp.ParamByName(QStringLiteral("@KARTLIMITI")) =
        QVariant::fromValue(edtKrediKartLimiti->Decimal());
    ASp.ParamByName(QStringLiteral("@HESAPKESIMGUNU")) = edtKrediHesKesGunu->value();
    ASp.ParamByName(QStringLiteral("@ODEMEGUNU")) = edtKrediOdemeGunu->value();
    ASp.ParamByName(QStringLiteral("@FAIZORANI")) =
        QVariant::fromValue(edtKrediFaizOrani->Decimal());
    if (!edtMuhasebeKodu->text().trimmed().isEmpty())
        ASp.ParamByName(QStringLiteral("@MUHASEBEKODU")) = edtMuhasebeKodu->text();
    ASp.ParamByName(QStringLiteral("@ACIKLAMA")) = edtKrediAciklama->toPlainText();
}

QWidget *TBankaKrediKartPage::FirstField() const {
    return edtKrediKartNo;
}

// ---------------------------------------------------------------------------
// Merchant numbers

TBankaIsyeriPage::TBankaIsyeriPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, IsyeriDef(), AParent) {
    QWidget *panel = EntryPanel();
    edtIsyeriNo = Edit(panel, "edtIsyeriNo");
    AddField(QStringLiteral("İşyeri Numarası"), edtIsyeriNo);
    edtIsyeriAciklama = new QPlainTextEdit(panel);
    edtIsyeriAciklama->setObjectName(QStringLiteral("edtIsyeriAciklama"));
    AddField(QStringLiteral("Açıklama"), edtIsyeriAciklama);
    btnBankaPos = new QPushButton(QStringLiteral("Banka Pos Tanımları"), panel);
    btnBankaPos->setObjectName(QStringLiteral("btnBankaPos"));
    AddField(QString(), btnBankaPos);
    Grid()->SetColumns({TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("ISYERINO"), QStringLiteral("İşyeri Numarası")},
                        TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}

void TBankaIsyeriPage::ClearPage() {
    edtIsyeriNo->clear();
    edtIsyeriAciklama->clear();
}

void TBankaIsyeriPage::FillFromRow() {
    edtIsyeriNo->setText(DataSet()->FieldByName(QStringLiteral("ISYERINO")).AsString());
    edtIsyeriAciklama->setPlainText(DataSet()->FieldByName(QStringLiteral("ACIKLAMA")).AsString());
}

bool TBankaIsyeriPage::CheckPage() {
    if (edtIsyeriNo->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("İşyeri Numarası Boş Geçilemez.!"));
    return true;
}

void TBankaIsyeriPage::SetParameters(TStoredProc &ASp) {
    ASp.ParamByName(QStringLiteral("@ISYERINO")) = edtIsyeriNo->text();
    ASp.ParamByName(QStringLiteral("@ACIKLAMA")) = edtIsyeriAciklama->toPlainText();
}

QWidget *TBankaIsyeriPage::FirstField() const {
    return edtIsyeriNo;
}

// ---------------------------------------------------------------------------
// The bank

TfrmBankaTanim::TfrmBankaTanim(QWidget *parent, TConnection *AConn) : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmBankaTanim"));
    setWindowTitle(QStringLiteral("Banka Tanımları"));
    fTableName = QStringLiteral("BANKA_MAIN");
    fInsertProcedure = QStringLiteral("SP_BANKA_MAIN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_BANKA_MAIN_UPDATE;1");
    fFailureMessage = QStringLiteral("Banka Kaydedilemedi.!\r\nHata : ");
    pgMain->setTabText(piBanka, QStringLiteral("Banka Bilgileri"));

    TFieldGrid grid(pnlFields);
    auto text = [this, &grid](const char *AName, const char *AColumn, const char *ACaption) {
        return AddField<QLineEdit>(grid, QLatin1String(AName), QLatin1String(AColumn),
                                   QString::fromUtf8(ACaption));
    };
    auto lookup = [&grid](const char *AName, const char *ACaption) {
        auto *edit = grid.Make<TLookupEdit>(QLatin1String(AName));
        grid.Row(QString::fromUtf8(ACaption), edit);
        return edit;
    };
    auto hidden = [this](const char *AName) {
        QLineEdit *e = Edit(pnlFields, AName);
        e->hide();
        return e;
    };
    // Bound in the order of the save's checks.
    edtBankaKodu = text("edtBankaKodu", "BANKAKODU", "Banka Kodu")
                       .Required(QStringLiteral("Banka Kodu Boş Geçilemez.!"))
                       .ShowInGrid();
    fFirstField = edtBankaKodu;
    edtBankaAdi = text("edtBankaAdi", "BANKAADI", "Banka Adı")
                      .Required(QStringLiteral("Banka Adı Boş Geçilemez.!"))
                      .ShowInGrid();
    edtSubeKodu = text("edtSubeKodu", "SUBEKODU", "Şube Kodu").ShowInGrid();
    edtDovizAdi = lookup("edtDovizAdi", "Döviz Tipi");
    edtDovizID = hidden("edtDovizID");
    Bind(edtDovizAdi, QStringLiteral("DOVIZADI")).LoadOnly();
    Bind(edtDovizID, QStringLiteral("DOVIZID"))
        .Required(QStringLiteral("Döviz Tipi Boş Geçilemez.!"));
    edtHesapTipi = lookup("edtHesapTipi", "Hesap Tipi");
    edtHesapTipID = hidden("edtHesapTipID");
    Bind(edtHesapTipi, QStringLiteral("HESAPTIPI")).LoadOnly();
    Bind(edtHesapTipID, QStringLiteral("HESAPTIPID"))
        .Required(QStringLiteral("Hesap Tipi Boş Geçilemez.!"));
    edtHesapNo = text("edtHesapNo", "HESAPNO", "Hesap No")
                     .Required(QStringLiteral("Hesap Numarası Boş Geçilemez.!"));
    edtIBAN = text("edtIBAN", "IBAN", "IBAN");
    AddField<QPlainTextEdit>(grid, QStringLiteral("edtAdres"), QStringLiteral("ADRES"),
                             QStringLiteral("Adres"));
    text("edtYetkili", "YETKILI", "Yetkili Adı");
    text("edtTelefon", "TELEFON", "Telefon No");
    text("edtFax", "FAX", "Fax Numarası");
    text("edtMail", "MAIL", "EMail Adresi");
    text("edtWeb", "WEB", "Web Adresi");
    edtHesGecGun =
        AddField<QSpinBox>(grid, QStringLiteral("edtHesGecGun"), QStringLiteral("HESAPGECISGUNU"),
                           QStringLiteral("Hes.Geç.Günü"));
    edtHesGecGun->setRange(0, 99);
    edtTaksit = AddField<QSpinBox>(grid, QStringLiteral("edtTaksit"),
                                   QStringLiteral("TAKSITSAYISI"), QStringLiteral("Taksit Sayısı"));
    edtTaksit->setRange(0, 99);
    // The rate of the bank shown before stays for the next new bank.
    edtKomisyonOrani =
        AddField<TNumberEdit>(grid, QStringLiteral("edtKomisyonOrani"),
                              QStringLiteral("KOMISYONORANI"), QStringLiteral("Komisyon Oranı"))
            .UnsetWhenBlank()
            .KeepOnClear();
    edtKomisyonOrani->SetDecimalPlaces(2);
    edtKomisyonOrani->SetValue(0);
    btnKomisyonOrani = grid.Make<QPushButton>(QStringLiteral("btnKomisyonOrani"));
    btnKomisyonOrani->setText(QStringLiteral("Komisyon Oranları"));
    grid.Row(QString(), btnKomisyonOrani);
    AddField<QPlainTextEdit>(grid, QStringLiteral("edtAciklama"), QStringLiteral("ACIKLAMA"),
                             QStringLiteral("Açıklama"));
    for (size_t i = 0; i < std::size(kMuhasebe); ++i) {
        edtMuhasebeKodlari[i] = lookup(kMuhasebe[i].Name, kMuhasebe[i].Caption);
        Bind(edtMuhasebeKodlari[i], QLatin1String(kMuhasebe[i].Column)).UnsetWhenBlank();
        edtMuhasebeKodlari[i]->installEventFilter(this);
        TLookupEdit *edit = edtMuhasebeKodlari[i];
        connect(edit, &TLookupEdit::LookupRequested, this,
                [this, edit] { MuhasebeKoduButtonClick(edit); });
    }
    edtBakiye = grid.Make<TNumberEdit>(QStringLiteral("edtBakiye"));
    edtBakiye->SetDisplayFormat(QStringLiteral("0,.#0"));
    edtBakiye->setReadOnly(true);
    grid.Row(QStringLiteral("Bakiye"), edtBakiye);
    Bind(edtBakiye, QStringLiteral("BAKIYE")).LoadOnly();

    connect(edtBankaKodu, &QLineEdit::editingFinished, this, [this] { edtBankaKoduExit(); });
    connect(edtKomisyonOrani, &QLineEdit::editingFinished, this,
            [this] { edtKomisyonOraniExit(); });
    connect(edtDovizAdi, &TLookupEdit::LookupRequested, this, [this] { edtDovizAdiButtonClick(); });
    connect(edtHesapTipi, &TLookupEdit::LookupRequested, this,
            [this] { edtHesapTipiButtonClick(); });
    connect(btnKomisyonOrani, &QPushButton::clicked, this, [this] { btnKomisyonOraniClick(); });

    // "Kredi Kartları" with its two inner pages.
    tbsKredi = new QWidget(pgMain);
    tbsKredi->setObjectName(QStringLiteral("tbsKredi"));
    auto *krediLayout = new QVBoxLayout(tbsKredi);
    pgKredi = new QTabWidget(tbsKredi);
    pgKredi->setObjectName(QStringLiteral("pgKredi"));
    krediLayout->addWidget(pgKredi);
    tbsKrediBilgi = new TBankaKrediKartPage(*this, pgKredi);
    pgKredi->addTab(tbsKrediBilgi, QStringLiteral("Kart Bilgileri"));
    pnlKrediHareket =
        new TParaHareketPanel(Connection(),
                              {QStringLiteral("SP_BANKA_KREDI_KART_ODEME_REPORT;1"),
                               QStringLiteral("@KREDIKARTID"),
                               {QStringLiteral("KREDIKARTID"), QStringLiteral("KARTNO"),
                                QStringLiteral("BANKAKODU"), QStringLiteral("BANKAADI")},
                               KrediKartHareketTipleri()},
                              pgKredi);
    pnlKrediHareket->setObjectName(QStringLiteral("pnlKrediHareket"));
    pgKredi->addTab(pnlKrediHareket, QStringLiteral("Kart Hareketleri"));
    pgMain->addTab(tbsKredi, QStringLiteral("Kredi Kartları"));
    tbsIsyeri = new TBankaIsyeriPage(*this, pgMain);
    pgMain->addTab(tbsIsyeri, QStringLiteral("İşyeri Numaraları"));
    connect(tbsIsyeri->btnBankaPos, &QPushButton::clicked, this,
            [this] { OpenBankaPosTanim(this); });
    tbsHareket = new QWidget(pgMain);
    tbsHareket->setObjectName(QStringLiteral("tbsHareket"));
    pnlHareket = new TParaHareketPanel(
        Connection(),
        {QStringLiteral("SP_BANKA_HAREKET_REPORT;1"),
         QStringLiteral("@BANKAID"),
         {QStringLiteral("BANKAID"), QStringLiteral("BANKAKODU"), QStringLiteral("BANKAADI")},
         BankaHareketTipleri()},
        tbsHareket);
    (new QVBoxLayout(tbsHareket))->addWidget(pnlHareket);
    pgMain->addTab(tbsHareket, QStringLiteral("Banka Hareketleri"));

    fSheets[piBanka].Sheet = tbsGenel;
    fSheets[piKredi] = SheetOf(tbsKrediBilgi);
    fSheets[piKredi].Sheet = tbsKredi;
    fSheets[piIsyeri] = SheetOf(tbsIsyeri);
    fSheets[piHareket].Sheet = tbsHareket;
    fSheets[piHareket].Report = true;
    connect(pgMain, &QTabWidget::currentChanged, this,
            [this](int AIndex) { PageChanging(AIndex); });
    connect(pgKredi, &QTabWidget::currentChanged, this,
            [this](int AIndex) { KrediPageChanging(AIndex); });

    spBrowse->SetProcedureName(QStringLiteral("SP_BANKA_MAIN_LIST;1"));
    TListColumn bakiye{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye")};
    bakiye.DisplayFormat = QStringLiteral("0,.#0");
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("BANKAKODU"), QStringLiteral("Banka Kodu")},
                         TListColumn{QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı")},
                         TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")},
                         TListColumn{QStringLiteral("HESAPNO"), QStringLiteral("Hesap No")},
                         TListColumn{QStringLiteral("HESAPTIPI"), QStringLiteral("Hesap Tipi")},
                         bakiye});
    btnSearch->setEnabled(false);
    FormCreate();
}

QString TfrmBankaTanim::ParentID() const {
    return edtID->text().trimmed();
}

bool TfrmBankaTanim::IsActivePage(const QWidget *APage) const {
    const QWidget *current = pgMain->currentWidget();
    return APage && current && (current == APage || current->isAncestorOf(APage));
}

bool TfrmBankaTanim::SaveProlog() {
    return TfrmTanim::btnSaveClick();
}

void TfrmBankaTanim::AfterPageSave() {
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

int TfrmBankaTanim::ActiveIndex() const {
    const int index = pgMain->currentIndex();
    return index >= 0 && index < piCount ? index : piBanka;
}

TTanimSheet &TfrmBankaTanim::Active() {
    return fSheets[size_t(ActiveIndex())];
}

void TfrmBankaTanim::PageChanging(int AIndex) {
    if (fReverting)
        return;
    pnlHareket->CloseReport();
    if (ParentID().isEmpty() && AIndex != fPageIndex) {
        fReverting = true;
        pgMain->setCurrentIndex(fPageIndex);
        fReverting = false;
        Prompt().SystemMessage(kBankaSeciniz);
        return;
    }
    fPageIndex = AIndex;
    if (AIndex == piKredi)
        pgKredi->setCurrentIndex(0);
    if (AIndex == piHareket)
        pnlHareket->SetHolder(ParentID());
}

void TfrmBankaTanim::KrediPageChanging(int AIndex) {
    if (fReverting)
        return;
    pnlKrediHareket->CloseReport();
    if (!tbsKrediBilgi->HasRow() && AIndex != fKrediIndex) {
        fReverting = true;
        pgKredi->setCurrentIndex(fKrediIndex);
        fReverting = false;
        Prompt().SystemMessage(QStringLiteral("Lütfen Kredi Kartı Seçiniz.!"));
        return;
    }
    fKrediIndex = AIndex;
    pnlKrediHareket->SetHolder(tbsKrediBilgi->RowIDEdit()->text());
}

void TfrmBankaTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    ABrowseSp.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

void TfrmBankaTanim::spBrowseAfterScroll() {
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Clear)
            sheet.Clear();
    TfrmKodTanim::spBrowseAfterScroll();
    pnlHareket->SetHolder(ParentID());
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Load)
            sheet.Load();
}

void TfrmBankaTanim::Clear() {
    if (ActiveIndex() != piBanka) {
        if (Active().Clear)
            Active().Clear();
        return;
    }
    TfrmKodTanim::Clear();
    edtBakiye->SetValue(0);
    PresetFirst(Connection(), QStringLiteral("SP_DOVIZ_MAIN_LIST;1"),
                {{QStringLiteral("@DOVIZKODU"), QStringLiteral("TL")}}, edtDovizID, edtDovizAdi,
                QStringLiteral("DOVIZADI"));
    PresetFirst(Connection(), QStringLiteral("SP_BANKA_HESAP_TIP_LIST;1"), {}, edtHesapTipID,
                edtHesapTipi, QStringLiteral("TIPADI"));
    for (TTanimPage *page : std::initializer_list<TTanimPage *>{tbsKrediBilgi, tbsIsyeri})
        if (page)
            page->CloseList();
    if (pnlHareket)
        pnlHareket->SetHolder(QString());
}

void TfrmBankaTanim::btnNewClick() {
    if (ActiveIndex() != piBanka) {
        if (Active().New)
            Active().New();
        return;
    }
    TfrmKodTanim::btnNewClick();
}

bool TfrmBankaTanim::btnSaveClick() {
    if (ActiveIndex() != piBanka) {
        const TTanimSheet &sheet = Active();
        if (sheet.Save)
            return sheet.Save();
        SaveProlog();
        return false;
    }
    return TfrmKodTanim::btnSaveClick();
}

void TfrmBankaTanim::btnDeleteClick() {
    if (ActiveIndex() != piBanka) {
        if (Active().Delete)
            Active().Delete();
        return;
    }
    TfrmKodTanim::btnDeleteClick();
}

void TfrmBankaTanim::btnCancelClick() {
    if (ActiveIndex() != piBanka) {
        if (Active().Cancel)
            Active().Cancel();
        return;
    }
    TfrmKodTanim::btnCancelClick();
}

void TfrmBankaTanim::Navigate(TNavigationType AType) {
    if (ActiveIndex() != piBanka) {
        if (Active().Navigate)
            Active().Navigate(AType);
        return;
    }
    Navigation(AType);
}

void TfrmBankaTanim::btnFirstClick() {
    Navigate(ntFirst);
}
void TfrmBankaTanim::btnPriorClick() {
    Navigate(ntPrior);
}
void TfrmBankaTanim::btnNextClick() {
    Navigate(ntNext);
}
void TfrmBankaTanim::btnLastClick() {
    Navigate(ntLast);
}

QString TfrmBankaTanim::Validate() const {
    if (Muhasebe(Connection()))
        for (size_t i = 0; i < std::size(kMuhasebe); ++i)
            if (edtMuhasebeKodlari[i]->text().trimmed().isEmpty())
                return QString::fromUtf8(kMuhasebe[i].Refusal);
    if (edtHesGecGun->value() < 0 || edtHesGecGun->value() > 27)
        return QStringLiteral("Hesap Geçiş Günü 0 ila 27 arası olmalıdır.!");
    return QString();
}

void TfrmBankaTanim::edtBankaKoduExit() {
    if (!edtBankaKodu->isModified())
        return;
    edtBankaKodu->setModified(false);
    const QString code = edtBankaKodu->text();
    if (code.isEmpty())
        return;
    try {
        TQuery q(&Connection());
        q.SetSQL(QStringLiteral("SELECT ID FROM TBL_BANKA_MAIN WHERE BANKAKODU = ?"));
        q.AddValue(code);
        q.Open();
        if (!q.Eof())
            FindID(q.FieldByName(QStringLiteral("ID")).AsString());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmBankaTanim::edtKomisyonOraniExit() {
    const double rate = edtKomisyonOrani->Value();
    if (rate >= 0 && rate < 100)
        return;
    ShowMessageForm(QStringLiteral("Komisyon Oranı 0-99.99 arasında olmalıdır.!"), mtWarning);
    edtKomisyonOrani->SetValue(0);
}

void TfrmBankaTanim::edtDovizAdiButtonClick() {
    TfrmlstDoviz list(this, &Connection());
    RunList(list, edtDovizID, edtDovizAdi, QStringLiteral("DOVIZADI"));
}

void TfrmBankaTanim::edtHesapTipiButtonClick() {
    TfrmlstBankaHesapTip list(this, &Connection());
    RunList(list, edtHesapTipID, edtHesapTipi, QStringLiteral("TIPADI"));
}

void TfrmBankaTanim::MuhasebeKoduButtonClick(QLineEdit *AEdit) {
    const auto &pick = Hooks().Ledger.PickAccountCode;
    if (!pick)
        return;
    if (const std::optional<QString> code = pick(this))
        AEdit->setText(*code);
}

void TfrmBankaTanim::btnKomisyonOraniClick() {
    if (ParentID().isEmpty()) {
        ShowMessageForm(
            QStringLiteral("Komisyon Oranları Bankayı Kayıt Ettikten Sonra Belirlenebilir"),
            mtWarning);
        return;
    }
    TfrmBankaKomisyonTanim form(ParentID(), this, &Connection());
    RunModal(form);
}

bool TfrmBankaTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Delete and Backspace empty a ledger code: codes are chosen, not typed.
    if (AEvent->type() == QEvent::KeyPress)
        for (TLookupEdit *edit : edtMuhasebeKodlari)
            if (AWatched == edit) {
                const auto *key = static_cast<QKeyEvent *>(AEvent);
                if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
                    key->modifiers() == Qt::NoModifier) {
                    edit->clear();
                    return true;
                }
            }
    return TfrmKodTanim::eventFilter(AWatched, AEvent);
}
