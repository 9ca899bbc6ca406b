#pragma once
#include "finance/cheques/EvrakBelge.h"

class QAction;
class QComboBox;
class QPlainTextEdit;
class TLookupEdit;
class TLookupField;
class TMakbuzKind;
class TNumberEdit;
struct TEvrakFamily;
struct TMakbuzIslem;

// The cheque and the note receipts ("Çek Makbuzları", "Senet Makbuzları"):
// one operation applied to the cheques (notes) of the grid, picked with F10.
// The note receipt is the cheque receipt with a guarantor in place of the
// bank columns; there a cash box and a bank may both stand in the header
// until the save refuses them.
//
// Cheque grid columns: 0 "No", 1 "Çek No", 2 ID, 3 IsDelete, 4 "Vade Tarihi",
// 5 "Banka Adı", 6 "Hesap No", 7 DovizID, 8 DovizKuru, 9 DovizTutari,
// 10 "Tutar", 11 "Açıklama", 12 BankaID, 13 CekID.
// Note grid columns: 0 "No", 1 "Senet No", 2 ID, 3 IsDelete, 4 "Vade Tarihi",
// 5 "Kefil Bilgisi", 6 DovizID, 7 DovizKuru, 8 DovizTutari, 9 "Tutar",
// 10 "Açıklama", 11 SenetID.
class TfrmEvrakMakbuzKayit : public TfrmEvrakBelge {
    Q_OBJECT
public:
    TfrmEvrakMakbuzKayit(const TMakbuzKind &AKind, QWidget *parent = nullptr,
                         TConnection *AConn = nullptr);
    ~TfrmEvrakMakbuzKayit() override;

    const TMakbuzKind &Kind() const { return fKind; }
    // The operation chosen, null for the empty item.
    const TMakbuzIslem *Islem() const;

    int colNumara = 1, colVadeTarihi = 4, colBanka = 5, colHesapNo = -1, colDovizID = 6,
        colDovizKuru = 7, colDovizTutari = 8, colTutar = 9, colAciklama = 10, colBankaID = -1,
        colEvrakID = 11;

    void Clear() override;
    void CalculateTotal() override;
    bool btnSaveClick() override;
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    bool MuhasebeFiineGit1Click() override;
    bool FormKeyDown(QKeyEvent *AKey) override;

    // Whether some row of the grid holds a cheque (note).
    bool EvrakListed() const;
    // The operation changed: the account, cash box and bank emptied, those
    // the operation uses enabled, the amount editable for the part payments.
    void cbxIslemTipiChange();
    // The operation's combo is entered: refused while cheques are listed.
    void cbxIslemTipiEnter();
    // F10 in the grid: the picker over what the operation may take; the
    // chosen cheques fill the rows from the cursor's down.
    void PickEvrak();
    // The cheques AIDs (their line IDs) into the rows from the active one.
    void FillRows(const QList<qint64> &AIDs);
    void edtBelgeTarihiExit() override;

    QComboBox *cbxIslemTipi;
    TLookupEdit *edtKasaKodu;
    QLineEdit *edtKasaAdi;
    QLineEdit *edtKasaID;
    TLookupEdit *edtBankaKodu;
    QLineEdit *edtBankaAdi;
    QLineEdit *edtBankaID;
    TNumberEdit *edtToplamTutar;

    QAction *CariKartnaGit1;
    QAction *DurumRaporu1;

protected:
    void DocumentLoaded() override;
    void DocumentSaved() override;
    bool LineIsEmpty(const TDocumentRow &ALine) const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    QString EvrakIDOfRow(int ARow) const override;

private:
    void BuildHeader();
    void BuildGrid();
    void BuildMenu();
    // Whether the account is locked by the cheques listed (codes 2, 3, 9):
    // the refusal is shown and the grid focused.
    bool AccountLocked();

    const TMakbuzKind &fKind;
    TLookupField *lkKasa = nullptr;
    TLookupField *lkBanka = nullptr;
};

class TfrmCekMakbuzKayit : public TfrmEvrakMakbuzKayit {
    Q_OBJECT
public:
    explicit TfrmCekMakbuzKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmSenetMakbuzKayit : public TfrmEvrakMakbuzKayit {
    Q_OBJECT
public:
    explicit TfrmSenetMakbuzKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
