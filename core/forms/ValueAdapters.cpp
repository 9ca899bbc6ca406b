/*
 * Builds read and write functions between an edit and a field; their casts are unchecked, so each
 * adapter must be bound to its own edit type.
 */
#include "core/forms/ValueAdapters.h"
#include "core/db/DataSet.h"
#include "core/text/Decimal.h"
#include "core/widgets/NumberEdit.h"

#include <QLineEdit>

TValueAdapter ZeroWhenEmpty(int ADecimals) {
    TValueAdapter a;
    // Captured by value, since the lambda outlives this call.
    a.Read = [ADecimals](const QWidget *AControl) -> QVariant {
        const auto *edit = static_cast<const TNumberEdit *>(AControl);
        // Goes out as an int: 2.6 becomes 3.
        if (ADecimals == 0)
            return qRound(edit->Value());
        if (ADecimals > 0)
            return QVariant::fromValue(edit->Decimal().Rounded(ADecimals));
        return QVariant::fromValue(edit->Decimal());
    };
    a.Write = [](QWidget *AControl, const TField &AValue) {
        static_cast<TNumberEdit *>(AControl)->SetDecimal(AValue.AsDecimal());
    };
    return a;
}

TValueAdapter TrimmedText() {
    TValueAdapter a;
    a.Read = [](const QWidget *AControl) -> QVariant {
        return static_cast<const QLineEdit *>(AControl)->text().trimmed();
    };
    // Write keeps the default TValueAdapter gives it.
    return a;
}
