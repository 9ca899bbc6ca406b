#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// "Fatura Masraf Listesi": the invoice expense types, for the invoice's
// expense panels to take one from (its ID).
class TfrmlstFaturaMasrafTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstFaturaMasrafTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
