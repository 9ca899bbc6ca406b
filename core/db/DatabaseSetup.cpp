/*
 * Creates a database or brings it to the current schema, and gives a new company its first rows.
 * For PostgreSQL the database itself is made first, over a separate connection, since a connection
 * cannot be opened to one that does not exist; an SQLite file comes into being on opening. The
 * schema is then applied with a callback for the creation, through which CreateCompanyDatabase
 * writes the administrator and the rows registered with AddCompanyDefaultRows, so registration has
 * to come before it. Database errors met on the way are handed back as text in TSetupResult.
 */
#include "core/db/DatabaseSetup.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
bool EnsurePostgresDatabase(const TConnectionInfo &info, const QString &cs, QString &error) {
    // CREATE DATABASE takes no bound parameter, so the name is put into the statement's text below
    // and must be a plain identifier before that.
    if (!IsPlainIdentifier(info.Database)) {
        error = QStringLiteral("Geçersiz veri tabanı adı: %1").arg(info.Database);
        return false;
    }
    // The server's maintenance database stands where the original used "master".
    QString maintenance = cs;
    maintenance = TConnectionInfo::WithoutApplicationName(cs);
    QStringList parts = maintenance.split(QLatin1Char(';'));
    // Only the part naming the database is exchanged: "Server=x;Database=FIRMA" becomes
    // "Server=x;Database=postgres". The rest is joined again with the same separator and stays as
    // it was.
    for (QString &part : parts) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0)
            part = QStringLiteral("Database=postgres");
    }
    TConnection server;
    server.ConnectionString = parts.join(QLatin1Char(';'));
    if (!server.Open(&error))
        return false;
    try {
        TDataSet found = QueryToDataSet(
            server, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {info.Database});
        // The quotes keep the name's letter case. Without them PostgreSQL would fold it to lower
        // case, and the lookup by datname above would miss it on the next run.
        if (found.IsEmpty())
            server.ExecScript(QStringLiteral("CREATE DATABASE \"%1\"").arg(info.Database));
    } catch (const EDatabaseError &e) {
        error = e.Message;
        return false;
    }
    return true;
}

std::vector<std::function<void(TConnection &)>> &CompanyDefaultRows() {
    // Built on first use, so rows can be registered even while other static objects are still
    // being constructed.
    static std::vector<std::function<void(TConnection &)>> rows;
    return rows;
}
} // namespace

void AddCompanyDefaultRows(std::function<void(TConnection &)> rows) {
    CompanyDefaultRows().push_back(std::move(rows));
}

qint64 InsertDefaultRow(TConnection &AConn, const QString &AProc, const TDefaultValues &AValues) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AProc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AValues)
        sp.ParamByName(name) = value;
    sp.ExecProc();
    // Read through a TField, so a return value left NULL gives 0.
    return TField(sp.ParamByName(QStringLiteral("@RETURN_VALUE")).Value).AsLargeInt();
}

qint64 DefaultRowID(TConnection &AConn, const QString &ATable, const QString &AColumn,
                    const QVariant &AValue) {
    const TTableDef *table = TSchema::Company().Table(ATable);
    if (!table || !table->Column(AColumn))
        throw EDatabaseError(
            QStringLiteral("Tanımsız varsayılan kayıt: %1.%2").arg(ATable, AColumn));
    // Names checked against the declaration above; the value is bound.
    const TDataSet found = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ID FROM %1 WHERE %2 = ? ORDER BY ID").arg(table->Name, AColumn),
        {AValue});
    if (found.IsEmpty())
        throw EDatabaseError(
            QStringLiteral("Varsayılan kayıt bulunamadı: %1 %2").arg(ATable, AValue.toString()));
    // When several rows hold the value, the ordering makes this the one with the lowest ID.
    return found.Value(0, QStringLiteral("ID")).AsLargeInt();
}

TSetupResult CreateOrUpgradeDatabase(const QString &connectionString) {
    return CreateOrUpgradeDatabase(connectionString, TSchema::Company());
}

TSetupResult CreateOrUpgradeDatabase(const QString &cs, const TSchema &schema,
                                     const std::function<void(TConnection &)> &onCreate) {
    TSetupResult result;
    const TConnectionInfo info = TConnectionInfo::Parse(cs);
    if (info.Provider == TProvider::PostgreSQL && !EnsurePostgresDatabase(info, cs, result.Error))
        return result;
    // Must be asked before Open, which creates the file. It decides whether a failure below may
    // delete the file: one that was there before is kept.
    const bool newFile = info.Provider == TProvider::SQLite && !QFileInfo::exists(info.DataSource);
    TConnection conn;
    conn.ConnectionString = cs;
    if (!conn.Open(&result.Error, /*createFile=*/true))
        return result;
    try {
        result.Created = schema.Apply(conn, onCreate);
        // A new company starts with statistics, so that its first searches
        // are not planned as scans of tables the planner knows nothing of.
        if (result.Created && info.Provider == TProvider::PostgreSQL)
            conn.ExecScript(QStringLiteral("ANALYZE"));
        // Set last, so a failure in ANALYZE also leaves it false although Created is already true;
        // callers have to look at both.
        result.Ok = true;
    } catch (const EDatabaseError &e) {
        result.Error = e.Message;
    } catch (const std::exception &e) {
        result.Error = QString::fromUtf8(e.what());
    }
    if (!result.Ok && newFile) {
        // A file this call made and could not finish is no company database.
        conn.Close();
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(info.DataSource + QLatin1String(suffix));
    }
    return result;
}

TSetupResult CreateCompanyDatabase(const QString &cs, const QString &adminPassword) {
    // Fixed before the callback runs, so that the password hashed there and the one handed back at
    // the end are the same.
    const QString password = adminPassword.isEmpty() ? GeneratePassword() : adminPassword;
    // The administrator is written in the creation's own transaction: a database
    // is never left without one.
    TSetupResult result = CreateOrUpgradeDatabase(cs, TSchema::Company(), [&](TConnection &conn) {
        const TTableDef *users = TSchema::Company().Table(QStringLiteral("TBL_USER_MAIN"));
        if (!users)
            throw EDatabaseError(QStringLiteral("Kullanıcı tablosu tanımlı değil."));
        TableWriter::Insert(conn, *users,
                            {{QStringLiteral("USERCODE"), QStringLiteral("ADMIN")},
                             {QStringLiteral("DESCRIPTION"), QStringLiteral("Yönetici")},
                             {QStringLiteral("PASSWORD"), HashPassword(password)},
                             {QStringLiteral("AKTIF"), 1},
                             {QStringLiteral("ADMIN"), 1},
                             {QStringLiteral("ISPROGRAMUPDATE"), 1}});
        // Run after the administrator is written, on the creation's connection and in the order of
        // registration, so a later entry can look up rows of an earlier one with DefaultRowID.
        for (const auto &rows : CompanyDefaultRows())
            rows(conn);
    });
    // An upgrade writes no administrator, so a password generated for it would open nothing and is
    // dropped. One the caller supplied is not repeated back.
    if (result.Ok && result.Created && adminPassword.isEmpty())
        result.AdminPassword = password;
    return result;
}
