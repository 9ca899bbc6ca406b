#pragma once
// Textile models for the documents' model lines, on any fixture of the
// invoice fixture's company: a shirt model of two colours and two sizes
// (three variants, each a stock card of its own) sold by the piece and by
// the box of six, priced 40 to buy and 60 to sell on every variant, and a
// trouser model of one variant priced 10 dollars; with the helpers that take
// a model into a row of a form's model grid and read the grids back.
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "documents/common/ModelLines.h"
#include "textile/ModelStokMiktar.h"

#include <QLineEdit>
#include <QStringList>
#include <vector>

template <class TBase> class TextileModelsOn : public TBase {
protected:
    // The models of the company, made after the base's set-up.
    void SetUpModels() {
        QStringList renkler;
        for (const char *kod : {"KRM", "MAV"})
            renkler << QString::number(
                CallProc(*this->conn, "SP_RENK_TIP_INSERT;1",
                         {{"@KOD", kod}, {"@ACIKLAMA", QString::fromLatin1(kod) + " RENK"}}));
        beden = CallProc(*this->conn, "SP_BEDEN_MAIN_INSERT;1",
                         {{"@KOD", "STD"}, {"@ACIKLAMA", "STD"}});
        for (const char *n : {"S", "M"})
            bedenler.push_back(CallProc(*this->conn, "SP_BEDEN_DETAY_INSERT;1",
                                        {{"@BEDENID", beden}, {"@NUMARASI", n}}));
        gomlek = CallProc(*this->conn, "SP_MODEL_MAIN_INSERT;1",
                          {{"@MODELKODU", "GM01"},
                           {"@MODELADI", "GÖMLEK MODEL"},
                           {"@RENKIDS", renkler.join(',')},
                           {"@BEDENID", beden},
                           {"@KDVID", this->kdv18},
                           {"@BIRIMID", this->adet},
                           {"@BIRIMID2", this->koli},
                           {"@BIRIMCARPAN2", TBase::Dec("6")},
                           {"@ALISISKONTO", TBase::Dec("5")},
                           {"@SATISISKONTO", TBase::Dec("3")}});
        // Red in both sizes, blue in the small one only.
        for (const auto &[renk, boy] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}})
            CallProc(*this->conn, "SP_MODEL_DETAY_INSERT;1",
                     {{"@MODELID", gomlek},
                      {"@RENKID", renkler[renk].toLongLong()},
                      {"@BEDENDETAYID", bedenler[size_t(boy)]}});
        varyant = Variants(gomlek);
        for (qint64 stok : varyant) {
            Price(stok, this->alisFiyat, "40", this->tl);
            Price(stok, this->satisFiyat, "60", this->tl);
        }
        pantolon = CallProc(*this->conn, "SP_MODEL_MAIN_INSERT;1",
                            {{"@MODELKODU", "PN01"},
                             {"@MODELADI", "PANTOLON"},
                             {"@RENKIDS", renkler[0]},
                             {"@BEDENID", beden},
                             {"@KDVID", this->kdv8},
                             {"@BIRIMID", this->adet}});
        CallProc(*this->conn, "SP_MODEL_DETAY_INSERT;1",
                 {{"@MODELID", pantolon},
                  {"@RENKID", renkler[0].toLongLong()},
                  {"@BEDENDETAYID", bedenler[0]}});
        Price(Variants(pantolon).front(), this->alisFiyat, "10", this->usd);
    }

    std::vector<qint64> Variants(qint64 AModel) const {
        const TDataSet rows =
            QueryToDataSet(*this->conn,
                           QStringLiteral("SELECT STOKID FROM TBL_MODEL_DETAY WHERE MODELID = ? "
                                          "ORDER BY ID"),
                           {AModel});
        std::vector<qint64> stoklar;
        for (int r = 0; r < rows.RecordCount(); ++r)
            stoklar.push_back(rows.Value(r, QStringLiteral("STOKID")).AsLargeInt());
        return stoklar;
    }
    void Price(qint64 AStok, qint64 ATip, const char *AFiyat, qint64 ADoviz) {
        CallProc(*this->conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", AStok},
                  {"@FIYATTIPID", ATip},
                  {"@DOVIZID", ADoviz},
                  {"@FIYAT", TBase::Dec(AFiyat)}});
    }

    // The model into row ARow of the model grid, as the hidden edit takes it.
    template <class TForm> static void TakeModel(TForm &AForm, int ARow, qint64 AModel) {
        AForm.iModelActiveRow = ARow;
        AForm.edtModelID->setText(QString::number(AModel));
    }
    // The variants' quantities of the model row, as the matrix's OK leaves them.
    template <class TForm>
    static void Quantities(TForm &AForm, int ARow,
                           const std::vector<std::pair<qint64, const char *>> &AVariants) {
        auto list = std::make_shared<TModelDetayList>();
        for (const auto &[stok, miktar] : AVariants)
            list->AddModelDetay(
                std::make_unique<TModelDetay>(QString(), QString::number(stok), DecimalOf(miktar)));
        AForm.grdModel->SetObjects(TForm::colMiktar, ARow, QVariant::fromValue(list));
        AForm.grdModel->SetCells(TForm::colMiktar, ARow, list->Miktar().ToString());
        AForm.CalculateModelRow(ARow, true);
    }
    template <class TForm> static TDecimal ModelCell(const TForm &AForm, int ACol, int ARow) {
        return TextToDecimalDef(AForm.grdModel->Cells(ACol, ARow), TDecimal(-999));
    }
    template <class TForm> static TDecimal LineCell(const TForm &AForm, int ACol, int ARow) {
        return TextToDecimalDef(AForm.grdMain->Cells(ACol, ARow), TDecimal(-999));
    }
    // The shown stock lines as "stock ID quantity", in grid order.
    template <class TForm> static QStringList ShownLines(const TForm &AForm) {
        QStringList lines;
        for (int r = 1; r < AForm.grdMain->RowCount(); ++r)
            if (!AForm.grdMain->IsRowHidden(r) &&
                !AForm.grdMain->Cells(TForm::colStokID, r).trimmed().isEmpty())
                lines << AForm.grdMain->Cells(TForm::colStokID, r) + QLatin1Char(' ') +
                             LineCell(AForm, TForm::colMiktar, r).ToString();
        return lines;
    }
    QString Line(qint64 AStok, const char *AMiktar) const {
        return QString::number(AStok) + QLatin1Char(' ') + DecimalOf(AMiktar).ToString();
    }

    qint64 beden = 0, gomlek = 0, pantolon = 0;
    std::vector<qint64> bedenler, varyant;
};
