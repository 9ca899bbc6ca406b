// The warehouse card: its refusals in order, a new warehouse's defaults, the
// save with its after-save step, the reload and the delete.
#include "accounts/branches/DepoTanim.h"
#include "accounts/branches/DepoForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// Drives the warehouse card as a user would, filling its fields and pressing its buttons on each
// backend, and then checks the stored row as well as the form. Tests start a new record or find
// one by ID, save it, and where the reload matters open a second card. The fixture supplies one
// ordinary branch, S1, and a temporary directory for the path checks. This list fixes the order in
// which a saved row is read, so the expected text in the save test has to follow it. The
// automation-kind cases at the end call a plain function and need no database.
const QStringList kColumns{"SUBEID",
                           "DEPOKODU",
                           "DEPOADI",
                           "ADRES",
                           "ACIKLAMA",
                           "MAILADRESI",
                           "IPADRESI",
                           "PATHDATA",
                           "PATHHAREKET",
                           "PATHMESAJ",
                           "AKARYAKITOTOMASYONTIPI",
                           "AKARYAKITOTOMASYONCARIKODU",
                           "AKARYAKITFARKCARIKODU",
                           "AKARYAKITTANIMSIZPERSONELKODU",
                           "AKARYAKITAKTIVITETIPID",
                           "AKARYAKITAKTIVITECARIKODU",
                           "AKARYAKITBELGETIPS"};

class DepoTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmDepoTanim"; }
    void SetUp() override {
        // The base comes first, since AddSube below needs the connection it sets up.
        CardFixture::SetUp();
        ASSERT_TRUE(folders.isValid());
        sube = AddSube(*conn, "S1");
    }
    TfrmDepoTanim *NewForm() { return new TfrmDepoTanim(nullptr, conn.get()); }
    // Creates the folder and returns its full path, for the cases that need a path that exists.
    QString Folder(const QString &AName) {
        QDir(folders.path()).mkpath(AName);
        return folders.filePath(AName);
    }
    int Depots() { return CountRows(*conn, "TBL_DEPO_MAIN"); }
    // The column name is put into the SQL text because it cannot be bound; the ID is bound.
    // Reading with AsBoolean keeps the checks free of how a backend writes a boolean as text.
    bool Flag(qint64 AID, const char *AColumn) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT %1 FROM TBL_DEPO_MAIN WHERE ID = ?").arg(AColumn));
        q.AddValue(AID);
        q.Open();
        return q.FieldByName(AColumn).AsBoolean();
    }
    // sendEvent delivers the key before it returns and does not take the event over, so a local
    // event is enough and the effect can be checked on the next line.
    static void Press(QWidget *AField, int AKey) {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AField, &press);
    }

    // Made anew for each test and removed with its contents when the fixture is destroyed.
    QTemporaryDir folders;
    qint64 sube = 0;
};

TEST_P(DepoTanim, TheRefusalsComeInTheirOrderAndWriteNothing) {
    // "yok" is only a path: it does not go through Folder(), so the directory does not exist.
    const QString data = Folder("data"), mesaj = Folder("mesaj"), missing = folders.filePath("yok");
    // Apart from the first, the cases up to the data path have later fields wrong too, so the one
    // message shows which check comes first. The fourth has no branch and three paths that do not
    // exist, yet only the branch is named. The order is code, name, branch, then the paths for
    // data, mesaj and hareket, as the fields stand here.
    const struct {
        const char *Kodu, *Adi;
        bool Sube;
        QString Data, Mesaj, Hareket;
        const char *Refusal;
    } cases[] = {
        {"", "Ana", true, "", "", "", "Depo Kodu Bilgisi Boş Geçilemez.!"},
        {"  ", "", false, missing, "", "", "Depo Kodu Bilgisi Boş Geçilemez.!"},
        {"D1", " ", false, missing, "", "", "Depo Adı Bilgisi Boş Geçilemez.!"},
        {"D1", "Ana", false, missing, missing, missing, "Şube Adı Bilgisi Boş Geçilemez.!"},
        {"D1", "Ana", true, missing, missing, missing, "Path Data Bulunamadı.!"},
        {"D1", "Ana", true, data, missing, missing, "Path Mesaj Bulunamadı.!"},
        {"D1", "Ana", true, data, mesaj, missing, "Path Hareket Bulunamadı.!"},
        {"D1", "Ana", true, "   ", "   ", missing, "Path Hareket Bulunamadı.!"},
    };
    THolder<TfrmDepoTanim> form(NewForm());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Refusal);
        prompt.Scripted().ClearCalls();
        // A new record each round, so no case builds on what the last one left.
        form->btnNew->click();
        form->edtDepoKodu->setText(QString::fromUtf8(c.Kodu));
        form->edtDepoAdi->setText(QString::fromUtf8(c.Adi));
        form->edtSubeID->setText(c.Sube ? QString::number(sube) : QString());
        form->edtPathData->setText(c.Data);
        form->edtPathMesaj->setText(c.Mesaj);
        form->edtPathHareket->setText(c.Hareket);
        EXPECT_FALSE(form->btnSaveClick());
        // Exactly one message: the save stops at the first refusal and does not go on to the next
        // check.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Refusal));
        EXPECT_EQ(form->edtPathHareket->text(), c.Hareket) << "what was typed stays";
    }
    EXPECT_EQ(Depots(), 0);

    // Folders of blanks are not checked; typed paths are stored as they are.
    form->edtPathData->setText("   ");
    // The card still holds D1, Ana and the branch from the last case, so only the paths change.
    // The folder is found although it is written with backslashes, and the stored text keeps them.
    form->edtPathMesaj->setText(QString(mesaj).replace('/', '\\'));
    form->edtPathHareket->clear();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The three columns are joined with "|": the blanks as typed, the path, and an empty text
    // after the last separator.
    EXPECT_EQ(Row("TBL_DEPO_MAIN", form->edtID->text().toLongLong(),
                  {"PATHDATA", "PATHMESAJ", "PATHHAREKET"}),
              "   |" + QString(mesaj).replace('/', '\\') + "|");
}

TEST_P(DepoTanim, ANewWarehouseStartsInTheFirstHeadOfficeBranch) {
    {
        // Only S1 exists at this point and it is no head office, so the branch stays empty while
        // the other defaults are already set.
        THolder<TfrmDepoTanim> form(NewForm());
        form->btnNew->click();
        EXPECT_TRUE(form->edtSubeID->text().isEmpty()) << "no head-office branch";
        EXPECT_TRUE(form->edtSubeAdi->text().isEmpty());
        EXPECT_TRUE(form->chkIsRapor->isChecked());
        EXPECT_FALSE(form->chkIsMerkez->isChecked());
        EXPECT_EQ(form->edtAkaryakitBelgeTips->text(), "1");
        EXPECT_EQ(form->cbxAkaryakitOtomasyonTipi->currentText(), "<SEÇİLMEMİŞ>");
        EXPECT_FALSE(form->btnSearch->isEnabled());
        EXPECT_FALSE(form->btnPrint->isEnabled());
        EXPECT_EQ(form->grdList->VisibleFields(),
                  QStringList({"SUBEADI", "DEPOKODU", "DEPOADI", "ISMERKEZ", "ISRAPOR"}));
    }
    // The third value marks a head-office branch. M1 and M2 both carry it, so the order of these
    // two inserts decides which one the card proposes.
    const qint64 merkez = AddSube(*conn, "M1", true);
    AddSube(*conn, "M2", true);
    THolder<TfrmDepoTanim> form(NewForm());
    form->btnNew->click();
    EXPECT_EQ(form->edtSubeID->text().toLongLong(), merkez);
    EXPECT_EQ(form->edtSubeAdi->text(), "M1 ŞUBE");
    // The branch picker opens the branch list and takes its ID and name.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "SUBEKODU", "S1"); });
    // Opens the branch list as a modal dialog, answered by the choice queued above. The ID has to
    // change together with the name, because the ID is what the save stores.
    form->edtSubeAdi->OpenLookup();
    ASSERT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
    EXPECT_EQ(prompt.Scripted().ModalCalls()[0].title, "frmlstSube");
    EXPECT_EQ(form->edtSubeID->text().toLongLong(), sube);
    EXPECT_EQ(form->edtSubeAdi->text(), "S1 ŞUBE");
}

TEST_P(DepoTanim, AWarehouseIsSavedAsTypedReadBackAndDeleted) {
    const QString hareket = Folder("hareket");
    const int alerts = Alerts();
    THolder<TfrmDepoTanim> form(NewForm());
    form->btnNew->click();
    form->edtSubeID->setText(QString::number(sube));
    // The blanks around the code are meant to reach the table and come back on reload; the card
    // trims for its check only.
    form->edtDepoKodu->setText(" D1 ");
    form->edtDepoAdi->setText("İstasyon");
    form->edtAdres->setText("Yol 1");
    form->edtAciklama->setText("açık");
    form->edtMailAdresi->setText("d@x.tr");
    form->edtIPAdresi->setText("10.0.0.9");
    form->chkIsMerkez->setChecked(true);
    form->chkIsRapor->setChecked(false);
    form->edtPathHareket->setText(hareket);
    form->cbxAkaryakitOtomasyonTipi->setCurrentIndex(2);
    form->edtAkaryakitOtomasyonCariKodu->setText("C1");
    form->edtAkaryakitFarkCariKodu->setText("C2");
    form->edtAkaryakitTanimsizPersonelKodu->setText("P1");
    form->edtAkaryakitAktiviteCariKodu->setText("C3");
    form->edtAkaryakitBelgeTips->setText("1,2");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // Follows kColumns. The empty places on either side of the hareket path are PATHDATA and
    // PATHMESAJ, left alone and stored as empty texts. The activity was left alone too, but is
    // stored as null.
    EXPECT_EQ(Row("TBL_DEPO_MAIN", id, kColumns),
              QString::number(sube) + "| D1 |İstasyon|Yol 1|açık|d@x.tr|10.0.0.9||" + hareket +
                  "||2|C1|C2|P1|<null>|C3|1,2");
    // The two flags are set against their defaults for a new warehouse, so a save that ignored the
    // boxes would fail here.
    EXPECT_TRUE(Flag(id, "ISMERKEZ"));
    EXPECT_FALSE(Flag(id, "ISRAPOR"));
    EXPECT_EQ(Alerts(), alerts) << "no confirmation unless a new record follows";
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());

    THolder<TfrmDepoTanim> again(NewForm());
    again->FindID(QString::number(id));
    EXPECT_EQ(again->edtDepoKodu->text(), " D1 ");
    // The first card was given only the branch's ID, so this name was looked up on loading.
    EXPECT_EQ(again->edtSubeAdi->text(), "S1 ŞUBE");
    EXPECT_TRUE(again->chkIsMerkez->isChecked());
    EXPECT_FALSE(again->chkIsRapor->isChecked());
    EXPECT_EQ(again->cbxAkaryakitOtomasyonTipi->currentText(), "ASİS");
    EXPECT_EQ(again->edtAkaryakitBelgeTips->text(), "1,2");
    EXPECT_TRUE(again->edtAktiviteID->text().isEmpty());

    prompt.Scripted().AnswerQuestion(true);
    again->btnDelete->click();
    EXPECT_EQ(Row("TBL_DEPO_MAIN", id, {"ID"}), "<none>");
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// Saves the same warehouse three times. Without the setting the card stays on the row and shows no
// alert; with KAYITSONRASIYENIKAYIT at 1 it empties for a new record; with the setting but no
// insert right it stays on the row and shows the alert.
TEST_P(DepoTanim, SavingAWarehouseStaysOnItOrStartsANewOneWhenTheCompanyAsks) {
    const qint64 first = AddDepo(*conn, {"D1", sube});
    // A second row, so that staying on the first can be told from landing on the last.
    AddDepo(*conn, {"D2", sube});
    const int alerts = Alerts();
    {
        THolder<TfrmDepoTanim> form(NewForm());
        form->FindID(QString::number(first));
        form->edtDepoAdi->setText("BİRİNCİ");
        ASSERT_TRUE(form->btnSaveClick());
        EXPECT_EQ(form->edtID->text().toLongLong(), first) << "back on the edited row";
        EXPECT_EQ(form->edtDepoAdi->text(), "BİRİNCİ");
        EXPECT_EQ(Alerts(), alerts);
    }
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "KAYITSONRASIYENIKAYIT"}, {"@VALUE", "1"}});
    THolder<TfrmDepoTanim> form(NewForm());
    form->FindID(QString::number(first));
    form->edtDepoAdi->setText("İLK");
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_TRUE(form->edtID->text().isEmpty()) << "a new warehouse follows";
    EXPECT_TRUE(form->edtDepoAdi->text().isEmpty());
    // The card is already empty, so the saved name has to be read from the table.
    EXPECT_EQ(Row("TBL_DEPO_MAIN", first, {"DEPOADI"}), "İLK");
    // Without the insert right the "done" alert stands in for the new record.
    conn->Exec("UPDATE TBL_USER_PERMISSION SET ISINSERT = ?", {false}).finish();
    THolder<TfrmDepoTanim> limited(NewForm());
    limited->FindID(QString::number(first));
    ASSERT_TRUE(limited->btnSaveClick());
    // Counted from the start of the test: one alert over all three saves.
    EXPECT_EQ(Alerts(), alerts + 1);
    EXPECT_EQ(limited->edtID->text().toLongLong(), first);
}

// An empty activity goes as NULL, not as 0 or an empty text; emptying the
// field with Delete takes a stored activity away.
TEST_P(DepoTanim, AnEmptyActivityIsSentAsNull) {
    // Inserted through the procedure because the card cannot pick an activity: its lookup opens no
    // list, as checked below.
    const qint64 id = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                               {{"@SUBEID", sube},
                                {"@DEPOKODU", "D1"},
                                {"@DEPOADI", "DEPO"},
                                {"@AKARYAKITAKTIVITETIPID", 7}});
    THolder<TfrmDepoTanim> form(NewForm());
    form->FindID(QString::number(id));
    EXPECT_EQ(form->edtAktiviteID->text(), "7");
    // Saving without touching the field must keep the 7; a card that sent null whenever nothing
    // was chosen would lose it here.
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Row("TBL_DEPO_MAIN", id, {"AKARYAKITAKTIVITETIPID"}), "7");
    form->edtAktiviteAdi->OpenLookup();
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty()) << "no activity list in this program";
    // The key goes to the name field, but the ID field beside it must empty too, as that is what
    // the save sends.
    Press(form->edtAktiviteAdi, Qt::Key_Delete);
    EXPECT_TRUE(form->edtAktiviteID->text().isEmpty());
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Row("TBL_DEPO_MAIN", id, {"AKARYAKITAKTIVITETIPID"}), "<null>");
}

TEST_P(DepoTanim, TheAutomationKindRoundTripsAsItsIndex) {
    // One card serves all three rounds, so each kind also has to replace what the round before
    // left in the box.
    THolder<TfrmDepoTanim> form(NewForm());
    for (int kind : {1, 2, 0}) {
        SCOPED_TRACE(kind);
        form->btnNew->click();
        form->edtSubeID->setText(QString::number(sube));
        form->edtDepoKodu->setText(QString("K%1").arg(kind));
        form->edtDepoAdi->setText("DEPO");
        form->cbxAkaryakitOtomasyonTipi->setCurrentIndex(kind);
        ASSERT_TRUE(form->btnSaveClick());
        const qint64 id = form->edtID->text().toLongLong();
        EXPECT_EQ(Row("TBL_DEPO_MAIN", id, {"AKARYAKITOTOMASYONTIPI"}), QString::number(kind));
        // Resets the box first, so the index checked after FindID comes from the stored row and
        // not from the earlier setCurrentIndex.
        form->btnNew->click();
        form->FindID(QString::number(id));
        EXPECT_EQ(form->cbxAkaryakitOtomasyonTipi->currentIndex(), kind);
    }
    // A stored value that is no number (SQLite keeps what it is given) loads
    // as no choice.
    if (GetParam() == TTestBackend::SQLite) {
        // The loop ended with kind 0, so this is the row with code K0.
        const qint64 id = form->edtID->text().toLongLong();
        conn->Exec("UPDATE TBL_DEPO_MAIN SET AKARYAKITOTOMASYONTIPI = 'X' WHERE ID = ?", {id})
            .finish();
        // Moved off "no choice" on purpose: if loading left the box alone, it would still show
        // item 2 and the check would fail.
        form->cbxAkaryakitOtomasyonTipi->setCurrentIndex(2);
        // Closed so that FindID has to read the rows again. Rows loaded before the UPDATE would
        // still hold 0, which also shows as no choice and would prove nothing.
        form->spBrowse->Close();
        form->FindID(QString::number(id));
        EXPECT_EQ(form->edtID->text().toLongLong(), id);
        EXPECT_EQ(form->cbxAkaryakitOtomasyonTipi->currentText(), "<SEÇİLMEMİŞ>");
    }
}

// "D" of the definition router opens the card on the warehouse.
TEST_P(DepoTanim, TheDefinitionRouterOpensTheCardOnAWarehouse) {
    RegisterDepoForms();
    const qint64 first = AddDepo(*conn, {"D1", sube});
    AddDepo(*conn, {"D2", sube});
    // The router is given no connection, so the module's own is opened on the test database and
    // given a user; the first warehouse was inserted over conn and is read over this one.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    module.connDB->Session().UserID = kUser;
    SetFormHost(nullptr);
    ASSERT_TRUE(OpenDefinitionForm('D', QString::number(first)));
    // A QPointer turns null if the form is destroyed elsewhere, which keeps the delete below
    // harmless. The cast then checks that the registered form really is the warehouse card.
    QPointer<QWidget> opened = FormRegistry().Instance("frmDepoTanim");
    auto *card = qobject_cast<TfrmDepoTanim *>(opened.data());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->edtID->text().toLongLong(), first);
    EXPECT_EQ(card->edtDepoKodu->text(), "D1");
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    // The card is destroyed before the connection it was opened on is closed.
    delete opened.data();
    module.connDB->Close();
}

// Each TEST_P above runs once per backend, with the backend's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, DepoTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

TEST(DepoOtomasyonTipi, AStoredKindShowsItsItemAndAnythingElseNoChoice) {
    // Only whole numbers from 0 to 2 select their own item, and the text "2" counts as 2. The
    // numbers 3 and -1 lie outside the range, while "X", "1.5", an empty text and null are no
    // whole numbers; all of them fall back to item 0, no choice, and none raises an error.
    const std::pair<QVariant, int> cases[] = {
        {0, 0},          {1, 1},           {2, 2}, {QString("2"), 2}, {QString("X"), 0},
        {QVariant(), 0}, {QString(""), 0}, {3, 0}, {-1, 0},           {QString("1.5"), 0},
    };
    for (const auto &[value, index] : cases)
        EXPECT_EQ(AkaryakitOtomasyonTipiIndex(value), index) << value.toString().toStdString();
}
} // namespace
