#pragma once
#include <QString>
#include <vector>

class TConnection;
class TProcCatalogue;
class TSchema;

// The outside accounting packages whose databases receive Talvo's accounting
// vouchers and accounts; the number is the one the administrator types.
enum class TAccountingPackage : int { Eta = 1, Mikro = 2 };

// The package's own tables, as far as the procedures write them: the voucher
// headers and lines (ETA) or voucher lines (Mikro) and the accounts, and the
// table that records which of our procedures the database has been given.
const TSchema &AccountingSchema(TAccountingPackage kind);

// The procedures Talvo calls on a connection to the package's database
// (`conn.SetCatalogue(&AccountingCatalogue(kind))`): SP_MUHFIS_INSERT,
// SP_MUHHAR_INSERT (ETA only), SP_MUHHESAP_INSERT and SP_MUHFIS_DELETE.
TProcCatalogue &AccountingCatalogue(TAccountingPackage kind);

// One batch of a package's installation script.
struct TAccountingBatch {
    QString Procedure;
    bool Alter = false; // replaces an installed procedure instead of creating it
};

// The package's script in its order: ETA creates its four procedures and then
// alters SP_MUHHAR_INSERT once more; Mikro creates its three.
std::vector<TAccountingBatch> AccountingScript(TAccountingPackage kind);

// Runs one batch on the accounting database. Creating a procedure the database
// already has, or altering one it does not have, fails as the server would;
// throws EDatabaseError.
void RunAccountingBatch(TConnection &conn, TAccountingPackage kind, const TAccountingBatch &batch);

// The procedures recorded as installed in the database, in name order.
QStringList InstalledAccountingProcedures(TConnection &conn);
