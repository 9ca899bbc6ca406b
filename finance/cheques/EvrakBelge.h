#pragma once
#include "core/forms/GridTanim.h"

#include <functional>
#include <vector>

class QPlainTextEdit;
class TLookupEdit;
class TLookupField;
class TNumberEdit;
struct TEvrakFamily;
struct TVadeRow;

// What the cheque and note vouchers and receipts share: the header fields
// they both have (the code with its list, the date, the account, the average
// due date, the cost centre, the note), the copy as new, the account card
// and the status window of a row's cheque.
class TfrmEvrakBelge : public TfrmGridTanim {
    Q_OBJECT
public:
    TfrmEvrakBelge(const TEvrakFamily &AFamily, QWidget *parent, TConnection *AConn);
    ~TfrmEvrakBelge() override;

    const TEvrakFamily &Family() const { return fFamily; }

    // "Belgeyi Farklı Kaydemek İstiyor musunuz?": Yes empties the ID and the
    // code, then the base's copy.
    void SaveAs() override;
    // The base's, then the code focused.
    void btnNewClick() override;
    // The base's, then the document list as the code's button opens it.
    void btnSearchClick() override;
    // "Cari Kartına Git": the account's card at its record.
    void CariKartinaGitClick();
    // "Çek Durum Raporu" / "Senet Durum Raporu" of the active row's cheque.
    void DurumRaporuClick();
    // The document's date left: a text that is no date becomes today's.
    virtual void edtBelgeTarihiExit();

    TLookupEdit *edtBelgeKodu = nullptr;
    TDateEdit *edtBelgeTarihi = nullptr;
    TLookupEdit *edtCariKodu = nullptr;
    QLineEdit *edtCariID = nullptr;
    QLineEdit *edtCariAdi = nullptr;
    TDateEdit *edtVadeOrt = nullptr;
    TNumberEdit *edtVadeOrtGunu = nullptr;
    TLookupEdit *edtMasrafMerkezi = nullptr;
    QLineEdit *edtMasrafID = nullptr;
    QPlainTextEdit *mMoAciklama = nullptr;

protected:
    // The header builders, each placing its fields in AGrid. AOpenList
    // opens the document list whose chosen ID goes into edtID.
    void AddBelgeKodu(TFieldGrid &AGrid, std::function<void()> AOpenList);
    void AddBelgeTarihi(TFieldGrid &AGrid);
    TLookupField &AddCari(TFieldGrid &AGrid);
    void AddVadeOrtalamasi(TFieldGrid &AGrid);
    TLookupField &AddMasraf(TFieldGrid &AGrid);
    void AddAciklama(TFieldGrid &AGrid);

    // The cheque's ID of a grid row, "" for none.
    virtual QString EvrakIDOfRow(int ARow) const = 0;
    // A cell written by code, not typed: the form's own validation stays out.
    void SetCell(int ACol, int ARow, const QString &AText);
    // The document's date; today when the edit holds none.
    QDate DocumentDate() const;
    // The average due date of the rows shown beside the date.
    void ShowVadeOrtalama(const std::vector<TVadeRow> &ARows);

    bool fFilling = false;
    TLookupField *lkCari = nullptr;
    TLookupField *lkMasraf = nullptr;

private:
    const TEvrakFamily &fFamily;
};
