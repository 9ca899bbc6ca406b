#include "documents/waybills/IrsaliyeKayit.h"

// The waybill's checks before saving; none yet.
bool TfrmIrsaliyeKayit::CheckBeforeSave() {
    return true;
}
