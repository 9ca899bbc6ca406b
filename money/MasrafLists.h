#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// "Masraf Merkezi Listesi": the cost centres with their branch. Callers hand
// their hidden ID edit and their text edit through SetParameters (ID field
// "ID") and take ACIKLAMA; SUBEID, SUBEKODU and MUHASEBENO ride along.
class TfrmlstMasraf : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstMasraf(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                           bool AMultiSelect = false);
};

// "Plasiyer Listesi": the salesmen by code and name. Callers take "ID" and
// PLASIYERKODU or PLASIYERADI; the other columns of the record ride along.
class TfrmlstPlasiyer : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstPlasiyer(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                             bool AMultiSelect = false);
};
