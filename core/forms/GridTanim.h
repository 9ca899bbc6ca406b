#pragma once
#include "core/db/Procedures.h"
#include "core/document/Document.h"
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
class TLineCells;
class TPrintItem;
class TQuery;
class TStoredProc;

// The document date as it was loaded. A derived form that loads a document
// hands one to SetFirstValue; Clear drops it and copy as new drops it, so a
// document is tested against the date locks on its loaded date only while it
// is the document that was loaded.
class TFirstValue {
public:
    explicit TFirstValue(const QString &ABelgeTarihi) : fBelgeTarihi(ABelgeTarihi) {}
    QString fBelgeTarihi;
};

enum class TGridEditor; // core/widgets/DocumentGrid.h

// A grid column of a document's lines: the line field of the document kind
// it shows and edits (its caption is the field's, its type and precision the
// table's) and how the grid shows it. Without an editor the field's type
// chooses one: a number in the regional format, a date, a check box for a
// flag, a plain text otherwise.
struct TLineColumn {
    int Col;
    QString Column;
    int Width = -1; // the grid's own width
    std::optional<TGridEditor> Editor;
    bool ReadOnly = false;
    QString DisplayFormat; // of a number: "0,.##", "#,##0.00"
};

// The base of the document forms whose lines are entered in a grid.
//
// How a document form is written. Its document kind is declared once, without
// a widget (core/document/Document.h). In its constructor the form sets its
// objectName (the FormName of its catalogue action), its caption, fKodComp (a
// lookup edit), fTarihComp (a date edit) and fWhereCondition; declares its
// header fields on a TFieldGrid over pnlTop with AddField/Bind, as a card does,
// each naming a field of the kind; binds the kind with BindDocument, giving
// the grid columns of its lines (ID stays column 2, IsDelete column 3); then
// calls FormCreate() and sets fFormVersion. The form keeps a TDocument: the
// base loads it when edtID gets an ID and shows it. The grid holds no value
// of a declared column: each of its rows stands for a line of the document,
// a cell reads the line's typed value and an edit (or SetCells from code)
// goes into it at once (a text that is no value of the column is refused),
// the line's state following (a new line made by the first value typed into
// an empty row, dropped when emptied again; IsDelete marking a stored line
// deleted); after each edit the kind's arithmetic runs over the document and
// the grid shows its result. The save takes the header fields into the
// document and lets it save itself (the base's checks, the required fields,
// the kind's checks, its arithmetic, the writes, the postings and the change
// log in one transaction), then shows the saved document again. A form
// overrides only what is irregular: DocumentLoaded for what the bindings
// cannot show, ShowLines and TakeLines for lines that are no plain grid,
// Clear (base first) and DocumentSaved.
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
    // Declares a lookup field of the header, as a card does (see TLookupField):
    // the lookup edit AName placed with its caption, the hidden edit AIDName
    // behind it, both bound. Its default is read whenever the form is cleared
    // (or, declared so, by the new-document button).
    TLookupField &AddLookup(TFieldGrid &AGrid, const QString &AName, const QString &ACaption,
                            const QString &ANameColumn, const QString &AIDName,
                            const QString &AIDColumn,
                            std::initializer_list<QWidget *> AExtras = {});
    const TFieldBindings &Bindings() const { return fBindings; }
    // Binds the form to its document kind (kept by the caller for the form's
    // life) with the grid columns of the lines.
    void BindDocument(const TDocumentKind &AKind, std::vector<TLineColumn> AColumns = {});
    bool HasDocument() const { return fDocument != nullptr; }
    // The document the form shows; the kind must be bound.
    TDocument &Document() { return *fDocument; }
    const TDocument &Document() const { return *fDocument; }
    // Loads the document AID as edtIDChange does for a new ID: Clear, the
    // document read, shown (header, lines, the loaded code and date, the
    // lock), DocumentLoaded and the state mark. False when there is no such
    // document: the form is then empty, without the ID.
    bool LoadDocument(const QString &AID);
    // The header fields into the document (a text that is no value of its
    // column raises EConvertError) and the lines a form keeps apart
    // (TakeLines); and the whole document shown, lines added or removed by
    // code included.
    void TakeDocument();
    void ShowDocument();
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
    // The save of the document (see the class comment); false when nothing
    // was saved (a refusal or a failure has been shown).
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
    // The control a key being handled was sent to (the focused one when the
    // form is not active, as offscreen): what FormKeyDown asks "where".
    QWidget *KeyReceiver() const { return fKeyReceiver ? fKeyReceiver : focusWidget(); }
    int UserID() const;

    // The irregular parts of a document form. After the load has shown the
    // header and the lines: nothing in the base.
    virtual void DocumentLoaded() {}
    // The document's lines into the grid; in the base one row per line
    // (deleted ones hidden) and empty rows after them, the cells read from
    // the lines. TakeLines: lines a form keeps apart from the document (no
    // plain grid) into it before a save; nothing in the base, whose lines
    // are the document's.
    virtual void ShowLines();
    virtual void TakeLines();
    // Whether a new line holds nothing and goes: in the base, every declared
    // column that is not read-only empty.
    virtual bool LineIsEmpty(const TDocumentRow &ALine) const;
    // After a save: the saved document loaded again.
    virtual void DocumentSaved();
    // The rights of the save and deletion from the catalogue and the form.
    TDocumentAccess Access();
    // The save's first checks alone, for a form whose own checks come
    // between them and the writes: the document taken from the form, the
    // lock, the rights, the login row, the date locks and the automatic code
    // (shown in the code's edit). False: refused, told and the field focused.
    bool CheckBaseSave(const TDocumentAccess &AAccess);
    // btnSaveClick's work with AAccess: the document taken, saved, shown
    // again (DocumentSaved); false when nothing was saved.
    bool SaveDocument(const TDocumentAccess &AAccess);

    TFieldBindings fBindings;
    std::vector<TLineColumn> fLineColumns;
    std::unique_ptr<TDocument> fDocument;

private:
    friend class TLineCells;
    // The header fields into the document.
    void TakeHeader();
    // After a user's edit of a line: the kind's arithmetic and the totals.
    void LinesEdited();
    // A text for a declared line column that is no value of it is refused
    // with its message; true for every other cell.
    bool AcceptsLineText(int ACol, int ARow, const QString &AText);
    // The lines behind the grid's declared columns (null without any).
    std::shared_ptr<TLineCells> fLineCells;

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
    bool CheckUpdateRight();
    // The document's lock on the main tab.
    void ShowLock();
    // The refusal's field (or line) gets the focus.
    void FocusRefusal(const TRefusal &ARefusal);
    QString KodText() const;
    void FillPrintMenu(QMenu *AMenu, bool AMail);
    // The entry opened for the current document; null after a refusal (shown).
    std::unique_ptr<TPrintItem> OpenPrintItem(const TPrintDesignEntry &AEntry, bool AMail);
    TDocumentReportVariables ReportVariables();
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
