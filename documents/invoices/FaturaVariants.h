#pragma once
#include "core/catalogue/FormRegistry.h"
#include "documents/invoices/FaturaKayit.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAction;
class QColor;
class QKeySequence;
class QLabel;
class QMenu;
class QPushButton;

// The six ordinary kinds of invoice: each fixes its movement type, caption
// and browse filter at creation and adds its own controls, menu items and
// save rules to the invoice form. The program opens each through its
// catalogue action (one open window per kind, kept by the form registry).
//
// Forms of other parts of the program that these menu items open are reached
// by their names through the form registry; a form the program does not have
// yet opens nothing. Values a form hands to the one it opens go as the
// opened form's properties: "fBelgeID" (the document to start from),
// "TransferType" (a TTransferType), "Tip" (a report's kind), "BelgeKodu".

// A kind of invoice as the variants and their tests know it.
struct TFaturaVariant {
    int HareketTipID;
    QString FormName;
    QString Caption;
};
const std::vector<TFaturaVariant> &FaturaVariants();

// Opens the form AFormName through the form registry with the values it is
// handed as its properties; nullptr (and nothing opened) when the program
// has no such form.
QWidget *OpenRegisteredForm(const QString &AFormName,
                            std::initializer_list<std::pair<const char *, QVariant>> AValues,
                            TFormWindow AWindow = TFormWindow::Child);

// A header control of an invoice shown or hidden with its caption.
void ShowInvoiceField(QWidget *AControl, bool AShown);
// An item of an invoice menu; AKey, when given, works on the whole form.
QAction *InvoiceMenuItem(TfrmFaturaKayit &AForm, QMenu *AMenu, const char *AName,
                         const QString &ACaption, const QKeySequence &AKey,
                         std::function<void()> AWork);
// The sales promotion of a grid row of a sales invoice into its first
// discount and its money discount, the row painted AColour with one and in
// its banding colour without; then the row computed (with the totals when
// asked). UpdateLinePromotions: every line's, then the totals.
void CheckLinePromotion(TfrmFaturaKayit &AForm, int ARow, bool AutoCalcTotal,
                        const QColor &AColour);
void UpdateLinePromotions(TfrmFaturaKayit &AForm, const QColor &AColour);

// The sales, purchase and purchase return invoices: the request an invoice
// is made from (the request transfer fills the document through TalepID).
class TfrmFaturaKayitTalepli : public TfrmFaturaKayit {
    Q_OBJECT
public:
    using TfrmFaturaKayit::TfrmFaturaKayit;
    const QString &TalepID() const { return fTalepID; }
    // The request's header and lines into a new invoice (FaturaKayitTalep.cpp);
    // the user checks it and its save links the request. The sales invoice
    // of a sale request (edtTalepID's tag 3) keeps what the request form
    // prepared on it, and takes the request only while it holds a new, empty
    // invoice (a warning otherwise); a fill that fails leaves an empty form.
    void SetTalepID(const QString &AValue);
    QString fTalepID;
};

class TfrmFaturaKayitAlis : public TfrmFaturaKayitTalepli {
    Q_OBJECT
public:
    explicit TfrmFaturaKayitAlis(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // The new-record right, the price-difference guard, the save, and a
    // cash invoice's payment.
    bool btnSaveClick() override;
    // Refused while a price-difference invoice rests on this one.
    void btnDeleteClick() override;
    void FormActivate() override;
    // The column chooser's OK: the shown discount columns 4 to 6 editable.
    void btnColumnOkClick();
    void mnuFiyatFarkFaturasiClick();
    void mnuHalKunyeListesiClick();

    QAction *mnuFiyatDegisiklikFoyu;
    QAction *mnuFiyatFarkFaturasi;
    QAction *Faturademe1;
    QAction *mnuHalKunyeListesi;
    QAction *mnuFaturaKarlilikRaporu;
};

class TfrmFaturaKayitSatis : public TfrmFaturaKayitTalepli {
    Q_OBJECT
public:
    explicit TfrmFaturaKayitSatis(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // The base's save; then, for a cash invoice, its collection and the
    // confirmation or the next new invoice.
    bool btnSaveClick() override;
    // The sales promotion of a grid row into its first discount and its
    // money discount, the row painted orange with one and in its banding
    // colour without; then the row computed (with the totals when asked).
    void PromotionCheckRow(int ARow, bool AutoCalcTotal);
    // "Promosyonları Güncelle": every line's promotion, then the totals.
    void UpdatePromotions();
    static QColor PromotionColor();

    QPushButton *btnBelgeKodu;
    QAction *mnuFiyatDegisiklikFoyu;
    QAction *mnuPromosyonlariGuncelle;
    QAction *FaturaTahsilat1;
    QAction *mnuFaturaKarlilikRaporu;

protected:
    void LineFilled(int ARow) override;
};

class TfrmFaturaKayitAlisIade : public TfrmFaturaKayitTalepli {
    Q_OBJECT
public:
    explicit TfrmFaturaKayitAlisIade(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    QPushButton *btnBelgeKodu;
};

class TfrmFaturaKayitSatisIade : public TfrmFaturaKayit {
    Q_OBJECT
public:
    explicit TfrmFaturaKayitSatisIade(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QAction *mnuDepoTransferFisineAktar;
    QAction *mnuDepoGirisFisineAktar;
};

// The POS invoices, written by the day-end transfer of the registers: shown,
// printed and reported on; saved again only through Ctrl+F3 with the POS
// right of the kind or an authorised password.
class TfrmFaturaKayitPos : public TfrmFaturaKayit {
    Q_OBJECT
public:
    TfrmFaturaKayitPos(int AHareketTipID, const QString &AFormName, const QString &ACaption,
                       const QString &ARight, QWidget *parent, TConnection *AConn);
    bool FormKeyDown(QKeyEvent *AKey) override;
    const QString &Right() const { return fRight; }

private:
    QString fRight;
};

class TfrmFaturaKayitPosSatis : public TfrmFaturaKayitPos {
    Q_OBJECT
public:
    explicit TfrmFaturaKayitPosSatis(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    // The sent e-invoice list of the POS sales.
    void edtEFaturaKoduButtonClick();
};

class TfrmFaturaKayitPosIade : public TfrmFaturaKayitPos {
    Q_OBJECT
public:
    explicit TfrmFaturaKayitPosIade(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Registers the six forms and the quick-sale invoice with the form registry,
// and the purchase invoice and purchase return as the stock cost detail's
// targets.
void RegisterFaturaVariants();
