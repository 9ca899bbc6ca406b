#pragma once

// The label definitions: the label types (TBL_STOK_BARKOD_ETIKET) and, for
// each pair of barcode type and label type, the file a label is printed with
// (TBL_STOK_BARKOD_DOSYA), with their list, insert, update and delete
// procedures, and "SP_STOK_MAIN_BARKOD_LIST;1", the stock row of a barcode as
// the label designs and templates read it, and "SP_STOK_MAIN_ETIKET_LIST;1",
// the stock of a barcode with its price for one label row.
void RegisterBarkodEtiketDatabase();
