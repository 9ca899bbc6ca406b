#pragma once
#include "core/text/Decimal.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The web code service of the touch sale (section PELNOR): the address
// BARKODWEB followed by the scanned code, answered by a page whose body holds
// a JSON array of objects with "urunkodu" (the stock code, or "hata" when the
// service does not know the code), "miktar" and "birimfiyat" (numbers written
// with "." as the decimal point).

// One object of the answer, read whole.
struct TWebCodeLine {
    QString UrunKodu;
    TDecimal Miktar = TDecimal(1); // 1 when the object gives none
    TDecimal BirimFiyat;
    // "hata", or an object that gives no code or no price, or a quantity or
    // price that is no finite number of 0 or more: nothing is sold for it.
    bool Refused = false;
};

struct TWebCodeAnswer {
    enum class TState { Ok, TimedOut, Failed, NotReadable };
    TState State = TState::Ok;
    std::vector<TWebCodeLine> Lines;
};

// The body of a page read: the text between <body> and </body> (all of it
// without the tags), white space outside quotes dropped, as a JSON array of
// objects. Anything else is NotReadable; the parser's own text is never
// handed on.
TWebCodeAnswer ParseWebCodeAnswer(const QByteArray &APage);

// The request: AUrl + the code percent-encoded, over http or https only,
// waited for in a local event loop (the window keeps working) for at most
// ATimeoutMs; an answer longer than AMaxBytes is not read.
TWebCodeAnswer FetchWebCode(const QString &AUrl, const QString &ACode, int ATimeoutMs = 10000,
                            qint64 AMaxBytes = 1024 * 1024);

// What the screen says of an answer that is not Ok, in the system's words.
QString WebCodeFailureText(TWebCodeAnswer::TState AState);
