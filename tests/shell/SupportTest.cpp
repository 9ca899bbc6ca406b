/*
 * Drives the support request form end to end, with a SQLite test database, a local SOAP server and
 * scripted prompts in place of the real surroundings. SetUp connects these and writes the service
 * settings, a test then arranges its rows or settings, and Create builds the form. After that the
 * tests press the form's buttons by calling its click methods and compare three places: the
 * requests the server received, the rows of TBL_DESTEK and the text of the status line. The server
 * answers from fixture fields, so a test can change an answer while the form is open.
 */
#include "shell/Support.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/session/Records.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoapTestServer.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(SupportStaff, FieldsByPositionAndTheContactTelephone) {
    struct TCase {
        const char *Text;
        const char *Name, *Contact, *Word;
    };
    // Fields are split at '#' and counted from 0: 1 is the name, 3 the state, 7 the contact
    // telephone. An empty or absent field 7 falls back to field 2, so the second row gives
    // 5551112233. State 1 reads MÜSAİT, 2 MEŞGUL and 0 DIŞARIDA; a text without any fields also
    // ends as DIŞARIDA, so a short answer must not break the parser.
    const std::vector<TCase> cases{
        {"7#Ayşe#5551112233#1#44#ayse#MAĞAZA A.Ş.#5559998877", "Ayşe", "5559998877", "MÜSAİT"},
        {"7#Ayşe#5551112233#2#44#ayse#MAĞAZA A.Ş.#", "Ayşe", "5551112233", "MEŞGUL"},
        {"7#Ayşe#5551112233#0", "Ayşe", "5551112233", "DIŞARIDA"},
        {"", "", "", "DIŞARIDA"},
    };
    for (const TCase &c : cases) {
        const TSupportStaff s = TSupportStaff::Parse(QString::fromUtf8(c.Text));
        EXPECT_EQ(s.Name, QString::fromUtf8(c.Name)) << c.Text;
        EXPECT_EQ(s.Contact, QString::fromUtf8(c.Contact)) << c.Text;
        EXPECT_EQ(s.StateWord(), QString::fromUtf8(c.Word)) << c.Text;
    }
    // CARI is field 6, the last one here, so the text may end before field 7.
    EXPECT_EQ(TSupportStaff::Parse("1#a#b#1#FIRMA#KOD#CARI").CariAdi, "CARI");
}

namespace {

// Stands in for the window capture: it notes the title asked for and reports failure, so no test
// depends on what is on the screen.
class TNoWindow : public TWindowCapture {
public:
    bool CaptureWindow(const QString &ATitle, const QString &) override {
        Titles << ATitle;
        return false;
    }
    QStringList Titles;
};

class SupportForm : public ::testing::Test {
protected:
    // Also called by hand from the loop over the refused requests, so it must be repeatable within
    // one test.
    void SetUp() override {
        // The address of a member is registered globally, so TearDown has to take it back before
        // the fixture is destroyed.
        SetWindowCapture(&capture);
        db = std::make_unique<TTestDatabase>(TTestBackend::SQLite);
        conn = db->Connect();
        conn->Session().UserID = 1;
        CurrentUser = std::make_unique<TUser>(1, "ADMIN", QString(), "Sistem Yöneticisi", true);
        WriteIni("WEBSERVIS", "ADRES", service.Url());
        WriteIni("WEBSERVIS", "SIFRE", "servis-sifre");
        WriteIni("WEBSERVIS", "MUSTERIKODU", "M-100");
        // The responder reads staff and saveResult at the time of each request, which lets a test
        // change them after SetUp. Operations other than these two are answered with "OK".
        service.SetResponder([this](const TSoapTestRequest &r) {
            if (r.Operation == "SupportStatus")
                return TSoapTestAnswer::Array(staff);
            if (r.Operation == "SaveService")
                return TSoapTestAnswer::Result(saveResult);
            return TSoapTestAnswer::Result("OK");
        });
    }
    void TearDown() override {
        // The form was given conn as a plain pointer, so it is deleted while the connection still
        // exists. A test that never called Create leaves the pointer null, and deleting null does
        // nothing.
        delete form.data();
        // Objects released with deleteLater would otherwise live on into the next test, as no
        // event loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetWindowCapture(nullptr);
        CurrentUser.reset();
        // A prompt nobody scripted fails the test here, even when the test itself does not look at
        // the prompts.
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }
    // Settings and rows that the form reads while opening must be written before this call.
    void Create() {
        form = new TfrmDestek(conn.get());
        // Without the delay the click handler goes on to the capture at once.
        form->CaptureDelayMs = 0;
        // Replaces the start of the remote help program with a counter, and remoteHelpStarts
        // decides whether the start counts as successful.
        form->OpenRemoteHelp = [this] {
            ++remoteHelpRuns;
            return remoteHelpStarts;
        };
    }
    void Choose(int staffRow, const QString &description) {
        form->lstVUsers->setCurrentItem(form->lstVUsers->topLevelItem(staffRow));
        form->edtAciklama->setPlainText(description);
    }
    // The i-th request gets the text "eski i" and the service number 90 + i, so the third one is
    // "eski 2" with number 92. The closing test relies on this numbering.
    void AddWaitingRequests(int n) {
        for (int i = 0; i < n; ++i)
            CallProc(
                *conn, "SP_DESTEK_INSERT;1",
                {{"@ACIKLAMA", QString("eski %1").arg(i)}, {"@SERVISID", QString::number(90 + i)}});
    }

    TTempHome home;
    TPromptScope prompt;
    TNoWindow capture;
    TSoapTestServer service;
    // Declared before conn, so that at the end of the fixture the connection is destroyed before
    // its database.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    // Becomes null by itself when the form is deleted, which keeps the delete in TearDown valid in
    // every case.
    QPointer<TfrmDestek> form;
    // The first entry has an empty field 7 and the second a filled one, so the two rows cover both
    // sources of the contact telephone.
    QStringList staff{"7#Ayşe#5551112233#1#44#ayse#MAĞAZA A.Ş.#",
                      "8#Can#5554445566#2#44#can#MAĞAZA A.Ş.#5550001122"};
    QString saveResult = "1234";
    int remoteHelpRuns = 0;
    bool remoteHelpStarts = true;
};

} // namespace

TEST_F(SupportForm, OpensWithTheStaffTheRequestsAndTheRememberedName) {
    WriteIni("DESTEK", "PHONENUMBER", "5321112233");
    AddWaitingRequests(1);
    Create();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Destek Talep Formu"));
    EXPECT_EQ(form->edtUserName->text(), QStringLiteral("Sistem Yöneticisi"));
    EXPECT_EQ(form->edtPhoneNumber->text(), "5321112233");
    ASSERT_EQ(form->lstVUsers->topLevelItemCount(), 2);
    EXPECT_EQ(form->lstVUsers->topLevelItem(0)->text(0), QStringLiteral("MÜSAİT"));
    EXPECT_EQ(form->lstVUsers->topLevelItem(1)->text(0), QStringLiteral("MEŞGUL"));
    EXPECT_EQ(form->lstVUsers->topLevelItem(1)->text(1), "Can");
    const auto asked = service.RequestsOf("SupportStatus");
    // Opening asks for the staff exactly once.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Args.value("Sifre"), "servis-sifre");
    EXPECT_EQ(asked[0].Args.value("MusteriKodu"), "M-100");
    EXPECT_EQ(form->grdDestek->rowCount(), 1);
    EXPECT_EQ(form->grdDestek->item(0, 2)->text(), "BEKLEMEDE");
}

// The selection has to survive the rebuilding of the list. The last row is the interesting one, as
// an off-by-one in the restoring would lose it first. When the selected member is missing from the
// new answer, nothing is selected, rather than a neighbour who would then receive the request.
TEST_F(SupportForm, TheRefreshKeepsTheSelectedStaffMemberAlsoTheLast) {
    Create();
    form->lstVUsers->setCurrentItem(form->lstVUsers->topLevelItem(1));
    form->RefreshStaff();
    ASSERT_NE(form->lstVUsers->currentItem(), nullptr);
    EXPECT_EQ(form->lstVUsers->indexOfTopLevelItem(form->lstVUsers->currentItem()), 1);
    staff = QStringList{staff.first()}; // the selected one is gone
    form->RefreshStaff();
    EXPECT_EQ(form->lstVUsers->currentItem(), nullptr);
}

TEST_F(SupportForm, ARefusalOfTheServiceGoesToTheStatusLine) {
    // A refusal arrives in the same array as the staff would; its text must become a message and
    // not a row of the list.
    staff = {"Hata : Müşteri kodu bulunamadı"};
    Create();
    EXPECT_EQ(form->lblInfo->text(), QStringLiteral("Hata : Müşteri kodu bulunamadı"));
    EXPECT_EQ(form->lstVUsers->topLevelItemCount(), 0);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

TEST_F(SupportForm, ARequestGoesToTheChosenStaffMemberAndIsRecorded) {
    Create();
    form->edtUserName->setText("Ali Kaya");
    form->edtPhoneNumber->setText("5329990000");
    Choose(0, "Fatura yazdırılamıyor");
    form->btnOkClick();

    EXPECT_EQ(remoteHelpRuns, 1);
    // The capture was tried and failed, which brings up the warning below, yet the request is
    // still sent.
    EXPECT_EQ(capture.Titles, QStringList{"Ammyy"});
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Ammy Bulunamadı.!"});
    const auto sent = service.RequestsOf("SaveService");
    ASSERT_EQ(sent.size(), 1u);
    const TSoapTestRequest &r = sent[0];
    EXPECT_EQ(r.Args.value("Sifre"), "servis-sifre");
    EXPECT_EQ(r.Args.value("UserID"), "7");
    EXPECT_EQ(r.Args.value("UserCode"), "ayse");
    EXPECT_EQ(r.Args.value("UserPhone"), "5551112233"); // field 7 empty: field 2
    EXPECT_EQ(r.Args.value("FirmaID"), "44");
    EXPECT_EQ(r.Args.value("FirmaAdi"), QStringLiteral("MAĞAZA A.Ş."));
    EXPECT_EQ(r.Args.value("YetkiliKisi"), "Ali Kaya");
    EXPECT_EQ(r.Args.value("TelefonNo"), "5329990000");
    EXPECT_EQ(r.Args.value("ServisTuruID"), "2");
    EXPECT_EQ(r.Args.value("ServisAciklamasi"), "Fatura yazdırılamıyor");
    // Without a picture the argument is not left empty: it carries one zero byte in Base64.
    EXPECT_EQ(QByteArray::fromBase64(r.Args.value("AmmyImage").toLatin1()), QByteArray(1, '\0'));

    EXPECT_EQ(form->lblInfo->text(),
              QStringLiteral("Destek Talebiniz Alınmıştır. Destek Personelimiz En Kısa Sürede "
                             "Sizinle Temasa Geçecektir."));
    EXPECT_EQ(form->grdDestek->rowCount(), 1);
    EXPECT_EQ(ReadIni("DESTEK", "USERNAME"), "Ali Kaya");
    TQuery q(conn.get());
    q.SetSQL("SELECT DESTEKPERSONELI, SERVISID, DURUMU FROM TBL_DESTEK");
    q.Open();
    EXPECT_EQ(q.FieldByName("DESTEKPERSONELI").AsString(), QStringLiteral("Ayşe"));
    // The number comes from the answer to SaveService, here saveResult, and links the local row to
    // the request at the service.
    EXPECT_EQ(q.FieldByName("SERVISID").AsString(), "1234");
    EXPECT_EQ(q.FieldByName("DURUMU").AsInteger(), 0);
    EXPECT_TRUE(form->btnOk->isEnabled());
}

TEST_F(SupportForm, ThePictureOfTheRemoteHelpWindowIsSentWhenThereIsOne) {
    // The file lies in the program's folder before the click. The capture still reports failure,
    // so what is sent is the content of this file.
    QFile picture(home.FilePath("Ammy.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("JPEGDATA");
    picture.close();
    Create();
    Choose(1, "Yardım");
    form->btnOkClick();
    const auto sent = service.RequestsOf("SaveService");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(QByteArray::fromBase64(sent[0].Args.value("AmmyImage").toLatin1()), "JPEGDATA");
    EXPECT_EQ(sent[0].Args.value("UserPhone"), "5550001122"); // field 7
}

TEST_F(SupportForm, RequestsThatAreRefusedAreNotRecorded) {
    struct TCase {
        const char *Name;
        std::function<void()> Arrange;
        QString Message; // a warning, or "" for the status line only
        QString Info;
        bool Asked; // whether the service was called
    };
    // The second case has a description of blanks, which counts as none. The five requests of the
    // third are added after the form has opened, so the number waiting must be read at the click.
    // The case that reaches the service stands last, because the server object is shared by the
    // cases and its earlier requests could still be counted.
    const std::vector<TCase> cases{
        {"no staff member", [this] { form->edtAciklama->setPlainText("x"); },
         QStringLiteral("Lütfen Bir Destek Personeli Seçiniz.!"), "", false},
        {"no description", [this] { Choose(0, "   "); },
         QStringLiteral("Lütfen Almak İstediğiniz Destek Konusunu Giriniz.!"), "", false},
        {"five waiting",
         [this] {
             AddWaitingRequests(5);
             Choose(0, "x");
         },
         QStringLiteral("5 Adet Bekleyen Destek Talebiniz Mevcut. Lütfen Önceki Taleplerinizi "
                        "Kapatınız.!"),
         "", false},
        {"remote help fails",
         [this] {
             remoteHelpStarts = false;
             Choose(0, "x");
         },
         "", "", false},
        {"service refuses",
         [this] {
             saveResult = "Hata : Personel meşgul";
             Choose(0, "x");
         },
         "", QStringLiteral("Hata : Personel meşgul"), true},
    };
    for (const TCase &c : cases) {
        // Gives each case a new database and form, since GoogleTest itself runs these two once per
        // test.
        TearDown();
        SetUp();
        // SetUp does not touch these two fields, so what an earlier case put there has to be
        // undone here.
        remoteHelpStarts = true;
        saveResult = "1234";
        Create();
        prompt.Scripted().ClearCalls();
        c.Arrange();
        // Counted after Arrange, so the five prepared requests are part of the starting number.
        const int before = CountRows(*conn, "TBL_DESTEK");
        form->btnOkClick();
        if (!c.Message.isEmpty())
            EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message) << c.Name;
        EXPECT_EQ(form->lblInfo->text(), c.Info) << c.Name;
        EXPECT_EQ(!service.RequestsOf("SaveService").empty(), c.Asked) << c.Name;
        EXPECT_EQ(CountRows(*conn, "TBL_DESTEK"), before) << c.Name;
        EXPECT_TRUE(form->btnOk->isEnabled()) << c.Name;
    }
}

TEST_F(SupportForm, ClosingAWaitingRequestProposesDoneAndFivePointsAndFreesASlot) {
    AddWaitingRequests(5);
    Create();
    form->btnDestekKapatmaClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Lütfen Kapatmak İstediğiniz Talebi Seçiniz.!"));
    // The form is never shown, so isVisible would be false either way; isHidden tells whether the
    // panel itself was hidden.
    EXPECT_TRUE(form->pnlDestek->isHidden());

    form->grdDestek->selectRow(2);
    form->btnDestekKapatmaClick();
    EXPECT_FALSE(form->pnlDestek->isHidden());
    EXPECT_EQ(form->cbxDurumu->currentText(), "TAMAMLANDI");
    EXPECT_EQ(form->cbxPuan->currentText(), "5");
    EXPECT_EQ(form->memDestekKonusu->toPlainText(), "eski 2");
    form->cbxPuan->setCurrentText("4");
    form->memYorum->setPlainText("Hızlı çözüldü");
    form->btnKayitClick();
    EXPECT_TRUE(form->pnlDestek->isHidden());

    const auto status = service.RequestsOf("SaveServiceStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].Args.value("ServiceID"), "92");
    // The proposed TAMAMLANDI travels as state 1.
    EXPECT_EQ(status[0].Args.value("Durum"), "1");
    EXPECT_EQ(status[0].Args.value("Puan"), "4");
    EXPECT_EQ(status[0].Args.value("Yorum"), QStringLiteral("Hızlı çözüldü"));
    EXPECT_EQ(form->grdDestek->item(2, 2)->text(), "TAMAMLANDI");

    // A sixth request may go now.
    Choose(0, "yeni konu");
    form->btnOkClick();
    EXPECT_EQ(service.RequestsOf("SaveService").size(), 1u);
    // Closing keeps the row: five old requests, one of them closed, and the new one make six. Four
    // were waiting at the click, one below the limit.
    EXPECT_EQ(CountRows(*conn, "TBL_DESTEK"), 6);
}
