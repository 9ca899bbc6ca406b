#pragma once
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include <vector>

namespace StokRowProcedures {
// A column of a row that belongs to one stock, and the parameter that writes it.
struct TRowField {
    const char *Column;
    TParamType Type;
    QVariant Default = QVariant();
};

// The list, insert, update and delete procedures of a table whose rows belong to
// one stock ("SP_<stem>_LIST;1" with "@STOKID" and so on). `listSelect` is the
// SELECT and FROM part over the table aliased X; the list adds the stock filter.
// A parameter the card leaves unset writes its default (NULL for most), so an
// emptied field is emptied in the row too.
void RegisterStokRowProcedures(const QString &stem, const QString &table,
                               const std::vector<TRowField> &fields, const QString &listSelect,
                               bool withDelete = true);
} // namespace StokRowProcedures
