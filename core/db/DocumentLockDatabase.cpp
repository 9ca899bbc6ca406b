/*
 * Declares the tables and procedures of two independent locks on documents, and parses the date
 * text the range check receives. The first lock is one row per table stem and document number,
 * carrying a flag; the second is a set of day ranges per form, written singly or for many forms at
 * once. Helpers at the top check the parameters and bring them to their stored form, and the
 * procedure lambdas then bind the results into SQL or hand them to TableWriter. Stored and
 * compared dates must go through the same day conversion, or equal days would not match.
 * Registration fills the schema and the catalogue; the lambdas look their tables up when they are
 * called.
 */
#include "core/db/DocumentLockDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

// Looks the table up at call time and hands out a reference to the schema's own definition. The
// dereference at the end relies on Raise not returning.
const TTableDef &DeclaredTable(const TProcContext &ctx, const QString &name) {
    const TTableDef *table = TSchema::Company().Table(name);
    if (!table)
        ctx.Raise(QStringLiteral("Tablo bulunamadı: %1").arg(name));
    return *table;
}

// The stem a caller names must belong to a declared table; it is only ever
// stored and compared as a bound value.
QString CheckedStem(const TProcContext &ctx) {
    // Trimming and upper-casing give one spelling per table, so " fatura " and "FATURA" meet in
    // the same lock row. The stem is kept without its "TBL_" prefix, which is added just for the
    // schema lookup.
    QString stem = ctx.Str(QStringLiteral("@TABLENAME")).trimmed().toUpper();
    if (stem.isEmpty() || !TSchema::Company().Table(QStringLiteral("TBL_") + stem))
        ctx.Raise(QStringLiteral("Tablo bulunamadı: %1").arg(stem));
    return stem;
}

// The number is text and is compared as text: outer blanks are dropped, but "007" and "7" remain
// two different documents.
QString CheckedBelgeId(const TProcContext &ctx) {
    const QString id = ctx.Str(QStringLiteral("@BELGEID")).trimmed();
    if (id.isEmpty())
        ctx.Raise(QStringLiteral("Belge numarası boş olamaz."));
    return id;
}

// Locks are whole days: every stored bound and every compared date is the start
// of its day, so both databases compare them alike (SQLite as ISO texts).
QVariant DayValue(const QDate &d) {
    // startOfDay gives the first valid moment of the day in local time, which also holds on a day
    // whose midnight is skipped by a clock change.
    return QVariant(d.startOfDay());
}

// Drops the time of day, so 5 March 17:30 becomes 5 March. A value that gives no valid date is
// refused here, before anything is written.
QDate DateParam(const TProcContext &ctx, const char *name) {
    const QString n = QLatin1String(name);
    const QDateTime dt = TField(ctx.Param(n)).AsDateTime();
    if (!dt.isValid())
        ctx.Raise(QStringLiteral("Geçersiz tarih: %1").arg(n));
    return dt.date();
}

// Gives a null string when the form is not in the catalogue; the caller's write then goes on
// without a description.
QString FormDescription(TConnection &conn, const QVariant &formId) {
    const TDataSet f = QueryToDataSet(
        conn, QStringLiteral("SELECT ACIKLAMA FROM TBL_FORMS WHERE ID = ?"), {formId});
    return f.IsEmpty() ? QString() : f.Value(0, QStringLiteral("ACIKLAMA")).AsString();
}

// The column values shared by the single insert and the update. FORM is a copy of the description
// at the moment of writing, which the list falls back on once the form has left the catalogue.
std::vector<std::pair<QString, QVariant>> LockValues(TProcContext &ctx) {
    const QVariant formId = ctx.Param(QStringLiteral("@FORMID"));
    return {{QStringLiteral("FORMID"), formId},
            {QStringLiteral("FORM"), FormDescription(ctx.Conn, formId)},
            {QStringLiteral("ILKTARIH"), DayValue(DateParam(ctx, "@ILKTARIH"))},
            {QStringLiteral("SONTARIH"), DayValue(DateParam(ctx, "@SONTARIH"))}};
}

void RegisterLockedForms(TProcCatalogue &cat) {
    // The unique index over both columns is what the ON CONFLICT clause of the insert below names.
    // Both databases reject that statement if no unique index matches its columns, so the two must
    // change together.
    const TTableDef table{
        QStringLiteral("TBL_LOCKED_FORMS"),
        {C{QStringLiteral("TABLENAME"), T::Text, 100, true},
         C{QStringLiteral("BELGEID"), T::Text, 50, true},
         C{QStringLiteral("ISLOCK"), T::Boolean, 0, false, 0}},
        {TIndexDef{{QStringLiteral("TABLENAME"), QStringLiteral("BELGEID")}, true}}};
    TSchema::Company().AddTable(table);
    // USERNAME is an alias made by the list query below, not a column of this table, so it is
    // given to the schema separately.
    TSchema::Company().AddSpelling(QStringLiteral("USERNAME"));

    // One row per document: setting or removing the lock replaces it, so its
    // creation stamp tells who did it last and when.
    cat.Register(TProcDef{
        QStringLiteral("SP_LOCKED_FORMS_INSERT"),
        {Required("@TABLENAME", TParamType::String), Required("@BELGEID", TParamType::String),
         Required("@ISLOCK", TParamType::Boolean)},
        [](TProcContext &ctx) {
            const TTableDef &locks = DeclaredTable(ctx, QStringLiteral("TBL_LOCKED_FORMS"));
            const QString stem = CheckedStem(ctx);
            const QString id = CheckedBelgeId(ctx);
            const std::vector<std::pair<QString, QVariant>> values{
                {QStringLiteral("TABLENAME"), stem},
                {QStringLiteral("BELGEID"), id},
                {QStringLiteral("ISLOCK"), ctx.Bool(QStringLiteral("@ISLOCK"))}};
            // The upsert is hand-written SQL and does not pass through TableWriter's own writes,
            // so the values are checked against the column definitions here first.
            for (const auto &[column, value] : values)
                TableWriter::CheckValue(locks, *locks.Column(column), value);
            // Two workstations locking one document at once: the later one's
            // row stands, stamped as made by it.
            ctx.Conn
                .Exec(QStringLiteral(
                          "INSERT INTO TBL_LOCKED_FORMS (TABLENAME, BELGEID, ISLOCK, CREATEDATE, "
                          "CREATEUSERID) VALUES (?, ?, ?, ?, ?) ON CONFLICT (TABLENAME, BELGEID) "
                          "DO UPDATE SET ISLOCK = excluded.ISLOCK, CREATEDATE = "
                          "excluded.CREATEDATE, CREATEUSERID = excluded.CREATEUSERID, CHANGEDATE "
                          "= NULL, CHANGEUSERID = NULL, ROWVERSION = TBL_LOCKED_FORMS.ROWVERSION "
                          "+ 1"),
                      {stem, id, ctx.Bool(QStringLiteral("@ISLOCK")), QDateTime::currentDateTime(),
                       ctx.Conn.Session().UserID})
                .finish();
        }});

    // A row does not by itself mean the document is locked: removing a lock leaves the row with
    // ISLOCK false, so the caller must read the flag. The left join keeps the row when its user no
    // longer exists, with USERNAME then NULL.
    cat.Register(TProcDef{
        QStringLiteral("SP_LOCKED_FORMS_LIST"),
        {Required("@TABLENAME", TParamType::String), Required("@BELGEID", TParamType::String)},
        [](TProcContext &ctx) {
            const QString stem = CheckedStem(ctx);
            // The number is trimmed as on insert, or a padded one would miss its row. A blank
            // number is not refused here; it finds nothing, since the insert accepts none.
            ctx.Select(
                QStringLiteral("SELECT L.ISLOCK, U.DESCRIPTION AS USERNAME, L.CREATEDATE "
                               "FROM TBL_LOCKED_FORMS L LEFT JOIN TBL_USER_MAIN U "
                               "ON U.ID = L.CREATEUSERID WHERE L.TABLENAME = ? AND L.BELGEID = ?"),
                {stem, ctx.Str(QStringLiteral("@BELGEID")).trimmed()});
        },
        true});
}

// Names the same columns as the unique index of TBL_EVRAK_KILIT below. InsertIfMissing uses them
// to decide whether a range is already there, so key and index must stay the same.
const QStringList kLockKey{QStringLiteral("FORMID"), QStringLiteral("ILKTARIH"),
                           QStringLiteral("SONTARIH")};

// The lock of the form over that very range, 0 when there is none.
qint64 ExistingLock(TProcContext &ctx, const std::vector<std::pair<QString, QVariant>> &values) {
    // The values are picked by column name, so the order in which LockValues lists them does not
    // matter, and FORM plays no part in the match.
    QVariant form, first, last;
    for (const auto &[column, value] : values) {
        if (column == QLatin1String("FORMID"))
            form = value;
        else if (column == QLatin1String("ILKTARIH"))
            first = value;
        else if (column == QLatin1String("SONTARIH"))
            last = value;
    }
    const TDataSet row = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT ID FROM TBL_EVRAK_KILIT WHERE FORMID = ? AND ILKTARIH = ? AND "
                       "SONTARIH = ?"),
        {form, first, last});
    // The unique index allows at most one such row, so the first is the answer.
    return row.IsEmpty() ? 0 : row.Value(0, QStringLiteral("ID")).AsLargeInt();
}

void RegisterDateLocks(TProcCatalogue &cat) {
    // The index refuses just an identical range. Overlapping ones may stand side by side: a form
    // can hold 1-31 January and 15 January-15 February as two rows.
    const TTableDef table{QStringLiteral("TBL_EVRAK_KILIT"),
                          {C{QStringLiteral("FORMID"), T::Integer, 0, true},
                           C{QStringLiteral("FORM"), T::Text, 100},
                           C{QStringLiteral("ILKTARIH"), T::DateTime, 0, true},
                           C{QStringLiteral("SONTARIH"), T::DateTime, 0, true}},
                          // A form's range is locked once: the key of the bulk lock.
                          {TIndexDef{{QStringLiteral("FORMID"), QStringLiteral("ILKTARIH"),
                                      QStringLiteral("SONTARIH")},
                                     true}}};
    TSchema::Company().AddTable(table);
    // BROWSE and DELETE as for any table; the list and the writes below.
    RegisterCrudProcedures(table, cat);

    // The form's description comes from the form catalogue, so a renamed form
    // shows its new name; the stored one stands in for a form no longer there.
    cat.Register(
        TProcDef{QStringLiteral("SP_EVRAK_KILIT_LIST"),
                 {P("@ID", TParamType::Integer)},
                 [](TProcContext &ctx) {
                     QString sql = QStringLiteral(
                         "SELECT K.ID, K.FORMID, COALESCE(F.ACIKLAMA, K.FORM) AS FORM, K.ILKTARIH, "
                         "K.SONTARIH, K.CREATEDATE, K.CREATEUSERID, K.CHANGEDATE, K.CHANGEUSERID "
                         "FROM TBL_EVRAK_KILIT K LEFT JOIN TBL_FORMS F ON F.ID = K.FORMID");
                     std::vector<QVariant> binds;
                     // With no ID the whole list is returned; with one, that row or nothing.
                     if (!ctx.IsNull(QStringLiteral("@ID"))) {
                         sql += QStringLiteral(" WHERE K.ID = ?");
                         binds.push_back(ctx.Param(QStringLiteral("@ID")));
                     }
                     // SQLite hands dates back as texts: both databases give date values,
                     // so the list shows them in the regional form.
                     const TDataSet rows =
                         QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY K.ID"), binds);
                     // The rows are copied into a second set with the same columns because their
                     // values are changed on the way, which is also why the result is added by
                     // hand and not through Select.
                     TDataSet out(rows.Columns());
                     const int first = rows.ColumnIndex(QStringLiteral("ILKTARIH"));
                     const int last = rows.ColumnIndex(QStringLiteral("SONTARIH"));
                     for (int i = 0; i < rows.RecordCount(); ++i) {
                         std::vector<QVariant> row = rows.Row(i);
                         // The test for a missing column matters: a negative index cast to size_t
                         // would point far outside the row.
                         for (int c : {first, last})
                             if (c >= 0)
                                 row[size_t(c)] = TField(row[size_t(c)]).AsDateTime();
                         out.AddRow(std::move(row));
                     }
                     ctx.AddResult(std::move(out));
                 },
                 true});

    cat.Register(TProcDef{
        QStringLiteral("SP_EVRAK_KILIT_INSERT"),
        {Required("@FORMID", TParamType::Integer), Required("@ILKTARIH", TParamType::DateTime),
         Required("@SONTARIH", TParamType::DateTime)},
        [](TProcContext &ctx) {
            const TTableDef &t = DeclaredTable(ctx, QStringLiteral("TBL_EVRAK_KILIT"));
            const auto values = LockValues(ctx);
            // Gives 0 when the key is already taken, for instance by another workstation a moment
            // earlier. The caller gets the ID of the standing row in that case, so a repeated
            // insert returns the same ID and is no error.
            qint64 id = TableWriter::InsertIfMissing(ctx.Conn, t, kLockKey, values);
            // The form has that very range locked already: that is its lock.
            if (id == 0)
                id = ExistingLock(ctx, values);
            ctx.SetReturn(id);
        }});

    cat.Register(TProcDef{
        QStringLiteral("SP_EVRAK_KILIT_UPDATE"),
        {Required("@ID", TParamType::Integer), Required("@FORMID", TParamType::Integer),
         Required("@ILKTARIH", TParamType::DateTime), Required("@SONTARIH", TParamType::DateTime)},
        [](TProcContext &ctx) {
            const TTableDef &t = DeclaredTable(ctx, QStringLiteral("TBL_EVRAK_KILIT"));
            const auto values = LockValues(ctx);
            // Looks for the range before writing, so that a clash gives a readable message and not
            // the index's refusal. Saving row 7 with its range unchanged finds 7 itself and
            // passes; finding row 9 there is refused.
            const qint64 same = ExistingLock(ctx, values);
            if (same != 0 && same != ctx.Int64(QStringLiteral("@ID")))
                ctx.Raise(QStringLiteral("Bu Evrak İçin Aynı Tarih Aralığında Kilit Var.!"));
            // No changed row means the ID does not exist, which is reported and not passed over as
            // a successful save.
            if (TableWriter::Update(ctx.Conn, t, ctx.Int64(QStringLiteral("@ID")), values) == 0)
                ctx.Raise(
                    QStringLiteral("Kayıt bulunamadı: %1").arg(ctx.Int64(QStringLiteral("@ID"))));
        }});

    // One range for every document form: a form that has the very range
    // already keeps its row, the others get one.
    cat.Register(TProcDef{
        QStringLiteral("SP_EVRAK_KILIT_TOPLU_INSERT_UPDATE"),
        {Required("@ILKTARIH", TParamType::DateTime), Required("@SONTARIH", TParamType::DateTime)},
        [](TProcContext &ctx) {
            const TTableDef &t = DeclaredTable(ctx, QStringLiteral("TBL_EVRAK_KILIT"));
            // Called just for its refusal: the query below reads TBL_FORMS directly and needs no
            // definition.
            DeclaredTable(ctx, QStringLiteral("TBL_FORMS"));
            const QVariant first = DayValue(DateParam(ctx, "@ILKTARIH"));
            const QVariant last = DayValue(DateParam(ctx, "@SONTARIH"));
            // TIP is the tag that the start-up registration stores with a form, and 1 selects the
            // forms locked here. NOT EXISTS leaves out those with exactly this range; a form with
            // a longer range covering it still gets its own row.
            const TDataSet forms = QueryToDataSet(
                ctx.Conn,
                QStringLiteral("SELECT F.ID, F.ACIKLAMA FROM TBL_FORMS F WHERE F.TIP = 1 AND NOT "
                               "EXISTS (SELECT 1 FROM TBL_EVRAK_KILIT K WHERE K.FORMID = F.ID "
                               "AND K.ILKTARIH = ? AND K.SONTARIH = ?) ORDER BY F.ID"),
                {first, last});
            // Another workstation locking the same range at once adds none twice.
            for (int i = 0; i < forms.RecordCount(); ++i)
                TableWriter::InsertIfMissing(
                    ctx.Conn, t, kLockKey,
                    {{QStringLiteral("FORMID"), forms.Value(i, QStringLiteral("ID")).Value()},
                     {QStringLiteral("FORM"), forms.Value(i, QStringLiteral("ACIKLAMA")).Value()},
                     {QStringLiteral("ILKTARIH"), first},
                     {QStringLiteral("SONTARIH"), last}});
        }});

    // Removes exactly that range from every form; other ranges stay.
    cat.Register(TProcDef{
        QStringLiteral("SP_EVRAK_KILIT_TOPLU_DELETE"),
        {Required("@ILKTARIH", TParamType::DateTime), Required("@SONTARIH", TParamType::DateTime)},
        [](TProcContext &ctx) {
            // Equality is enough to find the range because stored bounds are starts of days, as
            // are the two values bound here. Deleting 1-31 January leaves 1-15 January alone, and
            // a range that nobody has deletes nothing without an error.
            DeclaredTable(ctx, QStringLiteral("TBL_EVRAK_KILIT"));
            ctx.Conn
                .Exec(
                    QStringLiteral(
                        "DELETE FROM TBL_EVRAK_KILIT WHERE ILKTARIH = ? AND SONTARIH = ?"),
                    {DayValue(DateParam(ctx, "@ILKTARIH")), DayValue(DateParam(ctx, "@SONTARIH"))})
                .finish();
        }});

    // Answers whether a form is locked on a day by returning the ranges that contain it: an empty
    // result means it is not, and overlapping ranges give several rows.
    cat.Register(TProcDef{
        QStringLiteral("SP_EVRAK_KILIT_KONTROL"),
        {Required("@FORMID", TParamType::Integer), Required("@TARIH", TParamType::String)},
        [](TProcContext &ctx) {
            const QString text = ctx.Str(QStringLiteral("@TARIH"));
            const QDate day = ParseLockDate(text);
            if (!day.isValid())
                ctx.Raise(QStringLiteral("Geçersiz tarih: \"%1\"").arg(text));
            // Both ends are inclusive. For a lock of 1-31 January, a text of 31 January 23:59 is
            // cut to the start of the 31st and so still meets SONTARIH; with its time kept it
            // would fall after the bound.
            const QVariant d = DayValue(day);
            ctx.Select(QStringLiteral("SELECT ID, FORMID, ILKTARIH, SONTARIH FROM TBL_EVRAK_KILIT "
                                      "WHERE FORMID = ? AND ILKTARIH <= ? AND SONTARIH >= ? "
                                      "ORDER BY ID"),
                       {ctx.Param(QStringLiteral("@FORMID")), d, d});
        },
        true});
}

// The regional short date as the program's formatting module sees it: the
// default locale's order of day, month and year and its separator. The
// procedure layer sits below that module, so it reads the same locale itself.
struct TDateOrder {
    // Positions in the text once it is split at the separator, so the three are always 0, 1 and 2
    // in some order. The defaults read day.month.year.
    int Day = 0, Month = 1, Year = 2;
    QChar Separator = QLatin1Char('.');
};

// Finds where day, month and year first appear in the locale's short format and turns those places
// into an order. For "M/d/yy" the places are 0, 2 and 4, which gives Month 0, Day 1, Year 2 and
// the separator "/".
TDateOrder RegionalOrder() {
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    TDateOrder o;
    qsizetype d = -1, m = -1, y = -1;
    bool quoted = false, sep = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        // Text between single quotes is literal in a Qt date format, so a d, M or y inside it must
        // not be taken for a date part.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('d') && d < 0)
            d = i;
        else if (c == QLatin1Char('M') && m < 0)
            m = i;
        else if (c == QLatin1Char('y') && y < 0)
            y = i;
        else if (!c.isLetter() && !sep && !c.isSpace()) {
            // The first sign that is neither letter nor blank is kept. Blanks are passed over, so
            // "d. M. yyyy" gives the point, and ParseLockDate trims the blanks left around the
            // parts.
            o.Separator = c;
            sep = true;
        }
    }
    // Without all three parts no order can be worked out, so the default order stays, with the
    // separator if one was found.
    if (d < 0 || m < 0 || y < 0)
        return o;
    // Counts how many of the three places lie before p. In "yyyy-MM-dd" they are 0, 5 and 8, so
    // the year gets 0, the month 1 and the day 2.
    auto rank = [&](qsizetype p) { return int((p > d) + (p > m) + (p > y)); };
    o.Day = rank(d);
    o.Month = rank(m);
    o.Year = rank(y);
    return o;
}
} // namespace

// Tries the regional form first and the ISO form after it. A text that fails the first in any way,
// even by an impossible day such as 31.02.2024, goes on to the second.
QDate ParseLockDate(const QString &AText) {
    const QString s = AText.trimmed();
    if (s.isEmpty())
        return {};
    QDate d;
    // Day and month may come without their leading zero; the year has four digits.
    const TDateOrder o = RegionalOrder();
    const QStringList parts = s.split(o.Separator);
    // Exactly three parts are required, which also keeps the indexes of the order within the list.
    if (parts.size() == 3) {
        bool okD = false, okM = false, okY = false;
        const int day = parts[o.Day].trimmed().toInt(&okD);
        const int month = parts[o.Month].trimmed().toInt(&okM);
        const QString yearText = parts[o.Year].trimmed();
        const int year = yearText.toInt(&okY);
        // The length is tested on the text because toInt would accept "24" and the date would land
        // in the year 24. So 5.3.2024 is read, while 5.3.24 is refused.
        if (okD && okM && okY && yearText.size() == 4) {
            d = QDate(year, month, day);
            if (d.isValid())
                return d;
        }
    }
    // The first ten characters must be a whole ISO date, and what follows must begin with T or a
    // blank: "2024-03-05T17:30" gives 5 March, "2024-03-05x" nothing. The time itself is not read,
    // so an offset in it does not move the day. Shorter texts fail isValid first, which keeps
    // at(10) within the text.
    d = QDate::fromString(s.left(10), Qt::ISODate);
    if (d.isValid() &&
        (s.size() == 10 || s.at(10) == QLatin1Char('T') || s.at(10) == QLatin1Char(' ')))
        return d;
    return {};
}

void RegisterDocumentLockDatabase() {
    // The function's own address is the key under which its first run is noted; a repeated call
    // leaves the schema and the catalogue as they are.
    if (!FirstRegistration(&RegisterDocumentLockDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterLockedForms(cat);
    RegisterDateLocks(cat);
}
