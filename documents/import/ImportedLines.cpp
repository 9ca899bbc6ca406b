/*
 * Moves the rows of an import's result query into the lines of a document form's grid.
 * ImportDocumentLinesInto runs the installed import dialog and, when the query dmdPrj->QryImport
 * is open afterwards, hands it on. ImportedRowsIntoLines then takes record after record through
 * the form's own code validation and line arithmetic. The active row is the cursor of the whole
 * pass and moves on only when a record found its stock.
 */
#include "documents/import/ImportedLines.h"
#include "core/db/Query.h"
#include "core/forms/GridTanim.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/text/Decimal.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"

#include <QProgressBar>
#include <stdexcept>

namespace {
// A number of the result: exact when the query holds one, else its text in
// the system's form.
TDecimal Number(const TQuery &AQuery, const QString &AName) {
    const QVariant value = AQuery.FieldByName(AName).Value();
    if (value.isNull())
        return TDecimal();
    // Text is kept away from FromVariant and read by TextToDecimal below; null and blank count as
    // zero.
    if (value.typeId() != QMetaType::QString)
        if (const std::optional<TDecimal> exact = TDecimal::FromVariant(value))
            return *exact;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return TDecimal();
    if (const std::optional<TDecimal> number = TextToDecimal(text))
        return *number;
    throw std::runtime_error(
        QStringLiteral("%1 Bilgisi Sayı Değil : %2").arg(AName, text).toStdString());
}
} // namespace

bool ImportedRowsIntoLines(TQuery &AQuery, const TImportedLineTarget &ATarget, int &AActiveRow) {
    TDocumentGrid &grid = *ATarget.Grid;
    const TImportedLineColumns &c = ATarget.Columns;
    const auto has = [&AQuery](const QString &AName) { return AQuery.Data().HasField(AName); };
    // The destructor runs when the try block is left, by an exception too and before the handler,
    // so the grid is already released when a message comes up.
    struct TEnd {
        TDocumentGrid &Grid;
        QProgressBar *Bar;
        ~TEnd() {
            Grid.EndUpdate();
            if (Bar)
                Bar->setValue(0);
        }
    };
    try {
        grid.BeginUpdate();
        TEnd end{grid, ATarget.Bar};
        if (ATarget.Bar)
            ATarget.Bar->setMaximum(AQuery.RecordCount());
        int done = 0;
        for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
            if (ATarget.Bar)
                ATarget.Bar->setValue(++done);
            const int row = AActiveRow;
            if (row >= grid.RowCount())
                grid.SetRowCount(row + 1);
            grid.SetCells(c.Miktar, row, FloatToStr(Number(AQuery, QStringLiteral("MIKTAR"))));
            QString barkod = AQuery.FieldByName(QStringLiteral("BARKOD")).AsString();
            grid.SetCells(c.Code, row, barkod);
            // Quantity and code are already in the cells when the validation runs. Its true alone
            // is not enough: the row must also have got a stock id.
            const bool found =
                ATarget.ValidateCode(row, barkod) && !grid.Cells(c.StokID, row).trimmed().isEmpty();
            if (!found) {
                grid.SetCells(c.Code, row, QString());
                grid.SetCells(c.Miktar, row, QString());
                // The row is not used up. With records A, B and C from row 4 on and B unknown, A
                // takes 4, C takes 5 and the active row ends at 6.
                AActiveRow = row;
                continue;
            }
            grid.SetCells(c.Code, row, barkod);
            for (int k = 0; k < 6 && c.Isk1 >= 0; ++k)
                if (const QString name = QStringLiteral("ISK%1").arg(k + 1); has(name))
                    grid.SetCells(c.Isk1 + k, row, FloatToStr(Number(AQuery, name)));
            if (c.IskTutar >= 0 && has(QStringLiteral("ISKTL")))
                grid.SetCells(c.IskTutar, row, FloatToStr(Number(AQuery, QStringLiteral("ISKTL"))));
            if (has(QStringLiteral("FIYAT"))) {
                const TDecimal fiyat = Number(AQuery, QStringLiteral("FIYAT"));
                if (TDecimal() < fiyat)
                    grid.SetCells(c.Fiyat, row, FloatToStr(fiyat));
            }
            // Comes last, so that the line is computed with its discounts and price in place.
            ATarget.CalculateRow(row);
            // Keeps an empty row below the filled one: after row 4 the grid has at least 6 rows.
            if (row + 1 >= grid.RowCount())
                grid.SetRowCount(row + 2);
            AActiveRow = row + 1;
        }
    } catch (const std::exception &e) {
        ShowMessageForm(QStringLiteral("İmport Sırasında Hata : ") + QString::fromUtf8(e.what()),
                        mtError);
        return false;
    }
    grid.Renumber();
    ShowMessageForm(QStringLiteral("İşlem Tamamlandı"), mtOk);
    return true;
}

void ImportDocumentLinesInto(TfrmGridTanim &AForm, const TImportedLineColumns &AColumns,
                             std::function<bool(int ARow, QString &AValue)> AValidateCode,
                             std::function<void(int ARow)> ACalculateRow) {
    const auto &import = Hooks().Documents.ImportDocumentLines;
    if (!import || !dmdPrj)
        return;
    TQuery *qry = dmdPrj->QryImport;
    // Closed first so that Active() after the call means this dialog gave a result; otherwise the
    // rows of an earlier import could be taken in again.
    qry->Close();
    import(&AForm, AForm.objectName(),
           GetSetting(AForm.Connection(), QStringLiteral("USEURUNIMPORTMSDE")).trimmed() ==
               QLatin1String("1"));
    if (qry->Active())
        ImportedRowsIntoLines(*qry,
                              {AForm.grdMain, AForm.pBar, AColumns, std::move(AValidateCode),
                               std::move(ACalculateRow)},
                              AForm.iActiveRow);
}
