#pragma once
#include "documents/invoices/FaturaKayit.h"

#include <QColor>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TCallerIdReader;
class THizliSatisKisayol;
class THizliSatisOkTuslari;
class THizliSatisSayiTuslari;
class TNumberEdit;
struct TCallerIdCari;

// "Hızlı Satış Faturası": the sales invoice of a till worked from the
// keyboard or a touch screen. A default customer and its balance, a switch
// between a sale and a return, large toolbar buttons, and guards that keep a
// cashier from leaving a sale on the screen unsaved without the right (or an
// authorised password) for it. Its save asks for the payment and books the
// vouchers (the base's collection, which knows this form by its name), and a
// new sale follows every save.
class TfrmFaturaKayitHizliSatis : public TfrmFaturaKayit {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("frmFaturaKayitHizliSatis");
    // The customer information dialog of the touch sale, reached through the
    // form registry: the properties "ACariID", "ACariAdi", "APhone" and
    // "ABakiye" are written before it runs; after OK its properties
    // "AdresID" and "Adres" hold the chosen address (empty without one).
    static inline const QString kCariInfoForm = QStringLiteral("frmCallarIDCustomer");

    explicit TfrmFaturaKayitHizliSatis(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // True until the first showing in the program's run has started a sale.
    static inline bool bIlkGosterim = true;

    // --- the form's own handlers
    void Clear() override;
    void CalculateTotal() override;
    bool FormKeyDown(QKeyEvent *AKey) override;
    void btnNewClick() override;
    void btnCancelClick() override;
    void btnDeleteClick() override;
    void btnSearchClick() override;
    void btnFirstClick() override;
    void btnPriorClick() override;
    void btnNextClick() override;
    void btnLastClick() override;
    void edtBelgeKoduButtonClick();
    // "Satır Sil", behind its guard.
    void SatrSil1Click();
    // The account's balance into edtCariBakiye (after the base's handling).
    void edtCariIDChange();
    // "İşlem Tipi": a sale (item 0, movement type 2) or a return (item 1,
    // type 4); the sale on the screen is abandoned as a new sale abandons it.
    void cbxIslemTipiChange();
    // The customer information dialog for the current account.
    void btnCariInfoClick();
    // A customer taken for the sale (the caller-ID line's number found):
    // the sale on the screen is abandoned as a new sale abandons it, then the
    // account and the address chosen are taken. False when the guard kept
    // the sale.
    bool TakeCustomer(const QString &ACariID, const QString &ACariKodu, const QString &ACariAdi,
                      const QString &AAdresID, const QString &AAdres);
    // The customer information dialog, modal: its address on OK; nothing
    // (and the registry's text shown) while the program has no such dialog.
    struct TCariInfoResult {
        bool Accepted = false;
        QString AdresID, Adres;
    };
    TCariInfoResult ShowCariInfo(const QString &ACariID, const QString &ACariAdi,
                                 const QString &APhone, const TDecimal &ABakiye);
    void PromosyonlarGncelle1Click();
    // "KISAYOL" (the button and the arrow pad's key): the shortcut panel
    // shown or hidden.
    void btnShortCutsClick();
    // "KLAVYE": the number pad in the shortcut panel's place.
    void KlavyeClick();
    // A product pressed on the shortcut panel: a line of its stock.
    void ShortcutStok(const QString &AStokID);
    // A call from a known account: the customer dialog, and the caller taken
    // on OK.
    void MSComm3Comm(const TCallerIdCari &ACari);
    // The browse filter of the movement type: the type, and for a user who
    // is not an administrator his own sales only.
    static TFilter BrowseFilter(int AHareketTipID);
    static QColor PromotionColor();

    // Whether the screen holds an unsaved sale: a line with a stock and no
    // ID yet.
    bool HasUnsavedSale() const;

    TNumberEdit *edtCariBakiye;
    QComboBox *cbxIslemTipi;
    QLabel *lblToplamTutar2;
    TNumberEdit *edtToplamTutar2;
    QPushButton *btnCariInfo;
    QPushButton *sBitBtn4;
    QPushButton *btnExit;
    // The shortcut panel over the grid, the touch pads beside it and the
    // caller-ID line, open for the form's life.
    THizliSatisKisayol *pnlKisayol;
    QWidget *pnlTuslar;
    QPushButton *btnShortCuts;
    THizliSatisOkTuslari *kbArrow;
    THizliSatisSayiTuslari *kbNumeric;
    TCallerIdReader *MSComm3;
    QAction *CariListesi1;
    QAction *PromosyonlarGncelle1;
    QAction *FaturaTahsilat1;

protected:
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void DocumentLoaded() override;
    void LineFilled(int ARow) override;

private:
    // A guarded action: true with the right or an authorised password;
    // false has shown AMessage.
    bool Guard(const QString &ARight, const QString &AMessage);
    // The guard of leaving the sale for another document.
    bool GecisGuard();
    // The new-sale guard: an unsaved sale goes into the abandoned-sales file
    // with the right or an authorised password; false has said no.
    bool AbandonSale();
    // The movement type and its browse filter.
    void SetHareketTip(int AHareketTipID);
    void BuildQuickSale();
    void BuildPads();
    // The shortcut panel shown or hidden: the captions, the total's copy and
    // the grid's focus follow it.
    void ShortcutShown(bool AShown);
    void LayOutGrid();
    int fIslemTipiIndex = 0;
};
