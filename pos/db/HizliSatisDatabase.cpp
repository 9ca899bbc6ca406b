/*
 * Registers the reads behind the touch sale: the sections of the shortcut keys and a filtered
 * invoice list, together with the screen's special rights. Registration only stores the procedure
 * bodies in the company catalogue; a body runs later with a context that carries its parameters,
 * and hands its rows back through Select. The invoice list builds its SQL from the filters that
 * were given, keeping the placeholders and the bound values in the same order.
 */
#include "pos/db/HizliSatisDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/db/DocumentSetProcedures.h"
#include "documents/invoices/db/FaturaListProcedures.h"
#include "pos/db/KisayolDatabase.h"
#include "pos/db/PosDatabase.h"

#include <QStringList>

namespace {
using ProcParams::P;

// The sections of the shortcut keys, in the order they were made.
void ReyonListBody(TProcContext &ctx) {
    // A table name cannot be a bound value, so the constant is put into the text with arg().
    ctx.Select(
        QStringLiteral("SELECT ID, REYONADI FROM %1 ORDER BY ID").arg(PosTables::KisayolReyon));
}

// Null, empty and all-blank texts count as not given. The trim serves this test alone; the search
// binds the text as it came.
bool Given(const TProcContext &ACtx, const QString &AName) {
    return !ACtx.IsNull(AName) && !ACtx.Str(AName).trimmed().isEmpty();
}

// The touch invoice list: the invoices of a movement type, of one user when
// one is given, searched from the beginning of the code, the account's code
// or its name; the newest first.
void DokunmatikBrowseBody(TProcContext &ctx) {
    QStringList where;
    std::vector<QVariant> binds;
    // Zero and negative numbers count as no filter, like null. Column names come from this fixed
    // list and only the values are bound, so a new column here needs a parameter of the same name
    // with "@" before it.
    for (const char *column : {"HAREKETTIPID", "CREATEUSERID"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (!ctx.IsNull(param) && ctx.Int64(param) > 0) {
            where << QStringLiteral("F.%1 = ?").arg(QLatin1String(column));
            binds.push_back(ctx.Int64(param));
        }
    }
    // The "%" is added at the end only, so "A1" finds "A15" but not "BA1". binds goes along with
    // the call because the order of its values has to follow the order of the conditions in where.
    if (Given(ctx, QStringLiteral("@BELGEKODU")))
        where << TextMatchSql(ctx.Conn, QStringLiteral("TBL_FATURA_MAIN"), QStringLiteral("F"),
                              QStringLiteral("BELGEKODU"),
                              ctx.Str(QStringLiteral("@BELGEKODU")) + QLatin1Char('%'), binds);
    for (const char *column : {"CARIKODU", "CARIADI"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (Given(ctx, param))
            where << TextMatchSql(ctx.Conn, QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("C"),
                                  QLatin1String(column), ctx.Str(param) + QLatin1Char('%'), binds);
    }
    // Both joins are LEFT, so an invoice whose account or warehouse is not found still comes out,
    // with those columns null.
    QString sql = QStringLiteral(
        "SELECT F.ID, F.BELGEKODU, F.BELGETARIHI, C.CARIKODU, C.CARIADI, F.TOPLAMTUTAR, "
        "D.DEPOADI, F.HAREKETTIPID, F.CREATEDATE, F.CREATEUSERID, F.CHANGEDATE, F.CHANGEUSERID "
        "FROM TBL_FATURA_MAIN F LEFT JOIN TBL_CARI_MAIN C ON C.ID = F.CARIID "
        "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = F.DEPOID");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Several invoices can share a date; the ID then puts the later one first and keeps the order
    // fixed, which matters once LIMIT cuts the list.
    sql += QStringLiteral(" ORDER BY F.BELGETARIHI DESC, F.ID DESC");
    if (!ctx.IsNull(QStringLiteral("@RECORDCOUNT")) &&
        ctx.Int(QStringLiteral("@RECORDCOUNT")) > 0) {
        // LIMIT stands last in the SQL, so its value has to be the last one bound. With a type of
        // 3 and a count of 50 and nothing else given, binds holds 3, 50.
        sql += QStringLiteral(" LIMIT ?");
        binds.push_back(ctx.Int(QStringLiteral("@RECORDCOUNT")));
    }
    ctx.Select(sql, binds);
}

// The touch sale screen's special rights that no other form seeds.
void AddScreenRights(TConnection &AConn) {
    AddDocumentSpecialRights(
        AConn, {{QStringLiteral("HIZLISATISRAPORYETKI"),
                 QStringLiteral("Hızlı Satış Ekranında Raporları Görme Yetkisi")},
                {QStringLiteral("HIZLISATISXRAPORUYETKI"),
                 QStringLiteral("Hızlı Satış Ekranında X Raporu Kullanıcı Seçimi Yetkisi")},
                {QStringLiteral("HIZLISATISFIYATGIRISYETKI"),
                 QStringLiteral("Hızlı Satış Ekranında Fiyat Girişi Yetkisi")},
                {QStringLiteral("HIZLISATISISKONTOYETKI"),
                 QStringLiteral("Hızlı Satış Ekranında İskonto Girişi Yetkisi")},
                {QStringLiteral("HIZLISATISKISAYOLFIYAT"),
                 QStringLiteral("Hızlı Satış Ekranında Kısayoldan Fiyat Değişikliği Yetkisi")},
                {QStringLiteral("HIZLISATISIADEYETKI"),
                 QStringLiteral("Hızlı Satış Ekranında İade Kesme Yetkisi")},
                {QStringLiteral("HIZLISATISBELGESILYETKI"),
                 QStringLiteral("Hızlı Satış Ekranında Kayıtlı Belge Silme Yetkisi")},
                {QStringLiteral("HIZLISATISDUZENLEMEYETKI"),
                 QStringLiteral("Hızlı Satış Ekranında Kayıtlı Belge Düzenleme Yetkisi")},
                {QStringLiteral("BEKLETILENISILYETKI"),
                 QStringLiteral("Bekletilen Satışları İptal Etme Yetkisi")}});
}
} // namespace

void RegisterHizliSatisDatabase() {
    if (!FirstRegistration(&RegisterHizliSatisDatabase))
        return;
    // What this folder part builds on is registered first. RegisterPosDatabase also calls
    // RegisterKisayolDatabase itself; its FirstRegistration check makes the second call return at
    // once.
    RegisterKisayolDatabase();
    RegisterFaturaListProcedures();
    // One function serves as the seed and as upgrade 9, so both work from the same list of rights.
    TSchema::Company().AddSeed(AddScreenRights);
    TSchema::Company().AddUpgrade(
        {9, QStringLiteral("Hızlı satış ekranı özel yetkileri"), AddScreenRights});
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_SHORTCUT_REYON_LIST"), {}, ReyonListBody, true});
    cat.Register(
        TProcDef{QStringLiteral("SP_FATURA_MAIN_DOKUNMATIK_BROWSE"),
                 {P("@HAREKETTIPID", TParamType::Integer), P("@CREATEUSERID", TParamType::Integer),
                  P("@RECORDCOUNT", TParamType::Integer), P("@BELGEKODU", TParamType::String),
                  P("@CARIKODU", TParamType::String), P("@CARIADI", TParamType::String)},
                 DokunmatikBrowseBody,
                 true});
}
