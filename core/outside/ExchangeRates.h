#pragma once
#include "core/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>

class TConnection;

// The daily rates of the company's currencies, from the central bank's daily
// exchange-rate file, an XML document of this shape:
//   <Tarih_Date Tarih="23.05.2024" ...>
//     <Currency Kod="USD" CurrencyCode="USD">
//       <Unit>1</Unit> ... <ForexBuying>32.2390</ForexBuying>
//       <ForexSelling>..</ForexSelling> <BanknoteBuying>..</BanknoteBuying>
//       <BanknoteSelling>..</BanknoteSelling> ...
//     </Currency> ...
// The values are found by their element and attribute names, never by their
// position, so a bulletin that gains a node, or a comment, is still read right.
//
// Settings of section DOVIZ in "Ayarlar.ini": ADRES, the address of the file
// (by default the central bank's "kurlar/today.xml").

// The address the daily file is read from.
QString ExchangeRateFileUrl();

// One currency of the bulletin; rates as the file writes them ("." as decimal
// point), "" where the bulletin leaves a rate empty or out.
struct TBulletinRate {
    QString Code;
    QString ForexBuying;
    QString ForexSelling;
    QString BanknoteBuying;
    QString BanknoteSelling;
    // How many units of the currency the rates are quoted for ("1", "100" for
    // the yen); "" where the bulletin names none.
    QString Unit;
};

struct TRateBulletin {
    bool Ok = false;
    QString Error;
    QDate Date;                 // the bulletin's date; today when the file names none
    QList<TBulletinRate> Rates; // in the order of the file
};

// Reads the daily file. A currency without a code or without any of the four
// rates is left out.
TRateBulletin ParseRateBulletin(const QString &AXml, const QDate &AToday = QDate::currentDate());

// A rate text of the file as a number: every "." becomes the regional decimal
// separator before the text is read by the regional rules; 0 when it is no number.
// Every digit of the text is kept (a rate may have 4 or 6 decimals).
TDecimal BulletinRateValue(const QString &AText);
// The rate of one unit: a rate quoted for AUnit units (a whole number above 1)
// divided by it exactly, rounded half away from zero to the 6 decimals a rate
// keeps; any other unit leaves the rate as BulletinRateValue reads it.
TDecimal BulletinUnitRateValue(const QString &AText, const QString &AUnit);

// The body of an http(s) address as UTF-8 text; "" when it cannot be read
// (never raises).
QString DownloadText(const QString &AUrl);

// Raised by HttpGetText with the reason.
class EHttpError : public std::runtime_error {
public:
    explicit EHttpError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// The same, sent with AAgent as the agent name; raises EHttpError when the
// address cannot be read.
QString HttpGetText(const QString &AAgent, const QString &AUrl);

// Fetches the day's rates and stores them, in one transaction, for every
// currency of the company whose code the bulletin carries. With AShowMessages
// false (the automatic call at start-up) nothing is shown, not even errors.
// True when the rates were stored. Without a connection it works on the data
// module's company connection.
bool UpdateExchangeRates(bool AShowMessages);
bool UpdateExchangeRates(TConnection &AConn, bool AShowMessages);

// Whether any rate is stored for ADay (the start-up update runs only when the
// day has none). Database errors raise EDatabaseError.
bool ExchangeRatesStoredFor(TConnection &AConn, const QDate &ADay);
