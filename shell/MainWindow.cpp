/*
 * Builds the program's main window and ties its menu, toolbar, search box and status bar to the
 * catalogue actions and the open child forms. The constructor creates the parts first and calls
 * FormCreate last, which loads settings, fills fTimerPlan and starts the timers; the steps that
 * may show dialogs wait in FormShow until the window is up. Toolbar buttons are bound by object
 * name to a "twin" button in the current child form: a click is passed on to the twin and its
 * enabled state is copied back. Changes among the child windows reach the window through
 * eventFilter and are gathered into one delayed RefreshToolbar. Menu entries, search results and
 * the quick-sale button run their actions through ExecuteAction, which delays them and catches
 * their errors.
 */
#include "shell/MainWindow.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/hooks/Hooks.h"
#include "core/outside/ExchangeRates.h"
#include "core/platform/Network.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "shell/MainMenu.h"
#include "shell/db/OtomatikKodDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

TfrmMain *frmMain = nullptr;

namespace {
const QString kExitQuestion = QStringLiteral("Programdan Çıkmak İstiyor musunuz?");
const QString kSeparatorWarning = QStringLiteral(
    "Ondalık ve Basamak Gruplandırma Simgeleri Aynı.!\r\n\r\nLütfen Bölgesel Ayarlardan Gerekli "
    "Değişikliği Yapınız.");
const QString kNoMessagesRight = QStringLiteral("Gelen Mesajları Görmeye Yetkiniz Yok.!");
const QString kEmptyGrid = QStringLiteral("Gösterilecek Veri Bulunamadı");

const QString kQuickSaleScreenAction = QStringLiteral("actFaturaKayitHizliSatisEkrani");
const QString kQuickSaleInvoiceAction = QStringLiteral("actFaturaKayitHizliSatis");
const QString kQuickSaleInvoiceForm = QStringLiteral("frmFaturaKayitHizliSatis");
const QString kReminderForm = QStringLiteral("frmHatirlatici");
const QString kMessagesForm = QStringLiteral("frmGelenMesajlar");
const QString kSupportForm = QStringLiteral("frmDestek");
const QString kPriceCheckForm = QStringLiteral("frmFiyatGor");

constexpr int kButtonSize = 40;

// The menu search's result list; says so when nothing matched.
class TSearchGrid : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // The base class paints first and the text goes on top. Painting has to go to the viewport,
    // because that is the surface a scrolling view draws its rows on.
    void paintEvent(QPaintEvent *event) override {
        QTreeWidget::paintEvent(event);
        if (topLevelItemCount() != 0)
            return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, kEmptyGrid);
    }
};

// Raises only a to z, by the fixed distance of 32 between the two cases: "k" becomes "K", while
// letters such as "ş" and "ı" stay unchanged. The result does not depend on the locale.
QChar FoldLatin(QChar c) {
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

QString FoldLatin(const QString &s) {
    QString out = s;
    for (QChar &c : out)
        c = FoldLatin(c);
    return out;
}

// The caption as a menu shows it: a doubled ampersand is one ampersand.
QString ShownCaption(const QAction *AAction) {
    // "Alış && Satış" becomes "Alış & Satış". A single ampersand is left in place.
    QString caption = AAction->text();
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return caption;
}

// A whole number from a setting; ADefault when it is empty or no number.
int IntSetting(const QString &AValue, int ADefault) {
    bool ok = false;
    const int n = AValue.trimmed().toInt(&ok);
    return ok ? n : ADefault;
}

// Shown when the background is not switched off and no logo is given.
QPixmap BuiltInBackground() {
    QPixmap picture(1024, 768);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(236, 242, 249));
    gradient.setColorAt(1, QColor(184, 204, 228));
    painter.fillRect(picture.rect(), gradient);
    QFont font = painter.font();
    font.setPointSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 170));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Talvo"));
    return picture;
}

// Unlike the timers' check of the same name, this one does not look for a running transaction.
bool CompanyConnectionOpen() {
    return dmdPrj && dmdPrj->connDB && dmdPrj->connDB->Connected();
}
} // namespace

// ---------------------------------------------------------------- free routines

bool CaptionMatchesSearch(const QString &ACaption, const QString &AText) {
    // Finds the text anywhere in the caption: "kart" matches "Kasa Kartı", as "KART" lies in "KASA
    // KARTı". Both sides are folded the same way, which is why the comparison itself can be
    // case-sensitive. An empty text matches any caption; MenuSearch returns before it comes to
    // that.
    return FoldLatin(ACaption).contains(FoldLatin(AText), Qt::CaseSensitive);
}

// "Cari Kart [15]" becomes "Cari Kart": the first bracket and what follows it are dropped, then
// the blanks at the ends. A caption without a bracket is only trimmed.
QString FormTabCaption(const QString &AFormCaption) {
    const qsizetype bracket = AFormCaption.indexOf(QLatin1Char('['));
    return (bracket < 0 ? AFormCaption : AFormCaption.left(bracket)).trimmed();
}

// An empty or unreadable setting means 30 seconds. "0" stays 0, which FormCreate takes as message
// checks switched off.
int MessageCheckSeconds(const QString &ASetting) {
    return IntSetting(ASetting, 30);
}

// ---------------------------------------------------------------- creation

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    // The window deletes itself on closing, so it has to be created with new and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // A window that was only ever maximized restores to its normal size:
    // four fifths of its screen, centred, rather than the few pixels a new
    // window starts with.
    if (const QScreen *display = screen()) {
        // Multiplying before dividing keeps the whole-number result exact to the pixel: an area of
        // 1920 by 1040 gives 1536 by 832, placed 192 from the left and 104 from the top.
        const QRect area = display->availableGeometry();
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                        QSize(area.width() * 4 / 5, area.height() * 4 / 5), area));
    }
    setWindowState(Qt::WindowMaximized);
    // The first window takes the global pointer; a further one leaves it alone, and the destructor
    // clears it only if it points to the window being destroyed.
    if (!frmMain)
        frmMain = this;

    mdiMain = new QMdiArea(this);
    mdiMain->setObjectName(QStringLiteral("mdiMain"));
    mdiMain->setViewMode(QMdiArea::TabbedView);
    mdiMain->setTabsClosable(true);
    mdiMain->setDocumentMode(true);
    // The area creates its tab bar when it is switched to the tabbed view, so the search comes
    // after setViewMode. The code elsewhere allows for a null sFormBar.
    sFormBar = mdiMain->findChild<QTabBar *>();
    if (sFormBar)
        sFormBar->setObjectName(QStringLiteral("sFormBar"));
    setCentralWidget(mdiMain);
    // The filter on the viewport reports resizing, which rescales the background, and added
    // children, which refresh the toolbar.
    mdiMain->viewport()->installEventFilter(this);
    SetFormHost(mdiMain);
    SetMainMdiArea(mdiMain);

    // FormCreate has to come last: it refreshes the toolbar, writes into the status panels and
    // hides empty menus, so those parts must exist by then.
    CreateMenu();
    CreateToolbar();
    CreateSearch();
    CreateStatusBar();
    FormCreate();
}

TfrmMain::~TfrmMain() {
    // The login row goes with the window, so the user counts as logged off.
    if (CompanyConnectionOpen() && CurrentUser) {
        // Both handlers swallow the error on purpose of this place: an exception must not leave a
        // destructor, and the window is closing anyway.
        try {
            TStoredProc sp(dmdPrj->connDB);
            sp.SetProcedureName(QStringLiteral("SP_USER_AKTIF_DELETE;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@USERID")) = CurrentUser->fUserID;
            sp.ParamByName(QStringLiteral("@IPNO")) = GetLocalIP();
            sp.ExecProc();
        } catch (const EDatabaseError &) {
        } catch (const std::exception &) {
        }
    }
    GridValueList.reset();
    // The child windows go after this body; nothing of theirs may reach the
    // half-destroyed window any more.
    for (TToolBinding &b : fBindings)
        Unbind(b);
    // QMainWindow deletes the child widgets only after this body, and their destruction sends
    // events and destroyed signals. Without removing filters and connections these would end in
    // members that no longer exist. Entries already null belong to windows closed earlier.
    for (const QPointer<QMdiSubWindow> &sub : fWatched) {
        if (!sub)
            continue;
        sub->removeEventFilter(this);
        disconnect(sub, nullptr, this, nullptr);
    }
    mdiMain->viewport()->removeEventFilter(this);
    disconnect(mdiMain, nullptr, this, nullptr);
    if (frmMain == this)
        frmMain = nullptr;
}

// Collects the settings the window depends on. The order has two fixed points: the parts made by
// the constructor are already there, and StartTimers comes at the end because it takes its
// intervals and starts from fTimerPlan.
void TfrmMain::FormCreate() {
    // The document forms ask as usual until the automatic-order report says otherwise.
    AutoOrderMode = false;
    fTimerPlan.AutoOrder =
        !ReadIni(QStringLiteral("OTOMATIKSIPARIS"), QStringLiteral("SAAT")).isEmpty();

    CreateInfoList();
    LoadTicketCreditFlags();

    // The built-in picture is used unless the setting is "1". A readable Logo.PNG further down
    // replaces the background in either case.
    if (ReadIni(QStringLiteral("DB"), QStringLiteral("ARKAPLANGIZLE")) != QLatin1String("1"))
        fBackground = BuiltInBackground();
    ApplyBackground();

    setWindowTitle(QStringLiteral("Kemvira"));
    RefreshToolbar();
    connect(mdiMain, &QMdiArea::subWindowActivated, this, [this] { RefreshToolbar(); });

    fPanels.at(1)->setText(CompanyConnectionOpen() ? dmdPrj->connDB->DatabaseName() : QString());
    fPanels.at(3)->setText(CurrentUser ? CurrentUser->fDescription : QString());

    HideEmptyMenuItems(menuBar());

    GridValueList = std::make_unique<TGridValueList>();

    const QString pathData = ReadIni(QStringLiteral("DB"), QStringLiteral("PATHDATA"));
    // Either source is enough: a data folder that exists, or a connected head office database.
    fTimerPlan.BranchData = (!pathData.isEmpty() && QDir(pathData).exists()) ||
                            (dmdPrj && dmdPrj->connMrk && dmdPrj->connMrk->Connected());
    try {
        fTimerPlan.MessageSeconds = MessageCheckSeconds(
            CompanyConnectionOpen() ? GetSetting(QStringLiteral("MESSAGEKONTROLSURESI"))
                                    : QString());
    } catch (const EDatabaseError &e) {
        fTimerPlan.MessageSeconds = 30;
        Prompt().ErrorBox(e.Message);
    }
    // A zero or negative interval would never let the timer fire.
    fTimerPlan.Messages = fTimerPlan.MessageSeconds > 0;

    if (CompanyConnectionOpen())
        InsertDefaultOtomatikKodRows(*dmdPrj->connDB);
    // The interval defaults to 10 seconds, but printing labels is off by default. It takes both a
    // non-zero OTOBARKOD and a positive interval to switch the timer on.
    fTimerPlan.LabelSeconds =
        IntSetting(ReadIni(QStringLiteral("DB"), QStringLiteral("OTOBARKODTIME")), 10);
    fTimerPlan.Labels =
        IntSetting(ReadIni(QStringLiteral("DB"), QStringLiteral("OTOBARKOD")), 0) != 0 &&
        fTimerPlan.LabelSeconds > 0;

    const QString logo = ProgramFolder() + QStringLiteral("Logo.PNG");
    if (QFileInfo::exists(logo)) {
        QPixmap picture(logo);
        if (!picture.isNull())
            SetBackgroundPicture(picture);
    }

    StartTimers();
}

// The menu needs no knowledge of the window: it gets two callbacks, one sending a chosen action
// through ExecuteAction and one for the reconnect entry, which belongs to no action.
void TfrmMain::CreateMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    BuildMainMenu(
        menuBar(), ActionList(), [this](TKemviraAction &AAction) { ExecuteAction(&AAction); },
        [this] { ReconnectDatabases(); });
}

// Creates a button together with its binding. ATag decides who answers a click: 0 only the twin in
// the child form, 1 the window itself, 2 the twin if there is one and otherwise the window. AName
// matters beyond display, as RefreshToolbar looks for the twin under the same object name.
QToolButton *TfrmMain::AddToolButton(const char *AName, int ATag, const QString &AHint,
                                     const QString &AText) {
    auto *button = new QToolButton(ToolBarMain);
    button->setObjectName(QLatin1String(AName));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setText(AText);
    // The caption with its key, where the button has one ("Kaydet (F3)").
    button->setToolTip(AHint.isEmpty() ? AText : AHint);
    button->setAutoRaise(true);
    button->installEventFilter(this);
    ToolBarMain->addWidget(button);
    TToolBinding binding;
    binding.Button = button;
    binding.Tag = ATag;
    binding.Hint = AHint;
    fBindings.push_back(binding);
    // The lambda keeps the button and looks its binding up at each click. A pointer into fBindings
    // could become invalid when the vector grows.
    connect(button, &QToolButton::clicked, this, [this, button] {
        if (TToolBinding *b = Binding(button))
            ToolButtonClicked(*b);
    });
    return button;
}

void TfrmMain::CreateToolbar() {
    ToolBarMain = new QToolBar(this);
    ToolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    ToolBarMain->setMovable(false);
    ToolBarMain->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, ToolBarMain);
    fBindings.reserve(20);

    // The desktop theme is asked first, then the widget style. If neither has a picture, the
    // button keeps its text, as btnFiyatGor does, which is given no icon at all.
    auto icon = [this](QToolButton *b, QStyle::StandardPixmap p, const char *theme = nullptr) {
        QIcon i = theme ? QIcon::fromTheme(QLatin1String(theme)) : QIcon();
        if (i.isNull())
            i = style()->standardIcon(p);
        if (!i.isNull()) {
            b->setIcon(i);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    };

    btnNew = AddToolButton("btnNew", 0, QStringLiteral("Yeni Kayıt (F2)"), QStringLiteral("Yeni"));
    icon(btnNew, QStyle::SP_FileIcon, "document-new");
    btnSave = AddToolButton("btnSave", 0, QStringLiteral("Kaydet (F3)"), QStringLiteral("Kaydet"));
    icon(btnSave, QStyle::SP_DialogSaveButton, "document-save");
    btnDelete =
        AddToolButton("btnDelete", 0, QStringLiteral("Kayıt Sil (F4)"), QStringLiteral("Sil"));
    icon(btnDelete, QStyle::SP_TrashIcon, "edit-delete");
    btnCancel =
        AddToolButton("btnCancel", 0, QStringLiteral("Vazgeç (F5)"), QStringLiteral("Vazgeç"));
    icon(btnCancel, QStyle::SP_DialogCancelButton, "edit-undo");
    btnSearch = AddToolButton("btnSearch", 0, QStringLiteral("Ara (F10)"), QStringLiteral("Ara"));
    icon(btnSearch, QStyle::SP_FileDialogContentsView, "edit-find");
    btnPrint =
        AddToolButton("btnPrint", 0, QStringLiteral("Yazdır (Ctrl+P)"), QStringLiteral("Yazdır"));
    icon(btnPrint, QStyle::SP_FileDialogDetailedView, "document-print");
    btnMail = AddToolButton("btnMail", 0, QString(), QStringLiteral("Posta"));
    icon(btnMail, QStyle::SP_DirLinkIcon, "mail-send");
    btnFirst =
        AddToolButton("btnFirst", 0, QStringLiteral("İlk Kayıt (F6)"), QStringLiteral("İlk"));
    icon(btnFirst, QStyle::SP_MediaSkipBackward, "go-first");
    ToolBarMain->addSeparator();
    btnPrior =
        AddToolButton("btnPrior", 0, QStringLiteral("Önceki Kayıt (F7)"), QStringLiteral("Önceki"));
    icon(btnPrior, QStyle::SP_MediaSeekBackward, "go-previous");
    btnNext = AddToolButton("btnNext", 0, QStringLiteral("Sonraki Kayıt (F8)"),
                            QStringLiteral("Sonraki"));
    icon(btnNext, QStyle::SP_MediaSeekForward, "go-next");
    btnLast = AddToolButton("btnLast", 0, QStringLiteral("Son Kayıt (F9)"), QStringLiteral("Son"));
    icon(btnLast, QStyle::SP_MediaSkipForward, "go-last");
    ToolBarMain->addSeparator();
    btnLog = AddToolButton("btnLog", 0, QStringLiteral("Log (Ctrl + F1)"), QStringLiteral("Log"));
    icon(btnLog, QStyle::SP_FileDialogInfoView, "document-open-recent");
    ToolBarMain->addSeparator();
    btnLeft = AddToolButton("btnLeft", 1, QStringLiteral("Önceki Forma Geçiş Yapar"),
                            QStringLiteral("<"));
    icon(btnLeft, QStyle::SP_ArrowLeft, "go-previous-view");
    btnRight = AddToolButton("btnRight", 1, QStringLiteral("Sonraki Forma Geçiş Yapar"),
                             QStringLiteral(">"));
    icon(btnRight, QStyle::SP_ArrowRight, "go-next-view");
    // The separator is kept in a member because RefreshToolbar shows and hides it along with the
    // price button.
    sepFiyatGor = ToolBarMain->addSeparator();
    btnFiyatGor =
        AddToolButton("btnFiyatGor", 1, QStringLiteral("Fiyat Gör"), QStringLiteral("Fiyat"));
    btnRecordInfo =
        AddToolButton("btnRecordInfo", 0, QStringLiteral("Kayıt Bilgisi"), QStringLiteral("Bilgi"));
    icon(btnRecordInfo, QStyle::SP_MessageBoxInformation, "dialog-information");
    btnRemote = AddToolButton("btnRemote", 2, QStringLiteral("Destek"), QStringLiteral("Destek"));
    icon(btnRemote, QStyle::SP_DialogHelpButton, "help-contents");

    // The quick-sale screen's button is its action's: caption, state and run.
    btnPcPOS = AddToolButton("btnPcPOS", 1, QString(), QStringLiteral("POS"));
    icon(btnPcPOS, QStyle::SP_ComputerIcon, "computer");
    if (TKemviraAction *pos = ActionList().FindByName(kQuickSaleScreenAction)) {
        // The entry gets the icon before setDefaultAction, since the button then takes its text,
        // icon and state from the action. The click runs through this action; the Tag 1 route into
        // OwnToolClick has no branch for btnPcPOS, so the command is not started twice.
        fPcPOSEntry = CreateActionEntry(
            pos, this, [this](TKemviraAction &AAction) { ExecuteAction(&AAction); });
        fPcPOSEntry->setIcon(btnPcPOS->icon());
        btnPcPOS->setDefaultAction(fPcPOSEntry);
        btnPcPOS->setToolButtonStyle(btnPcPOS->icon().isNull() ? Qt::ToolButtonTextOnly
                                                               : Qt::ToolButtonIconOnly);
        if (TToolBinding *b = Binding(btnPcPOS))
            b->Hint = ShownCaption(pos);
        // A widget in a toolbar is shown or hidden through the action that addWidget made for it,
        // so that action is searched for and follows the entry. The direct call afterwards sets
        // the first state, before any change is signalled.
        auto follow = [this] {
            const QList<QAction *> items = ToolBarMain->actions();
            for (QAction *item : items)
                if (ToolBarMain->widgetForAction(item) == btnPcPOS)
                    item->setVisible(fPcPOSEntry->isVisible());
        };
        connect(fPcPOSEntry, &QAction::changed, this, follow);
        follow();
    } else {
        btnPcPOS->setEnabled(false);
    }

    btnFormClose = AddToolButton("btnFormClose", 2, QString(), QStringLiteral("Kapat"));
    icon(btnFormClose, QStyle::SP_DialogCloseButton, "window-close");
}

void TfrmMain::CreateSearch() {
    // The search box sits at the right end of the menu bar, where a narrow
    // window cannot push it out of sight as it could on the toolbar.
    auto *corner = new QWidget(menuBar());
    auto *layout = new QHBoxLayout(corner);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(6);

    edtSearch = new QLineEdit(corner);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(QStringLiteral("<Form Adı>"));
    edtSearch->setMinimumWidth(240);
    edtSearch->installEventFilter(this);
    layout->addWidget(edtSearch);
    // Also fires when the program clears the box, so clear() empties and hides the result list by
    // way of MenuSearch.
    connect(edtSearch, &QLineEdit::textChanged, this, [this] { MenuSearch(); });

    // The look of the program: one of the styles this installation offers.
    cbxSkin = new QComboBox(corner);
    cbxSkin->setObjectName(QStringLiteral("cbxSkin"));
    cbxSkin->addItems(QStyleFactory::keys());
    // Style names are compared without regard to case. Selecting the entry here does not set the
    // style again, because textActivated reports only a choice by the user.
    const QString current = QApplication::style() ? QApplication::style()->name() : QString();
    for (int i = 0; i < cbxSkin->count(); ++i)
        if (cbxSkin->itemText(i).compare(current, Qt::CaseInsensitive) == 0)
            cbxSkin->setCurrentIndex(i);
    layout->addWidget(cbxSkin);
    connect(cbxSkin, &QComboBox::textActivated, this, &TfrmMain::SkinChosen);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);

    // A child of the window rather than of the menu corner, so it can lie over the child forms
    // below the search box.
    grdSearch = new TSearchGrid(this);
    grdSearch->setObjectName(QStringLiteral("grdSearch"));
    grdSearch->setColumnCount(1);
    grdSearch->setHeaderLabels({QStringLiteral("Form Adı")});
    grdSearch->setRootIsDecorated(false);
    grdSearch->setUniformRowHeights(true);
    grdSearch->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSearch->header()->setStretchLastSection(true);
    grdSearch->installEventFilter(this);
    grdSearch->hide();
    connect(grdSearch, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { RunSearchRow(grdSearch->indexOfTopLevelItem(item)); });
}

void TfrmMain::CreateStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sBar"));
    // Captions and values alternate, and other methods address them by index: 1 is the company
    // database, 3 the user, 5 the button hint. Panel 5 gets the spare width. Inserting a text here
    // would shift those indexes.
    const QStringList texts{
        QStringLiteral("Firma :"),    QString(), QStringLiteral("Kullanıcı :"), QString(),
        QStringLiteral("Açıklama :"), QString(), QStringLiteral("Ver. : 5.40")};
    for (int i = 0; i < texts.size(); ++i) {
        auto *panel = new QLabel(texts.at(i), bar);
        panel->setObjectName(QStringLiteral("sBarPanel%1").arg(i));
        bar->addWidget(panel, i == 5 ? 1 : 0);
        fPanels << panel;
    }
    // The notice line at the bottom stays hidden until there is a notice.
    lblInfo = new QLabel(bar);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    bar->addPermanentWidget(lblInfo);
    lblInfo->hide();
}

// Fills the table indexed by KREDINO. It is cleared first, so leaving early for lack of a
// connection or procedure means that no credit type counts as a ticket.
void TfrmMain::LoadTicketCreditFlags() {
    TicketCreditFlags.fill(false);
    if (!CompanyConnectionOpen())
        return;
    TConnection &conn = *dmdPrj->connDB;
    // The POS credit types come with the POS definitions; a database without
    // them has no meal tickets.
    if (!conn.Catalogue().Contains(QStringLiteral("SP_POS_KREDI_TIP_LIST")))
        return;
    try {
        TStoredProc sp(&conn);
        sp.SetProcedureName(QStringLiteral("SP_POS_KREDI_TIP_LIST;1"));
        sp.Parameters.Refresh();
        sp.Open();
        for (sp.First(); !sp.Eof(); sp.Next()) {
            const int number = sp.FieldByName(QStringLiteral("KREDINO")).AsInteger();
            // The number comes from the database and is used as an index, so values outside the
            // table are skipped.
            if (number >= 0 && number < int(TicketCreditFlags.size()))
                TicketCreditFlags[size_t(number)] =
                    sp.FieldByName(QStringLiteral("ISTICKET")).AsBoolean();
        }
    } catch (const EDatabaseError &e) {
        // Clears what was read before the failure, so a half-loaded table is not used.
        TicketCreditFlags.fill(false);
        Prompt().ErrorBox(e.Message);
    }
}

// ---------------------------------------------------------------- background

void TfrmMain::SetBackgroundPicture(const QPixmap &APicture) {
    fBackground = APicture;
    ApplyBackground();
}

// Scales from the kept original each time, so repeated resizing does not blur the picture further.
// A textured brush repeats itself, and a picture of exactly the viewport's size therefore appears
// once. While the viewport has no size nothing is set; the Resize event calls this again.
void TfrmMain::ApplyBackground() {
    static const QBrush plain = QBrush(QColor(171, 171, 171));
    if (fBackground.isNull()) {
        mdiMain->setBackground(plain);
        return;
    }
    const QSize size = mdiMain->viewport()->size();
    if (size.isEmpty())
        return;
    mdiMain->setBackground(
        QBrush(fBackground.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// ---------------------------------------------------------------- first showing

void TfrmMain::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // A window gets a show event each time it reappears, but the start steps may run only once.
    if (fShown)
        return;
    fShown = true;
    // After the window is up, so that the dialogs of these steps have it behind them.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

// An EDatabaseError in one step is shown and ends the rest of them. CheckMessages is called here
// so that the user need not wait a full interval for the first check.
void TfrmMain::FormShow() {
    setWindowState(windowState() | Qt::WindowMaximized);
    try {
        if (CompanyConnectionOpen())
            UpdateExchangeRatesOnStart();
        edtSearch->setFocus();
        CheckMessages();
        if (CompanyConnectionOpen()) {
            const int splash =
                IntSetting(ReadIni(QStringLiteral("DB"), QStringLiteral("SPLASHSCREEN")), 1);
            // The reminder appears by default, as a missing SPLASHSCREEN counts as 1, but only for
            // users who may browse that form.
            if (splash != 0 && CanBrowseForm(kReminderForm))
                OpenModalForm(kReminderForm);
            const QString quickSale = GetSetting(QStringLiteral("ACILISHIZLISATIS"));
            // "1" opens the quick-sale invoice at once. "2" starts the half-second timer, whose
            // tick StartupQuickSale waits for a free connection. Other values open nothing.
            if (quickSale == QLatin1String("1")) {
                if (!FormRegistry().IsOpen(kQuickSaleInvoiceForm, false))
                    FormRegistry().OpenForm(kQuickSaleInvoiceForm);
            } else if (quickSale == QLatin1String("2")) {
                fTimerPlan.QuickSaleScreen = true;
                StartQuickSaleScreenTimer();
            }
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmMain::UpdateExchangeRatesOnStart() {
    // The day's rates are fetched once: only when the company asks for it and
    // none are stored for today yet.
    if (GetSetting(QStringLiteral("DOVIZUPDATE")) == QLatin1String("1") &&
        !ExchangeRatesStoredFor(*dmdPrj->connDB, QDate::currentDate()))
        UpdateExchangeRates(false);
}

// ---------------------------------------------------------------- toolbar

TfrmMain::TToolBinding *TfrmMain::Binding(const QToolButton *AButton) {
    // The address returned points into fBindings and is good only until a binding is added, so it
    // is used at once and not stored.
    for (TToolBinding &b : fBindings)
        if (b.Button == AButton)
            return &b;
    return nullptr;
}

TfrmMain::TToolBinding *TfrmMain::BindingOfTwin(const QObject *ATwin) {
    for (TToolBinding &b : fBindings)
        if (b.Twin && b.Twin.data() == ATwin)
            return &b;
    return nullptr;
}

// ATwin must not be null. If the button was bound to another twin, that one loses the event filter
// first; otherwise its state changes would still arrive here.
void TfrmMain::Bind(TToolBinding &ABinding, QAbstractButton *ATwin) {
    if (ABinding.Twin != ATwin) {
        Unbind(ABinding);
        ABinding.Twin = ATwin;
        // The twin's enabled state is followed while it stays bound.
        ATwin->installEventFilter(this);
    }
    ABinding.HasTwin = true;
    ABinding.Button->setEnabled(ATwin->isEnabled());
}

void TfrmMain::Unbind(TToolBinding &ABinding) {
    if (ABinding.Twin)
        ABinding.Twin->removeEventFilter(this);
    ABinding.Twin = nullptr;
    ABinding.HasTwin = false;
}

// Tag 1 is settled before the twin is looked at. A Tag 0 button without a twin does nothing.
void TfrmMain::ToolButtonClicked(TToolBinding &ABinding) {
    if (ABinding.Tag == 1) {
        OwnToolClick(ABinding);
        return;
    }
    if (ABinding.Twin) {
        ABinding.Twin->click();
        return;
    }
    // A kept binding whose form has gone falls back to the window's own command
    // rather than reaching into a closed form.
    if (ABinding.Tag == 2)
        OwnToolClick(ABinding);
}

// Reached for Tag 1 buttons and for Tag 2 buttons without a twin. In the latter case btnFormClose
// closes the main window itself, which brings up the question in closeEvent.
void TfrmMain::OwnToolClick(const TToolBinding &ABinding) {
    QToolButton *b = ABinding.Button;
    if (b == btnLeft)
        mdiMain->activatePreviousSubWindow();
    else if (b == btnRight)
        mdiMain->activateNextSubWindow();
    else if (b == btnFiyatGor)
        ShowPriceCheck();
    else if (b == btnRemote)
        OpenSupportForm();
    else if (b == btnFormClose)
        close();
}

// The current window comes first because it stays known while the main window is inactive; the
// active one is only the fallback. The result is the form inside the frame, or null with no child
// open.
QWidget *TfrmMain::CurrentChild() const {
    QMdiSubWindow *sub = mdiMain->currentSubWindow();
    if (!sub)
        sub = mdiMain->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// Brings the toolbar in line with the current child form. It can be called at any time and as
// often as needed, since it rebuilds the bindings from the child's buttons.
void TfrmMain::RefreshToolbar() {
    WatchSubWindows();
    RenameTabs();

    // The Tag 0 buttons all start unbound and disabled, so those without a counterpart in the new
    // child stay off.
    for (TToolBinding &b : fBindings) {
        if (b.Tag != 0)
            continue;
        Unbind(b);
        b.Button->setEnabled(false);
    }
    QWidget *child = CurrentChild();
    for (TToolBinding &b : fBindings) {
        if (b.Tag == 1)
            continue;
        // With no child open, Tag 2 buttons are released and enabled, so that they run the
        // window's own commands.
        if (!child) {
            if (b.Tag == 2) {
                Unbind(b);
                b.Button->setEnabled(true);
            }
            continue;
        }
        // A hidden twin counts as well: the child decides by its enabled state.
        if (auto *twin = child->findChild<QAbstractButton *>(b.Button->objectName()))
            Bind(b, twin);
    }

    const bool anyChild = !mdiMain->subWindowList().isEmpty();
    btnLeft->setEnabled(anyChild);
    btnRight->setEnabled(anyChild);

    // The price check has no right of its own here: it appears exactly when the quick-sale invoice
    // action exists and is visible.
    TKemviraAction *quickSale = ActionList().FindByName(kQuickSaleInvoiceAction);
    const bool priceCheck = quickSale && quickSale->isVisible();
    for (QAction *item : ToolBarMain->actions())
        if (ToolBarMain->widgetForAction(item) == btnFiyatGor)
            item->setVisible(priceCheck);
    sepFiyatGor->setVisible(priceCheck);
    btnFiyatGor->setEnabled(priceCheck);
}

void TfrmMain::RenameTabs() {
    if (!sFormBar)
        return;
    const QList<QMdiSubWindow *> subs = mdiMain->subWindowList(QMdiArea::CreationOrder);
    // The area keeps one tab per child window in the order they came.
    if (sFormBar->count() != subs.size())
        return;
    // Tab i belongs to child i, which holds only for the creation order requested above and equal
    // counts. The form's own title is preferred to that of its frame, and unchanged texts are not
    // set again.
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow *sub = subs.at(i);
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        const QString caption = FormTabCaption(title);
        if (sFormBar->tabText(i) != caption)
            sFormBar->setTabText(i, caption);
    }
}

void TfrmMain::WatchSubWindows() {
    // Pointers of destroyed windows have turned null and are dropped first. The check for known
    // windows keeps destroyed from being connected more than once per window.
    fWatched.removeAll(QPointer<QMdiSubWindow>());
    for (QMdiSubWindow *sub : mdiMain->subWindowList()) {
        if (fWatched.contains(sub))
            continue;
        fWatched << sub;
        sub->installEventFilter(this);
        connect(sub, &QObject::destroyed, this, [this] { ScheduleRefresh(); });
    }
}

// Gathers several events into one refresh: opening a form can bring a new child and a title change
// together, yet only the first queues a call. The delay also lets the child finish being set up
// before its buttons are searched. The flag is cleared before the refresh, so changes during it
// queue another.
void TfrmMain::ScheduleRefresh() {
    if (fRefreshQueued)
        return;
    fRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        fRefreshQueued = false;
        RefreshToolbar();
    });
}

// Lets a key do what the button would do, with the same enabled state as the only gate.
void TfrmMain::PressIfEnabled(QToolButton *AButton) {
    if (AButton && AButton->isEnabled())
        AButton->click();
}

// ---------------------------------------------------------------- actions and commands

void TfrmMain::ExecuteAction(TKemviraAction *AAction) {
    if (!AAction)
        return;
    QCoreApplication::processEvents();
    // The action may be destroyed during the delay; the guarded pointer is then null and nothing
    // is run. With the window as the timer's context, the call is dropped if the window goes
    // first.
    QPointer<TKemviraAction> action(AAction);
    QTimer::singleShot(fActionDelayMs, this, [action] {
        QCoreApplication::processEvents();
        if (!action)
            return;
        // Nothing may leave the event loop: a form that cannot be built says why.
        try {
            action->trigger();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        } catch (const std::exception &e) {
            Prompt().ErrorBox(QString::fromUtf8(e.what()));
        }
    });
}

void TfrmMain::ReconnectDatabases() {
    if (dmdPrj)
        dmdPrj->Reconnect();
}

// The right is checked before anything opens. If the form is already open, its btnRapor is clicked
// to reload it instead of opening a second one.
void TfrmMain::MessageAlertClick() {
    try {
        if (!CanBrowseForm(kMessagesForm)) {
            ShowMessageForm(kNoMessagesRight, mtWarning);
            return;
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    if (FormRegistry().IsOpen(kMessagesForm, true)) {
        if (QWidget *form = FormRegistry().Instance(kMessagesForm))
            if (auto *report = form->findChild<QAbstractButton *>(QStringLiteral("btnRapor")))
                report->click();
        return;
    }
    FormRegistry().OpenForm(kMessagesForm);
}

// Returns as soon as the form is shown and does not wait for it to close; it is only the input to
// other windows that is blocked. A form that could not be created is passed over silently.
void TfrmMain::OpenModalForm(const QString &AFormName) {
    QWidget *form = FormRegistry().CreateForm(AFormName, TFormWindow::Plain);
    if (!form)
        return;
    // Modality takes effect at showing.
    form->hide();
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
}

void TfrmMain::OpenSupportForm() {
    FormRegistry().OpenForm(kSupportForm);
}

void TfrmMain::ShowPriceCheck() {
    OpenModalForm(kPriceCheckForm);
}

// An unknown style name gives a null pointer, and the present look is kept. The application takes
// ownership of the new style.
void TfrmMain::SkinChosen(const QString &AStyle) {
    if (QStyle *style = QStyleFactory::create(AStyle))
        QApplication::setStyle(style);
}

QString TfrmMain::StatusPanelText(int AIndex) const {
    return AIndex >= 0 && AIndex < fPanels.size() ? fPanels.at(AIndex)->text() : QString();
}

// ---------------------------------------------------------------- regional settings

bool TfrmMain::CheckRegionalSeparators() {
    if (DecimalSeparator() != ThousandSeparator())
        return false;
    ShowMessageForm(kSeparatorWarning, mtWarning);
    TerminateProgram();
    return true;
}

void TfrmMain::TerminateProgram() {
    // Set before the exit, so that closeEvent does not ask whether to leave.
    fTerminating = true;
    QCoreApplication::exit(1);
}

// ---------------------------------------------------------------- menu search

void TfrmMain::MenuSearch() {
    grdSearch->clear();
    const QString text = edtSearch->text();
    if (text.isEmpty()) {
        grdSearch->hide();
        return;
    }
    struct TRow {
        QString Caption;
        QString Name;
    };
    std::vector<TRow> rows;
    for (TKemviraAction *action : ActionList().Actions()) {
        const QString caption = ShownCaption(action);
        // Only what opens, as in the menu: a form not built or not allowed is
        // no answer to a search.
        if (action->isVisible() && action->isEnabled() && CaptionMatchesSearch(caption, text))
            rows.push_back({caption, action->objectName()});
    }
    // The collator sorts by the rules of the user's language instead of by character codes. Rows
    // that compare equal keep the catalogue's order.
    QCollator collator{QLocale()};
    std::stable_sort(rows.begin(), rows.end(), [&collator](const TRow &a, const TRow &b) {
        return collator.compare(a.Caption, b.Caption) < 0;
    });
    for (const TRow &row : rows) {
        auto *item = new QTreeWidgetItem(grdSearch, QStringList{row.Caption});
        item->setData(0, Qt::UserRole, row.Name);
    }
    PlaceSearchGrid();
}

// The list hangs below the box and is at least 360 wide. In a window 1000 wide with the box at 800
// it would end at 1160, so it moves left to 640; it does not go below 0.
void TfrmMain::PlaceSearchGrid() {
    const int width = std::max(edtSearch->width(), 360);
    const int height = 280;
    QPoint at = edtSearch->mapTo(this, QPoint(0, edtSearch->height()));
    if (at.x() + width > this->width())
        at.setX(std::max(0, this->width() - width));
    grdSearch->setGeometry(at.x(), at.y(), width, height);
    grdSearch->raise();
    grdSearch->show();
}

void TfrmMain::HideSearchGrid() {
    grdSearch->hide();
}

// The name is read from the item before the box is cleared, because clearing runs MenuSearch,
// which deletes the rows. An index outside the list does nothing, and ExecuteAction accepts the
// null of an unknown name.
void TfrmMain::RunSearchRow(int ARow) {
    QTreeWidgetItem *item = ARow >= 0 ? grdSearch->topLevelItem(ARow) : nullptr;
    if (!item)
        return;
    TKemviraAction *action = ActionList().FindByName(item->data(0, Qt::UserRole).toString());
    ExecuteAction(action);
    HideSearchGrid();
    edtSearch->clear();
    RefreshToolbar();
    if (sFormBar)
        sFormBar->update();
}

// True means the key is used up. That matters for Escape, which would otherwise go on to
// keyPressEvent and start closing the window.
bool TfrmMain::SearchEditKey(QKeyEvent *AKey) {
    switch (AKey->key()) {
    case Qt::Key_Escape:
        HideSearchGrid();
        edtSearch->clear();
        return true;
    case Qt::Key_Down:
        if (grdSearch->isVisible() && grdSearch->topLevelItemCount() > 0) {
            grdSearch->setCurrentItem(grdSearch->topLevelItem(0));
            grdSearch->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TfrmMain::SearchGridKey(QKeyEvent *AKey) {
    switch (AKey->key()) {
    case Qt::Key_Return:
    // Used up even without a current row, so that Enter in the list does not reach the window's
    // own handling.
    case Qt::Key_Enter: {
        const QModelIndex current = grdSearch->currentIndex();
        if (current.isValid())
            RunSearchRow(current.row());
        return true;
    }
    case Qt::Key_Up: {
        const QModelIndex current = grdSearch->currentIndex();
        // From the first row, or with no row selected, Up leads back to the box with its text
        // selected, ready to be overtyped. On other rows the list moves by itself.
        if (grdSearch->topLevelItemCount() == 0 || !current.isValid() || current.row() == 0) {
            edtSearch->selectAll();
            edtSearch->setFocus();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- events

void TfrmMain::closeEvent(QCloseEvent *event) {
    if (fTerminating || Prompt().Question(QStringLiteral("Uyarı"), kExitQuestion)) {
        event->accept();
        return;
    }
    event->ignore();
}

void TfrmMain::keyPressEvent(QKeyEvent *event) {
    // Only the four real modifiers are kept, so the keypad flag does not disturb the comparison.
    // ctrlOnly is false for Ctrl+Shift, for example.
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlOnly = mods == Qt::ControlModifier;
    QToolButton *press = nullptr;
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        close();
        return;
    case Qt::Key_F1:
        // F1 with Ctrl alone is the log button; with any other combination, or none, it goes to
        // the search box.
        if (ctrlOnly) {
            press = btnLog;
        } else {
            edtSearch->setFocus();
            edtSearch->selectAll();
            event->accept();
            return;
        }
        break;
    case Qt::Key_F2:
        press = btnNew;
        break;
    case Qt::Key_F3:
        press = btnSave;
        break;
    case Qt::Key_F4:
        press = btnDelete;
        break;
    case Qt::Key_F5:
        press = btnCancel;
        break;
    case Qt::Key_F6:
        press = btnFirst;
        break;
    case Qt::Key_F7:
        press = btnPrior;
        break;
    case Qt::Key_F8:
        press = btnNext;
        break;
    case Qt::Key_F9:
        press = btnLast;
        break;
    case Qt::Key_F10:
        press = btnSearch;
        break;
    case Qt::Key_P:
        if (ctrlOnly)
            press = btnPrint;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The child forms move their own focus; here only the window's own controls.
        QWidget *focus = QApplication::focusWidget();
        if (focus && !mdiMain->isAncestorOf(focus) && MoveFocusOnEnter(this, event)) {
            event->accept();
            return;
        }
        break;
    }
    default:
        break;
    }
    // The key counts as handled even when the button is disabled, so it does not travel on to the
    // base class.
    if (press) {
        PressIfEnabled(press);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TfrmMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Checked after the base class has handled the change, since the separators may have become
    // equal while the program runs.
    if (event->type() == QEvent::LocaleChange)
        CheckRegionalSeparators();
}

// One filter serves the twins, toolbar buttons, search controls, viewport and child windows. Apart
// from the search keys, events are only observed and still reach their targets.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
        // The event arrives after the state has changed, so isEnabled() already gives the new
        // value. Objects that are no twin find no binding.
        if (TToolBinding *b = BindingOfTwin(watched))
            b->Button->setEnabled(b->Twin->isEnabled());
        break;
    case QEvent::Enter:
        if (auto *button = qobject_cast<QToolButton *>(watched))
            if (TToolBinding *b = Binding(button))
                fPanels.at(5)->setText(button->isEnabled() ? b->Hint : QString());
        break;
    case QEvent::Leave:
        if (auto *button = qobject_cast<QToolButton *>(watched))
            if (Binding(button))
                fPanels.at(5)->clear();
        break;
    case QEvent::KeyPress:
        if (watched == edtSearch && SearchEditKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (watched == grdSearch && SearchGridKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::Resize:
        if (watched == mdiMain->viewport())
            ApplyBackground();
        break;
    case QEvent::ChildAdded:
        // Delayed rather than done at once, because the event comes while the new child window is
        // still being added to the area.
        if (watched == mdiMain->viewport())
            ScheduleRefresh();
        break;
    case QEvent::WindowTitleChange:
        if (qobject_cast<QMdiSubWindow *>(watched))
            ScheduleRefresh();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
