#pragma once
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QTreeWidget;
class TConnection;
class TDocumentGrid;
enum class TGridEditor;

// A size column of the variant matrix: the size row it stands for.
struct TBeden {
    explicit TBeden(QString ABedenDetayID) : fBedenDetayID(std::move(ABedenDetayID)) {}
    QString fBedenDetayID;
};

// A row of the variant matrix: its colour, its dimension row (empty without
// dimensions) and the sizes ticked on it. The row shares the columns'
// TBeden, it does not own them.
class TRenkKavala {
public:
    TRenkKavala(QString ARenkID, QString AKavalaDetayID)
        : fRenkID(std::move(ARenkID)), fKavalaDetayID(std::move(AKavalaDetayID)) {}
    // The row is of this colour and dimension row and has this size ticked.
    bool Find(const QString &ARenkID, const QString &ABedenDetayID,
              const QString &AKavalaDetayID) const;

    QString fRenkID;
    QString fKavalaDetayID;
    std::vector<std::shared_ptr<TBeden>> fBedenList;
};

using TBedenRef = std::shared_ptr<TBeden>;
using TRenkKavalaRef = std::shared_ptr<TRenkKavala>;
Q_DECLARE_METATYPE(TBedenRef)
Q_DECLARE_METATYPE(TRenkKavalaRef)

// The layout the model card and the quantity matrix share: column 0 numbers
// the rows, column 1 "Renk Adı", column 2 "Boyut" with a dimension scale,
// then one column per size row with its TBeden in the header cell; one row
// per ticked colour and dimension row with its TRenkKavala in the colour
// cell, only a colour's first row named. The two forms differ only in their
// cells.
namespace ModelMatris {
struct TRenk {
    QString ID;
    QString Ad;
};
struct TOlcu {
    QString ID;
    QString Numarasi;
};

// The colour list of the model forms: "Renk Adı", "Renk" and the hidden
// "ID" and "RenkString", every colour unticked in its list's order; with
// ASwatches the "Renk" cell is painted where the colour text converts.
enum TRenkColumn { rcAd = 0, rcRenk = 1, rcID = 2, rcRenkString = 3 };
void MakeRenkList(QTreeWidget &AList);
void FillRenkList(QTreeWidget &AList, TConnection &AConn, bool ASwatches);
// Ticks the colours whose IDs are in ARenkIDs (IDs joined with ",").
void CheckRenkIDs(QTreeWidget &AList, const QString &ARenkIDs);
std::vector<TRenk> CheckedRenkler(const QTreeWidget &AList);

// The rows of a scale ("BEDEN" or "KAVALA") in their list's order; none for 0.
std::vector<TOlcu> OlcuRows(TConnection &AConn, const QString &AStem, qint64 AScaleID);

// Builds the matrix for the ticked colours on the scales' rows; the size
// cells take ACellEditor and are empty. Without a colour the grid keeps only
// column 0 and 11 rows.
void Build(TDocumentGrid &AGrid, const std::vector<TRenk> &ARenkler,
           const std::vector<TOlcu> &ABedenler, const std::vector<TOlcu> &AKavalalar,
           TGridEditor ACellEditor);

// The matrix's parts, null where the cell carries none.
TRenkKavalaRef RowOf(const TDocumentGrid &AGrid, int ARow);
TBedenRef BedenOf(const TDocumentGrid &AGrid, int ACol);
bool IsSizeColumn(const TDocumentGrid &AGrid, int ACol);
// The grid cell of a colour, size and dimension row; false when there is none.
bool CellOf(const TDocumentGrid &AGrid, const QString &ARenkID, const QString &ABedenDetayID,
            const QString &AKavalaDetayID, int &ACol, int &ARow);

// The copies of the matrix menu.
enum class TKopya { Right, Down, DownSameColour, All };
// Writes AText into the size cells the copy reaches from the cell (ACol,
// ARow) and that ATakes accepts; nothing unless ACol is a size column.
// Returns the rows written.
std::set<int> Copy(TDocumentGrid &AGrid, TKopya AKind, int ACol, int ARow, const QString &AText,
                   const std::function<bool(int ACol, int ARow)> &ATakes);
} // namespace ModelMatris
