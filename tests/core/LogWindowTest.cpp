/*
 * Exercises the change-log window, the record-information window and the readers behind them on
 * each test database backend. The fixture opens a connection, adds two users and makes the first
 * the session user; the tests then insert log rows and compare what comes back from the readers or
 * from the windows' controls. Message boxes and file dialogs are answered by a scripted prompt,
 * and the user picker by a hook. Hooks and openers are global, so a test that installs one clears
 * it before it ends.
 */
#include "core/record/LogWindow.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/hooks/Hooks.h"
#include "core/record/RecordInfo.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDomDocument>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Rows logged under the second id must stay out of a list for the first, and appear once the form
// filter is dropped.
constexpr int kForm = 29;
constexpr int kOtherForm = 31;

class LogWindowDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    LogWindowDb() : db(GetParam()), conn(db.Connect()) {
        ali = AddUser("ALI", "Ali Yılmaz");
        ayse = AddUser("AYSE", "Ayşe Kaya");
        // Set after both users exist, because the id comes from the insert. Tests rely on it
        // wherever no user is passed: a log row written by the procedure, or the creator of a new
        // record, is expected to be ALI.
        conn->Session().UserID = ali;
    }

    qint64 AddUser(const QString &code, const QString &description) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                   {{"USERCODE", code}, {"DESCRIPTION", description}});
    }

    // A change-log row at a given time, as the writer stores it.
    void Log(int formId, const char *kind, const QString &before, const QString &after, qint64 user,
             const QDateTime &when = QDateTime::currentDateTime().addSecs(-60)) {
        // The default time lies a minute back, so the row falls before the end of a range that
        // closes at the current time.
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_LOG"),
                            {{"FORMID", formId},
                             {"ISLEMTIPI", QString::fromLatin1(kind)},
                             {"ONCEKIKOD", before},
                             {"YENIKOD", after},
                             {"USERID", user},
                             {"ISLEMTARIHI", when}});
    }

    // The range is computed at each call, so call this after logging the rows. A row two or three
    // days old falls outside it. Passing no form id means every form.
    TLogCriteria LastDay(std::optional<int> formId = kForm) const {
        TLogCriteria c;
        c.FormID = formId;
        c.IlkTarih = QDateTime::currentDateTime().addDays(-1);
        c.SonTarih = QDateTime::currentDateTime();
        return c;
    }

    // A set ignores order but also folds duplicates: two rows with ZZ would look like one. Callers
    // therefore compare the record count as well.
    static QSet<QString> Codes(const TDataSet &rows) {
        const QStringList values = Column(rows, "YENIKOD");
        return QSet<QString>(values.begin(), values.end());
    }

    static QStringList Column(const TDataSet &rows, const char *field) {
        QStringList values;
        for (int i = 0; i < rows.RecordCount(); ++i)
            values << rows.Value(i, QLatin1String(field)).AsString();
        return values;
    }

    // The order of these members matters: the connection is built from the database and, being
    // declared after it, is destroyed first.
    TTestDatabase db;
    std::unique_ptr<TConnection> conn;
    qint64 ali = 0, ayse = 0;
};

TEST_P(LogWindowDb, TheListGivesTheRowsOfTheFormWithUserCodeAndOperationWords) {
    // This row goes through the stored procedure and names neither user nor time, yet it must
    // appear within the last day and under ALI, the session user.
    CallProc(*conn, "SP_LOG_INSERT;1",
             {{"@FORMID", kForm}, {"@ISLEMTIPI", "I"}, {"@ONCEKIKOD", ""}, {"@YENIKOD", "K1"}});
    Log(kForm, "U", "K1", "K2", ayse);
    Log(kForm, "D", "K2", "", ali);
    Log(kOtherForm, "I", "", "X", ali);

    const TDataSet rows = ReadLogRows(*conn, LastDay());
    // List equality also checks the order of the columns, not just their presence.
    EXPECT_EQ(rows.Columns(),
              (QStringList{"ID", "FORMID", "FORM", "ISLEMTIPIACIKLAMA", "ISLEMTIPI", "ONCEKIKOD",
                           "YENIKOD", "USERID", "USERCODE", "ISLEMTARIHI"}));
    ASSERT_EQ(rows.RecordCount(), 3);
    // The empty code belongs to the deleted record, which has a previous code but no new one.
    EXPECT_EQ(Codes(rows), (QSet<QString>{"K1", "K2", ""}));
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const QString kind = rows.Value(i, "ISLEMTIPI").AsString();
        const QString words = rows.Value(i, "ISLEMTIPIACIKLAMA").AsString();
        const QString user = rows.Value(i, "USERCODE").AsString();
        if (kind == "I")
            EXPECT_EQ(words, "Yeni Kayıt");
        else if (kind == "U")
            EXPECT_EQ(words, "Düzenleme");
        else
            EXPECT_EQ(words, "Silme");
        EXPECT_EQ(user, kind == "U" ? "AYSE" : "ALI");
        // The longest text, "Yeni Kayıt", is exactly 10 characters; QString counts ı and ü as one
        // each.
        EXPECT_LE(words.size(), 10);
    }
}

// One filter and its expected result. Set changes last-day criteria in place, so a case states
// only what differs from them.
struct TFilterCase {
    const char *Name;
    std::function<void(TLogCriteria &)> Set;
    QSet<QString> NewCodes; // YENIKOD of the rows expected
};

TEST_P(LogWindowDb, FiltersNarrowTheList) {
    // Each row has its own new code, so a code in the result identifies one row. The old codes
    // XABY and abz differ in case to test matching without regard to it.
    Log(kForm, "I", "", "XABY", ali);
    Log(kForm, "U", "XABY", "ABC", ayse);
    Log(kForm, "U", "abz", "ZZ", ali);
    Log(kForm, "D", "ZZ", "", ayse);
    Log(kForm, "I", "", "OLD", ali, QDateTime::currentDateTime().addDays(-3));
    Log(kOtherForm, "I", "", "OTHER", ali);

    const qint64 ayseId = ayse;
    // Worked through: " *AB* " is trimmed and matches the previous codes XABY and abz, giving the
    // rows ABC and ZZ. "AB*" is anchored at the start, so it finds ABC but not XABY. Dropping the
    // form adds OTHER, while OLD stays out because the dates still apply.
    const std::vector<TFilterCase> cases = {
        {"all of the last day", [](TLogCriteria &) {}, {"XABY", "ABC", "ZZ", ""}},
        {"new records", [](TLogCriteria &c) { c.IslemTipi = "I"; }, {"XABY"}},
        {"changed records", [](TLogCriteria &c) { c.IslemTipi = "U"; }, {"ABC", "ZZ"}},
        {"deleted records", [](TLogCriteria &c) { c.IslemTipi = "D"; }, {""}},
        {"one user", [&](TLogCriteria &c) { c.UserID = int(ayseId); }, {"ABC", ""}},
        {"previous code containing AB (any case)",
         [](TLogCriteria &c) { c.OncekiKod = " *AB* "; },
         {"ABC", "ZZ"}},
        {"new code starting with AB", [](TLogCriteria &c) { c.YeniKod = "AB*"; }, {"ABC"}},
        {"new code exactly", [](TLogCriteria &c) { c.YeniKod = "ZZ"; }, {"ZZ"}},
        {"first date moved back",
         [](TLogCriteria &c) { c.IlkTarih = QDateTime::currentDateTime().addDays(-7); },
         {"XABY", "ABC", "ZZ", "", "OLD"}},
        {"every form",
         [](TLogCriteria &c) { c.FormID.reset(); },
         {"XABY", "ABC", "ZZ", "", "OTHER"}},
    };
    for (const TFilterCase &fc : cases) {
        // Fresh criteria for each case, so one filter doesn't carry over into the next.
        TLogCriteria criteria = LastDay();
        fc.Set(criteria);
        const TDataSet rows = ReadLogRows(*conn, criteria);
        EXPECT_EQ(Codes(rows), fc.NewCodes) << fc.Name;
        EXPECT_EQ(rows.RecordCount(), fc.NewCodes.size()) << fc.Name;
    }
}

// The indexes are the positions in the window's operation box, where 0 means all records and so
// gives no kind. In a pattern the outer blanks go first, then each * becomes %; blanks alone give
// an empty pattern.
TEST(LogWindowTexts, KindsAndPatterns) {
    EXPECT_EQ(LogIslemTipiOfIndex(0), "");
    EXPECT_EQ(LogIslemTipiOfIndex(1), "I");
    EXPECT_EQ(LogIslemTipiOfIndex(2), "U");
    EXPECT_EQ(LogIslemTipiOfIndex(3), "D");
    EXPECT_EQ(LogCodePattern(" *A*B* "), "%A%B%");
    EXPECT_EQ(LogCodePattern("   "), "");
}

TEST_P(LogWindowDb, TheWindowListsTheLastDayWhenShown) {
    Log(kForm, "I", "", "NEW", ali);
    Log(kForm, "I", "", "OLD", ali, QDateTime::currentDateTime().addDays(-2));
    TPromptScope prompt;
    TfrmLogs window(kForm, conn.get());
    EXPECT_EQ(window.windowTitle(), "İşlem Logları");
    EXPECT_EQ(window.cbxIslemTipi->count(), 4);
    EXPECT_EQ(window.cbxIslemTipi->itemText(0), "Tüm Kayıtlar");
    EXPECT_EQ(window.cbxIslemTipi->itemText(3), "Silinen Kayıtlar");
    EXPECT_EQ(window.cbxIslemTipi->currentIndex(), 0);
    const QDateTime now = QDateTime::currentDateTime();
    // The window read the clock slightly before this test did, so the dates are compared with a
    // minute's tolerance.
    EXPECT_LE(std::abs(window.edtIlkTarih->dateTime().secsTo(now.addDays(-1))), 60);
    EXPECT_LE(std::abs(window.edtSonTarih->dateTime().secsTo(now)), 60);
    // A matching row already exists, but the constructor only prepares the controls; the list is
    // loaded when the window is shown.
    EXPECT_EQ(window.grdList->RowCount(), 0);

    window.show();
    ASSERT_EQ(window.grdList->RowCount(), 1);
    EXPECT_EQ(window.grdList->Model()->Value(0, "YENIKOD").toString(), "NEW");
    EXPECT_EQ(window.grdList->VisibleFields(), (QStringList{"ISLEMTIPIACIKLAMA", "ONCEKIKOD",
                                                            "YENIKOD", "USERCODE", "ISLEMTARIHI"}));
    EXPECT_EQ(window.lblInfo->text(), "");

    // Moving the start back five days takes in the row that is two days old, once the list is read
    // again through the button handler.
    window.edtIlkTarih->setDateTime(now.addDays(-5));
    window.btnOkClick();
    EXPECT_EQ(window.grdList->RowCount(), 2);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    window.close();
}

TEST_P(LogWindowDb, AFormNeverChangedShowsTheEmptyText) {
    TfrmLogs window(kForm, conn.get());
    window.show();
    EXPECT_EQ(window.grdList->RowCount(), 0);
    EXPECT_EQ(window.grdList->EmptyText(), "Gösterilecek Veri Bulunamadı");
    window.close();
}

// The window is never shown, as the criteria come straight from the controls. The code keeps its
// asterisks here; turning them into a database pattern is a separate step.
TEST_P(LogWindowDb, TheControlsMakeTheCriteria) {
    TfrmLogs window(kForm, conn.get());
    window.cbxIslemTipi->setCurrentIndex(2);
    window.edtOncekiKod->setText("*AB*");
    window.edtUserID->setText(QString::number(ayse));
    const TLogCriteria c = window.Criteria();
    EXPECT_EQ(c.FormID, kForm);
    EXPECT_EQ(c.UserID, int(ayse));
    EXPECT_EQ(c.IslemTipi, "U");
    EXPECT_EQ(c.OncekiKod, "*AB*");
    EXPECT_EQ(c.YeniKod, "");
    window.edtUserID->clear();
    // An emptied user field must give no value at all, since a number such as 0 would still be a
    // user to filter by.
    EXPECT_FALSE(window.Criteria().UserID.has_value());
}

TEST_P(LogWindowDb, AFailingListShowsTheErrorAndEmptiesTheInfo) {
    TPromptScope prompt;
    TfrmLogs window(kForm, conn.get());
    // Closing the connection under the window makes the query fail. The handler has to turn that
    // into one error box instead of letting an exception out.
    conn->Close();
    window.btnOkClick();
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("Hata : "));
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    EXPECT_EQ(window.lblInfo->text(), "");
    // A grid left with updates disabled would no longer repaint, so they must be on again after a
    // failure too.
    EXPECT_TRUE(window.grdList->updatesEnabled());
}

TEST_P(LogWindowDb, TheUserLookupFillsAndDeleteEmptiesTheUser) {
    int asked = 0;
    // Stands in for the picker dialog. It captures locals by reference, so it must not stay
    // installed after this test.
    Hooks().Session.PickUser = [&](QWidget *, TConnection *AConn) -> std::optional<TLookupChoice> {
        ++asked;
        EXPECT_EQ(AConn, conn.get()) << "the list runs on the window's connection";
        return TLookupChoice{"7", "AYSE", {}};
    };
    TfrmLogs window(kForm, conn.get());
    window.edtUserCode->OpenLookup();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.edtUserID->text(), "7");
    EXPECT_EQ(window.edtUserCode->text(), "AYSE");

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key at once and doesn't take ownership, so the event can live on the
    // stack and the field needs no focus.
    QApplication::sendEvent(window.edtUserCode, &del);
    EXPECT_EQ(window.edtUserID->text(), "");
    EXPECT_EQ(window.edtUserCode->text(), "");

    // No value means the user cancelled the picker; the fields, empty by now, must stay empty.
    Hooks().Session.PickUser = [](QWidget *, TConnection *) -> std::optional<TLookupChoice> {
        return std::nullopt;
    };
    window.edtUserCode->OpenLookup();
    EXPECT_EQ(window.edtUserID->text(), "");
    Hooks().Session.PickUser = nullptr;
}

TEST_P(LogWindowDb, ExcelWritesEveryRowOfTheVisibleColumns) {
    // The characters < and & are special in XML. Written unescaped, they would make the parse
    // below fail or change the text read back.
    Log(kForm, "U", "A<1>", "B&2", ayse);
    QTemporaryDir dir;
    TPromptScope prompt;
    // The answer has no extension, yet the file is looked for as loglar.xls, so the export has to
    // append it.
    prompt.Scripted().AnswerFile(dir.filePath("loglar"));
    TfrmLogs window(kForm, conn.get());
    window.show();
    window.btnExcelClick();
    const auto asked = prompt.Scripted().CallsOf(TPromptCall::TKind::SaveFileName);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].lines.join(" ").contains("*.xls"));

    QFile file(dir.filePath("loglar.xls"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(bool(doc.setContent(&file)));
    const QDomNodeList rows = doc.elementsByTagName("Row");
    // One header row and one log row.
    ASSERT_EQ(rows.size(), 2);
    // Gathers the texts of one row in order. A cell without a Data element would shift the later
    // ones, hence the size check before indexing.
    auto cells = [&](int row) {
        QStringList texts;
        const QDomNodeList data = rows.at(row).toElement().elementsByTagName("Data");
        for (int i = 0; i < data.size(); ++i)
            texts << data.at(i).toElement().text();
        return texts;
    };
    EXPECT_EQ(cells(0), (QStringList{"İşlem Tipi", "Önceki Kod", "Yeni Kod", "Kullanıcı Kodu",
                                     "İşlem Tarihi"}));
    const QStringList row = cells(1);
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row.mid(0, 4), (QStringList{"Düzenleme", "A<1>", "B&2", "AYSE"}));
    EXPECT_FALSE(row[4].isEmpty());
    window.close();
}

TEST_P(LogWindowDb, ExcelCancelledWritesNothing) {
    TPromptScope prompt;
    // An empty file name stands for a cancelled dialog, which must not be reported as an error.
    prompt.Scripted().AnswerFile("");
    TfrmLogs window(kForm, conn.get());
    window.btnExcelClick();
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 0u);
}

// ---------------------------------------------------------------------------
// Record information

TEST_P(LogWindowDb, RecordInfoShowsWhoCreatedAndWhoChangedTheRecord) {
    const TTableDef &forms = *TSchema::Company().Table("TBL_FORMS");
    const qint64 id = TableWriter::Insert(*conn, forms, {{"FORMADI", "frmDeneme"}});

    TRecordInfo info = ReadRecordInfo(*conn, "FORMS", QString::number(id));
    EXPECT_EQ(info.ID, QString::number(id));
    EXPECT_EQ(info.CreateUser, "Ali Yılmaz");
    EXPECT_FALSE(info.CreateDate.isEmpty());
    EXPECT_EQ(info.ChangeUser, ""); // never changed
    EXPECT_EQ(info.ChangeDate, "");

    // Switching the session user before the update lets the test tell creator from changer: the
    // first must stay Ali, the second become Ayşe.
    conn->Session().UserID = int(ayse);
    TableWriter::Update(*conn, forms, id, {{"ACIKLAMA", "Deneme"}});
    TfrmRecordInfo window("FORMS", QString::number(id), conn.get());
    EXPECT_EQ(window.windowTitle(), "Kayıt Bilgisi");
    EXPECT_EQ(window.lblTitle->text(), "KAYIT BİLGİSİ");
    EXPECT_EQ(window.edtTableName->text(), "TBL_FORMS");
    EXPECT_EQ(window.edtID->text(), QString::number(id));
    EXPECT_EQ(window.edtCreateUser->text(), "Ali Yılmaz");
    EXPECT_EQ(window.edtChangeUser->text(), "Ayşe Kaya");
    // The regional date and time.
    const QDateTime changed =
        QDateTime::fromString(window.edtChangeDate->text(), "dd.MM.yyyy HH:mm:ss");
    // Parsing with a fixed pattern checks the format and also gives a time to compare; two minutes
    // allow for a slow run.
    ASSERT_TRUE(changed.isValid()) << window.edtChangeDate->text().toStdString();
    EXPECT_LE(std::abs(changed.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_TRUE(window.edtCreateUser->isReadOnly());
}

// ErrorStart is only the beginning of the message, since the rest can contain the table name.
struct TBadRecordCase {
    const char *Table;
    const char *ID;
    const char *ErrorStart;
};

TEST_P(LogWindowDb, RecordInfoRefusesWhatIsNoDeclaredTableOrNoID) {
    const std::vector<TBadRecordCase> cases = {
        {"FORMS", "", "Kayıt numarası geçersiz"}, // a new record without an ID
        {"FORMS", "1 OR 1=1", "Kayıt numarası geçersiz"},
        {"NOPE", "1", "Tablo bulunamadı: TBL_NOPE"},
        {"FORMS T; DELETE FROM TBL_FORMS --", "1", "Tablo bulunamadı"},
    };
    // One row must exist so that the count after the loop can show that no case removed it.
    TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_FORMS"), {{"FORMADI", "frmX"}});
    for (const TBadRecordCase &c : cases) {
        EXPECT_THROW(ReadRecordInfo(*conn, c.Table, c.ID), EDatabaseError) << c.Table;
        // The reader throws, but the window catches the error and shows its text in the creator
        // field. The other fields stay empty, except the table name, which repeats what was asked
        // for with its prefix.
        TfrmRecordInfo window(c.Table, c.ID, conn.get());
        EXPECT_TRUE(window.edtCreateUser->text().startsWith(QString::fromUtf8(c.ErrorStart)))
            << window.edtCreateUser->text().toStdString();
        EXPECT_EQ(window.edtID->text(), "");
        EXPECT_EQ(window.edtCreateDate->text(), "");
        EXPECT_EQ(window.edtChangeUser->text(), "");
        EXPECT_EQ(window.edtTableName->text(), QStringLiteral("TBL_") + c.Table);
    }
    EXPECT_EQ(CountRows(*conn, "TBL_FORMS"), 1);
}

// A well-formed id that matches no record is not an error: the result is empty and nothing is
// thrown.
TEST_P(LogWindowDb, RecordInfoOfAMissingRecordIsEmpty) {
    const TRecordInfo info = ReadRecordInfo(*conn, "FORMS", "424242");
    EXPECT_EQ(info.ID, "");
    EXPECT_EQ(info.CreateUser, "");
}

// Runs each parameterized test once per backend and appends the backend's name to the test name,
// so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, LogWindowDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

TEST(LogWindowOpeners, InstalledOpenersReceiveTheCalls) {
    int form = 0;
    QString table, id;
    SetLogWindowOpener([&](int AFormID) { form = AFormID; });
    SetRecordInfoOpener([&](const QString &ATable, const QString &AID) {
        table = ATable;
        id = AID;
    });
    ShowLogWindow(12);
    ShowRecordInfo("BIRIM", "5");
    // The openers hold references to this test's locals and outlive it unless replaced, so both
    // are cleared before the function returns.
    SetLogWindowOpener({});
    SetRecordInfoOpener({});
    EXPECT_EQ(form, 12);
    EXPECT_EQ(table, "BIRIM");
    EXPECT_EQ(id, "5");
}

} // namespace
