#pragma once
#include "core/forms/Tanim.h"
#include "core/text/Decimal.h"

class QLineEdit;
class QTableWidget;
class TLookupEdit;

// The assortments ("Asorti Tanımları"): a pack giving a quantity for sizes of
// one size scale. The assortments name no code field, so nothing goes to the
// change log.
class TfrmAsortiTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmAsortiTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    enum TColumn { colBedenNo = 0, colMiktar = 1, colID = 2 };

    void Clear() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void spBrowseAfterScroll() override;

    // Every size row of the scale held, each with the quantity "0".
    void LoadBedenDetay();
    // A row of the quantity grid (from 1; row 0 is the header row in the
    // platform's counting and not kept here).
    int RowCount() const;
    QString Cell(int ARow, TColumn AColumn) const;
    void SetCell(int ARow, TColumn AColumn, const QString &AText);

    QLineEdit *edtKod;
    QLineEdit *edtAciklama;
    TLookupEdit *edtBeden;
    QLineEdit *edtBedenID;
    QTableWidget *grdMiktar;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ResetGrid(int ARows);
    // After the scale list, chosen or not: the grid of the scale held.
    void AfterBedenLookup();
    // The rows that count: a size row and a quantity above 0.
    std::vector<std::pair<QString, TDecimal>> CountingRows() const;
};
