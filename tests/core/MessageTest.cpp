/*
 * Drives the message window, the info window and the scripted prompt that can answer in their
 * place. Some cases build a window directly and send it keys or clicks; others install a
 * TScriptedPrompt and read back the calls it recorded; the modal ones put the real prompt in place
 * and queue a timer that inspects and closes the window from inside its loop. The installed
 * prompt, frmMessage, frmInfo and InfoList are globals shared between cases, so a case first sets
 * the ones it depends on.
 */
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QKeySequence>
#include <functional>
#include <ostream>

namespace {

QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// A window that frees itself on closing does so by a posted delete event, which stays queued while
// no event loop runs. Delivering it here lets a test see its QPointer turn null.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A key as the keyboard gives it: press and release to the widget that holds
// the window's focus.
void Key(QWidget *window, int key) {
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QCoreApplication::sendEvent(target, &press);
    // The press alone may have closed the window, and then there is nothing left to release the
    // key on. Where it stays open the release matters: a Qt button clicks on the release of the
    // space bar, not on its press.
    if (!window->isVisible())
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier,
                      key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QCoreApplication::sendEvent(target, &release);
}

// Closes the modal window that the real prompt opens, once its loop runs. If
// nothing is there to close, the loop would wait for ever, so a second timer
// ends whatever modal window is up. Both timers die with the test.
class TModalCloser {
public:
    // Must be made before the call that blocks, since the timers fire only once the modal loop
    // runs. The callback runs once, and it has to both inspect the window and close it, as the
    // window is gone when the blocked call returns.
    explicit TModalCloser(std::function<void()> close) {
        fFirst.setSingleShot(true);
        QObject::connect(&fFirst, &QTimer::timeout, std::move(close));
        fFirst.start(0);
        fGuard.setSingleShot(true);
        QObject::connect(&fGuard, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        // Five seconds leaves the first timer ample time, so a test that reaches this ends late
        // and fails on its own checks instead of hanging the run.
        fGuard.start(5000);
    }

private:
    QTimer fFirst;
    QTimer fGuard;
};

// ---------------------------------------------------------------------------
// The message window

struct TPictureCase {
    TMessageType type;
    // The object name of the one picture label expected to be visible; it also serves as the
    // test's name suffix.
    const char *shown;
};

// GoogleTest finds this overload by argument type and prints the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const TPictureCase &c, std::ostream *os) {
    *os << c.shown;
}

class MessageWindowPicture : public ::testing::TestWithParam<TPictureCase> {};

TEST_P(MessageWindowPicture, ShowsExactlyThePictureOfItsType) {
    QPointer<TfrmMessage> form = new TfrmMessage(QStringLiteral("x"), GetParam().type);
    for (QLabel *img : {form->imgError, form->imgWarning, form->imgOk}) {
        // The form is not shown here, so isVisible would be false for all three labels.
        // isVisibleTo asks whether the label would appear if the form did. For mtError, imgError
        // must give true and the other two false.
        EXPECT_EQ(img->isVisibleTo(form), img->objectName() == QLatin1String(GetParam().shown))
            << img->objectName().toStdString();
        EXPECT_EQ(img->size(), QSize(64, 64));
        EXPECT_FALSE(img->pixmap().isNull());
    }
    // A form that was never shown is never closed either, so it does not free itself and the test
    // deletes it.
    delete form;
}

INSTANTIATE_TEST_SUITE_P(Types, MessageWindowPicture,
                         ::testing::Values(TPictureCase{mtError, "imgError"},
                                           TPictureCase{mtWarning, "imgWarning"},
                                           TPictureCase{mtOk, "imgOk"}),
                         [](const auto &i) { return std::string(i.param.shown); });

TEST(MessageWindow, ShowsTheTextAsLinesInTheFixedWindow) {
    QPointer<TfrmMessage> form =
        new TfrmMessage(U("Stok Kaydedilemedi.!\r\nHata : <b>kilit</b> & zaman aşımı"), mtError);
    EXPECT_EQ(form->windowTitle(), U("Mesaj Penceresi"));
    EXPECT_EQ(form->size(), QSize(488, 283));
    EXPECT_EQ(form->lblMessage->size(), QSize(349, 161));
    EXPECT_TRUE(form->lblMessage->wordWrap());
    // A line break becomes a new line (no stray carriage return), and the
    // database's text is shown as it is, not as markup.
    EXPECT_EQ(form->lblMessage->text(),
              U("Stok Kaydedilemedi.!\nHata : <b>kilit</b> & zaman aşımı"));
    EXPECT_EQ(form->lblMessage->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->btnOk->text(), U("Tamam"));
    EXPECT_EQ(form->btnOk->size(), QSize(129, 51));
    delete form;
}

struct TKeyCase {
    // Picks which button holds the focus at the start: btnOk when true, btnHide when false.
    bool focusButton;
    int key;
    bool closes;
};

void PrintTo(const TKeyCase &c, std::ostream *os) {
    *os << (c.focusButton ? "focus on Tamam, key " : "focus hidden, key ")
        << QKeySequence(c.key).toString().toStdString();
}

class MessageWindowKeys : public ::testing::TestWithParam<TKeyCase> {};

// With the focus on btnOk, Return, Enter and Space close the window and Escape does not. With it
// on btnHide none of the tried keys does, so a key pressed by chance cannot dismiss the message
// unread.
TEST_P(MessageWindowKeys, FollowTheFocusRule) {
    const TKeyCase &c = GetParam();
    QPointer<TfrmMessage> form = new TfrmMessage(QStringLiteral("x"), mtWarning, c.focusButton);
    form->show();
    ASSERT_TRUE(form->focusWidget());
    EXPECT_EQ(form->focusWidget(), c.focusButton ? form->btnOk : form->btnHide);

    Key(form, c.key);
    EXPECT_EQ(!form->isVisible(), c.closes);
    if (!c.closes) {
        // Still open: only "Tamam" ends it.
        form->btnOk->click();
        EXPECT_FALSE(form->isVisible());
    }
    // Both paths have closed the window by now, so its posted delete is waiting to be delivered.
    FlushDeletes();
    EXPECT_TRUE(form.isNull()); // it frees itself on close
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageWindowKeys,
    ::testing::Values(TKeyCase{true, Qt::Key_Return, true}, TKeyCase{true, Qt::Key_Enter, true},
                      TKeyCase{true, Qt::Key_Space, true}, TKeyCase{true, Qt::Key_Escape, false},
                      TKeyCase{false, Qt::Key_Return, false}, TKeyCase{false, Qt::Key_Enter, false},
                      TKeyCase{false, Qt::Key_Space, false}, TKeyCase{false, Qt::Key_Escape, false},
                      TKeyCase{false, Qt::Key_A, false}));

TEST(MessageWindow, TheCloseBoxClosesItAndClearsTheReference) {
    QPointer<TfrmMessage> form = new TfrmMessage(QStringLiteral("x"), mtOk, false);
    // The test built the window itself, so it sets the global by hand; otherwise the null check at
    // the end would prove nothing about closing.
    frmMessage = form;
    form->show();
    EXPECT_TRUE(form->close());
    FlushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(frmMessage, nullptr);
}

TEST(MessageWindow, ShowMessageFormGoesThroughTheInstalledPrompt) {
    TScriptedPrompt prompt;
    TPromptScope scope(prompt);
    ShowMessageForm(U("Kayıt Silinemedi.!\r\nHata : x"), mtError);
    // The first call leaves out the third argument and is recorded with focusButton true, which is
    // its default; this one passes false to show that the value is carried through.
    ShowMessageForm(U("Ürün okutulamadı.!"), mtWarning, false);

    const auto calls = prompt.CallsOf(TPromptCall::TKind::Message);
    ASSERT_EQ(calls.size(), 2u);
    // The recorded text still has its carriage return: turning \r\n into \n is the window's work,
    // not that of ShowMessageForm.
    EXPECT_EQ(calls[0].text, U("Kayıt Silinemedi.!\r\nHata : x"));
    EXPECT_EQ(calls[0].type, mtError);
    EXPECT_TRUE(calls[0].focusButton);
    EXPECT_EQ(calls[1].type, mtWarning);
    EXPECT_FALSE(calls[1].focusButton);
    EXPECT_EQ(prompt.LastMessage(), U("Ürün okutulamadı.!"));
    EXPECT_EQ(prompt.LastMessageType(), mtWarning);
    EXPECT_TRUE(prompt.Contains(QStringLiteral("Hata : x")));
    EXPECT_EQ(frmMessage, nullptr); // no window was made
}

// The real prompt: a modal window that the routine waits for, kept in
// frmMessage while it is open and freed when it closes.
TEST(MessageWindow, TheRealPromptShowsTheWindowModallyUntilItCloses) {
    // Null takes out an installed prompt and brings the real one back, so the next call opens a
    // window and blocks.
    SetPrompt(nullptr);
    bool sawWindow = false;
    TModalCloser closer([&] {
        // Without a window there is nothing to inspect: sawWindow stays false and the test fails,
        // while the guard timer closes whatever else is up.
        if (!frmMessage)
            return;
        sawWindow = frmMessage->isVisible() && frmMessage->isModal() &&
                    frmMessage->lblMessage->text() == U("İşlem Tamamlandı") &&
                    frmMessage->imgOk->isVisible();
        // This click ends the modal loop and lets ShowMessageForm return, so the checks have to
        // come before it.
        frmMessage->btnOk->click();
    });
    ShowMessageForm(U("İşlem Tamamlandı"), mtOk);
    EXPECT_TRUE(sawWindow);
    FlushDeletes();
    EXPECT_EQ(frmMessage, nullptr);
}

// ---------------------------------------------------------------------------
// The info list and window

TEST(MessageInfoList, ShowHandsTheLinesInOrderToThePrompt) {
    TScriptedPrompt prompt;
    TPromptScope scope(prompt);
    TInfoList list;
    list.AddMesaj(U("* Rapor tarih aralığına göre alınır."));
    // An empty entry is kept as a blank line and not dropped; the recorded call below must hold
    // three lines with the middle one empty.
    list.AddMesaj(QString());
    list.AddMesaj(U("Not 1 : İptal fişleri dahil değildir."));
    list.Show();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Showing a cleared list still reaches the prompt, with no lines. The first recorded call must
    // keep its three lines, so it may not share them with the cleared list.
    list.Show();

    const auto calls = prompt.CallsOf(TPromptCall::TKind::Info);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].lines, (QStringList{U("* Rapor tarih aralığına göre alınır."), QString(),
                                           U("Not 1 : İptal fişleri dahil değildir.")}));
    EXPECT_TRUE(calls[1].lines.isEmpty());
}

TEST(MessageInfoList, TheProgramWideListIsMadeOnce) {
    // Frees a list that an earlier test may have left, so the count of 1 below comes from this
    // test's single entry.
    FreeInfoList();
    TInfoList *first = CreateInfoList();
    ASSERT_NE(first, nullptr);
    first->AddMesaj(QStringLiteral("a"));
    EXPECT_EQ(CreateInfoList(), first);
    EXPECT_EQ(InfoList, first);
    EXPECT_EQ(InfoList->Count(), 1);
    FreeInfoList();
    EXPECT_EQ(InfoList, nullptr);
}

TEST(MessageInfoWindow, PutsOneLinePerEntryAsTyped) {
    const QStringList lines{U("* Çek tutarları"), QString(), U("<b>kalın değil</b>"),
                            U("Not 1 : son satır")};
    QPointer<TfrmInfo> form = new TfrmInfo(lines);
    EXPECT_EQ(form->windowTitle(), U("Bilgi Formu"));
    EXPECT_EQ(form->size(), QSize(474, 441));
    EXPECT_TRUE(form->lblMessage->isReadOnly());
    // Splitting the shown text at line breaks must give back the four entries, with the blank one
    // in its place and the markup as literal characters.
    EXPECT_EQ(form->lblMessage->toPlainText().split(QLatin1Char('\n')), lines);
    EXPECT_EQ(form->btnOk->text(), U("Tamam"));
    delete form;

    QPointer<TfrmInfo> empty = new TfrmInfo({});
    EXPECT_TRUE(empty->lblMessage->toPlainText().isEmpty());
    delete empty;
}

TEST(MessageInfoWindow, EscapeAndTamamCloseIt) {
    for (bool byEscape : {true, false}) {
        QPointer<TfrmInfo> form = new TfrmInfo({QStringLiteral("a")});
        frmInfo = form;
        form->show();
        // Puts the focus on the text, so Key sends Escape there and not to the button; the window
        // must close even while its read-only text has the focus.
        form->lblMessage->setFocus();
        if (byEscape)
            Key(form, Qt::Key_Escape);
        else
            form->btnOk->click();
        EXPECT_FALSE(form->isVisible()) << byEscape;
        FlushDeletes();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(frmInfo, nullptr);
    }
}

TEST(MessageInfoWindow, TheRealPromptShowsTheLinesModally) {
    SetPrompt(nullptr);
    QString shown;
    TModalCloser closer([&] {
        // If frmInfo is not set, shown stays empty and the comparison after the loop fails.
        if (!frmInfo)
            return;
        shown = frmInfo->lblMessage->toPlainText();
        frmInfo->btnOk->click();
    });
    TInfoList list;
    list.AddMesaj(QStringLiteral("bir"));
    list.AddMesaj(QStringLiteral("iki"));
    list.Show();
    EXPECT_EQ(shown, QStringLiteral("bir\niki"));
    FlushDeletes();
    EXPECT_EQ(frmInfo, nullptr);
}

// ---------------------------------------------------------------------------
// The scripted prompt itself

TEST(PromptScope, InstallsAndRestores) {
    TPrompt *before = &Prompt();
    {
        // A scope made without an argument brings its own scripted prompt, while the inner one
        // borrows the prompt it is given.
        TPromptScope outer;
        EXPECT_EQ(&Prompt(), &outer.Scripted());
        {
            TScriptedPrompt inner;
            // Declared after the prompt it installs, so it is destroyed first and the outer prompt
            // is back before inner goes away.
            TPromptScope scope(inner);
            EXPECT_EQ(&Prompt(), &inner);
        }
        EXPECT_EQ(&Prompt(), &outer.Scripted());
    }
    EXPECT_EQ(&Prompt(), before);
}

TEST(PromptScope, AnswersFromTheQueueAndFlagsWhatWasNotScripted) {
    TScriptedPrompt prompt;
    prompt.AnswerQuestion(true);
    prompt.AnswerQuestion(false);
    prompt.AnswerInput(QStringLiteral("1234"));
    // A scripted nullopt is an answer in its own right, an input box left without a value, and is
    // not counted as a missing one.
    prompt.AnswerInput(std::nullopt);
    prompt.AnswerFile(QStringLiteral("/tmp/a.txt"));
    // The questions go through the base class, as program code asks them; the recorded calls are
    // read from the scripted prompt itself.
    TPrompt &p = prompt;
    EXPECT_TRUE(p.Question(U("Uyarı"), U("Kaydedilsin mi?")));
    EXPECT_FALSE(p.Question(U("Uyarı"), U("Silinsin mi?")));
    EXPECT_EQ(p.InputBox(QStringLiteral("Hata"), QStringLiteral("Sql"), QStringLiteral("x")),
              std::optional<QString>(QStringLiteral("1234")));
    EXPECT_EQ(p.InputBox(QStringLiteral("Hata"), QStringLiteral("Sql"), QStringLiteral("x")),
              std::nullopt);
    EXPECT_EQ(p.SaveFileName(QStringLiteral("Kaydet"), QStringLiteral("Metin (*.txt)"), {}),
              QStringLiteral("/tmp/a.txt"));
    EXPECT_TRUE(prompt.UnexpectedCalls().isEmpty());
    EXPECT_EQ(prompt.UnusedAnswers(), 0);
    // Two questions, two input boxes and one file name make five calls, kept in the order asked,
    // so index 1 is the second question.
    ASSERT_EQ(prompt.Calls().size(), 5u);
    EXPECT_EQ(prompt.Calls()[1].text, U("Silinsin mi?"));

    // An unscripted question is a failure of the test that asked it.
    bool answer = true;
    // The macro catches the failure that the prompt reports, so this test passes only if one is
    // raised and its text contains the question. The answer starts as true so that the false
    // checked next must come from the call.
    EXPECT_NONFATAL_FAILURE(answer = p.Question(U("Uyarı"), U("Yazdırılsın mı?")),
                            "Yazdırılsın mı?");
    EXPECT_FALSE(answer);
    ASSERT_EQ(prompt.UnexpectedCalls().size(), 1);
    EXPECT_TRUE(prompt.UnexpectedCalls()[0].contains(U("Yazdırılsın mı?")));
}

// Modal dialogs: the scripted prompt works them in order, then with the
// standing answer, and flags one it has no answer for; the real one runs the
// dialog and leaves it to its owner, even one that frees itself on closing.
TEST(PromptScope, RunsModalDialogsAsScriptedAndTheRealOneLeavesThemToTheirOwner) {
    TScriptedPrompt prompt;
    QDialog first, second;
    first.setObjectName(QStringLiteral("frmlstBirim"));
    first.setWindowTitle(U("Birim Listesi"));
    // This answer is used up by one dialog, unlike the standing answer set below.
    prompt.AnswerModal([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_EQ(prompt.RunModal(first), QDialog::Accepted);
    int every = 0;
    // The standing answer counts its own calls, so the results 1 and 2 show that it ran afresh for
    // each dialog.
    prompt.AnswerEveryModal([&every](QDialog &) { return ++every; });
    EXPECT_EQ(prompt.RunModal(second), 1);
    EXPECT_EQ(prompt.RunModal(first), 2);
    // An empty function withdraws the standing answer, which leaves the next dialog without one.
    prompt.AnswerEveryModal({});
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = prompt.RunModal(first), "Birim Listesi");
    EXPECT_EQ(result, QDialog::Rejected);
    // One queued answer, two standing ones and the unanswered dialog: the refused call is recorded
    // too.
    ASSERT_EQ(prompt.ModalCalls().size(), 4u);
    // For a modal call, title holds the dialog's object name and text its window title.
    EXPECT_EQ(prompt.ModalCalls()[0].title, QStringLiteral("frmlstBirim"));
    EXPECT_EQ(prompt.ModalCalls()[0].text, U("Birim Listesi"));
    EXPECT_TRUE(prompt.Calls().empty()) << "modal dialogs are kept apart from the messages";

    SetPrompt(nullptr);
    QDialog own;
    // The dialog lives on the stack, so a delete on closing would destroy it wrongly. RunModal
    // must hold the attribute back while it runs the dialog and set it again afterwards.
    own.setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> alive(&own);
    // Fires once the modal loop runs; 7 is neither Accepted nor Rejected, so it can only have come
    // from this call.
    QTimer::singleShot(0, &own, [&own] { own.done(7); });
    EXPECT_EQ(RunModal(own), 7);
    // Delivers a delete that the closing might have posted, so that the check below would notice
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(own.testAttribute(Qt::WA_DeleteOnClose)) << "the attribute is given back";
    // Cleared again so that no later close can post a delete for an object on the stack.
    own.setAttribute(Qt::WA_DeleteOnClose, false);
}

} // namespace
