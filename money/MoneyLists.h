#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The lookups of the money accounts. Callers create one, hand it their hidden
// ID edit and their text edit through SetParameters (ID field "ID"), show it
// modally and delete it. AConn is the company connection unless given.

// Currencies; callers take ID and DOVIZADI.
class TfrmlstDoviz : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstDoviz(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Cash-box types; callers take ID, TIPADI, ISPOS, POSTIPI, POSTIPIACIKLAMA.
class TfrmlstKasaTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKasaTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Cash boxes the session's user may report on, under the register filter
// KasaListIsPos (MoneyListValues.h) while it is set.
class TfrmlstKasa : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKasa(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                         bool AMultiSelect = false);
    ~TfrmlstKasa() override;
    void done(int AResult) override;

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// Bank account types and credit types; callers take ID and TIPADI.
class TfrmlstBankaHesapTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBankaHesapTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmlstBankaKrediTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBankaKrediTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Bank accounts the session's user may report on.
class TfrmlstBanka : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBanka(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                          bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// The company's credit cards with their bank.
class TfrmlstKrediKart : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKrediKart(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                              bool AMultiSelect = false);
};
