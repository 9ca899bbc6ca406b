/*
 * Creates the embedded database when the settings name none, and reports the outcome in the
 * result. With CONNSTR set, the default result comes back: Ok, nothing created.
 */
#include "app/common/FirstRun.h"
#include "core/config/DbList.h"
#include "core/config/Settings.h"
#include "core/db/DatabaseSetup.h"

#include <QDir>

TFirstRunResult PrepareEmbeddedDatabase() {
    TFirstRunResult result;
    if (!ReadIni(QStringLiteral("DB"), QStringLiteral("CONNSTR")).isEmpty())
        return result;
    const QString folder = QDir(ProgramFolder()).absoluteFilePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Talvo.db");
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + file;
    const TSetupResult setup = CreateCompanyDatabase(cs);
    if (!setup.Ok) {
        result.Ok = false;
        result.Error = setup.Error;
        return result;
    }
    // Written only after the setup succeeded: a failed one leaves CONNSTR empty, so the next start
    // tries again.
    WriteIni(QStringLiteral("DB"), QStringLiteral("CONNSTR"), cs);
    AddDbListEntry(QStringLiteral("Talvo"), cs);
    result.Created = setup.Created;
    result.DatabaseFile = file;
    result.AdminPassword = setup.AdminPassword;
    return result;
}
