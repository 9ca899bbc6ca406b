#pragma once

// The lists of the bulk label printing.
//
// "SP_STOK_BARKOD_BASIM_LIST;1" (@ILKTARIH, @SONTARIH, @FIYATTIPID,
// @LISTTYPE, @GRUPTIPI, @GRUPID): one row per stock with its first barcode:
// STOKID, BARKOD, BARKODTIPID, STOKADI, GRUPADI (the stock group, or with
// @GRUPTIPI n the stock's special code n; @GRUPID keeps that one only),
// ESKIFIYAT, YENIFIYAT, ISBARKOD, LOGID and ISINSERT. @LISTTYPE 0 lists every
// stock at its price in the price type; 1 the stocks whose price in the type
// changed between the dates, at their latest change (LOGID, the prices before
// and after, ISBARKOD its label printed); 2 the stocks made between the
// dates; 5 those of 1 whose latest change lowered the price. The promotions
// (3 and 4) and the insert price lists come with their own part: those lists
// are empty and ISINSERT is 0 until then.
//
// "SP_MERKEZ_STOK_KUNYE_UPDATE;1" brings the produce tags of the head office
// up to date; the tags come with the warehouse vouchers, and until then it
// changes nothing.
void RegisterBarkodBasimDatabase();
