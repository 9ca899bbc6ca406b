/*
 * Tests the stored link between a picture path and a pair of form and document numbers, the dialog
 * that shows, sets and removes that link, and a separate picture viewer. The link tests call the
 * save, read and delete functions directly; the dialog tests use the same functions to prepare a
 * link or to check what a button stored. Prompts are scripted, so the answer a test needs is set
 * before the button that asks for it. The database tests run once per backend, while the viewer
 * tests need no database.
 */
#include "core/record/Pictures.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kForm = 36;
constexpr int kBelge = 1001;
const QString kLinkQuestion = QStringLiteral("Resmi Belge İle İlişkilendirmek İstiyor musunuz?");
const QString kUnlinkQuestion =
    QStringLiteral("Resmin Belge İle İlişkisini Kaldırmak İstiyor musunuz?");

class PicturesDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    PicturesDb() : db(GetParam()), conn(db.Connect()) {}

    // A small picture file in the test's folder.
    QString Picture(const QString &name, QColor colour = Qt::red) {
        // The sides differ so that a size check on the loaded picture would also catch swapped
        // width and height.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Deletes the folder and its pictures when the fixture goes, so files made by Picture() last
    // for the whole test.
    QTemporaryDir dir;
    // Must stay declared before conn: members are built in this order and conn is opened from db.
    // Destruction runs the other way, so the connection goes before its database.
    TTestDatabase db;
    std::unique_ptr<TConnection> conn;
};

// The two neighbours differ from the main link in one key each, the document or the form. Four
// saves therefore leave three rows, as the last one replaces the first, and the delete must match
// both keys to leave the neighbours alone.
TEST_P(PicturesDb, ADocumentKeepsOneLinkThatASecondFileReplaces) {
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "");
    SaveBelgeResim(*conn, kForm, kBelge, "/srv/resim/irsaliye-1.png");
    SaveBelgeResim(*conn, kForm, kBelge + 1, "/srv/resim/diger.png");
    SaveBelgeResim(*conn, kForm + 1, kBelge, "/srv/resim/baska-form.png");
    SaveBelgeResim(*conn, kForm, kBelge, "/srv/resim/irsaliye-2.png");

    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "/srv/resim/irsaliye-2.png");
    EXPECT_EQ(CountRows(*conn, "TBL_FORMS_RESIM"), 3);

    DeleteBelgeResim(*conn, kForm, kBelge);
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "");
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge + 1), "/srv/resim/diger.png");
    EXPECT_EQ(ReadBelgeResim(*conn, kForm + 1, kBelge), "/srv/resim/baska-form.png");
}

// The delete must neither commit nor end a transaction the caller has begun; the rollback can
// bring the link back only if that holds.
TEST_P(PicturesDb, UnlinkingJoinsTheDocumentDeleteTransaction) {
    SaveBelgeResim(*conn, kForm, kBelge, "/srv/resim/a.png");
    conn->BeginTrans();
    DeleteBelgeResim(*conn, kForm, kBelge);
    EXPECT_TRUE(conn->InTransaction());
    conn->RollbackTrans();
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "/srv/resim/a.png");
}

// Pins the limit from both sides: a slash plus 255 letters is 256 characters and throws, a slash
// plus 254 is 255 and is read back whole. A path of blanks counts as empty, and a refused save
// leaves no row.
TEST_P(PicturesDb, APathTooLongOrEmptyIsRefusedNotCut) {
    const QString longPath = "/" + QString(255, QLatin1Char('a'));
    EXPECT_THROW(SaveBelgeResim(*conn, kForm, kBelge, longPath), EDatabaseError);
    EXPECT_THROW(SaveBelgeResim(*conn, kForm, kBelge, "  "), EDatabaseError);
    EXPECT_EQ(CountRows(*conn, "TBL_FORMS_RESIM"), 0);
    const QString fits = "/" + QString(254, QLatin1Char('b'));
    SaveBelgeResim(*conn, kForm, kBelge, fits);
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), fits);
}

TEST_P(PicturesDb, TheDialogShowsTheLinkedPicture) {
    const QString file = Picture("teslim.png");
    SaveBelgeResim(*conn, kForm, kBelge, file);
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    EXPECT_EQ(dialog.windowTitle(), "Belge Resmi");
    EXPECT_EQ(dialog.edtFileName->text(), file);
    EXPECT_TRUE(dialog.HasPicture());
    EXPECT_EQ(dialog.ImgResim->pixmap().size(), QSize(4, 3));
}

// The path stays visible although nothing could be loaded, so the user can see which file the link
// names.
TEST_P(PicturesDb, ALinkToAMissingFileShowsThePathWithoutAPicture) {
    const QString gone = dir.filePath("silindi.png");
    SaveBelgeResim(*conn, kForm, kBelge, gone);
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    EXPECT_EQ(dialog.edtFileName->text(), gone);
    EXPECT_FALSE(dialog.HasPicture());
}

TEST_P(PicturesDb, ChoosingAFileShowsItAndSavingLinksItAfterYes) {
    const QString file = Picture("yeni.png");
    TPromptScope prompt;
    prompt.Scripted().AnswerFile(file);
    prompt.Scripted().AnswerQuestion(true);
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    EXPECT_FALSE(dialog.HasPicture());
    dialog.btnFileNameClick();
    EXPECT_EQ(dialog.edtFileName->text(), file);
    EXPECT_TRUE(dialog.HasPicture());
    const auto chooser = prompt.Scripted().CallsOf(TPromptCall::TKind::OpenFileName);
    ASSERT_EQ(chooser.size(), 1u);
    // The chooser's filter is searched as one joined text, so the test doesn't depend on which
    // line holds an extension.
    for (const char *ext : {"*.png", "*.jpeg", "*.tiff", "*.pcx", "*.ani"})
        EXPECT_TRUE(chooser[0].lines.join(" ").contains(ext)) << ext;

    // A real click also proves that the button is connected to its handler, which a direct call of
    // btnSaveClick() would not.
    dialog.btnSave->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).at(0).text, kLinkQuestion);
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), file);
}

TEST_P(PicturesDb, NoToTheLinkQuestionKeepsTheDialogOpenAndLinksNothing) {
    const QString file = Picture("hayir.png");
    TPromptScope prompt;
    prompt.Scripted().AnswerQuestion(false);
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    // A dialog that was never shown is not visible, so it has to be shown before its visibility
    // can tell open from closed.
    dialog.show();
    dialog.edtFileName->setText(file);
    dialog.btnSaveClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).size(), 1u);
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "");
}

// With no such file the save asks nothing, stores nothing and still closes the dialog.
TEST_P(PicturesDb, SavingAFileThatDoesNotExistJustCloses) {
    TPromptScope prompt;
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    dialog.show();
    dialog.edtFileName->setText(dir.filePath("yok.png"));
    dialog.btnSaveClick();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "");
}

TEST_P(PicturesDb, UnlinkingAfterYesRemovesTheLinkButNeverTheFile) {
    const QString file = Picture("kalsin.png");
    SaveBelgeResim(*conn, kForm, kBelge, file);
    TPromptScope prompt;
    prompt.Scripted().AnswerQuestion(true);
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    dialog.btnDelete->click();
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).at(0).text, kUnlinkQuestion);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "");
    // Only the row goes; the picture on disk belongs to the user and must survive.
    EXPECT_TRUE(QFile::exists(file));
}

TEST_P(PicturesDb, UnlinkingWithoutAPathJustClosesAndNoKeepsTheLink) {
    TPromptScope prompt;
    {
        TfrmBelgeResim dialog(kForm, kBelge, conn.get());
        dialog.show();
        dialog.btnDeleteClick();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(prompt.Scripted().Calls().empty());
    }
    // The link is saved before the second dialog is built, because the dialog takes its path from
    // the database on construction.
    SaveBelgeResim(*conn, kForm, kBelge, "/srv/a.png");
    prompt.Scripted().AnswerQuestion(false);
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    dialog.show();
    dialog.btnDeleteClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ReadBelgeResim(*conn, kForm, kBelge), "/srv/a.png");
}

TEST_P(PicturesDb, ADatabaseErrorIsShownAndTheDialogStaysOpen) {
    const QString file = Picture("hata.png");
    TPromptScope prompt;
    prompt.Scripted().AnswerQuestion(true);
    TfrmBelgeResim dialog(kForm, kBelge, conn.get());
    dialog.show();
    dialog.edtFileName->setText(file);
    // Closed only after the dialog has read its link, so that the failure falls in the save. The
    // file exists and the answer is Yes, since otherwise the save would end before reaching the
    // database.
    conn->Close();
    dialog.btnSaveClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    dialog.close();
}

INSTANTIATE_TEST_SUITE_P(Backends, PicturesDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// ---------------------------------------------------------------------------

TEST(ViewImage, ShowsThePictureMaximizedAndCloses) {
    TfrmViewImage viewer;
    EXPECT_EQ(viewer.windowTitle(), "Resim Göster");
    EXPECT_TRUE(viewer.windowFlags() & Qt::WindowStaysOnTopHint);
    QPixmap picture(5, 5);
    picture.fill(Qt::blue);
    viewer.ImgResim->setPixmap(picture);
    viewer.show();
    // A plain show() has to be enough to maximize the viewer.
    EXPECT_TRUE(viewer.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(viewer.btnCancel->text(), "Kapat");
    viewer.btnCancel->click();
    EXPECT_FALSE(viewer.isVisible());
}

TEST(ViewImage, InstalledOpenersReceiveTheCalls) {
    QSize shown;
    std::pair<int, int> opened;
    SetViewImageOpener([&](const QPixmap &p) { shown = p.size(); });
    SetBelgeResimOpener([&](int f, int b) { opened = {f, b}; });
    ShowViewImage(QPixmap(7, 2));
    ShowBelgeResim(3, 4);
    // The openers outlive this test, and the lambdas refer to its local variables; left installed,
    // a later call would write to variables that no longer exist.
    SetViewImageOpener({});
    SetBelgeResimOpener({});
    EXPECT_EQ(shown, QSize(7, 2));
    EXPECT_EQ(opened, std::make_pair(3, 4));
}

} // namespace
