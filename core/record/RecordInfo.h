#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TConnection;

// The record information "Kayıt Bilgisi": who created a record and when, who
// changed it last and when, from the audit columns every company table keeps.

struct TRecordInfo {
    QString ID;
    QString CreateUser; // the creating user's description
    QString CreateDate; // regional date and time; "" when never set
    QString ChangeUser;
    QString ChangeDate;
};

// Reads the audit columns of the record AID of the table "TBL_" + ATableName.
// The table must be a declared one and the ID a whole number; otherwise, and on
// any database failure, EDatabaseError with the text to show. An ID without a
// record gives empty texts.
TRecordInfo ReadRecordInfo(TConnection &AConn, const QString &ATableName, const QString &AID);

class TfrmRecordInfo : public QDialog {
    Q_OBJECT
public:
    // Fills the edits at once; AConn defaults to the company connection. When
    // the reading fails its text stands in edtCreateUser and the rest is empty.
    TfrmRecordInfo(const QString &ATableName, const QString &AID, TConnection *AConn = nullptr,
                   QWidget *parent = nullptr);
    ~TfrmRecordInfo() override;

    QLabel *lblTitle; // "KAYIT BİLGİSİ"
    QLineEdit *edtCreateUser;
    QLineEdit *edtCreateDate;
    QLineEdit *edtChangeUser;
    QLineEdit *edtChangeDate;
    QLineEdit *edtTableName;
    QLineEdit *edtID;
    QPushButton *btnOk;
};

// How the definition and document forms open the window. The default shows
// TfrmRecordInfo modally on the company connection; tests of other forms
// install their own.
using TRecordInfoOpener = std::function<void(const QString &ATableName, const QString &AID)>;
void SetRecordInfoOpener(TRecordInfoOpener AOpener); // empty restores the window
void ShowRecordInfo(const QString &ATableName, const QString &AID);
