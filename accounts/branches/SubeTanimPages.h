#pragma once
#include "core/forms/TanimPage.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QProgressBar;
class QSpinBox;
class TDataSet;
class TDateEdit;
class TLookupEdit;
class TNumberEdit;
class TSubeStokFields;

// "Şube Stokları": a stock item's flags, limits, hall and unit in the branch.
class TSubeStokPage : public TTanimPage {
    Q_OBJECT
public:
    explicit TSubeStokPage(ITanimPageHost &AHost, QWidget *AParent = nullptr);

    // Fewer than two rows selected: the shown row; two or more: all of them
    // in one transaction that Esc can stop.
    bool Delete() override;
    // "Şube Stok Listesi" on the shown branch; the chosen row is shown.
    void Search();

    TLookupEdit *edtStokKodu;
    QLineEdit *edtStokID;
    QLineEdit *edtStokAdi;
    QCheckBox *chkAktif;
    QCheckBox *chkSiparisAktif;
    QCheckBox *chkFiyatAktif;
    TNumberEdit *edtAsgariLimit;
    TNumberEdit *edtAzamiLimit;
    TNumberEdit *edtOptimumLimit;
    TLookupEdit *edtHol;
    QLineEdit *edtHolID;
    TLookupEdit *edtUnite;
    QLineEdit *edtUniteID;
    QProgressBar *pBar;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool DeleteSelected(const std::vector<int> &ARows);
    TSubeStokFields *fFields;
    bool fDeleting = false;
    bool fEscPressed = false;
};

// An account chosen for the branch: ID, code and name.
struct TSubeCariSecim {
    QString ID;
    QString CariKodu;
    QString CariAdi;
};

// "Şube Carileri": the accounts attached to the branch.
class TSubeCariPage : public TTanimPage {
    Q_OBJECT
public:
    explicit TSubeCariPage(ITanimPageHost &AHost, QWidget *AParent = nullptr);

    // The account list with multiple choice: one account fills the page,
    // several are attached at once.
    void ChooseAccounts();
    // Attaches the accounts in one transaction; false (rolled back, the
    // failure shown) when one of them fails.
    bool AttachAccounts(const std::vector<TSubeCariSecim> &AAccounts);

    TLookupEdit *edtCariKodu;
    QLineEdit *edtCariID;
    QLineEdit *edtCariAdi;
    QProgressBar *pBar;

protected:
    QWidget *FirstField() const override;

private:
    TSubeCariSecim CurrentChoice() const;
    // The rows the account list handed back.
    void TakeAccounts(const TDataSet &ARows);

    TSubeCariSecim fBefore; // the page's account when the list opened
};

// "Şube Detayları": the workplace's social-security and labour-office record.
class TSubeDetayPage : public TTanimPage {
    Q_OBJECT
public:
    explicit TSubeDetayPage(ITanimPageHost &AHost, QWidget *AParent = nullptr);

    static constexpr int kSicilBoxes = 26;
    // The registry number as the boxes hold it, joined in order.
    QString SicilNo() const;
    // Spreads a stored number over the boxes from box 1.
    void SetSicilNo(const QString &ASicilNo);

    QLineEdit *edtUnvan;
    QLineEdit *edtIsTanimi;
    QLineEdit *edtMersisNo;
    QLineEdit *edtIskurNo;
    QLineEdit *edtTCKimlikNo;
    QComboBox *cbxIsyeriTuru;
    QComboBox *cbxIsyeriTipi;
    QLineEdit *edtSSKSube;
    TDateEdit *edtIseBaslamaTarihi;
    TDateEdit *edtIsinBitisTarihi;
    QLineEdit *edtVergiDairesi;
    QLineEdit *edtVergiNo;
    TLookupEdit *edtCSGBIsKolu;
    QLineEdit *edtCSGBIsKoluID;
    TLookupEdit *edtIGIAIsKolu;
    QLineEdit *edtIGIAIsKoluID;
    QLineEdit *edtSicil[kSicilBoxes];
    QSpinBox *edtTehlikeSinifi;
    QComboBox *cbxTehlikeDerecesi;
    TNumberEdit *edtPrimOrani;
    TNumberEdit *edtGunlukCalismaSaati;
    TLookupEdit *edtBolumAdi;
    QLineEdit *edtBolumID;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
};
