#pragma once
#include "core/db/Procedures.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/FieldGrid.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class TConnection;
class TListGrid;
class TPrintItem;
class TFieldScrollArea;
class TLookupField;
class TStoredProc;
struct TOtomatikKodChoice;

// The moves of record navigation, in the order "SP_FIND_ID;1" knows them.
enum TNavigationType { ntCurrent, ntFirst, ntPrior, ntNext, ntLast };

// One entry of a form's print menu, as "SP_PRINT_DESIGN_LIST;1" returns it.
struct TPrintDesignEntry {
    QString Aciklama;
    QString DosyaAdi;
    QString Procedures;
    bool IsPreview = false;
    bool IsPrinter = false;
};

// What a code edit's jump to the record of a typed code does beyond that
// (TfrmTanim::JumpOnTypedCode).
struct TCodeJump {
    // Since when the code counts as typed by the user.
    enum class TSince {
        Set,  // since the program last set the text (the edit's modified flag)
        Load, // since the record was loaded or cleared: the program's own
              // changes to a typed code keep it typed
    };
    // Gets a code no record has.
    std::function<void(const QString &ACode)> OnUnknown;
    // The record shown is not read again for its own code.
    bool SkipShown = false;
    TSince Since = TSince::Set;
};

// The base of the definition (master-data) forms.
//
// How a card is written. In its constructor a card sets its objectName (the
// FormName of its catalogue action), its caption, fTableName, where it logs
// fKodComp, where needed fWhereCondition and fGridVisible = 2 for one-record
// mode, and gives spBrowse its procedure. It declares each regular field once,
// placed on a TFieldGrid over pnlFields and bound to its column:
//   TFieldGrid grid(pnlFields);
//   edtBirim = AddField<QLineEdit>(grid, "edtBirim", "BIRIM", "Birim Adı")
//                  .Required("Birim Bilgisi Boş Geçilemez.!").ShowInGrid();
// and the base derives from the bindings the maximum length (from the table's
// declaration), Clear, the load from the browse row, the required checks in
// declaration order, the save's parameters (with "@ID" and the row version
// loaded, so that a stale save is refused) and, when grdList has no columns
// of its own, the grid's columns. Then it calls FormCreate().
// Only what is irregular is written by hand: spBrowseAfterScroll (base
// first) for a field the bindings cannot fill, Clear (base first), and
// btnSaveClick: the base's checks first, then the bound required checks
// (BoundRequiredError), its own validations into the error box, then
// SaveRecord, whose write sets SetRecordParameters and what else it sends.
class TfrmTanim : public QWidget {
    Q_OBJECT
public:
    // AConn is the company connection unless given (a second workstation in tests).
    explicit TfrmTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmTanim() override;

    int FormID() const { return fFormID; }
    const QString &TableName() const { return fTableName; }
    const TFilter &WhereCondition() const { return fWhereCondition; }
    QWidget *KodComp() const { return fKodComp; }
    const QString &OncekiKod() const { return fOncekiKod; }
    int GridVisible() const { return fGridVisible; }
    TConnection &Connection() const { return *fConn; }

    // Puts AID into edtID and moves to that record.
    void FindID(const QString &AID);
    // Moves to another record of the form's own table; the caption shows the
    // number of records.
    void Navigation(TNavigationType ANavigationType);
    // The same move over another table ("TBL_..." as given) and another browse
    // set, without the caption; the set is opened with the parameters its caller
    // set. Returns the ID found, the set standing on its row (0: none; the form
    // is left untouched and the caller empties its own controls).
    qint64 Navigation(TNavigationType ANavigationType, const QString &ATableName,
                      const QString &ACurrentID, const TFilter &AWhereCondition,
                      TStoredProc &ABrowseSp);
    // The change-log row of the current record; an empty operation is "U" for a
    // saved record and "I" for a new one. True at once without a code control or
    // a form ID. False when the row could not be written: the transaction has
    // then been rolled back and the error shown.
    bool LogDB(const QString &AIslemTipi);

    // Page one, an empty edtID and previous code, every bound field empty (or
    // at its initial value) and the lookups' defaults read; derived forms
    // empty their other controls after calling it.
    virtual void Clear();

    // Declares a field: its control and its column (see the class comment).
    TFieldBinding &Bind(QWidget *AControl, const QString &AColumn);
    // Makes a control named AName, places it with its caption (and the
    // controls AExtras after it in its row) on the grid and binds it.
    template <typename TControl>
    TBoundField<TControl> AddField(TFieldGrid &AGrid, const QString &AName, const QString &AColumn,
                                   const QString &ACaption,
                                   std::initializer_list<QWidget *> AExtras = {}) {
        auto *control = AGrid.Make<TControl>(AName);
        AGrid.Row(ACaption, control, AExtras);
        return TBoundField<TControl>(control, Bind(control, AColumn).SetCaption(ACaption));
    }
    // Declares a lookup field (see TLookupField): the lookup edit AName placed
    // with its caption, the hidden edit AIDName behind it, both bound.
    TLookupField &AddLookup(TFieldGrid &AGrid, const QString &AName, const QString &ACaption,
                            const QString &ANameColumn, const QString &AIDName,
                            const QString &AIDColumn,
                            std::initializer_list<QWidget *> AExtras = {});
    const TFieldBindings &Bindings() const { return fBindings; }
    // The card's own code edit: leaving it after typing a code that a record
    // of the form's table has (AColumn) opens that record, so that typing an
    // existing code never starts a duplicate (see TCodeJump).
    void JumpOnTypedCode(QLineEdit *ACode, const QString &AColumn, TCodeJump AJump = {});
    // That step for a code edit declared so, as leaving it runs it: nothing
    // unless the user typed the code (see TCodeJump::Since).
    void OpenTypedCode(QLineEdit *ACode);
    // The codes typed count as untyped again (Clear and the load of a record
    // do it; a form with a clearing of its own calls it there).
    void ForgetTypedCodes();
    // The text of the first required field left blank; empty when all are filled.
    QString BoundRequiredError() const;
    // The save's parameters from the bindings; for a saved record also "@ID"
    // and, when the procedure takes it, "@ROWVERSION" as the record was loaded.
    void SetRecordParameters(TStoredProc &AProc) const;
    // The row version of the record as it was loaded (null for a new one).
    const QVariant &LoadedVersion() const { return fLoadedVersion; }
    // Copying a record as a new one; nothing in the base.
    virtual void SaveAs();

    // The creation steps: window state, rights from the catalogue action, the
    // browse set and the first record. Derived constructors call it last.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();
    // The form's keys; true when the key was used.
    virtual bool FormKeyDown(QKeyEvent *AKey);
    // Clear, then the lookups' defaults of a new record.
    virtual void btnNewClick();
    // The checks every save runs first, in order; false (after the refusal has
    // been shown) ends the save.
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
    // The current browse row changed: edtID takes its ID.
    virtual void spBrowseAfterScroll();
    // The one-second timer after creation: maximizes the form when it shows.
    void tmrMaximizedTimer();

    // The save of a derived form after its validations: one transaction on the
    // form's connection in which the automatic code is taken (when the checks
    // proposed one), AWrite runs the insert or update procedure and the
    // change-log row is written; then the commit and AfterSave. An error rolls
    // back and shows AFailureMessage ("Birim Kaydedilemedi.!\r\nHata : ")
    // followed by the database's text in the error box; the controls keep what
    // the user typed. False when nothing was saved.
    bool SaveRecord(const QString &AFailureMessage, const std::function<void()> &AWrite);
    // For a derived save that runs its own transaction: takes the proposed
    // automatic code inside it (call it right after opening the transaction,
    // before the insert procedure) and writes it into fKodComp. True without a
    // proposal. On a failure the transaction is rolled back, the error shown
    // and false returned: the save must stop.
    bool TakeAutomaticCode();
    // After the commit: the browse set again, back to SavedBookmark (emptied)
    // or to the last record, then NewOrAlert.
    void AfterSave();
    // A new record when the company setting KAYITSONRASIYENIKAYIT is "1" and
    // btnNew is enabled, otherwise the success alert.
    void NewOrAlert();

    // The entries of the print menu as last built (PopPrint and popMail).
    const std::vector<TPrintDesignEntry> &PrintEntries() const { return fPrintEntries; }
    // Prints (or mails) one entry for the current record: the record and the
    // design file are checked, the procedures opened, the report hook called.
    void PrintDesign(const TPrintDesignEntry &AEntry, bool AMail);

    // The fields behind the properties.
    int fFormID = -1;
    QString fTableName;
    TFilter fWhereCondition;
    QWidget *fKodComp = nullptr;
    QString fOncekiKod;
    int fGridVisible = 1;
    QString fDefaultCaption;
    bool fCanUpdate = false;
    // The ID of the browse row the save checks and the cancel button took;
    // invalid when none.
    QVariant SavedBookmark;

    // Components.
    QTabWidget *pgMain;
    QWidget *tbsGenel;
    QWidget *pnlFields;          // the derived form's controls, above the grid
    TFieldScrollArea *scrFields; // holds pnlFields
    TListGrid *grdList;
    std::unique_ptr<TStoredProc> spBrowse;
    std::unique_ptr<TStoredProc> spDo;
    QLineEdit *edtID;
    QWidget *pnlBottom;
    QPushButton *btnNew;
    QPushButton *btnSave;
    QPushButton *btnDelete;
    QPushButton *btnCancel;
    QPushButton *btnSearch;
    QPushButton *btnPrint;
    QPushButton *btnMail;
    QPushButton *btnFirst;
    QPushButton *btnPrior;
    QPushButton *btnNext;
    QPushButton *btnLast;
    QPushButton *btnLog;
    QPushButton *btnRecordInfo;
    QPushButton *btnFormClose;
    QPushButton *btnRemote;
    QMenu *PopPrint;
    QMenu *popMail;
    QMenu *popForm;
    QAction *mnuBelgeyiFarklKaydet1;
    QTimer *tmrMaximized;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;

    // The automatic code the save checks proposed for a new record; it is
    // taken for good inside the save's transaction.
    std::unique_ptr<TOtomatikKodChoice> fPendingKod;
    TFieldBindings fBindings;
    QVariant fLoadedVersion;

    // Runs whenever the base is about to open spBrowse, after it has reset
    // the parameters (and set "@ID" in one-record mode): a derived form gives
    // the browse its own parameters here. Nothing in the base.
    virtual void spBrowseBeforeOpen(TStoredProc &ABrowseSp) { Q_UNUSED(ABrowseSp); }
    // The condition a move over the form's own table runs under: fWhereCondition
    // for every move in the base. A form whose records may be opened beyond those
    // it moves over gives ntCurrent a wider one.
    virtual TFilter NavigationFilter(TNavigationType ANavigationType) const;

private:
    void BuildComponents();
    void ConnectButtons();
    void ApplyCatalogueRights();
    // Closes, refreshes and opens spBrowse (with "@ID" = AID in one-record mode).
    void ReopenBrowse(qint64 AID);
    void ShowBrowseInGrid();
    // Moves spBrowse to the row of AID; false when it has none.
    bool LocateBrowse(qint64 AID);
    void GotoBookmark(qint64 AID);
    // "SP_FIND_ID;1": the ID found and the number of records.
    std::pair<qint64, qint64> FindRecord(TNavigationType ANavigationType, const QString &ATable,
                                         qint64 ACurrentID, const TFilter &AFilter);
    bool ProposeAutomaticCode();
    QString KodText() const;
    bool IsPlainEdit(QWidget *AControl) const;
    void FillPrintMenu(QMenu *AMenu, bool AMail);
    void GridRowChanged(int ARow);
    void CloseForm();
    int UserID() const;
    // Runs a button's work and shows a database error in the error box.
    void Guarded(const std::function<void()> &AWork);

    struct TCodeEdit {
        QLineEdit *Edit;
        QString Sql;
        TCodeJump Jump;
        bool Typed = false; // TSince::Load
    };

    TConnection *fConn;
    std::vector<TCodeEdit> fCodeJumps;
    std::vector<TPrintDesignEntry> fPrintEntries;
    QWidget *fKeyReceiver = nullptr; // the control a key went to, while it is handled
    bool fShownOnce = false;
    bool fSyncingGrid = false;
};
