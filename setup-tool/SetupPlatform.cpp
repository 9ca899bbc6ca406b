/*
 * Gives the settings tool its desktop services through one replaceable object. SetupPlatform()
 * returns what SetSetupPlatform put into gPlatform, or a built-in TDesktopPlatform while that is
 * null; the latter answers with Qt's dialogs and the tool's own windows.
 */
#include "setup-tool/SetupPlatform.h"
#include "core/widgets/ConnectionDialog.h"
#include "setup-tool/BackupWindow.h"
#include "setup-tool/SetupConnection.h"

#include <QFileDialog>
#include <QPrinterInfo>

namespace {
TSetupPlatform *gPlatform = nullptr;
}

TSetupPlatform::~TSetupPlatform() = default;

QStringList TDesktopPlatform::Printers() {
    return QPrinterInfo::availablePrinterNames();
}

QString TDesktopPlatform::ChooseFolder(QWidget *parent, const QString &title,
                                       const QString &folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

std::optional<QString> TDesktopPlatform::EditConnectionString(QWidget *parent,
                                                              const QString &connectionString) {
    TfrmConnection dialog(connectionString, parent, TestSetupConnection,
                          [](QWidget *AParent, const QString &ATitle, const QString &AFolder) {
                              // Goes through SetupPlatform() and not through this object, so a
                              // platform installed later also answers the folder button of this
                              // dialog.
                              return SetupPlatform().ChooseFolder(AParent, ATitle, AFolder);
                          });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ConnectionString();
}

bool TDesktopPlatform::BackupBeforeUpdate(QWidget *parent, const QString &connectionString) {
    Yonetim::TfrmBackup window(connectionString, parent);
    return window.exec() == QDialog::Accepted && window.fBok;
}

TSetupPlatform &SetupPlatform() {
    static TDesktopPlatform desktop;
    return gPlatform ? *gPlatform : desktop;
}

void SetSetupPlatform(TSetupPlatform *p) {
    // The object must outlive its installation, since SetupPlatform() dereferences the pointer on
    // later calls.
    gPlatform = p;
}
