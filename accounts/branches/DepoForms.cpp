#include "accounts/branches/DepoForms.h"
#include "accounts/branches/DepoHolUniteTanim.h"
#include "accounts/branches/DepoLists.h"
#include "accounts/branches/DepoTanim.h"
#include "accounts/db/DepoDatabase.h"
#include "core/catalogue/FormRegistry.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/ui/Prompt.h"

namespace {
// Runs a lookup made for one choice and hands back ID and the text field.
std::optional<TLookupChoice> Choose(TfrmlstMain &AList, const QString &ATextField) {
    TLookupChoice choice;
    AList.SetParameters(TListTarget([&choice](const QString &t) { choice.ID = t; }),
                        QStringLiteral("ID"),
                        TListTarget([&choice](const QString &t) { choice.Text = t; }), ATextField);
    if (RunModal(AList) != QDialog::Accepted || choice.ID.isEmpty())
        return std::nullopt;
    return choice;
}
} // namespace

void RegisterDepoForms() {
    RegisterForm<TfrmDepoTanim>(QStringLiteral("frmDepoTanim"));
    RegisterForm<TfrmDepoHolTanim>(QStringLiteral("frmDepoHolTanim"));
    RegisterForm<TfrmDepoUniteTanim>(QStringLiteral("frmDepoUniteTanim"));
}

void InstallDepoHooks() {
    TAccountHooks &accounts = Hooks().Accounts;
    // The stock reports' and the stock card's warehouse pickers: ID and code.
    accounts.PickWarehouse = [](QWidget *AParent) -> std::optional<TDepoSecim> {
        TfrmlstDepo list(AParent);
        const auto choice = Choose(list, QStringLiteral("DEPOKODU"));
        if (!choice)
            return std::nullopt;
        return TDepoSecim{choice->ID, choice->Text};
    };
    // The hall and the unit of the stock card's branch page.
    accounts.PickHall = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstDepoHol list(AParent, AConn);
        return Choose(list, QStringLiteral("HOL"));
    };
    accounts.PickUnit = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstDepoUnite list(AParent, AConn);
        return Choose(list, QStringLiteral("UNITE"));
    };
    // The core routines' head office and the stock reports' warehouse combos.
    ReadHooks().CentralDepotID = MerkezDepoID;
    ReadHooks().Warehouses = DepoListesi;
}
