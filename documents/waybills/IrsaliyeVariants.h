#pragma once
#include "documents/waybills/IrsaliyeKayit.h"

#include <QString>
#include <vector>

class QAction;

// The kinds of waybill the program opens: each fixes its movement type, its
// catalogue name, its caption and the browse filter of its type, and adds or
// hides what its kind has of the menu. The program opens each through its
// catalogue action (one open window per kind, kept by the form registry).
struct TIrsaliyeVariant {
    int HareketTipID;
    QString FormName;
    QString Caption;
};
// The purchase, sales and purchase return waybills.
const std::vector<TIrsaliyeVariant> &IrsaliyeVariants();

// "Alış İrsaliyesi" (7): the agreement lookup of the base's purchase side
// and "Fiyat Değişiklik Föyüne Aktar" (Ctrl+F) of a stored waybill.
class TfrmIrsaliyeKayitAlis : public TfrmIrsaliyeKayit {
    Q_OBJECT
public:
    explicit TfrmIrsaliyeKayitAlis(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    void FiyatDeiiklikFyneAktar1Click();
    QAction *FiyatDeiiklikFyneAktar1;
};

// "Satış İrsaliyesi" (8).
class TfrmIrsaliyeKayitSatis : public TfrmIrsaliyeKayit {
    Q_OBJECT
public:
    explicit TfrmIrsaliyeKayitSatis(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "Alış İade İrsaliyesi" (9): no orders are turned into it, and it names no
// source among its conversions.
class TfrmIrsaliyeKayitAlisIade : public TfrmIrsaliyeKayit {
    Q_OBJECT
public:
    explicit TfrmIrsaliyeKayitAlisIade(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Registers the three forms and the waybill list with the form registry, and
// the purchase and purchase return waybills as the stock cost detail's
// targets.
void RegisterIrsaliyeVariants();
