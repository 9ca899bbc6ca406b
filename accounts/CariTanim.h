#pragma once
#include "accounts/CariTanimPages.h"
#include "core/forms/Tanim.h"

#include <QImage>
#include <array>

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

// The current-account card ("Cari Tanımları"): the account with its first
// address on the first page, its identity, addresses, contacts, guarantors,
// special codes, stocks, sub-accounts, movements and order criteria on nine
// pages of their own. Every toolbar button acts on the page in view.
class TfrmCariTanim : public TfrmTanim, public ICariTanimHost {
    Q_OBJECT
public:
    explicit TfrmCariTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariTanim() override;

    static constexpr int kPageCount = 10;

    // ITanimPageHost
    TfrmTanim &CardForm() override { return *this; }
    QString ParentID() const override;
    bool IsActivePage(const QWidget *APage) const override;
    bool SaveProlog() override;
    void AfterPageSave() override;
    // ICariTanimHost
    void ReloadMain() override;
    QString FirstAddressID() const override;
    bool DeleteProlog() override;
    void SetInfoText(const QString &AText) override;
    QString InfoText() const override;

    // The base's virtual slots, each on the page in view.
    void Clear() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnCancelClick() override;
    void btnSearchClick() override;
    void btnFirstClick() override;
    void btnPriorClick() override;
    void btnNextClick() override;
    void btnLastClick() override;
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

    // The clear routines of the other pages.
    void KimlikClear();
    void AdresClear();
    void YetkiliClear();
    void KefilClear();
    void OzelKodClear();
    void StokClear();
    void AltClear();
    void KriterClear();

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
    QLabel *pnlImage; // its text is the picture's path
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

private:
    void BuildGenel();
    void BindGenel();
    void ConnectLookups();
    void CreatePages();
    void SpecialCodeCaptions();
    // Page 0 emptied; with ADefaults the new-account defaults read as well.
    void ClearGenel(bool ADefaults);
    void ReadNewDefaults();
    void FillGenel();
    void ShowPicture(const QString &AFileName);
    void ShowEFaturaMark();
    void ShowFuelButtons(bool AAccountLoaded);
    void AccountLine();
    void PageChanged(int AIndex);
    // The page-change handling also run after a search.
    bool AcceptPage(int AIndex);
    TTanimSheet &Sheet();
    void Navigate(TNavigationType AType);
    bool RefuseWithoutAccount(const QString &AText);
    // A form another folder made for the card, shown modally and freed.
    void ShowLinkedForm(QDialog *AForm);

    std::array<TTanimSheet, kPageCount> fSheets;
    int fPageIndex = 0;
    bool fRevertingPage = false;
    bool fKoduEdited = false;
};
