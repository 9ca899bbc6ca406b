#include "accounts/CariTanim.h"
#include "accounts/CariTanimHareket.h"
#include "accounts/lookups/CariLists.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormHelpers.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The account card: creation, page 0's controls, the page dispatch, loading
// an account, the new-account defaults, the page change and the search.

namespace {
const QString kCariSeciniz = QStringLiteral("Lütfen Cari Seçiniz.!");
const QString kTelefonHint = QStringLiteral(
    "Telefon Numaraları (5XX XXX XX XX - 5XX XXX XX XX) şeklinde yazılmalıdır. Farklı "
    "telefon numaraları - işareti ile ayrılmalıdır.");
const QString kAmountFormat = QStringLiteral("0,.#0");
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");

// The tab captions of pgMain, in page order.
const char *const kPageCaptions[TfrmCariTanim::kPageCount] = {
    "Cari Bilgileri", "Kimlik", "Adres",       "Yetkili", "Kefil",
    "Özel Kod",       "Stok",   "Alt Cariler", "Hareket", "Sip. Kriterleri"};

QLineEdit *HiddenEdit(QWidget *AParent, const char *AName) {
    auto *e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setVisible(false);
    return e;
}

void SetBase(QWidget *AEdit, const QColor &AColour) {
    QPalette palette = AEdit->palette();
    palette.setColor(QPalette::Base, AColour);
    AEdit->setPalette(palette);
}
} // namespace

TfrmCariTanim::TfrmCariTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariTanim"));
    setWindowTitle(QStringLiteral("Cari Tanımları"));
    pgMain->setTabText(CariTanimPage::Main, QString::fromUtf8(kPageCaptions[0]));
    BuildGenel();
    BindGenel();
    ConnectLookups();
    CreatePages();

    // Creation, in order: the warehouses of the criteria page, both fuel
    // buttons, the special-code captions, the base's fields, the base's
    // creation, then what the movement page keeps of the user.
    try {
        tbsKriter->FillWarehouses();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    btnOtomasyonList->setVisible(true);
    btnPlaka->setVisible(true);
    SpecialCodeCaptions();
    fGridVisible = 2;
    fTableName = QStringLiteral("CARI_MAIN");
    // A user who is no administrator reaches only the accounts assigned to
    // him; the condition reads the assignments whenever it runs.
    if (!CurrentUser || !CurrentUser->IsAdmin())
        fWhereCondition = {AssignedToUser(CurrentUser ? CurrentUser->UserID() : 0)};
    fKodComp = edtCariKodu;
    spBrowse->SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
    // The first address's edits take the widths of the address table.
    if (const TTableDef *adres = TSchema::Company().Table(QStringLiteral("TBL_CARI_ADRES")))
        fBindings.ApplyDeclaration(*adres);
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmCariTanim::PageChanged);
    FormCreate();
    fPageIndex = pgMain->currentIndex();
    tbsHareketPanel->SetNoteRights(fCanUpdate, btnDelete->isEnabled());
    tbsHareketPanel->RestoreLayout();
}

TfrmCariTanim::~TfrmCariTanim() = default;

// ---------------------------------------------------------------------------
// Page 0

void TfrmCariTanim::BuildGenel() {
    TFieldGrid grid(pnlFields);
    grid.StretchControls();
    auto lookup = [&](const char *AName) { return grid.Make<TLookupEdit>(QLatin1String(AName)); };
    auto plain = [&](const char *AName) { return grid.Make<QLineEdit>(QLatin1String(AName)); };
    auto number = [&](const char *AName, int ADecimals) {
        auto *e = grid.Make<TNumberEdit>(QLatin1String(AName));
        e->SetDecimalPlaces(ADecimals);
        e->SetDisplayFormat(kAmountFormat);
        return e;
    };
    auto spin = [&](const char *AName, int AMin, int AMax) {
        auto *e = grid.Make<QSpinBox>(QLatin1String(AName));
        e->setRange(AMin, AMax);
        return e;
    };
    auto button = [&](const char *AName, const char *AText) {
        auto *b = grid.Make<QPushButton>(QLatin1String(AName));
        b->setText(QString::fromUtf8(AText));
        return b;
    };
    auto tool = [&](const char *AName, const char *AHint) {
        auto *b = grid.Make<QToolButton>(QLatin1String(AName));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QString::fromUtf8(AHint));
        return b;
    };

    cbAktif = grid.Make<QCheckBox>(QStringLiteral("cbAktif"));
    cbAktif->setText(QStringLiteral("Aktif"));
    grid.Row(QString(), cbAktif);
    edtCariKodu = plain("edtCariKodu");
    edtKodUzunluk = spin("edtKodUzunluk", 1, 20);
    btnCreateCariKodu = tool("btnCreateCariKodu", "Otomatik Cari Kodu Oluştur");
    grid.Row(QStringLiteral("Cari Kodu"), edtCariKodu, {edtKodUzunluk, btnCreateCariKodu});
    popCariKodu = new QMenu(this);
    popCariKodu->setObjectName(QStringLiteral("popCariKodu"));
    QAction *create = popCariKodu->addAction(QStringLiteral("Cari Kodu Oluştur"));
    create->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    create->setShortcutContext(Qt::WidgetShortcut); // the key itself is handled with the others
    connect(create, &QAction::triggered, this, [this] { btnCreateCariKoduClick(); });
    edtCariKodu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtCariKodu, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popCariKodu->popup(edtCariKodu->mapToGlobal(APos)); });
    connect(btnCreateCariKodu, &QToolButton::clicked, this, [this] { btnCreateCariKoduClick(); });
    connect(edtCariKodu, &QLineEdit::textEdited, this, [this] { fKoduEdited = true; });
    connect(edtCariKodu, &QLineEdit::editingFinished, this, [this] {
        try {
            edtCariKoduExit();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    });

    edtCariAdi = plain("edtCariAdi");
    grid.Row(QStringLiteral("Cari Adı"), edtCariAdi);
    edtCariTipi = lookup("edtCariTipi");
    edtTipID = HiddenEdit(pnlFields, "edtTipID");
    grid.Row(QStringLiteral("Cari Tipi"), edtCariTipi);
    edtVergiDairesi = plain("edtVergiDairesi");
    grid.Row(QStringLiteral("Vergi Dairesi"), edtVergiDairesi);
    edtVergiNo = plain("edtVergiNo");
    // Typing takes digits only (Backspace still deletes).
    edtVergiNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtVergiNo));
    grid.Row(QStringLiteral("Vergi No"), edtVergiNo);
    edtKrediLimiti = number("edtKrediLimiti", 2);
    grid.Row(QStringLiteral("Kredi Limiti"), edtKrediLimiti);
    edtRiskLimiti = number("edtRiskLimiti", 2);
    grid.Row(QStringLiteral("Risk Limiti"), edtRiskLimiti);
    edtIndirim = number("edtIndirim", 2);
    grid.Row(QStringLiteral("İndirim"), edtIndirim);
    edtDovizTipi = lookup("edtDovizTipi");
    edtDovizID = HiddenEdit(pnlFields, "edtDovizID");
    grid.Row(QStringLiteral("Döviz Tipi"), edtDovizTipi);
    edtAlisFiyatTipi = lookup("edtAlisFiyatTipi");
    edtAlisFiyatID = HiddenEdit(pnlFields, "edtAlisFiyatID");
    grid.Row(QStringLiteral("Alış Fiyat Tipi"), edtAlisFiyatTipi);
    edtSatisFiyatTipi = lookup("edtSatisFiyatTipi");
    edtSatisFiyatID = HiddenEdit(pnlFields, "edtSatisFiyatID");
    grid.Row(QStringLiteral("Satış Fiyat Tipi"), edtSatisFiyatTipi);
    edtGrupAdi = lookup("edtGrupAdi");
    edtGrupID = HiddenEdit(pnlFields, "edtGrupID");
    grid.Row(QStringLiteral("Grup Adı"), edtGrupAdi);
    edtOdemeGunu = spin("edtOdemeGunu", 0, 28);
    grid.Row(QStringLiteral("Ödeme Günü"), edtOdemeGunu);
    edtTaksitSayisi = spin("edtTaksitSayisi", 0, 99);
    btnTaksitRaporu = button("btnTaksitRaporu", "Taksit Bilgileri");
    grid.Row(QStringLiteral("Taksit Sayısı"), edtTaksitSayisi, {btnTaksitRaporu});
    edtEMail = plain("edtEMail");
    btnMailList = tool("btnMailList", "");
    grid.Row(QStringLiteral("Email"), edtEMail, {btnMailList});
    edtWebAdresi = plain("edtWebAdresi");
    grid.Row(QStringLiteral("Web Adresi"), edtWebAdresi);
    // The stored password is a hash: the edit never shows it and starts empty
    // for every account; what is typed into it replaces the stored one.
    edtPassword = plain("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(100);
    btnB2BYetki = button("btnB2BYetki", "B2B Yetkileri");
    grid.Row(QStringLiteral("B2B Şifresi"), edtPassword, {btnB2BYetki});
    edtMuhasebeKodu = lookup("edtMuhasebeKodu");
    grid.Row(QStringLiteral("Muhasebe Kodu"), edtMuhasebeKodu);
    edtAciklama = grid.Make<QPlainTextEdit>(QStringLiteral("edtAciklama"));
    edtAciklama->setMaximumHeight(4 * edtAciklama->fontMetrics().height());
    connect(edtAciklama, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = edtAciklama->toPlainText();
        if (text.size() > 100)
            edtAciklama->setPlainText(text.left(100));
    });
    grid.Row(QStringLiteral("Açıklama"), edtAciklama);
    edtBakiye = plain("edtBakiye");
    edtBakiye->setReadOnly(true);
    edtBakiye->setAlignment(Qt::AlignRight);
    edtBakiye->setStyleSheet(
        QStringLiteral("QLineEdit { color: lime; background: black; font-weight: bold; }"));
    btnBakiye = tool("btnBakiye", "Cari Bakiye Raporu");
    grid.Row(QStringLiteral("Bakiye"), edtBakiye, {btnBakiye});
    btnOtomasyonList = button("btnOtomasyonList", "Otomasyon Kodları");
    btnPlaka = button("btnPlaka", "Key-Plaka Tanımları");
    grid.Row(QString(), btnOtomasyonList, {btnPlaka});

    // The picture fills a frame as wide as the edits; its path shows where
    // no picture covers it.
    pnlImage = grid.Make<QLabel>(QStringLiteral("pnlImage"));
    pnlImage->setFrameShape(QFrame::StyledPanel);
    pnlImage->setAlignment(Qt::AlignCenter);
    pnlImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pnlImage->setFixedHeight(8 * pnlImage->fontMetrics().height());
    ImgResim = new QLabel(pnlImage);
    ImgResim->setObjectName(QStringLiteral("ImgResim"));
    ImgResim->setScaledContents(true);
    ImgResim->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *picture = new QVBoxLayout(pnlImage);
    picture->setContentsMargins(1, 1, 1, 1);
    picture->addWidget(ImgResim);
    PopImage = new QMenu(this);
    PopImage->setObjectName(QStringLiteral("PopImage"));
    connect(PopImage->addAction(QStringLiteral("Resim &Yükle")), &QAction::triggered, this,
            [this] { LoadPicture(); });
    connect(PopImage->addAction(QStringLiteral("Resim &Sil")), &QAction::triggered, this,
            [this] { DeletePicture(); });
    for (QWidget *w : {static_cast<QWidget *>(pnlImage), static_cast<QWidget *>(ImgResim)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &APos) { PopImage->popup(w->mapToGlobal(APos)); });
    }
    grid.Row(QStringLiteral("Resim"), pnlImage);

    // The first address.
    gbAdres = new QGroupBox(QStringLiteral("Adres Bilgileri"), pnlFields);
    gbAdres->setObjectName(QStringLiteral("gbAdres"));
    TFieldGrid adres(gbAdres);
    auto adresEdit = [&](const char *AName, const char *ACaption) {
        auto *e = adres.Make<QLineEdit>(QLatin1String(AName));
        adres.Row(QString::fromUtf8(ACaption), e);
        return e;
    };
    edtCariAdresID = HiddenEdit(gbAdres, "edtCariAdresID");
    edtCariSubeAdi = adresEdit("edtCariSubeAdi", "Şube Adı");
    edtCariAdres = adresEdit("edtCariAdres", "Adres");
    edtCariIl = adresEdit("edtCariIl", "İl");
    edtCariIlce = adresEdit("edtCariIlce", "İlçe");
    edtCariPostaKodu = adresEdit("edtCariPostaKodu", "Posta Kodu");
    edtCariTelefon = adres.Make<QPlainTextEdit>(QStringLiteral("edtCariTelefon"));
    edtCariTelefon->setToolTip(kTelefonHint);
    edtCariTelefon->setMaximumHeight(3 * edtCariTelefon->fontMetrics().height());
    adres.Row(QStringLiteral("Telefon"), edtCariTelefon);
    edtCariFax = adresEdit("edtCariFax", "Fax");
    edtCariBolge = adres.Make<TLookupEdit>(QStringLiteral("edtCariBolge"));
    adres.Row(QStringLiteral("Bölge"), edtCariBolge);
    edtCariBolgeID = HiddenEdit(gbAdres, "edtCariBolgeID");
    edtCariRotaNo = adres.Make<QSpinBox>(QStringLiteral("edtCariRotaNo"));
    edtCariRotaNo->setRange(0, 999999);
    adres.Row(QStringLiteral("Rota No"), edtCariRotaNo);
    grid.Layout()->addWidget(gbAdres, 0, 5, grid.CurrentRow(), 1, Qt::AlignTop);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    layout()->addWidget(lblInfo);
    cbxGrupTipi = new QComboBox(this);
    cbxGrupTipi->setObjectName(QStringLiteral("cbxGrupTipi"));
    cbxGrupTipi->setVisible(false);
    cbxStokGrupTipi = new QComboBox(this);
    cbxStokGrupTipi->setObjectName(QStringLiteral("cbxStokGrupTipi"));
    cbxStokGrupTipi->setVisible(false);
    for (QComboBox *combo : {cbxGrupTipi, cbxStokGrupTipi}) {
        combo->addItem(QStringLiteral("Grup Adı"));
        for (int i = 1; i <= 10; ++i)
            combo->addItem(QStringLiteral("ÖZEL KOD %1").arg(i));
    }

    connect(btnTaksitRaporu, &QPushButton::clicked, this, [this] { btnTaksitRaporuClick(); });
    connect(btnB2BYetki, &QPushButton::clicked, this, [this] { btnB2BYetkiClick(); });
    connect(btnMailList, &QToolButton::clicked, this, [this] { btnMailListClick(); });
    connect(btnOtomasyonList, &QPushButton::clicked, this, [this] { btnOtomasyonListClick(); });
    connect(btnPlaka, &QPushButton::clicked, this, [this] { btnPlakaClick(); });
    connect(btnBakiye, &QToolButton::clicked, this, [this] { btnBakiyeClick(); });
}

void TfrmCariTanim::BindGenel() {
    auto bind = [this](QWidget *AControl, const char *AColumn) -> TFieldBinding & {
        return Bind(AControl, QLatin1String(AColumn));
    };
    // Declared in the order of the save's checks: the code, the name, the
    // type, the currency, both price types, the group. A lookup's shown name
    // is only loaded; its hidden ID is what the save sends.
    bind(cbAktif, "AKTIF");
    bind(edtCariKodu, "CARIKODU").Required(QStringLiteral("Cari Kodu Boş Geçilemez.!"));
    bind(edtCariAdi, "CARIADI").Required(QStringLiteral("Cari Adı Boş Geçilemez.!"));
    bind(edtCariTipi, "TIPADI").LoadOnly().Required(QStringLiteral("Cari Tipi Boş Geçilemez.!"));
    bind(edtTipID, "TIPID");
    bind(edtVergiDairesi, "VERGIDAIRESI");
    bind(edtVergiNo, "VERGINO");
    bind(edtKrediLimiti, "KREDILIMITI");
    bind(edtRiskLimiti, "RISKLIMITI");
    bind(edtIndirim, "INDIRIM");
    bind(edtDovizTipi, "DOVIZADI")
        .LoadOnly()
        .Required(QStringLiteral("Döviz Tipi Boş Geçilemez.!"));
    bind(edtDovizID, "DOVIZID");
    bind(edtAlisFiyatTipi, "ALISFIYATTIPI").LoadOnly();
    bind(edtAlisFiyatID, "ALISFIYATID").Required(QStringLiteral("Alış Fiyat Tipi Boş Geçilemez.!"));
    bind(edtSatisFiyatTipi, "SATISFIYATTIPI").LoadOnly();
    bind(edtSatisFiyatID, "SATISFIYATID")
        .Required(QStringLiteral("Satış Fiyat Tipi Boş Geçilemez.!"));
    bind(edtGrupAdi, "GRUPADI").LoadOnly();
    bind(edtGrupID, "GRUPID").Required(QStringLiteral("Grup Adı Boş Geçilemez.!"));
    bind(edtOdemeGunu, "ODEMEGUNU");
    bind(edtTaksitSayisi, "TAKSITSAYISI");
    bind(edtEMail, "EMAIL");
    bind(edtWebAdresi, "WEBADRESI");
    bind(edtAciklama, "ACIKLAMA");
    bind(edtMuhasebeKodu, "MUHASEBEKODU").UnsetWhenBlank();
    // The first address; its ID only when it has one, its region only when
    // one is chosen.
    bind(edtCariAdresID, "ADRESID").UnsetWhenBlank().SetColumnType(int(TColumnType::Integer));
    bind(edtCariSubeAdi, "SUBEADI");
    bind(edtCariAdres, "ADRES");
    bind(edtCariIl, "IL");
    bind(edtCariIlce, "ILCE");
    bind(edtCariPostaKodu, "POSTAKODU");
    bind(edtCariTelefon, "TELEFON");
    bind(edtCariFax, "FAX");
    bind(edtCariBolge, "BOLGE").LoadOnly();
    bind(edtCariBolgeID, "BOLGEID").UnsetWhenBlank();
    bind(edtCariRotaNo, "ROTANO");
}

void TfrmCariTanim::ConnectLookups() {
    auto on = [this](TLookupEdit *AEdit, std::function<void()> AOpen) {
        connect(AEdit, &TLookupEdit::LookupRequested, this, [AOpen] {
            try {
                AOpen();
            } catch (const EDatabaseError &e) {
                Prompt().ErrorBox(e.Message);
            }
        });
    };
    const QString id = QStringLiteral("ID");
    on(edtCariTipi, [this, id] {
        TfrmlstCariTip list(this, &Connection());
        list.SetParameters(edtTipID, id, edtCariTipi, QStringLiteral("ACIKLAMA"));
        RunModal(list);
    });
    on(edtDovizTipi, [this, id] {
        TfrmlstMain list(false, id, QString(), QString(), this);
        list.setObjectName(QStringLiteral("frmlstDoviz"));
        list.setWindowTitle(QStringLiteral("Döviz Listesi"));
        list.spList->SetConnection(&Connection());
        list.spList->SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
        list.AddColumn(TListColumn{id, id, 0, false});
        list.AddColumn(TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")});
        list.AddColumn(TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Adı")});
        list.SetParameters(edtDovizID, id, edtDovizTipi, QStringLiteral("DOVIZADI"));
        RunModal(list);
    });
    for (auto [edit, idEdit, side] : {std::tuple{edtAlisFiyatTipi, edtAlisFiyatID, "A"},
                                      std::tuple{edtSatisFiyatTipi, edtSatisFiyatID, "S"}})
        on(edit, [this, edit, idEdit, side, id] {
            LookupAlisSatis = QLatin1String(side);
            TfrmlstFiyatTip list(this, &Connection());
            list.SetParameters(idEdit, id, edit, QStringLiteral("ACIKLAMA"));
            RunModal(list);
            LookupAlisSatis.clear();
        });
    on(edtGrupAdi, [this, id] {
        TfrmlstGrupCari list(this, &Connection());
        list.SetParameters(edtGrupID, id, edtGrupAdi, QStringLiteral("GRUPADI"));
        RunModal(list);
    });
    on(edtCariBolge, [this, id] {
        TfrmlstBolge list(this, &Connection());
        list.SetParameters(edtCariBolgeID, id, edtCariBolge, QStringLiteral("BOLGE"));
        RunModal(list);
    });
    on(edtMuhasebeKodu, [this] { edtMuhasebeKoduButtonClick(); });
}

// ---------------------------------------------------------------------------
// Pages

void TfrmCariTanim::CreatePages() {
    tbsCariKimlik = new TCariKimlikPage(*this, pgMain);
    tbsAdres = new TCariAdresPage(*this, pgMain);
    tbsYetkili = new TCariYetkiliPage(*this, pgMain);
    tbsKefil = new TCariKefilPage(*this, pgMain);
    tbsOzelKod = new TCariOzelKodPage(*this, pgMain);
    tbsStok = new TCariStokPage(*this, pgMain);
    tbsAltCari = new TCariAltCariPage(*this, pgMain);
    tbsHareket = new QWidget(pgMain);
    tbsHareket->setObjectName(QStringLiteral("tbsHareket"));
    auto *hareket = new QVBoxLayout(tbsHareket);
    hareket->setContentsMargins(0, 0, 0, 0);
    tbsHareketPanel = new TCariHareketPanel(Connection(), objectName(), true, tbsHareket);
    tbsHareketPanel->setObjectName(QStringLiteral("tbsHareketPanel"));
    hareket->addWidget(tbsHareketPanel);
    tbsKriter = new TCariKriterPage(*this, pgMain);

    fSheets[CariTanimPage::Main].Sheet = tbsGenel;
    const std::pair<int, TCariPage *> pages[] = {
        {CariTanimPage::Kimlik, tbsCariKimlik}, {CariTanimPage::Adres, tbsAdres},
        {CariTanimPage::Yetkili, tbsYetkili},   {CariTanimPage::Kefil, tbsKefil},
        {CariTanimPage::OzelKod, tbsOzelKod},   {CariTanimPage::Stok, tbsStok},
        {CariTanimPage::AltCari, tbsAltCari},   {CariTanimPage::Kriter, tbsKriter}};
    for (int index = 1; index < kPageCount; ++index) {
        QWidget *sheet = tbsHareket;
        for (const auto &[i, page] : pages)
            if (i == index) {
                sheet = page;
                fSheets[size_t(index)] = SheetOf(page);
            }
        pgMain->insertTab(index, sheet, QString::fromUtf8(kPageCaptions[index]));
    }
    // The movement page has no rows of its own: the toolbar does nothing there.
    fSheets[CariTanimPage::Hareket] = TTanimSheet{};
    fSheets[CariTanimPage::Hareket].Sheet = tbsHareket;
    fSheets[CariTanimPage::Hareket].Report = true;
    // A note changes the balance shown on page 0.
    connect(tbsHareketPanel, &TCariHareketPanel::AccountChanged, this, [this] {
        try {
            ReloadMain();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    });
}

void TfrmCariTanim::SpecialCodeCaptions() {
    auto captions = [](const QComboBox *ACombo) {
        QStringList texts;
        for (int i = 1; i <= 10; ++i)
            texts << ACombo->itemText(i);
        return texts;
    };
    try {
        GetSpecialCodeList(Connection(), cbxGrupTipi, QStringLiteral("C"));
        tbsOzelKod->SetCaptions(captions(cbxGrupTipi));
        GetSpecialCodeList(Connection(), cbxStokGrupTipi, QStringLiteral("S"));
        tbsKriter->SetCaptions(captions(cbxStokGrupTipi));
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

int TfrmCariTanim::ActivePage() const {
    const int index = pgMain->currentIndex();
    return index >= 0 && index < kPageCount ? index : int(CariTanimPage::Main);
}

TTanimSheet &TfrmCariTanim::Sheet() {
    return fSheets[size_t(ActivePage())];
}

QString TfrmCariTanim::ParentID() const {
    return edtID->text().trimmed();
}

bool TfrmCariTanim::IsActivePage(const QWidget *APage) const {
    const QWidget *current = pgMain->currentWidget();
    return APage && current && (current == APage || current->isAncestorOf(APage));
}

bool TfrmCariTanim::SaveProlog() {
    return TfrmTanim::btnSaveClick();
}

bool TfrmCariTanim::DeleteProlog() {
    return LoginRowAllows(kDeleteWords);
}

void TfrmCariTanim::AfterPageSave() {
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

void TfrmCariTanim::ReloadMain() {
    if (!ParentID().isEmpty())
        FindID(ParentID());
}

QString TfrmCariTanim::FirstAddressID() const {
    return edtCariAdresID->text().trimmed();
}

void TfrmCariTanim::SetInfoText(const QString &AText) {
    lblInfo->setText(AText);
}

QString TfrmCariTanim::InfoText() const {
    return lblInfo->text();
}

void TfrmCariTanim::KimlikClear() {
    if (tbsCariKimlik)
        tbsCariKimlik->Clear();
}
void TfrmCariTanim::AdresClear() {
    if (tbsAdres)
        tbsAdres->Clear();
}
void TfrmCariTanim::YetkiliClear() {
    if (tbsYetkili)
        tbsYetkili->Clear();
}
void TfrmCariTanim::KefilClear() {
    if (tbsKefil)
        tbsKefil->Clear();
}
void TfrmCariTanim::OzelKodClear() {
    if (tbsOzelKod)
        tbsOzelKod->Clear();
}
void TfrmCariTanim::StokClear() {
    if (tbsStok)
        tbsStok->Clear();
}
void TfrmCariTanim::AltClear() {
    if (tbsAltCari)
        tbsAltCari->Clear();
}
void TfrmCariTanim::KriterClear() {
    if (tbsKriter)
        tbsKriter->Clear();
}

// ---------------------------------------------------------------------------
// Clearing and the new-account defaults

void TfrmCariTanim::Clear() {
    // In place of the base's: the page in view only, and never a switch of
    // page. The special codes keep their row and the movements have none.
    switch (ActivePage()) {
    case CariTanimPage::Main:
        ClearGenel(true);
        return;
    case CariTanimPage::OzelKod:
    case CariTanimPage::Hareket:
        return;
    default:
        if (Sheet().Clear)
            Sheet().Clear();
    }
}

void TfrmCariTanim::ClearGenel(bool ADefaults) {
    SetBase(edtCariKodu, Qt::white);
    SetBase(edtCariAdi, Qt::white);
    btnOtomasyonList->setVisible(false);
    btnPlaka->setVisible(false);
    edtID->clear();
    fOncekiKod.clear();
    fPendingKod.reset();
    fLoadedVersion = QVariant();
    fBindings.Clear();
    fKoduEdited = false;
    cbAktif->setChecked(true);
    for (TNumberEdit *e : {edtKrediLimiti, edtRiskLimiti, edtIndirim})
        e->SetValue(0);
    edtBakiye->setText(FormatFloat(kAmountFormat, 0.0));
    edtOdemeGunu->setValue(0);
    edtTaksitSayisi->setValue(0);
    lblInfo->clear();
    edtPassword->clear();
    ImgResim->clear();
    pnlImage->clear();
    edtCariRotaNo->setValue(1);
    tbsHareketPanel->SetAccount(QString(), QString());
    if (!ADefaults)
        return;
    edtCariKodu->setText(ReadIni(QStringLiteral("DB"), QStringLiteral("CARIKODBEGIN")));
    ReadNewDefaults();
}

void TfrmCariTanim::ReadNewDefaults() {
    // Each default is the first row its procedure gives; none leaves it empty,
    // and the save then names what is missing.
    struct TDefault {
        const char *Procedure;
        std::vector<std::pair<const char *, const char *>> Parameters;
        QLineEdit *ID;
        QLineEdit *Text;
        const char *TextColumn;
    };
    const TDefault defaults[] = {
        {"SP_BOLGE_LIST;1", {}, edtCariBolgeID, edtCariBolge, "BOLGE"},
        {"SP_CARI_GRUP_LIST;1", {}, edtGrupID, edtGrupAdi, "GRUPADI"},
        {"SP_CARI_TIP_LIST;1", {{"@TIP", "T"}}, edtTipID, edtCariTipi, "ACIKLAMA"},
        {"SP_DOVIZ_MAIN_LIST;1", {{"@DOVIZKODU", "TL"}}, edtDovizID, edtDovizTipi, "DOVIZADI"},
        {"SP_FIYAT_TIP_LIST;1",
         {{"@ALISSATIS", "A"}, {"@GECERLIFIYAT", "E"}},
         edtAlisFiyatID,
         edtAlisFiyatTipi,
         "ACIKLAMA"},
        {"SP_FIYAT_TIP_LIST;1",
         {{"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}},
         edtSatisFiyatID,
         edtSatisFiyatTipi,
         "ACIKLAMA"},
    };
    TStoredProc sp(&Connection());
    for (const TDefault &d : defaults) {
        sp.Close();
        sp.SetProcedureName(QLatin1String(d.Procedure));
        sp.Parameters.Refresh();
        for (const auto &[name, value] : d.Parameters)
            sp.ParamByName(QLatin1String(name)) = QLatin1String(value);
        sp.Open();
        d.ID->clear();
        d.Text->clear();
        if (sp.Eof())
            continue;
        d.ID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
        d.Text->setText(sp.FieldByName(QLatin1String(d.TextColumn)).AsString());
    }
    sp.Close();
}

// ---------------------------------------------------------------------------
// Loading

void TfrmCariTanim::spBrowseAfterScroll() {
    const bool hasRow = spBrowse->Active() && !spBrowse->Eof();
    // Every page starts empty for the account; page 0 takes the record's
    // values, so it needs no defaults.
    if (ActivePage() == CariTanimPage::Main)
        ClearGenel(false);
    else
        Clear();
    AdresClear();
    OzelKodClear();
    KriterClear();
    KimlikClear();
    YetkiliClear();
    KefilClear();
    StokClear();
    AltClear();
    TfrmTanim::spBrowseAfterScroll();
    if (hasRow)
        FillGenel();
    else
        ClearGenel(false);
    for (TCariPage *page :
         std::initializer_list<TCariPage *>{tbsAdres, tbsOzelKod, tbsCariKimlik, tbsYetkili,
                                            tbsKefil, tbsStok, tbsAltCari, tbsKriter})
        page->Load();
    ShowEFaturaMark();
}

void TfrmCariTanim::FillGenel() {
    // The bound fields came with the base's load; these are the irregular ones.
    TStoredProc &sp = *spBrowse;
    const QString kod = edtCariKodu->text();
    fOncekiKod = kod;
    fKoduEdited = false;
    edtKodUzunluk->setValue(qBound(1, int(kod.size()), 20));
    AccountLine();
    for (TNumberEdit *e : {edtKrediLimiti, edtRiskLimiti, edtIndirim})
        if (e->IsEmpty())
            e->SetValue(0);
    const TField bakiye = sp.FieldByName(QStringLiteral("BAKIYE"));
    edtBakiye->setText(bakiye.IsNull() ? FormatFloat(kAmountFormat, 0.0)
                                       : FormatFloat(kAmountFormat, bakiye.AsDecimal()));
    edtPassword->clear();
    ShowPicture(sp.FieldByName(QStringLiteral("RESIM")).AsString());
    ShowFuelButtons(true);
    tbsHareketPanel->SetAccount(ParentID(), edtCariAdi->text());
}

void TfrmCariTanim::AccountLine() {
    lblInfo->setText(QStringLiteral("     CARİ KODU : ") + edtCariKodu->text() +
                     QStringLiteral("      CARİ ADI : ") + edtCariAdi->text());
}

void TfrmCariTanim::ShowFuelButtons(bool AAccountLoaded) {
    const bool personel = edtCariTipi->text() == QLatin1String("PERSONEL");
    btnOtomasyonList->setVisible(AAccountLoaded && personel);
    btnPlaka->setVisible(AAccountLoaded && !personel);
}

void TfrmCariTanim::ShowEFaturaMark() {
    // The e-invoice registers bring the procedure; until then every account
    // is shown unmarked.
    bool efatura = false;
    if (!ParentID().isEmpty() &&
        TProcCatalogue::Company().Contains(QStringLiteral("SP_CARI_MAIN_EFATURA_BROWSE"))) {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_EFATURA_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = ParentID().toLongLong();
        sp.Open();
        efatura = !sp.Eof() && sp.FieldByName(QStringLiteral("ISEFATURA")).AsBoolean();
    }
    const QColor colour = efatura ? QColor(0xFF, 0xD9, 0xB3) : QColor(Qt::white);
    SetBase(edtCariKodu, colour);
    SetBase(edtCariAdi, colour);
}

// ---------------------------------------------------------------------------
// New, cancel, delete, moving

void TfrmCariTanim::btnNewClick() {
    switch (ActivePage()) {
    case CariTanimPage::Main:
        break;
    case CariTanimPage::Hareket:
        return;
    default:
        if (Sheet().New)
            Sheet().New();
        return;
    }
    TfrmTanim::btnNewClick();
    edtCariKodu->setFocus();
    spDo->SetProcedureName(QStringLiteral("SP_OTOMATIK_KOD_BROWSE;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@FORMID")) = FormID();
    spDo->ParamByName(QStringLiteral("@USERID")) = CurrentUser ? CurrentUser->UserID() : 0;
    spDo->Open();
    const qint64 kodId = spDo->Eof() ? 0 : spDo->FieldByName(QStringLiteral("ID")).AsLargeInt();
    spDo->Close();
    // The save fills the code from the series: the name comes first.
    if (kodId != 0)
        edtCariAdi->setFocus();
}

void TfrmCariTanim::btnDeleteClick() {
    switch (ActivePage()) {
    case CariTanimPage::Main:
        // The ledger's reference refuses an account with movements; the
        // database's text says so.
        TfrmTanim::btnDeleteClick();
        return;
    case CariTanimPage::Hareket:
        return;
    default:
        if (Sheet().Delete)
            Sheet().Delete();
    }
}

void TfrmCariTanim::btnCancelClick() {
    switch (ActivePage()) {
    case CariTanimPage::Main:
        TfrmTanim::btnCancelClick();
        return;
    case CariTanimPage::Hareket:
        return;
    default:
        if (Sheet().Cancel)
            Sheet().Cancel();
    }
}

void TfrmCariTanim::Navigate(TNavigationType AType) {
    switch (ActivePage()) {
    case CariTanimPage::Main:
        Navigation(AType);
        return;
    case CariTanimPage::Hareket:
        return;
    default:
        if (Sheet().Navigate)
            Sheet().Navigate(AType);
    }
}

void TfrmCariTanim::btnFirstClick() {
    Navigate(ntFirst);
}

void TfrmCariTanim::btnPriorClick() {
    Navigate(ntPrior);
}

void TfrmCariTanim::btnNextClick() {
    Navigate(ntNext);
}

void TfrmCariTanim::btnLastClick() {
    Navigate(ntLast);
}

void TfrmCariTanim::btnPrintClick() {
    TfrmTanim::btnPrintClick();
    if (ActivePage() == CariTanimPage::Hareket)
        tbsHareketPanel->PrintPreview();
}

// ---------------------------------------------------------------------------
// Search and the page change

void TfrmCariTanim::btnSearchClick() {
    if (ActivePage() == CariTanimPage::Adres) {
        tbsAdres->Search();
        return;
    }
    if (ActivePage() == CariTanimPage::OzelKod) {
        tbsOzelKod->Search();
        return;
    }
    QString id;
    {
        TfrmlstCari list(false, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), nullptr, QString());
        if (RunModal(list) != QDialog::Accepted)
            id.clear();
    }
    if (!id.isEmpty())
        FindID(id);
    if (!AcceptPage(ActivePage()))
        return;
    if (ActivePage() == CariTanimPage::Hareket)
        tbsHareketPanel->btnRaporClick();
}

bool TfrmCariTanim::AcceptPage(int AIndex) {
    // Whatever the page, the movement report shown belongs to the page left.
    tbsHareketPanel->CloseReport();
    if (AIndex == CariTanimPage::Main || !ParentID().isEmpty())
        return true;
    Prompt().SystemMessage(kCariSeciniz);
    return false;
}

void TfrmCariTanim::PageChanged(int AIndex) {
    if (fRevertingPage)
        return;
    // A new account, not saved yet, stays on page 0.
    if (!AcceptPage(AIndex)) {
        fRevertingPage = true;
        pgMain->setCurrentIndex(fPageIndex);
        fRevertingPage = false;
        return;
    }
    fPageIndex = AIndex;
}

void TfrmCariTanim::FormClose() {
    tbsHareketPanel->SaveLayout();
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Close)
            sheet.Close();
    TfrmTanim::FormClose();
}
