#pragma once

// The gift vouchers: TBL_HEDIYE_CEK with "SP_HEDIYE_CEK_INSERT;1",
// "SP_HEDIYE_CEK_UPDATE;1", "SP_HEDIYE_CEK_DELETE;1", the browse list
// "SP_HEDIYE_CEK_LIST;1" and the lookup "SP_HEDIYE_CEK_BROWSE;1".
void RegisterHediyeCekDatabase();
