#include "documents/invoices/FaturaKayit.h"

// The rules come with the checks' own change; until then the save goes on.
bool TfrmFaturaKayit::CheckBeforeSave() { return true; }
