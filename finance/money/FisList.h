#pragma once
#include "core/forms/ListMain.h"

struct TFisFamily;

// "Kasa Fiş Listesi" / "Banka Fiş Listesi": the vouchers of the movement
// type in ListHareketTipID (documents/DocumentListValues.h) when it is set,
// every voucher of the family otherwise. Callers take "ID".
class TfrmlstFis : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstFis(const TFisFamily &AFamily, QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
