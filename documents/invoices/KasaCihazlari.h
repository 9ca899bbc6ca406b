#pragma once
#include "core/platform/SerialPort.h"
#include "core/text/Decimal.h"
#include <QByteArray>
#include <QList>
#include <QString>

class TConnection;
class TPrompt;

// The till's devices of the invoice form: the customer pole display and the
// fiscal register, both on a serial port that is opened for one message and
// closed again. The texts are built here without a window; the form decides
// when to send them.

// The line settings both devices take: 9600 baud, no parity, 8 data bits, one
// stop bit, DTR and RTS raised.
TSerialSettings KasaCihazAyari();

// --- the pole display

// The display's port from the value of its setting: 0 (off) when it is
// empty, 0 or not a number.
int GostergePortNo(const QString &AValue);
// One display line: the first 20 characters, without leading and trailing
// blanks, filled with blanks to 20, the Turkish letters made plain.
QString GostergeSatiri(const QString &AMesaj);
// The two lines as the display takes them: one text of 40 characters.
QByteArray GostergeMetni(const QString &AMesaj1, const QString &AMesaj2);
// Sends the two lines to the display on port APortNo. A port that cannot be
// opened sounds the alert and says so; a failed write says so; false then.
bool GostergeyeGonder(TPrompt &APrompt, int APortNo, const QString &AMesaj1,
                      const QString &AMesaj2);

// --- the fiscal register

// How a line reaches the register: its code typed once per unit, a price
// barcode (the 7-character code starting with the price prefix, its unit
// price and a check position) once per unit, or a weighed item's barcode
// carrying the line total once.
enum class TYazarkasaSinif { Kod, FiyatKodu, Tartili };

struct TYazarkasaSatir {
    QString StokKodu;
    bool Tartili = false; // the stock's TARTILI is "E"
    TDecimal Miktar;
    TDecimal ToplamTutar;
};

TYazarkasaSinif YazarkasaSinifi(const TYazarkasaSatir &ASatir, const QString &ABarkodFiyat);

struct TYazarkasaMetni {
    QString Metin;
    // A line typed once per unit whose quantity is no whole number cannot
    // reach the register as the invoice has it: its refusal text (the first
    // such line), and then Metin is empty.
    QString Ret;
};

// The text the register is sent for the lines; AOdemeTipi 1 is a card
// payment, any other value cash. The last line's check position carries the
// payment key when it is a barcode.
TYazarkasaMetni YazarkasaMetni(const QList<TYazarkasaSatir> &ASatirlar, const QString &ABarkodFiyat,
                               int AOdemeTipi);

// The saved invoice's lines as the register needs them, in their order.
QList<TYazarkasaSatir> YazarkasaSatirlari(TConnection &AConn, qint64 ABelgeID);

// Sends a saved invoice to the register named by KASAPORT with the price
// prefix BARKODFIYAT (section DB of the settings file). Every refusal and
// port fault is said; the invoice is not touched. True when the text went out.
bool SendYazarkasaMessage(TConnection &AConn, TPrompt &APrompt, qint64 ABelgeID, int AOdemeTipi);
