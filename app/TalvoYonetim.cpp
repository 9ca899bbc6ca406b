/*
 * Runs the setup tool in one of two ways: a settings window without arguments, a console command
 * with them. Both ways apply the regional settings and register the database objects before any
 * work starts.
 */
#include "app/common/DatabaseObjects.h"
#include "core/platform/Memory.h"
#include "core/platform/TimeZone.h"
#include "core/text/Regional.h"
#include "setup-tool/Settings.h"
#include "setup-tool/SetupCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv) {
    PinLocalTimeZone();
    KeepFreedMemory();
    if (argc <= 1) {
        // Started without arguments (as Talvo's login does): the settings window.
        QApplication app(argc, argv);
        ApplyRegionalSettings();
        RegisterDatabaseObjects();
        return RunSettingsWindow();
    }
    // A command needs no window, so it also runs without a display.
    QCoreApplication app(argc, argv);
    ApplyRegionalSettings();
    RegisterDatabaseObjects();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunSetupCommand(app.arguments().mid(1), out, err);
}
