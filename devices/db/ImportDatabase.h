#pragma once

// The procedures of the register terminal's file imports, one call per line.
//
// "SP_STOK_MAIN_IMPORT;1" (@PLUNO, @BARKOD, @STOKADI, @KDV, @DEPTNO, @BIRIM,
// @FIYAT): a barcode that exists changes its stock (name, PLU number, VAT
// rate, department, unit and price); a new barcode makes a stock with the
// barcode as its code and as its barcode. The VAT rate and the unit are
// found by value and name and left as they are when none matches; the price
// goes to the first valid sales price type with its history row.
//
// "SP_CARI_MAIN_IMPORT;1" (@CARIKODU, @CARIADI, @ADRES, @IL, @ILCE,
// @VERGIDAIRESI, @VERGINO, @RISKLIMITI, @KREDILIMITI, @INDIRIM): an existing
// code changes that account and its first address; a new code makes an
// account with what a new account gets by default: the first region and
// group, the type "T", the currency "TL" and the first valid purchase and
// sales price types.
void RegisterImportDatabase();
