#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The warehouse, hall and unit lookups. Callers create one, hand it their
// hidden ID edit and their text edit through SetParameters (ID field "ID",
// the text field named beside each list), show it modally and delete it.
// AConn is the company connection unless given.

// Warehouses marked "Rapor", with their branch; callers take DEPOKODU or
// DEPOADI, and the other warehouse columns from the chosen rows. One caller
// picks several, keyed by ID.
class TfrmlstDepo : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstDepo(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                         bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// Halls; callers take HOL.
class TfrmlstDepoHol : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstDepoHol(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Units; callers take UNITE.
class TfrmlstDepoUnite : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstDepoUnite(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
