#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The lookups of the chemical forms; single choice. AConn is the company
// connection unless given.

// The process groups.
class TfrmlstKimyaIslemTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKimyaIslemTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// The responsible persons, of one group while a caller has set the filter.
class TfrmlstKimyaSorumlu : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKimyaSorumlu(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // One value for every list of persons: the caller that sets it just before
    // creating a list empties it again after the list has closed.
    static QString IslemGrupFilter;

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// The tracking documents, each with the text of its process types.
class TfrmlstKimyaUrunTakip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKimyaUrunTakip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// The processes of one tracking document.
class TfrmlstKimyaUrunTakipDetay : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKimyaUrunTakipDetay(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // The document, set by the caller just before it creates the list.
    static qint64 BelgeID;

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// The companion forms.
class TfrmlstRefakatci : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstRefakatci(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
