#pragma once
// A procedure run with values made at run time (a voucher's lines, a
// workstation's own connection).
#include "core/db/StoredProc.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

using TValues = std::vector<std::pair<QString, QVariant>>;

// AProc run on AConn with each "@NAME" of AValues; its return value.
inline qint64 Call(TConnection &AConn, const QString &AProc, const TValues &AValues) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AProc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AValues)
        sp.ParamByName(name) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}
