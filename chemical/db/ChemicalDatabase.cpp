/*
 * Registers the company tables of the chemical module, the references between them and the stored
 * procedures its forms call. The definitions of groups, types and persons come first, then the
 * tracking document built on them, then the companion form built on the tracking document.
 * Procedures are C++ functions that work on a TProcContext. Most lists go through SelectWhere,
 * which turns the given parameters into a WHERE clause. RegisterChemicalDatabase ties the parts
 * together and keeps their order, since later tables refer to earlier ones.
 */
#include "chemical/db/ChemicalDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QHash>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace ProcParams;

const QString kGrupTable = QStringLiteral("TBL_KIMYA_ISLEM_GRUP_MAIN");
const QString kTipTable = QStringLiteral("TBL_KIMYA_ISLEM_GRUP_DETAY");
const QString kSorumluTable = QStringLiteral("TBL_KIMYA_SORUMLU_TANIM");
const QString kTakipTable = QStringLiteral("TBL_KIMYA_URUN_TAKIP_MAIN");
const QString kTakipDetayTable = QStringLiteral("TBL_KIMYA_URUN_TAKIP_DETAY");
const QString kTakipIslemTable = QStringLiteral("TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY");

// The table must have been added to the schema before it is asked for here, since the result of
// the lookup is dereferenced directly. In the functions below the AddTable calls therefore stand
// ahead of the procedures that use the table.
const TTableDef &Table(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

// A Select with an optional "X.COLUMN = ?" per parameter that was given.
void SelectWhere(TProcContext &ctx, const QString &ASelect,
                 std::initializer_list<std::pair<const char *, const char *>> AFilters,
                 const QString &AOrder) {
    // Conditions and values are collected in the same pass, so the question marks and the binds
    // have the same order. With @ID null and @ISLEMGRUPID 4, the type list gets " WHERE
    // D.ISLEMGRUPID = ?" and the one bind 4; with both given, the two conditions are joined by
    // AND. With none given there is no WHERE, and all rows come back.
    QStringList where;
    std::vector<QVariant> binds;
    for (const auto &[param, column] : AFilters) {
        const QString name = QLatin1String(param);
        if (ctx.IsNull(name))
            continue;
        where << QLatin1String(column) + QStringLiteral(" = ?");
        // The value is read as a 64-bit integer, so a filter passed to this function has to be an
        // ID or another whole number.
        binds.push_back(ctx.Int64(name));
    }
    QString sql = ASelect;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Column names and the order go into the statement as text and are literals of this file; the
    // filter values are bound. A caller always has to supply an order.
    ctx.Select(sql + QStringLiteral(" ORDER BY ") + AOrder, binds);
}

// The groups with their types, and the persons responsible for a group.
void RegisterDefinitions(TProcCatalogue &cat) {
    TSchema &schema = TSchema::Company();
    schema.AddTable({kGrupTable, {C{QStringLiteral("GRUPADI"), T::Text, 100, true}}, {}});
    // The index on ISLEMGRUPID and ID has the same columns, in the same order, as the ORDER BY of
    // the type list below.
    schema.AddTable({kTipTable,
                     {C{QStringLiteral("ISLEMGRUPID"), T::Integer, 0, true},
                      C{QStringLiteral("ISLEMTIPI"), T::Text, 100, true}},
                     {TIndexDef{{QStringLiteral("ISLEMGRUPID"), QStringLiteral("ID")}, false}}});
    schema.AddTable(
        {kSorumluTable,
         {C{QStringLiteral("AKTIF"), T::Boolean, 0, true, true},
          C{QStringLiteral("ISLEMGRUPID"), T::Integer},
          C{QStringLiteral("ADISOYADI"), T::Text, 50, true}, C{QStringLiteral("ADRES"), T::Memo},
          C{QStringLiteral("TELEFON"), T::Memo}, C{QStringLiteral("ACIKLAMA"), T::Memo}},
         {TIndexDef{{QStringLiteral("ISLEMGRUPID")}, false}}});
    // The types go with their group; a group that persons name stays.
    schema.AddReference({kTipTable, QStringLiteral("ISLEMGRUPID"), kGrupTable, true, QString()});
    schema.AddReference({kSorumluTable, QStringLiteral("ISLEMGRUPID"), kGrupTable, false,
                         QStringLiteral("Kimya Sorumlu Tanımı")});
    RegisterCrudProcedures(Table(kGrupTable), cat);
    RegisterCrudProcedures(Table(kTipTable), cat);
    RegisterCrudProcedures(Table(kSorumluTable), cat);

    // Without a group every type of every group, the rows of one group
    // together: the tracking document starts a column at each new group.
    cat.Register(TProcDef{
        QStringLiteral("SP_KIMYA_ISLEM_GRUP_DETAY_LIST"),
        {P("@ID", TParamType::Integer), P("@ISLEMGRUPID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The order by group is a condition of BuildMatrix, which opens a column whenever the
            // group differs from the record before. Ordered by ID alone, a group whose types were
            // added at different times could be spread over several columns, and GroupColumn would
            // find just the first of them.
            SelectWhere(ctx,
                        QStringLiteral("SELECT D.ID, D.ISLEMGRUPID, G.GRUPADI, D.ISLEMTIPI, "
                                       "D.CREATEDATE, D.CREATEUSERID, D.CHANGEDATE, D.CHANGEUSERID "
                                       "FROM TBL_KIMYA_ISLEM_GRUP_DETAY D JOIN "
                                       "TBL_KIMYA_ISLEM_GRUP_MAIN G ON G.ID = D.ISLEMGRUPID"),
                        {{"@ID", "D.ID"}, {"@ISLEMGRUPID", "D.ISLEMGRUPID"}},
                        QStringLiteral("D.ISLEMGRUPID, D.ID"));
        },
        true});

    cat.Register(TProcDef{
        QStringLiteral("SP_KIMYA_SORUMLU_TANIM_LIST"),
        {P("@ID", TParamType::Integer), P("@ISLEMGRUPID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The LEFT JOIN keeps persons who belong to no group, with a null GRUPADI. They appear
            // when no group is asked for, but not in the list of one group, because a null
            // ISLEMGRUPID equals no value.
            SelectWhere(ctx,
                        QStringLiteral("SELECT S.*, G.GRUPADI FROM TBL_KIMYA_SORUMLU_TANIM S LEFT "
                                       "JOIN TBL_KIMYA_ISLEM_GRUP_MAIN G ON G.ID = S.ISLEMGRUPID"),
                        {{"@ID", "S.ID"}, {"@ISLEMGRUPID", "S.ISLEMGRUPID"}},
                        QStringLiteral("S.ID"));
        },
        true});
    // The form sends the group only when one is chosen: a person saved
    // without one belongs to no group any more.
    cat.Register(TProcDef{QStringLiteral("SP_KIMYA_SORUMLU_TANIM_UPDATE"),
                          RecordParams(Table(kSorumluTable), true), [](TProcContext &ctx) {
                              const TTableDef &t = Table(kSorumluTable);
                              auto values = RecordValues(t, ctx, true);
                              // IsUnset asks whether the caller left the parameter out. In that
                              // case the column is added with a NULL of its own, since an update
                              // that did not name it would leave the old group in the row.
                              if (ctx.IsUnset(QStringLiteral("@ISLEMGRUPID")))
                                  values.emplace_back(QStringLiteral("ISLEMGRUPID"), QVariant());
                              UpdateRecord(ctx, t, values);
                          }});
}

// The tracking document: its header, one detail row per ticked type (the
// group and its person) and the type of each detail row.
void RegisterTakip(TProcCatalogue &cat) {
    TSchema &schema = TSchema::Company();
    // The header of the document. STOKID and CARIID are declared like BELGEKODU with the flag set,
    // the two persons without it, which matches the form, where they are optional.
    schema.AddTable({kTakipTable,
                     {C{QStringLiteral("BELGEKODU"), T::Text, 50, true},
                      C{QStringLiteral("BELGETARIHI"), T::DateTime},
                      C{QStringLiteral("STOKID"), T::Integer, 0, true},
                      C{QStringLiteral("CARIID"), T::Integer, 0, true},
                      C{QStringLiteral("URUNSORUMLUID"), T::Integer},
                      C{QStringLiteral("SEVKSORUMLUID"), T::Integer},
                      DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, true, 0),
                      C{QStringLiteral("ACIKLAMA"), T::Memo}},
                     {TIndexDef{{QStringLiteral("BELGEKODU")}, false}}});
    // The person is kept on the detail row and not on the header, so each group of a document can
    // have its own. Two types of the same group give two detail rows with the same group and
    // person.
    schema.AddTable({kTakipDetayTable,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("ISLEMGRUPID"), T::Integer, 0, true},
                      C{QStringLiteral("SORUMLUID"), T::Integer}},
                     {TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("ID")}, false}}});
    schema.AddTable({kTakipIslemTable,
                     {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
                      C{QStringLiteral("ISLEMTIPID"), T::Integer, 0, true}},
                     {TIndexDef{{QStringLiteral("DETAYID")}, false}}});
    const QString used = QStringLiteral("Kimya Ürün Takip Formu");
    // The references with false keep the record they point to: a stock, an account, a person, a
    // group or a type that a document names stays. Those with true tie child rows to their parent,
    // so details go with their document and process rows with their detail.
    schema.AddReference(
        {kTakipTable, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), false, used});
    schema.AddReference(
        {kTakipTable, QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN"), false, used});
    schema.AddReference({kTakipTable, QStringLiteral("URUNSORUMLUID"), kSorumluTable, false, used});
    schema.AddReference({kTakipTable, QStringLiteral("SEVKSORUMLUID"), kSorumluTable, false, used});
    schema.AddReference(
        {kTakipDetayTable, QStringLiteral("BELGEID"), kTakipTable, true, QString()});
    schema.AddReference({kTakipDetayTable, QStringLiteral("ISLEMGRUPID"), kGrupTable, false, used});
    schema.AddReference(
        {kTakipDetayTable, QStringLiteral("SORUMLUID"), kSorumluTable, false, used});
    // A process row never outlives its detail row.
    schema.AddReference(
        {kTakipIslemTable, QStringLiteral("DETAYID"), kTakipDetayTable, true, QString()});
    schema.AddReference({kTakipIslemTable, QStringLiteral("ISLEMTIPID"), kTipTable, false, used});
    // Only the header gets the standard procedures. The detail and process rows have their own
    // below, because they are inserted one by one but deleted for a whole document at once.
    RegisterCrudProcedures(Table(kTakipTable), cat);

    // The persons' table is joined twice, as U and V, once for each of the two persons, and the
    // aliases are the column names the form's two person fields are bound to. The LEFT JOINs keep
    // a document in the list when such a person is missing.
    const QString header = QStringLiteral(
        "SELECT M.*, S.STOKKODU, S.STOKADI, C.CARIKODU, C.CARIADI, U.ADISOYADI AS "
        "URUNSORUMLUADI, V.ADISOYADI AS SEVKSORUMLUADI FROM TBL_KIMYA_URUN_TAKIP_MAIN M LEFT JOIN "
        "TBL_STOK_MAIN S ON S.ID = M.STOKID LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID LEFT JOIN "
        "TBL_KIMYA_SORUMLU_TANIM U ON U.ID = M.URUNSORUMLUID LEFT JOIN TBL_KIMYA_SORUMLU_TANIM V "
        "ON V.ID = M.SEVKSORUMLUID");
    // The lambda runs long after this function has returned, so it captures the statement by
    // value; a reference to the local string would be dangling by then.
    cat.Register(TProcDef{QStringLiteral("SP_KIMYA_URUN_TAKIP_MAIN_LIST"),
                          {P("@ID", TParamType::Integer)},
                          [header](TProcContext &ctx) {
                              SelectWhere(ctx, header, {{"@ID", "M.ID"}}, QStringLiteral("M.ID"));
                          },
                          true});
    // The document list names the types of each document in one text.
    cat.Register(TProcDef{
        QStringLiteral("SP_KIMYA_URUN_TAKIP_MAIN_BROWSE"),
        {P("@ID", TParamType::Integer)},
        [header](TProcContext &ctx) {
            SelectWhere(ctx, header, {{"@ID", "M.ID"}}, QStringLiteral("M.ID"));
            // SelectWhere has just added its result, so the last entry is the document list. The
            // name is a reference, and assigning to it at the end replaces what the procedure
            // returns.
            TDataSet &rows = ctx.Results.back();
            // One query reads the types of all documents, even when @ID asks for a single one, and
            // saves a query per document. Its order fixes the order of the names within each text:
            // by detail row, then by process row.
            const TDataSet types = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT D.BELGEID, T.ISLEMTIPI FROM TBL_KIMYA_URUN_TAKIP_DETAY D "
                               "JOIN TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY I ON I.DETAYID = D.ID JOIN "
                               "TBL_KIMYA_ISLEM_GRUP_DETAY T ON T.ID = I.ISLEMTIPID ORDER BY "
                               "D.BELGEID, D.ID, I.ID"),
                {});
            // The first type of a document creates its empty list, and later ones are appended in
            // the order of the query.
            QHash<qint64, QStringList> byDocument;
            for (int r = 0; r < types.RecordCount(); ++r)
                byDocument[types.Value(r, QStringLiteral("BELGEID")).AsLargeInt()]
                    << types.Value(r, QStringLiteral("ISLEMTIPI")).AsString();
            QStringList columns = rows.Columns();
            columns << QStringLiteral("ISLEMTIPI");
            TDataSet out(columns);
            const int idColumn = rows.ColumnIndex(QStringLiteral("ID"));
            for (int r = 0; r < rows.RecordCount(); ++r) {
                std::vector<QVariant> row = rows.Row(r);
                // A document with the types "A" and "B" gets the text "A, B". For a document
                // without types, value returns an empty list, and joining that gives an empty
                // text, so the row still has as many values as there are columns.
                row.push_back(byDocument.value(TField(row[size_t(idColumn)]).AsLargeInt())
                                  .join(QStringLiteral(", ")));
                out.AddRow(std::move(row));
            }
            // The result is replaced only now, because the loop above still reads its rows from
            // the old one.
            rows = out;
        },
        true});
    // Every detail row of the document, and so their process rows too.
    cat.Register(TProcDef{QStringLiteral("SP_KIMYA_URUN_TAKIP_DETAY_DELETE"),
                          {Required("@BELGEID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
                              // The process rows go first, since the subquery finds them through
                              // the detail rows. Once those were deleted, it would return no IDs
                              // and match nothing.
                              ctx.Conn
                                  .Exec(QStringLiteral(
                                            "DELETE FROM TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY WHERE "
                                            "DETAYID IN (SELECT ID FROM TBL_KIMYA_URUN_TAKIP_DETAY "
                                            "WHERE BELGEID = ?)"),
                                        {belge})
                                  .finish();
                              ctx.Conn
                                  .Exec(QStringLiteral("DELETE FROM TBL_KIMYA_URUN_TAKIP_DETAY "
                                                       "WHERE BELGEID = ?"),
                                        {belge})
                                  .finish();
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_KIMYA_URUN_TAKIP_DETAY_INSERT"),
                          RecordParams(Table(kTakipDetayTable), false,
                                       {QStringLiteral("BELGEID"), QStringLiteral("ISLEMGRUPID")}),
                          [](TProcContext &ctx) {
                              // The document and the group are required, while SORUMLUID is not: a
                              // group without a chosen person is stored with a NULL there.
                              const TTableDef &t = Table(kTakipDetayTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, true));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_KIMYA_URUN_TAKIP_ISLEM_DETAY_INSERT"),
                          RecordParams(Table(kTakipIslemTable), false,
                                       {QStringLiteral("DETAYID"), QStringLiteral("ISLEMTIPID")}),
                          [](TProcContext &ctx) {
                              // DETAYID is the ID of a detail row, so that row has to be inserted
                              // before its process rows.
                              const TTableDef &t = Table(kTakipIslemTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, true));
                          }});
    cat.Register(
        TProcDef{QStringLiteral("SP_KIMYA_URUN_TAKIP_DETAY_LIST"),
                 {Required("@BELGEID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     // Supplies what ShowLines reads: the group to find the column, and the
                     // person's ID and name for the persons' grid. The LEFT JOIN keeps a detail
                     // row without a person, whose SORUMLUADI is then null.
                     SelectWhere(ctx,
                                 QStringLiteral(
                                     "SELECT D.ID, D.BELGEID, D.ISLEMGRUPID, D.SORUMLUID, "
                                     "S.ADISOYADI AS SORUMLUADI FROM TBL_KIMYA_URUN_TAKIP_DETAY "
                                     "D LEFT JOIN TBL_KIMYA_SORUMLU_TANIM S ON S.ID = D.SORUMLUID"),
                                 {{"@BELGEID", "D.BELGEID"}}, QStringLiteral("D.ID"));
                 },
                 true});
    cat.Register(TProcDef{QStringLiteral("SP_KIMYA_URUN_TAKIP_ISLEM_DETAY_LIST"),
                          {Required("@DETAYID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              // The type's ID is enough here, because ShowLines looks for the cell
                              // that holds the same ID and the matrix already shows the name.
                              SelectWhere(ctx,
                                          QStringLiteral("SELECT I.ID, I.DETAYID, I.ISLEMTIPID "
                                                         "FROM TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY I"),
                                          {{"@DETAYID", "I.DETAYID"}}, QStringLiteral("I.ID"));
                          },
                          true});
    // The processes of one document, for the companion form's rows.
    cat.Register(TProcDef{
        QStringLiteral("SP_KIMYA_URUN_TAKIP_ISLEM_DETAY_BROWSE"),
        {P("@BELGEID", TParamType::Integer, 0)},
        [](TProcContext &ctx) {
            // The parameter is declared with 0, so a call that leaves it out still filters by
            // BELGEID = 0. Were it null, SelectWhere would drop the condition and return the
            // processes of all documents. The group is taken from the detail row, the type from
            // the process row, and the order repeats the one in which they were inserted.
            SelectWhere(
                ctx,
                QStringLiteral(
                    "SELECT I.ID, I.DETAYID, D.ISLEMGRUPID, G.GRUPADI, I.ISLEMTIPID, T.ISLEMTIPI "
                    "FROM TBL_KIMYA_URUN_TAKIP_ISLEM_DETAY I JOIN TBL_KIMYA_URUN_TAKIP_DETAY D ON "
                    "D.ID = I.DETAYID JOIN TBL_KIMYA_ISLEM_GRUP_MAIN G ON G.ID = D.ISLEMGRUPID "
                    "JOIN TBL_KIMYA_ISLEM_GRUP_DETAY T ON T.ID = I.ISLEMTIPID"),
                {{"@BELGEID", "D.BELGEID"}}, QStringLiteral("D.ID, I.ID"));
        },
        true});
}

// The companion form of a tracking document: the batch's header and, row by
// row, the chemical used in each process of the document.
void RegisterRefakatci(TProcCatalogue &cat) {
    TSchema &schema = TSchema::Company();
    const QString main = QStringLiteral("TBL_KIMYA_REFAKATCI_MAIN");
    const QString detay = QStringLiteral("TBL_KIMYA_REFAKATCI_DETAY");
    // MIKTAR has six decimals like that of the tracking document, from which the form takes its
    // quantity, so nothing is rounded away in the copy. The chemicals' quantities in the detail
    // table have four.
    schema.AddTable(
        {main,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50, true},
          C{QStringLiteral("BELGETARIHI"), T::DateTime},
          C{QStringLiteral("TAKIPID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer}, C{QStringLiteral("CARIID"), T::Integer},
          DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, true, 0),
          C{QStringLiteral("SORUMLUID"), T::Integer, 0, true},
          C{QStringLiteral("KUMASINYAPISI"), T::Text, 100},
          C{QStringLiteral("PARTINO"), T::Text, 100},
          C{QStringLiteral("DAHILISIPARISNO"), T::Text, 100},
          C{QStringLiteral("KORVANECASNO"), T::Text, 100},
          C{QStringLiteral("MAKINANO"), T::Text, 100}, C{QStringLiteral("ACIKLAMA"), T::Memo}},
         {TIndexDef{{QStringLiteral("BELGEKODU")}, false}}});
    schema.AddTable(
        {detay,
         {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
          C{QStringLiteral("ISLEMGRUPID"), T::Integer}, C{QStringLiteral("ISLEMTIPID"), T::Integer},
          C{QStringLiteral("STOKID"), T::Integer, 0, true},
          C{QStringLiteral("URUNACIKLAMA"), T::Memo},
          DecimalColumn(QStringLiteral("MIKTAR"), 21, 4, true, 0),
          C{QStringLiteral("MIKTARACIKLAMA"), T::Text, 100}, C{QStringLiteral("SURE"), T::Integer},
          C{QStringLiteral("ISI"), T::Text, 50}, C{QStringLiteral("ACIKLAMA"), T::Memo}},
         {TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("ID")}, false}}});
    const QString used = QStringLiteral("Kimya Refakatçi Formu");
    // A tracking document that has a companion form stays, as do the stock, account and person the
    // form names. The stock and the account are stored again on this header, so it does not read
    // them through TAKIPID.
    schema.AddReference({main, QStringLiteral("TAKIPID"), kTakipTable, false, used});
    schema.AddReference(
        {main, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), false, used});
    schema.AddReference(
        {main, QStringLiteral("CARIID"), QStringLiteral("TBL_CARI_MAIN"), false, used});
    schema.AddReference({main, QStringLiteral("SORUMLUID"), kSorumluTable, false, used});
    // The rows of chemicals go with their form. The stock, group and type they name are kept by
    // the references that follow.
    schema.AddReference({detay, QStringLiteral("BELGEID"), main, true, QString()});
    schema.AddReference(
        {detay, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), false, used});
    schema.AddReference({detay, QStringLiteral("ISLEMGRUPID"), kGrupTable, false, used});
    schema.AddReference({detay, QStringLiteral("ISLEMTIPID"), kTipTable, false, used});
    // Unlike the tracking document, this one uses the standard procedures for its detail rows as
    // well, so just the lists are written out below.
    RegisterCrudProcedures(Table(main), cat);
    RegisterCrudProcedures(Table(detay), cat);

    // The tracking document's code is renamed to TAKIPKODU, because M.* already brings a
    // BELGEKODU, the form's own. The alias SORUMLUADI likewise gives the person's name a column of
    // its own next to SORUMLUID.
    const QString header = QStringLiteral(
        "SELECT M.*, K.BELGEKODU AS TAKIPKODU, S.STOKKODU, S.STOKADI, C.CARIKODU, C.CARIADI, "
        "P.ADISOYADI AS SORUMLUADI FROM TBL_KIMYA_REFAKATCI_MAIN M LEFT JOIN "
        "TBL_KIMYA_URUN_TAKIP_MAIN K ON K.ID = M.TAKIPID LEFT JOIN TBL_STOK_MAIN S ON S.ID = "
        "M.STOKID LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID LEFT JOIN TBL_KIMYA_SORUMLU_TANIM P "
        "ON P.ID = M.SORUMLUID");
    // Both names run the same statement, and each lambda holds its own copy of it. The browse list
    // needs no extra column here, unlike that of the tracking document.
    for (const char *name : {"SP_KIMYA_REFAKATCI_MAIN_LIST", "SP_KIMYA_REFAKATCI_MAIN_BROWSE"})
        cat.Register(
            TProcDef{QLatin1String(name),
                     {P("@ID", TParamType::Integer)},
                     [header](TProcContext &ctx) {
                         SelectWhere(ctx, header, {{"@ID", "M.ID"}}, QStringLiteral("M.ID"));
                     },
                     true});
    cat.Register(TProcDef{
        QStringLiteral("SP_KIMYA_REFAKATCI_DETAY_LIST"),
        {Required("@BELGEID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The LEFT JOINs keep a row whose group or type is empty, since the table does not
            // demand either. The unit is not stored in the row: it is read through the stock's
            // BIRIMID, so a unit changed on the stock also shows in older forms.
            SelectWhere(
                ctx,
                QStringLiteral(
                    "SELECT D.ID, D.BELGEID, G.GRUPADI, T.ISLEMTIPI, S.STOKADI, D.URUNACIKLAMA, "
                    "D.MIKTAR, B.BIRIM, D.MIKTARACIKLAMA, D.SURE, D.ISI, D.ACIKLAMA, D.STOKID, "
                    "D.ISLEMGRUPID, D.ISLEMTIPID FROM TBL_KIMYA_REFAKATCI_DETAY D LEFT JOIN "
                    "TBL_KIMYA_ISLEM_GRUP_MAIN G ON G.ID = D.ISLEMGRUPID LEFT JOIN "
                    "TBL_KIMYA_ISLEM_GRUP_DETAY T ON T.ID = D.ISLEMTIPID LEFT JOIN TBL_STOK_MAIN S "
                    "ON S.ID = D.STOKID LEFT JOIN TBL_BIRIM B ON B.ID = S.BIRIMID"),
                {{"@BELGEID", "D.BELGEID"}}, QStringLiteral("D.ID"));
        },
        true});
}
} // namespace

void RegisterChemicalDatabase() {
    // The function's own address is the key under which its first run is remembered. A later call
    // returns at once, so tables, references and procedures are not added twice.
    if (!FirstRegistration(&RegisterChemicalDatabase))
        return;
    // The accounts database goes first, because the references below point to tables that are not
    // added here, such as TBL_CARI_MAIN.
    RegisterAccountsDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The order matters: the tracking tables refer to the groups, types and persons, and the
    // companion form refers to those and to the tracking document.
    RegisterDefinitions(cat);
    RegisterTakip(cat);
    RegisterRefakatci(cat);
}
