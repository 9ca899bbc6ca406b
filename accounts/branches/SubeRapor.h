#pragma once
#include "accounts/reports/CariRaporAddon.h"
#include "core/db/DataSet.h"
#include "core/hooks/Hook.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QSpinBox;
class TDecimal;
class TReportGrid;
class TTransfer;

// The branch dispatch record the shipment report hands to the warehouse
// order requests; one for the whole program run, none while nothing waits.
extern std::unique_ptr<TTransfer> Transfer;

// The warehouse order-request form belongs to the requests: it comes to the
// front when open (and takes the groups up with its next save), or is made,
// shown and filled from the program-wide Transfer.
struct TSubeRaporHooks {
    THook<void(QWidget *AParent)> SiparisTalepDepo{"Accounts.SiparisTalepDepo"};
};
TSubeRaporHooks &SubeRaporHooks();

// The branch choice of the status reports: the user's branches by name.
struct TSubeSecim {
    QString ID;
    QString SubeAdi;
};
// The user's branch list is read with the ID bound and split here; only
// whole numbers reach the query, as bound values.
std::vector<TSubeSecim> UserSubeleri(TConnection &AConn, int AUserID);

// "Şube Durum Detay Raporu": one branch's general figures, purchase documents
// and expense documents, one page each. Database errors reach the caller.
class TfrmSubeDurumDetayRapor : public QDialog {
    Q_OBJECT
public:
    TfrmSubeDurumDetayRapor(const QString &ASubeID, const QDate &AIlkTarih, const QDate &ASonTarih,
                            QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmSubeDurumDetayRapor() override;

    // "Excel": the active page, every row, to a file the user names.
    void btnExcelClick();

    TReportGrid *grdDetay;
    QPushButton *btnExcel;
    QPushButton *btnKapat;
};

// "Şube Durum Raporu" and, with AGrup, "Şube Alış Satış Raporu (Grup)".
class TfrmSubeDurumRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmSubeDurumRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr)
        : TfrmSubeDurumRapor(false, parent, AConn) {}
    ~TfrmSubeDurumRapor() override;

    bool btnRaporClick() override;
    // "Şube Durum Detayı": the focused row's branch, nothing without one.
    void mnuSubeDurumDetayClick();

    QListWidget *lstSube;
    QListWidget *lstAlisTips = nullptr;
    QListWidget *lstSatisTips = nullptr;
    QAction *mnuSubeDurumDetay;

protected:
    TfrmSubeDurumRapor(bool AGrup, QWidget *parent, TConnection *AConn);

private:
    bool fGrup;
};

class TfrmSubeDurumGrupRapor : public TfrmSubeDurumRapor {
    Q_OBJECT
public:
    explicit TfrmSubeDurumGrupRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr)
        : TfrmSubeDurumRapor(true, parent, AConn) {}
};

// "Şube Sevkiyat Raporu": the order proposal of one warehouse, edited in
// memory (never written back) and handed over as warehouse order requests.
class TfrmSubeSevkRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmSubeSevkRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmSubeSevkRapor() override;

    bool btnRaporClick() override;
    // "Satır Sil": the focused row out of memory after the question.
    void mnuSatirSilClick();
    void DeleteRow(int ARow);
    // "Depo Sipariş Talebine Aktar"; false when nothing was handed over.
    bool btnAktarClick();
    // What the user types on the lower level, by the row of the result.
    bool SetSiparis(int ARow, const QString &AFieldName, const TDecimal &AValue);
    // The rows in memory, as edited.
    const TDataSet &Rows() const { return fRows; }
    // The field the groups of the hand-over follow, for a group kind.
    static QString GrupAlani(int AGrupTipi);

    TLookupEdit *edtDepo;
    QLineEdit *edtDepoID;
    QSpinBox *edtGunSayisi;
    QPushButton *btnAktar;
    QAction *mnuSatirSil;
    // The browse right on a form (the logged-in user's unless replaced).
    std::function<bool(const QString &AFormName)> CanBrowse;

private:
    void ShowRows();

    TDataSet fRows;
    QString fDepoID; // the warehouse of the rows
    bool fOpen = false;
};
