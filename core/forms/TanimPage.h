#pragma once
#include "core/forms/FieldBindings.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hook.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class TConnection;
class TLookupField;
class TListGrid;
class TfrmlstMain;
class TStoredProc;

// A list of another folder that a page opens through its hook; nothing when
// cancelled, and nothing at all until that folder installs it.
using TTanimLookup = THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)>;

// What a page of a paged definition form (the stock card, the branch card)
// needs from the card that holds it. The card implements it; tests may
// implement it with a small stand-in.
class ITanimPageHost {
public:
    virtual ~ITanimPageHost() = default;
    // The card itself: its connection, its navigation over other tables.
    virtual TfrmTanim &CardForm() = 0;
    // The ID of the record the pages' rows belong to (the stock, the branch);
    // empty while none is loaded.
    virtual QString ParentID() const = 0;
    virtual bool IsActivePage(const QWidget *APage) const = 0;
    // The checks every save of the card runs first; false stops the save
    // before anything is written.
    virtual bool SaveProlog() = 0;
    // The after-save rule (KAYITSONRASIYENIKAYIT) once a page saved a row.
    virtual void AfterPageSave() = 0;
    // The check before a page deletes a row, after the row check and before
    // the confirmation; false stops the delete. By default the login row's
    // check of deletes.
    virtual bool DeleteProlog();
};

// What the mechanism needs to know of one sub-record page.
struct TTanimPageDef {
    int Index = -1;                             // the page's index in pgMain
    QString SheetName;                          // "tbsBarkod"
    QString Caption;                            // "Stok Barkod"
    QString DataSetName;                        // "spBarkod"
    QString ListProc;                           // "SP_STOK_BARKOD_LIST;1"
    QString TableName;                          // "TBL_STOK_BARKOD"
    QString RowIDEditName;                      // "edtBarkodID"
    QString InsertProc, UpdateProc, DeleteProc; // DeleteProc empty: no deletion
    QString SaveFailurePrefix;                  // "Barkod Kaydedilemedi.!\r\nHata : "
    QString DeleteWithoutRowText;               // "Silmek İstediğiniz Barkodu Çağırınız.!"
    // The page table's column that holds the parent's ID ("STOKID"); the list,
    // the save and the navigation give the parent as "@" + ParentColumn.
    QString ParentColumn;
};

// How fields declared by code that pages of several cards share enter the
// page that holds them: its AddField, BindControl and AddLookup.
struct TTanimPagePlacement {
    std::function<void(const QString &ALabel, QWidget *AField)> AddField;
    std::function<TFieldBinding &(QWidget *AControl, const QString &AName, const QString &AColumn,
                                  const QString &ACaption)>
        Bind;
    std::function<TLookupField &(const QString &AName, const QString &ACaption,
                                 const QString &ANameColumn, const QString &AIDName,
                                 const QString &AIDColumn)>
        Lookup;
};

// The shared mechanism of a card's pages: a grid over the page's list set
// (opened with the parent's ID), entry fields for one row, and the card's
// buttons acting on that row. A page declares its fields once, as a card
// does (BindControl, BindLine, AddLookup), and the mechanism derives from the
// bindings the clearing, the load of a row, the required checks and the
// save's parameters; a page overrides those only for what is irregular,
// calling the base first. The navigation moves over the page's table
// under the parent as a structured condition with its ID bound, cancel is the
// move to the parent's last row, new keeps the parent, and every save and
// every delete is one transaction of its own that never touches the parent.
// Pages that only show (the stock card's reports) leave the buttons without
// effect (IsReportPage).
class TTanimPage : public QWidget {
    Q_OBJECT
public:
    TTanimPage(ITanimPageHost &AHost, TTanimPageDef ADef, QWidget *AParent = nullptr);
    ~TTanimPage() override;

    const TTanimPageDef &Def() const { return fDef; }
    virtual bool IsReportPage() const { return false; }

    // The card's buttons on this page.
    void Load(); // clears the page, reopens the set for the card's parent
    void New();  // the clear routine, focus into FirstField()
    bool Save(); // prologue, page checks, one transaction; false: nothing written
    // Refusal without a row, the host's DeleteProlog, confirmation, one
    // transaction; a page with a delete of its own (several rows at once)
    // replaces it.
    virtual bool Delete();
    void Cancel(); // the same as Last
    void Navigate(TNavigationType AType);

    // The page's clear routine: the card runs it on every page when it loads
    // a parent and on the active page for its own clearing.
    void Clear();
    // A row of the page is shown (its ID is in the row ID edit).
    bool HasRow() const;
    // The row ID edit and the grid show nothing and the set is closed: the
    // next load or move reads the rows again.
    void CloseList();

    QLineEdit *RowIDEdit() const { return fRowID; }
    TListGrid *Grid() const { return fGrid; }
    TStoredProc *DataSet() const { return fList; }
    ITanimPageHost &Host() const { return fHost; }
    const TFieldBindings &Bindings() const { return fBindings; }

protected:
    // The page's clear routine (BarkodClear, FiyatClear ...): the bound
    // fields emptied (or at their initial values) and the lookups' defaults.
    virtual void ClearPage();
    // Copies the row the set stands on into the entry fields: the bound ones.
    virtual void FillFromRow();
    // The page's own checks, each showing its message; false stops the save.
    // The base refuses with the first required field left blank.
    virtual bool CheckPage();
    // The page's parameters in the order of its table ("@ID" and the parent's
    // parameter are set by the mechanism): the bound fields'.
    virtual void SetParameters(TStoredProc &ASp);
    // The writes of one save inside its transaction: by default the update
    // (row shown) or the insert with the page's parameters.
    virtual void WriteRows(TConnection &AConn);
    // After the delete of the row AID was committed, before the page reads
    // its rows again.
    virtual void AfterDelete(const QString &AID) { Q_UNUSED(AID); }

    // Declares a field: the control named, placed under its caption (none
    // for an empty one) and bound to its column.
    TFieldBinding &BindControl(QWidget *AControl, const QString &AName, const QString &AColumn,
                               const QString &ACaption);
    // The same for a plain text edit made here.
    TFieldBinding &BindLine(QLineEdit *&AEdit, const char *AName, const char *AColumn,
                            const char *ACaption);
    // A lookup field: the lookup edit AName under its caption, the hidden edit
    // AIDName behind it.
    TLookupField &AddLookup(const QString &AName, const QString &ACaption,
                            const QString &ANameColumn, const QString &AIDName,
                            const QString &AIDColumn);
    // The three above, for shared code that declares fields on this page.
    TTanimPagePlacement Placement();
    // After the fields: the widths of the page's table, and, when the grid
    // has no columns yet and some fields are shown in it, its columns.
    void ApplyDeclaration();
    TFieldBindings &Bindings() { return fBindings; }
    virtual QWidget *FirstField() const { return nullptr; }
    // What New clears: the row ID and the clear routine, unless the page keeps
    // its row (the next save then updates it).
    virtual void NewPage();
    // Lays out the entry fields above the grid; pages put their controls here.
    QWidget *EntryPanel() const { return fEntry; }
    // One labelled row of the entry panel.
    void AddField(const QString &ALabel, QWidget *AField);
    // A hidden edit of the entry panel (the ID behind a lookup edit).
    QLineEdit *AddHiddenEdit(const QString &AName);
    // Runs an installed lookup hook and writes its choice; false without one.
    bool RunLookup(const TTanimLookup &AHook, QLineEdit *AIDEdit, QLineEdit *ATextEdit,
                   QLineEdit *AExtraEdit = nullptr);
    // Writes a choice into the edits; false when there is none.
    static bool TakeChoice(const std::optional<TLookupChoice> &AChoice, QLineEdit *AIDEdit,
                           QLineEdit *ATextEdit, QLineEdit *AExtraEdit = nullptr);
    // Runs a list of this program modally: the chosen row's AIDField and
    // ATextField; nothing when it was cancelled or handed back no ID.
    static std::optional<TLookupChoice> PickFromList(TfrmlstMain &AList, const QString &AIDField,
                                                     const QString &ATextField);
    // Shows a refusal of the page's checks in the error box; always false.
    bool Refuse(const QString &AMessage) const;
    TConnection &Connection() const;
    // The parent's ID as a number (0 while none is loaded).
    qint64 ParentKey() const;
    // Sets the parent's parameter of a procedure of this page.
    void SetParentParameter(TStoredProc &AProc) const;
    // Shows the row the set stands on: the row ID, the fields and, unless
    // the grid moved there itself, the grid's focus.
    void ShowRow(bool AFocusGrid = true);

private:
    void GridRowChanged(int ARow);
    QString ParentParam() const;

    ITanimPageHost &fHost;
    TTanimPageDef fDef;
    TFieldBindings fBindings;
    QWidget *fEntry = nullptr;
    TListGrid *fGrid = nullptr;
    TStoredProc *fList = nullptr;
    QLineEdit *fRowID = nullptr;
    bool fSyncingGrid = false;
};

// One page of a paged card as the card drives it: the sheet and what the
// card's buttons do there. A hook left empty does nothing; pages that only
// show leave them all empty.
struct TTanimSheet {
    QWidget *Sheet = nullptr;
    bool Report = false;
    std::function<void()> Load;  // empties the page and reads the rows of the card's parent
    std::function<void()> Clear; // empties the page's entry fields
    std::function<void()> New;
    std::function<bool()> Save;
    std::function<void()> Delete;
    std::function<void()> Cancel;
    std::function<void(TNavigationType)> Navigate;
    std::function<void()> Close; // the card closes
};

// The card's buttons on a page go to the page's own handlers.
TTanimSheet SheetOf(TTanimPage *APage);
