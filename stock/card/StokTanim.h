#pragma once
#include "core/forms/Tanim.h"
#include "stock/card/StokKartPage.h"
#include "stock/card/StokKartPages.h"

#include <functional>

class QCheckBox;
class QDialog;
class QMenu;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class TLookupEdit;
class TNumberEdit;
class TfrmlstMain;
struct TStokMainRecord;

// The stock card ("Stok Tanımları"): the stock record on its general page and
// the stock's rows on pages 1 to 10, each driven through TStokKartSheet.
class TfrmStokTanim : public TfrmTanim, public IStokKart {
    Q_OBJECT
public:
    // The colour panel in the colour a colour text stands for; unpainted
    // when it stands for none.
    void PaintRenk(const QString &ARenk);
    explicit TfrmStokTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // IStokKart
    TfrmTanim &CardForm() override { return *this; }
    QString StokID() const override;
    QString StokKodu() const override;
    QString StokAdi() const override;
    TDecimal MainPrice() const override;
    std::vector<TStokKartUnit> Units() const override;
    bool IsActivePage(const QWidget *APage) const override;
    bool SaveProlog() override;
    void AfterPageSave() override;

    // The base's virtual slots.
    void Clear() override;
    void SaveAs() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnCancelClick() override;
    void btnFirstClick() override;
    void btnPriorClick() override;
    void btnNextClick() override;
    void btnLastClick() override;
    void spBrowseAfterScroll() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *AKey) override;

    // The clear routines of the sub-record pages.
    void BarkodClear();
    void FiyatClear();
    void OzelKodClear();
    void FirmaClear();
    void IliskiClear();
    void SubeClear();
    void OzellikClear();
    // The special codes of page 3 for a stock (inside the save's transaction).
    void SaveOzelKods(const QString &AStokID);

    // Leaving "Stok Kodu" after a change: the stock of the code, of the
    // barcode, or the product from the web service.
    void edtStokKoduExit();
    // A new stock code from the code typed so far and the chosen length.
    void btnCreateStokKoduClick();

    // The save of the general page after the prologue; false: nothing written.
    bool SaveGenel();
    // The main price as the last load left it.
    const TDecimal &LoadedPrice() const { return fLoadedPrice; }
    bool CopyAsNew() const { return fCopyAsNew; }
    const TStokKartSheets &Sheets() const { return fSheets; }

    // The lists the online branch balance is given: ",B1,B2,," and ",000012,".
    static QString BarkodList(const QStringList &ABarkods);
    static QString PluList(const QString &APluNo);

    // Keys, buttons and the picture.
    void RelatedStockList();
    void StockListF11();
    void PurchasePriceList();
    void OrderDetail();
    void CostDetail();
    void UserAssignment();
    void btnBakiyeClick();
    void btnSaticiListClick();
    void edtSonAlisMaliyetiClick();
    void LoadPicture();
    void DeletePicture();
    void ShowPicture();
    void edtPluNoExit();
    void btnSearchClick() override;

    // General page.
    QLineEdit *edtStokKodu;
    QLineEdit *edtStokAdi;
    QLineEdit *edtKisaAdi;
    TLookupEdit *edtToptanKDV;
    QLineEdit *edtToptanKDVID;
    TLookupEdit *edtPerakendeKDV;
    QLineEdit *edtPerakendeKDVID;
    TLookupEdit *edtPosDepartmani;
    QLineEdit *edtPosDepartmanID;
    QLineEdit *edtPosKDV;
    QComboBox *cbxTartili;
    TLookupEdit *edtBirim;
    QLineEdit *edtBirimID;
    TLookupEdit *edtBirim2;
    QLineEdit *edtBirimID2;
    TNumberEdit *edtBirimCarpan2;
    TLookupEdit *edtBirim3;
    QLineEdit *edtBirimID3;
    TNumberEdit *edtBirimCarpan3;
    TLookupEdit *edtGrupAdi;
    QLineEdit *edtGrupID;
    TLookupEdit *edtFiyatGrupAdi;
    QLineEdit *edtFiyatGrupID;
    TLookupEdit *edtReyonAdi;
    QLineEdit *edtReyonID;
    TLookupEdit *edtUreticiAdi;
    QLineEdit *edtUreticiID;
    TLookupEdit *edtCariAdi;
    QLineEdit *edtCariID;
    TNumberEdit *edtGramaj;
    QComboBox *cbxGramajTipi;
    TNumberEdit *edtKarYuzde;
    TNumberEdit *edtMasrafYuzde;
    QSpinBox *edtVade;
    QSpinBox *edtPluNo;
    TNumberEdit *edtFiyat;
    TLookupEdit *edtDetayKod;
    QLineEdit *edtDetayKodID;
    QSpinBox *edtTaksitSayisi;
    QLabel *pnlImage; // its text is the picture's path
    QLabel *ImgResim;
    QPlainTextEdit *edtAciklama;
    QComboBox *cbxCalismaSekli;
    TNumberEdit *edtAlisIsk;
    TNumberEdit *edtSatisIsk;
    QCheckBox *chkHalKunye;
    QCheckBox *chkSeriNo;
    TLookupEdit *edtRenkAciklama;
    QLineEdit *edtRenkID;
    QLabel *pnlRenk;
    TLookupEdit *edtBedenAciklama;
    QLineEdit *edtBedenDetayID;
    QLineEdit *edtBedenNo;
    TLookupEdit *edtKavalaAciklama;
    QLineEdit *edtKavalaDetayID;
    QLineEdit *edtKavalaNo;
    QGroupBox *gbStokBilgi;
    QLineEdit *edtGirenMiktar;
    QLineEdit *edtCikanMiktar;
    QLineEdit *edtSipBlokeMiktar;
    QLineEdit *edtSonAlisTarihi;
    QLineEdit *edtSonSatisTarihi;
    QLineEdit *edtSonAlisMaliyeti;
    QLineEdit *edtBakiye;
    QPushButton *btnBakiye;
    QLabel *lblInfo;
    QComboBox *cbxUzunluk;
    QPushButton *btnCreateStokKodu;
    QLabel *ImgOtoBarkod;
    QComboBox *cbxGrupTipi;
    QPushButton *btnSaticiList;
    QPushButton *btnSonAlisMaliyeti;
    QMenu *PopImage;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // A user who is no administrator moves over his own stocks, but the stock
    // he asks for (picked, typed, opened from another form) opens as well.
    TFilter NavigationFilter(TNavigationType ANavigationType) const override;

private:
    void BuildGenel();
    // The general page's regular fields, bound to their columns.
    void BindGenel();
    void ConnectLookups();
    void ClearGenel();
    void FillGenel();
    void LoadBilgi(const QString &AID);
    // The navigation filter of a user who is not an administrator: the stocks
    // assigned to him, read again before every move.
    void RefreshUserFilter();
    bool LookupByCode(const QString &AKod);
    void LookupWeb(const QString &AKod);
    void PageChanged(int AIndex);
    int ActiveIndex() const;
    TStokKartSheet &Active();
    void RunSheet(const std::function<void()> &AHook);
    // The stock record as the general page holds it.
    TStokMainRecord GenelRecord() const;
    // The general page's own checks after those of the record (the further
    // units and the detail code), in order; empty when all passed. Steps that
    // only inform or end the save without an error are run by SaveGenel.
    QString GenelInputError() const;
    bool TartiliAllowed();
    QString PriceWarning();

    TStokKartSheets fSheets;
    TDecimal fLoadedPrice;
    bool fCopyAsNew = false;
    bool fKoduEdited = false;
    int fPageIndex = 0;
    bool fRevertingPage = false;
    int fPluBefore = 0;
    // After a jump to another stock: the refusal without a stock, or the
    // movement report again.
    void AfterJump();
};
