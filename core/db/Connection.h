#pragma once
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class TProcCatalogue;
class TRowReader; // core/db/RowReader.h

// What a write on a database opened for reading only is told.
extern const char *const kReadOnlyDatabaseText;

enum class TProvider { None, SQLite, PostgreSQL };

// The SQLite subtype of a decimal computed in SQL (an exact SUM or
// DECIMAL_SUB), by which a result is read as a decimal, not as a text.
inline constexpr unsigned kSqliteDecimalSubtype = 'D';

// The parts of an ADO-style connection string that this program understands.
// Keys are matched without regard to case; unknown keys are kept but ignored.
struct TConnectionInfo {
    TProvider Provider = TProvider::None;
    QString DataSource; // SQLite file
    QString Host;
    int Port = 5432;
    QString Database;
    QString UserID;
    QString Password;
    QString ApplicationName;

    static TConnectionInfo Parse(const QString &connectionString);
    // The value of a key, "" when absent (case-insensitive key, trimmed value).
    static QString Value(const QString &connectionString, const QString &key);
    // The string without any Application Name pair, so it can be appended afresh.
    static QString WithoutApplicationName(const QString &connectionString);
    // A display name of the database: the file's base name or the database name.
    QString DatabaseName() const;
};

// The connection string without its password ("Password" or "Pwd", either
// case, a quoted value with its ";" included), for everything that shows or
// hands a stored string on: lists, messages, logs. A piece without "=" after
// the password is taken for the rest of a password that held a ";" and goes
// with it. Whatever else the string holds stays as written.
QString ConnectionStringWithoutPassword(const QString &connectionString);

// Who works on this connection; the procedures stamp audit columns and pick the
// "current user's" defaults from it.
struct TSession {
    int UserID = 0;
    QString UserCode;
    QString IP;
    QString ComputerName;
};

// An error row waiting to be written once the failed transaction has ended.
struct TPendingErrorRow {
    int Number = 0;
    QString Message;
    QString Procedure;
};

class TConnection : public QObject {
    Q_OBJECT
public:
    explicit TConnection(QObject *parent = nullptr);
    ~TConnection() override;

    QString ConnectionString;
    int ConnectionTimeout = 8; // seconds
    int CommandTimeout = 30;   // seconds; the company connection uses 60000

    // Opens with `ConnectionString`. Returns false with the reason in `error`;
    // never throws. An SQLite file that does not exist is refused unless
    // `createFile` is set, so a mistyped path never makes an empty database;
    // a file made here is readable by its owner alone, as company data is.
    // A file in a folder this user may not write to (or a file he may not
    // write) is opened for reading only: reads work, a write is refused with
    // kReadOnlyDatabaseText.
    bool Open(QString *error = nullptr, bool createFile = false);
    void Close();
    bool Connected() const;
    TProvider Provider() const { return fProvider; }
    bool ReadOnly() const { return fReadOnly; }
    QString DatabaseName() const;
    TSession &Session() { return fSession; }
    const TSession &Session() const { return fSession; }

    // The procedures this connection offers (the company catalogue by default).
    TProcCatalogue &Catalogue() const;
    void SetCatalogue(TProcCatalogue *catalogue) { fCatalogue = catalogue; }

    // Transactions are flat: a routine that finds one open joins it.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return fInTransaction; }
    // Work to do in the open transaction just before it commits, once per
    // key: a second registration of a key is ignored and returns false. The
    // work is dropped when the transaction rolls back; work that fails rolls
    // it back, and the commit raises that error.
    bool BeforeCommit(const QString &AKey, std::function<void()> AWork);
    bool HasBeforeCommit(const QString &AKey) const;
    // Values a caller keeps for the length of the open transaction and no
    // longer: what a procedure called for every line of a file looks up
    // once per file (a price type, a unit by its name), where nothing in the
    // transaction changes it. Emptied when the transaction ends.
    QHash<QString, QVariant> &TransactionMemo() { return fTransactionMemo; }

    // Runs a statement with bound values; prepared statements are cached per
    // text, so procedures called in a loop cost one prepare. Throws EDatabaseError.
    QSqlQuery &Exec(const QString &sql, const std::vector<QVariant> &binds = {});
    // The same, also handing back a slot that lives with the cached statement
    // (and goes with it), where a reader keeps what it learned of the result.
    QSqlQuery &Exec(const QString &sql, const std::vector<QVariant> &binds,
                    std::shared_ptr<void> *&AData);
    // Runs a statement whose rows are read one by one through the reader
    // (see TRowReader): the way for readers of many rows. The slot is as Exec's.
    TRowReader Read(const QString &sql, const std::vector<QVariant> &binds = {});
    TRowReader Read(const QString &sql, const std::vector<QVariant> &binds,
                    std::shared_ptr<void> *&AData);
    // Runs a statement that writes (INSERT, UPDATE, DELETE) and gives the
    // number of rows it changed. On SQLite the values go to the library
    // directly, not through the driver's binding, which costs more than the
    // write of a small row.
    qint64 Write(const QString &sql, const std::vector<QVariant> &binds = {});
    // The same for a write whose RETURNING gives one whole number (the new
    // row's ID): that number, or 0 when it returned no row.
    qint64 WriteReturningId(const QString &sql, const std::vector<QVariant> &binds = {});
    // An INSERT of one row into a table keyed by its ID (an "ON CONFLICT DO
    // NOTHING" allowed), given without RETURNING: the new row's ID, or 0
    // when it inserted none. SQLite tells the ID itself; a RETURNING would
    // make it keep the row in a table of its own for every insert.
    qint64 WriteInsert(const QString &sql, const std::vector<QVariant> &binds = {});
    // The moment a writer stamps on a row (CREATEDATE, CHANGEDATE): on
    // SQLite the text it keeps, on PostgreSQL the local time.
    QVariant NowStamp() const;
    // Runs a text of several statements without parameters (scripts, DDL).
    // The first statement that fails stops the text and raises its error; a
    // text of several statements outside a transaction runs in one of its own,
    // so a failure (or the end of the program) in the middle leaves nothing of
    // it, unless the text opens and ends transactions itself.
    void ExecScript(const QString &sql);
    // Keyword that locks the rows a SELECT reads until the transaction ends
    // (" FOR UPDATE" on PostgreSQL; SQLite holds the whole file from BEGIN IMMEDIATE).
    QString ForUpdate() const;

    // Messages a long procedure sends while it runs (reach the caller at once).
    std::function<void(const QString &)> OnMessage;
    void SendMessage(const QString &text);

    // Errors of procedures that failed inside a transaction; written after it ends.
    void QueueErrorRow(TPendingErrorRow row);
    void WriteErrorRowNow(const TPendingErrorRow &row);

    QSqlDatabase &Database() { return fDb; }

private:
    void FlushErrorRows();
    void DropStatements();

    QString fName;
    QSqlDatabase fDb;
    TProvider fProvider = TProvider::None;
    TSession fSession;
    TProcCatalogue *fCatalogue = nullptr;
    bool fInTransaction = false;
    bool fReadOnly = false;
    std::vector<TPendingErrorRow> fPendingErrors;
    std::vector<std::pair<QString, std::function<void()>>> fBeforeCommit;
    QHash<QString, QVariant> fTransactionMemo;
    struct Statements;
    std::unique_ptr<Statements> fStatements;
};

// Joins the transaction that is open on the connection, or opens its own and
// rolls it back unless Commit was called.
class TTransactionScope {
public:
    explicit TTransactionScope(TConnection &conn);
    ~TTransactionScope();
    void Commit();
    bool Owns() const { return fOwn; }

private:
    TConnection &fConn;
    bool fOwn = false;
    bool fDone = false;
};
