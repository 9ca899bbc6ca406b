#pragma once
#include "core/hooks/Hook.h"

#include <QString>

class QDialog;
class QWidget;
class TConnection;

// The cheques, notes and instalments forms, reached from the account card.
struct TFinanceHooks {
    // "Taksit Raporu" of an account (its ID, and the name its page header
    // prints), its list already open: made for the caller, which shows it
    // modally and frees it.
    THook<QDialog *(QWidget *AParent, TConnection *AConn, const QString &ACariID,
                    const QString &ACariAdi)>
        InstalmentReport{"Finance.InstalmentReport"};
};
