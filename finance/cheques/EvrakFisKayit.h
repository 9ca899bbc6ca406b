#pragma once
#include "core/text/Decimal.h"
#include "finance/cheques/EvrakBelge.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TEvrakFisKind;
class TLookupEdit;
class TLookupField;
class TNumberEdit;
struct TEvrakFamily;

// The cheque and the note vouchers ("Çek Fişleri", "Senet Fişleri"): one form
// for both families and both directions, the movement type given. A note
// voucher is a cheque voucher with a guarantor in place of the bank columns
// and without the pictures, the own-cheque bank and numbers, the payment plan
// and the limit check.
//
// Cheque grid columns: 0 "No", 1 "Çek No", 2 ID, 3 IsDelete, 4 "Vade Tarihi",
// 5 "Vade", 6 "Banka Adı", 7 "Hesap No", 8 DovizID, 9 DovizKuru,
// 10 DovizTutari, 11 "Tutar", 12 "Açıklama", 13 BankaID, 14 the picture's path.
// Note grid columns: 0 "No", 1 "Senet No", 2 ID, 3 IsDelete, 4 "Vade Tarihi",
// 5 "Vade", 6 "Kefil Bilgisi", 7 DovizID, 8 DovizKuru, 9 DovizTutari,
// 10 "Tutar", 11 "Açıklama".
class TfrmEvrakFisKayit : public TfrmEvrakBelge {
    Q_OBJECT
public:
    TfrmEvrakFisKayit(int AHareketTipID, const QString &AFormName, const QString &ACaption,
                      QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmEvrakFisKayit() override;

    const TEvrakFisKind &Kind() const { return fKind; }
    int HareketTipID() const { return fHareketTipID; }

    // The columns of the family.
    int colNumara = 1, colVadeTarihi = 4, colVade = 5, colBanka = 6, colHesapNo = -1,
        colDovizID = 7, colDovizKuru = 8, colDovizTutari = 9, colTutar = 10, colAciklama = 11,
        colBankaID = -1, colResim = -1;

    void Clear() override;
    void CalculateTotal() override;
    bool btnSaveClick() override;
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    bool MuhasebeFiineGit1Click() override;
    bool FormKeyDown(QKeyEvent *AKey) override;

    // Every line with a number worked out again, then the totals.
    void ReCalculateAllRow();
    // The voucher's date left: every due date moves with it, keeping its days.
    void edtBelgeTarihiExit() override;
    void UstSatiriKopyalaClick();
    void AltSatirlaraUygulaClick();
    void DovizTipiClick();
    // F11 in the code: the cheque (note) picker over every cheque of the
    // voucher's movement type; the chosen one's voucher is loaded.
    void BelgeKoduF11();
    // Own cheques: F10 in the grid, the bank account of the active row.
    void BankaListClick();
    // A bank account's ID arrived in edtBankaID: the active row takes it and,
    // without a number yet, the account's next own-cheque number.
    void edtBankaIDChange();
    void ResimYukleClick();
    void ResimGosterClick();
    void OdemeRaporuClick();

    TLookupEdit *edtDovizAdi;
    QLineEdit *edtDovizID;
    TNumberEdit *edtDovizKuru;
    QCheckBox *chkFirmaCeki = nullptr;
    TNumberEdit *edtDovizToplami;
    TNumberEdit *edtToplamTutar;
    QLineEdit *edtBankaID = nullptr;
    QFrame *pnlResim = nullptr;
    QLabel *ImgResim = nullptr;
    QPushButton *btnClose = nullptr;

    QAction *AltSatrlaraUygula1;
    QAction *UstSatiriKopyala1;
    QAction *CariKartnaGit1;
    QAction *DovizTipi1;
    QAction *ResimYukle1 = nullptr;
    QAction *ResimGoster1 = nullptr;
    QAction *DurumRaporu1;
    QAction *OdemeRaporu1 = nullptr;

protected:
    void DocumentSaved() override;
    QString EvrakIDOfRow(int ARow) const override;

private:
    void BuildHeader();
    void BuildGrid();
    void BuildMenu();
    QString RateSide() const;
    void TakeCurrentRate();
    // The own-cheque limit after a save (CEKLIMITIAY not 0).
    void LimitKontrol(qint64 ABelgeID);

    const TEvrakFisKind &fKind;
    int fHareketTipID;
    TLookupField *lkDoviz = nullptr;
};

// The members: each fixes the movement type, the caption and the browse filter.
class TfrmCekFisKayitMusteri : public TfrmEvrakFisKayit {
    Q_OBJECT
public:
    explicit TfrmCekFisKayitMusteri(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmCekFisKayitFirma : public TfrmEvrakFisKayit {
    Q_OBJECT
public:
    explicit TfrmCekFisKayitFirma(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmSenetFisKayitGiris : public TfrmEvrakFisKayit {
    Q_OBJECT
public:
    explicit TfrmSenetFisKayitGiris(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmSenetFisKayitCikis : public TfrmEvrakFisKayit {
    Q_OBJECT
public:
    explicit TfrmSenetFisKayitCikis(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
