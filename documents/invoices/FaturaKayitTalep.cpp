// A request turned into a sales, purchase or purchase return invoice: the
// request's header and lines through the invoice's own line entry.
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "documents/common/DonusumFill.h"
#include "documents/common/FormWidgets.h"
#include "documents/common/LineRows.h"
#include "documents/common/TalepFill.h"
#include "documents/invoices/FaturaVariants.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

void TfrmFaturaKayitTalepli::SetTalepID(const QString &AValue) {
    fTalepID = AValue;
    const bool satis = fHareketTipID == HareketTip::SatisFaturasi;
    const bool alis = fHareketTipID == HareketTip::AlisFaturasi;
    if (satis && edtTalepID->property("Tag").toInt() == 3) {
        // The request form prepared a new invoice; one that kept its
        // document (its question declined) would get the request's lines
        // over its own rows.
        if (!IsFreshDocument(*this, colStokID)) {
            ShowMessageForm(kHedefBelgeDolu, mtWarning);
            return;
        }
    } else {
        Clear();
        IsF3Save = false;
    }
    const bool keepsPrices = edtTalepID->property("Tag").toInt() == 3;
    RunDocumentFill(
        [&] {
            edtTalepID->setText(AValue);
            ApplyHeaderValues(
                *this, TalepHeaderValues(Connection(),
                                         ReadRows(Connection(), "SP_FATURA_TALEP_MAIN_LIST;1",
                                                  {{"@ID", AValue.toLongLong()}})));

            // The purchase invoice reads the order terms of the lines too.
            const TDataSet lines =
                alis ? ReadRows(Connection(), "SP_FATURA_TALEP_DETAY_LIST;1",
                                {{"@BELGEID", AValue.toLongLong()}, {"@ISOKUTMANO", true}})
                     : ReadRows(Connection(), "SP_FATURA_TALEP_DETAY_LIST;1",
                                {{"@BELGEID", AValue.toLongLong()}});
            const std::vector<TTalepSatiri> satirlar = FaturaTalepSatirlari(lines, fHareketTipID);
            {
                TFillProgress progress(*grdMain, pBar, lines.RecordCount());
                grdMain->SetRowCount(lines.RecordCount() + 2);
                iActiveRow = 1;
                TGridFillRows rows(*grdMain);
                for (const TTalepSatiri &line : satirlar) {
                    progress.Step();
                    const int row = iActiveRow;
                    if (line.Miktar)
                        grdMain->SetCells(colMiktar, row,
                                          CellText(*line.Miktar, TCellFormat::Plain));
                    if (line.Fiyat)
                        grdMain->SetCells(colFiyat, row, CellText(*line.Fiyat, TCellFormat::Plain));
                    KodBirim = line.Birim;
                    // The request's prices are kept: the line's price check
                    // would put the price type's over them.
                    if (keepsPrices)
                        edtStokID->setProperty("Tag", 1);
                    FillLine(QString::number(line.StokID));
                    if (alis && line.Kosullar) {
                        WriteTalepKosullari(line, TDonusumColumns::Invoice(), rows, row);
                        CalculateRow(row, false);
                    }
                    iActiveRow = row + 1;
                }
                if (alis) {
                    edtCariKoduExit();
                    ReCalculateAllRow();
                }
            }
            grdMain->Renumber();
            if (alis &&
                GetSetting(Connection(), QStringLiteral("FIYATFARKSIPARIS")) != QLatin1String("1"))
                ReSatinalmaFiyatKontrol(false);
        },
        [this] { Clear(); });
}
