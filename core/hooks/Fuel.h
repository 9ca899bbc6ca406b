#pragma once
#include "core/hooks/Hook.h"

#include <QString>

class QWidget;

// The fuel-station forms the account card opens for one account, each modal.
struct TFuelHooks {
    // "Akaryakıt Personel Otomasyon Kod Tanımları": an attendant's codes.
    THook<void(QWidget *AParent, const QString &ACariID)> AutomationCodes{"Fuel.AutomationCodes"};
    // "Akaryakıt Key - Plaka Tanımları": the account's keys and plates.
    THook<void(QWidget *AParent, const QString &ACariID)> KeyPlates{"Fuel.KeyPlates"};
    // "Cari Bakiye Raporu" of the account.
    THook<void(QWidget *AParent, const QString &ACariID)> AccountBalanceReport{
        "Fuel.AccountBalanceReport"};
};
