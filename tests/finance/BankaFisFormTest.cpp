// The bank voucher form over lines other writers made: a line's commission
// stays when the form saves the voucher again, and a voucher another
// workstation saved after it was loaded is refused.
#include "tests/finance/FisFormFixture.h"

namespace {
class BankaFisForm : public FisFormDb {};

TEST_P(BankaFisForm, ALinesCommissionFromAnotherWriterStaysAfterTheFormSavesIt) {
    TTransactionScope tr(*conn);
    const qint64 id = FisDb::Header(kBankaFis, 14, QStringLiteral("POS-1"));
    const qint64 line = Line(kBankaFis, id, cari1, "200",
                             {{QStringLiteral("@KOMISYONTUTARI"), QVariant::fromValue(D("4"))},
                              {QStringLiteral("@KOMISYONORANI"), QVariant::fromValue(D("2"))},
                              {QStringLiteral("@TAKSITSAYISI"), 3}});
    // The other writer's header and line are committed before the form opens, so the form loads a
    // finished voucher.
    tr.Commit();
    F &form = Open(14);
    form.edtID->setText(QString::number(id));
    ASSERT_EQ(form.grdMain->Cells(F::colCariKodu, 1), "C1");
    ASSERT_TRUE(Type(form, F::colTutar, 1, QStringLiteral("300")));
    EnterLine(form, 2, QStringLiteral("C2"), QStringLiteral("50"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    // Ordered by ID, the other writer's line comes first and the line the form added second.
    const TDataSet rows = QueryToDataSet(
        *conn,
        QStringLiteral("SELECT ID, TUTAR, KOMISYONTUTARI, KOMISYONORANI, TAKSITSAYISI, "
                       "KOMISYONHAREKETID FROM TBL_BANKA_FIS_DETAY ORDER BY ID"),
        {});
    ASSERT_EQ(rows.RecordCount(), 2);
    // The same ID shows that the save updated the line in place; a delete and a new insert would
    // have given it another one.
    EXPECT_EQ(rows.Value(0, QStringLiteral("ID")).AsLargeInt(), line);
    EXPECT_EQ(rows.Value(0, QStringLiteral("TUTAR")).AsDecimal(), D("300"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("KOMISYONTUTARI")).AsDecimal(), D("4"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("KOMISYONORANI")).AsDecimal(), D("2"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("TAKSITSAYISI")).AsInteger(), 3);
    EXPECT_FALSE(rows.Value(0, QStringLiteral("KOMISYONHAREKETID")).IsNull());
    // The form's own new line has none.
    EXPECT_EQ(rows.Value(1, QStringLiteral("KOMISYONTUTARI")).AsDecimal(), D("0"));
    EXPECT_TRUE(rows.Value(1, QStringLiteral("KOMISYONHAREKETID")).IsNull());
    // 300 and 50 come in and the commission of 4 goes out: 346.
    ExpectBalance(TParaHesap::Banka, banka1, "346");
    ExpectBalancesKept();
}

TEST_P(BankaFisForm, AVoucherSavedElsewhereAfterItWasLoadedIsRefused) {
    const qint64 id = Voucher(kBankaFis, 13, QStringLiteral("B-1"), {"60"});
    F &form = Open(13);
    form.edtID->setText(QString::number(id));
    ASSERT_EQ(form.grdMain->Cells(F::colCariKodu, 1), "C1");
    // Another workstation saves the voucher meanwhile.
    auto other = db->Connect();
    other->Session().UserID = 1;
    {
        TStoredProc sp(other.get());
        sp.SetProcedureName(QStringLiteral("SP_BANKA_FIS_MAIN_UPDATE;1"));
        sp.Parameters.Refresh();
        // This save writes header values alone: the bank becomes banka2 and the line of 60 stays
        // as it was.
        for (const auto &[name, value] :
             HeaderValues(kBankaFis, banka2, 13, QStringLiteral("B-1"), QDate(2026, 5, 5)))
            sp.ParamByName(name) = value;
        sp.ParamByName(QStringLiteral("@ID")) = id;
        sp.ExecProc();
    }
    ASSERT_TRUE(Type(form, F::colTutar, 1, QStringLiteral("75")));
    // Emptied here, so the message found below can come from the refused save alone.
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_FALSE(prompt.Scripted().LastMessage().isEmpty());
    EXPECT_EQ(StoredLines(kBankaFis, id), QStringList({"C1=60"}));
    EXPECT_EQ(Column(QStringLiteral("SELECT BANKAID FROM TBL_BANKA_FIS_MAIN WHERE ID = ?"), {id})
                  .value(0)
                  .toLongLong(),
              banka2);
    // The 60 goes out of banka2, the bank the other workstation chose; the 75 typed here reaches
    // no balance.
    ExpectBalance(TParaHesap::Banka, banka2, "-60");
    ExpectBalancesKept();
}

CARI_MAIN_BACKENDS(BankaFisForm);
} // namespace
