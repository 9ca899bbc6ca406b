#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {
QAtomicInt gConnectionCounter;

// Statement texts a program builds are few; a bound keeps a caller that builds
// texts on the fly (IN lists of varying length) from growing the cache forever.
constexpr int kMaxCachedStatements = 256;

QVariant Bindable(const QVariant &v) {
    // Flags are INTEGER columns on both databases; the PostgreSQL driver would
    // send a bool as TRUE, which an integer column refuses.
    if (v.typeId() == QMetaType::Bool)
        return QVariant(v.toBool() ? 1 : 0);
    return v;
}

QString QuoteConnValue(QString v) {
    v.replace(QLatin1Char(';'), QLatin1Char('_'));
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}
} // namespace

struct TConnection::Statements {
    QHash<QString, QSqlQuery *> Cache;
    ~Statements() { qDeleteAll(Cache); }
    void Clear() {
        qDeleteAll(Cache);
        Cache.clear();
    }
    void FinishAll() {
        for (QSqlQuery *q : std::as_const(Cache))
            q->finish();
    }
};

// ---------------------------------------------------------------- connection strings

QString TConnectionInfo::Value(const QString &connectionString, const QString &key) {
    const QStringList parts = connectionString.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return QString();
}

QString TConnectionInfo::WithoutApplicationName(const QString &connectionString) {
    QStringList kept;
    const QStringList parts = connectionString.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? part.trimmed() : part.left(eq).trimmed();
        if (key.compare(QLatin1String("Application Name"), Qt::CaseInsensitive) == 0)
            continue;
        if (part.trimmed().isEmpty())
            continue;
        kept << part;
    }
    return kept.join(QLatin1Char(';'));
}

TConnectionInfo TConnectionInfo::Parse(const QString &cs) {
    TConnectionInfo info;
    const QString provider = Value(cs, QStringLiteral("Provider"));
    if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        info.Provider = TProvider::SQLite;
    else if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        info.Provider = TProvider::PostgreSQL;
    info.DataSource = Value(cs, QStringLiteral("Data Source"));
    info.Host = Value(cs, QStringLiteral("Host"));
    if (info.Host.isEmpty())
        info.Host = Value(cs, QStringLiteral("Server"));
    bool ok = false;
    const int port = Value(cs, QStringLiteral("Port")).toInt(&ok);
    if (ok)
        info.Port = port;
    info.Database = Value(cs, QStringLiteral("Database"));
    if (info.Database.isEmpty())
        info.Database = Value(cs, QStringLiteral("Initial Catalog"));
    info.UserID = Value(cs, QStringLiteral("User ID"));
    info.Password = Value(cs, QStringLiteral("Password"));
    info.ApplicationName = Value(cs, QStringLiteral("Application Name"));
    return info;
}

QString TConnectionInfo::DatabaseName() const {
    if (Provider == TProvider::SQLite)
        return QFileInfo(DataSource).completeBaseName();
    return Database;
}

// ---------------------------------------------------------------- connection

TConnection::TConnection(QObject *parent)
    : QObject(parent), fStatements(std::make_unique<Statements>()) {
    fName = QStringLiteral("talvo_conn_%1").arg(gConnectionCounter.fetchAndAddRelaxed(1));
}

TConnection::~TConnection() {
    Close();
}

TProcCatalogue &TConnection::Catalogue() const {
    return fCatalogue ? *fCatalogue : TProcCatalogue::Company();
}

bool TConnection::Open(QString *error, bool createFile) {
    Close();
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const TConnectionInfo info = TConnectionInfo::Parse(ConnectionString);
    if (info.Provider == TProvider::SQLite) {
        if (info.DataSource.isEmpty())
            return fail(QStringLiteral("Veri tabanı dosyası belirtilmemiş."));
        QFileInfo fi(info.DataSource);
        if (!fi.exists()) {
            if (!createFile)
                return fail(
                    QStringLiteral("Veri tabanı dosyası bulunamadı: %1").arg(info.DataSource));
            QDir().mkpath(fi.absolutePath());
        }
        fDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        fDb.setDatabaseName(info.DataSource);
        fDb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                                  .arg(qMax(1, ConnectionTimeout) * 1000 + 2000));
    } else if (info.Provider == TProvider::PostgreSQL) {
        fDb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fName);
        fDb.setHostName(info.Host.isEmpty() ? QStringLiteral("127.0.0.1") : info.Host);
        fDb.setPort(info.Port);
        fDb.setDatabaseName(info.Database);
        fDb.setUserName(info.UserID);
        fDb.setPassword(info.Password);
        QString options = QStringLiteral("connect_timeout=%1").arg(qMax(1, ConnectionTimeout));
        if (!info.ApplicationName.isEmpty())
            options += QStringLiteral(";application_name=") + QuoteConnValue(info.ApplicationName);
        fDb.setConnectOptions(options);
    } else {
        return fail(QStringLiteral(
            "Bağlantı cümlesinde geçerli bir Provider yok (SQLite veya PostgreSQL)."));
    }
    if (!fDb.open()) {
        const QString text = fDb.lastError().text();
        fDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(fName);
        return fail(text.trimmed().isEmpty() ? QStringLiteral("Bağlantı açılamadı.")
                                             : text.trimmed());
    }
    fProvider = info.Provider;
    if (fProvider == TProvider::SQLite) {
        QSqlQuery q(fDb);
        // WAL lets other workstations read while one writes.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    if (!info.ApplicationName.isEmpty())
        fSession.UserCode = info.ApplicationName;
    return true;
}

void TConnection::Close() {
    if (fProvider == TProvider::None && !fDb.isValid())
        return;
    if (fInTransaction)
        RollbackTrans();
    fStatements->Clear();
    if (fDb.isValid()) {
        fDb.close();
        fDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(fName);
    }
    fProvider = TProvider::None;
}

bool TConnection::Connected() const {
    return fProvider != TProvider::None && fDb.isOpen();
}

QString TConnection::DatabaseName() const {
    return TConnectionInfo::Parse(ConnectionString).DatabaseName();
}

static EDatabaseError ErrorOf(const QSqlError &e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    bool ok = false;
    const int number = e.nativeErrorCode().toInt(&ok);
    return EDatabaseError(text, ok ? number : 50000);
}

void TConnection::BeginTrans() {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    if (fInTransaction)
        throw EDatabaseError(QStringLiteral("Bu bağlantıda zaten açık bir işlem var."));
    QSqlQuery q(fDb);
    // IMMEDIATE takes the write lock at once, so two workstations that read a
    // number and then write it wait for each other instead of both reading it.
    const QString sql = fProvider == TProvider::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                       : QStringLiteral("BEGIN");
    if (!q.exec(sql))
        throw ErrorOf(q.lastError());
    fInTransaction = true;
}

void TConnection::CommitTrans() {
    if (!fInTransaction)
        throw EDatabaseError(QStringLiteral("Açık bir işlem yok."));
    fStatements->FinishAll();
    QSqlQuery q(fDb);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const EDatabaseError err = ErrorOf(q.lastError());
        RollbackTrans();
        throw err;
    }
    fInTransaction = false;
    FlushErrorRows();
}

void TConnection::RollbackTrans() {
    if (!fInTransaction)
        return;
    fStatements->FinishAll();
    QSqlQuery q(fDb);
    q.exec(QStringLiteral("ROLLBACK"));
    fInTransaction = false;
    FlushErrorRows();
}

QSqlQuery &TConnection::Exec(const QString &sql, const std::vector<QVariant> &binds) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    QSqlQuery *q = fStatements->Cache.value(sql, nullptr);
    if (!q) {
        if (fStatements->Cache.size() >= kMaxCachedStatements)
            fStatements->Clear();
        auto fresh = std::make_unique<QSqlQuery>(fDb);
        fresh->setForwardOnly(true);
        if (!fresh->prepare(sql))
            throw ErrorOf(fresh->lastError());
        q = fresh.release();
        fStatements->Cache.insert(sql, q);
    }
    for (size_t i = 0; i < binds.size(); ++i)
        q->bindValue(int(i), Bindable(binds[i]));
    if (!q->exec()) {
        const EDatabaseError err = ErrorOf(q->lastError());
        q->finish();
        throw err;
    }
    return *q;
}

void TConnection::ExecScript(const QString &sql) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    if (fProvider == TProvider::SQLite) {
        // The Qt driver runs only the first statement of a text; a script batch
        // holds many, so it goes to the library's own runner.
        const QVariant handle = fDb.driver()->handle();
        sqlite3 *h =
            handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
        if (!h)
            throw EDatabaseError(QStringLiteral("SQLite bağlantısı kullanılamıyor."));
        fStatements->FinishAll();
        char *message = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_exec(h, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString err = QString::fromUtf8(message ? message : "SQLite hatası");
            sqlite3_free(message);
            throw EDatabaseError(err);
        }
        return;
    }
    QSqlQuery q(fDb);
    if (!q.exec(sql))
        throw ErrorOf(q.lastError());
}

QString TConnection::ForUpdate() const {
    return fProvider == TProvider::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

void TConnection::SendMessage(const QString &text) {
    if (OnMessage)
        OnMessage(text);
}

void TConnection::QueueErrorRow(TPendingErrorRow row) {
    fPendingErrors.push_back(std::move(row));
}

void TConnection::FlushErrorRows() {
    std::vector<TPendingErrorRow> rows;
    rows.swap(fPendingErrors);
    for (const TPendingErrorRow &row : rows)
        WriteErrorRowNow(row);
}

void TConnection::WriteErrorRowNow(const TPendingErrorRow &row) {
    if (!Connected() || fInTransaction) {
        fPendingErrors.push_back(row);
        return;
    }
    const QString user = !fSession.UserCode.isEmpty() ? fSession.UserCode : fDb.userName();
    const QDateTime now = QDateTime::currentDateTime();
    try {
        Exec(QStringLiteral("INSERT INTO TBL_ERRORS (Tarih, ErrorNumber, ErrorLine, ErrorMessage, "
                            "ErrorProcedure, ErrorSeverity, ErrorState, UserName, CREATEDATE, "
                            "CREATEUSERID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {now, row.Number, 0, row.Message.left(4000), row.Procedure.left(126), 16, 1,
              user.left(150), now, fSession.UserID});
    } catch (const EDatabaseError &) {
        // A database without the error table (not created yet) cannot keep the
        // row; the caller still gets the error itself.
    }
}

// ---------------------------------------------------------------- transaction scope

TTransactionScope::TTransactionScope(TConnection &conn) : fConn(conn) {
    if (!fConn.InTransaction()) {
        fConn.BeginTrans();
        fOwn = true;
    }
}

TTransactionScope::~TTransactionScope() {
    if (fOwn && !fDone)
        fConn.RollbackTrans();
}

void TTransactionScope::Commit() {
    if (fOwn && !fDone)
        fConn.CommitTrans();
    fDone = true;
}
