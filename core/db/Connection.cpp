#include "core/db/Connection.h"
#include "core/db/ConnectionPassword.h"
#include "core/db/DbError.h"
#include "core/db/DbRefusal.h"
#include "core/db/PgLibrary.h"
#include "core/db/Procedures.h"
#include "core/db/RowReader.h"
#include "core/text/Decimal.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <sqlite3.h>
#include <utility>

const char *const kReadOnlyDatabaseText =
    "Veri Tabanı Salt Okunur Açıldı; Bu Klasöre Yazma Yetkiniz Olmadığı İçin Kayıt "
    "Yapılamaz.!";

namespace {
QAtomicInt gConnectionCounter;

// Statement texts a program builds are few; a bound keeps a caller that builds
// texts on the fly (IN lists of varying length) from growing the cache forever.
constexpr int kMaxCachedStatements = 256;

QVariant Bindable(const QVariant &v) {
    // Decimals travel as their text: SQLite keeps it as it stands, PostgreSQL
    // reads it into the NUMERIC exactly.
    if (IsDecimal(v))
        return QVariant(static_cast<const TDecimal *>(v.constData())->ToString());
    // Flags are INTEGER columns on both databases; the PostgreSQL driver would
    // send a bool as TRUE, which an integer column refuses.
    if (v.typeId() == QMetaType::Bool)
        return QVariant(v.toBool() ? 1 : 0);
    // PostgreSQL cannot keep the character at all, SQLite would cut the text
    // there when reading it back: both refuse it alike.
    if (v.typeId() == QMetaType::QString &&
        static_cast<const QString *>(v.constData())->contains(QChar(0)))
        throw EDatabaseError(QStringLiteral("Metin değerleri NUL (\\0) karakteri içeremez."));
    return v;
}

// ---------------------------------------------------------------- exact decimals on SQLite
// SQLite keeps decimal columns as texts (see TColumnType::Decimal). What it
// needs to treat them as numbers, registered on every connection: the
// collation DECIMAL, an exact SUM in place of its own, DECIMAL_SUB and
// DECIMAL_ROUND. A value these functions compute carries the subtype
// kSqliteDecimalSubtype, by which the result reader knows it for a decimal.
// SQLite's own decimal extension would do the same, but no Debian package
// ships it as a library, so these few routines are written here over TDecimal.

std::optional<TDecimal> SqliteDecimal(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return TDecimal(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return TDecimal::FromDouble(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        // The length is asked after the text: asking for the text may move it.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return TDecimal::Parse(text, sqlite3_value_bytes(v));
    }
    default:
        return std::nullopt;
    }
}

void ResultDecimal(sqlite3_context *ctx, const TDecimal &d) {
    const QByteArray text = d.ToString().toLatin1();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_result_subtype(ctx, kSqliteDecimalSubtype);
}

// Numbers by value; a text that is no number after every number, texts
// among themselves as bytes.
int DecimalCollation(void *, int n1, const void *p1, int n2, const void *p2) {
    const auto a = TDecimal::Parse(static_cast<const char *>(p1), n1);
    const auto b = TDecimal::Parse(static_cast<const char *>(p2), n2);
    if (a && b)
        return *a < *b ? -1 : (*b < *a ? 1 : 0);
    if (a || b)
        return a ? -1 : 1;
    const int c = std::memcmp(p1, p2, size_t(std::min(n1, n2)));
    return c != 0 ? c : n1 - n2;
}

// SUM as SQLite has it (NULL for no values, whole numbers stay whole and
// overflow is an error, floating values give a floating sum), except that
// decimal texts add up exactly into a decimal.
struct TSqliteSum {
    TDecimal Exact;
    double Approx = 0;
    qint64 Count = 0;
    bool AnyText = false;
    bool AnyFloat = false;
};

// SQLite's aggregate memory is aligned for 8 bytes, a 128-bit mantissa wants
// 16: the memory holds a pointer to the sum.
TSqliteSum *SumState(sqlite3_context *ctx, bool create) {
    auto **slot = static_cast<TSqliteSum **>(
        sqlite3_aggregate_context(ctx, create ? int(sizeof(TSqliteSum *)) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new TSqliteSum();
    return *slot;
}

void SumStep(sqlite3_context *ctx, int, sqlite3_value **argv, int sign) {
    TSqliteSum *s = SumState(ctx, true);
    if (!s)
        return;
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return;
    s->Count += sign;
    try {
        if (type == SQLITE_INTEGER) {
            const TDecimal d(qint64(sqlite3_value_int64(v)));
            s->Exact += sign < 0 ? -d : d;
            return;
        }
        if (type == SQLITE_TEXT) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
            if (const auto d = TDecimal::Parse(text, sqlite3_value_bytes(v))) {
                s->Exact += sign < 0 ? -*d : *d;
                s->AnyText = true;
                return;
            }
        }
    } catch (const std::exception &) {
        sqlite3_result_error(ctx, "decimal overflow", -1);
        return;
    }
    s->Approx += sign * sqlite3_value_double(v);
    s->AnyFloat = true;
}

void SumValue(sqlite3_context *ctx, bool final) {
    TSqliteSum *s = SumState(ctx, false);
    if (!s || s->Count == 0) {
        sqlite3_result_null(ctx);
        if (final)
            delete s;
        return;
    }
    if (s->AnyFloat)
        sqlite3_result_double(ctx, s->Exact.ToDouble() + s->Approx);
    else if (s->AnyText)
        ResultDecimal(ctx, s->Exact);
    else if (s->Exact != TDecimal(s->Exact.ToInt64()))
        sqlite3_result_error(ctx, "integer overflow", -1);
    else
        sqlite3_result_int64(ctx, s->Exact.ToInt64());
    if (final)
        delete s;
}

void DecimalSub(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto a = SqliteDecimal(argv[0]);
    const auto b = SqliteDecimal(argv[1]);
    try {
        if (a && b) {
            ResultDecimal(ctx, *a - *b);
            return;
        }
    } catch (const std::exception &) {
        sqlite3_result_error(ctx, "decimal overflow", -1);
        return;
    }
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) - sqlite3_value_double(argv[1]));
}

// DECIMAL_ROUND(X, S): X as a decimal text rounded half away from zero to S
// decimals (a floating X read to 15 significant digits); a text that is no
// number stays as it is.
void DecimalRound(sqlite3_context *ctx, int, sqlite3_value **argv) {
    const auto d = SqliteDecimal(argv[0]);
    if (!d) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    ResultDecimal(ctx, d->Rounded(sqlite3_value_int(argv[1])));
}

bool RegisterSqliteDecimals(sqlite3 *h) {
    int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
#ifdef SQLITE_RESULT_SUBTYPE
    flags |= SQLITE_RESULT_SUBTYPE;
#endif
    return sqlite3_create_collation(h, "DECIMAL", SQLITE_UTF8, nullptr, DecimalCollation) ==
               SQLITE_OK &&
           sqlite3_create_window_function(
               h, "SUM", 1, flags, nullptr,
               [](sqlite3_context *c, int n, sqlite3_value **v) { SumStep(c, n, v, 1); },
               [](sqlite3_context *c) { SumValue(c, true); },
               [](sqlite3_context *c) { SumValue(c, false); },
               [](sqlite3_context *c, int n, sqlite3_value **v) { SumStep(c, n, v, -1); },
               nullptr) == SQLITE_OK &&
           sqlite3_create_function(h, "DECIMAL_SUB", 2, flags, nullptr, DecimalSub, nullptr,
                                   nullptr) == SQLITE_OK &&
           sqlite3_create_function(h, "DECIMAL_ROUND", 2, flags, nullptr, DecimalRound, nullptr,
                                   nullptr) == SQLITE_OK;
}

QString QuoteConnValue(QString v) {
    v.replace(QLatin1Char(';'), QLatin1Char('_'));
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}
} // namespace

struct TConnection::Statements {
    struct Entry {
        std::unique_ptr<QSqlQuery> Query;
        std::shared_ptr<void> Data;
    };
    QHash<QString, Entry *> Cache;
    // The readers' statements on SQLite, on the driver's own connection.
    TSqliteStatements Raw;
    sqlite3 *Db = nullptr;
    std::shared_ptr<void> Unkept;
    ~Statements() { qDeleteAll(Cache); }
    void Clear() {
        qDeleteAll(Cache);
        Cache.clear();
        Raw.Clear();
    }
    void FinishAll() {
        for (Entry *e : std::as_const(Cache))
            e->Query->finish();
    }
    // The library's own statements on SQLite; nothing on PostgreSQL.
    TSqliteStatements *RawOn(TProvider AProvider) {
        if (AProvider != TProvider::SQLite || !Db)
            return nullptr;
        if (Raw.Count() >= kMaxCachedStatements)
            Raw.Clear();
        return &Raw;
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

namespace {
// The pieces between the semicolons that are not inside a quoted value.
QStringList ConnectionPieces(const QString &connectionString) {
    QStringList pieces;
    QString piece;
    QChar quote;
    QChar closed; // the quote that closed right before this character
    bool inValue = false;
    for (const QChar c : connectionString) {
        if (!quote.isNull()) {
            piece += c;
            if (c == quote) {
                closed = quote;
                quote = QChar();
            }
            continue;
        }
        if (!closed.isNull() && c == closed) {
            // A doubled quote stands for itself inside the value.
            piece += c;
            quote = closed;
            closed = QChar();
            continue;
        }
        closed = QChar();
        if (c == QLatin1Char(';')) {
            pieces << piece;
            piece.clear();
            inValue = false;
            continue;
        }
        if (inValue && (c == QLatin1Char('\'') || c == QLatin1Char('"')) &&
            piece.mid(piece.indexOf(QLatin1Char('=')) + 1).trimmed().isEmpty())
            quote = c;
        if (c == QLatin1Char('='))
            inValue = true;
        piece += c;
    }
    pieces << piece;
    return pieces;
}

bool IsPasswordKey(const QString &AKey) {
    return AKey.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
           AKey.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
}

QString Unquoted(const QString &AValue) {
    const QString v = AValue.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front()) {
        QString inner = v.mid(1, v.size() - 2);
        inner.replace(QString(2, v.front()), QString(v.front()));
        return inner;
    }
    return v;
}

QString Quoted(const QString &AValue) {
    if (!AValue.contains(QLatin1Char(';')) && !AValue.contains(QLatin1Char('"')) &&
        !AValue.contains(QLatin1Char('\'')) && AValue.trimmed() == AValue)
        return AValue;
    QString v = AValue;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}
} // namespace

QString MapConnectionPassword(const QString &connectionString,
                              const std::function<QString(const QString &)> &map) {
    const QStringList pieces = ConnectionPieces(connectionString);
    QStringList out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &p = pieces[i];
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        if (eq < 0 || !IsPasswordKey(p.left(eq).trimmed())) {
            out << p;
            continue;
        }
        // Pieces without "=" after it are the rest of a password that held a ";".
        QString value = p.mid(eq + 1);
        while (i + 1 < pieces.size() && !pieces[i + 1].contains(QLatin1Char('=')) &&
               !pieces[i + 1].trimmed().isEmpty())
            value += QLatin1Char(';') + pieces[++i];
        out << p.left(eq + 1) + Quoted(map(Unquoted(value)));
    }
    return out.join(QLatin1Char(';'));
}

QString ConnectionStringWithoutPassword(const QString &connectionString) {
    const QStringList pieces = ConnectionPieces(connectionString);

    QStringList kept;
    bool inPassword = false;
    for (const QString &p : std::as_const(pieces)) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq < 0) {
            // An empty piece (a closing ";") belongs to no value.
            if (!inPassword || p.trimmed().isEmpty())
                kept << p;
            continue;
        }
        inPassword = IsPasswordKey(p.left(eq).trimmed());
        if (!inPassword)
            kept << p;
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
            // Company data: only the owner reads it, like the settings file.
            // SQLite gives its journal files the permissions of the database.
            QFile file(info.DataSource);
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return fail(QStringLiteral("Veri tabanı dosyası oluşturulamadı: %1 (%2)")
                                .arg(info.DataSource, file.errorString()));
            file.close();
            fi.refresh();
        }
        // The write-ahead log needs files beside the database; in a folder this
        // user cannot write to SQLite could not even read without them. Nobody
        // can change the file there, so it is read as it stands.
        const bool folderWritable = QFileInfo(fi.absolutePath()).isWritable();
        fReadOnly = !folderWritable || !fi.isWritable();
        // Before the library's first use, once: without the count of its
        // memory (which nothing here reads) an allocation takes no lock, and
        // a write allocates many times.
        static const bool noMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
        Q_UNUSED(noMemoryCount);
        fDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        QString options =
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(1, ConnectionTimeout) * 1000 + 2000);
        if (fReadOnly) {
            const bool logThere = QFileInfo::exists(info.DataSource + QStringLiteral("-wal"));
            fDb.setDatabaseName(
                QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                (!folderWritable && !logThere ? QStringLiteral("?immutable=1")
                                              : QStringLiteral("?mode=ro")));
            options += QStringLiteral(";QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY");
        } else {
            fDb.setDatabaseName(info.DataSource);
        }
        fDb.setConnectOptions(options);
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
        // First, while no statement runs on the connection: SQLite refuses to
        // replace a built-in function (SUM) under a running one, and sums
        // would silently lose their exactness.
        const QVariant handle = fDb.driver()->handle();
        sqlite3 *h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                         ? *static_cast<sqlite3 *const *>(handle.constData())
                         : nullptr;
        if (!h || !RegisterSqliteDecimals(h)) {
            Close();
            return fail(QStringLiteral("SQLite bağlantısına ondalık sayı işlevleri eklenemedi."));
        }
        fStatements->Db = h;
        QSqlQuery q(fDb);
        // WAL lets other workstations read while one writes.
        if (!fReadOnly)
            q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // The references the schema declares hold only where each connection
        // asks SQLite to enforce them.
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // A search that picks rows spread over the whole file (a name piece
        // found through its index) reads them from the mapped file instead of
        // through SQLite's small default page cache.
        q.exec(QStringLiteral("PRAGMA mmap_size=268435456"));
    } else {
        // Notices ("already exists, skipping" for every IF NOT EXISTS of an
        // upgrade) are no news to the user; warnings and errors still come.
        QSqlQuery q(fDb);
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
        // NUMERIC values come as their text, every digit, not as doubles.
        fDb.setNumericalPrecisionPolicy(QSql::HighPrecision);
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
    fStatements->Db = nullptr;
    fProvider = TProvider::None;
    fReadOnly = false;
}

bool TConnection::Connected() const {
    return fProvider != TProvider::None && fDb.isOpen();
}

QString TConnection::DatabaseName() const {
    return TConnectionInfo::Parse(ConnectionString).DatabaseName();
}

namespace {
bool IsReadOnlyError(const QString &text) {
    return text.contains(QLatin1String("readonly database")) ||
           text.contains(QLatin1String("read-only transaction"));
}

EDatabaseError ErrorOf(const QSqlError &e, TProvider AProvider) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (IsReadOnlyError(text))
        return EDatabaseError(QString::fromUtf8(kReadOnlyDatabaseText));
    bool ok = false;
    const int number = e.nativeErrorCode().toInt(&ok);
    // The PostgreSQL driver gives the SQLSTATE as the error's code.
    return DatabaseFailure(AProvider, text, ok ? number : 50000,
                           AProvider == TProvider::PostgreSQL ? e.nativeErrorCode() : QString());
}

// libpq's ExecStatusType and PG_DIAG_SQLSTATE.
constexpr int kPgFatalError = 7;
constexpr int kPgBadResponse = 5;
constexpr int kPgSqlState = 'C';

// Whether anything but blanks, comments and semicolons follows.
bool HasMoreSql(const char *p) {
    while (*p) {
        if (std::isspace(uchar(*p)) || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = std::strstr(p + 2, "*/");
            if (!end)
                return false;
            p = end + 2;
        } else {
            return true;
        }
    }
    return false;
}

// A batch that begins, ends or marks transactions itself is left to do so.
bool ManagesTransactions(const char *sql) {
    static const char *const kWords[] = {"BEGIN",    "COMMIT",    "END",
                                         "ROLLBACK", "SAVEPOINT", "RELEASE"};
    const QByteArray head = QByteArray(sql).trimmed().left(10).toUpper();
    for (const char *w : kWords) {
        const QByteArray word(w);
        if (head.startsWith(word) &&
            (head.size() == word.size() || !std::isalpha(uchar(head.at(word.size())))))
            return true;
    }
    return false;
}
} // namespace

void TConnection::BeginTrans() {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    if (fInTransaction)
        throw EDatabaseError(QStringLiteral("Bu bağlantıda zaten açık bir işlem var."));
    if (fReadOnly)
        throw EDatabaseError(QString::fromUtf8(kReadOnlyDatabaseText));
    QSqlQuery q(fDb);
    // IMMEDIATE takes the write lock at once, so two workstations that read a
    // number and then write it wait for each other instead of both reading it.
    const QString sql = fProvider == TProvider::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                       : QStringLiteral("BEGIN");
    if (!q.exec(sql))
        throw ErrorOf(q.lastError(), fProvider);
    fInTransaction = true;
    fTransactionMemo.clear();
}

bool TConnection::BeforeCommit(const QString &AKey, std::function<void()> AWork) {
    if (!fInTransaction)
        throw EDatabaseError(QStringLiteral("Açık bir işlem yok."));
    if (HasBeforeCommit(AKey))
        return false;
    fBeforeCommit.emplace_back(AKey, std::move(AWork));
    return true;
}

bool TConnection::HasBeforeCommit(const QString &AKey) const {
    return std::any_of(fBeforeCommit.begin(), fBeforeCommit.end(),
                       [&](const auto &w) { return w.first == AKey; });
}

void TConnection::CommitTrans() {
    if (!fInTransaction)
        throw EDatabaseError(QStringLiteral("Açık bir işlem yok."));
    // Work that registers more work has that run too before the commit.
    for (auto work = std::exchange(fBeforeCommit, {}); !work.empty();
         work = std::exchange(fBeforeCommit, {})) {
        try {
            for (const auto &w : work)
                w.second();
        } catch (...) {
            RollbackTrans();
            throw;
        }
    }
    fStatements->FinishAll();
    QSqlQuery q(fDb);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const EDatabaseError err = ErrorOf(q.lastError(), fProvider);
        RollbackTrans();
        throw err;
    }
    fInTransaction = false;
    fTransactionMemo.clear();
    FlushErrorRows();
}

void TConnection::RollbackTrans() {
    fBeforeCommit.clear();
    if (!fInTransaction)
        return;
    fStatements->FinishAll();
    QSqlQuery q(fDb);
    q.exec(QStringLiteral("ROLLBACK"));
    fInTransaction = false;
    fTransactionMemo.clear();
    FlushErrorRows();
}

QSqlQuery &TConnection::Exec(const QString &sql, const std::vector<QVariant> &binds) {
    std::shared_ptr<void> *data = nullptr;
    return Exec(sql, binds, data);
}

namespace {
// PostgreSQL plans a prepared statement for the values of its first five
// calls and may then keep one generic plan for any value. For a bound LIKE
// pattern that plan cannot know what the pattern asks: "ELMA%" and "%ELMA%"
// want the trigram index, a pattern without letters wants none, and the
// generic plan the server settled on scanned the whole table, translating
// every name, where the index answers at once. Such a statement is prepared
// anew at every call, so the server plans it for the pattern it is given;
// it keeps its place in the cache, and so its lifetime, as any other.
bool PlannedPerCall(TProvider AProvider, const QString &sql) {
    return AProvider == TProvider::PostgreSQL &&
           sql.contains(QLatin1String(" LIKE ?"), Qt::CaseInsensitive);
}
} // namespace

QSqlQuery &TConnection::Exec(const QString &sql, const std::vector<QVariant> &binds,
                             std::shared_ptr<void> *&AData) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    Statements::Entry *entry = fStatements->Cache.value(sql, nullptr);
    if (!entry) {
        if (fStatements->Cache.size() >= kMaxCachedStatements)
            fStatements->Clear();
        auto fresh = std::make_unique<QSqlQuery>(fDb);
        fresh->setForwardOnly(true);
        if (!fresh->prepare(sql))
            throw ErrorOf(fresh->lastError(), fProvider);
        entry = new Statements::Entry{std::move(fresh), nullptr};
        fStatements->Cache.insert(sql, entry);
    } else if (PlannedPerCall(fProvider, sql)) {
        // Its old plan goes with the old preparation.
        if (!entry->Query->prepare(sql))
            throw ErrorOf(entry->Query->lastError(), fProvider);
        entry->Data.reset();
    }
    QSqlQuery *q = entry->Query.get();
    for (size_t i = 0; i < binds.size(); ++i)
        q->bindValue(int(i), Bindable(binds[i]));
    if (!q->exec()) {
        const EDatabaseError err = ErrorOf(q->lastError(), fProvider);
        q->finish();
        throw err;
    }
    AData = &entry->Data;
    return *q;
}

namespace {
std::vector<QVariant> BindableValues(const std::vector<QVariant> &binds) {
    std::vector<QVariant> values;
    values.reserve(binds.size());
    for (const QVariant &b : binds)
        values.push_back(Bindable(b));
    return values;
}
} // namespace

qint64 TConnection::Write(const QString &sql, const std::vector<QVariant> &binds) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    if (TSqliteStatements *raw = fStatements->RawOn(fProvider))
        return raw->Write(fStatements->Db, sql, BindableValues(binds));
    QSqlQuery &q = Exec(sql, binds);
    const qint64 n = q.numRowsAffected();
    q.finish();
    return n;
}

qint64 TConnection::WriteReturningId(const QString &sql, const std::vector<QVariant> &binds) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    std::optional<qint64> first;
    if (TSqliteStatements *raw = fStatements->RawOn(fProvider)) {
        raw->Write(fStatements->Db, sql, BindableValues(binds), &first);
    } else {
        QSqlQuery &q = Exec(sql, binds);
        if (q.next())
            first = q.value(0).toLongLong();
        q.finish();
    }
    return first.value_or(0);
}

qint64 TConnection::WriteInsert(const QString &sql, const std::vector<QVariant> &binds) {
    if (fProvider != TProvider::SQLite || !fStatements->Db)
        return WriteReturningId(sql + QStringLiteral(" RETURNING ID"), binds);
    return Write(sql, binds) == 0 ? 0 : sqlite3_last_insert_rowid(fStatements->Db);
}

QVariant TConnection::NowStamp() const {
    if (fProvider == TProvider::SQLite)
        return SqliteNowText();
    return QDateTime::currentDateTime();
}

TRowReader TConnection::Read(const QString &sql, const std::vector<QVariant> &binds) {
    std::shared_ptr<void> *data = nullptr;
    return Read(sql, binds, data);
}

TRowReader TConnection::Read(const QString &sql, const std::vector<QVariant> &binds,
                             std::shared_ptr<void> *&AData) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    if (fProvider != TProvider::SQLite || !fStatements->Db) {
        // A query of the reader's own, streaming its rows as Exec's do.
        auto q = std::make_unique<QSqlQuery>(fDb);
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            throw ErrorOf(q->lastError(), fProvider);
        for (size_t i = 0; i < binds.size(); ++i)
            q->bindValue(int(i), Bindable(binds[i]));
        if (!q->exec())
            throw ErrorOf(q->lastError(), fProvider);
        // Nothing is kept with a statement that is not kept.
        fStatements->Unkept.reset();
        AData = &fStatements->Unkept;
        return TRowReader(std::move(q));
    }
    return fStatements->RawOn(fProvider)->Read(fStatements->Db, sql, BindableValues(binds), AData);
}

void TConnection::ExecScript(const QString &sql) {
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    fStatements->FinishAll();
    const QVariant handle = fDb.driver()->handle();
    if (fProvider == TProvider::SQLite) {
        // The Qt driver runs only the first statement of a text; a script batch
        // holds many, so they go to the library one by one.
        sqlite3 *h =
            handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
        if (!h)
            throw EDatabaseError(QStringLiteral("SQLite bağlantısı kullanılamıyor."));
        const QByteArray text = sql.toUtf8();
        const char *next = text.constData();
        // Whether this text may get a transaction of its own, and whether it has one.
        bool mayWrap = sqlite3_get_autocommit(h) != 0;
        bool own = false;
        auto failure = [&](const QString &message) {
            const int code = sqlite3_extended_errcode(h);
            if (own)
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            if (IsReadOnlyError(message))
                return EDatabaseError(QString::fromUtf8(kReadOnlyDatabaseText));
            return DatabaseFailure(TProvider::SQLite, message, code);
        };
        int run = 0; // statements run so far
        while (*next) {
            sqlite3_stmt *stmt = nullptr;
            const char *tail = nullptr;
            if (sqlite3_prepare_v2(h, next, -1, &stmt, &tail) != SQLITE_OK)
                throw failure(QString::fromUtf8(sqlite3_errmsg(h)));
            if (!stmt) { // only blanks or comments were left
                next = tail;
                continue;
            }
            if (own && ManagesTransactions(sqlite3_sql(stmt))) {
                // The text handles its transactions itself: start it again
                // from its beginning, as it was written.
                sqlite3_finalize(stmt);
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                own = mayWrap = false;
                next = text.constData();
                run = 0;
                continue;
            }
            if (run == 0 && mayWrap && !own && !ManagesTransactions(sqlite3_sql(stmt))) {
                // A second statement makes it a batch, all or nothing.
                if (HasMoreSql(tail)) {
                    sqlite3_finalize(stmt);
                    if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                        throw failure(QString::fromUtf8(sqlite3_errmsg(h)));
                    own = true;
                    continue; // the same statement again, inside the transaction
                }
            }
            int rc = SQLITE_ROW;
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(stmt);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                throw failure(QString::fromUtf8(sqlite3_errmsg(h)));
            ++run;
            next = tail;
        }
        if (own && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw failure(QString::fromUtf8(sqlite3_errmsg(h)));
        return;
    }
    // PostgreSQL runs a text of several statements as one transaction of its
    // own (unless one is open), and stops at the first that fails.
    const TPq &pq = TPq::Get();
    // Qt names the handle's type after the library's struct ("pg_conn*"),
    // not after its typedef.
    const char *const handleType = handle.isValid() ? handle.typeName() : nullptr;
    void *pg =
        handleType && (qstrcmp(handleType, "pg_conn*") == 0 || qstrcmp(handleType, "PGconn*") == 0)
            ? *static_cast<void *const *>(handle.constData())
            : nullptr;
    if (!pq.Ok() || !pg) {
        QSqlQuery q(fDb);
        if (!q.exec(sql))
            throw ErrorOf(q.lastError(), fProvider);
        return;
    }
    void *result = pq.Exec(pg, sql.toUtf8().constData());
    const int status = result ? pq.Status(result) : kPgFatalError;
    if (result && status != kPgFatalError && status != kPgBadResponse) {
        pq.Clear(result);
        return;
    }
    QString message = result ? QString::fromUtf8(pq.Message(result)).trimmed()
                             : QStringLiteral("PostgreSQL bağlantısı kullanılamıyor.");
    const char *state = result ? pq.Field(result, kPgSqlState) : nullptr;
    bool ok = false;
    const int number = state ? QByteArray(state).toInt(&ok) : 0;
    if (result)
        pq.Clear(result);
    if (IsReadOnlyError(message))
        throw EDatabaseError(QString::fromUtf8(kReadOnlyDatabaseText));
    throw DatabaseFailure(TProvider::PostgreSQL, message, ok ? number : 50000,
                          state ? QString::fromLatin1(state) : QString());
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
