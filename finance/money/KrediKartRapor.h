#pragma once
#include "accounts/reports/CariRaporAddon.h"

#include <QColor>

class TReportGrid;
class TReportGridView;

// "Kredi Kart Ödeme Raporu": for every chosen company card its limit, what
// is left of it, its statement and payment days and what falls due in each
// month, one column per month under the band of its year and a total band.
// The bands and their columns are made anew at every run.
class TfrmKrediKartOdemeRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmKrediKartOdemeRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmKrediKartOdemeRapor() override;

    bool btnRaporClick() override;
    void btnKartListClick() { btnSecimClick(); }
    // The column chooser lists the bands and shows or hides them whole.
    void ShowBandChooser();
    // The column chooser's list: one item per band, ticked while it shows.
    void FillBandList();
    void btnMasrafOkClick() override;
    QColor grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) override;
    // The card rows of the selection, with the first band alone.
    void LoadCards();
    // "**" and the last four characters of a card number.
    static QString MaskedKartNo(const QString &AKartNo);
    // The colours of the bands: the first, third ... band the tooltip colour,
    // the others 16383704 (a BGR value) as Qt reads it.
    static QColor BandColor(int ABand);

    TReportGrid *grdRapor;
    TReportGridView *grdRaporBandedTableView1;

private:
    TReportGridView *fSource = nullptr; // the schedule's rows as the procedure gives them
};

// "Kredi Kart Hareket Raporu": the chosen cards' movements of the ticked
// kinds over the period, grouped by bank and card.
class TfrmKrediKartHareketRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmKrediKartHareketRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmKrediKartHareketRapor() override;

    bool btnRaporClick() override;
    void btnBankaListClick() { btnSecimClick(); }
    void BankaKart1Click();

    QListWidget *lstHareketTipKredi;
    QAction *BankaKart1;
};
