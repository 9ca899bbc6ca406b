/*
 * Checks the mail format dialog in two ways: built directly, with its entries read and clicked in
 * place, and through ChooseMailFormat, which runs it modally or passes the question to an
 * installed chooser. The modal cases queue a zero-delay timer before the call, because the call
 * does not return until the dialog has closed.
 */
#include "core/reportgrid/MailFormat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(MailFormat, TheFourFormatsInOrderAndNoneChosen) {
    TfrmMailTuru dialog;
    EXPECT_EQ(dialog.windowTitle(), "");
    EXPECT_EQ(dialog.rgpMail->title(), "E-Posta Türü");
    const QStringList expected{"HTML", "Excel", "Text", "XML"};
    EXPECT_EQ(MailFormatNames(), expected);
    for (int i = 0; i < expected.size(); ++i) {
        ASSERT_NE(dialog.Item(i), nullptr);
        EXPECT_EQ(dialog.Item(i)->text(), expected[i]);
        EXPECT_FALSE(dialog.Item(i)->isChecked());
    }
    // Index 4 is one past the last entry, and Item answers it with null.
    EXPECT_EQ(dialog.Item(4), nullptr);
    EXPECT_EQ(dialog.ItemIndex(), -1);
}

class MailFormatClick : public ::testing::TestWithParam<int> {};

TEST_P(MailFormatClick, AClickClosesWithOkAndTheIndex) {
    TfrmMailTuru dialog;
    dialog.show();
    dialog.Item(GetParam())->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ItemIndex(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Entries, MailFormatClick, ::testing::Values(0, 1, 2, 3));

TEST(MailFormat, ClosingWithoutAChoiceGivesNothing) {
    // The real dialog, closed from inside its own modal loop.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            static_cast<QDialog *>(w)->reject();
    });
    EXPECT_FALSE(ChooseMailFormat().has_value());
}

TEST(MailFormat, TheRealDialogReturnsTheClickedFormat) {
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<TfrmMailTuru *>(QApplication::activeModalWidget()))
            dialog->Item(3)->click();
    });
    EXPECT_EQ(ChooseMailFormat(), TMailFormat::Xml);
}

TEST(MailFormat, AnInstalledChooserAnswers) {
    QWidget owner;
    QWidget *asked = nullptr;
    SetMailFormatChooser([&](QWidget *o) -> std::optional<TMailFormat> {
        asked = o;
        return TMailFormat::Excel;
    });
    EXPECT_EQ(ChooseMailFormat(&owner), TMailFormat::Excel);
    // The chooser writes to a local through a reference, so it is taken out before the test ends;
    // a later call would write to a variable that is gone.
    SetMailFormatChooser({});
    EXPECT_EQ(asked, &owner);
}

} // namespace
