#pragma once
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TConnection;
class TListGrid;
class TStoredProc;

// The forms that give many stocks one value of a classification at once: the
// values on the left, stocks on the right; stocks dragged from the grid onto a
// value are given that value, all in one transaction.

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

class TfrmStokTopluKayit;

// The value list: accepts a drag only from its own form's grid.
class TTopluKayitList : public QListWidget {
    Q_OBJECT
public:
    TTopluKayitList(TfrmStokTopluKayit *AForm, QWidget *AParent);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool FromOwnGrid(const QDropEvent *event) const;
    TfrmStokTopluKayit *fForm;
};

class TfrmStokTopluKayit : public QWidget {
    Q_OBJECT
public:
    // AFillList false: the derived form fills the list once its own controls exist.
    TfrmStokTopluKayit(TTopluKayitDef ADef, QWidget *parent = nullptr, TConnection *AConn = nullptr,
                       bool AFillList = true);
    ~TfrmStokTopluKayit() override;

    QLineEdit *edtStokGrup = nullptr; // the group form's name filter
    TTopluKayitList *lstGrup;
    TListGrid *grdList;
    QPushButton *btnClose;

    const TTopluKayitDef &Def() const { return fDef; }
    // The ID an entry carries (-1 for the "all" entry; 0 for no entry).
    int EntryID(int ARow) const;

    // Fills the value list anew.
    virtual void FillList();
    // A click on a value: the grid shows the stocks that carry it.
    void lstGrupClick(int ARow);
    // F10: the stocks picked in the stock list into the grid.
    void LoadPicked();
    // A drop of the grid's selected rows on an entry: the assignment.
    void lstGrupDragDrop(int ARow);
    bool Running() const { return fRunning; }

protected:
    virtual void SetUpdateParams(TStoredProc &sp, qint64 AStokID);
    virtual void BeforePick() {}
    virtual int GrupTipi() const { return fDef.GrupTipi; }
    void AddEntry(const QString &AText, int AID);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    TTopluKayitDef fDef;
    TConnection *fConn;
    std::unique_ptr<TStoredProc> spDo;
    std::unique_ptr<TStoredProc> spBrowse;
    QWidget *pnlBottom;

private:
    bool KeyDown(int AKey);
    int fTargetID = 0;
    bool fGoOn = true;
    bool fRunning = false;
    bool fEscapeSeen = false;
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
