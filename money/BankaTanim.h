/*
 * Declares a form for bank accounts and two of the pages it holds. TfrmBankaTanim owns the account
 * fields and reaches the card and merchant pages through tbsKrediBilgi and tbsIsyeri, while two
 * movement panels serve the card tab and the movement page. The pages get their host by reference
 * in the constructor and take part in its work through the overridden CheckPage and FirstField.
 */
#pragma once
#include "core/forms/KodTanim.h"
#include "core/forms/PagedTanim.h"

#include <array>

class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class TLookupEdit;
class TNumberEdit;
class TParaHareketPanel;

// "Kart Bilgileri": the company's credit cards drawn on the bank.
class TBankaKrediKartPage : public TTanimPage {
    Q_OBJECT
public:
    explicit TBankaKrediKartPage(ITanimPageHost &AHost, QWidget *AParent = nullptr);

    // The edits are public raw pointers without initialisers, so none may be read before the
    // constructor has assigned it.
    QLineEdit *edtKrediKartNo;
    QLineEdit *edtKrediKartSahibi;
    TLookupEdit *edtKrediTipi;
    QLineEdit *edtKrediTipID;
    TNumberEdit *edtKrediKartLimiti;
    QSpinBox *edtKrediHesKesGunu;
    QSpinBox *edtKrediOdemeGunu;
    TNumberEdit *edtKrediFaizOrani;
    TLookupEdit *edtMuhasebeKodu;
    QPlainTextEdit *edtKrediAciklama;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;
};

// "İşyeri Numaraları": the merchant numbers the bank's POS terminals collect under.
class TBankaIsyeriPage : public TTanimPage {
    Q_OBJECT
public:
    explicit TBankaIsyeriPage(ITanimPageHost &AHost, QWidget *AParent = nullptr);

    QLineEdit *edtIsyeriNo;
    QPlainTextEdit *edtIsyeriAciklama;
    QPushButton *btnBankaPos;

protected:
    QWidget *FirstField() const override;
};

// The bank accounts ("Banka Tanımları"): the account, its company cards, its
// merchant numbers and its movements, the bottom buttons acting on the page
// shown.
class TfrmBankaTanim : public TPagedTanim<TfrmKodTanim> {
    Q_OBJECT
public:
    // The last enumerator counts the pages: piBanka is 0, piHareket is 3, so piCount is 4. A new
    // page goes before it.
    enum { piBanka, piKredi, piIsyeri, piHareket, piCount };
    explicit TfrmBankaTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void spBrowseAfterScroll() override;

    void edtKomisyonOraniExit();
    void MuhasebeKoduButtonClick(QLineEdit *AEdit);
    // "Komisyon Oranları".
    void btnKomisyonOraniClick();

    QLineEdit *edtBankaKodu;
    QLineEdit *edtBankaAdi;
    QLineEdit *edtSubeKodu;
    TLookupEdit *edtDovizAdi;
    QLineEdit *edtDovizID;
    TLookupEdit *edtHesapTipi;
    QLineEdit *edtHesapTipID;
    QLineEdit *edtHesapNo;
    QLineEdit *edtIBAN;
    QSpinBox *edtHesGecGun;
    QSpinBox *edtTaksit;
    TNumberEdit *edtKomisyonOrani;
    TNumberEdit *edtBakiye;
    // The braces make all six pointers null from the start, unlike the single edits above.
    std::array<TLookupEdit *, 6> edtMuhasebeKodlari{};
    QPushButton *btnKomisyonOrani;
    QWidget *tbsKredi;
    QTabWidget *pgKredi;
    TBankaKrediKartPage *tbsKrediBilgi;
    TParaHareketPanel *pnlKrediHareket;
    TBankaIsyeriPage *tbsIsyeri;
    QWidget *tbsHareket;
    TParaHareketPanel *pnlHareket;

protected:
    QString Validate() const override;
    void spBrowseBeforeOpen(TStoredProc &ABrowseSp) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void MainClear() override;

private:
    void KrediPageChanging(int AIndex);

    // Both members have initialisers, so a page change reported while the constructor is still
    // building the tabs reads defined values.
    int fKrediIndex = 0;
    bool fReverting = false;
};
