#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The stock group lookup list ("Stok Grup Listesi"). Callers create it with
// multi-selection off, hand it their hidden ID edit and their text edit
// through SetParameters (ID field "ID", text field "GRUPADI") and show it
// modally. AConn is the company connection unless given.
class TfrmlstGrupStok : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstGrupStok(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
