#pragma once

// What the documents' checks before saving ask about their stocks:
// - "SP_STOK_IRSALIYE_KONTROL;1" ("@STOKIDS", "@DEPOID", "@BELGETARIHI",
//   "@IRSALIYEIDS"): the waybills already entered for the stocks;
// - "SP_STOK_FATURA_KONTROL;1" ("@STOKIDS", "@DEPOID", "@HAREKETTIPID"): the
//   invoice requests still waiting for the stocks in the warehouse, of the
//   kinds that become an invoice of that movement type, over the request
//   headers and their lines (documents/requests/db);
// - "SP_ASGARI_AZAMI_KONTROL_REPORT;1" ("@BELGEID", "@HAREKETTIPID",
//   "@DEPOID", "@STOKS"): the stocks whose balance in the warehouse, after
//   the document, falls below the minimum limit of the warehouse's branch
//   (a document that takes stock out) or rises above its maximum (one that
//   brings stock in).
// Every list is split into bound values; a part that is no number is
// refused naming the parameter.
void RegisterStokKontrolDatabase();
