#pragma once
#include "core/forms/GridTanim.h"
#include "core/forms/ListMain.h"

class QComboBox;
class QPlainTextEdit;
class TDateEdit;
class TDocumentKind;
class TLookupEdit;
class TNumberEdit;

// The transfer vouchers' kind.
const TDocumentKind &VirmanFisKind();

// "Virman Fiş Listesi": every transfer voucher.
class TfrmlstVirmanFis : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstVirmanFis(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "Virman Fişleri": money out of one source (a cash box, a bank account, a
// company card or a current account) into the target of each line, typed in
// the voucher's currency and kept in local currency.
class TfrmVirmanFisKayit : public TfrmGridTanim {
    Q_OBJECT
public:
    explicit TfrmVirmanFisKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    enum {
        colNo,
        colHedefTipi,
        colID,
        colIsDelete,
        colHedefKodu,
        colHedefAdi,
        colTutar,
        colMasrafMerkezi,
        colAciklama,
        colMasrafMerkeziID,
        colDovizID,
        colDovizKuru,
        colDovizTutari,
        colHedefID,
        colCount
    };

    void Clear() override;
    void SaveAs() override;
    void CalculateTotal() override;
    void btnNewClick() override;
    void btnSearchClick() override;
    bool btnSaveClick() override;
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    bool MuhasebeFiineGit1Click() override;

    // The balance of a holder of the kind ("K", "B", "R", "C") as an amount:
    // its BAKIYE without sign, a card's remaining limit; 0 without an ID.
    TDecimal Bakiye(const QString &Tip, const QString &ID);
    // F10 outside the cost centre: the list of the row's kind.
    void ChooseTarget();
    // The current row from the target whose ID edtHedefID got.
    void edtHedefIDChange();
    void ChooseCostCentre();
    void edtKaynakKoduButtonClick();
    void edtDovizAdiButtonClick();
    void edtBelgeKoduButtonClick();
    void AltSatrlaraUygula1Click();
    // "Kaynak Bakiyeyi Getir" and "Hedef Bakiyeyi Getir".
    void K1Click();
    void H1Click();
    // "Döviz Tipi": a currency and rate of the line's own.
    void StokDvizTipi1Click();

    TLookupEdit *edtBelgeKodu;
    QComboBox *cbxKaynakTipi;
    TLookupEdit *edtKaynakKodu;
    QLineEdit *edtKaynakID;
    QLineEdit *edtKaynakAdi;
    TDateEdit *edtBelgeTarihi;
    TLookupEdit *edtDovizAdi;
    QLineEdit *edtDovizID;
    TNumberEdit *edtDovizKuru;
    QPlainTextEdit *mMoAciklama;
    TNumberEdit *edtToplamTutar;
    QLineEdit *edtHedefID;
    QAction *AltSatrlaraUygula1;
    QAction *K1;
    QAction *H1;
    QAction *StokDvizTipi1;

protected:
    void DocumentSaved() override;

private:
    // The letter of the row's kind ("R" for "KKART"); "" without one.
    QString RowLetter(int ARow) const;
    QString SourceLetter() const;
    // The target typed by its code: found, the row takes it; else the list.
    bool FindTargetByCode(int ARow, QString &AValue);
    // The target typed by its name: the row's own one stays; else the list.
    bool FindTargetByName(int ARow, QString &AValue);
    // The target chosen from AList into the row; AValue then the row's cell
    // ACol, or empty (false) when nothing was chosen.
    bool ChooseTarget(TfrmlstMain &AList, int ARow, int ACol, QString &AValue);
};
