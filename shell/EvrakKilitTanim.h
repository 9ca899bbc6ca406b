#pragma once
#include "core/forms/Tanim.h"

class QLineEdit;
class QPushButton;
class TDateEdit;
class TLookupEdit;
class TfrmlstMain;

// The date locks ("Evrak Kilit Tanımları"): per document form a range of days
// in which its documents may no longer be saved or deleted; one range can also
// be put on, or taken off, every document form at once. Administrators only.
class TfrmEvrakKilitTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmEvrakKilitTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void btnNewClick() override;
    bool btnSaveClick() override;

    // Leaving a date edit without a valid date puts today into it.
    void edtTarihExit(TDateEdit *AEdit);
    // The range of the two date edits on every document form, or off all of them.
    void btnAcceptClick();
    void btnKaldirClick();

    TLookupEdit *edtFormAdi;
    QLineEdit *edtFormID;
    TDateEdit *edtIlkTarih;
    TDateEdit *edtSonTarih;
    QPushButton *btnAccept;
    QPushButton *btnKaldir;

private:
    // One bulk procedure over both dates in its own transaction, then the list
    // again on its last row and the success alert.
    void RunBulk(const QString &AQuestion, const QString &AProcedure,
                 const QString &AFailureMessage);
};

// The form catalogue's list ("Form Listesi") narrowed to the document forms,
// which the lookup of edtFormAdi opens.
TfrmlstMain *CreateDocumentFormsList(QWidget *AParent, TConnection *AConn);

// Registers the form with the program's form registry.
void RegisterEvrakKilitForms();
