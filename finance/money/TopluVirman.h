#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TConnection;

// The bulk transfer of the cash report: the day-by-day cash of the chosen
// boxes ("SP_KASA_VIRMAN_REPORT;1") moved into one target box, one transfer
// voucher per box and day, all in one transaction or none at all.
struct TTopluVirmanIstek {
    QString KasaIDs; // the transfer list, comma separated
    QDate IlkTarih, SonTarih;
    qint64 HedefKasaID = 0;
    QString Aciklama;
    int UserID = 0; // whose automatic code definition numbers the vouchers
};

// How a run ended. Failed: Mesaj is what the message window shows (a
// warning with Uyari, an error otherwise); with RaporHatasi it is the
// database's text of the transfer rows' read, which the panel's info line
// shows after "Hata : ". Nothing of a failed run stays in the database.
struct TTopluVirmanSonuc {
    bool Tamam = false;
    QString Mesaj;
    bool Uyari = false;
    bool RaporHatasi = false;
    QStringList Kodlar; // the codes of the vouchers written, in order
};

// Called before each voucher with its number from 1 and the count.
using TTopluVirmanAdim = std::function<void(int ARow, int ACount)>;

// Takes the local currency and the target's cost centre, reads the transfer
// rows and the automatic code definition of "frmVirmanFisKayit" for the
// user, then writes every voucher through the transfer voucher's procedures
// ("SP_VIRMAN_MAIN_INSERT;1", "SP_VIRMAN_DETAY_INSERT;1" and, when MUHASEBE
// is "1", "SP_VIRMAN_MUHASEBE_INSERT;1") in one transaction. Each code is
// taken under the definition's row lock inside that transaction: two runs at
// once never share a code, and a rollback gives the numbers back. The first
// failing step rolls everything back and names itself in Mesaj.
TTopluVirmanSonuc TopluVirmanKaydet(TConnection &AConn, const TTopluVirmanIstek &AIstek,
                                    const TTopluVirmanAdim &AAdim = {});

// The info line's text before each voucher: "4 Virman Kaydının 1 Kaydediliyor...".
QString TopluVirmanAdimMetni(int ARow, int ACount);
