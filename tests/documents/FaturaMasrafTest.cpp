// The invoice's expenses through the form offscreen, on both databases: a
// row's arithmetic and the panel totals, the type choice and its target row,
// the line panel's list on the line and the invoice after OK, "Temizle" and
// "Satır Sil", the expense amount after a deleted line, the cost detail and
// a failing expense taking its invoice back.
#include "documents/invoices/FaturaMasraf.h"
#include "core/catalogue/FormRegistry.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/NumberEdit.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/stock/ListChoose.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
namespace M = MasrafColumn;

// Fixture with three expense types that differ in their two flags: nakliye counts in the cost and
// in the invoice total, sigorta in the total only, gumruk in neither. Expected amounts in the
// tests follow from these flags and from the prices 20, 50 and 10, so a change to a type here
// moves sums further down.
class FaturaMasraf : public FaturaSaveDb {
protected:
    // Gives an empty text when no question was asked, so a comparison with the expected wording
    // fails plainly instead of reading the back of an empty list.
    QString LastQuestion() {
        const auto asked = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        return asked.empty() ? QString() : asked.back().text;
    }
    void SetUp() override {
        // The base set-up comes first because Tip writes through the connection it provides.
        FaturaSaveDb::SetUp();
        nakliye = Tip("NAKLİYE", kdv18, "20", true, true);
        sigorta = Tip("SİGORTA", kdv8, "50", false, true);
        gumruk = Tip("GÜMRÜK", kdv18, "10", false, false);
    }
    // AKdv is the ID of a VAT record, not a rate. The returned ID is what the tests type into the
    // form's type fields.
    qint64 Tip(const char *AName, qint64 AKdv, const char *AFiyat, bool AMaliyet, bool AToplam) {
        return CallProc(*conn, "SP_FATURA_MASRAF_TIP_INSERT;1",
                        {{"@MASRAFADI", AName},
                         {"@KDVID", AKdv},
                         {"@FIYAT", Dec(AFiyat)},
                         {"@ISMALIYET", AMaliyet},
                         {"@ISTOPLAM", AToplam}});
    }
    // Compares cells by value, whatever their number format. A cell without a number falls back to
    // TDecimal(), so an empty cell and a zero look the same here.
    static TDecimal Num(const QString &AText) { return TextToDecimalDef(AText, TDecimal()); }
    // A line expense of the type on line ARow, as the panel enters it, with
    // its price typed over the type's.
    void LineExpense(F &AForm, int ARow, qint64 ATip, const char *AFiyat = nullptr) {
        // The active row is set before the click because the panel opens for that line and hangs
        // its list on it.
        AForm.iActiveRow = ARow;
        AForm.KalemMasraflar1Click();
        AForm.edtMasrafDetayTipID->setText(QString::number(ATip));
        if (AFiyat) {
            QString value = QString::fromUtf8(AFiyat);
            // The type choice has already moved iMDetayActiveRow to the row it filled, so the
            // typed price lands on the new expense. The handler is called directly, as no cell
            // editor is open offscreen. Without AFiyat the price of the type stays.
            AForm.grdMasrafDetay->OnCellValidate(M::Fiyat, AForm.iMDetayActiveRow, value);
        }
        // Only OK brings the line's expense into the invoice's expense amount.
        AForm.btnMasrafDetayOkClick();
    }
    qint64 nakliye = 0, sigorta = 0, gumruk = 0;
};

// Runs the arithmetic on bare cells, without choosing a type through the form, so each case
// controls the VAT choice, rate, quantity and price by itself.
TEST_P(FaturaMasraf, ARowWorksOutItsAmountsByItsVatChoice) {
    struct TCase {
        const char *KDVDahil, *KDV, *Miktar, *Fiyat;
        const char *Net, *Vat, *Gross;
    };
    // With VAT in the price the gross is quantity times price and the net is worked back: 118 /
    // 1.18 = 100, leaving 18 of VAT. Without it VAT goes on top: 3 x 10 = 30 net, 8% of that is
    // 2.4, gross 32.4. At rate 0 net and gross are equal.
    const TCase cases[] = {
        {"Evet", "18", "1", "118", "100", "18", "118"},
        {"Hayır", "18", "1", "100", "100", "18", "118"},
        // An empty choice counts as a price with VAT.
        {"", "18", "2", "59", "100", "18", "118"},
        {"Hayır", "8", "3", "10", "30", "2.4", "32.4"},
        {"Evet", "0", "4", "2.5", "10", "0", "10"},
    };
    // One form serves all cases. Each case overwrites row 1, the only row in use, so the panel
    // totals must equal that row's amounts; a leftover from the case before would show up in them.
    F &form = Open();
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.KDVDahil) + " " + c.KDV + " " + c.Fiyat);
        TDocumentGrid &g = *form.grdMasraf;
        g.SetCells(M::KDVDahil, 1, QString::fromUtf8(c.KDVDahil));
        g.SetCells(M::KDV, 1, QString::fromUtf8(c.KDV));
        g.SetCells(M::Miktar, 1, QString::fromUtf8(c.Miktar));
        // The price is the one input with decimals (2.5), so it goes through CellText to get the
        // form's own number text. The rates and quantities are whole numbers and can be set as
        // they are.
        g.SetCells(M::Fiyat, 1, CellText(DecimalOf(c.Fiyat), TCellFormat::Plain));
        g.SetCells(M::MasrafTipID, 1, QString::number(nakliye));
        g.SetCells(M::IsMaliyet, 1, QStringLiteral("1"));
        form.CalculateMasrafRow(1);
        EXPECT_EQ(Num(g.Cells(M::AraToplam, 1)), DecimalOf(c.Net));
        // Num accepts any number format, so the displayed text is checked separately.
        EXPECT_EQ(g.Cells(M::AraToplam, 1), FormatFloat(QStringLiteral("0,.#0"), DecimalOf(c.Net)));
        EXPECT_EQ(Num(g.Cells(M::KDVTutar, 1)), DecimalOf(c.Vat));
        EXPECT_EQ(Num(g.Cells(M::ToplamTutar, 1)), DecimalOf(c.Gross));
        EXPECT_EQ(form.edtMasrafAraToplam->Decimal(), DecimalOf(c.Net));
        EXPECT_EQ(form.edtMasrafKDVTutari->Decimal(), DecimalOf(c.Vat));
        EXPECT_EQ(form.edtMasrafToplamTutar->Decimal(), DecimalOf(c.Gross));
        // The cost total takes the gross, VAT included, and only because IsMaliyet was set to 1
        // above.
        EXPECT_EQ(form.edtMasrafMaliyetTutar->Decimal(), DecimalOf(c.Gross));
    }
    // A row off the cost or marked deleted is no part of the cost total.
    form.grdMasraf->SetCells(M::IsMaliyet, 1, QStringLiteral("0"));
    // The row still holds the last case, 4 x 2.5 = 10 at rate 0. Taking it off the cost empties
    // the cost total while the panel total keeps its 10.
    form.CalculateMasrafRow(1);
    EXPECT_EQ(form.edtMasrafMaliyetTutar->Decimal(), TDecimal());
    EXPECT_EQ(form.edtMasrafToplamTutar->Decimal(), DecimalOf("10"));
}

TEST_P(FaturaMasraf, AChosenTypeFillsTheTargetRow) {
    F &form = Open();
    TDocumentGrid &g = *form.grdMasraf;
    // Row 1 first, from the list as F10 opens it.
    prompt.Scripted().AnswerModal(
        [](QDialog &ADialog) { return Choose(ADialog, "MASRAFADI", "SİGORTA"); });
    // Row 5 is empty and has empty rows above it, so the choice is expected in row 1, with the
    // active row moved there. The dialog's answer is queued beforehand because the call returns
    // only after the modal dialog has closed.
    form.iMActiveRow = 5;
    form.MasrafTipSecimi(false);
    EXPECT_EQ(g.Cells(M::Adi, 1), QStringLiteral("SİGORTA"));
    EXPECT_EQ(g.Cells(M::KDVDahil, 1), QStringLiteral("Evet"));
    EXPECT_EQ(Num(g.Cells(M::KDV, 1)), DecimalOf("8"));
    EXPECT_EQ(g.Cells(M::Miktar, 1), QStringLiteral("1"));
    EXPECT_EQ(g.Cells(M::Fiyat, 1), FormatFloat(QStringLiteral("0,.#0"), DecimalOf("50")));
    EXPECT_EQ(g.Cells(M::IsMaliyet, 1), QStringLiteral("0"));
    EXPECT_EQ(g.Cells(M::IsToplam, 1), QStringLiteral("1"));
    EXPECT_EQ(g.Cells(M::MasrafTipID, 1), QString::number(sigorta));
    // The header panel starts with VAT in the price, so the total is the type's price of 50
    // itself, with nothing added for the 8%.
    EXPECT_EQ(form.edtMasrafToplamTutar->Decimal(), DecimalOf("50"));
    // The type field is emptied once the choice is taken, ready for the next one.
    EXPECT_TRUE(form.edtMasrafTipID->text().isEmpty());
    EXPECT_EQ(form.iMActiveRow, 1);

    // Standing on an empty row below other empty rows: the first empty row.
    form.iMActiveRow = 6;
    form.edtMasrafTipID->setText(QString::number(nakliye));
    // Row 1 is taken by now, so the first empty row is 2.
    EXPECT_EQ(g.Cells(M::MasrafTipID, 2), QString::number(nakliye));
    EXPECT_TRUE(g.Cells(M::MasrafTipID, 6).isEmpty());
    // Standing on a typed row: its expense is replaced.
    form.iMActiveRow = 1;
    form.edtMasrafTipID->setText(QString::number(gumruk));
    EXPECT_EQ(g.Cells(M::Adi, 1), QStringLiteral("GÜMRÜK"));
    // Replacing the expense in row 1 must not touch its neighbour.
    EXPECT_EQ(g.Cells(M::MasrafTipID, 2), QString::number(nakliye));
    // A type the list no longer has leaves the row without one.
    form.iMActiveRow = 1;
    form.edtMasrafTipID->setText(QStringLiteral("999999"));
    EXPECT_TRUE(g.Cells(M::MasrafTipID, 1).isEmpty());
    EXPECT_TRUE(g.Cells(M::Adi, 1).isEmpty());

    // The line panel starts the choice without VAT in the price.
    Fill(form, QStringLiteral("M-1"), {{parca, "10", "5"}});
    // The panel needs a line to belong to, hence the filled grid and the active row before the
    // click.
    form.iActiveRow = 1;
    form.KalemMasraflar1Click();
    form.edtMasrafDetayTipID->setText(QString::number(nakliye));
    EXPECT_EQ(form.grdMasrafDetay->Cells(M::KDVDahil, 1), QStringLiteral("Hayır"));
    // 20 without VAT plus 18% gives 23.6. In the header panel the same type would come to 20,
    // since its price counts as gross there.
    EXPECT_EQ(form.edtMasrafDetayToplamTutar->Decimal(), DecimalOf("23.6"));
}

TEST_P(FaturaMasraf, TheLinePanelAttachesAFreshListAndOkCountsItInTheInvoice) {
    F &form = Open();
    Fill(form, QStringLiteral("M-2"), {{parca, "10", "5"}});
    const TDecimal before = form.edtToplamTutar->Decimal();
    form.iActiveRow = 1;
    form.KalemMasraflar1Click();
    ASSERT_TRUE(form.pnlMasrafDetay->isVisibleTo(&form));
    form.edtMasrafDetayTipID->setText(QString::number(nakliye));
    // The list hangs on the line's expense cell as soon as a type is chosen, before OK. Holding it
    // here keeps the old list alive, so the later pointer comparison cannot be fooled by a reused
    // address.
    const auto first = CellObject<TMasrafDetayList>(form.grdMain->Objects(F::colMasrafTutari, 1));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Count(), 1);
    // The list stores the choice as a single letter, H for the grid's "Hayır".
    EXPECT_EQ(first->Items(0).fKDVDahil, QStringLiteral("H"));
    EXPECT_EQ(first->Items(0).fToplamTutar, DecimalOf("23.6"));
    EXPECT_TRUE(first->Items(0).fIsMaliyet);

    // A typed price: a new list, the old one left as it was.
    QString price = QStringLiteral("30");
    form.grdMasrafDetay->OnCellValidate(M::Fiyat, 1, price);
    EXPECT_EQ(form.grdMasrafDetay->Cells(M::Fiyat, 1),
              FormatFloat(QStringLiteral("0,.#0"), DecimalOf("30")));
    const auto second = CellObject<TMasrafDetayList>(form.grdMain->Objects(F::colMasrafTutari, 1));
    ASSERT_TRUE(second);
    // A change replaces the list instead of editing it, so whoever still holds the earlier one
    // keeps seeing 23.6. The new one has 30 x 1.18 = 35.4.
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(first->Items(0).fToplamTutar, DecimalOf("23.6"));
    EXPECT_EQ(second->Items(0).fToplamTutar, DecimalOf("35.4"));
    // A row typed without a type is no entry.
    form.grdMasrafDetay->SetCells(M::Fiyat, 2, QStringLiteral("7"));
    form.grdMasrafDetay->SetCells(M::Miktar, 2, QStringLiteral("1"));
    // Row 2 has a price and a quantity but no type ID, so working it out must leave the list at
    // one entry.
    form.CalculateMasrafDetayRow(2);
    EXPECT_EQ(CellObject<TMasrafDetayList>(form.grdMain->Objects(F::colMasrafTutari, 1))->Count(),
              1);

    form.btnMasrafDetayOkClick();
    EXPECT_FALSE(form.pnlMasrafDetay->isVisibleTo(&form));
    EXPECT_EQ(form.edtMasrafTutari->Decimal(), DecimalOf("35.4"));
    // The line's cost carries the expense net; the invoice its gross.
    EXPECT_EQ(form.edtToplamTutar->Decimal() - before, DecimalOf("35.4"));
    // The cell shows the net 30, while the expense amount and the invoice total take the gross
    // 35.4.
    EXPECT_EQ(Num(form.grdMain->Cells(F::colMasrafTutari, 1)), DecimalOf("30"));

    // Opened again, the panel shows the list.
    form.KalemMasraflar1Click();
    EXPECT_EQ(form.grdMasrafDetay->Cells(M::Adi, 1), QStringLiteral("NAKLİYE"));
    EXPECT_EQ(form.grdMasrafDetay->Cells(M::KDVDahil, 1), QStringLiteral("Hayır"));
    EXPECT_EQ(Num(form.grdMasrafDetay->Cells(M::ToplamTutar, 1)), DecimalOf("35.4"));
    EXPECT_EQ(form.edtMasrafDetayToplamTutar->Decimal(), DecimalOf("35.4"));

    // The invoice's own expenses add to the amount on their OK.
    form.FaturaMasraflar1Click();
    form.edtMasrafTipID->setText(QString::number(sigorta));
    // The choice before this one left the active row on the filled row 1. Without moving on,
    // gumruk would replace sigorta there.
    form.iMActiveRow = 2;
    form.edtMasrafTipID->setText(QString::number(gumruk)); // not in the total
    form.btnMasrafOkClick();
    // 35.4 from the line plus 50 for sigorta. The 10 of gumruk stays out because its type is not
    // in the total.
    EXPECT_EQ(form.edtMasrafTutari->Decimal(), DecimalOf("85.4"));

    // Saved and read back: the line keeps its expense.
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("M-2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MASRAFTUTARI FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                  .AsDecimal(),
              DecimalOf("85.4"));
    // Both counts cover the whole table, so they hold only while this is the one invoice with
    // expenses. The header count is 2 because gumruk is stored even though it adds nothing to the
    // amount.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_MASRAF")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN_MASRAF")), 2);
}

// Guards the amount kept on the header: it has to be worked out again when a line goes, or the
// next save would store an expense whose line no longer exists.
TEST_P(FaturaMasraf, ADeletedLineLeavesTheExpenseAmountAtOnce) {
    F &form = Open();
    Fill(form, QStringLiteral("M-3"), {{parca, "10", "5"}, {tartili, "2", "40"}});
    LineExpense(form, 2, nakliye);
    ASSERT_EQ(form.edtMasrafTutari->Decimal(), DecimalOf("23.6"));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("M-3"));
    ASSERT_EQ(form.edtMasrafTutari->Decimal(), DecimalOf("23.6"));

    // The stored line goes: its expense leaves the amount without an OK.
    int row = 0;
    // After the save the line is looked up by its stock ID instead of being taken for granted at
    // row 2. Row 0 is skipped, and a row still at 0 means it was not found.
    for (int r = 1; r < form.grdMain->RowCount(); ++r)
        if (form.grdMain->Cells(F::colStokID, r) == QString::number(tartili))
            row = r;
    ASSERT_GT(row, 0);
    form.iActiveRow = row;
    form.grdMain->SelectCell(F::colStokKodu, row);
    form.mnuSatirSilClick();
    EXPECT_EQ(form.edtMasrafTutari->Decimal(), TDecimal());
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MASRAFTUTARI FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                  .AsDecimal(),
              TDecimal());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_MASRAF")), 0);
    // What remains is the first line alone: 10 x 5 = 50, which comes to 54 with VAT. Neither the
    // second line's 80 nor its expense of 23.6 may be left in it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TOPLAMTUTAR FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                  .AsDecimal(),
              DecimalOf("54"));
}

// A stored row has to stay in the grid with its delete mark so that the next save can remove it
// from the database; a row without an ID has nothing stored and can simply go.
TEST_P(FaturaMasraf, ClearingAndDeletingRowsKeepsStoredRowsMarked) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        F &form = Open();
        TDocumentGrid &g = *form.grdMasraf;
        int at = 0;
        for (const qint64 tip : {nakliye, sigorta, gumruk}) {
            form.iMActiveRow = ++at; // an empty row: the type goes there
            form.edtMasrafTipID->setText(QString::number(tip));
        }
        // Giving row 2 an ID is enough to make it count as stored; nothing is read from the
        // database for it.
        g.SetCells(M::ID, 2, QStringLiteral("77")); // the stored one
        prompt.Scripted().AnswerQuestion(yes);
        form.btnMasrafCancelClick();
        EXPECT_EQ(LastQuestion(), QStringLiteral("Masraf Bilgilerini Temizlemek İstiyor musunuz?"));
        // The filter hides rows marked as deleted, so it is switched off to look at them.
        g.SetFilterActive(false);
        if (!yes) {
            EXPECT_EQ(g.Cells(M::MasrafTipID, 1), QString::number(nakliye));
            EXPECT_TRUE(g.Cells(M::IsDelete, 2).isEmpty());
            continue;
        }
        int typed = 0;
        for (int r = 1; r < g.RowCount(); ++r)
            if (!g.Cells(M::MasrafTipID, r).isEmpty()) {
                ++typed;
                EXPECT_EQ(g.Cells(M::ID, r), QStringLiteral("77"));
                EXPECT_EQ(g.Cells(M::IsDelete, r), QStringLiteral("1"));
            }
        // Makes sure the loop above met the marked row at all; with no typed row left its checks
        // would pass without testing anything.
        EXPECT_EQ(typed, 1);
        EXPECT_EQ(g.RowCount(), 12);
        g.SetFilterActive(true);
        EXPECT_EQ(form.edtMasrafToplamTutar->Decimal(), TDecimal());
    }

    // "Satır Sil": the stored row hidden, the new one gone.
    F &form = Open();
    TDocumentGrid &g = *form.grdMasraf;
    form.edtMasrafTipID->setText(QString::number(nakliye));
    // Moves off the filled row 1, so that sigorta becomes a second row and does not replace
    // nakliye.
    form.iMActiveRow = 2;
    form.edtMasrafTipID->setText(QString::number(sigorta));
    g.SetCells(M::ID, 1, QStringLiteral("78"));
    g.SelectCell(M::Miktar, 1);
    form.mnuMasrafSilClick();
    EXPECT_EQ(g.Cells(M::IsDelete, 1), QStringLiteral("1"));
    EXPECT_TRUE(g.IsRowHidden(1));
    // Before the deletion the total was 20 + 50 = 70. The hidden row keeps its cells but no longer
    // counts.
    EXPECT_EQ(form.edtMasrafToplamTutar->Decimal(), DecimalOf("50"));
    g.SelectCell(M::Miktar, 2);
    form.mnuMasrafSilClick();
    // With the filter off, a row that was merely marked and hidden would still be found, so this
    // shows that the row without an ID is really removed.
    g.SetFilterActive(false);
    for (int r = 1; r < g.RowCount(); ++r)
        EXPECT_NE(g.Cells(M::MasrafTipID, r), QString::number(sigorta)) << r;
    g.SetFilterActive(true);
    EXPECT_EQ(form.edtMasrafToplamTutar->Decimal(), TDecimal());
}

TEST_P(FaturaMasraf, TheCostDetailOpensForASavedLineOnly) {
    // QPointer turns null when its widget is destroyed, so the later check also shows that the
    // opened form is still alive.
    std::vector<QPointer<QWidget>> opened;
    // The factory keeps a reference to the local list above, so it has to be taken out of the
    // registry before the test ends. The plain widget stands in for the real form and only
    // collects the properties set on it.
    RegisterFormFactory(F::kMaliyetDetayForm, [&opened](QWidget *) -> QWidget * {
        auto *w = new QWidget;
        w->setObjectName(F::kMaliyetDetayForm);
        opened.push_back(w);
        return w;
    });
    F &form = Open();
    EXPECT_FALSE(form.mnuFaturaMaliyetDetayi->isVisible()) << "before the menu opens";
    form.popGridPopupInvoice();
    EXPECT_TRUE(form.mnuFaturaMaliyetDetayi->isVisible());
    Fill(form, QStringLiteral("M-4"), {{parca, "10", "5"}});
    form.iActiveRow = 1;
    // The line is filled in but not saved, so there is no line ID to open a detail for: the user
    // gets a message and the factory is not called.
    form.mnuFaturaMaliyetDetayClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Lütfen Kayıtlı Bir Belge ve Ürün Üzerinde Seçim Yapınız.!"));
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    form.iActiveRow = 1;
    form.mnuFaturaMaliyetDetayClick();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0]);
    // The save has put the line's new ID into the grid, and that ID is handed over as AValue. The
    // check after it rules out two empty texts passing as equal.
    EXPECT_EQ(opened[0]->property("AValue").toString(), form.grdMain->Cells(F::colID, 1));
    EXPECT_FALSE(opened[0]->property("AValue").toString().isEmpty());
    EXPECT_EQ(opened[0]->property("AStokID").toString(), QString::number(parca));
    delete opened[0].data();
    FormRegistry().RemoveFormFactory(F::kMaliyetDetayForm);

    // The sales invoice does not show it.
    F &satis = Open(HareketTip::SatisFaturasi);
    // Visibility is decided each time the menu opens, from the kind of invoice, so the popup
    // handler has to run before the check.
    satis.popGridPopupInvoice();
    EXPECT_FALSE(satis.mnuFaturaMaliyetDetayi->isVisible());
}

// Each pass makes one of the two expense inserts fail. Both use the invoice code M-5, as the first
// pass may leave nothing behind.
TEST_P(FaturaMasraf, AnExpenseThatFailsToSaveTakesItsInvoiceBack) {
    for (const char *procedure :
         {"SP_FATURA_DETAY_MASRAF_INSERT", "SP_FATURA_MAIN_MASRAF_INSERT"}) {
        SCOPED_TRACE(procedure);
        F &form = Open();
        Fill(form, QStringLiteral("M-5"), {{parca, "10", "5"}, {tartili, "2", "40"}});
        LineExpense(form, 1, nakliye);
        LineExpense(form, 2, sigorta);
        // A header expense is needed for the second procedure to be called at all. Being outside
        // the total does not keep gumruk from being saved.
        form.edtMasrafTipID->setText(QString::number(gumruk));
        form.btnMasrafOkClick();
        // Fails the first call of the procedure. It is set up only after the form is filled and
        // lives until the end of the pass, so the other procedure works normally.
        TFailingProcedure failing(QString::fromLatin1(procedure), 1);
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_TRUE(prompt.Scripted().LastMessage().contains(TFailingProcedure::Text()))
            << prompt.Scripted().LastMessage().toStdString();
        ExpectNothingStored();
        // In the second pass the line inserts are not made to fail, so this shows that anything
        // they wrote was undone along with the invoice.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_MASRAF")), 0);
    }
}

// Runs every test above once per backend. The backend's name becomes part of the test name, so it
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, FaturaMasraf, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
