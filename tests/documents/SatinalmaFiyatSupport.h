/*
 * Puts purchase terms into a test database through the stored procedures, for the tests that look
 * such terms up by account, date and credit flag. A price list is written in two steps, first its
 * head and then one stock line that carries the head's id; an agreement is a single record without
 * a stock. Both are valid in March 2026, so a document of 10 March finds them and one of April
 * doesn't.
 */
#pragma once
// A supplier's purchase price list of March 2026 on credit, its prices
// without VAT, with one stock's agreed price, purchase price and discounts.
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "tests/support/Decimals.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <initializer_list>
#include <utility>
#include <vector>

inline qint64
AddSatinalmaFiyatListesi(TConnection &AConn, qint64 ACariID, qint64 AStokID, const char *AFiyat,
                         const char *AMaliyet,
                         std::initializer_list<std::pair<const char *, const char *>> AIskontolar) {
    const auto dec = [](const char *AText) { return QVariant::fromValue(DecimalOf(AText)); };
    // The head must be inserted first, because the line below needs its id as @BELGEID.
    const qint64 id = CallProc(AConn, "SP_SATINALMA_FIYAT_MAIN_INSERT;1",
                               {{"@BELGEKODU", "L1"},
                                {"@BELGETARIHI", QDate(2026, 3, 1).startOfDay()},
                                {"@CARIID", ACariID},
                                {"@BASLANGICTARIHI", QDate(2026, 3, 1).startOfDay()},
                                {"@BITISTARIHI", QDate(2026, 3, 31).startOfDay()},
                                {"@ISKDVDAHIL", true}, // the index of "Hayır"
                                {"@ISVADELI", true}});
    std::vector<std::pair<QString, QVariant>> detay{
        {"@BELGEID", id},      {"@STOKID", AStokID},
        {"@MIKTAR", dec("1")}, {"@BIRIMFIYATI", dec(AFiyat)},
        {"@KDV", dec("8")},    {"@MALIYETFIYATI", dec(AMaliyet)},
        {"@KALEMNO", 1}};
    // The caller gives full parameter names such as "@ISKONTO6", so it can set other fields of the
    // line as well, for example @MALFAZISK.
    for (const auto &[name, value] : AIskontolar)
        detay.emplace_back(QString::fromLatin1(name), dec(value));
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_SATINALMA_FIYAT_DETAY_INSERT;1"));
    // Loads the procedure's parameters, which must be there before ParamByName can find them by
    // name below.
    sp.Parameters.Refresh();
    for (const auto &[name, value] : detay)
        sp.ParamByName(name) = value;
    sp.ExecProc();
    return id;
}

// A purchase agreement of the account for March 2026 with its three invoice
// discounts (the first given, 1.5 and 0.25) and due days.
inline qint64 AddSatinalmaAnlasma(TConnection &AConn, const char *AKod, qint64 ACariID,
                                  bool AVadeli, const char *AIsk1, int AVade) {
    // Numbers are passed as text and turned into decimals, so 7.5 or 0.25 never goes through a
    // binary floating-point value.
    const auto dec = [](const char *AText) { return QVariant::fromValue(DecimalOf(AText)); };
    return CallProc(AConn, "SP_SATINALMA_ANLASMA_MAIN_INSERT;1",
                    {{"@BELGEKODU", AKod},
                     {"@BELGETARIHI", QDate(2026, 3, 1).startOfDay()},
                     {"@CARIID", ACariID},
                     {"@BASLANGICTARIHI", QDate(2026, 3, 1).startOfDay()},
                     {"@BITISTARIHI", QDate(2026, 3, 31).startOfDay()},
                     {"@ISVADELI", AVadeli},
                     {"@ISKONTO1", dec(AIsk1)},
                     {"@ISKONTO2", dec("1.5")},
                     {"@ISKONTO3", dec("0.25")},
                     {"@VADE", AVade}});
}
