/*
 * Builds the account card with its ten pages, loads an account into them and prepares the card for
 * a new one. Construction declares page 0's fields with their columns, checks and defaults,
 * creates the other pages and only then runs the base's FormCreate(). When the browse query moves,
 * spBrowseAfterScroll() empties the old account's values, lets the base load the bound fields,
 * then fills the irregular ones and the other pages. ParentID() tells whether an account is
 * loaded; the page change, the reload and the e-invoice mark depend on it.
 */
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
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/record/Pictures.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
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
// Used both by the page guard set in the constructor and by AcceptPage(), so the two refusals read
// the same.
const QString kCariSeciniz = QStringLiteral("Lütfen Cari Seçiniz.!");
const QString kTelefonHint = QStringLiteral(
    "Telefon Numaraları (5XX XXX XX XX - 5XX XXX XX XX) şeklinde yazılmalıdır. Farklı "
    "telefon numaraları - işareti ile ayrılmalıdır.");
const QString kAmountFormat = QStringLiteral("0,.#0");

// The tab captions of pgMain, in page order.
const char *const kPageCaptions[TfrmCariTanim::kPageCount] = {
    "Cari Bilgileri", "Kimlik", "Adres",       "Yetkili", "Kefil",
    "Özel Kod",       "Stok",   "Alt Cariler", "Hareket", "Sip. Kriterleri"};

// Works on a copy of the edit's palette and changes the Base role only, so its other colours stay
// as they are.
void SetBase(QWidget *AEdit, const QColor &AColour) {
    QPalette palette = AEdit->palette();
    palette.setColor(QPalette::Base, AColour);
    AEdit->setPalette(palette);
}
} // namespace

// Page 0 and the other pages are built first because the later steps fill them: the warehouses go
// to tbsKriter, the captions to tbsOzelKod and tbsKriter. An error while reading the warehouses is
// shown and the form still opens.
TfrmCariTanim::TfrmCariTanim(QWidget *parent, TConnection *AConn) : TPagedTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariTanim"));
    setWindowTitle(QStringLiteral("Cari Tanımları"));
    pgMain->setTabText(CariTanimPage::Main, QString::fromUtf8(kPageCaptions[0]));
    fTableName = QStringLiteral("CARI_MAIN");
    BuildGenel();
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
    // A user who is no administrator reaches only the accounts assigned to
    // him; the condition reads the assignments whenever it runs.
    if (!CurrentUser || !CurrentUser->IsAdmin())
        fWhereCondition = {AssignedToUser(CurrentUser ? CurrentUser->UserID() : 0)};
    fKodComp = edtCariKodu;
    spBrowse->SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
    // The first address's edits take the widths of the address table.
    if (const TTableDef *adres = TSchema::Company().Table(QStringLiteral("TBL_CARI_ADRES")))
        fBindings.ApplyDeclaration(*adres);
    FormCreate();
    // A new account, not saved yet, stays on page 0; whatever the page, the
    // movement report shown belongs to the page left.
    Sheets().Guard(kCariSeciniz, TTanimSheets::TGuardKind::SystemMessage, {},
                   [this](int) { tbsHareketPanel->CloseReport(); });
    // fCanUpdate and the state of btnDelete are read after FormCreate(); taken earlier, they would
    // be the values from before the base's creation.
    tbsHareketPanel->SetNoteRights(fCanUpdate, btnDelete->isEnabled());
    tbsHareketPanel->RestoreLayout();
}

TfrmCariTanim::~TfrmCariTanim() = default;

// ---------------------------------------------------------------------------
// Page 0

void TfrmCariTanim::BuildGenel() {
    // Declared in the order of the save's checks: the code, the name, the
    // type, the currency, both price types, the group. A lookup's shown name
    // is only loaded; its hidden ID is what the save sends; each lookup's
    // default is the first row its list gives, read for every new account
    // (none leaves it empty, and the save then names what is missing).
    TFieldGrid grid(pnlFields);
    grid.StretchControls();
    // AExtras takes the small controls that belong to the edit, such as the code length and its
    // button; they have to be made before the call that names them.
    auto plain = [&](const char *AName, const char *AColumn, const char *ACaption,
                     std::initializer_list<QWidget *> AExtras = {}) {
        return AddField<QLineEdit>(grid, QLatin1String(AName), QLatin1String(AColumn),
                                   QString::fromUtf8(ACaption), AExtras);
    };
    // An amount: 0 for a new account and for one stored without it.
    const TValueAdapter zeroForNull{{},
                                    [](QWidget *AControl, const TField &AValue) {
                                        static_cast<TNumberEdit *>(AControl)->SetDecimal(
                                            AValue.IsNull() ? TDecimal() : AValue.AsDecimal());
                                    },
                                    {},
                                    {}};
    auto amount = [&](const char *AName, const char *AColumn, const char *ACaption) {
        TNumberEdit *e = AddField<TNumberEdit>(grid, QLatin1String(AName), QLatin1String(AColumn),
                                               QString::fromUtf8(ACaption))
                             .Adapt(zeroForNull)
                             .Initial(0);
        e->SetDecimalPlaces(2);
        e->SetDisplayFormat(kAmountFormat);
        return e;
    };
    // This helper and the next two make controls without naming a column, so their values are set
    // by the form's own code, as FillGenel() does for edtKodUzunluk.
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
    // AName and AID are references to the form's own pointers, so a call sets the members that
    // other methods read, such as edtCariTipi in ShowFuelButtons().
    auto keep = [](TLookupField &AField, TLookupEdit *&AName, QLineEdit *&AID) {
        AName = AField.NameEdit();
        AID = AField.IDEdit();
    };
    // Only describes the query behind a default. The row itself is wanted when ClearGenel()
    // applies the defaults for a new account.
    auto first = [](const char *AProcedure, std::vector<std::pair<QString, QVariant>> AParameters,
                    const char *ATextColumn) {
        return TLookupDefault::FirstRow(QLatin1String(AProcedure), std::move(AParameters),
                                        QLatin1String(ATextColumn));
    };

    cbAktif =
        AddField<QCheckBox>(grid, QStringLiteral("cbAktif"), QStringLiteral("AKTIF"), QString())
            .Initial(true);
    cbAktif->setText(QStringLiteral("Aktif"));
    // The range has to agree with the clamp in FillGenel(), which puts the length of the loaded
    // code here.
    edtKodUzunluk = spin("edtKodUzunluk", 1, 20);
    btnCreateCariKodu = tool("btnCreateCariKodu", "Otomatik Cari Kodu Oluştur");
    edtCariKodu = plain("edtCariKodu", "CARIKODU", "Cari Kodu", {edtKodUzunluk, btnCreateCariKodu})
                      .Required(QStringLiteral("Cari Kodu Boş Geçilemez.!"));
    popCariKodu = new QMenu(this);
    popCariKodu->setObjectName(QStringLiteral("popCariKodu"));
    QAction *create = popCariKodu->addAction(QStringLiteral("Cari Kodu Oluştur"));
    create->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    create->setShortcutContext(Qt::WidgetShortcut); // the key itself is handled with the others
    connect(create, &QAction::triggered, this, [this] { btnCreateCariKoduClick(); });
    // The custom policy replaces the edit's own context menu with popCariKodu, opened at the mouse
    // position mapped to the screen.
    edtCariKodu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtCariKodu, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popCariKodu->popup(edtCariKodu->mapToGlobal(APos)); });
    connect(btnCreateCariKodu, &QToolButton::clicked, this, [this] { btnCreateCariKoduClick(); });
    // The code typed since the account was shown counts, even once the code
    // tool has completed it; the account shown is not read again.
    JumpOnTypedCode(edtCariKodu, QStringLiteral("CARIKODU"), {{}, true, TCodeJump::TSince::Load});

    edtCariAdi = plain("edtCariAdi", "CARIADI", "Cari Adı")
                     .Required(QStringLiteral("Cari Adı Boş Geçilemez.!"));
    // The account's record names the type in TIPADI, the list in ACIKLAMA, hence the two column
    // names. The default asks the list's procedure with @TIP = T and takes its first row.
    keep(AddLookup(grid, QStringLiteral("edtCariTipi"), QStringLiteral("Cari Tipi"),
                   QStringLiteral("TIPADI"), QStringLiteral("edtTipID"), QStringLiteral("TIPID"))
             .List<TfrmlstCariTip>(QStringLiteral("ACIKLAMA"))
             .RequiredName(QStringLiteral("Cari Tipi Boş Geçilemez.!"))
             .Default(first("SP_CARI_TIP_LIST;1", {{QStringLiteral("@TIP"), QStringLiteral("T")}},
                            "ACIKLAMA")),
         edtCariTipi, edtTipID);
    edtVergiDairesi = plain("edtVergiDairesi", "VERGIDAIRESI", "Vergi Dairesi");
    edtVergiNo = plain("edtVergiNo", "VERGINO", "Vergi No");
    // Typing takes digits only (Backspace still deletes).
    edtVergiNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtVergiNo));
    edtKrediLimiti = amount("edtKrediLimiti", "KREDILIMITI", "Kredi Limiti");
    edtRiskLimiti = amount("edtRiskLimiti", "RISKLIMITI", "Risk Limiti");
    edtIndirim = amount("edtIndirim", "INDIRIM", "İndirim");
    TLookupField &doviz = AddLookup(grid, QStringLiteral("edtDovizTipi"),
                                    QStringLiteral("Döviz Tipi"), QStringLiteral("DOVIZADI"),
                                    QStringLiteral("edtDovizID"), QStringLiteral("DOVIZID"));
    keep(doviz, edtDovizTipi, edtDovizID);
    // The list form is put together here from the general TfrmlstMain: connection and procedure
    // first, then its columns. The unique_ptr hands it to the caller, which owns it from then on.
    // The default is the first row found for currency code TL.
    doviz
        .List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                const QString id = QStringLiteral("ID");
                auto list = std::make_unique<TfrmlstMain>(false, id, QString(), QString(), AParent);
                list->setObjectName(QStringLiteral("frmlstDoviz"));
                list->setWindowTitle(QStringLiteral("Döviz Listesi"));
                list->spList->SetConnection(AConn);
                list->spList->SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
                list->AddColumn(TListColumn{id, id, 0, false});
                list->AddColumn(
                    TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")});
                list->AddColumn(
                    TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Adı")});
                return list;
            },
            QStringLiteral("DOVIZADI"))
        .RequiredName(QStringLiteral("Döviz Tipi Boş Geçilemez.!"))
        .Default(first("SP_DOVIZ_MAIN_LIST;1",
                       {{QStringLiteral("@DOVIZKODU"), QStringLiteral("TL")}}, "DOVIZADI"));
    // The price-type list shows the side it is opened for.
    const struct {
        // One row for each price type. Edit and ID are references to the form's pointers, so the
        // loop below sets edtAlisFiyatTipi, edtSatisFiyatTipi and their ID edits; the strings
        // beside them must belong to the same side.
        const char *Name, *Caption, *Column, *IDName, *IDColumn, *Side, *Refusal;
        TLookupEdit *&Edit;
        QLineEdit *&ID;
    } prices[] = {{"edtAlisFiyatTipi", "Alış Fiyat Tipi", "ALISFIYATTIPI", "edtAlisFiyatID",
                   "ALISFIYATID", "A", "Alış Fiyat Tipi Boş Geçilemez.!", edtAlisFiyatTipi,
                   edtAlisFiyatID},
                  {"edtSatisFiyatTipi", "Satış Fiyat Tipi", "SATISFIYATTIPI", "edtSatisFiyatID",
                   "SATISFIYATID", "S", "Satış Fiyat Tipi Boş Geçilemez.!", edtSatisFiyatTipi,
                   edtSatisFiyatID}};
    for (const auto &p : prices) {
        const QString side = QLatin1String(p.Side);
        TLookupField &price =
            AddLookup(grid, QLatin1String(p.Name), QString::fromUtf8(p.Caption),
                      QLatin1String(p.Column), QLatin1String(p.IDName), QLatin1String(p.IDColumn));
        keep(price, p.Edit, p.ID);
        // The side reaches the list through the global LookupAlisSatis, which the first function
        // sets and the second clears, so it does not carry over to another use. Both functions run
        // after this loop has ended, so side is captured by value. The default asks for the same
        // side through @ALISSATIS.
        price.List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"))
            .Around([side] { LookupAlisSatis = side; }, [] { LookupAlisSatis.clear(); })
            .Required(QString::fromUtf8(p.Refusal))
            .Default(first("SP_FIYAT_TIP_LIST;1",
                           {{QStringLiteral("@ALISSATIS"), side},
                            {QStringLiteral("@GECERLIFIYAT"), QStringLiteral("E")}},
                           "ACIKLAMA"));
    }
    // The default query has no filter, so a new account starts in whichever group the procedure
    // lists first.
    keep(AddLookup(grid, QStringLiteral("edtGrupAdi"), QStringLiteral("Grup Adı"),
                   QStringLiteral("GRUPADI"), QStringLiteral("edtGrupID"), QStringLiteral("GRUPID"))
             .List<TfrmlstGrupCari>(QStringLiteral("GRUPADI"))
             .Required(QStringLiteral("Grup Adı Boş Geçilemez.!"))
             .Default(first("SP_CARI_GRUP_LIST;1", {}, "GRUPADI")),
         edtGrupAdi, edtGrupID);
    edtOdemeGunu = AddField<QSpinBox>(grid, QStringLiteral("edtOdemeGunu"),
                                      QStringLiteral("ODEMEGUNU"), QStringLiteral("Ödeme Günü"));
    edtOdemeGunu->setRange(0, 28);
    btnTaksitRaporu = button("btnTaksitRaporu", "Taksit Bilgileri");
    edtTaksitSayisi =
        AddField<QSpinBox>(grid, QStringLiteral("edtTaksitSayisi"), QStringLiteral("TAKSITSAYISI"),
                           QStringLiteral("Taksit Sayısı"), {btnTaksitRaporu});
    edtTaksitSayisi->setRange(0, 99);
    btnMailList = tool("btnMailList", "");
    edtEMail = plain("edtEMail", "EMAIL", "Email", {btnMailList});
    edtWebAdresi = plain("edtWebAdresi", "WEBADRESI", "Web Adresi");
    // The stored password is a hash: the edit never shows it and starts empty
    // for every account; only a password typed into it goes to the save and
    // replaces the stored one, an empty edit leaves it as it is.
    btnB2BYetki = button("btnB2BYetki", "B2B Yetkileri");
    // Loading clears the edit whatever the field holds. Blank means no character at all: the text
    // is not trimmed, so a password made of spaces counts as typed.
    edtPassword = plain("edtPassword", "PASSWORD", "B2B Şifresi", {btnB2BYetki})
                      .UnsetWhenBlank()
                      .Adapt(TValueAdapter{
                          {},
                          [](QWidget *AControl, const TField &) {
                              static_cast<QLineEdit *>(AControl)->clear();
                          },
                          [](const QWidget *AControl) {
                              return static_cast<const QLineEdit *>(AControl)->text().isEmpty();
                          },
                          {}});
    edtPassword->setEchoMode(QLineEdit::Password);
    edtMuhasebeKodu =
        AddField<TLookupEdit>(grid, QStringLiteral("edtMuhasebeKodu"),
                              QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu"))
            .UnsetWhenBlank();
    connect(edtMuhasebeKodu, &TLookupEdit::LookupRequested, this,
            [this] { edtMuhasebeKoduButtonClick(); });
    edtAciklama = AddField<QPlainTextEdit>(grid, QStringLiteral("edtAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    edtAciklama->setMaximumHeight(4 * edtAciklama->fontMetrics().height());
    // QPlainTextEdit has no maximum length of its own, so longer text is cut here. A paste that
    // makes 130 characters is set back to the first 100; that change calls the handler once more,
    // which finds 100 and stops.
    connect(edtAciklama, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = edtAciklama->toPlainText();
        if (text.size() > 100)
            edtAciklama->setPlainText(text.left(100));
    });
    btnBakiye = tool("btnBakiye", "Cari Bakiye Raporu");
    // The balance is shown but not part of the save. A null balance and a cleared card both read
    // as the formatted 0, so the edit is not left blank.
    edtBakiye =
        plain("edtBakiye", "BAKIYE", "Bakiye", {btnBakiye})
            .LoadOnly()
            .Adapt(TValueAdapter{
                {},
                [](QWidget *AControl, const TField &AValue) {
                    static_cast<QLineEdit *>(AControl)->setText(
                        AValue.IsNull() ? FormatFloat(kAmountFormat, 0.0)
                                        : FormatFloat(kAmountFormat, AValue.AsDecimal()));
                },
                {},
                [](QWidget *AControl) {
                    static_cast<QLineEdit *>(AControl)->setText(FormatFloat(kAmountFormat, 0.0));
                }});
    edtBakiye->setReadOnly(true);
    edtBakiye->setAlignment(Qt::AlignRight);
    edtBakiye->setStyleSheet(
        QStringLiteral("QLineEdit { color: lime; background: black; font-weight: bold; }"));
    btnOtomasyonList = button("btnOtomasyonList", "Otomasyon Kodları");
    btnPlaka = button("btnPlaka", "Key-Plaka Tanımları");
    grid.Row(QString(), btnOtomasyonList, {btnPlaka});

    // The picture fills a frame as wide as the edits; its path shows where
    // no picture covers it.
    pnlImage = new TPicturePanel(pnlFields, this);
    // Both members only point to parts of pnlImage, which has to exist before they are set.
    ImgResim = pnlImage->ImgResim;
    PopImage = pnlImage->PopImage;
    grid.Row(QStringLiteral("Resim"), pnlImage);
    Bind(pnlImage, QStringLiteral("RESIM")).PictureFile();

    // The first address; its ID only when it has one, its region only when
    // one is chosen.
    gbAdres = new QGroupBox(QStringLiteral("Adres Bilgileri"), pnlFields);
    gbAdres->setObjectName(QStringLiteral("gbAdres"));
    TFieldGrid adres(gbAdres);
    auto adresEdit = [&](const char *AName, const char *AColumn, const char *ACaption) {
        return AddField<QLineEdit>(adres, QLatin1String(AName), QLatin1String(AColumn),
                                   QString::fromUtf8(ACaption));
    };
    edtCariAdresID = adres.Hidden(QStringLiteral("edtCariAdresID"));
    // The ID edit is bound by hand because it is made hidden, without a caption or a row; its
    // column type is therefore stated here. FirstAddressID() reads the same edit.
    Bind(edtCariAdresID, QStringLiteral("ADRESID"))
        .UnsetWhenBlank()
        .SetColumnType(int(TColumnType::Integer));
    edtCariSubeAdi = adresEdit("edtCariSubeAdi", "SUBEADI", "Şube Adı");
    edtCariAdres = adresEdit("edtCariAdres", "ADRES", "Adres");
    edtCariIl = adresEdit("edtCariIl", "IL", "İl");
    edtCariIlce = adresEdit("edtCariIlce", "ILCE", "İlçe");
    edtCariPostaKodu = adresEdit("edtCariPostaKodu", "POSTAKODU", "Posta Kodu");
    edtCariTelefon = AddField<QPlainTextEdit>(adres, QStringLiteral("edtCariTelefon"),
                                              QStringLiteral("TELEFON"), QStringLiteral("Telefon"));
    edtCariTelefon->setToolTip(kTelefonHint);
    edtCariTelefon->setMaximumHeight(3 * edtCariTelefon->fontMetrics().height());
    edtCariFax = adresEdit("edtCariFax", "FAX", "Fax");
    keep(AddLookup(adres, QStringLiteral("edtCariBolge"), QStringLiteral("Bölge"),
                   QStringLiteral("BOLGE"), QStringLiteral("edtCariBolgeID"),
                   QStringLiteral("BOLGEID"))
             .List<TfrmlstBolge>(QStringLiteral("BOLGE"))
             .UnsetWhenBlank()
             .Default(first("SP_BOLGE_LIST;1", {}, "BOLGE")),
         edtCariBolge, edtCariBolgeID);
    edtCariRotaNo = AddField<QSpinBox>(adres, QStringLiteral("edtCariRotaNo"),
                                       QStringLiteral("ROTANO"), QStringLiteral("Rota No"))
                        .Initial(1);
    edtCariRotaNo->setRange(0, 999999);
    // Placed after the last row of the outer grid, because the box in column 5 spans the rows
    // counted so far; a row added below this line would lie outside that span.
    grid.Layout()->addWidget(gbAdres, 0, 5, grid.CurrentRow(), 1, Qt::AlignTop);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    layout()->addWidget(lblInfo);
    // Neither combo is shown: they hold captions for other pages. Item 0 is the group name, items
    // 1 to 10 start as ÖZEL KOD 1 to ÖZEL KOD 10 until SpecialCodeCaptions() asks the database.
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
    // The movement panel sits in a plain widget and not in a TCariPage, which is why its tab is
    // inserted by hand further down.
    tbsHareketPanel = new TCariHareketPanel(Connection(), objectName(), true, tbsHareket);
    tbsHareketPanel->setObjectName(QStringLiteral("tbsHareketPanel"));
    hareket->addWidget(tbsHareketPanel);
    tbsKriter = new TCariKriterPage(*this, pgMain);

    // The order of these calls follows the tabs: page 0, seven pages, the movement tab at its
    // fixed index, then the criteria page. kPageCaptions lists the captions in the same order and
    // is indexed by CariTanimPage, so a page moved here has to move there too.
    Sheets().Set(CariTanimPage::Main, TTanimSheet{tbsGenel});
    for (TCariPage *page : std::initializer_list<TCariPage *>{
             tbsCariKimlik, tbsAdres, tbsYetkili, tbsKefil, tbsOzelKod, tbsStok, tbsAltCari})
        Sheets().Add(page);
    // The movement page has no rows of its own: the toolbar does nothing there.
    pgMain->insertTab(CariTanimPage::Hareket, tbsHareket,
                      QString::fromUtf8(kPageCaptions[CariTanimPage::Hareket]));
    TTanimSheet movements{tbsHareket};
    movements.Report = true;
    Sheets().Set(CariTanimPage::Hareket, movements);
    Sheets().Add(tbsKriter);
    // A note changes the balance shown on page 0.
    connect(tbsHareketPanel, &TCariHareketPanel::AccountChanged, this, [this] {
        // ReloadMain() queries the database; its error is caught here so that it does not leave
        // the slot and pass into Qt's signal code.
        try {
            ReloadMain();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    });
}

// Captions travel through the hidden combos to two pages: those of type C to the special codes,
// those of type S to the criteria. One try holds both reads, so an error in the first leaves the
// second undone; it is shown, and the form goes on with the captions it has.
void TfrmCariTanim::SpecialCodeCaptions() {
    auto captions = [](const QComboBox *ACombo) {
        QStringList texts;
        // Starts at 1, since item 0 is the group name and not a special code.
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

// QTabWidget gives -1 while it has no current tab; that and an index past the last page count as
// page 0.
int TfrmCariTanim::ActivePage() const {
    const int index = pgMain->currentIndex();
    return index >= 0 && index < kPageCount ? index : int(CariTanimPage::Main);
}

// Loads the current account again by its own ID. With none loaded it does nothing; a database
// error goes on to the caller, which has to catch it.
void TfrmCariTanim::ReloadMain() {
    if (!ParentID().isEmpty())
        FindID(ParentID());
}

// Taken from the hidden edit of page 0; empty text means that no first address is loaded.
QString TfrmCariTanim::FirstAddressID() const {
    return edtCariAdresID->text().trimmed();
}

void TfrmCariTanim::SetInfoText(const QString &AText) {
    lblInfo->setText(AText);
}

QString TfrmCariTanim::InfoText() const {
    return lblInfo->text();
}

// ---------------------------------------------------------------------------
// Clearing and the new-account defaults

void TfrmCariTanim::Clear() {
    // In place of the base's: the page in view only, and never a switch of
    // page. The special codes keep their row and the movements have none.
    if (ActivePage() == CariTanimPage::OzelKod)
        return;
    TPagedTanim::Clear();
}

// The path to a new account, which wants the defaults; spBrowseAfterScroll() calls
// ClearGenel(false) instead.
void TfrmCariTanim::MainClear() {
    ClearGenel(true);
}

// Resets page 0 in two stages. The first drops what belongs to the account left: colours, buttons,
// ID, remembered codes, version, bound fields and the account of the movement panel. The second,
// run only with ADefaults, sets the start of the code and the defaults; loading skips it, which
// also spares the queries behind the lookup defaults.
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
    ForgetTypedCodes();
    lblInfo->clear();
    tbsHareketPanel->SetAccount(QString(), QString());
    if (!ADefaults)
        return;
    // Has to follow fBindings.Clear(), which empties the bound fields, the code among them. The
    // text comes from the key CARIKODBEGIN in section DB.
    edtCariKodu->setText(ReadIni(QStringLiteral("DB"), QStringLiteral("CARIKODBEGIN")));
    fBindings.ApplyDefaults();
}

// ---------------------------------------------------------------------------
// Loading

void TfrmCariTanim::spBrowseAfterScroll() {
    // Active() is tested first, so Eof() is not asked of a closed query. Clearing follows in
    // either case; only a row leads on to FillGenel().
    const bool hasRow = spBrowse->Active() && !spBrowse->Eof();
    // Every page starts empty for the account; page 0 takes the record's
    // values, so it needs no defaults.
    if (ActivePage() == CariTanimPage::Main)
        ClearGenel(false);
    else
        Clear();
    // Emptied before anything is loaded, so no rows of the previous account stay on a page that
    // has none for the new one.
    Sheets().ClearAll();
    // The base loads the bound fields here. FillGenel() reads the code, the name and the type from
    // the edits, so it must come after this call.
    TfrmTanim::spBrowseAfterScroll();
    if (hasRow)
        FillGenel();
    else
        ClearGenel(false);
    // The pages load once page 0 stands for the new account. The e-invoice mark comes after the
    // last ClearGenel(), which paints both edits white and would wipe it.
    Sheets().LoadAll();
    ShowEFaturaMark();
}

void TfrmCariTanim::FillGenel() {
    // The bound fields came with the base's load; these are the irregular ones.
    // The list never gives the stored password; a typed one goes with the
    // account left.
    edtPassword->clear();
    const QString kod = edtCariKodu->text();
    fOncekiKod = kod;
    // A code of 10 characters gives 10; an empty one gives 1 and one of 25 gives 20, the limits of
    // the spin box.
    edtKodUzunluk->setValue(qBound(1, int(kod.size()), 20));
    AccountLine();
    ShowFuelButtons(true);
    tbsHareketPanel->SetAccount(ParentID(), edtCariAdi->text());
}

// Built from the two edits as they stand at the call, so both must be filled first; a code or name
// typed later does not change the line.
void TfrmCariTanim::AccountLine() {
    lblInfo->setText(QStringLiteral("     CARİ KODU : ") + edtCariKodu->text() +
                     QStringLiteral("      CARİ ADI : ") + edtCariAdi->text());
}

// With an account loaded, exactly one button is meant to show: btnOtomasyonList for the type
// PERSONEL, btnPlaka for other types, an empty one included. With none loaded both are hidden. The
// test compares the displayed type name, so renaming that type in the database changes which
// button appears.
void TfrmCariTanim::ShowFuelButtons(bool AAccountLoaded) {
    const bool personel = edtCariTipi->text() == QLatin1String("PERSONEL");
    btnOtomasyonList->setVisible(AAccountLoaded && personel);
    btnPlaka->setVisible(AAccountLoaded && !personel);
}

// Colours the code and the name whether the account is marked or not, so the tint of the account
// shown before goes away. The procedure is called only with an account loaded and the procedure in
// the company's catalogue; a result without a row counts as unmarked.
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
// New

void TfrmCariTanim::MainNew() {
    TfrmTanim::btnNewClick();
    // The code gets the focus first and keeps it unless the query below finds a code series.
    edtCariKodu->setFocus();
    // Asks for the automatic code of this form and user. A result without a row gives kodId 0, and
    // the code is then left for the user to type. With nobody logged in, user ID 0 is sent.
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

void TfrmCariTanim::btnPrintClick() {
    TfrmTanim::btnPrintClick();
    // On the movement page the report's preview follows whatever the base has done for the print
    // button.
    if (ActivePage() == CariTanimPage::Hareket)
        tbsHareketPanel->PrintPreview();
}

// ---------------------------------------------------------------------------
// Search and the page change

void TfrmCariTanim::btnSearchClick() {
    // The address and the special-code page have a search of their own and end here; from the
    // other pages the account list opens.
    if (ActivePage() == CariTanimPage::Adres) {
        tbsAdres->Search();
        return;
    }
    if (ActivePage() == CariTanimPage::OzelKod) {
        tbsOzelKod->Search();
        return;
    }
    // Declared outside the inner block because the list writes into it through a reference. The
    // list is destroyed at the end of that block, before FindID() loads the chosen account.
    QString id;
    {
        TfrmlstCari list(false, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), nullptr, QString());
        // Only an accepted list counts: otherwise the ID is emptied again, and the account now
        // shown stays.
        if (RunModal(list) != QDialog::Accepted)
            id.clear();
    }
    if (!id.isEmpty())
        FindID(id);
    // If the search was cancelled and still no account is loaded, pages other than 0 are refused
    // here. On the movement page, the report closed by AcceptPage() is then run again for the
    // account.
    if (!AcceptPage(ActivePage()))
        return;
    if (ActivePage() == CariTanimPage::Hareket)
        tbsHareketPanel->btnRaporClick();
}

// Page 0 is open without an account; the other pages need the ID of a saved one, which a new
// account does not have yet. The refusal is shown here, so a caller only has to stop on false.
bool TfrmCariTanim::AcceptPage(int AIndex) {
    // Whatever the page, the movement report shown belongs to the page left.
    tbsHareketPanel->CloseReport();
    if (AIndex == CariTanimPage::Main || !ParentID().isEmpty())
        return true;
    Prompt().SystemMessage(kCariSeciniz);
    return false;
}

// Counterpart of RestoreLayout() in the constructor; the layout is stored while the form is still
// open, before the base closes it.
void TfrmCariTanim::FormClose() {
    tbsHareketPanel->SaveLayout();
    TPagedTanim::FormClose();
}
