/*
 * Starts the desktop program: process settings first, then Qt and its translation, then the
 * database and form registrations, the embedded database and the start-up sequence. The
 * registrations come before PrepareEmbeddedDatabase, which may create a database. A failure there
 * or in TStartup ends the process with code 1 before the event loop.
 */
#include "app/common/DatabaseObjects.h"
#include "app/common/FirstRun.h"
#include "app/common/Forms.h"
#include "core/platform/Memory.h"
#include "core/platform/TimeZone.h"
#include "core/text/Regional.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

int main(int argc, char **argv) {
    PinLocalTimeZone();
    KeepFreedMemory();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Talvo"));
    ApplyRegionalSettings();
    // Qt's own buttons (Yes, No, Cancel) in the program's language.
    QTranslator qtTurkish;
    // If the translation file is not found, Qt's buttons keep their built-in English texts and the
    // program goes on.
    if (qtTurkish.load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTurkish);
    RegisterDatabaseObjects();
    RegisterAllForms();

    const TFirstRunResult first = PrepareEmbeddedDatabase();
    if (!first.Ok) {
        std::fprintf(stderr, "Veri tabanı oluşturulamadı.! Hata : %s\n", qPrintable(first.Error));
        return 1;
    }
    if (first.Created)
        std::printf("Şirket veri tabanı oluşturuldu: %s\n", qPrintable(first.DatabaseFile));
    if (!first.AdminPassword.isEmpty()) {
        // Shown once: only its hash is kept.
        std::printf("Yönetici (ADMIN) şifresi: %s\n", qPrintable(first.AdminPassword));
    }
    // Redirected output is buffered, so without the flush the password could stay unseen until the
    // program ends.
    std::fflush(stdout);

    TStartup startup;
    if (!startup.Run())
        return 1;
    return app.exec();
}
