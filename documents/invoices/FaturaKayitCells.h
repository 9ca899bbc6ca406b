#pragma once
// The objects that ride on the invoice grids' cells as shared pointers (the
// row owns them; a copied row shares them): a line's serial numbers on column
// 0 and a model line's variant quantities on its quantity column. The expense
// list and the produce tag are declared with their classes.
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "documents/common/LineEntry.h"

#include <QMetaType>
#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<TSeriList>)
Q_DECLARE_METATYPE(std::shared_ptr<TModelDetayList>)
// The unit offered by a line's or model row's unit drop-down is declared
// with the documents' unit choice.

// The object of type T on a cell; null when it holds none (or another).
template <typename T> std::shared_ptr<T> CellObject(const QVariant &AHeld) {
    return AHeld.canConvert<std::shared_ptr<T>>() ? AHeld.value<std::shared_ptr<T>>() : nullptr;
}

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
