#pragma once

class TProcCatalogue;

// The waybill list, "SP_IRSALIYE_MAIN_BROWSE;1": the waybills newest first,
// one row each, with the account, the warehouse, the status in words
// (DURUMACIKLAMA "Açık", "Kapalı", "Iptal"), sound or damaged in words
// (SAGLAMBOZUK "Sağlam", "Bozuk") and the invoice the waybill was turned
// into (FATURAID, FATURAKODU; empty while it has none). Every filter narrows
// only when it is given: "@ID", "@HAREKETTIPID", "@CARIID", "@DEPOID" (above
// 0), "@DURUMU" (the stored letter), "@STOKIDS" (a comma list: the waybills
// with a line of one of the stocks), the searches "@BELGEKODU", "@CARIKODU",
// "@CARIADI" (from the beginning, "%" as a wildcard), the days "@ILKTARIH"
// to "@SONTARIH" (texts in the short date format, whole days). The list is
// read in pages: "@RECORDCOUNT" rows after the row "@SONBELGETARIHI",
// "@SONID" of the page before.
//
// "@VARDIYAHESAPID" asks for the waybills of a fuel station's shift account
// and nothing else; no waybill belongs to a shift account until the fuel
// station's records are kept, so the answer is empty.
//
// The two reports of one stored waybill ("@ID") for its pop-ups, as the
// invoice's: "SP_IRSALIYE_MAIN_GRAMAJ_REPORT;1" and
// "SP_IRSALIYE_MAIN_KDVMATRAH_REPORT;1".
void RegisterIrsaliyeListProcedures(TProcCatalogue &ACat);
