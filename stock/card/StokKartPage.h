#pragma once
#include "core/forms/Tanim.h"
#include "core/hooks/Hook.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class TConnection;
class TDataSet;
class TListGrid;
class TfrmlstMain;
class TStoredProc;

// One of the stock's units as the general page shows it; the barcode and
// price pages offer them.
struct TStokKartUnit {
    QString ID;
    QString Name;
    double Multiplier = 1; // of unit 1
};

class TStokKartPage;

// A row chosen in a list that a page opens: its ID, the text shown in the
// edit and, where the list gives one, a second text (the account's name).
using TStokKartChoice = TLookupChoice;
// A list of another folder that a page opens through its hook; nothing when
// cancelled, and nothing at all until that folder installs it.
using TStokKartLookup = THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)>;

// What a page of the stock card needs from the card that holds it. The card
// implements it; tests may implement it with a small stand-in.
class IStokKart {
public:
    virtual ~IStokKart() = default;
    // The card itself: its connection, its navigation over other tables.
    virtual TfrmTanim &CardForm() = 0;
    // The loaded stock; empty while none is loaded (a new stock).
    virtual QString StokID() const = 0;
    virtual QString StokKodu() const = 0;
    virtual QString StokAdi() const = 0;
    // "Stok Fiyatı" as the general page holds it now.
    virtual double MainPrice() const = 0;
    // Units 1 to 3 of the general page, the ones that are set, in order.
    virtual std::vector<TStokKartUnit> Units() const = 0;
    virtual bool IsActivePage(const QWidget *APage) const = 0;
    // The prologue every save of the card shares (the ISSAVESTOK question and
    // the base's checks); false stops the save before anything is written.
    virtual bool SaveProlog() = 0;
    // The after-save rule (KAYITSONRASIYENIKAYIT) once a page saved a row.
    virtual void AfterPageSave() = 0;
};

// What the mechanism needs to know of one sub-record page.
struct TStokKartPageDef {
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
};

// The shared mechanism of the card's pages: a grid over the page's list set
// (opened with "@STOKID"), entry fields for one row, and the card's buttons
// acting on that row. Report pages derive from it too and leave the buttons
// without effect (IsReportPage).
class TStokKartPage : public QWidget {
    Q_OBJECT
public:
    TStokKartPage(IStokKart &ACard, TStokKartPageDef ADef, QWidget *AParent = nullptr);
    ~TStokKartPage() override;

    const TStokKartPageDef &Def() const { return fDef; }
    virtual bool IsReportPage() const { return false; }

    // The card's buttons on this page.
    void Load();   // clears the page, reopens the set for the card's stock
    void New();    // the clear routine, focus into FirstField()
    bool Save();   // prologue, page checks, one transaction; false: nothing written
    bool Delete(); // refusal without a row, confirmation, one transaction
    void Cancel(); // the same as Last
    void Navigate(TNavigationType AType);

    // The page's clear routine (BarkodClear, OzelKodClear ...): the card runs
    // it on every page when it loads a stock and on the active page for its
    // own clearing.
    void Clear();
    // A row of the page is shown (its ID is in the row ID edit).
    bool HasRow() const;

    QLineEdit *RowIDEdit() const { return fRowID; }
    TListGrid *Grid() const { return fGrid; }
    TStoredProc *DataSet() const { return fList; }
    IStokKart &Card() const { return fCard; }

protected:
    // The page's clear routine (BarkodClear, FiyatClear ...).
    virtual void ClearPage() {}
    // Copies the row the set stands on into the entry fields.
    virtual void FillFromRow() {}
    // The page's own checks, each showing its message; false stops the save.
    virtual bool CheckPage() { return true; }
    // The page's parameters in the order of its table ("@ID" and "@STOKID"
    // are set by the mechanism).
    virtual void SetParameters(TStoredProc &) {}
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
    bool RunLookup(const TStokKartLookup &AHook, QLineEdit *AIDEdit, QLineEdit *ATextEdit,
                   QLineEdit *AExtraEdit = nullptr);
    // Writes a choice into the edits; false when there is none.
    static bool TakeChoice(const std::optional<TStokKartChoice> &AChoice, QLineEdit *AIDEdit,
                           QLineEdit *ATextEdit, QLineEdit *AExtraEdit = nullptr);
    // Runs a list of this program modally: the chosen row's AIDField and
    // ATextField; nothing when it was cancelled or handed back no ID.
    static std::optional<TStokKartChoice> PickFromList(TfrmlstMain &AList, const QString &AIDField,
                                                       const QString &ATextField);
    // Shows a refusal of the page's checks in the error box; always false.
    bool Refuse(const QString &AMessage) const;
    TConnection &Connection() const;

private:
    void ShowRow();
    void GridRowChanged(int ARow);
    bool CheckLoginRow(const QString &AWords) const;

    IStokKart &fCard;
    TStokKartPageDef fDef;
    QWidget *fEntry = nullptr;
    TListGrid *fGrid = nullptr;
    TStoredProc *fList = nullptr;
    QLineEdit *fRowID = nullptr;
    bool fSyncingGrid = false;
};
