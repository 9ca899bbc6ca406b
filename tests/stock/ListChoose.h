#pragma once
// Choosing in a modal list as a user would, for the tests that open lists.
#include "core/db/DataSet.h"
#include "core/forms/ListMain.h"
#include "core/widgets/ListGrid.h"

#include <QDialog>
#include <QString>

namespace {
// Picks the row of a list whose field holds the value and confirms it.
inline int Choose(QDialog &ADialog, const QString &AField, const QString &AValue) {
    auto *list = qobject_cast<TfrmlstMain *>(&ADialog);
    if (!list)
        return QDialog::Rejected;
    list->EnsureCreated();
    const TDataSet &rows = list->grdList->Model()->Data();
    for (int r = 0; r < rows.RecordCount(); ++r)
        if (rows.Value(r, AField).AsString() == AValue) {
            list->grdList->FocusRow(r, true);
            list->Confirm();
            return list->result();
        }
    list->CloseList();
    return list->result();
}
} // namespace
