#include "accounts/db/CariTopluDatabase.h"
#include "accounts/db/CariMainDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using ProcParams::P;
using ProcParams::Required;

const QString kMain = QStringLiteral("TBL_CARI_MAIN");
const QString kOzelKodRow = QStringLiteral("TBL_CARI_OZEL_KOD");
const QString kLink = QStringLiteral("TBL_CARI_STOK");

// Column names reach the SQL text only from this table, never from a parameter.
const char *const kSlot[] = {"OZELKODID1", "OZELKODID2", "OZELKODID3", "OZELKODID4", "OZELKODID5",
                             "OZELKODID6", "OZELKODID7", "OZELKODID8", "OZELKODID9", "OZELKODID10"};

// The account types whose accounts sell to us: the seller ("S") and the
// buyer-seller ("T"). Buyers and staff are no suppliers.
const char *const kSaticiTipleri[] = {"S", "T"};

const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

bool Exists(TConnection &AConn, const QString &ASql, const std::vector<QVariant> &ABinds) {
    return !QueryToDataSet(AConn, ASql, ABinds).IsEmpty();
}

void RequireCari(const TProcContext &ctx, qint64 ACariID) {
    if (!Exists(ctx.Conn, QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE ID = ?"), {ACariID}))
        ctx.Raise(QStringLiteral("Cari Bulunamadı: %1").arg(ACariID));
}

// The bulk forms fill their lists before the drop; a target deleted meanwhile
// would leave the account naming nothing, so it is refused.
void GrupUpdateBody(TProcContext &ctx) {
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    const qint64 grupId = ctx.Int64(QStringLiteral("@GRUPID"));
    if (!Exists(ctx.Conn, QStringLiteral("SELECT ID FROM TBL_CARI_GRUP WHERE ID = ?"), {grupId}))
        ctx.Raise(QStringLiteral("Cari Grubu Bulunamadı: %1").arg(grupId));
    // Through the writer, so that the row version counts up and a card that
    // has the account open refuses to save over the new group.
    if (TableWriter::Update(ctx.Conn, Declared(kMain), cariId,
                            {{QStringLiteral("GRUPID"), grupId}}) == 0)
        ctx.Raise(QStringLiteral("Cari Bulunamadı: %1").arg(cariId));
}

// One slot of the account's special-code row, which is made when the account
// has none yet (by one workstation only, also when several ask at once). An
// unset code empties the slot.
void OzelKodSingleBody(TProcContext &ctx) {
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    const int no = ctx.Int(QStringLiteral("@OZELKODNO"));
    if (no < 1 || no > 10)
        ctx.Raise(QStringLiteral("Özel Kod No 1-10 Arasında Olabilir.!"));
    RequireCari(ctx, cariId);
    QVariant value;
    if (!ctx.IsNull(QStringLiteral("@OZELKODID"))) {
        const qint64 id = ctx.Int64(QStringLiteral("@OZELKODID"));
        // A code of another slot (the form's list may still hold the codes of
        // the slot listed before) would file the account under a value that
        // slot never had.
        if (!Exists(
                ctx.Conn,
                QStringLiteral("SELECT ID FROM TBL_OZEL_KOD_CARI WHERE ID = ? AND OZELKODNO = ?"),
                {id, no}))
            ctx.Raise(QStringLiteral("Cari Özel Kod %1 Bulunamadı: %2").arg(no).arg(id));
        value = id;
    }
    const qint64 row = CariOzelKodRowOf(ctx.Conn, cariId);
    TableWriter::Update(ctx.Conn, Declared(kOzelKodRow), row,
                        {{QLatin1String(kSlot[no - 1]), value}});
}

void SaticiListBody(TProcContext &ctx) {
    QStringList marks;
    std::vector<QVariant> binds{true};
    for (const char *tip : kSaticiTipleri) {
        marks << QStringLiteral("?");
        binds.emplace_back(QLatin1String(tip));
    }
    ctx.Select(QStringLiteral("SELECT C.ID, C.CARIKODU, C.CARIADI, C.TIPID, T.TIP, "
                              "T.ACIKLAMA AS TIPADI FROM TBL_CARI_MAIN C "
                              "JOIN TBL_CARI_TIP T ON T.ID = C.TIPID "
                              "WHERE C.AKTIF = ? AND UPPER(T.TIP) IN (") +
                   marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY C.CARIADI, C.ID"),
               binds);
}

// The stock is linked to the supplier unless it is already; an unset
// supplier takes every supplier link of the stock away. The stock's row is
// locked first, so that two workstations linking the same stock at once
// leave one link, not two.
void CariStokInsertUpdateBody(TProcContext &ctx) {
    TConnection &conn = ctx.Conn;
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    if (!Exists(conn,
                QStringLiteral("SELECT ID FROM TBL_STOK_MAIN WHERE ID = ?") + conn.ForUpdate(),
                {stokId}))
        ctx.Raise(QStringLiteral("Stok Bulunamadı: %1").arg(stokId));
    if (ctx.IsNull(QStringLiteral("@CARIID"))) {
        conn.Exec(QStringLiteral("DELETE FROM TBL_CARI_STOK WHERE STOKID = ?"), {stokId}).finish();
        return;
    }
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    RequireCari(ctx, cariId);
    TDataSet found = QueryToDataSet(
        conn,
        QStringLiteral("SELECT ID FROM TBL_CARI_STOK WHERE STOKID = ? AND CARIID = ? ORDER BY ID"),
        {stokId, cariId});
    if (!found.IsEmpty()) {
        ctx.SetReturn(found.Value(0, QStringLiteral("ID")).AsLargeInt());
        return;
    }
    ctx.SetReturn(TableWriter::Insert(
        conn, Declared(kLink),
        {{QStringLiteral("STOKID"), stokId}, {QStringLiteral("CARIID"), cariId}}));
}
} // namespace

void RegisterCariTopluDatabase() {
    if (!FirstRegistration(&RegisterCariTopluDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_MAIN_GRUP_UPDATE"),
        {Required("@CARIID", TParamType::Integer), Required("@GRUPID", TParamType::Integer)},
        GrupUpdateBody});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_OZEL_KOD_SINGLE_UPDATE"),
                          {Required("@CARIID", TParamType::Integer),
                           Required("@OZELKODNO", TParamType::Integer),
                           P("@OZELKODID", TParamType::Integer)},
                          OzelKodSingleBody});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_MAIN_SATICI_LIST"), {}, SaticiListBody, true});
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_STOK_INSERT_UPDATE"),
                 {Required("@STOKID", TParamType::Integer), P("@CARIID", TParamType::Integer)},
                 CariStokInsertUpdateBody});
}
