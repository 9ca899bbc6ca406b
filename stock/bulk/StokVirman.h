#pragma once
#include "core/forms/FieldBindings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TConnection;
class TDateEdit;
class TLookupEdit;
class TStoredProc;
class TfrmlstMain;

// "Stok Virman İşlemi": an administrator moves the movements of one stock
// within a date range onto another stock, with its barcodes and supplier codes
// when asked. The dialog frees itself when it closes.
class TfrmStokVirman : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStokVirman(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmStokVirman() override;

    TDateEdit *edtIlkTarih;
    TDateEdit *edtSonTarih;
    TLookupEdit *edtKaynakStokKodu;
    QLineEdit *edtKaynakStokAdi;
    QLineEdit *edtKaynakStokID; // hidden
    TLookupEdit *edtHedefStokKodu;
    QLineEdit *edtHedefStokAdi;
    QLineEdit *edtHedefStokID; // hidden
    QCheckBox *chkBarkod;
    QCheckBox *chkFirmaKod;
    QLabel *lblInfo;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    TStoredProc *spDo;

    // The stock list for the source or the target, modal.
    void edtKaynakStokKoduLookup();
    void edtHedefStokKoduLookup();
    // Leaving a date: an invalid one becomes today, then the range is put in order.
    void edtIlkTarihExit();
    void edtSonTarihExit();
    // "Transfer".
    void btnOkClick();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TConnection *fConn;
    TFieldBindings fBindings;
};

// The open dialog, cleared when it closes.
extern TfrmStokVirman *frmStokVirman;

// The stock card's "Stok Hareket Virmanı": administrators only; the dialog
// starts on the card's stock as the source. True when the transfer was done,
// so that the card reloads its record and its movement report.
bool ShowStokVirman(QWidget *AParent, const QString &AStokID, const QString &AStokKodu,
                    const QString &AStokAdi, TConnection *AConn = nullptr);

// The form factories of the transfer and of the user assignment, and the stock
// list's "Kullanıcı İlişkileri".
void RegisterStokVirmanForms();
