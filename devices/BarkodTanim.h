#pragma once
#include "core/forms/KodTanim.h"

class QLineEdit;
class QPushButton;
class TLookupEdit;

// The barcode types ("Barkod Tip Tanımları"). The types named "EAN8",
// "EAN13" and "TERAZİ" are the ones the stock card generates barcodes for.
class TfrmBarkodTipTanim : public TfrmKodAdTanim {
    Q_OBJECT
public:
    explicit TfrmBarkodTipTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtTipAdi;
};

// The label types ("Barkod Etiket Tanımları") the user picks when printing.
class TfrmBarkodEtiketTanim : public TfrmKodAdTanim {
    Q_OBJECT
public:
    explicit TfrmBarkodEtiketTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtEtiketAdi;
};

// The barcode files ("Barkod Dosya Tanımları"): the design or template a
// label of one barcode type and one label type is printed with. The two types
// are taken from their lookups only: the hidden IDs count, not what was typed.
class TfrmBarkodDosyaTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmBarkodDosyaTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtBarkodTipID;
    TLookupEdit *edtBarkodTipi;
    QLineEdit *edtBarkodEtiketID;
    TLookupEdit *edtEtiketTipi;
    QLineEdit *edtDosyaAdi;
    QPushButton *btnDizayn;

    // "Barkod Dizaynı (Fr3)", also a double click on a row of the list.
    void btnDizaynClick();
};
