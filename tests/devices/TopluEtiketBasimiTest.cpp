/*
 * Runs the bulk label window against a test database with the printer replaced by a recorder, and
 * compares the text of the labels byte for byte. Rows reach the grid in three ways: handed over
 * through the global GridValueList, listed from the price log, or typed in as a barcode. The
 * fixture has to write the price type, the label, its template and the settings before a window is
 * made, because creation already presets fields from them. A test then fills the grid, calls the
 * window's own handlers, and reads the cells, the scripted prompts and the recorded labels.
 */
#include "devices/TopluEtiketBasimi.h"
#include "core/config/Settings.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/platform/Processes.h"
#include "core/session/Records.h"
#include "core/widgets/LookupEdit.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/db/DepoBakiyeProcedures.h"
#include "stock/db/StokHareketDatabase.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/devices/DevicesFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/Decimals.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {
// The label printer behind "lp": every label sent, as its file read when it
// went out.
class TLabelSpooler : public TProgramStarter {
public:
    // The program starter is one global hook that points to this object. As a fixture member the
    // spooler is in place before SetUp runs, and it outlives the windows a test makes.
    TLabelSpooler() { SetProgramStarter(this); }
    ~TLabelSpooler() override { SetProgramStarter(nullptr); }
    bool Start(const QString &AProgram, const QStringList &AArguments, const QString &) override {
        // The file to print is the last argument. With no arguments value(-1) gives an empty name,
        // the open fails and nothing is recorded.
        QFile file(AArguments.value(AArguments.size() - 1));
        if (AProgram == QLatin1String("lp") && file.open(QIODevice::ReadOnly))
            Labels << QString::fromLatin1(file.readAll());
        return true;
    }
    QStringList Labels;
};

// Holds the least a label needs: a sales price type, one label type and a template. The new IDs
// are kept, so that tests can compare with them or add rows under them.
class TopluEtiket : public DevicesFixture {
protected:
    void SetUp() override {
        DevicesFixture::SetUp();
        // The balances come from the stock folder, as in the program.
        ReadHooks().DepotBalance = ReadDepoBakiye;
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIS"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        raf = CallProc(*conn, "SP_STOK_BARKOD_ETIKET_INSERT;1", {{"@ETIKETADI", "RAF"}});
        // EAN13 barcodes have a shelf label; EAN8 ones have none.
        ean13 = TipID("EAN13");
        ean8 = TipID("EAN8");
        const QString templ = home.FilePath("raf.prn");
        QFile t(templ);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // Each value stands on its own line behind a letter, and Label builds the same bytes with
        // the same CR LF ends. A change to the prefixes or line ends here has to be made there as
        // well.
        t.write("B=[BARKOD]{XX,1,20}\r\nF=[FIYAT]{XX,1,12}\r\nA=[ARGOXMIKTAR]{XX,1,6}\r\n");
        t.close();
        // The template belongs to a pair of barcode type and label type. An EAN8 barcode finds no
        // file for RAF, which is how a test gets a refused label.
        CallProc(*conn, "SP_STOK_BARKOD_DOSYA_INSERT;1",
                 {{"@BARKODTIPID", ean13}, {"@BARKODETIKETID", raf}, {"@DOSYADI", templ}});
        WriteIni("DB", "BARKODPORT", "RAFYAZICI");
        WriteIni("DB", "PORTSENDTYPE", "1");
        // The pause a label printer needs, shortened: the window's events
        // still run between two labels.
        conn->Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES ('BARKODTIME', '1')").finish();
        // Tests fill this global before ShowGridValues, which takes its rows from it. TearDown
        // drops it, so no lines pass to the next test.
        GridValueList = std::make_unique<TGridValueList>();
    }
    void TearDown() override {
        GridValueList.reset();
        DevicesFixture::TearDown();
    }
    // Looks up the ID of a barcode type by its name. The result isn't checked for being empty, so
    // AName has to be a type the database already has.
    qint64 TipID(const char *AName) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_BARKOD_TIP_LIST;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@TIPADI") = QString::fromUtf8(AName);
        sp.Open();
        return sp.FieldByName("ID").AsLargeInt();
    }
    // Makes a stock the window can list and price: the card, one barcode and its price under
    // satis. ALabel picks the barcode's type, so Stok("S2", "869002", 20, false) has a price of 20
    // but no template to print with.
    qint64 Stok(const QString &AKod, const QString &ABarkod, double AFiyat, bool ALabel = true) {
        const qint64 id = NewStok(AKod, QString(), AFiyat);
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", id}, {"@BARKOD", ABarkod}, {"@BARKODTIPID", ALabel ? ean13 : ean8}});
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", id}, {"@FIYATTIPID", satis}, {"@FIYAT", AFiyat}});
        return id;
    }
    TfrmTopluEtiketBasimi *NewForm() { return new TfrmTopluEtiketBasimi(nullptr, conn.get()); }
    // Queues one yes and clicks print. True means the window used up that answer, thus it really
    // asked; if it stops at an earlier check, the answer is left over and the result is false.
    // Labels then holds this run's output alone.
    bool Print(TfrmTopluEtiketBasimi &AForm) {
        spooler.Labels.clear();
        prompt.Scripted().AnswerQuestion(true);
        AForm.btnBarkodBasClick();
        return prompt.Scripted().UnusedAnswers() == 0;
    }
    // A label as the template writes it.
    static QString Label(const char *ABarkod, const char *AFiyat, const char *AAdet) {
        // Label("869001", "8,00", "3") gives the lines B=869001, F=8,00 and A=3, each ended by CR
        // LF. The price comes in as printed, with its decimal comma.
        return QStringLiteral("B=%1\r\nF=%2\r\nA=%3\r\n")
            .arg(QLatin1String(ABarkod), QString::fromUtf8(AFiyat), QLatin1String(AAdet));
    }
    // What the user does: types into the cell's editor and leaves it.
    static void Type(TfrmTopluEtiketBasimi &AForm, int ARow, int ACol, const QString &AText) {
        QTableWidget *grid = AForm.grdMain;
        // A table cell that was never written has no item, and editItem needs one to open an
        // editor on.
        if (!grid->item(ARow, ACol))
            grid->setItem(ARow, ACol, new QTableWidgetItem);
        grid->setCurrentCell(ARow, ACol);
        grid->editItem(grid->item(ARow, ACol));
        // The editor just opened: earlier ones are closed and wait to be freed.
        QLineEdit *editor = nullptr;
        // isVisible is true only when the window itself is shown, so a test has to call show()
        // before Type.
        for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->setText(AText);
        // These two signals are what a delegate sends when the user leaves an editor. The commit
        // goes first, because the view takes the text from the editor that closeEditor then puts
        // away.
        emit grid->itemDelegate()->commitData(editor);
        emit grid->itemDelegate()->closeEditor(editor);
        QApplication::processEvents();
    }
    qint64 satis = 0, raf = 0, ean13 = 0, ean8 = 0;
    TLabelSpooler spooler;
};

// The price type's list offers the sales price types only; the group's list
// is the stock groups' or, for a special-code group type, that slot's codes;
// Delete empties the group.
TEST_P(TopluEtiket, ThePriceTypeAndGroupListsFollowTheirFilters) {
    const qint64 satis2 =
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "SATIS 2"}, {"@ALISSATIS", "S"}});
    CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "ALIS"}, {"@ALISSATIS", "A"}});
    const qint64 grup =
        CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "01"}, {"@GRUPADI", "G1"}});
    const qint64 kod =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "K3"}});
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    QStringList shown;
    int slot = -1;
    // Queues the reply to the next modal list: it notes the slot and the rows shown, then picks
    // the row whose AChosenField equals AChosen. The handler runs after this lambda has returned,
    // hence the arguments are captured by value.
    auto answer = [&](const char *AField, const char *AChosenField, qint64 AChosen) {
        shown.clear();
        prompt.Scripted().AnswerModal([&, AField, AChosenField, AChosen](QDialog &AModal) {
            slot = LookupOzelKodNo;
            auto &list = static_cast<TfrmlstMain &>(AModal);
            list.EnsureCreated();
            for (int r = 0; r < list.grdList->RowCount(); ++r)
                shown << list.grdList->Model()->Value(r, AField).toString();
            return Choose(AModal, AChosenField, QString::number(AChosen));
        });
    };
    answer("ACIKLAMA", "ID", satis2);
    form->edtFiyatTipi->OpenLookup();
    EXPECT_EQ(shown, (QStringList{"SATIS", "SATIS 2"}));
    EXPECT_EQ(form->edtFiyatTipID->text().toLongLong(), satis2);
    EXPECT_EQ(form->edtFiyatTipi->text(), "SATIS 2");
    EXPECT_TRUE(LookupAlisSatis.isEmpty());

    form->cbxGrupTipi->setCurrentIndex(0);
    answer("GRUPADI", "ID", grup);
    form->edtGrupSecimi->OpenLookup();
    EXPECT_EQ(shown, QStringList{"G1"});
    EXPECT_EQ(form->edtGrupID->text().toLongLong(), grup);
    EXPECT_EQ(form->edtGrupSecimi->text(), "G1");

    // Index 3 stands for special-code slot 3, the OZELKODNO under which K3 was saved; index 0
    // above meant the stock groups.
    form->cbxGrupTipi->setCurrentIndex(3);
    answer("OZELKOD", "ID", kod);
    form->edtGrupSecimi->OpenLookup();
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(LookupOzelKodNo, 0);
    EXPECT_EQ(shown, QStringList{"K3"});
    EXPECT_EQ(form->edtGrupID->text().toLongLong(), kod);
    EXPECT_EQ(form->edtGrupSecimi->text(), "K3");

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form->edtGrupSecimi, &del);
    EXPECT_TRUE(form->edtGrupID->text().isEmpty());
    EXPECT_TRUE(form->edtGrupSecimi->text().isEmpty());
}

TEST_P(TopluEtiket, CreationPresetsThePriceTypeAndTheLabelTypes) {
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    EXPECT_EQ(form->edtFiyatTipID->text().toLongLong(), satis);
    EXPECT_EQ(form->edtFiyatTipi->text(), QStringLiteral("SATIS"));
    ASSERT_EQ(form->cbxEtiketTipi->count(), 1);
    EXPECT_EQ(form->cbxEtiketTipi->currentText(), QStringLiteral("RAF"));
    EXPECT_EQ(form->grdMain->columnCount(), 13);

    conn->Exec("DELETE FROM TBL_STOK_BARKOD_DOSYA").finish();
    conn->Exec("DELETE FROM TBL_STOK_BARKOD_ETIKET").finish();
    THeld<TfrmTopluEtiketBasimi> bare(NewForm());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Barkod Etiket Tipleri Tanımlanmamış.!"));
    Stok("S1", "869001", 10);
    GridValueList->Clear();
    TGridValue::Create(*GridValueList, "1", "869001", QString(), 2, 10, 0);
    bare->ShowGridValues();
    // Creation already gave the same message; clearing it proves that the click gives it again.
    prompt.Scripted().ClearCalls();
    bare->btnBarkodBasClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Barkod Etiket Tipleri Tanımlanmamış.!"));
    EXPECT_TRUE(spooler.Labels.empty());
}

// A document's 20 lines fill rows 1 to 20 of 23; the next stock goes to row 21.
TEST_P(TopluEtiket, ShowGridValuesFillsTheRowsOfTheList) {
    Stok("S1", "869001", 10);
    GridValueList->Clear();
    for (int i = 0; i < 20; ++i)
        TGridValue::Create(*GridValueList, "1", "869001", QString(), i + 1, DecimalOf("12.5"), 10);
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
// listed and stays checked and unmarked. The window runs its events after
// the list and between the labels, as it does in use.
TEST_P(TopluEtiket, PrintingFollowsTheArgoxRuleAndMarksOnlyPrintedRows) {
    const qint64 a = Stok("S1", "869001", 10);
    const qint64 b = Stok("S2", "869002", 20, false);
    // A price change each, through the stock's own price routine.
    for (const auto &[stok, fiyat] : {std::pair{a, 8}, std::pair{b, 25}}) {
        TStokFiyatChange change;
        change.StokID = stok;
        change.FiyatTipID = satis;
        change.Fiyat = fiyat;
        SetStokFiyat(*conn, change);
    }
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->show();
    // A day on either side keeps the changes just made inside the range, even when the test runs
    // across midnight.
    form->dtpIlkTarih->setDateTime(QDateTime::currentDateTime().addDays(-1));
    form->dtpSonTarih->setDateTime(QDateTime::currentDateTime().addDays(1));
    // The option with ID 1 lists the price log, so the rows carry an old price and a log ID.
    form->rgSecenekler->button(1)->setChecked(true);
    form->btnListeleClick();
    QApplication::processEvents();
    ASSERT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colBarkod), QStringLiteral("869002"));
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colEskiFiyat), QStringLiteral("10,0000"));
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colYeniFiyat), QStringLiteral("8,0000"));
    EXPECT_FALSE(form->Cell(0, TfrmTopluEtiketBasimi::colLogID).isEmpty());
    Type(*form.get(), 0, TfrmTopluEtiketBasimi::colAdet, "3");
    Type(*form.get(), 1, TfrmTopluEtiketBasimi::colAdet, "2");

    for (const char *argox : {"0", "1"}) {
        SCOPED_TRACE(argox);
        WriteIni("DB", "ARGOX", argox);
        // Row 0 was unchecked by the round before and has to be checked again to be printed.
        form->SetChecked(0, true);
        form->SetChecked(1, true);
        ASSERT_TRUE(Print(*form.get()));
        const bool one = QLatin1String(argox) == QLatin1String("1");
        // With 0 the count of 3 goes out as three equal labels; with 1 a single label goes out,
        // its A line still saying 3. The grid's 8,0000 is printed as 8,00.
        EXPECT_EQ(spooler.Labels, QStringList(one ? 1 : 3, Label("869001", "8,00", "3")));
        EXPECT_FALSE(form->IsChecked(0));
        EXPECT_TRUE(form->IsChecked(1)) << "a refused label leaves its row checked";
        // A refusal is noted for each call tried: S2's count of 2 gives two lines with 0 and one
        // line with 1. The second round finds one and not three, hence the notes of the first were
        // dropped.
        EXPECT_EQ(form->memHatalar->toPlainText().count("869002 Kodlu Barkoda Ait"), one ? 1 : 2);
        EXPECT_FALSE(form->Cell(0, TfrmTopluEtiketBasimi::colLogID).isEmpty());
    }
    // Entries without an old price are left out, which keeps the query to the two changes made
    // above. The CASE turns the flag into a letter that compares as text.
    EXPECT_EQ(Rows("SELECT STOKID, CASE WHEN ISBARKOD = 1 THEN 'E' ELSE 'H' END AS B FROM "
                   "TBL_STOK_FIYAT_LOG WHERE ESKIFIYAT IS NOT NULL ORDER BY STOKID",
                   {"STOKID", "B"}),
              (QStringList{QString("%1|E").arg(a), QString("%1|H").arg(b)}));
    // The next list leaves the printed entry unchecked.
    form->btnListeleClick();
    EXPECT_FALSE(form->IsChecked(0));
    EXPECT_TRUE(form->IsChecked(1));

    WriteIni("DB", "BARKODPORT", "");
    spooler.Labels.clear();
    form->btnBarkodBasClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Barkod Portu Ayarı Yapılmamış.!"));
    EXPECT_TRUE(spooler.Labels.empty());
}

// A document's row keeps its count and prices through the window's painting
// and the printing: 5 labels at 12,50, not one at the stock's own price.
TEST_P(TopluEtiket, HandedOverRowsKeepTheirValuesThroughPaintingAndPrinting) {
    // The stock's own price is 10 and a typed barcode gets the count 1. The handed-over 12.5,
    // 14.75 and 5 differ from both, so a row read again from the stock would show.
    Stok("S1", "869001", 10);
    GridValueList->Clear();
    TGridValue::Create(*GridValueList, "1", "869001", QString(), 5, DecimalOf("12.5"),
                       DecimalOf("14.75"));
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->show();
    form->ShowGridValues();
    QApplication::processEvents();
    auto expectRow = [&] {
        EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("5"));
        EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colYeniFiyat), QStringLiteral("12,5000"));
        EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colEskiFiyat), QStringLiteral("14,7500"));
    };
    expectRow();
    WriteIni("DB", "ARGOX", "0");
    ASSERT_TRUE(Print(*form.get()));
    EXPECT_EQ(spooler.Labels, QStringList(5, Label("869001", "12,50", "5")));
    expectRow();
    EXPECT_FALSE(form->IsChecked(0));
}

// A handed-over price with more digits than a double holds reaches the grid
// and the label with every one of them, rounded only where they show it.
TEST_P(TopluEtiket, HandedOverFiguresKeepEveryDigitToTheLabel) {
    Stok("S1", "869001", 10);
    QFile wide(home.FilePath("raf.prn"));
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly | QIODevice::Truncate));
    wide.write("B=[BARKOD]{XX,1,20}\r\nF=[FIYAT]{XX,1,30}\r\nA=[ARGOXMIKTAR]{XX,1,6}\r\n");
    wide.close();
    GridValueList->Clear();
    // The new price has 19 digits, while a double is exact to about 15 or 16, so a detour through
    // one would change the last places.
    TGridValue::Create(*GridValueList, "1", "869001", QString(), 2,
                       DecimalOf("1234567890123456.785"), DecimalOf("98765432109876.54321"));
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->show();
    form->ShowGridValues();
    QApplication::processEvents();
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colYeniFiyat),
              QStringLiteral("1.234.567.890.123.456,7850"));
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colEskiFiyat),
              QStringLiteral("98.765.432.109.876,5432"));
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("2"));
    WriteIni("DB", "ARGOX", "0");
    ASSERT_TRUE(Print(*form.get()));
    // The half is rounded up, .785 to ,79; a value that had slipped just below it would print ,78.
    EXPECT_EQ(spooler.Labels, QStringList(2, Label("869001", "1.234.567.890.123.456,79", "2")));
}

// The form's own writes fill no row; a barcode the user types fills its row
// as the stock's, and an unknown one is refused and removed.
TEST_P(TopluEtiket, OnlyABarcodeTheUserTypesFillsItsRow) {
    Stok("S1", "869001", 10);
    Stok("S2", "869002", 20);
    GridValueList->Clear();
    TGridValue::Create(*GridValueList, "1", "869001", QString(), 5, DecimalOf("12.5"), 0);
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->show();
    form->ShowGridValues();
    // A barcode set by code, as opposed to typed, has to leave the name empty. Otherwise
    // handed-over rows would be filled again from the stock and lose their own price.
    form->SetCell(1, TfrmTopluEtiketBasimi::colBarkod, "869002");
    QApplication::processEvents();
    EXPECT_TRUE(form->Cell(1, TfrmTopluEtiketBasimi::colStokAdi).isEmpty());

    // The cell already holds 869002, so the text doesn't change here. Leaving the editor is what
    // fills the row, not a difference in the text.
    Type(*form.get(), 1, TfrmTopluEtiketBasimi::colBarkod, "869002");
    EXPECT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colStokAdi), QStringLiteral("Ad S2"));
    EXPECT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colYeniFiyat), QStringLiteral("20,0000"));
    EXPECT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("1"));
    EXPECT_TRUE(form->IsChecked(1));
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("5"))
        << "the other rows stay as they were";
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colYeniFiyat), QStringLiteral("12,5000"));

    Type(*form.get(), 2, TfrmTopluEtiketBasimi::colBarkod, "999");
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("999 Kodlu Barkod Bulunamadı.!"));
    EXPECT_TRUE(form->Cell(2, TfrmTopluEtiketBasimi::colBarkod).isEmpty());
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
    // 12 by 5 is 2.4 and becomes 3, because a rest still needs a label.
    form->edtBolumKatsayisi->setValue(5);
    form->edtBolumKatsayisiExit();
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("3"));
    // The divisor works on the first count again: 12 by 2 is 6, where the shown 3 by 2 would round
    // up to 2.
    form->edtBolumKatsayisi->setValue(2);
    form->edtBolumKatsayisiExit();
    form->edtBolumKatsayisiExit();
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("6"));
    EXPECT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("4"))
        << "8 by 2 twice is still 4";
    // A zero divisor changes nothing, and the counts stay as the last division left them.
    form->edtBolumKatsayisi->setValue(0);
    form->edtBolumKatsayisiExit();
    EXPECT_EQ(form->Cell(1, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("4"));

    // No warehouse for the price type yet.
    form->mnuBakiyeHesaplaClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("İlgili Fiyat Tipi İle İlişkili Herhangi Bir Şube Tanımlanmamış.!"));
}

// The first valid sales price type counts the head office's warehouse,
// another one the first warehouse of the branch that sells at it.
TEST_P(TopluEtiket, BalancesComeFromTheWarehouseOfThePriceType) {
    const qint64 stok = Stok("S1", "869001", 10);
    const qint64 ikinci =
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                 {{"@ACIKLAMA", "SUBE"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    const qint64 merkezSube = AddSube(*conn, "MERKEZ");
    const qint64 merkez = AddDepo(*conn, {"MERKEZ", merkezSube, true});
    const qint64 sube =
        CallProc(*conn, "SP_SUBE_MAIN_INSERT;1",
                 {{"@SUBEKODU", "S2"}, {"@SUBEADI", "S2"}, {"@FIYATTIPID", ikinci}});
    const qint64 subeDepo = AddDepo(*conn, {"SUBE", sube});
    // This second warehouse has no movements; counting it in place of the first would give 0, not
    // 4.
    AddDepo(*conn, {"SUBE-2", sube});
    auto post = [&](qint64 ADepo, double AIn, double AOut) {
        TStokHareketRow r;
        r.StokID = stok;
        r.DepoID = ADepo;
        r.HareketTipID = AIn > 0 ? 18 : 19;
        // Keeps the document numbers of the movements apart: in warehouse 7 an entry of 2.5 gets
        // 72 and an exit gets 70. A second exit there would get 70 again.
        r.BelgeID = ADepo * 10 + qint64(AIn);
        r.Tarih = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        r.GirenMiktar = *TDecimal::FromDouble(AIn);
        r.CikanMiktar = *TDecimal::FromDouble(AOut);
        PostStokHareket(*conn, {r});
    };
    post(merkez, 2.5, 0);
    post(subeDepo, 6, 0);
    post(subeDepo, 0, 2);
    GridValueList->Clear();
    // The balance is looked up for this stock, so the row carries its real ID. The count of 12 is
    // none of the expected ones, and a cell left alone would fail.
    TGridValue::Create(*GridValueList, QString::number(stok), "869001", QString(), 12, 10, 0);
    THeld<TfrmTopluEtiketBasimi> form(NewForm());
    form->ShowGridValues();
    // Head office holds 2.5, rounded up to 3; the branch holds 6 less 2, that is 4.
    const struct {
        qint64 FiyatTip;
        const char *Adet;
    } cases[] = {{satis, "3"}, {ikinci, "4"}};
    for (const auto &c : cases) {
        prompt.Scripted().ClearCalls();
        form->edtFiyatTipID->setText(QString::number(c.FiyatTip));
        form->mnuBakiyeHesaplaClick();
        EXPECT_TRUE(prompt.Scripted().Messages().isEmpty()) << c.FiyatTip;
        EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QLatin1String(c.Adet))
            << "a part of a unit still gets its label";
    }
    // 2.5 less 9 leaves -6.5, and a negative balance gives 0 labels.
    post(merkez, 0, 9);
    form->edtFiyatTipID->setText(QString::number(satis));
    form->mnuBakiyeHesaplaClick();
    EXPECT_EQ(form->Cell(0, TfrmTopluEtiketBasimi::colAdet), QStringLiteral("0"));
}

DEVICES_BACKENDS(TopluEtiket);
} // namespace
