// The model card: the variant matrix, the code caps, the save's refusals and
// the variants with their stock cards.
#include "textile/ModelTanim.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "tests/stock/ListChoose.h"
#include "tests/textile/TextileFixture.h"
#include "textile/ModelMatris.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Drives the model card without a visible window and checks the tables it writes. The fixture
// seeds one tax rate, two units, a stock group, three colours and two scales through the stored
// procedures, and the tests refer to those rows by the IDs kept here. A test fills the card, sets
// its scales, ticks cells of the matrix and saves, then reads back either the grid or the variants
// joined to their stock cards. The order matters: a new card comes first, then the colours, then
// the scales, and the cells last, since rows and columns exist only once the matrix is built.
class ModelTanim : public TextileFixture {
protected:
    const char *FormName() const override { return "frmModelTanim"; }
    // The base fixture opens the connection used here, so its SetUp has to run first. Each call
    // gives back the ID of the row it wrote.
    void SetUp() override {
        TextileFixture::SetUp();
        kdv = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 8}});
        adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
        koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLI"}});
        grup =
            CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "001"}, {"@GRUPADI", "GİYİM"}});
        // The order fixes the indexes the tests use: renk[0] is KRM, renk[1] MAV and renk[2] SYH.
        // The description, such as "KRM RENK", is what the matrix shows, while the bare code goes
        // into the stock code.
        for (const char *kod : {"KRM", "MAV", "SYH"})
            renk.push_back(CallProc(*conn, "SP_RENK_TIP_INSERT;1",
                                    {{"@KOD", kod}, {"@ACIKLAMA", QString(kod) + " RENK"}}));
        beden = AddScale("BEDEN", "STD");
        // The row IDs are kept because the variants refer to a size by its detail row, not by its
        // number. The dimension rows below are compared only by their names, so their IDs are
        // dropped.
        for (const char *n : {"36", "38", "40"})
            bedenRows.push_back(AddScaleRow("BEDEN", beden, n));
        kavala = AddScale("KAVALA", "BOY");
        for (const char *n : {"K", "N", "U"})
            AddScaleRow("KAVALA", kavala, n);
    }
    TfrmModelTanim *NewCard() { return new TfrmModelTanim(nullptr, conn.get()); }
    // A new model that passes every check, with the given colours ticked.
    void Fill(TfrmModelTanim &AForm, const QString &AKod, std::initializer_list<int> AColours) {
        // New comes first so that nothing of an earlier case stays on the card. The short name is
        // not set here although a save refuses an empty one, so the card has to supply it itself.
        // No scale is set either: a test that wants one calls Scales afterwards.
        AForm.btnNew->click();
        AForm.edtModelKodu->setText(AKod);
        AForm.edtModelAdi->setText("ELBİSE " + AKod);
        AForm.edtGrupID->setText(QString::number(grup));
        AForm.edtKDVID->setText(QString::number(kdv));
        AForm.edtBirimID->setText(QString::number(adet));
        for (int c : AColours)
            AForm.SetRenkChecked(QString::number(renk[size_t(c)]), true);
    }
    // Writes the IDs straight into the ID fields, past the lookups, and an empty text stands for
    // no scale. The matrix is then loaded by an explicit call, which is why the colours must
    // already be ticked.
    void Scales(TfrmModelTanim &AForm, bool ABeden, bool AKavala) {
        AForm.edtBedenID->setText(ABeden ? QString::number(beden) : QString());
        AForm.edtKavalaID->setText(AKavala ? QString::number(kavala) : QString());
        AForm.LoadRenkBedenKavala();
    }
    // Sets the cell's text and then calls the change handler by hand, as a click on the box would.
    // The text alone is not enough, since the row also keeps its own list of ticked sizes. Row 0
    // holds the headers, so rows count from 1.
    void Tick(TfrmModelTanim &AForm, int ACol, int ARow) {
        AForm.grdMain->SetCells(ACol, ARow, "1");
        AForm.grdMainCheckBoxChange(ACol, ARow);
    }
    // RENKID/BEDENDETAYID -> STOKID of the model's variants, in ID order;
    // every variant must have a stock card.
    QStringList Variants(qint64 AModel) {
        // The join is an inner one, so a variant without a stock card drops out and shows up as a
        // list that is too short. A row reads colour/size/dimension->stock card; with IDs 5 and 2,
        // no dimension and stock card 9 it is "5/2/->9". As the stock ID is part of the text,
        // comparing two lists also shows whether the cards were kept or made anew.
        TQuery q(conn.get());
        q.SetSQL("SELECT D.RENKID, D.BEDENDETAYID, D.KAVALADETAYID, D.STOKID, S.STOKKODU FROM "
                 "TBL_MODEL_DETAY D JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID WHERE D.MODELID = ? "
                 "ORDER BY D.ID");
        q.AddValue(AModel);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName("RENKID").AsString() + "/" +
                        q.FieldByName("BEDENDETAYID").AsString() + "/" +
                        q.FieldByName("KAVALADETAYID").AsString() + "->" +
                        q.FieldByName("STOKID").AsString();
        return rows;
    }
    // The ticked cells of the matrix as colour/size/dimension names.
    static QStringList TickedCells(const TDocumentGrid &AGrid) {
        // Works with names instead of positions, so two grids compare equal even if a reload puts
        // the colours in another order.
        QStringList cells;
        // Only a matrix with a dimension scale has this header in column 2; without one the sizes
        // start there. The column count is tested first so that column 2 is not read in a narrower
        // grid.
        const bool kavala = AGrid.ColCount() > 2 && AGrid.Cells(2, 0) == QStringLiteral("Boyut");
        for (int r = 1; r < AGrid.RowCount(); ++r) {
            QString colour;
            // A colour's name stands only in the first row of its block, so a blank one is looked
            // up in the rows above. With three dimensions per colour, row 8 is blank and takes its
            // name from row 7.
            for (int up = r; up >= 1 && colour.isEmpty(); --up)
                colour = AGrid.Cells(1, up);
            for (int col = kavala ? 3 : 2; col < AGrid.ColCount(); ++col)
                if (AGrid.Cells(col, r) == QLatin1String("1"))
                    cells << colour + "/" + AGrid.Cells(col, 0) + "/" +
                                 (kavala ? AGrid.Cells(2, r) : QString());
        }
        cells.sort();
        return cells;
    }
    // The start of a row of Variants up to its arrow. Size row 0 means no size and leaves that
    // part empty, as in "5//". The dimension part is always empty, so with "->" added it matches
    // only variants without a dimension.
    QString Tag(int AColour, qint64 ABedenRow = 0) const {
        return QString::number(renk[size_t(AColour)]) + "/" +
               (ABedenRow ? QString::number(ABedenRow) : QString()) + "/";
    }

    qint64 kdv = 0, adet = 0, koli = 0, grup = 0, beden = 0, kavala = 0;
    std::vector<qint64> renk, bedenRows;
};

// The expected sizes come from the layout: one leading column, the colour name, a dimension column
// if there is such a scale, and one column per size. Two colours with both scales give 1 + 1 + 1 +
// 3 = 6 columns and 1 + 2 x 3 = 7 rows with the header. With no colour ticked the grid stays at 1
// column and 11 rows, whatever the scales are.
TEST_P(ModelTanim, TheMatrixHasARowPerColourAndDimensionAndAColumnPerSize) {
    THolder<TfrmModelTanim> form(NewCard());
    const struct {
        int Colours;
        bool Beden, Kavala;
        int Cols, Rows;
        QStringList Names; // column 1 of the data rows
    } cases[] = {
        {0, true, true, 1, 11, {}},
        {1, false, false, 2, 2, {"KRM RENK"}},
        {2, true, false, 5, 3, {"KRM RENK", "MAV RENK"}},
        {2, true, true, 6, 7, {"KRM RENK", "", "", "MAV RENK", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Cols);
        // One card serves all the cases, so New has to drop the colours ticked by the case before.
        form->btnNew->click();
        for (int i = 0; i < c.Colours; ++i)
            form->SetRenkChecked(QString::number(renk[size_t(i)]), true);
        Scales(*form.Form, c.Beden, c.Kavala);
        TDocumentGrid &grid = *form->grdMain;
        EXPECT_EQ(grid.ColCount(), c.Cols);
        EXPECT_EQ(grid.RowCount(), c.Rows);
        // A matrix without colours has no headers or row objects to look at.
        if (c.Colours == 0)
            continue;
        EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("Renk Adı"));
        QStringList names;
        for (int r = 1; r < grid.RowCount(); ++r) {
            names << grid.Cells(1, r);
            // An assertion and not an expectation, because the row object is dereferenced further
            // down.
            ASSERT_TRUE(ModelMatris::RowOf(grid, r));
        }
        EXPECT_EQ(names, c.Names);
        if (c.Kavala) {
            EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("Boyut"));
            EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("N"));
            // Row 3 shows no colour name, being the third dimension of the first colour, yet its
            // row object still carries that colour's ID.
            EXPECT_EQ(ModelMatris::RowOf(grid, 3)->fRenkID, QString::number(renk[0]));
        }
        if (c.Beden) {
            // The first size column moves from 2 to 3 when the dimension column is there. The one
            // after it is the second size, 38, in both layouts.
            const int first = c.Kavala ? 3 : 2;
            EXPECT_EQ(grid.Cells(first + 1, 0), QStringLiteral("38"));
            EXPECT_EQ(ModelMatris::BedenOf(grid, first + 1)->fBedenDetayID,
                      QString::number(bedenRows[1]));
        }
    }
}

// The matrix has six rows, three dimensions for each of two colours, and the sizes 36, 38 and 40
// stand in columns 3, 4 and 5. Each step starts from the ticks the step before left, so the steps
// cannot be reordered.
TEST_P(ModelTanim, TheCopiesOfTheMenuStayInTheirRowColumnOrColour) {
    THolder<TfrmModelTanim> form(NewCard());
    Fill(*form.Form, "M1", {0, 1});
    Scales(*form.Form, true, true);
    TDocumentGrid &grid = *form->grdMain;
    // Draws one column from top to bottom as marks: "xxx..." is the first colour fully ticked and
    // the second not at all.
    auto ticked = [&grid](int ACol) {
        QString marks;
        for (int r = 1; r < grid.RowCount(); ++r)
            marks += grid.Cells(ACol, r) == "1" ? "x" : ".";
        return marks;
    };
    Tick(*form.Form, 4, 1);
    // The menu's methods are called directly, so both the selected cell and the active row are set
    // by hand first.
    grid.SelectCell(4, 1);
    form->iActiveRow = 1;
    form->mnuAsagiKopyalaRenk();
    EXPECT_EQ(ticked(4), "xxx...") << "only the rows of the first colour";
    // The copy must reach the row object too, not just the cell's text. Row 3 was never ticked by
    // hand, so its entry can only come from the copy.
    EXPECT_TRUE(ModelMatris::RowOf(grid, 3)->Find(QString::number(renk[0]),
                                                  QString::number(bedenRows[1]),
                                                  ModelMatris::RowOf(grid, 3)->fKavalaDetayID));
    // Still from row 1, but this copy does not stop at the end of the colour and fills all six
    // rows.
    form->mnuAsagiKopyala();
    EXPECT_EQ(ticked(4), "xxxxxx");
    // Cell 3 of row 2 is not ticked. A copy carries the state of the cell, so it clears column 4
    // in that row and leaves the other rows alone.
    form->iActiveRow = 2;
    grid.SelectCell(3, 2);
    form->mnuSagaKopyala();
    EXPECT_EQ(ticked(4), "x.xxxx") << "the unticked cell copied to the right";
    Tick(*form.Form, 3, 3);
    form->iActiveRow = 3;
    grid.SelectCell(3, 3);
    form->mnuSagaKopyala();
    // The two columns are joined: "..x..." for column 3, ticked by hand, and "..x..." for column
    // 5, reached by the copy.
    EXPECT_EQ(ticked(3) + ticked(5), "..x.....x...");
    form->mnuTumunuSec();
    // Three size columns of six rows make 18 marks.
    EXPECT_EQ(ticked(3) + ticked(4) + ticked(5), QString(18, 'x'));
    form->mnuSecimiKaldir();
    EXPECT_EQ(ticked(3) + ticked(4) + ticked(5), QString(18, '.'));
    EXPECT_TRUE(ModelMatris::RowOf(grid, 1)->fBedenList.empty());
}

// Each scale takes three characters off the model code: 16 without a scale, 13 with sizes and 10
// with dimensions as well. A code already typed is cut to the new length and not refused.
TEST_P(ModelTanim, ANewModelsCodeIsCappedAndCutByItsScales) {
    THolder<TfrmModelTanim> form(NewCard());
    // The code has exactly 16 letters, so it fits at first and each later cut shows in its end.
    Fill(*form.Form, "ABCDEFGHIJKLMNOP", {0});
    EXPECT_EQ(form->edtModelKodu->maxLength(), 16);
    EXPECT_EQ(form->edtModelKodu->text().size(), 16);
    Scales(*form.Form, true, false);
    EXPECT_EQ(form->edtModelKodu->text(), "ABCDEFGHIJKLM");
    Scales(*form.Form, true, true);
    EXPECT_EQ(form->edtModelKodu->text(), "ABCDEFGHIJ");
    EXPECT_EQ(form->edtModelKodu->maxLength(), 10);
    // The limit belongs to the model on the card, so a new one starts again at 16.
    form->btnNew->click();
    EXPECT_EQ(form->edtModelKodu->maxLength(), 16);
}

// Each case takes a card that would pass and breaks it in one place, in the order in which the
// save checks. The message must be the only one, so the save has to stop at its first refusal.
TEST_P(ModelTanim, TheSaveRefusesInItsOrderAndWritesNothing) {
    // With this setting on, the second special code is required, which the first case relies on.
    // The field has index 1 in the card's array.
    CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1", {{"@TIP", "S"}, {"@OZELKOD2CHECK", true}});
    const qint64 ozelKod =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKOD", "YAZ"}, {"@OZELKODNO", 2}});
    THolder<TfrmModelTanim> form(NewCard());
    using TStep = std::function<void(TfrmModelTanim &)>;
    const QString a = QString::number(adet), k = QString::number(koli);
    const struct {
        // Spoils the filled card just before the save.
        TStep Break;
        const char *Refusal;
    } cases[] = {
        {[](TfrmModelTanim &f) {
             f.edtOzelKodID[1]->clear();
             // The model code is emptied too, so the message shows that the special code is
             // checked before it.
             f.edtModelKodu->clear();
         },
         "Özel Kod 2 Bilgisi Girilmemiş.!"},
        {[](TfrmModelTanim &f) { f.edtModelKodu->setText(" "); }, "Model Kodu Boş Geçilemez.!"},
        {[](TfrmModelTanim &f) {
             f.edtModelAdi->clear();
             // The short name gets a text of its own, so that only the model name is missing.
             f.edtKisaAdi->setText("K");
         },
         "Model Adı Boş Geçilemez.!"},
        {[](TfrmModelTanim &f) { f.edtGrupID->clear(); }, "Grup Boş Geçilemez.!"},
        {[](TfrmModelTanim &f) { f.edtKisaAdi->clear(); }, "Kısa Adı Boş Geçilemez.!"},
        {[](TfrmModelTanim &f) { f.edtKDVID->clear(); }, "KDV Boş Geçilemez.!"},
        {[](TfrmModelTanim &f) { f.edtBirimID->clear(); }, "1. Birim Boş Geçilemez.!"},
        {[k](TfrmModelTanim &f) { f.edtBirimID2->setText(k); },
         "2. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!"},
        {[k](TfrmModelTanim &f) {
             f.edtBirimID3->setText(k);
             // The case before left the second multiplier untouched; here the third is negative.
             // Both must be refused, as a multiplier has to be above zero.
             f.edtBirimCarpan3->SetValue(-1);
         },
         "3. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!"},
        {[a](TfrmModelTanim &f) {
             f.edtBirimID2->setText(a);
             // A multiplier above zero lets the card pass the multiplier check, so that the
             // comparison of the units is reached.
             f.edtBirimCarpan2->SetValue(2);
         },
         "Birinci Birim ile İkinci Birim Aynı Olamaz.!"},
        {[a](TfrmModelTanim &f) {
             f.edtBirimID3->setText(a);
             f.edtBirimCarpan3->SetValue(2);
         },
         "Birinci Birim ile Üçüncü Birim Aynı Olamaz.!"},
        {[k](TfrmModelTanim &f) {
             // The second and third unit both become KOLI while the first stays ADET, so only this
             // pair is equal.
             for (auto [id, carp] : {std::pair{f.edtBirimID2, f.edtBirimCarpan2},
                                     std::pair{f.edtBirimID3, f.edtBirimCarpan3}}) {
                 id->setText(k);
                 carp->SetValue(3);
             }
         },
         "İkinci Birim ile Üçüncü Birim Aynı Olamaz.!"},
        {[](TfrmModelTanim &f) {
             for (int i = 0; i < f.lstVColors->topLevelItemCount(); ++i)
                 f.lstVColors->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
         },
         "Renk Seçimi Yapılmamış.!"},
        {[this](TfrmModelTanim &) { SetMuhasebe("1"); }, "Detay Kodu Boş Geçilemez.!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Refusal);
        // The last case turns this setting on, which makes the detail code required. It is set
        // back before each fill so that no case depends on another.
        SetMuhasebe("0");
        Fill(*form.Form, "M1", {0});
        // Has to follow Fill, which starts a new card.
        form->edtOzelKodID[1]->setText(QString::number(ozelKod));
        c.Break(*form.Form);
        // Forgets the messages of earlier cases, as the list is compared as a whole.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    EXPECT_EQ(CountRows(*conn, "TBL_MODEL_MAIN"), 0);
    SetMuhasebe("0");
    // The same card without a break is saved, which proves that each refusal above came from its
    // own break and not from the filling.
    Fill(*form.Form, "M1", {0});
    form->edtOzelKodID[1]->setText(QString::number(ozelKod));
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
}

// The ticks are KRM in 36 and 40 and MAV in 38, so three of the six cells become variants. The
// first save is then repeated, once unchanged and once without MAV, to see which rows survive.
TEST_P(ModelTanim, EveryTickedCellBecomesAVariantWithItsStockCardAndAnUntickedColourGoes) {
    THolder<TfrmModelTanim> form(NewCard());
    Fill(*form.Form, "M1", {0, 1});
    Scales(*form.Form, true, false);
    Tick(*form.Form, 2, 1);
    Tick(*form.Form, 4, 1);
    Tick(*form.Form, 3, 2);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 model = form->edtID->text().toLongLong();
    const QStringList first = Variants(model);
    // Stops the test here if a variant is missing, since the list is indexed below.
    ASSERT_EQ(first.size(), 3);
    EXPECT_TRUE(first[0].startsWith(Tag(0, bedenRows[0]) + "->"));
    EXPECT_TRUE(first[1].startsWith(Tag(0, bedenRows[2]) + "->"));
    EXPECT_TRUE(first[2].startsWith(Tag(1, bedenRows[1]) + "->"));
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_MAIN"), 3);
    // The stock code joins model code, colour code and size: M1 + KRM + 36. The name does the same
    // with the descriptions. The card's ID is the part of the row after the arrow.
    EXPECT_EQ(Row("TBL_STOK_MAIN", first[0].section("->", 1).toLongLong(),
                  {"STOKKODU", "STOKADI", "GRUPID", "RENKID", "BEDENDETAYID"}),
              QStringLiteral("M1KRM36|ELBİSE M1 KRM RENK 36|%1|%2|%3")
                  .arg(grup)
                  .arg(renk[0])
                  .arg(bedenRows[0]));

    // Shown again, the variants come ticked; a second save changes nothing.
    form->FindID(QString::number(model));
    EXPECT_EQ(form->grdMain->Cells(2, 1), "1");
    // A cell that is not ticked is empty, not "0".
    EXPECT_EQ(form->grdMain->Cells(3, 1), "");
    EXPECT_EQ(form->grdMain->Cells(3, 2), "1");
    // Once the model has stored variants its size scale can no longer be changed.
    EXPECT_FALSE(form->edtBeden->isEnabled());
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The stock card IDs are part of the comparison, so the save may not delete the variants and
    // write them again.
    EXPECT_EQ(Variants(model), first);

    form->SetRenkChecked(QString::number(renk[1]), false);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The first two rows are those of KRM, which keep their stock cards while MAV's variant goes.
    EXPECT_EQ(Variants(model), first.mid(0, 2));
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_MAIN"), 2) << "the variant's stock card went with it";
    form->SetRenkChecked(QString::number(renk[1]), true);
    EXPECT_EQ(form->grdMain->Cells(3, 2), "") << "ticked again, it has no cell ticked";
}

// The ticks of every colour come back: on the card right after the save, on
// the same card shown again and on a card opened anew (the program started
// again), with and without a dimension scale.
TEST_P(ModelTanim, TheGridShowsEveryColoursVariantsAfterTheSaveAndReopening) {
    const struct {
        bool Kavala;
        // Both cases tick every colour and give the third one two cells. With dimensions the
        // blocks start at rows 1, 4 and 7, so {5, 7} is SYH/40/K and {3, 8} is SYH/36/N.
        std::vector<std::pair<int, int>> Ticks; // column, row
    } cases[] = {
        {false, {{2, 1}, {3, 2}, {4, 3}, {2, 3}}},
        {true, {{3, 1}, {4, 4}, {5, 7}, {3, 8}}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kavala ? "with dimensions" : "sizes only");
        // G1 and then G2, as both models stay in the same database.
        const QString kod = QStringLiteral("G%1").arg(++n);
        QStringList ticked;
        {
            THolder<TfrmModelTanim> form(NewCard());
            Fill(*form.Form, kod, {0, 1, 2});
            Scales(*form.Form, true, c.Kavala);
            for (const auto &[col, row] : c.Ticks)
                Tick(*form.Form, col, row);
            ticked = TickedCells(*form->grdMain);
            // Makes sure the helper sees every tick; otherwise two empty lists would pass as equal
            // further on.
            ASSERT_EQ(ticked.size(), qsizetype(c.Ticks.size()));
            ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
            EXPECT_EQ(TickedCells(*form->grdMain), ticked) << "after the save";
            const QString id = form->edtID->text();
            // New clears the grid first, so what is compared next must have been loaded by FindID.
            form->btnNew->click();
            form->FindID(id);
            EXPECT_EQ(TickedCells(*form->grdMain), ticked) << "shown again";
        }
        // A new card opens on the last model.
        THolder<TfrmModelTanim> again(NewCard());
        // The last model is loaded when the card is shown, so the pending events are run before
        // the fields are read. The first card is already gone by then, as its block has ended.
        again->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(again->edtModelKodu->text(), kod);
        EXPECT_EQ(TickedCells(*again->grdMain), ticked) << "opened anew";
    }
}

// Without a scale each ticked colour is itself a variant, and no cell has to be ticked. KRM and
// SYH give two rows with empty size and dimension parts.
TEST_P(ModelTanim, AColourOnlyModelSavedTwiceKeepsItsVariantsStockCards) {
    THolder<TfrmModelTanim> form(NewCard());
    Fill(*form.Form, "M2", {0, 2});
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 model = form->edtID->text().toLongLong();
    const QStringList first = Variants(model);
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first[0].startsWith(Tag(0) + "->"));
    EXPECT_EQ(form->grdMain->ColCount(), 2);

    form->FindID(QString::number(model));
    // Changes a field that has nothing to do with the variants, so the save has something to write
    // while they must stay as they are.
    form->edtAciklama->setText("yeni");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Variants(model), first) << "the same variants with the same stock cards";
    // Swaps KRM for MAV. SYH keeps its row and stock card and now comes first, and MAV's new row
    // comes last because the list is in ID order.
    form->SetRenkChecked(QString::number(renk[0]), false);
    form->SetRenkChecked(QString::number(renk[1]), true);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const QStringList last = Variants(model);
    ASSERT_EQ(last.size(), 2);
    EXPECT_EQ(last[0], first[1]);
    EXPECT_TRUE(last[1].startsWith(Tag(1) + "->"));
}

// The second model passes the card's own checks and fails only in the database, so the test shows
// that whatever the save had written by then is taken back.
TEST_P(ModelTanim, AFailingSaveLeavesNothingAndSaysWhy) {
    THolder<TfrmModelTanim> form(NewCard());
    Fill(*form.Form, "M3", {0});
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // A second model of the same code: its stock card's code is taken too.
    Fill(*form.Form, "M3", {0, 1});
    // The first save may have left messages, and only those of the failing one count.
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    // Only the start is compared, as the database's own error text follows it.
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Stok Kaydedilemedi.!\r\nHata : ")));
    // All three counts stay at the first model's one row. Not even the second colour, whose stock
    // code was free, leaves anything behind.
    EXPECT_EQ(CountRows(*conn, "TBL_MODEL_MAIN"), 1);
    EXPECT_EQ(CountRows(*conn, "TBL_MODEL_DETAY"), 1);
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_MAIN"), 1);
    EXPECT_EQ(form->edtModelKodu->text(), "M3") << "the card keeps what was typed";
}

// The kept fields get values that differ from those of a new card, so a copy that merely cleared
// the card would be noticed.
TEST_P(ModelTanim, ASaveAsCopyKeepsTheSharedFieldsAndForgetsTheModel) {
    THolder<TfrmModelTanim> form(NewCard());
    Fill(*form.Form, "M4", {0});
    form->edtAlisIsk->SetValue(5);
    form->cbxCalismaSekli->setCurrentIndex(2);
    form->cbxFiyatlandirma->setCurrentIndex(1);
    Scales(*form.Form, true, false);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    form->SaveAs();
    EXPECT_TRUE(form->edtID->text().isEmpty());
    // The code is not carried over, while the name is.
    EXPECT_TRUE(form->edtModelKodu->text().isEmpty());
    EXPECT_EQ(form->edtModelAdi->text(), "ELBİSE M4");
    EXPECT_EQ(form->edtAlisIsk->Value(), 5);
    EXPECT_EQ(form->cbxCalismaSekli->currentIndex(), 2);
    EXPECT_EQ(form->cbxFiyatlandirma->currentIndex(), 1);
    EXPECT_EQ(form->edtGrupID->text(), QString::number(grup));
    EXPECT_TRUE(form->edtBedenID->text().isEmpty());
    // The copy has no variants, so the scale can be chosen again, unlike on a stored model.
    EXPECT_TRUE(form->edtBeden->isEnabled());
    // One column is the empty matrix of a card without colours.
    EXPECT_EQ(form->grdMain->ColCount(), 1);
    // A plain New after the copy drops the kept fields as well.
    form->btnNew->click();
    EXPECT_TRUE(form->edtModelAdi->text().isEmpty());
    EXPECT_EQ(form->cbxCalismaSekli->currentIndex(), 0);
}

// The detail code is chosen from the ledger's list; while there is no ledger
// the button opens nothing and the field stays empty.
TEST_P(ModelTanim, TheDetailCodeComesFromTheLedgersList) {
    // Starts from the company's procedures and adds one that returns two fixed rows. The
    // connection gets only its address, so it must live until the connection is set back at the
    // end.
    TProcCatalogue catalogue = TProcCatalogue::Company();
    catalogue.Register(TProcDef{"SP_TEST_DETAY_KOD_LIST",
                                {},
                                [](TProcContext &ctx) {
                                    TDataSet set(QStringList{"ID", "DETAYNO"});
                                    set.AddRow({7, "120.01"});
                                    set.AddRow({9, "320.05"});
                                    ctx.AddResult(std::move(set));
                                },
                                true});
    conn->SetCatalogue(&catalogue);
    // The hooks are shared by the whole program, so the present one is kept and put back for the
    // tests that follow.
    const auto saved = Hooks().Ledger.DetailCodeList.Function();
    THolder<TfrmModelTanim> form(NewCard());
    form->btnNew->click();

    Hooks().Ledger.DetailCodeList = nullptr;
    // The signal is sent directly, which stands for a press of the field's button.
    emit form->edtDetayKod->LookupRequested();
    EXPECT_TRUE(form->edtDetayKodID->text().isEmpty());

    // Stands in for the ledger: builds a list over the test procedure and hands it to the card,
    // which opens it.
    Hooks().Ledger.DetailCodeList = [](QWidget *AParent, TConnection *AConn) -> TfrmlstMain * {
        auto *list = new TfrmlstMain(false, QString(), QString(), QString(), AParent);
        DefineList(*list, AConn, "frmlstDetayKod", "Detay Kodları", "SP_TEST_DETAY_KOD_LIST;1",
                   {TListColumn{"DETAYNO", "Detay No", 100}});
        return list;
    };
    // The answer is queued first, because the lookup does not return until the list is closed. The
    // second row is picked, so ID 9 cannot come from simply taking the first one.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "DETAYNO", "320.05"); });
    emit form->edtDetayKod->LookupRequested();
    EXPECT_EQ(form->edtDetayKodID->text(), "9");
    EXPECT_EQ(form->edtDetayKod->text(), "320.05");

    // Both are put back before the local catalogue goes out of scope.
    Hooks().Ledger.DetailCodeList = saved;
    conn->SetCatalogue(nullptr);
}

} // namespace

// Runs each test once per database backend and puts the backend's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ModelTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
