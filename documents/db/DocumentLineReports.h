#pragma once
#include <QString>

class TProcCatalogue;

// The two reports of one stored document's lines ("@ID") that the gramage and
// VAT-base pop-ups show, for a document whose lines (ADetailTable) carry the
// trade line's columns: APrefix + "_GRAMAJ_REPORT" (STOKID, STOKKODU,
// STOKADI, GRAMAJMIKTARI: each stock's quantity in base units times its
// gramage) and APrefix + "_KDVMATRAH_REPORT" (STOKID, STOKKODU, STOKADI, KDV,
// KDVHARIC, KDVTUTARI, TOPLAMTUTAR: each stock at each VAT rate), the sums
// exact.
void RegisterDocumentLineReports(TProcCatalogue &ACat, const QString &APrefix,
                                 const QString &ADetailTable);
