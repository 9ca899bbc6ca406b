/*
 * Declares the tables and stored procedures behind support requests and the distribution of
 * program packages in the company schema and catalogue. A support request is inserted as waiting
 * and later updated with a status, a score and a comment. A package is stored once per kind and
 * queued for the other active users; a workstation lists what is queued for its user and deletes
 * the queue row by its ID. The procedure bodies are lambdas that look their table up again when
 * they run, so they depend on the declarations made beside them.
 */
#include "shell/db/AdminServiceDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;

using ProcParams::P;

using ProcParams::Required;

// Precondition: the name is one already added to the company schema, because the result of the
// lookup is dereferenced directly. The procedures call this while they run, after registration has
// added their tables.
const TTableDef &Table(const char *name) {
    return *TSchema::Company().Table(QLatin1String(name));
}

// Declares the support request table first, then the procedures that list, insert and update its
// rows. The status numbers 0 to 3 are spelled out in the list's CASE and checked again as a range
// in the update, so a new status has to be added in both places.
void RegisterSupport(TProcCatalogue &cat) {
    // The index names CREATEUSERID although it is not among the columns given here. The list
    // procedure reads it too, along with ID and the other creation and change columns, so both
    // rely on the schema providing them.
    TSchema::Company().AddTable(
        {QStringLiteral("TBL_DESTEK"),
         {C{QStringLiteral("ACIKLAMA"), T::Memo},
          C{QStringLiteral("DESTEKPERSONELI"), T::Text, 100},
          C{QStringLiteral("SERVISID"), T::Text, 50},
          C{QStringLiteral("DURUMU"), T::Integer, 0, true, 0},
          C{QStringLiteral("PUAN"), T::Integer, 0, false, 0}, C{QStringLiteral("YORUM"), T::Memo}},
         {TIndexDef{{QStringLiteral("CREATEUSERID"), QStringLiteral("DURUMU")}, false}}});

    // Takes no parameters and returns the requests of all users. The left joins keep a request
    // whose creator or last editor has no user row; its user code is then null. The status is
    // turned into text in the query, so DURUMU 2 arrives with YAPILMADI, and a number outside 0 to
    // 3 gives an empty text.
    cat.Register(TProcDef{
        QStringLiteral("SP_DESTEK_LIST"),
        {},
        [](TProcContext &ctx) {
            ctx.Select(QStringLiteral(
                "SELECT D.ID, D.ACIKLAMA, D.DESTEKPERSONELI, D.SERVISID, D.DURUMU, "
                "CASE D.DURUMU WHEN 0 THEN 'BEKLEMEDE' WHEN 1 THEN 'TAMAMLANDI' "
                "WHEN 2 THEN 'YAPILMADI' WHEN 3 THEN 'İPTAL EDİLDİ' ELSE '' END AS DURUMACIKLAMA, "
                "D.PUAN, D.YORUM, D.CREATEUSERID, CU.USERCODE AS CREATEUSER, D.CREATEDATE, "
                "D.CHANGEUSERID, HU.USERCODE AS CHANGEUSER, D.CHANGEDATE "
                "FROM TBL_DESTEK D LEFT JOIN TBL_USER_MAIN CU ON CU.ID = D.CREATEUSERID "
                "LEFT JOIN TBL_USER_MAIN HU ON HU.ID = D.CHANGEUSERID ORDER BY D.ID"));
        },
        true});

    cat.Register(TProcDef{
        QStringLiteral("SP_DESTEK_INSERT"),
        {P("@ACIKLAMA", TParamType::String, QString()),
         P("@DESTEKPERSONELI", TParamType::String, QString()),
         P("@SERVISID", TParamType::String, QString())},
        [](TProcContext &ctx) {
            // The caller cannot choose the status or the score: both are written as 0, so a new
            // request lists as BEKLEMEDE.
            ctx.SetReturn(TableWriter::Insert(
                ctx.Conn, Table("TBL_DESTEK"),
                {{QStringLiteral("ACIKLAMA"), ctx.Str(QStringLiteral("@ACIKLAMA"))},
                 {QStringLiteral("DESTEKPERSONELI"), ctx.Str(QStringLiteral("@DESTEKPERSONELI"))},
                 {QStringLiteral("SERVISID"), ctx.Str(QStringLiteral("@SERVISID"))},
                 {QStringLiteral("DURUMU"), 0},
                 {QStringLiteral("PUAN"), 0}}));
        }});

    cat.Register(
        TProcDef{QStringLiteral("SP_DESTEK_UPDATE"),
                 {Required("@ID", TParamType::Integer), Required("@DURUMU", TParamType::Integer),
                  P("@PUAN", TParamType::Integer, 0), P("@YORUM", TParamType::String, QString())},
                 [](TProcContext &ctx) {
                     const int durum = ctx.Int(QStringLiteral("@DURUMU"));
                     // The same four numbers the list can name. A 4 would be stored but shown with
                     // an empty status text, so it is refused before anything is written.
                     if (durum < 0 || durum > 3)
                         ctx.Raise(QStringLiteral("Geçersiz destek durumu: %1").arg(durum));
                     const int puan = ctx.Int(QStringLiteral("@PUAN"));
                     // Scores run from 0 to 5, where 0 is also what a new request starts with.
                     if (puan < 0 || puan > 5)
                         ctx.Raise(QStringLiteral("Geçersiz puan: %1").arg(puan));
                     const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                     // The three columns are written together, so a caller who means to change
                     // only the status must also send the score and comment to be kept. An update
                     // that touches no row means the ID is unknown and is raised as an error
                     // instead of passing as a success.
                     if (TableWriter::Update(
                             ctx.Conn, Table("TBL_DESTEK"), id,
                             {{QStringLiteral("DURUMU"), durum},
                              {QStringLiteral("PUAN"), puan},
                              {QStringLiteral("YORUM"), ctx.Str(QStringLiteral("@YORUM"))}}) == 0)
                         ctx.Raise(QStringLiteral("Destek talebi bulunamadı: %1").arg(id));
                     ctx.SetReturn(id);
                 }});
}

void RegisterDownloadedFiles(TProcCatalogue &cat) {
    // IMZA is the maker's signature of DATA: every workstation checks it again
    // before it unpacks the package.
    TSchema::Company().AddTable(
        {QStringLiteral("TBL_DOWNLOADED_FILES"),
         {C{QStringLiteral("TIP"), T::Integer, 0, true, 0},
          C{QStringLiteral("FILENAME"), T::Text, 255}, C{QStringLiteral("USERID"), T::Integer},
          C{QStringLiteral("DATA"), T::Blob}, C{QStringLiteral("IMZA"), T::Blob}},
         // One stored package per kind: a newer one replaces it.
         {TIndexDef{{QStringLiteral("TIP")}, true}}});
    // Neither index is unique. One row per user and package comes from the insert procedure, which
    // clears a package's queue before filling it. The USERID index serves a user's lookup at
    // login, the FILEID index the clearing of a package's queue.
    TSchema::Company().AddTable({QStringLiteral("TBL_DOWNLOADED_FILES_USERS"),
                                 {C{QStringLiteral("FILEID"), T::Integer, 0, true},
                                  C{QStringLiteral("USERID"), T::Integer, 0, true}},
                                 {TIndexDef{{QStringLiteral("USERID")}, false},
                                  TIndexDef{{QStringLiteral("FILEID")}, false}}});
    // A user's place in the queue of a package goes with the package and with
    // the user. Who stored a package stays a number: it is its history.
    for (const auto &[column, target] :
         {std::pair{"FILEID", "TBL_DOWNLOADED_FILES"}, std::pair{"USERID", "TBL_USER_MAIN"}})
        TSchema::Company().AddReference({QStringLiteral("TBL_DOWNLOADED_FILES_USERS"),
                                         QLatin1String(column), QLatin1String(target), true,
                                         QStringLiteral("Program Güncellemesi")});

    // Stores a package and queues it for every other active user. A newer
    // package of the same kind replaces the older one with its queue, so a
    // user who logs in installs only the latest program.
    cat.Register(TProcDef{
        QStringLiteral("SP_DOWNLOADED_FILES_INSERT_UPDATE"),
        {Required("@USERID", TParamType::Integer), P("@TIP", TParamType::Integer, 0),
         P("@FILENAME", TParamType::String, QString()), Required("@DATA", TParamType::Blob),
         P("@IMZA", TParamType::Blob)},
        [](TProcContext &ctx) {
            // The publishing user: stored with the package and left out of the queue below.
            const qint64 userId = ctx.Int64(QStringLiteral("@USERID"));
            const int tip = ctx.Int(QStringLiteral("@TIP"));
            const QByteArray data = ctx.Param(QStringLiteral("@DATA")).toByteArray();
            // Checked before the first write, so an empty or null file leaves the stored package
            // and its queue as they were.
            if (data.isEmpty())
                ctx.Raise(QStringLiteral("Kaydedilecek dosya boş."));
            // The package's row first: a workstation publishing the same kind
            // at that moment waits on it, and its queue is then replaced whole.
            const qint64 fileId = TableWriter::Upsert(
                ctx.Conn, Table("TBL_DOWNLOADED_FILES"), {QStringLiteral("TIP")},
                {{QStringLiteral("TIP"), tip},
                 {QStringLiteral("FILENAME"), ctx.Str(QStringLiteral("@FILENAME"))},
                 {QStringLiteral("USERID"), userId},
                 {QStringLiteral("DATA"), data},
                 {QStringLiteral("IMZA"), ctx.Param(QStringLiteral("@IMZA")).toByteArray()}});
            // Clears what is queued under this package ID before the refill. Otherwise a user who
            // had not yet installed the earlier package would be queued twice.
            ctx.Conn
                .Exec(QStringLiteral("DELETE FROM TBL_DOWNLOADED_FILES_USERS WHERE FILEID = ?"),
                      {fileId})
                .finish();
            // With active users 1, 2 and 3 and user 2 publishing, the queue gets rows for 1 and 3.
            // Inactive users get none, and a user activated later is not added until the next
            // package is stored.
            QSqlQuery &users = ctx.Conn.Exec(
                QStringLiteral(
                    "SELECT ID FROM TBL_USER_MAIN WHERE AKTIF = 1 AND ID <> ? ORDER BY ID"),
                {userId});
            // The IDs are copied out and the query is finished before the inserts start, so no
            // result set is left open while the same connection writes.
            std::vector<qint64> ids;
            while (users.next())
                ids.push_back(users.value(0).toLongLong());
            users.finish();
            for (const qint64 id : ids)
                TableWriter::Insert(
                    ctx.Conn, Table("TBL_DOWNLOADED_FILES_USERS"),
                    {{QStringLiteral("FILEID"), fileId}, {QStringLiteral("USERID"), id}});
            // The caller gets the ID of the package, not of a queue row.
            ctx.SetReturn(fileId);
        }});

    cat.Register(TProcDef{
        QStringLiteral("SP_DOWNLOADED_FILES_USERS_LIST"),
        {P("@TIP", TParamType::Integer, 0), Required("@USERID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // U.ID is the queue row's ID and the one the delete procedure expects; FILEID is the
            // package's. TIP is unique in the package table, so the rows for one kind all belong
            // to a single package. The file's whole content comes with each row.
            ctx.Select(QStringLiteral("SELECT U.ID, U.FILEID, F.FILENAME, F.DATA, F.IMZA "
                                      "FROM TBL_DOWNLOADED_FILES_USERS U "
                                      "JOIN TBL_DOWNLOADED_FILES F ON F.ID = U.FILEID "
                                      "WHERE F.TIP = ? AND U.USERID = ? ORDER BY F.ID DESC, U.ID"),
                       {ctx.Int(QStringLiteral("@TIP")), ctx.Param(QStringLiteral("@USERID"))});
        },
        true});

    cat.Register(TProcDef{QStringLiteral("SP_DOWNLOADED_FILES_USERS_DELETE"),
                          {Required("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              // Takes one user out of the queue by the queue row's ID. The package
                              // itself stays for the users still waiting.
                              TableWriter::DeleteRecord(ctx.Conn,
                                                        Table("TBL_DOWNLOADED_FILES_USERS"),
                                                        ctx.Int64(QStringLiteral("@ID")));
                          }});
}
} // namespace

// The function's own address is the key of the guard, so a repeated call returns before it
// declares the tables and procedures a second time.
void RegisterAdminServiceDatabase() {
    if (!FirstRegistration(&RegisterAdminServiceDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterSupport(cat);
    RegisterDownloadedFiles(cat);
}
