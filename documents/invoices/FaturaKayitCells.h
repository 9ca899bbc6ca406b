#pragma once
// The objects that ride on the invoice grids' cells as shared pointers (the
// row owns them; a copied row shares them): a line's serial numbers on column
// 0 and a model line's variant quantities on its quantity column. The expense
// list and the produce tag are declared with their classes.
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "documents/common/LineEntry.h"
#include "documents/common/ModelLines.h"

#include <QMetaType>
#include <memory>

// The serial list, the variant list and the unit offered by a drop-down are
// declared with the documents' line entry and model lines (CellObject too).

// The numbers of the grids' cells as the line entry reads and writes them: a
// number typed or held (0 when empty or none), the plain text, the amount
// and the cost price formats.
namespace InvoiceCells {
inline TDecimal Num(const QString &AText) {
    return TextToDecimalDef(AText, TDecimal(0));
}
inline QString Text(const TDecimal &AValue) {
    return FloatToStr(AValue);
}
inline QString Amount(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.#0"), AValue);
}
inline QString Cost(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.###0"), AValue);
}
} // namespace InvoiceCells
