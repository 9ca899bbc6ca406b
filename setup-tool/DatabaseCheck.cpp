#include "setup-tool/DatabaseCheck.h"
#include "core/db/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace {
// Enough lines of the check's report to tell what is damaged.
constexpr int kReportedProblems = 3;
// Another workstation writing the file at that moment is waited for.
constexpr int kBusyTimeoutMs = 10000;

QString DamagedText(const QString &AFile, const QString &ADetail) {
    return QStringLiteral("Veri Tabanı Dosyası Bozuk, Üzerinde İşlem Yapılmadı.! Lütfen "
                          "Dosyayı Yedekten Geri Yükleyiniz.\r\nDosya : %1\r\nHata : %2")
        .arg(AFile, ADetail);
}
} // namespace

bool CheckDatabaseFile(const QString &AConnectionString, QString &AError) {
    const TConnectionInfo info = TConnectionInfo::Parse(AConnectionString);
    if (info.Provider != TProvider::SQLite || !QFileInfo::exists(info.DataSource))
        return true;
    sqlite3 *db = nullptr;
    // Opened as it is, without the connection's own settings: nothing is
    // changed in the file before it is known to be whole.
    const int opened = sqlite3_open_v2(QFile::encodeName(info.DataSource).constData(), &db,
                                       SQLITE_OPEN_READWRITE, nullptr);
    auto fail = [&](const QString &ADetail) {
        AError = DamagedText(info.DataSource, ADetail);
        sqlite3_close(db);
        return false;
    };
    if (opened != SQLITE_OK)
        return fail(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(opened)));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The quick check reads every page and every record; unlike the full
    // check it does not compare each index with its table, which takes far
    // longer on a large company file and finds damage the upgrade would not
    // make worse.
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList problems;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString line =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        if (line != QLatin1String("ok") && problems.size() < kReportedProblems)
            problems << line;
    }
    if (rc != SQLITE_DONE && problems.isEmpty())
        problems << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (!problems.isEmpty())
        return fail(problems.join(QStringLiteral("\r\n")));
    sqlite3_close(db);
    return true;
}
