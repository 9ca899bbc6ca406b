/*
 * Declares the company tables for price-difference invoices and registers the stored procedure
 * that lists their lines. Registration starts by making sure it has not run before, then brings in
 * the purchase invoice tables, then adds the header and line tables with their indexes and
 * references, and last the list procedure that reads them. One procedure serves two callers: it
 * lists either the lines of one difference invoice or the lines that correct one purchase invoice,
 * depending on which parameter is filled.
 */
#include "documents/invoices/db/FiyatFarkDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/invoices/db/FaturaDatabase.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

// Adds both tables to the shared company schema, header before lines, because the line table's
// BELGEID reference names the header table. Amounts and quantities in both tables are declared
// alike through DecimalColumn with 21 and 6, so a line amount and the header total it goes into
// have the same precision.
void DeclareTables() {
    using namespace FiyatFarkTables;
    TSchema &schema = TSchema::Company();
    schema.AddTable({Main,
                     {C{QStringLiteral("BELGEKODU"), T::Text, 50},
                      C{QStringLiteral("EFATURAKODU"), T::Text, 50},
                      C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
                      C{QStringLiteral("CARIID"), T::Integer, 0, true},
                      C{QStringLiteral("BASLANGICTARIHI"), T::DateTime},
                      C{QStringLiteral("BITISTARIHI"), T::DateTime},
                      C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
                      DecimalColumn(QStringLiteral("KDVTUTARI"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("ARATOPLAM"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
                      C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
                      C{QStringLiteral("ACIKLAMA"), T::Text, 255},
                      C{QStringLiteral("SATINALMAONAYI"), T::Boolean, 0, false, 0},
                      // The supplier price list the difference was issued from.
                      C{QStringLiteral("INSERTBELGEID"), T::Integer}},
                     {TIndexDef{{QStringLiteral("CARIID")}, false},
                      TIndexDef{{QStringLiteral("BELGEKODU")}, false}}});
    // The text passed with a reference names the kind of record that holds it: the invoice itself
    // here, and one of its lines in the references of the line table below.
    schema.AddReference({Main, QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN"), false,
                         QStringLiteral("Fiyat Fark Faturası")});
    // BELGEID ties a line to its difference invoice and FATURAID to the purchase invoice it
    // corrects. Both are indexed because the list procedure filters on one or the other.
    schema.AddTable({Detay,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("FATURAID"), T::Integer},
                      C{QStringLiteral("STOKID"), T::Integer, 0, true},
                      C{QStringLiteral("BIRIMID"), T::Integer},
                      DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("SATINALMAFIYATI"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("FATURAFIYATI"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("KDV"), 21, 6, false, 0),
                      C{QStringLiteral("KALEMNO"), T::Integer, 0, false, 0},
                      DecimalColumn(QStringLiteral("KDVTUTARI"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0),
                      C{QStringLiteral("ONCEKIBELGEKODU"), T::Text, 50},
                      C{QStringLiteral("ONCEKIBELGETARIHI"), T::DateTime},
                      C{QStringLiteral("ACIKLAMA"), T::Text, 255}},
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("FATURAID")}, false}}});
    // Only this reference passes true. A line is part of its header, while the invoice, stock and
    // unit it names are records of their own.
    schema.AddReference({Detay, QStringLiteral("BELGEID"), Main, true,
                         QStringLiteral("Fiyat Fark Faturası Kalemi")});
    // A purchase invoice that a difference corrects stays while it does.
    schema.AddReference({Detay, QStringLiteral("FATURAID"), FaturaTables::Main, false,
                         QStringLiteral("Fiyat Fark Faturası Kalemi")});
    schema.AddReference({Detay, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), false,
                         QStringLiteral("Fiyat Fark Faturası Kalemi")});
    schema.AddReference({Detay, QStringLiteral("BIRIMID"), QStringLiteral("TBL_BIRIM"), false,
                         QStringLiteral("Fiyat Fark Faturası Kalemi")});
}
} // namespace

void RegisterFiyatFarkDatabase() {
    // The function's own address is the key, so a second call, for instance from another module
    // that depends on these tables, returns without declaring anything twice.
    if (!FirstRegistration(&RegisterFiyatFarkDatabase))
        return;
    // The purchase invoice tables come first because the line table refers to FaturaTables::Main
    // and the procedure joins it.
    RegisterFaturaDatabase();
    DeclareTables();
    // The lines of a price-difference invoice ("@BELGEID") or the lines that
    // correct one purchase invoice ("@FATURAID"), with the names they show
    // and the corrected invoice's code and amount.
    TProcCatalogue::Company().Register(TProcDef{
        QStringLiteral("SP_SATINALMA_FIYAT_FARK_DETAY_LIST"),
        {P("@BELGEID", TParamType::Integer), P("@FATURAID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // @FATURAID wins when both parameters are filled: with @FATURAID 7 and @BELGEID 3 the
            // filter becomes X.FATURAID = 7 and the 3 is ignored. With neither filled, the message
            // is raised instead of listing the lines of every invoice.
            const bool byFatura = !ctx.IsNull(QStringLiteral("@FATURAID"));
            if (!byFatura && ctx.IsNull(QStringLiteral("@BELGEID")))
                ctx.Raise(QStringLiteral("Fiyat Fark Faturası Belirtilmemiş.!"));
            // The filter column goes into the text as %3, since a column name cannot be a bound
            // value; it is one of two fixed names, and the ID itself is bound to the question
            // mark. The joins are LEFT so that a line without a purchase invoice or unit is still
            // listed. BELGEID leads the sort because one purchase invoice may have lines in
            // several difference invoices.
            ctx.Select(
                QStringLiteral(
                    "SELECT X.ID, X.BELGEID, X.FATURAID, F.BELGEKODU AS FATURAKODU, "
                    "F.TOPLAMTUTAR AS FATURATUTARI, X.STOKID, S.STOKKODU, S.STOKADI, X.BIRIMID, "
                    "B.BIRIM, X.MIKTAR, X.SATINALMAFIYATI, X.FATURAFIYATI, X.KDV, X.KALEMNO, "
                    "X.KDVTUTARI, X.TOPLAMTUTAR, X.ONCEKIBELGEKODU, X.ONCEKIBELGETARIHI, "
                    "X.ACIKLAMA FROM %1 X "
                    "LEFT JOIN %2 F ON F.ID = X.FATURAID "
                    "LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
                    "LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID "
                    "WHERE X.%3 = ? ORDER BY X.BELGEID, X.KALEMNO, X.ID")
                    .arg(FiyatFarkTables::Detay, FaturaTables::Main,
                         byFatura ? QStringLiteral("FATURAID") : QStringLiteral("BELGEID")),
                {ctx.Int64(byFatura ? QStringLiteral("@FATURAID") : QStringLiteral("@BELGEID"))});
        },
        true});
}
