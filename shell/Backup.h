#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TConnection;

// The desktop program's backup window ("Veritabanı Yedekleme"): a full backup
// of the company database into a folder of this computer, and the log shrink
// (core/Backup.h says what each does on SQLite and PostgreSQL). The action
// actBackup creates a new one each time and shows it, not modally. It frees
// itself when it closes.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    // AConn defaults to the company connection of the data module.
    explicit TfrmBackup(TConnection *AConn = nullptr, QWidget *parent = nullptr);
    ~TfrmBackup() override;

    QLineEdit *edtBackupDir;
    QLabel *lblInfo;
    QLabel *lblLogNote; // what "Log Temizle" does on this database
    QPushButton *btnBackup;
    QPushButton *btnClose;
    QPushButton *btnLogClear;
    QStatusBar *StatusBar;
    QLabel *pnlDataName;
    QLabel *pnlLogName;

    void btnBackupClick();
    void btnLogClearClick();
    void btnBrowseClick();

    // The data and log file's logical names, read at creation.
    const QString &DataName() const { return fDataName; }
    const QString &LogName() const { return fLogName; }
    // The file of the last successful backup ("" before one).
    const QString &LastBackupFile() const { return fLastBackup; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool ShrinkLog(bool AClosingMessage);
    void SetInfo(const QString &AText);

    TConnection *fConn;
    QString fDataName;
    QString fLogName;
    QString fLastBackup;
};

// The open backup window, nullptr when none is open.
extern TfrmBackup *frmBackup;

// The folder chooser of the browse button: a modal dialog of its own kind, so
// it can be replaced where no one can answer it. Returns "" when cancelled.
using TFolderChooser =
    std::function<QString(QWidget *AParent, const QString &ATitle, const QString &AStartDir)>;
TFolderChooser &BackupFolderChooser();
