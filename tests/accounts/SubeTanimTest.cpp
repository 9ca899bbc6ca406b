// The branch card: its refusals in order, the save, reload and delete of each
// page, the page refusal without a branch, the accounts attached at once, the
// branch stocks removed at once, the registry boxes, the one-letter lists and
// the connection string kept whole behind a display without its password.
#include "accounts/db/SubeDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/forms/ListMain.h"
#include "core/widgets/ConnectionDialog.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/accounts/SubeTestSupport.h"
#include "tests/stock/ListChoose.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {
using TKind = TPromptCall::TKind;

// The subclass adds nothing of its own. It gives the suite a name for TEST_P and for the
// instantiation at the end, while the database, the user, the scripted prompt and the card all
// come from the fixture.
class SubeTanim : public SubeCardFixture {};

// The first case has all three faults at once and still expects one message, so the order of the
// checks is tested as well as their texts. Each later case mends the fault refused before it,
// which lets the save get as far as the next check.
TEST_P(SubeTanim, TheBranchIsRefusedInTheOrderOfItsChecksWithNothingWritten) {
    struct TCase {
        // Codes and names made of spaces alone must count as empty, so the blank cases hold two
        // spaces rather than nothing.
        const char *Kodu, *Adi;
        bool FiyatTipi;
        const char *Refusal;
    } cases[] = {{"  ", "", false, "Şube Kodu Bilgisi Boş Geçilemez.!"},
                 {"S1", "  ", false, "Şube Adı Bilgisi Boş Geçilemez.!"},
                 {"S1", "Merkez", false, "Fiyat Tipi Bilgisi Boş Geçilemez.!"}};
    TfrmSubeTanim &form = Open();
    for (const TCase &c : cases) {
        // Errors() gathers every error box since the last clear. Without this line the second
        // round would compare two texts with a list of one.
        Scripted().ClearCalls();
        form.btnNew->click();
        form.edtSubeKodu->setText(QString::fromUtf8(c.Kodu));
        form.edtSubeAdi->setText(QString::fromUtf8(c.Adi));
        // New fills in a price type by itself, so the box has to be emptied by hand to reach the
        // third refusal. The ID and the shown text are separate boxes and both are cleared.
        if (!c.FiyatTipi) {
            form.edtFiyatTipID->clear();
            form.edtFiyatTipi->clear();
        }
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_MAIN"), 0);
}

// The old sales type is marked invalid and a valid one is added, so the ID that New puts in the
// box must be that of TOPTAN. The same branch then goes through save, reload in a new card, and
// delete.
TEST_P(SubeTanim, ANewBranchTakesTheFirstValidSalesPriceTypeAndSavesReloadsAndDeletes) {
    // Neither a purchase price type nor an invalid sales one comes first.
    Exec("SP_FIYAT_TIP_UPDATE;1",
         {{"@ID", satisId}, {"@ACIKLAMA", "ESKİ"}, {"@GECERLIFIYAT", "H"}});
    const qint64 gecerli =
        Exec("SP_FIYAT_TIP_INSERT;1",
             {{"@ACIKLAMA", "TOPTAN"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    TfrmSubeTanim &form = Open();
    form.btnNew->click();
    EXPECT_EQ(form.edtFiyatTipID->text(), QString::number(gecerli));
    EXPECT_EQ(form.edtFiyatTipi->text(), "TOPTAN");

    form.edtSubeKodu->setText("S1");
    form.edtSubeAdi->setText("Merkez Şube");
    form.edtAdres->setText("Çarşı");
    form.edtTelefon->setPlainText("532 111 22 33 - 533 444 55 66");
    form.chkMerkez->setChecked(true);
    // The list index is what gets stored: 11 is read back from POSURUNISIMTIPI below. The text at
    // that index is ÖZEL KOD 10, so the number in the text is not the stored value.
    form.cbxPosUrunIsimTipi->setCurrentIndex(11);
    const QString full = "Provider=PostgreSQL;Host=10.0.0.5;Port=5432;Database=SUBE1;"
                         "User ID=sube;Password=gizli";
    form.SetConnStr(full);
    // A refused save only returns false. The texts caught by the prompt are printed with the
    // failure to show which check stopped it.
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join(" / ").toStdString();
    const QStringList ids = Column("SELECT ID FROM TBL_SUBE_MAIN");
    ASSERT_EQ(ids.size(), 1);
    // The columns are joined into one string, so a single comparison covers five fields and a
    // wrong one shows up in its place.
    EXPECT_EQ(Column("SELECT SUBEKODU || '|' || SUBEADI || '|' || ADRES || '|' || "
                     "POSURUNISIMTIPI || '|' || FIYATTIPID FROM TBL_SUBE_MAIN"),
              QStringList{QStringLiteral("S1|Merkez Şube|Çarşı|11|%1").arg(gecerli)});
    // The raw column must not show the password, while BranchConnectionString gives back the full
    // text. Code that needs the string has to read it through that function and not from the
    // column.
    EXPECT_FALSE(Column("SELECT CONNSTR FROM TBL_SUBE_MAIN").join("").contains("gizli"))
        << "stored sealed";
    EXPECT_EQ(BranchConnectionString(*conn, ids.front().toLongLong()), full);

    // Open reuses a card that still exists, and its boxes would show the typed values whether or
    // not they were saved. Deleting it empties the QPointer, so the next Open builds a new card
    // and loads it from the database. The reference form must not be used after this.
    delete card.data();
    TfrmSubeTanim &again = Open(ids.front().toLongLong());
    EXPECT_EQ(again.edtSubeKodu->text(), "S1");
    EXPECT_EQ(again.edtFiyatTipi->text(), "TOPTAN");
    EXPECT_TRUE(again.chkMerkez->isChecked());
    EXPECT_EQ(again.edtTelefon->toPlainText(), "532 111 22 33 - 533 444 55 66");
    EXPECT_EQ(again.cbxPosUrunIsimTipi->currentText(), "ÖZEL KOD 10");
    // ConnStr() holds the whole string, and the edit box is only a display of it without the
    // password. Saving from the text of the box would lose the password.
    EXPECT_EQ(again.ConnStr(), full);
    EXPECT_FALSE(again.edtConnStr->toPlainText().contains("gizli"));
    EXPECT_TRUE(again.edtConnStr->toPlainText().contains("Database=SUBE1"));

    // The answer is queued before the call because the question is asked and answered inside it.
    Scripted().AnswerQuestion(true);
    again.btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_MAIN"), 0);
}

// The stored string has no port. The dialog writes it back with Port=5432 between host and
// database, so the expected text differs from the stored one in the port as well as in the
// password.
TEST_P(SubeTanim, TheConnectionDialogEditsTheWholeStringWithItsPasswordMasked) {
    const qint64 sube = NewSube("S1", {{"@CONNSTR", "Provider=PostgreSQL;Host=h;Database=D;"
                                                    "User ID=u;Password=eski"}});
    TfrmSubeTanim &form = Open(sube);
    // The handler plays the user while the dialog is open inside the button's click. If the dialog
    // is of another class, lacks the old password or shows it in clear, the handler rejects it;
    // the string then stays as it was and the comparison after the click fails.
    Scripted().AnswerModal([](QDialog &ADialog) {
        auto *dialog = qobject_cast<TfrmConnection *>(&ADialog);
        if (!dialog || dialog->edtPassword->text() != "eski" ||
            dialog->edtPassword->echoMode() != QLineEdit::Password)
            return int(QDialog::Rejected);
        dialog->edtPassword->setText("yeni");
        dialog->btnOk->click();
        return dialog->result();
    });
    form.btnConnStr->click();
    EXPECT_EQ(form.ConnStr(), "Provider=PostgreSQL;Host=h;Port=5432;Database=D;User ID=u;"
                              "Password=yeni");
    EXPECT_FALSE(form.edtConnStr->toPlainText().contains("yeni"));
    ASSERT_TRUE(form.btnSaveClick());
    EXPECT_FALSE(Scripted().Contains("yeni")) << "never in a message";
    EXPECT_FALSE(Column("SELECT CONNSTR FROM TBL_SUBE_MAIN").join("").contains("yeni"));
    // The new string is compared with what the database returns for the branch, which shows that
    // the save wrote the edited value and not the one loaded at the start.
    EXPECT_EQ(BranchConnectionString(*conn, sube), form.ConnStr());
}

// After New there is no branch ID that a sub-page row could belong to. The change of page is
// therefore turned back to the first page with a warning, and it works once a branch is loaded.
TEST_P(SubeTanim, ASubPageWithoutABranchIsRefusedAndTheFirstPageStays) {
    TfrmSubeTanim &form = Open();
    form.btnNew->click();
    form.pgMain->setCurrentIndex(TfrmSubeTanim::pgStok);
    EXPECT_EQ(form.pgMain->currentIndex(), TfrmSubeTanim::pgGenel);
    EXPECT_EQ(Scripted().Messages(), QStringList{"Şube Seçimi Yapılmamış.!"});
    EXPECT_EQ(Scripted().LastMessageType(), mtWarning);

    // The warning of the refused change has to go first, or the check for no messages below would
    // find it.
    Scripted().ClearCalls();
    form.FindID(QString::number(NewSube("S1")));
    form.pgMain->setCurrentIndex(TfrmSubeTanim::pgDetay);
    EXPECT_EQ(form.pgMain->currentIndex(), TfrmSubeTanim::pgDetay);
    EXPECT_TRUE(Scripted().Messages().isEmpty());
}

// Saving while this page is in view saves the page's row and not the branch, so the refusals here
// are those of the stock page. The test goes on to a row with a hall and no unit, its reload, the
// clearing of the hall and the delete.
TEST_P(SubeTanim, TheStockPageRefusesNegativeLimitsInOrderAndSendsOnlyTheChosenLocation) {
    const qint64 sube = NewSube("S1");
    const qint64 stok = NewStok("ST1");
    const qint64 hol = Exec("SP_SUBE_HOL_INSERT;1", {{"@HOL", "A HOLÜ"}});
    TfrmSubeTanim &form = Open(sube, TfrmSubeTanim::pgStok);
    TSubeStokPage &page = *form.tbsStok;
    form.btnNew->click();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(Errors(), QStringList{"Stok Kodu Boş Geçilemez.!"});

    // The ID and the code are set directly, as a choice from the lookup would leave them.
    page.edtStokID->setText(QString::number(stok));
    page.edtStokKodu->setText("ST1");
    // Each case sets the limit refused before it to zero, so zero itself is shown to be accepted.
    // The last case uses -0.001 to show that a small fraction below zero is refused too.
    struct TCase {
        double Asgari, Azami, Optimum;
        const char *Refusal;
    } cases[] = {{-1, -1, -1, "Asgari Limit Sıfırdan Küçük Olamaz.!"},
                 {0, -1, -1, "Azami Limit Sıfırdan Küçük Olamaz.!"},
                 {0, 0, -0.001, "Optimum Limit Sıfırdan Küçük Olamaz.!"}};
    for (const TCase &c : cases) {
        Scripted().ClearCalls();
        page.edtAsgariLimit->SetValue(c.Asgari);
        page.edtAzamiLimit->SetValue(c.Azami);
        page.edtOptimumLimit->SetValue(c.Optimum);
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_STOK"), 0);

    // Limits are not compared with each other; a hall without a unit.
    page.edtAsgariLimit->SetValue(5);
    page.edtAzamiLimit->SetValue(2);
    page.edtOptimumLimit->SetValue(3.5);
    page.chkSiparisAktif->setChecked(false);
    page.edtHolID->setText(QString::number(hol));
    page.edtHol->setText("A HOLÜ");
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join(" / ").toStdString();
    EXPECT_EQ(Values("TBL_SUBE_STOK", "HOLID", sube), QStringList{QString::number(hol)});
    // An empty unit box must reach the table as NULL. A stored 0 would name a unit that was never
    // chosen.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM TBL_SUBE_STOK WHERE UNITEID IS NULL"), QStringList{"1"});

    // A new card is needed here too, so that the values below come from the table and not from the
    // boxes just filled.
    delete card.data();
    TfrmSubeTanim &again = Open(sube, TfrmSubeTanim::pgStok);
    TSubeStokPage &shown = *again.tbsStok;
    EXPECT_EQ(shown.edtStokKodu->text(), "ST1");
    EXPECT_EQ(shown.edtStokAdi->text(), "ST1 ADI");
    EXPECT_FALSE(shown.chkSiparisAktif->isChecked());
    EXPECT_DOUBLE_EQ(shown.edtOptimumLimit->Value(), 3.5);
    EXPECT_TRUE(shown.edtUniteID->text().isEmpty());

    // The unit cleared with Delete stays cleared; the hall goes the same way.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the event can live on the stack. The boxes
    // for the hall's name and its ID are separate, and Delete in the name box must also empty the
    // ID, since the ID is what gets saved.
    QApplication::sendEvent(shown.edtHol, &del);
    EXPECT_TRUE(shown.edtHolID->text().isEmpty());
    ASSERT_TRUE(again.btnSaveClick());
    EXPECT_EQ(Column("SELECT COUNT(*) FROM TBL_SUBE_STOK WHERE HOLID IS NULL"), QStringList{"1"});

    Scripted().AnswerQuestion(true);
    again.btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_STOK"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_MAIN"), 1) << "a page never touches its branch";
}

// The removal of several rows is all or nothing. A stop after the first row must bring that row
// back, and the grid must be usable again afterwards.
TEST_P(SubeTanim, RemovingSeveralBranchStocksStoppedWithEscLeavesEveryOne) {
    const qint64 sube = NewSube("S1");
    for (const char *kod : {"ST1", "ST2", "ST3"})
        Exec("SP_SUBE_STOK_INSERT;1", {{"@SUBEID", sube}, {"@STOKID", NewStok(kod)}});
    TfrmSubeTanim &form = Open(sube, TfrmSubeTanim::pgStok);
    TSubeStokPage &page = *form.tbsStok;
    ASSERT_EQ(page.Grid()->RowCount(), 3);
    page.Grid()->FocusRow(0, true);
    // Select without a clearing flag adds the second row to the one focused above. The size is
    // asserted next because with a single selected row the test would no longer cover the removal
    // of several.
    page.Grid()->selectionModel()->select(page.Grid()->model()->index(1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(page.Grid()->SelectedRows().size(), 2u);

    // Esc comes after the first row has gone inside the run.
    QObject::connect(page.pBar, &QProgressBar::valueChanged, &page, [&page](int AValue) {
        // The key is posted and not sent, so it waits in the event queue until the run lets events
        // through, as a real key press would. The queue takes ownership of the event, which is why
        // it is allocated with new. The check for 1 posts it just once, after the first row.
        if (AValue == 1)
            QCoreApplication::postEvent(
                page.Grid(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    // The answers are used in the order they are queued: the first starts the removal, the second
    // confirms the stop that Esc asks for.
    Scripted().AnswerQuestion(true); // remove the selected
    Scripted().AnswerQuestion(true); // stop
    form.btnDeleteClick();
    const auto questions = Scripted().CallsOf(TKind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, "Seçili Stokların Şube İlişkisini Kaldırmak İstiyor musunuz ?");
    EXPECT_EQ(questions[0].title, "UYARI");
    EXPECT_EQ(questions[1].text, "Silme İşlemi durdurulsun mu ?");
    // The stop is reported through the same error message as a failed removal, so a caller sees
    // one way out of an unfinished run.
    EXPECT_TRUE(Scripted().LastMessage().startsWith("Hata : "));
    EXPECT_EQ(Scripted().LastMessageType(), mtError);
    // All three rows are still there although the first had already been deleted inside the run,
    // so the deletions were rolled back together.
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_STOK"), 3);
    EXPECT_TRUE(page.Grid()->isEnabled());

    // Without Esc the run removes both in one go.
    QObject::disconnect(page.pBar, nullptr, &page, nullptr);
    page.Grid()->FocusRow(0, true);
    // The rows at 0 and 2 are chosen this time, with a gap between them. Of three rows one is
    // left, so the run follows the selection and not a range.
    page.Grid()->selectionModel()->select(page.Grid()->model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_EQ(Values("TBL_SUBE_STOK", "STOKID", sube).size(), 1);
}

// ST3 belongs to the other branch and must not appear in the list. The card starts on ST1 and the
// second row is chosen, so a change to ST2 can only come from the choice.
TEST_P(SubeTanim, TheStockSearchListsTheShownBranchAndGoesToTheChosenRow) {
    const qint64 sube = NewSube("S1");
    const qint64 other = NewSube("S2");
    for (const char *kod : {"ST1", "ST2"})
        Exec("SP_SUBE_STOK_INSERT;1", {{"@SUBEID", sube}, {"@STOKID", NewStok(kod)}});
    Exec("SP_SUBE_STOK_INSERT;1", {{"@SUBEID", other}, {"@STOKID", NewStok("ST3")}});
    TfrmSubeTanim &form = Open(sube, TfrmSubeTanim::pgStok);
    ASSERT_EQ(form.tbsStok->edtStokKodu->text(), "ST1");
    QStringList listed;
    // The handler runs inside the search click, while the list is open. It copies the codes out
    // because the list can't be relied on once the click has returned.
    Scripted().AnswerModal([&listed](QDialog &ADialog) {
        auto *list = qobject_cast<TfrmlstMain *>(&ADialog);
        if (!list || list->windowTitle() != "Şube Stok Listesi")
            return int(QDialog::Rejected);
        list->EnsureCreated();
        const TDataSet &rows = list->grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            listed << rows.Value(r, "STOKKODU").AsString();
        list->grdList->FocusRow(1, true);
        list->Confirm();
        return list->result();
    });
    form.btnSearchClick();
    EXPECT_EQ(listed, QStringList({"ST1", "ST2"}));
    EXPECT_EQ(form.tbsStok->edtStokKodu->text(), "ST2");
    // LookupSubeID is not part of the card and keeps its value between searches. A branch left in
    // it would narrow a later stock list to that branch.
    EXPECT_EQ(LookupSubeID, 0) << "the branch filter is reset";
}

// The first call has a good account, an unknown one and another good one. The failure of the
// second must undo the first, leave a single message that names the account at fault, and set the
// progress bar back to 0.
TEST_P(SubeTanim, SeveralAccountsAreAttachedInOneTransactionThatAFailureRollsBack) {
    const qint64 sube = NewSube("S1");
    const qint64 c1 = NewCari("C1", "Birinci Cari");
    const qint64 c2 = NewCari("C2", "İkinci Cari");
    TfrmSubeTanim &form = Open(sube, TfrmSubeTanim::pgCari);
    TSubeCariPage &page = *form.tbsCari;

    // The second names no account: the first goes back with it.
    EXPECT_FALSE(page.AttachAccounts({{QString::number(c1), "C1", "Birinci Cari"},
                                      {QStringLiteral("999999"), "YOK", "Olmayan Cari"},
                                      {QString::number(c2), "C2", "İkinci Cari"}}));
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().front().startsWith("Olmayan Cari İsimli Cari Kaydedilemedi.!\r\nHata : "))
        << Errors().front().toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_CARI"), 0);
    EXPECT_EQ(page.pBar->value(), 0);

    // C2 is given before C1 on purpose. The rows come back in ID order as C2, C1, which is the
    // order of the list passed in, and the page shows C1 because it was attached last and not
    // because of its code.
    ASSERT_TRUE(page.AttachAccounts(
        {{QString::number(c2), "C2", "İkinci Cari"}, {QString::number(c1), "C1", "Birinci Cari"}}));
    EXPECT_EQ(Values("TBL_SUBE_CARI", "CARIID", sube),
              QStringList({QString::number(c2), QString::number(c1)}));
    EXPECT_EQ(page.edtCariKodu->text(), "C1") << "the branch's last account is shown";
    EXPECT_EQ(page.edtCariAdi->text(), "Birinci Cari");
}

// The account button opens the account list with multiple choice: one account
// only fills the page, several are attached at once; a run that fails leaves
// the page on the account it showed; without a loaded branch nothing opens.
TEST_P(SubeTanim, TheAccountButtonFillsThePageWithOneAndAttachesSeveral) {
    const qint64 sube = NewSube("S1");
    const qint64 c1 = NewCari("C1", "Birinci Cari");
    const qint64 c2 = NewCari("C2", "İkinci Cari");
    const qint64 c3 = NewCari("C3", "Üçüncü Cari");
    TfrmSubeTanim &form = Open(sube, TfrmSubeTanim::pgCari);
    TSubeCariPage &page = *form.tbsCari;
    // Counts how often the list really opened, so the last step can prove that it did not.
    int opened = 0;
    // The codes chosen in the list, in order; ADrop is removed from the
    // accounts after it was chosen, so that its attachment fails.
    auto choose = [&](QStringList ACodes, qint64 ADrop = 0) {
        Scripted().AnswerModal([&, ACodes, ADrop](QDialog &ADialog) {
            ++opened;
            return ChooseRows(ADialog, "CARIKODU", ACodes, [&] {
                if (!ADrop)
                    return;
                TQuery q(conn.get());
                q.SetSQL("DELETE FROM TBL_CARI_MAIN WHERE ID = ?");
                q.AddValue(ADrop);
                q.ExecSQL();
            });
        });
        page.ChooseAccounts();
    };

    // A single choice fills the ID, the code and the name but writes no row. The save below does
    // that, and it gives the later steps a stored account to fall back on.
    choose({"C2"});
    EXPECT_EQ(page.edtCariID->text().toLongLong(), c2);
    EXPECT_EQ(page.edtCariKodu->text(), "C2");
    EXPECT_EQ(page.edtCariAdi->text(), "İkinci Cari");
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_CARI"), 0) << "one account waits for the save";
    ASSERT_TRUE(form.btnSaveClick()) << Errors().join(" / ").toStdString();

    // C3 is deleted after it was chosen, so C1 is attached and then C3 fails. The table must hold
    // C2 alone, which shows that C1 was rolled back, and the page must not be left on C1 or C3.
    choose({"C1", "C3"}, c3);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().front().startsWith("Üçüncü Cari İsimli Cari Kaydedilemedi.!"))
        << Errors().front().toStdString();
    EXPECT_EQ(Values("TBL_SUBE_CARI", "CARIID", sube), QStringList{QString::number(c2)});
    EXPECT_EQ(page.edtCariKodu->text(), "C2") << "the page keeps the account it showed";
    EXPECT_EQ(page.edtCariID->text().toLongLong(), c2);

    // C3 no longer exists, so a new account takes its place. The two are added after the stored
    // C2, giving C2, C1, C4, with the last one shown.
    const qint64 c4 = NewCari("C4", "Dördüncü Cari");
    choose({"C1", "C4"});
    EXPECT_EQ(Values("TBL_SUBE_CARI", "CARIID", sube),
              QStringList({QString::number(c2), QString::number(c1), QString::number(c4)}));
    EXPECT_EQ(page.edtCariKodu->text(), "C4");
    EXPECT_EQ(page.edtCariAdi->text(), "Dördüncü Cari");
    EXPECT_EQ(opened, 3);

    // The card still exists, so Open returns the same object and page still refers to its account
    // page. New is what takes the loaded branch away; the lambda can therefore go on using page.
    TfrmSubeTanim &empty = Open();
    empty.btnNew->click();
    choose({"C1"});
    EXPECT_EQ(opened, 3) << "no branch loaded: no list";
    EXPECT_TRUE(empty.tbsCari->edtCariID->text().isEmpty());
}

TEST_P(SubeTanim, TheAccountPageSavesReloadsAndDeletesOneAccount) {
    const qint64 sube = NewSube("S1");
    const qint64 c1 = NewCari("C1", "Birinci Cari");
    TfrmSubeTanim &form = Open(sube, TfrmSubeTanim::pgCari);
    TSubeCariPage &page = *form.tbsCari;
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(Errors(), QStringList{"Cari Kodu Boş Geçilemez.!"});
    // Only the ID is set here. The save passes the check that names the code, and the account's
    // name is on the page afterwards.
    page.edtCariID->setText(QString::number(c1));
    ASSERT_TRUE(form.btnSaveClick());
    EXPECT_EQ(page.edtCariAdi->text(), "Birinci Cari");
    // The page keeps the ID of its row in an edit box. It is filled after the save, and HasRow()
    // must say false again after the delete.
    const QString row = page.RowIDEdit()->text();
    EXPECT_FALSE(row.isEmpty());

    // Stands for an edit that was not saved. Cancel must bring the stored code back and not leave
    // the box empty.
    page.edtCariKodu->clear();
    form.btnCancelClick();
    EXPECT_EQ(page.edtCariKodu->text(), "C1") << "cancel shows the branch's last row";
    Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_CARI"), 0);
    EXPECT_FALSE(page.HasRow());
}

// One digit in any box is enough to pass the registry check; the test fills the third box only.
// The rest covers the defaults of New, the joining of the boxes on save and the spreading of a
// full number on load.
TEST_P(SubeTanim, TheRegistryBoxesAreRefusedOnlyAllEmptyAndSpreadOnLoad) {
    const qint64 sube = NewSube("S1");
    TfrmSubeTanim &form = Open(sube, TfrmSubeTanim::pgDetay);
    TSubeDetayPage &page = *form.tbsDetay;
    form.btnNew->click();
    EXPECT_EQ(page.edtGunlukCalismaSaati->Value(), 7.5);
    EXPECT_EQ(page.cbxIsyeriTuru->currentText(), "Şube");
    EXPECT_EQ(page.cbxIsyeriTipi->currentText(), "Asıl İşveren");
    EXPECT_EQ(page.cbxTehlikeDerecesi->currentText(), "Normal");

    // The refusals in their order, each once the one before is mended.
    struct TStep {
        std::function<void()> Mend;
        const char *Refusal;
    } steps[] = {{[] {}, "SSK Sicil No Boş Geçilemez.!"},
                 {[&] { page.edtSicil[2]->setText("7"); }, "İş Kolları Boş Geçilemez.!"},
                 {[&] { page.edtCSGBIsKoluID->setText(QString::number(csgb)); },
                  "İş Kolları Boş Geçilemez.!"},
                 {[&] { page.edtIGIAIsKoluID->setText(QString::number(igia)); },
                  "Bölüm Bilgisi Boş Geçilemez.!"}};
    for (const TStep &s : steps) {
        Scripted().ClearCalls();
        s.Mend();
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(s.Refusal)});
    }
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_DETAY"), 0);

    // A digit moves on to the next box.
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
    // The first box gets 4 and the third still holds 7, so the number is stored as 47. The empty
    // box between them leaves no gap, and a reload would put the 7 in the second box.
    QApplication::sendEvent(page.edtSicil[0], &digit);
    EXPECT_EQ(page.edtSicil[0]->text(), "4");
    page.edtBolumID->setText(QString::number(bolum));
    page.cbxTehlikeDerecesi->setCurrentIndex(2);
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join(" / ").toStdString();
    EXPECT_EQ(Values("TBL_SUBE_DETAY", "SSKSICILNO", sube), QStringList{"47"})
        << "the boxes joined in order, the empty ones left out";
    // The string starts with the danger degree: A for list index 2, then S for Şube and A for Asıl
    // İşveren, the last two being the defaults of New.
    EXPECT_EQ(Values("TBL_SUBE_DETAY", "TEHLIKEDERECESI || ISYERITURU || ISYERITIPI", sube),
              QStringList{"ASA"});

    // The full number is written by the procedure, past the boxes, to test the load alone. It has
    // 26 characters, one for each box, so the last box, at index 25, must show the final 6.
    Exec("SP_SUBE_DETAY_UPDATE;1", {{"@ID", page.RowIDEdit()->text().toLongLong()},
                                    {"@SUBEID", sube},
                                    {"@CSGBISKOLUID", csgb},
                                    {"@IGIAISKOLUID", igia},
                                    {"@BOLUMID", bolum},
                                    {"@SSKSICILNO", "12345678901234567890123456"}});
    delete card.data();
    TfrmSubeTanim &again = Open(sube, TfrmSubeTanim::pgDetay);
    TSubeDetayPage &shown = *again.tbsDetay;
    QString spread;
    for (QLineEdit *box : shown.edtSicil)
        spread += box->text();
    EXPECT_EQ(spread, "12345678901234567890123456");
    EXPECT_EQ(shown.edtSicil[25]->text(), "6");
    EXPECT_EQ(shown.edtCSGBIsKolu->text(), "TİCARET");
    EXPECT_EQ(shown.edtBolumAdi->text(), "MAĞAZA");

    Scripted().AnswerQuestion(true);
    again.btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_DETAY"), 0);
    // After the delete the page has no row. A second delete must end in an error message, and the
    // earlier calls are cleared so that only this message is compared.
    Scripted().ClearCalls();
    again.btnDeleteClick();
    EXPECT_EQ(Errors(), QStringList{"Silmek İstediğiniz Detayı Çağırınız.!"});
}

// The first branch has a known letter in all three lists, the second has empty ones and a Q that
// the list does not know. Loading the second over the first must not leave an old choice behind,
// since the next save would write it to the wrong branch.
TEST_P(SubeTanim, AnEmptyOrUnknownLetterIsKeptAndNeverTakesThePreviousBranchsChoice) {
    const qint64 first = NewSube("S1");
    NewDetay(first, {{"@ISYERITURU", "I"}, {"@ISYERITIPI", "Y"}, {"@TEHLIKEDERECESI", "U"}});
    const qint64 second = NewSube("S2");
    const qint64 detay =
        NewDetay(second, {{"@ISYERITURU", ""}, {"@ISYERITIPI", "Q"}, {"@TEHLIKEDERECESI", ""}});

    TfrmSubeTanim &form = Open(first, TfrmSubeTanim::pgDetay);
    TSubeDetayPage &page = *form.tbsDetay;
    EXPECT_EQ(page.cbxIsyeriTuru->currentText(), "İmalat Yeri");
    EXPECT_EQ(page.cbxIsyeriTipi->currentText(), "Alt Yüklenici");
    EXPECT_EQ(page.cbxTehlikeDerecesi->currentText(), "Üst");

    // The same card goes from one branch to the other without being rebuilt. That is the case
    // where an old choice could remain in the lists.
    form.FindID(QString::number(second));
    form.pgMain->setCurrentIndex(TfrmSubeTanim::pgDetay);
    // Index -1 means no choice, so an unknown letter is not shown as some other entry.
    for (const QComboBox *combo : {page.cbxIsyeriTuru, page.cbxIsyeriTipi, page.cbxTehlikeDerecesi})
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
    // COALESCE gives NULL a visible mark, so a change between NULL and an empty text would be
    // noticed and a NULL can't swallow the joined string.
    const QString stored = "SELECT COALESCE(ISYERITURU, '<null>') || '|' || ISYERITIPI || '|' || "
                           "COALESCE(TEHLIKEDERECESI, '<null>') FROM TBL_SUBE_DETAY WHERE ID = ?";
    // The row is read before the save and compared with itself afterwards, so the test does not
    // depend on how an empty letter is stored.
    const QStringList before = Column(stored, {detay});
    ASSERT_TRUE(form.btnSaveClick()) << Scripted().Messages().join(" / ").toStdString();
    EXPECT_EQ(Column(stored, {detay}), before) << "saved back as it was";
    EXPECT_EQ(Values("TBL_SUBE_DETAY", "ISYERITIPI", second), QStringList{"Q"});
    EXPECT_EQ(Values("TBL_SUBE_DETAY", "ISYERITURU", first), QStringList{"I"});

    // A choice of the user is saved.
    page.cbxIsyeriTuru->setCurrentIndex(5);
    ASSERT_TRUE(form.btnSaveClick());
    EXPECT_EQ(Values("TBL_SUBE_DETAY", "ISYERITURU", second), QStringList{"R"});
}

// A TEST_P suite runs only where it is instantiated. Without this line none of the tests above
// would run.
CARI_MAIN_BACKENDS(SubeTanim);

} // namespace
