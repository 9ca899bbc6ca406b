/*
 * Gives a document entry form its frame and its common behaviour: tabs, line grid, hidden toolbar,
 * context menu, keys, navigation, copy as new and document lock. The hidden ID field is the hub:
 * navigation finds an ID and writes it there, the text change loads the document, and a 100 ms
 * timer then reads the state mark and lock for that ID. IsModified guards the way out of a
 * document, so new, navigation and close ask before changes are dropped. A progress bar value
 * above 0 means that a job is running, and keys and navigation are refused meanwhile. The first
 * show starts an empty document, so FormCreate has to set up bindings, rights and caption before
 * it.
 */
#include "core/forms/GridTanim.h"
#include "core/business/ServiceRoutines.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormHelpers.h"
#include "core/hooks/Hooks.h"
#include "core/record/LogWindow.h"
#include "core/record/OtomatikKod.h"
#include "core/record/Pictures.h"
#include "core/record/RecordInfo.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Construction, navigation, the lines, the keys, the state mark and the
// document lock of the document forms. The save and delete checks are in
// GridTanimSave.cpp, printing and mailing in GridTanimPrint.cpp.

namespace {
const QString kDesignCaption = QStringLiteral("Grid Tanım Ekranı");
const QString kRecordCountOpen = QStringLiteral(" [ Kayıt Sayısı : ");
const QString kRecordCountClose = QStringLiteral(" ]");
const QString kNoSavedDocument =
    QStringLiteral("Lütfen Kayıtlı Bir Belge Çağırınız Yada Belgeyi Kaydediniz.!");
const QString kNoLedgerRight = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");
const QString kLockCaption = QStringLiteral("Belgeyi Kilitle");
const QString kUnlockCaption = QStringLiteral("Belge Kilidini Kaldır");
const QString kNoUnlockRight = QStringLiteral("Evrak Kilidini Kaldırma Yetkiniz Yok.!");
const QString kNoLockRight = QStringLiteral("Evrak Kilitleme Yetkiniz Yok.!");
const QString kUnlockQuestion = QStringLiteral("Evrak Kilidini Kaldırmak İstiyor musunuz?");
const QString kLockQuestion = QStringLiteral("Evrağı Kilitlemek İstiyor musunuz?");
// Blank entry lines of an empty document. Row 0 of the grid is the header, so the row count is
// always set to one more: 10 lines need 11 rows.
constexpr int kEmptyLines = 10;
// Hidden column with the stored ID of a line; an empty cell stands for a line that has not been
// saved yet.
constexpr int kIdCol = 2;

// The transparent fill must come first, because a new QPixmap starts with undefined pixels. The 14
// pixel circle at 1,1 leaves a pixel on each side of the 16 pixel square for the smoothed outline.
QPixmap MarkPixmap(const QColor &AColor) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(AColor);
    painter.setPen(AColor.darker());
    painter.drawEllipse(1, 1, 14, 14);
    return pixmap;
}

// The mark belongs to AParent and starts hidden; DataColorControl decides which of the three is
// shown.
QLabel *MakeMark(QWidget *AParent, const char *AName, const QColor &AColor) {
    auto *mark = new QLabel(AParent);
    mark->setObjectName(QLatin1String(AName));
    mark->setPixmap(MarkPixmap(AColor));
    mark->setFixedSize(16, 16);
    mark->setVisible(false);
    return mark;
}

// Turns the toolbar off for a move and on again however the move ends.
class TToolBarOff {
public:
    // The panel must outlive this object. The end switches the panel on without looking at its
    // earlier state, so two of these must not be nested on one panel.
    explicit TToolBarOff(QWidget *APanel) : fPanel(APanel) { fPanel->setEnabled(false); }
    ~TToolBarOff() { fPanel->setEnabled(true); }

private:
    QWidget *fPanel;
};
} // namespace

using FormBase::IdOfText;

// ---------------------------------------------------------------------------
// Construction

TfrmGridTanim::TfrmGridTanim(QWidget *parent, TConnection *AConn)
    : QWidget(parent), fConn(FormBase::FormConnection(this, AConn)) {
    // An accepted close also deletes the form, so a pointer kept elsewhere is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kDesignCaption);
    // The order matters: the menu attaches to grdMain and the connections use the buttons and the
    // grid, all of which are created here.
    BuildComponents();
    BuildGridMenu();
    ConnectButtons();
    // The form sees its keys before the focused control does.
    qApp->installEventFilter(this);
}

TfrmGridTanim::~TfrmGridTanim() {
    // The grid outlives the lines it reads (its widget goes with the base).
    grdMain->SetLineSource(nullptr);
    // The base class deletes the grid after this destructor has run; a signal sent by the model in
    // between must not reach members that are already gone.
    grdMain->model()->disconnect(this);
    // Released last, once the grid no longer reads its cells from it.
    fLineCells.reset();
}

void TfrmGridTanim::BuildComponents() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    pgMain = new QTabWidget(this);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    tbsGenel = new QWidget(pgMain);
    tbsGenel->setObjectName(QStringLiteral("tbsGenel"));
    pgMain->addTab(tbsGenel, QStringLiteral("Genel"));
    auto *genel = new QVBoxLayout(tbsGenel);

    pnlTop = new QWidget(tbsGenel);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // The marks are in no layout, so nothing positions them but PlaceStateMarks, which the resize
    // filter on pnlTop calls.
    imgDataBlue = MakeMark(pnlTop, "imgDataBlue", QColor(0, 90, 200));
    imgDataGreen = MakeMark(pnlTop, "imgDataGreen", QColor(0, 160, 60));
    imgDataYellow = MakeMark(pnlTop, "imgDataYellow", QColor(230, 190, 0));
    pnlTop->installEventFilter(this); // keeps the marks at the top right

    pgGrid = new QTabWidget(tbsGenel);
    pgGrid->setObjectName(QStringLiteral("pgGrid"));
    tbsGrdGenel = new QWidget(pgGrid);
    tbsGrdGenel->setObjectName(QStringLiteral("tbsGrdGenel"));
    pgGrid->addTab(tbsGrdGenel, QStringLiteral("Genel"));
    auto *grdLayout = new QVBoxLayout(tbsGrdGenel);
    grdLayout->setContentsMargins(0, 0, 0, 0);
    pnlClient = new QWidget(tbsGrdGenel);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto *clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    grdMain = new TDocumentGrid(pnlClient);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    // Columns 2 and 3 carry the line ID and the delete flag. They have width 0 instead of being
    // left out, since SaveAs and the row filter work on them by number.
    grdMain->SetColCount(4);
    grdMain->SetRowCount(kEmptyLines + 1);
    grdMain->SetCells(0, 0, QStringLiteral("No"));
    grdMain->SetCells(1, 0, QStringLiteral("Kod"));
    grdMain->SetCells(2, 0, QStringLiteral("ID"));
    grdMain->SetCells(3, 0, QStringLiteral("IsDelete"));
    grdMain->SetColumnEditor(1, TGridEditor::Text);
    grdMain->SetColumnReadOnly(2, true);
    grdMain->SetColumnReadOnly(3, true);
    grdMain->SetColWidth(2, 0);
    grdMain->SetColWidth(3, 0);
    clientLayout->addWidget(grdMain);
    grdLayout->addWidget(pnlClient);

    pBar = new QProgressBar(tbsGenel);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setValue(0);
    pBar->setTextVisible(false);
    // Shown while a job moves it.
    pBar->setVisible(false);
    // JobRunning reads the same value, so a job has to set the bar back to 0 at its end; until
    // then the form keeps refusing keys and navigation.
    connect(pBar, &QProgressBar::valueChanged, pBar,
            [this](int AValue) { pBar->setVisible(AValue > 0); });
    pnlBottom = new QWidget(tbsGenel);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));

    genel->addWidget(pnlTop);
    genel->addWidget(pgGrid, 1);
    genel->addWidget(pBar);
    genel->addWidget(pnlBottom);
    layout->addWidget(pgMain);

    // Holds the ID of the document on screen and is empty for a new one. It is never shown, but
    // changing its text is what loads a document.
    edtID = new QLineEdit(this);
    edtID->setObjectName(QStringLiteral("edtID"));
    edtID->setVisible(false);
    // Tag 0 is the normal state. With 1 a change of the text loads nothing, and with any value but
    // 0 the lock is not read either.
    edtID->setProperty("Tag", 0);

    // The main window's toolbar copies these buttons and presses them; the
    // panel itself never shows.
    pnlToolBar = new QWidget(this);
    pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
    auto *buttons = new QHBoxLayout(pnlToolBar);
    auto make = [&](const char *name) {
        QPushButton *b = FormBase::AddToolButton(pnlToolBar, buttons, name);
        b->setProperty("Tag", 0);
        return b;
    };
    btnNew = make("btnNew");
    btnSave = make("btnSave");
    btnDelete = make("btnDelete");
    btnCancel = make("btnCancel");
    btnSearch = make("btnSearch");
    btnFirst = make("btnFirst");
    btnPrior = make("btnPrior");
    btnNext = make("btnNext");
    btnLast = make("btnLast");
    btnPrint = make("btnPrint");
    btnLog = make("btnLog");
    btnMail = make("btnMail");
    btnRecordInfo = make("btnRecordInfo");
    btnFormClose = make("btnFormClose");
    btnRemote = make("btnRemote");
    btnRemote->setVisible(false);
    pnlToolBar->setVisible(false);
    layout->addWidget(pnlToolBar);

    // The lock gets a procedure object of its own, because the timer may read it while spBrowse or
    // spDo still holds an open result.
    spBrowse = std::make_unique<TStoredProc>(fConn);
    spDo = std::make_unique<TStoredProc>(fConn);
    spLock = std::make_unique<TStoredProc>(fConn);
    QryRecordStatus = std::make_unique<TQuery>(fConn);

    PopPrint = new QMenu(this);
    PopPrint->setObjectName(QStringLiteral("PopPrint"));
    popMail = new QMenu(this);
    popMail->setObjectName(QStringLiteral("popMail"));

    // Polls the ID field instead of following its changes, so the lock and mark are read outside
    // the load itself, at most about 100 ms after it.
    tmrID = new QTimer(this);
    tmrID->setObjectName(QStringLiteral("tmrID"));
    tmrID->setInterval(100);
    connect(tmrID, &QTimer::timeout, this, &TfrmGridTanim::tmrIDTimer);
    tmrID->start();

    // Meant to fire once: its handler stops it at the first tick.
    tmrMaximized = new QTimer(this);
    tmrMaximized->setObjectName(QStringLiteral("tmrMaximized"));
    tmrMaximized->setInterval(1000);
    connect(tmrMaximized, &QTimer::timeout, this, &TfrmGridTanim::tmrMaximizedTimer);
    tmrMaximized->start();
}

void TfrmGridTanim::BuildGridMenu() {
    popGrid = new QMenu(this);
    popGrid->setObjectName(QStringLiteral("popGrid"));
    mnuIslemler = popGrid->addMenu(QStringLiteral("İşlemler"));
    mnuIslemler->setObjectName(QStringLiteral("mnuIslemler"));
    // Creates an entry of the submenu and also registers it on the form. The shortcut context
    // counts from the widgets an action was added to, so without the second step the key would be
    // tied to the menu alone.
    auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey) {
        QAction *action = mnuIslemler->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(AKey);
        // The keys work anywhere on the form, not only while the menu shows.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    mnuSatirEkle =
        item("mnuSatirEkle", QStringLiteral("Satır Ekle"), QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuSatirSil =
        item("mnuSatirSil", QStringLiteral("Satır Sil"), QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuKriterliSatirSil = item("mnuKriterliSatirSil", QStringLiteral("Kriterli Satır Sil"),
                               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    // While hidden, the item takes no key either, so Ctrl+Alt+D does nothing until the item is
    // made visible.
    mnuKriterliSatirSil->setVisible(false);
    mnuDisariAt = item("mnuDisariAt", QStringLiteral("Dışarı At"),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    mnuIceriAl = item("mnuIceriAl", QStringLiteral("İçeri Al"),
                      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    mnuExceleGonder = item("mnuExceleGonder", QStringLiteral("Excele Gönder"),
                           QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X));
    mnuResimGoster = item("mnuResimGoster", QStringLiteral("Resim Göster / Yükle"),
                          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Q));
    mnuLocked = item("mnuLocked", kLockCaption, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    mnuIslemler->addSeparator();
    mnuSutunGosterGizle = item("mnuSutunGosterGizle", QStringLiteral("Sütun Göster / Gizle"), {});
    mnuIslemler->addSeparator();
    mnuBelgeyiFarklKaydet1 = mnuIslemler->addAction(QStringLiteral("Belgeyi Farklı Kaydet"));
    mnuBelgeyiFarklKaydet1->setObjectName(QStringLiteral("mnuBelgeyiFarklKaydet1"));
    // Ctrl+F2 itself is handled with the form's other keys; the menu only shows it.
    mnuBelgeyiFarklKaydet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    // The narrow context together with leaving out addAction on the form keeps this shortcut from
    // competing with FormKeyDown for Ctrl+F2.
    mnuBelgeyiFarklKaydet1->setShortcutContext(Qt::WidgetShortcut);
    N4 = popGrid->addSeparator();
    N4->setVisible(false);
    MuhasebeFiineGit1 = popGrid->addAction(QStringLiteral("Muhasebe Fişine Git"));
    MuhasebeFiineGit1->setObjectName(QStringLiteral("MuhasebeFiineGit1"));
    MuhasebeFiineGit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    MuhasebeFiineGit1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    MuhasebeFiineGit1->setVisible(false);
    addAction(MuhasebeFiineGit1);

    // The inner lambda keeps its own copy of AWork, since the function object passed in is gone by
    // the time the item is triggered.
    auto guard = [this](QAction *AAction, const std::function<void()> &AWork) {
        connect(AAction, &QAction::triggered, this, [this, AWork] { Guarded(AWork); });
    };
    guard(mnuSatirEkle, [this] { SatirEkleClick(); });
    guard(mnuSatirSil, [this] { SatirSilClick(); });
    guard(mnuResimGoster, [this] { ResimGosterClick(); });
    guard(mnuLocked, [this] { mnuLockedClick(); });
    guard(mnuBelgeyiFarklKaydet1, [this] {
        // The same condition as for Ctrl+F2 in FormKeyDown: whoever may not start a new document
        // may not make a copy either.
        if (btnNew->isEnabled())
            SaveAs();
    });
    guard(MuhasebeFiineGit1, [this] {
        // The menu item acts only while a derived form shows it.
        if (MuhasebeFiineGit1->isVisible())
            MuhasebeFiineGit1Click();
    });
    GridToolsConnect();
    connect(popGrid, &QMenu::aboutToShow, this, &TfrmGridTanim::popGridPopup);
    // A hidden item takes no key; Ctrl+Alt+L must work with the menu closed,
    // and the item's own checks refuse a document that cannot be locked.
    connect(popGrid, &QMenu::aboutToHide, this, [this] { mnuLocked->setVisible(true); });
    // The grid reports the click in viewport coordinates, so the position is mapped from the
    // viewport and not from the grid widget, which would shift the menu by the frame.
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popGrid->popup(grdMain->viewport()->mapToGlobal(pos)); });
}

void TfrmGridTanim::ConnectButtons() {
    // Calls through a member pointer still reach an override when the handler is virtual, so a
    // derived form needs no connection of its own.
    auto bind = [this](QPushButton *b, void (TfrmGridTanim::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    bind(btnNew, &TfrmGridTanim::btnNewClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
    bind(btnDelete, &TfrmGridTanim::btnDeleteClick);
    bind(btnCancel, &TfrmGridTanim::btnCancelClick);
    bind(btnSearch, &TfrmGridTanim::btnSearchClick);
    bind(btnFirst, &TfrmGridTanim::btnFirstClick);
    bind(btnPrior, &TfrmGridTanim::btnPriorClick);
    bind(btnNext, &TfrmGridTanim::btnNextClick);
    bind(btnLast, &TfrmGridTanim::btnLastClick);
    bind(btnPrint, &TfrmGridTanim::btnPrintClick);
    bind(btnMail, &TfrmGridTanim::btnMailClick);
    bind(btnLog, &TfrmGridTanim::btnLogClick);
    bind(btnRecordInfo, &TfrmGridTanim::btnRecordInfoClick);
    bind(btnRemote, &TfrmGridTanim::btnRemoteClick);
    bind(btnFormClose, &TfrmGridTanim::btnFormCloseClick);
    connect(edtID, &QLineEdit::textChanged, this, [this] { Guarded([this] { edtIDChange(); }); });
    // A text that is no value of its line's column never reaches the form.
    grdMain->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
        return AcceptsLineText(ACol, ARow, AValue) && grdMainCellValidate(ACol, ARow, AValue);
    };
    grdMain->OnCellChanging = [this](int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
        return grdMainCellChanging(AOldCol, AOldRow, ANewCol, ANewRow);
    };
    // Row 0 is the header; leaving it out keeps iActiveRow on a real line.
    connect(grdMain, &TDocumentGrid::RowChanged, this, [this](int ARow) {
        if (ARow > 0)
            iActiveRow = ARow;
    });
}

void TfrmGridTanim::Guarded(const std::function<void()> &AWork) {
    FormBase::RunGuarded(AWork);
}

int TfrmGridTanim::UserID() const {
    return FormBase::CurrentUserID();
}

// The progress bar is the only sign of a job, so one that has not yet moved the bar above 0 does
// not count as running.
bool TfrmGridTanim::JobRunning() const {
    return pBar->value() > 0;
}

// ---------------------------------------------------------------------------
// Creation, activation, closing

void TfrmGridTanim::FormCreate() {
    // fTableName is stored without its prefix and must be set before this call. A table the schema
    // does not declare leaves the bindings without a declaration.
    if (const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_") + fTableName))
        fBindings.ApplyDeclaration(*table);
    // An empty last ID makes the next timer tick treat whatever document is shown as not yet read.
    fFormLastID.clear();
    SetIsLocked(false);
    grdMain->ResetSortDirection();
    fFormVersion = 0;
    pgGrid->setCurrentIndex(0);

    IsDeleteOk = false;
    IsModified = false;
    IsF3Save = false;
    fIsFirstRun = true;
    fFormID = -1;
    fOncekiKod.clear();
    if (fKodComp)
        btnLog->setEnabled(true);
    iActiveRow = 1;
    // The form stays minimised until tmrMaximizedTimer brings it up, about a second after
    // construction.
    setWindowState(windowState() | Qt::WindowMinimized);
    // The caption is kept as it stands now, because Navigation builds every title from it. A form
    // must therefore have set its own title before this line.
    fDefaultCaption = windowTitle();
    pgMain->setCurrentIndex(0);

    ApplyCatalogueRights();

    // Column 3 is the delete flag: a line the user deletes stays in the grid, out of sight, so
    // that the save can still find it.
    grdMain->SetFilterColumn(3);
    grdMain->SetFilterActive(true);
    grdMain->SetBoldMaroonHeader();
    GridToolsCreate();
}

void TfrmGridTanim::ApplyCatalogueRights() {
    FormBase::ApplyCatalogueRights(this, *fConn, UserID(), FormBase::TCatalogueMatch::FirstAction,
                                   fFormID, fCanUpdate);
}

// Only the first activation starts an empty document and applies the stored column widths; later
// ones leave the document on screen alone.
void TfrmGridTanim::FormActivate() {
    if (!fIsFirstRun)
        return;
    btnNewClick();
    fIsFirstRun = false;
    GridToolsApplyWidths();
}

void TfrmGridTanim::showEvent(QShowEvent *AEvent) {
    QWidget::showEvent(AEvent);
    FormBase::RunOnFirstShow(this, fShownOnce, [this] { FormActivate(); });
}

void TfrmGridTanim::tmrMaximizedTimer() {
    // Stopped before the work, which makes the repeating timer a single shot.
    tmrMaximized->stop();
    MaximizeFormWindow(this);
}

void TfrmGridTanim::FormClose() {
    GridToolsStoreWidths();
    PopPrint->clear();
    popMail->clear();
    fPrintEntries.clear();
    spBrowse->Close();
    spDo->Close();
}

void TfrmGridTanim::closeEvent(QCloseEvent *AEvent) {
    // A document with unsaved changes asks as navigation does; "Hayır" keeps it.
    if (!ConfirmDiscard()) {
        AEvent->ignore();
        return;
    }
    // Reached only once the user has agreed to lose the changes, because this closes the open
    // results and empties the print and mail menus.
    Guarded([this] { FormClose(); });
    AEvent->accept();
}

void TfrmGridTanim::CloseForm() {
    FormBase::CloseFormWindow(this);
}

// ---------------------------------------------------------------------------
// Navigation

std::pair<qint64, qint64> TfrmGridTanim::FindRecord(TNavigationType ANavigationType,
                                                    const QString &ATable, qint64 ACurrentID,
                                                    const TFilter &AFilter, bool AWithCurrent) {
    // The pair is the ID found and the record count; callers take an ID above 0 as a hit. The
    // search runs on spDo, so a result still open there does not survive it.
    return FormBase::FindRecord(*spDo, ANavigationType, ATable, ACurrentID, AFilter, AWithCurrent);
}

// True means that the caller may go on. The flag itself is left alone, so a caller that stays open
// clears IsModified next, or the following step would ask again.
bool TfrmGridTanim::ConfirmDiscard() {
    if (!IsModified)
        return true;
    return Prompt().Question(QStringLiteral("Uyarı"), FormBase::DiscardQuestion());
}

// Moves to another document in a fixed order: ask, lock the toolbar, find the ID, update the
// title, then load through edtID or empty the form when nothing was found.
void TfrmGridTanim::Navigation(TNavigationType ANavigationType) {
    if (fTableName.isEmpty() || JobRunning())
        return;
    if (!ConfirmDiscard())
        return;
    TToolBarOff off(pnlToolBar);
    IsModified = false;
    const auto [id, count] = FindRecord(ANavigationType, QStringLiteral("TBL_") + fTableName,
                                        IdOfText(edtID->text()), fWhereCondition, true);
    // Starts from the stored caption and not from the current title, or the counts would pile up.
    // With the base caption and 12 records the title reads "Grid Tanım Ekranı [ Kayıt Sayısı : 12
    // ]".
    setWindowTitle(fDefaultCaption + kRecordCountOpen + QString::number(count) + kRecordCountClose);
    // Both results are closed before the ID changes, since that change starts the next load at
    // once.
    spDo->Close();
    spBrowse->Close();
    if (id > 0) {
        // Emptied first, so that the document is loaded again even when it is
        // the one already shown.
        edtID->clear();
        // Emptying the field fires edtIDChange as well, but that returns on the empty text, so the
        // document is loaded once.
        edtID->setText(QString::number(id));
    } else {
        Clear();
    }
}

// Variant for a caller with its own table and browse procedure: it leaves edtID and the title
// alone and opens ABrowseSp itself. Returns -1 when the user keeps the changes, 0 when no record
// was found, else the ID. A running job is not checked here.
qint64 TfrmGridTanim::Navigation(TNavigationType ANavigationType, const QString &ATableName,
                                 const QString &ACurrentID, TStoredProc &ABrowseSp) {
    if (!ConfirmDiscard())
        return -1;
    TToolBarOff off(pnlToolBar);
    IsModified = false;
    const qint64 id =
        FindRecord(ANavigationType, ATableName, IdOfText(ACurrentID), TFilter(), false).first;
    ABrowseSp.Close();
    // The parameter list is renewed before @ID is set, so the value goes into the list the
    // procedure is opened with.
    ABrowseSp.Parameters.Refresh();
    if (id > 0)
        ABrowseSp.ParamByName(QStringLiteral("@ID")) = id;
    ABrowseSp.Open();
    // The procedure is opened even without a record, so the caller always gets an open result
    // along with the emptied form.
    if (id == 0)
        Clear();
    return id;
}

// Reloads through the normal navigation path, so it asks about unsaved changes too and empties the
// form when the search returns no ID.
void TfrmGridTanim::RefresfScreen() {
    Navigation(ntCurrent);
}

void TfrmGridTanim::edtIDChange() {
    // Forgotten on every change of the ID, also when Tag or an empty text stops the load below.
    fOncekiKod.clear();
    // Tag 1 lets code write an ID into the field, for instance one just assigned, without a load
    // overwriting what the form shows.
    if (edtID->text().isEmpty() || edtID->property("Tag").toInt() == 1)
        return;
    LoadDocument(edtID->text());
}

// ---------------------------------------------------------------------------
// The empty document and copy as new

void TfrmGridTanim::ResetGridLines() {
    // Lines live in one of two places: with fLineCells the grid only displays those of fDocument,
    // without it the grid cells themselves are the data and are emptied here.
    if (fLineCells) {
        ShowLines(); // the document's lines, none after a clearing
        return;
    }
    grdMain->BeginUpdate();
    // The filter is off while rows are removed, so the clearing covers the hidden deleted lines as
    // well as the shown ones.
    grdMain->SetFilterActive(false);
    grdMain->ClearRows(1);
    grdMain->SetRowCount(kEmptyLines + 1);
    grdMain->SetFilterActive(true);
    grdMain->EndUpdate();
    grdMain->Renumber();
}

// Brings the form to the state of a new document without asking; callers settle unsaved changes
// with ConfirmDiscard first. It does not touch IsModified.
void TfrmGridTanim::Clear() {
    DataColorControl(0);
    SetIsLocked(false);
    LockedUser.clear();
    LockedDate.clear();
    // The lock is read again when a document is loaded after this, the same
    // one included.
    fFormLastID.clear();
    pgMain->setCurrentIndex(0);
    // This fires edtIDChange, which loads nothing for an empty text.
    edtID->clear();
    fOncekiKod.clear();
    // Values are removed first and defaults set after, so a field without a default does not keep
    // the value of the previous document.
    fBindings.Clear();
    fBindings.ApplyDefaults();
    // Has to come before ResetGridLines, which shows whatever lines the document still holds.
    if (fDocument)
        fDocument->Clear();
    DropFirstValue();
    ResetGridLines();
    iActiveRow = 1;
    grdMain->SelectCell(1, 1);
}

// Turns the document on screen into an unsaved copy: deleted lines go, the rest lose their IDs,
// and the first values are dropped. The header fields stay as they are.
void TfrmGridTanim::SaveAs() {
    if (fLineCells) {
        // A saved line the user deleted is no line of the copy, and the
        // others lose their IDs.
        fDocument->CopyAsNew();
        ShowLines();
    } else {
        grdMain->BeginUpdate();
        grdMain->SetFilterActive(false);
        // A saved line the user deleted is no line of the copy; with its ID
        // gone the save could not tell it from a new line.
        for (int row = grdMain->RowCount() - 1; row >= 1; --row)
            if (grdMain->Cells(3, row) == QLatin1String("1"))
                grdMain->RemoveRows(row, 1);
        // Without an ID the save takes each remaining line as new, instead of changing the lines
        // of the original document.
        for (int row = 1; row < grdMain->RowCount(); ++row)
            grdMain->SetCells(kIdCol, row, QString());
        grdMain->SetFilterActive(true);
        grdMain->EndUpdate();
        // A count of 1 means that only the header is left, when every line had been deleted; blank
        // lines are put back so the user can type.
        if (grdMain->RowCount() <= 1)
            grdMain->SetRowCount(kEmptyLines + 1);
        grdMain->Renumber();
    }
    DropFirstValue();
    // Only an empty ID field shows that the form now holds a new document. While an ID is still
    // there, its lock and mark remain valid.
    if (edtID->text().isEmpty()) {
        // The copy is a new document: the lock of the one it came from is not its own.
        SetIsLocked(false);
        LockedUser.clear();
        LockedDate.clear();
        fFormLastID.clear();
        DataColorControl(0);
    }
}

// Saving by Ctrl+F3. It differs from the plain button only in IsF3Save, which is true for as long
// as the click handler runs.
void TfrmGridTanim::Save() {
    IsF3Save = true;
    struct TReset {
        // A reference to the member, so the destructor resets the real flag on every way out, an
        // exception included.
        bool &Flag;
        ~TReset() { Flag = false; }
    } reset{IsF3Save};
    // click() runs the connected handler before it returns, so the flag is still set during the
    // save. On a disabled button it does nothing.
    btnSave->click();
}

void TfrmGridTanim::CalculateTotal() {}

// Replaces any values kept earlier; Clear and SaveAs drop them, so they do not pass to the next
// document.
void TfrmGridTanim::SetFirstValue(const QString &ABelgeTarihi) {
    fFirstValue = std::make_unique<TFirstValue>(ABelgeTarihi);
}

void TfrmGridTanim::DropFirstValue() {
    fFirstValue.reset();
}

// ---------------------------------------------------------------------------
// Buttons

void TfrmGridTanim::btnNewClick() {
    if (JobRunning())
        return;
    if (!ConfirmDiscard())
        return;
    IsModified = false;
    Clear();
    // Clear has already applied the plain defaults. This second pass with true belongs to the New
    // button alone, so a form emptied by navigation does not get it.
    fBindings.ApplyDefaults(true);
}

void TfrmGridTanim::btnFirstClick() {
    if (!JobRunning())
        Navigation(ntFirst);
}

void TfrmGridTanim::btnPriorClick() {
    if (!JobRunning())
        Navigation(ntPrior);
}

void TfrmGridTanim::btnNextClick() {
    if (!JobRunning())
        Navigation(ntNext);
}

void TfrmGridTanim::btnLastClick() {
    if (!JobRunning())
        Navigation(ntLast);
}

// Cancelling does not reread the current document: it goes to the last one, after the usual
// question about changes.
void TfrmGridTanim::btnCancelClick() {
    if (!JobRunning())
        Navigation(ntLast);
}

void TfrmGridTanim::btnSearchClick() {}

void TfrmGridTanim::btnLogClick() {
    ShowLogWindow(fFormID);
}

void TfrmGridTanim::btnRecordInfoClick() {
    if (!fTableName.isEmpty())
        ShowRecordInfo(fTableName, edtID->text());
}

void TfrmGridTanim::btnRemoteClick() {
    FormRegistry().OpenForm(QStringLiteral("frmDestek"));
}

void TfrmGridTanim::btnFormCloseClick() {
    CloseForm();
}

// Marks the document as changed, which is what makes ConfirmDiscard ask. It runs only after
// AcceptsLineText has passed the text, so a refused entry does not count as a change.
bool TfrmGridTanim::grdMainCellValidate(int, int, QString &) {
    IsModified = true;
    return true;
}

bool TfrmGridTanim::grdMainCellChanging(int, int, int, int) {
    return true;
}

void TfrmGridTanim::ResimGosterClick() {
    // Pictures are filed under the form ID and the document ID, so a document without an ID has
    // nothing to attach them to.
    if (edtID->text().isEmpty()) {
        ShowMessageForm(kNoSavedDocument, mtWarning);
        return;
    }
    ShowBelgeResim(fFormID, int(IdOfText(edtID->text())));
}

// Checks only the right to browse ledger slips; opening one is the work of OpenLedgerSlip. A
// caller goes on only when this returns true.
bool TfrmGridTanim::MuhasebeFiineGit1Click() {
    if (!CanBrowseForm(QStringLiteral("frmMuhasebeFisKayit"))) {
        ShowMessageForm(kNoLedgerRight, mtWarning);
        return false;
    }
    return true;
}

void TfrmGridTanim::OpenLedgerSlip(const QString &AHareketTipID) {
    if (edtID->text().isEmpty())
        return;
    const QString slip = GetLedgerSlipID(*fConn, edtID->text(), AHareketTipID);
    // Does nothing when no slip belongs to the document or when no ledger module has set the hook.
    if (IdOfText(slip) > 0 && Hooks().Ledger.OpenSlip)
        Hooks().Ledger.OpenSlip(slip);
}

// ---------------------------------------------------------------------------
// Keys

bool TfrmGridTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // The resize is only observed: the event goes on to the panel as usual.
    if (AWatched == pnlTop && AEvent->type() == QEvent::Resize)
        PlaceStateMarks();
    // Being installed on the application, this filter is called for events of other windows too,
    // so it should stay cheap. The base class gets only what FilterFormKey has not taken.
    return FormBase::FilterFormKey(this, AWatched, AEvent, &fKeyReceiver,
                                   [this](QKeyEvent *AKey) { return FormKeyDown(AKey); }) ||
           QWidget::eventFilter(AWatched, AEvent);
}

// True means the key is used up, false passes it on to the focused control. During a job every key
// is used up, so none can change the document under it.
bool TfrmGridTanim::FormKeyDown(QKeyEvent *AKey) {
    if (JobRunning())
        return true;
    const Qt::KeyboardModifiers mods = FormBase::KeyModifiers(AKey);
    // Exact comparisons: Ctrl+Shift, for example, is neither ctrl nor plain.
    const bool ctrl = mods == Qt::ControlModifier;
    const bool plain = mods == Qt::NoModifier;
    const auto press = FormBase::PressButton;
    QWidget *focused = KeyReceiver();
    // An open cell editor is a child of the grid, so the focus inside it counts as being in the
    // grid.
    const bool inGrid = focused && (focused == grdMain || grdMain->isAncestorOf(focused));
    switch (AKey->key()) {
    case Qt::Key_Down:
        // Ctrl+Down goes to the first visible line with an empty code. When all lines are filled,
        // the selected cell stays and only the focus moves to the grid.
        if (!ctrl)
            return false;
        for (int row = 1; row < grdMain->RowCount(); ++row)
            if (!grdMain->IsRowHidden(row) && grdMain->Cells(1, row).isEmpty()) {
                grdMain->SelectCell(1, row);
                iActiveRow = row;
                break;
            }
        grdMain->setFocus();
        return true;
    case Qt::Key_Escape:
        return true; // a document form is not closed by Esc
    case Qt::Key_F1:
        if (ctrl)
            return press(btnLog);
        FormBase::FocusMainSearch(this);
        return true;
    case Qt::Key_F2:
        if (!btnNew->isEnabled())
            return true;
        // Every combination other than Ctrl alone acts as plain F2 here, so Shift+F2 also starts a
        // new document.
        if (ctrl)
            SaveAs();
        else
            btnNew->click();
        return true;
    case Qt::Key_F3:
        if (plain)
            return press(btnSave);
        // Save works through a button click, which a disabled button ignores; the test avoids
        // raising IsF3Save for nothing.
        if (ctrl && btnSave->isEnabled())
            Save();
        return true;
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9: {
        if (!plain)
            return true;
        // The order must match the keys F4 to F9, whose Qt codes are consecutive. F6 gives index 2
        // and presses btnFirst.
        QPushButton *const buttons[] = {btnDelete, btnCancel, btnFirst, btnPrior, btnNext, btnLast};
        return press(buttons[AKey->key() - Qt::Key_F4]);
    }
    case Qt::Key_F10:
        // A focused lookup field takes F10 for its own list, even inside the grid. Elsewhere in
        // the grid the key is swallowed, and outside it opens the search.
        if (auto *lookup = qobject_cast<TLookupEdit *>(focused)) {
            lookup->OpenLookup();
            return true;
        }
        if (!focused || !inGrid)
            return press(btnSearch);
        return true;
    case Qt::Key_P:
        return ctrl ? press(btnPrint) : false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the grid moves between its cells.
        return inGrid ? false : MoveFocusOnEnter(this, AKey);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// State mark

void TfrmGridTanim::PlaceStateMarks() {
    // All three marks share one spot, since at most one is visible. In a panel 800 wide a 16 pixel
    // mark starts at 780, which leaves 4 pixels at the right edge.
    const int x = pnlTop->width() - imgDataBlue->width() - 4;
    for (QLabel *mark : {imgDataBlue, imgDataGreen, imgDataYellow}) {
        mark->move(x, 4);
        mark->raise();
    }
}

// Status 0 shows blue for a document not yet saved. Any other value reads the stored record:
// yellow when it names a changing user, green when it does not, no mark when it cannot be read.
void TfrmGridTanim::DataColorControl(int AStatus) {
    imgDataBlue->setVisible(false);
    imgDataGreen->setVisible(false);
    imgDataYellow->setVisible(false);
    if (AStatus == 0) {
        imgDataBlue->setVisible(true);
        return;
    }
    // Only a declared table is read; the document ID is bound.
    const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_") + fTableName);
    const qint64 id = IdOfText(edtID->text());
    if (fTableName.isEmpty() || !table || id <= 0)
        return;
    try {
        // A table name cannot be bound as a parameter, so it comes from the schema declaration.
        // The left joins keep the row even when a user ID matches no user.
        QryRecordStatus->SetSQL(
            QStringLiteral("SELECT T.ID, CRU.DESCRIPTION AS CREATEUSER, T.CREATEDATE, "
                           "CHU.DESCRIPTION AS CHANGEUSER, T.CHANGEDATE FROM ") +
            table->Name +
            QStringLiteral(" T LEFT JOIN TBL_USER_MAIN CRU ON CRU.ID = T.CREATEUSERID "
                           "LEFT JOIN TBL_USER_MAIN CHU ON CHU.ID = T.CHANGEUSERID "
                           "WHERE T.ID = ?"));
        QryRecordStatus->AddValue(id);
        QryRecordStatus->Open();
        if (QryRecordStatus->IsEmpty())
            return;
        const bool changed =
            !QryRecordStatus->FieldByName(QStringLiteral("CHANGEUSER")).AsString().isEmpty();
        (changed ? imgDataYellow : imgDataGreen)->setVisible(true);
        QryRecordStatus->Close();
    } catch (const EDatabaseError &) {
        // A mark that cannot be read shows nothing.
    }
}

// ---------------------------------------------------------------------------
// Document lock

void TfrmGridTanim::SetIsLocked(bool AValue) {
    fIsLocked = AValue;
    const int index = pgMain->indexOf(tbsGenel);
    if (index >= 0)
        pgMain->setTabIcon(index,
                           AValue ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
}

// Called on each timer tick, so it returns at once unless a new ID stands in the field. To force a
// fresh read of the same document, clear fFormLastID first.
void TfrmGridTanim::ReadDocumentLock() {
    if (edtID->property("Tag").toInt() != 0 || edtID->text().isEmpty() ||
        edtID->text() == fFormLastID)
        return;
    DataColorControl(1);
    // Noted before the query, so a read that fails is not repeated ten times a second for the same
    // document.
    fFormLastID = edtID->text();
    if (fTableName.isEmpty())
        return;
    spLock->Close();
    spLock->SetProcedureName(QStringLiteral("SP_LOCKED_FORMS_LIST;1"));
    spLock->Parameters.Refresh();
    spLock->ParamByName(QStringLiteral("@TABLENAME")) = fTableName;
    spLock->ParamByName(QStringLiteral("@BELGEID")) = fFormLastID;
    spLock->Open();
    if (spLock->IsEmpty()) {
        // No row means never locked; the values of the document shown before must not stay behind.
        SetIsLocked(false);
        LockedUser.clear();
        LockedDate.clear();
    } else {
        // A row alone does not mean locked, since unlocking is sent to the same store with ISLOCK
        // false.
        SetIsLocked(spLock->FieldByName(QStringLiteral("ISLOCK")).AsBoolean());
        LockedUser = spLock->FieldByName(QStringLiteral("USERNAME")).AsString();
        const QDateTime when = spLock->FieldByName(QStringLiteral("CREATEDATE")).AsDateTime();
        LockedDate = when.isValid() ? when.toString(ShortDateFormat() + QStringLiteral(" HH:mm:ss"))
                                    : QString();
    }
    spLock->Close();
}

void TfrmGridTanim::tmrIDTimer() {
    // Stopped during the read, so that a message box opened by it, which keeps timers running,
    // cannot start a second read on top.
    tmrID->stop();
    Guarded([this] { ReadDocumentLock(); });
    tmrID->start();
}

// Uses the user and time last read by ReadDocumentLock, so it makes sense only while the document
// is locked.
QString TfrmGridTanim::LockMessage() const {
    return QStringLiteral("Evrak ") + LockedDate + QStringLiteral("\r\nTarihinde") +
           QStringLiteral("\r\n") + LockedUser +
           QStringLiteral("\r\nKullanıcısı Tarafından Kilitlenmiştir.");
}

void TfrmGridTanim::popGridPopup() {
    // A document without an ID, or a form without a table, has nothing to lock, so the item is
    // left out of the opened menu.
    mnuLocked->setVisible(!edtID->text().isEmpty() && !fTableName.isEmpty());
    mnuLocked->setText(fIsLocked ? kUnlockCaption : kLockCaption);
}

// Toggles the lock. The key can arrive with the menu closed, so the conditions of popGridPopup are
// tested again here.
void TfrmGridTanim::mnuLockedClick() {
    if (edtID->text().isEmpty() || fTableName.isEmpty())
        return;
    // Catches up when the key comes right after a load, before the timer has read the lock; for a
    // document already read it returns at once.
    ReadDocumentLock();
    // Locking and unlocking are separate rights, so a user may hold one without the other.
    const QString right = fIsLocked ? QStringLiteral("FORMUNLOCK") : QStringLiteral("FORMLOCK");
    if (!FormBase::SpecialRightOrPassword(*fConn, right)) {
        ShowMessageForm(fIsLocked ? kNoUnlockRight : kNoLockRight, mtWarning);
        return;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"), fIsLocked ? kUnlockQuestion : kLockQuestion))
        return;
    // Kept in a local, because ReadDocumentLock below overwrites fIsLocked before the final
    // SetIsLocked.
    const bool lock = !fIsLocked;
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_LOCKED_FORMS_INSERT;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@TABLENAME")) = fTableName;
    spDo->ParamByName(QStringLiteral("@BELGEID")) = edtID->text();
    spDo->ParamByName(QStringLiteral("@ISLOCK")) = lock;
    spDo->ExecProc(); // an error leaves the lock as it was
    if (lock) {
        // The stored lock, not this machine's clock: the refusals read the
        // stored one, and a second may have passed since it was written.
        fFormLastID.clear();
        ReadDocumentLock();
        // When the stored row names no user, the current one is shown instead, so LockMessage does
        // not lack a name.
        if (LockedUser.isEmpty())
            LockedUser = CurrentUser ? CurrentUser->fDescription : QString();
    } else {
        LockedUser.clear();
        LockedDate.clear();
    }
    // Needed above all for unlocking, where nothing is read back; fFormLastID still holds the ID
    // then, so the timer would not refresh the flag.
    SetIsLocked(lock);
}
