// The model card's barcode, price and movement pages over its variants'
// stock cards, and the completion of a chosen start by "SP_GET_BARKOD;1".
#include "core/db/StoredProc.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/textile/TextileFixture.h"
#include "textile/ModelTanim.h"
#include "textile/ModelTanimPages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <latch>
#include <mutex>
#include <thread>

namespace {
// Checks digits and check digit only. Counted from the right, the weights go 1, 3, 1, 3, and the
// weighted sum must be a multiple of 10. For "12345670" that is 0 + 21 + 6 + 15 + 4 + 9 + 2 + 3 =
// 60. The length is not judged, and an empty text sums to 0 and is accepted, so the tests compare
// length, prefix or counter as well.
bool ValidEan(const QString &ACode) {
    int sum = 0;
    for (int i = 0; i < ACode.size(); ++i) {
        if (!ACode[i].isDigit())
            return false;
        sum += ACode[i].digitValue() * ((ACode.size() - 1 - i) % 2 == 1 ? 3 : 1);
    }
    return sum % 10 == 0;
}

// Sets up the colours KRM and MAV and the sizes 36 and 38, which the tests name by position in
// renk and bedenRows. The helpers read barcodes and prices straight from the tables, so a check on
// stored data does not depend on what a page shows.
class ModelStokPages : public TextileFixture {
protected:
    const char *FormName() const override { return "frmModelTanim"; }
    void SetUp() override {
        TextileFixture::SetUp();
        for (const char *kod : {"KRM", "MAV"})
            renk.push_back(CallProc(
                *conn, "SP_RENK_TIP_INSERT;1",
                {{"@KOD", kod}, {"@ACIKLAMA", QString(kod) + " RENK"}, {"@RENK", "clRed"}}));
        beden = AddScale("BEDEN", "STD");
        for (const char *n : {"36", "38"})
            bedenRows.push_back(AddScaleRow("BEDEN", beden, n));
    }
    void SetSetting(const char *AName, const QString &AValue) {
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }
    // A model of both colours on the size scale; ACells are (colour, size) pairs.
    qint64 AddModel(const char *AKod, int APricing,
                    std::initializer_list<std::pair<int, int>> ACells) {
        // The model is given both colours even if ACells uses one of them. APricing is the price
        // grouping; 2 means by colour.
        const qint64 model =
            CallProc(*conn, "SP_MODEL_MAIN_INSERT;1",
                     {{"@MODELKODU", AKod},
                      {"@MODELADI", QString(AKod) + " ADI"},
                      {"@RENKIDS", QString::number(renk[0]) + "," + QString::number(renk[1])},
                      {"@BEDENID", beden},
                      {"@FIYATLANDIRMANO", APricing}});
        for (auto [r, b] : ACells)
            CallProc(*conn, "SP_MODEL_DETAY_INSERT;1",
                     {{"@MODELID", model},
                      {"@RENKID", renk[size_t(r)]},
                      {"@BEDENDETAYID", bedenRows[size_t(b)]}});
        return model;
    }
    // The stock ids sorted by colour and then size, not in the order of ACells. The tests list
    // their pairs in that same order, so stocks[1] of {0,0}, {0,1}, {1,0} is KRM in size 38.
    std::vector<qint64> Stocks(qint64 AModel) {
        TQuery q(conn.get());
        q.SetSQL("SELECT STOKID FROM TBL_MODEL_DETAY WHERE MODELID = ? ORDER BY RENKID, "
                 "BEDENDETAYID");
        q.AddValue(AModel);
        q.Open();
        std::vector<qint64> ids;
        for (; !q.Eof(); q.Next())
            ids.push_back(q.FieldByName("STOKID").AsLargeInt());
        return ids;
    }
    // Joins a stock's barcodes with commas in the order they were added. Comparing the result with
    // one code therefore also proves that there is no second one.
    QString Barcodes(qint64 AStok) {
        TQuery q(conn.get());
        q.SetSQL("SELECT BARKOD FROM TBL_STOK_BARKOD WHERE STOKID = ? ORDER BY ID");
        q.AddValue(AStok);
        q.Open();
        QStringList codes;
        for (; !q.Eof(); q.Next())
            codes << q.FieldByName("BARKOD").AsString();
        return codes.join(',');
    }
    QString Price(qint64 AStok, qint64 AType) {
        TQuery q(conn.get());
        q.SetSQL("SELECT FIYAT FROM TBL_STOK_FIYAT WHERE STOKID = ? AND FIYATTIPID = ?");
        q.AddValue(AStok);
        q.AddValue(AType);
        q.Open();
        // "-" stands for no price row at all, which differs from a stored price of 0.
        return q.Eof() ? QStringLiteral("-") : FloatToStr(q.FieldByName("FIYAT").AsDecimal());
    }
    // Asks the procedure for a code of ALength digits beginning with AStart. Given a short prefix
    // it uses up a number of that prefix's counter, so a call made merely to look at the counter
    // moves it by one, and the tests count those calls in.
    QString NextCode(const QString &AStart, int ALength) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_GET_BARKOD;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@BARKOD") = AStart;
        sp.ParamByName("@UZUNLUK") = ALength;
        sp.Open();
        return sp.FieldByName("BARKOD").AsString();
    }
    // The card showing the model on the page.
    TfrmModelTanim *CardOn(qint64 AModel, int APage) {
        // The caller owns the card and puts it into a THolder. The model is found before the page
        // is chosen, because a page does not open without a shown model.
        auto *card = new TfrmModelTanim(nullptr, conn.get());
        card->FindID(QString::number(AModel));
        card->pgMain->setCurrentIndex(APage);
        return card;
    }

    std::vector<qint64> renk, bedenRows;
    qint64 beden = 0;
};

TEST_P(ModelStokPages, AStartWithoutItsCheckDigitIsCompletedAndTheCounterKeptAhead) {
    // The stock card counts under a shorter prefix; that counter is not moved.
    const qint64 shorter = NextCode("86", 13).mid(2, 10).toLongLong();
    const QString first = NextCode("869", 13);
    const qint64 n = first.mid(3, 9).toLongLong();
    // The page counts on by itself and has the code completed.
    const QString chosen = "869" + QString::number(n + 5).rightJustified(9, '0');
    const QString completed = NextCode(chosen, 13);
    EXPECT_EQ(completed.left(12), chosen);
    EXPECT_TRUE(ValidEan(completed)) << completed.toStdString();
    // Completing n + 5 pulled the counter up to that number, so the following one is n + 6.
    EXPECT_EQ(NextCode("869", 13).mid(3, 9).toLongLong(), n + 6)
        << "the next generation starts after the completed code";
    // A completed code far behind leaves the counter where it is.
    NextCode("869" + QString::number(n).rightJustified(9, '0'), 13);
    // The code completed just before carried n, which is behind n + 6. The counter did not go
    // back, and the next number is n + 7.
    EXPECT_EQ(NextCode("869", 13).mid(3, 9).toLongLong(), n + 7);
    // The calls with "869" in between left the counter of "86" alone, so it has moved by one, for
    // this call.
    EXPECT_EQ(NextCode("86", 13).mid(2, 10).toLongLong(), shorter + 1);
    // The seven digits weigh 3 + 2 + 9 + 4 + 15 + 6 + 21 = 60, already a multiple of 10, so the
    // check digit is 0.
    const QString ean8 = NextCode("1234567", 8);
    EXPECT_EQ(ean8, "12345670");
}

TEST_P(ModelStokPages, RowsWithoutCodesGetConsecutiveCountersAndTheSaveStoresThem) {
    SetSetting("MODELBARKODEAN13", "869");
    const qint64 model = AddModel("M1", 0, {{0, 0}, {0, 1}, {1, 0}});
    const std::vector<qint64> stocks = Stocks(model);
    // The second variant has a barcode; the first one only its stock code.
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
             {{"@STOKID", stocks[1]}, {"@BARKOD", "2000000000015"}});
    TQuery kod(conn.get());
    kod.SetSQL("SELECT STOKKODU FROM TBL_STOK_MAIN WHERE ID = ?");
    kod.AddValue(stocks[0]);
    kod.Open();
    const QString stokKodu = kod.FieldByName("STOKKODU").AsString();
    // A barcode row that merely repeats the stock code. Its id is kept to show that the page holds
    // on to the row although it shows the code as blank.
    const qint64 ownRow =
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", stocks[0]}, {"@BARKOD", stokKodu}});

    THolder<TfrmModelTanim> card(CardOn(model, TfrmModelTanim::pgBarkod));
    TDocumentGrid &grid = *card->tbsBarkod->grdBarkod;
    // The heading and three variants, in the order of stocks: KRM 36, KRM 38, MAV 36.
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccBarkod, 1), "") << "its stock code counts as none";
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccID, 1), QString::number(ownRow));
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccBarkod, 2), "2000000000015");
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccRenkTipi, 3), "MAV RENK");
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccBeden, 3), "36");
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccRenkText, 3), "clRed");

    // Reading the counter uses up a number itself, so the codes generated next start at before +
    // 1.
    const qint64 before = NextCode("869", 13).mid(3, 9).toLongLong();
    // The menu action asks for the code length. The answer has to be queued before the call.
    prompt.Scripted().AnswerInput(QStringLiteral("13"));
    card->tbsBarkod->mnuBarkoduOlmayanaUret();
    const QString row1 = grid.Cells(TModelBarkodPage::ccBarkod, 1);
    const QString row3 = grid.Cells(TModelBarkodPage::ccBarkod, 3);
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccBarkod, 2), "2000000000015");
    ASSERT_EQ(row1.size(), 13);
    EXPECT_TRUE(row1.startsWith("869") && ValidEan(row1)) << row1.toStdString();
    EXPECT_TRUE(ValidEan(row3)) << row3.toStdString();
    EXPECT_EQ(row1.mid(3, 9).toLongLong(), before + 1);
    // Row 2 already has a code and is passed over without using a number, so row 3 follows row 1
    // directly.
    EXPECT_EQ(row3.mid(3, 9).toLongLong(), before + 2);
    EXPECT_EQ(Barcodes(stocks[0]), stokKodu) << "nothing is stored before the save";

    // The save asks for confirmation first, so a Yes is queued.
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    // A single code comes back, so the row holding the stock code was updated and no second row
    // was added.
    EXPECT_EQ(Barcodes(stocks[0]), row1) << "the listed row took the code";
    EXPECT_EQ(Barcodes(stocks[1]), "2000000000015");
    EXPECT_EQ(Barcodes(stocks[2]), row3);
    // before + 1 and before + 2 were handed out to the two rows, so this call gets before + 3.
    EXPECT_EQ(NextCode("869", 13).mid(3, 9).toLongLong(), before + 3)
        << "the next generation does not offer the same codes again";
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());

    // Another model shown on this page: the page reads that model's variants.
    const qint64 second = AddModel("M1B", 0, {{1, 1}});
    // The card stays on the barcode page while the model changes. The grid must reload by itself,
    // from three variants to the single one of the second model.
    card->FindID(QString::number(second));
    EXPECT_EQ(card->pgMain->currentIndex(), TfrmModelTanim::pgBarkod);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccStokID, 1), QString::number(Stocks(second)[0]));
}

TEST_P(ModelStokPages, TheLengthAndThePrefixAreCheckedBeforeAnyCode) {
    SetSetting("MODELBARKODEAN13", "869");
    const qint64 model = AddModel("M2", 0, {{0, 0}, {1, 1}});
    THolder<TfrmModelTanim> card(CardOn(model, TfrmModelTanim::pgBarkod));
    // 10 is not an allowed length. 8 is allowed, but just the prefix for 13 digits has been set,
    // so this case gets past the first check and stops at the second.
    const struct {
        const char *Answer;
        const char *Message;
    } cases[] = {{"10", "8 Yada 13 Girilebilir.!"},
                 {"8", "Program Ayalarında Model Barkod Başlangıç Kod Tanımı Yapılmamış.!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Answer);
        prompt.Scripted().AnswerInput(QString::fromLatin1(c.Answer));
        // The action works on the active row, so one is chosen before each attempt.
        card->tbsBarkod->grdBarkod->SetRow(1);
        card->tbsBarkod->mnuAktifStogaUret();
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(card->tbsBarkod->grdBarkod->Cells(TModelBarkodPage::ccBarkod, r), "");
    }
    // No counter row exists, so both refusals came before a number was taken.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_BARKOD_SAYAC"), 0);
}

// Workstations generating their models' codes at the same moment and saving
// them as the page saves: every save succeeds and no code is given twice.
TEST_P(ModelStokPages, WorkstationsGeneratingModelCodesAtOnceAllSave) {
    constexpr int kStations = 8;
    std::vector<std::vector<qint64>> variants;
    // The models are added one after another on the fixture's connection before a thread starts.
    // The threads then compete for codes and saves alone.
    for (int n = 0; n < kStations; ++n)
        variants.push_back(Stocks(AddModel(qPrintable(QStringLiteral("MP%1").arg(n)), 0,
                                           {{0, 0}, {0, 1}, {1, 0}, {1, 1}})));
    // Holds the threads until all eight have connected, so that their requests for codes overlap.
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    auto station = [&](int AStation) {
        // Each thread works on a connection of its own and sets the user on that session.
        auto c = db->Connect();
        c->Session().UserID = kUser;
        start.arrive_and_wait();
        try {
            QStringList codes;
            // The four codes are fetched before BeginTrans, so taking numbers lies outside the
            // transaction that stores them.
            for (size_t i = 0; i < variants[size_t(AStation)].size(); ++i)
                codes << TakeModelBarkod(*c, "869", 13);
            c->BeginTrans();
            for (size_t i = 0; i < variants[size_t(AStation)].size(); ++i)
                CallProc(
                    *c, "SP_STOK_BARKOD_INSERT_UPDATE;1",
                    {{"@STOKID", variants[size_t(AStation)][i]}, {"@BARKOD", codes[qsizetype(i)]}});
            c->CommitTrans();
        } catch (const EDatabaseError &e) {
            // The error may come from taking a code, before a transaction was begun, so there is
            // not always one to roll back.
            if (c->InTransaction())
                c->RollbackTrans();
            // errors is shared by the threads. The other shared data, variants, is only read.
            const std::lock_guard<std::mutex> lock(mutex);
            errors << e.Message;
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station, n);
    // The threads use this function's locals by reference, so they have to finish before errors is
    // read and before the test returns.
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    QSet<QString> codes;
    for (const std::vector<qint64> &model : variants)
        for (qint64 stok : model) {
            // Two codes on one stock would come back joined by a comma, which ValidEan rejects as
            // no digit. One code is thus proved for each stock.
            const QString code = Barcodes(stok);
            EXPECT_TRUE(code.startsWith("869") && ValidEan(code)) << code.toStdString();
            codes.insert(code);
        }
    // A code given out twice would fall together in the set and leave fewer than 8 * 4 = 32.
    EXPECT_EQ(codes.size(), kStations * 4);
}

TEST_P(ModelStokPages, AFailingBarcodeRowRollsBackEveryRowAndIsNamed) {
    const qint64 model = AddModel("M3", 0, {{0, 0}, {0, 1}, {1, 0}});
    const qint64 other =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "X"}, {"@STOKADI", "BAŞKA"}});
    // This code belongs to a stock outside the model, and row 3 will run into it.
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", other}, {"@BARKOD", "8690000000017"}});
    THolder<TfrmModelTanim> card(CardOn(model, TfrmModelTanim::pgBarkod));
    TDocumentGrid &grid = *card->tbsBarkod->grdBarkod;
    // Row 1 is acceptable and comes before the failing row, so it shows whether the save undoes
    // work already done.
    grid.SetCells(TModelBarkodPage::ccBarkod, 1, "8690000000024");
    grid.SetCells(TModelBarkodPage::ccBarkod, 3, "8690000000017");
    prompt.Scripted().AnswerQuestion(true);
    EXPECT_FALSE(card->btnSaveClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("3 Nolu Satır 8690000000017 Kodlu Barkodda Hata : Bu "
                                            "Barkod Başka Bir Kayıtta Kullanılıyor.!"));
    // The one row left is the other stock's own barcode.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_BARKOD"), 1) << "row 1 was rolled back too";
    EXPECT_EQ(grid.Cells(TModelBarkodPage::ccBarkod, 1), "8690000000024") << "the grid keeps it";

    // Answered No, nothing is sent.
    grid.SetCells(TModelBarkodPage::ccBarkod, 3, "");
    prompt.Scripted().AnswerQuestion(false);
    EXPECT_FALSE(card->btnSaveClick());
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_BARKOD"), 1);
}

TEST_P(ModelStokPages, AGroupsPriceGoesToItsVariantsThroughThePriceLog) {
    const qint64 perakende = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "PERAKENDE"}});
    const qint64 toptan = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "TOPTAN"}});
    // Priced by colour: KRM has two variants, MAV one.
    const qint64 model = AddModel("M4", 2, {{0, 0}, {0, 1}, {1, 0}});
    // stocks[0] and stocks[1] are the KRM variants, stocks[2] is the MAV one.
    const std::vector<qint64> stocks = Stocks(model);
    THolder<TfrmModelTanim> card(new TfrmModelTanim(nullptr, conn.get()));
    card->FindID(QString::number(model));
    EXPECT_EQ(card->cbxFiyatlandirma->currentIndex(), 2);
    card->pgMain->setCurrentIndex(TfrmModelTanim::pgFiyat);
    TDocumentGrid &grid = *card->tbsFiyat->grdFiyat;
    EXPECT_EQ(grid.Cells(TModelFiyatPage::ccGrup, 0), "Renk Adı");
    // Two colours times two price types, and the heading. The colour is written just on the first
    // row of its group.
    ASSERT_EQ(grid.RowCount(), 5);
    QStringList shown;
    for (int r = 1; r < grid.RowCount(); ++r)
        shown << grid.Cells(TModelFiyatPage::ccGrup, r) + "|" +
                     grid.Cells(TModelFiyatPage::ccFiyatTipi, r) + "|" +
                     grid.Cells(TModelFiyatPage::ccFiyat, r);
    EXPECT_EQ(shown, QStringList({"KRM RENK|PERAKENDE|0", "|TOPTAN|0", "MAV RENK|PERAKENDE|0",
                                  "|TOPTAN|0"}));
    // Row 1 is KRM retail, row 2 KRM wholesale, row 4 MAV wholesale. Row 3, MAV retail, is left at
    // the 0 it was loaded with.
    grid.SetCells(TModelFiyatPage::ccFiyat, 1, FloatToStr(12.5));
    grid.SetCells(TModelFiyatPage::ccFiyat, 2, "0");
    grid.SetCells(TModelFiyatPage::ccFiyat, 4, FloatToStr(7.0));
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Price(stocks[0], perakende), FloatToStr(12.5));
    EXPECT_EQ(Price(stocks[1], perakende), FloatToStr(12.5));
    EXPECT_EQ(Price(stocks[2], perakende), "-");
    EXPECT_EQ(Price(stocks[0], toptan), "-") << "a price of 0 is not sent";
    EXPECT_EQ(Price(stocks[2], toptan), "7");
    // The 12.5 reaches both KRM variants and the 7 reaches the one MAV variant: 2 + 1 = 3.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_FIYAT_LOG"), 3) << "one log row per variant changed";
    EXPECT_EQ(grid.Cells(TModelFiyatPage::ccFiyat, 1), FormatFloat("0,.####", 12.5))
        << "the page was read again";

    // A stored price with more decimals than the page shows keeps them when
    // the page is saved with its cell untouched; a changed cell sends what it
    // shows.
    auto exact = [this](qint64 AStok, qint64 AType) {
        TQuery q(conn.get());
        q.SetSQL("SELECT FIYAT FROM TBL_STOK_FIYAT WHERE STOKID = ? AND FIYATTIPID = ?");
        q.AddValue(AStok);
        q.AddValue(AType);
        q.Open();
        return q.FieldByName("FIYAT").AsDecimal().ToString();
    };
    // Written past the page with six decimals. The page shows four, so sending back the cell as
    // shown would store 1234567890.1235.
    CallProc(*conn, "SP_MODEL_STOK_FIYAT_INSERT_UPDATE;1",
             {{"@MODELID", model},
              {"@FIYATTIPID", perakende},
              {"@FIYATLANDIRMAID", renk[0]},
              {"@FIYAT", QVariant::fromValue(DecimalOf("1234567890.123456"))}});
    // The price was changed behind the page, so the grid is loaded again, with the same grouping
    // by colour.
    card->tbsFiyat->Load(QString::number(model), 2);
    EXPECT_EQ(grid.Cells(TModelFiyatPage::ccFiyat, 1), "1.234.567.890,1235");
    // Counted after the direct write above, so that whatever it logged is not taken for the page's
    // work.
    const int logs = CountRows(*conn, "TBL_STOK_FIYAT_LOG");
    grid.SetCells(TModelFiyatPage::ccFiyat, 3, "98.765.432.109,877");
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(exact(stocks[0], perakende), "1234567890.123456");
    EXPECT_EQ(exact(stocks[1], perakende), "1234567890.123456");
    EXPECT_EQ(exact(stocks[2], perakende), "98765432109.877");
    // MAV has one variant, so the typed price adds one log row. The untouched KRM price would have
    // added more if it had been sent.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_FIYAT_LOG"), logs + 1) << "only the typed price changed";
}

// Adds a branch with two warehouses to the model fixture, along with helpers for posting movements
// and reading the report's footer.
class ModelHareket : public ModelStokPages {
protected:
    void SetUp() override {
        ModelStokPages::SetUp();
        const qint64 sube = AddSube(*conn, "S1");
        depo1 = AddDepo(*conn, {QStringLiteral("D1"), sube});
        depo2 = AddDepo(*conn, {QStringLiteral("D2"), sube});
    }
    // Builds one movement, either in or out, so one of AIn and AOut is expected to be 0. The price
    // is fixed at 2: 10 in gives an amount of 20. The document code comes from ABelge, so 3
    // becomes "B3", by which the tests recognise the rows.
    TStokHareketRow Move(qint64 AStok, const QDate &ADay, double AIn, double AOut, qint64 ADepo,
                         qint64 ABelge) {
        TStokHareketRow r;
        r.StokID = AStok;
        r.DepoID = ADepo;
        // 1 for goods in and 2 for goods out. The report uses 0 for its opening row, so the type
        // tells that row from a real movement.
        r.HareketTipID = AIn != 0 ? 1 : 2;
        r.BelgeID = ABelge;
        r.BelgeKodu = QStringLiteral("B%1").arg(ABelge);
        r.Tarih = QDateTime(ADay, QTime(9, 0));
        r.GirenMiktar = DecimalOf(AIn);
        r.CikanMiktar = DecimalOf(AOut);
        r.Fiyat = DecimalOf(2);
        r.Tutar = DecimalOf(2 * (AIn + AOut));
        return r;
    }
    // Looks the column up by field name, so the tests do not depend on the order of columns.
    static QString Footer(const TReportGridModel &AModel, const char *AField) {
        return AModel.FooterText(AModel.ColumnOfField(QLatin1String(AField)));
    }
    qint64 depo1 = 0, depo2 = 0;
};

TEST_P(ModelHareket, TheOpeningRowCountsInTheFooterButNotInThePeriodTotals) {
    const qint64 model = AddModel("M5", 0, {{0, 0}, {1, 1}});
    const std::vector<qint64> stocks = Stocks(model);
    const qint64 other =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "X"}, {"@STOKADI", "BAŞKA"}});
    // Two movements fall before January and two within it. The fifth belongs to a stock outside
    // the model, and its 50 would stand out in any total that let it in.
    PostStokHareket(*conn, {Move(stocks[0], {2025, 12, 1}, 10, 0, depo1, 1),
                            Move(stocks[1], {2025, 12, 2}, 0, 3, depo2, 2),
                            Move(stocks[0], {2026, 1, 5}, 4, 0, depo1, 3),
                            Move(stocks[1], {2026, 1, 6}, 0, 2, depo2, 4),
                            Move(other, {2026, 1, 6}, 50, 0, depo1, 5)});

    THolder<TfrmModelTanim> card(CardOn(model, TfrmModelTanim::pgHareket));
    TModelHareketPage &page = *card->tbsHareket;
    // No report has been taken yet, so there is no row to open a document from, and the page
    // answers with a message.
    page.OpenCurrentDocument();
    EXPECT_EQ(LastMessage(), QStringLiteral("Lütfen Rapor Alınız.!"));
    page.edtIlkTarih->setText(MovementReport::DateText({2026, 1, 1}));
    page.edtSonTarih->setText(MovementReport::DateText({2026, 1, 31}));
    ASSERT_TRUE(page.btnHareketClick(QString::number(model), "M5 ADI"));
    const TReportGridModel &m = *page.grdHareket->Model();
    // The opening row and the two January movements. The opening row sums up December over both
    // variants: 10 in and 3 out.
    ASSERT_EQ(m.Data().RecordCount(), 3);
    EXPECT_EQ(m.Value(0, "HAREKETTIPID").toInt(), 0);
    EXPECT_EQ(TField(m.Value(0, "GIREN")).AsDecimal().ToDouble(), 10);
    EXPECT_EQ(TField(m.Value(0, "CIKAN")).AsDecimal().ToDouble(), 3);
    QStringList rows;
    for (int r = 1; r < 3; ++r)
        rows << m.Value(r, "BELGEKODU").toString() + "|" + m.Value(r, "RENK").toString() + "|" +
                    m.Value(r, "BEDEN").toString() + "|" +
                    FloatToStr(TField(m.Value(r, "BAKIYE")).AsDecimal());
    // The balance runs on from the opening 10 - 3 = 7: 7 + 4 = 11, then 11 - 2 = 9. It is one
    // balance for the model, not one per variant.
    EXPECT_EQ(rows, QStringList({"B3|KRM RENK|36|11", "B4|MAV RENK|38|9"}));
    // The footer includes the opening row: 10 + 4 = 14 in, 3 + 2 = 5 out, balance 9.
    EXPECT_EQ(Footer(m, "GIREN"), FormatFloat("0,.###", 14.0));
    EXPECT_EQ(Footer(m, "CIKAN"), FormatFloat("0,.###", 5.0));
    EXPECT_EQ(Footer(m, "BAKIYE"), FormatFloat("0,.###", 9.0));
    // The boxes leave the opening row out: 14 - 10 = 4 in, 5 - 3 = 2 out, and 9 - 7 = 2 for the
    // balance.
    EXPECT_EQ(page.edtGirenTop->text(), FormatFloat("0,.###", 4.0));
    EXPECT_EQ(page.edtCikanTop->text(), FormatFloat("0,.###", 2.0));
    EXPECT_EQ(page.edtBakiyeTop->text(), FormatFloat("0,.###", 2.0));
    // The amount: the footer's 14 + 8 + 4 less the opening row's 20 - 6.
    EXPECT_EQ(page.edtTutarTop->text(), FormatFloat("0,.#0", 12.0));

    // One warehouse: only its movements, its own opening row.
    page.edtDepoID->setText(QString::number(depo2));
    ASSERT_TRUE(page.btnHareketClick(QString::number(model), "M5 ADI"));
    // The second warehouse has just the MAV movements: the 3 out from December as its opening row,
    // and B4. The reference m taken after the first report shows the new data as well.
    ASSERT_EQ(m.Data().RecordCount(), 2);
    EXPECT_EQ(TField(m.Value(0, "CIKAN")).AsDecimal().ToDouble(), 3);
    EXPECT_EQ(m.Value(1, "BELGEKODU").toString(), "B4");
}

TEST_P(ModelHareket, WithoutARowBeforeTheRangeTheTotalsAreTheFooters) {
    const qint64 model = AddModel("M6", 0, {{0, 0}});
    // Both movements lie inside the range, so nothing precedes it that could form an opening row.
    PostStokHareket(*conn, {Move(Stocks(model)[0], {2026, 2, 1}, 6, 0, depo1, 1),
                            Move(Stocks(model)[0], {2026, 2, 2}, 0, 1, depo1, 2)});
    THolder<TfrmModelTanim> card(CardOn(model, TfrmModelTanim::pgHareket));
    TModelHareketPage &page = *card->tbsHareket;
    page.edtIlkTarih->setText(MovementReport::DateText({2026, 1, 1}));
    page.edtSonTarih->setText(MovementReport::DateText({2026, 12, 31}));
    ASSERT_TRUE(page.btnHareketClick(QString::number(model), "M6 ADI"));
    const TReportGridModel &m = *page.grdHareket->Model();
    ASSERT_EQ(m.Data().RecordCount(), 2);
    // The first row is a real movement and not an opening row. There is nothing to take off, so
    // the boxes must match the footers; treating this row as an opening would lose its 6 in.
    EXPECT_NE(m.Value(0, "HAREKETTIPID").toInt(), 0);
    EXPECT_EQ(page.edtGirenTop->text(), Footer(m, "GIREN"));
    EXPECT_EQ(page.edtCikanTop->text(), Footer(m, "CIKAN"));
    EXPECT_EQ(page.edtBakiyeTop->text(), Footer(m, "BAKIYE"));
}

TEST_P(ModelHareket, ThePagesNeedAShownModel) {
    THolder<TfrmModelTanim> card(new TfrmModelTanim(nullptr, conn.get()));
    // A new card has no stored model yet. Choosing the movement page is refused with a message,
    // and the card goes back to its model page.
    card->btnNew->click();
    card->pgMain->setCurrentIndex(TfrmModelTanim::pgHareket);
    EXPECT_EQ(card->pgMain->currentIndex(), TfrmModelTanim::pgModel);
    EXPECT_EQ(LastMessage(), QStringLiteral("Lütfen Stok Seçiniz.!"));
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ModelStokPages, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// The derived fixture is a suite of its own and needs its own instantiation. It runs the tests
// declared for ModelHareket and does not repeat those of its base.
INSTANTIATE_TEST_SUITE_P(Backends, ModelHareket, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
