// The unit dialog of a stock: what it shows, what it sends, and that No or a
// failed save leave the stock as it was and close with Cancel.
#include "stock/lookups/BirimCarpan.h"
#include "core/db/DbError.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/db/StockDatabase.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {
// A key pressed in a control, through the dialog's key handling.
void Press(QWidget *AWidget, Qt::Key AKey) {
    // sendEvent delivers the event before it returns and does not take ownership, so a stack
    // object will do. The checks that follow a Press already see its effect.
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QCoreApplication::sendEvent(AWidget, &press);
}

// Every test starts from one stock whose three unit slots are filled: ADET, then KOLI with the
// multiplier 12, then PAKET with 6. The expected values in the tests are worked out from that row.
class BirimCarpan : public StokKartDb {
protected:
    void SetUp() override {
        RegisterStockDatabase();
        // The base set-up comes before the first CallProc, because the inserts below already use
        // the connection.
        StokKartDb::SetUp();
        adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
        koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLI"}});
        paket = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "PAKET"}});
        stok = NewStok("U1");
        conn->Exec("UPDATE TBL_STOK_MAIN SET BIRIMID = ?, BIRIMID2 = ?, BIRIMCARPAN2 = ?, "
                   "BIRIMID3 = ?, BIRIMCARPAN3 = ? WHERE ID = ?",
                   {adet, koli, 12.0, paket, 6.0, stok})
            .finish();
    }
    // The stored units as "id1|id2|factor2|id3|factor3".
    QString Units() {
        // Reads the row on the test's connection, not through the dialog, so it shows what was
        // really stored. The stock must exist, as the fields are read without a check for an empty
        // result.
        TQuery q(conn.get());
        q.SetSQL("SELECT BIRIMID, BIRIMID2, BIRIMCARPAN2, BIRIMID3, BIRIMCARPAN3 FROM "
                 "TBL_STOK_MAIN WHERE ID = ?");
        q.AddValue(stok);
        q.Open();
        QStringList out;
        // IDs go through a double here and QString::number keeps six significant digits, while
        // UnitsText prints them as whole numbers. The two texts therefore agree for IDs up to
        // 999999, which a newly filled test database stays well below.
        for (const char *c : {"BIRIMID", "BIRIMID2", "BIRIMCARPAN2", "BIRIMID3", "BIRIMCARPAN3"})
            out << (q.FieldByName(c).IsNull() ? QStringLiteral("-")
                                              : QString::number(q.FieldByName(c).AsFloat()));
        return out.join('|');
    }
    // Builds the expected text in the form Units() returns. A null QVariant becomes "-", but a
    // multiplier is always a number: with the IDs 1 and 2, a stock without a third unit reads
    // "1|2|12|-|0".
    QString UnitsText(QVariant id1, QVariant id2, double f2, QVariant id3, double f3) {
        auto id = [](const QVariant &v) {
            return v.isNull() ? QStringLiteral("-") : QString::number(v.toLongLong());
        };
        return QStringList{id(id1), id(id2), QString::number(f2), id(id3), QString::number(f3)}
            .join('|');
    }
    QPointer<TfrmBirimCarpan> NewDialog() {
        // The dialog has no parent, so each test deletes it itself. The QPointer turns null if the
        // dialog is destroyed earlier, and the delete then does nothing.
        auto *d = new TfrmBirimCarpan(nullptr, conn.get());
        d->ShowBirim(int(stok));
        return d;
    }
    TTempHome home;
    TPromptScope prompts;
    qint64 adet = 0, koli = 0, paket = 0, stok = 0;
};

TEST_P(BirimCarpan, ShowsTheStockUnits) {
    QPointer<TfrmBirimCarpan> d = NewDialog();
    EXPECT_EQ(d->lblInfo->text(), "Ad U1");
    EXPECT_EQ(d->edtBirim->text(), "ADET");
    EXPECT_EQ(d->edtBirimID->text(), QString::number(adet));
    EXPECT_EQ(d->edtBirim2->text(), "KOLI");
    EXPECT_DOUBLE_EQ(d->edtBirimCarpan2->Value(), 12);
    EXPECT_EQ(d->edtBirim3->text(), "PAKET");
    EXPECT_DOUBLE_EQ(d->edtBirimCarpan3->Value(), 6);
    // Delete empties the second unit with its multiplier; the first stays.
    Press(d->edtBirim2, Qt::Key_Delete);
    EXPECT_TRUE(d->edtBirim2->text().isEmpty());
    EXPECT_TRUE(d->edtBirimID2->text().isEmpty());
    EXPECT_DOUBLE_EQ(d->edtBirimCarpan2->Value(), 0);
    Press(d->edtBirim, Qt::Key_Delete);
    EXPECT_EQ(d->edtBirimID->text(), QString::number(adet));
    delete d.data();
}

// Each case changes one control, answers Yes and compares the whole stored row, so a change that
// spilled into another slot would show as well.
TEST_P(BirimCarpan, SavesWhatTheDialogShows) {
    struct TCase {
        const char *Name;
        std::function<void(TfrmBirimCarpan &)> Change;
        std::function<QString()> Want;
    };
    // The last case sets only the ID edit and leaves the text ADET on screen; that PAKET is stored
    // shows that the save goes by the ID.
    const TCase cases[] = {
        {"a decimal multiplier", [](TfrmBirimCarpan &d) { d.edtBirimCarpan2->SetValue(0.25); },
         [&] { return UnitsText(adet, koli, 0.25, paket, 6); }},
        {"a multiplier of 0 sends neither", // and the stored unit goes with it
         [](TfrmBirimCarpan &d) { d.edtBirimCarpan3->SetValue(0); },
         [&] { return UnitsText(adet, koli, 12, QVariant(), 0); }},
        {"an emptied second unit",
         [](TfrmBirimCarpan &d) { Press(d.edtBirim2, Qt::Key_Backspace); },
         [&] { return UnitsText(adet, QVariant(), 0, paket, 6); }},
        {"another first unit",
         [&](TfrmBirimCarpan &d) { d.edtBirimID->setText(QString::number(paket)); },
         [&] { return UnitsText(paket, koli, 12, paket, 6); }},
    };
    for (const TCase &c : cases) {
        // Puts the starting units back, since the case before has saved its own change. After the
        // first case the second multiplier is 0.25, while the next case expects 12.
        conn->Exec("UPDATE TBL_STOK_MAIN SET BIRIMID = ?, BIRIMID2 = ?, BIRIMCARPAN2 = ?, "
                   "BIRIMID3 = ?, BIRIMCARPAN3 = ? WHERE ID = ?",
                   {adet, koli, 12.0, paket, 6.0, stok})
            .finish();
        QPointer<TfrmBirimCarpan> d = NewDialog();
        c.Change(*d);
        // The answer has to be ready before the click, because the question is asked and answered
        // inside btnOkClick.
        prompts.Scripted().AnswerQuestion(true);
        d->btnOkClick();
        EXPECT_EQ(d->result(), QDialog::Accepted) << c.Name;
        EXPECT_EQ(Units(), c.Want()) << c.Name;
        delete d.data();
    }
    // The calls are not cleared between the cases, so the first question belongs to the first
    // case. The assertion guards the index below.
    const auto questions = prompts.Scripted().CallsOf(TPromptCall::TKind::Question);
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions[0].title, "Uyarı");
    EXPECT_EQ(questions[0].text, "Stoğa Ait Birim Bilgilerini Değiştirmek İstiyor musunuz?");
}

TEST_P(BirimCarpan, NoOrAFailureClosesWithCancelAndSavesNothing) {
    struct TCase {
        const char *Name;
        bool Yes;
        bool BreakStock; // the stock is gone before the save
        int ErrorBoxes;
    };
    for (const TCase &c : {TCase{"No", false, false, 0}, TCase{"a failed save", true, true, 1}}) {
        const QString before = Units();
        QPointer<TfrmBirimCarpan> d = NewDialog();
        d->edtBirimCarpan2->SetValue(3);
        // A second changed field: if any of it were written, Units() would differ from the text
        // read before.
        d->edtBirimID->setText(QString::number(koli));
        if (c.BreakStock)
            d->ShowBirim(-1); // keeps an ID no stock has
        // Set again after the possible reload, so both cases reach the save with 3 on screen
        // whatever ShowBirim(-1) put there.
        d->edtBirimCarpan2->SetValue(3);
        // Error boxes are counted per case, so calls left from the case before must go first.
        prompts.Scripted().ClearCalls();
        prompts.Scripted().AnswerQuestion(c.Yes);
        d->btnOkClick();
        EXPECT_EQ(d->result(), QDialog::Rejected) << c.Name;
        EXPECT_EQ(Units(), before) << c.Name;
        EXPECT_EQ(int(prompts.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size()),
                  c.ErrorBoxes)
            << c.Name;
        delete d.data();
    }
}
// The unit list opens from the button and from F10, and the chosen unit is
// what the save sends for its slot.
TEST_P(BirimCarpan, AUnitChosenFromTheListIsSaved) {
    struct TCase {
        const char *Name;
        std::function<void(TfrmBirimCarpan &)> Open;
    };
    const TCase cases[] = {
        {"the button", [](TfrmBirimCarpan &d) { d.edtBirim3->OpenLookup(); }},
        {"F10", [](TfrmBirimCarpan &d) { Press(d.edtBirim3, Qt::Key_F10); }},
    };
    for (const TCase &c : cases) {
        // The round before stored KOLI in the third slot. Without this reset the second round
        // would find KOLI there even if the list handed nothing over.
        conn->Exec("UPDATE TBL_STOK_MAIN SET BIRIMID3 = ? WHERE ID = ?", {paket, stok}).finish();
        QPointer<TfrmBirimCarpan> d = NewDialog();
        QString title;
        // Registered before the list opens, because the handler runs while the list is modal. It
        // keeps the title by reference for the checks after Open returns.
        prompts.Scripted().AnswerModal([&](QDialog &AList) {
            title = AList.windowTitle();
            return Choose(AList, "ID", QString::number(koli));
        });
        c.Open(*d);
        EXPECT_EQ(title, "Birim Listesi") << c.Name;
        EXPECT_EQ(d->edtBirim3->text(), "KOLI") << c.Name;
        EXPECT_EQ(d->edtBirimID3->text(), QString::number(koli)) << c.Name;
        prompts.Scripted().AnswerQuestion(true);
        d->btnOkClick();
        // Only the unit of the third slot changes and its multiplier stays 6. KOLI may stand in
        // the second and the third slot at once.
        EXPECT_EQ(Units(), UnitsText(adet, koli, 12, koli, 6)) << c.Name;
        delete d.data();
    }
}
} // namespace

STOK_KART_BACKENDS(BirimCarpan);
