// "Plasiyer Seçimi", the salesman dialog of a document line, and the finance
// hook that serves it to the documents.
#include "money/PlasiyerSecim.h"
#include "core/hooks/Finance.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/LookupEdit.h"
#include "money/MoneyForms.h"
#include "tests/money/MoneyFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
class PlasiyerSecim : public MoneyDb {
protected:
    qint64 AddPlasiyer(const char *AKodu, const char *AAdi) {
        return Exec(QStringLiteral("SP_PLASIYER_MAIN_INSERT;1"),
                    {{QStringLiteral("@PLASIYERKODU"), QString::fromUtf8(AKodu)},
                     {QStringLiteral("@PLASIYERADI"), QString::fromUtf8(AAdi)}});
    }
    TPromptScope prompt;
};

// Opened on the line's salesman it shows his code and name; on none, nothing;
// Delete empties the choice, so that OK clears the line's salesman.
TEST_P(PlasiyerSecim, TheDialogShowsTheLinesSalesmanAndDeleteClearsIt) {
    AddPlasiyer("P0", "İLK");
    const qint64 id = AddPlasiyer("P1", "AHMET ÇELİK");
    TfrmPlasiyerSecim dialog(id, nullptr, conn.get());
    EXPECT_EQ(dialog.edtPlasiyerID->text(), QString::number(id));
    EXPECT_EQ(dialog.edtPlasiyerKodu->text(), QStringLiteral("P1"));
    EXPECT_EQ(dialog.edtPlasiyerAdi->text(), QStringLiteral("AHMET ÇELİK"));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(dialog.edtPlasiyerKodu, &del);
    for (QLineEdit *edit : {dialog.edtPlasiyerID, static_cast<QLineEdit *>(dialog.edtPlasiyerKodu),
                            dialog.edtPlasiyerAdi})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();

    TfrmPlasiyerSecim none(0, nullptr, conn.get());
    EXPECT_TRUE(none.edtPlasiyerID->text().isEmpty());
    EXPECT_TRUE(none.edtPlasiyerAdi->text().isEmpty());
}

// The hook gives what the dialog holds after OK and nothing after a cancel.
TEST_P(PlasiyerSecim, TheHookGivesTheChoiceOnOkOnly) {
    struct TRestore {
        TFinanceHooks Saved = Hooks().Finance;
        ~TRestore() { Hooks().Finance = Saved; }
    } restore;
    InstallMoneyHooks();
    const qint64 id = AddPlasiyer("P1", "AHMET");
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_EQ(Hooks().Finance.ChooseLineSalesman(nullptr, conn.get(), id),
              std::optional<QString>(QString::number(id)));
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_EQ(Hooks().Finance.ChooseLineSalesman(nullptr, conn.get(), id), std::nullopt);
    EXPECT_EQ(prompt.Scripted().ModalCalls().at(0).title, QStringLiteral("frmPlasiyerSecim"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PlasiyerSecim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
