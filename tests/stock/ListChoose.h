#pragma once
// Choosing in a modal list as a user would, for the tests that open lists.
#include "core/db/DataSet.h"
#include "core/forms/ListMain.h"
#include "core/widgets/ListGrid.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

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

// Picks several rows of a multiple-choice list, each whose field holds one
// of the values in their order (as Ctrl+Enter transfers them), runs
// ABeforeConfirm when given and confirms; a dialog that is no list is
// cancelled.
inline int ChooseRows(QDialog &ADialog, const QString &AField, const QStringList &AValues,
                      const std::function<void()> &ABeforeConfirm = {}) {
    auto *list = qobject_cast<TfrmlstMain *>(&ADialog);
    if (!list)
        return QDialog::Rejected;
    list->EnsureCreated();
    const TDataSet &rows = list->grdList->Model()->Data();
    for (const QString &value : AValues)
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (rows.Value(r, AField).AsString() == value) {
                list->grdList->FocusRow(r, true);
                list->TransferSelection();
            }
    if (ABeforeConfirm)
        ABeforeConfirm();
    list->Confirm();
    return list->result();
}
} // namespace
