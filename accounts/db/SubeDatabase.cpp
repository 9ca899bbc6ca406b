/*
 * Registers the branch table and the table of accounts attached to a branch, each with its
 * references and procedures, and keeps the password inside a branch's connection string sealed at
 * rest. A save passes through SubeValues, which seals the password before InsertRecord or
 * UpdateRecord writes the row. Reading splits in two: the list body takes the password out of the
 * rows it returns, while BranchConnectionString opens it for code that has to connect. Rows stored
 * earlier are sealed by a schema upgrade that uses the same SealedConnStr. RegisterSubeDatabase is
 * the entry point and also pulls in the branch detail tables.
 */
#include "accounts/db/SubeDatabase.h"
#include "accounts/db/SubeDetayDatabase.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/ConnectionPassword.h"
#include "core/db/DbError.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;
using ProcParams::P;

const QString kMainTable = QStringLiteral("TBL_SUBE_MAIN");
const QString kCariTable = QStringLiteral("TBL_SUBE_CARI");

// The branches as every list shows them. CONNSTR holds the credentials of the
// branch's database: the rows carry it with its password taken out, so that
// no list, grid or saved layout ever holds the password; the routines that
// connect to a branch read it whole through BranchConnectionString.
void SubeMainListBody(TProcContext &ctx) {
    // The condition that is always true lets each filter below be appended as " AND ..." without
    // knowing whether another one came before it.
    QString sql = QStringLiteral("SELECT X.*, ") +
                  ColumnOf(QStringLiteral("TBL_FIYAT_TIP"), QStringLiteral("F"),
                           QStringLiteral("ACIKLAMA"), QStringLiteral("FIYATTIPI")) +
                  QStringLiteral(" FROM TBL_SUBE_MAIN X") +
                  JoinById(QStringLiteral("TBL_FIYAT_TIP"), QStringLiteral("F"),
                           QStringLiteral("X.FIYATTIPID")) +
                  QStringLiteral(" WHERE 1 = 1");
    std::vector<QVariant> binds;
    // A null "@ID" lists the branches together, while a value narrows the result to one row. Each
    // filter adds its text and its bind in the same step, because the binds are matched to the
    // question marks by position.
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        sql += QStringLiteral(" AND X.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    // Only true asks for the head-office branches; the cards and the lookups
    // (both values of "@ISRAPOR") see every branch.
    if (!ctx.IsNull(QStringLiteral("@ISMERKEZ")) && ctx.Bool(QStringLiteral("@ISMERKEZ"))) {
        sql += QStringLiteral(" AND X.ISMERKEZ = ?");
        binds.push_back(true);
    }
    const TDataSet rows = QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY X.ID"), binds);
    // The column is found by name because X.* takes its columns from the table, so its position is
    // not fixed here. A negative index means the result has no such column, and the rows then pass
    // through unchanged.
    const int connStr = rows.ColumnIndex(QStringLiteral("CONNSTR"));
    TDataSet shown(rows.Columns());
    // Rows are copied into a second data set with the same columns, and only the copy goes to the
    // caller. A null CONNSTR stays null, so a branch without a connection can still be told from
    // one with an empty text.
    for (int i = 0; i < rows.RecordCount(); ++i) {
        std::vector<QVariant> row = rows.Row(i);
        if (connStr >= 0 && !row[size_t(connStr)].isNull())
            row[size_t(connStr)] = ConnectionStringWithoutPassword(row[size_t(connStr)].toString());
        shown.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(shown));
}

// The branch database's password is kept sealed (core/config/Secrets.h); the
// rest of the connection string stays as written, so that the lists still
// show it without the password.
QString SealedConnStr(const QString &AConnStr) {
    // A failure to seal leaves as EDatabaseError with the same message, so callers of the
    // procedures and of the upgrade meet the database layer's own error type. Nothing is written
    // in that case, because the exception comes before the insert or update.
    try {
        return MapConnectionPassword(
            AConnStr, [](const QString &APassword) { return SealSecret(APassword); });
    } catch (const ESecretError &e) {
        throw EDatabaseError(e.Message);
    }
}

// The common path of the insert and the update procedure: it takes the values from the parameters
// and replaces CONNSTR with its sealed form. A new procedure that writes this table has to go
// through here too, or it would store the password as typed. A null connection string stays null.
std::vector<std::pair<QString, QVariant>> SubeValues(const TTableDef &ATable,
                                                     const TProcContext &ACtx) {
    std::vector<std::pair<QString, QVariant>> values = RecordValues(ATable, ACtx, false);
    // The loop binds by reference, so the assignment changes the pair inside the vector that is
    // returned.
    for (auto &[column, value] : values)
        if (column == QLatin1String("CONNSTR") && !value.isNull())
            value = SealedConnStr(value.toString());
    return values;
}

// Upgrade step that brings stored connection strings to the sealed form. An ESecretError surfaces
// as EDatabaseError from SealedConnStr and ends the loop, so the rows after it are not reached.
void SealBranchPasswords(TConnection &AConn) {
    // The rows are read whole into memory before the first update, so no reading cursor is open on
    // the table while it is being changed.
    const TDataSet rows = QueryToDataSet(
        AConn, QStringLiteral("SELECT ID, CONNSTR FROM TBL_SUBE_MAIN WHERE CONNSTR IS NOT NULL"),
        {});
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QString stored = rows.Value(r, QStringLiteral("CONNSTR")).AsString();
        const QString sealed = SealedConnStr(stored);
        // Only a row whose text changed is written back. A string that comes out of the sealing as
        // it went in costs no update.
        if (sealed != stored)
            AConn
                .Exec(QStringLiteral("UPDATE TBL_SUBE_MAIN SET CONNSTR = ? WHERE ID = ?"),
                      {sealed, rows.Value(r, QStringLiteral("ID")).AsLargeInt()})
                .finish();
    }
}

// The table has to be added before anything looks it up: Table() returns a pointer that is
// dereferenced at once below, and the generated procedures and parameter lists are built from that
// definition.
void RegisterMain() {
    TSchema::Company().AddTable(
        {kMainTable,
         {C{QStringLiteral("SUBEKODU"), T::Text, 20, true},
          C{QStringLiteral("SUBEADI"), T::Text, 30, true}, C{QStringLiteral("ADRES"), T::Text, 150},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100}, C{QStringLiteral("TELEFON"), T::Memo},
          C{QStringLiteral("ISMERKEZ"), T::Boolean, 0, true, false},
          C{QStringLiteral("FIYATTIPID"), T::Integer},
          C{QStringLiteral("POSURUNISIMTIPI"), T::Integer, 0, true, 0},
          C{QStringLiteral("CONNSTR"), T::Memo}},
         {TIndexDef{{QStringLiteral("SUBEKODU")}, false}}});
    // The false means the reference does not take the branch along: a price type that a branch
    // still names cannot be deleted. Compare the true on the branch reference in RegisterCari.
    TSchema::Company().AddReference({kMainTable, QStringLiteral("FIYATTIPID"),
                                     QStringLiteral("TBL_FIYAT_TIP"), false,
                                     QStringLiteral("Şube Tanımı")});
    const TTableDef &table = *TSchema::Company().Table(kMainTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The base delete of the card ("SP_SUBE_MAIN_DELETE;1") and the browse by ID.
    RegisterCrudProcedures(table, cat);
    // The listing has a body of its own, since a plain select of the table would return CONNSTR
    // with its sealed password in it.
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_MAIN_LIST"),
                          {P("@ISRAPOR", TParamType::Boolean, false),
                           P("@ISMERKEZ", TParamType::Boolean), P("@ID", TParamType::Integer)},
                          SubeMainListBody,
                          true});
    // The card sends every field with each save, an emptied one as its empty
    // text, so an update writes what the card shows.
    const QStringList required{QStringLiteral("SUBEKODU"), QStringLiteral("SUBEADI")};
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_MAIN_INSERT"),
                          RecordParams(table, false, required), [](TProcContext &ctx) {
                              // The table is looked up again on each call, so the lambda captures
                              // nothing and the stored procedure holds no reference taken during
                              // registration.
                              const TTableDef &t = *TSchema::Company().Table(kMainTable);
                              InsertRecord(ctx, t, SubeValues(t, ctx));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_MAIN_UPDATE"),
                          RecordParams(table, true, required), [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kMainTable);
                              UpdateRecord(ctx, t, SubeValues(t, ctx));
                          }});
    // Brings existing databases in line with what SubeValues writes for new saves. The 3 is this
    // step's version number in the company schema.
    TSchema::Company().AddUpgrade(
        {3, QStringLiteral("Şube bağlantı şifreleri"), SealBranchPasswords});
}

// The accounts attached to a branch; they go with their branch.
void RegisterCari() {
    // Each row is one link between a branch and an account. Both IDs are indexed, so the links can
    // be found from either side.
    TSchema::Company().AddTable({kCariTable,
                                 {C{QStringLiteral("SUBEID"), T::Integer, 0, true},
                                  C{QStringLiteral("CARIID"), T::Integer, 0, true}},
                                 {TIndexDef{{QStringLiteral("SUBEID")}, false},
                                  TIndexDef{{QStringLiteral("CARIID")}, false}}});
    // True lets the links be deleted together with their branch. The account reference below has
    // false, so an account cannot be deleted while a branch still lists it.
    TSchema::Company().AddReference(
        {kCariTable, QStringLiteral("SUBEID"), kMainTable, true, QStringLiteral("Şube Carisi")});
    TSchema::Company().AddReference({kCariTable, QStringLiteral("CARIID"),
                                     QStringLiteral("TBL_CARI_MAIN"), false,
                                     QStringLiteral("Şube Carisi")});
    const TTableDef &table = *TSchema::Company().Table(kCariTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(table, cat);
    cat.Register(TProcDef{
        QStringLiteral("SP_SUBE_CARI_LIST"),
        {ProcParams::Required("@SUBEID", TParamType::Integer)},
        [](TProcContext &ctx) {
            const QString cari = QStringLiteral("TBL_CARI_MAIN");
            // X.* gives the link row itself, and the join adds the account's code and name for
            // display. Ordering by the link's ID shows the accounts in the order they were
            // attached.
            ctx.Select(QStringLiteral("SELECT X.*, ") +
                           ColumnOf(cari, QStringLiteral("CR"), QStringLiteral("CARIKODU"),
                                    QStringLiteral("CARIKODU")) +
                           QStringLiteral(", ") +
                           ColumnOf(cari, QStringLiteral("CR"), QStringLiteral("CARIADI"),
                                    QStringLiteral("CARIADI")) +
                           QStringLiteral(" FROM TBL_SUBE_CARI X") +
                           JoinById(cari, QStringLiteral("CR"), QStringLiteral("X.CARIID")) +
                           QStringLiteral(" WHERE X.SUBEID = ? ORDER BY X.ID"),
                       {ctx.Int64(QStringLiteral("@SUBEID"))});
        },
        true});
    // A link means nothing without both ends, so the insert and the update both demand the two
    // IDs.
    const QStringList required{QStringLiteral("SUBEID"), QStringLiteral("CARIID")};
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_CARI_INSERT"),
                          RecordParams(table, false, required), [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kCariTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_CARI_UPDATE"),
                          RecordParams(table, true, required), [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kCariTable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
}
} // namespace

// Repeated calls do nothing after the first, so several parts of the program may ask for the
// branch tables. The main table is registered first because the other two registrations make
// references to it.
void RegisterSubeDatabase() {
    if (!FirstRegistration(&RegisterSubeDatabase))
        return;
    RegisterMain();
    RegisterCari();
    RegisterSubeDetayDatabase();
}

// The reading counterpart of SealedConnStr. Whatever seals on the way in must be matched by the
// opening here, or the branches' databases can no longer be reached.
QString BranchConnectionString(TConnection &AConn, qint64 ASubeID) {
    TQuery q(&AConn);
    q.SetSQL(QStringLiteral("SELECT CONNSTR FROM TBL_SUBE_MAIN WHERE ID = :ID"));
    q.Bind(QStringLiteral("ID"), ASubeID);
    q.Open();
    // Without a row there is no field to read, so an unknown branch is answered before FieldByName
    // is used.
    if (q.Eof())
        return QString();
    try {
        // Only the password part goes through OpenSecret; the rest of the string is stored as
        // written and needs no decoding. A failed opening becomes EDatabaseError, as it does when
        // sealing.
        return MapConnectionPassword(
            q.FieldByName(QStringLiteral("CONNSTR")).AsString(),
            [](const QString &APassword) { return OpenSecret(APassword); });
    } catch (const ESecretError &e) {
        throw EDatabaseError(e.Message);
    }
}
