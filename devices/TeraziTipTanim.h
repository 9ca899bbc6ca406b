#pragma once
#include "core/forms/KodTanim.h"
#include "core/forms/ListMain.h"

class QCheckBox;
class QLineEdit;
class TLookupEdit;

// The scale types ("Terazi Tip Tanımları"): the file each one is written to,
// the procedure that gives its lines, whether a line break follows each line
// and the sales price type of its prices. A new type keeps the price type of
// the one shown before it; every save shows the last type.
class TfrmTeraziTipTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmTeraziTipTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtAciklama;
    TLookupEdit *edtDosyaAdi;
    QLineEdit *edtProcedureName;
    QCheckBox *chkCrlf;
    QLineEdit *edtFiyatTipID;
    TLookupEdit *edtFiyatTipi;

    void Clear() override;
    bool btnSaveClick() override;
    void edtDosyaAdiLookup();
};

// The price-type list's filter to sales price types, until LookupAlisSatis
// is cleared.
void SalesPriceTypesOnly();

// The scale type list ("Terazi Tipleri"); callers take ID and ACIKLAMA, and
// the touch sale screen keeps its choice.
class TfrmlstTeraziTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstTeraziTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
