/*
 * Turns the rows of a request into line records, writes an order's terms over lines already
 * entered, and gathers the header values of the new document. The line builders read their columns
 * through Num and BirimOf; lines that answer an order also pass through TakeKosullar and
 * TakeDoviz. TakeKosullar sets the Kosullar flag, and WriteTalepKosullari writes nothing without
 * it. Values that may be missing travel as empty optionals, which leave the matching cells
 * untouched. The header part looks up the address and the warehouse through ReadRows.
 */
#include "documents/common/TalepFill.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "documents/common/DonusumFill.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/common/StokMiktarList.h"

namespace {
TDecimal Num(const TDataSet &ARows, int ARow, const char *AColumn) {
    return ARows.Value(ARow, QLatin1String(AColumn)).AsDecimal();
}

TBirim BirimOf(const TDataSet &ARows, int ARow) {
    return TBirim(ARows.Value(ARow, QStringLiteral("BIRIMID")).AsInteger(),
                  Num(ARows, ARow, "BIRIMCARPAN"),
                  ARows.Value(ARow, QStringLiteral("BIRIM")).AsString(), TDecimal());
}

// The discounts and the currency of a row that carries an order's terms.
void TakeKosullar(TTalepSatiri &ALine, const TDataSet &ARows, int ARow) {
    // The flag opens the way for all the terms in WriteTalepKosullari, the order price included: a
    // line with SiparisFiyati set but no flag has nothing written.
    ALine.Kosullar = true;
    // The columns count from 1 and the array from 0, so ISKONTO1 lands in Isk[0] and ISKONTO6 in
    // Isk[5].
    for (int k = 0; k < 6; ++k)
        ALine.Isk[size_t(k)] =
            ARows.Value(ARow, QStringLiteral("ISKONTO%1").arg(k + 1)).AsDecimal();
    ALine.MalFazIsk = Num(ARows, ARow, "MALFAZISK");
    ALine.IskTutar = Num(ARows, ARow, "ISKONTOTUTAR");
    ALine.HariciIskYuzde = Num(ARows, ARow, "HARICIISKYUZDE");
    ALine.HariciIskTutar = Num(ARows, ARow, "HARICIISKTUTAR");
    ALine.UrunIskTutar = Num(ARows, ARow, "URUNISKONTOTUTAR");
    ALine.AltIskTutar = Num(ARows, ARow, "ALTISKONTOTUTAR");
}

// The currency of the row, when it names one.
void TakeDoviz(TTalepSatiri &ALine, const TDataSet &ARows, int ARow, bool AOnlyGiven) {
    const qint64 doviz = ARows.Value(ARow, QStringLiteral("DOVIZID")).AsLargeInt();
    // With AOnlyGiven, an ID below 1 leaves DovizID empty, and the entered line keeps its currency
    // and rate. Without it, whatever the row holds is taken and later written, even an ID of 0.
    if (AOnlyGiven && doviz < 1)
        return;
    ALine.DovizID = ARows.Value(ARow, QStringLiteral("DOVIZID")).AsString();
    ALine.DovizKuru = Num(ARows, ARow, "DOVIZKURU");
}
} // namespace

std::vector<TTalepSatiri> FaturaTalepSatirlari(const TDataSet &ALines, int AHareketTipID) {
    std::vector<TTalepSatiri> out;
    for (int r = 0; r < ALines.RecordCount(); ++r) {
        const TDecimal miktar = Num(ALines, r, "FATURAMIKTARI");
        // A default TDecimal is zero, so this drops rows with a zero or a negative quantity.
        if (!(TDecimal() < miktar))
            continue;
        TTalepSatiri line;
        line.StokID = ALines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        line.Birim = BirimOf(ALines, r);
        // A movement type outside the three cases still yields a line, with only its stock and
        // unit set; its quantity and price stay those of the line entry.
        switch (AHareketTipID) {
        case HareketTip::SatisFaturasi:
            line.Miktar = miktar;
            line.Fiyat = Num(ALines, r, "BIRIMFIYATI");
            break;
        case HareketTip::AlisIadeFaturasi:
            line.Miktar = miktar;
            break;
        case HareketTip::AlisFaturasi:
            // The filter above looks at the full quantity, before the free goods come off: 12 with
            // 2 free gives 10.
            line.Miktar = miktar - Num(ALines, r, "MALFAZISK");
            if (ALines.Value(r, QStringLiteral("SIPARISID")).AsLargeInt() >= 1) {
                // An order price of 0 or less leaves SiparisFiyati empty, so the price found by
                // the line entry stands while the other terms are still taken.
                if (const TDecimal fiyat = Num(ALines, r, "SIPARISFIYATI"); TDecimal() < fiyat)
                    line.SiparisFiyati = fiyat;
                TakeKosullar(line, ALines, r);
                TakeDoviz(line, ALines, r, true);
                line.MaliyetFiyati = Num(ALines, r, "MALIYETFIYATI");
            }
            break;
        default:
            break;
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<TTalepSatiri> IrsaliyeTalepSatirlari(const TDataSet &ALines,
                                                 const TDataSet *AOrderLines) {
    std::vector<TTalepSatiri> out;
    // The presence of the order list, not its content, picks the branch: an empty list gives an
    // empty result and does not fall back to the request's own lines.
    if (AOrderLines) {
        TStokMiktarList kalan;
        // All request quantities must be in the list before the first order line draws on it,
        // since StokKontrol returns nothing for a stock it does not find.
        for (int r = 0; r < ALines.RecordCount(); ++r)
            kalan.AddStok(ALines.Value(r, QStringLiteral("STOKID")).AsLargeInt(),
                          Num(ALines, r, "IRSALIYEMIKTARI"));
        const TDataSet &orders = *AOrderLines;
        for (int r = 0; r < orders.RecordCount(); ++r) {
            const qint64 stok = orders.Value(r, QStringLiteral("STOKID")).AsLargeInt();
            // With 10 scanned and two order lines asking 6 and 7 of the same stock, the first
            // receives 6 and the second the remaining 4. The remainder is then -3, so a third line
            // receives nothing and is skipped below.
            const TDecimal q = kalan.StokKontrol(stok, Num(orders, r, "MIKTAR"));
            if (!(TDecimal() < q))
                continue;
            TTalepSatiri line;
            line.StokID = stok;
            line.Birim = BirimOf(orders, r);
            line.Miktar = q;
            // Here the row is the order line itself, so its price is taken without a test and its
            // currency even when the ID is below 1. The branch for requests without orders takes
            // both only when they are above 0.
            line.SiparisFiyati = Num(orders, r, "BIRIMFIYATI");
            TakeKosullar(line, orders, r);
            TakeDoviz(line, orders, r, false);
            out.push_back(std::move(line));
        }
        return out;
    }
    for (int r = 0; r < ALines.RecordCount(); ++r) {
        const TDecimal miktar = Num(ALines, r, "IRSALIYEMIKTARI");
        if (!(TDecimal() < miktar))
            continue;
        TTalepSatiri line;
        line.StokID = ALines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        line.Birim = BirimOf(ALines, r);
        line.Miktar = miktar - Num(ALines, r, "MALFAZISK");
        // A line that answers no order keeps Kosullar false, so price, discounts and currency
        // remain as the line entry sets them.
        if (ALines.Value(r, QStringLiteral("SIPARISID")).AsLargeInt() > 0) {
            if (const TDecimal fiyat = Num(ALines, r, "SIPARISFIYATI"); TDecimal() < fiyat)
                line.SiparisFiyati = fiyat;
            TakeKosullar(line, ALines, r);
            TakeDoviz(line, ALines, r, true);
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<TTalepSatiri> SiparisTalepSatirlari(const TDataSet &ALines) {
    std::vector<TTalepSatiri> out;
    for (int r = 0; r < ALines.RecordCount(); ++r) {
        TTalepSatiri line;
        line.StokID = ALines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        line.Birim = BirimOf(ALines, r);
        line.Miktar = Num(ALines, r, "SIPARISMIKTARI");
        // Only Isk1 is filled and Kosullar stays false. WriteTalepKosullari therefore writes
        // nothing for such a line and does not look at Isk1; whoever enters the line has to write
        // this discount.
        line.Isk1 = Num(ALines, r, "ISKONTO1");
        out.push_back(std::move(line));
    }
    return out;
}

void WriteTalepKosullari(const TTalepSatiri &ALine, const TDonusumColumns &AColumns,
                         TFillRows &ARows, int ARow) {
    const TDonusumColumns &c = AColumns;
    // A column index below 0 stands for a column the target does not have, so one routine serves
    // grids with different columns.
    const auto put = [&](int ACol, const QString &AText) {
        if (ACol >= 0)
            ARows.SetText(ACol, ARow, AText);
    };
    const auto plain = [](const TDecimal &AValue) { return CellText(AValue, TCellFormat::Plain); };
    if (!ALine.Kosullar)
        return;
    if (ALine.SiparisFiyati) {
        put(c.Fiyat, plain(*ALine.SiparisFiyati));
        // The first price is the order price for a single base unit: a price of 24 with a unit
        // multiplier of 12 gives 2.
        put(c.IlkFiyat,
            plain(TLineArithmetic::Quotient(*ALine.SiparisFiyati, ALine.Birim.BirimCarpan())));
    }
    // From here the discounts are written even when they are 0, so that they replace whatever the
    // line entry put into those cells.
    for (int k = 0; k < 6; ++k)
        put(c.Isk[size_t(k)], plain(ALine.Isk[size_t(k)]));
    put(c.MalFazIsk, plain(ALine.MalFazIsk));
    put(c.IskTutar, plain(ALine.IskTutar));
    put(c.HariciIskYuzde, plain(ALine.HariciIskYuzde));
    put(c.HariciIskTutar, plain(ALine.HariciIskTutar));
    put(c.UrunIskTutar, plain(ALine.UrunIskTutar));
    // TTalepSatiri carries no value for this column, so a line with terms gets a fixed 0.
    put(c.MasrafTutari, QStringLiteral("0"));
    put(c.AltIskTutar, plain(ALine.AltIskTutar));
    // Currency and rate go together: DovizKuru has no empty state of its own, so an unset DovizID
    // is what keeps a rate of 0 from being written.
    if (ALine.DovizID) {
        put(c.DovizKuru, plain(ALine.DovizKuru));
        put(c.DovizID, *ALine.DovizID);
    }
    if (ALine.MaliyetFiyati)
        put(c.SatinalmaFiyati, CellText(*ALine.MaliyetFiyati, TCellFormat::Cost));
}

std::vector<THeaderValue> TalepHeaderValues(TConnection &AConn, const TDataSet &AHeader) {
    // Without a row the value is empty text, which spares each caller the test before reading row
    // 0.
    const auto first = [](const TDataSet &ARows, const char *AColumn) {
        return ARows.IsEmpty() ? QString() : ARows.Value(0, QLatin1String(AColumn)).AsString();
    };
    const auto read = [&AConn](const char *AProcedure, const char *AParam, const QString &AID) {
        // The ID arrives as text. Empty text or text that is no whole number becomes 0, so the
        // procedure is still called, with ID 0.
        return ReadRows(AConn, AProcedure, {{AParam, AID.trimmed().toLongLong()}});
    };
    std::vector<THeaderValue> values;
    for (const auto &[control, column] :
         {std::pair{"edtBelgeKodu", "BELGEKODU"}, std::pair{"edtCariID", "CARIID"},
          std::pair{"edtCariKodu", "CARIKODU"}, std::pair{"edtCariAdi", "CARIADI"}})
        values.push_back({QLatin1String(control), first(AHeader, column)});
    // Without a header row the two dates get no entry at all, unlike the text controls around
    // them, which get an empty value. Otherwise the due date starts equal to the document date.
    if (!AHeader.IsEmpty()) {
        const QDate tarih = AHeader.Value(0, QStringLiteral("BELGETARIHI")).AsDateTime().date();
        values.push_back({QStringLiteral("edtBelgeTarihi"), tarih});
        values.push_back({QStringLiteral("edtVadeTarihi"), tarih});
    }
    for (const auto &[control, column] :
         {std::pair{"edtDepoID", "DEPOID"}, std::pair{"edtDepoAdi", "DEPOADI"},
          std::pair{"mMoAciklama", "ACIKLAMA"}})
        values.push_back({QLatin1String(control), first(AHeader, column)});
    const TDataSet adres = read("SP_CARI_ADRES_LIST;1", "@CARIID", first(AHeader, "CARIID"));
    values.push_back({QStringLiteral("edtCariAdresID"), first(adres, "ID")});
    values.push_back({QStringLiteral("edtCariAdres"), first(adres, "ADRES")});
    const TDataSet depo = read("SP_DEPO_MAIN_LIST;1", "@ID", first(AHeader, "DEPOID"));
    values.push_back({QStringLiteral("edtMasrafID"), first(depo, "MASRAFMERKEZIID")});
    values.push_back({QStringLiteral("edtMasrafMerkezi"), first(depo, "MASRAFMERKEZI")});
    return values;
}

TDataSet ReadRows(TConnection &AConn, const char *AProcedure,
                  std::initializer_list<std::pair<const char *, QVariant>> AParams) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QLatin1String(AProcedure));
    // The parameters are refreshed before the values are assigned by name. Those that AParams does
    // not name are not touched here.
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AParams)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.Open();
    return sp.Data();
}
