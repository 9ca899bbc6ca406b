/*
 * Builds the stored procedures that sets of document rows have in common, with the save rules,
 * rights and stock transfer steps around them. RegisterDocumentSet puts a list, an insert, a
 * delete and, where asked for, an update into the catalogue under the stem of the set's table. The
 * insert and update bodies ask the set's Values function what to write; DocumentSaveValues holds
 * rules for empty cells that such a function can apply. The bodies keep names and functions by
 * value and look the table up again when they run, because they outlive the registration.
 */
#include "documents/db/DocumentSetProcedures.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/text/Regional.h"
#include "stock/db/StokVirmanProcedures.h"

namespace {
// Looked up at each call: the declaration a call finds is the company's.
const TTableDef &Declared(const QString &AName) {
    // AName has to be a declared table, since the pointer Table returns is followed at once.
    return *TSchema::Company().Table(AName);
}
} // namespace

void RegisterDocumentSet(TProcCatalogue &ACat, const TDocumentSetProcs &ASet) {
    using ProcParams::Required;
    const QString stem = Declared(ASet.Table).Stem();
    const QString parentParam = QLatin1Char('@') + ASet.Parent;
    // Copied out of ASet, which need not live as long as the bodies that use it.
    const QString sql = ASet.ListSql;
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_LIST").arg(stem),
        {Required(parentParam, TParamType::Integer)},
        [sql, parentParam](TProcContext &ctx) { ctx.Select(sql, {ctx.Int64(parentParam)}); },
        true});
    const QString table = ASet.Table;
    const auto values = ASet.Values;
    ACat.Register(TProcDef{QStringLiteral("SP_%1_INSERT").arg(stem),
                           RecordParams(Declared(table), false, {ASet.Parent}),
                           [table, values](TProcContext &ctx) {
                               const TTableDef &t = Declared(table);
                               InsertRecord(ctx, t, values(t, ctx, false));
                           }});
    if (ASet.Updates)
        ACat.Register(TProcDef{QStringLiteral("SP_%1_UPDATE").arg(stem),
                               RecordParams(Declared(table), true),
                               [table, values](TProcContext &ctx) {
                                   const TTableDef &t = Declared(table);
                                   UpdateRecord(ctx, t, values(t, ctx, true));
                               }});
    // With DeleteByParent the whole set of one parent goes in one statement; otherwise the
    // procedure deletes the one row whose ID it is given.
    if (ASet.DeleteByParent) {
        const QString del = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, ASet.Parent);
        ACat.Register(TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem),
                               {Required(parentParam, TParamType::Integer)},
                               [del, parentParam](TProcContext &ctx) {
                                   ctx.Conn.Write(del, {ctx.Int64(parentParam)});
                               }});
    } else {
        ACat.Register(TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem),
                               {Required("@ID", TParamType::Integer)},
                               [table](TProcContext &ctx) {
                                   TableWriter::DeleteRecord(ctx.Conn, Declared(table),
                                                             ctx.Int64(QStringLiteral("@ID")));
                               }});
    }
}

std::vector<std::pair<QString, QVariant>> DocumentSaveValues(const TTableDef &ATable,
                                                             const TProcContext &ACtx, bool AUpdate,
                                                             const QStringList &AExcept) {
    std::vector<std::pair<QString, QVariant>> values;
    for (auto &[column, value] : RecordValues(ATable, ACtx, !AUpdate, AExcept)) {
        const TColumnDef *c = ATable.Column(column);
        // Leaving the column out of the update keeps its stored value; writing NULL would break
        // its NOT NULL.
        if (AUpdate && c->NotNull && ACtx.IsUnset(QLatin1Char('@') + column))
            continue;
        // Only a nullable integer column whose name ends in ID counts as a reference: a nullable
        // PLASIYERID sent as 0 becomes NULL, while a 0 in a NOT NULL column or in one with another
        // ending stays 0.
        qint64 n = 0;
        if (!c->NotNull && c->Type == TColumnType::Integer &&
            column.endsWith(QLatin1String("ID")) && WholeNumberOf(value, n) && n == 0)
            value = QVariant();
        values.emplace_back(column, value);
    }
    return values;
}

void AddDocumentSpecialRights(TConnection &AConn,
                              const std::vector<std::pair<QString, QString>> &ARights) {
    const TTableDef &rights = Declared(QStringLiteral("TBL_USER_SETTINGS"));
    const TTableDef &grants = Declared(QStringLiteral("TBL_USER_SETTINGS_PERMISSION"));
    for (const auto &[name, description] : ARights) {
        TableWriter::InsertIfMissing(AConn, rights, {QStringLiteral("NAME")},
                                     {{QStringLiteral("NAME"), name},
                                      {QStringLiteral("DESCRIPTION"), description},
                                      {QStringLiteral("DEFAULTVALUE"), QStringLiteral("0")}});
        // Read back by name, as the row may have been there before or come from another
        // workstation, and the grants need its ID either way.
        const qint64 id =
            QueryToDataSet(AConn, QStringLiteral("SELECT ID FROM TBL_USER_SETTINGS WHERE NAME = ?"),
                           {name})
                .Value(0, QStringLiteral("ID"))
                .AsLargeInt();
        const TDataSet users =
            QueryToDataSet(AConn, QStringLiteral("SELECT ID FROM TBL_USER_MAIN ORDER BY ID"), {});
        // A user who already has a row for the right keeps its value, so running this again takes
        // back no grant.
        for (int u = 0; u < users.RecordCount(); ++u)
            TableWriter::InsertIfMissing(
                AConn, grants, {QStringLiteral("USERID"), QStringLiteral("SETTINGSID")},
                {{QStringLiteral("USERID"), users.Value(u, QStringLiteral("ID")).Value()},
                 {QStringLiteral("SETTINGSID"), id},
                 {QStringLiteral("VALUE"), QStringLiteral("0")}});
    }
}

void AddDocumentVirmanSteps(const TDocumentStockTables &ATables) {
    // The upper end is excluded, and each step below binds From and Until to these two marks in
    // this order.
    const QString inRange =
        QStringLiteral("SELECT ID FROM %1 WHERE BELGETARIHI >= ? AND BELGETARIHI < ?")
            .arg(ATables.Main);
    auto step = [inRange](const QString &ATable, const QString &ALines) {
        // The rows of a line name their document through the line.
        const QString where =
            ALines.isEmpty()
                ? QStringLiteral("BELGEID IN (%1)").arg(inRange)
                : QStringLiteral("DETAYID IN (SELECT ID FROM %1 WHERE BELGEID IN (%2))")
                      .arg(ALines, inRange);
        AddStokVirmanStep(ATable,
                          [ATable, where](TConnection &AConn, const TStokVirmanRequest &AReq) {
                              MoveStokRows(AConn, ATable, QStringLiteral("STOKID"), AReq.SourceID,
                                           AReq.TargetID, where, {AReq.From, AReq.Until});
                          });
    };
    // Lines hold BELGEID themselves; serial numbers and variant rows reach it through DETAYID,
    // each by its own line table. ModelDetay only serves as that path and gets no step of its own.
    step(ATables.Detay, QString());
    step(ATables.Serino, ATables.Detay);
    step(ATables.ModelStok, ATables.ModelDetay);
}

// The result is the day alone: a value with a time loses it.
QDate ProcedureTextDate(const TProcContext &ACtx, const QString &AName) {
    const QVariant v = ACtx.Param(AName);
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString text = v.toString().trimmed();
    // The short date format goes first, and TField's own reading is tried only on a text that does
    // not fit it.
    QDate d = QDate::fromString(text, ShortDateFormat());
    if (!d.isValid())
        d = TField(text).AsDateTime().date();
    if (!d.isValid())
        ACtx.Raise(QStringLiteral("%1 Tarih Bilgisi Geçersiz: %2").arg(AName.mid(1), text));
    return d;
}
