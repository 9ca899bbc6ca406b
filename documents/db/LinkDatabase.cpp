/*
 * Declares the tables that tie documents to requests and e-invoices, and registers two procedures
 * that write such ties. Neither procedure inserts or deletes a row: each one updates rows that are
 * already stored. A document is named by two values together, its ID and its movement type, so
 * both are written, and both are compared when a tie is dropped. The tables are declared before
 * the procedures that update them are registered.
 */
#include "documents/db/LinkDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/requests/db/TalepDatabase.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

// The amounts, quantities and rates of the e-invoice tables all take their shape from here, so a
// change to these arguments reaches every one of them.
TColumnDef Amount(const char *AName) {
    return DecimalColumn(QLatin1String(AName), 21, 6, false, 0);
}

void Refer(const QString &ATable, const char *AColumn, const QString &ATarget, bool ACascade,
           const char *AUsedBy) {
    TSchema::Company().AddReference(
        {ATable, QLatin1String(AColumn), ATarget, ACascade, QString::fromUtf8(AUsedBy)});
}

// BELGEID has two meanings in these tables. In the received and sent headers it is the document of
// this database, read together with HAREKETTIPID; in the received lines it is the e-invoice header
// that the line belongs to.
void DeclareEFatura() {
    TSchema &schema = TSchema::Company();
    using namespace LinkTables;
    // The two indexes follow the two WHERE clauses of SP_EFATURA_RECEIVE_BAGLA: code and tax
    // number find the e-invoice to book, document and movement type find the one to release.
    schema.AddTable(
        {EFaturaReceive,
         {C{QStringLiteral("EFATURAID"), T::Text, 50}, C{QStringLiteral("UUID"), T::Text, 50},
          C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime},
          C{QStringLiteral("FATURATIPI"), T::Text, 30}, C{QStringLiteral("VERGINO"), T::Text, 20},
          C{QStringLiteral("VERGIDAIRESI"), T::Text, 100},
          C{QStringLiteral("CARIADI"), T::Text, 255}, Amount("ARATOPLAM"), Amount("ISKONTOTUTAR"),
          Amount("KDVTUTARI"), Amount("YUVARLAMATUTARI"), Amount("TOPLAMTUTAR"),
          C{QStringLiteral("STATUSDESCRIPTION"), T::Text, 255},
          // The document that booked it.
          C{QStringLiteral("BELGEID"), T::Integer}, C{QStringLiteral("HAREKETTIPID"), T::Integer}},
         {TIndexDef{{QStringLiteral("BELGEKODU"), QStringLiteral("VERGINO")}, false},
          TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("HAREKETTIPID")}, false}}});
    schema.AddTable({EFaturaReceiveDetay,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("EFATURASTOKKODU"), T::Text, 50},
                      C{QStringLiteral("EFATURASTOKADI"), T::Text, 255},
                      C{QStringLiteral("EFATURABIRIMKODU"), T::Text, 10}, Amount("MIKTAR"),
                      Amount("FIYATI"), Amount("ISKONTOORANI"), Amount("ISKONTOTUTARI"),
                      Amount("KDVORANI"), Amount("KDVTUTARI"), Amount("TUTAR")},
                     {TIndexDef{{QStringLiteral("BELGEID")}, false}}});
    Refer(EFaturaReceiveDetay, "BELGEID", EFaturaReceive, true, "EFatura Kalemi");
    schema.AddTable(
        {EFaturaSend,
         {C{QStringLiteral("BELGEID"), T::Integer}, C{QStringLiteral("HAREKETTIPID"), T::Integer},
          C{QStringLiteral("BELGEKODU"), T::Text, 50}, C{QStringLiteral("EFATURAID"), T::Text, 50},
          C{QStringLiteral("ENVUUID"), T::Text, 50}, C{QStringLiteral("VERGINO"), T::Text, 20},
          C{QStringLiteral("CARIADI"), T::Text, 255}, Amount("TOPLAMTUTAR"),
          C{QStringLiteral("STATUSCODE"), T::Text, 20},
          C{QStringLiteral("STATUSDESCRIPTION"), T::Text, 255}},
         {TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("HAREKETTIPID")}, false}}});
}

// Works on its own copy, so the caller's text stays as it was. Only the space character goes: "123
// 456 7890" becomes "1234567890".
QString WithoutBlanks(QString AText) {
    AText.remove(QLatin1Char(' '));
    return AText;
}
} // namespace

void RegisterLinkDatabase() {
    if (!FirstRegistration(&RegisterLinkDatabase))
        return;
    using namespace LinkTables;
    DeclareTalepTables();
    DeclareEFatura();

    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{
        QStringLiteral("SP_TALEP_IADE_UPDATE"),
        {Required("@TALEPID", TParamType::Integer), P("@BELGETIP", TParamType::String),
         Required("@IADETIP", TParamType::String), Required("@IADEBELGEID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // Anything but exactly "I", a missing value included, selects the invoice requests. A
            // table name cannot be bound as a value, so it is put into the statement's text, from
            // one of two constants.
            const QString table = ctx.Str(QStringLiteral("@BELGETIP")) == QLatin1String("I")
                                      ? IrsaliyeTalep
                                      : FaturaTalep;
            const qint64 id = ctx.Int64(QStringLiteral("@TALEPID"));
            const int n = ctx.Conn.Write(
                QStringLiteral("UPDATE %1 SET IADETIP = ?, IADEBELGEID = ? WHERE ID = ?")
                    .arg(table),
                {ctx.Str(QStringLiteral("@IADETIP")), ctx.Int64(QStringLiteral("@IADEBELGEID")),
                 id});
            // An UPDATE that matches no row is no error to the database, so the count is what
            // tells a missing request from a settled one.
            if (n == 0)
                TableWriter::RefuseMissingRecord(id);
        }});
    cat.Register(TProcDef{
        QStringLiteral("SP_EFATURA_RECEIVE_BAGLA"),
        {Required("@BELGEID", TParamType::Integer), Required("@HAREKETTIPID", TParamType::Integer),
         P("@EFATURAKODU", TParamType::String), P("@VERGINO", TParamType::String)},
        [](TProcContext &ctx) {
            const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
            const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
            // Releasing comes before booking, so a document saved first with code A1 and then with
            // A2 ends up holding A2 alone.
            ctx.Conn.Write(QStringLiteral("UPDATE TBL_EFATURA_RECEIVE_MAIN SET BELGEID = NULL, "
                                          "HAREKETTIPID = NULL WHERE BELGEID = ? AND "
                                          "HAREKETTIPID = ?"),
                           {belge, tip});
            const QString kod = ctx.Str(QStringLiteral("@EFATURAKODU"));
            // An empty code means the document books no e-invoice; the release above has then done
            // all the work.
            if (kod.isEmpty())
                return;
            // Only the parameter loses its blanks; the stored VERGINO is compared as it stands. If
            // no row matches, the document stays without an e-invoice and the save is not refused
            // here.
            ctx.Conn.Write(QStringLiteral("UPDATE TBL_EFATURA_RECEIVE_MAIN SET BELGEID = ?, "
                                          "HAREKETTIPID = ? WHERE BELGEKODU = ? AND VERGINO = ?"),
                           {belge, tip, kod, WithoutBlanks(ctx.Str(QStringLiteral("@VERGINO")))});
        }});
}
