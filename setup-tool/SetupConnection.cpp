/*
 * Opens a connection either to a single company database or to the place that holds them, and
 * derives from it the names and strings for further databases. Open ends in one of three states:
 * an SQLite folder, with fFolder set and fDatabase left closed; the PostgreSQL maintenance
 * database, with fDatabase open and fMaster set; or an ordinary database, with fDatabase open and
 * fMaster false. The other methods only read that state, so a successful Open has to come first.
 */
#include "setup-tool/SetupConnection.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString &MaintenanceDatabase() {
    static const QString name = QStringLiteral("postgres");
    return name;
}

QString SqliteFile(const QString &folder, const QString &name) {
    return QDir(folder).absoluteFilePath(name + QStringLiteral(".db"));
}
} // namespace

TSetupConnection::TSetupConnection() : fDatabase(std::make_unique<TConnection>()) {}

// Defaulted here and not in the header, because unique_ptr needs the complete TConnection to
// delete it and the header only declares the class.
TSetupConnection::~TSetupConnection() = default;

bool TSetupConnection::Open(QString *error) {
    // Clears the earlier state first, so that a failed reopen cannot leave the old folder, name or
    // master flag behind.
    Close();
    const TConnectionInfo info = TConnectionInfo::Parse(ConnectionString);
    if (info.Provider == TProvider::SQLite && !info.DataSource.isEmpty() &&
        QFileInfo(info.DataSource).isDir()) {
        fFolder = QDir(info.DataSource).absolutePath();
        fMaster = true;
        return true;
    }
    fDatabase->ConnectionString = ConnectionString;
    if (!fDatabase->Open(error))
        return false;
    if (fDatabase->Provider() == TProvider::PostgreSQL) {
        try {
            TDataSet set =
                QueryToDataSet(*fDatabase, QStringLiteral("SELECT current_database()"), {});
            // The server's own answer decides the name; the string's value is used only when the
            // query returns no row.
            fName = set.IsEmpty() ? info.Database : set.Value(0, set.Columns().value(0)).AsString();
        } catch (const EDatabaseError &e) {
            // Closed again, as Connected() would otherwise report true after Open has returned
            // false.
            fDatabase->Close();
            if (error)
                *error = e.Message;
            return false;
        }
        fMaster = fName == MaintenanceDatabase();
    } else {
        fName = fDatabase->DatabaseName();
    }
    return true;
}

void TSetupConnection::Close() {
    fDatabase->Close();
    fFolder.clear();
    fName.clear();
    fMaster = false;
}

bool TSetupConnection::Connected() const {
    return !fFolder.isEmpty() || fDatabase->Connected();
}

bool TSetupConnection::IsMaster() const {
    return Connected() && fMaster;
}

QString TSetupConnection::DatabaseName() const {
    if (!Connected())
        return QString();
    return fMaster ? QStringLiteral("master") : fName;
}

TConnection &TSetupConnection::Database() {
    return *fDatabase;
}

QString TSetupConnection::NewDatabaseConnectionString(const QString &AName) const {
    if (!IsMaster())
        return QString();
    if (!fFolder.isEmpty())
        return WithConnectionValue(ConnectionString, {QStringLiteral("Data Source")},
                                   SqliteFile(fFolder, AName));
    return WithConnectionValue(
        ConnectionString, {QStringLiteral("Database"), QStringLiteral("Initial Catalog")}, AName);
}

bool TSetupConnection::DatabaseExists(const QString &AName) {
    // On a folder the file itself is the database: the name X exists when X.db lies in the folder.
    if (!fFolder.isEmpty())
        return QFileInfo::exists(SqliteFile(fFolder, AName));
    if (!fDatabase->Connected())
        return false;
    return !QueryToDataSet(*fDatabase,
                           QStringLiteral("SELECT 1 AS FOUND FROM pg_database WHERE datname = ?"),
                           {AName})
                .IsEmpty();
}

// The first matching key is replaced in its place and later matches are dropped, so two spellings
// cannot compete. With the keys Database and Initial Catalog and the value z, "Host=a;Initial
// Catalog=x;Database=y" becomes "Host=a;Database=z".
QString WithConnectionValue(const QString &connectionString, const QStringList &keys,
                            const QString &value) {
    QStringList parts;
    bool written = false;
    for (const QString &part : connectionString.split(QLatin1Char(';'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? part.trimmed() : part.left(eq).trimmed();
        const bool matches = std::any_of(keys.begin(), keys.end(), [&](const QString &k) {
            return key.compare(k, Qt::CaseInsensitive) == 0;
        });
        if (!matches) {
            // Blank pieces, such as the one after a trailing ';', are left out, so an appended
            // pair does not follow an empty one.
            if (!part.trimmed().isEmpty())
                parts << part;
            continue;
        }
        if (!written)
            parts << keys.first() + QLatin1Char('=') + value;
        written = true;
    }
    if (!written)
        parts << keys.first() + QLatin1Char('=') + value;
    return parts.join(QLatin1Char(';'));
}

bool TestSetupConnection(const QString &connectionString, QString *error) {
    TSetupConnection conn;
    conn.ConnectionString = connectionString;
    return conn.Open(error);
}
