#pragma once
#include "core/forms/TanimPage.h"
#include "core/forms/KodTanim.h"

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
    void edtKrediTipiButtonClick();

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
    void ClearPage() override;
    void FillFromRow() override;
    bool CheckPage() override;
    void SetParameters(TStoredProc &ASp) override;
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
    void ClearPage() override;
    void FillFromRow() override;
    bool CheckPage() override;
    void SetParameters(TStoredProc &ASp) override;
    QWidget *FirstField() const override;
};

// The bank accounts ("Banka Tanımları"): the account, its company cards, its
// merchant numbers and its movements, the bottom buttons acting on the page
// shown.
class TfrmBankaTanim : public TfrmKodTanim, public ITanimPageHost {
    Q_OBJECT
public:
    enum { piBanka, piKredi, piIsyeri, piHareket, piCount };
    explicit TfrmBankaTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // ITanimPageHost
    TfrmTanim &CardForm() override { return *this; }
    QString ParentID() const override;
    bool IsActivePage(const QWidget *APage) const override;
    bool SaveProlog() override;
    void AfterPageSave() override;

    void Clear() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnCancelClick() override;
    void btnFirstClick() override;
    void btnPriorClick() override;
    void btnNextClick() override;
    void btnLastClick() override;
    void spBrowseAfterScroll() override;

    void edtBankaKoduExit();
    void edtKomisyonOraniExit();
    void edtDovizAdiButtonClick();
    void edtHesapTipiButtonClick();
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

private:
    int ActiveIndex() const;
    TTanimSheet &Active();
    void PageChanging(int AIndex);
    void KrediPageChanging(int AIndex);
    void Navigate(TNavigationType AType);

    std::array<TTanimSheet, piCount> fSheets;
    int fPageIndex = piBanka;
    int fKrediIndex = 0;
    bool fReverting = false;
};
