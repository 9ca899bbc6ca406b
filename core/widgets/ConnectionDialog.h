#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// The connection dialog of both programs (the settings tool's company and
// server connections, the branch card's branch database): the database kind
// (SQLite or PostgreSQL), the file or folder, or the server, port, database,
// user and password, the password masked; "Bağlantıyı Sına" tries the
// connection. Preset from a connection string; ConnectionString() is the
// edited one, keys the dialog does not know kept as they were.
class TfrmConnection : public QDialog {
    Q_OBJECT
public:
    // How "Bağlantıyı Sına" opens the string: true, or false with the reason.
    // Without one the string is opened as a company database, never creating
    // a file.
    using TConnectionTest = std::function<bool(const QString &AConnStr, QString *AError)>;
    // A folder chooser for an SQLite data folder ("" when cancelled); without
    // one the dialog offers files only.
    using TFolderChooser =
        std::function<QString(QWidget *AParent, const QString &ATitle, const QString &AFolder)>;

    explicit TfrmConnection(const QString &AConnStr, QWidget *parent = nullptr,
                            TConnectionTest ATest = {}, TFolderChooser AChooseFolder = {});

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
    TConnectionTest fTest;
    TFolderChooser fChooseFolder;
    QString fOtherKeys; // the preset string's pairs the dialog does not edit
};
