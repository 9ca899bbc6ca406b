#pragma once
#include "accounts/reports/CariRaporAddon.h"

#include <QDate>
#include <memory>

#include "core/text/Decimal.h"

// What the profit and loss detail of one stock is asked for: the figures of
// the run the focused row comes from.
struct TKarZararDetay {
    QString StokID;
    QString DepoIDs, SatisTipIDs, MaliyetTipIDs;
    QDate IlkTarih, SonTarih;
    bool KdvDahil = true;
    TDecimal MaliyetFiyati;
};

// The profit and loss detail window belongs to the stock reports; it shows
// itself modally over AParent for the stock.
struct TCariKarRaporHooks {
    THook<void(QWidget *AParent, const TKarZararDetay &ADetay)> AnalizDetay{
        "Accounts.KarZararAnalizDetay"};
};
TCariKarRaporHooks &CariKarRaporHooks();

// The profit percentage p / c × 100 of the sums to ADecimals, signs kept; 100
// without cost.
TDecimal KarYuzde(const TDecimal &AKar, const TDecimal &AMaliyet, int ADecimals,
                  TRounding ARounding);

// "Cari Karlılık Raporu": the account's stocks sold against their cost, and
// the account's profit over the period.
class TfrmCariKarRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmCariKarRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariKarRapor() override;

    bool btnRaporClick() override;
    void mnuAnalizDetayiClick();
    void chkTumuClick(bool AChecked);

    // The ID of the chosen costing basis (-3 ... -4 or a purchase price type).
    QString FiyatTipID() const;
    // What the last run sent to the account profit.
    const TDecimal &SentMaliyetToplam() const { return fMaliyetToplam; }
    const TDecimal &SentSatisKarYuzde() const { return fSatisKarYuzde; }

    QListWidget *lstSatisTips;
    QListWidget *lstMaliyetTips;
    QComboBox *cbxFiyat;
    QCheckBox *chkKDV;
    QAction *mnuAnalizDetayi;
    TReportGridView *grdCariKar;
    std::unique_ptr<TStoredProc> spCariKar;

private:
    TKarZararDetay fLastRun;
    TDecimal fMaliyetToplam, fSatisKarYuzde;
};
