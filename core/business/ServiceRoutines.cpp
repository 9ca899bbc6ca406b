/*
 * Wraps stored procedures and read hooks for price-difference invoices, stock checks, warehouse
 * balances and ledger slips. Most overloads without a connection fetch the company connection
 * through Company and forward to the overload that takes one; GetLedgerSlipID uses the shared spDo
 * instead. Invoice creation and deletion share RunPriceDiffProcedure, which asks, runs in a
 * transaction and reports. Balances and branch states come through ReadHooks, and a missing hook
 * there raises an error, except for the central warehouse, which falls back to 0.
 */
#include "core/business/ServiceRoutines.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

namespace {
// Raises a database error when the data module does not exist yet, instead of dereferencing a null
// pointer.
TConnection &Company() {
    if (!dmdPrj)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    return *dmdPrj->connDB;
}

// The question comes before the transaction starts, so no transaction is held open while the user
// decides. False means only that the user said No; a database failure leaves as an exception.
bool RunPriceDiffProcedure(TConnection &conn, const QString &AQuestion, const QString &AProcedure,
                           const QString &AInsertBelgeID) {
    if (!Prompt().Question(QStringLiteral("Uyarı"), AQuestion))
        return false;
    try {
        TTransactionScope transaction(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(AProcedure);
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@INSERTBELGEID")) = AInsertBelgeID;
        sp.ExecProc();
        // Last step of the try block: an error from any earlier call skips the commit.
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        conn.RollbackTrans();
        throw EDatabaseError(e.Message, e.ErrorNumber);
    }
    // Shown only once the commit has succeeded.
    ShowMessageForm(QStringLiteral("İşlem Tamamlandı"), mtWarning);
    return true;
}

// Gives the word CheckBranchStockStatus puts into its warning. Any code other than "1", "2" or "3"
// gives an empty string, so the warning then names no state.
QString KontrolTipName(const QString &AKontrolTip) {
    if (AKontrolTip == QLatin1String("1"))
        return QStringLiteral("Aktiflik");
    if (AKontrolTip == QLatin1String("2"))
        return QStringLiteral("Sipariş Aktiflik");
    if (AKontrolTip == QLatin1String("3"))
        return QStringLiteral("Fiyat Aktiflik");
    return QString();
}

// A warehouse of 0 means "no warehouse"; so does a value that is empty or null.
bool IsNoDepot(const QVariant &ADepoID) {
    if (ADepoID.isNull() || !ADepoID.isValid())
        return true;
    const QString text = ADepoID.toString().trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    // Comparing as a number makes "0", " 0 " and "0.00" all mean no warehouse. Text that is not a
    // number, such as "abc", leaves ok false and counts as a warehouse.
    const double value = text.toDouble(&ok);
    return ok && value == 0;
}

// The stock folder keeps the movements the balance is summed from.
TDecimal DepotBalance(TConnection &conn, const QVariant &AStokID, const QVariant &ADepoID,
                      bool ASetDepot) {
    const auto &balance = ReadHooks().DepotBalance;
    if (!balance)
        throw EDatabaseError(QStringLiteral("Depo bakiyesi bu programda okunamıyor."));
    // An empty optional means no warehouse was given, which differs from passing the value 0.
    // ASetDepot makes that choice, so ADepoID is ignored when it is false.
    return balance(conn, AStokID, ASetDepot ? std::optional<QVariant>(ADepoID) : std::nullopt);
}

// Works on the caller's procedure object, replacing its name and parameters, and closes it after
// reading. The ID is copied from the first row before Close; no row gives an empty string.
QString LedgerSlipID(TStoredProc &sp, const QString &ABelgeID, const QString &AHareketTipID) {
    if (ABelgeID.isEmpty() || AHareketTipID.isEmpty())
        return QString();
    sp.SetProcedureName(QStringLiteral("SP_MUHASEBE_FIS_MAIN_ID;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BELGEID")) = ABelgeID;
    sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = AHareketTipID;
    sp.Open();
    const QString id = sp.IsEmpty() ? QString() : sp.FieldByName(QStringLiteral("ID")).AsString();
    sp.Close();
    return id;
}
} // namespace

bool CreatePriceDiffInvoices(const QString &AInsertBelgeID) {
    return CreatePriceDiffInvoices(Company(), AInsertBelgeID);
}

bool CreatePriceDiffInvoices(TConnection &conn, const QString &AInsertBelgeID) {
    return RunPriceDiffProcedure(
        conn,
        QStringLiteral("İnsert Evrağındaki Kalemlerde, Satıcı Adı Seçilmiş Ürünlere\r\n"
                       "Fiyat Fark Faturasını Kesmek İstiyor musunuz?"),
        QStringLiteral("SP_SATINALMA_INSERT_TO_FIYAT_FARK_FATURA;1"), AInsertBelgeID);
}

bool DeletePriceDiffInvoices(const QString &AInsertBelgeID) {
    return DeletePriceDiffInvoices(Company(), AInsertBelgeID);
}

bool DeletePriceDiffInvoices(TConnection &conn, const QString &AInsertBelgeID) {
    return RunPriceDiffProcedure(
        conn,
        QStringLiteral("Bu Evrağa Ait Kesilmiş Fiyat Fark Faturalarını Silmek İstiyor musunuz?"),
        QStringLiteral("SP_SATINALMA_INSERT_TO_FIYAT_FARK_FATURA_DELETE;1"), AInsertBelgeID);
}

bool CheckBranchStockStatus(const QString &AStokIDs, const QString &ADepoID,
                            const QString &AKontrolTip) {
    return CheckBranchStockStatus(Company(), AStokIDs, ADepoID, AKontrolTip);
}

bool CheckBranchStockStatus(TConnection &conn, const QString &AStokIDs, const QString &ADepoID,
                            const QString &AKontrolTip) {
    // The branches' stock states are the accounts folder's.
    const auto &mismatches = ReadHooks().BranchStockMismatches;
    if (!mismatches)
        throw EDatabaseError(QStringLiteral("Şube stok durumu bu programda okunamıyor."));
    // No mismatching rows means the stocks suit the warehouse, and nothing is shown.
    if (mismatches(conn, AStokIDs, ADepoID, AKontrolTip).IsEmpty())
        return true;
    ShowMessageForm(QStringLiteral("Görüntelenecek Olan Listedeki Ürünlerin ") +
                        KontrolTipName(AKontrolTip) +
                        QStringLiteral(" Durumları Seçilen Depo İle Uyumlu Değil.!"),
                    mtWarning);
    // The report is optional, unlike the mismatch hook: without it the user gets only the warning,
    // and the result is still false.
    if (const auto &report = Hooks().Stock.BranchStockControlReport)
        report(AStokIDs, ADepoID, AKontrolTip);
    return false;
}

TDecimal GetDepotBalance(const QVariant &AStokID, const QVariant &ADepoID) {
    return GetDepotBalance(Company(), AStokID, ADepoID);
}

TDecimal GetDepotBalance(TConnection &conn, const QVariant &AStokID, const QVariant &ADepoID) {
    // A warehouse of 0, null or empty text is turned into "not set" here. For example, 0 gives
    // ASetDepot false, while 12 is handed on as 12.
    return DepotBalance(conn, AStokID, ADepoID, !IsNoDepot(ADepoID));
}

TDecimal GetCentralDepotBalance(const QVariant &AStokID) {
    return GetCentralDepotBalance(Company(), AStokID);
}

int CentralDepotID(TConnection &conn) {
    const auto &central = ReadHooks().CentralDepotID;
    return central ? central(conn) : 0;
}

TDecimal GetCentralDepotBalance(TConnection &conn, const QVariant &AStokID) {
    // Passes true instead of asking IsNoDepot, so a central ID of 0 reaches the hook as warehouse
    // 0. Through GetDepotBalance the same 0 would become "not set" and ask for a different
    // balance.
    return DepotBalance(conn, AStokID, CentralDepotID(conn), true);
}

QString GetLedgerSlipID(const QString &ABelgeID, const QString &AHareketTipID) {
    // Tested here as well as in LedgerSlipID, so that empty arguments give an empty result even
    // when there is no data module, rather than an error.
    if (ABelgeID.isEmpty() || AHareketTipID.isEmpty())
        return QString();
    if (!dmdPrj)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    // Reuses the module's shared spDo, so a result the caller still has open on it is lost. The
    // overload with a connection uses its own local procedure object and leaves spDo alone.
    return LedgerSlipID(*dmdPrj->spDo, ABelgeID, AHareketTipID);
}

QString GetLedgerSlipID(TConnection &conn, const QString &ABelgeID, const QString &AHareketTipID) {
    TStoredProc sp(&conn);
    return LedgerSlipID(sp, ABelgeID, AHareketTipID);
}
