#pragma once
#include "core/forms/KodTanim.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TLookupEdit;
class TNumberEdit;
class TParaHareketPanel;

// The cash-box types ("Kasa Tip Tanımları"): a name, whether its boxes are
// registers and which kind of register.
class TfrmKasaTipTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmKasaTipTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    void Clear() override;

    QLineEdit *edtTipAdi;
    QCheckBox *chkPos;
    QComboBox *cbxPosTipi;
};

// The cash boxes ("Kasa Tanımları"): the box with its warehouse, currency,
// type, register folders and ledger code, its balance as the database keeps
// it, and its movements on "Kasa Hareketleri".
class TfrmKasaTanim : public TfrmKodTanim {
    Q_OBJECT
public:
    explicit TfrmKasaTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void Clear() override;
    void spBrowseAfterScroll() override;

    void edtKasaTipiButtonClick();
    void edtMuhasebeKoduButtonClick();

    QLineEdit *edtKasaKodu;
    QLineEdit *edtKasaAdi;
    TLookupEdit *edtDepoAdi;
    QLineEdit *edtDepoID;
    TLookupEdit *edtDovizAdi;
    QLineEdit *edtDovizID;
    TLookupEdit *edtKasaTipi;
    QLineEdit *edtTipID;
    QLineEdit *edtPosTipi;
    TLookupEdit *edtPathData;
    TLookupEdit *edtPathMesaj;
    TLookupEdit *edtPathHareket;
    TLookupEdit *edtMuhasebeKodu;
    TNumberEdit *edtBakiye;
    QWidget *tbsHareket;
    TParaHareketPanel *pnlHareket;

protected:
    QString Validate() const override;
    void spBrowseBeforeOpen(TStoredProc &ABrowseSp) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
};
