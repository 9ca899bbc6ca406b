#pragma once
#include "core/session/Records.h"

#include <memory>

class TDocumentGrid;
class TDocumentRow;

// The serial numbers of a line as the document forms keep them: a TSeriList
// on the line's first cell, the rows of the line's serial set in the
// document, and the rows of a serial-number panel's grid (number and
// description in their columns).

// The list into the line's serial set ASet (emptied first; each row with the
// line's stock) and back; null for a line without serial numbers.
void TakeSeriRows(TDocumentRow &ALine, int ASet, const TSeriList *AList);
std::shared_ptr<TSeriList> SeriListOf(const TDocumentRow &ALine, int ASet);

// The panel's grid shown with the list (a few empty rows after it; ten for
// none), and the list of its filled rows (null when none is filled).
void ShowSeriGrid(TDocumentGrid &AGrid, const TSeriList *AList, int ASeriNo, int AAciklama);
std::shared_ptr<TSeriList> SeriGridList(const TDocumentGrid &AGrid, int ASeriNo, int AAciklama);
// "Temizle": every number and description gone, ten empty rows left.
void ClearSeriGrid(TDocumentGrid &AGrid, int ASeriNo, int AAciklama);
