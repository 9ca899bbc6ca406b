// The product-on-product panel's controls (see UrunIskontoPanel.h).
#include "documents/common/UrunIskontoPanel.h"

#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineRows.h"
#include "documents/common/UrunIskonto.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using C = TUrunIskontoControls;

// The titles stand in the order of the column numbers in C, so a new column needs its title at the
// same position. They are plain char literals with Turkish letters, hence the conversion from
// UTF-8.
void SetUrunIskontoColumns(TDocumentGrid &AGrid) {
    AGrid.SetColCount(C::ucCount);
    const char *titles[C::ucCount] = {"No",         "Stok Kodu", "Stok Adı", "Tutar",
                                      "İnd.Tutarı", "Onay",      "StokID"};
    for (int c = 0; c < C::ucCount; ++c)
        AGrid.SetCells(c, 0, QString::fromUtf8(titles[c]));
    AGrid.SetColumnEditor(C::ucOnay, TGridEditor::CheckBox);
    // A width of 0 keeps the stock ID column out of sight; ShowUrunIskonto does not fill it.
    AGrid.SetColWidth(C::ucStokID, 0);
}

// The panel becomes the parent of the controls and of AGrid, so Qt deletes them with it and the
// returned struct only points to them. APanel must not have a layout yet, as a widget accepts only
// one. No signals are connected here; that is left to the holder of the returned pointers.
TUrunIskontoControls BuildUrunIskontoPanel(QFrame &APanel, TDocumentGrid &AGrid) {
    TUrunIskontoControls c;
    auto *layout = new QVBoxLayout(&APanel);
    auto *title = new QLabel(QStringLiteral("ÜRÜNE ÜRÜN İSKONTOSU"), &APanel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *fields = new QGridLayout;
    const auto field = [&APanel, fields](int ARow, const QString &ACaption, QLineEdit *AEdit,
                                         const char *AName) {
        AEdit->setObjectName(QLatin1String(AName));
        AEdit->setReadOnly(true);
        fields->addWidget(new QLabel(ACaption, &APanel), ARow, 0);
        fields->addWidget(AEdit, ARow, 1);
    };
    c.StokKodu = new QLineEdit(&APanel);
    c.StokAdi = new QLineEdit(&APanel);
    c.Tutar = new TNumberEdit(&APanel);
    c.Tutar->SetDisplayFormat(QStringLiteral("0,.#0"));
    field(0, QStringLiteral("Stok Kodu"), c.StokKodu, "edtUrunIskStokKodu");
    field(1, QStringLiteral("Stok Adı"), c.StokAdi, "edtUrunIskStokAdi");
    field(2, QStringLiteral("Tutar"), c.Tutar, "edtUrunIskTutar");
    layout->addLayout(fields);
    AGrid.setParent(&APanel);
    // "No" is the line's number in the line grid, never the row's own.
    AGrid.SetAutoNumber(false);
    // This relies on the column order: whatever lies before ucOnay can only be read, which leaves
    // the tick for the user to change. A column inserted before ucOnay becomes read-only too.
    for (int col = C::ucNo; col < C::ucOnay; ++col)
        AGrid.SetColumnReadOnly(col, true);
    layout->addWidget(&AGrid);
    auto *buttons = new QHBoxLayout;
    // The stretch comes before the buttons and takes the spare width, which pushes them to the far
    // end of the row.
    buttons->addStretch();
    const auto button = [&APanel, buttons](const char *AName, const QString &ACaption) {
        auto *b = new QPushButton(ACaption, &APanel);
        b->setObjectName(QLatin1String(AName));
        buttons->addWidget(b);
        return b;
    };
    c.Accept = button("btnUrunIskAccept", QStringLiteral("Uygula"));
    c.Ok = button("btnUrunIskOk", QStringLiteral("Tamam"));
    c.Cancel = button("btnUrunIskCancel", QStringLiteral("İptal"));
    layout->addLayout(buttons);
    return c;
}

void ShowUrunIskonto(const TUrunIskontoControls &AControls, TDocumentGrid &AGrid,
                     const TUrunIskonto &ASplit, const std::function<QString(int)> &ALineNo,
                     int AMinRows) {
    AControls.StokKodu->setText(ASplit.StokKodu());
    AControls.StokAdi->setText(ASplit.StokAdi());
    AControls.Tutar->SetDecimal(ASplit.Tutar());
    const std::vector<TUrunIskonto::TRow> &rows = ASplit.Rows();
    AGrid.SetFilterActive(false);
    AGrid.ClearRows();
    // One row is added for the titles: 12 rows of the split with an AMinRows of 10 give 13 grid
    // rows, while 3 give 10, the last 6 of them blank.
    AGrid.SetRowCount(std::max(AMinRows, int(rows.size()) + 1));
    for (int i = 0; i < int(rows.size()); ++i) {
        const TUrunIskonto::TRow &row = rows[size_t(i)];
        const int r = i + 1;
        // The row of the split the grid row shows moves with it.
        AGrid.SetObjects(C::ucNo, r, i);
        // row.No is a row index of the line grid; ALineNo turns it into the number to show.
        AGrid.SetCells(C::ucNo, r, ALineNo(row.No));
        AGrid.SetCells(C::ucStokKodu, r, row.StokKodu);
        AGrid.SetCells(C::ucStokAdi, r, row.StokAdi);
        // The cells are for display only. Tamam takes the shares from the split itself, so
        // formatting the amount here loses nothing in the calculation.
        AGrid.SetCells(C::ucAraToplam, r, CellText(row.AraToplam, TCellFormat::Amount));
        AGrid.SetCells(C::ucIndirimTutari, r, CellText(row.IndirimTutari, TCellFormat::Plain));
        // TakeUrunIskontoTicks compares with the same "1", so both sides must keep this text.
        AGrid.SetCells(C::ucOnay, r, row.Onay ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Carries only the ticks back into the split. It has to run before Uygula or Tamam for ticks
// changed in the grid to count.
void TakeUrunIskontoTicks(const TDocumentGrid &AGrid, TUrunIskonto &ASplit) {
    std::vector<TUrunIskonto::TRow> &rows = ASplit.Rows();
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        // The position in the split comes from the object stored by ShowUrunIskonto, not from the
        // grid row: if sorting brings the object 2 to grid row 1, its tick still goes to rows[2].
        // The blank filler rows hold no object and are passed over.
        const QVariant held = AGrid.Objects(C::ucNo, r);
        if (!held.isValid())
            continue;
        const int i = held.toInt();
        // A position outside the present rows is ignored instead of reaching past the end of the
        // vector.
        if (i >= 0 && i < int(rows.size()))
            rows[size_t(i)].Onay = AGrid.Cells(C::ucOnay, r) == QLatin1String("1");
    }
}
