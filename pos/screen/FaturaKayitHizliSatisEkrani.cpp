// The touch quick-sale screen: its parts, the steps of its creation, its
// first show and activation, its size and place, and its closing.
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/platform/Processes.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "core/widgets/TouchKeyboard.h"
#include "pos/screen/SaleGridSource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using F = TfrmFaturaKayitHizliSatisEkrani;

// The screen now open, or null. QPointer empties itself when the widget is destroyed, but after a
// close that happens later, so closeEvent clears it sooner.
QPointer<TfrmFaturaKayitHizliSatisEkrani> frmFaturaKayitHizliSatisEkrani;

namespace {
// The tool-bar buttons that take their place side by side.
constexpr int kToolBarButton = 999999;
constexpr int kToolBarHeight = 64;
constexpr int kLeftHandWidth = 539;
constexpr int kRightWidth = 430;

// AName becomes the object name and is read as Latin-1, so keep it plain ASCII. A read-only field
// refuses typing but still takes setText from the code.
QLineEdit *NewEdit(QWidget *AParent, const char *AName, bool AReadOnly = false) {
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setReadOnly(AReadOnly);
    edit->setMinimumHeight(32);
    return edit;
}

TNumberEdit *NewNumber(QWidget *AParent, const char *AName, bool AReadOnly = false) {
    auto *edit = new TNumberEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->SetDisplayFormat(QStringLiteral("0,.#0"));
    edit->setReadOnly(AReadOnly);
    edit->setMinimumHeight(32);
    return edit;
}
} // namespace

// Besides naming the button this passes it to WatchButton, so a button made by hand would miss
// that step. AName may be empty when the caller sets the name afterwards, as BuildSectionBar does.
QPushButton *F::NewButton(QWidget *AParent, const char *AName, const QString &ACaption,
                          QSize AMinimum) {
    auto *button = new QPushButton(ACaption, AParent);
    button->setObjectName(QLatin1String(AName));
    button->setMinimumSize(AMinimum);
    button->setAutoDefault(false);
    WatchButton(button);
    return button;
}

// Uses the given connection, else that of the data module if there is one. The settings are read
// before the sale is made because the sale is handed them; the widgets follow, and CreationSteps
// comes after these since it touches widgets, sale and settings alike.
F::TfrmFaturaKayitHizliSatisEkrani(TConnection *AConn, QWidget *parent, const TSaleSeams &ASeams)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)), fSeams(ASeams) {
    // Both sources of the connection can be null, so this must come before the first *fConn below.
    if (!fConn)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Hızlı Satış Ekranı"));
    // Closing the window also deletes it, so the screen has to be created with new and must not be
    // used by its owner after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    fSettings = TSaleSettings::Read(*fConn, CurrentUser.get());
    // The sale receives *this while no widget of the screen exists yet, so its constructor must
    // not reach for them.
    fSale = std::make_unique<TSale>(*fConn, fSettings, fSeams, *this);

    BuildToolBar();
    BuildLeft();
    BuildRight();
    BuildMenu();
    BuildOverlays();
    BuildTimers();
    BuildGrid();
    ApplyLayout();
    // The application filter goes in only after these steps. An exception thrown by them therefore
    // leaves no filter behind, and the messages they show do not pass through it.
    CreationSteps();
    // Keys typed anywhere on the screen reach the form first.
    qApp->installEventFilter(this);
}

F::~TfrmFaturaKayitHizliSatisEkrani() {
    // A filter on the application sees the events of the whole program, so it goes first, before
    // the grid and the sale it may need are taken apart.
    qApp->removeEventFilter(this);
    // The grid outlives the sale while the window's children go: nothing it
    // does on its way (an open editor losing its focus) may reach the sale.
    grdMain->CancelEdit();
    grdMain->OnCellValidate = nullptr;
    grdMain->OnKeyDown = nullptr;
    grdMain->OnCellColor = nullptr;
    grdMain->OnCellFont = nullptr;
    grdMain->disconnect(this);
    fGridSource.reset();
}

// ---------------------------------------------------------------------------
// The parts of the screen

void F::BuildToolBar() {
    pnlTools = new QWidget(this);
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    pnlTools->setFixedHeight(kToolBarHeight);
    const std::pair<QPushButton **, std::pair<const char *, const char *>> buttons[] = {
        {&btnNew, {"btnNew", "YENİ\r\n[F2]"}},
        {&btnSave, {"btnSave", "KAYDET\r\n[F3]"}},
        {&btnDelete, {"btnDelete", "KAYIT SİL\r\n[F4]"}},
        {&btnSearch, {"btnSearch", "KAYIT ARA\r\n[F10]"}},
        {&btnPrint, {"btnPrint", "BELGE YAZ\r\n[F11]"}},
        {&btnYazarkasa, {"btnYazarkasa", "YAZARKASAYA GÖNDER"}},
        {&btnBeklet, {"btnBeklet", "BEKLETMEYE AL ÇAĞIR"}},
        {&btnFiyatGor, {"btnFiyatGor", "FİYAT GÖR"}},
        {&btnRezervasyon, {"btnRezervasyon", "REZERVASYON"}},
        {&btnIkram, {"btnIkram", "İKRAM"}},
        {&btnMenu, {"btnMenu", "MENÜYÜ AÇ"}},
    };
    // The table ties a member to its object name and caption, and the new button is written
    // through the pointer to that member. HelpContext marks it for LayOutToolBar, which skips a
    // button without the mark.
    for (const auto &[field, names] : buttons) {
        *field = NewButton(pnlTools, names.first, QString::fromUtf8(names.second));
        (*field)->setProperty("HelpContext", kToolBarButton);
    }
    connect(btnNew, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnNewClick(); }); });
    connect(btnSave, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnSaveClick(); }); });
    connect(btnMenu, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnMenuClick(); }); });
    // These buttons share one handler, which is told the button pressed. b is captured by value
    // because the loop variable is gone by the time of a click.
    for (QPushButton *b : {btnDelete, btnSearch, btnPrint, btnYazarkasa, btnBeklet, btnFiyatGor,
                           btnRezervasyon, btnIkram})
        connect(b, &QPushButton::clicked, this,
                [this, b] { FormBase::RunGuarded([&] { PartButtonClick(b); }); });
}

void F::BuildLeft() {
    pnlLeft = new QWidget(this);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    pnlCari = new QWidget(pnlLeft);
    pnlCari->setObjectName(QStringLiteral("pnlCari"));
    edtCariKodu = NewEdit(pnlCari, "edtCariKodu", true);
    edtCariAdi = NewEdit(pnlCari, "edtCariAdi", true);
    edtCariID = NewEdit(pnlCari, "edtCariID", true);
    // The ID travels in a hidden field beside the visible code and name, as edtPlasiyerID does for
    // its field. Code that changes the visible fields has to keep the hidden one in step.
    edtCariID->hide();
    edtCariBakiye = NewNumber(pnlCari, "edtCariBakiye", true);
    btnCari = NewButton(pnlCari, "btnCari", QStringLiteral("..."));
    edtPlasiyer = NewEdit(pnlCari, "edtPlasiyer", true);
    edtPlasiyerID = NewEdit(pnlCari, "edtPlasiyerID", true);
    edtPlasiyerID->hide();
    btnPlasiyer = NewButton(pnlCari, "btnPlasiyer", QStringLiteral("Plasiyer"));
    edtAciklama = NewEdit(pnlCari, "edtAciklama");
    lblInfo = new QLabel(pnlCari);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblMasa = new QLabel(pnlCari);
    lblMasa->setObjectName(QStringLiteral("lblMasa"));
    edtGramaj = NewEdit(pnlCari, "edtGramaj", true);
    edtGramaj->setText(QStringLiteral("0"));
    edtID = NewEdit(pnlCari, "edtID", true);
    edtID->hide();

    // The keypad's 19 keys, by their index.
    static const QList<TTouchKeyboard::TKey> keys{
        {QStringLiteral("0"), Qt::Key_0, QStringLiteral("0")},
        {QStringLiteral("1"), Qt::Key_1, QStringLiteral("1")},
        {QStringLiteral("2"), Qt::Key_2, QStringLiteral("2")},
        {QStringLiteral("3"), Qt::Key_3, QStringLiteral("3")},
        {QStringLiteral("4"), Qt::Key_4, QStringLiteral("4")},
        {QStringLiteral("5"), Qt::Key_5, QStringLiteral("5")},
        {QStringLiteral("6"), Qt::Key_6, QStringLiteral("6")},
        {QStringLiteral("7"), Qt::Key_7, QStringLiteral("7")},
        {QStringLiteral("8"), Qt::Key_8, QStringLiteral("8")},
        {QStringLiteral("9"), Qt::Key_9, QStringLiteral("9")},
        {QStringLiteral("*"), Qt::Key_Asterisk, QStringLiteral("*")},
        {QStringLiteral("."), Qt::Key_Period, QStringLiteral(".")},
        {QStringLiteral("S.Sil"), Qt::Key_unknown, QString()},
        {QStringLiteral("Enter"), Qt::Key_Return, QStringLiteral("\r")},
        {QStringLiteral("İsk.%"), Qt::Key_unknown, QString()},
        {QStringLiteral("İsk.TL"), Qt::Key_unknown, QString()},
        {QStringLiteral("Ürün Notu"), Qt::Key_unknown, QString()},
        {QStringLiteral("Ürün Liste"), Qt::Key_F10, QString()},
        {QStringLiteral("Sil"), Qt::Key_Backspace, QString()},
    };
    // Digits as on a calculator, the keys of the row beside them.
    static const QList<TTouchKeyboard::TPlace> places{
        {3, 0}, {2, 0}, {2, 1}, {2, 2},       {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1},       {0, 2},
        {3, 1}, {3, 2}, {0, 3}, {1, 3, 3, 1}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {0, 5, 4, 1},
    };
    // kbNumericKeyClick receives just the index of a key, so the order of both lists must match
    // each other and that method. Index 13, Enter, sits at row 1, column 3 and spans three rows,
    // which fills the column below S.Sil at row 0. Index 18, Sil, spans all four rows of column 5.
    kbNumeric = new TTouchKeyboard(keys, places, pnlCari, QSize(48, 40));
    kbNumeric->setObjectName(QStringLiteral("kbNumeric"));
    connect(kbNumeric, &TTouchKeyboard::KeyClicked, this,
            [this](int AIndex) { FormBase::RunGuarded([&] { kbNumericKeyClick(AIndex); }); });

    auto *fields = new QGridLayout;
    fields->setSpacing(2);
    auto label = [&](const QString &AText, int ARow) {
        fields->addWidget(new QLabel(AText, pnlCari), ARow, 0);
    };
    label(QStringLiteral("Müşteri"), 0);
    fields->addWidget(edtCariKodu, 0, 1);
    fields->addWidget(btnCari, 0, 2);
    fields->addWidget(edtCariAdi, 1, 1, 1, 2);
    label(QStringLiteral("Bakiye"), 2);
    fields->addWidget(edtCariBakiye, 2, 1, 1, 2);
    fields->addWidget(btnPlasiyer, 3, 0);
    fields->addWidget(edtPlasiyer, 3, 1, 1, 2);
    label(QStringLiteral("Açıklama"), 4);
    fields->addWidget(edtAciklama, 4, 1, 1, 2);
    label(QStringLiteral("Gramaj"), 5);
    fields->addWidget(edtGramaj, 5, 1, 1, 2);
    fields->addWidget(lblInfo, 6, 0, 1, 2);
    fields->addWidget(lblMasa, 6, 2);
    auto *cari = new QHBoxLayout(pnlCari);
    cari->setContentsMargins(2, 2, 2, 2);
    cari->addLayout(fields, 1);
    cari->addWidget(kbNumeric);

    pgMain = new QTabWidget(pnlLeft);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    auto *sale = new QWidget(pgMain);
    sale->setObjectName(QStringLiteral("tsSatis"));
    new QVBoxLayout(sale);
    sale->layout()->setContentsMargins(0, 0, 0, 0);
    // The first tab becomes current as it is added. That happens before currentChanged is
    // connected below, so the slot, which uses the grid, does not run while the pages are being
    // made.
    pgMain->addTab(sale, QStringLiteral("Satış İşlemi"));
    for (const char *page : {"Satış Adetleri", "Fatura Raporu", "X Raporu"})
        pgMain->addTab(new QWidget(pgMain), QString::fromUtf8(page));
    auto *left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(pnlCari);
    left->addWidget(pgMain, 1);

    // textEdited follows the operator's typing and not setText, so filling the field from code
    // does not come back here. The sale is updated first, so that it holds the new text when the
    // recovery copy is kept.
    connect(edtAciklama, &QLineEdit::textEdited, this, [this](const QString &AText) {
        fSale->Aciklama = AText;
        KeepRecoveryCopy();
    });
    edtAciklama->installEventFilter(this);
    connect(btnCari, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnCariClick(); }); });
    connect(btnPlasiyer, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnPlasiyerClick(); }); });
    // The tab bar emits this signal before it makes the clicked page current. The return to page 0
    // is therefore queued with a zero timer; done at once, it would be overtaken by the tab bar's
    // own change. A click beside the tabs gives -1 and is ignored.
    connect(pgMain, &QTabWidget::tabBarClicked, this, [this](int APage) {
        // The tab of a report page is refused before it is shown.
        if (APage > 0 && !PageChanging(APage))
            QTimer::singleShot(0, this, [this] { pgMain->setCurrentIndex(0); });
    });
    // currentChanged follows a change made from code as well as one made by a click, so the grid's
    // visibility stays tied to page 0 in both cases.
    connect(pgMain, &QTabWidget::currentChanged, this, [this](int APage) {
        grdMain->setVisible(APage == 0);
        if (APage > 0)
            fSeams.Parts->ReportPage(*this, APage);
    });
}

void F::BuildRight() {
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlReyon = new QWidget(pnlRight);
    pnlReyon->setObjectName(QStringLiteral("pnlReyon"));
    pnlReyon->setFixedHeight(44);
    pnlShortCuts = new QWidget(pnlRight);
    pnlShortCuts->setObjectName(QStringLiteral("pnlShortCuts"));
    btnSatis = NewButton(pnlRight, "btnSatis", QStringLiteral("SATIŞ FATURASI"), QSize(120, 56));
    btnIade = NewButton(pnlRight, "btnIade", QStringLiteral("İADE FATURASI"), QSize(120, 56));
    btnIrsaliye =
        NewButton(pnlRight, "btnIrsaliye", QStringLiteral("SATIŞ İRSALİYESİ"), QSize(120, 56));
    // A click flips a checkable button before clicked is emitted, so the checked state ChooseMode
    // finds is already the new one, not that of the mode in force before.
    for (QPushButton *b : {btnSatis, btnIade, btnIrsaliye}) {
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this,
                [this, b] { FormBase::RunGuarded([&] { ChooseMode(b); }); });
    }
    edtIndTutar = NewNumber(pnlRight, "edtIndTutar", true);
    edtToplamTutar = NewNumber(pnlRight, "edtToplamTutar", true);
    edtFatIsk1 = NewNumber(pnlRight, "edtFatIsk1");
    edtFatIskTL = NewNumber(pnlRight, "edtFatIskTL");
    edtArtTutar = NewNumber(pnlRight, "edtArtTutar");
    edtDepozitoIndTutar = NewNumber(pnlRight, "edtDepozitoIndTutar", true);
    btnDepozito = NewButton(pnlRight, "btnDepozito", QStringLiteral("Depozito"));
    QFont big = edtToplamTutar->font();
    big.setPointSize(20);
    big.setBold(true);
    edtToplamTutar->setFont(big);
    edtToplamTutar->setMinimumHeight(48);

    auto *modes = new QHBoxLayout;
    for (QPushButton *b : {btnSatis, btnIade, btnIrsaliye})
        modes->addWidget(b);
    auto *totals = new QGridLayout;
    const std::pair<const char *, QWidget *> rows[] = {{"İndirim", edtIndTutar},
                                                       {"Fat.İsk.%", edtFatIsk1},
                                                       {"Fat.İsk.TL", edtFatIskTL},
                                                       {"Arttırım", edtArtTutar}};
    // After the loop over the four entries r is 4, so the deposit goes to row 4 and the total to
    // row 5. A further entry in rows moves both down without other changes.
    int r = 0;
    for (const auto &[caption, edit] : rows) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), pnlRight), r, 0);
        totals->addWidget(edit, r++, 1);
    }
    totals->addWidget(btnDepozito, r, 0);
    totals->addWidget(edtDepozitoIndTutar, r++, 1);
    totals->addWidget(new QLabel(QStringLiteral("Toplam"), pnlRight), r, 0);
    totals->addWidget(edtToplamTutar, r, 1);
    auto *right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(2, 2, 2, 2);
    right->addWidget(pnlReyon);
    right->addWidget(pnlShortCuts, 1);
    right->addLayout(modes);
    right->addLayout(totals);

    connect(btnDepozito, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { PartButtonClick(btnDepozito); }); });
    // The three fields share one handler that is not told which of them changed, so
    // DiscountFieldsChanged has to work that out from the fields.
    for (TNumberEdit *e : {edtFatIsk1, edtFatIskTL, edtArtTutar})
        connect(e, &TNumberEdit::ValueChanged, this,
                [this] { FormBase::RunGuarded([&] { DiscountFieldsChanged(); }); });
}

void F::BuildMenu() {
    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setFrameShape(QFrame::Box);
    pnlMenu->setAutoFillBackground(true);
    auto *grid = new QGridLayout(pnlMenu);
    auto *title = new QLabel(QStringLiteral("MENÜ"), pnlMenu);
    title->setAlignment(Qt::AlignCenter);
    grid->addWidget(title, 0, 0, 1, 3);
    const std::pair<QPushButton **, std::pair<const char *, const char *>> buttons[] = {
        {&btnTerazi, {"btnTerazi", "TERAZİ DOSYASI"}},
        {&btnHelp, {"btnHelp", "YARDIM"}},
        {&btnExit, {"btnExit", "SATIŞ EKRANINI KAPAT\r\n[CTRL+F4]"}},
        {&btnGunSonu, {"btnGunSonu", "GÜN SONU İŞLEMİ"}},
        {&sBitBtn7, {"sBitBtn7", "STOK KARTI AÇMA"}},
        {&sBitBtn8, {"sBitBtn8", "CARİ KARTI AÇMA"}},
        {&btnPrior, {"btnPrior", "ÖNCEKİ KAYIT\r\n[F8]"}},
        {&btnLast, {"btnLast", "SON KAYIT\r\n[F9]"}},
        {&btnPos, {"btnPos", "YAZARKASA BİLGİ GÖNDERİMİ"}},
        {&btnUpdate, {"btnUpdate", "ÜRÜN GÜNCELLEME"}},
        {&btnTahsilat, {"btnTahsilat", "TAHSİLAT"}},
        {&btnOdeme, {"btnOdeme", "ÖDEME"}},
        {&btnPrintFatura, {"btnPrintFatura", "FATURA YAZDIR"}},
        {&btnEtiket, {"btnEtiket", "ETİKET BASIMI"}},
        {&btnPosProg, {"btnPosProg", "POS PROGRAMINI ÇALIŞTIR"}},
        {&btnUygKisayol, {"btnUygKisayol", "UYGULAMA\r\n KISAYOLU"}},
        {&btnSettings, {"btnSettings", "AYARLAR"}},
        {&btnVardiya, {"btnVardiya", "VARDİYA\r\nAÇ / KAPAT"}},
    };
    int i = 0;
    for (const auto &[field, names] : buttons) {
        *field = NewButton(pnlMenu, names.first, QString::fromUtf8(names.second), QSize(180, 56));
        // Three buttons to a row, below the title in row 0: entry 7, btnLast, lands in row 1 + 7 /
        // 3 = 3 and column 7 % 3 = 1. The order of the table is thus the order on the panel.
        grid->addWidget(*field, 1 + i / 3, i % 3);
        ++i;
    }
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnHelpClick(); }); });
    connect(btnExit, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnExitClick(); }); });
    connect(btnUpdate, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnUpdateClick(); }); });
    connect(btnUygKisayol, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnUygKisayolClick(); }); });
    // btnPrior and btnLast leave the menu open, so they can be pressed repeatedly to step through
    // records. The four buttons connected above have handlers of their own and are not in this
    // list.
    for (QPushButton *b :
         {btnTerazi, btnGunSonu, sBitBtn7, sBitBtn8, btnPrior, btnLast, btnPos, btnTahsilat,
          btnOdeme, btnPrintFatura, btnEtiket, btnPosProg, btnSettings, btnVardiya})
        connect(b, &QPushButton::clicked, this, [this, b] {
            // The menu closes before what the button opens.
            if (b != btnPrior && b != btnLast)
                ShowMenu(false);
            FormBase::RunGuarded([&] { PartButtonClick(b); });
        });
    // The panel stands in no layout of the screen, so it takes its size from its own buttons here.
    // It must be hidden explicitly, as a child would otherwise appear together with the window.
    pnlMenu->adjustSize();
    pnlMenu->hide();
}

void F::BuildOverlays() {
    // AField is a reference to the member pointer, so the lambda fills the member itself. The
    // frames are direct children of the screen outside ApplyLayout's layout, which means that
    // whoever shows one also has to place it. The filled background keeps the widgets underneath
    // from showing through.
    auto panel = [this](QFrame *&AField, const char *AName) {
        AField = new QFrame(this);
        AField->setObjectName(QLatin1String(AName));
        AField->setFrameShape(QFrame::Box);
        AField->setAutoFillBackground(true);
        AField->hide();
    };
    panel(pnlTerazi, "pnlTerazi");
    panel(pnlBekletme, "pnlBekletme");
    panel(pnlFiyatGor, "pnlFiyatGor");
    panel(pnlDepozito, "pnlDepozito");
    panel(pnlIskonto, "pnlIskonto");
    panel(pnlUrunNot, "pnlUrunNot");
    panel(pnlGunSonu, "pnlGunSonu");
    panel(pnlPos, "pnlPos");
    panel(pnlYazarkasaBilgi, "pnlYazarkasaBilgi");

    // The row discount: shown here, confirmed by the discount part.
    auto *iskonto = new QGridLayout(pnlIskonto);
    lblIskontoBaslik = new QLabel(pnlIskonto);
    lblIskontoBaslik->setObjectName(QStringLiteral("lblIskontoBaslik"));
    lblIskonto = new QLabel(pnlIskonto);
    lblIskonto->setObjectName(QStringLiteral("lblIskonto"));
    // CreationSteps makes this field read-only for a user without IskontoYetki, so it has to exist
    // before those steps run.
    edtIskonto = NewNumber(pnlIskonto, "edtIskonto");
    iskonto->addWidget(lblIskontoBaslik, 0, 0, 1, 2);
    iskonto->addWidget(lblIskonto, 1, 0);
    iskonto->addWidget(edtIskonto, 1, 1);

    // The product note with the screen's own letter pad.
    auto *not_ = new QVBoxLayout(pnlUrunNot);
    lblUrunNot = new QLabel(pnlUrunNot);
    lblUrunNot->setObjectName(QStringLiteral("lblUrunNot"));
    edtUrunNot = new QPlainTextEdit(pnlUrunNot);
    edtUrunNot->setObjectName(QStringLiteral("edtUrunNot"));
    edtUrunNot->setMaximumHeight(80);
    btnUrunNotTamam =
        NewButton(pnlUrunNot, "btnUrunNotTamam", QStringLiteral("Tamam"), QSize(120, 48));
    btnUrunNotKapat =
        NewButton(pnlUrunNot, "btnUrunNotKapat", QStringLiteral("Kapat"), QSize(120, 48));
    auto *noteButtons = new QHBoxLayout;
    noteButtons->addStretch(1);
    noteButtons->addWidget(btnUrunNotTamam);
    noteButtons->addWidget(btnUrunNotKapat);
    not_->addWidget(lblUrunNot);
    not_->addWidget(edtUrunNot);
    // pnlKlavye below gets a pad of its own: a widget has a single parent, so the two panels
    // cannot share one.
    auto *pad = NewTypingKeyboard(pnlUrunNot);
    pad->setObjectName(QStringLiteral("kbUrunNot"));
    not_->addWidget(pad);
    not_->addLayout(noteButtons);
    connect(btnUrunNotTamam, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnUrunNotTamamClick(); }); });
    connect(btnUrunNotKapat, &QPushButton::clicked, this,
            [this] { FormBase::RunGuarded([&] { btnUrunNotKapatClick(); }); });

    // The letter pad of the note field, shown by a tap into the field.
    pnlKlavye = new QFrame(this);
    pnlKlavye->setObjectName(QStringLiteral("pnlKlavye"));
    pnlKlavye->setFrameShape(QFrame::Box);
    pnlKlavye->setAutoFillBackground(true);
    auto *klavye = new QVBoxLayout(pnlKlavye);
    klavye->addWidget(NewTypingKeyboard(pnlKlavye));
    auto *kapat = NewButton(pnlKlavye, "btnKlavyeKapat", QStringLiteral("Kapat"), QSize(120, 44));
    klavye->addWidget(kapat, 0, Qt::AlignRight);
    // Closing the pad changes nothing in the sale, so the click goes straight to the panel's hide.
    connect(kapat, &QPushButton::clicked, pnlKlavye, &QWidget::hide);
    pnlKlavye->hide();

    // The register's message: which of its two buttons was pressed.
    auto *mesaj = new QVBoxLayout(pnlYazarkasaBilgi);
    mesaj->addWidget(new QLabel(QStringLiteral("İŞLEM BAŞARILI"), pnlYazarkasaBilgi));
    auto *kaydet = NewButton(pnlYazarkasaBilgi, "btnYazarkasaKaydet",
                             QStringLiteral("MESAJ EKRANINI KAPAT VE BELGEYİ KAYDET"));
    auto *iptal = NewButton(pnlYazarkasaBilgi, "btnYazarkasaIptal",
                            QStringLiteral("MESAJ EKRANINI KAPAT VE İŞLEMİ İPTAL ET"));
    mesaj->addWidget(kaydet);
    mesaj->addWidget(iptal);
    // The answer is stored before the panel hides, so code waiting for the panel to go finds it: 1
    // for saving the document, 2 for cancelling. These buttons never set it back, so whoever shows
    // the panel has to clear the old answer first.
    connect(kaydet, &QPushButton::clicked, this, [this] {
        YazarkasaMesajCevabi = 1;
        pnlYazarkasaBilgi->hide();
    });
    connect(iptal, &QPushButton::clicked, this, [this] {
        YazarkasaMesajCevabi = 2;
        pnlYazarkasaBilgi->hide();
    });
}

void F::BuildTimers() {
    // ATimer refers to the member, while the inner lambda copies the pointer it holds, so the
    // timer must be made before the connection. The object name matters too: TimerFired hands it
    // to Parts for the timers it does not handle itself, so renaming one breaks that link.
    auto make = [this](QTimer *&ATimer, const char *AName, int AMs) {
        ATimer = new QTimer(this);
        ATimer->setObjectName(QLatin1String(AName));
        ATimer->setInterval(AMs);
        connect(ATimer, &QTimer::timeout, this,
                [this, ATimer] { FormBase::RunGuarded([&] { TimerFired(ATimer); }); });
    };
    // A QTimer repeats by default. The 300 ms timers act once for each start because TimerFired
    // stops them; tmrGosterge, tmrTerazi and tmrCallerID keep running.
    make(tmrShow, "tmrShow", 300);
    make(tmrResize, "tmrResize", 300);
    make(tmrSatirSil, "tmrSatirSil", 300);
    make(tmrPelNor, "tmrPelNor", 300);
    make(tmrBekletme, "tmrBekletme", 300);
    make(tmrHesap, "tmrHesap", 300);
    make(tmrGosterge, "tmrGosterge", 10000);
    make(tmrTerazi, "tmrTerazi", 100);
    make(tmrCallerID, "tmrCallerID", 5000);
    make(tmrCallNumber, "tmrCallNumber", 300);
    // tmrTerazi is not started here, since FirstShow starts it for one scale type. tmrBekletme
    // fires once after creation and does nothing if no held-sale code is waiting by then.
    tmrBekletme->start();
    tmrGosterge->start();
    tmrCallerID->start();
}

void F::ApplyLayout() {
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    // One side has a fixed width and the other takes the rest. On a window 1024 pixels wide the
    // right-hand form leaves 1024 - 430 - 2 = 592 for pnlLeft, and the left-hand form 1024 - 539 -
    // 2 = 483 for pnlRight; the 2 is the spacing. A value other than 1 counts as right hand.
    if (fSettings.KullanimSekli == 1) {
        // "SOL EL": the sale on the right at a fixed width.
        pnlLeft->setFixedWidth(kLeftHandWidth);
        body->addWidget(pnlRight, 1);
        body->addWidget(pnlLeft);
    } else {
        pnlRight->setFixedWidth(kRightWidth);
        body->addWidget(pnlLeft, 1);
        body->addWidget(pnlRight);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(pnlTools);
    layout->addLayout(body, 1);
}

// The divisor is the number of buttons shown: eleven with table tracking and nine without, when
// btnIkram and btnRezervasyon are hidden. Adding a tool-bar button means changing these numbers as
// well. At 1080 pixels nine buttons get 120 each; the remainder of an uneven division stays empty
// at the right.
void F::LayOutToolBar() {
    const int w = pnlTools->width() / (fSettings.MasaTakip ? 11 : 9);
    int n = 0;
    for (QPushButton *b : pnlTools->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        // isHidden tells whether the button itself was hidden. isVisible would not do, as it is
        // false for every button until the window is on screen, and this also runs during
        // creation.
        if (b->property("HelpContext").toInt() != kToolBarButton || b->isHidden())
            continue;
        b->setGeometry(n++ * w, 0, w, pnlTools->height());
    }
}

// ---------------------------------------------------------------------------
// Creation

void F::CreationSteps() {
    btnMenu->setText(QStringLiteral("MENÜYÜ AÇ\r\n") +
                     (CurrentUser ? CurrentUser->Description() : QString()));
    btnMenu->setProperty("Tag", 0);
    pnlMenu->hide();

    btnYazarkasa->setEnabled(fSettings.KasaTip != 5 && fSettings.KasaTip != 6);
    // With automatic promotions the two invoice discount fields are disabled outright, whatever
    // rights the user holds. The IskontoYetki check further down merely makes fields read-only.
    edtFatIsk1->setEnabled(!fSettings.IsPromosyonOtomatik);
    edtFatIskTL->setEnabled(!fSettings.IsPromosyonOtomatik);
    if (!fSettings.UygulamaAciklama.isEmpty())
        btnUygKisayol->setText(fSettings.UygulamaAciklama);
    // Whole gives 0 for an empty or non-numeric register number, so both count as missing. This
    // check just warns; the one for type 4 further down also sets fClosedAtCreation.
    if (fSettings.KasaTip >= 1 && Whole(fSettings.PosKasaNo) <= 0)
        ShowMessageForm(QStringLiteral("Lütfen Yönetim Programından Kasa Numarasını Belirtiniz.!"),
                        mtWarning);
    StartConnectorPrograms();
    IsHesap = false;
    fSale->IsShowOzellik = true;
    // The loop starts at 1, so the sale page stays within reach of a user without the report
    // right.
    if (!fSettings.RaporYetki)
        for (int page = 1; page <= 3; ++page)
            pgMain->setTabVisible(page, false);
    bProgress = false;
    lblMasa->setVisible(fSettings.MasaTakip);
    edtGramaj->setVisible(fSettings.TeraziPortNo >= 1);
    btnIkram->setVisible(fSettings.MasaTakip);
    btnRezervasyon->setVisible(fSettings.MasaTakip);
    // Has to follow the visibility changes of btnIkram and btnRezervasyon, because hidden buttons
    // get no place.
    LayOutToolBar();

    fTableName = QStringLiteral("FATURA_MAIN");
    // This is the full area of the primary screen, including what a task bar takes. Without a
    // primary screen the size is left as it is.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    // The two flags let the extra work of the first show and the first activation happen once;
    // showEvent and FirstActivate clear them.
    IsFirstRun = true;
    IsFirstActivate = true;
    fSale->IsModified = false;
    fSale->iActiveRow = 1;
    pgMain->setCurrentIndex(0);

    ApplyFormRights();

    grdMain->SetFilterColumn(SaleCol::IsDelete);
    grdMain->SetFilterActive(true);
    grdMain->SetBoldMaroonHeader();
    // The amount is locked together with the price, because under TutarFiyat the amount of a
    // weighed row changes its price and would let a user without the right alter it.
    if (!fSettings.FiyatGirisYetki) {
        grdMain->SetColumnReadOnly(SaleCol::Fiyat, true);
        grdMain->SetColumnReadOnly(SaleCol::Tutar, true);
    }
    // edtArtTutar is not in this list, so the "Arttırım" field stays editable without the discount
    // right.
    if (!fSettings.IskontoYetki)
        for (TNumberEdit *e : {edtFatIsk1, edtFatIskTL, edtIskonto})
            e->setReadOnly(true);

    if (fSettings.KasaTip == 4 && Whole(fSettings.PosKasaNo) < 1) {
        ShowMessageForm(
            QStringLiteral("Lütfen TalvoYonetim Programından Kasa Numarasını Belirtiniz.!"),
            mtWarning);
        // The flag merely records the outcome. Construction still runs to its end and nothing in
        // these steps closes the window, so the code that made the screen has to look at it.
        fClosedAtCreation = true;
    }
    if (fSettings.KasaTip == 5) {
        // A bank card type without its scheme number cannot go through the
        // register's card payment.
        TQuery q(fConn);
        // The values fill the marks in order. A null ISHIZLISATIS counts as true and a null BKMNO
        // as 0, so a type without a number is counted just like one with 0, and a single match is
        // enough for the message.
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS ADET FROM TBL_POS_KREDI_TIP WHERE BANKAID IS "
                                "NOT NULL AND COALESCE(BKMNO, 0) <= 0 AND "
                                "COALESCE(ISHIZLISATIS, ?) = ?"));
        q.AddValue(true);
        q.AddValue(true);
        q.Open();
        if (!q.IsEmpty() && q.FieldByName(QStringLiteral("ADET")).AsInteger() > 0)
            ShowMessageForm(QStringLiteral("INGENICO iWE280 MODELİ YAZARKASA İÇİN,\r\nPOS KREDİ "
                                           "TİP TANIMLARINDA, BANKA İLE İLİŞKİLİ,\r\nTÜM KREDİ "
                                           "TİPLERİNİN BKM NUMARALARI BELİRTİLMİŞ OLMALIDIR.!"),
                            mtWarning);
    }
    // Puts the pole display in its idle state at once; tmrGosterge repeats the step every 10
    // seconds.
    fSeams.PoleDisplay->IdleStep(*this);
    WhereCondition = BrowseFilter(fSale->HareketTipID);
    // Stays last, so that Parts meets a screen whose rights, grid settings and browse filter are
    // already in place.
    fSeams.Parts->Created(*this);
}

// Gives 0 for text that is no whole number or does not fit an int, so callers can test for a value
// below 1 and need no error path: " 12 " gives 12, while "12a" and "" give 0.
int F::Whole(const QString &AText) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// fFormID is cleared first and set again only when the catalogue yields an entry, so 0 means that
// none was found. In that case IsUpdate keeps the value it had. Without a user the rights are
// asked for user 0.
void F::ApplyFormRights() {
    fFormID = 0;
    int formId = 0;
    bool canUpdate = true;
    // Only the screen's own entry of the catalogue: the keyboard quick-sale
    // invoice's name begins the same way and must not lend it its rights.
    FormBase::ApplyCatalogueRights(this, *fConn, CurrentUser ? CurrentUser->fUserID : 0,
                                   FormBase::TCatalogueMatch::EveryAction, formId, canUpdate);
    if (formId <= 0) {
        ShowMessageForm(QStringLiteral("FORM BİLGİSİ ALINAMADI"), mtError);
        return;
    }
    fFormID = formId;
    IsUpdate = canUpdate;
}

// btnPosProg can be pressed only for register types 5 to 8, which have a connector program. The
// button is enabled before the file is looked for, so it does not tell whether the program is
// there.
void F::StartConnectorPrograms() {
    btnPosProg->setEnabled(false);
    QString program;
    if (fSettings.KasaTip == 5 || fSettings.KasaTip == 6)
        program = QStringLiteral("KemviraIWE280");
    else if (fSettings.KasaTip == 7 || fSettings.KasaTip == 8)
        program = QStringLiteral("FP300Service");
    if (program.isEmpty())
        return;
    btnPosProg->setEnabled(true);
    // The connector as it lies in the program folder, with or without ".exe",
    // started once while none of that name runs.
    for (const QString &name : {program + QStringLiteral(".exe"), program}) {
        // The name is appended directly, so ProgramFolder has to end in a separator. The first
        // file found ends the search, even when it is already running, so at most one program is
        // started. The running check uses the same name as the file, with or without ".exe".
        const QString path = ProgramFolder() + name;
        if (!QFileInfo::exists(path))
            continue;
        if (!IsProcessRunning(name))
            StartProgram(path, {}, ProgramFolder());
        return;
    }
}

// ---------------------------------------------------------------------------
// Show, activation, size, place and closing

void F::showEvent(QShowEvent *AEvent) {
    QWidget::showEvent(AEvent);
    raise();
    activateWindow();
    // The flag falls before FirstShow runs, so a show event arriving in the meantime does not
    // start it a second time.
    if (IsFirstRun) {
        IsFirstRun = false;
        FirstShow();
    }
    fSeams.Parts->Shown(*this);
    // Choosing the sale mode and offering the recovery wait for this timer, so the show event is
    // finished before either can open anything.
    tmrShow->start();
}

void F::FirstShow() {
    // The scale type is read afresh here rather than taken from fSettings. The timer then ticks
    // every 100 ms until it is stopped, which is why other scale types do not start it.
    if (TSaleSettings::TeraziTipiNow() == QLatin1String("CASED15"))
        tmrTerazi->start();
    fSeams.Parts->FirstShown(*this);
    BuildSectionBar();
    // The section of the settings, else the first one.
    QPushButton *chosen = nullptr;
    for (QPushButton *b : pnlReyon->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        if (b->isHidden())
            continue;
        if (b->objectName() == QLatin1String("btnReyon1") ||
            (fSettings.DefaultShortcutReyonID >= 1 &&
             b->property("Tag").toInt() == fSettings.DefaultShortcutReyonID))
            chosen = b;
    }
    if (chosen) {
        chosen->setChecked(true);
        // setChecked alone emits no clicked signal; it is the click that runs the button's slot
        // and so reaches SectionChosen.
        chosen->click();
    }
    LayOutToolBar();
}

void F::changeEvent(QEvent *AEvent) {
    QWidget::changeEvent(AEvent);
    // ActivationChange is also sent when the window loses activation, hence the isActiveWindow
    // test.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && IsFirstActivate)
        FirstActivate();
}

void F::FirstActivate() {
    IsFirstActivate = false;
    tmrResize->start();
    ApplyColumnWidths();
}

void F::ApplyColumnWidths() {
    const QString section = kFormName;
    // The entry for column 1 stands for the whole set: while it is empty nothing has been saved
    // yet, and the grid keeps the widths it was built with.
    if (ReadGraphicIni(section, QStringLiteral("1")).isEmpty())
        return;
    // Stored widths are applied only under version "1". Under another version the grid's present
    // widths are written in their place and the version is set, so a later start applies what is
    // stored from then on.
    const bool stored = ReadGraphicIni(section, QStringLiteral("Version")) == QLatin1String("1");
    for (int c = 1; c < grdMain->ColCount(); ++c) {
        // Columns with tag 1 are neither restored nor saved; SaveColumnWidths keeps the same rule,
        // and the two must agree. Column 0 is left out by both loops as well.
        if (grdMain->ColumnTag(c) == 1)
            continue;
        const QString key = QString::number(c);
        if (stored) {
            bool ok = false;
            const int width = ReadGraphicIni(section, key).toInt(&ok);
            // An entry that is missing or no number leaves its column as it is, so one bad value
            // does not disturb the others.
            if (ok)
                grdMain->SetColWidth(c, width);
        } else {
            WriteGraphicIni(section, key, QString::number(grdMain->ColWidth(c)));
        }
    }
    if (!stored)
        WriteGraphicIni(section, QStringLiteral("Version"), QStringLiteral("1"));
}

void F::SaveColumnWidths() {
    for (int c = 1; c < grdMain->ColCount(); ++c)
        if (grdMain->ColumnTag(c) != 1)
            WriteGraphicIni(kFormName, QString::number(c), QString::number(grdMain->ColWidth(c)));
}

void F::resizeEvent(QResizeEvent *AEvent) {
    QWidget::resizeEvent(AEvent);
    // The tool-bar and section buttons are placed with setGeometry and not by a layout, so a
    // change of size has to place them again. This also means that BuildSectionBar queries the
    // database at every resize.
    LayOutToolBar();
    BuildSectionBar();
}

// Runs on the first show and again at each resize, so it has to be repeatable. A button is found
// by its name, btnReyon and the ID, and then just updated; clicked is connected once, when the
// button is made, so a press does not act twice.
void F::BuildSectionBar() {
    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_SHORTCUT_REYON_LIST;1"));
    sp.Parameters.Refresh();
    sp.Open();
    const int count = sp.RecordCount();
    if (count == 0)
        return;
    // With 420 pixels and 5 sections a button gets 84. With 12 sections the share would be 35, so
    // the minimum of 40 applies and the row grows to 480, past the width of the panel. The return
    // above also keeps the count from being 0 here.
    const int w = qMax(40, pnlShortCuts->width() / count);
    int n = 0;
    for (sp.First(); !sp.Eof(); sp.Next(), ++n) {
        const int id = sp.FieldByName(QStringLiteral("ID")).AsInteger();
        const QString name = QStringLiteral("btnReyon%1").arg(id);
        auto *button = pnlReyon->findChild<QPushButton *>(name, Qt::FindDirectChildrenOnly);
        if (!button) {
            button = NewButton(pnlReyon, "", QString());
            button->setObjectName(name);
            button->setCheckable(true);
            // Auto-exclusive works among buttons of the same parent, so pressing one section
            // releases the one before.
            button->setAutoExclusive(true);
            QFont bold(QStringLiteral("Tahoma"));
            bold.setBold(true);
            button->setFont(bold);
            connect(button, &QPushButton::clicked, this, [this, button] {
                FormBase::RunGuarded([&] {
                    // When TakeBufferedKeys returns true the click does not change the section.
                    // The ID is read from Tag at the time of the click, so it is the one set by
                    // the latest rebuild.
                    if (!TakeBufferedKeys())
                        fSeams.Parts->SectionChosen(*this, button->property("Tag").toInt());
                });
            });
            // A child added to a parent already on screen stays hidden until it is shown, so
            // without this a section found at a later resize would not appear.
            button->show();
        }
        button->setText(sp.FieldByName(QStringLiteral("REYONADI")).AsString());
        button->setProperty("Tag", id);
        button->setGeometry(n * w, 0, w, qMax(40, pnlReyon->height()));
    }
}

void F::moveEvent(QMoveEvent *AEvent) {
    // move raises a move event of its own; the comparison below ends the chain, because that event
    // finds the window at 0,0.
    QWidget::moveEvent(AEvent);
    // The till stays in its corner whatever moves it.
    if (pos() != QPoint(0, 0))
        move(0, 0);
}

void F::closeEvent(QCloseEvent *AEvent) {
    // While bProgress is set the close is refused before anything is stopped or cleared, so the
    // screen goes on working as before.
    if (bProgress) {
        AEvent->ignore();
        return;
    }
    IsFirstActivate = true;
    tmrCallerID->stop();
    // "Close" is no timer. Parts gets it through the same call as the timer names and can tell it
    // just by the text, so no timer may be given this name.
    fSeams.Parts->TimerFired(*this, QStringLiteral("Close"));
    try {
        SaveColumnWidths();
    } catch (const std::exception &) {
        // The widths are a convenience; the screen closes without them.
    }
    // The test keeps this close from clearing a pointer that already means another screen.
    // WA_DeleteOnClose deletes later, so without this line the pointer would go on naming a closed
    // window until then.
    if (frmFaturaKayitHizliSatisEkrani == this)
        frmFaturaKayitHizliSatisEkrani = nullptr;
    QWidget::closeEvent(AEvent);
}

// The timers made in BuildTimers all end here. Those that concern the sale, the held sales or the
// pole display are handled in place; tmrResize, tmrHesap, tmrTerazi, tmrCallerID and tmrCallNumber
// fall through to the last line and go to Parts by name.
void F::TimerFired(QTimer *ATimer) {
    // Each one-shot stops itself before it acts.
    if (ATimer != tmrGosterge && ATimer != tmrTerazi && ATimer != tmrCallerID)
        ATimer->stop();
    if (ATimer == tmrShow) {
        // The sale mode is chosen before the recovery is offered, so a recovered document is not
        // followed by a change of mode.
        ChooseMode(btnSatis);
        OfferRecovery();
        return;
    }
    if (ATimer == tmrSatirSil) {
        // The row number is taken and cleared before the removal, so a request made while it runs
        // is kept for the next firing. 0 means that no row is waiting.
        const int row = fRemoveRowTag;
        fRemoveRowTag = 0;
        if (row > 0)
            fSale->RemoveTemporaryRow(row);
        return;
    }
    if (ATimer == tmrPelNor) {
        // The code is moved out before the lookup. Waiting for the web service lets other events
        // through, and a code scanned meanwhile would be lost if the field were cleared
        // afterwards.
        const QString code = fSale->WebKodu;
        fSale->WebKodu.clear();
        if (!code.isEmpty()) {
            fSale->LookupWebCode(code);
            KeepRecoveryCopy();
        }
        return;
    }
    if (ATimer == tmrBekletme) {
        // Taken and cleared first, like the web code above, so one scan recalls a held sale once.
        const QString code = fSale->tmpBekletmeKodu;
        fSale->tmpBekletmeKodu.clear();
        if (!code.isEmpty())
            fSeams.HeldSales->Recall(*this, code);
        return;
    }
    if (ATimer == tmrGosterge) {
        fSeams.PoleDisplay->IdleStep(*this);
        return;
    }
    fSeams.Parts->TimerFired(*this, ATimer->objectName());
}
