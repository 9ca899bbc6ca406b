#pragma once
#include "stock/card/StokKartPage.h"

class QAction;
class QMenu;
class QPushButton;
class TLookupEdit;
class TLookupField;
class TNumberEdit;

// The barcode page's "Barkod Tipi" opens the barcode type list of the label
// definitions (Hooks().Stock.PickBarcodeType: ID, TIPADI); "Birim" the units of
// the card's stock (TfrmlstStokBirim: BIRIMID, BIRIM).

// A new stock code for the general page: the next free code that begins with
// APrefix, of the length chosen in its length list (8 when the choice is no
// number), as the database numbers it. Database failures (a prefix that is not
// digits, a prefix too long for the length) are raised.
QString CreateStokKodu(TConnection &AConn, const QString &APrefix, const QString &AUzunluk);

// The length of the codes of a built-in barcode type ("TERAZİ" 7, "EAN8" 8,
// "EAN13" 13); 0 for any other type.
int BarkodTipUzunluk(const QString &ATipAdi);

// "Stok Barkod": the barcodes under which the stock is sold and received.
class TStokBarkodPage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokBarkodPage(IStokKart &ACard, QWidget *AParent = nullptr);

    // Leaving "Barkod": a typed barcode without a type gets the type its
    // length names (or the first type there is); a chosen type stays.
    void RecognizeType();
    // "Birim": the units of the card's stock; the shared LookupStokID is left
    // set to the stock, as the other stock lists expect.
    void PickUnit();
    // "Barkod Oluştur": the next code of the chosen type after the typed
    // prefix into "Barkod"; false (after the refusal) when none was made.
    bool CreateBarkod();

    QLineEdit *edtBarkod;
    TLookupEdit *edtBarkodTipi;
    QLineEdit *edtBarkodTipID;
    TLookupEdit *edtBarkodBirim;
    QLineEdit *edtBarkodBirimID;
    TNumberEdit *edtBarkodMiktar;
    QPushButton *btnCreateBarkod;
    QMenu *popBarkod;
    QAction *mnuBarkodOlustur;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TLookupField *fTip = nullptr;
};
