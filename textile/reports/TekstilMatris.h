#pragma once
#include "core/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The size matrix of the textile reports, built on the client from the rows of
// their procedures: a size header row before each model's rows (report types
// 0 and 1), one data row per group (six for the in/out report), the model
// subtotals and the grand total.

// What a row of the matrix is.
enum class TTekstilSatir { BedenBaslik, Veri, ModelToplam, GenelToplam };

// The size entries of each model in the order of its size columns.
struct TTekstilBeden {
    qint64 ID = 0;
    QString Numarasi;
};
using TTekstilBedenler = std::map<qint64, std::vector<TTekstilBeden>>;

struct TTekstilMatris {
    TDataSet Rows;                    // the fields of TekstilMatris::Fields
    std::vector<TTekstilSatir> Kinds; // one per row
    // The row type of the in/out report's rows (1 "Giren Miktar" ... 6
    // "Kalan Tutar", totals included); 0 elsewhere.
    std::vector<int> Tips;
    int BedenSayisi = 0; // the size columns
};

namespace TekstilMatris {
// The size columns the grid has at least.
constexpr int kBedenSutunu = 15;
// The display format of the amounts.
inline const QString kTutarFormat = QStringLiteral("0,.#0");

// The report types of the combo, in the order of their index.
QStringList TipAdlari();
// "ColB1" ... for the size column at index 0 ...
QString BedenField(int AIndex);
// The grid's fields: ColModelID, ColModelKodu, ColModelAdi, ColRenkAdi,
// ColStokID, colRenk, colR, ColKavala, (colTip, colTipNo for the in/out
// report), ColB1 ... ColBn, ColToplam.
QStringList Fields(int ABedenSayisi, bool AGirisCikis);
// The group key of a result row: model, colour name and dimension (type 0),
// model and colour name (types 1 and 2), the model (type 3).
QString GroupKey(const TDataSet &AResult, int ARow, int ATip);
// The size entries per model from the size query (MODELID, ID, NUMARASI).
TTekstilBedenler Bedenler(const TDataSet &ASizeQuery);

// The inventory matrix from the rows of "SP_TEKSTIL_ENVANTER_REPORT;1". The
// totals follow when the result has more than one data row.
TTekstilMatris Envanter(const TDataSet &AResult, const TTekstilBedenler &ABedenler, int ATip);
// The in/out matrix from the rows of "SP_TEKSTIL_GIRIS_CIKIS_REPORT;1"; the
// totals follow whenever there is a row.
TTekstilMatris GirisCikis(const TDataSet &AResult, const TTekstilBedenler &ABedenler, int ATip);

// The labels of the in/out rows: the group rows, the model subtotals and the
// grand totals of row type 1 ... 6.
QString GrupEtiketi(int ATip);
QString ToplamEtiketi(int ATip);
QString GenelToplamEtiketi(int ATip);
// Row types 2, 4 and 6 hold amounts.
inline bool IsTutar(int ATip) {
    return ATip == 2 || ATip == 4 || ATip == 6;
}
} // namespace TekstilMatris
