#pragma once

// The branch workplace's social-security record (TBL_SUBE_DETAY) and the
// three staff code tables it names: the ministry's and the entry-exit
// branches of industry and the workplace sections. The ledger's cards for
// the code tables work on the same tables.
void RegisterSubeDetayDatabase();
