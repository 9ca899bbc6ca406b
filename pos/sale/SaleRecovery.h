#pragma once
#include <QString>

class TSale;

// The copy of the unsaved sale on the screen, kept in the program folder
// ("HizliSatisYedek.json") so that a crash or a power cut loses nothing: its
// header fields and rows, written through a temporary file that takes the
// copy's place in one step, and read back by the next opening of the screen
// on the same company database.
namespace SaleRecovery {
QString FileName();
// Writes the sale; false when it could not be written (the old copy stays).
bool Write(const TSale &ASale);
// Whether a copy of a sale on this database is waiting.
bool Exists(const TSale &ASale);
// The copy put into the sale (its header and rows as they were); false when
// there is none for this database or it cannot be read.
bool Read(TSale &ASale);
void Drop();
} // namespace SaleRecovery
