/*
 * Moves serial numbers between a TSeriList, the document's child rows and the panel grid. The list
 * is the middle form: both the grid and the document rows are read into it and written from it.
 * Reading either one without serials gives a null list, not an empty one, and the writers accept
 * null as well.
 */
#include "documents/common/SeriLists.h"
#include "core/document/Document.h"
#include "core/widgets/DocumentGrid.h"

void TakeSeriRows(TDocumentRow &ALine, int ASet, const TSeriList *AList) {
    std::vector<TDocumentRow> &rows = ALine.Children(ASet);
    rows.clear();
    if (!AList)
        return;
    for (const auto &s : AList->All()) {
        TDocumentRow &row = ALine.AddChild(ASet);
        // The stock comes from the line, so its STOKID must be set before this runs.
        row.Set(QStringLiteral("STOKID"), ALine.Value(QStringLiteral("STOKID")));
        row.Set(QStringLiteral("SERINO"), s->SeriNo);
        row.Set(QStringLiteral("ACIKLAMA"), s->Aciklama);
    }
}

std::shared_ptr<TSeriList> SeriListOf(const TDocumentRow &ALine, int ASet) {
    const std::vector<TDocumentRow> &rows = ALine.Children(ASet);
    if (rows.empty())
        return nullptr;
    auto list = std::make_shared<TSeriList>();
    for (const TDocumentRow &s : rows)
        list->AddSeri(s.Text(QStringLiteral("SERINO")), s.Text(QStringLiteral("ACIKLAMA")));
    return list;
}

void ShowSeriGrid(TDocumentGrid &AGrid, const TSeriList *AList, int ASeriNo, int AAciklama) {
    AGrid.ClearRows();
    if (AList && AList->Count() > 0) {
        // Filling starts at row 1, so 3 serials make 8 rows: 1 to 3 filled, 4 to 7 spare.
        AGrid.SetRowCount(int(AList->Count()) + 5);
        int r = 0;
        for (const auto &s : AList->All()) {
            ++r;
            AGrid.SetCells(ASeriNo, r, s->SeriNo);
            AGrid.SetCells(AAciklama, r, s->Aciklama);
        }
    } else {
        AGrid.SetRowCount(11);
    }
    AGrid.Renumber();
}

std::shared_ptr<TSeriList> SeriGridList(const TDocumentGrid &AGrid, int ASeriNo, int AAciklama) {
    std::shared_ptr<TSeriList> list;
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        // A row with only a description counts as empty and is dropped.
        const QString seri = AGrid.Cells(ASeriNo, r).trimmed();
        if (seri.isEmpty())
            continue;
        if (!list)
            list = std::make_shared<TSeriList>();
        list->AddSeri(seri, AGrid.Cells(AAciklama, r));
    }
    return list;
}

void ClearSeriGrid(TDocumentGrid &AGrid, int ASeriNo, int AAciklama) {
    // Blanked before the resize, so that the rows which remain do not keep old text.
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        AGrid.SetCells(ASeriNo, r, QString());
        AGrid.SetCells(AAciklama, r, QString());
    }
    AGrid.SetRowCount(10);
    AGrid.Renumber();
}
