#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QCloseEvent;
class QEvent;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTimer;
class TConnection;
class TDateEdit;
class TFieldBindings;
class TLookupEdit;
class TLookupField;
class TReportGrid;
class TReportGridView;
class TStoredProc;

// A warehouse of the user's branches, for the warehouse check lists.
struct TReportDepot {
    QString ID;
    QString DepoKodu;
    bool IsRapor = false;
};

// The base of the report forms. A derived report, in its constructor: sets
// its objectName (the form name of its catalogue action) and caption, builds
// its criteria (in pnlTop or on further pages of pgMain), gives grdList its
// columns, then calls FormCreate(). It overrides btnRaporClick: the base
// handler first (false ends the click: the login row refused the run), then
// its own checks, spBrowse's procedure and parameters, OpenReport, and on
// success its report header.
class TfrmRaporTanim : public QWidget {
    Q_OBJECT
public:
    // AConn is the company connection unless given (a second workstation in tests).
    explicit TfrmRaporTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmRaporTanim() override;

    TConnection &Connection() const { return *fConn; }

    // The criteria in "Ayarlar.ini": the ticks of every check list (but the
    // column list) and the item index of every combo box.
    void LoadSettings();
    void SaveSettings();

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();
    // The base step of "Rapor": false when the login row refuses the run.
    virtual bool btnRaporClick();
    // The colour of a cell of grdList; invalid keeps the alternate rows.
    virtual QColor grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName);
    // Sets the page header of the printout.
    virtual void dxComponentPrinter1BeforePreview();
    // "Tamam" of the column chooser.
    virtual void btnMasrafOkClick();

    // Leaving a date edit: an invalid date becomes today, then the first date
    // is never after the last (edtIlkTarih pulls the last date along, any
    // other edit the first).
    void edtIlkTarihExit(TDateEdit *ASender);
    // The same rule for any pair of date edits of a range.
    static void KeepDateRange(TDateEdit *ASender, TDateEdit *AFirst, TDateEdit *ALast);
    // Runs edtIlkTarihExit whenever the user leaves ADateEdit.
    void BindDateExit(TDateEdit *ADateEdit);

    void btnPrintClick();
    void btnExcelClick();
    void btnMailClick();
    // The e-mail export in the format of the index (0 HTML, 1 Excel, 2 Text,
    // 3 XML); nothing below 0.
    void rgpMailClick(int AIndex);
    void btnRemoteClick();
    void btnFormCloseClick();
    // "Otomatik Alınacak Raporlar Listesine Kaydet".
    void mnuOtomatikRaporClick();
    // Shows the column chooser.
    void ShowColumnChooser();
    // Refills the column chooser with the grid's columns (after columns were
    // made at run time).
    void RefreshColumnList();
    // A row of criteria controls in pnlTop, above the dates and "Rapor".
    QHBoxLayout *AddCriteriaRow();
    // A lookup criterion, declared once (see TLookupField): the caption and
    // the lookup edit AName in ARow, the hidden edit AIDName behind it. The
    // report gives it its list (or hook), the further columns it takes, its
    // filters and the emptying by Delete; the run reads the ID edit.
    TLookupField &AddCriteriaLookup(QLayout *ARow, const QString &AName, const QString &ACaption,
                                    const QString &AIDName);
    // A read-only edit with its caption in ARow, for a name a lookup takes.
    QLineEdit *AddCriteriaText(QLayout *ARow, const QString &AName, const QString &ACaption);
    // The lookup criterion of an edit (its name or its ID edit); nullptr when none.
    TLookupField *CriteriaLookup(const QWidget *AEdit) const;

    // The run step after the criteria: shows AInfo in lblInfo, opens the
    // procedure (the window paints and "İptal" works meanwhile), moves its
    // current result set into the grid level (grdList's first unless given;
    // the procedure keeps an empty set with the same columns and its other
    // sets) and empties lblInfo. On a database error lblInfo shows "Hata : "
    // and the text, the message window the text, and the level is emptied.
    // False on an error or when the run was cancelled.
    bool OpenReport(TStoredProc &ASp, TReportGridView *AView = nullptr,
                    const QString &AInfo = QString());
    static QString WaitText(); // "Rapor Alınıyor. Lütfen Bekleyiniz..."

    // The subject of the e-mail export and the file name of a format.
    QString MailSubject() const;
    static QString ExportFileName(int AIndex, const QDateTime &AAt);
    static QString ExportFolder();

    // The IDs of the user's branches (TBL_USER_MAIN.SUBEIDS), split here:
    // only whole numbers, as values to bind, never as SQL text.
    static std::vector<QVariant> UserBranchIDs(TConnection &AConn, int AUserID);
    // The warehouses of the user's branches, ordered by the head-office flag.
    // Database errors raise EDatabaseError.
    static std::vector<TReportDepot> UserDepots(TConnection &AConn, int AUserID);
    // Fills a warehouse check list with them: text the code, the ID at
    // Qt::UserRole, ticked by ISRAPOR.
    void FillDepoList(QListWidget *AList);
    // The IDs of the ticked items joined by ","; "" when none is ticked.
    static QString CheckedIDs(const QListWidget *AList);

    // Fields.
    QString fReportHeader;
    bool IsFirstRun = true;

    // Components.
    QTabWidget *pgMain;
    QWidget *tbsGenel;
    QWidget *pnlTop;
    QLabel *lblIlkTarih;
    TDateEdit *edtIlkTarih;
    QLabel *lblSonTarih;
    TDateEdit *edtSonTarih;
    QPushButton *btnRapor;
    QLabel *lblInfo;
    QProgressBar *prgRapor;     // while a report runs
    QPushButton *btnRaporIptal; // "İptal", while a report runs
    TReportGrid *grdList;
    TReportGridView *grdListDBTableView1;
    QWidget *pnlBottom;
    QPushButton *btnPrint;
    QPushButton *btnExcel;
    QPushButton *btnClose;
    QPushButton *btnMail;
    QPushButton *btnRemote;
    QPushButton *btnFormClose;
    std::unique_ptr<TStoredProc> spBrowse;
    std::unique_ptr<TStoredProc> spDo;
    QGroupBox *rgpMail;
    QButtonGroup *rgpMailButtons;
    int rgpMailTag = 0;
    QFrame *pnlColumns;
    QListWidget *lstColumns;
    QPushButton *btnMasrafOk;
    QMenu *popList;
    QAction *mnuTumunuGoster;
    QAction *mnuTumunuGizle;
    QAction *mnuSutunGosterGizle;
    QAction *mnuOtomatikRapor;
    QTimer *tmrMaximized;

    int rgpMailItemIndex() const;
    void SetRgpMailItemIndex(int AIndex);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    // The form's keys; true when the key was used.
    virtual bool FormKeyDown(QKeyEvent *AKey);
    // Runs a button's work and shows a database error in the error box.
    void Guarded(const std::function<void()> &AWork);

private:
    void BuildComponents();
    void ConnectButtons();
    void CloseForm();
    void tmrMaximizedTimer();
    void SetRunning(bool ARunning);
    QString SettingsSection(const QWidget *AControl) const;

    TConnection *fConn;
    std::unique_ptr<TFieldBindings> fCriteria;
    bool fShownOnce = false;
    bool fSettingMail = false;
};
