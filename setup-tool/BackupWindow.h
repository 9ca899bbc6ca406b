#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class TConnection;

namespace Yonetim {

// The backup window as the settings tool opens it before an update
// ("Veritabanı Yedekleme"): it works on a connection of its own, made from the
// connection string it is given, and notes every backup it takes in section
// NOTES of the settings file. "Yedek Al" and "Kapat" close it with the OK and
// Cancel results; fBok tells whether a backup was taken.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackup(const QString &ConnStr, QWidget *parent = nullptr);
    ~TfrmBackup() override;

    // "Yedek Al": asks, checks the folder, shrinks the log, takes the backup.
    void btnBackupClick();

    bool fBok = false;
    TConnection &ConnDB() { return *fConnDB; }

    QLineEdit *edtBackupDir;
    QToolButton *btnBackupDir;
    QLabel *lblInfo;
    QStatusBar *StatusBar;
    QLabel *lblDataFile;
    QLabel *lblLogFile;
    QPushButton *btnBackup;
    QPushButton *btnLogClear; // hidden in this variant
    QPushButton *btnClose;

protected:
    void done(int result) override;

private:
    void TakeBackup();
    std::unique_ptr<TConnection> fConnDB;
};

} // namespace Yonetim
