// The invoice form's produce tags offscreen, against a registry on the
// loopback: the query of the plate (once per document when the plate edit is
// left, always by its button), its failure texts, the panel for viewing and
// for picking, a typed number checked against the tag grid, a tag picked onto
// a line without stock; and, on both databases, the tag saved and loaded with
// its line inside the invoice's transaction.
#include "core/config/Settings.h"
#include "stock/lookups/StokLists.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/documents/HksClientFake.h"
#include "tests/stock/ListChoose.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The plate and the two tag numbers shared by the tests. Both tags are in the answer to the plate,
// but only kDomates has label details, so the pair covers a tag with and a tag without them.
const QString kPlaka = QStringLiteral("06 HAL 42");
const QString kDomates = QStringLiteral("2260000012345");
const QString kBiber = QStringLiteral("1170000000001");

// Fixture for the invoice form with a fake tag registry behind it. The settings lead the form to
// the fake, a typed plate makes it ask, the answer fills the tag grid, and a tag goes from there
// onto an invoice line by typing or picking. The fake counts the requests, which is how the tests
// tell a new query from a reuse of the filled grid.
class KunyeDb : public FaturaSaveDb {
protected:
    void SetUp() override {
        FaturaSaveDb::SetUp();
        // The address is the fake's own, so the form's requests stay on this machine. The account
        // values only have to be present; an empty user name stops the query made on leaving the
        // plate.
        WriteIni("HKS", "SERVISADRESI", fake.Adres());
        WriteIni("HKS", "USERNAME", "11111111110");
        WriteIni("HKS", "PASSWORD", "gizli");
        WriteIni("HKS", "WEBSERVICEPASSWORD", "servis");
        fake.Kunyeler = {
            {kDomates, "DOMATES", "1250.5", "KG", "ALİ VELİ", "2026-03-10T08:15:00"},
            {kBiber, "BİBER", "40", "KASA", "KOMİSYONCU", "2026-03-09T10:00:00"},
        };
        // Details for kDomates alone. They take precedence over the tag's own producer and date:
        // its row shows the producer and 01.03.2026 from here, not ALİ VELİ and 10.03.2026. kBiber
        // falls back to the producer and date of its tag, and its other detail cells stay empty.
        fake.Etiketler = {
            {kDomates, "ÜRETİCİ A.Ş.", "ANTALYA", "ÖRTÜ ALTI", "SALKIM", "2026-03-01T00:00:00"}};
    }
    // The purchase invoice's form with the plate typed.
    F &WithPlate(const QString &APlaka = kPlaka) {
        F &form = OpenWatched();
        // Long enough for the fake to answer; the tests about a silent registry shorten it.
        form.HksTimeoutMs = 2000;
        // Setting the text by code does not emit editingFinished, so typing the plate here asks
        // nothing yet.
        form.edtAracPlakaNo->setText(APlaka);
        return form;
    }
    // Counts the tag queries alone; the requests for label details are counted separately.
    std::size_t Queries() const { return fake.Requests(THksFake::kTopluKunye).size(); }
    // The first ten columns of a tag grid row as shown text, from the row number to the production
    // date.
    static QStringList Row(const F &AForm, int ARow) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells << AForm.grdKunye->Cells(c, ARow);
        return cells;
    }
    // The tag attached to the line's cell as an object, apart from the number the cell shows; null
    // when the line has none.
    static std::shared_ptr<TKunye> Tag(const F &AForm, int ARow) {
        return CellObject<TKunye>(AForm.grdMain->Objects(F::colKunyeNo, ARow));
    }
    // The cell entry of a typed tag number, as the grid asks for it.
    static bool Type(F &AForm, int ARow, const QString &AText) {
        // Validation takes the text by reference and may change it, so it works on a copy. A
        // refused text does not reach the cell.
        QString value = AText;
        if (!AForm.grdMainCellValidate(F::colKunyeNo, ARow, value))
            return false;
        AForm.grdMain->SetCells(F::colKunyeNo, ARow, value);
        return true;
    }

    // One fake per test, so the request counts start at zero and changed answers do not carry
    // over.
    THksFake fake;
};

using KunyeForm = KunyeDb;

TEST_P(KunyeForm, TheQueryFillsThePanelOncePerDocumentWhenThePlateIsLeft) {
    F &form = WithPlate();
    // Leaving the edit twice on one document asks once; the second call finds the query already
    // made.
    form.edtAracPlakaNoExit();
    form.edtAracPlakaNoExit();
    EXPECT_EQ(Queries(), 1u);
    // One request brings the label details for both tags.
    EXPECT_EQ(fake.Requests(THksFake::kEtiket).size(), 1u);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().Messages().join('\n').toStdString();
    // The tags and an empty row after them; the panel shown for viewing.
    EXPECT_EQ(form.grdKunye->RowCount(), 4);
    // The quantity 1250.5 is shown with a decimal comma and the date as day, month and year.
    EXPECT_EQ(Row(form, 1), (QStringList{"1", kDomates, "DOMATES", "1250,5", "KG", "ÜRETİCİ A.Ş.",
                                         "ANTALYA", "ÖRTÜ ALTI", "SALKIM", "01.03.2026"}));
    EXPECT_EQ(Row(form, 2), (QStringList{"2", kBiber, "BİBER", "40", "KASA", "KOMİSYONCU", "", "",
                                         "", "09.03.2026"}));
    EXPECT_TRUE(form.grdKunye->Cells(1, 3).isEmpty());
    EXPECT_TRUE(form.pnlKunye->isVisibleTo(&form));
    // The panel serves viewing and picking; its select button is there for picking only.
    EXPECT_FALSE(form.btnKunyeSec->isVisibleTo(&form));
    form.btnKunyeKapatClick();
    EXPECT_FALSE(form.pnlKunye->isVisibleTo(&form));

    // The button asks every time; the edit's signals lead to the same steps.
    form.edtAracPlakaNo->LookupButton()->trigger();
    EXPECT_EQ(Queries(), 2u);
    // The signal counts as leaving the plate, and this document has already been asked for, so the
    // count stays at 2.
    emit form.edtAracPlakaNo->editingFinished();
    EXPECT_EQ(Queries(), 2u);

    // A new document asks again once; without the registry account leaving
    // the plate asks nothing.
    form.Clear();
    // Back to the empty size: the heading and ten blank rows.
    EXPECT_EQ(form.grdKunye->RowCount(), 11);
    EXPECT_TRUE(form.grdKunye->Cells(1, 1).isEmpty());
    form.edtAracPlakaNo->setText(kPlaka);
    form.edtAracPlakaNoExit();
    // The cleared form is a new document, so the first leaving asks again and the second does not:
    // 2 becomes 3.
    form.edtAracPlakaNoExit();
    EXPECT_EQ(Queries(), 3u);
    form.Clear();
    // The document is new once more, so it is the missing user name and not the once-per-document
    // rule that holds the query back. The changed setting counts at once, without opening the form
    // again.
    WriteIni("HKS", "USERNAME", "");
    form.edtAracPlakaNo->setText(kPlaka);
    form.edtAracPlakaNoExit();
    EXPECT_EQ(Queries(), 3u);

    // The button without a plate: the warning, the grid as it was.
    WriteIni("HKS", "USERNAME", "11111111110");
    // With the user name back the button makes the fourth query, and its rows are what the next
    // step must leave alone.
    form.edtAracPlakaNoButtonClick();
    const QStringList before = Row(form, 1);
    form.edtAracPlakaNo->clear();
    form.edtAracPlakaNoButtonClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Plaka Numarası Olmadan Künye Sorgulaması Yapılamaz.!"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    EXPECT_EQ(Row(form, 1), before);
    // Nothing was sent without a plate. The refusal comes before the grid is touched, unlike a
    // query that fails and empties it.
    EXPECT_EQ(Queries(), 4u);
}

TEST_P(KunyeForm, AFailedOrEmptyQuerySaysSoAndLeavesTheGridEmpty) {
    // Each case sets what the fake answers with: the result code, its error list, an answer
    // without tags, or no answer at all.
    struct TCase {
        const char *Name;
        QString IslemKodu;
        std::vector<std::pair<int, QString>> HataKodlari;
        bool Empty, Silent;
        TMessageType Type;
        QString Message;
    };
    // An error text from the registry is appended to the message and a failure without one gets a
    // general text. A successful answer without tags is a warning, the other three are errors. In
    // the last case the 300 ms set below appear in the message as 0,3 seconds.
    const std::vector<TCase> cases{
        {"failure code",
         "GTBWSRV0000013",
         {{13, "Şifre hatalı"}},
         false,
         false,
         mtError,
         "Künye Numarası Kontrolde Hata :Şifre hatalı"},
        {"failure code without errors",
         "X",
         {},
         false,
         false,
         mtError,
         "Künye Numarası Kontrolde Hata Oluştu"},
        {"no tags", kHksBasarili, {}, true, false, mtWarning, "Künye Bulunamadı"},
        {"no answer in time",
         kHksBasarili,
         {},
         false,
         true,
         mtError,
         "Künye Numarası Kontrolde Hata Oluştu.!\r\nHata : Hal Kayıt Sistemi 0,3 Saniye İçinde "
         "Cevap Vermedi."},
    };
    F &form = WithPlate();
    // Keeps the wait for the silent case short and fixes the number its message names.
    form.HksTimeoutMs = 300;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A filled grid first, which the failed query empties.
        fake.IslemKodu = kHksBasarili;
        // The case before left its failure in the fake, so success is restored before the grid is
        // filled again.
        fake.HataKodlari.clear();
        fake.Sessiz = false;
        form.edtAracPlakaNoButtonClick();
        ASSERT_FALSE(form.grdKunye->Cells(1, 1).isEmpty());
        // The successful query opened the panel. Hiding it here shows at the end that the failed
        // query did not open it again.
        form.pnlKunye->hide();
        fake.IslemKodu = c.IslemKodu;
        fake.HataKodlari = c.HataKodlari;
        fake.Sessiz = c.Silent;
        // The tags are kept aside and put back after the query, because the next case has to fill
        // the grid from them.
        const auto tags = fake.Kunyeler;
        if (c.Empty)
            fake.Kunyeler.clear();
        form.edtAracPlakaNoButtonClick();
        fake.Kunyeler = tags;
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
        EXPECT_EQ(prompt.Scripted().LastMessageType(), c.Type);
        // The rows of the earlier answer are gone, so a tag of an outdated query cannot be picked
        // after a failure.
        EXPECT_EQ(form.grdKunye->RowCount(), 11);
        EXPECT_TRUE(form.grdKunye->Cells(1, 1).isEmpty());
        EXPECT_FALSE(form.pnlKunye->isVisibleTo(&form));
    }
}

TEST_P(KunyeForm,
       TheFormKeepsWorkingWhileTheRegistryIsAwaitedAndAPressMeanwhileStartsNoSecondQuery) {
    // The fake stays silent, so the query lasts until the timeout, and that wait is the time in
    // which the second press falls.
    F &form = WithPlate();
    form.HksTimeoutMs = 300;
    fake.Sessiz = true;
    bool ran = false, busy = false;
    // Fires after 20 ms, well inside the 300 ms wait, and can run only if the waiting query lets
    // events through. It reads the busy flag and presses the button from within the first query.
    QTimer::singleShot(20, &form, [&] {
        ran = true;
        busy = form.fKunyeSorgusuSuruyor;
        form.edtAracPlakaNoButtonClick();
    });
    form.edtAracPlakaNoButtonClick();
    // The outer click has returned here; the timer ran during it, saw the flag set, and the flag
    // is cleared again although the query failed.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(form.fKunyeSorgusuSuruyor);
    // One query and one message: the press in between neither asked the registry nor added a
    // message of its own.
    EXPECT_EQ(Queries(), 1u);
    EXPECT_EQ(prompt.Scripted().Messages().size(), 1);
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains(QStringLiteral("Cevap Vermedi")));
}

TEST_P(KunyeForm, ATypedNumberIsCheckedAgainstTheTagGrid) {
    // The same number twice: the last row gives the tag.
    fake.Kunyeler.push_back({kBiber, "BİBER (2)", "41", "KASA", "İKİNCİ", "2026-03-09T11:00:00"});
    F &form = WithPlate();
    // One line of parca, quantity 1 at price 5, to type the tags on.
    Fill(form, QStringLiteral("K-1"), {{parca, "1", "5"}});
    // The first typed number asks the registry, silently.
    ASSERT_TRUE(Type(form, 1, kDomates));
    // The tag grid was empty, so typing a number made the form ask by itself. The panel stays
    // closed, and the flag that governs it is true again afterwards.
    EXPECT_EQ(Queries(), 1u);
    EXPECT_FALSE(form.pnlKunye->isVisibleTo(&form));
    EXPECT_TRUE(form.bKunyePaneliGoster);

    struct TCase {
        const char *Typed;
        bool Accepted;
        const char *Message; // nullptr: none
        const char *Tag;     // the line's tag number after it; nullptr: unchanged
        const char *Uretici;
    };
    // A letter, a dot or a sign is refused without a message, because such text is not a number of
    // digits. 999 is well formed but not in the grid, so it is refused with its message. kBiber
    // stands there twice, and the later row gives the producer. An empty text is accepted and
    // empties the tag.
    const TCase cases[] = {
        {"2260000012345", true, nullptr, "2260000012345", "ÜRETİCİ A.Ş."},
        {"22600A0012345", false, nullptr, nullptr, nullptr},
        {"2260000012345.", false, nullptr, nullptr, nullptr},
        {"-1", false, nullptr, nullptr, nullptr},
        {"999", false, "999 Kodlu Künye Bulunamadı.!", nullptr, nullptr},
        {"1170000000001", true, nullptr, "1170000000001", "İKİNCİ"},
        {"", true, nullptr, "", ""},
    };
    // The cases build on one another: a refused number must leave the tag that the last accepted
    // one set.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Typed);
        const auto before = Tag(form, 1);
        const qsizetype messages = prompt.Scripted().Messages().size();
        EXPECT_EQ(Type(form, 1, QString::fromUtf8(c.Typed)), c.Accepted);
        if (c.Message)
            EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
        else
            EXPECT_EQ(prompt.Scripted().Messages().size(), messages);
        const auto after = Tag(form, 1);
        // Also after the empty text an object stays on the cell, with an empty number and
        // producer.
        ASSERT_TRUE(after);
        if (!c.Tag) {
            // This compares the pointers, so a refusal must leave the very same object, not an
            // equal new one.
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after->fKunyeNo, QString::fromUtf8(c.Tag));
        EXPECT_EQ(after->fUreticiAdi, QString::fromUtf8(c.Uretici));
    }
    // Every number was looked up in the grid filled by the first query, also the unknown 999.
    EXPECT_EQ(Queries(), 1u);
}

TEST_P(KunyeForm, APickedTagGoesOntoTheLineAndALineWithoutStockGetsOneFromTheList) {
    // A stock whose name equals the product name of kDomates, so that the search in the stock list
    // finds exactly this one.
    const qint64 domates = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                    {{"@STOKKODU", "S003"},
                                     {"@STOKADI", "DOMATES"},
                                     {"@TOPTANKDVID", kdv8},
                                     {"@PERAKENDEKDVID", kdv8},
                                     {"@BIRIMID", kg}});
    F &form = WithPlate();
    Fill(form, QStringLiteral("K-2"), {{parca, "1", "5"}});

    // F10 in the tag column: the silent query, then the panel for picking.
    form.iActiveRow = 1;
    // F10 acts on the current cell, so the active row and the tag column are set before the key
    // arrives.
    form.grdMain->SelectCell(F::colKunyeNo, 1);
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    // The key event is handed straight to the handler, whose true means that it used the key.
    EXPECT_TRUE(form.grdMainKeyDown(&f10));
    EXPECT_EQ(Queries(), 1u);
    EXPECT_TRUE(form.pnlKunye->isVisibleTo(&form));
    EXPECT_TRUE(form.btnKunyeSec->isVisibleTo(&form));
    // The panel names the stock of the line that the tag is being picked for.
    EXPECT_EQ(form.lblKunyeStokAdi->text(), QStringLiteral("ÇAY 1 KG"));
    // A line with stock keeps it and takes the tag's quantity.
    form.grdKunye->SelectCell(1, 2);
    form.btnKunyeSecClick();
    EXPECT_FALSE(form.pnlKunye->isVisibleTo(&form));
    // The stock stays parca although the tag names another product. The quantity becomes 40, and
    // at the line's price of 5 the total is 200.
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca));
    EXPECT_EQ(form.grdMain->Cells(F::colKunyeNo, 1), kBiber);
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colMiktar, 1), TDecimal()), DecimalOf("40"));
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colAraToplam, 1), TDecimal()),
              DecimalOf("200"));
    ASSERT_TRUE(Tag(form, 1));
    EXPECT_EQ(Tag(form, 1)->fUrunAdi, QStringLiteral("BİBER"));
    EXPECT_EQ(Tag(form, 1)->fUretimTarihi, QStringLiteral("09.03.2026"));

    // A line without stock: the stock list searched for the tag's product.
    int listed = -1;
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        auto *list = qobject_cast<TfrmlstMain *>(&ADialog);
        if (list) {
            list->EnsureCreated();
            listed = list->grdList->Model()->Data().RecordCount();
        }
        return Choose(ADialog, "STOKADI", "DOMATES");
    });
    form.iActiveRow = 2;
    form.KunyeListesi();
    EXPECT_EQ(Queries(), 1u); // the grid is filled: no second query
    form.grdKunye->SelectCell(1, 1);
    form.btnKunyeSecClick();
    // The list was opened already narrowed to the product name; the other stocks are not in it.
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 2), QString::number(domates));
    EXPECT_EQ(form.grdMain->Cells(F::colStokAdi, 2), QStringLiteral("DOMATES"));
    EXPECT_EQ(form.grdMain->Cells(F::colKunyeNo, 2), kDomates);
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colMiktar, 2), TDecimal()),
              DecimalOf("1250.5"));
    ASSERT_TRUE(Tag(form, 2));
    // The tag on the line carries the label details too, not just the number and quantity.
    EXPECT_EQ(Tag(form, 2)->fMalinCinsi, QStringLiteral("SALKIM"));

    // The list cancelled: the line stays without stock, the tag on it.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    form.iActiveRow = 3;
    form.KunyeListesi();
    form.grdKunye->SelectCell(1, 1);
    form.btnKunyeSecClick();
    EXPECT_TRUE(form.grdMain->Cells(F::colStokID, 3).isEmpty());
    EXPECT_EQ(form.grdMain->Cells(F::colKunyeNo, 3), kDomates);
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colMiktar, 3), TDecimal()),
              DecimalOf("1250.5"));
    EXPECT_TRUE(Tag(form, 3));

    // An empty row of the tag grid attaches nothing.
    form.iActiveRow = 4;
    form.KunyeListesi();
    // Row 3 is the empty row after the two tags. Picking it leaves the panel open, so another row
    // can still be chosen.
    form.grdKunye->SelectCell(1, 3);
    form.btnKunyeSecClick();
    EXPECT_FALSE(Tag(form, 4));
    EXPECT_TRUE(form.pnlKunye->isVisibleTo(&form));
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
}

using KunyeSave = KunyeDb;

TEST_P(KunyeSave, ATagIsSavedAndLoadedBackWithItsLine) {
    F &form = WithPlate();
    // Two lines, of which only the first gets a tag, so the save has to store one kind beside the
    // other.
    Fill(form, QStringLiteral("K-3"), {{parca, "2", "5"}, {tartili, "1", "7"}});
    form.edtAracPlakaNoButtonClick();
    // The query by button has filled the grid, so the number typed next is checked there without a
    // second query.
    form.pnlKunye->hide();
    ASSERT_TRUE(Type(form, 1, kDomates));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("K-3"));
    ASSERT_GT(id, 0);
    // Reads the tags through their lines, so a tag counts only when it hangs on a line of this
    // invoice. Run again after each save to see what that save left.
    const auto stored = [&] {
        return QueryToDataSet(
            *conn,
            QStringLiteral(
                "SELECT D.KALEMNO, D.KUNYENO AS SATIRKUNYENO, K.KUNYENO, K.URETICIADI, "
                "K.URETIMYERI, K.URETIMSEKLI, K.URUNCINSI, K.URETIMTARIHI "
                "FROM TBL_FATURA_DETAY_KUNYE K JOIN TBL_FATURA_DETAY D ON D.ID = K.DETAYID "
                "WHERE D.BELGEID = ? ORDER BY D.KALEMNO"),
            {id});
    };
    {
        const auto rows = stored();
        // Two lines but one tag row; a line without a tag must not store an empty one. The number
        // is kept both in the line and in the tag's own table.
        ASSERT_EQ(rows.RecordCount(), 1);
        EXPECT_EQ(rows.Value(0, QStringLiteral("KALEMNO")).AsInteger(), 1);
        EXPECT_EQ(rows.Value(0, QStringLiteral("SATIRKUNYENO")).AsString(), kDomates);
        EXPECT_EQ(rows.Value(0, QStringLiteral("KUNYENO")).AsString(), kDomates);
        EXPECT_EQ(rows.Value(0, QStringLiteral("URETICIADI")).AsString(),
                  QStringLiteral("ÜRETİCİ A.Ş."));
        EXPECT_EQ(rows.Value(0, QStringLiteral("URETIMYERI")).AsString(),
                  QStringLiteral("ANTALYA"));
        EXPECT_EQ(rows.Value(0, QStringLiteral("URETIMSEKLI")).AsString(),
                  QStringLiteral("ÖRTÜ ALTI"));
        EXPECT_EQ(rows.Value(0, QStringLiteral("URUNCINSI")).AsString(), QStringLiteral("SALKIM"));
        EXPECT_EQ(rows.Value(0, QStringLiteral("URETIMTARIHI")).AsDateTime().date(),
                  QDate(2026, 3, 1));
    }
    // The line without a tag has NULL in its number column, not an empty text.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY WHERE BELGEID = ? "
                                   "AND KUNYENO IS NULL"),
                    {id}),
              1);

    // Loaded back: the tag on its line, read from the database.
    F &again = OpenWatched();
    again.IsShowSaveMessage = false;
    // Putting the id into a second form loads the invoice, so the checks below do not see what the
    // first form still holds.
    again.edtID->setText(QString::number(id));
    EXPECT_EQ(again.grdMain->Cells(F::colKunyeNo, 1), kDomates);
    const auto tag = Tag(again, 1);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->fKunyeNo, kDomates);
    EXPECT_EQ(tag->fUreticiAdi, QStringLiteral("ÜRETİCİ A.Ş."));
    EXPECT_EQ(tag->fUretimYeri, QStringLiteral("ANTALYA"));
    EXPECT_EQ(tag->fUretimSekli, QStringLiteral("ÖRTÜ ALTI"));
    EXPECT_EQ(tag->fMalinCinsi, QStringLiteral("SALKIM"));
    EXPECT_EQ(tag->fUretimTarihi, QStringLiteral("01.03.2026"));
    // After loading, the product name is that of the line's stock; the registry's DOMATES does not
    // come back.
    EXPECT_EQ(tag->fUrunAdi, QStringLiteral("ÇAY 1 KG"));
    EXPECT_FALSE(Tag(again, 2));
    // Loading asks the registry nothing.
    EXPECT_EQ(Queries(), 1u);

    // Another tag replaces it; an emptied cell leaves none.
    again.edtAracPlakaNo->setText(kPlaka);
    ASSERT_TRUE(Type(again, 1, kBiber));
    ASSERT_TRUE(again.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    {
        const auto rows = stored();
        // The new tag takes the place of the old one: one row, not two. kBiber has no label
        // details, so its producer is the tag's own and the place stays empty.
        ASSERT_EQ(rows.RecordCount(), 1);
        EXPECT_EQ(rows.Value(0, QStringLiteral("KUNYENO")).AsString(), kBiber);
        EXPECT_EQ(rows.Value(0, QStringLiteral("URETICIADI")).AsString(),
                  QStringLiteral("KOMİSYONCU"));
        EXPECT_TRUE(rows.Value(0, QStringLiteral("URETIMYERI")).AsString().isEmpty());
    }
    // The save loaded the invoice again.
    ASSERT_EQ(Tag(again, 1)->fKunyeNo, kBiber);
    // Clearing the number and saving removes the stored tag row. The count over the whole table
    // also shows that no row without a line is left behind.
    ASSERT_TRUE(Type(again, 1, QString()));
    ASSERT_TRUE(again.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_TRUE(stored().IsEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_KUNYE")), 0);
}

// Tags are written in the same transaction as the invoice, so an error in a tag has to undo the
// header and the lines written before it.
TEST_P(KunyeSave, AFailingTagTakesTheInvoiceBack) {
    F &form = WithPlate();
    Fill(form, QStringLiteral("K-4"), {{parca, "1", "5"}, {parca, "1", "6"}});
    form.edtAracPlakaNoButtonClick();
    form.pnlKunye->hide();
    // Both lines carry a tag, so the save calls the tag procedure for more than one line.
    ASSERT_TRUE(Type(form, 1, kDomates));
    ASSERT_TRUE(Type(form, 2, kBiber));
    // Makes the named procedure fail for as long as this object lives, which is until the end of
    // the test.
    TFailingProcedure failing(QStringLiteral("SP_FATURA_DETAY_KUNYE_INSERT"), 2);
    EXPECT_FALSE(form.btnSaveClick());
    // The database's own error text reaches the user, so the cause is not hidden behind a general
    // message.
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains(TFailingProcedure::Text()))
        << prompt.Scripted().LastMessage().toStdString();
    ExpectNothingStored();
    // The tag table is counted apart, because a tag left there would not show among the invoices.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_KUNYE")), 0);
}

// KunyeForm and KunyeSave are two names for one fixture, which lets each have its own databases.
// The form tests are about the form and the registry, so one database is enough for them.
INSTANTIATE_TEST_SUITE_P(SQLite, KunyeForm, ::testing::Values(TTestBackend::SQLite),
                         [](const auto &AInfo) { return std::string(BackendName(AInfo.param)); });
// The save tests depend on procedures, NULL handling and rollback, so they run on every database
// in TestBackends().
INSTANTIATE_TEST_SUITE_P(Backends, KunyeSave, ::testing::ValuesIn(TestBackends()),
                         [](const auto &AInfo) { return std::string(BackendName(AInfo.param)); });

} // namespace
