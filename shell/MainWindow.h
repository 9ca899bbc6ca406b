#pragma once
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

class QAbstractButton;
class TConnection;
class QAction;
class QComboBox;
class QEvent;
class QLabel;
class QTimer;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TKemviraAction;

// Whether a caption holds the text of the menu search. Only the letters A to Z
// are compared without regard to case; every other character, the Turkish
// letters included, must match exactly ("ı" finds "ı" but not "I").
bool CaptionMatchesSearch(const QString &ACaption, const QString &AText);

// The tab caption of a child form: its caption up to the first "[" (where
// definition forms show their record count), trimmed.
QString FormTabCaption(const QString &AFormCaption);

// The seconds between two message checks from the company setting
// MESSAGEKONTROLSURESI: 30 when it is empty or not a number.
int MessageCheckSeconds(const QString &ASetting);

// Which of the main window's timers run and how often, as the window decides
// at its creation and first showing. The timers' work lives with the timers.
struct TMainTimerPlan {
    bool AutoOrder = false;  // the daily automatic-order run (OTOMATIKSIPARIS/SAAT set)
    bool BranchData = false; // branch data and head-office messages
    bool Messages = false;   // unread messages and pending program updates
    int MessageSeconds = 30;
    bool Labels = false; // labels and the print queue (OTOBARKOD non-zero)
    int LabelSeconds = 10;
    bool QuickSaleScreen = false; // opens the touch quick-sale screen at start
};

// The program's main window: every form opens in it as a child window with a
// tab; the toolbar and the function keys act on the current child's buttons of
// the same names; a search box finds menu entries by caption. Closing it ends
// the program. It frees itself when it closes.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Binds the toolbar to the current child and renames the tabs. Runs on
    // every change of the active child, after a menu-search choice and at
    // creation; forms that bring another form to the front call it too.
    void RefreshToolbar();

    // The current child form (the active child window's form); nullptr when
    // no child is open.
    QWidget *CurrentChild() const;

    // Runs a catalogue action after letting pending work through and a pause
    // of ActionDelayMs, so that menus close and the screen repaints before a
    // form is built. Nothing waits: the action runs from the event loop.
    void ExecuteAction(TKemviraAction *AAction);
    static constexpr int kActionDelayMs = 500;
    void SetActionDelayMs(int AMs) { fActionDelayMs = AMs; }

    // "Veritabanı Bağlantısını Yenile".
    void ReconnectDatabases();

    // A click on the notice of new messages.
    void MessageAlertClick();

    // Ends the program with the warning when the regional decimal separator
    // equals the thousand separator; false when the settings are fine.
    bool CheckRegionalSeparators();

    // The menu search as typing it runs: the actions whose caption holds the
    // text, sorted by caption (empty text hides the list).
    void MenuSearch();

    const TMainTimerPlan &TimerPlan() const { return fTimerPlan; }

    // The timers' ticks, as their timers call them. Each switches its timer
    // off while it works, so that a slow tick never overlaps the next.
    // Unread messages and the pending program update (also run once at the
    // first showing).
    void CheckMessages();
    // The register data files of the branch.
    void BranchDataTimer();
    // The labels queued for this branch on the barcode printer, then one job
    // of the print queue.
    void LabelTimer();
    void PrintQueue();
    // Opens the touch quick-sale screen once, as soon as the company
    // connection is open.
    void StartupQuickSale();
    // Starts the automatic-order run in the second OTOMATIKSIPARIS/SAAT names.
    void AutoOrderTimer();
    // The time the automatic-order timer compares (the system's clock unless
    // a test sets its own).
    void SetClock(std::function<QTime()> AClock) { fClock = std::move(AClock); }
    // The notice of unread messages (hidden while there are none to tell).
    QLabel *MessageAlert() const { return fMessageAlert; }
    // The pause after each printed label; the window keeps handling its
    // events meanwhile.
    static void LabelPause(int AMilliseconds);
    // The picture behind the child windows; null when there is none.
    const QPixmap &BackgroundPicture() const { return fBackground; }
    // The text of status-bar panel AIndex (0 to 6).
    QString StatusPanelText(int AIndex) const;

    // Components by their names.
    QMdiArea *mdiMain;
    QTabBar *sFormBar;
    QToolBar *ToolBarMain;
    QToolButton *btnNew, *btnSave, *btnDelete, *btnCancel, *btnSearch, *btnPrint, *btnMail,
        *btnFirst, *btnPrior, *btnNext, *btnLast, *btnLog, *btnLeft, *btnRight, *btnFiyatGor,
        *btnRecordInfo, *btnRemote, *btnPcPOS, *btnFormClose;
    QAction *sepFiyatGor;
    QLineEdit *edtSearch;
    QTreeWidget *grdSearch;
    QComboBox *cbxSkin;
    QLabel *lblInfo;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Ends the program at once, without the exit question.
    virtual void TerminateProgram();

    // Makes the timers and starts those fTimerPlan names.
    void StartTimers();
    void StartQuickSaleScreenTimer();
    // The day's exchange rates, when the company setting DOVIZUPDATE asks for
    // them and none are stored for today.
    void UpdateExchangeRatesOnStart();

private:
    // A toolbar button's binding to the current child: Tag 0 buttons copy the
    // child's twin or are disabled, Tag 1 buttons are the window's own, Tag 2
    // buttons copy a twin when the child has one and otherwise keep what they had.
    struct TToolBinding {
        QToolButton *Button = nullptr;
        int Tag = 0;
        QString Hint;
        QPointer<QAbstractButton> Twin;
        bool HasTwin = false; // bound to a child's button (alive or not)
    };

    void FormCreate();
    void FormShow();
    void CreateToolbar();
    void CreateStatusBar();
    void CreateSearch();
    void CreateMenu();
    QToolButton *AddToolButton(const char *AName, int ATag, const QString &AHint,
                               const QString &AText);
    TToolBinding *Binding(const QToolButton *AButton);
    TToolBinding *BindingOfTwin(const QObject *ATwin);
    void Bind(TToolBinding &ABinding, QAbstractButton *ATwin);
    void Unbind(TToolBinding &ABinding);
    void ToolButtonClicked(TToolBinding &ABinding);
    void OwnToolClick(const TToolBinding &ABinding);
    void PressIfEnabled(QToolButton *AButton);
    void RenameTabs();
    void ScheduleRefresh();
    void WatchSubWindows();

    void LoadTicketCreditFlags();
    void ApplyBackground();
    void SetBackgroundPicture(const QPixmap &APicture);

    void HideSearchGrid();
    void RunSearchRow(int ARow);
    bool SearchEditKey(QKeyEvent *AKey);
    bool SearchGridKey(QKeyEvent *AKey);
    void PlaceSearchGrid();

    void OpenModalForm(const QString &AFormName);
    void OpenSupportForm();
    void ShowPriceCheck();
    void SkinChosen(const QString &AStyle);

    std::vector<TToolBinding> fBindings;
    QList<QPointer<QMdiSubWindow>> fWatched;
    QPixmap fBackground;
    QList<QLabel *> fPanels;
    QAction *fPcPOSEntry = nullptr;
    TMainTimerPlan fTimerPlan;
    QTimer *tmrMesaj = nullptr;
    QTimer *tmrPosMesaj = nullptr;
    QTimer *tmrBarkod = nullptr;
    QTimer *tmrShow = nullptr;
    QTimer *tmrSiparis = nullptr;
    QLabel *fMessageAlert = nullptr;
    std::function<QTime()> fClock;
    // A database that does not answer is told once, not at every tick; an
    // answer lets the next failure be told again. AText: the failed step's
    // own text, shown when the database still answers.
    bool fDatabaseWarned = false;
    void DatabaseFailed(const QString &AText);
    void PlaceMessageAlert();
    int fActionDelayMs = kActionDelayMs;
    bool fShown = false;
    bool fRefreshQueued = false;
    bool fTerminating = false;
};

// The one main window; nullptr before it is made and after it is gone.
extern TfrmMain *frmMain;
