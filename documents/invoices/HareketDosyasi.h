#pragma once
#include "core/text/Decimal.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QDate;
class TConnection;
class TPrompt;

// The register movement files the invoices write: the sales file ("Hr"), the
// returns file ("Hd") and, from the quick-sale till, the file of abandoned
// sales ("Hi"). Each receipt is a block of fixed-column lines that the
// day-end transfer, the POS reports and the cash tracking read like a
// register's own. The lines are built here from plain data; the database and
// the folder come in at the end of this header.

// A line of a receipt: its quantity and price in the line's unit.
struct THareketSatiri {
    int PluNo = 0;
    int DeptNo = 0;
    TDecimal Miktar;
    TDecimal BirimCarpan = TDecimal(1);
    TDecimal BirimFiyati;
    TDecimal IndirimTutari;
    QString PlasiyerKodu;
};

// A collection of the receipt: "N" cash, "K" a credit type.
struct THareketOdeme {
    QString Tip;
    int KrediNo = 0;
    TDecimal Tutar;
};

struct THareketFisi {
    QString KasiyerKodu;
    QString BelgeKodu;
    QString Tarih; // as the regional short date shows it
    QString Saat;
    QList<THareketSatiri> Satirlar;
    TDecimal ArttirimTutari;
    TDecimal ToplamTutar;
    QList<THareketOdeme> Odemeler;
    // Without a collection of any amount a return is paid back in cash and a
    // sale goes on this credit type.
    bool Iade = false;
    int AcikKrediNo = 0;
    // The sale of the default account names no customer.
    bool VarsayilanCari = false;
    QString CariKodu;
};

// The quantity of a line as the files write it: three decimals, "." as the
// point, blanks in front to six characters (" 2.500", "99.999").
QString HareketMiktarMetni(const TDecimal &AMiktar);

class THareketDosyasi {
public:
    // AKasaNo: the register number of the files' names (POSKASANO).
    explicit THareketDosyasi(const QString &AKasaNo);

    // The lines of a file already there (Windows-1254, CR LF); the new lines
    // number on after them.
    void Oku(const QByteArray &AFile);
    void FisEkle(const THareketFisi &AFis);

    const QStringList &Satirlar() const { return fSatirlar; }
    // The file's bytes: Windows-1254, each line ended by CR LF, no byte-order
    // mark.
    QByteArray Bytes() const;

private:
    void Ekle(const char *ANo, const char *ATip, const QString &AAlan1, const QString &AAlan2);
    QString fKasaNo;
    QStringList fSatirlar;
};

// --- the files on disk, from the database

// Replaces the file with the bytes in one step: they are written beside it
// and renamed over it, so a reader or a failure never finds it half written.
// False with the reason in AError.
bool HareketDosyasiYaz(const QString &APath, const QByteArray &ABytes, QString &AError);

// The day's receipts of a movement type (2 sales, 4 sales returns) as the
// database holds them, in the invoices' order.
QList<THareketFisi> HareketFisleri(TConnection &AConn, int AHareketTipID, const QDate &ADay);

// The ID of the default account (the company setting DEFAULTCARI), whose
// sales name no customer; 0 when there is none.
qint64 VarsayilanCariID(TConnection &AConn);

enum class THareketSonucu {
    Yok,      // nothing to do: another type, no folder set, or no file to empty
    Yazildi,  // the file was written
    KlasorYok // the folder is missing: said, nothing written
};

// Rebuilds the sales (2) or returns (4) file of the day from every invoice of
// that type and day, in the folder PATHHAREKET with the register number
// POSKASANO (section DB of the settings file). A day left without invoices
// gets its file emptied when there is one. A missing folder is said; a
// database or file fault raises EDatabaseError or std::runtime_error, and
// then the file keeps what it held.
THareketSonucu CreateOnlineHr(TConnection &AConn, TPrompt &APrompt, int AHareketTipID,
                              const QDate &ADay);
// Appends the receipt of an abandoned sale to the day's "Hi" file.
THareketSonucu CreateOnlineHi(TPrompt &APrompt, const THareketFisi &AFis, const QDate &ADay);
