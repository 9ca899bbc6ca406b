#include "documents/import/ImportedLines.h"
#include "core/db/Query.h"
#include "core/hooks/Hooks.h"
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
    const auto has = [&AQuery](const QString &AName) { return AQuery.Data().HasField(AName); };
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
            grid.SetCells(ATarget.MiktarColumn, row,
                          FloatToStr(Number(AQuery, QStringLiteral("MIKTAR"))));
            QString barkod = AQuery.FieldByName(QStringLiteral("BARKOD")).AsString();
            grid.SetCells(ATarget.CodeColumn, row, barkod);
            const bool found = ATarget.ValidateCode(row, barkod) &&
                               !grid.Cells(ATarget.StokIDColumn, row).trimmed().isEmpty();
            if (!found) {
                grid.SetCells(ATarget.CodeColumn, row, QString());
                grid.SetCells(ATarget.MiktarColumn, row, QString());
                AActiveRow = row;
                continue;
            }
            grid.SetCells(ATarget.CodeColumn, row, barkod);
            for (int k = 0; k < 6 && ATarget.Isk1Column >= 0; ++k)
                if (const QString name = QStringLiteral("ISK%1").arg(k + 1); has(name))
                    grid.SetCells(ATarget.Isk1Column + k, row, FloatToStr(Number(AQuery, name)));
            if (ATarget.IskTutarColumn >= 0 && has(QStringLiteral("ISKTL")))
                grid.SetCells(ATarget.IskTutarColumn, row,
                              FloatToStr(Number(AQuery, QStringLiteral("ISKTL"))));
            if (has(QStringLiteral("FIYAT"))) {
                const TDecimal fiyat = Number(AQuery, QStringLiteral("FIYAT"));
                if (TDecimal() < fiyat)
                    grid.SetCells(ATarget.FiyatColumn, row, FloatToStr(fiyat));
            }
            ATarget.CalculateRow(row);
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

void ImportDocumentLinesInto(QWidget *AParent, const QString &AOwnerFormName, bool AOlder,
                             const TImportedLineTarget &ATarget, int &AActiveRow) {
    const auto &import = Hooks().Documents.ImportDocumentLines;
    if (!import || !dmdPrj)
        return;
    TQuery *qry = dmdPrj->QryImport;
    qry->Close();
    import(AParent, AOwnerFormName, AOlder);
    if (qry->Active())
        ImportedRowsIntoLines(*qry, ATarget, AActiveRow);
}
