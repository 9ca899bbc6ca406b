// The account card's pages 1-7 and 9 on a small stand-in for the card: the
// identity row kept whole for the staff card, the one-letter lists read back,
// the address checks and page 0's refresh, the special codes kept and cleared,
// the stock removal stopped with Esc, the order criteria fanned out in one
// transaction, the edit refusals, and the deletes with their texts and the
// card's login check.
#include "accounts/CariTanimPages.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/accounts/CariTanimTestSupport.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {
using TKind = TPromptCall::TKind;

// What the pages need of the card, recorded: the account, the login checks
// (answered as the test sets them), the main record's re-reads with the
// first address each one saw, and lblInfo.
class TStandInHost : public ICariTanimHost {
public:
    // The connection is kept as a reference, so the host has to be gone before the connection. The
    // form gets no parent, and the destructor therefore deletes it.
    explicit TStandInHost(TConnection &AConn)
        : fConn(AConn), fForm(new TfrmTanim(nullptr, &AConn)) {}
    ~TStandInHost() override { delete fForm; }

    TfrmTanim &CardForm() override { return *fForm; }
    // Read on each call, so setting CariID is enough to point the pages to an account.
    QString ParentID() const override { return CariID; }
    // There are no tabs here, so whichever page asks is told that it is the active one.
    bool IsActivePage(const QWidget *) const override { return true; }
    bool SaveProlog() override { return AllowSave; }
    void AfterPageSave() override { ++AfterSaves; }
    // MIN without grouping returns one row even when no address matches; its ID is then NULL and
    // reads as an empty string. Addresses 4 and 7 give "4", none gives "". The query runs on the
    // pages' own connection, so inside a save it sees the address that is not yet committed.
    void ReloadMain() override {
        TQuery q(&fConn);
        q.SetSQL(QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_CARI_ADRES WHERE CARIID = ?"));
        q.AddValue(CariID.toLongLong());
        q.Open();
        FirstAddress = q.FieldByName(QStringLiteral("ID")).AsString();
        Reloads << FirstAddress;
        // Noted at the moment of the call, since after the save the transaction is over and could
        // no longer be observed.
        ReloadsInTransaction << fConn.InTransaction();
    }
    QString FirstAddressID() const override { return FirstAddress; }
    bool DeleteProlog() override {
        // Counted before the answer, so refused deletes are counted too.
        ++DeleteChecks;
        return AllowDelete;
    }
    // Keeps both the present text and the history: the history shows that a progress text came and
    // that the earlier text was put back after it.
    void SetInfoText(const QString &AText) override {
        Info = AText;
        InfoTexts << AText;
    }
    QString InfoText() const override { return Info; }

    QString CariID;
    bool AllowSave = true;
    bool AllowDelete = true;
    int AfterSaves = 0;
    int DeleteChecks = 0;
    // What FirstAddressID answers. ReloadMain renews it, and a test may set it directly to choose
    // which address page 0 is showing.
    QString FirstAddress;
    QStringList Reloads;
    QList<bool> ReloadsInTransaction;
    QString Info = QStringLiteral("C1 - BİRİNCİ");
    QStringList InfoTexts;

private:
    TConnection &fConn;
    TfrmTanim *fForm;
};

// A scripted prompt that presses Esc as it answers, as often as the test
// says, so that the next step of a removal run sees the key.
class TEscPrompt : public TScriptedPrompt {
public:
    // While this is null, questions are answered without a key press.
    QWidget *Target = nullptr;
    // Counts down by one with each answered question, so the number set is how many of the next
    // questions are followed by an Esc.
    int EscPresses = 0;
    // The answer is taken first and the key is posted, not sent. A posted event waits until events
    // are next processed, which is after this question has returned, so it meets the next step of
    // the run. The event queue owns the event made with new and deletes it.
    bool Question(const QString &ATitle, const QString &AText) override {
        const bool answer = TScriptedPrompt::Question(ATitle, AText);
        if (Target && EscPresses > 0) {
            --EscPresses;
            QCoreApplication::postEvent(
                Target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        }
        return answer;
    }
};

// Runs the pages against a real database but without the card: each test builds the page it needs
// on the host and reads the tables to see what was written.
class CariTanimPage : public CariMainDb {
protected:
    void SetUp() override {
        // Checked before the database work, so that a missing temporary home stops the set-up at
        // once.
        ASSERT_TRUE(home.IsValid());
        CariMainDb::SetUp();
        cari = NewCari("C1", "BİRİNCİ");
        host = std::make_unique<TStandInHost>(*conn);
        host->CariID = QString::number(cari);
        // The address page takes the first region as its default and refuses to save without one,
        // so a region has to exist.
        bolge = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "MERKEZ"}});
    }
    // The host refers to the connection, so it is released here, ahead of the fixture's members.
    void TearDown() override { host.reset(); }

    TScriptedPrompt &Scripted() { return prompt; }
    // Error boxes alone, in the order shown. Warnings are read through LastMessage and
    // LastMessageType instead.
    QStringList Errors() const {
        QStringList texts;
        for (const TPromptCall &c : prompt.CallsOf(TKind::ErrorBox))
            texts << c.text;
        return texts;
    }
    // One column of a table's rows of the account, in ID order.
    QStringList Values(const QString &ATable, const QString &AColumn) {
        // Names cannot be bound as parameters, so table and column are put into the text and the
        // account ID is bound. The column may also be an expression: "GUN || '-' || DEPOID" gives
        // "1-7" for day 1 and warehouse 7.
        return Column(
            QStringLiteral("SELECT %1 FROM %2 WHERE CARIID = ? ORDER BY ID").arg(AColumn, ATable),
            {cari});
    }
    // Unchecks all rows first, so that exactly the given ones end up checked whatever the page had
    // set. The numbers are row positions, and their order makes no difference.
    static void Check(QListWidget *AList, std::initializer_list<int> ARows) {
        for (int i = 0; i < AList->count(); ++i)
            AList->item(i)->setCheckState(Qt::Unchecked);
        for (int row : ARows)
            AList->item(row)->setCheckState(Qt::Checked);
    }
    static void SelectAll(TTanimPage &APage) {
        // Row 0 is focused and selected first; the loop then adds the others from row 1 on with
        // Select, which keeps what is already selected.
        APage.Grid()->FocusRow(0, true);
        for (int r = 1; r < APage.Grid()->RowCount(); ++r)
            APage.Grid()->selectionModel()->select(APage.Grid()->model()->index(r, 0),
                                                   QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    }

    TTempHome home;
    TEscPrompt prompt;
    // Takes the prompt by reference, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    TPromptScope scope{prompt};
    TdmdPrj module;
    std::unique_ptr<TStandInHost> host;
    qint64 cari = 0, bolge = 0;
};

// ------------------------------------------------------------------ identity

TEST_P(CariTanimPage, TheIdentitySaveKeepsTheStaffCardsWorkplaceAndRegistryNumber) {
    // The staff card filled the row first.
    Exec("SP_CARI_KIMLIK_INSERT;1", {{"@CARIID", cari},
                                     {"@TCKIMLIKNO", "12345678901"},
                                     {"@ADI", "ALİ"},
                                     {"@ISYERIADI", "MERKEZ MAĞAZA"},
                                     {"@SSKSICILNO", "2 5211 01 01 1234567 034 12 34 000"}});
    // The test edits nothing but the name. Workplace and registry number have to survive because
    // the save writes back what the row held when it was loaded.
    TCariKimlikPage page(*host);
    page.Load();
    ASSERT_TRUE(page.HasRow());
    EXPECT_EQ(page.edtKimlikAdi->text(), "ALİ");
    page.edtKimlikAdi->setText("VELİ");
    ASSERT_TRUE(page.Save()) << Scripted().Messages().join(" / ").toStdString();
    EXPECT_EQ(Values("TBL_CARI_KIMLIK", "ADI"), QStringList{"VELİ"});
    EXPECT_EQ(Values("TBL_CARI_KIMLIK", "ISYERIADI"), QStringList{"MERKEZ MAĞAZA"});
    EXPECT_EQ(Values("TBL_CARI_KIMLIK", "SSKSICILNO"),
              QStringList{"2 5211 01 01 1234567 034 12 34 000"});
    // One successful save reports to the host once.
    EXPECT_EQ(host->AfterSaves, 1);
}

TEST_P(CariTanimPage, TheIdentityAndGuarantorPagesRefuseWithoutATcNumber) {
    TCariKimlikPage kimlik(*host);
    TCariKefilPage kefil(*host);
    kimlik.Load();
    kefil.Load();
    kimlik.edtKimlikAdi->setText("ALİ");
    // Blanks count as empty, so the number has to be trimmed before it is checked. The guarantor's
    // number is left untouched, which covers the plain empty case.
    kimlik.edtKimlikTCNo->setText("   ");
    kefil.edtKefilAdi->setText("AYŞE");
    EXPECT_FALSE(kimlik.Save());
    EXPECT_FALSE(kefil.Save());
    EXPECT_EQ(Errors(),
              (QStringList{"TC Kimlik No Boş Geçilemez.!", "Kefil TC Kimlik No Boş Geçilemez.!"}));
    // Row counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_KIMLIK") + CountRows(*conn, "TBL_CARI_KEFIL"), 0);

    // A new row starts as the clear routine left it and reads back as saved.
    kimlik.edtKimlikTCNo->setText("11111111111");
    // The second item of the list, "Hristiyan", which is stored as "H".
    kimlik.cbxKimlikDini->setCurrentIndex(1);
    ASSERT_TRUE(kimlik.Save());
    // Four one-letter columns joined in the order given: E, E, H, İ. H alone was chosen by the
    // test; the other three are what the page starts a new row with.
    EXPECT_EQ(Values("TBL_CARI_KIMLIK", "CINSIYET || MEDENIHALI || DINI || EGITIMDURUMU"),
              QStringList{"EEHİ"});
    // Emptied first, so that what is seen after Load can have come from the table alone.
    kimlik.Clear();
    kimlik.Load();
    EXPECT_EQ(kimlik.edtKimlikTCNo->text(), "11111111111");
    EXPECT_EQ(kimlik.cbxKimlikDini->currentText(), "Hristiyan");
}

TEST_P(CariTanimPage, OneLetterColumnsReadBackAsTheirItemsAndAnUnknownLetterShowsNone) {
    const qint64 row =
        Exec("SP_CARI_KIMLIK_INSERT;1", {{"@CARIID", cari}, {"@TCKIMLIKNO", "11111111111"}});
    // The same letter depends on its column: "B" is "Bekar" for MEDENIHALI but shows "K" for
    // CINSIYET, where two stored letters lead to one item. Both an unknown letter and an empty
    // value must show no item.
    const struct {
        const char *Column, *Stored, *Shown; // "" shown: no item
    } cases[] = {{"CINSIYET", "E", "E"},
                 {"CINSIYET", "K", "K"},
                 {"CINSIYET", "B", "K"},
                 {"CINSIYET", "X", ""},
                 {"MEDENIHALI", "B", "Bekar"},
                 {"MEDENIHALI", "D", "Dul"},
                 {"MEDENIHALI", "", ""},
                 {"DINI", "İ", "İslam"},
                 {"DINI", "Y", "Yahudi"},
                 {"DINI", "Q", ""},
                 {"EGITIMDURUMU", "O", "Ortaokul"},
                 {"EGITIMDURUMU", "Ü", "Üniversite"},
                 {"EGITIMDURUMU", "Z", ""}};
    TCariKimlikPage page(*host);
    // A column not named here falls through to the education list, so a case for a further column
    // needs a branch of its own.
    const auto comboOf = [&page](const QString &AColumn) {
        return AColumn == "CINSIYET"     ? page.cbxKimlikCinsiyet
               : AColumn == "MEDENIHALI" ? page.cbxKimlikMedeniHali
               : AColumn == "DINI"       ? page.cbxKimlikDini
                                         : page.cbxKimlikEgitimDurumu;
    };
    for (const auto &c : cases) {
        const QString column = QLatin1String(c.Column);
        TQuery q(conn.get());
        // Written straight into the table, so that letters which the page's lists do not offer can
        // be stored. The column name comes from the constants above.
        q.SetSQL(QStringLiteral("UPDATE TBL_CARI_KIMLIK SET %1 = ? WHERE ID = ?").arg(column));
        q.AddValue(QString::fromUtf8(c.Stored));
        q.AddValue(row);
        q.ExecSQL();
        // The same page is loaded for each case, so a selection left by the case before has to go:
        // after "K", the unknown "X" must not keep showing "K".
        page.Load();
        QComboBox *combo = comboOf(column);
        // Index -1 means that no item is selected; it is turned into an empty string to match the
        // table's "".
        EXPECT_EQ(combo->currentIndex() < 0 ? QString() : combo->currentText(),
                  QString::fromUtf8(c.Shown))
            << c.Column << " " << c.Stored;
    }
    // A letter the list does not know is saved back as it came.
    ASSERT_TRUE(page.Save());
    // The last case left "Z" in the row with no item shown. Had the save written what the combo
    // shows, the letter would be lost.
    EXPECT_EQ(Values("TBL_CARI_KIMLIK", "EGITIMDURUMU"), QStringList{"Z"});
}

// The limit sits in the edits, so text that is too long is stopped while typing and does not first
// meet the column at the save.
TEST_P(CariTanimPage, TheHomeAddressEditsTakeNoMoreThanTheirColumns) {
    TCariKimlikPage page(*host);
    const struct {
        QLineEdit *Edit;
        int Width;
    } cases[] = {{page.edtKimlikAdresMahKoy, 200},  {page.edtKimlikAdresIl, 50},
                 {page.edtKimlikAdresIlce, 50},     {page.edtKimlikAdresDisKapiNo, 10},
                 {page.edtKimlikAdresIcKapiNo, 10}, {page.edtKimlikAdresPostaKodu, 10},
                 {page.edtKimlikEvAdresi, 150},     {page.edtKimlikTCNo, 11}};
    for (const auto &c : cases)
        EXPECT_EQ(c.Edit->maxLength(), c.Width) << c.Edit->objectName().toStdString();
}

// ------------------------------------------------------------------ addresses

TEST_P(CariTanimPage, AnAddressNeedsAStreetOrAPhoneAndItsSaveRefreshesPageZeroWithinIt) {
    TCariAdresPage page(*host);
    page.Load();
    EXPECT_EQ(page.edtBolgeID->text(), QString::number(bolge)) << "the first region";
    EXPECT_EQ(page.edtRotaNo->value(), 1);
    // The region is there by default, so this refusal can come just from the missing street and
    // phone.
    EXPECT_FALSE(page.Save());
    // The other way round: a phone but no region. Each failed save thus has one cause, and the two
    // messages can be compared in order.
    page.edtBolgeID->clear();
    page.edtTelefon->setText("0212 555 00 00");
    EXPECT_FALSE(page.Save());
    EXPECT_EQ(Errors(), (QStringList{"Adres ve/veya Telefon Bilgisi Boş Geçilemez.!",
                                     "Bölge Bilgisi Boş Geçilemez.!"}));
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_ADRES"), 0);

    page.edtBolgeID->setText(QString::number(bolge));
    // The phone alone is enough; the street was never filled in.
    ASSERT_TRUE(page.Save()) << Scripted().Messages().join(" / ").toStdString();
    const QStringList ids = Values("TBL_CARI_ADRES", "ID");
    ASSERT_EQ(ids.size(), 1);
    // The re-read ran inside the save and already saw the new first address.
    EXPECT_EQ(host->Reloads, ids);
    EXPECT_EQ(host->ReloadsInTransaction, QList<bool>{true});
    // The page now stands on the saved row, so that a further save would change it and not add
    // another.
    EXPECT_EQ(page.edtAdresID->text(), ids.first());
}

TEST_P(CariTanimPage, DeletingPageZerosFirstAddressReadsTheMainRecordAgain) {
    const qint64 first = Exec("SP_CARI_ADRES_INSERT;1", {{"@CARIID", cari}, {"@ADRES", "Bir"}});
    const qint64 second = Exec("SP_CARI_ADRES_INSERT;1", {{"@CARIID", cari}, {"@ADRES", "İki"}});
    // ReloadMain has not run yet, so the test itself states which address page 0 shows.
    host->FirstAddress = QString::number(first);
    TCariAdresPage page(*host);
    page.Load();
    // Another address goes without a re-read.
    page.RowIDEdit()->setText(QString::number(second));
    page.Navigate(ntCurrent);
    // The answer is queued before the delete asks its question.
    Scripted().AnswerQuestion(true);
    ASSERT_TRUE(page.Delete());
    // The deleted address was not the one page 0 shows, so the main record is left alone.
    EXPECT_TRUE(host->Reloads.isEmpty());

    page.RowIDEdit()->setText(QString::number(first));
    page.Navigate(ntCurrent);
    // Stops the test if the wrong row was loaded, as the delete below would then prove nothing.
    ASSERT_EQ(page.edtAdres->text(), "Bir");
    Scripted().AnswerQuestion(true);
    ASSERT_TRUE(page.Delete());
    // The list holds one entry, and it is empty: the re-read took place and found no address.
    EXPECT_EQ(host->Reloads, QStringList{QString()}) << "page 0 has no address left";
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_ADRES"), 0);
}

// ------------------------------------------------------------------ special codes

TEST_P(CariTanimPage, NewKeepsTheSpecialCodeRowAndAnEmptiedCodeClearsItsSlot) {
    const qint64 k1 = Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 1}, {"@OZELKOD", "BAYİ"}});
    const qint64 k2 =
        Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "ANKARA"}});
    const qint64 row = Exec("SP_CARI_OZEL_KOD_INSERT;1",
                            {{"@CARIID", cari}, {"@OZELKODID1", k1}, {"@OZELKODID2", k2}});
    TCariOzelKodPage page(*host);
    page.Load();
    ASSERT_EQ(page.edtCariOzelKodID->text(), QString::number(row));
    // The row's ID stays after New, so the save that follows changes this row. With an empty ID it
    // would add a second one for the account.
    page.New();
    EXPECT_EQ(page.edtCariOzelKodID->text(), QString::number(row));
    EXPECT_EQ(page.edtOzelKod[1]->text(), "ANKARA");

    // Delete in the second code empties it and its ID at once.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack and the result can
    // be checked on the next line. Index 1 is slot 2.
    QApplication::sendEvent(page.edtOzelKod[1], &del);
    EXPECT_TRUE(page.edtOzelKod[1]->text().isEmpty());
    EXPECT_TRUE(page.edtOzelKodID[1]->text().isEmpty());
    ASSERT_TRUE(page.Save()) << Scripted().Messages().join(" / ").toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_OZEL_KOD"), 1) << "the row was changed, not added";
    EXPECT_EQ(Values("TBL_CARI_OZEL_KOD", "OZELKODID1"), QStringList{QString::number(k1)});
    // A NULL reads as an empty string, so this is one row whose second slot was cleared, not a
    // missing row.
    EXPECT_EQ(Values("TBL_CARI_OZEL_KOD", "OZELKODID2"), QStringList{QString()});

    // A slot's button offers that slot's codes only, under its own title.
    const qint64 k3 = Exec("SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "KIŞ"}});
    QStringList offered;
    QString title;
    // 0 is the value for no slot, so -1 shows that the handler did not run.
    int slotWhenShown = -1;
    Scripted().AnswerModal([&](QDialog &d) {
        auto *list = qobject_cast<TfrmlstMain *>(&d);
        // Makes sure the list has been built before its rows are read.
        list->EnsureCreated();
        title = d.windowTitle();
        // The slot is passed to the list through a global, which has to be read while the dialog
        // is open.
        slotWhenShown = LookupOzelKodNo;
        const TDataSet &rows = list->grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            offered << rows.Value(r, QStringLiteral("OZELKOD")).AsString();
        return Choose(d, "OZELKOD", "KIŞ");
    });
    page.edtOzelKod[2]->OpenLookup();
    // Three codes exist by now, one each in slots 1, 2 and 3. Index 2 of the edits is slot 3, so
    // one is offered.
    EXPECT_EQ(offered, QStringList{"KIŞ"});
    EXPECT_EQ(title, "Özel Kod [3] Listesi - Cari");
    EXPECT_EQ(slotWhenShown, 3);
    // Put back to 0, or the next list that reads it would still be narrowed to slot 3.
    EXPECT_EQ(LookupOzelKodNo, 0);
    EXPECT_EQ(page.edtOzelKodID[2]->text().toLongLong(), k3);
    ASSERT_TRUE(page.Save()) << Scripted().Messages().join(" / ").toStdString();
    EXPECT_EQ(Values("TBL_CARI_OZEL_KOD", "OZELKODID3"), QStringList{QString::number(k3)});
    EXPECT_EQ(Values("TBL_CARI_OZEL_KOD", "OZELKODID1"), QStringList{QString::number(k1)});

    // The page refuses to delete its row at all; codes are removed one at a time by emptying them
    // and saving.
    EXPECT_FALSE(page.Delete());
    EXPECT_EQ(Scripted().LastMessage(), "Özel Kod Kaydı Silinemez.!");
    EXPECT_EQ(Scripted().LastMessageType(), mtWarning);
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_OZEL_KOD"), 1);
}

// ------------------------------------------------------------------ stocks

TEST_P(CariTanimPage, RemovingTheSelectedStocksStoppedWithEscRollsBackTheWholeRun) {
    for (const char *kod : {"ST1", "ST2", "ST3"}) {
        const qint64 stok = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                     {{"@STOKKODU", kod}, {"@STOKADI", QString(kod) + " ADI"}});
        Exec("SP_CARI_STOK_INSERT;1", {{"@CARIID", cari}, {"@STOKID", stok}});
    }
    TCariStokPage page(*host);
    page.Load();
    ASSERT_EQ(page.Grid()->RowCount(), 3);
    SelectAll(page);
    // The run below needs three selected rows, so a selection that went wrong must stop the test
    // here.
    ASSERT_EQ(page.Grid()->SelectedRows().size(), 3u);

    // Esc is down when the run starts; asked, the user goes on, and presses
    // it again, so the second row asks once more and the run stops after the
    // first row has gone inside it.
    prompt.Target = page.Grid();
    // The trace: the first answer posts an Esc and 2 becomes 1; row 1 sees it and asks, and that
    // answer posts another, leaving 0. Row 1 is then removed, row 2 asks and is told to stop.
    prompt.EscPresses = 2;
    Scripted().AnswerQuestion(true);  // remove the selected
    Scripted().AnswerQuestion(false); // row 1: go on
    Scripted().AnswerQuestion(true);  // row 2: stop
    EXPECT_FALSE(page.Delete());
    // From here on questions are answered without a key press, as the second run needs.
    prompt.Target = nullptr;
    const auto questions = Scripted().CallsOf(TKind::Question);
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].title, "UYARI");
    EXPECT_EQ(questions[0].text, "Seçili Stokların Cari İlişkisini Kaldırmak İstiyor musunuz ?");
    EXPECT_EQ(questions[1].text, "Silme İşlemi durdurulsun mu ?");
    EXPECT_EQ(questions[2].text, "Silme İşlemi durdurulsun mu ?");
    // Stopping by the user ends on the same path as a failure: an error box, and false from
    // Delete.
    EXPECT_TRUE(Scripted().LastMessage().startsWith("Hata : "));
    EXPECT_EQ(Scripted().LastMessageType(), mtError);
    // Row 1 had already gone inside the transaction, so all three being there proves the rollback.
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_STOK"), 3);
    // The earlier text comes back although the run was broken off.
    EXPECT_EQ(host->InfoTexts, (QStringList{"İlişkiler Kaldırılıyor...", "C1 - BİRİNCİ"}));
    // The grid must be usable again after a stopped run.
    EXPECT_TRUE(page.Grid()->isEnabled());

    // Without Esc two selected rows go in one run.
    page.Grid()->FocusRow(0, true);
    page.Grid()->selectionModel()->select(page.Grid()->model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Scripted().AnswerQuestion(true);
    EXPECT_TRUE(page.Delete());
    EXPECT_EQ(Values("TBL_CARI_STOK", "STOKID").size(), 1);
    // Two deletes, two checks: the login is checked once for a run and not for each row.
    EXPECT_EQ(host->DeleteChecks, 2);
}

// The stock and the sub-account are held by ID, and the save goes by that. Both refusals come from
// a page on which nothing has been chosen.
TEST_P(CariTanimPage, StockAndSubAccountSavesNeedTheirCode) {
    TCariStokPage stok(*host);
    TCariAltCariPage alt(*host);
    stok.Load();
    alt.Load();
    EXPECT_FALSE(stok.Save());
    EXPECT_FALSE(alt.Save());
    EXPECT_EQ(Errors(),
              (QStringList{"Stok Kodu Boş Geçilemez.!", "Alt Cari Kodu Boş Geçilemez.!"}));
    const qint64 altCari = NewCari("C2", "ALT");
    // Just the ID is set; code and name are expected to be filled in after the save.
    alt.edtAltCariID->setText(QString::number(altCari));
    ASSERT_TRUE(alt.Save());
    EXPECT_EQ(alt.edtAltCariKodu->text(), "C2");
    EXPECT_EQ(alt.edtAltCariAdi->text(), "ALT");
}

// ------------------------------------------------------------------ criteria

class CariTanimKriter : public CariTanimPage {
protected:
    // Adds three warehouses before a page is built, so its list has rows 0 to 2, which match
    // depots[0] to depots[2].
    void SetUp() override {
        CariTanimPage::SetUp();
        for (const char *kod : {"D1", "D2", "D3"})
            depots.push_back(AddDepo(*conn, {kod}));
    }
    std::vector<qint64> depots;
};

// A new entry writes one row for each pairing of a checked day with a checked warehouse: 2 days by
// 3 warehouses make 6. The test checks no warehouse itself, so the page must start a new entry
// with all of them checked.
TEST_P(CariTanimKriter, TwoDaysAndThreeWarehousesWriteSixRowsInListOrder) {
    TCariKriterPage page(*host);
    page.Load();
    ASSERT_EQ(page.cbxDepo->count(), 3);
    EXPECT_EQ(page.edtSipGun->value(), 21);
    EXPECT_EQ(page.edtSatGun->value(), 30);
    // Given as 5 before 1, yet day 1 is written first: the page goes through its list from the
    // top. The row position is also the stored day number.
    Check(page.cbxGun, {5, 1}); // Friday and Monday
    ASSERT_TRUE(page.Save()) << Scripted().Messages().join(" / ").toStdString();
    // The days form the outer loop and the warehouses the inner one, so all rows of day 1 come
    // before those of day 5.
    EXPECT_EQ(Values("TBL_CARI_SIPARIS_KRITER", "GUN || '-' || DEPOID"),
              (QStringList{QString("1-%1").arg(depots[0]), QString("1-%1").arg(depots[1]),
                           QString("1-%1").arg(depots[2]), QString("5-%1").arg(depots[0]),
                           QString("5-%1").arg(depots[1]), QString("5-%1").arg(depots[2])}));
    EXPECT_EQ(page.Grid()->RowCount(), 6);
}

TEST_P(CariTanimKriter, AFailingCallWritesNoRowOfTheSave) {
    TCariKriterPage page(*host);
    page.Load();
    // Two days and three warehouses would make six calls. The third one names the warehouse
    // removed below and fails, after two rows of day 0 have been written.
    Check(page.cbxGun, {0, 6});
    // Another workstation removes the last warehouse after the list was filled.
    Exec("SP_DEPO_MAIN_DELETE;1", {{"@ID", depots[2]}});
    EXPECT_FALSE(page.Save());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().startsWith("Sipariş Kriter Kaydedilemedi.!\r\nHata : "))
        << Errors().first().toStdString();
    // The two rows written before the failure are gone as well, since the save is one transaction.
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_SIPARIS_KRITER"), 0);
}

// With a row loaded, the save changes that row in place, so there can be just one day and one
// warehouse; more than one of either is refused instead of being spread over several rows.
TEST_P(CariTanimKriter, AChangedRowIsOneDayAndOneWarehouse) {
    Exec("SP_CARI_SIPARIS_KRITER_INSERT;1",
         {{"@CARIID", cari}, {"@GUN", 2}, {"@DEPOID", depots[1]}});
    TCariKriterPage page(*host);
    page.Load();
    ASSERT_TRUE(page.HasRow());
    EXPECT_EQ(page.cbxGun->item(2)->checkState(), Qt::Checked);
    // A loaded row checks its own warehouse and no other, unlike a new entry, which starts with
    // all of them.
    EXPECT_EQ(page.cbxDepo->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(page.cbxDepo->item(1)->checkState(), Qt::Checked);
    // Each case breaks one rule: no day, no warehouse, two days, two warehouses. The other list
    // stays valid, so the message can be tied to its cause.
    const struct {
        std::initializer_list<int> Days, Depots;
        const char *Refusal;
    } cases[] = {{{}, {1}, "Gün Seçimi Yapılmamış"},
                 {{2}, {}, "Depo Seçimi Yapılmamış"},
                 {{2, 3}, {1}, "Kayıt Düzenlemede Birden Fazla Gün Seçimi Yapılamaz.!"},
                 {{2}, {0, 1}, "Kayıt Düzenlemede Birden Fazla Depo Seçimi Yapılamaz.!"}};
    for (const auto &c : cases) {
        Scripted().ClearCalls();
        Check(page.cbxGun, c.Days);
        Check(page.cbxDepo, c.Depots);
        EXPECT_FALSE(page.Save());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    Check(page.cbxGun, {4});
    Check(page.cbxDepo, {2});
    ASSERT_TRUE(page.Save());
    // One row in the result: day 2 was changed to day 4, and nothing was added.
    EXPECT_EQ(Values("TBL_CARI_SIPARIS_KRITER", "GUN || '-' || DEPOID"),
              QStringList{QString("4-%1").arg(depots[2])});

    // A row whose warehouse left the list shows none checked.
    page.FillWarehouses();
    // Row 2 is the warehouse that the saved row now names, so the page has nothing left to check
    // for it.
    page.cbxDepo->takeItem(2);
    page.Load();
    // Neither the check marks from before nor the all-checked start of a new entry may remain, as
    // either would show a warehouse that the row does not have.
    for (int i = 0; i < page.cbxDepo->count(); ++i)
        EXPECT_EQ(page.cbxDepo->item(i)->checkState(), Qt::Unchecked);
}

// The group and a special code come from their lists (the code's list of
// its own slot only) and are saved as their IDs; Delete empties one and the
// save stores NULL.
TEST_P(CariTanimKriter, TheGroupAndASpecialCodeAreChosenSavedAndEmptiedByDelete) {
    const qint64 grup = Exec("SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "10"}, {"@GRUPADI", "MEYVE"}});
    // A code of another slot, there to be left out of the list for slot 3.
    Exec("SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 2}, {"@OZELKOD", "YAZ"}});
    const qint64 kod = Exec("SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "KIŞ"}});
    TCariKriterPage page(*host);
    page.Load();
    // One day and one warehouse, so that the save writes a single row and the values can be
    // compared as one.
    Check(page.cbxGun, {1});
    Check(page.cbxDepo, {0});
    QStringList offered;
    // Queued before OpenLookup, which shows the dialog and returns after it has closed.
    Scripted().AnswerModal([](QDialog &d) { return Choose(d, "GRUPADI", "MEYVE"); });
    page.edtGrupAdiKriter->OpenLookup();
    Scripted().AnswerModal([&offered](QDialog &d) {
        auto *list = qobject_cast<TfrmlstMain *>(&d);
        list->EnsureCreated();
        const TDataSet &rows = list->grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            offered << rows.Value(r, QStringLiteral("OZELKOD")).AsString();
        return Choose(d, "OZELKOD", "KIŞ");
    });
    page.edtOzelKodKriter[2]->OpenLookup();
    EXPECT_EQ(offered, QStringList{"KIŞ"}) << "the third slot's codes only";
    EXPECT_EQ(page.edtGrupAdiKriter->text(), "MEYVE");
    EXPECT_EQ(page.edtOzelKodKriter[2]->text(), "KIŞ");
    ASSERT_TRUE(page.Save()) << Scripted().Messages().join(" / ").toStdString();
    EXPECT_EQ(Values("TBL_CARI_SIPARIS_KRITER", "GRUPID"), QStringList{QString::number(grup)});
    EXPECT_EQ(Values("TBL_CARI_SIPARIS_KRITER", "OZELKODID3"), QStringList{QString::number(kod)});

    // Read again from the table, so that the checks below do not just see what the lookups left in
    // the edits.
    page.Load();
    ASSERT_TRUE(page.HasRow());
    EXPECT_EQ(page.edtGrupIDKriter->text(), QString::number(grup));
    EXPECT_EQ(page.edtOzelKodKriter[2]->text(), "KIŞ");
    // The two edits are brought to their common base, because the braces need a single type.
    for (QWidget *field : {static_cast<QWidget *>(page.edtGrupAdiKriter),
                           static_cast<QWidget *>(page.edtOzelKodKriter[2])}) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(field, &del);
    }
    // The hidden ID has to go with the text; left behind, it would be saved again under an empty
    // name.
    EXPECT_TRUE(page.edtGrupIDKriter->text().isEmpty());
    EXPECT_TRUE(page.edtOzelKodIDKriter[2]->text().isEmpty());
    ASSERT_TRUE(page.Save()) << Scripted().Messages().join(" / ").toStdString();
    // One element that is empty means one row holding NULL, so the second save changed the row and
    // added none.
    EXPECT_EQ(Values("TBL_CARI_SIPARIS_KRITER", "GRUPID"), QStringList{QString()});
    EXPECT_EQ(Values("TBL_CARI_SIPARIS_KRITER", "OZELKODID3"), QStringList{QString()});
}

// ------------------------------------------------------------------ deletes

TEST_P(CariTanimKriter, EachPageDeleteWithoutARowSaysWhatToCallAndAsksNothing) {
    TCariKimlikPage kimlik(*host);
    TCariKefilPage kefil(*host);
    TCariAdresPage adres(*host);
    TCariYetkiliPage yetkili(*host);
    TCariKriterPage kriter(*host);
    const struct {
        // Held by the common page class, so one loop can drive all five.
        TCariPage *Page;
        const char *Text;
    } cases[] = {{&kimlik, "Silmek İstediğiniz Kimlik Bilgisini Çağırınız.!"},
                 {&kefil, "Silmek İstediğiniz Kefil Bilgisini Çağırınız.!"},
                 {&adres, "Silmek İstediğiniz Adresi Çağırınız.!"},
                 {&yetkili, "Silmek İstediğiniz Yetkiliyi Çağırınız.!"},
                 {&kriter, "Silmek İstediğiniz Kriter Bilgisini Çağırınız.!"}};
    for (const auto &c : cases) {
        Scripted().ClearCalls();
        // The tables hold nothing for this account, so Load leaves the page without a row.
        c.Page->Load();
        EXPECT_FALSE(c.Page->Delete());
        EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(c.Text)});
    }
    // No question and no login check in any of the five cases: the missing row is noticed before
    // either is reached.
    EXPECT_TRUE(Scripted().CallsOf(TKind::Question).empty());
    EXPECT_EQ(host->DeleteChecks, 0);
}

TEST_P(CariTanimKriter, APageDeleteTheLoginCheckRefusesDeletesNothing) {
    Exec("SP_CARI_YETKILI_INSERT;1", {{"@CARIID", cari}, {"@ADISOYADI", "Ali Veli"}});
    Exec("SP_CARI_SIPARIS_KRITER_INSERT;1",
         {{"@CARIID", cari}, {"@GUN", 1}, {"@DEPOID", depots[0]}});
    const qint64 stok =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "S1"}, {"@STOKADI", "S1"}});
    Exec("SP_CARI_STOK_INSERT;1", {{"@CARIID", cari}, {"@STOKID", stok}});
    TCariYetkiliPage yetkili(*host);
    TCariKriterPage kriter(*host);
    TCariStokPage stokPage(*host);
    host->AllowDelete = false;
    for (TCariPage *page : std::initializer_list<TCariPage *>{&yetkili, &kriter, &stokPage}) {
        page->Load();
        // Without a row the delete would be refused for that reason, and the login check would not
        // be tested.
        ASSERT_TRUE(page->HasRow());
        EXPECT_FALSE(page->Delete());
    }
    // Once for each page, the stock page included, although its delete works on the grid's
    // selection.
    EXPECT_EQ(host->DeleteChecks, 3);
    // The login check comes before the question, so a user who may not delete is not asked to
    // confirm first.
    EXPECT_TRUE(Scripted().CallsOf(TKind::Question).empty());
    for (const char *table : {"TBL_CARI_YETKILI", "TBL_CARI_SIPARIS_KRITER", "TBL_CARI_STOK"})
        EXPECT_EQ(CountRows(*conn, table), 1) << table;

    // Allowed, the same delete asks and removes the row.
    host->AllowDelete = true;
    // The page still holds the row it loaded before the refusal, so the delete can simply be tried
    // again.
    Scripted().AnswerQuestion(true);
    EXPECT_TRUE(yetkili.Delete());
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_YETKILI"), 0);
}

// ------------------------------------------------------------------ on the card

// The card's own pages ask the shared login-row check, with the words of the
// operation, before a save or a delete of theirs writes anything.
class CariTanimPageOnCard : public CariTanimFixture {
protected:
    void SetUp() override {
        CariTanimFixture::SetUp();
        // Takes the function now registered out of the hook, so that TearDown can assign it back.
        savedCheck = Hooks().Session.LoginRowCheck.Function();
    }
    void TearDown() override {
        // The test's lambda refers to locals that are gone by now, so it is replaced before the
        // base closes the card.
        Hooks().Session.LoginRowCheck = savedCheck;
        CariTanimFixture::TearDown();
    }
    TLoginRowCheck savedCheck;
};

TEST_P(CariTanimPageOnCard, APageSaveAndDeleteRunTheLoginRowCheckFirst) {
    const qint64 cari = NewCari("C9", "DOKUZ");
    Exec("SP_CARI_YETKILI_INSERT;1", {{"@CARIID", cari}, {"@ADISOYADI", "Ali Veli"}});
    QStringList asked;
    // Captured by reference, so changing it later changes the answer of the hook already
    // installed.
    bool allow = false;
    Hooks().Session.LoginRowCheck = [&](const QString &AWords) {
        asked << AWords;
        return allow;
    };
    // The leading :: is needed: inside this namespace the plain name means the test fixture above,
    // not the card's page numbers.
    TfrmCariTanim &form = Open(cari, ::CariTanimPage::Yetkili);
    ASSERT_TRUE(form.tbsYetkili->HasRow());
    form.tbsYetkili->edtYetkiliAdiSoyadi->setText("Veli Ali");
    EXPECT_FALSE(form.btnSaveClick());
    form.btnDeleteClick();
    // A save and a delete each ask once, with different words, and in the order they were tried.
    EXPECT_EQ(asked, (QStringList{"KAYIT İŞLEMİ YAPILAMAZ.!!!", "SİLME İŞLEMİ YAPILAMAZ.!!!"}));
    EXPECT_TRUE(Scripted().CallsOf(TKind::Question).empty());
    // The old name is still there, so neither the edit nor the delete reached the table.
    EXPECT_EQ(Column("SELECT ADISOYADI FROM TBL_CARI_YETKILI"), QStringList{"Ali Veli"});

    // Allowed, the same delete asks and removes the row, and writes no
    // change-log row of the card.
    allow = true;
    // Counted just before the delete, so rows logged by the set-up do not matter.
    const int logRows = CountRows(*conn, "TBL_LOG");
    Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    // Two refused tries and the one that was allowed.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_YETKILI"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), logRows);
}

// Each fixture is a test suite of its own, so a derived one is not covered by the line for its
// base and needs its own instantiation to run.
CARI_MAIN_BACKENDS(CariTanimPage);
CARI_MAIN_BACKENDS(CariTanimKriter);
CARI_MAIN_BACKENDS(CariTanimPageOnCard);
} // namespace
