#pragma once
#include "core/forms/FieldBindings.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TConnection;
class TLookupEdit;
class TNumberEdit;
class TStoredProc;

// The three units of one stock and the multipliers of the second and third.
class TfrmBirimCarpan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBirimCarpan(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmBirimCarpan() override;

    void ShowBirim(int StokID);
    // Saves after the question; the dialog closes with OK only when the units
    // were saved: No and a failed save close it with Cancel.
    void btnOkClick();

    QLabel *lblInfo;
    TLookupEdit *edtBirim;
    QLineEdit *edtBirimID;
    TLookupEdit *edtBirim2;
    QLineEdit *edtBirimID2;
    TNumberEdit *edtBirimCarpan2;
    TLookupEdit *edtBirim3;
    QLineEdit *edtBirimID3;
    TNumberEdit *edtBirimCarpan3;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
    TConnection *fConn;
    TFieldBindings fBindings;
    TStoredProc *spDo;
    int fStokID = 0;
};

extern TfrmBirimCarpan *frmBirimCarpan;
