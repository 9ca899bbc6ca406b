#pragma once
#include "core/forms/GridTanim.h"
#include "core/forms/ListMain.h"

class QPlainTextEdit;
class TDateEdit;
class TDocumentKind;
class TLookupEdit;
class TLookupField;
class TNumberEdit;

// What tells the twins apart: the card collection (74), whose lines name a
// bank account with the customer's card number, and the company-card
// payment (73), whose lines name one of the company's cards.
struct TKrediKartFisTwin {
    QString FormName, Caption, Stem;
    int HareketTipID;
    int FaturaHareketTipID; // the invoices it settles: 2 sales, 1 purchase
    QString HolderColumn;   // BANKAID or KREDIKARTID
    QString HolderEdit;     // edtBankaID or edtKrediKartID
    QString ListCaption;    // of its voucher list
    QString LineFailure;    // " İsimli Bankada Hata Oluştu.!"
    bool Tahsilat;
};
const TKrediKartFisTwin &KrediKartTahsilatTwin();
const TKrediKartFisTwin &KrediKartOdemeTwin();
// The twin's document kind.
const TDocumentKind &KrediKartFisKind(const TKrediKartFisTwin &ATwin);

// The card vouchers of one twin ("Kredi Kartı Tahsilat Fiş Listesi"), of the
// movement type ListHareketTipID holds when it is above 0.
class TfrmlstKrediKartFis : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstKrediKartFis(const TKrediKartFisTwin &ATwin, QWidget *parent = nullptr,
                        TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// One form for both twins: the header's account, date, cost centre,
// description and bound invoice; one line per card payment with its bank or
// card, amount, instalments and instalments skipped.
class TfrmKrediKartFisKayit : public TfrmGridTanim {
    Q_OBJECT
public:
    TfrmKrediKartFisKayit(const TKrediKartFisTwin &ATwin, QWidget *parent = nullptr,
                          TConnection *AConn = nullptr);

    // Grid columns; the payment's 1 and 4 are swapped: its card number is
    // column 1 and its bank's name column 4.
    enum {
        colNo,
        colBankaAdi, // collection: the bank; payment: the card number
        colID,
        colIsDelete,
        colKrediKartNo, // collection: the card number; payment: the bank
        colTutar,
        colTaksitSayisi,
        colTaksitAtlatma,
        colTaksitTutari,
        colAciklama,
        colKrediKartID,
        colCount
    };

    const TKrediKartFisTwin &Twin() const { return fTwin; }

    void Clear() override;
    void SaveAs() override;
    void CalculateTotal() override;
    void btnNewClick() override;
    void btnSearchClick() override;
    bool btnSaveClick() override;
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    bool MuhasebeFiineGit1Click() override;

    // F10: banks (cards) chosen in their list fill the current row and the
    // rows below it.
    void ChooseHolders();
    // The current row from the bank (card) whose ID edtBankaID (edtKrediKartID) got.
    void edtHolderIDChange();
    // "Alt Satırlara Uygula": the current cell of the amount, the counts or
    // the description copied into the lines below.
    void AltSatrlaraUygula1Click();
    void CariKartnaGit1Click();
    void edtBelgeKoduButtonClick();

public slots:
    // A new voucher for the invoice: its account and open amount on row 1.
    // A voucher with unsaved entries is kept unless the user lets them go.
    void SetFaturaID(const QString &FaturaID);

public:
    TLookupEdit *edtBelgeKodu;
    TLookupEdit *edtCariKodu;
    QLineEdit *edtCariID;
    QLineEdit *edtCariAdi;
    TDateEdit *edtBelgeTarihi;
    TLookupEdit *edtMasrafMerkezi;
    QLineEdit *edtMasrafID;
    QPlainTextEdit *mMoAciklama;
    QLineEdit *edtFaturaKodu;
    QLineEdit *edtFaturaID;
    TNumberEdit *edtToplamTutar;
    QLineEdit *edtHolderID; // edtBankaID or edtKrediKartID
    QAction *AltSatrlaraUygula1;
    QAction *CariKartnaGit1;

protected:
    void DocumentSaved() override;

private:
    const TKrediKartFisTwin &fTwin;
    TLookupField *fCari = nullptr;
    TLookupField *fMasraf = nullptr;
};

class TfrmKrediKartTahsilatFisKayit : public TfrmKrediKartFisKayit {
    Q_OBJECT
public:
    explicit TfrmKrediKartTahsilatFisKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr)
        : TfrmKrediKartFisKayit(KrediKartTahsilatTwin(), parent, AConn) {}
};

class TfrmKrediKartOdemeFisKayit : public TfrmKrediKartFisKayit {
    Q_OBJECT
public:
    explicit TfrmKrediKartOdemeFisKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr)
        : TfrmKrediKartFisKayit(KrediKartOdemeTwin(), parent, AConn) {}
};
