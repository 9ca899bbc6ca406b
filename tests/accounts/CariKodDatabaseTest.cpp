/*
 * Calls the database procedures of the account code tables (special codes, types, regions, groups)
 * with no form in between, then checks what they return or what the tables hold afterwards. Exec
 * runs a procedure and hands back the row ID after an insert, Open gives a result set to walk, and
 * RefusalOf turns an error into its text, empty when the call went through. These helpers, the
 * connection and values such as grupId come from the shared account fixture.
 */
#include "tests/accounts/CariMainFixture.h"

namespace {
using CariKodDatabase = CariMainDb;

// The cases share one database and run in the listed order: the updates aim at the row inserted
// first with slot 10, and that row's final text comes from the last case.
TEST_P(CariKodDatabase, ASpecialCodeOutsideTheTenSlotsIsRefusedByEveryCaller) {
    const QString refusal = QString::fromUtf8("Özel Kod No 1-10 Arasında Olabilir.!");
    const qint64 ten =
        Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 10}, {"@OZELKOD", "ONUNCU"}});
    const struct {
        const char *Case;
        QString Proc;
        TCariValues Values;
        QString Refusal;
    } cases[] = {
        {"insert 0",
         "SP_OZEL_KOD_CARI_INSERT;1",
         {{"@OZELKODNO", 0}, {"@OZELKOD", "SIFIR"}},
         refusal},
        {"insert 11",
         "SP_OZEL_KOD_CARI_INSERT;1",
         {{"@OZELKODNO", 11}, {"@OZELKOD", "ON BİR"}},
         refusal},
        {"insert without a slot",
         "SP_OZEL_KOD_CARI_INSERT;1",
         {{"@OZELKODNO", QVariant()}, {"@OZELKOD", "BOŞ"}},
         refusal},
        {"update to 11",
         "SP_OZEL_KOD_CARI_UPDATE;1",
         {{"@ID", ten}, {"@OZELKODNO", 11}, {"@OZELKOD", "ON BİR"}},
         refusal},
        {"update to 0", "SP_OZEL_KOD_CARI_UPDATE;1", {{"@ID", ten}, {"@OZELKODNO", 0}}, refusal},
        {"insert 1", "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "BİRİNCİ"}}, ""},
        {"update keeping the slot",
         "SP_OZEL_KOD_CARI_UPDATE;1",
         {{"@ID", ten}, {"@OZELKOD", "ONUNCU KOD"}},
         ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RefusalOf([&] { Exec(c.Proc, c.Values); }), c.Refusal) << c.Case;
    // In ID order the first row still has slot 10 and the accepted insert follows with slot 1, so
    // the refused calls left no row behind. An update without @OZELKODNO keeps the stored slot.
    EXPECT_EQ(Column("SELECT OZELKODNO FROM TBL_OZEL_KOD_CARI ORDER BY ID"),
              (QStringList{"10", "1"}));
    EXPECT_EQ(Column("SELECT OZELKOD FROM TBL_OZEL_KOD_CARI WHERE ID = ?", {ten}),
              QStringList{"ONUNCU KOD"});
}

TEST_P(CariKodDatabase, TheListsTakeTheirOwnFilter) {
    Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "B2"}});
    Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "A1"}});
    Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "C2"}});
    Exec("SP_CARI_TIP_INSERT;1", {{"@TIP", "P"}, {"@ACIKLAMA", "PERSONEL"}});
    // Collects one column in the order the procedure returns it, so sorting is checked along with
    // filtering: codes entered as B2, A1, C2 must come back as A1, B2, C2.
    const auto values = [this](const QString &AProc, const char *AColumn,
                               const TCariValues &AValues) {
        auto sp = Open(AProc, AValues);
        QStringList out;
        for (sp->First(); !sp->Eof(); sp->Next())
            out << sp->FieldByName(QLatin1String(AColumn)).AsString();
        return out;
    };
    // Empty Values means no filter. Slot 9 holds no codes and must give an empty list, not an
    // error.
    const struct {
        const char *Case;
        QString Proc;
        const char *Column;
        TCariValues Values;
        QStringList Expected;
    } cases[] = {
        {"every special code, slot by slot",
         "SP_OZEL_KOD_CARI_LIST;1",
         "OZELKOD",
         {},
         {"A1", "B2", "C2"}},
        {"one slot", "SP_OZEL_KOD_CARI_LIST;1", "OZELKOD", {{"@OZELKODNO", 2}}, {"B2", "C2"}},
        {"a slot without codes", "SP_OZEL_KOD_CARI_LIST;1", "OZELKOD", {{"@OZELKODNO", 9}}, {}},
        {"every type", "SP_CARI_TIP_LIST;1", "ACIKLAMA", {}, {"ALICI SATICI", "PERSONEL"}},
        {"the type of a letter",
         "SP_CARI_TIP_LIST;1",
         "ACIKLAMA",
         {{"@TIP", "T"}},
         {"ALICI SATICI"}},
        {"one group", "SP_CARI_GRUP_LIST;1", "GRUPADI", {{"@ID", grupId}}, {"GENEL"}},
        {"the browse of the form", "SP_CARI_TIP_BROWSE;1", "TIP", {{"@TIP", "P"}}, {"P"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(values(c.Proc, c.Column, c.Values), c.Expected) << c.Case;
}

TEST_P(CariKodDatabase, ACodeTableRowIsChangedAndDeletedThroughItsProcedures) {
    const qint64 bolge = Exec("SP_BOLGE_INSERT;1", {{"@BOLGE", "EGE"}});
    Exec("SP_BOLGE_UPDATE;1", {{"@ID", bolge}, {"@BOLGE", "İÇ ANADOLU"}});
    EXPECT_EQ(Column("SELECT BOLGE FROM TBL_BOLGE"), QStringList{QString::fromUtf8("İÇ ANADOLU")});
    Exec("SP_BOLGE_DELETE;1", {{"@ID", bolge}});
    EXPECT_EQ(CountRows(*conn, "TBL_BOLGE"), 0);
    // A description wider than its column is refused, not cut.
    EXPECT_FALSE(RefusalOf([&] {
                     // The wording is left open; a non-empty refusal of the 21 letters is enough.
                     Exec("SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", QString(21, QLatin1Char('G'))}});
                 }).isEmpty());
}

CARI_MAIN_BACKENDS(CariKodDatabase);
} // namespace
