/*
 * Registers the e-invoice status table and two browse procedures over it. One lists the active
 * registrations of a given tax number; the other reads the VERGINO of an account and answers
 * whether that number has at least one active registration. Both strip whitespace from the number
 * and run the same query, so they agree on what counts as registered.
 */
#include "accounts/db/CariEFaturaDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kTable = QStringLiteral("TBL_CARI_EFATURA_STATUS");

// A tax number as the registry keeps it: printed numbers carry blanks.
QString TaxNumber(const QString &AText) {
    QString out;
    for (const QChar c : AText)
        if (!c.isSpace())
            out += c;
    return out;
}

// The stored IDENTIFIER is compared as it stands, so it has to be kept without blanks: "12 345" is
// looked up as "12345".
const QString kActive =
    QStringLiteral("SELECT * FROM TBL_CARI_EFATURA_STATUS WHERE IDENTIFIER = ? AND AKTIF = ? "
                   "ORDER BY ID");

void StatusBrowseBody(TProcContext &ctx) {
    ctx.Select(kActive, {TaxNumber(ctx.Str(QStringLiteral("@IDENTIFIER"))), true});
}

// An account without a tax number takes no e-invoices.
void MainBrowseBody(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    TDataSet account = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT VERGINO FROM TBL_CARI_MAIN WHERE ID = ?"), {id});
    const QString number = account.IsEmpty()
                               ? QString()
                               : TaxNumber(account.Value(0, QStringLiteral("VERGINO")).AsString());
    // The check for an empty number comes first, so a missing account or a blank VERGINO never
    // reaches the registry query.
    const bool registered =
        !number.isEmpty() && !QueryToDataSet(ctx.Conn, kActive, {number, true}).IsEmpty();
    // An unknown @ID gives the three columns and no row, while a known account without a number
    // gives a row with ISEFATURA false.
    TDataSet row({QStringLiteral("ID"), QStringLiteral("VERGINO"), QStringLiteral("ISEFATURA")});
    if (!account.IsEmpty())
        row.AddRow({id, number, registered});
    ctx.AddResult(std::move(row));
}
} // namespace

void RegisterCariEFaturaDatabase() {
    if (!FirstRegistration(&RegisterCariEFaturaDatabase))
        return;
    TSchema::Company().AddTable(
        {kTable,
         {C{QStringLiteral("IDENTIFIER"), T::Text, 20, true},
          C{QStringLiteral("ALIAS"), T::Text, 255}, C{QStringLiteral("TITLE"), T::Text, 255},
          C{QStringLiteral("TYPE"), T::Text, 50},
          C{QStringLiteral("ISTICARI"), T::Boolean, 0, false, false},
          C{QStringLiteral("AKTIF"), T::Boolean, 0, false, true}},
         {TIndexDef{{QStringLiteral("IDENTIFIER")}, false}}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_CARI_EFATURA_STATUS_BROWSE"),
                          {P("@IDENTIFIER", TParamType::String, QString())},
                          StatusBrowseBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_MAIN_EFATURA_BROWSE"),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          MainBrowseBody,
                          true});
}
