#pragma once
#include <QString>

class TConnection;

// The caption of special-code slot ANo (1 to 10) of a kind of record ("S" stock
// items, "C" current accounts): the column OZELKOD + ANo of the first caption
// row of that kind. Without a row, or when the captions cannot be read, it is
// the default "ÖZEL KOD " + ANo; a missing caption must never keep a form from
// opening.
QString OzelKodCaption(TConnection &AConn, const QString &ATip, int ANo);
QString DefaultOzelKodCaption(int ANo);
