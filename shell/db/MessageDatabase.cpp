/*
 * Declares the message table and two procedures over it in the company schema and catalogue, once
 * per program however often registration is called. One procedure writes a message and leaves the
 * read state to the column defaults; the other counts the rows of a receiver that still have that
 * state. The procedure bodies look the table up when they run, so both depend on the declaration
 * made first.
 */
#include "shell/db/MessageDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

const QString kTable = QStringLiteral("TBL_MESSAGE");

// Dereferences the lookup without a check, so it may be called only after AddTable below has
// declared the table; RecordParams already needs it during registration.
const TTableDef &Table() {
    return *TSchema::Company().Table(kTable);
}
} // namespace

void RegisterMessageDatabase() {
    if (!FirstRegistration(&RegisterMessageDatabase))
        return;
    TSchema::Company().AddTable(
        {kTable,
         {C{QStringLiteral("SENDERTYPE"), T::Text, 1, true, QStringLiteral("U")},
          C{QStringLiteral("SENDERID"), T::Integer, 0, true},
          C{QStringLiteral("RECEIVETYPE"), T::Text, 1, true, QStringLiteral("U")},
          C{QStringLiteral("RECEIVEID"), T::Integer, 0, true},
          C{QStringLiteral("SUBJECT"), T::Memo}, C{QStringLiteral("DESCRIPTION"), T::Memo},
          C{QStringLiteral("FILENAME"), T::Text, 255}, C{QStringLiteral("ATTACHFILE"), T::Blob},
          C{QStringLiteral("ISREAD"), T::Boolean, 0, true, false},
          C{QStringLiteral("READDATE"), T::DateTime}},
         {TIndexDef{
             {QStringLiteral("RECEIVETYPE"), QStringLiteral("RECEIVEID"), QStringLiteral("ISREAD")},
             false}}});

    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{
        QStringLiteral("SP_MESSAGE_INSERT"),
        RecordParams(Table(), false, {QStringLiteral("SENDERID"), QStringLiteral("RECEIVEID")},
                     {QStringLiteral("ISREAD"), QStringLiteral("READDATE")}),
        [](TProcContext &ctx) {
            // The two read-state columns are left out of the parameters and of the values alike,
            // so a caller cannot store a message as already read.
            InsertRecord(ctx, Table(),
                         RecordValues(Table(), ctx, true,
                                      {QStringLiteral("ISREAD"), QStringLiteral("READDATE")}));
        },
        true});
    // The unread messages of a user (messages to current accounts are not
    // counted: no user reads them here).
    cat.Register(TProcDef{QStringLiteral("SP_MESSAGE_KONTROL"),
                          {ProcParams::Required("@RECEIVEID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              // COUNT gives one row even when nothing matches, so a user without
                              // unread messages gets RECORDCOUNT 0 and not an empty result.
                              ctx.Select(QStringLiteral("SELECT COUNT(*) AS RECORDCOUNT FROM ") +
                                             kTable +
                                             QStringLiteral(" WHERE RECEIVETYPE = 'U' AND "
                                                            "RECEIVEID = ? AND ISREAD = ?"),
                                         {ctx.Int64(QStringLiteral("@RECEIVEID")), 0});
                          },
                          true});
}
