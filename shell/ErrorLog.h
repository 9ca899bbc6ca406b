#pragma once
#include "core/forms/ListMain.h"
#include "core/forms/Tanim.h"

class QLineEdit;
class QPlainTextEdit;

// "Hata Logları": the errors the company database's procedures raised, to be
// paged through and read in full. The form only reads: new, save, delete and
// cancel do nothing.
class TfrmErrorLogs : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmErrorLogs(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtHataNo;
    QLineEdit *edtSatirNo; // "Satır No"
    QLineEdit *edtTarih;
    QLineEdit *edtProcedure;
    QLineEdit *edtUserCode;
    QPlainTextEdit *edtErrorMessage;

    void FormShow() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnCancelClick() override;
    void btnSearchClick() override;

private:
    void DisableWriting();
};

// "Hata Listesi", the lookup list of the errors.
class TfrmlstErrors : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstErrors(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
