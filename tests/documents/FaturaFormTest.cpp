// The invoice form itself: a new invoice and its defaults, the column rules
// of the kinds, copy as new, printing, the save keys and closing.
#include "tests/documents/FaturaFormFixture.h"

#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>

namespace {
using F = TfrmFaturaKayit;

// Opening the form activates it, which makes a new purchase invoice, so everything checked here is
// the state before anyone types. The header texts are compared one by one because a changed header
// would break a lookup by text without any error at build time.
TEST_P(FaturaFormDb, ANewPurchaseInvoiceOpensWithTheHeadersOfItsColumns) {
    F &form = Open();
    // Stops the test at once when the grid and the column constants disagree, since each index
    // below would then point at some other column.
    ASSERT_EQ(form.grdMain->ColCount(), F::colCount);
    // The stock card's cost detail finds the columns by these headers.
    const std::vector<std::pair<int, const char *>> headers = {{F::colStokKodu, "Stok Kodu"},
                                                               {F::colMiktar, "Miktar"},
                                                               {F::colFiyat, "Fiyat"},
                                                               {F::colIsk1, "İsk1"},
                                                               {F::colIsk6, "İsk6"},
                                                               {F::colIskTutar, "İskTutar"},
                                                               {F::colAraToplam, "Tutar"},
                                                               {F::colBirimID, "BirimID"},
                                                               {F::colKesafetOrani, "Kesafet %"}};
    // Row 0 of the grid holds the headers; the invoice's lines start at row 1.
    for (const auto &[col, header] : headers)
        EXPECT_EQ(form.grdMain->Cells(col, 0), QString::fromUtf8(header)) << col;
    // An empty ID marks the invoice as not yet saved.
    EXPECT_EQ(form.edtID->text(), QString());
    EXPECT_EQ(form.TableName(), QStringLiteral("FATURA_MAIN"));
    // One header row and ten empty lines.
    EXPECT_EQ(form.grdMain->RowCount(), 11);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

// Clear's defaults: the user's warehouse with its cost centre and the kind's
// price type, the user's currency with its current rate, and the three
// lists by kind and company settings.
TEST_P(FaturaFormDb, ANewInvoiceTakesTheDefaultsOfTheUserTheKindAndTheSettings) {
    // Written before the first form is opened, because the defaults are read while the form opens.
    // User 1 is the fixture's current user. The row names no cost centre, so the one expected
    // below has to come from the warehouse.
    conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                               "VALUES (?, ?, ?)"),
                {1, depo, usd});
    // A nullptr setting is not written at all, which differs from an empty one: the empty
    // SatisTipi of the fourth case is stored and still has to give "Toptan".
    struct TCase {
        int Tip;
        const char *KDV, *OdemeTuru, *SatisTipi; // settings; nullptr: not set
        const char *KDVDahil, *Odeme, *Satis;    // the lists show
        const char *Kur;
        qint64 FiyatTip;
    };
    // The order matters. Settings stay in the database from one case to the next, so the cases
    // that rely on unset values come first. Kinds 1 and 3 expect the rate 32.401 with the purchase
    // price type, kinds 2 and 4 the rate 32.563 with the sales one.
    const TCase cases[] = {
        {1, nullptr, nullptr, nullptr, "Hayır", "Vadeli", "Toptan", "32.401", alisFiyat},
        {2, nullptr, nullptr, nullptr, "Hayır", "Peşin", "Toptan", "32.563", satisFiyat},
        {2, "1", "2", "0", "Evet", "Vadeli", "Perakende", "32.563", satisFiyat},
        {2, "1", "1", "", "Evet", "Peşin", "Toptan", "32.563", satisFiyat},
        // Only the sales invoices read the settings.
        {4, "1", "1", "0", "Hayır", "Vadeli", "Toptan", "32.563", satisFiyat},
        {3, "1", "1", "0", "Hayır", "Vadeli", "Toptan", "32.401", alisFiyat}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Tip << " " << (c.SatisTipi ? c.SatisTipi : "-"));
        // Runs before the form is opened, so that its defaults already see the new values. A
        // skipped nullptr leaves whatever an earlier case stored.
        for (const auto &[name, value] :
             {std::pair{"SATISFATURAKDV", c.KDV}, std::pair{"SATISFATURAODEMETURU", c.OdemeTuru},
              std::pair{"SATISFATURASATISTIPI", c.SatisTipi}})
            if (value)
                SetSetting(name, QString::fromUtf8(value));
        F &form = Open(c.Tip);
        EXPECT_EQ(form.edtDepoID->text().toLongLong(), depo);
        EXPECT_EQ(form.edtDepoAdi->text(), QStringLiteral("MERKEZ DEPO"));
        EXPECT_EQ(form.edtMasrafID->text().toLongLong(), masrafMerkezi);
        EXPECT_EQ(form.edtMasrafMerkezi->text(), QStringLiteral("MERKEZ"));
        EXPECT_EQ(form.edtFiyatTipID->text().toLongLong(), c.FiyatTip);
        EXPECT_EQ(form.edtDovizID->text().toLongLong(), usd);
        EXPECT_EQ(form.edtDovizKuru->Decimal(), DecimalOf(c.Kur));
        EXPECT_EQ(form.cbxKDVDahil->currentText(), QString::fromUtf8(c.KDVDahil));
        EXPECT_EQ(form.cbxOdemeTuru->currentText(), QString::fromUtf8(c.Odeme));
        EXPECT_EQ(form.cbxSatisTipi->currentText(), QString::fromUtf8(c.Satis));
        EXPECT_EQ(form.edtBelgeTarihi->Date(), QDate::currentDate());
        // The due date starts on the invoice date, which agrees with the term of zero days checked
        // next.
        EXPECT_EQ(form.edtVadeTarihi->Date(), QDate::currentDate());
        EXPECT_TRUE(form.edtVadeGunu->Decimal() == TDecimal());
    }
}

// Without a default warehouse or currency: the first head-office cost
// centre, no rate read (the rate the form had stays).
TEST_P(FaturaFormDb, WithoutUserDefaultsTheHeadOfficeCostCentreIsTakenAndNoRateIsRead) {
    // No row of user defaults is written in this test. The price type is expected all the same, as
    // it follows from the kind of invoice and not from the user.
    F &form = Open(2);
    EXPECT_EQ(form.edtDepoID->text(), QString());
    EXPECT_EQ(form.edtMasrafID->text().toLongLong(), masrafMerkezi);
    EXPECT_EQ(form.edtDovizID->text(), QString());
    EXPECT_EQ(form.edtFiyatTipID->text().toLongLong(), satisFiyat);
    // A rate set by hand before a second Clear: a reset or a newly read rate would replace 7.5, so
    // finding it again shows that Clear left the box alone.
    form.edtDovizKuru->SetDecimal(DecimalOf("7.5"));
    form.Clear();
    EXPECT_EQ(form.edtDovizKuru->Decimal(), DecimalOf("7.5"));
}

// The column rules: the dispatch columns only in purchase and sales return
// invoices, the VAT column locked while the ledger is on, the columns 12-14,
// 16 and 38 editable once shown.
TEST_P(FaturaFormDb, TheColumnsFollowTheKindAndTheLedgerSetting) {
    // The pairs cross the two rules: kinds 1 and 4 have the dispatch columns, once with the ledger
    // on and once with it off, and kinds 3 and 2 do the same without them. A VAT lock that
    // depended on the kind would fail here.
    for (const auto &[tip, muhasebe] : {std::pair{1, "1"}, std::pair{2, "0"}, std::pair{3, "1"},
                                        std::pair{4, "0"}, std::pair{36, "0"}}) {
        SCOPED_TRACE(tip);
        // Set in every round, because the value of the round before is still stored.
        SetSetting("MUHASEBE", QString::fromLatin1(muhasebe));
        F &form = Open(tip);
        const bool dispatch = tip == 1 || tip == 4;
        for (int c : {F::colSevkMiktari, F::colAgirlik, F::colKesafetOrani}) {
            // A width of 0 is how the grid hides a column; 64 is the width of a shown one. The
            // hidden columns are also expected to be read-only.
            EXPECT_EQ(form.grdMain->ColWidth(c), dispatch ? 64 : 0) << c;
            EXPECT_EQ(form.grdMain->IsColumnReadOnly(c), !dispatch) << c;
        }
        EXPECT_EQ(form.grdMain->IsColumnReadOnly(F::colKDV), QLatin1String(muhasebe) == "1");
        for (int c : {F::colIsk4, F::colIsk5, F::colIsk6})
            EXPECT_FALSE(form.grdMain->IsColumnReadOnly(c)) << c;
        for (int c : {F::colIskTutar, F::colAciklama})
            EXPECT_TRUE(form.grdMain->IsColumnReadOnly(c)) << c;
        // These columns are hidden but still hold values: the code reaches a line's stock, unit
        // and warehouse through their cells, so they must stay in the grid.
        for (int c : {F::colID, F::colIsDelete, F::colStokID, F::colBirimID, F::colDepoID})
            EXPECT_EQ(form.grdMain->ColWidth(c), 0) << c;
    }
}

// Copies twice, first refused and then accepted, so that the same form shows both that "Hayır"
// changes nothing and that "Evet" empties the codes.
TEST_P(FaturaFormDb, CopyAsNewAsksAndKeepsTheLinesWithoutTheCodes) {
    F &form = Open();
    // Signals are blocked so that nothing connected to the ID box reacts to the new text. The form
    // then looks like a saved invoice 77, though no such row exists.
    form.edtID->blockSignals(true);
    form.edtID->setText(QStringLiteral("77"));
    form.edtID->blockSignals(false);
    form.edtBelgeKodu->setText(QStringLiteral("A-1"));
    form.edtEFaturaKodu->setText(QStringLiteral("EF1"));
    form.edtTalepID->setText(QStringLiteral("5"));
    form.grdMasraf->SetCells(F::mcID, 1, QStringLiteral("9"));
    prompt.Scripted().AnswerQuestion(false);
    form.SaveAs();
    EXPECT_EQ(form.edtID->text(), QStringLiteral("77"));
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("A-1"));
    prompt.Scripted().AnswerQuestion(true);
    form.SaveAs();
    EXPECT_TRUE(
        prompt.Scripted().Contains(QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")));
    // The casts give the list one element type, as the boxes are of different classes derived from
    // QLineEdit.
    for (QLineEdit *emptied : {form.edtID, static_cast<QLineEdit *>(form.edtBelgeKodu),
                               static_cast<QLineEdit *>(form.edtEFaturaKodu), form.edtTalepID})
        EXPECT_EQ(emptied->text(), QString()) << emptied->objectName().toStdString();
    // The expense row's ID has to go as well, or the copy would still carry the key of a row
    // belonging to the old invoice.
    EXPECT_EQ(form.grdMasraf->Cells(F::mcID, 1), QString());
}

// Printing: nothing for an unsaved invoice; a question for an account that
// receives e-invoices, "Hayır" printing nothing.
TEST_P(FaturaFormDb, PrintingAsksFirstForAnAccountThatReceivesEInvoices) {
    F &form = Open();
    form.btnPrintClick();
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    // The tax number is stored with spaces here and without them in the e-invoice list below, so
    // the account is found only if the comparison ignores the spaces.
    conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET VERGINO = ? WHERE ID = ?"),
                {QStringLiteral("123 456 7890"), cari});
    conn->Write(QStringLiteral("INSERT INTO TBL_CARI_EFATURA_STATUS (IDENTIFIER, TITLE, AKTIF) "
                               "VALUES (?, ?, ?)"),
                {QStringLiteral("1234567890"), QStringLiteral("ÖRNEK"), true});
    // Any ID makes the invoice count as saved for printing; the blocked signals keep the change
    // from setting off anything else.
    form.edtID->blockSignals(true);
    form.edtID->setText(QStringLiteral("1"));
    form.edtID->blockSignals(false);
    // The account that is not in the list comes first, while the prompt has no calls yet, so an
    // empty call list proves that no question was asked.
    form.edtCariID->setText(QString::number(cari2));
    form.btnPrintClick();
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    form.edtCariID->setText(QString::number(cari));
    prompt.Scripted().AnswerQuestion(false);
    form.btnPrintClick();
    EXPECT_TRUE(prompt.Scripted().Contains(
        QStringLiteral("Cari EFatura Sistemine Kayıtlı. Yazdırmak İstiyor musunuz?")));
    EXPECT_TRUE(form.PrintEntries().empty());
    // The account's boxes carry the e-invoice colour.
    EXPECT_EQ(form.edtCariKodu->palette().color(QPalette::Base), F::EFaturaColor());
    // Going back to the other account must also take the colour away, not only set it for the
    // first one.
    form.edtCariID->setText(QString::number(cari2));
    EXPECT_EQ(form.edtCariKodu->palette().color(QPalette::Base), QColor(Qt::white));
}

// The report asks the form for a variable by name and gets an optional value back. The total is
// set as 1250.5, and the words must equal those made from its text with a decimal comma, "1250,5".
TEST_P(FaturaFormDb, TheGrandTotalInWordsAnswersTheReportVariable) {
    F &form = Open();
    form.edtToplamTutar->SetDecimal(DecimalOf("1250.5"));
    const std::optional<QVariant> words = form.frxReportGetValue(QStringLiteral("YAZITUTAR"));
    ASSERT_TRUE(words);
    EXPECT_EQ(words->toString(), AmountToWords(QStringLiteral("1250,5")));
    // Without this check, two empty texts would also pass as equal.
    EXPECT_FALSE(words->toString().isEmpty());
}

// Shift+F3, F4 and F5 ask for a collection with the save; a plain key none.
TEST_P(FaturaFormDb, TheShiftedSaveKeysSetTheCollectionKind) {
    F &form = Open();
    // With the button disabled the keys cannot save, so the loop can look at the collection kind
    // alone.
    form.btnSave->setEnabled(false);
    // The plain F4 comes last on purpose: it finds ttAcik left by Shift+F5 and has to bring the
    // kind back to ttCheck.
    for (const auto &[key, mods, kind] : {std::tuple{Qt::Key_F3, Qt::ShiftModifier, ttNakit},
                                          std::tuple{Qt::Key_F4, Qt::ShiftModifier, ttKredi},
                                          std::tuple{Qt::Key_F5, Qt::ShiftModifier, ttAcik},
                                          std::tuple{Qt::Key_F4, Qt::NoModifier, ttCheck}}) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        form.FormKeyDown(&press);
        EXPECT_EQ(form.TahsilatType, kind) << key;
    }
    // The save button was disabled: nothing was saved or asked.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN")), 0);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

TEST_P(FaturaFormDb, EscapeHidesAnOpenPanelAndTheFormAsksBeforeItCloses) {
    F &form = Open();
    // A child widget counts as visible only while its window is shown; without this, the check
    // that the panel is hidden would pass even if Escape did nothing.
    form.show();
    form.pnlIskonto->show();
    // The panel is shown directly here, so the grid is disabled by hand to give the state that
    // Escape has to undo.
    form.grdMain->setEnabled(false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(form.FormKeyDown(&esc));
    EXPECT_FALSE(form.pnlIskonto->isVisible());
    EXPECT_TRUE(form.grdMain->isEnabled());
    // "Hayır" must keep the form open, so close() returns false; the fixture answers "Evet" when
    // it frees the form later.
    prompt.Scripted().AnswerQuestion(false);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(
        prompt.Scripted().Contains(QStringLiteral("Fatura Ekranından Çıkmak İstiyor musunuz?")));
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).back().title,
              QStringLiteral("Uyarı"));
}

// A line with free goods or a product-on-product discount is light green.
TEST_P(FaturaFormDb, ALineWithFreeGoodsOrAProductDiscountIsPaintedGreen) {
    F &form = Open();
    ASSERT_TRUE(form.grdMain->OnCellColor);
    // An invalid colour means that the line has no colour of its own.
    EXPECT_FALSE(form.grdMain->OnCellColor(F::colFiyat, 1).isValid());
    form.grdMain->SetCells(F::colMalFazIsk, 1, QStringLiteral("2"));
    // The colour is asked for another column than the one filled, which shows that the whole line
    // is painted.
    EXPECT_EQ(form.grdMain->OnCellColor(F::colFiyat, 1), QColor(0xDD, 0xFF, 0xBB));
    // The amount uses the decimal comma, and a value below one must already count.
    form.grdMain->SetCells(F::colUrunIskTutar, 2, QStringLiteral("0,5"));
    EXPECT_EQ(form.grdMain->OnCellColor(F::colStokAdi, 2), QColor(0xDD, 0xFF, 0xBB));
}

// The grid menu: the transfer to the form's own kind disabled, the purchase
// price items only in the kinds 1 to 4.
TEST_P(FaturaFormDb, TheGridMenuOffersWhatTheKindMayDo) {
    for (int tip : {1, 2, 3, 4, 36}) {
        SCOPED_TRACE(tip);
        F &form = Open(tip);
        const std::pair<int, QAction *> transfers[] = {{1, form.mnuAlisFaturasinaAktar},
                                                       {2, form.mnuSatisFaturasinaAktar},
                                                       {3, form.mnuAlisIadeFaturasinaAktar},
                                                       {4, form.mnuSatisIadeFaturasinaAktar}};
        for (const auto &[kind, action] : transfers)
            EXPECT_TRUE(action->isVisible());
        // Emitted by hand, since the entries are enabled or disabled when the menu is about to
        // open and no menu is opened in the test. For kind 36 no transfer matches, so all four
        // stay enabled.
        emit form.popGrid->aboutToShow();
        for (const auto &[kind, action] : transfers)
            EXPECT_EQ(action->isEnabled(), kind != tip) << kind;
        EXPECT_EQ(form.mnuSatinalmaFiyat->isVisible(), tip <= 4);
        EXPECT_EQ(form.mnuSatinalmaFiyatIskonto->isVisible(), tip <= 4);
        EXPECT_EQ(form.mnuSatinalmaFiyat->text(), QStringLiteral("Satınalma Fiyat Güncelle"));
    }
}

// The tab change selects the first row without a stock of the grid shown.
TEST_P(FaturaFormDb, TheTabChangeSelectsTheFirstEmptyRow) {
    // Each grid has its own active row. The main grid has stocks in rows 1 and 2, so row 3 is
    // expected; the other has one in row 1, so row 2 is. The tab goes to 1 and back to 0 because
    // only a real change of tab selects a row.
    F &form = Open();
    form.grdMain->SetCells(F::colStokID, 1, QString::number(parca));
    form.grdMain->SetCells(F::colStokID, 2, QString::number(tartili));
    form.grdModel->SetCells(F::colStokID, 1, QStringLiteral("5"));
    form.pgGrid->setCurrentIndex(1);
    EXPECT_EQ(form.iModelActiveRow, 2);
    EXPECT_EQ(form.grdModel->Row(), 2);
    form.pgGrid->setCurrentIndex(0);
    EXPECT_EQ(form.iActiveRow, 3);
    EXPECT_EQ(form.grdMain->Row(), 3);
}

// The lines are computed over the invoice and the totals panel shows them;
// the VAT class change gives every line its stock's rate of the class.
TEST_P(FaturaFormDb, TheTotalsFollowTheLinesAndTheVatClass) {
    // Gives the stock its retail rate before the line is made; the line itself starts with the 18
    // typed below.
    conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET PERAKENDEKDVID = ? WHERE ID = ?"),
                {kdv8, tartili});
    F &form = Open(2);
    const std::vector<std::pair<int, QString>> cells = {
        {F::colStokID, QString::number(tartili)}, {F::colStokKodu, QStringLiteral("S002")},
        {F::colMiktar, QStringLiteral("1,5")},    {F::colFiyat, QStringLiteral("100")},
        {F::colKDV, QStringLiteral("18")},        {F::colBirimCarpan, QStringLiteral("1")}};
    for (const auto &[col, text] : cells)
        form.grdMain->SetCells(col, 1, text);
    // 1.5 x 100 = 150, VAT of 18 % on it 27, together 177. The single call also has to bring the
    // totals panel and the document's line up to date.
    form.CalculateRow(1, true);
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colAraToplam, 1), TDecimal()),
              DecimalOf("150"));
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("150"));
    EXPECT_EQ(form.edtKDVTutar->Decimal(), DecimalOf("27"));
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("177"));
    // The line is the document's: the save sends what the grid shows.
    ASSERT_EQ(form.Document().Lines().size(), 1u);
    EXPECT_EQ(form.Document().Lines()[0].Decimal(QStringLiteral("TOPLAMTUTAR")), DecimalOf("177"));

    // Leaves the default "Toptan" for the second entry, and the handler is then called directly.
    // The line's rate goes from 18 to the stock's retail 8: 150 + 12 = 162.
    form.cbxSatisTipi->setCurrentIndex(1);
    form.cbxSatisTipiChange();
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colKDV, 1), TDecimal()), DecimalOf("8"));
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("162"));
    EXPECT_EQ(form.pBar->value(), 0);

    // An invoice discount of 10 % over every line.
    form.edtFatIsk1->SetDecimal(DecimalOf("10"));
    // The discount comes off before VAT: 150 - 15 = 135, with 8 % VAT 10.80, together 145.80.
    form.ReCalculateAllRow();
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("145.8"));
}

// The stock card's cost detail writes a cost row into the active line of an
// open purchase invoice, which computes it.
TEST_P(FaturaFormDb, ACostRowOfTheStockCardGoesIntoTheActiveLine) {
    F &form = Open(1);
    const std::vector<std::pair<int, QString>> cells = {
        {F::colStokID, QString::number(parca)}, {F::colStokKodu, QStringLiteral("S001")},
        {F::colMiktar, QStringLiteral("4")},    {F::colFiyat, QStringLiteral("1")},
        {F::colKDV, QStringLiteral("8")},       {F::colBirimCarpan, QStringLiteral("1")}};
    for (const auto &[col, text] : cells)
        form.grdMain->SetCells(col, 1, text);
    // Set by hand, as filling cells does not choose a line and the cost row goes to the active
    // one.
    form.iActiveRow = 1;
    // Price and discounts are texts, quantity and VAT decimals. Iskonto counts from 0, so
    // Iskonto[0] lands in colIsk1. Quantity and VAT equal those already in the line, which leaves
    // price and discount as the changes to see.
    TMaliyetSatiri satir;
    satir.BirimFiyati = QStringLiteral("25");
    satir.Iskonto[0] = QStringLiteral("10");
    satir.Miktar = DecimalOf("4");
    satir.KDV = DecimalOf("8");
    MaliyetSatiriAktar(satir, form);
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colFiyat, 1), TDecimal()), DecimalOf("25"));
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colIsk1, 1), TDecimal()), DecimalOf("10"));
    // 4 x 25 = 100, less 10 % = 90, with 8 % VAT 97.20.
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("97.2"));
    // The new invoice stands on "Hayır", so the price is taken without VAT; with VAT included the
    // total would have stayed at 90.
    EXPECT_FALSE(form.MaliyetHedefKDVDahil());
}

// Runs every test above once for each backend. The backend's name becomes part of the test's name,
// so it has to be unique and made of characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Backends, FaturaFormDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
