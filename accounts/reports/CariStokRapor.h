#pragma once
#include "accounts/reports/CariRaporAddon.h"
#include "core/reportgrid/ReportGridModel.h"

#include <vector>

// What a run of an account stock report checks, in its order.
enum class TCariStokKontrol { Stoklar, Depolar, Cari, FiyatTipi };

// Which stock the report is about.
enum class TCariStokSecimi { Yok, Tek, Hepsi, Cariye };

// One member of the account stock movement reports: everything the members
// differ in, so that one form runs them all.
struct TCariStokUye {
    QString FormName;
    QString Caption;
    QString Procedure;
    bool Cari = false; // the single account, required
    TCariStokSecimi Stok = TCariStokSecimi::Yok;
    bool Depo = false;        // the warehouse list
    bool FiyatTipi = false;   // the price type, required
    QString GrupTipi;         // the group type's captions ("C", "S"); empty: none
    bool UreticiKodu = false; // the twelfth group type "ÜRETİCİ KODU"
    bool GrupOzelKod = false; // the account group or special-code value
    // The report's own check box: its name, caption and parameter.
    QString CheckName, CheckCaption, CheckParam;
    std::vector<TCariStokKontrol> Checks;
    // The parameters in the order they are set; @STOKID and @GRUPOZELKODID
    // only when filled.
    QStringList Params;
    TCariRaporBaslik Header = TCariRaporBaslik::Donem;
    std::optional<TCariKartKaynagi> CariKarti;
    bool StokKarti = false;
    bool EvrakKaydi = false;
    bool IadeOrani = false; // the return-rate footer
    QString GroupField;     // the grid's grouping at creation
    std::vector<TReportColumn> Columns;
};

// The members, 1 to 7 as the catalogue lists them.
const std::vector<TCariStokUye> &CariStokUyeleri();

// r / s × 100 of the absolute sums, "0,.##0"; 0 without sales.
QString IadeOraniText(double ASatis, double AIade);

class TfrmCariStokHareketRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    TfrmCariStokHareketRapor(const TCariStokUye &AUye, QWidget *parent, TConnection *AConn);
    ~TfrmCariStokHareketRapor() override;

    bool btnRaporClick() override;
    void FormClose() override;
    const TCariStokUye &Uye() const { return fUye; }

    QCheckBox *chkOwn = nullptr; // chkIsOnlySelectedCari or chkSube

private:
    const TCariStokUye &fUye;
};

#define CARI_STOK_RAPOR(Class, No)                                                                 \
    class Class : public TfrmCariStokHareketRapor {                                                \
    public:                                                                                        \
        explicit Class(QWidget *parent = nullptr, TConnection *AConn = nullptr)                    \
            : TfrmCariStokHareketRapor(CariStokUyeleri().at(No - 1), parent, AConn) {}             \
    }

CARI_STOK_RAPOR(TfrmCariStokEkstreRapor, 1);
CARI_STOK_RAPOR(TfrmCariStokGirisCikisRapor, 2);
CARI_STOK_RAPOR(TfrmStokCariEkstreRapor, 3);
CARI_STOK_RAPOR(TfrmCariSatisRapor, 6);
CARI_STOK_RAPOR(TfrmCariGrupSatisRapor, 7);

// The entry analysis; the exit analysis is the same report over its own procedure.
class TfrmCariStokAnalizRapor : public TfrmCariStokHareketRapor {
    Q_OBJECT
public:
    explicit TfrmCariStokAnalizRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr)
        : TfrmCariStokHareketRapor(CariStokUyeleri().at(3), parent, AConn) {}

protected:
    TfrmCariStokAnalizRapor(const TCariStokUye &AUye, QWidget *parent, TConnection *AConn)
        : TfrmCariStokHareketRapor(AUye, parent, AConn) {}
};

class TfrmCariStokAnalizRaporCikis : public TfrmCariStokAnalizRapor {
    Q_OBJECT
public:
    explicit TfrmCariStokAnalizRaporCikis(QWidget *parent = nullptr, TConnection *AConn = nullptr)
        : TfrmCariStokAnalizRapor(CariStokUyeleri().at(4), parent, AConn) {}
};
