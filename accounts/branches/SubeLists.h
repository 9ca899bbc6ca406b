#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The lookup lists of the branches and of the staff code tables that the
// branch details name. Callers create one, hand it their hidden ID edit and
// their text edit through SetParameters (ID field "ID", the text field named
// beside each list) and show it modally. AConn is the company connection
// unless given.

// "Şube Listesi": every branch; callers take SUBEADI or SUBEKODU.
class TfrmlstSube : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstSube(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// "Çalışma Bakanlığı İş Kolları Listesi"; callers take ACIKLAMA.
class TfrmlstMuhasebeCSGBIsKolu : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstMuhasebeCSGBIsKolu(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "İşe Giriş-Ayrılış İş Kolları Listesi"; callers take ACIKLAMA.
class TfrmlstMuhasebeIGIAIsKolu : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstMuhasebeIGIAIsKolu(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "İşyeri Bölüm Listesi"; callers take BOLUMADI.
class TfrmlstMuhasebeIsyeriBolum : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstMuhasebeIsyeriBolum(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
