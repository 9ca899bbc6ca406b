#pragma once
#include "accounts/CariTanimPages.h"
#include "core/forms/PagedTanim.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TCariHareketPanel;
class TLookupEdit;
class TNumberEdit;
class TPicturePanel;

// The current-account card ("Cari Tanımları"): the account with its first
// address on the first page, its identity, addresses, contacts, guarantors,
// special codes, stocks, sub-accounts, movements and order criteria on nine
// pages of their own. Every toolbar button acts on the page in view.
class TfrmCariTanim : public TPagedTanim<TfrmTanim>, public ICariTanimHost {
    Q_OBJECT
public:
    explicit TfrmCariTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariTanim() override;

    static constexpr int kPageCount = 10;

    // ICariTanimHost
    void ReloadMain() override;
    QString FirstAddressID() const override;
    void SetInfoText(const QString &AText) override;
    QString InfoText() const override;

    // The base's virtual slots the page host does not cover.
    void Clear() override;
    void btnSearchClick() override;
    void btnPrintClick() override;
    void spBrowseAfterScroll() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *AKey) override;

    // The save of page 0 after the base's checks; false: nothing written.
    bool SaveGenel();
    // The page in view (0 .. 9).
    int ActivePage() const;

    // Code tools.
    void edtCariKoduExit();
    void btnCreateCariKoduClick(); // "Cari Kodu Oluştur", Ctrl+B
    void edtMuhasebeKoduButtonClick();
    // Delete / Backspace and Ctrl+T in the ledger code; true when used.
    bool edtMuhasebeKoduKeyDown(QKeyEvent *AKey);

    // Buttons of page 0.
    void btnTaksitRaporuClick();
    void btnB2BYetkiClick();
    void btnMailListClick();
    void btnOtomasyonListClick();
    void btnPlakaClick();
    void btnBakiyeClick();
    // The picture's menu.
    void LoadPicture();   // "Resim &Yükle"
    void DeletePicture(); // "Resim &Sil"

    // Keys.
    void KeyPlateList();       // F11
    void PurchasePriceLists(); // Ctrl+F
    void PurchaseAgreements(); // Ctrl+R
    void UserAssignment();     // Ctrl+Alt+Y

    // Page 0.
    QCheckBox *cbAktif;
    QLineEdit *edtCariKodu;
    QSpinBox *edtKodUzunluk;
    QToolButton *btnCreateCariKodu;
    QMenu *popCariKodu;
    QLineEdit *edtCariAdi;
    TLookupEdit *edtCariTipi;
    QLineEdit *edtTipID;
    QLineEdit *edtVergiDairesi;
    QLineEdit *edtVergiNo;
    TNumberEdit *edtKrediLimiti;
    TNumberEdit *edtRiskLimiti;
    TNumberEdit *edtIndirim;
    TLookupEdit *edtDovizTipi;
    QLineEdit *edtDovizID;
    TLookupEdit *edtAlisFiyatTipi;
    QLineEdit *edtAlisFiyatID;
    TLookupEdit *edtSatisFiyatTipi;
    QLineEdit *edtSatisFiyatID;
    TLookupEdit *edtGrupAdi;
    QLineEdit *edtGrupID;
    QSpinBox *edtOdemeGunu;
    QSpinBox *edtTaksitSayisi;
    QLineEdit *edtEMail;
    QToolButton *btnMailList;
    QLineEdit *edtWebAdresi;
    QLineEdit *edtPassword;
    QPlainTextEdit *edtAciklama;
    TLookupEdit *edtMuhasebeKodu;
    QLineEdit *edtBakiye;
    QToolButton *btnBakiye;
    TPicturePanel *pnlImage; // its text is the picture's path
    QLabel *ImgResim;
    QMenu *PopImage;
    QGroupBox *gbAdres; // "Adres Bilgileri"
    QLineEdit *edtCariAdresID;
    QLineEdit *edtCariSubeAdi;
    QLineEdit *edtCariAdres;
    QLineEdit *edtCariIl;
    QLineEdit *edtCariIlce;
    QLineEdit *edtCariPostaKodu;
    QPlainTextEdit *edtCariTelefon;
    QLineEdit *edtCariFax;
    TLookupEdit *edtCariBolge;
    QLineEdit *edtCariBolgeID;
    QSpinBox *edtCariRotaNo;
    QPushButton *btnTaksitRaporu;
    QPushButton *btnB2BYetki;
    QPushButton *btnOtomasyonList;
    QPushButton *btnPlaka;
    QLabel *lblInfo;
    QComboBox *cbxGrupTipi;     // hidden: the account special-code captions
    QComboBox *cbxStokGrupTipi; // hidden: the stock special-code captions

    // The other pages.
    TCariKimlikPage *tbsCariKimlik = nullptr;
    TCariAdresPage *tbsAdres = nullptr;
    TCariYetkiliPage *tbsYetkili = nullptr;
    TCariKefilPage *tbsKefil = nullptr;
    TCariOzelKodPage *tbsOzelKod = nullptr;
    TCariStokPage *tbsStok = nullptr;
    TCariAltCariPage *tbsAltCari = nullptr;
    QWidget *tbsHareket = nullptr;
    TCariHareketPanel *tbsHareketPanel = nullptr;
    TCariKriterPage *tbsKriter = nullptr;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // Page 0's clearing (with the new-account defaults), new record and save.
    void MainClear() override;
    void MainNew() override;
    bool MainSave() override;

private:
    void BuildGenel();
    void CreatePages();
    void SpecialCodeCaptions();
    // Page 0 emptied; with ADefaults the new-account defaults read as well.
    void ClearGenel(bool ADefaults);
    void FillGenel();
    void ShowEFaturaMark();
    void ShowFuelButtons(bool AAccountLoaded);
    void AccountLine();
    // The page-change handling also run after a search.
    bool AcceptPage(int AIndex);
    bool RefuseWithoutAccount(const QString &AText);
    // A form another folder made for the card, shown modally and freed.
    void ShowLinkedForm(QDialog *AForm);
};
