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

namespace {
// The first row of a procedure called with one parameter.
TDataSet FirstRow(TConnection &AConn, const char *AProcedure, const char *AParam,
                  const QVariant &AValue) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QLatin1String(AProcedure));
    sp.Parameters.Refresh();
    sp.ParamByName(QLatin1String(AParam)) = AValue;
    sp.Open();
    return sp.Data();
}

QString Text(const TDataSet &ARows, const char *AColumn) {
    return ARows.IsEmpty() ? QString() : ARows.Value(0, QLatin1String(AColumn)).AsString();
}
} // namespace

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
            const TDataSet header =
                FirstRow(Connection(), "SP_FATURA_TALEP_MAIN_LIST;1", "@ID", AValue.toLongLong());
            edtBelgeKodu->setText(Text(header, "BELGEKODU"));
            edtCariID->setText(Text(header, "CARIID"));
            edtCariKodu->setText(Text(header, "CARIKODU"));
            edtCariAdi->setText(Text(header, "CARIADI"));
            if (!header.IsEmpty()) {
                const QDate tarih =
                    header.Value(0, QStringLiteral("BELGETARIHI")).AsDateTime().date();
                edtBelgeTarihi->SetDate(tarih);
                edtVadeTarihi->SetDate(tarih);
            }
            edtDepoID->setText(Text(header, "DEPOID"));
            edtDepoAdi->setText(Text(header, "DEPOADI"));
            mMoAciklama->setPlainText(Text(header, "ACIKLAMA"));
            const TDataSet adres = FirstRow(Connection(), "SP_CARI_ADRES_LIST;1", "@CARIID",
                                            edtCariID->text().trimmed().toLongLong());
            edtCariAdresID->setText(Text(adres, "ID"));
            edtCariAdres->setText(Text(adres, "ADRES"));
            const TDataSet depo = FirstRow(Connection(), "SP_DEPO_MAIN_LIST;1", "@ID",
                                           edtDepoID->text().trimmed().toLongLong());
            edtMasrafID->setText(Text(depo, "MASRAFMERKEZIID"));
            edtMasrafMerkezi->setText(Text(depo, "MASRAFMERKEZI"));

            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_FATURA_TALEP_DETAY_LIST;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@BELGEID")) = AValue.toLongLong();
            if (alis)
                sp.ParamByName(QStringLiteral("@ISOKUTMANO")) = true;
            sp.Open();
            const TDataSet lines = sp.Data();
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
