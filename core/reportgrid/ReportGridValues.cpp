/*
 * Turns result set values into what the grid shows and sorts out which of two comes first.
 * FormatValue and CompareValues both try types from the most exact to the loosest: decimals or
 * whole numbers, other numbers, dates, then plain text. They share AsDateTime, so a column's kind
 * decides for both whether a text counts as a date.
 */
#include "core/reportgrid/ReportGridValues.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

namespace ReportGridValues {

// An invalid QDateTime means "not a date" and sends callers on to their text branch. A string is
// parsed when the column states a kind; under Auto it stays text.
QDateTime AsDateTime(const QVariant &AValue, TReportValueKind AKind) {
    switch (AValue.typeId()) {
    case QMetaType::QDateTime:
        return AValue.toDateTime();
    case QMetaType::QDate:
        return AValue.toDate().startOfDay();
    case QMetaType::QString:
        if (AKind != TReportValueKind::Auto)
            return TField(AValue).AsDateTime();
        return QDateTime();
    default:
        return QDateTime();
    }
}

QString FormatValue(const QVariant &AValue, const TReportColumn &AColumn) {
    if (IsNull(AValue))
        return QString();
    const int type = AValue.typeId();
    // A decimal shows every digit it has, not those of a double.
    if (IsDecimal(AValue))
        return AColumn.DisplayFormat.isEmpty()
                   ? FloatToStr(AValue.value<TDecimal>())
                   : FormatFloat(AColumn.DisplayFormat, AValue.value<TDecimal>());
    if (IsNumberType(type)) {
        if (!AColumn.DisplayFormat.isEmpty())
            return FormatFloat(AColumn.DisplayFormat, AValue.toDouble());
        if (IsWholeType(type))
            return QString::number(AValue.toLongLong());
        return FloatToStr(AValue.toDouble());
    }
    if (type == QMetaType::Bool)
        return AValue.toBool() ? QStringLiteral("✓") : QString();
    if (type == QMetaType::QDate)
        return AValue.toDate().toString(ShortDateFormat());
    // Under Auto, midnight counts as a plain date: 00:00:00 is dropped, 08:30:00 is kept.
    const QDateTime dt = AsDateTime(AValue, AColumn.Kind);
    if (dt.isValid()) {
        const QString date = dt.date().toString(ShortDateFormat());
        if (AColumn.Kind == TReportValueKind::Date ||
            (AColumn.Kind == TReportValueKind::Auto && dt.time() == QTime(0, 0)))
            return date;
        return date + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return AValue.toString();
}

// Returns -1, 0 or 1 from the first reading that fits both values. 9007199254740993 and
// 9007199254740992 differ as decimals, though as doubles they would be equal. One floating operand
// moves the pair to the double comparison.
int CompareValues(const QVariant &A, const QVariant &B, TReportValueKind AKind) {
    // Amounts that differ beyond a double's digits still differ.
    if (TDecimal x, y; ExactNumberOf(A, x) && ExactNumberOf(B, y))
        return x < y ? -1 : (y < x ? 1 : 0);
    double a = 0, b = 0;
    if (NumberOf(A, a) && NumberOf(B, b))
        return a < b ? -1 : (a > b ? 1 : 0);
    const QDateTime da = AsDateTime(A, AKind), db = AsDateTime(B, AKind);
    if (da.isValid() && db.isValid())
        return da < db ? -1 : (da > db ? 1 : 0);
    return QString::localeAwareCompare(A.toString(), B.toString());
}

Qt::Alignment AlignmentOf(const TReportColumn &AColumn, const QVariant &ASample) {
    if (AColumn.Alignment != Qt::Alignment())
        return AColumn.Alignment;
    return IsNumberType(ASample.typeId()) ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace ReportGridValues
