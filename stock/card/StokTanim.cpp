/*
 * Runs the stock card: it builds the general page, loads a stock into it, and passes work on the
 * other pages to the hooks those pages put in fSheets. A move of spBrowse ends in
 * spBrowseAfterScroll, which clears, lets the base load the bound fields, fills the irregular
 * ones, runs the pages' Load hooks and then reads the stock's figures. The toolbar buttons go by
 * the active page: the base's action on the general page, that page's hook elsewhere. The hidden
 * ID edit decides much of the behaviour, since an empty one means no stock is open. Flags such as
 * fCopyAsNew, fKoduEdited and fRevertingPage carry one step's intent to the next, so the order in
 * which they are set and dropped matters.
 */
#include "stock/card/StokTanim.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/LookupField.h"
#include "core/platform/Network.h"
#include "core/record/OtomatikKod.h"
#include "core/record/Pictures.h"
#include "core/session/CompanySettings.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartPagesBarkod.h"
#include "stock/card/StokShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

// The stock card: creation, the general page's controls, loading a stock, the
// typed-code lookups, new, copy as new, the page change and closing.

namespace {
const QString kOtoBarkodHint = QStringLiteral(
    "Açıklama|KEMVIRA Tarafından,\r\nKullanıcıların Stok Açma İşlemlerini Hızlandırmaya "
    "Yönelik Olarak Tasarlanan\r\nBulut Teknolojisi Yöntemi İle Bilgileri Getirilen "
    "Üründür.\r\nLütfen Bilgileri Kontrol Ederek Kayıt İşlemini Tamamlayınız.\r\n|0");
const QString kGramajHint = QStringLiteral(
    "Barkod Basımında Gramaja Girilen Değere Göre, Gramajlı Ürün İse Kilogram Fiyatını "
    "Hesaplar Adetli Ürün İse 1 Adet Fiyatını Hesaplar");
const QString kBilgiAlinamadi = QStringLiteral("BİLGİ ALINAMADI.!");
const QString kStokSeciniz = QStringLiteral("Lütfen Stok Seçiniz.!");
const QString kQuantityFormat = QStringLiteral("0,.###");
const QString kCostFormat = QStringLiteral("0,.###0");

// Makes the unseen edit that carries the ID behind a lookup's shown name. The parent owns it, and
// it is not put on the grid, so it takes no row.
QLineEdit *Hidden(QWidget *AParent, const char *AName) {
    auto *e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setVisible(false);
    return e;
}

// The number a column holds, 0 when empty. Read as a number, not as text: a
// value's text carries "." as its decimal point whatever the regional format.
TDecimal FieldDecimal(TStoredProc &ASp, const char *AName) {
    const QString name = QLatin1String(AName);
    // The column is tested for before it is read, so a result without it gives 0, just as a null
    // value does.
    if (!ASp.Data().HasField(name) || ASp.FieldByName(name).IsNull())
        return TDecimal();
    return ASp.FieldByName(name).AsDecimal();
}
} // namespace

// The order counts: BuildGenel creates the controls that BindGenel and the code after it use by
// pointer, and the table name, code edit and browse procedure are set before FormCreate runs the
// base's part.
TfrmStokTanim::TfrmStokTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmStokTanim"));
    setWindowTitle(QStringLiteral("Stok Tanımları"));
    BuildGenel();
    BindGenel();
    pgMain->setTabText(0, QStringLiteral("Stok Bilgileri"));
    fSheets[pgGenel].Sheet = tbsGenel;
    CreateStokKartPages(*this, *pgMain, fSheets);
    ConnectLookups();

    // Opening, in order: the hint, the special-code captions, the base fields,
    // the base's creation, the waybill page.
    ImgOtoBarkod->setToolTip(kOtoBarkodHint);
    cbxGrupTipi->addItem(QStringLiteral("Grup Adı"));
    // The entries stand at fixed places: 0 is the group, 1 to 10 are the special codes and 11 is
    // the producer. GetSpecialCodeList gets the combo only once it is filled this way, and a
    // database error there is shown without stopping the form from opening.
    for (int i = 1; i <= 10; ++i)
        cbxGrupTipi->addItem(QStringLiteral("ÖZEL KOD %1").arg(i));
    cbxGrupTipi->addItem(QStringLiteral("ÜRETİCİ ADI"));
    try {
        GetSpecialCodeList(Connection(), cbxGrupTipi, QStringLiteral("S"));
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    fGridVisible = 2;
    fTableName = QStringLiteral("STOK_MAIN");
    fKodComp = edtStokKodu;
    try {
        RefreshUserFilter();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    spBrowse->SetProcedureName(QStringLiteral("SP_STOK_MAIN_LIST;1"));
    FormCreate();
    // The waybill page is shown only for a setting of "1", blanks around it ignored. A failed read
    // counts as off and gives no message, as the rest of the card works without that page.
    bool irsaliye = false;
    try {
        irsaliye = GetSetting(Connection(), QStringLiteral("STOKIRSALIYEHAREKET")).trimmed() ==
                   QLatin1String("1");
    } catch (const EDatabaseError &) {
    }
    pgMain->setTabVisible(pgIrsaliyeHareket, irsaliye);
    // Connected this late so that page changes during the building do not reach PageChanged, which
    // would warn that no stock is chosen. The current page is then noted as the one to return to.
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmStokTanim::PageChanged);
    fPageIndex = pgMain->currentIndex();
}

// Creates the general page from top to bottom. The small lambdas each make one kind of control
// with its object name, and place() puts a control on a labelled row; a control made but not
// placed, such as a hidden ID, stays off the grid.
void TfrmStokTanim::BuildGenel() {
    // The edits take the width the window has to spare, the stock's figures
    // stand at the top on the right, and the small buttons keep their size.
    TFieldGrid grid(pnlFields);
    grid.StretchControls();
    auto place = [&](const char *ALabel, QWidget *AEdit,
                     std::initializer_list<QWidget *> AExtras = {}) {
        // Labels hold Turkish letters and are decoded as UTF-8; object names are plain ASCII, for
        // which QLatin1String is enough.
        grid.Row(QString::fromUtf8(ALabel), AEdit, AExtras);
    };
    auto compact = [&](QPushButton *AButton) {
        AButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The width follows the font: the caption plus three average characters. A caption 12
        // pixels wide with an average character of 7 gives 12 + 3 * 7 = 33 pixels.
        AButton->setFixedWidth(AButton->fontMetrics().horizontalAdvance(AButton->text()) +
                               3 * AButton->fontMetrics().averageCharWidth());
    };
    auto lookup = [this](const char *AName) {
        auto *e = new TLookupEdit(pnlFields);
        e->setObjectName(QLatin1String(AName));
        return e;
    };
    auto number = [this](const char *AName, int ADecimals, const char *AFormat = "") {
        auto *e = new TNumberEdit(pnlFields);
        e->setObjectName(QLatin1String(AName));
        e->SetDecimalPlaces(ADecimals);
        e->SetDisplayFormat(QString::fromUtf8(AFormat));
        return e;
    };
    auto plain = [this](const char *AName, int AMax = 0, bool AReadOnly = false) {
        auto *e = new QLineEdit(pnlFields);
        e->setObjectName(QLatin1String(AName));
        // 0 stands for no limit of its own, which leaves Qt's default length in place.
        if (AMax > 0)
            e->setMaxLength(AMax);
        e->setReadOnly(AReadOnly);
        return e;
    };
    auto spin = [this](const char *AName, int AMin, int AMax) {
        auto *e = new QSpinBox(pnlFields);
        e->setObjectName(QLatin1String(AName));
        e->setRange(AMin, AMax);
        return e;
    };
    auto combo = [this](const char *AName, const QStringList &AItems) {
        auto *c = new QComboBox(pnlFields);
        c->setObjectName(QLatin1String(AName));
        c->addItems(AItems);
        c->setCurrentIndex(0);
        return c;
    };

    edtStokKodu = plain("edtStokKodu");
    cbxUzunluk =
        combo("cbxUzunluk", {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("13")});
    btnCreateStokKodu = new QPushButton(QStringLiteral("..."), pnlFields);
    btnCreateStokKodu->setObjectName(QStringLiteral("btnCreateStokKodu"));
    btnCreateStokKodu->setToolTip(QStringLiteral("Otomatik Barkod Oluştur"));
    connect(btnCreateStokKodu, &QPushButton::clicked, this, [this] { btnCreateStokKoduClick(); });
    compact(btnCreateStokKodu);
    ImgOtoBarkod = new QLabel(pnlFields);
    ImgOtoBarkod->setObjectName(QStringLiteral("ImgOtoBarkod"));
    ImgOtoBarkod->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20));
    ImgOtoBarkod->setVisible(false);
    place("Stok Kodu", edtStokKodu, {cbxUzunluk, btnCreateStokKodu, ImgOtoBarkod});
    edtStokAdi = plain("edtStokAdi");
    place("Stok Adı", edtStokAdi);
    edtKisaAdi = plain("edtKisaAdi");
    place("Kısa Stok Adı", edtKisaAdi);
    edtToptanKDV = lookup("edtToptanKDV");
    edtToptanKDVID = Hidden(pnlFields, "edtToptanKDVID");
    place("Toptan KDV", edtToptanKDV);
    edtPerakendeKDV = lookup("edtPerakendeKDV");
    edtPerakendeKDVID = Hidden(pnlFields, "edtPerakendeKDVID");
    place("Perakende KDV", edtPerakendeKDV);
    edtPosDepartmani = lookup("edtPosDepartmani");
    edtPosDepartmanID = Hidden(pnlFields, "edtPosDepartmanID");
    edtPosKDV = plain("edtPosKDV", 0, true);
    place("Pos Departmanı", edtPosDepartmani);
    place("Pos KDV", edtPosKDV);
    cbxTartili = combo("cbxTartili", {QStringLiteral("HAYIR"), QStringLiteral("EVET"),
                                      QStringLiteral("ADET"), QStringLiteral("PARA")});
    place("Tartılı", cbxTartili);
    edtBirim = lookup("edtBirim");
    edtBirimID = Hidden(pnlFields, "edtBirimID");
    place("1. Birim Adı", edtBirim);
    edtBirim2 = lookup("edtBirim2");
    edtBirimID2 = Hidden(pnlFields, "edtBirimID2");
    edtBirimCarpan2 = number("edtBirimCarpan2", 3);
    place("2. Birim Adı", edtBirim2);
    place("2. Birim Çarpan", edtBirimCarpan2);
    edtBirim3 = lookup("edtBirim3");
    edtBirimID3 = Hidden(pnlFields, "edtBirimID3");
    edtBirimCarpan3 = number("edtBirimCarpan3", 3);
    place("3. Birim Adı", edtBirim3);
    place("3. Birim Çarpan", edtBirimCarpan3);
    edtGrupAdi = lookup("edtGrupAdi");
    edtGrupID = Hidden(pnlFields, "edtGrupID");
    place("Stok Grubu", edtGrupAdi);
    edtFiyatGrupAdi = lookup("edtFiyatGrupAdi");
    edtFiyatGrupID = Hidden(pnlFields, "edtFiyatGrupID");
    place("Fiyat Grubu", edtFiyatGrupAdi);
    edtReyonAdi = lookup("edtReyonAdi");
    edtReyonID = Hidden(pnlFields, "edtReyonID");
    place("Reyon Adı", edtReyonAdi);
    edtUreticiAdi = lookup("edtUreticiAdi");
    edtUreticiID = Hidden(pnlFields, "edtUreticiID");
    place("Üretici Adı", edtUreticiAdi);
    edtCariAdi = lookup("edtCariAdi");
    edtCariID = Hidden(pnlFields, "edtCariID");
    btnSaticiList = new QPushButton(QStringLiteral("..."), pnlFields);
    btnSaticiList->setObjectName(QStringLiteral("btnSaticiList"));
    connect(btnSaticiList, &QPushButton::clicked, this, [this] { btnSaticiListClick(); });
    compact(btnSaticiList);
    place("Satıcı Adı", edtCariAdi, {btnSaticiList});
    grid.Layout()->setAlignment(btnSaticiList, Qt::AlignLeft);
    edtGramaj = number("edtGramaj", 0, "###");
    cbxGramajTipi =
        combo("cbxGramajTipi", {QStringLiteral("Gramajlı Ürün"), QStringLiteral("Adetli Ürün")});
    cbxGramajTipi->setToolTip(kGramajHint);
    place("Gramaj", edtGramaj, {cbxGramajTipi});
    edtKarYuzde = number("edtKarYuzde", 2, "###,###");
    place("Kar Yüzdesi", edtKarYuzde);
    edtMasrafYuzde = number("edtMasrafYuzde", 0);
    place("Masraf Yüzdesi", edtMasrafYuzde);
    edtVade = spin("edtVade", 0, 28);
    place("Vade Günü", edtVade);
    edtPluNo = spin("edtPluNo", 0, 999999);
    place("Plu Numarası", edtPluNo);
    connect(edtPluNo, &QSpinBox::editingFinished, this, [this] { edtPluNoExit(); });
    edtFiyat = number("edtFiyat", 4, "### ### ##0.0000;-### ### ##0.0000;0");
    place("Stok Fiyatı", edtFiyat);
    edtDetayKod = lookup("edtDetayKod");
    edtDetayKodID = Hidden(pnlFields, "edtDetayKodID");
    place("Stok Detay Kodu", edtDetayKod);
    edtTaksitSayisi = spin("edtTaksitSayisi", 0, 99);
    place("Taksit Sayısı", edtTaksitSayisi);
    // The picture fills a frame as wide as the edits; the path shows in the
    // frame where no picture covers it, and a long one does not widen the card.
    pnlImage = new QLabel(pnlFields);
    pnlImage->setObjectName(QStringLiteral("pnlImage"));
    pnlImage->setFrameShape(QFrame::StyledPanel);
    pnlImage->setAlignment(Qt::AlignCenter);
    pnlImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pnlImage->setFixedHeight(8 * pnlImage->fontMetrics().height());
    ImgResim = new QLabel(pnlImage);
    ImgResim->setObjectName(QStringLiteral("ImgResim"));
    // The picture is stretched to the frame whatever its proportions. Together with the ignored
    // size hint below, this keeps a large picture from pushing the frame, and so the card, wider
    // or higher.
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
    ImgResim->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the label's own coordinates, while a menu opens at screen coordinates,
    // hence the mapping.
    connect(ImgResim, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { PopImage->popup(ImgResim->mapToGlobal(APos)); });
    ImgResim->installEventFilter(this);
    place("Resim", pnlImage);
    edtAciklama = new QPlainTextEdit(pnlFields);
    edtAciklama->setObjectName(QStringLiteral("edtAciklama"));
    connect(edtAciklama, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = edtAciklama->toPlainText();
        // Setting the text fires textChanged again from inside this handler. A text of 130
        // characters is cut to 100, the nested call finds 100, which is not above the limit, and
        // the recursion ends there. Without the test it would not end.
        if (text.size() > 100)
            edtAciklama->setPlainText(text.left(100));
    });
    place("Açıklama", edtAciklama);
    cbxCalismaSekli = combo("cbxCalismaSekli", {QStringLiteral("TÜMÜ"), QStringLiteral("FİRMA"),
                                                QStringLiteral("DEPO")});
    place("Çalışma Şekli", cbxCalismaSekli);
    edtAlisIsk = number("edtAlisIsk", 2);
    place("Alış İsk%", edtAlisIsk);
    edtSatisIsk = number("edtSatisIsk", 2);
    place("Satış İsk%", edtSatisIsk);
    chkHalKunye = new QCheckBox(QStringLiteral("Hal Künyesi Var"), pnlFields);
    chkHalKunye->setObjectName(QStringLiteral("chkHalKunye"));
    chkSeriNo = new QCheckBox(QStringLiteral("Seri No Takibi"), pnlFields);
    chkSeriNo->setObjectName(QStringLiteral("chkSeriNo"));
    grid.Row(QString(), chkHalKunye, {chkSeriNo});
    edtRenkAciklama = lookup("edtRenkAciklama");
    edtRenkID = Hidden(pnlFields, "edtRenkID");
    pnlRenk = new QLabel(pnlFields);
    pnlRenk->setObjectName(QStringLiteral("pnlRenk"));
    pnlRenk->setAutoFillBackground(true);
    pnlRenk->setFrameShape(QFrame::StyledPanel);
    place("Renk", edtRenkAciklama, {pnlRenk});
    edtBedenAciklama = lookup("edtBedenAciklama");
    edtBedenDetayID = Hidden(pnlFields, "edtBedenDetayID");
    edtBedenNo = plain("edtBedenNo", 0, true);
    place("Beden", edtBedenAciklama, {edtBedenNo});
    edtKavalaAciklama = lookup("edtKavalaAciklama");
    edtKavalaDetayID = Hidden(pnlFields, "edtKavalaDetayID");
    edtKavalaNo = plain("edtKavalaNo", 0, true);
    place("Boyut", edtKavalaAciklama, {edtKavalaNo});

    gbStokBilgi = new QGroupBox(QStringLiteral("Stok Bilgileri"), pnlFields);
    gbStokBilgi->setObjectName(QStringLiteral("gbStokBilgi"));
    auto *info = new QGridLayout(gbStokBilgi);
    int infoRow = 0;
    // Adds one read-only figure under the last. The label uses infoRow as it stands and the edit
    // raises it afterwards, so both land on the same row and the next call starts a new one.
    auto infoEdit = [&](const char *ALabel, const char *AName) {
        auto *e = new QLineEdit(gbStokBilgi);
        e->setObjectName(QLatin1String(AName));
        e->setReadOnly(true);
        info->addWidget(new QLabel(QString::fromUtf8(ALabel), gbStokBilgi), infoRow, 0);
        info->addWidget(e, infoRow++, 1);
        return e;
    };
    edtGirenMiktar = infoEdit("Giren Miktar", "edtGirenMiktar");
    edtCikanMiktar = infoEdit("Çıkan Miktar", "edtCikanMiktar");
    edtSipBlokeMiktar = infoEdit("Sip.Bloke Miktarı", "edtSipBlokeMiktar");
    edtSonAlisTarihi = infoEdit("Son Alış Tarihi", "edtSonAlisTarihi");
    edtSonSatisTarihi = infoEdit("Son Satış Tarihi", "edtSonSatisTarihi");
    edtSonAlisMaliyeti = infoEdit("Son Alış Maliyeti", "edtSonAlisMaliyeti");
    btnSonAlisMaliyeti = new QPushButton(QStringLiteral("..."), gbStokBilgi);
    btnSonAlisMaliyeti->setObjectName(QStringLiteral("btnSonAlisMaliyeti"));
    // infoEdit has already moved on to the next row, so the button that belongs to the last cost
    // goes one row back, beside its edit.
    info->addWidget(btnSonAlisMaliyeti, infoRow - 1, 2);
    connect(btnSonAlisMaliyeti, &QPushButton::clicked, this, [this] { edtSonAlisMaliyetiClick(); });
    edtBakiye = new QLineEdit(gbStokBilgi);
    edtBakiye->setObjectName(QStringLiteral("edtBakiye"));
    edtBakiye->setReadOnly(true);
    btnBakiye = new QPushButton(QStringLiteral("Bakiye Miktarı"), gbStokBilgi);
    btnBakiye->setObjectName(QStringLiteral("btnBakiye"));
    connect(btnBakiye, &QPushButton::clicked, this, [this] {
        // Caught here because Qt does not support exceptions passing through its signal and event
        // handling; the user sees the message and the card stays open.
        try {
            btnBakiyeClick();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    });
    info->addWidget(btnBakiye, infoRow, 0);
    info->addWidget(edtBakiye, infoRow, 1);
    // Added after the last row, because the box spans as many rows as the grid has by then. Added
    // earlier, it would span fewer and could stretch the rows beside it.
    grid.Layout()->addWidget(gbStokBilgi, 0, 5, grid.CurrentRow(), 1, Qt::AlignTop);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    layout()->addWidget(lblInfo);
    // Stays invisible and in no layout; it serves as the holder of the group-type captions the
    // constructor fills in.
    cbxGrupTipi = new QComboBox(this);
    cbxGrupTipi->setObjectName(QStringLiteral("cbxGrupTipi"));
    cbxGrupTipi->setVisible(false);

    // Every change of the name gives the short name.
    connect(edtStokAdi, &QLineEdit::textChanged, this,
            [this](const QString &AText) { edtKisaAdi->setText(AText.left(25)); });
    // textEdited comes only from the user's typing, not from setText. Loading a stock or
    // generating a code therefore leaves the flag alone, and leaving the field afterwards starts
    // no lookup.
    connect(edtStokKodu, &QLineEdit::textEdited, this, [this] { fKoduEdited = true; });
    connect(edtStokKodu, &QLineEdit::editingFinished, this, [this] {
        try {
            edtStokKoduExit();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    });
}

// Ties the controls to the columns of the browse result. The bindings are loaded in the order they
// are added, so a control whose change rewrites another must come before it.
void TfrmStokTanim::BindGenel() {
    auto bind = [this](QWidget *AControl, const char *AColumn) -> TFieldBinding & {
        return Bind(AControl, QLatin1String(AColumn));
    };
    // A lookup's shown name is only loaded; its hidden ID is sent, and an
    // empty one not at all, so that the record loses the choice.
    auto lookup = [&](TLookupEdit *AName, const char *ANameColumn, QLineEdit *AID,
                      const char *AIDColumn, bool AKeep) -> TLookupField & {
        // The shown text and the ID are one binding with two columns, so choosing, loading and
        // clearing treat them as a pair.
        TLookupField &field = fBindings.AddLookup(AName, QLatin1String(ANameColumn), AID,
                                                  QLatin1String(AIDColumn), &Connection());
        field.UnsetWhenBlank();
        if (AKeep)
            field.KeepOnClear();
        return field;
    };
    // Kept on clearing: what consecutive new items share (the group, the
    // first unit, the VAT rates, the POS department), and what copy as new
    // keeps, which ClearGenel empties otherwise. The name comes before the
    // short name: loading the name rewrites the short name.
    bind(edtStokKodu, "STOKKODU");
    bind(edtStokAdi, "STOKADI").KeepOnClear();
    bind(edtKisaAdi, "KISAADI").KeepOnClear();
    lookup(edtToptanKDV, "TOPTANKDV", edtToptanKDVID, "TOPTANKDVID", true);
    lookup(edtPerakendeKDV, "PERAKENDEKDV", edtPerakendeKDVID, "PERAKENDEKDVID", true);
    // The department's number is both its shown text and its key, so one column feeds both edits;
    // ShowStokWebData fills the two from DeptNo in the same way.
    lookup(edtPosDepartmani, "DEPTNO", edtPosDepartmanID, "DEPTNO", true);
    // The POS VAT rate is for reading only: it is loaded with the stock but not sent when the
    // stock is saved.
    bind(edtPosKDV, "POSKDV").LoadOnly().KeepOnClear();
    lookup(edtBirim, "BIRIM", edtBirimID, "BIRIMID", true);
    // The further units go with their multipliers: GenelRecord sends a pair
    // only whole.
    lookup(edtBirim2, "BIRIM2", edtBirimID2, "BIRIMID2", false).LoadOnly();
    // Load only, like its unit's binding above: sent on its own, a multiplier could reach the
    // record without the unit it belongs to.
    bind(edtBirimCarpan2, "BIRIMCARPAN2").LoadOnly();
    lookup(edtBirim3, "BIRIM3", edtBirimID3, "BIRIMID3", false).LoadOnly();
    bind(edtBirimCarpan3, "BIRIMCARPAN3").LoadOnly();
    lookup(edtGrupAdi, "GRUPADI", edtGrupID, "GRUPID", true);
    lookup(edtFiyatGrupAdi, "FIYATGRUPADI", edtFiyatGrupID, "FIYATGRUPID", false);
    // The binding loads the bare shelf name; FillGenel then replaces the shown text with the form
    // that carries the ID.
    lookup(edtReyonAdi, "REYONADI", edtReyonID, "REYONID", false);
    lookup(edtUreticiAdi, "URETICIADI", edtUreticiID, "URETICIID", false);
    lookup(edtCariAdi, "CARIADI", edtCariID, "CARIID", true);
    bind(edtGramaj, "GRAMAJ");
    bind(edtKarYuzde, "KARYUZDE");
    bind(edtVade, "VADE");
    bind(edtFiyat, "FIYAT");
    lookup(edtDetayKod, "DETAYNO", edtDetayKodID, "DETAYKODID", true);
    bind(edtTaksitSayisi, "TAKSITSAYISI");
    bind(edtAciklama, "ACIKLAMA");
    bind(edtAlisIsk, "ALISISKONTO").KeepOnClear();
    bind(edtSatisIsk, "SATISISKONTO").KeepOnClear();
    bind(chkHalKunye, "ISHALKUNYE");
    bind(chkSeriNo, "ISSERINOTAKIP");
    lookup(edtRenkAciklama, "RENKACIKLAMA", edtRenkID, "RENKID", false);
    lookup(edtBedenAciklama, "BEDENACIKLAMA", edtBedenDetayID, "BEDENDETAYID", false);
    bind(edtBedenNo, "BEDENNUMARASI").LoadOnly();
    lookup(edtKavalaAciklama, "KAVALAACIKLAMA", edtKavalaDetayID, "KAVALADETAYID", false);
    bind(edtKavalaNo, "KAVALANUMARASI").LoadOnly();
}

// ---------------------------------------------------------------------------
// IStokKart

QString TfrmStokTanim::StokID() const {
    // Empty while no stock is open. PageChanged, edtStokKoduExit and NavigationFilter go by the
    // same edit, so clearing it is what turns the card into one for a new stock.
    return edtID->text().trimmed();
}

QString TfrmStokTanim::StokKodu() const {
    return edtStokKodu->text();
}

QString TfrmStokTanim::StokAdi() const {
    return edtStokAdi->text();
}

TDecimal TfrmStokTanim::MainPrice() const {
    return edtFiyat->Decimal();
}

// Lists the units that have an ID, the first with the multiplier 1 since the others are counted
// against it. First unit 4, second unit 7 with multiplier 12 and no third give two entries, with 1
// and 12. The list can be empty, and the third unit can stand in it without the second.
std::vector<TStokKartUnit> TfrmStokTanim::Units() const {
    std::vector<TStokKartUnit> units;
    if (!edtBirimID->text().trimmed().isEmpty())
        units.push_back({edtBirimID->text().trimmed(), edtBirim->text(), 1});
    if (!edtBirimID2->text().trimmed().isEmpty())
        units.push_back(
            {edtBirimID2->text().trimmed(), edtBirim2->text(), edtBirimCarpan2->Decimal()});
    if (!edtBirimID3->text().trimmed().isEmpty())
        units.push_back(
            {edtBirimID3->text().trimmed(), edtBirim3->text(), edtBirimCarpan3->Decimal()});
    return units;
}

// Takes the tab's sheet or any widget inside it. The equality is tested apart because isAncestorOf
// is false for the widget itself; a null page is not active.
bool TfrmStokTanim::IsActivePage(const QWidget *APage) const {
    const QWidget *current = pgMain->currentWidget();
    return APage && current && (current == APage || current->isAncestorOf(APage));
}

// Qt gives -1 for a tab widget without pages. That, and an index from pgCount up, counts as the
// general page, so that Active() does not index fSheets outside its pages.
int TfrmStokTanim::ActiveIndex() const {
    const int index = pgMain->currentIndex();
    return index >= 0 && index < pgCount ? index : pgGenel;
}

TStokKartSheet &TfrmStokTanim::Active() {
    return fSheets[size_t(ActiveIndex())];
}

// A page need not give every hook. Calling an empty std::function would throw
// std::bad_function_call, so a missing hook simply does nothing.
void TfrmStokTanim::RunSheet(const std::function<void()> &AHook) {
    if (AHook)
        AHook();
}

// ---------------------------------------------------------------------------
// Navigation filter

void TfrmStokTanim::RefreshUserFilter() {
    // Rebuilds the condition from the start on each call. An administrator leaves with an empty
    // list, which sets no restriction. Without a current user the query runs for user ID 0.
    fWhereCondition.clear();
    if (CurrentUser && CurrentUser->IsAdmin())
        return;
    // The stocks assigned to the user, as a list of IDs; a user without a
    // login row (none logged in) is given none.
    QVariantList ids;
    TQuery q(&Connection());
    q.SetSQL(
        QStringLiteral("SELECT STOKID FROM TBL_USER_STOK WHERE USERID = :USERID ORDER BY STOKID"));
    q.Bind(QStringLiteral("USERID"), CurrentUser ? CurrentUser->UserID() : 0);
    q.Open();
    for (; !q.Eof(); q.Next())
        ids << q.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
    // Added even when the list of IDs is empty. Left out, a user with no stocks assigned would
    // have no condition at all, the same as an administrator.
    fWhereCondition.push_back(TFilterCondition{QStringLiteral("ID"), QStringLiteral("IN"), ids});
}

// With the stocks 3 and 8 assigned and 15 in the ID edit, ntCurrent asks within 3, 8 and 15, while
// first, prior, next and last stay within 3 and 8. The addition is made on a copy, so
// fWhereCondition keeps only the user's own.
TFilter TfrmStokTanim::NavigationFilter(TNavigationType ANavigationType) const {
    // Seeing the card means seeing its records; only saving and deleting
    // follow the form's other rights. The asked-for stock joins the user's
    // own for this one move, so that a stock that is gone still falls back
    // to the last of his, as for every other card.
    bool isNumber = false;
    const qint64 id = edtID->text().trimmed().toLongLong(&isNumber);
    if (ANavigationType != ntCurrent || !isNumber || id <= 0)
        return fWhereCondition;
    TFilter filter = fWhereCondition;
    for (TFilterCondition &condition : filter)
        if (condition.Column == QLatin1String("ID") && condition.Operator == QLatin1String("IN")) {
            // toList() gives a copy of the variant's list, so the longer list has to be put back
            // for the filter to see it.
            QVariantList ids = condition.Value.toList();
            ids << id;
            condition.Value = ids;
        }
    return filter;
}

// On another page the button moves through that page's own records. On the general page the filter
// is read afresh first, so that a change in the user's assigned stocks counts from the next move
// on; the other three navigation buttons work the same way.
void TfrmStokTanim::btnFirstClick() {
    if (ActiveIndex() != pgGenel)
        return RunSheet([this] {
            // Navigate takes a direction, while RunSheet takes hooks without arguments. The call
            // is therefore wrapped, and the wrapper must test for the hook itself, since RunSheet
            // sees only the wrapper, which is not empty.
            if (Active().Navigate)
                Active().Navigate(ntFirst);
        });
    RefreshUserFilter();
    TfrmTanim::btnFirstClick();
}

void TfrmStokTanim::btnPriorClick() {
    if (ActiveIndex() != pgGenel)
        return RunSheet([this] {
            if (Active().Navigate)
                Active().Navigate(ntPrior);
        });
    RefreshUserFilter();
    TfrmTanim::btnPriorClick();
}

void TfrmStokTanim::btnNextClick() {
    if (ActiveIndex() != pgGenel)
        return RunSheet([this] {
            if (Active().Navigate)
                Active().Navigate(ntNext);
        });
    RefreshUserFilter();
    TfrmTanim::btnNextClick();
}

void TfrmStokTanim::btnLastClick() {
    if (ActiveIndex() != pgGenel)
        return RunSheet([this] {
            if (Active().Navigate)
                Active().Navigate(ntLast);
        });
    RefreshUserFilter();
    TfrmTanim::btnLastClick();
}

void TfrmStokTanim::btnDeleteClick() {
    // Elsewhere than on the general page the button runs that page's own hook and returns, so the
    // base's deletion is not reached. Cancel follows the same split.
    if (ActiveIndex() != pgGenel)
        return RunSheet(Active().Delete);
    TfrmTanim::btnDeleteClick();
}

void TfrmStokTanim::btnCancelClick() {
    if (ActiveIndex() != pgGenel)
        return RunSheet(Active().Cancel);
    TfrmTanim::btnCancelClick();
}

// ---------------------------------------------------------------------------
// Clearing, new, copy as new

void TfrmStokTanim::BarkodClear() {
    // This and the clears below name their page by its index, whichever page is showing. That lets
    // ClearGenel empty the special codes while the general page is the active one, which Clear()
    // could not do.
    RunSheet(fSheets[pgBarkod].Clear);
}
void TfrmStokTanim::FiyatClear() {
    RunSheet(fSheets[pgFiyat].Clear);
}
void TfrmStokTanim::OzelKodClear() {
    RunSheet(fSheets[pgOzelKod].Clear);
}
void TfrmStokTanim::FirmaClear() {
    RunSheet(fSheets[pgFirma].Clear);
}
void TfrmStokTanim::IliskiClear() {
    RunSheet(fSheets[pgIliski].Clear);
}
void TfrmStokTanim::SubeClear() {
    RunSheet(fSheets[pgSube].Clear);
}
void TfrmStokTanim::OzellikClear() {
    RunSheet(fSheets[pgOzellik].Clear);
}

void TfrmStokTanim::Clear() {
    // In place of the base's: the active page only, and never a switch of page.
    if (ActiveIndex() == pgGenel)
        ClearGenel();
    else
        RunSheet(Active().Clear);
    // The copy holds for a single clearing. Left set, it would make the next new stock keep the
    // name, seller, detail code and discounts of the last one.
    fCopyAsNew = false;
}

// Empties the general page and what is remembered of the loaded record: its ID, code, price and
// version. The bindings empty their own fields except the kept ones; the rest is done by hand
// here, so a new unbound control that shows stock data needs its line here too.
void TfrmStokTanim::ClearGenel() {
    fLoadedPrice = TDecimal();
    edtID->clear();
    fOncekiKod.clear();
    fPendingKod.reset();
    fLoadedVersion = QVariant();
    lblInfo->clear();
    fBindings.Clear();
    fKoduEdited = false;
    if (!fCopyAsNew) {
        // A braced list needs one element type, so the lookup edits are cast to QLineEdit beside
        // the plain ones.
        for (QLineEdit *e : {edtStokAdi, edtKisaAdi, static_cast<QLineEdit *>(edtCariAdi),
                             edtCariID, static_cast<QLineEdit *>(edtDetayKod), edtDetayKodID})
            e->clear();
        edtAlisIsk->SetValue(0);
        edtSatisIsk->SetValue(0);
        cbxCalismaSekli->setCurrentIndex(0);
        OzelKodClear();
    }
    edtBakiye->clear();
    edtMasrafYuzde->Clear();
    edtPluNo->setValue(0);
    // Kept equal to what the edit holds, here as after a load in FillGenel.
    fPluBefore = 0;
    cbxGramajTipi->setCurrentIndex(0);
    ImgResim->clear();
    pnlImage->clear();
    // A default palette takes off the colour the last stock gave the panel.
    pnlRenk->setPalette(QPalette());
    for (QLineEdit *e : {edtGirenMiktar, edtCikanMiktar, edtSipBlokeMiktar, edtSonAlisTarihi,
                         edtSonSatisTarihi, edtSonAlisMaliyeti})
        e->clear();
}

void TfrmStokTanim::SaveAs() {
    // Must be set before Clear(), which reads it in ClearGenel and then drops it. On the general
    // page the result is a card without an ID or code that still shows the name, short name,
    // seller, detail code, discounts, working type and special codes.
    fCopyAsNew = true;
    Clear();
}

void TfrmStokTanim::btnNewClick() {
    if (ActiveIndex() != pgGenel) {
        RunSheet(Active().New);
        // Dropped by hand because this branch leaves before the base's new, and a page's New hook
        // need not go through Clear().
        fCopyAsNew = false;
        return;
    }
    TfrmTanim::btnNewClick();
    ImgOtoBarkod->setVisible(false);
    edtStokKodu->setFocus();
    spDo->SetProcedureName(QStringLiteral("SP_OTOMATIK_KOD_BROWSE;1"));
    // spDo serves several procedures in turn, so the parameters must be read again after each
    // change of name, before any is set by name.
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@FORMID")) = FormID();
    spDo->ParamByName(QStringLiteral("@USERID")) = CurrentUser ? CurrentUser->UserID() : 0;
    spDo->Open();
    // The ID is read before Close() ends the result. No row, or an ID of 0, leaves the focus on
    // the stock code; any other ID moves it on to the name.
    const qint64 kodId = spDo->Eof() ? 0 : spDo->FieldByName(QStringLiteral("ID")).AsLargeInt();
    spDo->Close();
    if (kodId != 0)
        edtStokAdi->setFocus();
}

// ---------------------------------------------------------------------------
// Loading

void TfrmStokTanim::spBrowseAfterScroll() {
    const bool hasRow = spBrowse->Active() && !spBrowse->Eof();
    // Comes before the base's load, which would otherwise have its freshly loaded fields emptied
    // again. It also drops a pending copy, so a copy does not outlast a move to another record.
    Clear();
    TfrmTanim::spBrowseAfterScroll();
    if (!hasRow)
        return;
    // The code as stored, kept apart from the edit, which the user can change before saving.
    fOncekiKod = spBrowse->FieldByName(QStringLiteral("STOKKODU")).AsString();
    FillGenel();
    // Run for these pages whether or not they are showing, and only after the general fields are
    // filled, so that a hook asking the card for its ID, name, units or price gets those of the
    // new stock. The waybill page is not among them.
    for (int index : {pgBarkod, pgFiyat, pgOzelKod, pgFirma, pgIliski, pgSube, pgOzellik})
        RunSheet(fSheets[size_t(index)].Load);
    LoadBilgi(edtID->text().trimmed());
}

void TfrmStokTanim::FillGenel() {
    // The bound fields came with the base's load; these are the irregular ones.
    TStoredProc &sp = *spBrowse;
    fKoduEdited = false;
    static const QString letters = QStringLiteral("HEAP");
    const QString tartili = StokFieldText(sp, "TARTILI").trimmed().toUpper();
    // The letters stand in the order of the combo's entries: H is 0 for HAYIR, E is 1 for EVET, A
    // is 2 for ADET and P is 3 for PARA, so the position is the index. The length is tested
    // because contains() is true for an empty text as well.
    if (tartili.size() == 1 && letters.contains(tartili))
        cbxTartili->setCurrentIndex(int(letters.indexOf(tartili)));
    // A further unit the row does not name goes whole, with its multiplier.
    for (auto [name, id, carpan] : {std::tuple{edtBirim2, edtBirimID2, edtBirimCarpan2},
                                    std::tuple{edtBirim3, edtBirimID3, edtBirimCarpan3}})
        if (name->text().isEmpty()) {
            id->clear();
            carpan->Clear();
        }
    // Runs after the base's load and replaces the bare name it put there. ID 12 with the name
    // MANAV shows as "(0012) MANAV".
    edtReyonAdi->setText(ReyonText(StokFieldText(sp, "REYONID"), StokFieldText(sp, "REYONADI")));
    // toInt() gives 0 for an empty or unreadable text, so anything but 1 shows the first choice.
    const int gramajTipi = StokFieldText(sp, "GRAMAJTIPI").toInt();
    cbxGramajTipi->setCurrentIndex(gramajTipi == 1 ? 1 : 0);
    // The edit has no decimals, so the value is rounded to match: 12.6 is shown as 13.
    edtMasrafYuzde->SetDecimal(FieldDecimal(sp, "MASRAFYUZDE").Rounded(0));
    edtPluNo->setValue(StokFieldText(sp, "PLUNO").toInt());
    // Read back from the spin box, not from the column, because setValue holds the number within 0
    // to 999999. A stored 1200000 becomes 999999 in both places, so the two do not differ before
    // the user touches the field.
    fPluBefore = edtPluNo->value();
    // Taken from the edit, which the base's load has already filled; called earlier, this would
    // note the cleared price.
    fLoadedPrice = edtFiyat->Decimal();
    const QString resim = StokFieldText(sp, "RESIM");
    // A file that does not load shows nothing and says nothing: the path
    // stays in the caption.
    ImgResim->setPixmap(QPixmap::fromImage(ReadPictureFile(resim)));
    pnlImage->setText(resim);
    const QString calisma = StokFieldText(sp, "CALISMASEKLI").trimmed().toUpper();
    // Stored as a letter: F is the company, D the warehouse, and anything else, an empty value
    // included, shows the first entry.
    cbxCalismaSekli->setCurrentIndex(calisma == QLatin1String("F")   ? 1
                                     : calisma == QLatin1String("D") ? 2
                                                                     : 0);
    PaintRenk(StokFieldText(sp, "RENK"));
    edtBakiye->setText(FormatFloat(kQuantityFormat, FieldDecimal(sp, "BAKIYE")));
    lblInfo->setText(QStringLiteral("     STOK KODU : ") + edtStokKodu->text() +
                     QStringLiteral("      STOK ADI : ") + edtStokAdi->text());
}

// Reads the figures from two procedures, one after the other, through the one spDo. Each result is
// read in full before it is closed, since the next procedure takes its place. An ID that is no
// number is passed as 0.
void TfrmStokTanim::LoadBilgi(const QString &AID) {
    spDo->SetProcedureName(QStringLiteral("SP_STOK_MAIN_BILGI;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@STOKID")) = AID.toLongLong();
    spDo->Open();
    auto quantity = [this](const char *AName) {
        // Without a row the quantities show as zero, while the two dates stay empty.
        return FormatFloat(kQuantityFormat, spDo->Eof() ? TDecimal() : FieldDecimal(*spDo, AName));
    };
    edtSonAlisTarihi->setText(spDo->Eof() ? QString() : StokFieldText(*spDo, "SONALISTARIHI"));
    edtSonSatisTarihi->setText(spDo->Eof() ? QString() : StokFieldText(*spDo, "SONSATISTARIHI"));
    edtGirenMiktar->setText(quantity("GIRENMIKTAR"));
    edtCikanMiktar->setText(quantity("CIKANMIKTAR"));
    edtSipBlokeMiktar->setText(quantity("SIPBLOKEMIKTARI"));
    spDo->Close();

    spDo->SetProcedureName(QStringLiteral("SP_STOK_SON_MALIYET_FIYATI;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@STOKID")) = AID.toLongLong();
    spDo->ParamByName(QStringLiteral("@ISKDVDAHIL")) = true;
    spDo->Open();
    const TDecimal maliyet = spDo->Eof() ? TDecimal() : FieldDecimal(*spDo, "MALIYETFIYATI");
    spDo->Close();
    edtSonAlisMaliyeti->setText(FormatFloat(kCostFormat, maliyet));
}

// ---------------------------------------------------------------------------
// Typed codes

void TfrmStokTanim::edtStokKoduExit() {
    // editingFinished also comes when the user only passes through the field, and can come twice,
    // on Enter and again on leaving. Only a code typed since the last call is looked up, and the
    // flag is dropped before the lookup so that a message or focus change during it does not start
    // a second one.
    if (!fKoduEdited)
        return;
    fKoduEdited = false;
    const QString kod = edtStokKodu->text();
    if (kod.isEmpty())
        return;
    // The company's own stocks are asked first. A known code or barcode opens its stock, even when
    // another one is on the card, and the web service is then left out.
    if (LookupByCode(kod))
        return;
    // With a stock open, a new code is a change to that stock; filling in the service's name,
    // units and rates would overwrite its data.
    if (!edtID->text().isEmpty() || !HasInternetConnection())
        return;
    LookupWeb(kod);
}

bool TfrmStokTanim::LookupByCode(const QString &AKod) {
    const std::optional<qint64> id = StokIDByKodOrBarkod(Connection(), AKod);
    // True means the code is known, whatever FindID then shows, and that is enough to stop the web
    // lookup. A typed barcode opens the stock it belongs to.
    if (!id)
        return false;
    FindID(QString::number(*id));
    return true;
}

void TfrmStokTanim::LookupWeb(const QString &AKod) {
    TStokWebData data;
    switch (FetchStokWebData(Connection(), AKod, data)) {
    case TStokWebAnswer::NoService:
        // Nothing was asked, so there is nothing to say: the fields stay as
        // they are for the user to fill.
    case TStokWebAnswer::Refused:
        // Shared by both cases above: a refusal leaves the fields as they are too.
        return;
    // Setting the name also sets the short name through textChanged, so both show this text until
    // the user types a name.
    case TStokWebAnswer::NoData:
        // The user types the name.
        edtStokAdi->setText(kBilgiAlinamadi);
        return;
    case TStokWebAnswer::Found:
        break;
    }
    // Set here because ShowStokWebData, which is shared with the other card, does not fill this
    // edit. It shows the retail rate, and the shared routine then moves the focus to the price.
    edtPosKDV->setText(data.PerakendeKDV);
    ShowStokWebData(*this, data);
}

void TfrmStokTanim::btnCreateStokKoduClick() {
    try {
        // The typed text and the chosen length, 7, 8 or 13, go in and the new code replaces the
        // text. As setText does not set fKoduEdited, the new code is not looked up on leaving the
        // field.
        edtStokKodu->setText(
            CreateStokKodu(Connection(), edtStokKodu->text(), cbxUzunluk->currentText()));
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// ---------------------------------------------------------------------------
// Page change and closing

void TfrmStokTanim::PageChanged(int AIndex) {
    // Going back by setCurrentIndex fires currentChanged again while the first call is still
    // running; the flag makes that nested call return at once.
    if (fRevertingPage)
        return;
    if (AIndex != pgGenel && edtID->text().isEmpty()) {
        Prompt().SystemMessage(kStokSeciniz);
        fRevertingPage = true;
        // fPageIndex still holds the last accepted page, as it is updated only below. With no
        // stock open, a click from page 0 on page 3 shows the message and returns to 0, and
        // fPageIndex stays 0.
        pgMain->setCurrentIndex(fPageIndex);
        fRevertingPage = false;
        return;
    }
    fPageIndex = AIndex;
}

void TfrmStokTanim::FormClose() {
    // The pages close before the base does, while the card they belong to is still whole. A page
    // without a Close hook is passed over.
    for (const TStokKartSheet &sheet : fSheets)
        RunSheet(sheet.Close);
    // The base forgets the open instance (the form registry's) when it goes.
    TfrmTanim::FormClose();
}
