/*
 * Declares the tables behind an account's card (identity, guarantors, sub-accounts, order
 * criteria) with their references, and registers the procedures that list and write them. The
 * declared columns drive the rest: RegisterWrites derives the parameters and values of its inserts
 * and updates from them, so a column added to a table reaches its procedures too. The order in
 * RegisterCariKartDatabase is therefore fixed: the account master first, whose special-code list
 * is extended here, then the tables, then the procedures.
 */
#include "accounts/db/CariKartDatabase.h"
#include "accounts/db/CariMainDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kMain = QStringLiteral("TBL_CARI_MAIN");
const QString kKimlik = QStringLiteral("TBL_CARI_KIMLIK");
const QString kKefil = QStringLiteral("TBL_CARI_KEFIL");
const QString kAltCari = QStringLiteral("TBL_CARI_ALTCARI");
const QString kKriter = QStringLiteral("TBL_CARI_SIPARIS_KRITER");
const QString kOzelKod = QStringLiteral("TBL_CARI_OZEL_KOD");

// AName must already be in the company schema, because the lookup is dereferenced directly.
// DeclareTables therefore has to run before anything that registers procedures.
const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

QString SlotColumn(int ANo) {
    return QStringLiteral("OZELKODID%1").arg(ANo);
}

// The identity columns that the guarantors share, in the order of the save.
// The birth date is kept as the masked edit sends it (an unfilled mask is no
// date the database could read); the date the card was given is a date.
std::vector<TColumnDef> PersonColumns() {
    // CARIID and TCKIMLIKNO, the two columns flagged true here, are also the two that
    // RegisterProcedures requires on an insert; keep both places in step.
    return {C{QStringLiteral("CARIID"), T::Integer, 0, true},
            C{QStringLiteral("KIMLIKSERI"), T::Text, 3},
            C{QStringLiteral("KIMLIKSERINO"), T::Text, 10},
            C{QStringLiteral("TCKIMLIKNO"), T::Text, 11, true},
            C{QStringLiteral("CINSIYET"), T::Text, 1},
            C{QStringLiteral("ADI"), T::Text, 20},
            C{QStringLiteral("SOYADI"), T::Text, 20},
            C{QStringLiteral("BABAADI"), T::Text, 20},
            C{QStringLiteral("ANAADI"), T::Text, 20},
            C{QStringLiteral("DOGUMYERI"), T::Text, 50},
            C{QStringLiteral("DOGUMTARIHI"), T::Text, 10}};
}

// The civil-registry, address and work columns that follow the person's in
// both tables, in the order of the save.
std::vector<TColumnDef> RegistryAndWorkColumns() {
    // Each call builds a new list, so DeclareTables can move one into each table. A change here
    // reaches both tables and their insert and update procedures.
    return {C{QStringLiteral("KAYITLIOLDUGUIL"), T::Text, 20},
            C{QStringLiteral("KAYITLIOLDUGUILCE"), T::Text, 20},
            C{QStringLiteral("MAHALLEKOY"), T::Text, 50},
            C{QStringLiteral("CILTNO"), T::Text, 5},
            C{QStringLiteral("AILESIRANO"), T::Text, 5},
            C{QStringLiteral("SIRANO"), T::Text, 5},
            C{QStringLiteral("VERILDIGIYER"), T::Text, 20},
            C{QStringLiteral("VERILISNEDENI"), T::Text, 10},
            C{QStringLiteral("KAYITNO"), T::Text, 6},
            C{QStringLiteral("VERILISTARIHI"), T::DateTime},
            C{QStringLiteral("UYRUK"), T::Text, 3},
            C{QStringLiteral("ONCEKISOYADI"), T::Text, 20},
            C{QStringLiteral("EVADRESI"), T::Text, 150},
            C{QStringLiteral("TELEFON"), T::Memo},
            C{QStringLiteral("ISADRESI"), T::Text, 150},
            C{QStringLiteral("ISYERIADI"), T::Text, 50},
            C{QStringLiteral("ISYERIDEPARTMANI"), T::Text, 50},
            C{QStringLiteral("UNVAN"), T::Text, 20},
            DecimalColumn(QStringLiteral("MAAS"), 21, 6),
            C{QStringLiteral("EMAIL"), T::Text, 50}};
}

// AColumns is taken by value, so moving out of it empties only this function's copy and not a list
// the caller still holds.
void Append(std::vector<TColumnDef> &ATo, std::vector<TColumnDef> AColumns) {
    ATo.insert(ATo.end(), std::make_move_iterator(AColumns.begin()),
               std::make_move_iterator(AColumns.end()));
}

void DeclareTables() {
    TSchema &schema = TSchema::Company();

    // The identity table puts its own three columns between the shared blocks and the rest after
    // them, so the shared lists cannot be merged into one without changing its column order.
    std::vector<TColumnDef> kimlik = PersonColumns();
    Append(kimlik,
           {C{QStringLiteral("MEDENIHALI"), T::Text, 1}, C{QStringLiteral("DINI"), T::Text, 1},
            C{QStringLiteral("KANGRUBU"), T::Text, 3}});
    Append(kimlik, RegistryAndWorkColumns());
    Append(kimlik,
           {C{QStringLiteral("EVLILIKYILDONUMU"), T::DateTime},
            C{QStringLiteral("COCUKSAYISI"), T::Integer, 0, false, 0},
            C{QStringLiteral("ARACDURUMU"), T::Boolean, 0, false, false},
            C{QStringLiteral("EGITIMDURUMU"), T::Text, 1}, C{QStringLiteral("ACIKLAMA"), T::Memo},
            C{QStringLiteral("SSKSICILNO"), T::Text, 50},
            C{QStringLiteral("EVADRESMAHALLEKOY"), T::Text, 200},
            C{QStringLiteral("EVADRESIL"), T::Text, 50},
            C{QStringLiteral("EVADRESILCE"), T::Text, 50},
            C{QStringLiteral("EVADRESDISKAPINO"), T::Text, 10},
            C{QStringLiteral("EVADRESICKAPINO"), T::Text, 10},
            C{QStringLiteral("EVADRESPOSTAKODU"), T::Text, 10},
            C{QStringLiteral("EVADRESCEPTELEFONU"), T::Text, 50}});
    schema.AddTable({kKimlik, std::move(kimlik), {TIndexDef{{QStringLiteral("CARIID")}, false}}});

    std::vector<TColumnDef> kefil = PersonColumns();
    Append(kefil, RegistryAndWorkColumns());
    Append(kefil, {C{QStringLiteral("ACIKLAMA"), T::Memo}});
    schema.AddTable({kKefil, std::move(kefil), {TIndexDef{{QStringLiteral("CARIID")}, false}}});

    // Both columns hold account IDs: CARIID the account that owns the link, ALTCARIID the account
    // placed under it. Each has an index, so links can be looked up from either side.
    schema.AddTable({kAltCari,
                     {C{QStringLiteral("CARIID"), T::Integer, 0, true},
                      C{QStringLiteral("ALTCARIID"), T::Integer, 0, true}},
                     {TIndexDef{{QStringLiteral("CARIID")}, false},
                      TIndexDef{{QStringLiteral("ALTCARIID")}, false}}});

    std::vector<TColumnDef> kriter{C{QStringLiteral("CARIID"), T::Integer, 0, true},
                                   C{QStringLiteral("GUN"), T::Integer, 0, true},
                                   C{QStringLiteral("DEPOID"), T::Integer, 0, true},
                                   C{QStringLiteral("GRUPID"), T::Integer}};
    for (int i = 1; i <= 10; ++i)
        kriter.push_back(C{SlotColumn(i), T::Integer});
    kriter.push_back(C{QStringLiteral("SIPARISGUNSAYISI"), T::Integer, 0, false, 21});
    kriter.push_back(C{QStringLiteral("SATISGUNSAYISI"), T::Integer, 0, false, 30});
    // The account list asks which accounts order on a weekday.
    schema.AddTable({kKriter,
                     std::move(kriter),
                     {TIndexDef{{QStringLiteral("CARIID")}, false},
                      TIndexDef{{QStringLiteral("GUN"), QStringLiteral("CARIID")}, false}}});

    // An account's own rows go with it; a sub-account, a warehouse, a group
    // or a code stays while a row names it.
    const struct {
        // A reference, not a copy, so it has to be bound to a string that outlives the loop, such
        // as the table constants above.
        const QString &Table;
        const char *Column;
        const char *Target;
        // The two links of the sub-account table differ. If B is a sub-account of A, deleting A
        // takes the link along, while deleting B is refused until the link is gone.
        bool Cascade;
        // Holds Turkish letters and is therefore read as UTF-8, unlike the plain ASCII Column and
        // Target.
        const char *UsedBy;
    } refs[] = {{kKimlik, "CARIID", "TBL_CARI_MAIN", true, "Cari Kimlik Bilgisi"},
                {kKefil, "CARIID", "TBL_CARI_MAIN", true, "Cari Kefil Bilgisi"},
                {kAltCari, "CARIID", "TBL_CARI_MAIN", true, "Alt Cari"},
                {kAltCari, "ALTCARIID", "TBL_CARI_MAIN", false, "Alt Cari"},
                {kKriter, "CARIID", "TBL_CARI_MAIN", true, "Cari Sipariş Kriteri"},
                {kKriter, "DEPOID", "TBL_DEPO_MAIN", false, "Cari Sipariş Kriteri"},
                {kKriter, "GRUPID", "TBL_STOK_GRUP", false, "Cari Sipariş Kriteri"}};
    for (const auto &r : refs)
        schema.AddReference({r.Table, QLatin1String(r.Column), QLatin1String(r.Target), r.Cascade,
                             QString::fromUtf8(r.UsedBy)});
    // The ten slots of an order criterion point to the stock codes, not to the account codes that
    // RegisterSlotRows reads, although the columns have the same names.
    for (int i = 1; i <= 10; ++i)
        schema.AddReference({kKriter, SlotColumn(i), QStringLiteral("TBL_OZEL_KOD_STOK"), false,
                             QStringLiteral("Cari Sipariş Kriteri")});
}

// The generic insert and update with the page's required columns; ACheck
// refuses a call before anything is written.
void RegisterWrites(TProcCatalogue &cat, const QString &ATable, const QStringList &ARequired,
                    std::function<void(const TProcContext &)> ACheck = {}) {
    const QString stem = Declared(ATable).Stem().toUpper();
    // The body captures the table name and the check by value, because it runs long after this
    // function has returned. The table itself is looked up again on each call.
    cat.Register(TProcDef{QStringLiteral("SP_%1_INSERT").arg(stem),
                          RecordParams(Declared(ATable), false, ARequired),
                          [ATable, ACheck](TProcContext &ctx) {
                              // The default ACheck is an empty std::function, and calling one
                              // throws, hence the test.
                              if (ACheck)
                                  ACheck(ctx);
                              const TTableDef &t = Declared(ATable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, true));
                          }});
    // ARequired applies to the insert only, so an update may leave those columns out. The check
    // still runs, and therefore has to cope with parameters that were not sent.
    cat.Register(TProcDef{QStringLiteral("SP_%1_UPDATE").arg(stem),
                          RecordParams(Declared(ATable), true),
                          [ATable, ACheck](TProcContext &ctx) {
                              if (ACheck)
                                  ACheck(ctx);
                              const TTableDef &t = Declared(ATable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, true));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          [ATable](TProcContext &ctx) {
                              TableWriter::DeleteRecord(ctx.Conn, Declared(ATable),
                                                        ctx.Int64(QStringLiteral("@ID")));
                          }});
}

// The weekday names of the criteria, GUN 0 (Sunday) to 6.
QString GunAdiSql() {
    // The position is the GUN value, so the order must stay Sunday first, matching the range that
    // RefuseBadDay accepts.
    static const char *const days[] = {"PAZAR",    "PAZARTESİ", "SALI",     "ÇARŞAMBA",
                                       "PERŞEMBE", "CUMA",      "CUMARTESİ"};
    // Yields CASE X.GUN WHEN 0 THEN 'PAZAR' and so on up to 6. There is no ELSE, so another value
    // gives a NULL name. The query using it must call the criteria table X.
    QString sql = QStringLiteral("CASE X.GUN");
    for (int i = 0; i < 7; ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(QString::fromUtf8(days[i]));
    return sql + QStringLiteral(" END AS GUNADI");
}

void RefuseBadDay(const TProcContext &ctx) {
    // An update that does not touch the day passes, as does an explicit NULL; only a given number
    // is tested. 0 and 6 are accepted, 7 and -1 raise the message.
    if (ctx.IsUnset(QStringLiteral("@GUN")) || ctx.IsNull(QStringLiteral("@GUN")))
        return;
    const int day = ctx.Int(QStringLiteral("@GUN"));
    if (day < 0 || day > 6)
        ctx.Raise(QStringLiteral("Gün 0 (Pazar) ile 6 (Cumartesi) Arasında Olmalıdır.!"));
}

// The special-code row of an account as the account's code list offers it:
// one row per filled slot, each carrying the row's ID, the slot's number, its
// code ID and its code, in slot order.
void RegisterSlotRows(TProcCatalogue &cat) {
    // The card reads the one row with its ten pairs; "@KODLAR" asks for the
    // list's shape instead. The card's procedure is kept as it is otherwise.
    const std::shared_ptr<const TProcDef> card =
        cat.FindShared(QStringLiteral("SP_CARI_OZEL_KOD_LIST"));
    // The procedure comes from RegisterCariMainDatabase; if it is not in the catalogue there is
    // nothing to extend.
    if (!card)
        return;
    // Works on a copy of the card's parameters. The default of false keeps callers that don't know
    // @KODLAR on the card's own result.
    std::vector<TProcParamDef> params = card->Params;
    params.push_back(P("@KODLAR", TParamType::Boolean, false));
    QStringList parts;
    // One SELECT per slot turns ten columns into rows: for slot 3 it returns 3 as OZELKODNO and
    // joins the code on OZELKODID3. The inner join is what drops empty slots, as a NULL code ID
    // matches nothing. Each SELECT brings one placeholder for the account.
    for (int i = 1; i <= 10; ++i)
        parts << QStringLiteral(
                     "SELECT X.ID, X.CARIID, %1 AS OZELKODNO, X.OZELKODID%1 AS OZELKODID, "
                     "O.OZELKOD, X.CREATEDATE, X.CREATEUSERID, X.CHANGEDATE, X.CHANGEUSERID "
                     "FROM TBL_CARI_OZEL_KOD X JOIN TBL_OZEL_KOD_CARI O ON O.ID = X.OZELKODID%1 "
                     "WHERE X.CARIID = ?")
                     .arg(i);
    const QString slotRows = parts.join(QStringLiteral(" UNION ALL "));
    // Registered under the card's own name. The captured shared pointer keeps the earlier
    // definition alive, so its body can still be called from the new one. A second run would wrap
    // this wrapper and add @KODLAR twice, which the guard in RegisterCariKartDatabase prevents.
    cat.Register(TProcDef{QStringLiteral("SP_CARI_OZEL_KOD_LIST"), params,
                          [card, slotRows](TProcContext &ctx) {
                              if (!ctx.Param(QStringLiteral("@KODLAR")).toBool()) {
                                  card->Body(ctx);
                                  return;
                              }
                              const qint64 cari = ctx.IsNull(QStringLiteral("@CARIID"))
                                                      ? 0
                                                      : ctx.Int64(QStringLiteral("@CARIID"));
                              // The outer SELECT lets the ORDER BY apply to the whole union. The
                              // parentheses in the last argument matter: they make ten copies of
                              // the account ID, one per placeholder, where braces would make a
                              // list of two values.
                              ctx.Select(QStringLiteral("SELECT * FROM (") + slotRows +
                                             QStringLiteral(") K ORDER BY K.OZELKODNO"),
                                         std::vector<QVariant>(10, cari));
                          },
                          true});
}

void RegisterProcedures(TProcCatalogue &cat) {
    const QStringList person{QStringLiteral("CARIID"), QStringLiteral("TCKIMLIKNO")};
    RegisterCariRowList(cat, kKimlik, QStringLiteral("SELECT X.* FROM TBL_CARI_KIMLIK X"));
    RegisterWrites(cat, kKimlik, person);
    RegisterCariRowList(cat, kKefil, QStringLiteral("SELECT X.* FROM TBL_CARI_KEFIL X"));
    RegisterWrites(cat, kKefil, person);

    // TBL_CARI_MAIN is joined twice, as C for the owning account and as A for the sub-account,
    // with the second pair of columns renamed so that the names don't collide.
    RegisterCariRowList(cat, kAltCari,
                        QStringLiteral("SELECT X.ID, X.CARIID, C.CARIKODU, C.CARIADI, X.ALTCARIID, "
                                       "A.CARIKODU AS ALTCARIKODU, A.CARIADI AS ALTCARIADI, "
                                       "X.CREATEDATE, X.CREATEUSERID, X.CHANGEDATE, X.CHANGEUSERID "
                                       "FROM TBL_CARI_ALTCARI X "
                                       "LEFT JOIN TBL_CARI_MAIN C ON C.ID = X.CARIID "
                                       "LEFT JOIN TBL_CARI_MAIN A ON A.ID = X.ALTCARIID"));
    RegisterWrites(cat, kAltCari, {QStringLiteral("CARIID"), QStringLiteral("ALTCARIID")});

    QStringList columns{QStringLiteral("X.*"), GunAdiSql(), QStringLiteral("D.DEPOADI"),
                        QStringLiteral("G.GRUPADI")};
    QString joins = QStringLiteral(" LEFT JOIN TBL_DEPO_MAIN D ON D.ID = X.DEPOID"
                                   " LEFT JOIN TBL_STOK_GRUP G ON G.ID = X.GRUPID");
    // Column and join of a slot are built together because they share an alias: slot 3 selects
    // O3.OZELKOD AS OZELKOD3 and joins O3 on X.OZELKODID3. These are left joins, since an inner
    // one would hide a criterion with any slot empty.
    for (int i = 1; i <= 10; ++i) {
        columns << QStringLiteral("O%1.OZELKOD AS OZELKOD%1").arg(i);
        joins +=
            QStringLiteral(" LEFT JOIN TBL_OZEL_KOD_STOK O%1 ON O%1.ID = X.OZELKODID%1").arg(i);
    }
    RegisterCariRowList(cat, kKriter,
                        QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM TBL_CARI_SIPARIS_KRITER X") + joins);
    // The only table here whose writes carry a check: without it, a day outside the week would be
    // stored and then listed without a name.
    RegisterWrites(cat, kKriter,
                   {QStringLiteral("CARIID"), QStringLiteral("GUN"), QStringLiteral("DEPOID")},
                   RefuseBadDay);

    RegisterSlotRows(cat);
}
} // namespace

void RegisterCariKartDatabase() {
    // Later calls stop here, so tables, references and procedures are added once even if several
    // modules ask for them.
    if (!FirstRegistration(&RegisterCariKartDatabase))
        return;
    // The account's special-code list extends the master's procedure.
    RegisterCariMainDatabase();
    // Must precede RegisterProcedures, which reads the declared tables through Declared while it
    // builds the parameter lists.
    DeclareTables();
    RegisterProcedures(TProcCatalogue::Company());
}
