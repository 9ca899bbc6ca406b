#pragma once
#include "core/forms/ListMain.h"

class QPushButton;
class QWidget;
class TDateEdit;
class TLookupEdit;
struct TEvrakFamily;

// The cheque and note pickers "Çek Listesi" and "Senet Listesi": the cheques
// (notes) the operation in ListEvrakIslemTipi may take (its origin and
// statuses), of the account in ListEvrakCariID, or with operation 0 every
// cheque of the origin in ListHareketTipID. Callers take "ID" and the
// voucher's ID (CEKFISID, SENETFISID). Closing sets the three values back to 0.
class TfrmlstEvrak : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstEvrak(const TEvrakFamily &AFamily, bool AMultiSelect, QWidget *parent = nullptr,
                 TConnection *AConn = nullptr);
    ~TfrmlstEvrak() override;
    void done(int AResult) override;

    const TEvrakFamily &Family() const { return fFamily; }

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;

    const TEvrakFamily &fFamily;
};

// The cheque picker adds the due-date and bank filter of the payments of own
// cheques (operations 7 and 11): F10 shows the panel, Esc hides it.
class TfrmlstCek : public TfrmlstEvrak {
    Q_OBJECT
public:
    explicit TfrmlstCek(bool AMultiSelect, QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QWidget *pnlBanka;
    TDateEdit *edtIlkVade;
    TDateEdit *edtSonVade;
    TLookupEdit *edtBankaAdi;
    QLineEdit *edtBankaID;
    QPushButton *btnFiltrele;
    QPushButton *btnTemizle;
    // Whether the panel's filter is switched on.
    bool IsFiltered() const { return fFiltered; }
    void btnFiltreleClick();
    void btnTemizleClick();

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;

private:
    bool fFiltered = false;
};

class TfrmlstSenet : public TfrmlstEvrak {
    Q_OBJECT
public:
    explicit TfrmlstSenet(bool AMultiSelect, QWidget *parent = nullptr,
                          TConnection *AConn = nullptr);
};

// The voucher lists "Çek Fiş Listesi" and "Senet Fiş Listesi" (shown as the
// movement type's list) over the vouchers of ListHareketTipID when it is set;
// callers take "ID".
class TfrmlstEvrakFis : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstEvrakFis(const TEvrakFamily &AFamily, QWidget *parent = nullptr,
                    TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// The receipt lists "Çek Makbuz Listesi" and "Senet Makbuz Listesi"; callers take "ID".
class TfrmlstEvrakMakbuz : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstEvrakMakbuz(const TEvrakFamily &AFamily, QWidget *parent = nullptr,
                       TConnection *AConn = nullptr);
};
