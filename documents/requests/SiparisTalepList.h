#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// "Sipariş Talep Listesi": the order requests ("SP_SIPARIS_TALEP_MAIN_BROWSE;1")
// of the kind in ListSipType and the warehouse in ListDepoID (when above 0)
// of documents/DocumentListValues.h, for a single choice keyed on "ID" and
// opened on the waiting ones (its state search preset to "BEKLEMEDE"); the
// chosen row offers ID and DURUMACIKLAMA.
class TfrmlstSiparisTalep : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstSiparisTalep(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
