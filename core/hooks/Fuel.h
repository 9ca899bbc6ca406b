#pragma once
#include "core/hooks/Hook.h"

#include <QString>

class QDialog;
class QWidget;
class TConnection;

// The fuel-station forms the account card opens for one account: each made
// for the caller, which shows it modally and frees it.
struct TFuelHooks {
    // "Akaryakıt Personel Otomasyon Kod Tanımları": an attendant's codes.
    THook<QDialog *(QWidget *AParent, TConnection *AConn, const QString &ACariID)> AutomationCodes{
        "Fuel.AutomationCodes"};
    // "Akaryakıt Key - Plaka Tanımları": the account's keys and plates.
    THook<QDialog *(QWidget *AParent, TConnection *AConn, const QString &ACariID)> KeyPlates{
        "Fuel.KeyPlates"};
    // "Cari Bakiye Raporu" of the account, its list already open.
    THook<QDialog *(QWidget *AParent, TConnection *AConn, const QString &ACariID)>
        AccountBalanceReport{"Fuel.AccountBalanceReport"};
};
