// The invoice lines' serial numbers and the purchase invoice's expiry dates
// through the form offscreen, on both databases: the generation into rows
// partly typed by hand, the tracking refusals, the quantity following the
// count, the check of a sales invoice (in the panel and in the save's
// transaction, also after another workstation deleted the purchase line),
// the list of the numbers in the house, and the expiry-date panel.
#include "documents/invoices/FaturaSeriNo.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "documents/invoices/db/FaturaSeriNoDatabase.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/stock/ListChoose.h"

#include <QAction>
#include <QLabel>

namespace {
// Columns of the serial panel's grid as the tests address them. Column 0 carries the row's running
// number, and row 0 is the header, so typed numbers start at row 1.
constexpr int kSeri = 1;
constexpr int kNot = 2;

// The digits of the seed are gathered into one number and its other characters become the prefix:
// A1B2 gives AB and 12, so the next is AB13. The width is kept while the number fits (0098, 0099,
// 0100) and grows when it does not (99, 100). The long row of nines has more digits than a 64-bit
// integer holds. A count of 0, or a seed without digits, gives an empty list.
TEST(FaturaSeriNoUret, NumbersFollowThePrefixAndTheDigits) {
    struct TCase {
        const char *Seri;
        int Count;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"SN-0098", 3, {"SN-0099", "SN-0100", "SN-0101"}},
        {"A1B2", 2, {"AB13", "AB14"}},
        {"98", 3, {"99", "100", "101"}},
        {"X-999999999999999999999", 1, {"X-1000000000000000000000"}},
        {"007", 0, {}},
        {"ABC", 2, {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(NextSeriNos(QString::fromUtf8(c.Seri), c.Count), c.Expected) << c.Seri;
}

// Fixture for the panel tests: it marks one stock as tracked, then opens, fills and reads the
// panel through the form's own handlers. Column() reads what the panel shows, Seriler() what the
// invoice line keeps, and the two differ until btnSeriOkClick() copies the panel to the line.
class FaturaSeriNo : public FaturaSaveDb {
protected:
    // Gives an empty text when no question was asked, so a comparison with the expected wording
    // fails plainly instead of reading the last item of an empty list.
    QString LastQuestion() {
        const auto asked = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        return asked.empty() ? QString() : asked.back().text;
    }
    void SetUp() override {
        FaturaSaveDb::SetUp();
        // Tracking is switched on for parca alone. The stock tartili stays as the base fixture
        // made it, and the panel test relies on it being refused.
        conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET ISSERINOTAKIP = ? WHERE ID = ?"),
                    {1, parca});
    }
    // Reads from row 1 down and cuts only the empty cells at the end. A gap between two numbers
    // stays in the result, so A, empty, B, empty comes back as A, empty, B.
    static QStringList Column(TDocumentGrid &AGrid, int ACol) {
        QStringList cells;
        for (int r = 1; r < AGrid.RowCount(); ++r)
            cells << AGrid.Cells(ACol, r);
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        return cells;
    }
    // The serial panel of line ARow opened by the user, the numbers typed.
    static void Type(F &AForm, int ARow, const QStringList &ANumbers) {
        // The handler works on the line named by iActiveRow, so it has to be set before the click.
        AForm.iActiveRow = ARow;
        // With Tag 0 a refusal is told to the user; with 1 the handler refuses silently, as
        // ThePanelOpensForATrackedStockOnly shows.
        AForm.mnuUrunSeriNumaralari->setProperty("Tag", 0);
        AForm.mnuSeriNumalariClick();
        // The numbers overwrite the panel's rows from the first one down, and rows beyond them
        // keep what the panel loaded. An empty list therefore just opens the panel.
        for (int i = 0; i < ANumbers.size(); ++i) {
            // Row i + 1 exists once RowCount() is at least i + 2, because the header counts too. A
            // fresh panel has 11 rows, so the eleventh number (i = 10) is the first that needs a
            // row added.
            while (AForm.grdSeri->RowCount() <= i + 1)
                AForm.grdSeri->AddRow();
            AForm.grdSeri->SetCells(kSeri, i + 1, ANumbers[i]);
        }
    }
    // The line's numbers hang as an object on its colNo cell. A line without such a list gives an
    // empty result, the same as a list with no entries.
    static QStringList Seriler(F &AForm, int ARow) {
        QStringList numbers;
        if (const auto list = CellObject<TSeriList>(AForm.grdMain->Objects(F::colNo, ARow)))
            for (const auto &s : list->All())
                numbers << s->SeriNo;
        return numbers;
    }
    // A purchase invoice of the tracked stock with these numbers, saved.
    void Purchase(const QString &AKod, const QStringList &ANumbers) {
        F &form = OpenWatched();
        Fill(form, AKod, {{parca, "1", "5"}});
        Type(form, 1, ANumbers);
        form.btnSeriOkClick();
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        // The form is on the heap and handed out by reference. It goes as soon as the purchase is
        // stored, so the test that follows meets the numbers in the database and not in an open
        // form.
        delete &form;
    }
};

// One form serves all the cases. The panel is never confirmed here, so the line gets no list and
// each Type(form, 1, {}) opens the panel empty again, without the rows of the case before.
TEST_P(FaturaSeriNo, GenerationWritesBelowTheSelectedRowKeepingTypedNumbers) {
    struct TCase {
        const char *Name;
        QStringList Rows;
        int Selected;
        const char *Count;
        QStringList Expected;
    };
    // In the second case AB13 takes the empty row 2, and AB14 needs row 3, so EL-5 moves to row 4
    // and is not overwritten. In the third, 98 stands in row 3 and twelve numbers fill rows 4 to
    // 15, beyond the ten a fresh panel offers.
    const TCase cases[] = {
        {"empty rows", {"SN-0098"}, 1, "3", {"SN-0098", "SN-0099", "SN-0100", "SN-0101"}},
        {"a typed row moves down", {"A1B2", "", "EL-5"}, 1, "2", {"A1B2", "AB13", "AB14", "EL-5"}},
        {"a new digit and rows added at the end",
         {"X", "Y", "98"},
         3,
         "12",
         {"X", "Y", "98", "99", "100", "101", "102", "103", "104", "105", "106", "107", "108",
          "109", "110"}},
        {"from a middle row", {"K1", "K5", "K9"}, 1, "1", {"K1", "K2", "K5", "K9"}},
    };
    F &form = Open();
    Fill(form, QStringLiteral("S-1"), {{parca, "1", "5"}});
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Type(form, 1, {});
        for (int i = 0; i < c.Rows.size(); ++i) {
            form.grdSeri->SetCells(kSeri, i + 1, c.Rows[i]);
            // Each row gets a description of its own, so the origin of a copied one can be told.
            // In the second case row 2 starts with "not 2" and must end with "not 1", the text of
            // the selected row.
            form.grdSeri->SetCells(kNot, i + 1, QStringLiteral("not %1").arg(i + 1));
        }
        form.grdSeri->SelectCell(kSeri, c.Selected);
        // The answer is queued before the click, since the handler asks for the count while it
        // runs.
        prompt.Scripted().AnswerInput(QString::fromUtf8(c.Count));
        form.mnuSeriNumarasret1Click();
        EXPECT_EQ(Column(*form.grdSeri, kSeri), c.Expected);
        // The generated ones take the selected row's description.
        const QString note = QStringLiteral("not %1").arg(c.Selected);
        EXPECT_EQ(form.grdSeri->Cells(kNot, c.Selected + 1), note);
        // Column 0 must still count the rows in order after numbers were put in between and others
        // moved down.
        EXPECT_EQ(form.grdSeri->Cells(0, 2), QStringLiteral("2"));
    }

    // The refusals, and a cancelled count.
    Type(form, 1, {"ABC", "SN-1"});
    // ABC holds no digit, so NextSeriNos() returns nothing and the form reports that there is no
    // number to generate from.
    form.grdSeri->SelectCell(kSeri, 1);
    prompt.Scripted().AnswerInput(QStringLiteral("2"));
    form.mnuSeriNumarasret1Click();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Üretilecek Numara Girilmemiş"));
    // Row 5 is empty, which gets another message than a number without digits: the user is asked
    // to select a row that holds one.
    form.grdSeri->SelectCell(kSeri, 5);
    prompt.Scripted().AnswerInput(QStringLiteral("2"));
    form.mnuSeriNumarasret1Click();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Lütfen Üretilecek Seri Numarasının Bulunduğu Satırı Seçiniz"));
    form.grdSeri->SelectCell(kSeri, 2);
    // No value stands for a cancelled input box. The column check after it covers the two refusals
    // as well: none of the three attempts may have written a row.
    prompt.Scripted().AnswerInput(std::nullopt);
    form.mnuSeriNumarasret1Click();
    EXPECT_EQ(Column(*form.grdSeri, kSeri), (QStringList{"ABC", "SN-1"}));
}

TEST_P(FaturaSeriNo, ThePanelOpensForATrackedStockOnly) {
    F &form = Open();
    Fill(form, QStringLiteral("S-2"), {{parca, "1", "5"}, {tartili, "1", "5"}});
    struct TCase {
        int Row, Tag;
        const char *Message; // nullptr: none
        bool Shown;
    };
    // Row 1 is tracked, row 2 is not, and row 3 has no stock. The two cases that open the panel
    // stand last, because the checks after the loop read the panel they leave open.
    const TCase cases[] = {
        {3, 0, "Lütfen Bir Stok Seçiniz.!", false},
        {3, 1, nullptr, false},
        {2, 0, "Stok Kartında Seri No Takibi İşaretlenmemiş.!", false},
        {2, 1, nullptr, false},
        {1, 1, nullptr, true},
        {1, 0, nullptr, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Row << " " << c.Tag);
        // Hidden by hand before each case, so a panel left open by the previous one cannot pass
        // for one opened now.
        form.pnlSeri->hide();
        const qsizetype before = prompt.Scripted().Messages().size();
        form.iActiveRow = c.Row;
        form.mnuUrunSeriNumaralari->setProperty("Tag", c.Tag);
        form.mnuSeriNumalariClick();
        EXPECT_EQ(form.pnlSeri->isVisibleTo(&form), c.Shown);
        if (c.Message)
            EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
        else
            EXPECT_EQ(prompt.Scripted().Messages().size(), before);
    }
    EXPECT_EQ(form.lblSeriTop->text(), QStringLiteral("ÇAY 1 KG"));
    // A line without a list gets ten empty rows, and the header makes it eleven.
    EXPECT_EQ(form.grdSeri->RowCount(), 11);
}

TEST_P(FaturaSeriNo, TheQuantityFollowsTheCountAndTheListIsReplacedWhole) {
    F &form = Open();
    Fill(form, QStringLiteral("S-3"), {{parca, "2", "5"}});
    // Six rows are typed with a gap in the second. Five numbers count, so the line's quantity goes
    // from 2 to 5 and its subtotal to 5 x 5 = 25, and the stored list has no gap.
    Type(form, 1, {"A1", "", "A2", "A3", "A4", "A5"});
    form.btnSeriOkClick();
    EXPECT_FALSE(form.pnlSeri->isVisibleTo(&form));
    EXPECT_EQ(Seriler(form, 1), (QStringList{"A1", "A2", "A3", "A4", "A5"}));
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colMiktar, 1), TDecimal()), DecimalOf("5"));
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colAraToplam, 1), TDecimal()),
              DecimalOf("25"));
    // Opened again: the entries and five rows more (the header row counted).
    Type(form, 1, {});
    EXPECT_EQ(form.grdSeri->RowCount(), 10);
    EXPECT_EQ(Column(*form.grdSeri, kSeri), (QStringList{"A1", "A2", "A3", "A4", "A5"}));
    // "Temizle" empties the panel only; "İptal" keeps the line's list.
    prompt.Scripted().AnswerQuestion(true);
    form.btnSeriClearClick();
    EXPECT_EQ(LastQuestion(), QStringLiteral("Seri Numaralarını Temizlemek İstiyor musunuz?"));
    EXPECT_TRUE(Column(*form.grdSeri, kSeri).isEmpty());
    EXPECT_EQ(form.grdSeri->RowCount(), 10);
    form.btnSeriCancelClick();
    EXPECT_EQ(Seriler(form, 1).size(), 5);
    // "Tamam" with no number: no list, the quantity as it was.
    Type(form, 1, {});
    // Emptying the cells by hand leaves the rows in place, so "Tamam" meets a panel with rows but
    // no number. The line then loses its list, while its quantity stays at 5 and does not fall to
    // 0 or back to the typed 2.
    for (int r = 1; r < form.grdSeri->RowCount(); ++r)
        form.grdSeri->SetCells(kSeri, r, QString());
    form.btnSeriOkClick();
    EXPECT_TRUE(Seriler(form, 1).isEmpty());
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colMiktar, 1), TDecimal()), DecimalOf("5"));
    // "Satır Sil" in the panel.
    Type(form, 1, {"B1", "B2", "B3"});
    form.grdSeri->SelectCell(kSeri, 2);
    form.MenuItem1Click();
    EXPECT_EQ(Column(*form.grdSeri, kSeri), (QStringList{"B1", "B3"}));
    EXPECT_EQ(form.grdSeri->Cells(0, 2), QStringLiteral("2"));
}

TEST_P(FaturaSeriNo, ASalesInvoiceTakesOnlyNumbersThatCameInOnAnotherInvoice) {
    Purchase(QStringLiteral("A-1"), {"K-1", "K-2", "K-3"});
    // Nothing is saved inside the loop, so both kinds can use the code S-4, and K-1 and K-2 are
    // still free for the second round.
    for (const int tip : {HareketTip::SatisFaturasi, HareketTip::AlisIadeFaturasi}) {
        SCOPED_TRACE(tip);
        F &form = Open(tip);
        Fill(form, QStringLiteral("S-4"), {{parca, "1", "5"}});
        // Two of the four numbers never came in. The check names the first unknown one in row
        // order, so K-9 is reported and the last one only after K-9 has been emptied. A refusal
        // leaves the panel open and the line without a list.
        Type(form, 1, {"K-1", "K-9", "K-2", "Z'; --"});
        form.btnSeriOkClick();
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QStringLiteral("K-9 Nolu Seri Daha Önce Alış Faturası İle Kaydedilmemiş.!"));
        EXPECT_TRUE(form.pnlSeri->isVisibleTo(&form));
        EXPECT_TRUE(Seriler(form, 1).isEmpty());
        form.grdSeri->SetCells(kSeri, 2, QString());
        form.btnSeriOkClick();
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QStringLiteral("Z'; -- Nolu Seri Daha Önce Alış Faturası İle Kaydedilmemiş.!"));
        form.grdSeri->SetCells(kSeri, 4, QString());
        form.btnSeriOkClick();
        EXPECT_FALSE(form.pnlSeri->isVisibleTo(&form));
        EXPECT_EQ(Seriler(form, 1), (QStringList{"K-1", "K-2"}));
    }
    // The purchase invoice takes any number.
    F &alis = Open();
    Fill(alis, QStringLiteral("A-2"), {{parca, "1", "5"}});
    Type(alis, 1, {"YENİ-1"});
    alis.btnSeriOkClick();
    EXPECT_EQ(Seriler(alis, 1), (QStringList{"YENİ-1"}));
}

// The check finds a stored number whatever characters it holds (no list
// syntax of the database splits or changes one), asks once for a number
// given twice, and leaves the invoice's own lines out.
TEST_P(FaturaSeriNo, TheCheckFindsAStoredNumberWhateverItHolds) {
    const QStringList odd{QStringLiteral("Q\"1"), QStringLiteral("B\\2"), QStringLiteral("A,B"),
                          QStringLiteral("{C}"),  QStringLiteral("NULL"), QStringLiteral("S P"),
                          QStringLiteral("Ş-ğ"),  QStringLiteral("'; --")};
    Purchase(QStringLiteral("A-9"), odd);
    const qint64 alis = SavedID(QStringLiteral("A-9"));
    // Asked is the list handed to the check, Except the invoice whose lines do not count as a
    // source (0 for none), and Unknown the first asked number not found, empty when all are known.
    // With A, B and the stored "A,B", the answer is A although B is unknown too. With A-9 itself
    // left out, no source remains and the first number is reported.
    const struct {
        const char *Name;
        QStringList Asked;
        qint64 Except;
        QString Unknown;
    } cases[] = {
        {"every one stored", odd, 0, QString()},
        {"each asked twice", odd + odd, 0, QString()},
        {"the parts of a comma", {"A,B", "A", "B"}, 0, QStringLiteral("A")},
        {"a quote dropped", {"Q\"1", "Q1"}, 0, QStringLiteral("Q1")},
        {"a backslash dropped", {"B\\2", "B2"}, 0, QStringLiteral("B2")},
        {"the braces dropped", {"{C}", "C"}, 0, QStringLiteral("C")},
        {"no null", {"NULL", "null"}, 0, QStringLiteral("null")},
        {"the invoice's own lines", odd, alis, QStringLiteral("Q\"1")},
        {"nothing asked", {}, 0, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FirstUnknownSeriNo(*conn, c.Asked, c.Except), c.Unknown) << c.Name;
}

// The panel's check passes while the purchase line still exists. The line then goes through a
// second connection, so only the check repeated during the save can notice it.
TEST_P(FaturaSeriNo, ThePurchaseLineDeletedOnAnotherWorkstationStopsTheSale) {
    Purchase(QStringLiteral("A-3"), {"P-1", "P-2"});
    F &form = OpenWatched(HareketTip::SatisFaturasi, QStringLiteral("frmFaturaKayitSatis"));
    Fill(form, QStringLiteral("S-5"), {{parca, "2", "5"}});
    Type(form, 1, {"P-1", "P-2"});
    form.btnSeriOkClick();
    ASSERT_EQ(Seriler(form, 1).size(), 2);

    // Another workstation deletes the purchase line meanwhile.
    auto other = db->Connect();
    other->Session().UserID = 1;
    const qint64 line =
        Scalar(QStringLiteral("SELECT D.ID FROM TBL_FATURA_DETAY D JOIN TBL_FATURA_MAIN M"
                              " ON M.ID = D.BELGEID WHERE M.BELGEKODU = ?"),
               {QStringLiteral("A-3")})
            .AsLargeInt();
    CallProc(*other, "SP_FATURA_DETAY_DELETE;1", {{"@ID", line}});
    // The second connection is closed before the save begins, so the sale meets a finished
    // deletion.
    other.reset();

    // Index 1 is payment on credit; a cash invoice would open the collection dialog.
    form.cbxOdemeTuru->setCurrentIndex(1);
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains(
        QStringLiteral("P-1 Nolu Seri Daha Önce Alış Faturası İle Kaydedilmemiş.!")))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN WHERE BELGEKODU = ?"),
                    {QStringLiteral("S-5")}),
              0);
    // The whole table is counted. Zero means that the sale left no number behind and that deleting
    // the purchase line took P-1 and P-2 with it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_SERINO")), 0);
}

TEST_P(FaturaSeriNo, ASerialNumberThatFailsToSaveTakesItsInvoiceBack) {
    F &form = Open();
    Fill(form, QStringLiteral("A-4"), {{parca, "1", "5"}, {parca, "1", "6"}});
    Type(form, 1, {"F-1", "F-2"});
    form.btnSeriOkClick();
    Type(form, 2, {"F-3"});
    form.btnSeriOkClick();
    // Two lines carry three numbers, so a failure at the third insert comes when two of them are
    // already written. The header, the lines and those two numbers must all be rolled back.
    TFailingProcedure failing(QStringLiteral("SP_FATURA_DETAY_SERINO_INSERT"), 3);
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains(TFailingProcedure::Text()));
    ExpectNothingStored();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_SERINO")), 0);
}

TEST_P(FaturaSeriNo, TheListOffersTheNumbersInTheHouse) {
    Purchase(QStringLiteral("A-5"), {"L-1", "L-2", "L-3"});
    {
        F &satis = Open(HareketTip::SatisFaturasi);
        Fill(satis, QStringLiteral("S-6"), {{parca, "1", "5"}});
        Type(satis, 1, {"L-2"});
        satis.btnSeriOkClick();
        satis.cbxOdemeTuru->setCurrentIndex(1);
        ASSERT_TRUE(satis.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    }
    // Runs the list's procedure directly and joins number and description with a slash. The
    // purchased numbers have no description, hence "L-1/". L-2 is missing from the result because
    // the saved sale has used it.
    const auto offered = [this](qint64 AStok) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_STOK_SERINO_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@STOKID")) = AStok;
        sp.Open();
        QStringList rows;
        for (; !sp.Eof(); sp.Next())
            rows << sp.FieldByName(QStringLiteral("SERINO")).AsString() + QLatin1Char('/') +
                        sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
        return rows;
    };
    EXPECT_EQ(offered(parca), (QStringList{"L-1/", "L-3/"}));
    EXPECT_TRUE(offered(tartili).isEmpty());

    // Several chosen at once into the first empty row; one already there is
    // not written twice.
    F &form = Open(HareketTip::SatisFaturasi);
    Fill(form, QStringLiteral("S-7"), {{parca, "1", "5"}});
    Type(form, 1, {"L-3"});
    // L-1 and L-3 are both chosen while L-3 already stands in row 1. Just L-1 is added, in row 2,
    // the first empty one.
    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        return ChooseRows(ADialog, QStringLiteral("SERINO"), {"L-1", "L-3"});
    });
    form.SeriNumarasListesi1Click();
    EXPECT_EQ(Column(*form.grdSeri, kSeri), (QStringList{"L-3", "L-1"}));
    // The stock that narrows the list is passed through a global, which must be back at 0 once the
    // list is closed, or a later lookup would be narrowed as well.
    EXPECT_EQ(LookupStokID, 0);
    form.btnSeriOkClick();
    EXPECT_EQ(Seriler(form, 1), (QStringList{"L-3", "L-1"}));
}

TEST_P(FaturaSeriNo, TheExpiryPanelWritesOnlyDatesItCanRead) {
    F &satis = Open(HareketTip::SatisFaturasi);
    EXPECT_FALSE(satis.mnuSonKullanmaTarihleri->isVisible());
    F &form = Open();
    ASSERT_TRUE(form.mnuSonKullanmaTarihleri->isVisible());
    Fill(form, QStringLiteral("A-6"), {{parca, "1", "5"}, {tartili, "1", "5"}, {parca, "1", "7"}});
    form.grdMain->SetCells(F::colSonKullanmaTarihi, 3, QStringLiteral("05.05.2027"));
    form.mnuSonKullanmaTarihleriClick();
    ASSERT_TRUE(form.pnlSonKulTar->isVisibleTo(&form));
    // Rows of this grid match the rows of the invoice grid. Column 1 is the stock code, 2 the
    // stock name and 3 the date. The reference stays valid when the panel is opened again further
    // down.
    TDocumentGrid &g = *form.grdSonKul;
    EXPECT_EQ(g.RowCount(), form.grdMain->RowCount());
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("S002"));
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("ÇAY 1 KG"));
    EXPECT_EQ(g.Cells(3, 3), QStringLiteral("05.05.2027"));
    // A short date is read and written back in full, as 01.02.2027. 31 February does not exist, so
    // row 2 of the invoice stays empty. The date of row 3 passes through unchanged.
    g.SetCells(3, 1, QStringLiteral("1.2.2027"));
    g.SetCells(3, 2, QStringLiteral("31.02.2027"));
    form.btnSonKulOkClick();
    EXPECT_FALSE(form.pnlSonKulTar->isVisibleTo(&form));
    EXPECT_EQ(form.grdMain->Cells(F::colSonKullanmaTarihi, 1), QStringLiteral("01.02.2027"));
    EXPECT_TRUE(form.grdMain->Cells(F::colSonKullanmaTarihi, 2).isEmpty());
    EXPECT_EQ(form.grdMain->Cells(F::colSonKullanmaTarihi, 3), QStringLiteral("05.05.2027"));

    // "Tarihi Alt Satırlara Uygula", then "Temizle" (the lines change on "Tamam" only).
    form.mnuSonKullanmaTarihleriClick();
    // The date is copied from the selected row downwards and replaces dates already there, such as
    // 05.05.2027 in row 3. Row 4 has no stock line and must stay empty.
    g.SelectCell(3, 1);
    form.mnuSonKulTarihAltSatirlaraUygulaClick();
    EXPECT_EQ(g.Cells(3, 2), QStringLiteral("01.02.2027"));
    EXPECT_EQ(g.Cells(3, 3), QStringLiteral("01.02.2027"));
    EXPECT_TRUE(g.Cells(3, 4).isEmpty());
    prompt.Scripted().AnswerQuestion(true);
    form.btnSonKulClearClick();
    EXPECT_EQ(LastQuestion(),
              QStringLiteral("Son Kullanma Tarihlerini Temizlemek İstiyor musunuz?"));
    EXPECT_TRUE(g.Cells(3, 1).isEmpty());
    EXPECT_EQ(form.grdMain->Cells(F::colSonKullanmaTarihi, 1), QStringLiteral("01.02.2027"));
    form.btnSonKulOkClick();
    EXPECT_TRUE(form.grdMain->Cells(F::colSonKullanmaTarihi, 1).isEmpty());
}

// Runs each TEST_P of this fixture once for every database in TestBackends(), with the backend's
// name as suffix. The plain TEST at the top needs no database and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, FaturaSeriNo, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
