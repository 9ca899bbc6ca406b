#pragma once
#include "core/forms/KodTanim.h"

class QLineEdit;
class QPushButton;
class TNumberEdit;

// The currencies ("Döviz Tanımları"): code and name; its buttons open the
// daily rates of the currency shown and fetch the central bank's rates.
class TfrmDovizTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmDovizTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // "Merkez Bankasından Kurları Güncelle".
    void sBitBtn2Click();

    QLineEdit *edtDovizKodu;
    QLineEdit *edtDovizAdi;
    QPushButton *btnDovizKur;
    QPushButton *sBitBtn2;
};

// The daily rates of one currency ("Döviz Kur Tanımları"), fixed for the
// form's lifetime.
class TfrmDovizKurTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    TfrmDovizKurTanim(QWidget *parent, TConnection *AConn, qint64 ADovizID,
                      const QString &ADovizAdi);

    void Clear() override;
    void spBrowseAfterScroll() override;
    qint64 DovizID() const { return fDovizID; }

    QLineEdit *edtDovizAdi;
    QLineEdit *edtTarih;
    TNumberEdit *edtDovizAlis;
    TNumberEdit *edtDovizSatis;
    TNumberEdit *edtEfektifAlis;
    TNumberEdit *edtEfektifSatis;

protected:
    QString Validate() const override;
    void SetParameters(TStoredProc &AProc) override;
    void spBrowseBeforeOpen(TStoredProc &ABrowseSp) override;

private:
    qint64 fDovizID;
    QString fDovizAdi;
};

// "Döviz Kurları": the rate form of the currency the currency form shows,
// replacing a rate form already open. A currency not saved yet (or no
// currency form) has no rates to keep: refused with a warning. Returns the
// form opened.
TfrmDovizKurTanim *OpenDovizKurTanim(TfrmDovizTanim *ADovizForm);
