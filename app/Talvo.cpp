#include "app/common/DatabaseObjects.h"
#include "app/common/FirstRun.h"
#include "core/Module.h"
#include "core/db/Connection.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Talvo"));
    RegisterDatabaseObjects();

    const TFirstRunResult first = PrepareEmbeddedDatabase();
    if (!first.Ok) {
        std::fprintf(stderr, "Veri tabanı oluşturulamadı.! Hata : %s\n", qPrintable(first.Error));
        return 1;
    }
    if (!first.AdminPassword.isEmpty()) {
        // Shown once: only its hash is kept.
        std::printf("Yönetici (ADMIN) şifresi: %s\n", qPrintable(first.AdminPassword));
        std::fflush(stdout);
    }

    TdmdPrj module;
    if (!module.OpenConnDB(false))
        return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Talvo - ") + module.connDB->DatabaseName());
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
