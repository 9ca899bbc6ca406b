#pragma once
#include "core/reportgrid/ReportGridModel.h"
#include "core/text/Decimal.h"

#include <QDateTime>
#include <QVariant>

// How the report grid reads the values of a result set: the model, its
// summaries and its flat sheet share these.
namespace ReportGridValues {
// The small ones are read for every row of large result sets, so they are
// inline.
inline bool IsNumberType(int ATypeId) {
    switch (ATypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return ATypeId == qMetaTypeId<TDecimal>();
    }
}

inline bool IsWholeType(int ATypeId) {
    return IsNumberType(ATypeId) && ATypeId != QMetaType::Double && ATypeId != QMetaType::Float &&
           ATypeId != qMetaTypeId<TDecimal>();
}

inline bool IsNull(const QVariant &AValue) {
    return !AValue.isValid() || AValue.isNull();
}

// The value as a date and time when the column or the value is one.
QDateTime AsDateTime(const QVariant &AValue, TReportValueKind AKind);
// A value as a column shows it.
QString FormatValue(const QVariant &AValue, const TReportColumn &AColumn);
// A number of any numeric type; false for nulls and the rest.
inline bool NumberOf(const QVariant &AValue, double &ANumber) {
    switch (AValue.typeId()) {
    case QMetaType::Double:
        ANumber = *static_cast<const double *>(AValue.constData());
        return !AValue.isNull();
    case QMetaType::LongLong:
        ANumber = double(*static_cast<const qlonglong *>(AValue.constData()));
        return !AValue.isNull();
    case QMetaType::Int:
        ANumber = double(*static_cast<const int *>(AValue.constData()));
        return !AValue.isNull();
    default:
        if (IsNull(AValue) || !IsNumberType(AValue.typeId()))
            return false;
        ANumber = AValue.toDouble();
        return true;
    }
}

// A decimal or a whole number as an exact decimal; false for the rest
// (floating values included).
inline bool ExactNumberOf(const QVariant &AValue, TDecimal &ANumber) {
    if (IsNull(AValue))
        return false;
    if (AValue.typeId() == qMetaTypeId<TDecimal>()) {
        ANumber = AValue.value<TDecimal>();
        return true;
    }
    if (!IsWholeType(AValue.typeId()))
        return false;
    ANumber = TDecimal(qint64(AValue.toLongLong()));
    return true;
}

// Minimum and maximum compare numbers, dates and, failing both, texts.
int CompareValues(const QVariant &A, const QVariant &B, TReportValueKind AKind);
// The text an editor of an editable column starts from: the plain number
// with the regional decimal separator, no thousand separators.
QString EditText(const QVariant &AValue);
// Numbers to the right unless the column says otherwise.
Qt::Alignment AlignmentOf(const TReportColumn &AColumn, const QVariant &ASample);
} // namespace ReportGridValues
