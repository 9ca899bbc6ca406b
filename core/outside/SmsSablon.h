#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TConnection;

// The SMS templates of the notices that reports send to many accounts at
// once: per kind the placeholders the editor lists and the text used while
// none is stored.
QString SmsSablonParametreleri(const QString &ATip); // "" for an unknown kind
QString SmsSablonVarsayilan(const QString &ATip);    // "" for an unknown kind
// The stored template of the kind, or its default text when none is stored
// (a stored empty template stays empty). Database errors raise.
QString SmsSablonOf(TConnection &AConn, const QString &ATip);

// "Sms Şablon Dizaynı": the editor of the template of one kind. The caller
// shows it modally; it frees itself when it closes.
class TfrmSmsSablon : public QDialog {
    Q_OBJECT
public:
    // AConn is the company connection unless given.
    explicit TfrmSmsSablon(const QString &ATip, QWidget *parent = nullptr,
                           TConnection *AConn = nullptr);
    ~TfrmSmsSablon() override;

    // "Kaydet": asks, stores the memo as typed and closes; a database error
    // is not caught here.
    void btnKaydetClick();

    QString fTip;
    QLabel *lblInfo;
    QPlainTextEdit *edtSablon;
    QPushButton *btnKaydet;
    QPushButton *btnKapat;

private:
    TConnection *fConn;
};
