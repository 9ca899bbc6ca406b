#pragma once
#include "core/db/Procedures.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Printing.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TColumnChooserPanel;
class TConnection;
class TCriterionPanel;
class TDateEdit;
class TDocumentGrid;
class TPrintItem;
class TQuery;
class TStoredProc;
struct TOtomatikKodChoice;

// The document date as it was loaded. A derived form that loads a document
// hands one to SetFirstValue; Clear drops it and copy as new drops it, so a
// document is tested against the date locks on its loaded date only while it
// is the document that was loaded.
class TFirstValue {
public:
    explicit TFirstValue(const QString &ABelgeTarihi) : fBelgeTarihi(ABelgeTarihi) {}
    QString fBelgeTarihi;
};

// A column of a document's lines: the grid column that shows it and the
// line table's column it is stored in. How its cell text is read and written
// follows the column's declared type (numbers and dates in the regional
// format, a check cell as "1"/"0").
struct TLineBinding {
    int Col;
    QString Column;
};

// The base of the document forms whose lines are entered in a grid.
//
// How a document form is written. In its constructor it sets its objectName
// (the FormName of its catalogue action), its caption, fTableName, fKodComp (a
// lookup edit), fTarihComp (a date edit), fWhereCondition; gives spBrowse its
// procedure (with "@ID") and grdMain its columns (ID stays column 2, IsDelete
// column 3); declares its header fields on a TFieldGrid over pnlTop with
// AddField/Bind, as a card does, and its lines with BindLines (their table,
// the column holding the document's ID, grid column ↔ line column); then it
// calls FormCreate() and sets fFormVersion. The base then loads a document
// whose ID edtID gets (header, lines, the loaded code and date, the row
// version, the lock and the state mark), and SaveBoundDocument writes the
// header, the lines (inserted, updated or deleted by their ID and IsDelete
// cells) and the change-log row in one transaction and loads the document
// again. A form overrides only what is irregular: DocumentLoaded for what the
// bindings cannot fill, SetHeaderParameters and SetLineParameters for what
// they cannot send, LineIsEmpty, Clear (base first), CalculateTotal, and
// btnSaveClick: the base's checks first, the bound required checks
// (BoundRequiredError), its own validations, then SaveBoundDocument (or
// SaveDocument with a write of its own).
class TfrmGridTanim : public QWidget {
    Q_OBJECT
public:
    // AConn is the company connection unless given (a second workstation in tests).
    explicit TfrmGridTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmGridTanim() override;

    int FormID() const { return fFormID; }
    int FormVersion() const { return fFormVersion; }
    const QString &TableName() const { return fTableName; }
    const TFilter &WhereCondition() const { return fWhereCondition; }
    QWidget *KodComp() const { return fKodComp; }
    QWidget *TarihComp() const { return fTarihComp; }
    const QString &OncekiKod() const { return fOncekiKod; }
    bool IsFirstRun() const { return fIsFirstRun; }
    bool IsLocked() const { return fIsLocked; }
    // Also shows the lock on the main tab.
    void SetIsLocked(bool AValue);
    TConnection &Connection() const { return *fConn; }

    // The loaded document date of the date edit; null when the document was
    // not loaded from the database.
    const TFirstValue *FirstValue() const { return fFirstValue.get(); }
    void SetFirstValue(const QString &ABelgeTarihi);
    void DropFirstValue();

    // Moves to another document of the form's table; asks first when lines
    // were edited. The caption shows the number of documents.
    void Navigation(TNavigationType ANavigationType);
    // The same move over another table ("TBL_..." as given) and browse set,
    // without the filter and the caption: the set is opened with "@ID" = the
    // ID found. Returns that ID (0: none, the form has been cleared; -1: the
    // user kept his edits).
    qint64 Navigation(TNavigationType ANavigationType, const QString &ATableName,
                      const QString &ACurrentID, TStoredProc &ABrowseSp);
    // Reloads the current document.
    void RefresfScreen();
    // The change-log row of the current document, as on the definition forms.
    bool LogDB(const QString &AIslemTipi);

    // An empty new document: header row and 10 empty lines, no lock, no loaded
    // date, the new-document mark, every bound header field empty.
    virtual void Clear();

    // Declares a header field (as on a card: TfrmTanim::Bind).
    TFieldBinding &Bind(QWidget *AControl, const QString &AColumn);
    template <typename TControl>
    TBoundField<TControl> AddField(TFieldGrid &AGrid, const QString &AName, const QString &AColumn,
                                   const QString &ACaption) {
        auto *control = AGrid.Make<TControl>(AName);
        AGrid.Row(ACaption, control);
        return TBoundField<TControl>(control, Bind(control, AColumn).SetCaption(ACaption));
    }
    const TFieldBindings &Bindings() const { return fBindings; }
    // Declares the lines: "TBL_..." with its procedures "SP_" + stem + "_INSERT;1",
    // "_UPDATE;1" and "_DELETE;1", the column that holds the document's ID, and
    // the grid columns stored in it.
    void BindLines(const QString &ALineTable, const QString &ADocumentColumn,
                   std::vector<TLineBinding> AColumns);
    // The text of the first required header field left blank; empty when all are.
    QString BoundRequiredError() const;
    // The header's parameters: "@ID" and the loaded row version for a saved
    // document, and every bound field.
    void SetRecordParameters(TStoredProc &AProc) const;
    const QVariant &LoadedVersion() const { return fLoadedVersion; }
    // Loads the document AID as edtIDChange does for a new ID: Clear, the
    // header from spBrowse with "@ID", the lines, the loaded code and date, the
    // row version, DocumentLoaded, the lock and the state mark.
    void LoadDocument(const QString &AID);
    // The save of a declared document after the checks (see the class
    // comment): the header through AInsertProcedure or AUpdateProcedure, AMore
    // with the document's ID for the sub-records, the lines, the change-log
    // row; then the document is loaded again. An error rolls everything back
    // and shows AFailureMessage with the database's text. False when nothing
    // was saved.
    bool SaveBoundDocument(const QString &AFailureMessage, const QString &AInsertProcedure,
                           const QString &AUpdateProcedure,
                           const std::function<void(qint64 ADocumentID)> &AMore = {});
    // The base part of copy as new: the lines lose their IDs and the document
    // its loaded date. A derived form asks, empties edtID and its code, then
    // calls it.
    virtual void SaveAs();
    // The save through Ctrl+F3: btnSave pressed with IsF3Save set.
    virtual void Save();
    // Totals the lines into the footer; nothing in the base.
    virtual void CalculateTotal();

    // The state mark: 0 a new document; otherwise green for a saved document
    // never changed, yellow for one changed after it was created.
    void DataColorControl(int AStatus);

    // Prints the current document with one print design.
    void SendPrint(const TPrintDesignEntry &AEntry);
    // E-mails the current document as PDF with one print design.
    void SendMail(const TPrintDesignEntry &AEntry);
    // Fills the print menu without showing it and, when there is a design,
    // offers to print with the first one.
    void PrintQuestion();
    // The entries of the print or mail menu as last built.
    const std::vector<TPrintDesignEntry> &PrintEntries() const { return fPrintEntries; }
    // The value of a report variable the design reads; the base answers
    // "PAGECOUNT" while a report is prepared.
    virtual std::optional<QVariant> frxReportGetValue(const QString &AName);

    // For a derived save in its own transaction: takes the automatic code the
    // checks chose (right after opening the transaction, before the insert).
    // True without one. On a failure the transaction is rolled back, the
    // error shown and false returned: the save must stop.
    bool TakeAutomaticCode();
    // The save of a derived form after its validations: one transaction in
    // which the automatic code is taken, AWrite runs the header, line and
    // sub-record procedures and the change-log row is written; then the
    // commit. An error rolls back and shows AFailureMessage followed by the
    // database's text in the error box. False when nothing was saved.
    bool SaveDocument(const QString &AFailureMessage, const std::function<void()> &AWrite);
    // For the ledger jump of a derived form: the voucher of the saved document
    // of AHareketTipID opened through LedgerSlipOpener; nothing without one.
    void OpenLedgerSlip(const QString &AHareketTipID);

    // Creation steps; derived constructors call it after their own settings.
    virtual void FormCreate();
    // The first activation: a new document and the stored column widths.
    virtual void FormActivate();
    virtual void FormClose();
    // The form's keys; true when the key was used.
    virtual bool FormKeyDown(QKeyEvent *AKey);
    // edtID got another text: forgets the previous code and, when the text is
    // an ID and not the one put back by the load itself ("Tag" 1), loads it.
    virtual void edtIDChange();
    virtual void btnNewClick();
    // The checks every save runs first, in order; false (after the refusal
    // has been shown) ends the save.
    virtual bool btnSaveClick();
    virtual void btnDeleteClick();
    virtual void btnCancelClick();
    virtual void btnSearchClick();
    virtual void btnFirstClick();
    virtual void btnPriorClick();
    virtual void btnNextClick();
    virtual void btnLastClick();
    virtual void btnPrintClick();
    virtual void btnMailClick();
    virtual void btnLogClick();
    virtual void btnRecordInfoClick();
    virtual void btnRemoteClick();
    virtual void btnFormCloseClick();
    // A cell edit the grid accepted; the base marks the document modified.
    virtual bool grdMainCellValidate(int ACol, int ARow, QString &AValue);
    // The cursor leaves a cell; the base lets it go.
    virtual bool grdMainCellChanging(int AOldCol, int AOldRow, int ANewCol, int ANewRow);
    // "Muhasebe Fişine Git": the base refuses a user who may not see vouchers;
    // true when the derived form may go on.
    virtual bool MuhasebeFiineGit1Click();

    // The grid menu's line tools.
    void SatirEkleClick();
    void SatirSilClick();
    // "Resim Göster / Yükle".
    void ResimGosterClick();
    // "Belgeyi Kilitle" / "Belge Kilidini Kaldır".
    void mnuLockedClick();
    // The grid menu opens: the lock item's visibility and caption.
    void popGridPopup();
    // The lock reader: reads the lock of a newly loaded document.
    void tmrIDTimer();
    void tmrMaximizedTimer();

    // True while a long job of the derived form shows progress in pBar.
    bool JobRunning() const;

    // The fields behind the properties.
    int fFormID = -1;
    int fFormVersion = 0;
    QString fTableName;
    TFilter fWhereCondition;
    QWidget *fKodComp = nullptr;
    QWidget *fTarihComp = nullptr;
    QString fOncekiKod;
    bool fIsFirstRun = true;
    bool fIsLocked = false;
    QString fFormLastID;
    QString LockedUser;
    QString LockedDate;
    QString fDefaultCaption;
    bool fCanUpdate = false;
    bool IsModified = false;
    int iActiveRow = 1;
    bool IsDeleteOk = false;
    bool IsF3Save = false;

    // Components.
    QTabWidget *pgMain;
    QWidget *tbsGenel;
    QWidget *pnlTop; // the derived form's header controls
    QLabel *imgDataBlue;
    QLabel *imgDataGreen;
    QLabel *imgDataYellow;
    QTabWidget *pgGrid;
    QWidget *tbsGrdGenel;
    QWidget *pnlClient;
    TDocumentGrid *grdMain;
    QProgressBar *pBar;
    QWidget *pnlBottom; // the derived form's totals
    QLineEdit *edtID;
    std::unique_ptr<TStoredProc> spBrowse;
    std::unique_ptr<TStoredProc> spDo;
    std::unique_ptr<TStoredProc> spLock;
    std::unique_ptr<TQuery> QryRecordStatus;
    QWidget *pnlToolBar;
    QPushButton *btnNew;
    QPushButton *btnSave;
    QPushButton *btnDelete;
    QPushButton *btnCancel;
    QPushButton *btnSearch;
    QPushButton *btnFirst;
    QPushButton *btnPrior;
    QPushButton *btnNext;
    QPushButton *btnLast;
    QPushButton *btnPrint;
    QPushButton *btnLog;
    QPushButton *btnMail;
    QPushButton *btnRecordInfo;
    QPushButton *btnFormClose;
    QPushButton *btnRemote;
    QMenu *popGrid;
    QMenu *mnuIslemler;
    QAction *mnuSatirEkle;
    QAction *mnuSatirSil;
    QAction *mnuKriterliSatirSil;
    QAction *mnuDisariAt;
    QAction *mnuIceriAl;
    QAction *mnuExceleGonder;
    QAction *mnuResimGoster;
    QAction *mnuLocked;
    QAction *mnuSutunGosterGizle;
    QAction *mnuBelgeyiFarklKaydet1;
    QAction *N4; // the separator before the ledger jump
    QAction *MuhasebeFiineGit1;
    QMenu *PopPrint;
    QMenu *popMail;
    // The grid tools' floating panels, made at creation.
    TColumnChooserPanel *pnlColumns = nullptr;
    TCriterionPanel *pnlKriterDel = nullptr;
    QTimer *tmrID;
    QTimer *tmrMaximized;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;

    // Runs a button's work and shows a database error in the error box.
    void Guarded(const std::function<void()> &AWork);
    int UserID() const;

    // The automatic code the save checks chose for a new document; it is
    // taken for good inside the save's transaction.
    std::unique_ptr<TOtomatikKodChoice> fPendingKod;

    // The irregular parts of a declared document. After the load has filled
    // the header and the lines: nothing in the base.
    virtual void DocumentLoaded() {}
    // The header's parameters beyond the bindings: nothing in the base.
    virtual void SetHeaderParameters(TStoredProc &AProc) { Q_UNUSED(AProc); }
    // Whether a line holds nothing to save: in the base, every bound cell empty.
    virtual bool LineIsEmpty(int ARow) const;
    // A line's parameters beyond its bound columns: nothing in the base.
    virtual void SetLineParameters(TStoredProc &AProc, int ARow) {
        Q_UNUSED(AProc);
        Q_UNUSED(ARow);
    }

    TFieldBindings fBindings;
    QVariant fLoadedVersion;
    QString fLineTable;
    QString fLineDocumentColumn;
    std::vector<TLineBinding> fLineColumns;

private:
    void BuildComponents();
    void BuildGridMenu();
    void ConnectButtons();
    void ApplyCatalogueRights();
    std::pair<qint64, qint64> FindRecord(TNavigationType ANavigationType, const QString &ATable,
                                         qint64 ACurrentID, const TFilter &AFilter,
                                         bool AWithCurrent);
    // The question before unsaved line edits are thrown away; true to go on.
    bool ConfirmDiscard();
    void ResetGridLines();
    void PlaceStateMarks();
    // Reads the document lock when the loaded document's lock is not read yet.
    void ReadDocumentLock();
    QString LockMessage() const;
    // The date lock for ADate (a regional short date text): true when the
    // form has a locked range there.
    bool DateLocked(const QString &ADate);
    TDateEdit *DateEdit() const;
    QString CurrentDateText() const;
    bool CheckUpdateRight();
    bool ChooseAutomaticCode();
    QString KodText() const;
    void FillPrintMenu(QMenu *AMenu, bool AMail);
    // The entry opened for the current document; null after a refusal (shown).
    std::unique_ptr<TPrintItem> OpenPrintItem(const TPrintDesignEntry &AEntry, bool AMail);
    TDocumentReportVariables ReportVariables();
    void LoadLines(qint64 ADocumentID);
    void SaveLines(qint64 ADocumentID);
    // Lays the report out once to learn its pages; false after a failure.
    bool CountPages(const TPrintItem &AItem);
    void CloseForm();
    // The grid's own tools (columns, export and import): their menu items,
    // the column list at creation, and the stored widths.
    void GridToolsConnect();
    void GridToolsCreate();
    void GridToolsApplyWidths();
    void GridToolsStoreWidths();

    TConnection *fConn;
    std::unique_ptr<TFirstValue> fFirstValue;
    std::vector<TPrintDesignEntry> fPrintEntries;
    std::optional<int> fPageCount; // while a report is prepared
    QWidget *fKeyReceiver = nullptr;
    bool fShownOnce = false;
};
