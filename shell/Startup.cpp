/*
 * Takes the process from its start to a visible main window through a chain of checks, where a
 * failing step returns false and stops the rest. The company connection is opened twice: before
 * the login, whose windows work on it, and again once the user is known. The login answers through
 * the globals LoginAccepted and CurrentUser, not through a return value. Only then come the
 * further connections, the action list and the form catalogue, which needs the user's ID and admin
 * flag.
 */
#include "shell/Startup.h"
#include "core/business/ServiceRoutines.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/ui/Message.h"
#include "shell/AdminServiceForms.h"
#include "shell/Login.h"
#include "shell/MainWindow.h"
#include "shell/TouchLogin.h"
#include "shell/UserAdminForms.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

QString EqualSeparatorsMessage() {
    return QStringLiteral("Ondalık ve Basamak Gruplandırma Simgeleri Aynı.!\r\n\r\n"
                          "Lütfen Bölgesel Ayarlardan Gerekli Değişikliği Yapınız.");
}

// Defined here because fRights is a unique_ptr to TStoredProc, which the header only declares;
// deleting it needs the complete type.
TStartup::TStartup() = default;
TStartup::~TStartup() = default;

// With "," in both roles, "1,234" could mean 1234 or 1.234.
bool TStartup::RegionalSettingsUsable() {
    return DecimalSeparator() != ThousandSeparator();
}

void TStartup::PreparePrintFolder() {
    QDir().mkpath(ProgramFolder() + QStringLiteral("Print"));
    // Written only when empty, so a value already chosen survives each start.
    if (ReadIni(QStringLiteral("DB"), QStringLiteral("PRINTDESIGN")).isEmpty())
        WriteIni(QStringLiteral("DB"), QStringLiteral("PRINTDESIGN"), QStringLiteral("1"));
}

bool TStartup::TouchLoginWanted() {
    return ReadIni(QStringLiteral("DB"), QStringLiteral("POSMODE")) == QLatin1String("1") ||
           QFileInfo::exists(ProgramFolder() + QStringLiteral("TalvoPOS/TalvoPOS.exe")) ||
           QFileInfo::exists(ProgramFolder() + QStringLiteral("TalvoPOS/TalvoPOS"));
}

void TStartup::WriteReportViewerSettings(const QString &cs) {
    // The report viewer gets where the database is and who connects; the password
    // stays out of the settings file, the viewer asks for it itself.
    try {
        const TConnectionInfo info = TConnectionInfo::Parse(cs);
        // The source is taken as the connection string spells it; only when absent is it built as
        // host,port, for example "srv,1433".
        QString source = TConnectionInfo::Value(cs, QStringLiteral("Data Source"));
        if (source.isEmpty() && !info.Host.isEmpty())
            source = info.Host + QLatin1Char(',') + QString::number(info.Port);
        const QString section = QStringLiteral("REPORTVIEWER");
        WriteIni(section, QStringLiteral("DATASOURCE"), source);
        WriteIni(section, QStringLiteral("DATABASENAME"), info.Database);
        WriteIni(section, QStringLiteral("USERNAME"), info.UserID);
        WriteIni(section, QStringLiteral("PASSWORD"), QString());
    } catch (const std::exception &) {
        // A viewer without settings is no reason not to start.
    }
}

QString TStartup::ReadMerkezDepoID(TdmdPrj &module) {
    // The order forms take the head office that the balance routines read.
    const int id = CentralDepotID(*module.connDB);
    // ID 0 means no head office and becomes an empty text, not "0".
    return id == 0 ? QString() : QString::number(id);
}

bool TStartup::Prepare() {
    if (!RegionalSettingsUsable()) {
        ShowMessageForm(EqualSeparatorsMessage(), mtWarning, true);
        return false;
    }
    PreparePrintFolder();

    // An existing module is reused; a new one belongs to qApp, so this class never deletes it.
    fModule = dmdPrj ? dmdPrj : new TdmdPrj(qApp);
    if (!fModule->OpenConnDB(false))
        return false;

    // Cleared first, so that an earlier login cannot count for this one.
    LoginAccepted = false;
    if (ShowLogin) {
        ShowLogin(TouchLoginWanted());
    } else if (TouchLoginWanted()) {
        auto *login = new TfrmUserPassDokunmatik(fModule->connDB);
        login->exec();
    } else {
        auto *login = new TfrmUserPass(fModule->connDB);
        login->exec();
    }
    if (!LoginAccepted || !CurrentUser)
        return false;

    fModule->SetLoggedInUser(CurrentUser->fUserID, CurrentUser->fUserCode);
    if (!fModule->OpenConnDB(true))
        return false;
    WriteReportViewerSettings(fModule->connDB->ConnectionString);
    if (!fModule->OpenConnETA())
        return false;
    // Unlike its neighbours, this connection does not decide whether the start goes on.
    fModule->OpenConnMrk();
    if (!fModule->OpenConnPuan())
        return false;

    try {
        // Filled only when empty, so a second Prepare in the same process keeps the existing
        // actions.
        if (ActionList().Actions().isEmpty())
            ActionList().Assign(CreateActionList(fModule, fModule->connDB));
        InstallAdminServiceActions();
        InstallUserAdminActions();
        // The rights procedure lives as long as the program; every action shares it.
        fRights = std::make_unique<TStoredProc>(fModule->connDB);
        fRights->SetProcedureName(QStringLiteral("SP_USER_PERMISSION_KONTROL_LIST;1"));
        fRights->Parameters.Refresh();
        RegisterFormsInCatalogue(*fModule->connDB, ActionList().Actions(), CurrentUser->fUserID,
                                 CurrentUser->fIsAdmin, fRights.get());
        // Read inside the try, so a database error here also ends the start with a message.
        MerkezDepoID = ReadMerkezDepoID(*fModule);
    } catch (const EDatabaseError &e) {
        ShowMessageForm(QStringLiteral("Form Tanımları Kaydedilemedi.!\r\nHata : ") + e.Message,
                        mtError, true);
        return false;
    }
    return true;
}

bool TStartup::Run() {
    if (!Prepare())
        return false;
    fMainWindow = CreateMainWindow ? CreateMainWindow() : new TfrmMain();
    fMainWindow->show();
    return true;
}
