// The size and dimension scales: the twin cards with their detail page.
#include "textile/OlcuTanim.h"
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"
#include "tests/textile/TextileFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Runs the same checks on the size card and the dimension card, which differ only in their tables
// and words. Each test loops over the two twins, builds the matching card and works its buttons
// and fields directly. The buttons act on the page that is open: the scale itself on the first
// page, its rows on the second. The results are read from the tables, from the fields and from the
// scripted prompt, which is cleared before a step whose messages are compared.
struct TTwin {
    const char *Stem;
    const char *Word;
};
// The stem goes into the table names, as in TBL_BEDEN_MAIN, and the word into captions and
// messages. The two differ for the second twin, so a mixed-up use of them shows.
const TTwin kTwins[] = {{"BEDEN", "Beden"}, {"KAVALA", "Boyut"}};

class OlcuTanim : public TextileFixture {
protected:
    const char *FormName() const override { return "frmBedenTanim"; }
    void SetUp() override {
        TextileFixture::SetUp();
        // The fixture names only one form, but the tests open both cards, so both are allowed
        // here.
        AllowForms({"frmBedenTanim", "frmKavalaTanim"});
    }
    // Compares the text and not the pointers. Any stem other than BEDEN gives the dimension card.
    TfrmOlcuTanim *NewForm(const TTwin &ATwin) {
        if (QLatin1String(ATwin.Stem) == QLatin1String("BEDEN"))
            return new TfrmBedenTanim(nullptr, conn.get());
        return new TfrmKavalaTanim(nullptr, conn.get());
    }
    // Both parts are decoded as UTF-8, as the Turkish letters would be lost otherwise. The second
    // part brings its own leading space.
    static QString Text(const char *AWord, const char *ARest) {
        return QString::fromUtf8(AWord) + QString::fromUtf8(ARest);
    }
};

TEST_P(OlcuTanim, TheCardsAreTwinsInTheirWordsAndLimits) {
    for (const TTwin &twin : kTwins) {
        SCOPED_TRACE(twin.Stem);
        THolder<TfrmOlcuTanim> form(NewForm(twin));
        // The title goes on with a part in brackets, so only the text before it is compared.
        EXPECT_EQ(form->windowTitle().section(" [", 0, 0), Text(twin.Word, " Tanımları"));
        EXPECT_EQ(form->pgMain->tabText(0), Text(twin.Word, " Bilgileri"));
        EXPECT_EQ(form->pgMain->tabText(1), Text(twin.Word, " Detayları"));
        EXPECT_EQ(form->edtKod->maxLength(), 3);
        EXPECT_EQ(form->edtAciklama->maxLength(), 30);
        EXPECT_EQ(form->tbsDetay->edtNumarasi->maxLength(), 3);
        EXPECT_FALSE(form->btnPrint->isEnabled());
        EXPECT_FALSE(form->btnLog->isEnabled());
    }
}

TEST_P(OlcuTanim, TheScaleRefusalsComeInOrderAndWriteNothing) {
    // A text of blanks counts as empty. The first case lacks both fields and must name the code,
    // which shows the order of the checks.
    const struct {
        const char *Kod, *Aciklama, *Refusal;
    } cases[] = {
        {"", "", " Kodu Boş Geçilemez.!"},
        {"  ", "Standart", " Kodu Boş Geçilemez.!"},
        {"STD", "   ", "Açıklama Boş Geçilemez.!"},
    };
    for (const TTwin &twin : kTwins) {
        THolder<TfrmOlcuTanim> form(NewForm(twin));
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(twin.Stem) + " " + c.Refusal);
            prompt.Scripted().ClearCalls();
            form->btnNew->click();
            form->edtKod->setText(QString::fromUtf8(c.Kod));
            form->edtAciklama->setText(QString::fromUtf8(c.Aciklama));
            EXPECT_FALSE(form->btnSaveClick());
            // A refusal that starts with a space belongs after the twin's word: " Kodu Boş
            // Geçilemez.!" becomes "Beden Kodu Boş Geçilemez.!". The others are the same on both
            // cards.
            const QString expected =
                c.Refusal[0] == ' ' ? Text(twin.Word, c.Refusal) : QString::fromUtf8(c.Refusal);
            EXPECT_EQ(prompt.Scripted().Messages(), QStringList{expected});
            // A refused save leaves what was typed on the card.
            EXPECT_EQ(form->edtAciklama->text(), QString::fromUtf8(c.Aciklama));
        }
        EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_%1_MAIN").arg(twin.Stem)), 0);
    }
}

TEST_P(OlcuTanim, ANewScaleIsSavedWithoutALogRowAndItsDetailPageOpensOnlyThen) {
    for (const TTwin &twin : kTwins) {
        SCOPED_TRACE(twin.Stem);
        THolder<TfrmOlcuTanim> form(NewForm(twin));
        form->btnNew->click();
        prompt.Scripted().ClearCalls();
        // The rows need a stored scale to belong to, so on a new card the change of page is undone
        // and a message says why.
        form->pgMain->setCurrentIndex(1);
        EXPECT_EQ(form->pgMain->currentIndex(), 0);
        EXPECT_EQ(prompt.Scripted().Messages(),
                  QStringList{Text(twin.Word, " Seçimi Yapılmamış.!")});

        form->edtKod->setText("STD");
        // The blanks around the text count only for the check on emptiness; they are not trimmed
        // away by the save.
        form->edtAciklama->setText(" Standart ");
        ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
        const QString table = QStringLiteral("TBL_%1_MAIN").arg(twin.Stem);
        ASSERT_EQ(CountRows(*conn, table), 1);
        EXPECT_EQ(form->edtAciklama->text(), QStringLiteral(" Standart ")) << "sent as typed";
        EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
        form->pgMain->setCurrentIndex(1);
        EXPECT_EQ(form->pgMain->currentIndex(), 1);
    }
}

// Walks through the rows of one scale while another scale has rows stored before and after them.
// The other rows make it visible if the page ever moves or writes outside its own scale.
TEST_P(OlcuTanim, TheDetailPageSavesMovesAndCancelsToTheLastRowOfItsScale) {
    for (const TTwin &twin : kTwins) {
        SCOPED_TRACE(twin.Stem);
        const qint64 other = AddScale(twin.Stem, "DGR");
        AddScaleRow(twin.Stem, other, "99");
        // Added after the other scale, so that the card opens on it.
        const qint64 scale = AddScale(twin.Stem, "STD");
        for (const char *n : {"36", "38", "40"})
            AddScaleRow(twin.Stem, scale, n);
        // This is now the last row of the whole table, while the last row of the tested scale is
        // still 40.
        AddScaleRow(twin.Stem, other, "98");

        THolder<TfrmOlcuTanim> form(NewForm(twin));
        ASSERT_EQ(form->edtID->text().toLongLong(), scale);
        EXPECT_EQ(form->tbsDetay->DataSet()->RecordCount(), 3);
        // From here on the buttons work on the rows and no longer on the scale.
        form->pgMain->setCurrentIndex(1);
        TOlcuDetayPage *page = form->tbsDetay;

        form->btnLast->click();
        EXPECT_EQ(page->edtNumarasi->text(), "40");
        form->btnFirst->click();
        EXPECT_EQ(page->edtNumarasi->text(), "36");
        form->btnNext->click();
        EXPECT_EQ(page->edtNumarasi->text(), "38");
        // The edit is on 38, so after the cancel three outcomes can be told apart: 39 if it were
        // kept, 38 if the row were reloaded, and 40 as expected.
        page->edtNumarasi->setText("39");
        form->btnCancel->click();
        EXPECT_EQ(page->edtNumarasi->text(), "40") << "the scale's last row, not the edited one";

        prompt.Scripted().ClearCalls();
        form->btnNew->click();
        EXPECT_TRUE(page->edtNumarasi->text().isEmpty());
        page->edtNumarasi->setText("  ");
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Messages(),
                  QStringList{Text(twin.Word, " Numarası Boş Geçilemez.!")});

        // The refused save left the page on its new row, so this text is added as a fourth one.
        page->edtNumarasi->setText("42");
        ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
        EXPECT_EQ(page->edtNumarasi->text(), "42");
        form->btnFirst->click();
        // An existing row is changed here: 36 becomes 34 in its place, and no fifth row appears.
        page->edtNumarasi->setText("34");
        ASSERT_TRUE(form->btnSaveClick());
        EXPECT_EQ(ScaleRows(twin.Stem, scale), (QStringList{"34", "38", "40", "42"}));
        EXPECT_EQ(ScaleRows(twin.Stem, other), (QStringList{"99", "98"}));
        // Work on the rows does not move the card to another scale.
        EXPECT_EQ(form->edtID->text().toLongLong(), scale);
    }
}

// Goes through three conditions in turn: a row must be shown, the question must be answered with
// yes, and the login row must allow it.
TEST_P(OlcuTanim, ADetailRowIsDeletedOnlyWhenShownAskedAndAllowedByTheLoginRow) {
    for (const TTwin &twin : kTwins) {
        SCOPED_TRACE(twin.Stem);
        const qint64 scale = AddScale(twin.Stem, "STD");
        for (const char *n : {"36", "38"})
            AddScaleRow(twin.Stem, scale, n);
        THolder<TfrmOlcuTanim> form(NewForm(twin));
        form->pgMain->setCurrentIndex(1);
        TOlcuDetayPage *page = form->tbsDetay;

        prompt.Scripted().ClearCalls();
        // After New no row is shown, so Delete gives its message without asking anything.
        form->btnNew->click();
        form->btnDelete->click();
        EXPECT_EQ(prompt.Scripted().Messages(),
                  QStringList{QStringLiteral("Silmek İstediğiniz Numarayı Çağırınız.!")});

        form->btnFirst->click();
        // Queued before the click, because the question is asked while the click is handled.
        prompt.Scripted().AnswerQuestion(true);
        form->btnDelete->click();
        EXPECT_EQ(ScaleRows(twin.Stem, scale), QStringList{"38"});
        // After the deletion the page shows the row that is left.
        EXPECT_EQ(page->edtNumarasi->text(), "38");

        RefuseLoginRow();
        refusedWords.clear();
        form->btnDelete->click();
        // The save is refused in the same way as the deletion, so two refusals are counted, one
        // for each.
        page->edtNumarasi->setText("44");
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(refusedWords.size(), 2);
        EXPECT_EQ(ScaleRows(twin.Stem, scale), QStringList{"38"});
        // An empty check lifts the refusal. Without this the second twin could not delete its row.
        Hooks().Session.LoginRowCheck = TLoginRowCheck();
        // The one prepared answer was used up.
        EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
    }
}
} // namespace

// Each test runs once for each backend, named after it.
INSTANTIATE_TEST_SUITE_P(Backends, OlcuTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
