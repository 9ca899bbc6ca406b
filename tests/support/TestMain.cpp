#include "core/platform/Memory.h"
#include "core/platform/TimeZone.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

namespace {
// ctest starts every test in a process of its own, and each process gets user
// folders of its own before QApplication, QSettings or QStandardPaths look them
// up: grid layouts and whatever else the program keeps per user stay inside the
// test's temporary folder, and no test finds what another one left there. The
// same holds for the program folder (Ayarlar.ini and the other INI files), which
// would otherwise be the folder of the test program in the build tree.
bool UseOwnUserFolders(const QTemporaryDir &dir) {
    if (!dir.isValid())
        return false;
    const std::pair<const char *, const char *> folders[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},      {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"}, {"TALVO_HOME", "program"},
    };
    for (const auto &[variable, name] : folders) {
        const QString path = dir.filePath(QLatin1String(name));
        if (!QDir().mkpath(path))
            return false;
        qputenv(variable, QFile::encodeName(path));
    }
    // Qt refuses a runtime folder that others may enter.
    return QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool IsDeathTestChild(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test"))
            return true;
    return false;
}
} // namespace

// Every test program runs with a widget application on the offscreen platform
// and the Turkish regional settings the program is used with.
int main(int argc, char **argv) {
    PinLocalTimeZone();
    KeepFreedMemory();
    // Static, so that it is removed after the application has gone and also
    // when a test ends the process with exit(). A death test's child process
    // starts this program again and keeps the folders it inherits from the test
    // that started it, which removes them.
    static std::unique_ptr<QTemporaryDir> userFolders;
    if (!IsDeathTestChild(argc, argv)) {
        userFolders = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/talvo-test-user-XXXXXX"));
        if (!UseOwnUserFolders(*userFolders)) {
            std::fprintf(stderr, "the test's own user folders could not be made\n");
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
