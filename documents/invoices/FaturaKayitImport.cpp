// The invoice's line import: the shared import's rows into the stock lines.
#include "documents/import/ImportedLines.h"
#include "documents/invoices/FaturaKayit.h"

#include <QAction>
#include <QMenu>

// Adds the import action to the line menu and runs the shared import with the form's own code
// lookup and row calculation, so an imported row is resolved and worked out like a typed one.
void TfrmFaturaKayit::BuildLineImportMenu() {
    rnmport1 = popGrid->addAction(QStringLiteral("Ürün İmport"));
    rnmport1->setObjectName(QStringLiteral("rnmport1"));
    connect(rnmport1, &QAction::triggered, this, [this] { Guarded([this] { rnmport1Click(); }); });
}

void TfrmFaturaKayit::rnmport1Click() {
    ImportDocumentLinesInto(
        *this, {colStokKodu, colMiktar, colFiyat, colStokID, colIsk1, colIskTutar},
        [this](int ARow, QString &AValue) { return CodeValidate(ARow, AValue); },
        [this](int ARow) { CalculateRow(ARow, true); });
}
