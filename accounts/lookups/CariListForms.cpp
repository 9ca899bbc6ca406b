#include "accounts/lookups/CariListForms.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/DataSet.h"
#include "core/forms/ListChoice.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"

#include <memory>

void RegisterCariListForms() {
    // The lookups open from the forms that use them; no action opens one.
}

void InstallCariListHooks() {
    TAccountHooks &accounts = Hooks().Accounts;
    // The stock forms' supplier pickers: the stock card's supplier, the
    // supplier filters of the stock lists, the quick grouping and the group
    // and special-code picker.
    accounts.AccountList = [](QWidget *AParent, TConnection *AConn) -> TfrmlstMain * {
        return new TfrmlstCari(false, QString(), QString(), QString(), AParent, AConn);
    };
    // The suppliers dialog of the stock card.
    accounts.PickAccounts = [](QWidget *AParent) -> std::optional<std::vector<TCariSecim>> {
        TfrmlstCari list(true, QStringLiteral("ID"), QString(), QString(), AParent);
        if (RunModal(list) != QDialog::Accepted)
            return std::nullopt;
        std::vector<TCariSecim> chosen;
        const TDataSet &rows = list.csSubList();
        for (int r = 0; r < rows.RecordCount(); ++r)
            chosen.push_back(TCariSecim{rows.Value(r, QStringLiteral("ID")).AsString(),
                                        rows.Value(r, QStringLiteral("CARIKODU")).AsString(),
                                        rows.Value(r, QStringLiteral("CARIADI")).AsString()});
        return chosen;
    };
    // The supplier-code page of the stock card: ID, code and name.
    accounts.PickAccount = [](QWidget *AParent,
                              TConnection *AConn) -> std::optional<TLookupChoice> {
        TfrmlstCari list(false, QString(), QString(), QString(), AParent, AConn);
        return ChooseFromList(list, QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"));
    };
}
