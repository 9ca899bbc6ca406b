/*
 * Builds one column map for each kind of grid. Each map is a static made on the first call and
 * handed out by const reference, which TLineArithmetic keeps instead of a copy. A map starts from
 * the member defaults, which are the invoice's places, and overrides what differs.
 */
#include "documents/common/LineColumns.h"

const TLineColumns &TLineColumns::Invoice() {
    static const TLineColumns columns;
    return columns;
}

const TLineColumns &TLineColumns::InvoiceModel() {
    static const TLineColumns columns = [] {
        TLineColumns c;
        c.SkipsEmptyRows = false;
        c.SharesExpenses = false;
        c.Totals = TTotals::InvoiceModel;
        return c;
    }();
    return columns;
}

const TLineColumns &TLineColumns::Waybill() {
    static const TLineColumns columns = [] {
        TLineColumns c;
        // Three places lie one to the left of the invoice's (30 to 29, 32 to 31, 36 to 35); the
        // cost price stays at 28.
        c.StokID = 29;
        c.BirimCarpan = 31;
        c.HariciIskToplami = 35;
        c.MasrafTutari = -1;
        c.SkipsEmptyRows = false;
        c.SharesExpenses = false;
        c.Totals = TTotals::Plain;
        return c;
    }();
    return columns;
}

const TLineColumns &TLineColumns::Order() {
    static const TLineColumns columns = [] {
        TLineColumns c;
        // From the price to the cost price the places lie four to the right of the invoice's (7 to
        // 11, 28 to 32); StokID and BirimCarpan move by three, HariciIskToplami by five.
        c.Fiyat = 11;
        c.KDV = 12;
        c.Isk = {13, 14, 15, 16, 17, 18};
        c.MalFazIsk = 19;
        c.IskTutar = 20;
        c.HariciIskYuzde = 21;
        c.HariciIskTutar = 22;
        c.UrunIskTutar = 23;
        c.AltIskTutar = 24;
        c.AraToplam = 25;
        c.KDVTutar = 26;
        c.IndirimToplami = 27;
        c.ToplamTutar = 28;
        c.DovizTutari = 29;
        c.DovizKuru = 30;
        c.MaliyetFiyati = 32;
        c.StokID = 33;
        c.BirimCarpan = 35;
        c.HariciIskToplami = 41;
        c.MasrafTutari = -1;
        c.OncekiMaliyet = 37;
        c.MaliyetFarki = 38;
        c.SkipsEmptyRows = false;
        c.SharesExpenses = false;
        c.CostDecimals = 4;
        c.Totals = TTotals::Plain;
        return c;
    }();
    return columns;
}

const TLineColumns &TLineColumns::OrderModel() {
    static const TLineColumns columns = [] {
        // Starts as a copy, so a place changed in Order() changes here too.
        TLineColumns c = Order();
        c.OncekiMaliyet = -1;
        c.MaliyetFarki = -1;
        c.CostDecimals = -1;
        return c;
    }();
    return columns;
}
