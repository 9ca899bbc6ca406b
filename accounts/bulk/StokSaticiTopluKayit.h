#pragma once
#include "stock/bulk/TopluKayit.h"

// "Stok Satıcı Kodu Atamaları": the suppliers among the accounts on the left,
// stocks on the right; a drop links the selected stocks to the supplier, a
// drop on "00 TÜM SATICILAR" takes every supplier link of them away. A
// supplier's stocks are those whose card names it and those linked to it.
class TfrmStokSaticiTopluKayit : public TfrmStokTopluKayit {
    Q_OBJECT
public:
    explicit TfrmStokSaticiTopluKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void ListEntry(int AID) override;
    // F10: every row the stock list shows after its own filtering.
    void Pick() override;
};

TTopluKayitDef StokSaticiTopluKayitDef();
