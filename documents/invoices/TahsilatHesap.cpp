/*
 * Splits an invoice total over collection rows. Gir converts an entry to the local currency, caps
 * it at what Kalan leaves and has SatirTutarlari derive the row's other amounts from Uygulanan;
 * BakiyeAktar sends the open balance down the same path. The totals are summed from the rows on
 * every call, so they need no refresh after a change.
 */
#include "documents/invoices/TahsilatHesap.h"
#include "core/text/TextRoutines.h"

namespace {
// A cell's amount: what "0,.#0" shows of it.
TDecimal Hucre(const TDecimal &AValue) {
    return AValue.Rounded(2);
}

// A currency value: four decimals.
TDecimal Para(const TDecimal &AValue) {
    return AValue.Rounded(4);
}

// A division without a result counts as zero.
TDecimal Bol(const TDecimal &A, const TDecimal &B) {
    return TDecimal::Divide(A, B, 6).value_or(TDecimal());
}
} // namespace

TDecimal TTahsilatHesap::Kalan() const {
    TDecimal applied;
    for (const TTahsilatSatir &s : Satirlar)
        if (s.FinansTipID != 0 && !s.Uygulanan.IsZero())
            applied += Para(s.Uygulanan);
    return Para(FaturaToplam) - applied;
}

bool TTahsilatHesap::Gir(size_t ASatir, const TDecimal &AGirilen) {
    TTahsilatSatir &s = Satirlar.at(ASatir);
    const TDecimal kur = BakiyeAktariliyor || DovizKuru <= TDecimal() ? TDecimal(1) : DovizKuru;
    // Kalan has already taken off what this row applies, so it is added back: with 100 due, 60 on
    // another row and 10 on this one, 30 is left and the limit is 40.
    const TDecimal limit = Kalan() + s.Uygulanan;
    if (limit <= TDecimal())
        return false;
    const TDecimal yerel = Para(AGirilen * kur);
    if (yerel < limit) {
        s.DovizTutari = AGirilen;
        s.Uygulanan = yerel;
    } else {
        s.DovizTutari = Hucre(Bol(limit, kur));
        s.Uygulanan = limit;
    }
    // Tutar keeps the whole tender although Uygulanan is capped: 100 given for 80 applies 80, and
    // ParaUstu finds the 20.
    s.Tutar = Hucre(yerel);
    SatirTutarlari(ASatir);
    return true;
}

void TTahsilatHesap::SatirTutarlari(size_t ASatir) {
    TTahsilatSatir &s = Satirlar.at(ASatir);
    const TDecimal applied = Para(s.Uygulanan);
    s.DovizTutari = Hucre(DovizKuru > TDecimal() ? Bol(applied, DovizKuru) : applied);
    // The applied amount already contains the commission: at 2 percent, 102 holds 102 - 102 / 1.02
    // = 2.
    if (!s.KomisyonOrani.IsZero())
        s.KomisyonTutari =
            Hucre(applied - Bol(applied, Bol(s.KomisyonOrani, TDecimal(100)) + TDecimal(1)));
    else
        s.KomisyonTutari = TDecimal();
    s.Toplam = Hucre(applied);
}

void TTahsilatHesap::TaksitSec(size_t ASatir, const TTaksitSecenek &ASecenek) {
    TTahsilatSatir &s = Satirlar.at(ASatir);
    s.TaksitSayisi = ASecenek.TaksitSayisi;
    s.KomisyonOrani = ASecenek.KomisyonOrani;
    SatirTutarlari(ASatir);
}

TDecimal TTahsilatHesap::TahsilatToplami() const {
    TDecimal total;
    for (const TTahsilatSatir &s : Satirlar)
        total += s.Uygulanan;
    return total;
}

TDecimal TTahsilatHesap::KomisyonToplami() const {
    TDecimal total;
    for (const TTahsilatSatir &s : Satirlar)
        total += s.KomisyonTutari;
    return total;
}

TDecimal TTahsilatHesap::ParaUstu() const {
    TDecimal tendered;
    for (const TTahsilatSatir &s : Satirlar)
        tendered += s.Tutar;
    const TDecimal change = tendered - FaturaToplam;
    return change > TDecimal() ? change : TDecimal();
}

std::optional<size_t> TTahsilatHesap::BakiyeAktar(const QString &ATip) {
    for (size_t i = 0; i < Satirlar.size(); ++i) {
        if (Satirlar[i].Tip != ATip)
            continue;
        const TDecimal kalan = Kalan();
        if (kalan > TDecimal()) {
            // The balance is local, so the flag makes Gir use a rate of 1. Tutar is added because
            // Gir replaces the row's entry instead of adding to it.
            BakiyeAktariliyor = true;
            Gir(i, kalan + Satirlar[i].Tutar);
            BakiyeAktariliyor = false;
        }
        return i;
    }
    return std::nullopt;
}

TTahsilatHesap::TKontrol TTahsilatHesap::Kontrol() const {
    if (Para(TahsilatToplami()) < Para(FaturaToplam))
        return TKontrol::Eksik;
    for (const TTahsilatSatir &s : Satirlar)
        if (s.FinansTipID != 0 && s.Tutar.IsNegative())
            return TKontrol::Negatif;
    return TKontrol::Tamam;
}

int TTahsilatHesap::OdemeTipi() const {
    bool kart = false;
    for (const TTahsilatSatir &s : Satirlar) {
        if (s.Tutar.IsZero())
            continue;
        // Cash decides at once, whatever cards came before it.
        if (s.Tip == QLatin1String("N"))
            return 0;
        kart = kart || s.Tip == QLatin1String("K");
    }
    return kart ? 1 : -1;
}

QString TutarMetni(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.#0"), AValue);
}
