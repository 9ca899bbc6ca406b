/*
 * Declares the company database's bank tables (accounts, merchant numbers, POS devices, commission
 * rates, credit cards) and registers the stored procedures that read and write them.
 * RegisterBankaDatabase runs the steps once: code tables, main tables, then movements and reports.
 * The procedures are C++ bodies that take parameters from a context, build SQL with TWhere and add
 * their rows to the result. Writes share RegisterWrites, which keeps out figures callers may not
 * set. Card numbers are sealed on the way in, opened on the way out and searched by hash.
 */
#include "money/db/BankaDatabase.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/CoreDatabase.h"
#include "core/db/DbError.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "money/db/ParaHareketDatabase.h"

#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

const QString kMain = QStringLiteral("TBL_BANKA_MAIN");
const QString kKart = QStringLiteral("TBL_BANKA_KREDI_KART");
const QString kIsyeri = QStringLiteral("TBL_BANKA_ISYERI");
const QString kKomisyon = QStringLiteral("TBL_BANKA_KOMISYON");
const QString kPos = QStringLiteral("TBL_BANKA_POS");

// Dereferences the lookup without a test, so the name must be that of a table already added to the
// company schema.
const TTableDef &Table(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

// "X.<column> = ?" for each given filter, joined to the SQL with its value.
struct TWhere {
    // Starts with a blank when it holds anything and is empty without filters, so it can be
    // appended to a SELECT either way.
    QString Sql;
    // Values in the order of their placeholders in Sql; the two must grow together.
    std::vector<QVariant> Binds;
    // The first condition opens with WHERE and later ones with AND: X.ID and then X.BANKAID give "
    // WHERE X.ID = ? AND X.BANKAID = ?".
    void Add(const QString &ACondition, const QVariant &AValue) {
        Sql += (Sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + ACondition;
        Binds.push_back(AValue);
    }
    // Adds one placeholder per value, so three IDs bind three values. Callers should hand it at
    // least one value; BankaListBody tests for that first.
    void AddIn(const QString &AColumn, const std::vector<QVariant> &AValues) {
        Sql += (Sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
               QStringLiteral("%1 IN (%2)").arg(AColumn, Placeholders(AValues.size()));
        Binds.insert(Binds.end(), AValues.begin(), AValues.end());
    }
    // A null parameter adds no condition, which is how a list called without filters returns the
    // whole table. Column names go into the SQL as text and must be fixed names from the code; the
    // values are bound.
    void IdParams(TProcContext &ctx,
                  std::initializer_list<std::pair<const char *, const char *>> AParamColumns) {
        for (const auto &[param, column] : AParamColumns)
            if (!ctx.IsNull(QLatin1String(param)))
                Add(QStringLiteral("%1 = ?").arg(QLatin1String(column)),
                    ctx.Int64(QLatin1String(param)));
    }
};

using TRecordValues = std::vector<std::pair<QString, QVariant>>;

// How a table's writes differ from its declaration: the parameters as the
// callers give them, and the values as the table stores them.
struct TWriteForm {
    // Runs once per procedure at registration and may change the declared parameters. Left empty,
    // they stay as the table declares them.
    std::function<void(std::vector<TProcParamDef> &)> Params;
    // Runs at every insert and update, on the values just before they are written, and may change
    // or add columns.
    std::function<void(TRecordValues &)> Values;
};

// The insert and update of a table whose stored figures only the database
// moves (AExcept), and its delete.
void RegisterWrites(const TTableDef &ATable, const QStringList &ARequired,
                    const QStringList &AExcept = {}, const TWriteForm &AForm = {}) {
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The table's generic procedures are registered first. The insert and update with their own
    // bodies follow, so this call must stay ahead of them.
    RegisterCrudProcedures(ATable, cat);
    const QString name = ATable.Name;
    // Captures the name, not ATable: the callers' table definitions are locals that are gone when
    // a procedure runs, so the table is looked up again at each call.
    auto write = [name, AExcept, AForm](TProcContext &ctx, bool AUpdate) {
        // Columns in AExcept are left out here as well as from the parameters below. AForm.Values
        // can still add one, as the card's hash shows.
        TRecordValues values = RecordValues(Table(name), ctx, true, AExcept);
        if (AForm.Values)
            AForm.Values(values);
        if (AUpdate)
            UpdateRecord(ctx, Table(name), values);
        else
            InsertRecord(ctx, Table(name), values);
    };
    // The insert demands the ARequired columns; the update demands none of them, so a caller may
    // send part of a record. A stem BANKA_MAIN gives SP_BANKA_MAIN_INSERT and
    // SP_BANKA_MAIN_UPDATE.
    for (const bool update : {false, true}) {
        std::vector<TProcParamDef> params =
            RecordParams(ATable, update, update ? QStringList() : ARequired, AExcept);
        if (AForm.Params)
            AForm.Params(params);
        cat.Register(TProcDef{
            QStringLiteral("SP_%1_%2")
                .arg(ATable.Stem(), update ? QStringLiteral("UPDATE") : QStringLiteral("INSERT")),
            std::move(params), [write, update](TProcContext &ctx) { write(ctx, update); }});
    }
}

// A company card's number is stored sealed (core/config/Secrets.h) and
// opened where a procedure returns it; KARTNOOZET, a keyed hash of the clear
// number, finds a card by its typed number.
const QString kKartNo = QStringLiteral("KARTNO");
// Filled by KartWriteForm and by the upgrade, never from a parameter, and removed from the rows
// KartListBody returns.
const QString kKartNoOzet = QStringLiteral("KARTNOOZET");

// Runs the work and hands back its result, turning a failure of the secret functions into
// EDatabaseError. Callers that catch database errors, such as the movement panel, can then show
// the message instead of letting a foreign exception through.
template <typename F> auto WithSecrets(F AWork) {
    try {
        return AWork();
    } catch (const ESecretError &e) {
        throw EDatabaseError(e.Message);
    }
}

// A null number stays null without being opened. Besides the card list, the card movement report
// uses it as the function that opens its KARTNO column.
QVariant OpenKartNo(const QVariant &AStored) {
    if (AStored.isNull())
        return AStored;
    return WithSecrets([&] { return QVariant(OpenSecret(AStored.toString())); });
}

// The form is built on the first call and then shared; its functions hold no state.
const TWriteForm &KartWriteForm() {
    static const TWriteForm form{
        [](std::vector<TProcParamDef> &AParams) {
            // The column is 200 wide to make room for the sealed text. The parameter takes the
            // clear number, so its size is set to kKrediKartNoSize instead of following the
            // column.
            for (TProcParamDef &p : AParams)
                if (p.Name.compare(QLatin1Char('@') + kKartNo, Qt::CaseInsensitive) == 0)
                    p.Size = kKrediKartNoSize;
        },
        [](TRecordValues &AValues) {
            for (auto &[column, value] : AValues) {
                // A null number is passed over, so neither a sealed text nor a hash is made for
                // it.
                if (column.compare(kKartNo, Qt::CaseInsensitive) != 0 || value.isNull())
                    continue;
                // Copied before the value is overwritten: the hash must come from the clear
                // number, not from the sealed text.
                const QString clear = value.toString();
                value = WithSecrets([&] { return SealSecret(clear); });
                // Number and hash are written by the same statement, so a changed number cannot
                // keep its old hash.
                AValues.emplace_back(kKartNoOzet,
                                     WithSecrets([&] { return SecretLookupKey(clear); }));
                // Adding to the vector may move its elements and invalidates the loop's
                // references, so the loop must end here.
                return;
            }
        }};
    return form;
}

// A company made before the cards' numbers were sealed has them sealed by its
// upgrade, each with its hash.
void SealKartNumbers(TConnection &AConn) {
    // The rows are read into memory first, so no query is open on the table while its rows are
    // updated.
    const TDataSet rows =
        QueryToDataSet(AConn, QStringLiteral("SELECT ID, KARTNO FROM TBL_BANKA_KREDI_KART"), {});
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QString stored = rows.Value(r, kKartNo).AsString();
        // Skips empty numbers and those already sealed. Sealing twice would leave a text that
        // opens to another sealed text, and the skip also lets the step run again without harm.
        if (stored.isEmpty() || IsSealedSecret(stored))
            continue;
        WithSecrets([&] {
            AConn
                .Exec(
                    QStringLiteral(
                        "UPDATE TBL_BANKA_KREDI_KART SET KARTNO = ?, KARTNOOZET = ? WHERE ID = ?"),
                    {SealSecret(stored), SecretLookupKey(stored),
                     rows.Value(r, QStringLiteral("ID")).AsLargeInt()})
                .finish();
        });
    }
}

// The small tables of type names. They come before RegisterBankaTables, whose references point at
// the account and credit types. They have no figures to protect, so the generic procedures are
// enough.
void DeclareCodeTables() {
    TSchema &schema = TSchema::Company();
    for (const char *name : {"TBL_BANKA_HESAP_TIP", "TBL_BANKA_KREDI_TIP"}) {
        const TTableDef t{
            QLatin1String(name), {C{QStringLiteral("TIPADI"), T::Text, 20, true}}, {}};
        schema.AddTable(t);
        RegisterCrudProcedures(t, TProcCatalogue::Company());
    }
    // The rate has four digits, two of them after the point, so 99.99 is the largest it can hold.
    const TTableDef pos{QStringLiteral("TBL_BANKA_POS_HAREKET_TIP"),
                        {C{QStringLiteral("TIPADI"), T::Text, 20, true},
                         DecimalColumn(QStringLiteral("KOMISYONORANI"), 4, 2, true, 0)},
                        {}};
    schema.AddTable(pos);
    RegisterCrudProcedures(pos, TProcCatalogue::Company());
}

// The left joins keep an account in the list even when its type or currency row is not found;
// those names are then null. HESAPTIPI, DOVIZKODU and DOVIZADI are names the callers read, so the
// aliases are part of the contract.
QString BankaSelect() {
    return QStringLiteral("SELECT X.*, HT.TIPADI AS HESAPTIPI, DV.DOVIZKODU, DV.DOVIZADI FROM "
                          "TBL_BANKA_MAIN X LEFT JOIN TBL_BANKA_HESAP_TIP HT ON HT.ID = "
                          "X.HESAPTIPID LEFT JOIN TBL_DOVIZ_MAIN DV ON DV.ID = X.DOVIZID");
}

// The bank accounts, each filter only when it is given. "@ISRAPOR" 1 keeps
// the accounts the session's user was given (BANKAIDS); an administrator, a
// user given none and a session without a user see every account.
void BankaListBody(TProcContext &ctx) {
    TWhere w;
    w.IdParams(ctx, {{"@ID", "X.ID"}});
    if (!ctx.IsNull(QStringLiteral("@BANKAKODU")))
        w.Add(QStringLiteral("X.BANKAKODU = ?"), ctx.Str(QStringLiteral("@BANKAKODU")));
    // Null and false both leave this filter off. It combines with the others: with accounts 3 and
    // 7 granted, @ID 5 gives X.ID = 5 AND X.ID IN (3, 7) and so no row.
    if (!ctx.IsNull(QStringLiteral("@ISRAPOR")) && ctx.Bool(QStringLiteral("@ISRAPOR"))) {
        const std::vector<QVariant> own = UserHolderIds(ctx, QStringLiteral("BANKAIDS"));
        if (!own.empty())
            w.AddIn(QStringLiteral("X.ID"), own);
    }
    ctx.Select(BankaSelect() + w.Sql + QStringLiteral(" ORDER BY X.ID"), w.Binds);
}

// KALANLIMIT is what is left of the limit: 5000 with 1200 used gives 3800. The bank is joined
// strictly, since a card must have one, while a missing credit type leaves the name null. The
// type's name is returned under two aliases; the card pick list reads KREDIKARTTIPI.
QString KartSelect() {
    return QStringLiteral(
        "SELECT X.*, DECIMAL_SUB(X.KARTLIMITI, X.KULLANILANLIMIT) AS KALANLIMIT, B.BANKAADI, "
        "B.BANKAKODU, B.SUBEKODU, B.HESAPNO, KT.TIPADI AS KREDITIPI, KT.TIPADI AS KREDIKARTTIPI "
        "FROM TBL_BANKA_KREDI_KART X JOIN TBL_BANKA_MAIN B ON B.ID = X.BANKAID LEFT JOIN "
        "TBL_BANKA_KREDI_TIP KT ON KT.ID = X.KREDITIPID");
}

// The cards, each filter only when it is given; "@KARTNO" finds a card by its
// typed number. The numbers come back opened, their hashes not at all.
void KartListBody(TProcContext &ctx) {
    // Reads the rows into a data set of its own instead of using ctx.Select, because the numbers
    // have to be opened and the hash column taken out before the caller sees them.
    TWhere w;
    w.IdParams(ctx, {{"@ID", "X.ID"}, {"@BANKAID", "X.BANKAID"}});
    // A blank text counts as no filter, the same as null, so an empty selection lists every card
    // the other filters allow.
    if (!ctx.IsNull(QStringLiteral("@KREDIKARTIDS")) &&
        !ctx.Str(QStringLiteral("@KREDIKARTIDS")).trimmed().isEmpty())
        w.AddIn(QStringLiteral("X.ID"), IdListValues(ctx.Str(QStringLiteral("@KREDIKARTIDS")),
                                                     QStringLiteral("@KREDIKARTIDS")));
    // The stored number is sealed and cannot be compared with typed text, so the typed number is
    // hashed and matched against KARTNOOZET.
    if (!ctx.IsNull(QStringLiteral("@KARTNO")))
        w.Add(QStringLiteral("X.KARTNOOZET = ?"),
              WithSecrets([&] { return SecretLookupKey(ctx.Str(QStringLiteral("@KARTNO"))); }));
    const TDataSet rows =
        QueryToDataSet(ctx.Conn, KartSelect() + w.Sql + QStringLiteral(" ORDER BY X.ID"), w.Binds);
    QStringList columns = rows.Columns();
    // Positions are taken from the columns as queried, before the hash is removed. A column that
    // is not there gives -1, and the tests below then skip its step.
    const int ozet = int(columns.indexOf(kKartNoOzet));
    const int kartNo = int(columns.indexOf(kKartNo));
    if (ozet >= 0)
        columns.removeAt(ozet);
    TDataSet shown(columns);
    // The number is opened before the hash is erased, because kartNo counts in the full row. The
    // erase must match the column removed above: with the hash at position 12, name 12 and value
    // 12 both go and what follows moves up by one. A number that fails to open ends the whole list
    // with an error.
    for (int i = 0; i < rows.RecordCount(); ++i) {
        std::vector<QVariant> row = rows.Row(i);
        if (kartNo >= 0)
            row[size_t(kartNo)] = OpenKartNo(row[size_t(kartNo)]);
        if (ozet >= 0)
            row.erase(row.begin() + ozet);
        shown.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(shown));
}

// The parameters the movement panel fills: the holder, the two dates and the comma-joined type
// IDs. The types alone may be omitted and then arrive as an empty text.
std::vector<TProcParamDef> ReportParams(const char *AHolder) {
    return {Required(AHolder, TParamType::Integer), Required("@ILKTARIH", TParamType::DateTime),
            Required("@SONTARIH", TParamType::DateTime),
            P("@HAREKETTIPIDS", TParamType::String, QString())};
}

void RegisterBankaTables() {
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();
    std::vector<TColumnDef> columns{C{QStringLiteral("BANKAKODU"), T::Text, 20, true},
                                    C{QStringLiteral("BANKAADI"), T::Text, 50, true},
                                    C{QStringLiteral("SUBEKODU"), T::Text, 20},
                                    C{QStringLiteral("HESAPNO"), T::Text, 20, true},
                                    C{QStringLiteral("IBAN"), T::Text, 40},
                                    C{QStringLiteral("HESAPTIPID"), T::Integer, 0, true},
                                    C{QStringLiteral("DOVIZID"), T::Integer, 0, true},
                                    C{QStringLiteral("ADRES"), T::Text, 150},
                                    C{QStringLiteral("YETKILI"), T::Text, 100},
                                    C{QStringLiteral("TELEFON"), T::Text, 100},
                                    C{QStringLiteral("FAX"), T::Text, 50},
                                    C{QStringLiteral("MAIL"), T::Text, 50},
                                    C{QStringLiteral("WEB"), T::Text, 100},
                                    C{QStringLiteral("HESAPGECISGUNU"), T::Integer, 0, true, 0},
                                    C{QStringLiteral("TAKSITSAYISI"), T::Integer, 0, true, 0},
                                    DecimalColumn(QStringLiteral("KOMISYONORANI"), 4, 2, true, 0),
                                    C{QStringLiteral("ACIKLAMA"), T::Text, 100}};
    // Gives columns such as MUHASEBEKODUBANKA and MUHASEBEKODUPOS, one optional account code per
    // purpose.
    for (const char *code : {"BANKA", "POS", "CEK", "KREDI", "TAHSIL", "TEMINAT"})
        columns.push_back(C{QStringLiteral("MUHASEBEKODU") + QLatin1String(code), T::Text, 25});
    columns.push_back(DecimalColumn(QStringLiteral("BAKIYE"), 21, 6, true, 0));
    const TTableDef main{kMain, columns, {TIndexDef{{QStringLiteral("BANKAKODU")}, false}}};
    schema.AddTable(main);
    // The false here means the rows do not go when their target is deleted; the commission rates
    // below pass true. The text is the name of the records that hold the reference.
    schema.AddReference({kMain, QStringLiteral("HESAPTIPID"), QStringLiteral("TBL_BANKA_HESAP_TIP"),
                         false, QStringLiteral("Banka")});
    schema.AddReference({kMain, QStringLiteral("DOVIZID"), QStringLiteral("TBL_DOVIZ_MAIN"), false,
                         QStringLiteral("Banka")});
    // BAKIYE is barred from both writes, so saving an account card cannot overwrite the balance.
    RegisterWrites(main,
                   {QStringLiteral("BANKAKODU"), QStringLiteral("BANKAADI"),
                    QStringLiteral("HESAPNO"), QStringLiteral("HESAPTIPID"),
                    QStringLiteral("DOVIZID")},
                   {QStringLiteral("BAKIYE")});
    // Shared by the two procedures below, which run the same body under different names; a change
    // to BankaListBody reaches both.
    const std::vector<TProcParamDef> listParams{P("@ID", TParamType::Integer),
                                                P("@BANKAKODU", TParamType::String),
                                                P("@ISRAPOR", TParamType::Boolean)};
    cat.Register(TProcDef{QStringLiteral("SP_BANKA_MAIN_LIST"), listParams, BankaListBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_BANKA_MAIN_BROWSE"), listParams, BankaListBody, true});

    // KARTNO holds the sealed text, hence its width. KARTNOOZET is optional because rows from
    // before the sealing have none, and it is indexed for the search by number.
    const TTableDef kart{
        kKart,
        {C{QStringLiteral("BANKAID"), T::Integer, 0, true}, C{kKartNo, T::Text, 200, true},
         C{QStringLiteral("KARTSAHIBI"), T::Text, 50, true},
         C{QStringLiteral("KREDITIPID"), T::Integer, 0, true},
         DecimalColumn(QStringLiteral("KARTLIMITI"), 21, 6, true, 0),
         C{QStringLiteral("HESAPKESIMGUNU"), T::Integer, 0, true, 0},
         C{QStringLiteral("ODEMEGUNU"), T::Integer, 0, true, 0},
         DecimalColumn(QStringLiteral("FAIZORANI"), 4, 2, true, 0),
         C{QStringLiteral("MUHASEBEKODU"), T::Text, 25},
         C{QStringLiteral("ACIKLAMA"), T::Text, 100},
         DecimalColumn(QStringLiteral("KULLANILANLIMIT"), 21, 6, true, 0),
         C{kKartNoOzet, T::Text, 64}},
        {TIndexDef{{QStringLiteral("BANKAID")}, false}, TIndexDef{{kKartNoOzet}, false}}};
    schema.AddTable(kart);
    schema.AddReference(
        {kKart, QStringLiteral("BANKAID"), kMain, false, QStringLiteral("Kredi Kartı")});
    schema.AddReference({kKart, QStringLiteral("KREDITIPID"), QStringLiteral("TBL_BANKA_KREDI_TIP"),
                         false, QStringLiteral("Kredi Kartı")});
    // Neither the used limit nor the hash is open to callers. The limit stays untouched by card
    // edits, while KartWriteForm adds the hash whenever a number is written.
    RegisterWrites(kart,
                   {QStringLiteral("BANKAID"), kKartNo, QStringLiteral("KARTSAHIBI"),
                    QStringLiteral("KREDITIPID")},
                   {QStringLiteral("KULLANILANLIMIT"), kKartNoOzet}, KartWriteForm());
    // Serves rows stored earlier; cards written through the procedures are sealed as they are
    // saved.
    schema.AddUpgrade({4, QStringLiteral("Kredi kartı numaraları"), SealKartNumbers});
    const std::vector<TProcParamDef> kartParams{
        P("@ID", TParamType::Integer), P("@BANKAID", TParamType::Integer),
        P("@KREDIKARTIDS", TParamType::String), P("@KARTNO", TParamType::String)};
    cat.Register(
        TProcDef{QStringLiteral("SP_BANKA_KREDI_KART_LIST"), kartParams, KartListBody, true});
    cat.Register(
        TProcDef{QStringLiteral("SP_BANKA_KREDI_KART_BROWSE"), kartParams, KartListBody, true});

    const TTableDef isyeri{kIsyeri,
                           {C{QStringLiteral("BANKAID"), T::Integer, 0, true},
                            C{QStringLiteral("ISYERINO"), T::Text, 20, true},
                            C{QStringLiteral("ACIKLAMA"), T::Text, 100}},
                           {TIndexDef{{QStringLiteral("BANKAID")}, false}}};
    // Merchant numbers hang on a bank and POS devices on a merchant number, so this table is
    // declared between the two.
    schema.AddTable(isyeri);
    schema.AddReference(
        {kIsyeri, QStringLiteral("BANKAID"), kMain, false, QStringLiteral("İşyeri Numarası")});
    RegisterWrites(isyeri, {QStringLiteral("BANKAID"), QStringLiteral("ISYERINO")});
    cat.Register(TProcDef{QStringLiteral("SP_BANKA_ISYERI_LIST"),
                          {P("@ID", TParamType::Integer), P("@BANKAID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              // Both filters together narrow to one number of one bank; with
                              // neither, the numbers of every bank come back.
                              TWhere w;
                              w.IdParams(ctx, {{"@ID", "X.ID"}, {"@BANKAID", "X.BANKAID"}});
                              ctx.Select(
                                  QStringLiteral("SELECT X.*, B.BANKAADI FROM TBL_BANKA_ISYERI X "
                                                 "JOIN TBL_BANKA_MAIN B ON B.ID = X.BANKAID") +
                                      w.Sql + QStringLiteral(" ORDER BY X.ID"),
                                  w.Binds);
                          },
                          true});

    const TTableDef komisyon{kKomisyon,
                             {C{QStringLiteral("BANKAID"), T::Integer, 0, true},
                              C{QStringLiteral("TAKSITSAYISI"), T::Integer, 0, true, 0},
                              DecimalColumn(QStringLiteral("KOMISYONORANI"), 4, 2, true, 0)},
                             {TIndexDef{{QStringLiteral("BANKAID")}, false}}};
    schema.AddTable(komisyon);
    // The rates go with their bank.
    schema.AddReference(
        {kKomisyon, QStringLiteral("BANKAID"), kMain, true, QStringLiteral("Banka Komisyonu")});
    RegisterWrites(komisyon, {QStringLiteral("BANKAID")});
    cat.Register(TProcDef{QStringLiteral("SP_BANKA_KOMISYON_LIST"),
                          {P("@BANKAID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              TWhere w;
                              // The column has no X. in front because this select reads a single
                              // table without an alias.
                              w.IdParams(ctx, {{"@BANKAID", "BANKAID"}});
                              ctx.Select(QStringLiteral("SELECT * FROM TBL_BANKA_KOMISYON") +
                                             w.Sql + QStringLiteral(" ORDER BY ID"),
                                         w.Binds);
                          },
                          true});
    // One rate by its ID, or every rate of a bank by the bank alone.
    cat.Register(
        TProcDef{QStringLiteral("SP_BANKA_KOMISYON_DELETE"),
                 {P("@ID", TParamType::Integer), P("@BANKAID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     // The ID wins when both are given: one rate goes, and the bank's other rates
                     // stay.
                     if (!ctx.IsNull(QStringLiteral("@ID"))) {
                         TableWriter::DeleteRecord(ctx.Conn, Table(kKomisyon),
                                                   ctx.Int64(QStringLiteral("@ID")));
                         return;
                     }
                     // Without this check a call lacking both parameters would go on to the delete
                     // by bank with no bank to limit it.
                     if (ctx.IsNull(QStringLiteral("@BANKAID")))
                         ctx.Raise(QStringLiteral(
                             "Silinecek komisyon için @ID ya da @BANKAID verilmelidir."));
                     // A bank without rates is no error here; the statement then simply deletes
                     // nothing.
                     ctx.Conn
                         .Exec(QStringLiteral("DELETE FROM TBL_BANKA_KOMISYON WHERE BANKAID = ?"),
                               {ctx.Int64(QStringLiteral("@BANKAID"))})
                         .finish();
                 }});

    const TTableDef pos{kPos,
                        {C{QStringLiteral("ISYERIID"), T::Integer, 0, true},
                         C{QStringLiteral("POSNO"), T::Text, 20, true},
                         C{QStringLiteral("KREDITIPID"), T::Integer, 0, true},
                         C{QStringLiteral("KASAID"), T::Integer, 0, true}},
                        {TIndexDef{{QStringLiteral("ISYERIID")}, false}}};
    schema.AddTable(pos);
    // The three references differ in column and target alone. None of them deletes a device along
    // with its target.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"ISYERIID", "TBL_BANKA_ISYERI"},
             {"KREDITIPID", "TBL_BANKA_KREDI_TIP"},
             {"KASAID", "TBL_KASA_MAIN"}})
        schema.AddReference({kPos, QLatin1String(column), QLatin1String(target), false,
                             QStringLiteral("Pos Bilgisi")});
    RegisterWrites(pos, {QStringLiteral("ISYERIID"), QStringLiteral("POSNO"),
                         QStringLiteral("KREDITIPID"), QStringLiteral("KASAID")});
    cat.Register(
        TProcDef{QStringLiteral("SP_BANKA_POS_LIST"),
                 {P("@ID", TParamType::Integer), P("@ISYERIID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     // A device belongs to a merchant number, not directly to a bank, so the list
                     // filters by ISYERIID. The left joins keep a device whose credit type or cash
                     // box is not found.
                     TWhere w;
                     w.IdParams(ctx, {{"@ID", "X.ID"}, {"@ISYERIID", "X.ISYERIID"}});
                     ctx.Select(QStringLiteral("SELECT X.*, KT.TIPADI AS KREDITIPI, K.KASAADI FROM "
                                               "TBL_BANKA_POS X LEFT JOIN TBL_BANKA_KREDI_TIP KT "
                                               "ON KT.ID = X.KREDITIPID LEFT JOIN TBL_KASA_MAIN K "
                                               "ON K.ID = X.KASAID") +
                                    w.Sql + QStringLiteral(" ORDER BY X.ID"),
                                w.Binds);
                 },
                 true});
}

// Declares the movements of both holders before registering the two reports that read them. The
// reports share ParaHareketReport and differ in the holder's code and name fields and in the extra
// columns.
void RegisterMovements() {
    TProcCatalogue &cat = TProcCatalogue::Company();
    DeclareParaHareket(TParaHesap::Banka);
    DeclareParaHareket(TParaHesap::KrediKart);
    // No merchant number is posted with a bank movement yet: the two columns
    // stay empty until the POS collections post them.
    cat.Register(TProcDef{
        QStringLiteral("SP_BANKA_HAREKET_REPORT"), ReportParams("@BANKAID"),
        [](TProcContext &ctx) {
            // The two extra columns are named, but the function that would supply their values is
            // left empty.
            ParaHareketReport(ctx, TParaHesap::Banka, QStringLiteral("BANKAKODU"),
                              QStringLiteral("BANKAADI"),
                              {{QStringLiteral("ISYERINO"), QStringLiteral("ISYERIACIKLAMA")}, {}});
        },
        true});
    cat.Register(TProcDef{
        QStringLiteral("SP_BANKA_KREDI_KART_ODEME_REPORT"), ReportParams("@KREDIKARTID"),
        [](TProcContext &ctx) {
            // The closing day and the bank are the same for every row of one card, so they are
            // read once here and not again per movement.
            const qint64 kart = ctx.Int64(QStringLiteral("@KREDIKARTID"));
            // Stays 0 when the card is not found, which HesapKesimTarihi treats as the last day of
            // the month; the bank's code and name then stay null.
            int gun = 0;
            QVariant bankaKodu, bankaAdi;
            {
                // The query object belongs to the connection, so its values are copied out and it
                // is finished before the report runs its own statements on that connection.
                QSqlQuery &q = ctx.Conn.Exec(
                    QStringLiteral("SELECT X.HESAPKESIMGUNU, B.BANKAKODU, B.BANKAADI FROM "
                                   "TBL_BANKA_KREDI_KART X JOIN TBL_BANKA_MAIN B ON B.ID = "
                                   "X.BANKAID WHERE X.ID = ?"),
                    {kart});
                if (q.next()) {
                    gun = q.value(0).toInt();
                    bankaKodu = q.value(1);
                    bankaAdi = q.value(2);
                }
                q.finish();
            }
            // Adds to a movement the statement date its day falls under, then the bank's code and
            // name, in the order of the column names. The lambda copies what it uses. OpenKartNo
            // is handed over so that the report shows the clear number.
            ParaHareketReport(ctx, TParaHesap::KrediKart, QStringLiteral("KARTNO"),
                              QStringLiteral("KARTSAHIBI"),
                              {{QStringLiteral("HESAPKESIMTARIHI"), QStringLiteral("BANKAKODU"),
                                QStringLiteral("BANKAADI")},
                               [=](qint64, const QDateTime &AWhen) {
                                   return std::vector<QVariant>{
                                       QVariant(HesapKesimTarihi(AWhen.date(), gun).startOfDay()),
                                       bankaKodu, bankaAdi};
                               },
                               OpenKartNo});
        },
        true});
}
} // namespace

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Its order does not reach the movement panel, which sorts types by ID.
const QList<int> &BankaHareketTipleri() {
    static const QList<int> types{13, 14, 15, 17, 36, 37, 41, 42, 43, 44, 47, 48, 53, 55, 56,
                                  65, 66, 67, 68, 71, 72, 74, 76, 77, 84, 88, 91, 92, 96};
    return types;
}

const QList<int> &KrediKartHareketTipleri() {
    static const QList<int> types{73, 15, 17, 47, 91, 92};
    return types;
}

// Returns the first statement closing day on or after ADay. With closing day 15, the 10th gives
// the 15th of the same month, the 15th gives itself, and the 20th gives the 15th of the next
// month. A movement on the closing day thus still belongs to that statement.
QDate HesapKesimTarihi(const QDate &ADay, int AHesapKesimGunu) {
    auto inMonth = [AHesapKesimGunu](const QDate &AMonth) {
        const int last = AMonth.daysInMonth();
        // A day of 0 or less, or one the month does not have, becomes the month's last day: 31
        // gives 30 in April and 28 in a common-year February.
        const int day = AHesapKesimGunu <= 0 || AHesapKesimGunu > last ? last : AHesapKesimGunu;
        return QDate(AMonth.year(), AMonth.month(), day);
    };
    const QDate here = inMonth(ADay);
    // Steps to the first of the next month, then finds the closing day there. For 31 January and
    // closing day 30, January's date has passed; addMonths gives 28 February in a common year,
    // going back to the 1st keeps the month, and the result is 28 February. From December the year
    // moves on too.
    return ADay <= here ? here : inMonth(ADay.addMonths(1).addDays(1 - ADay.addMonths(1).day()));
}

void RegisterBankaDatabase() {
    // A second call returns at once, so callers may call it freely without declaring the tables or
    // procedures twice.
    if (!FirstRegistration(&RegisterBankaDatabase))
        return;
    // Code tables first, then the tables that refer to them, then the movements and reports of
    // those holders. The selects and references also use TBL_DOVIZ_MAIN and TBL_KASA_MAIN, so the
    // company database needs those as well.
    DeclareCodeTables();
    RegisterBankaTables();
    RegisterMovements();
    RegisterDefaultKind(QStringLiteral("B"), QStringLiteral("BANKAID"), kMain,
                        QStringLiteral("BANKAKODU"), QStringLiteral("BANKAADI"));
}
