#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// What the settings tool asks of the desktop beyond the program-wide prompt:
// the printer list, a folder chooser, the connection dialog and the backup
// window before an update. The program uses the real ones; a test installs its
// own, so that nothing waits for a user and the printers are the test's.
class TSetupPlatform {
public:
    virtual ~TSetupPlatform();
    // The printers installed on the system, in the system's order.
    virtual QStringList Printers() = 0;
    // A folder chooser starting at `folder`; "" when cancelled.
    virtual QString ChooseFolder(QWidget *parent, const QString &title, const QString &folder) = 0;
    // The connection dialog preset from the connection string; the edited
    // string on OK, nothing on Cancel.
    virtual std::optional<QString> EditConnectionString(QWidget *parent,
                                                        const QString &connectionString) = 0;
    // The backup window on its own connection before an update; true only when
    // a backup was taken and the window was left with "Yedek Al".
    virtual bool BackupBeforeUpdate(QWidget *parent, const QString &connectionString) = 0;
};

class TDesktopPlatform : public TSetupPlatform {
public:
    QStringList Printers() override;
    QString ChooseFolder(QWidget *parent, const QString &title, const QString &folder) override;
    std::optional<QString> EditConnectionString(QWidget *parent,
                                                const QString &connectionString) override;
    bool BackupBeforeUpdate(QWidget *parent, const QString &connectionString) override;
};

// The installed platform; the real one unless another one was installed.
TSetupPlatform &SetupPlatform();
// Installs p (not owned); nullptr puts the real one back.
void SetSetupPlatform(TSetupPlatform *p);
