#pragma once
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TConnection;
class TListGrid;
class TStoredProc;

// The forms that give many records one value of a classification at once:
// records dragged from the grid onto a value are given that value, all in one
// transaction.

// What a drop on the list's first ("all") entry does.
enum class TTopluTumu {
    Refused,  // nothing
    Unset,    // the value parameter is left unset: the value is taken away
    MinusOne, // the value parameter is -1: the value is taken away
};

// What tells one bulk form from another.
struct TTopluKayitDef {
    QString FormName;
    QString Caption;
    QString ListProc; // the value list
    QString AllText;  // the "all" entry
    int GrupTipi = 0; // of the stock list procedure
    QString UpdateProc;
    QString StokParam;  // the stock's ID
    QString ValueParam; // the target value
    TTopluTumu Tumu = TTopluTumu::Unset;
    QString F10Warning;
    QString GrupAdiCaption = QStringLiteral("Grup Adı");
    bool HasFilter = false;
    // The value list entry of a row of the list procedure.
    std::function<QString(const class TDataSet &)> EntryText;
    // The browse of the "all" entry sends no type either.
    bool AllWithoutType = false;
};

class TfrmTopluKayit;

// The value list: accepts a drag only from its own form's grid.
class TTopluKayitList : public QListWidget {
    Q_OBJECT
public:
    TTopluKayitList(TfrmTopluKayit *AForm, QWidget *AParent);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool FromOwnGrid(const QDropEvent *event) const;
    TfrmTopluKayit *fForm;
};

// What every bulk assignment form shares, whatever its records (stocks or
// accounts): the value list with its "all" entry first, the grid of records,
// F10 and Escape wherever the focus is, and the run of a drop. A drop is all
// or nothing: a stopped run and a failed update both take back every update
// of the drop, so no record is left half assigned, and the completion text is
// shown only after a drop that wrote everything.
class TfrmTopluKayit : public QWidget {
    Q_OBJECT
public:
    // AListOnRight: the grid on the left and the values on the right, behind
    // a splitter (the account forms); otherwise the values on the left.
    TfrmTopluKayit(const QString &AFormName, const QString &ACaption, QWidget *parent,
                   TConnection *AConn, bool AListOnRight = false);
    ~TfrmTopluKayit() override;

    TTopluKayitList *lstGrup;
    TListGrid *grdList;
    QPushButton *btnClose;
    // The forms that count their runs make it; nullptr on the others.
    QProgressBar *pBar = nullptr;

    // The ID an entry carries (-1 for the "all" entry; 0 for no entry).
    int EntryID(int ARow) const;

    // Fills the value list anew.
    virtual void FillList() = 0;
    // A click on a value: the grid shows the records that carry it.
    void lstGrupClick(int ARow);
    // F10: warns without a chosen entry, else gathers records into the grid.
    void LoadPicked();
    // A drop of the grid's selected rows on an entry: the assignment.
    void lstGrupDragDrop(int ARow);
    bool Running() const { return fRunning; }

protected:
    // The grid with the records of the entry's ID (-1: the "all" entry).
    virtual void ListEntry(int AID) = 0;
    // The F10 warning without a chosen entry.
    virtual QString PickWarning() const = 0;
    // F10 with an entry chosen: the records into the grid.
    virtual void Pick() = 0;
    // Whether the "all" entry takes a drop.
    virtual bool AcceptsAllEntry() const = 0;
    // The procedure a drop runs once per record, and its parameters for one
    // record (the target is TargetID(), -1 for the "all" entry); the list of
    // parameters has been read.
    virtual QString UpdateProcedure() const = 0;
    virtual void SetUpdateParams(TStoredProc &sp, qint64 ARecordID) = 0;

    int TargetID() const { return fTargetID; }
    void AddEntry(const QString &AText, int AID);
    // Lets F10 and Escape reach the form from a control a derived form adds.
    void WatchKeys(QWidget *AControl);
    // The progress bar (when there is one) from 0 to AMaximum, and back to 0.
    void StartProgress(int AMaximum);
    void StepProgress();
    void ResetProgress();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    TConnection *fConn;
    std::unique_ptr<TStoredProc> spDo;
    std::unique_ptr<TStoredProc> spBrowse;
    QVBoxLayout *lytList; // the value list's column: a filter above it, a bar below
    QWidget *pnlBottom;   // "Kapat" on the right; derived forms insert before it

private:
    bool KeyDown(int AKey);
    int fTargetID = 0;
    bool fGoOn = true;
    bool fRunning = false;
    bool fEscapeSeen = false;
};

// The stock forms: a grid of stocks from "SP_STOK_TOPLU_KAYIT_LIST;1", F10
// through the stock list.
class TfrmStokTopluKayit : public TfrmTopluKayit {
    Q_OBJECT
public:
    // AFillList false: the derived form fills the list once its own controls exist.
    TfrmStokTopluKayit(TTopluKayitDef ADef, QWidget *parent = nullptr, TConnection *AConn = nullptr,
                       bool AFillList = true);
    ~TfrmStokTopluKayit() override;

    QLineEdit *edtStokGrup = nullptr; // the group form's name filter

    const TTopluKayitDef &Def() const { return fDef; }
    void FillList() override;

protected:
    void ListEntry(int AID) override;
    QString PickWarning() const override { return fDef.F10Warning; }
    void Pick() override;
    bool AcceptsAllEntry() const override { return fDef.Tumu != TTopluTumu::Refused; }
    QString UpdateProcedure() const override { return fDef.UpdateProc; }
    void SetUpdateParams(TStoredProc &sp, qint64 AStokID) override;
    virtual void BeforePick() {}
    virtual int GrupTipi() const { return fDef.GrupTipi; }

    TTopluKayitDef fDef;
};

// The special-code form: the values of the special code whose number is in
// the box.
class TfrmStokOzelKodTopluKayit : public TfrmStokTopluKayit {
    Q_OBJECT
public:
    explicit TfrmStokOzelKodTopluKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QSpinBox *edtOzelKodNo;
    QLineEdit *edtAciklama;
    QPushButton *btnList;

    void FillList() override;
    // The number the list holds the codes of.
    int ListedOzelKodNo() const { return fListedNo; }

protected:
    void SetUpdateParams(TStoredProc &sp, qint64 AStokID) override;
    void BeforePick() override;
    int GrupTipi() const override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowAciklama();
    int fListedNo = 0;
};

// The definitions of the group, price-group, manufacturer and shelf forms.
TTopluKayitDef StokGrupTopluKayitDef();
TTopluKayitDef StokFiyatGrupTopluKayitDef();
TTopluKayitDef StokUreticiTopluKayitDef();
TTopluKayitDef StokReyonTopluKayitDef();

// The factories of the bulk forms, and the quick grouping as the stock list's
// command.
void RegisterTopluKayitForms();
