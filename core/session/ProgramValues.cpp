/*
 * Gives the shared order values their storage; no batch is pending initially.
 */
#include "core/session/ProgramValues.h"

QString MerkezDepoID;
bool AutoOrderMode = false;

std::unique_ptr<TSiparis> SiparisBatch;
std::unique_ptr<TMerkezDepoSiparisList> MerkezDepoSiparisList;
bool IsOtoSiparis = false;
bool IsFillingSiparis = false;
