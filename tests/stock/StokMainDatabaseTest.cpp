/*
 * Runs the stock card's stored procedures against a real connection and checks what they store,
 * list and refuse. A test builds its rows by calling the insert procedures, keeps the ids they
 * return and passes them to later calls, so units, price types, codes and branches have to exist
 * before the rows that name them. Results are then read back through the list procedures or by
 * counting whole tables. Those counts are absolute, so rows left over from an earlier test would
 * break them.
 */
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/stock/StokKartTestSupport.h"

namespace {
class StokMainDatabase : public StokKartDb {
protected:
    // A value of a special-code slot, for the stock's special-code row to name.
    qint64 OzelKod(int ANo, const char *AKod) {
        // Gives back the new code's id. Callers use the same number for the slot and for the
        // column that takes the id: a code made with ANo 10 is later sent as @OZELKODID10.
        return CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1",
                        {{"@OZELKODNO", ANo}, {"@OZELKOD", AKod}});
    }
};

TEST_P(StokMainDatabase, AStockWithItsPagesIsSavedAndReadBackWhole) {
    // The session user is set before anything is saved, because the price row read back below is
    // expected to carry this user's code, KASIYER, as its creator.
    conn->Session().UserID = int(TableWriter::Insert(
        *conn, *TSchema::Company().Table("TBL_USER_MAIN"), {{"USERCODE", "KASIYER"}}));
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    const qint64 fiyatTip =
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "PERAKENDE"}, {"@ALISSATIS", "S"}});
    // Both unit slots get the same id, so BIRIM and BIRIM2 must each read ADET, while the third
    // unit is never sent and must read as empty. @ISSERINOTAKIP is left out as well, and its
    // column is expected to read false.
    const qint64 id = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                               {{"@STOKKODU", "ST001"},
                                {"@STOKADI", "Çay 500 gr"},
                                {"@KISAADI", "Çay"},
                                {"@TARTILI", "E"},
                                {"@BIRIMID", birim},
                                {"@BIRIMID2", birim},
                                {"@BIRIMCARPAN2", 12.5},
                                {"@PLUNO", 42},
                                {"@FIYAT", 19.75},
                                {"@CALISMASEKLI", "D"},
                                {"@ISHALKUNYE", true},
                                {"@ACIKLAMA", "açıklama"}});
    // The order of the two barcode inserts matters: the main list shows a single barcode, and the
    // test expects this first one there.
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
             {{"@STOKID", id}, {"@BARKOD", "2700001"}, {"@BIRIMID", birim}});
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
             {{"@STOKID", id}, {"@BARKOD", "8690000000012"}, {"@BIRIMID", birim}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", id}, {"@FIYATTIPID", fiyatTip}, {"@FIYAT", 21.5}});
    // Slots 1 and 10 are filled and slot 5 is not, so the read-back shows that each id lands in
    // its own column and that an unused slot stays null.
    const qint64 kod1 = OzelKod(1, "YERLİ"), kod10 = OzelKod(10, "İTHAL");
    CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1",
             {{"@STOKID", id}, {"@OZELKODID1", kod1}, {"@OZELKODID10", kod10}});
    const qint64 subeId =
        CallProc(*conn, "SP_SUBE_MAIN_INSERT;1", {{"@SUBEKODU", "S3"}, {"@SUBEADI", "Şube"}});
    // @AKTIF is sent as false while the order flag is not sent at all. The list must return false
    // for the first and true for SIPARISAKTIF, so the two flags cannot be mixed up unnoticed.
    CallProc(*conn, "SP_SUBE_STOK_INSERT;1",
             {{"@STOKID", id},
              {"@SUBEID", subeId},
              {"@AKTIF", false},
              {"@ASGARILIMIT", 2.0},
              {"@AZAMILIMIT", 10.0}});

    auto main = Open("SP_STOK_MAIN_LIST;1", {{"@ID", id}});
    // An ASSERT rather than an EXPECT: the field reads that follow need a current row, so the test
    // stops here if there is none.
    ASSERT_EQ(main->RecordCount(), 1);
    EXPECT_EQ(main->FieldByName("STOKADI").AsString(), QString::fromUtf8("Çay 500 gr"));
    EXPECT_EQ(main->FieldByName("TARTILI").AsString(), "E");
    EXPECT_EQ(main->FieldByName("BIRIM").AsString(), "ADET");
    EXPECT_EQ(main->FieldByName("BIRIM2").AsString(), "ADET");
    EXPECT_DOUBLE_EQ(main->FieldByName("BIRIMCARPAN2").AsFloat(), 12.5);
    EXPECT_EQ(main->FieldByName("PLUNO").AsInteger(), 42);
    // 19.75 is the card's own price, and the price-type row holds 21.5. The values differ so that
    // a list reading the wrong table would be caught.
    EXPECT_DOUBLE_EQ(main->FieldByName("FIYAT").AsFloat(), 19.75);
    EXPECT_TRUE(main->FieldByName("ISHALKUNYE").AsBoolean());
    EXPECT_FALSE(main->FieldByName("ISSERINOTAKIP").AsBoolean());
    EXPECT_EQ(main->FieldByName("BARKOD").AsString(), "2700001"); // the first barcode
    EXPECT_TRUE(main->FieldByName("BIRIM3").AsString().isEmpty());

    auto browse = Open("SP_STOK_MAIN_BROWSE;1", {{"@ID", id}});
    ASSERT_EQ(browse->RecordCount(), 2); // one row per barcode
    EXPECT_EQ(browse->FieldByName("STOKADI").AsString(), QString::fromUtf8("Çay 500 gr"));

    auto fiyat = Open("SP_STOK_FIYAT_LIST;1", {{"@STOKID", id}});
    ASSERT_EQ(fiyat->RecordCount(), 1);
    EXPECT_EQ(fiyat->FieldByName("ACIKLAMA").AsString(), "PERAKENDE");
    EXPECT_DOUBLE_EQ(fiyat->FieldByName("FIYAT").AsFloat(), 21.5);
    EXPECT_EQ(fiyat->FieldByName("CREATEUSERCODE").AsString(), "KASIYER");

    auto ozel = Open("SP_STOK_OZEL_KOD_LIST;1", {{"@STOKID", id}});
    ASSERT_EQ(ozel->RecordCount(), 1);
    EXPECT_EQ(ozel->FieldByName("OZELKODID1").AsLargeInt(), kod1);
    EXPECT_EQ(ozel->FieldByName("OZELKODID10").AsLargeInt(), kod10);
    EXPECT_TRUE(ozel->FieldByName("OZELKODID5").IsNull());

    auto sube = Open("SP_SUBE_STOK_LIST;1", {{"@STOKID", id}});
    ASSERT_EQ(sube->RecordCount(), 1);
    EXPECT_EQ(sube->FieldByName("SUBEID").AsLargeInt(), subeId);
    EXPECT_FALSE(sube->FieldByName("AKTIF").AsBoolean());
    EXPECT_TRUE(sube->FieldByName("SIPARISAKTIF").AsBoolean());
    EXPECT_DOUBLE_EQ(sube->FieldByName("AZAMILIMIT").AsFloat(), 10.0);
    // The branch row was saved with the stock's id only, so the code ST001 has to be looked up
    // from the stock by the list procedure.
    EXPECT_EQ(sube->FieldByName("STOKKODU").AsString(), "ST001");
}

TEST_P(StokMainDatabase, AnUpdateEmptiesWhatTheCardNoLongerSends) {
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KG"}});
    const qint64 id = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                               {{"@STOKKODU", "K1"},
                                {"@STOKADI", "Un"},
                                {"@BIRIMID2", birim},
                                {"@BIRIMCARPAN2", 5.0},
                                {"@PLUNO", 7}});
    // Only the id, code and name are sent. The second unit and the PLU number stored by the insert
    // must therefore become null instead of surviving the update.
    CallProc(*conn, "SP_STOK_MAIN_UPDATE;1",
             {{"@ID", id}, {"@STOKKODU", "K1"}, {"@STOKADI", "Un"}});
    auto main = Open("SP_STOK_MAIN_LIST;1", {{"@ID", id}});
    EXPECT_TRUE(main->FieldByName("BIRIMID2").IsNull());
    EXPECT_TRUE(main->FieldByName("PLUNO").IsNull());

    // A and C both belong to slot 1, so the update below can replace one with the other, while B
    // fills slot 2 and is the one dropped.
    const qint64 kodA = OzelKod(1, "A"), kodB = OzelKod(2, "B"), kodC = OzelKod(1, "C");
    // The returned id is that of the special-code row, not of the stock. The update needs both:
    // this one as @ID and the stock's as @STOKID.
    const qint64 row = CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1",
                                {{"@STOKID", id}, {"@OZELKODID1", kodA}, {"@OZELKODID2", kodB}});
    // The second code was emptied on the card: it is not sent and goes.
    CallProc(*conn, "SP_STOK_OZEL_KOD_UPDATE;1",
             {{"@ID", row}, {"@STOKID", id}, {"@OZELKODID1", kodC}});
    auto ozel = Open("SP_STOK_OZEL_KOD_LIST;1", {{"@STOKID", id}});
    EXPECT_EQ(ozel->FieldByName("OZELKODID1").AsLargeInt(), kodC);
    EXPECT_TRUE(ozel->FieldByName("OZELKODID2").IsNull());
}

// A parameter left unset is written as its column's declared default, on an
// update too; the columns no save sends are no parameters and keep their values.
TEST_P(StokMainDatabase, WhatASaveLeavesUnsetTakesTheDeclaredDefault) {
    // Each optional value differs from what the update should leave behind: E becomes H, D becomes
    // T, true becomes false, 1 becomes 0, 3.5 becomes 0 and 7 becomes null. A value that was
    // merely kept would show up.
    const qint64 id = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                               {{"@STOKKODU", "V1"},
                                {"@STOKADI", "Varsayılan"},
                                {"@TARTILI", "E"},
                                {"@CALISMASEKLI", "D"},
                                {"@ISHALKUNYE", true},
                                {"@GRAMAJTIPI", 1},
                                {"@FIYAT", 3.5},
                                {"@VADE", 7}});
    const qint64 doviz = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "USD"}});
    // SKT and DOVIZID are written with plain SQL because the save is not meant to carry them. They
    // must still hold these values after the update, unlike the columns that are parameters.
    conn->Exec("UPDATE TBL_STOK_MAIN SET SKT = ?, DOVIZID = ? WHERE ID = ?",
               {QString::fromUtf8("2 gün"), doviz, id})
        .finish();
    CallProc(*conn, "SP_STOK_MAIN_UPDATE;1",
             {{"@ID", id}, {"@STOKKODU", "V1"}, {"@STOKADI", "Varsayılan"}});
    auto main = Open("SP_STOK_MAIN_LIST;1", {{"@ID", id}});
    EXPECT_EQ(main->FieldByName("TARTILI").AsString(), "H");
    EXPECT_EQ(main->FieldByName("CALISMASEKLI").AsString(), "T");
    // Together with the null check on the next line this proves that a false was stored and the
    // column was not just emptied. The price is checked in the same two steps.
    EXPECT_FALSE(main->FieldByName("ISHALKUNYE").AsBoolean());
    EXPECT_FALSE(main->FieldByName("ISHALKUNYE").IsNull());
    EXPECT_EQ(main->FieldByName("GRAMAJTIPI").AsInteger(), 0);
    EXPECT_FALSE(main->FieldByName("FIYAT").IsNull());
    EXPECT_DOUBLE_EQ(main->FieldByName("FIYAT").AsFloat(), 0);
    // No default value is expected for this column, so leaving it unset gives null and not 0.
    EXPECT_TRUE(main->FieldByName("VADE").IsNull());
    EXPECT_EQ(main->FieldByName("SKT").AsString(), QString::fromUtf8("2 gün"));
    EXPECT_EQ(main->FieldByName("DOVIZID").AsLargeInt(), doviz);
    // Sending a column that is no parameter must raise an error instead of being ignored. The
    // count after it shows that V2 was not inserted.
    EXPECT_THROW(CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                          {{"@STOKKODU", "V2"}, {"@STOKADI", "x"}, {"@SKT", "1 gün"}}),
                 EDatabaseError);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN"), 1);
}

// What no stock may be without is refused whoever writes it: by the insert,
// the update and the check the cards make first; nothing is written.
TEST_P(StokMainDatabase, AStockWithoutCodeOrNameIsRefusedToEveryWriter) {
    // The only stock in this test. The count must stay at 1 after every refused insert, and the
    // last block checks that the refused updates left this row as it was.
    const qint64 id = NewStok("R1");
    struct TCase {
        const char *Procedure;
        const char *Kod;
        const char *Adi;
        const char *Message; // "" for none
    };
    // Text made only of white space counts as missing. The tab case shows that this covers more
    // than the space character.
    const TCase cases[] = {
        {"SP_STOK_MAIN_INSERT;1", " ", "Ad", "Stok Kodu Boş Geçilemez.!"},
        {"SP_STOK_MAIN_INSERT;1", "", "", "Stok Kodu Boş Geçilemez.!"},
        {"SP_STOK_MAIN_INSERT;1", "R2", "  ", "Stok Adı Boş Geçilemez.!"},
        {"SP_STOK_MAIN_UPDATE;1", "R1", "", "Stok Adı Boş Geçilemez.!"},
        {"SP_STOK_MAIN_UPDATE;1", "\t", "Ad", "Stok Kodu Boş Geçilemez.!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Procedure) + " '" + c.Kod + "' '" + c.Adi + "'");
        // The call is put together by hand because the loop runs procedures with different
        // parameters and needs the text of the error, not just the fact that one was thrown.
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QLatin1String(c.Procedure));
        // The parameter list has to be loaded before the lookups below can find anything in it.
        sp.Parameters.Refresh();
        // The id is set only where the procedure has an @ID parameter, which lets the same loop
        // body serve both the insert and the update.
        if (TParameter *p = sp.Parameters.FindParam("@ID"))
            p->SetValue(id);
        sp.ParamByName("@STOKKODU") = QString::fromUtf8(c.Kod);
        sp.ParamByName("@STOKADI") = QString::fromUtf8(c.Adi);
        // Stays empty when ExecProc succeeds, so a save that is wrongly accepted fails the
        // comparison with the expected message.
        QString refusal;
        try {
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            refusal = e.Message;
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.Message));
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN"), 1);
    }
    // The check the cards ask first answers with the same texts, as a row.
    const std::pair<const char *, const char *> checks[] = {{" ", "Stok Kodu Boş Geçilemez.!"},
                                                            {"R3", "Stok Adı Boş Geçilemez.!"}};
    // Here a refusal is a normal result row with its text in UYARI, not an exception. The name is
    // missing in both cases, so the blank code in the first shows that the code is reported before
    // the name.
    for (const auto &[kod, message] : checks) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_MAIN_KONTROL;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@STOKKODU") = QString::fromUtf8(kod);
        sp.ParamByName("@STOKADI") = QString();
        sp.Open();
        EXPECT_EQ(sp.FieldByName("UYARI").AsString(), QString::fromUtf8(message)) << kod;
    }
    {
        // With both values present the check gives no warning. R3 is only asked about and never
        // saved.
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_MAIN_KONTROL;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@STOKKODU") = "R3";
        sp.ParamByName("@STOKADI") = "Ad";
        sp.Open();
        EXPECT_EQ(sp.FieldByName("UYARI").AsString(), QString());
        // Code, name and a ROWVERSION still at 0 show that none of the refused updates touched the
        // row.
        auto main = Open("SP_STOK_MAIN_LIST;1", {{"@ID", id}});
        EXPECT_EQ(main->FieldByName("STOKKODU").AsString(), "R1");
        EXPECT_EQ(main->FieldByName("STOKADI").AsString(), "Ad R1");
        EXPECT_EQ(main->FieldByName("ROWVERSION").AsInteger(), 0);
    }
}

// The card's save: the record and its special codes in one transaction; a
// failure after the record was written leaves nothing behind.
TEST_P(StokMainDatabase, AFailingSaveLeavesNothingBehind) {
    // Created before any transaction begins, as are the two codes, so the rollbacks below do not
    // remove them. This is the one stock that the count of 1 stands for.
    NewStok("DUP");
    const qint64 kod1 = OzelKod(1, "A"), kod2 = OzelKod(1, "B");
    struct TCase {
        const char *Name;
        const char *Code;      // a duplicate code fails the record itself
        bool SecondSpecialRow; // a second special-code row for the stock fails after it
    };
    // In the first case the stock insert itself throws and no special code is tried. In the
    // second, stock NEW and its first special-code row are already written when the second row is
    // refused, so only the rollback can bring the counts back to 1 and 0.
    for (const TCase &c :
         {TCase{"duplicate code", "DUP", false}, TCase{"special codes fail", "NEW", true}}) {
        SCOPED_TRACE(c.Name);
        conn->BeginTrans();
        try {
            const qint64 id = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                       {{"@STOKKODU", c.Code}, {"@STOKADI", "x"}});
            CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1", {{"@STOKID", id}, {"@OZELKODID1", kod1}});
            if (c.SecondSpecialRow)
                CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1",
                         {{"@STOKID", id}, {"@OZELKODID1", kod2}});
            conn->CommitTrans();
            // Reached only if no call threw. Without it, a save that succeeded would be noticed
            // only through the counts.
            ADD_FAILURE() << "the save went through";
        } catch (const EDatabaseError &) {
            conn->RollbackTrans();
        }
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN"), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_OZEL_KOD"), 0);
    }
}

TEST_P(StokMainDatabase, DeletingAStockTakesItsPagesButNotAStockWithMovements) {
    const qint64 id = NewStok("D1");
    const qint64 other = NewStok("D2");
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", id}, {"@BARKOD", "111"}});
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", other}, {"@BARKOD", "222"}});
    CallProc(*conn, "SP_STOK_OZELLIK_INSERT;1", {{"@STOKID", id}, {"@ACIKLAMA", "Renkli"}});
    // The relation belongs to D2 and names D1 as the related stock. Deleting D1 must therefore
    // also remove rows that point at it from another stock's card.
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", other}, {"@ILISKILISTOKID", id}, {"@MIKTAR", 1.0}, {"@FIYAT", 1.0}});
    CallProc(*conn, "SP_STOK_MAIN_DELETE;1", {{"@ID", id}});
    // Two stocks and two barcodes were inserted, so D2 and its barcode 222 must remain, while the
    // single feature and the single relation go.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_MAIN"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_BARKOD"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_OZELLIK"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_ILISKI"), 0);

    TStokHareketRow move;
    move.StokID = other;
    move.HareketTipID = 2;
    move.Tarih = QDateTime::currentDateTime();
    move.CikanMiktar = 1;
    // The posted movement is what makes D2 undeletable; nothing else about the stock changes
    // before the attempt.
    PostStokHareket(*conn, {move});
    EXPECT_THROW(CallProc(*conn, "SP_STOK_MAIN_DELETE;1", {{"@ID", other}}), EDatabaseError);
    // The barcode is still there after the refusal, so a failed delete must not take some of the
    // pages with it.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_BARKOD"), 1);
}

TEST_P(StokMainDatabase, FeaturesAreCopiedOntoAnotherStockButNotOntoThemselves) {
    const qint64 a = NewStok("F1");
    const qint64 b = NewStok("F2");
    CallProc(*conn, "SP_STOK_OZELLIK_INSERT;1",
             {{"@STOKID", a}, {"@ACIKLAMA", "Cam"}, {"@FIYAT", 2.5}});
    CallProc(*conn, "SP_STOK_OZELLIK_INSERT;1", {{"@STOKID", a}, {"@ACIKLAMA", "Kapak"}});
    // Copying onto the same stock must neither fail nor double the rows: the count stays at 2
    // instead of becoming 4.
    CallProc(*conn, "SP_STOK_OZELLIK_KOPYALA;1", {{"@STOKID", a}, {"@HEDEFSTOKID", a}});
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_OZELLIK"), 2);
    CallProc(*conn, "SP_STOK_OZELLIK_KOPYALA;1", {{"@STOKID", a}, {"@HEDEFSTOKID", b}});
    auto list = Open("SP_STOK_OZELLIK_LIST;1", {{"@STOKID", b}});
    ASSERT_EQ(list->RecordCount(), 2);
    // The first row of the target's list is Cam with its price of 2.5, so the copy carries the
    // price along with the text.
    EXPECT_EQ(list->FieldByName("ACIKLAMA").AsString(), "Cam");
    EXPECT_DOUBLE_EQ(list->FieldByName("FIYAT").AsFloat(), 2.5);
    EXPECT_EQ(list->FieldByName("CREATEUSERID").AsInteger(), 1);
}

TEST_P(StokMainDatabase, TheRelationCheckFindsBothSidesOfARelation) {
    const qint64 main = NewStok("M");
    const qint64 part = NewStok("P");
    const qint64 alone = NewStok("Y");
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", main},
              {"@ILISKILISTOKID", part},
              {"@MIKTAR", 2.0},
              {"@FIYAT", 3.0},
              {"@ANAMALFIYATI", 10.0}});
    // The single relation must be found from either end, by M's id as well as by P's, while the
    // unrelated stock finds none. The ids travel as text, and entries that are not numbers must
    // match nothing: if "x,1=1" were taken as a condition, it would bring back the row.
    for (const auto &[ids, rows] : std::vector<std::pair<QString, int>>{{QString::number(main), 1},
                                                                        {QString::number(part), 1},
                                                                        {QString::number(alone), 0},
                                                                        {"", 0},
                                                                        {"x,1=1", 0}}) {
        SCOPED_TRACE(ids.toStdString());
        EXPECT_EQ(Open("SP_STOK_ILISKI_KONTROL;1", {{"@STOKIDS", ids}})->RecordCount(), rows);
    }
    auto list = Open("SP_STOK_ILISKI_LIST;1", {{"@STOKID", main}});
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName("ILISKILISTOKKODU").AsString(), "P");
}
TEST_P(StokMainDatabase, TheRelationListShowsBothStocksWithThePartsBalance) {
    const qint64 main = NewStok("M", 10.0);
    // The part's own price is 4 but the relation below sets 3. The list must show 3 as the related
    // stock's price, and 10 for the main stock.
    const qint64 part = NewStok("P", 4.0);
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1",
             {{"@STOKID", main}, {"@ILISKILISTOKID", part}, {"@MIKTAR", 2.0}, {"@FIYAT", 3.0}});
    TStokHareketRow in;
    in.StokID = part;
    in.HareketTipID = 1;
    in.Tarih = QDateTime::currentDateTime();
    // Six pieces come in and none go out, so the balance is 6. The relation's quantity of 2 plays
    // no part in it.
    in.GirenMiktar = 6;
    PostStokHareket(*conn, {in});
    auto sp = Open("SP_STOK_MAIN_ILISKI_BROWSE;1", {});
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->FieldByName("STOKKODU").AsString(), "M");
    EXPECT_DOUBLE_EQ(sp->FieldByName("STOKFIYATI").AsFloat(), 10.0);
    EXPECT_EQ(sp->FieldByName("ILISKILISTOKKODU").AsString(), "P");
    EXPECT_DOUBLE_EQ(sp->FieldByName("ILISKILISTOKFIYATI").AsFloat(), 3.0);
    EXPECT_DOUBLE_EQ(sp->FieldByName("ILISKILISTOKBAKIYE").AsFloat(), 6.0);
}

// The product service's names and rates are matched with this database's own
// rows; what has no match stays empty and nothing is created.
TEST_P(StokMainDatabase, ProductServiceValuesAreMatchedWithTheCodeTables) {
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    const qint64 kdv8 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 8.0}});
    const qint64 kdv18 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 18.0}});
    // Department 3 is tied to the 8 percent rate only. DEPTNO is thus expected to follow from the
    // retail rate in the request, not from the wholesale rate of 18.
    CallProc(*conn, "SP_KDV_DEPARTMAN_INSERT;1", {{"@DEPTNO", 3}, {"@KDVID", kdv8}});
    // Taken before the first lookup, so that the comparison at the end would reveal a unit added
    // by either call.
    const int units = Count("SELECT COUNT(*) AS N FROM TBL_BIRIM");
    // The values arrive as the service writes them: "adet" must match the unit ADET despite the
    // case, and "18,00" with a decimal comma must match the rate 18.0. No group was created here,
    // so group 999 has no match and GRUPID stays null.
    auto sp = Open("SP_STOK_WEB_INFO;1", {{"@STOKADI", "Süt 1 L"},
                                          {"@BIRIMADI", "adet"},
                                          {"@TOPTANKDV", "18,00"},
                                          {"@PERAKENDEKDV", "8"},
                                          {"@GRUPNO", "999"},
                                          {"@GRUPADI", "SÜT"}});
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->FieldByName("STOKADI").AsString(), QString::fromUtf8("Süt 1 L"));
    EXPECT_EQ(sp->FieldByName("BIRIMID").AsLargeInt(), birim);
    EXPECT_EQ(sp->FieldByName("TOPTANKDVID").AsLargeInt(), kdv18);
    EXPECT_EQ(sp->FieldByName("PERAKENDEKDVID").AsLargeInt(), kdv8);
    EXPECT_EQ(sp->FieldByName("DEPTNO").AsInteger(), 3);
    EXPECT_TRUE(sp->FieldByName("GRUPID").IsNull());
    // A unit that does not exist and a rate that is not a number must both come back as null,
    // without raising an error.
    auto unknown = Open("SP_STOK_WEB_INFO;1", {{"@BIRIMADI", "KOLİ"}, {"@PERAKENDEKDV", "x"}});
    EXPECT_TRUE(unknown->FieldByName("BIRIMID").IsNull());
    EXPECT_TRUE(unknown->FieldByName("PERAKENDEKDVID").IsNull());
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_BIRIM"), units);
}
} // namespace

// Tests written with TEST_P run only once their suite is instantiated with parameters, so the
// suite has to be named here.
STOK_KART_BACKENDS(StokMainDatabase);
