// The colours and the assortments.
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/stock/ListChoose.h"
#include "tests/textile/TextileFixture.h"
#include "textile/AsortiTanim.h"
#include "textile/RenkTanim.h"
#include "textile/TextileLists.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Checks the colour card with its list and the assortment card, both against the stored rows. A
// colour goes from the colour box to its stored text and back into the box and the list's swatch.
// An assortment takes its grid rows from a chosen size scale and writes only the sizes with a
// quantity. The scale is picked through a scripted lookup, so the answer has to be prepared before
// the lookup opens.
class RenkAsortiTanim : public TextileFixture {
protected:
    const char *FormName() const override { return "frmRenkTanim"; }
    void SetUp() override {
        TextileFixture::SetUp();
        AllowForms({"frmRenkTanim", "frmAsortiTanim"});
    }
    // Gives code and stored colour joined by a bar, such as "KRM|clRed".
    QString StoredRenk(qint64 AID) { return Row("TBL_RENK_TIP", AID, {"KOD", "RENK"}); }
    // BEDENDETAYID=MIKTAR per row of the assortment, in its list's order.
    QStringList AsortiRows(qint64 AAsorti) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_ASORTI_DETAY_LIST;1");
        // Fetches the procedure's parameters, which have to be there before one can be set by
        // name.
        sp.Parameters.Refresh();
        sp.ParamByName("@ASORTIID") = AAsorti;
        sp.Open();
        QStringList rows;
        for (; !sp.Eof(); sp.Next())
            rows << sp.FieldByName("NUMARASI").AsString() + "=" +
                        QString::number(sp.FieldByName("MIKTAR").AsFloat());
        return rows;
    }
    // Picks the scale with the given code; an empty code closes the list without a choice, as a
    // user who cancels would.
    void PickScale(TfrmAsortiTanim &AForm, const char *AKod) {
        const QString kod = QString::fromUtf8(AKod);
        // The code is captured by value, as the answer runs later, from within the lookup.
        prompt.Scripted().AnswerModal([kod](QDialog &d) {
            if (kod.isEmpty()) {
                qobject_cast<TfrmlstMain *>(&d)->CloseList();
                return int(QDialog::Rejected);
            }
            return Choose(d, "KOD", kod);
        });
        AForm.edtBeden->OpenLookup();
    }
};

TEST_P(RenkAsortiTanim, AColourIsStoredAsItsNameOrDollarTextAndShownAgainExactly) {
    THolder<TfrmRenkTanim> form(NewForm<TfrmRenkTanim>());
    EXPECT_EQ(form->cbRenk->Color(), QColor(Qt::black));
    // The first two colours have a name and are stored by it. The third has none and is stored as
    // hexadecimal with blue first: red 1, green 128 and blue 255 give FF, 80 and 01, so $00FF8001.
    const struct {
        const char *Kod;
        QColor Color;
        const char *Stored;
    } cases[] = {
        {"SYH", QColor(0, 0, 0), "SYH|clBlack"},
        {"KRM", QColor(255, 0, 0), "KRM|clRed"},
        {"TRC", QColor(1, 128, 255), "TRC|$00FF8001"},
    };
    std::vector<qint64> ids;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kod);
        form->btnNew->click();
        form->edtKod->setText(c.Kod);
        form->edtAciklama->setText(QString::fromUtf8(c.Kod) + " RENK");
        form->cbRenk->SetColor(c.Color);
        ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
        ids.push_back(form->edtID->text().toLongLong());
        EXPECT_EQ(StoredRenk(ids.back()), c.Stored);
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        // Puts a colour on the box that none of the cases uses, so the right one can only come
        // from loading the row.
        form->cbRenk->SetColor(QColor(9, 9, 9));
        form->FindID(QString::number(ids[i]));
        EXPECT_EQ(form->cbRenk->Color(), cases[i].Color) << cases[i].Kod;
        const int swatch = form->grdList->Model()->ColumnOfField("RENKSWATCH");
        // The list shows the colours in the order they were saved, so row i belongs to case i.
        EXPECT_EQ(form->grdList->Model()->CellBackground(int(i), "RENKSWATCH"), cases[i].Color);
        EXPECT_GE(swatch, 0);
    }
    // The loop ended on the third colour, which is therefore the one that New keeps.
    form->btnNew->click();
    EXPECT_EQ(form->cbRenk->Color(), cases[2].Color) << "a new colour starts from the last one";
}

TEST_P(RenkAsortiTanim, TheColourRefusalsAndTheListSwatches) {
    THolder<TfrmRenkTanim> form(NewForm<TfrmRenkTanim>());
    // Blanks count as empty, and with both fields missing the code is named first.
    const struct {
        const char *Kod, *Aciklama, *Refusal;
    } cases[] = {
        {" ", "", "Renk Kodu Boş Geçilemez.!"},
        {"MAV", " ", "Açıklama Boş Geçilemez.!"},
    };
    for (const auto &c : cases) {
        prompt.Scripted().ClearCalls();
        form->btnNew->click();
        form->edtKod->setText(c.Kod);
        form->edtAciklama->setText(c.Aciklama);
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    EXPECT_EQ(CountRows(*conn, "TBL_RENK_TIP"), 0);
    EXPECT_FALSE(form->btnSearch->isEnabled());
    EXPECT_EQ(form->edtKod->maxLength(), 10);
    EXPECT_EQ(form->edtAciklama->maxLength(), 30);

    CallProc(*conn, "SP_RENK_TIP_INSERT;1",
             {{"@KOD", "MAV"}, {"@ACIKLAMA", "Mavi"}, {"@RENK", "clBlue"}});
    // This colour is written without a colour value, unlike the one before it.
    CallProc(*conn, "SP_RENK_TIP_INSERT;1", {{"@KOD", "YOK"}, {"@ACIKLAMA", "Eski"}});
    TfrmlstRenk list(nullptr, conn.get());
    // Builds the list's content without showing the window.
    list.EnsureCreated();
    TListGridModel *model = list.grdList->Model();
    ASSERT_EQ(model->RowCount(), 2);
    EXPECT_EQ(model->CellBackground(0, "RENKSWATCH"), QColor(0, 0, 255));
    // The swatch of a colour without a value has the same background as a plain cell of its row.
    EXPECT_EQ(model->CellBackground(1, "RENKSWATCH"), model->CellBackground(1, "KOD"))
        << "no colour paints nothing";
    // Rows 0 and 1 would differ here if the list coloured every other row.
    EXPECT_EQ(model->CellBackground(0, "KOD"), model->CellBackground(1, "KOD")) << "no stripes";
}

// The quantities are checked before any field, so the first save fails on them although the code
// is empty too. Later cases keep one valid quantity and go on through code, description and scale.
TEST_P(RenkAsortiTanim, AnAssortmentNeedsAQuantityFirstAndThenItsFieldsInOrder) {
    const qint64 scale = AddScale("BEDEN", "STD");
    for (const char *n : {"36", "38", "40"})
        AddScaleRow("BEDEN", scale, n);
    THolder<TfrmAsortiTanim> form(NewForm<TfrmAsortiTanim>());
    EXPECT_EQ(form->edtKod->maxLength(), 10);
    EXPECT_EQ(form->edtAciklama->maxLength(), 30);
    PickScale(*form.Form, "STD");
    ASSERT_EQ(form->RowCount(), 3);
    // Grid rows count from 1, so row 2 is the second size. A freshly picked scale starts with zero
    // quantities.
    EXPECT_EQ(form->Cell(2, TfrmAsortiTanim::colBedenNo), "38");
    EXPECT_EQ(form->Cell(2, TfrmAsortiTanim::colMiktar), "0");

    // Only zero quantities: the message window, before the empty code.
    prompt.Scripted().ClearCalls();
    // A negative number and a text that is no number both count as no quantity.
    form->SetCell(1, TfrmAsortiTanim::colMiktar, "-1");
    form->SetCell(3, TfrmAsortiTanim::colMiktar, "abc");
    EXPECT_FALSE(form->btnSaveClick());
    ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
    // This refusal comes as a message window, while the field refusals below come as error boxes.
    EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::Message);
    EXPECT_EQ(LastMessage(), QStringLiteral("Miktar Bilgileri Girilmemiş.!"));

    // One size above zero is enough to pass the quantity check, even with the bad texts still in
    // rows 1 and 3.
    form->SetCell(2, TfrmAsortiTanim::colMiktar, "2");
    const struct {
        const char *Kod, *Aciklama;
        bool Scale;
        const char *Refusal;
    } cases[] = {
        {" ", "", true, "Asorti Kodu Boş Geçilemez.!"},
        {"A1", " ", false, "Açıklama Boş Geçilemez.!"},
        {"A1", "Paket", false, "Beden Tipi Boş Geçilemez.!"},
    };
    for (const auto &c : cases) {
        prompt.Scripted().ClearCalls();
        form->edtKod->setText(c.Kod);
        form->edtAciklama->setText(c.Aciklama);
        // The scale is cleared from the second case on. That case lacks the description as well,
        // and the description must be named first.
        if (!c.Scale)
            form->edtBedenID->clear();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Refusal)});
        EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    }
    EXPECT_EQ(CountRows(*conn, "TBL_ASORTI_MAIN"), 0);
}

// Follows one assortment through a save, a reload and a second save. The stored rows are always
// just the sizes with a quantity, so a size is dropped by setting it to zero.
TEST_P(RenkAsortiTanim, ASaveWritesTheCountingRowsAndAReSaveDropsASizeSetToZero) {
    const qint64 scale = AddScale("BEDEN", "STD");
    for (const char *n : {"36", "38", "40"})
        AddScaleRow("BEDEN", scale, n);
    THolder<TfrmAsortiTanim> form(NewForm<TfrmAsortiTanim>());
    form->btnNew->click();
    form->edtKod->setText("A1");
    form->edtAciklama->setText("Paket");
    PickScale(*form.Form, "STD");
    EXPECT_EQ(form->edtBeden->text(), "STD TİPİ");
    form->SetCell(1, TfrmAsortiTanim::colMiktar, "2");
    form->SetCell(2, TfrmAsortiTanim::colMiktar, "0");
    // Quantities are typed with a decimal comma and may be fractions; 1,5 is stored as 1.5.
    form->SetCell(3, TfrmAsortiTanim::colMiktar, "1,5");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 asorti = form->edtID->text().toLongLong();
    // Size 38 has quantity zero and gets no row.
    EXPECT_EQ(AsortiRows(asorti), (QStringList{"36=2", "40=1.5"}));
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);

    // Loaded again, only the stored sizes come back.
    form->FindID(QString::number(asorti));
    ASSERT_EQ(form->RowCount(), 2);
    // Row 2 was size 38 before the save and is 40 now, so a row number is no fixed place for a
    // size.
    EXPECT_EQ(form->Cell(2, TfrmAsortiTanim::colBedenNo), "40");
    EXPECT_EQ(form->Cell(2, TfrmAsortiTanim::colMiktar), "1,5");
    form->SetCell(1, TfrmAsortiTanim::colMiktar, "0");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(AsortiRows(asorti), QStringList{"40=1.5"});
    // The second save changed the same assortment and did not add another.
    EXPECT_EQ(CountRows(*conn, "TBL_ASORTI_MAIN"), 1);

    // A cancelled lookup still builds the grid from the scale held.
    PickScale(*form.Form, "");
    // All three sizes are back, with zero in place of the stored 1,5, so the grid was built from
    // the scale and not from the assortment's rows.
    ASSERT_EQ(form->RowCount(), 3);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(form->Cell(r, TfrmAsortiTanim::colMiktar), "0");
}
} // namespace

// Repeats the tests for each backend and adds its name to theirs.
INSTANTIATE_TEST_SUITE_P(Backends, RenkAsortiTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
