#pragma once

// The cost centres, as far as the documents and the money accounts name and
// pick them: TBL_MASRAF_MERKEZI with "SP_MASRAF_MERKEZI_LIST;1",
// "SP_MASRAF_MERKEZI_BROWSE;1", "SP_MASRAF_MERKEZI_INSERT;1",
// "SP_MASRAF_MERKEZI_UPDATE;1", "SP_MASRAF_MERKEZI_DELETE;1", and the user
// default kind "M".
void RegisterMasrafMerkeziDatabase();
