#pragma once
#include "core/forms/RaporTanim.h"
#include "core/reportgrid/ReportGridModel.h"
#include "textile/reports/TekstilMatris.h"

class QCheckBox;
class QComboBox;

// The base of the textile size-matrix reports: the model selection, the
// warehouses, the report type, the run that turns the procedure's rows into
// the matrix, its grid and its commands. A report, in its constructor: its
// objectName and caption, its own criteria, then FormCreate().
class TfrmTekstilRaporTanim : public TfrmRaporTanim {
    Q_OBJECT
public:
    explicit TfrmTekstilRaporTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmTekstilRaporTanim() override;

    // The chosen models' IDs joined by ",", one list per report (form name)
    // for the whole program run.
    static QString &ModelListesi(const QString &AFormName);
    QString &ModelListesi() { return ModelListesi(objectName()); }

    bool btnRaporClick() override;
    void btnModelListClick();
    void mnuModelKartiClick();
    void mnuStokKartiClick();

    // The matrix on the screen and the look of each of its rows.
    const TTekstilMatris &Matris() const { return fMatris; }
    static TReportGridModel::TRowStyle RowStyle(TTekstilSatir AKind, int ATipNo);
    // The bands and columns for a report type and a number of size columns.
    std::vector<TGridBand> Bands(int ATip) const;
    std::vector<TReportColumn> Columns(int ATip, int ABedenSayisi) const;

    QPushButton *btnModelList;
    QCheckBox *chkTumu;
    QListWidget *lstDepo;
    QComboBox *cbxTip;
    QAction *mnuModelKarti;
    QAction *mnuStokKarti;
    // The banded grid is the base form's grid: its print, exports and e-mail
    // act on it.
    TReportGrid *grdRapor;
    TReportGridView *grdRaporBandedTableView1;

protected:
    QColor grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) override;
    // What differs between the reports.
    virtual bool IsGirisCikis() const = 0;
    virtual QString ProcedureName() const = 0;
    virtual void SetParameters(TStoredProc &ASp, const QString &ADepoIDs) = 0;
    // Shows the matrix under the bands of the report type.
    void ShowMatris(TTekstilMatris AMatris, int ATip);
    QHBoxLayout *fCriteria;

private:
    TTekstilMatris fMatris;
};

// "Tekstil Envanter Raporu": the models' balances on one date by size.
class TfrmTekstilEnvanterRapor : public TfrmTekstilRaporTanim {
    Q_OBJECT
public:
    explicit TfrmTekstilEnvanterRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    bool IsGirisCikis() const override { return false; }
    QString ProcedureName() const override;
    void SetParameters(TStoredProc &ASp, const QString &ADepoIDs) override;
};

// "Tekstil Giriş Çıkış Raporu": what came in, went out and remains over a
// period, as quantities and as values at a chosen price.
class TfrmTekstilGirisCikisRapor : public TfrmTekstilRaporTanim {
    Q_OBJECT
public:
    explicit TfrmTekstilGirisCikisRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // The ID of the chosen price ("-1", "-2" or a price type's).
    QString FiyatTipID() const;

    QComboBox *cbxFiyat;

protected:
    bool IsGirisCikis() const override { return true; }
    QString ProcedureName() const override;
    void SetParameters(TStoredProc &ASp, const QString &ADepoIDs) override;
};
