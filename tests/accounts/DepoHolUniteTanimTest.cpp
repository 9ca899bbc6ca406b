// The hall and the unit cards: the blank name refused with each card's text,
// a save with its "done" alert, the reload and the delete.
#include "accounts/branches/DepoHolUniteTanim.h"
#include "core/widgets/ListGrid.h"
#include "tests/stock/CardFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// What tells the two cards apart.
struct TYerKart {
    // Has to equal the form's objectName(); the fixture also returns it from its own FormName().
    const char *FormName;
    const char *Caption;
    // Table and Column are pasted into the SELECT of Stored(), since names cannot be bound as
    // parameters. They must stay fixed identifiers.
    const char *Table;
    const char *Column;
    const char *Refusal;
};

// Holds the one test body both cards share. A subclass supplies the expected texts through Kart()
// and the form through NewForm(), and its TEST_P only calls the routine.
class DepoYerFixture : public CardFixture {
protected:
    virtual const TYerKart &Kart() const = 0;
    // The caller owns the form; the routine puts it in a THolder.
    virtual TfrmDepoYerTanim *NewForm() = 0;
    const char *FormName() const override { return Kart().FormName; }
    // Reads the table itself and not the form, in ID order, as "name|note".
    QStringList Stored() {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT %1, ACIKLAMA FROM %2 ORDER BY ID")
                     .arg(Kart().Column, Kart().Table));
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName(Kart().Column).AsString() + "|" +
                        q.FieldByName("ACIKLAMA").AsString();
        return rows;
    }

    void RefusesABlankNameThenSavesReloadsAndDeletes() {
        THolder<TfrmDepoYerTanim> form(NewForm());
        EXPECT_EQ(form->objectName(), Kart().FormName);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(Kart().Caption) + " [ Kayıt Sayısı : 0 ]");
        EXPECT_EQ(form->grdList->VisibleFields(), QStringList({Kart().Column, "ACIKLAMA"}));
        EXPECT_EQ(form->edtAd->maxLength(), 50);
        // Blanks alone are refused like an empty name, yet the check does not trim what is saved:
        // " ÖN " below keeps its blanks.
        for (const char *name : {"", "   "}) {
            // Cleared each round, so the count of one call belongs to this attempt.
            prompt.Scripted().ClearCalls();
            form->btnNew->click();
            form->edtAd->setText(name);
            form->edtAciklama->setPlainText("not");
            EXPECT_FALSE(form->btnSaveClick());
            ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
            EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
            EXPECT_EQ(LastMessage(), QString::fromUtf8(Kart().Refusal));
            EXPECT_EQ(form->edtAciklama->toPlainText(), "not") << "what was typed stays";
        }
        EXPECT_TRUE(Stored().isEmpty());

        // The expected count starts from the alerts already there and rises by one with each save.
        int alerts = Alerts();
        for (const char *name : {" ÖN ", "ARKA"}) {
            form->btnNew->click();
            form->edtAd->setText(QString::fromUtf8(name));
            form->edtAciklama->setPlainText("satır 1\nsatır 2");
            ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
            EXPECT_EQ(Alerts(), ++alerts) << "the done alert after each save";
        }
        EXPECT_EQ(Stored(), QStringList({" ÖN |satır 1\nsatır 2", "ARKA|satır 1\nsatır 2"}));
        // After a save the card stands on the saved row, so this is the ID of ARKA.
        const qint64 last = form->edtID->text().toLongLong();

        // A second card has to load from the database, so nothing typed into the first can make
        // the checks pass.
        THolder<TfrmDepoYerTanim> again(NewForm());
        again->btnFirst->click();
        EXPECT_EQ(again->edtAd->text(), " ÖN ");
        again->edtAd->setText("ÖNDE");
        ASSERT_TRUE(again->btnSaveClick());
        // Saving reloads the rows; an ID equal to last would mean the card had jumped to ARKA.
        EXPECT_NE(again->edtID->text().toLongLong(), last) << "back on the edited row";
        EXPECT_EQ(again->edtAd->text(), "ÖNDE");
        // The delete asks first, so the answer must be waiting before the click. The card is on
        // ÖNDE, which leaves ARKA alone.
        prompt.Scripted().AnswerQuestion(true);
        again->btnDelete->click();
        EXPECT_EQ(Stored(), QStringList({"ARKA|satır 1\nsatır 2"}));
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    }
};

// Order of the values: form name, caption, table, column, refusal text.
const TYerKart kHol{"frmDepoHolTanim", "Depo Hol Tanımları", "TBL_SUBE_HOL", "HOL",
                    "Hol Bilgisi Boş Geçilemez.!"};
const TYerKart kUnite{"frmDepoUniteTanim", "Depo Ünite Tanımları", "TBL_SUBE_UNITE", "UNITE",
                      "Ünite Bilgisi Boş Geçilemez.!"};

class DepoHolTanim : public DepoYerFixture {
protected:
    const TYerKart &Kart() const override { return kHol; }
    TfrmDepoYerTanim *NewForm() override { return new TfrmDepoHolTanim(nullptr, conn.get()); }
};

class DepoUniteTanim : public DepoYerFixture {
protected:
    const TYerKart &Kart() const override { return kUnite; }
    TfrmDepoYerTanim *NewForm() override { return new TfrmDepoUniteTanim(nullptr, conn.get()); }
};

TEST_P(DepoHolTanim, RefusesABlankHallThenSavesReloadsAndDeletes) {
    RefusesABlankNameThenSavesReloadsAndDeletes();
}

TEST_P(DepoUniteTanim, RefusesABlankUnitThenSavesReloadsAndDeletes) {
    RefusesABlankNameThenSavesReloadsAndDeletes();
}

INSTANTIATE_TEST_SUITE_P(Backends, DepoHolTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, DepoUniteTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
