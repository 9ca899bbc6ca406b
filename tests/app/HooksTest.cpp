// After start-up has registered the forms and every folder has installed its
// hooks, a lower folder's call upward must reach something: each hook is
// installed, or it waits for a folder the program does not have yet.
#include "core/hooks/Hooks.h"
#include "accounts/lookups/CariLists.h"
#include "app/common/Forms.h"
#include "stock/lookups/StokLists.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>

namespace {

// The hooks whose answering part is not in the program yet, with what they
// wait for. A hook leaves this list the day its folder installs it.
const std::map<QString, QString> kWaiting{
    {"Mail.SendFile", "messaging: the e-mail form"},
    {"Ledger.OpenSlip", "ledger: the accounting voucher form"},
    {"Ledger.PickAccountCode", "ledger: the chart of accounts"},
    {"Ledger.DetailCodeList", "ledger: the detail codes"},
    {"Finance.InstalmentReport", "finance: the instalment report"},
    {"Fuel.AutomationCodes", "fuel: the attendant automation codes"},
    {"Fuel.KeyPlates", "fuel: the key and plate definitions"},
    {"Fuel.AccountBalanceReport", "fuel: the account balance report"},
    {"Purchasing.PickPriceList", "purchasing: the supplier price lists"},
    {"Purchasing.OpenPriceList", "purchasing: the supplier price-list form"},
    {"Purchasing.PickAgreement", "purchasing: the supplier agreements"},
    {"Purchasing.AgreementReport", "purchasing: the purchasing report"},
    {"Documents.OrderDetail", "document reports: the order movements report"},
    {"Documents.PurchasePriceList", "purchasing: the purchase price list"},
    {"Documents.PurchaseActivityList", "purchasing: the purchase activity types"},
    {"Stock.BranchStockControlReport", "stock reports"},
    {"Stock.RelatedStockCheckReport", "stock reports"},
    {"Stock.BranchBalanceReport", "stock reports: the online branch balance"},
    {"Pos.PaymentScreen", "pos: the payment screen"},
    {"Documents.AutoOrderRun", "documents: the automatic-order report"},
    {"Accounts.KarZararAnalizDetay", "stock reports: the profit and loss detail"},
    {"Accounts.SiparisTalepDepo", "requests: the warehouse order-request form"},
};

TEST(Hooks, TheShippedProgramLeavesEmptyOnlyTheHooksOfPartsItDoesNotHave) {
    RegisterAllForms();
    Hooks();
    StokListCommands();
    CariListCommands();

    QStringList empty, installedWhileWaiting, twice;
    std::map<QString, int> seen;
    for (const THookBase *hook : AllHooks()) {
        if (++seen[hook->Name()] == 2)
            twice << hook->Name();
        const bool waits = kWaiting.count(hook->Name()) != 0;
        if (!hook->IsInstalled() && !waits)
            empty << hook->Name();
        if (hook->IsInstalled() && waits)
            installedWhileWaiting << hook->Name();
    }
    EXPECT_TRUE(empty.isEmpty()) << "installed by no folder: " << empty.join(", ").toStdString();
    EXPECT_TRUE(installedWhileWaiting.isEmpty())
        << "installed now, off the waiting list with them: "
        << installedWhileWaiting.join(", ").toStdString();
    EXPECT_TRUE(twice.isEmpty()) << "one name for two hooks: " << twice.join(", ").toStdString();
    for (const auto &[name, part] : kWaiting)
        EXPECT_EQ(seen.count(name), 1u) << name.toStdString() << " is no hook any more";
    // The session's and the printing's hooks are there at all.
    EXPECT_GE(seen.size(), kWaiting.size() + 8);
}

// A copy of a group of hooks (a test saving and restoring them) is listed
// while it lives and forgotten after; assigning copies the function only.
TEST(Hooks, ACopyIsListedWhileItLivesAndAssignmentKeepsTheName) {
    const size_t before = AllHooks().size();
    THook<int(int)> doubled("Test.Doubled");
    EXPECT_FALSE(doubled.IsInstalled());
    doubled = [](int AValue) { return 2 * AValue; };
    ASSERT_TRUE(doubled.IsInstalled());
    EXPECT_EQ(doubled(21), 42);
    {
        THook<int(int)> copy = doubled;
        EXPECT_EQ(copy.Name(), "Test.Doubled");
        EXPECT_EQ(AllHooks().size(), before + 2);
        THook<int(int)> other("Test.Other");
        other = copy;
        EXPECT_EQ(other.Name(), "Test.Other");
        EXPECT_EQ(other(4), 8);
    }
    EXPECT_EQ(AllHooks().size(), before + 1);
    doubled = nullptr;
    EXPECT_FALSE(doubled.IsInstalled());
}

} // namespace
