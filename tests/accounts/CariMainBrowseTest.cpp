/*
 * Opens the account browse procedure directly, with no list form in between, and checks its
 * columns, the rows each parameter leaves and what the group column holds. The fixture adds five
 * accounts to the database its base prepares and keeps their IDs by account code, so a case can be
 * written with codes alone. Codes runs the browse with the given parameters and reduces the result
 * to the account codes in row order, which is what the filter cases compare. The tests only read,
 * so the expected rows follow entirely from the accounts made in SetUp.
 */
#include "stock/db/StokListProcedures.h"
#include "tests/accounts/CariMainFixture.h"

#include <set>

namespace {
// Accounts of two types and two groups, some with special codes, a tax
// number shared by two, names with Turkish letters and a literal "%".
class CariMainBrowse : public CariMainDb {
protected:
    // The base comes first, since it provides the connection used here. Types, groups and codes
    // are made before the accounts that refer to them, and the accounts before Slots, which looks
    // up their IDs. Accounts without a given type or group get the defaults, which the tests see
    // as type T and group GENEL.
    void SetUp() override {
        CariMainDb::SetUp();
        personel =
            CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "P"}, {"@ACIKLAMA", "PERSONEL"}});
        grup2 = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "BAYİ"}});
        kod3a = Kod(3, "ANADOLU");
        kod3b = Kod(3, "TRAKYA");
        kod7 = Kod(7, "ALTIN");
        ids["C001"] = NewCari("C001", "Işık Gıda", {{"@VERGINO", "111"}, {"@TELEFON", "555 1"}});
        ids["C002"] = NewCari("C002", "Şahin İnşaat", {{"@VERGINO", "111"}});
        // The percent sign is part of the name, to tell a typed percent from the wildcard.
        ids["C010"] = NewCari("C010", "İnci %100 Pamuk", {{"@GRUPID", grup2}});
        ids["P001"] = NewCari("P001", "Ayşe Çalışkan", {{"@TIPID", personel}});
        // Begins with a small dotless ı while C001 begins with the capital I, so a search by name
        // has to treat the two as the same letter.
        ids["X001"] = NewCari("X001", "ışıklı Büfe", {{"@GRUPID", grup2}});
        Slots("C001", {{3, kod3a}, {7, kod7}});
        Slots("C002", {{3, kod3b}});
        Slots("X001", {{3, kod3a}});
    }
    qint64 Kod(int ANo, const char *AKod) {
        return CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1",
                        {{"@OZELKODNO", ANo}, {"@OZELKOD", AKod}});
    }
    // Sets several special codes of one account in a single call. ACode must already be in ids:
    // the subscript would otherwise add it with ID 0 and the call would go out for that.
    void Slots(const char *ACode, std::vector<std::pair<int, qint64>> ASlots) {
        TCariValues values{{QStringLiteral("@CARIID"), ids[ACode]}};
        for (const auto &[no, id] : ASlots)
            values.emplace_back(QStringLiteral("@OZELKODID%1").arg(no), id);
        Exec(QStringLiteral("SP_CARI_OZEL_KOD_INSERT;1"), values);
    }
    // The codes of the rows the browse returns, in their order.
    QStringList Codes(const TCariValues &AValues) {
        // Parameters missing from AValues stay unset, so an empty list of values opens the browse
        // unfiltered.
        auto sp = Open(QStringLiteral("SP_CARI_MAIN_BROWSE;1"), AValues);
        QStringList out;
        for (sp->First(); !sp->Eof(); sp->Next())
            out << sp->FieldByName("CARIKODU").AsString();
        return out;
    }
    std::map<QString, qint64> ids;
    qint64 personel = 0, grup2 = 0, kod3a = 0, kod3b = 0, kod7 = 0;
};

TEST_P(CariMainBrowse, TheRowsHaveTheListsColumnsInItsOrder) {
    // One account is enough for the column check, and its ID makes the single row below certain.
    auto sp = Open(QStringLiteral("SP_CARI_MAIN_BROWSE;1"), {{"@ID", ids["C001"]}});
    const QStringList expected{"ID",
                               "AKTIF",
                               "CARIADI",
                               "CARIKODU",
                               "TIPID",
                               "TIPADI",
                               "VERGIDAIRESI",
                               "VERGINO",
                               "KREDILIMITI",
                               "RISKLIMITI",
                               "INDIRIM",
                               "GRUPID",
                               "GRUPADI",
                               "TELEFON",
                               "BAKIYE",
                               "DOVIZID",
                               "DOVIZADI",
                               "ALISFIYATID",
                               "ALISFIYATTIPI",
                               "SATISFIYATID",
                               "SATISFIYATTIPI",
                               "ODEMEGUNU",
                               "TAKSITSAYISI",
                               "ACIKLAMA",
                               "CREATEDATE",
                               "CREATEUSERID",
                               "CHANGEDATE",
                               "CHANGEUSERID",
                               "RESIM",
                               "MUHASEBEKODU",
                               "ISEFATURA",
                               "TIPKODU",
                               "PLASIYERID",
                               "PLASIYERADI",
                               "IRSALIYETUTAR",
                               "TOPLAMBAKIYE"};
    QStringList columns;
    // Brought to capitals, so the comparison covers names and order but not the case in which a
    // backend reports them.
    for (const QString &c : sp->Data().Columns())
        columns << c.toUpper();
    EXPECT_EQ(columns, expected);
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->FieldByName("TELEFON").AsString(), "555 1"); // the first address's
    EXPECT_EQ(sp->FieldByName("TIPADI").AsString(), "ALICI SATICI");
    EXPECT_EQ(sp->FieldByName("TIPKODU").AsString(), "T");
    EXPECT_EQ(sp->FieldByName("DOVIZADI").AsString(), QString::fromUtf8("TÜRK LİRASI"));
    EXPECT_FALSE(sp->FieldByName("ISEFATURA").AsBoolean());
    // An account without a salesman has a null here, whereas the amount next to it is a zero.
    EXPECT_TRUE(sp->FieldByName("PLASIYERID").IsNull());
    EXPECT_TRUE(sp->FieldByName("IRSALIYETUTAR").AsDecimal().IsZero());
}

TEST_P(CariMainBrowse, EachParameterNarrowsTheRowsAsTheListSendsIt) {
    // Looks the ID up by code and wraps it as the value the parameter takes.
    const auto id = [this](const char *ACode) { return QVariant(ids[ACode]); };
    // Rows come in code order, not in that of the request: an ID list of X001 and C002 gives C002
    // first. A name without a leading wildcard is matched from its beginning, so ışık finds Işık
    // Gıda and ışıklı Büfe. StokSearchPattern turns the star into a wildcard but keeps typed signs
    // literal: *n_a finds nothing, while an underscore standing for one character would match the
    // nşa in Şahin İnşaat.
    const struct {
        const char *Case;
        TCariValues Values;
        QStringList Codes;
    } cases[] = {
        {"nothing set", {}, {"C001", "C002", "C010", "P001", "X001"}},
        {"first open", {{"@RECORDCOUNT", 2}}, {"C001", "C002"}},
        {"code prefix", {{"@CARIKODU", "C0"}}, {"C001", "C002", "C010"}},
        {"a longer prefix", {{"@CARIKODU", "C01"}}, {"C010"}},
        {"code in small letters", {{"@CARIKODU", "p"}}, {"P001"}},
        {"one account", {{"@ID", id("C002")}}, {"C002"}},
        {"tax number", {{"@VERGINO", "111"}}, {"C001", "C002"}},
        {"tax number of none", {{"@VERGINO", "999"}}, {}},
        {"ID list",
         {{"@CARIIDS", QStringLiteral("%1,%2").arg(ids["X001"]).arg(ids["C002"])}},
         {"C002", "X001"}},
        {"empty ID list means all", {{"@CARIIDS", ""}}, {"C001", "C002", "C010", "P001", "X001"}},
        {"type name", {{"@TIPADI", "PERSONEL"}}, {"P001"}},
        {"type name in small letters", {{"@TIPADI", "personel"}}, {"P001"}},
        {"type letter", {{"@TIPADI", "P"}}, {"P001"}},
        {"type letter T", {{"@TIPADI", "t"}}, {"C001", "C002", "C010", "X001"}},
        {"one group", {{"@GRUPID", QVariant(grup2)}}, {"C010", "X001"}},
        {"slot 3", {{"@OZELKODID3", QVariant(kod3a)}}, {"C001", "X001"}},
        {"slots 3 and 7",
         {{"@OZELKODID3", QVariant(kod3a)}, {"@OZELKODID7", QVariant(kod7)}},
         {"C001"}},
        {"order day 0 is every day",
         {{"@SIPARISGUNU", 0}},
         {"C001", "C002", "C010", "P001", "X001"}},
        // Names: "*" is "%" by now; the Turkish capitals meet their small letters.
        {"name beginning", {{"@CARIADI", QString::fromUtf8("ışık")}}, {"C001", "X001"}},
        {"name fragment", {{"@CARIADI", QString::fromUtf8("%İNŞ%")}}, {"C002"}},
        {"name fragment with dotted i", {{"@CARIADI", QString::fromUtf8("%çalış%")}}, {"P001"}},
        {"a typed percent is a percent", {{"@CARIADI", StokSearchPattern("*%1")}}, {"C010"}},
        {"a typed underscore is an underscore", {{"@CARIADI", StokSearchPattern("*n_a")}}, {}},
        {"filters together",
         {{"@VERGINO", "111"}, {"@OZELKODID3", QVariant(kod3b)}, {"@CARIADI", "%ahi%"}},
         {"C002"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Codes(c.Values), c.Codes) << c.Case;
}

TEST_P(CariMainBrowse, TheGroupTypeChoosesWhatTheGroupColumnHolds) {
    // Type 0 gives the name of the account's group and type n the text of its special code n. An
    // account with no code in that slot stays in the result with an empty text; it is not filtered
    // out.
    const struct {
        int GrupTipi;
        std::map<QString, QString> Values;
    } cases[] = {
        {0,
         {{"C001", "GENEL"},
          {"C002", "GENEL"},
          {"C010", QString::fromUtf8("BAYİ")},
          {"P001", "GENEL"},
          {"X001", QString::fromUtf8("BAYİ")}}},
        {3,
         {{"C001", "ANADOLU"},
          {"C002", "TRAKYA"},
          {"C010", ""},
          {"P001", ""},
          {"X001", "ANADOLU"}}},
        {7, {{"C001", "ALTIN"}, {"C002", ""}, {"C010", ""}, {"P001", ""}, {"X001", ""}}},
    };
    for (const auto &c : cases) {
        auto sp = Open(QStringLiteral("SP_CARI_MAIN_BROWSE;1"), {{"@GRUPTIPI", c.GrupTipi}});
        // Keyed by account code, so the order of the rows does not matter here, but a missing or
        // additional account still makes the maps differ.
        std::map<QString, QString> values;
        for (sp->First(); !sp->Eof(); sp->Next())
            values[sp->FieldByName("CARIKODU").AsString()] = sp->FieldByName("GRUPADI").AsString();
        EXPECT_EQ(values, c.Values) << "group type " << c.GrupTipi;
    }
    // A slot filter and the group type of the same slot, as the bulk form opens it.
    auto sp = Open(QStringLiteral("SP_CARI_MAIN_BROWSE;1"),
                   {{"@GRUPTIPI", 3}, {"@OZELKODID3", QVariant(kod3b)}});
    // The filter leaves C002 alone, the one account with TRAKYA in slot 3, and the column shows
    // the same code.
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->FieldByName("GRUPADI").AsString(), "TRAKYA");
}

TEST_P(CariMainBrowse, AnIdListWithSomethingElseIsRefusedNamingIt) {
    // The 1 alone would be a proper entry; the x beside it makes the whole call fail, instead of
    // being skipped, and the message has to contain it.
    const QString text = RefusalOf([&] { Codes({{"@CARIIDS", "1,x"}}); });
    EXPECT_TRUE(text.contains("x")) << text.toStdString();
}

CARI_MAIN_BACKENDS(CariMainBrowse);
} // namespace
