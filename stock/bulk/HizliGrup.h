#pragma once
#include "core/forms/FieldBindings.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TConnection;
class TLookupEdit;
class TLookupField;
class TNumberEdit;
class TfrmlstMain;

// The quick grouping's lookups open the stock group and manufacturer lists of
// this folder and, through their hooks, the account list and the ledger's
// detail codes; a lookup whose list is not there opens nothing.

// The quick grouping ("Hızlı Gruplandırma"): sets the ticked classification
// fields of a set of stocks in one call.
class TfrmHizliGrup : public QDialog {
    Q_OBJECT
public:
    // AStokIDs: the stocks' IDs joined with ",".
    explicit TfrmHizliGrup(const QString &AStokIDs, QWidget *parent = nullptr,
                           TConnection *AConn = nullptr);

    QCheckBox *chkGrup;
    TLookupEdit *edtGrupAdi;
    QLineEdit *edtGrupID;
    QCheckBox *chkOzelKod[10];
    TLookupEdit *edtOzelKod[10];
    QLineEdit *edtOzelKodID[10];
    QCheckBox *chkUretici;
    TLookupEdit *edtUreticiAdi;
    QLineEdit *edtUreticiID;
    QCheckBox *chkSatici;
    TLookupEdit *edtSaticiAdi;
    QLineEdit *edtSaticiID;
    QCheckBox *chkGramaj;
    TNumberEdit *edtGramaj;
    QCheckBox *chkDetayKod;
    QComboBox *cbxKDV;
    TLookupEdit *edtDetayKod;
    QLineEdit *edtDetayKodID;
    QCheckBox *chkCalismaSekli;
    QComboBox *cbxCalismaSekli;
    QPushButton *btnSave;
    QPushButton *btnClose;

    const QString &StokIDs() const { return fStokIDs; }
    // The first refusal of the checks, shown; false when there was one.
    bool Check();
    void btnSaveClick();

private:
    // A lookup of the row ATick ticks: its list (button or F10), and Delete
    // or Backspace emptying it.
    TLookupField &AddLookup(QCheckBox *ATick, const QString &AName, const QString &ANameColumn,
                            const QString &AIDName, const QString &AIDColumn);
    void FormCreate();
    struct TTicked {
        QCheckBox *Tick;
        TLookupField *Lookup;
    };
    QString fStokIDs;
    TConnection *fConn;
    TFieldBindings fBindings;
    std::vector<TTicked> fTicked; // the lookups, each sent only when its row is ticked
};

// The program-wide instance while the dialog is open.
inline TfrmHizliGrup *frmHizliGrup = nullptr;

// The stock lists' "Hızlı Gruplandırma": the dialog, modal, on the stocks (IDs
// joined with ","); without stocks only the warning.
void ShowHizliGrup(QWidget *AParent, const QString &AIDs);
