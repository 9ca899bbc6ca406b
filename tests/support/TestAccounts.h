#pragma once
// Accounts for fixtures whose rows name one: the rows' references hold, so an
// account a fixture points at has to exist.
#include "tests/support/TestDatabase.h"

#include <QString>

// Makes an account through the card's own insert and returns its ID. Only the
// code and the name are given; without a name the code serves as one.
inline qint64 NewTestCari(TConnection &AConn, const QString &AKod, const QString &AAdi = {}) {
    return CallProc(AConn, QStringLiteral("SP_CARI_MAIN_INSERT;1"),
                    {{"@CARIKODU", AKod}, {"@CARIADI", AAdi.isEmpty() ? AKod : AAdi}});
}
