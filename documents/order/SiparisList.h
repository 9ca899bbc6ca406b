#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// "Sipariş Listesi": the orders of the movement type, state, account and
// warehouse in ListHareketTipID, ListDurumu, ListCariID and ListDepoID
// (documents/DocumentListValues.h); the chosen order's ID goes to the
// opener's ID edit.
class TfrmlstSiparis : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstSiparis(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                            bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
