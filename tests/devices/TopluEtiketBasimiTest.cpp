#include "devices/TopluEtiketBasimi.h"
#include "core/config/Settings.h"
#include "core/hooks/Hooks.h"
#include "core/session/Records.h"
#include "core/widgets/LookupEdit.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "tests/devices/DevicesFixture.h"
#include "tests/stock/ListChoose.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {
struct TLabelCall {
    QString Barkod;
    int Etiket;
    double Miktar, Fiyat;
};

class TopluEtiket : public DevicesFixture {
protected:
    void SetUp() override {
        DevicesFixture::SetUp();
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIS"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        raf = CallProc(*conn, "SP_STOK_BARKOD_ETIKET_INSERT;1", {{"@ETIKETADI", "RAF"}});
        WriteIni("DB", "BARKODPORT", home.FilePath("port.out"));
        GridValueList = std::make_unique<TGridValueList>();
        BulkLabelPrinter() = [this](const QString &ABarkod, int, int AEtiket, double AMiktar,
                                    double AFiyat, double, int, const QString &, QString &AError) {
            calls.push_back({ABarkod, AEtiket, AMiktar, AFiyat});
            if (ABarkod == refused)
                AError = ABarkod + " Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!";
        };
        BulkLabelPause() = [](int) {};
    }
    void TearDown() override {
        BulkLabelPrinter() = nullptr;
        GridValueList.reset();
        DevicesFixture::TearDown();
    }
    qint64 Stok(const QString &AKod, const QString &ABarkod, double AFiyat) {
        const qint64 id = NewStok(AKod, ABarkod);
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", id}, {"@FIYATTIPID", satis}, {"@FIYAT", AFiyat}});
        return id;
    }
    TfrmTopluEtiketBasimi *NewForm() { return new TfrmTopluEtiketBasimi(nullptr, conn.get()); }
    bool Print(TfrmTopluEtiketBasimi &AForm) {
        calls.clear();
        prompt.Scripted().AnswerQuestion(true);
        AForm.btnBarkodBasClick();
        return prompt.Scripted().UnusedAnswers() == 0;
    }
    qint64 satis = 0, raf = 0;
    std::vector<TLabelCall> calls;
    QString refused;
};

TEST_P(TopluEtiket, CreationPresetsThePriceTypeAndTheLabelTypes) {
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    EXPECT_EQ(form->edtFiyatTipID->text().toLongLong(), satis);
    EXPECT_EQ(form->edtFiyatTipi->text(), QStringLiteral("SATIS"));
    ASSERT_EQ(form->cbxEtiketTipi->count(), 1);
    EXPECT_EQ(form->cbxEtiketTipi->currentText(), QStringLiteral("RAF"));
    EXPECT_EQ(form->grdMain->columnCount(), 13);

    conn->Exec("DELETE FROM TBL_STOK_BARKOD_ETIKET").finish();
    THeld<TfrmTopluEtiketBasimi> bare(NewForm());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Barkod Etiket Tipleri Tanımlanmamış.!"));
    Stok("S1", "869001", 10);
    GridValueList->Clear();
    TGridValue::Create(*GridValueList, "1", "869001", QString(), 2, 10, 0);
    bare->ShowGridValues();
    prompt.Scripted().ClearCalls();
    bare->btnBarkodBasClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Barkod Etiket Tipleri Tanımlanmamış.!"));
    EXPECT_TRUE(calls.empty());
}

// A document's 20 lines fill rows 1 to 20 of 23; the next stock goes to row 21.
TEST_P(TopluEtiket, ShowGridValuesFillsTheRowsOfTheList) {
    Stok("S1", "869001", 10);
    GridValueList->Clear();
    for (int i = 0; i < 20; ++i)
        TGridValue::Create(*GridValueList, "1", "869001", QString(), i + 1, 12.5, 10);
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->ShowGridValues();
    EXPECT_EQ(form->RowCount(), 23);
    for (int r = 0; r < 20; ++r) {
        EXPECT_EQ(form->Cell(r, TfrmTopluEtiketBasimi::colStokAdi), QStringLiteral("Ad S1"));
        EXPECT_EQ(form->Cell(r, TfrmTopluEtiketBasimi::colAdet), QString::number(r + 1));
        EXPECT_TRUE(form->IsChecked(r));
    }
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colYeniFiyat), QStringLiteral("12,5000"));
    EXPECT_TRUE(form->Cell(20, TfrmTopluEtiketBasimi::colBarkod).isEmpty());
    EXPECT_EQ(form->CurrentRow(), 20) << "row 21 as the user counts";
}

// ARGOX prints a row in one call carrying the count, otherwise one call per
// label; a printed price-log row is marked and unchecked, a refused one is
// listed and stays checked and unmarked.
TEST_P(TopluEtiket, PrintingFollowsTheArgoxRuleAndMarksOnlyPrintedRows) {
    const qint64 a = Stok("S1", "869001", 10);
    const qint64 b = Stok("S2", "869002", 20);
    // A price change each, through the stock's own price routine.
    for (const auto &[stok, fiyat] : {std::pair{a, 8}, std::pair{b, 25}}) {
        TStokFiyatChange change;
        change.StokID = stok;
        change.FiyatTipID = satis;
        change.Fiyat = fiyat;
        SetStokFiyat(*conn, change);
    }
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->dtpIlkTarih->setDateTime(QDateTime::currentDateTime().addDays(-1));
    form->dtpSonTarih->setDateTime(QDateTime::currentDateTime().addDays(1));
    form->rgSecenekler->button(1)->setChecked(true);
    form->btnListeleClick();
    ASSERT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colBarkod), QStringLiteral("869002"));
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colEskiFiyat), QStringLiteral("10,0000"));
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colYeniFiyat), QStringLiteral("8,0000"));
    form->SetCell(0, TfrmTopluEtiketBasimi::colAdet, "3");
    form->SetCell(1, TfrmTopluEtiketBasimi::colAdet, "2");
    refused = "869002";

    for (const char *argox : {"0", "1"}) {
        SCOPED_TRACE(argox);
        WriteIni("DB", "ARGOX", argox);
        form->SetChecked(0, true);
        form->SetChecked(1, true);
        ASSERT_TRUE(Print(*form.get()));
        const bool one = QLatin1String(argox) == QLatin1String("1");
        ASSERT_EQ(calls.size(), one ? 2u : 5u);
        EXPECT_EQ(calls.front().Barkod, QStringLiteral("869001"));
        EXPECT_EQ(calls.front().Miktar, 3);
        EXPECT_EQ(calls.front().Fiyat, 8);
        EXPECT_EQ(calls.front().Etiket, raf);
        EXPECT_FALSE(form->IsChecked(0));
        EXPECT_TRUE(form->IsChecked(1)) << "a refused label leaves its row checked";
        EXPECT_EQ(form->memHatalar->toPlainText().count("869002 Kodlu Barkoda Ait"), one ? 1 : 2);
    }
    EXPECT_EQ(Rows("SELECT STOKID, CASE WHEN ISBARKOD = 1 THEN 'E' ELSE 'H' END AS B FROM "
                   "TBL_STOK_FIYAT_LOG WHERE ESKIFIYAT IS NOT NULL ORDER BY STOKID",
                   {"STOKID", "B"}),
              (QStringList{QString("%1|E").arg(a), QString("%1|H").arg(b)}));
    // The next list leaves the printed entry unchecked.
    form->btnListeleClick();
    EXPECT_FALSE(form->IsChecked(0));
    EXPECT_TRUE(form->IsChecked(1));

    WriteIni("DB", "BARKODPORT", "");
    calls.clear();
    form->btnBarkodBasClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Barkod Portu Ayarı Yapılmamış.!"));
    EXPECT_TRUE(calls.empty());
}

// "Bölüm Katsayısı" divides the counts as they stood before it first did;
// balances become whole counts, a part of a unit rounded up.
TEST_P(TopluEtiket, DividingAndBalancesGiveWholeCounts) {
    Stok("S1", "869001", 10);
    GridValueList->Clear();
    TGridValue::Create(*GridValueList, "1", "869001", QString(), 12, 10, 0);
    TGridValue::Create(*GridValueList, "1", "869001", QString(), 8, 10, 0);
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->ShowGridValues();
    form->edtBolumKatsayisi->setValue(5);
    form->edtBolumKatsayisiExit();
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("3"));
    form->edtBolumKatsayisi->setValue(2);
    form->edtBolumKatsayisiExit();
    form->edtBolumKatsayisiExit();
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("6"));
    EXPECT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("4"))
        << "8 by 2 twice is still 4";
    form->edtBolumKatsayisi->setValue(0);
    form->edtBolumKatsayisiExit();
    EXPECT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("4"));

    // No warehouse for the price type yet.
    form->mnuBakiyeHesaplaClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("İlgili Fiyat Tipi İle İlişkili Herhangi Bir Şube Tanımlanmamış.!"));
}

DEVICES_BACKENDS(TopluEtiket);
} // namespace
