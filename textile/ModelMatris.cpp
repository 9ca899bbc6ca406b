/*
 * Builds a colour-by-size grid and finds the way back from a cell to what it stands for. The ticks
 * in the colour list become TRenk entries, and Build lays these out against the rows of the size
 * and dimension scales. The identity of a row or column sits in an object attached to a cell, not
 * in the visible text; RowOf and BedenOf read those objects, and CellOf and Copy work through
 * them. A grid therefore has to pass through Build before the others can find anything in it.
 */
#include "textile/ModelMatris.h"
#include "core/db/StoredProc.h"
#include "core/text/RenkText.h"
#include "core/widgets/DocumentGrid.h"

#include <QTreeWidget>

namespace {
constexpr int kColourColumn = 1;
} // namespace

// A row without dimensions holds an empty dimension ID and matches only an empty AKavalaDetayID.
// The sizes are compared by ID, not by pointer, and the list must hold no null entry.
bool TRenkKavala::Find(const QString &ARenkID, const QString &ABedenDetayID,
                       const QString &AKavalaDetayID) const {
    if (ARenkID != fRenkID || AKavalaDetayID != fKavalaDetayID)
        return false;
    for (const TBedenRef &beden : fBedenList)
        if (beden->fBedenDetayID == ABedenDetayID)
            return true;
    return false;
}

namespace ModelMatris {
void MakeRenkList(QTreeWidget &AList) {
    AList.setHeaderLabels({QStringLiteral("Renk Adı"), QStringLiteral("Renk"), QStringLiteral("ID"),
                           QStringLiteral("RenkString")});
    AList.setColumnHidden(rcID, true);
    AList.setColumnHidden(rcRenkString, true);
    AList.setRootIsDecorated(false);
}

void FillRenkList(QTreeWidget &AList, TConnection &AConn, bool ASwatches) {
    AList.clear();
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_RENK_TIP_LIST;1"));
    sp.Parameters.Refresh();
    sp.Open();
    for (; !sp.Eof(); sp.Next()) {
        auto *item = new QTreeWidgetItem(&AList);
        item->setText(rcAd, sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
        item->setText(rcID, sp.FieldByName(QStringLiteral("ID")).AsString());
        const QString renk = sp.FieldByName(QStringLiteral("RENK")).AsString();
        item->setText(rcRenkString, renk);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rcAd, Qt::Unchecked);
        if (const QColor colour = RenkText::TextToColor(renk); ASwatches && colour.isValid())
            item->setBackground(rcRenk, colour);
    }
}

void CheckRenkIDs(QTreeWidget &AList, const QString &ARenkIDs) {
    // The commas around both sides keep an ID from matching inside a longer one: ",12,5," contains
    // ",12," but not ",1,". Ticks are only added, never taken away, so a list used before has to
    // be filled afresh first.
    const QString ids = QLatin1Char(',') + ARenkIDs + QLatin1Char(',');
    for (int i = 0; i < AList.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = AList.topLevelItem(i);
        if (ids.contains(QLatin1Char(',') + item->text(rcID) + QLatin1Char(',')))
            item->setCheckState(rcAd, Qt::Checked);
    }
}

std::vector<TRenk> CheckedRenkler(const QTreeWidget &AList) {
    std::vector<TRenk> renkler;
    for (int i = 0; i < AList.topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *item = AList.topLevelItem(i);
            item->checkState(rcAd) == Qt::Checked)
            renkler.push_back({item->text(rcID), item->text(rcAd)});
    return renkler;
}

// AStem names both the procedure and its parameter: "BEDEN" calls SP_BEDEN_DETAY_LIST;1 with
// @BEDENID.
std::vector<TOlcu> OlcuRows(TConnection &AConn, const QString &AStem, qint64 AScaleID) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_%1_DETAY_LIST;1").arg(AStem));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@%1ID").arg(AStem)) = AScaleID;
    sp.Open();
    std::vector<TOlcu> rows;
    for (; !sp.Eof(); sp.Next())
        rows.push_back({sp.FieldByName(QStringLiteral("ID")).AsString(),
                        sp.FieldByName(QStringLiteral("NUMARASI")).AsString()});
    return rows;
}

void Build(TDocumentGrid &AGrid, const std::vector<TRenk> &ARenkler,
           const std::vector<TOlcu> &ABedenler, const std::vector<TOlcu> &AKavalalar,
           TGridEditor ACellEditor) {
    AGrid.BeginUpdate();
    AGrid.ClearRows();
    AGrid.SetColCount(1);
    AGrid.SetRowCount(11);
    AGrid.SetCells(0, 0, QStringLiteral("No"));
    if (ARenkler.empty()) {
        AGrid.EndUpdate();
        return;
    }
    const bool boyut = !AKavalalar.empty();
    // A dimension scale adds the "Boyut" column and so moves the sizes one to the right. Four
    // sizes give 6 columns without dimensions and 7 with them.
    const int first = boyut ? 3 : 2;
    AGrid.SetColCount(first + int(ABedenler.size()));
    AGrid.SetCells(kColourColumn, 0, QStringLiteral("Renk Adı"));
    AGrid.SetColWidth(kColourColumn, 120);
    AGrid.SetColumnAlignment(kColourColumn, Qt::AlignCenter);
    AGrid.SetColumnReadOnly(kColourColumn, true);
    if (boyut) {
        AGrid.SetCells(2, 0, QStringLiteral("Boyut"));
        AGrid.SetColWidth(2, 50);
        AGrid.SetColumnAlignment(2, Qt::AlignCenter);
        AGrid.SetColumnReadOnly(2, true);
    }
    for (size_t k = 0; k < ABedenler.size(); ++k) {
        const int col = first + int(k);
        AGrid.SetCells(col, 0, ABedenler[k].Numarasi);
        AGrid.SetObjects(col, 0, QVariant::fromValue(std::make_shared<TBeden>(ABedenler[k].ID)));
        AGrid.SetColWidth(col, 30);
        AGrid.SetColumnEditor(col, ACellEditor);
    }
    // Three colours with two dimension rows give 6 rows plus the header, so 7; without dimensions
    // each colour has one row and the count is 4.
    const size_t perColour = boyut ? AKavalalar.size() : 1;
    AGrid.SetRowCount(int(ARenkler.size() * perColour) + 1);
    int row = 1;
    for (const TRenk &renk : ARenkler) {
        AGrid.SetCells(kColourColumn, row, renk.Ad);
        if (!boyut) {
            AGrid.SetObjects(
                kColourColumn, row,
                QVariant::fromValue(std::make_shared<TRenkKavala>(renk.ID, QString())));
            ++row;
            continue;
        }
        // Only the first row of a colour shows its name, but each row gets its own object, so
        // RowOf still knows the colour of the rows below.
        for (const TOlcu &kavala : AKavalalar) {
            AGrid.SetCells(2, row, kavala.Numarasi);
            AGrid.SetObjects(
                kColourColumn, row,
                QVariant::fromValue(std::make_shared<TRenkKavala>(renk.ID, kavala.ID)));
            ++row;
        }
    }
    for (int r = 1; r < AGrid.RowCount(); ++r)
        for (int c = first; c < AGrid.ColCount(); ++c)
            AGrid.SetCells(c, r, QString());
    AGrid.SetBoldMaroonHeader();
    AGrid.EndUpdate();
    AGrid.Renumber();
}

TRenkKavalaRef RowOf(const TDocumentGrid &AGrid, int ARow) {
    if (ARow < 1)
        return nullptr;
    return AGrid.Objects(kColourColumn, ARow).value<TRenkKavalaRef>();
}

TBedenRef BedenOf(const TDocumentGrid &AGrid, int ACol) {
    // Columns 0 and 1 never stand for a size. A "Boyut" column passes this test, but its header is
    // given no TBeden, so the result is null all the same.
    if (ACol < 2)
        return nullptr;
    return AGrid.Objects(ACol, 0).value<TBedenRef>();
}

bool IsSizeColumn(const TDocumentGrid &AGrid, int ACol) {
    return BedenOf(AGrid, ACol) != nullptr;
}

// ACol and ARow are written only on success; on false they keep the caller's values.
bool CellOf(const TDocumentGrid &AGrid, const QString &ARenkID, const QString &ABedenDetayID,
            const QString &AKavalaDetayID, int &ACol, int &ARow) {
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        const TRenkKavalaRef row = RowOf(AGrid, r);
        if (!row || row->fRenkID != ARenkID || row->fKavalaDetayID != AKavalaDetayID)
            continue;
        for (int c = 2; c < AGrid.ColCount(); ++c)
            if (const TBedenRef beden = BedenOf(AGrid, c);
                beden && beden->fBedenDetayID == ABedenDetayID) {
                ACol = c;
                ARow = r;
                return true;
            }
    }
    return false;
}

std::set<int> Copy(TDocumentGrid &AGrid, TKopya AKind, int ACol, int ARow, const QString &AText,
                   const std::function<bool(int ACol, int ARow)> &ATakes) {
    std::set<int> rows;
    if (!IsSizeColumn(AGrid, ACol))
        return rows;
    const TRenkKavalaRef current = RowOf(AGrid, ARow);
    // Every write goes through these checks, so the loops below may run over the "Boyut" column or
    // rows without an object and still touch size cells only. An empty ATakes accepts each of
    // them.
    auto put = [&](int c, int r) {
        if (!IsSizeColumn(AGrid, c) || !RowOf(AGrid, r) || (ATakes && !ATakes(c, r)))
            return;
        AGrid.SetCells(c, r, AText);
        rows.insert(r);
    };
    switch (AKind) {
    case TKopya::Right:
        for (int c = ACol + 1; c < AGrid.ColCount(); ++c)
            put(c, ARow);
        break;
    case TKopya::Down:
        for (int r = ARow + 1; r < AGrid.RowCount(); ++r)
            put(ACol, r);
        break;
    // Colours are compared by ID, as the name is blank on a colour's lower rows. With two colours
    // of three dimension rows each, a copy from row 2 reaches row 3 and skips rows 4 to 6.
    case TKopya::DownSameColour:
        if (!current)
            break;
        for (int r = ARow + 1; r < AGrid.RowCount(); ++r)
            if (const TRenkKavalaRef row = RowOf(AGrid, r); row && row->fRenkID == current->fRenkID)
                put(ACol, r);
        break;
    // Covers the starting cell as well, unlike the other copies, which start one past it.
    case TKopya::All:
        for (int r = 1; r < AGrid.RowCount(); ++r)
            for (int c = 2; c < AGrid.ColCount(); ++c)
                put(c, r);
        break;
    }
    return rows;
}
} // namespace ModelMatris
