#pragma once

// The stock reports' procedures that the document forms call:
// - "SP_STOK_NET_MALIYET;1" ("@STOKIDS", a comma list): per stock of the
//   list that was ever bought on a purchase invoice, STOKID and KDVHARICALIS,
//   the cost of one base unit without VAT of its latest purchase (by the
//   invoice's date, then its entry): the line's net amount after every
//   discount, without its VAT, over the base units it brought in, free goods
//   included, as the purchase invoice posted it to the stock movements. A
//   stock never bought has no row.
// - "SP_FATURA_GRUP_REPORT;1" ("@BELGEID", "@GRUPTIPI" the classification:
//   0 the stock group, 1 to 10 the special codes, 11 the manufacturer): the
//   invoice's lines condensed into one row per classification value and VAT
//   rate, in the order they first appear: GRUPTIPI (the value's text),
//   MIKTAR (in base units), BIRIMFIYAT, KDVORANI, KDVHARICTUTAR, KDVTUTAR,
//   ISKONTOYUZDE, INDIRIMTUTARI, KDVDAHILTUTAR, so that MIKTAR × BIRIMFIYAT
//   is the gross amount before the discounts and the group report's own
//   recalculation gives the same amounts back.
void RegisterStokRaporDatabase();
