// The stocks closed to ordering in a warehouse's branch.
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "documents/order/db/SiparisReads.h"

// Registers a read-only check that hands the warehouse and the stock list on to
// SP_SUBE_STOK_KONTROL, run on the caller's own connection with a fixed @KONTROLTIP. Which stocks
// count as closed is decided in that procedure alone; its rows go back to the caller as they came.
void RegisterSiparisKapaliStok(TProcCatalogue &ACat) {
    using ProcParams::Required;
    ACat.Register(TProcDef{
        QStringLiteral("SP_SUBE_STOK_SIPARIS_KONTROL_REPORT"),
        {Required("@DEPOID", TParamType::Integer), Required("@STOKIDS", TParamType::String)},
        [](TProcContext &ctx) {
            // The branch's stock states keep "active for orders" apart.
            TStoredProc sp(&ctx.Conn);
            sp.SetProcedureName(QStringLiteral("SP_SUBE_STOK_KONTROL;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@STOKIDS")) = ctx.Str(QStringLiteral("@STOKIDS"));
            sp.ParamByName(QStringLiteral("@DEPOID")) = ctx.Int64(QStringLiteral("@DEPOID"));
            sp.ParamByName(QStringLiteral("@KONTROLTIP")) = QStringLiteral("2");
            sp.Open();
            ctx.AddResult(sp.Data());
        },
        true});
}
