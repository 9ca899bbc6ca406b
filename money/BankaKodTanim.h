#pragma once
#include "core/forms/KodTanim.h"

class QLineEdit;
class TLookupEdit;
class TNumberEdit;
class TfrmBankaTanim;

// What one member of the bank code-table family is.
struct TBankaKodKart {
    QString FormName;
    QString Caption;
    QString TableStem; // "BANKA_HESAP_TIP": the procedures are named from it
    QString FieldCaption;
    QString EmptyMessage;
    bool Komisyon = false; // with a commission rate
};
// The three members: account types, credit types, POS movement types.
const TBankaKodKart &BankaHesapTipKart();
const TBankaKodKart &BankaKrediTipKart();
const TBankaKodKart &BankaPosHareketTipKart();

// A bank code table: a name, and for the POS movement types a commission
// rate. After a save the table's last record is shown.
class TfrmBankaKodTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    TfrmBankaKodTanim(const TBankaKodKart &AKart, QWidget *parent = nullptr,
                      TConnection *AConn = nullptr);
    void Clear() override;

    QLineEdit *edtTipAdi;
    TNumberEdit *edtKomisyonOrani = nullptr;

protected:
    void SetParameters(TStoredProc &AProc) override;
};

// The POS terminals of one merchant number ("Banka Pos Tanımları").
class TfrmBankaPosTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    TfrmBankaPosTanim(qint64 AIsyeriID, QWidget *parent = nullptr, TConnection *AConn = nullptr);
    qint64 IsyeriID() const { return fIsyeriID; }

    QLineEdit *edtBankaAdi;
    QLineEdit *edtIsyeriNo;
    QLineEdit *edtPosNo;
    TLookupEdit *edtKrediTipi;
    QLineEdit *edtKrediTipID;
    TLookupEdit *edtKasaAdi;
    QLineEdit *edtKasaID;

protected:
    void SetParameters(TStoredProc &AProc) override;
    void spBrowseBeforeOpen(TStoredProc &ABrowseSp) override;

private:
    qint64 fIsyeriID;
};

// "Banka Pos Tanımları": the terminals of the merchant number the bank form
// shows, replacing a terminal form already open; without one the error box
// says so. Returns the form opened.
TfrmBankaPosTanim *OpenBankaPosTanim(TfrmBankaTanim *ABankaForm);
