/*
 * Drives the stock group card against a database on each test backend: saving, reloading and
 * deleting groups, finding the stored printer, the targets dialog and the export to two
 * fixed-width files. A typical test adds rows through AddGroup, opens the form through NewForm,
 * works its widgets and compares the row that Stored reads back. Dialogs and messages are answered
 * by the scripted prompt, so an answer has to be set before the click that needs it. The printer
 * list is replaced in SetUp and put back in TearDown, because it lives outside the fixture.
 */
#include "stock/codes/StokGrupTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/config/Settings.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"
#include "stock/StockForms.h"
#include "stock/codes/GrupLists.h"
#include "stock/codes/StokGrupDetay.h"
#include "tests/stock/CardFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QValidator>

namespace {
// This text is both the first entry of the printer box and the name stored along with index 0.
const QString kNoPrinter = QStringLiteral("Yazıcıya Gönderilmesin");
// The order fixes the layout of the strings compared with Stored: the target is the seventh part,
// the printer's index the eighth and its name the ninth.
const QStringList kGrupColumns{"GRUPNO",       "GRUPADI",          "KARYUZDE",
                               "MALIYETYUZDE", "KACGUNLUKSIPARIS", "STOKDEVIRGUNU",
                               "HEDEFCIRO",    "PRINTINDEX",       "PRINTERADI"};

QByteArray Blanks(int n) {
    return QByteArray(n, ' ');
}

// A file that cannot be opened gives a marker text, so a comparison can tell it from a file that
// exists but is empty.
QByteArray ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

class StokGrupTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmStokGrupTanim"; }
    void SetUp() override {
        CardFixture::SetUp();
        // The old function has to be kept before it is replaced. With the fixed list, index 1 is
        // Mutfak and index 2 is Bar on whatever machine the tests run.
        savedPrinters = StokGrupPrinterNames();
        StokGrupPrinterNames() = [] { return QStringList{"Mutfak", "Bar"}; };
        // By default a modal dialog fails the test and is cancelled, so a stray one cannot block
        // the run. Tests that expect a dialog set their own handler over this one.
        prompt.Scripted().AnswerEveryModal([this](QDialog &) {
            ADD_FAILURE() << "the target dialog was not expected";
            ++detayRuns;
            return int(QDialog::Rejected);
        });
    }
    // Without this the fixed printer list would stay in place for tests that run later in the same
    // process.
    void TearDown() override {
        StokGrupPrinterNames() = savedPrinters;
        CardFixture::TearDown();
    }
    // Writes through the insert procedure and past the card's own checks, so a test can store rows
    // the form would not produce, such as a printer that is not in the list. The returned id is
    // that of the new row, on which a card opened next will stand.
    qint64 AddGroup(const char *ANo, const char *AName, int APrintIndex = 0,
                    const char *APrinter = "") {
        return CallProc(*conn, "SP_STOK_GRUP_INSERT;1",
                        {{"@GRUPNO", ANo},
                         {"@GRUPADI", AName},
                         {"@PRINTINDEX", APrintIndex},
                         {"@PRINTERADI", APrinter}});
    }
    TfrmStokGrupTanim *NewForm() { return new TfrmStokGrupTanim(nullptr, conn.get()); }
    QString Stored(qint64 AID) { return Row("TBL_STOK_GRUP", AID, kGrupColumns); }
    // The row is inserted directly with just the columns the export needs. An invalid QVariant as
    // AGrupID stores a null, which makes a stock without a group.
    void AddStock(const char *AKod, const QVariant &APlu, const QVariant &AGrupID) {
        conn->Exec(
                "INSERT INTO TBL_STOK_MAIN (STOKKODU, STOKADI, PLUNO, GRUPID) VALUES (?, ?, ?, ?)",
                {QString::fromLatin1(AKod), QString::fromLatin1(AKod), APlu, AGrupID})
            .finish();
    }

    TPrinterNames savedPrinters;
    // Counts the dialogs that reached the default handler; a test's own handler does not raise it.
    int detayRuns = 0;
};

TEST_P(StokGrupTanim, TheCardShowsTheLastGroupWithItsColumnsAndPrinters) {
    AddGroup("10", "MEYVE");
    const qint64 last = AddGroup("20", "SEBZE", 1, "Mutfak");
    THolder<TfrmStokGrupTanim> form(NewForm());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok Grup Tanımları [ Kayıt Sayısı : 2 ]"));
    EXPECT_EQ(form->edtID->text().toLongLong(), last);
    EXPECT_EQ(form->edtGrupNo->text(), QStringLiteral("20"));
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("SEBZE"));
    EXPECT_EQ(form->cbxPrinter->currentText(), QStringLiteral("Mutfak"))
        << "the first record shown already has its printer";
    // The two printer columns are loaded with the row but are not shown in the grid.
    EXPECT_EQ(form->grdList->VisibleFields(),
              (QStringList{"GRUPNO", "GRUPADI", "KARYUZDE", "MALIYETYUZDE", "KACGUNLUKSIPARIS",
                           "STOKDEVIRGUNU", "HEDEFCIRO"}));
    QStringList printers;
    for (int i = 0; i < form->cbxPrinter->count(); ++i)
        printers << form->cbxPrinter->itemText(i);
    // The entry for no printer takes place 0, so a stored index of 1 means the first printer and
    // not the second.
    EXPECT_EQ(printers, (QStringList{kNoPrinter, "Mutfak", "Bar"}));
    EXPECT_TRUE(form->btnSearch->isEnabled());
    // The yearly target cannot be typed here; it comes from the sum of the months entered in the
    // targets dialog.
    EXPECT_TRUE(form->edtHedefCiro->isReadOnly());
    EXPECT_EQ(form->edtGrupNo->maxLength(), 24);
    EXPECT_EQ(form->edtGrupAdi->maxLength(), 20);

    // The number takes digits only, however it is entered.
    const QValidator *digits = form->edtGrupNo->validator();
    ASSERT_NE(digits, nullptr);
    for (const auto &[text, ok] : std::vector<std::pair<QString, bool>>{
             {"0123", true}, {"12a", false}, {"1 2", false}, {"-1", false}, {"1,5", false}}) {
        // validate takes its text and position by reference and may change them, so it gets
        // copies.
        QString t = text;
        int pos = 0;
        // Only Acceptable counts as taken. An Intermediate answer, which a validator may give for
        // unfinished input, is treated as a refusal.
        EXPECT_EQ(digits->validate(t, pos) == QValidator::Acceptable, ok) << text.toStdString();
    }
}

TEST_P(StokGrupTanim, RefusalsComeInOrderAndWriteNothing) {
    // Blanks and tabs alone count as empty. With both fields empty the number's message comes
    // first and is the only one.
    const struct {
        const char *No;
        const char *Name;
        const char *Message;
    } cases[] = {
        {"", "MEYVE", "Grup No Bilgisi Boş Geçilemez.!"},
        {"   ", "MEYVE", "Grup No Bilgisi Boş Geçilemez.!"},
        {"", "", "Grup No Bilgisi Boş Geçilemez.!"},
        {"10", "", "Grup Adı Bilgisi Boş Geçilemez.!"},
        {"10", " \t ", "Grup Adı Bilgisi Boş Geçilemez.!"},
    };
    // One form serves all the cases, so a refused save must leave it usable for the next New.
    THolder<TfrmStokGrupTanim> form(NewForm());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.No) + "/" + c.Name);
        // Earlier messages are dropped so that the count of one below belongs to this case alone.
        prompt.Scripted().ClearCalls();
        form->btnNew->click();
        form->edtGrupNo->setText(QString::fromUtf8(c.No));
        form->edtGrupAdi->setText(QString::fromUtf8(c.Name));
        // The handler is called directly because its result, false for a refused save, is part of
        // what is checked.
        EXPECT_FALSE(form->btnSaveClick());
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
        EXPECT_EQ(form->edtGrupAdi->text(), QString::fromUtf8(c.Name)) << "what was typed stays";
    }
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_GRUP"), 0);
    // A refusal must not leave a transaction open, or the next write on this connection would fall
    // into it.
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(StokGrupTanim, AGroupIsSavedReloadedChangedAndDeleted) {
    THolder<TfrmStokGrupTanim> form(NewForm());
    form->btnNew->click();
    EXPECT_EQ(form->cbxPrinter->currentIndex(), 0);
    // The number is a text, so its leading zeros must survive saving and loading.
    form->edtGrupNo->setText("0042");
    form->edtGrupAdi->setText(" İÇECEK ");
    // The third decimal is there to show the rounding: 12.345 is stored and shown again as 12.35.
    form->edtKarYuzde->SetValue(12.345);
    form->edtMaliyetYuzde->SetValue(999.99);
    form->edtKacGSip->setValue(-3);
    form->edtSDG->setValue(45);
    form->cbxPrinter->setCurrentIndex(2);
    // The count is taken before saving, so the check below sees exactly the one alert that a
    // successful save adds.
    const int alerts = Alerts();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Alerts(), alerts + 1);
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // The blanks around the name are stored as typed, although a name of nothing but blanks would
    // be refused. Index 2 is stored together with its name, Bar.
    EXPECT_EQ(Stored(id), QStringLiteral("0042| İÇECEK |12.35|999.99|-3|45|0|2|Bar"));
    // This column joins number and name with one blank. The second blank seen here is the first
    // character of the name itself.
    EXPECT_EQ(form->spBrowse->FieldByName("GRUPADIADET").AsString(),
              QStringLiteral("0042  İÇECEK "));

    // A newer group makes the next card open on that one, so FindID really has to move to reach
    // the first.
    const qint64 other = AddGroup("50", "DİĞER");
    THolder<TfrmStokGrupTanim> again(NewForm());
    EXPECT_EQ(again->edtID->text().toLongLong(), other);
    again->FindID(QString::number(id));
    EXPECT_EQ(again->edtGrupNo->text(), QStringLiteral("0042"));
    EXPECT_EQ(again->edtGrupAdi->text(), QStringLiteral(" İÇECEK "));
    EXPECT_DOUBLE_EQ(again->edtKarYuzde->Value(), 12.35);
    EXPECT_DOUBLE_EQ(again->edtMaliyetYuzde->Value(), 999.99);
    EXPECT_EQ(again->edtKacGSip->value(), -3);
    EXPECT_EQ(again->edtSDG->value(), 45);
    EXPECT_EQ(again->cbxPrinter->currentText(), QStringLiteral("Bar"));

    again->edtGrupAdi->setText("SU");
    again->cbxPrinter->setCurrentIndex(0);
    // Saving a loaded row updates it: the id stays the same and the table still holds two groups.
    ASSERT_TRUE(again->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(again->edtID->text().toLongLong(), id) << "back on the changed row";
    EXPECT_EQ(Stored(id), QStringLiteral("0042|SU|12.35|999.99|-3|45|0|0|") + kNoPrinter);
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_GRUP"), 2);

    // Both groups get a target for the same month, so a delete that went by month instead of by
    // group would show.
    CallProc(*conn, "SP_STOK_GRUP_DETAY_INSERT_UPDATE;1",
             {{"@GRUPID", id}, {"@AY", 3}, {"@HEDEFCIRO", 100.0}});
    CallProc(*conn, "SP_STOK_GRUP_DETAY_INSERT_UPDATE;1",
             {{"@GRUPID", other}, {"@AY", 3}, {"@HEDEFCIRO", 200.0}});
    // The answer must be set before the click, since deleting asks for confirmation while the
    // click is still running.
    prompt.Scripted().AnswerQuestion(true);
    again->btnDelete->click();
    EXPECT_EQ(Stored(id), QStringLiteral("<none>"));
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_GRUP_DETAY"), 1) << "only the other group's target stays";
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
}

TEST_P(StokGrupTanim, TheStoredPrinterIsFoundByNameThenByNumber) {
    // A stored name is looked up first, and if it is not in the list the number is not tried:
    // index 2 with "Eski Yazıcı" shows no printer and not Bar. The number counts only when the
    // name is empty, and one outside the list, such as 3 or -1, also gives no printer.
    const struct {
        int Index;
        const char *Name;
        const char *Shown;
    } cases[] = {
        {0, "Yazıcıya Gönderilmesin", "Yazıcıya Gönderilmesin"},
        {2, "Bar", "Bar"},
        {1, "Bar", "Bar"},                            // the name wins
        {2, "Eski Yazıcı", "Yazıcıya Gönderilmesin"}, // no longer installed
        {1, "", "Mutfak"},                            // no name: the number
        {3, "", "Yazıcıya Gönderilmesin"},            // beyond the list
        {-1, "", "Yazıcıya Gönderilmesin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Index) + " " + c.Name);
        // Each case adds one more group with the same number. The card opens on the last row, so
        // the earlier ones do not get in the way.
        const qint64 id = AddGroup("7", "G", c.Index, c.Name);
        THolder<TfrmStokGrupTanim> form(NewForm());
        ASSERT_EQ(form->edtID->text().toLongLong(), id);
        EXPECT_EQ(form->cbxPrinter->currentText(), QString::fromUtf8(c.Shown));
    }
    // Saving a row whose printer has gone stores "no kitchen ticket".
    const qint64 gone = AddGroup("8", "H", 2, "Eski Yazıcı");
    THolder<TfrmStokGrupTanim> form(NewForm());
    // Nothing is changed before saving. The box already stands on entry 0 because the name was not
    // found, and the save writes that entry back over index 2 and the old name.
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Stored(gone), QStringLiteral("8|H|0|0|0|0|0|0|") + kNoPrinter);
}

TEST_P(StokGrupTanim, LeavingAPercentageOutOfRangeWarnsAndSetsZero) {
    THolder<TfrmStokGrupTanim> form(NewForm());
    const struct {
        TNumberEdit *Edit;
        const char *Message;
    } fields[] = {{form->edtKarYuzde, "Kar Yüzdesi 0-999.99 Arası Olmalıdır.!"},
                  {form->edtMaliyetYuzde, "Maliyet Yüzdesi 0-999.99 Arası Olmalıdır.!"}};
    // The values lie on both sides of the limits: 0 and 999.99 themselves are accepted, -0.01 and
    // 1000 are not.
    const struct {
        double Value;
        bool Refused;
    } values[] = {{-0.01, true}, {0, false}, {999.99, false}, {1000, true}, {5000, true}};
    for (const auto &f : fields) {
        for (const auto &v : values) {
            SCOPED_TRACE(std::string(f.Message) + " " + std::to_string(v.Value));
            prompt.Scripted().ClearCalls();
            // Setting the value alone raises no message, because the range is checked when the
            // field loses the focus.
            f.Edit->SetValue(v.Value);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            // The event is sent by hand, so the test does not depend on a window really having the
            // focus. sendEvent returns after the field has handled it, and the result can be
            // checked at once.
            QCoreApplication::sendEvent(f.Edit, &out);
            if (v.Refused) {
                ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
                EXPECT_EQ(LastMessage(), QString::fromUtf8(f.Message));
                EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
                // The refused value is replaced by 0 and not by the nearest limit or the value
                // before it.
                EXPECT_DOUBLE_EQ(f.Edit->Value(), 0);
            } else {
                EXPECT_TRUE(prompt.Scripted().Calls().empty());
                EXPECT_DOUBLE_EQ(f.Edit->Value(), v.Value);
            }
        }
    }
}

TEST_P(StokGrupTanim, SearchLoadsTheChosenGroup) {
    const qint64 first = AddGroup("10", "MEYVE");
    AddGroup("20", "SEBZE");
    THolder<TfrmStokGrupTanim> form(NewForm());
    QString caption;
    // The handler runs inside the click on btnSearch, in place of the user. The cast holds because
    // the list is the one dialog this button opens here.
    prompt.Scripted().AnswerEveryModal([&caption](QDialog &AModal) {
        auto &AList = static_cast<TfrmlstMain &>(AModal);
        caption = AList.windowTitle();
        // The list has to be set up before a row can be chosen. Row 0 is the group with number 10,
        // not the one the card is showing, so a loaded row can be told from an unchanged card.
        AList.EnsureCreated();
        AList.grdList->FocusRow(0, true);
        AList.Confirm();
        return AList.result();
    });
    form->btnSearch->click();
    EXPECT_EQ(caption, QStringLiteral("Stok Grup Listesi"));
    EXPECT_EQ(form->edtID->text().toLongLong(), first);
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("MEYVE"));

    prompt.Scripted().AnswerEveryModal([](QDialog &) { return int(QDialog::Rejected); });
    // The card first moves to the last group, so a cancelled list that loaded its first row anyway
    // would be noticed.
    form->btnLast->click();
    form->btnSearch->click();
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("SEBZE"))
        << "a cancelled list loads nothing";
}

TEST_P(StokGrupTanim, TargetsNeedASavedGroup) {
    THolder<TfrmStokGrupTanim> form(NewForm());
    form->btnNew->click();
    form->edtGrupNo->setText("10");
    form->btnHedefCiroDetay->click();
    // The default handler from SetUp is still in place, so 0 means the dialog never opened.
    EXPECT_EQ(detayRuns, 0);
    EXPECT_EQ(LastMessage(), QStringLiteral("Hedef Ciro Detayları İçin Grubu Kaydetmelisiniz!"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    // The button must not save the unfinished group on its own to get an id for the dialog.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_GRUP"), 0);
}

// OK saves the yearly sum through the card's save, with the edits made on
// the card before; Cancel puts the stored row back.
TEST_P(StokGrupTanim, TheTargetDialogSetsTheYearlyTarget) {
    const qint64 id = AddGroup("10", "MEYVE");
    THolder<TfrmStokGrupTanim> form(NewForm());
    // This edit is not saved yet when the dialog opens, and must reach the table through the save
    // that follows OK.
    form->edtGrupAdi->setText("MEYVE SEBZE");
    qint64 dialogGroup = 0;
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        auto &ADialog = static_cast<TfrmGrupDetay &>(AModal);
        dialogGroup = ADialog.fGrupID;
        // The amounts are typed the Turkish way, with a point for thousands and a comma for
        // decimals, so "1.000,5" is 1000.5. Row 11 adds 250 and the -5 in row 5 is not counted,
        // which gives the 1250.5 expected below.
        ADialog.grdMain->item(0, TfrmGrupDetay::kColTutar)->setText("1.000,5");
        ADialog.grdMain->item(11, TfrmGrupDetay::kColTutar)->setText("250");
        ADialog.grdMain->item(5, TfrmGrupDetay::kColTutar)->setText("-5");
        // The answer is given ahead of the click because the dialog's button runs to its end
        // inside this handler, where nothing could answer a question later.
        prompt.Scripted().AnswerQuestion(true);
        ADialog.btnKayit->click();
        return ADialog.result();
    });
    form->btnHedefCiroDetay->click();
    EXPECT_EQ(dialogGroup, id);
    EXPECT_EQ(Stored(id), QStringLiteral("10|MEYVE SEBZE|0|0|0|0|1250.5|0|") + kNoPrinter);
    EXPECT_DOUBLE_EQ(form->edtHedefCiro->Value(), 1250.5);
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("MEYVE SEBZE"));
    // Twelve rows are stored although just two months were given a target that counts.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_GRUP_DETAY"), 12);

    // Unlike the edit before OK, this one is thrown away: after Cancel the stored name comes back
    // and the 9999 typed in the dialog leaves the total at 1250.5.
    form->edtGrupAdi->setText("YARIM");
    prompt.Scripted().AnswerEveryModal([](QDialog &AModal) {
        auto &ADialog = static_cast<TfrmGrupDetay &>(AModal);
        ADialog.grdMain->item(0, TfrmGrupDetay::kColTutar)->setText("9999");
        ADialog.btnIptal->click();
        return ADialog.result();
    });
    form->btnHedefCiroDetay->click();
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("MEYVE SEBZE")) << "the stored row again";
    EXPECT_DOUBLE_EQ(form->edtHedefCiro->Value(), 1250.5);
    EXPECT_EQ(Stored(id), QStringLiteral("10|MEYVE SEBZE|0|0|0|0|1250.5|0|") + kNoPrinter);
}

TEST_P(StokGrupTanim, ADatabaseFailureWritesNothingAndNamesTheGroup) {
    THolder<TfrmStokGrupTanim> form(NewForm());
    TProcCatalogue &cat = TProcCatalogue::Company();
    // The catalogue is shared, so the original definition is copied before another is registered
    // under the same name.
    const TProcDef saved = *cat.Find("SP_STOK_GRUP_INSERT");
    TProcDef failing = saved;
    // The body first inserts a row and then raises an error. Zero rows at the end therefore prove
    // that the save was rolled back, not just that nothing had been written.
    failing.Body = [](TProcContext &ctx) {
        ctx.Conn.Exec("INSERT INTO TBL_STOK_GRUP (GRUPNO, GRUPADI) VALUES ('1', 'YARIM')").finish();
        ctx.Raise("tablo kilitli");
    };
    cat.Register(failing);
    form->btnNew->click();
    form->edtGrupNo->setText("10");
    form->edtGrupAdi->setText("YENİ");
    // The result is kept and the real procedure registered again before anything is checked, so
    // the failing one cannot reach another test.
    const bool ok = form->btnSaveClick();
    cat.Register(saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
    EXPECT_EQ(LastMessage(), QStringLiteral("Grup Kaydedilemedi.!\r\nHata : tablo kilitli"));
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_GRUP"), 0);
    // The typed values stay on the card, so the user can try again after the error.
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("YENİ"));
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(StokGrupTanim, GrupExportWritesBothFilesFromTheDatabase) {
    // The groups are added out of the order of their numbers, and the stocks below out of the
    // order of their PLU numbers, so sorted files cannot come about by the order of insertion.
    const qint64 sebze = AddGroup("20", "SEBZE");
    const qint64 meyve = AddGroup("10", "MEYVE");
    AddGroup("30", "ÇİÇEK");
    AddStock("S3", 15, sebze);
    AddStock("S1", 1, meyve);
    AddStock("S2", 2, QVariant());
    // Ten digits fill the PLU column completely, so the group number follows with no blank in
    // between.
    AddStock("S4", 1234567890, meyve);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    THolder<TfrmStokGrupTanim> form(NewForm());
    // This folder ends in a slash, while the test for a row that is too long gives one without.
    prompt.Scripted().AnswerInput(out.path() + "/");
    form->mnuGrupExport->trigger();

    const auto inputs = prompt.Scripted().CallsOf(TPromptCall::TKind::InputBox);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].title, QStringLiteral("Uyarı"));
    EXPECT_EQ(inputs[0].text, QStringLiteral("Lütfen Bir Data Yolu Giriniz"));
    EXPECT_EQ(inputs[0].lines, QStringList{ProgramFolder()}) << "prefilled with the program folder";
    EXPECT_EQ(LastMessage(), QStringLiteral("İşlem Tamamlandı."));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);

    // Groups by number; Windows-1254: Ç C7, İ DD.
    const QByteArray groups = QByteArray("10") + Blanks(18) + "MEYVE" + Blanks(35) + "\r\n" +
                              QByteArray("20") + Blanks(18) + "SEBZE" + Blanks(35) + "\r\n" +
                              QByteArray("30") + Blanks(18) +
                              "\xC7\xDD\xC7"
                              "EK" +
                              Blanks(35) + "\r\n";
    // A record is 20 bytes of number and 40 of name: "10" takes 18 blanks and "MEYVE" 35. ÇİÇEK
    // also takes 35, because its letters are one byte each in this encoding. Its literal is split
    // in two since the E would otherwise be read as part of the hex escape.
    EXPECT_EQ(ReadAll(out.filePath("GRUP.DAT")), groups);
    // Stock items by PLU number; one without a group gets blanks.
    const QByteArray list = QByteArray("1") + Blanks(9) + "10" + Blanks(18) + "\r\n" +
                            QByteArray("2") + Blanks(9) + Blanks(20) + "\r\n" + QByteArray("15") +
                            Blanks(8) + "20" + Blanks(18) + "\r\n" + QByteArray("1234567890") +
                            "10" + Blanks(18) + "\r\n";
    // A record is 10 bytes of PLU number and 20 of group number, filled with blanks on the right:
    // "1" takes 9 and "10" takes 18. The stock without a group keeps its line, so all four stocks
    // are listed.
    EXPECT_EQ(ReadAll(out.filePath("GRUPLISTE.DAT")), list);
}

TEST_P(StokGrupTanim, GrupExportWithoutAFolderWritesNothing) {
    AddGroup("10", "MEYVE");
    THolder<TfrmStokGrupTanim> form(NewForm());
    // The empty optional stands for a cancelled box, the second answer for one confirmed with
    // nothing but blanks; both end the export in the same way.
    for (const std::optional<QString> &answer :
         {std::optional<QString>(), std::optional<QString>("   ")}) {
        prompt.Scripted().ClearCalls();
        prompt.Scripted().AnswerInput(answer);
        form->mnuGrupExport->trigger();
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u) << "only the folder was asked for";
    }
    // The program folder is what the box was prefilled with, so files there would mean the export
    // had fallen back on it.
    EXPECT_FALSE(QFile::exists(ProgramFolder() + "GRUP.DAT"));
    EXPECT_FALSE(QFile::exists(ProgramFolder() + "GRUPLISTE.DAT"));
}

// A row the files cannot hold stops the export in the error box before
// anything is written.
TEST_P(StokGrupTanim, AnExportThatCannotBeWrittenIsShownInTheErrorBox) {
    // The number has 21 digits, one more than the file's column of 20, though the card's edit box
    // would take up to 24.
    AddGroup("123456789012345678901", "UZUN");
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    THolder<TfrmStokGrupTanim> form(NewForm());
    prompt.Scripted().AnswerInput(out.path());
    form->mnuGrupExport->trigger();
    ASSERT_FALSE(prompt.Scripted().Calls().empty());
    EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
    // The message has to name the number, so the user can find the row that stopped the export.
    EXPECT_TRUE(LastMessage().contains("123456789012345678901")) << LastMessage().toStdString();
    // Hidden files are listed too, so a temporary file left behind would also fail the test.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_P(StokGrupTanim, TheRegistryOpensTheCardOnTheCompanyConnection) {
    AddGroup("10", "MEYVE");
    // The registry opens forms on the module's connection and not on conn, so that one is pointed
    // at the same test database first.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterStockForms();
    // A QPointer turns null when the widget is destroyed, so it never points at a form that is
    // gone.
    QPointer<QWidget> opened = FormRegistry().OpenForm("frmStokGrupTanim");
    auto *form = qobject_cast<TfrmStokGrupTanim *>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtGrupAdi->text(), QStringLiteral("MEYVE"));
    EXPECT_EQ(FormRegistry().Instance("frmStokGrupTanim"), form);
    delete opened.data();
    // Deleting the form must also clear the registry's entry, or the next request would get a
    // dangling pointer.
    EXPECT_EQ(FormRegistry().Instance("frmStokGrupTanim"), nullptr);
    module.connDB->Close();
}

// Every test above runs once for each backend. The name function puts the backend into the test's
// name, where letters and digits are allowed, so BackendName must return a plain word.
INSTANTIATE_TEST_SUITE_P(Backends, StokGrupTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
