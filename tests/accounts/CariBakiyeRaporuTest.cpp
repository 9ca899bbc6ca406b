/*
 * Drives the account balance window against a test database: opening it, reading its row and
 * footer, exporting and closing. Create takes the account ID as text and either returns a window
 * or throws, and a closed window is deleted later through the event queue. The tests therefore
 * hold it in a QPointer and call Flush where that deletion has to be done before they look.
 */
#include "accounts/reports/CariBakiyeRaporu.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
class CariBakiyeRaporu : public CariMainDb {
protected:
    // Fails a test in which the window asked something that was not scripted.
    void TearDown() override {
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }
    static QString Footer(TfrmCariBakiyeRaporu &AForm) {
        TReportGridModel &model = *AForm.grdListDBTableView1->Model();
        return model.FooterText(model.ColumnOfField("BAKIYE"));
    }
    // Deferred deletes wait for an event loop, which the tests don't run, so they are delivered by
    // hand.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TPromptScope prompt;
};

TEST_P(CariBakiyeRaporu, ShowsTheLedgersBalanceAndExportsItWhenANameIsGiven) {
    const qint64 id = NewCari("C001", "Ali Gıda");
    TCariHareketRow r;
    r.CariID = id;
    r.HareketTipID = 2;
    r.BelgeID = 1;
    r.BelgeTarihi = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    r.Borc = *TDecimal::Parse(QStringLiteral("1500.5"));
    PostCariHareket(*conn, {r});
    // r is reused, with the debit reset to zero so that the second movement is a pure credit. The
    // balance is then 1500.5 - 500 = 1000.5, shown as 1.000,50.
    r.BelgeID = 2;
    r.HareketTipID = 12;
    r.Borc = TDecimal();
    r.Alacak = *TDecimal::Parse(QStringLiteral("500"));
    PostCariHareket(*conn, {r});

    QPointer<TfrmCariBakiyeRaporu> form =
        TfrmCariBakiyeRaporu::Create(QString::number(id), conn.get());
    ASSERT_EQ(form->grdListDBTableView1->RowCount(), 1);
    EXPECT_EQ(form->spList->FieldByName("CARIADI").AsString(), "Ali Gıda");
    EXPECT_EQ(Footer(*form), "1.000,50");

    // An empty name means the user gave none; the export then ends without a message.
    prompt.Scripted().AnswerFile(QString());
    form->btnExcelClick();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // Given without an extension, so the export has to add .xlsx itself.
    prompt.Scripted().AnswerFile(dir.filePath("bakiye"));
    form->btnExcelClick();
    EXPECT_GT(QFileInfo(dir.filePath("bakiye.xlsx")).size(), 0);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    delete form.data();
}

TEST_P(CariBakiyeRaporu, AnEmptyResultSaysSoAndAFailedReadLeavesNoWindow) {
    QPointer<TfrmCariBakiyeRaporu> form = TfrmCariBakiyeRaporu::Create("987654", conn.get());
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 0);
    EXPECT_EQ(form->grdListDBTableView1->Tree()->EmptyText(), "Gösterilecek Veri Bulunamadı");
    EXPECT_EQ(Footer(*form), "0,00");
    delete form.data();

    // Create hands back no window when it throws, so a leftover can only be found by counting the
    // top-level widgets.
    const int before = int(QApplication::topLevelWidgets().size());
    EXPECT_THROW(TfrmCariBakiyeRaporu::Create("bir", conn.get()), EDatabaseError);
    Flush();
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
}

TEST_P(CariBakiyeRaporu, EscAndKapatCloseAlike) {
    const qint64 id = NewCari("C001", "Ali Gıda");
    for (const bool esc : {true, false}) {
        QPointer<TfrmCariBakiyeRaporu> form =
            TfrmCariBakiyeRaporu::Create(QString::number(id), conn.get());
        frmCariBakiyeRaporu = form;
        form->show();
        if (esc) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(form, &key);
        } else {
            form->btnKapat->click();
        }
        // The window must outlive the close so that its result can be read; -1 would mean it was
        // deleted too early. It is gone only after Flush.
        EXPECT_EQ(form ? form->result() : -1, int(QDialog::Rejected)) << esc;
        EXPECT_EQ(frmCariBakiyeRaporu, nullptr) << esc;
        Flush();
        EXPECT_TRUE(form.isNull()) << esc;
    }
}
} // namespace

CARI_MAIN_BACKENDS(CariBakiyeRaporu);
