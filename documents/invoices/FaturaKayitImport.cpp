// The invoice's line import: the shared import's rows into the stock lines.
#include "core/session/CompanySettings.h"
#include "documents/import/ImportedLines.h"
#include "documents/invoices/FaturaKayit.h"

#include <QAction>
#include <QMenu>

void TfrmFaturaKayit::BuildLineImportMenu() {
    rnmport1 = popGrid->addAction(QStringLiteral("Ürün İmport"));
    rnmport1->setObjectName(QStringLiteral("rnmport1"));
    connect(rnmport1, &QAction::triggered, this, [this] { Guarded([this] { rnmport1Click(); }); });
}

void TfrmFaturaKayit::rnmport1Click() {
    TImportedLineTarget target;
    target.Grid = grdMain;
    target.Bar = pBar;
    target.CodeColumn = colStokKodu;
    target.MiktarColumn = colMiktar;
    target.FiyatColumn = colFiyat;
    target.StokIDColumn = colStokID;
    target.Isk1Column = colIsk1;
    target.IskTutarColumn = colIskTutar;
    target.ValidateCode = [this](int ARow, QString &AValue) { return CodeValidate(ARow, AValue); };
    target.CalculateRow = [this](int ARow) { CalculateRow(ARow, true); };
    ImportDocumentLinesInto(
        this, objectName(),
        GetSetting(Connection(), QStringLiteral("USEURUNIMPORTMSDE")).trimmed() ==
            QLatin1String("1"),
        target, iActiveRow);
}
