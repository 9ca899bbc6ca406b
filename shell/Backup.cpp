/*
 * Lets the user back up the company database into a chosen folder or shrink its log. The
 * constructor builds the window and reads the saved folder and the file names. A backup asks
 * first, saves the folder, checks it and the connection, shrinks the log and then calls
 * BackupDatabase; a log clear goes through ShrinkLog. Both block until they finish, so SetInfo and
 * the progress callback process events in between.
 */
#include "shell/Backup.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/forms/FormHelpers.h"
#include "core/platform/Backup.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

TfrmBackup *frmBackup = nullptr;

namespace {

const QString kSection = QStringLiteral("DB");
const QString kFolderKey = QStringLiteral("BACKUPDIRECTORY");

// Only PostgreSQL gets the CHECKPOINT text; a null connection gets the journal file text, like
// every other provider.
QString LogNote(TConnection *AConn) {
    if (AConn && AConn->Provider() == TProvider::PostgreSQL)
        return QStringLiteral("Log Temizle: Sunucuda CHECKPOINT çalıştırılır; sunucu eski WAL "
                              "dosyalarını bundan sonra yeniden kullanabilir (yetki gerektirir).");
    return QStringLiteral("Log Temizle: Günlük (WAL) dosyasındaki değişiklikler veri tabanı "
                          "dosyasına yazılır ve günlük dosyası boşaltılır.");
}

} // namespace

// The static is handed out by reference, so assigning to it changes what later browse clicks open.
TFolderChooser &BackupFolderChooser() {
    static TFolderChooser chooser = [](QWidget *AParent, const QString &ATitle,
                                       const QString &AStartDir) {
        return QFileDialog::getExistingDirectory(AParent, ATitle, AStartDir);
    };
    return chooser;
}

TfrmBackup::TfrmBackup(TConnection *AConn, QWidget *parent) : QDialog(parent), fConn(AConn) {
    // Must come before LogNote and the name reads below, which use fConn; it stays null when there
    // is no data module either.
    if (!fConn && dmdPrj)
        fConn = dmdPrj->connDB;
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Veritabanı Yedekleme"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Closing deletes the object, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);

    edtBackupDir = new QLineEdit(this);
    edtBackupDir->setObjectName(QStringLiteral("edtBackupDir"));
    edtBackupDir->setMaxLength(255);
    auto *browse = new QAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                               QStringLiteral("Klasör Seç"), edtBackupDir);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    edtBackupDir->addAction(browse, QLineEdit::TrailingPosition);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblLogNote = new QLabel(LogNote(fConn), this);
    lblLogNote->setObjectName(QStringLiteral("lblLogNote"));
    lblLogNote->setWordWrap(true);
    btnBackup = new QPushButton(QStringLiteral("Yedek Al"), this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnLogClear = new QPushButton(QStringLiteral("Log Temizle"), this);
    btnLogClear->setObjectName(QStringLiteral("btnLogClear"));
    btnLogClear->setToolTip(lblLogNote->text());
    // Buttons in a QDialog are auto-default, and Enter would then click one; with this off, Enter
    // is left to keyPressEvent to move the focus.
    for (QPushButton *b : {btnBackup, btnClose, btnLogClear})
        b->setAutoDefault(false);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    pnlDataName = new QLabel(this);
    pnlLogName = new QLabel(this);
    StatusBar->addWidget(pnlDataName, 1);
    StatusBar->addWidget(pnlLogName, 1);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Yedekleme Klasörü"), this), 0, 0);
    grid->addWidget(edtBackupDir, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnLogClear);
    buttons->addStretch();
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblLogNote);
    layout->addLayout(buttons);
    layout->addWidget(lblInfo);
    layout->addWidget(StatusBar);
    resize(520, sizeHint().height());

    connect(btnBackup, &QPushButton::clicked, this, &TfrmBackup::btnBackupClick);
    connect(btnLogClear, &QPushButton::clicked, this, &TfrmBackup::btnLogClearClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(browse, &QAction::triggered, this, &TfrmBackup::btnBrowseClick);

    edtBackupDir->setText(ReadIni(kSection, kFolderKey));
    // Without an open connection both names, and so both panels, stay empty.
    if (fConn && fConn->Connected()) {
        fDataName = DataFileLogicalName(*fConn);
        fLogName = LogFileLogicalName(*fConn);
    }
    pnlDataName->setText(fDataName);
    pnlLogName->setText(fLogName);

    // Runs after resize, because rect() must have its final size. A 520 by 200 window on a 1920 by
    // 1040 area at 0,0 has centres 259,99 and 959,519, so it moves to 700,420.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    frmBackup = this;
}

TfrmBackup::~TfrmBackup() {
    // A second window takes over frmBackup; when the first one then closes, the pointer belongs to
    // the other and must stay.
    if (frmBackup == this)
        frmBackup = nullptr;
}

// The work that follows a call holds up the event loop, so the text is painted at once.
void TfrmBackup::SetInfo(const QString &AText) {
    lblInfo->setText(AText);
    lblInfo->repaint();
    QCoreApplication::processEvents();
}

void TfrmBackup::btnBrowseClick() {
    const QString start = edtBackupDir->text().trimmed().isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                              : edtBackupDir->text().trimmed();
    const QString folder = BackupFolderChooser()(this, QStringLiteral("Yedekleme Klasörü"), start);
    // Empty means the chooser was cancelled, and the field keeps its folder.
    if (!folder.isEmpty())
        edtBackupDir->setText(folder.left(edtBackupDir->maxLength()));
}

// AClosingMessage controls only the success messages; an error, or a null connection, is always
// shown and gives false. btnBackupClick calls ShrinkDatabaseLog itself, since this error box would
// interrupt a backup that goes on regardless.
bool TfrmBackup::ShrinkLog(bool AClosingMessage) {
    SetInfo(QStringLiteral("Lütfen Bekleyin. Log Temizleme İşlemi Yapılıyor..."));
    const QString error =
        fConn ? ShrinkDatabaseLog(*fConn) : QStringLiteral("Veri tabanı bağlantısı açık değil.");
    if (!error.isEmpty()) {
        SetInfo(error);
        Prompt().ErrorBox(QStringLiteral("Log Temizlemede Hata Oluştu : ") + error);
        return false;
    }
    if (AClosingMessage) {
        SetInfo(QStringLiteral("Log Temizleme İşlemi Tamamlandı."));
        ShowMessageForm(QStringLiteral("Log Temizleme İşlemi Tamamlandı."), mtOk);
    }
    return true;
}

void TfrmBackup::btnBackupClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Yedekleme İşlemini Başlatmak İstiyor musunuz?")))
        return;
    const QString folder = edtBackupDir->text();
    try {
        // Saved before the check, so a folder that CheckBackupFolder rejects still comes back in
        // the next window. A failed write ends the backup here.
        WriteIni(kSection, kFolderKey, folder);
    } catch (const std::exception &e) {
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    if (const QString warning = CheckBackupFolder(folder); !warning.isEmpty()) {
        ShowMessageForm(warning, mtWarning);
        return;
    }
    // The shrink and the backup below dereference fConn, so null has to stop here.
    if (!fConn || !fConn->Connected()) {
        Prompt().ErrorBox(QStringLiteral("Yedekleme İşlemi Sırasında Hata Oluştu.! Hata : ") +
                          QStringLiteral("Veri tabanı bağlantısı açık değil."));
        return;
    }
    // The log is shrunk first, as before every backup; a backup taken here does
    // not depend on it, so a shrink the server refuses (PostgreSQL's CHECKPOINT
    // needs a right of its own) is shown and the backup still goes on.
    SetInfo(QStringLiteral("Lütfen Bekleyin. Log Temizleme İşlemi Yapılıyor..."));
    const QString shrinkError = ShrinkDatabaseLog(*fConn);

    SetInfo(QStringLiteral("Lütfen Bekleyin. Veri Tabanı Yedekleme İşlemi Yapılıyor..."));
    // The progress callback processes events during the backup; the disabled button keeps a second
    // click from starting another one inside this one.
    btnBackup->setEnabled(false);
    const TBackupResult result = BackupDatabase(*fConn, folder, [](int) {
        QCoreApplication::processEvents();
        return true;
    });
    btnBackup->setEnabled(true);
    if (!result.Ok) {
        SetInfo(result.Error);
        Prompt().ErrorBox(QStringLiteral("Yedekleme İşlemi Sırasında Hata Oluştu.! Hata : ") +
                          result.Error);
        return;
    }
    // Set only on success, so a failed run keeps the previous file.
    fLastBackup = result.File;
    const QString done = QStringLiteral("İsimli Dosyaya Veri Tabanı Yedeği Alındı.");
    // A refused shrink is reported only in this line; the closing message below speaks of the
    // backup alone.
    SetInfo(result.FileName + done +
            (shrinkError.isEmpty() ? QString()
                                   : QStringLiteral(" (Log Temizlemede Hata Oluştu : ") +
                                         shrinkError + QLatin1Char(')')));
    ShowMessageForm(result.FileName + QStringLiteral("\r\n\r\n") + done, mtOk);
}

void TfrmBackup::btnLogClearClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Log Temizleme İşlemini Başlatmak İstiyor musunuz?")))
        return;
    ShrinkLog(true);
}

void TfrmBackup::keyPressEvent(QKeyEvent *event) {
    // The key ends here only when MoveFocusOnEnter takes it; otherwise QDialog handles it, as it
    // does Escape.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        MoveFocusOnEnter(this, event))
        return;
    QDialog::keyPressEvent(event);
}
