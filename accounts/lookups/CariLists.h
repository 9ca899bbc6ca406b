#pragma once
#include "accounts/lookups/CariListValues.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/ListMain.h"
#include "core/hooks/Hook.h"
#include "stock/lookups/StokLookupValues.h"

#include <QColor>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TConnection;
class TLookupEdit;
class TLookupField;

// The account lookups. Every list is created by its caller, given its targets
// with SetParameters, shown modally and deleted by the caller; what a list
// needs beyond that travels in the values of accounts/lookups/CariListValues.h
// and stock/lookups/StokLookupValues.h. AConn is the company connection
// unless given.

// The forms the account list's commands open that come with a later part of
// this folder. A command whose form is not installed does nothing.
struct TCariListCommands {
    // The quick account card, modal, on the account ACariID (empty for none)
    // as a new record or for editing. Returns the ID its edtID holds when it
    // closes (the account saved or shown last), empty when there is none.
    THook<QString(QWidget *AParent, const QString &ACariID, bool ANewRecord)> HizliCari{
        "Accounts.HizliCari"};
};
TCariListCommands &CariListCommands();

// "Cari Listesi": the account lookup of nearly every form. One account: bind
// the caller's ID and code (or name) edits with SetParameters ("ID",
// "CARIKODU" or "CARIADI") and read further columns from csSubList(); several
// accounts: AMultiSelect with the index field "ID", then walk csSubList().
class TfrmlstCari : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstCari(bool AMultiSelect = false, const QString &AIndexFieldName = QString(),
                         const QString &ASetFieldName = QString(),
                         const QString &ASetFieldValue = QString(), QWidget *parent = nullptr,
                         TConnection *AConn = nullptr);
    // The group-type choice goes back to 0 for the next list.
    ~TfrmlstCari() override;

    // The special-code filter panel (F10), hidden until called.
    QFrame *pnlOzelKod;
    TLookupEdit *edtOzelKod[10]; // edtOzelKod1 ... edtOzelKod10, tag n
    QLineEdit *edtOzelKodID[10]; // hidden: the chosen code's ID
    QLabel *lblOzelKod[10];      // the company's caption of slot n
    QComboBox *cbxSiparisGun;    // the order day, "TÜM GÜNLER" first
    QPushButton *btnFilterClear; // "Temizle"
    QPushButton *btnFilter;      // "Filtrele"
    QComboBox *cbxGrupTipi;      // "Grup Adı", then the ten special codes
    QLabel *pnlEFatura;          // the legend in the e-invoice colour

    // The background of an e-invoice account's row (11786751).
    static QColor EFaturaColor() { return QColor(0xFF, 0xD9, 0xB3); }

    // The pick of special code ANo (1 to 10) for its edit and hidden ID.
    void OzelKodLookup(int ANo);
    // Delete or Backspace in edit ANo: the code and its ID emptied.
    void ClearOzelKod(int ANo);
    // "Filtrele": the search as Enter in a search edit runs it, the panel hidden.
    void btnFilterClick();
    // "Temizle": every day, no code, then "Filtrele".
    void btnFilterClearClick();
    // The group-type combo changed: kept in ListGrupTipi, searched again, the
    // group columns retitled.
    void cbxGrupTipiChange(int AIndex);

    // The popup commands on the focused account.
    void HizliCariYeni();       // F2
    void HizliCariDuzenle();    // F3
    void KullaniciIliskileri(); // Ctrl+Alt+Y, administrators only

    // The text colour of a cell of the list: red for a negative balance,
    // invalid (the grid's own) otherwise.
    QColor CellTextColor(int ARow, const QString &AFieldName) const;

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    void FormCreate() override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;
    QColor grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) override;

private:
    void BuildFilterPanel();
    void AddCommands();
    void ShowFilterPanel();
    void RetitleGroupColumns();
    void ApplySelectionLabels();
    int GrupTipi() const;
    QString FocusedID() const;
    void FocusFirstRow();

    TFieldBindings fFilterBindings; // the special-code filters' lookups
};

// "Cari Adres Listesi": the addresses of the account in LookupCariID.
class TfrmlstCariAdres : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstCariAdres(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                              bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// "Cari Yetkili Listesi": the contacts of the account in LookupCariID.
class TfrmlstCariYetkili : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstCariYetkili(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                                bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// "Özel Kod Listesi - Cari": the account special codes of the slot in
// LookupOzelKodNo (every slot at 0), which it sets back to 0 when it closes.
class TfrmlstOzelKodCari : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstOzelKodCari(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                                bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    void FormClose() override;
};

// A lookup's list of the account special codes of slot ANo (1 to 10): titled
// "Özel Kod [ANo] Listesi - Cari", the slot set while it is open.
TLookupField &ListOzelKodCari(TLookupField &ALookup, int ANo);

// "Bölge Listesi": the regions.
class TfrmlstBolge : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBolge(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                          bool AMultiSelect = false);
};

// "Cari Key Plaka Listesi": accounts by their fuel key, plate or card number.
// Its procedure comes with the fuel station; until then there is no list.
class TfrmlstCariPlaka : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstCariPlaka(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                              bool AMultiSelect = false);

    // Whether the list can be offered: its procedure is registered.
    static bool IsOffered();
    // The list, or nullptr while it is not offered.
    static std::unique_ptr<TfrmlstCariPlaka>
    Create(QWidget *parent = nullptr, TConnection *AConn = nullptr, bool AMultiSelect = false);
};

// "Cari Tip Tanımları": the account types.
class TfrmlstCariTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstCariTip(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                            bool AMultiSelect = false);
};

// "Cari Grup Listesi": the account groups.
class TfrmlstGrupCari : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstGrupCari(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                             bool AMultiSelect = false);
};
