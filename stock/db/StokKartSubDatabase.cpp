/*
 * Declares four tables whose rows each belong to one stock, and registers the procedures that list
 * and write them. Each helper works in the same order: the table, its reference to the stock, its
 * references to other tables, then the row procedures with a SELECT that adds readable codes and
 * names to the stored IDs. The feature table also gets a procedure that copies rows between
 * stocks. The helpers share only the table names and the small reference function, and the public
 * function runs them once.
 */
#include "stock/db/StokKartSubDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "stock/db/StokRowProcedures.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;
using namespace StokRowProcedures;

// The SQL texts below repeat these table names as literals, so a changed name must be changed
// there as well.
const QString kOzelKodTable = QStringLiteral("TBL_STOK_OZEL_KOD");
const QString kFirmaTable = QStringLiteral("TBL_STOK_FIRMA_KODU");
const QString kSubeTable = QStringLiteral("TBL_SUBE_STOK");
const QString kOzellikTable = QStringLiteral("TBL_STOK_OZELLIK");
// The special-code definitions of stocks, referred to by ID.
const QString kOzelKodDefTable = QStringLiteral("TBL_OZEL_KOD_STOK");

// A row of one of the card's pages goes with its stock.
void AddStokRowReference(const QString &table, const QString &usedBy) {
    // The true marks a row that is removed with its stock. The other references in this code pass
    // false: there the row only uses the target and does not go with it.
    TSchema::Company().AddReference(
        {table, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), true, usedBy});
}

// Columns, procedure fields, select list and joins are built in one loop, so the ten slots cannot
// drift apart.
void RegisterOzelKod() {
    std::vector<TColumnDef> cols{C{QStringLiteral("STOKID"), T::Integer, 0, true}};
    std::vector<TRowField> fields;
    // Slots count from 1 and this array from 0, hence the i - 1 below. For i = 3 the loop takes
    // OZELKODID3, joins it as K3 and returns its text as OZELKOD3.
    static const char *const kIds[] = {"OZELKODID1", "OZELKODID2", "OZELKODID3", "OZELKODID4",
                                       "OZELKODID5", "OZELKODID6", "OZELKODID7", "OZELKODID8",
                                       "OZELKODID9", "OZELKODID10"};
    QString list = QStringLiteral("SELECT X.*");
    QString joins;
    for (int i = 1; i <= 10; ++i) {
        cols.push_back(C{QLatin1String(kIds[i - 1]), T::Integer});
        fields.push_back({kIds[i - 1], TParamType::Integer});
        // Every slot joins the same definition table, so each needs an alias of its own; the
        // selected column and the join must use the same one.
        const QString alias = QStringLiteral("K%1").arg(i);
        list += QStringLiteral(", ") + ColumnOf(kOzelKodDefTable, alias, QStringLiteral("OZELKOD"),
                                                QStringLiteral("OZELKOD%1").arg(i));
        joins += JoinById(kOzelKodDefTable, alias, QStringLiteral("X.OZELKODID%1").arg(i));
    }
    // One row of special codes per stock.
    TSchema::Company().AddTable(
        {kOzelKodTable, cols, {TIndexDef{{QStringLiteral("STOKID")}, true}}});
    AddStokRowReference(kOzelKodTable, QStringLiteral("Stok Özel Kodu"));
    // A code in a stock's slot is in use by that stock.
    for (int i = 1; i <= 10; ++i)
        TSchema::Company().AddReference({kOzelKodTable, QLatin1String(kIds[i - 1]),
                                         kOzelKodDefTable, false, QStringLiteral("Stok Kartı")});
    // An update writes all ten slots: a slot the card sends no ID for is emptied,
    // so a code taken away on the card is taken away in the row. The row itself
    // lives as long as the stock.
    RegisterStokRowProcedures(QStringLiteral("STOK_OZEL_KOD"), kOzelKodTable, fields,
                              list + QStringLiteral(" FROM TBL_STOK_OZEL_KOD X") + joins, false);
}

// The list shows each supplier's code and name beside the stock code that supplier uses.
void RegisterFirma() {
    // The index on supplier and code is not unique, so one supplier's code may stand on several
    // rows, even for different stocks. With CARIID first it also serves searches by supplier
    // alone.
    TSchema::Company().AddTable(
        {kFirmaTable,
         {C{QStringLiteral("STOKID"), T::Integer, 0, true},
          C{QStringLiteral("CARIID"), T::Integer, 0, true},
          C{QStringLiteral("FIRMASTOKKODU"), T::Text, 50, true},
          C{QStringLiteral("FIRMASTOKADI"), T::Memo}},
         {TIndexDef{{QStringLiteral("STOKID")}, false},
          TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("FIRMASTOKKODU")}, false}}});
    AddStokRowReference(kFirmaTable, QStringLiteral("Firma Stok Kodu"));
    // Unlike the stock, the supplier account does not take these rows with it; they count as a use
    // of it.
    TSchema::Company().AddReference({kFirmaTable, QStringLiteral("CARIID"),
                                     QStringLiteral("TBL_CARI_MAIN"), false,
                                     QStringLiteral("Firma Stok Kodu")});
    const QString cari = QStringLiteral("TBL_CARI_MAIN");
    RegisterStokRowProcedures(QStringLiteral("STOK_FIRMA_KODU"), kFirmaTable,
                              {{"CARIID", TParamType::Integer},
                               {"FIRMASTOKKODU", TParamType::String},
                               {"FIRMASTOKADI", TParamType::String}},
                              QStringLiteral("SELECT X.*, ") +
                                  ColumnOf(cari, QStringLiteral("CR"), QStringLiteral("CARIKODU"),
                                           QStringLiteral("CARIKODU")) +
                                  QStringLiteral(", ") +
                                  ColumnOf(cari, QStringLiteral("CR"), QStringLiteral("CARIADI"),
                                           QStringLiteral("CARIADI")) +
                                  QStringLiteral(" FROM TBL_STOK_FIRMA_KODU X") +
                                  JoinById(cari, QStringLiteral("CR"), QStringLiteral("X.CARIID")));
}

void RegisterSube() {
    // The index on branch and stock is not unique, so the table itself does not stop a second row
    // for the same pair.
    TSchema::Company().AddTable(
        {kSubeTable,
         {C{QStringLiteral("STOKID"), T::Integer, 0, true},
          C{QStringLiteral("SUBEID"), T::Integer, 0, true},
          C{QStringLiteral("AKTIF"), T::Boolean, 0, false, true},
          C{QStringLiteral("SIPARISAKTIF"), T::Boolean, 0, false, true},
          C{QStringLiteral("FIYATAKTIF"), T::Boolean, 0, false, true},
          DecimalColumn(QStringLiteral("ASGARILIMIT"), 21, 6, false, 0),
          DecimalColumn(QStringLiteral("AZAMILIMIT"), 21, 6, false, 0),
          DecimalColumn(QStringLiteral("OPTIMUMLIMIT"), 21, 6, false, 0),
          C{QStringLiteral("HOLID"), T::Integer}, C{QStringLiteral("UNITEID"), T::Integer}},
         {TIndexDef{{QStringLiteral("STOKID")}, false},
          TIndexDef{{QStringLiteral("SUBEID"), QStringLiteral("STOKID")}, false}}});
    // These names serve both the references and the joins below, which keeps the two on the same
    // tables.
    const QString sube = QStringLiteral("TBL_SUBE_MAIN");
    const QString hol = QStringLiteral("TBL_SUBE_HOL");
    const QString unite = QStringLiteral("TBL_SUBE_UNITE");
    AddStokRowReference(kSubeTable, QStringLiteral("Şube Stok Bilgisi"));
    for (const auto &[column, target] :
         {std::pair{"SUBEID", sube}, std::pair{"HOLID", hol}, std::pair{"UNITEID", unite}})
        TSchema::Company().AddReference({kSubeTable, QLatin1String(column), target, false,
                                         QStringLiteral("Şube Stok Bilgisi")});
    // The defaults repeat those of the table because the procedures write every field: a flag left
    // unset is written as true and a limit as 0, whatever the row held before. Change a default in
    // both places. The joins are outer ones, so a row without a HOLID or UNITEID is still listed.
    RegisterStokRowProcedures(
        QStringLiteral("SUBE_STOK"), kSubeTable,
        {{"SUBEID", TParamType::Integer},
         {"AKTIF", TParamType::Boolean, true},
         {"SIPARISAKTIF", TParamType::Boolean, true},
         {"FIYATAKTIF", TParamType::Boolean, true},
         {"ASGARILIMIT", TParamType::Decimal, 0.0},
         {"AZAMILIMIT", TParamType::Decimal, 0.0},
         {"OPTIMUMLIMIT", TParamType::Decimal, 0.0},
         {"HOLID", TParamType::Integer},
         {"UNITEID", TParamType::Integer}},
        QStringLiteral("SELECT X.*, S.STOKKODU, S.STOKADI, ") +
            ColumnOf(sube, QStringLiteral("SB"), QStringLiteral("SUBEKODU"),
                     QStringLiteral("SUBEKODU")) +
            QStringLiteral(", ") +
            ColumnOf(hol, QStringLiteral("HL"), QStringLiteral("HOL"), QStringLiteral("HOL")) +
            QStringLiteral(", ") +
            ColumnOf(unite, QStringLiteral("UN"), QStringLiteral("UNITE"),
                     QStringLiteral("UNITE")) +
            QStringLiteral(" FROM TBL_SUBE_STOK X LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID") +
            JoinById(sube, QStringLiteral("SB"), QStringLiteral("X.SUBEID")) +
            JoinById(hol, QStringLiteral("HL"), QStringLiteral("X.HOLID")) +
            JoinById(unite, QStringLiteral("UN"), QStringLiteral("X.UNITEID")));
}

void RegisterOzellik() {
    TSchema::Company().AddTable({kOzellikTable,
                                 {C{QStringLiteral("STOKID"), T::Integer, 0, true},
                                  C{QStringLiteral("ACIKLAMA"), T::Text, 200, true},
                                  DecimalColumn(QStringLiteral("FIYAT"), 21, 6, false, 0)},
                                 {TIndexDef{{QStringLiteral("STOKID")}, false}}});
    AddStokRowReference(kOzellikTable, QStringLiteral("Stok Özelliği"));
    RegisterStokRowProcedures(
        QStringLiteral("STOK_OZELLIK"), kOzellikTable,
        {{"ACIKLAMA", TParamType::String}, {"FIYAT", TParamType::Decimal, 0.0}},
        QStringLiteral("SELECT X.* FROM TBL_STOK_OZELLIK X"));
    // The features of one stock copied onto another in a single statement; a
    // stock copied onto itself gains nothing.
    TProcCatalogue::Company().Register(TProcDef{
        QStringLiteral("SP_STOK_OZELLIK_KOPYALA"),
        {ProcParams::Required("@STOKID", TParamType::Integer),
         ProcParams::Required("@HEDEFSTOKID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The source is @STOKID and the target @HEDEFSTOKID; swapping them would add the rows
            // to the wrong stock.
            const qint64 from = ctx.Int64(QStringLiteral("@STOKID"));
            const qint64 to = ctx.Int64(QStringLiteral("@HEDEFSTOKID"));
            // The values follow the order of the marks: new owner, time, user, source, target.
            // Copying 7 to 9 reads the rows of 7 and writes them under 9; copying 7 to 7 fails the
            // last condition and adds none. Rows the target already has stay, so a second run adds
            // the same features again. The copies carry the current time and user instead of those
            // of the source rows.
            QSqlQuery &q = ctx.Conn.Exec(
                QStringLiteral("INSERT INTO TBL_STOK_OZELLIK (STOKID, ACIKLAMA, FIYAT, CREATEDATE, "
                               "CREATEUSERID) SELECT ?, ACIKLAMA, FIYAT, ?, ? FROM "
                               "TBL_STOK_OZELLIK WHERE STOKID = ? AND STOKID <> ? ORDER BY ID"),
                {to, QDateTime::currentDateTime(), ctx.Conn.Session().UserID, from, to});
            // Returns how many features were copied. The count must be read before finish, since
            // Qt reports -1 for a query that is no longer active.
            ctx.SetReturn(q.numRowsAffected());
            q.finish();
        }});
}
} // namespace

void RegisterStokKartSubDatabase() {
    // A repeated call stops here, so no table or procedure is registered twice.
    if (!FirstRegistration(&RegisterStokKartSubDatabase))
        return;
    // None of the four refers to a table that another one declares.
    RegisterOzelKod();
    RegisterFirma();
    RegisterSube();
    RegisterOzellik();
}
