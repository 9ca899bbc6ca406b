#include "tests/support/TestDatabase.h"
#include "app/common/DatabaseObjects.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {
QAtomicInt gCounter;

QString PgServer() {
    return qEnvironmentVariable("TALVO_TEST_PG");
}

QString OnServer(const QString &database) {
    return PgServer() + QStringLiteral(";Database=") + database;
}

QString Quoted(const QString &identifier) {
    if (!IsPlainIdentifier(identifier))
        throw EDatabaseError(QStringLiteral("test database name: ") + identifier);
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// ---------------------------------------------------------------- templates
//
// Creating a company database runs every table's DDL, which grows with every
// folder; a test instead copies a template made once by the creation routine.
// ctest runs each test in a process of its own, so "once" spans processes: the
// templates live in a folder of the build tree that ctest names, the first
// process that needs one makes it under a lock file, and a template is named by
// everything that decides what the creation routine would make.

// Unset when a test program is started by hand: then every test database is
// made by the creation routine itself.
QString TemplateFolder() {
    return qEnvironmentVariable("TALVO_TEST_TEMPLATES");
}

QString Digest(const QByteArray &text, int length) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(length));
}

// The test program's name, fit for a file name and a database name.
QString ProgramStem() {
    QString stem;
    for (const QChar c :
         QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower())
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_'))
            stem += c;
    return stem.left(20);
}

// A new build of the test program may declare other tables and seed other rows;
// its path, size and modification time change with every build.
const QString &ProgramKey() {
    static const QString key = [] {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        return Digest(exe.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(exe.size()) +
                          '\n' + QByteArray::number(exe.lastModified().toMSecsSinceEpoch()),
                      10);
    }();
    return key;
}

// Fixtures declare tables of their own while the program runs, so one program
// makes databases of several schemas, depending on which tests ran before. Seed
// rows come only from the program's own registration, which the build covers.
QString SchemaKey(TProvider provider) {
    const TSchema &schema = TSchema::Company();
    QByteArray text = QByteArray::number(schema.CurrentVersion());
    for (const TTableDef &table : schema.Tables())
        for (const QString &ddl : schema.CreateTableDdl(table, provider))
            text += '\n' + ddl.toUtf8();
    return Digest(text, 12);
}

// A template's name: the program, its build and the schema.
QString TemplateName(QChar separator, TProvider provider) {
    return ProgramStem() + separator + ProgramKey() + separator + SchemaKey(provider);
}

// Whether `name` (a template's, or that of one being made, with `making` after
// it) belongs to another build of this program, and so serves no one any more.
bool OfAnotherBuild(const QString &name, QChar separator, const QString &making,
                    const QString &end = {}) {
    const QRegularExpression pattern(QStringLiteral("^%1%2([0-9a-f]{10})%2[0-9a-f]{12}(%3)?%4$")
                                         .arg(QRegularExpression::escape(ProgramStem()),
                                              QRegularExpression::escape(QString(separator)),
                                              QRegularExpression::escape(making),
                                              QRegularExpression::escape(end)));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && match.captured(1) != ProgramKey();
}

// Makes a template unless it exists; of all processes that need it at the same
// time, one makes it while the others wait for it.
void EnsureTemplate(const QString &name, const std::function<bool()> &exists,
                    const std::function<void()> &make) {
    if (exists())
        return;
    const QString folder = TemplateFolder();
    if (!QDir().mkpath(folder))
        throw EDatabaseError(QStringLiteral("test template folder: ") + folder);
    QLockFile lock(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // A maker that died leaves its lock behind; its process ID gives it away.
    // A live one is never taken for stale, however slow the machine.
    constexpr int kMinutes = 60 * 1000;
    lock.setStaleLockTime(30 * kMinutes);
    if (!lock.tryLock(10 * kMinutes))
        throw EDatabaseError(QStringLiteral("test template lock: ") + lock.fileName());
    if (!exists())
        make();
}

void RemoveSqliteFiles(const QString &path) {
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The path of the finished template file for the schema this process declares.
QString SqliteTemplate() {
    static QSet<QString> ready;
    const QString kDb = QStringLiteral(".db");
    const QString kMaking = QStringLiteral(".making");
    const QString folder = TemplateFolder();
    const QString name = TemplateName(QLatin1Char('-'), TProvider::SQLite);
    const QString path = folder + QLatin1Char('/') + name + kDb;
    if (ready.contains(path))
        return path;
    EnsureTemplate(
        name, [&] { return QFileInfo::exists(path); },
        [&] {
            const QString making = folder + QLatin1Char('/') + name + kMaking + kDb;
            RemoveSqliteFiles(making); // what a maker that died left
            const TSetupResult r =
                CreateOrUpgradeDatabase(QStringLiteral("Provider=SQLite;Data Source=") + making);
            if (!r.Ok)
                throw EDatabaseError(QStringLiteral("test database template: ") + r.Error);
            // The routine has closed its connection, the last one, which
            // folds the write-ahead log into the file: the file alone is
            // the whole database, and so is a copy of it.
            if (QFileInfo(making + QStringLiteral("-wal")).size() > 0)
                throw EDatabaseError(QStringLiteral("test database template kept a log: ") +
                                     making);
            QFile::remove(making + QStringLiteral("-wal"));
            QFile::remove(making + QStringLiteral("-shm"));
            // Only a finished template carries the name the others look for.
            if (!QFile::rename(making, path))
                throw EDatabaseError(QStringLiteral("test database template: ") + path);
            const QDir dir(folder);
            for (const QString &old : dir.entryList({QStringLiteral("*") + kDb}, QDir::Files))
                if (OfAnotherBuild(old, QLatin1Char('-'), kMaking, kDb))
                    RemoveSqliteFiles(dir.filePath(old));
        });
    ready.insert(path);
    return path;
}

// The name of the finished template database on the test server for the schema
// this process declares. `server` is connected to the maintenance database,
// never to a template, which a copy could not be taken from while in use.
QString PgTemplate(TConnection &server) {
    static QSet<QString> ready;
    const QString prefix = QStringLiteral("talvo_tpl_");
    const QString kMaking = QStringLiteral("_m");
    const QString name = prefix + TemplateName(QLatin1Char('_'), TProvider::PostgreSQL);
    if (ready.contains(name))
        return name;
    auto exists = [&](const QString &database) {
        return !QueryToDataSet(server,
                               QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                               {database})
                    .IsEmpty();
    };
    EnsureTemplate(
        name, [&] { return exists(name); },
        [&] {
            const QString making = name + kMaking;
            if (exists(making)) // what a maker that died left
                server.ExecScript(
                    QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(Quoted(making)));
            const TSetupResult r = CreateOrUpgradeDatabase(OnServer(making));
            if (!r.Ok)
                throw EDatabaseError(QStringLiteral("test database template: ") + r.Error);
            // Only a finished template carries the name the others look
            // for. The server waits for the routine's closed session to end.
            server.ExecScript(
                QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(Quoted(making), Quoted(name)));
            const TDataSet all =
                QueryToDataSet(server, QStringLiteral("SELECT datname FROM pg_database"), {});
            for (int i = 0; i < all.RecordCount(); ++i) {
                const QString old = all.Row(i)[0].toString();
                if (old.startsWith(prefix) &&
                    OfAnotherBuild(old.mid(prefix.size()), QLatin1Char('_'), kMaking)) {
                    try {
                        server.ExecScript(
                            QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Quoted(old)));
                    } catch (const EDatabaseError &) {
                        // still in use by a run of that build; the next new build drops it
                    }
                }
            }
        });
    ready.insert(name);
    return name;
}
} // namespace

std::vector<TTestBackend> TestBackends() {
    std::vector<TTestBackend> b{TTestBackend::SQLite};
    if (!PgServer().isEmpty())
        b.push_back(TTestBackend::PostgreSQL);
    return b;
}

std::vector<TTestBackend> ServerBackends() {
    if (PgServer().isEmpty())
        return {};
    return {TTestBackend::PostgreSQL};
}

const char *BackendName(TTestBackend backend) {
    return backend == TTestBackend::SQLite ? "SQLite" : "PostgreSQL";
}

TTestDatabase::TTestDatabase(TTestBackend backend) : fBackend(backend) {
    RegisterDatabaseObjects();
    const int n = gCounter.fetchAndAddRelaxed(1);
    const bool fromTemplate = !TemplateFolder().isEmpty();
    if (backend == TTestBackend::SQLite) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/talvo-test-XXXXXX"));
        dir.setAutoRemove(false);
        fFolder = dir.path();
        const QString file = QStringLiteral("%1/company%2.db").arg(fFolder).arg(n);
        fConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
        if (fromTemplate) {
            if (!QFile::copy(SqliteTemplate(), file))
                throw EDatabaseError(QStringLiteral("test database copy: ") + file);
            return;
        }
    } else {
        fPgDatabase =
            QStringLiteral("talvo_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        fConnectionString = OnServer(fPgDatabase);
        if (fromTemplate) {
            TConnection server;
            server.ConnectionString = OnServer(QStringLiteral("postgres"));
            QString error;
            if (!server.Open(&error))
                throw EDatabaseError(QStringLiteral("test server: ") + error);
            // The server's default copy writes every block of the template
            // into its log; a plain file copy (the test server runs without
            // fsync, so its checkpoint is cheap) takes a third of the time.
            static const bool fileCopy =
                QueryToDataSet(server,
                               QStringLiteral("SELECT current_setting('server_version_num')"), {})
                    .Row(0)[0]
                    .toInt() >= 150000;
            server.ExecScript(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                    .arg(Quoted(fPgDatabase), Quoted(PgTemplate(server)),
                         fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
            return;
        }
    }
    const TSetupResult r = CreateOrUpgradeDatabase(fConnectionString);
    if (!r.Ok)
        throw EDatabaseError(QStringLiteral("test database: ") + r.Error);
}

TTestDatabase::~TTestDatabase() {
    if (!fFolder.isEmpty())
        QDir(fFolder).removeRecursively();
    if (!fPgDatabase.isEmpty()) {
        TConnection server;
        server.ConnectionString = OnServer(QStringLiteral("postgres"));
        if (server.Open()) {
            try {
                server.ExecScript(
                    QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(fPgDatabase));
            } catch (const EDatabaseError &) {
            }
        }
    }
}

std::unique_ptr<TConnection> TTestDatabase::Connect() const {
    auto conn = std::make_unique<TConnection>();
    conn->ConnectionString = fConnectionString;
    QString error;
    if (!conn->Open(&error))
        throw EDatabaseError(QStringLiteral("test connection: ") + error);
    return conn;
}

qint64 CallProc(TConnection &conn, const QString &proc, TProcValues values) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : values)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

int CountRows(TConnection &conn, const QString &table) {
    TQuery q(&conn);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsInteger();
}

void EnsureUser(TConnection &conn, qint64 AUserID) {
    TQuery found(&conn);
    found.SetSQL(QStringLiteral("SELECT ID FROM TBL_USER_MAIN WHERE ID = ?"));
    found.AddValue(AUserID);
    found.Open();
    if (!found.IsEmpty())
        return;
    conn.Exec(
            QStringLiteral("INSERT INTO TBL_USER_MAIN (ID, USERCODE, CREATEDATE) VALUES (?, ?, ?)"),
            {AUserID, QStringLiteral("TEST%1").arg(AUserID), QDateTime::currentDateTime()})
        .finish();
    // Users made later get IDs after this one, as they do on SQLite.
    if (conn.Provider() == TProvider::PostgreSQL)
        conn.Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('tbl_user_main', 'id'), "
                                 "(SELECT MAX(ID) FROM TBL_USER_MAIN))"))
            .finish();
}
