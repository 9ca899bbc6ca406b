/*
 * Sets up the queue table of branch labels and the three procedures that work on it: one adds a
 * row, one lists rows by printed state and branch, and one changes the printed state. A label
 * passes through them in that order, and its row stays in the table after printing. The handlers
 * take the columns from the same table definition that the registration adds to the schema.
 */
#include "devices/db/BarkodSubeDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

const QString kTable = QStringLiteral("TBL_STOK_BARKOD_SUBE");

// Valid only once AddTable has run, since the lookup result is dereferenced unconditionally; the
// registration keeps to that order.
const TTableDef &Table() {
    return *TSchema::Company().Table(kTable);
}
} // namespace

void RegisterBarkodSubeDatabase() {
    if (!FirstRegistration(&RegisterBarkodSubeDatabase))
        return;
    TSchema &schema = TSchema::Company();
    // The index pairs the two columns that the list procedure filters on, so the waiting rows of
    // one branch need not be searched for in the whole table.
    schema.AddTable(
        {kTable,
         {C{QStringLiteral("SUBEID"), T::Integer}, C{QStringLiteral("STOKID"), T::Integer},
          C{QStringLiteral("BARKOD"), T::Text, 50, true},
          C{QStringLiteral("BARKODTIPID"), T::Integer, 0, true},
          C{QStringLiteral("ETIKETTIPID"), T::Integer, 0, true},
          DecimalColumn(QStringLiteral("FIYAT"), 21, 6, true, 0),
          C{QStringLiteral("ADET"), T::Integer, 0, true, 1},
          C{QStringLiteral("ISPRINT"), T::Boolean, 0, true, false}},
         {TIndexDef{{QStringLiteral("ISPRINT"), QStringLiteral("SUBEID")}, false}}});

    TProcCatalogue &cat = TProcCatalogue::Company();
    // The parameters and the stored values are both derived from Table(), so a column added to the
    // definition reaches the insert without a second list to maintain.
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_BARKOD_SUBE_INSERT"),
        RecordParams(Table(), false,
                     {QStringLiteral("BARKOD"), QStringLiteral("BARKODTIPID"),
                      QStringLiteral("ETIKETTIPID")}),
        [](TProcContext &ctx) { InsertRecord(ctx, Table(), RecordValues(Table(), ctx, true)); },
        true});
    // Unset parameters leave their condition out: every row of every branch.
    cat.Register(TProcDef{QStringLiteral("SP_STOK_BARKOD_SUBE_LIST"),
                          {ProcParams::P("@ISPRINT", TParamType::Boolean),
                           ProcParams::P("@SUBEID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              QString sql =
                                  QStringLiteral("SELECT ID, SUBEID, STOKID, BARKOD, BARKODTIPID, "
                                                 "ETIKETTIPID, FIYAT, ADET, ISPRINT FROM ") +
                                  kTable + QStringLiteral(" WHERE 1 = 1");
                              // For @ISPRINT false and @SUBEID 4 the values are 0 and 4, which
                              // lists the unprinted labels of branch 4, lowest ID first.
                              std::vector<QVariant> binds;
                              // Unset and false differ here: false lists the unprinted rows, unset
                              // lists both kinds.
                              if (!ctx.IsNull(QStringLiteral("@ISPRINT"))) {
                                  sql += QStringLiteral(" AND ISPRINT = ?");
                                  binds.push_back(ctx.Bool(QStringLiteral("@ISPRINT")) ? 1 : 0);
                              }
                              if (!ctx.IsNull(QStringLiteral("@SUBEID"))) {
                                  sql += QStringLiteral(" AND SUBEID = ?");
                                  binds.push_back(ctx.Int64(QStringLiteral("@SUBEID")));
                              }
                              ctx.Select(sql + QStringLiteral(" ORDER BY ID"), binds);
                          },
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_BARKOD_SUBE_UPDATE"),
                          {ProcParams::Required("@ID", TParamType::Integer),
                           ProcParams::Required("@ISPRINT", TParamType::Boolean)},
                          [](TProcContext &ctx) {
                              const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                              // Only ISPRINT is written, so the label data stays as queued. False
                              // is accepted too and puts a printed row back among the waiting
                              // ones.
                              TableWriter::UpdateRecord(ctx.Conn, Table(), id,
                                                        {{QStringLiteral("ISPRINT"),
                                                          ctx.Bool(QStringLiteral("@ISPRINT"))}});
                              // The caller gets back the ID it passed in, set after the update has
                              // gone through.
                              ctx.SetReturn(id);
                          },
                          true});
}
