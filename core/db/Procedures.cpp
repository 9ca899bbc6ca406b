#include "core/db/Procedures.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/DbRefusal.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/text/Decimal.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <limits>
#include <optional>
#include <sqlite3.h>

// ---------------------------------------------------------------- catalogue

TProcCatalogue &TProcCatalogue::Company() {
    static TProcCatalogue catalogue;
    return catalogue;
}

QString TProcCatalogue::NormalName(const QString &name) {
    QString n = name.trimmed();
    const int semi = n.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        n = n.left(semi);
    if (n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        n = n.mid(4);
    return n.toUpper();
}

void TProcCatalogue::Register(TProcDef def) {
    def.Name = NormalName(def.Name);
    for (TProcParamDef &p : def.Params) {
        p.Name = p.Name.toUpper();
        // A text declared with an empty default is empty when left unset, not
        // NULL: a column that takes no NULL gets the procedure's rule.
        if (p.Type == TParamType::String && p.Default.typeId() == QMetaType::QString &&
            p.Default.toString().isNull())
            p.Default = QVariant(QString(QLatin1String("")));
        // A decimal's default is a decimal too, as a value set would be.
        if (p.Type == TParamType::Decimal)
            if (const auto d = TDecimal::FromVariant(p.Default))
                p.Default = QVariant::fromValue(*d);
    }
    const QString key = def.Name;
    const auto required = fRequirements.constFind(key);
    if (required != fRequirements.constEnd())
        Apply(def, *required);
    fProcs.insert(key, std::make_shared<TProcDef>(std::move(def)));
    ++fGeneration;
}

void TProcCatalogue::Apply(TProcDef &ADef, const std::vector<TRequirement> &ARequirements) {
    for (const TRequirement &r : ARequirements) {
        auto p = std::find_if(ADef.Params.begin(), ADef.Params.end(),
                              [&](const TProcParamDef &d) { return d.Name == r.Param; });
        if (p == ADef.Params.end())
            throw std::logic_error(QStringLiteral("%1 yordamında %2 parametresi yok.")
                                       .arg(ADef.Name, r.Param)
                                       .toStdString());
        p->Blank = r.Rule;
        if (!r.BlankText.isEmpty())
            p->BlankText = r.BlankText;
    }
}

void TProcCatalogue::Require(const QString &AProcedure, std::vector<TRequirement> ARequirements) {
    const QString key = NormalName(AProcedure);
    for (TRequirement &r : ARequirements)
        r.Param = r.Param.toUpper();
    std::vector<TRequirement> &all = fRequirements[key];
    all.insert(all.end(), ARequirements.begin(), ARequirements.end());
    if (const auto known = fProcs.constFind(key); known != fProcs.constEnd()) {
        Apply(*known.value(), ARequirements);
        ++fGeneration;
    }
}

const TProcDef *TProcCatalogue::Find(const QString &name) const {
    auto it = fProcs.constFind(NormalName(name));
    return it == fProcs.constEnd() ? nullptr : it.value().get();
}

std::shared_ptr<const TProcDef> TProcCatalogue::FindShared(const QString &name) const {
    auto it = fProcs.constFind(NormalName(name));
    return it == fProcs.constEnd() ? nullptr : it.value();
}

QStringList TProcCatalogue::Names() const {
    QStringList names = fProcs.keys();
    names.sort();
    return names;
}

void RequireValues(TProcCatalogue &ACatalogue, const QString &AProcedure,
                   std::initializer_list<TRequiredValue> AValues, TBlankRule ARule) {
    std::vector<TProcCatalogue::TRequirement> requirements;
    for (const TRequiredValue &v : AValues)
        requirements.push_back({QString::fromUtf8(v.Param), QString::fromUtf8(v.BlankText), ARule});
    ACatalogue.Require(AProcedure, std::move(requirements));
}

void RequireOnSave(TProcCatalogue &ACatalogue, const QString &AStem,
                   std::initializer_list<TRequiredValue> AValues) {
    RequireValues(ACatalogue, QStringLiteral("SP_%1_INSERT").arg(AStem), AValues,
                  TBlankRule::Refused);
    RequireValues(ACatalogue, QStringLiteral("SP_%1_UPDATE").arg(AStem), AValues,
                  TBlankRule::RefusedWhenGiven);
}

// ---------------------------------------------------------------- context

TProcContext::TProcContext(TConnection &conn, const TProcDef &def, std::vector<TParameter> &params)
    : Conn(conn), Def(def), fParams(params) {}

const TParameter *TProcContext::Find(const QString &name) const {
    // Names are declared in capitals and nearly always asked for so.
    if (fLast && fLast->Def.Name == name)
        return fLast;
    for (const TParameter &p : fParams)
        if (p.Def.Name == name)
            return fLast = &p;
    for (const TParameter &p : fParams)
        if (p.Def.Name.compare(name, Qt::CaseInsensitive) == 0)
            return fLast = &p;
    // A body asking for a parameter it did not declare is a programming error.
    throw EDatabaseError(
        QStringLiteral("%1 yordamında '%2' parametresi tanımlı değil.").arg(Def.Name, name));
}

QVariant TProcContext::Param(const QString &name) const {
    const TParameter *p = Find(name);
    return p->Assigned ? p->Value : p->Def.Default;
}

bool TProcContext::IsUnset(const QString &name) const {
    return !Find(name)->Assigned;
}

bool TProcContext::IsNull(const QString &name) const {
    const QVariant v = Param(name);
    return v.isNull() || !v.isValid();
}

QString TProcContext::Str(const QString &name) const {
    return TField(Param(name)).AsString();
}

int TProcContext::Int(const QString &name) const {
    return TField(Param(name)).AsInteger();
}

qint64 TProcContext::Int64(const QString &name) const {
    return TField(Param(name)).AsLargeInt();
}

double TProcContext::Float(const QString &name) const {
    return TField(Param(name)).AsFloat();
}

TDecimal TProcContext::Decimal(const QString &name) const {
    return TField(Param(name)).AsDecimal();
}

bool TProcContext::Bool(const QString &name) const {
    return TField(Param(name)).AsBoolean();
}

TFilter TProcContext::Filter(const QString &name) const {
    const QVariant v = Param(name);
    if (v.canConvert<TFilter>())
        return v.value<TFilter>();
    return {};
}

void TProcContext::SetOutput(const QString &name, const QVariant &value) {
    auto *p = const_cast<TParameter *>(Find(name));
    p->Value = value;
    p->Assigned = true;
}

TDataSet &TProcContext::Select(const QString &sql, const std::vector<QVariant> &binds) {
    Results.push_back(QueryToDataSet(Conn, sql, binds));
    return Results.back();
}

TDataSet &TProcContext::AddResult(TDataSet set) {
    Results.push_back(std::move(set));
    return Results.back();
}

void TProcContext::Message(const QString &text) {
    Conn.SendMessage(text);
}

void TProcContext::Raise(const QString &text) const {
    throw EDatabaseError(text);
}

// ---------------------------------------------------------------- running

namespace {
// How a result column is read. SQLite keeps dates as ISO texts and decimals
// as decimal texts: a column that comes straight from a declared date or
// decimal column is given back as a date or a TDecimal, as PostgreSQL gives
// it, so that grids, reports and callers see one type on both databases; a
// computed column is a decimal when the exact SUM or DECIMAL_SUB made it.
// PostgreSQL gives NUMERIC values as their text (of a column typed as a
// double), which becomes a TDecimal.
enum TColumnKind : char { kPlain, kSqliteDate, kSqliteDecimal, kSqliteComputed, kPgNumber };

std::vector<char> SqliteColumnKinds(sqlite3_stmt *stmt, int n) {
    std::vector<char> kinds(size_t(n), kPlain);
    if (!stmt)
        return kinds;
    for (int i = 0; i < n; ++i) {
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *column = sqlite3_column_origin_name(stmt, i);
        if (!table || !column) {
            kinds[size_t(i)] = kSqliteComputed;
            continue;
        }
        const TTableDef *def = TSchema::Company().Table(QString::fromUtf8(table));
        const TColumnDef *col = def ? def->Column(QString::fromUtf8(column)) : nullptr;
        if (col && col->Type == TColumnType::DateTime)
            kinds[size_t(i)] = kSqliteDate;
        else if (col && col->Type == TColumnType::Decimal)
            kinds[size_t(i)] = kSqliteDecimal;
    }
    return kinds;
}

// A value of a decimal column; a text that is no number stays a text.
QVariant AsDecimalValue(const QVariant &v) {
    if (v.isNull() || IsDecimal(v))
        return v;
    const auto d = TDecimal::FromVariant(v);
    return d ? QVariant::fromValue(*d) : v;
}

// What the first run of a cached statement learned of its result: the
// columns as the schema spells them (an empty set to copy, whose column list
// and index the copies share) and how each column is read. A statement's
// result keeps its shape, except on SQLite for "SELECT *" after the table
// gained a column.
struct TResultShape {
    TDataSet Prototype;
    std::vector<char> Kinds;
    bool AnyKind = false;
};

// PostgreSQL (SQLite results are read through the row reader).
std::shared_ptr<TResultShape> PgShapeOf(const QSqlQuery &q) {
    auto shape = std::make_shared<TResultShape>();
    const QSqlRecord rec = q.record();
    QStringList columns;
    columns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        QString name = rec.fieldName(i);
        // PostgreSQL folds unquoted names to lower case; give them back the
        // spelling the tables declare so both databases show the same headers.
        if (name == name.toLower()) {
            const QString spelled = TSchema::Company().Spelling(name);
            name = spelled.isEmpty() ? name.toUpper() : spelled;
        }
        columns << name;
    }
    shape->Prototype = TDataSet(columns);
    shape->Kinds.assign(size_t(rec.count()), kPlain);
    for (int i = 0; i < rec.count(); ++i)
        if (rec.field(i).metaType().id() == QMetaType::Double)
            shape->Kinds[size_t(i)] = kPgNumber;
    shape->AnyKind = std::find_if(shape->Kinds.begin(), shape->Kinds.end(),
                                  [](char k) { return k != kPlain; }) != shape->Kinds.end();
    return shape;
}
} // namespace

namespace {
// SQLite: the shape from the statement the reader holds.
std::shared_ptr<TResultShape> SqliteShapeOf(const TRowReader &AReader) {
    auto shape = std::make_shared<TResultShape>();
    const int n = AReader.ColumnCount();
    QStringList columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i)
        columns << AReader.ColumnName(i);
    shape->Prototype = TDataSet(columns);
    shape->Kinds = SqliteColumnKinds(AReader.SqliteStatement(), n);
    shape->AnyKind = std::find_if(shape->Kinds.begin(), shape->Kinds.end(),
                                  [](char k) { return k != kPlain; }) != shape->Kinds.end();
    return shape;
}

// A row's value of a column of the kind, read from the reader's own cursor:
// dates and decimals from their bytes, a text that is none stays a text.
QVariant SqliteValue(const TRowReader &AReader, int i, char AKind) {
    switch (AKind) {
    case kSqliteDate: {
        if (AReader.IsNull(i))
            return AReader.Value(i);
        const QDateTime dt = AReader.DateTime(i);
        return dt.isValid() ? QVariant(dt) : AReader.Value(i);
    }
    case kSqliteDecimal:
        if (AReader.IsNull(i))
            return AReader.Value(i);
        [[fallthrough]];
    case kSqliteComputed:
        if (AKind == kSqliteDecimal || AReader.IsComputedDecimal(i))
            if (const std::optional<TDecimal> d = AReader.DecimalValue(i))
                return QVariant::fromValue(*d);
        return AReader.Value(i);
    default:
        return AReader.Value(i);
    }
}

// A text met before in its column is kept once, shared by every row that
// holds it: the codes, names and marks that repeat down a long list (a
// working mode, a group, a type, a flag) then cost one copy instead of one
// per row. A column remembers its few distinct short texts; one that holds
// more (names, codes, barcodes) soon stops looking and keeps only the text
// above, which still catches runs of one value.
class TSharedTexts {
public:
    explicit TSharedTexts(int AColumns) : fColumns(size_t(AColumns)) {}
    QVariant Take(int AColumn, QVariant AValue) {
        if (AValue.typeId() != QMetaType::QString)
            return AValue;
        TColumn &col = fColumns[size_t(AColumn)];
        const QString &text = *static_cast<const QString *>(AValue.constData());
        // A NULL and an empty text compare equal as QStrings; they stay apart.
        if (col.Last.typeId() == QMetaType::QString && col.Last.isNull() == AValue.isNull() &&
            *static_cast<const QString *>(col.Last.constData()) == text)
            return col.Last;
        if (!AValue.isNull() && col.Looking && text.size() <= kLongest) {
            const auto known = col.Seen.constFind(text);
            if (known != col.Seen.cend()) {
                col.Last = *known;
                return col.Last;
            }
            if (col.Seen.size() < kDistinct) {
                col.Seen.insert(text, AValue);
            } else {
                col.Looking = false;
                col.Seen = {};
            }
        }
        col.Last = AValue;
        return AValue;
    }

private:
    static constexpr qsizetype kDistinct = 64;
    static constexpr qsizetype kLongest = 40;
    struct TColumn {
        QVariant Last;
        QHash<QString, QVariant> Seen;
        bool Looking = true;
    };
    std::vector<TColumn> fColumns;
};

TDataSet SqliteQueryToDataSet(TConnection &conn, const QString &sql,
                              const std::vector<QVariant> &binds) {
    std::shared_ptr<void> *slot = nullptr;
    TRowReader reader = conn.Read(sql, binds, slot);
    auto shape = std::static_pointer_cast<TResultShape>(*slot);
    if (!shape || reader.ColumnCount() != shape->Prototype.Columns().size()) {
        shape = SqliteShapeOf(reader);
        *slot = shape;
    }
    TDataSet set = shape->Prototype;
    const int n = int(set.Columns().size());
    const char *kinds = shape->Kinds.data();
    TSharedTexts shared(n);
    while (reader.Next()) {
        std::vector<QVariant> &row = set.AppendRow();
        for (int i = 0; i < n; ++i)
            row[size_t(i)] = shared.Take(i, SqliteValue(reader, i, kinds[i]));
    }
    set.First();
    return set;
}
} // namespace

TDataSet QueryToDataSet(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds) {
    if (conn.Provider() == TProvider::SQLite)
        return SqliteQueryToDataSet(conn, sql, binds);
    std::shared_ptr<void> *slot = nullptr;
    QSqlQuery &q = conn.Exec(sql, binds, slot);
    auto shape = std::static_pointer_cast<TResultShape>(*slot);
    if (!shape) {
        shape = PgShapeOf(q);
        *slot = shape;
    }
    TDataSet set = shape->Prototype;
    const int n = int(set.Columns().size());
    const bool anyKind = shape->AnyKind;
    TSharedTexts shared(n);
    while (q.next()) {
        std::vector<QVariant> &row = set.AppendRow();
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (anyKind && shape->Kinds[size_t(i)] == kPgNumber && v.typeId() == QMetaType::QString)
                v = AsDecimalValue(v);
            row[size_t(i)] = shared.Take(i, std::move(v));
        }
    }
    q.finish();
    set.First();
    return set;
}

bool WholeNumberOf(const QVariant &v, qint64 &out) {
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        out = v.toBool() ? 1 : 0;
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        out = v.toLongLong(&ok);
        return ok;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong(&ok);
        if (!ok || u > qulonglong(std::numeric_limits<qint64>::max()))
            return false;
        out = qint64(u);
        return true;
    }
    default:
        break;
    }
    double d = 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        d = v.toDouble();
    } else {
        const QString s = v.toString().trimmed();
        out = s.toLongLong(&ok);
        if (ok)
            return true;
        // Written as a whole number ("12", "12.00") the text is read as one: as
        // a double, a number beyond 64 bits would round onto the range's end.
        static const QRegularExpression whole(QStringLiteral("^([+-]?[0-9]+)(\\.0*)?$"));
        const QRegularExpressionMatch match = whole.match(s);
        if (match.hasMatch()) {
            out = match.captured(1).toLongLong(&ok);
            return ok;
        }
        d = s.toDouble(&ok);
        // Beyond 2^53 a double no longer tells one whole number from the next.
        if (!ok || std::fabs(d) > 9007199254740992.0)
            return false;
    }
    // 2^63 is the first double beyond the range.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 ||
        d < -9223372036854775808.0)
        return false;
    out = qint64(d);
    return true;
}

namespace {
bool FiniteNumber(const QVariant &v, double &out) {
    bool ok = false;
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? 1 : 0;
        return true;
    }
    out = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok && std::isfinite(out);
}

bool Flag(const QVariant &v, int &out) {
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            out = 1;
            return true;
        }
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            out = 0;
            return true;
        }
    }
    double d = 0;
    if (!FiniteNumber(v, d))
        return false;
    out = d != 0 ? 1 : 0;
    return true;
}

EDatabaseError ParamError(const QString &proc, const QString &param, const QString &reason) {
    return EDatabaseError(
        QStringLiteral("'%1' yordamının '%2' parametresi: %3").arg(proc, param, reason));
}

QString Shown(const QVariant &v) {
    QString text = v.toString();
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("…");
    return text;
}

QVariant Coerce(const TParameter &p, const QString &proc) {
    const QVariant &v = p.Value;
    if (v.isNull() || !v.isValid())
        return QVariant();
    auto bad = [&](const char *what) {
        return ParamError(proc, p.Def.Name,
                          QStringLiteral("geçersiz değer: %1 (%2 bekleniyor)")
                              .arg(Shown(v), QString::fromUtf8(what)));
    };
    switch (p.Def.Type) {
    case TParamType::Integer: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return QVariant();
        qint64 i = 0;
        if (!WholeNumberOf(v, i))
            throw bad("tam sayı");
        return QVariant(i);
    }
    case TParamType::Float: {
        double d = 0;
        if (!FiniteNumber(v, d))
            throw bad("sayı");
        return QVariant(d);
    }
    case TParamType::Boolean: {
        int flag = 0;
        if (!Flag(v, flag))
            throw bad("evet/hayır");
        return QVariant(flag);
    }
    case TParamType::DateTime: {
        const QDateTime dt = TField(v).AsDateTime();
        if (!dt.isValid())
            throw bad("tarih");
        return QVariant(dt);
    }
    case TParamType::String: {
        const QString text = v.typeId() == QMetaType::QString ? v.toString() : v.toString();
        if (text.contains(QChar(0)))
            throw ParamError(proc, p.Def.Name,
                             QStringLiteral("metin NUL (\\0) karakteri içeremez."));
        if (p.Def.Size > 0 && text.size() > p.Def.Size)
            throw ParamError(proc, p.Def.Name,
                             QStringLiteral("en fazla %1 karakter olabilir (verilen: %2 karakter).")
                                 .arg(p.Def.Size)
                                 .arg(text.size()));
        return v.typeId() == QMetaType::QString ? v : QVariant(text);
    }
    case TParamType::Decimal: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return QVariant();
        const auto d = TDecimal::FromVariant(v);
        if (!d)
            throw bad("sayı");
        if (p.Def.Precision > 0 && !d->FitsIn(p.Def.Precision, p.Def.Scale))
            throw ParamError(proc, p.Def.Name,
                             QStringLiteral("%1 en fazla %2 basamak ve %3 ondalık alabilir.")
                                 .arg(d->ToString())
                                 .arg(p.Def.Precision)
                                 .arg(p.Def.Scale));
        return QVariant::fromValue(p.Def.Precision > 0 ? d->Rounded(p.Def.Scale) : *d);
    }
    case TParamType::Blob:
    case TParamType::Filter:
        return v;
    }
    return v;
}

bool IsBlank(const QVariant &AValue) {
    if (AValue.isNull() || !AValue.isValid())
        return true;
    return AValue.typeId() == QMetaType::QString && AValue.toString().trimmed().isEmpty();
}

// Whether the parameter's value, as the body will see it, may not be blank.
bool MustNotBeBlank(const TParameter &AParam) {
    switch (AParam.Def.Blank) {
    case TBlankRule::ByDefault:
    case TBlankRule::Allowed:
        return false;
    case TBlankRule::RefusedWhenGiven:
        return AParam.Assigned;
    case TBlankRule::Refused:
        return true;
    }
    return false;
}

// A required value declared with its own text is refused before the body,
// where the procedure's callers always met it.
bool DeclaredRequired(const TParameter &AParam) {
    return MustNotBeBlank(AParam) && !AParam.Def.BlankText.isEmpty();
}

const QVariant &ValueSeen(const TParameter &AParam) {
    return AParam.Assigned ? AParam.Value : AParam.Def.Default;
}

QString BlankRefusal(const TProcParamDef &ADef) {
    return ADef.BlankText.isEmpty() ? NotNullText(ADef.Name.mid(1) + QStringLiteral(" Bilgisi"))
                                    : ADef.BlankText;
}

const TParameter *ParamOfColumn(const std::vector<TParameter> &AParams, const QString &AColumn) {
    const QString name = QLatin1Char('@') + AColumn.toUpper();
    for (const TParameter &p : AParams)
        if (p.Def.Name == name)
            return &p;
    return nullptr;
}

// The name a column goes by in a refusal: the caption of its parameter's
// required value, else the column's own name.
QString CaptionOfColumn(const std::vector<TParameter> &AParams, const QString &AColumn) {
    if (const TParameter *p = ParamOfColumn(AParams, AColumn)) {
        const QString caption = CaptionOfBlankText(p->Def.BlankText);
        if (!caption.isEmpty())
            return caption;
    }
    return AColumn + QStringLiteral(" Bilgisi");
}

// The ID of the row that holds the key's values. After a failed statement a
// PostgreSQL transaction takes no more statements: a connection of its own
// asks then.
qint64 HolderOf(TConnection &AConn, const QString &ATable, const QStringList &AColumns,
                const QStringList &AValues) {
    const TTableDef *table = TSchema::Company().Table(ATable);
    if (!table || AColumns.isEmpty() || AColumns.size() != AValues.size())
        return 0;
    QStringList where;
    std::vector<QVariant> binds;
    for (qsizetype i = 0; i < AColumns.size(); ++i) {
        if (!table->Column(AColumns[i]) || !IsPlainIdentifier(AColumns[i]))
            return 0;
        where << AColumns[i] + QStringLiteral(" = ?");
        binds.emplace_back(AValues[i]);
    }
    const QString sql = QStringLiteral("SELECT MIN(ID) AS ID FROM %1 WHERE %2")
                            .arg(table->Name, where.join(QStringLiteral(" AND ")));
    auto ask = [&](TConnection &AOn) {
        const TDataSet row = QueryToDataSet(AOn, sql, binds);
        return row.IsEmpty() ? qint64(0) : row.FieldByName(QStringLiteral("ID")).AsLargeInt();
    };
    try {
        if (AConn.Provider() != TProvider::PostgreSQL || !AConn.InTransaction())
            return ask(AConn);
        TConnection other;
        other.ConnectionString = AConn.ConnectionString;
        other.ConnectionTimeout = 5;
        return other.Open() ? ask(other) : 0;
    } catch (const EDatabaseError &) {
        return 0;
    }
}

// A refusal of the database said with what the procedure knows: the caption
// of the column's parameter, the value it was given and which row holds it.
QString RefusalText(TConnection &AConn, const EDatabaseError &AError,
                    const std::vector<TParameter> &AParams) {
    switch (AError.Refusal) {
    case TDbRefusal::NotNull: {
        if (AError.Columns.size() == 1)
            if (const TParameter *p = ParamOfColumn(AParams, AError.Columns.first()))
                return BlankRefusal(p->Def);
        return AError.Message;
    }
    case TDbRefusal::Unique: {
        QStringList captions, values = AError.Values;
        const bool known = values.size() == AError.Columns.size();
        if (!known)
            values.clear();
        for (const QString &column : AError.Columns) {
            captions << CaptionOfColumn(AParams, column);
            if (known)
                continue;
            const TParameter *p = ParamOfColumn(AParams, column);
            values << (p ? TField(p->Assigned ? p->Value : p->Def.Default).AsString().trimmed()
                         : QString());
        }
        const qint64 holder = HolderOf(AConn, AError.Table, AError.Columns, values);
        values.removeAll(QString());
        return UniqueText(captions.join(QStringLiteral(" / ")), values.join(QStringLiteral(" / ")),
                          holder);
    }
    default:
        return AError.Message;
    }
}

// A refusal of the table writer named by the parameter that carried the
// value, when the procedure has one of the column's name.
EDatabaseError NamedByParameter(const TProcDef &def, const EValueError &e) {
    const QString name = QLatin1Char('@') + e.Column.toUpper();
    for (const TProcParamDef &p : def.Params)
        if (p.Name == name)
            return ParamError(def.Name, name, e.Reason);
    return EDatabaseError(e.Message, e.ErrorNumber);
}
} // namespace

void CallProcedure(TConnection &conn, const TProcDef &def, std::vector<TParameter> &params,
                   std::vector<TDataSet> &results, QVariant &returnValue) {
    results.clear();
    returnValue = QVariant(0);
    for (TParameter &p : params) {
        if (p.Def.Output || p.Def.Name == QLatin1String("@RETURN_VALUE"))
            continue;
        if (!p.Assigned && !p.Def.HasDefault)
            throw EDatabaseError(
                QStringLiteral("'%1' yordamı '%2' parametresini bekliyor, parametre verilmedi.")
                    .arg(def.Name, p.Def.Name));
        if (p.Assigned)
            p.Value = Coerce(p, def.Name);
        if (DeclaredRequired(p) && IsBlank(ValueSeen(p)))
            throw EDatabaseError(BlankRefusal(p.Def));
    }
    if (!conn.Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));

    const bool own = !def.ReadOnly && !conn.InTransaction();
    if (own)
        conn.BeginTrans();
    QString failure;
    int number = 50000;
    std::optional<EDatabaseError> refusal; // of the database, said once the transaction is over
    try {
        TProcContext ctx(conn, def, params);
        ctx.OwnTransaction = own;
        def.Body(ctx);
        // The columns' own rule answers last, so that a procedure's own check
        // of the same value keeps its words; a procedure that writes nothing
        // stores no blank.
        for (const TParameter &p : params)
            if (!def.ReadOnly && MustNotBeBlank(p) && !DeclaredRequired(p) && IsBlank(ValueSeen(p)))
                throw EDatabaseError(BlankRefusal(p.Def));
        if (own)
            conn.CommitTrans();
        results = std::move(ctx.Results);
        if (ctx.ReturnValue.isValid() && !ctx.ReturnValue.isNull())
            returnValue = ctx.ReturnValue;
        for (TParameter &p : params)
            if (p.Def.Name == QLatin1String("@RETURN_VALUE"))
                p.Value = returnValue;
        return;
    } catch (const EValueError &e) {
        const EDatabaseError named = NamedByParameter(def, e);
        failure = named.Message;
        number = named.ErrorNumber;
    } catch (const EDatabaseError &e) {
        failure = e.Message;
        number = e.ErrorNumber;
        if (e.Refusal != TDbRefusal::None)
            refusal = e;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // The log keeps the database's own text; the caller gets the system's words.
    TPendingErrorRow row{number, refusal ? refusal->DatabaseText : failure, def.Name};
    if (own)
        conn.RollbackTrans();
    if (refusal)
        failure = RefusalText(conn, *refusal, params);
    if (conn.InTransaction())
        conn.QueueErrorRow(row); // the caller's transaction will be rolled back
    else
        conn.WriteErrorRowNow(row);
    throw EDatabaseError(failure, number);
}
