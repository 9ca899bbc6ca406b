#pragma once
#include "core/forms/ListMain.h"
#include "core/forms/TanimPage.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class TDateEdit;
class TFieldBinding;
class TFieldBindings;
class TLookupEdit;
class TNumberEdit;

// What the account card's pages need of the card beyond the shared page host.
class ICariTanimHost : public virtual ITanimPageHost {
public:
    // Reads the main record again at its place (page 0's first address).
    virtual void ReloadMain() = 0;
    // The ID of the first address page 0 shows (edtCariAdresID).
    virtual QString FirstAddressID() const = 0;
    // lblInfo: "İlişkiler Kaldırılıyor..." during a removal, then the account
    // line again.
    virtual void SetInfoText(const QString &AText) = 0;
    virtual QString InfoText() const = 0;
};

// The page indexes of the account card (pgMain).
namespace CariTanimPage {
enum : int {
    Main = 0,
    Kimlik = 1,
    Adres = 2,
    Yetkili = 3,
    Kefil = 4,
    OzelKod = 5,
    Stok = 6,
    AltCari = 7,
    Hareket = 8,
    Kriter = 9,
};
}

// A page of the account card: a page of the shared mechanism whose rows
// belong to the account (CARIID), with what the account card adds.
class TCariPage : public TTanimPage {
    Q_OBJECT
public:
    TCariPage(ICariTanimHost &AHost, TTanimPageDef ADef, QWidget *AParent);
    ICariTanimHost &CariHost() const { return fCariHost; }

protected:
    // The definition of a page over "TBL_" + AStem with the procedures
    // "SP_" + AStem + "_LIST;1" etc., its set and grid named after the sheet
    // ("tbsAdres": spAdres, grdAdres), its rows belonging to CARIID.
    static TTanimPageDef RowsDef(int AIndex, const char *ASheet, const char *ACaption,
                                 const char *AStem, const char *ARowID, const char *AFailure,
                                 const char *AWithoutRow);
    // The captions of the ten special codes of a kind ("C" accounts, "S"
    // stocks): "ÖZEL KOD n" where the kind names none.
    static QStringList SpecialCodeCaptions(TConnection &AConn, const QString &ATip);

private:
    ICariTanimHost &fCariHost;
};

// "Kimlik" (page 1): the identity-card data of the account holder, one row.
class TCariKimlikPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariKimlikPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    QLineEdit *edtKimlikID;
    QLineEdit *edtKimlikSeri;
    QLineEdit *edtKimlikNo;
    QLineEdit *edtKimlikTCNo;
    QComboBox *cbxKimlikCinsiyet;
    QLineEdit *edtKimlikAdi;
    QLineEdit *edtKimlikSoyadi;
    QLineEdit *edtKimlikBabaAdi;
    QLineEdit *edtKimlikAnaAdi;
    QLineEdit *edtKimlikDYeri;
    QLineEdit *edtKimlikDogumTarihi;
    QComboBox *cbxKimlikMedeniHali;
    QComboBox *cbxKimlikDini;
    QLineEdit *edtKimlikKanGrubu;
    QLineEdit *edtKimlikIl;
    QLineEdit *edtKimlikIlce;
    QLineEdit *edtKimlikMahalle;
    QLineEdit *edtKimlikCiltNo;
    QLineEdit *edtKimlikAileSiraNo;
    QLineEdit *edtKimlikSiraNo;
    QLineEdit *edtKimlikVerildigiYer;
    QLineEdit *edtKimlikVerilisNedeni;
    QLineEdit *edtKimlikKayitNo;
    TDateEdit *edtKimlikVerilisTarihi;
    QLineEdit *edtKimlikUyruk;
    QLineEdit *edtKimlikOncekiSoyadi;
    QLineEdit *edtKimlikEvAdresi;
    QLineEdit *edtKimlikTelefon;
    QLineEdit *edtKimlikIsAdresi;
    QLineEdit *edtKimlikDepartman;
    QLineEdit *edtKimlikUnvan;
    TNumberEdit *edtKimlikMaasi;
    QLineEdit *edtKimlikEMail;
    TDateEdit *edtKimlikEvlilikYildonumu;
    QSpinBox *edtKimlikCocukSayisi;
    QCheckBox *chkKimlikAracDurumu;
    QComboBox *cbxKimlikEgitimDurumu;
    QPlainTextEdit *edtKimlikAciklama;
    QLineEdit *edtKimlikAdresMahKoy;
    QLineEdit *edtKimlikAdresIl;
    QLineEdit *edtKimlikAdresIlce;
    QLineEdit *edtKimlikAdresDisKapiNo;
    QLineEdit *edtKimlikAdresIcKapiNo;
    QLineEdit *edtKimlikAdresPostaKodu;
    QLineEdit *edtKimlikCepTel;

protected:
    void SetParameters(TStoredProc &ASp) override;
    QWidget *FirstField() const override;
};

// "Kefil" (page 4): the account's guarantors.
class TCariKefilPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariKefilPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    QLineEdit *edtKefilID;
    QLineEdit *edtKefilSeri;
    QLineEdit *edtKefilNo;
    QLineEdit *edtKefilTCNo;
    QComboBox *cbxKefilCinsiyet;
    QLineEdit *edtKefilAdi;
    QLineEdit *edtKefilSoyadi;
    QLineEdit *edtKefilBabaAdi;
    QLineEdit *edtKefilAnaAdi;
    QLineEdit *edtKefilDYeri;
    QLineEdit *edtKefilDogumTarihi;
    QLineEdit *edtKefilIl;
    QLineEdit *edtKefilIlce;
    QLineEdit *edtKefilMahalle;
    QLineEdit *edtKefilCiltNo;
    QLineEdit *edtKefilAileSiraNo;
    QLineEdit *edtKefilSiraNo;
    QLineEdit *edtKefilVerildigiYer;
    QLineEdit *edtKefilVerilisNedeni;
    QLineEdit *edtKefilKayitNo;
    TDateEdit *edtKefilVerilisTarihi;
    QLineEdit *edtKefilUyruk;
    QLineEdit *edtKefilOncekiSoyadi;
    QLineEdit *edtKefilEvAdresi;
    QLineEdit *edtKefilTelefon;
    QLineEdit *edtKefilIsAdresi;
    QLineEdit *edtKefilIsyeriAdi;
    QLineEdit *edtKefilDepartman;
    QLineEdit *edtKefilUnvan;
    TNumberEdit *edtKefilMaasi;
    QLineEdit *edtKefilEMail;
    QPlainTextEdit *edtKefilAciklama;

protected:
    QWidget *FirstField() const override;
};

// "Adres" (page 2): the account's addresses; the first of them is page 0's.
class TCariAdresPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariAdresPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    // "Cari Adres Listesi" on the loaded account; the chosen row is shown.
    void Search();
    // "Excel'e Gönder": every row of the grid into a spreadsheet.
    void ExportToExcel();

    QLineEdit *edtAdresID;
    QLineEdit *edtSubeAdi;
    QLineEdit *edtAdres;
    QLineEdit *edtIl;
    QLineEdit *edtIlce;
    QLineEdit *edtPostaKodu;
    QLineEdit *edtTelefon;
    QLineEdit *edtFax;
    TLookupEdit *edtBolge;
    QLineEdit *edtBolgeID;
    QCheckBox *cbMerkez;
    QSpinBox *edtRotaNo;

protected:
    bool CheckPage() override;
    QWidget *FirstField() const override;
    // The first address re-read on page 0 inside the save's transaction.
    void WriteRows(TConnection &AConn) override;
    // Deleting page 0's first address re-reads the main record.
    void AfterDelete(const QString &AID) override;
};

// "Yetkili" (page 3): the account's contacts.
class TCariYetkiliPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariYetkiliPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    QLineEdit *edtYetkiliID;
    QLineEdit *edtYetkiliAdiSoyadi;
    QLineEdit *edtYetkiliDepartmani;
    QLineEdit *edtYetkiliTelefon;
    QLineEdit *edtYetkiliDahili;
    QLineEdit *edtYetkiliEMail;
    QPlainTextEdit *edtYetkiliAciklama;

protected:
    QWidget *FirstField() const override;
};

// "Özel Kod" (page 5): the account's one row of ten special codes.
class TCariOzelKodPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariOzelKodPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    static constexpr int kCodes = 10;
    // "Cari Özel Kod Listesi" on the loaded account; the chosen row is shown.
    void Search();
    // The captions of the account special codes (GetSpecialCodeList "C").
    void SetCaptions(const QStringList &ACaptions);
    // The lookup of code n (1..10).
    void LookupCode(int AIndex);

    QLineEdit *edtCariOzelKodID;
    QLabel *lblOzelKod[kCodes];
    TLookupEdit *edtOzelKod[kCodes];
    QLineEdit *edtOzelKodID[kCodes];

protected:
    QWidget *FirstField() const override;
    // New keeps the loaded row: the next save updates it.
    void NewPage() override;
};

// "Stok" (page 6): the stocks linked to the account.
class TCariStokPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariStokPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    // The rows selected in the grid, removed in one transaction that Esc can
    // stop; with no row selected nothing happens.
    bool Delete() override;

    QLineEdit *edtCariStokID;
    TLookupEdit *edtStokKodu;
    QLineEdit *edtStokID;
    QLineEdit *edtStokAdi;

protected:
    QWidget *FirstField() const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool DeleteSelected(const std::vector<qint64> &AIDs);
    bool fDeleting = false;
    bool fEscPressed = false;
};

// "Alt Cariler" (page 7): the account's sub-accounts.
class TCariAltCariPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariAltCariPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    QLineEdit *edtAltID;
    TLookupEdit *edtAltCariKodu;
    QLineEdit *edtAltCariID;
    QLineEdit *edtAltCariAdi;

protected:
    QWidget *FirstField() const override;
};

// "Sip. Kriterleri" (page 9): the order criteria, one row per weekday and
// warehouse.
class TCariKriterPage : public TCariPage {
    Q_OBJECT
public:
    explicit TCariKriterPage(ICariTanimHost &AHost, QWidget *AParent = nullptr);

    static constexpr int kCodes = 10;
    // The warehouses of "SP_DEPO_MAIN_LIST;1" (the card's creation step 1).
    void FillWarehouses();
    // The captions of the stock special codes (GetSpecialCodeList "S").
    void SetCaptions(const QStringList &ACaptions);
    void CheckAllWarehouses(bool AChecked);

    QLineEdit *edtKriterID;
    QListWidget *cbxGun;
    QListWidget *cbxDepo;
    TLookupEdit *edtGrupAdiKriter;
    QLineEdit *edtGrupIDKriter;
    QLabel *lblOzelKodKriter[kCodes];
    TLookupEdit *edtOzelKodKriter[kCodes];
    QLineEdit *edtOzelKodIDKriter[kCodes];
    QSpinBox *edtSipGun;
    QSpinBox *edtSatGun;

protected:
    void ClearPage() override;
    void FillFromRow() override;
    bool CheckPage() override;
    QWidget *FirstField() const override;
    // One call per checked day and, for each, per checked warehouse, in list
    // order.
    void WriteRows(TConnection &AConn) override;

private:
    std::vector<int> CheckedRows(const QListWidget *AList) const;
};

// "Cari Özel Kod Listesi": the special codes of the account in LookupCariID,
// one row per filled slot (OZELKODNO, OZELKODID, OZELKOD), each carrying the
// ID of the account's special-code row.
class TfrmlstCariOzelKod : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstCariOzelKod(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                                bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};
