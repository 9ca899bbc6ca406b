// The invoice form itself: a new invoice, its columns, copy as new,
// printing, keys and closing.
#include "tests/documents/FaturaFormFixture.h"

namespace {
using F = TfrmFaturaKayit;

TEST_P(FaturaFormDb, ANewPurchaseInvoiceOpensWithTheHeadersOfItsColumns) {
    F &form = Open();
    ASSERT_EQ(form.grdMain->ColCount(), F::colCount);
    const std::vector<std::pair<int, const char *>> headers = {
        {F::colStokKodu, "Stok Kodu"}, {F::colMiktar, "Miktar"}, {F::colFiyat, "Fiyat"},
        {F::colIsk1, "İsk1"},          {F::colIsk6, "İsk6"},     {F::colIskTutar, "İskTutar"},
        {F::colAraToplam, "Tutar"},    {F::colBirimID, "BirimID"}, {F::colKesafetOrani, "Kesafet %"}};
    for (const auto &[col, header] : headers)
        EXPECT_EQ(form.grdMain->Cells(col, 0), QString::fromUtf8(header)) << col;
    EXPECT_EQ(form.edtID->text(), QString());
    EXPECT_EQ(form.TableName(), QStringLiteral("FATURA_MAIN"));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaFormDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
