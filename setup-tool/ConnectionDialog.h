#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// The connection dialog of the settings tool: the database kind (SQLite or
// PostgreSQL), the file or folder, or the server, port, database, user and
// password; "Bağlantıyı Sına" tries the connection. Preset from a connection
// string; ConnectionString() is the edited one, keys the dialog does not know
// kept as they were.
class TfrmConnection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConnection(const QString &AConnStr, QWidget *parent = nullptr);

    QString ConnectionString() const;
    // "" when the fields make a connection string; otherwise the refusal.
    QString CheckFields() const;
    // Tries the connection the fields make and tells the outcome.
    void btnTestClick();

    QComboBox *cmbProvider;
    QLineEdit *edtDataSource;
    QToolButton *btnFile;
    QToolButton *btnFolder;
    QLineEdit *edtHost;
    QSpinBox *edtPort;
    QLineEdit *edtDatabase;
    QLineEdit *edtUserID;
    QLineEdit *edtPassword;
    QPushButton *btnTest;
    QPushButton *btnOk;
    QPushButton *btnCancel;

private:
    void btnOkClick();
    QStackedWidget *fPages;
    QString fOtherKeys; // the preset string's pairs the dialog does not edit
};
