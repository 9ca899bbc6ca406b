#include "core/db/DataSet.h"
#include "core/db/DbError.h"

QString TField::AsString() const {
    if (IsNull())
        return QString();
    if (fValue.typeId() == QMetaType::Double) {
        // Whole numbers print without a fraction, as the database would show them.
        const double d = fValue.toDouble();
        return QString::number(d, 'g', 15);
    }
    if (fValue.typeId() == QMetaType::QDateTime)
        return fValue.toDateTime().toString(Qt::ISODate);
    if (IsDecimal(fValue))
        return static_cast<const TDecimal *>(fValue.constData())->ToString();
    return fValue.toString();
}

int TField::AsInteger() const {
    return int(AsLargeInt());
}

qint64 TField::AsLargeInt() const {
    if (IsNull())
        return 0;
    if (IsDecimal(fValue))
        return static_cast<const TDecimal *>(fValue.constData())->ToInt64();
    bool ok = false;
    const qint64 v = fValue.toLongLong(&ok);
    if (ok)
        return v;
    const double d = fValue.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

double TField::AsFloat() const {
    if (IsNull())
        return 0.0;
    if (IsDecimal(fValue))
        return static_cast<const TDecimal *>(fValue.constData())->ToDouble();
    bool ok = false;
    const double d = fValue.toDouble(&ok);
    return ok ? d : 0.0;
}

TDecimal TField::AsDecimal() const {
    return TDecimal::FromVariant(fValue).value_or(TDecimal());
}

bool TField::AsBoolean() const {
    if (IsNull())
        return false;
    if (fValue.typeId() == QMetaType::Bool)
        return fValue.toBool();
    const QString s = fValue.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return AsFloat() != 0.0;
}

QDateTime TField::AsDateTime() const {
    if (IsNull())
        return QDateTime();
    if (fValue.typeId() == QMetaType::QDateTime)
        return fValue.toDateTime();
    if (fValue.typeId() == QMetaType::QDate)
        return fValue.toDate().startOfDay();
    // SQLite keeps dates as ISO text.
    QString s = fValue.toString().trimmed();
    s.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

TDataSet::TDataSet(QStringList columns) : fColumns(std::move(columns)) {
    for (int i = 0; i < fColumns.size(); ++i) {
        const QString key = fColumns[i].toUpper();
        if (!fIndex.contains(key))
            fIndex.insert(key, i);
    }
}

int TDataSet::ColumnIndex(const QString &name) const {
    return fIndex.value(name.toUpper(), -1);
}

void TDataSet::AddRow(std::vector<QVariant> row) {
    row.resize(size_t(fColumns.size()));
    fRows.push_back(std::move(row));
}

std::vector<QVariant> &TDataSet::AppendRow() {
    fRows.emplace_back(size_t(fColumns.size()));
    return fRows.back();
}

bool TDataSet::Locate(const QString &column, const QVariant &value) {
    const int c = ColumnIndex(column);
    if (c < 0)
        return false;
    const QString wanted = value.toString();
    for (int i = 0; i < RecordCount(); ++i) {
        if (TField(fRows[size_t(i)][size_t(c)]).AsString() == wanted) {
            fPos = i;
            return true;
        }
    }
    return false;
}

TField TDataSet::FieldByName(const QString &name) const {
    const int c = ColumnIndex(name);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Alan bulunamadı: %1").arg(name));
    if (Eof() || fPos < 0)
        return TField();
    return TField(fRows[size_t(fPos)][size_t(c)]);
}

TField TDataSet::Value(int row, const QString &column) const {
    const int c = ColumnIndex(column);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Alan bulunamadı: %1").arg(column));
    return TField(fRows[size_t(row)][size_t(c)]);
}
