/*
 * Points the list's two write-back targets at a local choice, runs the list modally and reads the
 * extra field from its selection rows.
 */
#include "core/forms/ListChoice.h"
#include "core/db/DataSet.h"
#include "core/forms/ListMain.h"
#include "core/ui/Prompt.h"

std::optional<TLookupChoice> ChooseFromList(TfrmlstMain &AList, const QString &ATextField,
                                            const QString &AExtraField, const QString &AIDField) {
    TLookupChoice choice;
    AList.SetParameters(
        TListTarget([&choice](const QString &AText) { choice.ID = AText; }), AIDField,
        TListTarget([&choice](const QString &AText) { choice.Text = AText; }), ATextField);
    // Accepting is no proof of a choice: Confirm also accepts when it had no row to write.
    if (RunModal(AList) != QDialog::Accepted || choice.ID.trimmed().isEmpty())
        return std::nullopt;
    const TDataSet &chosen = AList.csSubList();
    if (!AExtraField.isEmpty() && !chosen.Eof() && chosen.HasField(AExtraField))
        choice.Extra = chosen.FieldByName(AExtraField).AsString();
    return choice;
}
