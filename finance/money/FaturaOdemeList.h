#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The invoices a voucher may settle, each with the amount still open
// ("SP_FATURA_MAIN_ODEME_BROWSE;1"), of the movement type ListHareketTipID
// (documents/DocumentListValues.h) holds when the list is made: captioned
// "Alış Faturaları" for 1, "Satış Faturaları" for 2, "Fatura Listesi" for none.
class TfrmlstFaturaOdeme : public TfrmlstMain {
    Q_OBJECT
public:
    // ASetFieldValue pre-fills the "CARIKODU" search.
    TfrmlstFaturaOdeme(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                       bool AMultiSelect = false, const QString &ASetFieldValue = QString());

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
