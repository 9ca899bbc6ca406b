#pragma once
#include "documents/order/SiparisKayit.h"

#include <QPointer>

class QAction;

// "Alış Siparişi" (type 5) and "Satış Siparişi" (type 6): the movement type,
// the browse filter and the caption of each, and what each adds to the order
// form. Both price a stock entered by hand through the order form's one
// purchase price check and re-check the lines by "Satınalma Fiyat Güncelle"
// (Ctrl+X); the sales order hides "Otomatik" and the discount panel's cost
// price.
class TfrmSiparisKayitAlis : public TfrmSiparisKayit {
    Q_OBJECT
public:
    explicit TfrmSiparisKayitAlis(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    // The program's purchase order form (the last one created), which the
    // reports that start order batches and the cost detail reach.
    static inline QPointer<TfrmSiparisKayitAlis> Instance;

    // The stocks of the lines closed to ordering in the order's warehouse
    // refuse the save ("Siparişe Kapalı Ürünler Mevcut. Kayıt Yapılamaz.!")
    // and are shown in their report; otherwise the order form's save.
    bool btnSaveClick() override;
    // True when no line's stock is closed to ordering in the warehouse (or
    // there is no warehouse yet: the order form's save refuses that).
    bool SiparisKapaliKontrol();
    void SatnalmaFiyatGncelle1Click();
    // "Fiyat Değişiklik Föyüne Aktar" of the stored order.
    void FiyatDeiiklikFyneAktar1Click();

    QAction *SatnalmaFiyatGncelle1;
    QAction *FiyatDeiiklikFyneAktar1;
};

class TfrmSiparisKayitSatis : public TfrmSiparisKayit {
    Q_OBJECT
public:
    explicit TfrmSiparisKayitSatis(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    void SatnalmaFiyatGncelle1Click();

    QAction *SatnalmaFiyatGncelle1;
};

// Registers the two forms and the order list with the form registry, and the
// purchase order as the stock cost detail's target of its type.
void RegisterSiparisVariants();
