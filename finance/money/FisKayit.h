#pragma once
#include "core/forms/GridTanim.h"
#include "core/text/Decimal.h"
#include "finance/money/FisKind.h"

#include <functional>

class QAction;
class QPlainTextEdit;
class TDataSet;
class TLookupEdit;
class TLookupField;
class TNumberEdit;

// The cash and the bank vouchers ("Kasa Fişleri", "Banka Fişleri"): one form
// for both families and both directions, the family and the movement type
// given. A payment and a collection differ only in the movement type: the
// procedures derive every posting's side from it.
//
// Grid columns: 0 "No", 1 "Cari Kodu", 2 ID, 3 IsDelete, 4 "Cari Adı",
// 5 "Tutar", 6 "Masraf Merkezi", 7 "Açıklama", 8 MasrafMerkeziID, 9 DovizID,
// 10 DovizKuru, 11 DovizTutari, 12 CariID, 13 "Fatura Kodu", 14 FaturaID.
class TfrmFisKayit : public TfrmGridTanim {
    Q_OBJECT
public:
    enum {
        colNo,
        colCariKodu,
        colID,
        colIsDelete,
        colCariAdi,
        colTutar,
        colMasraf,
        colAciklama,
        colMasrafID,
        colDovizID,
        colDovizKuru,
        colDovizTutari,
        colCariID,
        colFaturaKodu,
        colFaturaID
    };

    TfrmFisKayit(int AHareketTipID, const QString &AFormName, const QString &ACaption,
                 QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmFisKayit() override;

    const TFisKind &Kind() const { return fKind; }
    int HareketTipID() const { return fKind.HareketTipID(); }

    void Clear() override;
    void SaveAs() override;
    void CalculateTotal() override;
    void btnNewClick() override;
    void btnSearchClick() override;
    bool btnSaveClick() override;
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    bool MuhasebeFiineGit1Click() override;
    bool FormKeyDown(QKeyEvent *AKey) override;

    // The lines' currency amounts and the total again.
    void ReCalculateAllRow();
    // A new voucher for the invoice AFaturaID with its open amount on the
    // first line. A voucher holding unsaved entries asks first; No keeps it
    // and fills nothing. False when nothing was filled.
    Q_INVOKABLE bool SetFaturaID(const QString &AFaturaID);
    // An account ID arrived in edtCariID: it fills the active row.
    void edtCariIDChange();
    // The invoices chosen in the "Fatura Kodu" picker of row ARow: the first
    // into that row, each further one into the row below the last.
    void FillInvoiceRows(int ARow, const TDataSet &AInvoices);
    // The grid's button editors: the cost-centre list and the invoice picker.
    void grdMainEllipsClick(int ACol, int ARow);
    void AltSatirlaraUygulaClick();
    void DovizTipiClick();
    void HolderCardClick();
    void CariKartiClick();
    // F10 in the grid: the cost-centre list in its column, the accounts
    // (several at once) elsewhere.
    void GridLookup();
    // Leaving the description: the first row without an account, for the next line.
    void mMoAciklamaExit();

    // The open-invoice list of the "Fatura Kodu" picker: the invoices of the
    // movement kind (1 purchase, 2 sales) the user chose, filtered by the
    // account code given; the open-invoice list unless a caller puts
    // another in its place.
    using TInvoicePicker = std::function<bool(QWidget *AParent, TConnection &AConn, int AListTip,
                                              const QString &ACariKodu, TDataSet &AChosen)>;
    static TInvoicePicker InvoicePicker;

    TLookupEdit *edtBelgeKodu;
    TDateEdit *edtBelgeTarihi;
    TLookupEdit *edtHolderKodu; // edtKasaKodu, edtBankaKodu
    QLineEdit *edtHolderID;     // edtKasaID, edtBankaID
    QLineEdit *edtHolderAdi;    // edtKasaAdi, edtBankaAdi
    TLookupEdit *edtDovizAdi;
    QLineEdit *edtDovizID;
    TNumberEdit *edtDovizKuru;
    QPlainTextEdit *mMoAciklama;
    TNumberEdit *edtToplamTutar;
    QLineEdit *edtCariID;
    QAction *AltSatrlaraUygula1;
    QAction *HolderKartnaGit1;
    QAction *CariKartnaGit1;
    QAction *StokDvizTipi1;

protected:
    void DocumentSaved() override;

private:
    void BuildHeader();
    void BuildMenu();
    // The header currency's current rate of the form's side.
    void TakeCurrentRate();
    QString RateSide() const;
    TDecimal HeaderRate() const;
    // The row's currency amount and, when asked, the total.
    void RecalculateRow(int ARow, bool ATotal);
    // The account ACariID into the active row, as a pick of it does.
    bool FillAccount(qint64 ACariID);
    // The account list for row ARow with its search pre-filled; true when one was taken.
    bool PickAccount(const QString &AField, const QString &AText);
    void SetCell(int ACol, int ARow, const QString &AText);

    const TFisKind &fKind;
    TLookupField *lkHolder = nullptr;
    TLookupField *lkDoviz = nullptr;
    bool fFilling = false;
};
