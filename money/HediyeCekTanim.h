#pragma once
#include "core/forms/KodTanim.h"
#include "core/forms/ListMain.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TLookupEdit;

// The gift vouchers ("Hediye Çekleri"): one voucher per record, issued by a
// branch and redeemed in a branch, and numbered series made in bulk.
class TfrmHediyeCekTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmHediyeCekTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void btnSearchClick() override;

    // "Çek Oluştur": the series from the panel at the foot, all or none.
    // False when nothing was made.
    bool btnCekClick();

    QLineEdit *edtCekNo;
    TLookupEdit *edtSubeKodu;
    QLineEdit *edtSubeID;
    QDateTimeEdit *edtVerTarih;
    TLookupEdit *edtKullSubeKodu;
    QLineEdit *edtKullSubeID;
    QDateTimeEdit *edtKullTarih;
    QLineEdit *edtFisNo;
    QPlainTextEdit *edtAciklama;
    QLabel *lblKullanimNotu;

    QWidget *pnlOto;
    TLookupEdit *edtOtoSubeKodu;
    QLineEdit *edtOtoSubeID;
    QLineEdit *edtOtoCekNo;
    QSpinBox *edtOtoAdet;
    QSpinBox *edtOtoUzunluk;
    QPushButton *btnCek;
    QProgressBar *prgCek;

protected:
    QString Validate() const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The series panel's branch, apart from the voucher's fields.
    TFieldBindings fOtoSube;
};

// "Hediye Çekleri": the lookup of the vouchers by number and branch; callers take ID.
class TfrmlstHediyeCek : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstHediyeCek(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
