#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TConnection;
class TLookupEdit;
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
    // A lookup edit's button or F10: its list, the choice into the edits.
    void OpenLookup(int ATag);
    // Delete or Backspace in a lookup edit: the edit and its ID emptied.
    void ClearLookup(int ATag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLookupEdit *AddLookup(int ATag, QLineEdit *&AIDEdit, const QString &AName);
    void FormCreate();
    QString fStokIDs;
    TConnection *fConn;
};

// The program-wide instance while the dialog is open.
inline TfrmHizliGrup *frmHizliGrup = nullptr;

// The stock lists' "Hızlı Gruplandırma": the dialog, modal, on the stocks (IDs
// joined with ","); without stocks only the warning.
void ShowHizliGrup(QWidget *AParent, const QString &AIDs);
