#include "accounts/db/CariMainDatabase.h"
#include "accounts/db/CariKodDatabase.h"
#include "core/db/Connection.h"
#include "core/db/CoreDatabase.h"
#include "core/db/DataSet.h"
#include "core/db/Password.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

const QString kMain = QStringLiteral("TBL_CARI_MAIN");
const QString kAdres = QStringLiteral("TBL_CARI_ADRES");
const QString kYetkili = QStringLiteral("TBL_CARI_YETKILI");
const QString kOzelKod = QStringLiteral("TBL_CARI_OZEL_KOD");

// The balance is the account ledger's to keep; no save of the card writes it.
const QStringList kNotSaved{QStringLiteral("BAKIYE")};
// The first address travels with the account's own fields; whether the
// account is a head office is the address page's alone.
const QStringList kNotFirstAddress{QStringLiteral("CARIID"), QStringLiteral("ISMERKEZ")};

const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

QString SlotColumn(int ANo) {
    return QStringLiteral("OZELKODID%1").arg(ANo);
}

void DeclareTables() {
    TSchema &schema = TSchema::Company();
    schema.AddTable({kMain,
                     {C{QStringLiteral("AKTIF"), T::Boolean, 0, false, true},
                      C{QStringLiteral("CARIKODU"), T::Text, 20, true},
                      C{QStringLiteral("CARIADI"), T::Text, 255, true},
                      C{QStringLiteral("TIPID"), T::Integer},
                      C{QStringLiteral("VERGIDAIRESI"), T::Text, 20},
                      C{QStringLiteral("VERGINO"), T::Text, 15},
                      DecimalColumn(QStringLiteral("KREDILIMITI"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("RISKLIMITI"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("INDIRIM"), 5, 2, false, 0),
                      C{QStringLiteral("GRUPID"), T::Integer},
                      C{QStringLiteral("DOVIZID"), T::Integer},
                      C{QStringLiteral("ALISFIYATID"), T::Integer},
                      C{QStringLiteral("SATISFIYATID"), T::Integer},
                      C{QStringLiteral("ODEMEGUNU"), T::Integer, 0, false, 0},
                      C{QStringLiteral("TAKSITSAYISI"), T::Integer, 0, false, 0},
                      C{QStringLiteral("EMAIL"), T::Memo},
                      C{QStringLiteral("WEBADRESI"), T::Text, 150},
                      C{QStringLiteral("PASSWORD"), T::Text, 100},
                      C{QStringLiteral("RESIM"), T::Text, 200},
                      C{QStringLiteral("ACIKLAMA"), T::Text, 100},
                      C{QStringLiteral("MUHASEBEKODU"), T::Text, 25},
                      DecimalColumn(QStringLiteral("BAKIYE"), 21, 6, true, 0)},
                     // The card opens the account of a code typed again rather than
                     // start a second one; the index holds that for every writer.
                     {TIndexDef{{QStringLiteral("CARIKODU")}, true},
                      TIndexDef{{QStringLiteral("VERGINO")}, false},
                      TIndexDef{{QStringLiteral("GRUPID")}, false},
                      TIndexDef{{QStringLiteral("TIPID")}, false}}});
    // The account list finds an account by the beginning of its code and by
    // any piece of its name ("*YILMAZ*").
    schema.AddTextSearch({kMain, QStringLiteral("CARIKODU"), TTextSearch::Prefix});
    schema.AddTextSearch({kMain, QStringLiteral("CARIADI"), TTextSearch::Fragment});
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"TIPID", "TBL_CARI_TIP"},
             {"GRUPID", "TBL_CARI_GRUP"},
             {"DOVIZID", "TBL_DOVIZ_MAIN"},
             {"ALISFIYATID", "TBL_FIYAT_TIP"},
             {"SATISFIYATID", "TBL_FIYAT_TIP"}})
        schema.AddReference({kMain, QLatin1String(column), QLatin1String(target), false,
                             QStringLiteral("Cari Kartı")});

    schema.AddTable(
        {kAdres,
         {C{QStringLiteral("CARIID"), T::Integer, 0, true},
          C{QStringLiteral("SUBEADI"), T::Text, 20}, C{QStringLiteral("ADRES"), T::Text, 150},
          C{QStringLiteral("IL"), T::Text, 20}, C{QStringLiteral("ILCE"), T::Text, 20},
          C{QStringLiteral("POSTAKODU"), T::Text, 6}, C{QStringLiteral("TELEFON"), T::Memo},
          C{QStringLiteral("FAX"), T::Text, 25}, C{QStringLiteral("BOLGEID"), T::Integer},
          C{QStringLiteral("ISMERKEZ"), T::Boolean, 0, false, false},
          C{QStringLiteral("ROTANO"), T::Integer, 0, false, 1}},
         {TIndexDef{{QStringLiteral("CARIID")}, false}}});
    // An account's own rows go with it; a region stays while an address is in it.
    schema.AddReference(
        {kAdres, QStringLiteral("CARIID"), kMain, true, QStringLiteral("Cari Adresi")});
    schema.AddReference({kAdres, QStringLiteral("BOLGEID"), QStringLiteral("TBL_BOLGE"), false,
                         QStringLiteral("Cari Adresi")});

    schema.AddTable(
        {kYetkili,
         {C{QStringLiteral("CARIID"), T::Integer, 0, true},
          C{QStringLiteral("ADISOYADI"), T::Text, 50, true},
          C{QStringLiteral("DEPARTMANI"), T::Text, 50}, C{QStringLiteral("TELEFON"), T::Memo},
          C{QStringLiteral("DAHILI"), T::Text, 5}, C{QStringLiteral("EMAIL"), T::Text, 100},
          C{QStringLiteral("ACIKLAMA"), T::Memo}},
         {TIndexDef{{QStringLiteral("CARIID")}, false}}});
    schema.AddReference(
        {kYetkili, QStringLiteral("CARIID"), kMain, true, QStringLiteral("Cari Yetkilisi")});

    std::vector<TColumnDef> slotDefs{C{QStringLiteral("CARIID"), T::Integer, 0, true}};
    for (int i = 1; i <= 10; ++i)
        slotDefs.push_back(C{SlotColumn(i), T::Integer});
    std::vector<TIndexDef> slotIndexDefs{TIndexDef{{QStringLiteral("CARIID")}, true}};
    for (int i = 1; i <= 10; ++i)
        slotIndexDefs.push_back(TIndexDef{{SlotColumn(i)}, false});
    schema.AddTable({kOzelKod, std::move(slotDefs), std::move(slotIndexDefs)});
    schema.AddReference(
        {kOzelKod, QStringLiteral("CARIID"), kMain, true, QStringLiteral("Cari Özel Kodu")});
    for (int i = 1; i <= 10; ++i)
        schema.AddReference({kOzelKod, SlotColumn(i), QStringLiteral("TBL_OZEL_KOD_CARI"), false,
                             QStringLiteral("Cari Özel Kodu")});
}

// ------------------------------------------------------------------ the account

QString Trimmed(const TProcContext &ctx, const char *AName) {
    return ctx.Str(QLatin1String(AName)).trimmed();
}

// What no account may be saved without, whoever writes it. An update checks
// only what it was given.
void RefuseIncomplete(const TProcContext &ctx, bool AInsert) {
    const struct {
        const char *Param;
        const char *Text;
    } required[] = {{"@CARIKODU", "Cari Kodu Boş Geçilemez.!"},
                    {"@CARIADI", "Cari Adı Boş Geçilemez.!"}};
    for (const auto &r : required)
        if ((AInsert || !ctx.IsUnset(QLatin1String(r.Param))) && Trimmed(ctx, r.Param).isEmpty())
            ctx.Raise(QString::fromUtf8(r.Text));
}

// The unique index refuses a second account of a code in any case; asking
// first gives the user a text instead of the database's.
void RefuseTakenCode(const TProcContext &ctx, qint64 AOwnID) {
    if (ctx.IsUnset(QStringLiteral("@CARIKODU")))
        return;
    const TDataSet taken = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE CARIKODU = ? AND ID <> ?"),
        {ctx.Str(QStringLiteral("@CARIKODU")), AOwnID});
    if (!taken.IsEmpty())
        ctx.Raise(QStringLiteral("Bu Cari Kodu Başka Bir Kayıtta Kullanılıyor.!"));
}

// The account's columns that the call sets. A blank ledger code is not sent
// by the card, and counts as not sent from every caller: it keeps the stored one.
std::vector<std::pair<QString, QVariant>> MainValues(const TProcContext &ctx) {
    std::vector<std::pair<QString, QVariant>> values =
        RecordValues(Declared(kMain), ctx, true, kNotSaved);
    std::erase_if(values, [](const std::pair<QString, QVariant> &v) {
        return v.first == QLatin1String("MUHASEBEKODU") &&
               TField(v.second).AsString().trimmed().isEmpty();
    });
    return values;
}

std::vector<std::pair<QString, QVariant>> FirstAddressValues(const TProcContext &ctx) {
    return RecordValues(Declared(kAdres), ctx, true, kNotFirstAddress);
}

// An address row is worth making once it says where the account is or how it
// is reached; a new account with neither has no address yet.
bool HasAddressOrPhone(const TProcContext &ctx) {
    return !Trimmed(ctx, "@ADRES").isEmpty() || !Trimmed(ctx, "@TELEFON").isEmpty();
}

qint64 FirstAddressOf(TConnection &AConn, qint64 ACariID) {
    const TDataSet row = QueryToDataSet(
        AConn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_CARI_ADRES WHERE CARIID = ?"),
        {ACariID});
    return row.IsEmpty() ? 0 : row.FieldByName(QStringLiteral("ID")).AsLargeInt();
}

void InsertFirstAddress(TProcContext &ctx, qint64 ACariID) {
    std::vector<std::pair<QString, QVariant>> values = FirstAddressValues(ctx);
    values.emplace_back(QStringLiteral("CARIID"), ACariID);
    TableWriter::Insert(ctx.Conn, Declared(kAdres), values);
}

// The B2B portal checks its password against a salted hash: whoever writes an
// account, the clear text is never stored. A blank one stores none on an
// insert and keeps the stored hash on an update.
void HashB2BPassword(std::vector<std::pair<QString, QVariant>> &AValues) {
    for (auto it = AValues.begin(); it != AValues.end(); ++it) {
        if (it->first != QLatin1String("PASSWORD"))
            continue;
        const QString password = TField(it->second).AsString();
        if (password.isEmpty())
            AValues.erase(it);
        else
            it->second = HashPassword(password);
        return;
    }
}

void InsertBody(TProcContext &ctx) {
    RefuseIncomplete(ctx, true);
    RefuseTakenCode(ctx, 0);
    std::vector<std::pair<QString, QVariant>> values = MainValues(ctx);
    HashB2BPassword(values);
    const qint64 id = TableWriter::Insert(ctx.Conn, Declared(kMain), values);
    if (HasAddressOrPhone(ctx))
        InsertFirstAddress(ctx, id);
    ctx.SetReturn(id);
}

// With "@ADRESID" the card's first address is written; without it a caller
// that knows no address ID (the quick card) writes the account's first
// address, which is made when there is none and the call gives an address or
// a phone.
void UpdateBody(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    RefuseIncomplete(ctx, false);
    RefuseTakenCode(ctx, id);
    std::vector<std::pair<QString, QVariant>> values = MainValues(ctx);
    HashB2BPassword(values);
    UpdateRecord(ctx, Declared(kMain), values);
    const std::vector<std::pair<QString, QVariant>> address = FirstAddressValues(ctx);
    qint64 adresId = 0;
    if (!ctx.IsNull(QStringLiteral("@ADRESID"))) {
        adresId = ctx.Int64(QStringLiteral("@ADRESID"));
        const TDataSet own = QueryToDataSet(
            ctx.Conn, QStringLiteral("SELECT ID FROM TBL_CARI_ADRES WHERE ID = ? AND CARIID = ?"),
            {adresId, id});
        if (own.IsEmpty())
            ctx.Raise(QStringLiteral("Cari Adresi Bulunamadı.!"));
    } else {
        adresId = FirstAddressOf(ctx.Conn, id);
    }
    if (adresId > 0) {
        if (!address.empty())
            TableWriter::UpdateRecord(ctx.Conn, Declared(kAdres), adresId, address);
    } else if (HasAddressOrPhone(ctx)) {
        InsertFirstAddress(ctx, id);
    }
    ctx.SetReturn(id);
}

// The account's own columns as a read gives them: the B2B password's hash
// stays in the database, where the portal checks it.
QString MainColumns() {
    QStringList columns;
    for (const QString &name : Declared(kMain).ColumnNames())
        if (name != QLatin1String("PASSWORD"))
            columns << QStringLiteral("C.") + name;
    return columns.join(QStringLiteral(", "));
}

// The card's load row: the account, the names of what it points to and its
// first address (the address row of the lowest ID). The first address is
// found per account before it is joined, so that both databases reach it
// through its key instead of trying every address against every account.
QString ListSql(const QString &AWhere) {
    return QStringLiteral(
               "SELECT X.*, A.SUBEADI, A.ADRES, A.IL, A.ILCE, A.POSTAKODU, A.TELEFON, A.FAX, "
               "A.BOLGEID, B.BOLGE, A.ROTANO FROM (SELECT ") +
           MainColumns() +
           QStringLiteral(
               ", T.ACIKLAMA AS TIPADI, "
               "T.TIP AS TIPKODU, G.GRUPADI, D.DOVIZADI, FA.ACIKLAMA AS ALISFIYATTIPI, "
               "FS.ACIKLAMA AS SATISFIYATTIPI, "
               "(SELECT MIN(A2.ID) FROM TBL_CARI_ADRES A2 WHERE A2.CARIID = C.ID) AS ADRESID "
               "FROM TBL_CARI_MAIN C "
               "LEFT JOIN TBL_CARI_TIP T ON T.ID = C.TIPID "
               "LEFT JOIN TBL_CARI_GRUP G ON G.ID = C.GRUPID "
               "LEFT JOIN TBL_DOVIZ_MAIN D ON D.ID = C.DOVIZID "
               "LEFT JOIN TBL_FIYAT_TIP FA ON FA.ID = C.ALISFIYATID "
               "LEFT JOIN TBL_FIYAT_TIP FS ON FS.ID = C.SATISFIYATID") +
           AWhere +
           QStringLiteral(") X LEFT JOIN TBL_CARI_ADRES A ON A.ID = X.ADRESID "
                          "LEFT JOIN TBL_BOLGE B ON B.ID = A.BOLGEID ORDER BY X.ID");
}

void ListBody(TProcContext &ctx) {
    if (ctx.IsNull(QStringLiteral("@ID")))
        ctx.Select(ListSql(QString()));
    else
        ctx.Select(ListSql(QStringLiteral(" WHERE C.ID = ?")), {ctx.Int64(QStringLiteral("@ID"))});
}

void DeleteBody(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    // Its addresses, contacts and special codes go with it; whatever else
    // names it refuses the delete with what it is.
    TableWriter::DeleteRecord(ctx.Conn, Declared(kMain), id);
}

void RegisterMainProcedures(TProcCatalogue &cat) {
    const TTableDef &main = Declared(kMain);
    const QStringList required{QStringLiteral("CARIKODU"), QStringLiteral("CARIADI")};
    std::vector<TProcParamDef> address{P("@ADRESID", TParamType::Integer)};
    for (TProcParamDef &p : RecordParams(Declared(kAdres), false, {}, kNotFirstAddress))
        address.push_back(std::move(p));
    std::vector<TProcParamDef> insert = RecordParams(main, false, required, kNotSaved);
    insert.insert(insert.end(), address.begin(), address.end());
    std::vector<TProcParamDef> update = RecordParams(main, true, {}, kNotSaved);
    update.insert(update.end(), address.begin(), address.end());

    cat.Register(TProcDef{QStringLiteral("SP_CARI_MAIN_INSERT"), insert, InsertBody});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_MAIN_UPDATE"), update, UpdateBody});
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_MAIN_LIST"), {P("@ID", TParamType::Integer)}, ListBody, true});
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_MAIN_DELETE"), {Required("@ID", TParamType::Integer)}, DeleteBody});
}

// ------------------------------------------------------------------ the account's rows

// The ten slots as the call gives them: a slot left out is no code, as the
// card leaves out a code the user emptied.
std::vector<std::pair<QString, QVariant>> SlotValues(const TProcContext &ctx) {
    std::vector<std::pair<QString, QVariant>> values;
    for (int i = 1; i <= 10; ++i)
        values.emplace_back(SlotColumn(i), ctx.Param(QLatin1Char('@') + SlotColumn(i)));
    return values;
}

void RegisterRowProcedures(TProcCatalogue &cat) {
    const QStringList byAccount{QStringLiteral("CARIID")};
    RegisterCrudProcedures(Declared(kAdres), cat);
    RegisterCariRowList(cat, kAdres,
                        QStringLiteral("SELECT X.*, B.BOLGE FROM TBL_CARI_ADRES X "
                                       "LEFT JOIN TBL_BOLGE B ON B.ID = X.BOLGEID"));
    RegisterCrudProcedures(Declared(kYetkili), cat);
    RegisterCariRowList(cat, kYetkili, QStringLiteral("SELECT X.* FROM TBL_CARI_YETKILI X"));
    for (const QString &table : {kAdres, kYetkili}) {
        const TTableDef &t = Declared(table);
        const QStringList required =
            table == kYetkili ? QStringList{QStringLiteral("CARIID"), QStringLiteral("ADISOYADI")}
                              : byAccount;
        cat.Register(TProcDef{QStringLiteral("SP_%1_INSERT").arg(t.Stem().toUpper()),
                              RecordParams(t, false, required), [table](TProcContext &ctx) {
                                  const TTableDef &d = Declared(table);
                                  InsertRecord(ctx, d, RecordValues(d, ctx, true));
                              }});
    }

    // The special codes: one row per account, never deleted but with it.
    QStringList columns{QStringLiteral("X.ID"), QStringLiteral("X.CARIID")};
    QString joins;
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("X.") + SlotColumn(i);
    for (int i = 1; i <= 10; ++i) {
        columns << QStringLiteral("O%1.OZELKOD AS OZELKOD%1").arg(i);
        joins +=
            QStringLiteral(" LEFT JOIN TBL_OZEL_KOD_CARI O%1 ON O%1.ID = X.OZELKODID%1").arg(i);
    }
    columns << QStringLiteral("X.CREATEDATE") << QStringLiteral("X.CREATEUSERID")
            << QStringLiteral("X.CHANGEDATE") << QStringLiteral("X.CHANGEUSERID")
            << QStringLiteral("X.ROWVERSION");
    RegisterCariRowList(cat, kOzelKod,
                        QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM TBL_CARI_OZEL_KOD X") + joins);
    std::vector<TProcParamDef> slotParams;
    for (int i = 1; i <= 10; ++i)
        slotParams.push_back(P(QLatin1Char('@') + SlotColumn(i), TParamType::Integer));
    std::vector<TProcParamDef> insert{Required("@CARIID", TParamType::Integer)};
    insert.insert(insert.end(), slotParams.begin(), slotParams.end());
    // A second insert for the same account (another workstation was first)
    // writes the slots into the row that is there.
    cat.Register(TProcDef{QStringLiteral("SP_CARI_OZEL_KOD_INSERT"), insert, [](TProcContext &ctx) {
                              const qint64 id =
                                  CariOzelKodRowOf(ctx.Conn, ctx.Int64(QStringLiteral("@CARIID")));
                              TableWriter::UpdateRecord(ctx.Conn, Declared(kOzelKod), id,
                                                        SlotValues(ctx));
                              ctx.SetReturn(id);
                          }});
    std::vector<TProcParamDef> update{Required("@ID", TParamType::Integer),
                                      P("@CARIID", TParamType::Integer)};
    update.insert(update.end(), slotParams.begin(), slotParams.end());
    update.push_back(P("@ROWVERSION", TParamType::Integer));
    cat.Register(TProcDef{QStringLiteral("SP_CARI_OZEL_KOD_UPDATE"), update, [](TProcContext &ctx) {
                              UpdateRecord(ctx, Declared(kOzelKod), SlotValues(ctx));
                          }});
}
} // namespace

void RegisterCariRowList(TProcCatalogue &cat, const QString &ATable, const QString &ASelect) {
    auto body = [ASelect](TProcContext &ctx) {
        QString sql = ASelect + QStringLiteral(" WHERE 1 = 1");
        std::vector<QVariant> binds;
        for (const char *name : {"ID", "CARIID"}) {
            const QString param = QLatin1Char('@') + QLatin1String(name);
            if (ctx.IsNull(param))
                continue;
            sql += QStringLiteral(" AND X.%1 = ?").arg(QLatin1String(name));
            binds.push_back(ctx.Int64(param));
        }
        ctx.Select(sql + QStringLiteral(" ORDER BY X.ID"), binds);
    };
    const QString stem = Declared(ATable).Stem().toUpper();
    const std::vector<TProcParamDef> params{P("@CARIID", TParamType::Integer),
                                            P("@ID", TParamType::Integer)};
    cat.Register(TProcDef{QStringLiteral("SP_%1_LIST").arg(stem), params, body, true});
    cat.Register(TProcDef{QStringLiteral("SP_%1_BROWSE").arg(stem), params, body, true});
}

qint64 CariOzelKodRowOf(TConnection &AConn, qint64 ACariID) {
    const qint64 made =
        TableWriter::InsertIfMissing(AConn, Declared(kOzelKod), {QStringLiteral("CARIID")},
                                     {{QStringLiteral("CARIID"), ACariID}});
    if (made > 0)
        return made;
    const TDataSet row = QueryToDataSet(
        AConn, QStringLiteral("SELECT ID FROM TBL_CARI_OZEL_KOD WHERE CARIID = ?"), {ACariID});
    return row.FieldByName(QStringLiteral("ID")).AsLargeInt();
}

void RegisterCariMainDatabase() {
    if (!FirstRegistration(&RegisterCariMainDatabase))
        return;
    RegisterCariKodDatabase();
    DeclareTables();
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterMainProcedures(cat);
    RegisterRowProcedures(cat);
    RegisterCariMainBrowse();

    // A user who is no administrator reaches the accounts assigned to him.
    RegisterUserAssignment(kMain, QStringLiteral("TBL_USER_CARI"), QStringLiteral("CARIID"));
    RegisterDefaultKind(QStringLiteral("C"), QStringLiteral("CARIID"), kMain,
                        QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"));
}
