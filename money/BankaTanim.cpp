/*
 * Builds the bank form: a main page for the bank record, child pages for its credit cards and
 * merchant numbers, and a movement report for the bank and for a card. The constructor declares
 * fields, sheets and list columns, and the base classes work from those declarations once
 * FormCreate runs. ParentID(), the ID of the bank shown, links the parts: the bank report and the
 * commission dialog take it as their key. Ledger codes are the other shared concern, picked
 * through a hook and demanded at save only when the MUHASEBE setting is "1".
 */
#include "money/BankaTanim.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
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
// One ledger code field of the bank: its column, its control name, its label and the message when
// it is blank. Labels and messages hold Turkish letters and must be read as UTF-8, while column
// and control names are plain ASCII.
struct TMuhasebe {
    const char *Column, *Name, *Caption, *Refusal;
};
// The constructor builds the fields from this table and Validate checks them by the same index, so
// edtMuhasebeKodlari needs a slot for each entry. The order here is both the order on the form and
// the order in which blank codes are refused.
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

// Only the exact text "1" turns the ledger checks on. The setting is asked for at each check
// rather than kept in the form.
bool Muhasebe(TConnection &AConn) {
    return GetSetting(AConn, QStringLiteral("MUHASEBE")) == QLatin1String("1");
}

// Declares the card page as data: its list, insert, update and delete procedures, its table and
// its messages. ParentColumn names the column that ties a card to its bank.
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

// Same shape as KrediDef, for merchant numbers; these rows hang on BANKAID as well.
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

} // namespace

// ---------------------------------------------------------------------------
// Cards

TBankaKrediKartPage::TBankaKrediKartPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, KrediDef(), AParent) {
    // Bound in the order of the save's checks and of its parameters.
    BindLine(edtKrediKartNo, "edtKrediKartNo", "KARTNO", "Kart No")
        .Required(QStringLiteral("Kart Numarası Boş Geçilemez.!"));
    BindLine(edtKrediKartSahibi, "edtKrediKartSahibi", "KARTSAHIBI", "Kart Sahibi")
        .Required(QStringLiteral("Kart Sahibi Boş Geçilemez.!"));
    // The name and the ID are two edits of one lookup: the user sees KREDITIPI while KREDITIPID
    // carries the key. The default comes from the first row of the credit type list, whose name
    // column is TIPADI, not KREDITIPI.
    TLookupField &tip =
        AddLookup(QStringLiteral("edtKrediTipi"), QStringLiteral("Kredi Tipi"),
                  QStringLiteral("KREDITIPI"), QStringLiteral("edtKrediTipID"),
                  QStringLiteral("KREDITIPID"))
            .List<TfrmlstBankaKrediTip>(QStringLiteral("TIPADI"))
            .Required(QStringLiteral("Kredi Tipi Boş Geçilemez.!"))
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_BANKA_KREDI_TIP_LIST;1"), {},
                                              QStringLiteral("TIPADI")));
    edtKrediTipi = tip.NameEdit();
    edtKrediTipID = tip.IDEdit();
    edtKrediKartLimiti = new TNumberEdit;
    edtKrediKartLimiti->SetDisplayFormat(QStringLiteral("0,.#0"));
    BindControl(edtKrediKartLimiti, QStringLiteral("edtKrediKartLimiti"),
                QStringLiteral("KARTLIMITI"), QStringLiteral("Kart Limiti"))
        .Initial(0);
    edtKrediHesKesGunu = new QSpinBox;
    // The spin box itself keeps the statement day within 0 to 27, so CheckPage has no test for it.
    edtKrediHesKesGunu->setRange(0, 27);
    BindControl(edtKrediHesKesGunu, QStringLiteral("edtKrediHesKesGunu"),
                QStringLiteral("HESAPKESIMGUNU"), QStringLiteral("Hes.Kes.Günü"));
    edtKrediOdemeGunu = new QSpinBox;
    edtKrediOdemeGunu->setRange(0, 31);
    BindControl(edtKrediOdemeGunu, QStringLiteral("edtKrediOdemeGunu"), QStringLiteral("ODEMEGUNU"),
                QStringLiteral("Ödeme Günü"));
    edtKrediFaizOrani = new TNumberEdit;
    edtKrediFaizOrani->SetDecimalPlaces(2);
    BindControl(edtKrediFaizOrani, QStringLiteral("edtKrediFaizOrani"), QStringLiteral("FAIZORANI"),
                QStringLiteral("Faiz Oranı"))
        .Initial(0);
    edtMuhasebeKodu = new TLookupEdit;
    BindControl(edtMuhasebeKodu, QStringLiteral("edtMuhasebeKodu"), QStringLiteral("MUHASEBEKODU"),
                QStringLiteral("Muhasebe Kodu"))
        .UnsetWhenBlank();
    edtKrediAciklama = new QPlainTextEdit;
    BindControl(edtKrediAciklama, QStringLiteral("edtKrediAciklama"), QStringLiteral("ACIKLAMA"),
                QStringLiteral("Açıklama"));
    // Nothing changes when no picker is installed or when the picker returns no code; a code
    // already in the field then stays.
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
    // Called once the fields are bound and the columns are set. The card number's length is set
    // after it so that this limit is the one that stands.
    ApplyDeclaration();
    // The column holds the number sealed, longer than the number itself.
    edtKrediKartNo->setMaxLength(kKrediKartNoSize);
}

// The base checks run first, so a missing card number, holder or type is reported before a missing
// ledger code. The code can't simply be declared Required like those fields, because whether it is
// needed depends on a setting. A code of blanks counts as missing.
bool TBankaKrediKartPage::CheckPage() {
    if (!TTanimPage::CheckPage())
        return false;
    if (Muhasebe(Connection()) && edtMuhasebeKodu->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Kredi Kartı Muhasebe Kodu Boş Geçilemez.!"));
    return true;
}

QWidget *TBankaKrediKartPage::FirstField() const {
    return edtKrediKartNo;
}

// ---------------------------------------------------------------------------
// Merchant numbers

TBankaIsyeriPage::TBankaIsyeriPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, IsyeriDef(), AParent) {
    BindLine(edtIsyeriNo, "edtIsyeriNo", "ISYERINO", "İşyeri Numarası")
        .Required(QStringLiteral("İşyeri Numarası Boş Geçilemez.!"));
    edtIsyeriAciklama = new QPlainTextEdit;
    BindControl(edtIsyeriAciklama, QStringLiteral("edtIsyeriAciklama"), QStringLiteral("ACIKLAMA"),
                QStringLiteral("Açıklama"));
    // The page only creates the button. The bank form connects it, because OpenBankaPosTanim needs
    // the form and not this page.
    btnBankaPos = new QPushButton(QStringLiteral("Banka Pos Tanımları"), EntryPanel());
    btnBankaPos->setObjectName(QStringLiteral("btnBankaPos"));
    AddField(QString(), btnBankaPos);
    Grid()->SetColumns({TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("ISYERINO"), QStringLiteral("İşyeri Numarası")},
                        TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
    ApplyDeclaration();
}

QWidget *TBankaIsyeriPage::FirstField() const {
    return edtIsyeriNo;
}

// ---------------------------------------------------------------------------
// The bank

TfrmBankaTanim::TfrmBankaTanim(QWidget *parent, TConnection *AConn) : TPagedTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmBankaTanim"));
    setWindowTitle(QStringLiteral("Banka Tanımları"));
    fTableName = QStringLiteral("BANKA_MAIN");
    fInsertProcedure = QStringLiteral("SP_BANKA_MAIN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_BANKA_MAIN_UPDATE;1");
    fFailureMessage = QStringLiteral("Banka Kaydedilemedi.!\r\nHata : ");
    pgMain->setTabText(piBanka, QStringLiteral("Banka Bilgileri"));

    TFieldGrid grid(pnlFields);
    // Makes, labels and binds a line edit in one step, and returns the binding so that rules such
    // as Required can be chained to it.
    auto text = [this, &grid](const char *AName, const char *AColumn, const char *ACaption) {
        return AddField<QLineEdit>(grid, QLatin1String(AName), QLatin1String(AColumn),
                                   QString::fromUtf8(ACaption));
    };
    // Makes and labels a lookup edit but doesn't bind it; the ledger code loop binds each one to
    // its column itself.
    auto lookup = [&grid](const char *AName, const char *ACaption) {
        auto *edit = grid.Make<TLookupEdit>(QLatin1String(AName));
        grid.Row(QString::fromUtf8(ACaption), edit);
        return edit;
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
    // A new bank starts in TL with the first account type.
    TLookupField &doviz = AddLookup(grid, QStringLiteral("edtDovizAdi"),
                                    QStringLiteral("Döviz Tipi"), QStringLiteral("DOVIZADI"),
                                    QStringLiteral("edtDovizID"), QStringLiteral("DOVIZID"))
                              .List<TfrmlstDoviz>(QStringLiteral("DOVIZADI"))
                              .Required(QStringLiteral("Döviz Tipi Boş Geçilemez.!"))
                              .Default(TLookupDefault::FirstRow(
                                  QStringLiteral("SP_DOVIZ_MAIN_LIST;1"),
                                  {{QStringLiteral("@DOVIZKODU"), QStringLiteral("TL")}},
                                  QStringLiteral("DOVIZADI")));
    edtDovizAdi = doviz.NameEdit();
    edtDovizID = doviz.IDEdit();
    TLookupField &hesapTipi =
        AddLookup(grid, QStringLiteral("edtHesapTipi"), QStringLiteral("Hesap Tipi"),
                  QStringLiteral("HESAPTIPI"), QStringLiteral("edtHesapTipID"),
                  QStringLiteral("HESAPTIPID"))
            .List<TfrmlstBankaHesapTip>(QStringLiteral("TIPADI"))
            .Required(QStringLiteral("Hesap Tipi Boş Geçilemez.!"))
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_BANKA_HESAP_TIP_LIST;1"), {},
                                              QStringLiteral("TIPADI")));
    edtHesapTipi = hesapTipi.NameEdit();
    edtHesapTipID = hesapTipi.IDEdit();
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
    // The box takes values up to 99, but Validate refuses those above 27: 30 can be entered, yet
    // the save is turned down with a message.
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
    // KeepOnClear leaves this field out of clearing, so its starting value has to be set here.
    edtKomisyonOrani->SetValue(0);
    btnKomisyonOrani = grid.Make<QPushButton>(QStringLiteral("btnKomisyonOrani"));
    btnKomisyonOrani->setText(QStringLiteral("Komisyon Oranları"));
    grid.Row(QString(), btnKomisyonOrani);
    AddField<QPlainTextEdit>(grid, QStringLiteral("edtAciklama"), QStringLiteral("ACIKLAMA"),
                             QStringLiteral("Açıklama"));
    // Each ledger code gets its column binding, the event filter that handles Delete and
    // Backspace, and the picker. Without the filter, those keys would edit the code character by
    // character.
    for (size_t i = 0; i < std::size(kMuhasebe); ++i) {
        edtMuhasebeKodlari[i] = lookup(kMuhasebe[i].Name, kMuhasebe[i].Caption);
        Bind(edtMuhasebeKodlari[i], QLatin1String(kMuhasebe[i].Column)).UnsetWhenBlank();
        edtMuhasebeKodlari[i]->installEventFilter(this);
        // The lambda outlives the loop, so it captures this pointer by value instead of looking
        // the edit up through i.
        TLookupEdit *edit = edtMuhasebeKodlari[i];
        connect(edit, &TLookupEdit::LookupRequested, this,
                [this, edit] { MuhasebeKoduButtonClick(edit); });
    }
    // The balance is display only: the user can't edit it, and it is bound as LoadOnly. MainClear
    // sets it back to 0 explicitly.
    edtBakiye = grid.Make<TNumberEdit>(QStringLiteral("edtBakiye"));
    edtBakiye->SetDisplayFormat(QStringLiteral("0,.#0"));
    edtBakiye->setReadOnly(true);
    grid.Row(QStringLiteral("Bakiye"), edtBakiye);
    Bind(edtBakiye, QStringLiteral("BAKIYE")).LoadOnly();

    JumpOnTypedCode(edtBankaKodu, QStringLiteral("BANKAKODU"));
    connect(edtKomisyonOrani, &QLineEdit::editingFinished, this,
            [this] { edtKomisyonOraniExit(); });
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
    // The card report is keyed by @KREDIKARTID; the braces give its procedure, key parameter,
    // identifying columns and movement types in that order. KrediPageChanging hands it the card.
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
    // The handler passes this form, from which the terminal form learns the merchant number shown.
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

    // Links each page index to its tab. Set for piKredi brings in the card page's own entry, and
    // the next line then points its Sheet at tbsKredi: the card page sits inside pgKredi, while
    // the tab in pgMain is the outer widget. Swapping those two lines could let the page's entry
    // replace the outer tab.
    Sheets().At(piBanka).Sheet = tbsGenel;
    Sheets().Set(piKredi, SheetOf(tbsKrediBilgi));
    Sheets().At(piKredi).Sheet = tbsKredi;
    Sheets().Set(piIsyeri, SheetOf(tbsIsyeri));
    Sheets().At(piHareket).Sheet = tbsHareket;
    Sheets().At(piHareket).Report = true;
    // The first callback prepares the page with the given index: the cards go back to their first
    // inner page, and the bank report gets the current bank's ID. The second closes the bank
    // report whatever the index.
    Sheets().Guard(
        kBankaSeciniz, TTanimSheets::TGuardKind::SystemMessage,
        [this](int AIndex) {
            if (AIndex == piKredi)
                pgKredi->setCurrentIndex(0);
            if (AIndex == piHareket)
                pnlHareket->SetHolder(ParentID());
        },
        [this](int) { pnlHareket->CloseReport(); });
    // Connected only after both inner pages exist. QTabWidget emits currentChanged when its first
    // tab is added, and the handler uses pnlKrediHareket, which is created after that tab.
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
    // Kept last, so that the fields, sheets, browse procedure and list columns are all declared by
    // the time it runs.
    FormCreate();
}

// Lets the user reach the card movements only with a card chosen. currentChanged comes after the
// tab has switched, so a refusal has to switch back. With fKrediIndex 0 and no card, a click on
// tab 1 closes the report, returns to tab 0 and shows the message. An accepted change stores the
// new index and gives the report the card's ID.
void TfrmBankaTanim::KrediPageChanging(int AIndex) {
    if (fReverting)
        return;
    pnlKrediHareket->CloseReport();
    if (!tbsKrediBilgi->HasRow() && AIndex != fKrediIndex) {
        // Switching back emits currentChanged again and re-enters this method; the flag makes that
        // inner call return at once.
        fReverting = true;
        pgKredi->setCurrentIndex(fKrediIndex);
        fReverting = false;
        Prompt().SystemMessage(QStringLiteral("Lütfen Kredi Kartı Seçiniz.!"));
        return;
    }
    // Stored only for an accepted change, so it keeps naming the page to return to after a
    // refusal.
    fKrediIndex = AIndex;
    pnlKrediHareket->SetHolder(tbsKrediBilgi->RowIDEdit()->text());
}

void TfrmBankaTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    ABrowseSp.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

// The base handles the scroll first, and ParentID() is read after that. The report thus follows
// the selected bank even when its tab isn't open.
void TfrmBankaTanim::spBrowseAfterScroll() {
    TPagedTanim::spBrowseAfterScroll();
    pnlHareket->SetHolder(ParentID());
}

// Calls TfrmKodTanim::Clear by its qualified name, which bypasses any override in between. The
// balance, the child lists and the report's bank are then reset here, so nothing of the previous
// bank stays on view in them. The commission rate is kept on purpose by its KeepOnClear binding.
void TfrmBankaTanim::MainClear() {
    TfrmKodTanim::Clear();
    edtBakiye->SetValue(0);
    Sheets().CloseLists();
    // The panel is built late in the constructor; the test allows for a clear before it exists. An
    // empty ID leaves the report without a bank.
    if (pnlHareket)
        pnlHareket->SetHolder(QString());
}

// Returns the first objection as text, or an empty string when there is none. With the ledger
// setting on and both the bank and the cheque code blank, only the bank code's message comes back;
// the transfer day is looked at after the codes.
QString TfrmBankaTanim::Validate() const {
    if (Muhasebe(Connection()))
        for (size_t i = 0; i < std::size(kMuhasebe); ++i)
            if (edtMuhasebeKodlari[i]->text().trimmed().isEmpty())
                return QString::fromUtf8(kMuhasebe[i].Refusal);
    if (edtHesGecGun->value() < 0 || edtHesGecGun->value() > 27)
        return QStringLiteral("Hesap Geçiş Günü 0 ila 27 arası olmalıdır.!");
    return QString();
}

// Accepts 0 up to but not including 100: 99.99 passes, while 100 and -1 bring the warning and are
// set to 0. It runs when editing of the field ends, ahead of any save.
void TfrmBankaTanim::edtKomisyonOraniExit() {
    const TDecimal &rate = edtKomisyonOrani->Decimal();
    if (!rate.IsNegative() && rate < TDecimal(100))
        return;
    ShowMessageForm(QStringLiteral("Komisyon Oranı 0-99.99 arasında olmalıdır.!"), mtWarning);
    edtKomisyonOrani->SetValue(0);
}

// Shared by all the ledger code fields of the bank; AEdit is the one whose button was pressed.
// With no picker installed, or none chosen, its text stays as it was.
void TfrmBankaTanim::MuhasebeKoduButtonClick(QLineEdit *AEdit) {
    const auto &pick = Hooks().Ledger.PickAccountCode;
    if (!pick)
        return;
    if (const std::optional<QString> code = pick(this))
        AEdit->setText(*code);
}

// The rates are stored under the bank's ID, so a bank that has not been saved yet has nothing to
// attach them to. The dialog gets this form's connection and therefore works on the same database
// session.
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
                // Only the bare keys count; with Ctrl or Shift held the event goes on to the base
                // class.
                if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
                    key->modifiers() == Qt::NoModifier) {
                    edit->clear();
                    // True ends the handling here. Passed on, the key would still reach the edit
                    // after it had been emptied.
                    return true;
                }
            }
    return TfrmKodTanim::eventFilter(AWatched, AEvent);
}
