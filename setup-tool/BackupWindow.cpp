/*
 * Shrinks a database's log and then writes a backup of the database, driven from a small dialog.
 * The constructor builds the controls, opens the dialog's own connection and fills in the
 * remembered folder and the database's logical file names. A click on the backup button leads
 * through btnBackupClick, which turns exceptions into an error box, to TakeBackup, which does the
 * work and reports it. The folder and a note of each finished backup go into the settings file.
 */
#include "setup-tool/BackupWindow.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/platform/Backup.h"
#include "core/ui/Prompt.h"
#include "setup-tool/SetupPlatform.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace Yonetim {

TfrmBackup::TfrmBackup(const QString &ConnStr, QWidget *parent)
    : QDialog(parent), fConnDB(std::make_unique<TConnection>()) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Veritabanı Yedekleme"));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *folderRow = new QHBoxLayout;
    edtBackupDir = new QLineEdit(this);
    edtBackupDir->setObjectName(QStringLiteral("edtBackupDir"));
    btnBackupDir = new QToolButton(this);
    btnBackupDir->setText(QStringLiteral("..."));
    folderRow->addWidget(edtBackupDir, 1);
    folderRow->addWidget(btnBackupDir);
    form->addRow(QStringLiteral("Yedekleme Klasörü"), folderRow);
    layout->addLayout(form);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    layout->addWidget(lblInfo);

    auto *buttons = new QHBoxLayout;
    btnBackup = new QPushButton(QStringLiteral("Yedek Al"), this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnLogClear = new QPushButton(QStringLiteral("Log Temizle"), this);
    btnLogClear->setObjectName(QStringLiteral("btnLogClear"));
    btnLogClear->hide();
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch(1);
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnLogClear);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    // A QDialog has no status bar of its own, so this one is an ordinary widget at the bottom of
    // the layout.
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    lblDataFile = new QLabel(StatusBar);
    lblDataFile->setObjectName(QStringLiteral("lblDataFile"));
    lblLogFile = new QLabel(StatusBar);
    lblLogFile->setObjectName(QStringLiteral("lblLogFile"));
    StatusBar->addWidget(lblDataFile, 1);
    StatusBar->addWidget(lblLogFile, 1);
    layout->addWidget(StatusBar);

    connect(btnBackupDir, &QToolButton::clicked, this, [this] {
        const QString folder = SetupPlatform().ChooseFolder(
            this, QStringLiteral("Yedekleme Klasörü"), edtBackupDir->text());
        if (!folder.isEmpty())
            edtBackupDir->setText(folder);
    });
    // The window closes after a refusal or a failure too, so the OK result says which button was
    // used and fBok says whether there is a backup.
    connect(btnBackup, &QPushButton::clicked, this, [this] {
        btnBackupClick();
        accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // A backup of a large database takes its time; no statement of it may be
    // cut off by the ordinary time-out.
    fConnDB->CommandTimeout = 6000000;
    fConnDB->ConnectionString = ConnStr;
    if (!fConnDB->Open())
        return; // an empty window whose "Yedek Al" does nothing
    edtBackupDir->setText(ReadIni(QStringLiteral("DB"), QStringLiteral("BACKUPDIRECTORY")));
    lblDataFile->setText(DataFileLogicalName(*fConnDB));
    lblLogFile->setText(LogFileLogicalName(*fConnDB));
}

// Defined here because the header only declares TConnection, and the unique_ptr needs the complete
// type to delete it.
TfrmBackup::~TfrmBackup() = default;

void TfrmBackup::btnBackupClick() {
    try {
        TakeBackup();
    } catch (const std::exception &e) {
        // A settings file that cannot be written; no backup counts as taken.
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
    }
}

void TfrmBackup::TakeBackup() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Yedekleme İşlemini Başlatmak İstiyor musunuz?")))
        return;
    if (!fConnDB->Connected())
        return;
    const QString folder = edtBackupDir->text();
    // The folder is remembered before it is checked, so a rejected one is offered again the next
    // time the window opens.
    WriteIni(QStringLiteral("DB"), QStringLiteral("BACKUPDIRECTORY"), folder);
    if (!CheckBackupFolder(folder).isEmpty()) {
        Prompt().SystemMessage(QStringLiteral("Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!"));
        return;
    }
    QString error;
    const QString shrink = ShrinkDatabaseLog(*fConnDB);
    TBackupResult result;
    // The shrink step answers with its error text, empty on success. After an error the backup is
    // not tried, and the text takes the same way out as a failed backup.
    if (!shrink.isEmpty()) {
        error = QStringLiteral("Log Temizlemede Hata Oluştu : ") + shrink;
    } else {
        lblInfo->setText(
            QStringLiteral("Lütfen Bekleyin. Veri Tabanı Yedekleme İşlemi Yapılıyor..."));
        // The backup runs in this thread and holds up the event loop, so the waiting text must be
        // painted now or it would not show until the work is over.
        lblInfo->repaint();
        result = BackupDatabase(*fConnDB, folder.trimmed());
        if (!result.Ok)
            error = result.Error;
    }
    if (!error.isEmpty()) {
        lblInfo->setText(error);
        Prompt().ErrorBox(QStringLiteral("Yedekleme İşlemi Sırasında Hata Oluştu.! Hata : ") +
                          error);
        return;
    }
    const QString done = QStringLiteral("İsimli Dosyaya Veri Tabanı Yedeği Alındı.");
    lblInfo->setText(result.FileName + done);
    // The note's key is the moment the backup ended, written as in a backup's name.
    QString date, time;
    // The file name this returns is dropped; the call is made for the date and time parts it fills
    // in.
    BackupFileName(lblDataFile->text(), QDateTime::currentDateTime(), &date, &time);
    QString shownFolder = folder;
    // The folder "/yedek" and the file "a.bak" are noted as "/yedek/a.bak"; a folder that already
    // ends in a slash gets no second one.
    if (!shownFolder.endsWith(QLatin1Char('/')))
        shownFolder += QLatin1Char('/');
    WriteIni(QStringLiteral("NOTES"), date + QLatin1Char('_') + time,
             shownFolder + result.FileName +
                 QStringLiteral(" Dosyasına Güncelleme Öncesi Yedek Alındı."));
    Prompt().SystemMessage(result.FileName + QStringLiteral("\r\n\r\n") + done);
    // Set last: if writing the note throws, this line is skipped and fBok stays false.
    fBok = true;
}

// QDialog sends accept and reject, and with them Escape and the window's close button, through
// done, so the connection is closed on each of these ways out.
void TfrmBackup::done(int result) {
    fConnDB->Close();
    QDialog::done(result);
}

} // namespace Yonetim
