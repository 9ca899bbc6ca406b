#pragma once
#include "core/hooks/Hook.h"

#include <QString>

class QWidget;

// The cheques, notes and instalments forms, reached from the account card.
struct TFinanceHooks {
    // "Taksit Raporu" of an account, modal: its ID and the name its page
    // header prints.
    THook<void(QWidget *AParent, const QString &ACariID, const QString &ACariAdi)>
        InstalmentReport{"Finance.InstalmentReport"};
};
