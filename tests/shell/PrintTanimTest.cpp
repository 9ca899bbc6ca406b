/*
 * Tests the form that links a document form to a print file and an ordered list of stored
 * procedures. Entries come either from the insert procedure or from the form's controls, and are
 * read back from TBL_PRINT_DESIGN to see what was saved. Four small catalogue procedures cover the
 * ways a print run can succeed or fail, and a report hook records what a design run hands over.
 * The action list, the hook, CurrentUser and the form type filter are shared by the whole process,
 * so TearDown resets them, while the registered procedures stay.
 */
#include "shell/PrintTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
constexpr int kUser = 4;

TProcParamDef P(const char *name, TParamType type) {
    return TProcParamDef{QLatin1String(name), type, QVariant(), true, false};
}

// Print procedures of a document: one needs the ID, one does without it, one
// writes.
void RegisterDesignProcedures() {
    // SetUp runs for each test, but the catalogue keeps its entries for the whole process, so the
    // flag lets the registration happen only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto &cat = TProcCatalogue::Company();
    cat.Register({"SP_TEST_PT_HEAD",
                  {P("@ID", TParamType::Integer)},
                  [](TProcContext &ctx) {
                      TDataSet set({"BELGENO"});
                      set.AddRow({QStringLiteral("HEAD")});
                      ctx.AddResult(std::move(set));
                  },
                  true});
    cat.Register({"SP_TEST_PT_LINES",
                  {P("@ID", TParamType::Integer)},
                  [](TProcContext &ctx) {
                      // The ID is null in a design run, so this procedure fails there while
                      // SP_TEST_PT_HEAD, which never looks at its @ID, succeeds. The text raised
                      // here reappears at the end of the form's error message.
                      if (ctx.IsNull("@ID"))
                          ctx.Raise("@ID gerekli");
                      ctx.AddResult(TDataSet({"STOKADI"}));
                  },
                  true});
    cat.Register({"SP_TEST_PT_FIRMA",
                  {},
                  [](TProcContext &ctx) {
                      TDataSet set({"FIRMA"});
                      set.AddRow({QStringLiteral("FIRMA")});
                      ctx.AddResult(std::move(set));
                  },
                  true});
    // The closing false marks it as not being a read procedure. The body only returns an empty
    // data set, so the flag alone makes saving and designing refuse it.
    cat.Register(
        {"SP_TEST_PT_WRITE", {}, [](TProcContext &ctx) { ctx.AddResult(TDataSet()); }, false});
}

// Deletes the form at the end of the scope, also when an ASSERT leaves the test early. Through the
// QPointer, a form that is already gone becomes a harmless delete of null.
struct TFormHolder {
    QPointer<TfrmPrintTanim> Form;
    explicit TFormHolder(TfrmPrintTanim *AForm) : Form(AForm) {}
    ~TFormHolder() { delete Form.data(); }
    TfrmPrintTanim *operator->() const { return Form.data(); }
};

class PrintTanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterDesignProcedures();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        formId =
            int(CallProc(*conn, "SP_FORMS_INSERT;1",
                         {{"@FORMADI", "frmPrintTanim"}, {"@ACIKLAMA", "Yazdırma Tanımları"}}));
        // Two form rows are needed: formId is the design form itself, for which the user gets
        // rights, and docFormId is the document that the entries belong to.
        docFormId = int(CallProc(*conn, "SP_FORMS_INSERT;1",
                                 {{"@FORMADI", "frmIrsaliye"}, {"@ACIKLAMA", "İrsaliye"}}));
        // The insert call passes no TIP, so it is set directly. Only the document gets 1, which
        // the filter test relies on.
        conn->Exec("UPDATE TBL_FORMS SET TIP = 1 WHERE ID = ?", {docFormId}).finish();
        OnlyAction("frmPrintTanim", formId, &owner);
        GrantEveryRight(*conn, kUser, formId);
    }
    void TearDown() override {
        // Emptied while owner and conn still exist, since the fixture's members are destroyed only
        // after TearDown.
        ActionList().Assign({});
        CurrentUser.reset();
        // The design test installs a lambda that holds a reference to its local vector. Left in
        // place, it would write to a vector that no longer exists.
        Hooks().Print.Report = nullptr;
        // The filter test starts by expecting both forms in the list, so a filter of 1 left behind
        // would break its next run.
        FormListTip() = -1;
    }
    // Goes past the checks of the form, so a test can store entries that saving would refuse, such
    // as one with an unknown or a writing procedure. Returns the new ID for FindID.
    qint64 AddEntry(const QString &aciklama, const QString &procs, const QString &file = "A.fr3") {
        return CallProc(*conn, "SP_PRINT_DESIGN_INSERT;1",
                        {{"@ACIKLAMA", aciklama},
                         {"@FORMID", docFormId},
                         {"@DOSYAADI", file},
                         {"@PROCEDURES", procs},
                         {"@ISPREVIEW", false},
                         {"@ISPRINTER", true}});
    }
    // ACIKLAMA|FORMID|DOSYAADI|PROCEDURES|ISPREVIEW|ISPRINTER per row in ID order.
    QStringList Entries() {
        TQuery q(conn.get());
        // Sorting by ID keeps the rows in a fixed order. The two flags are read as Boolean and
        // written as 1 or 0, so the expected text does not depend on how a backend returns them.
        q.SetSQL("SELECT ACIKLAMA, FORMID, DOSYAADI, PROCEDURES, ISPREVIEW, ISPRINTER "
                 "FROM TBL_PRINT_DESIGN ORDER BY ID");
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << QStringList{q.FieldByName("ACIKLAMA").AsString(),
                                q.FieldByName("FORMID").AsString(),
                                q.FieldByName("DOSYAADI").AsString(),
                                q.FieldByName("PROCEDURES").AsString(),
                                q.FieldByName("ISPREVIEW").AsBoolean() ? "1" : "0",
                                q.FieldByName("ISPRINTER").AsBoolean() ? "1" : "0"}
                        .join('|');
        return rows;
    }
    TfrmPrintTanim *NewForm() { return new TfrmPrintTanim(nullptr, conn.get()); }
    // Appends only while no row of the list is selected. With a selection, the same button
    // replaces that row.
    void AddProcedure(TfrmPrintTanim *f, const QString &name) {
        f->edtRutinAdi->setText(name);
        f->btnRutinOk->click();
    }
    // The New button has to come first because it empties the controls and the procedure list. The
    // document form is written straight into its two fields, without going through the form list.
    void Fill(TfrmPrintTanim *f, const QString &aciklama, const QString &file,
              const QStringList &procs) {
        f->btnNew->click();
        f->edtAciklama->setText(aciklama);
        f->edtFormID->setText(QString::number(docFormId));
        f->edtFormAdi->setText(QStringLiteral("İrsaliye"));
        f->edtDosyaAdi->setText(file);
        for (const QString &p : procs)
            AddProcedure(f, p);
    }

    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    int formId = 0;
    int docFormId = 0;
    QObject owner;
};

TEST_P(PrintTanim, TheFormListsEntriesAndFillsItsControls) {
    // Stored before the form is built, because the test expects the list and the controls to be
    // filled without any reload. The space after the comma must not end up in the second procedure
    // name.
    AddEntry("Sevk İrsaliyesi", "SP_TEST_PT_HEAD, SP_TEST_PT_LINES", "IRS.fr3");
    TFormHolder form(NewForm());
    EXPECT_EQ(form->objectName(), QStringLiteral("frmPrintTanim"));
    EXPECT_EQ(form->TableName(), QStringLiteral("PRINT_DESIGN"));
    EXPECT_EQ(form->grdList->VisibleFields(),
              (QStringList{"ACIKLAMA", "FORMADI", "DOSYAADI", "PROCEDURES"}));
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("Sevk İrsaliyesi"));
    EXPECT_EQ(form->edtFormAdi->text(), QStringLiteral("İrsaliye"));
    EXPECT_EQ(form->edtFormID->text(), QString::number(docFormId));
    EXPECT_EQ(form->edtDosyaAdi->text(), QStringLiteral("IRS.fr3"));
    EXPECT_EQ(form->Procedures(), (QStringList{"SP_TEST_PT_HEAD", "SP_TEST_PT_LINES"}));
    EXPECT_FALSE(form->chkIsPreview->isChecked());
    EXPECT_TRUE(form->chkIsPrinter->isChecked());

    // A new entry starts with preview on and printer off, the reverse of the stored entry, so
    // these checks cannot pass on values left over from it.
    form->btnNew->click();
    EXPECT_TRUE(form->edtAciklama->text().isEmpty());
    EXPECT_EQ(form->lstRutinAdi->count(), 0);
    EXPECT_TRUE(form->chkIsPreview->isChecked());
    EXPECT_FALSE(form->chkIsPrinter->isChecked());
}

TEST_P(PrintTanim, TheProcedureListAppendsReplacesAndDeletes) {
    TFormHolder form(NewForm());
    form->btnRutinOk->click(); // nothing typed: nothing happens
    EXPECT_EQ(form->lstRutinAdi->count(), 0);
    // SP_A and SP_B are not registered, yet the list takes them: names are checked on saving, not
    // on adding. The spaces around SP_B are trimmed.
    AddProcedure(form.Form, "SP_A");
    AddProcedure(form.Form, "  SP_B ");
    EXPECT_EQ(form->Procedures(), (QStringList{"SP_A", "SP_B"}));
    EXPECT_TRUE(form->edtRutinAdi->text().isEmpty());

    QListWidgetItem *first = form->lstRutinAdi->item(0);
    // Both steps are needed: the selection decides which row OK replaces, and the click handler
    // copies the name into the edit field.
    first->setSelected(true);
    form->lstRutinAdiClick(first);
    EXPECT_EQ(form->edtRutinAdi->text(), QStringLiteral("SP_A"));
    form->edtRutinAdi->setText("SP_C");
    form->btnRutinOk->click();
    // SP_C took the place of SP_A in row 0 and SP_B kept its position. The selection must be gone
    // afterwards, or the next name would replace SP_C instead of being appended.
    EXPECT_EQ(form->Procedures(), (QStringList{"SP_C", "SP_B"}));
    EXPECT_TRUE(form->lstRutinAdi->selectedItems().isEmpty());

    form->lstRutinAdi->item(1)->setSelected(true);
    form->btnRutinDel->click();
    EXPECT_EQ(form->Procedures(), (QStringList{"SP_C"}));
    form->btnRutinDel->click(); // nothing selected
    EXPECT_EQ(form->Procedures(), (QStringList{"SP_C"}));
}

TEST_P(PrintTanim, SaveRefusesWhatPrintingCouldNotUse) {
    TFormHolder form(NewForm());
    // Each row breaks one rule and is valid otherwise, so the message shows which check refused
    // it. The file must be a bare name, without a parent or absolute path, and an unknown
    // procedure gets the same message as a writing one.
    struct TCase {
        const char *Aciklama, *File;
        QStringList Procs;
        bool NoForm;
        const char *Error;
    } cases[] = {
        {"  ", "A.fr3", {"SP_TEST_PT_HEAD"}, false, "Açıklama Bilgisi Boş Geçilemez.!"},
        {"Fatura", "A.fr3", {"SP_TEST_PT_HEAD"}, true, "Form Bilgisi Boş Geçilemez.!"},
        {"Fatura", " ", {"SP_TEST_PT_HEAD"}, false, "Dosya Bilgisi Boş Geçilemez.!"},
        {"Fatura", "A.fr3", {}, false, "Rutin Bilgileri Boş Geçilemez.!"},
        {"Fatura",
         "../A.fr3",
         {"SP_TEST_PT_HEAD"},
         false,
         "Dosya Bilgisi Print Klasöründeki Dosyanın Yalnızca Adı Olabilir.!"},
        {"Fatura",
         "/etc/passwd",
         {"SP_TEST_PT_HEAD"},
         false,
         "Dosya Bilgisi Print Klasöründeki Dosyanın Yalnızca Adı Olabilir.!"},
        {"Fatura",
         "A.fr3",
         {"SP_TEST_PT_HEAD", "SP_TEST_PT_WRITE"},
         false,
         "SP_TEST_PT_WRITE isimli Rutin Okuma Rutini Olmadığından Yazdırmada Kullanılamaz.!"},
        {"Fatura",
         "A.fr3",
         {"SP_YOK"},
         false,
         "SP_YOK isimli Rutin Okuma Rutini Olmadığından Yazdırmada Kullanılamaz.!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Error);
        prompt.Scripted().ClearCalls();
        Fill(form.Form, QString::fromUtf8(c.Aciklama), QString::fromUtf8(c.File), c.Procs);
        // Fill always sets the document form, so the case without one has to clear both fields
        // afterwards.
        if (c.NoForm) {
            form->edtFormID->clear();
            form->edtFormAdi->clear();
        }
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Error));
    }
    // Checked once after the loop: a row saved by any of the cases would still be in the table.
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_P(PrintTanim, SavesInListOrderAndUpdates) {
    TFormHolder form(NewForm());
    Fill(form.Form, "Sevk İrsaliyesi", "IRS.fr3",
         {"SP_TEST_PT_LINES", "SP_TEST_PT_HEAD", "SP_TEST_PT_FIRMA"});
    // Preview is already on from the New button, so with printer set as well the saved row ends in
    // 1|1.
    form->chkIsPrinter->setChecked(true);
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    const QString form2 = QString::number(docFormId);
    EXPECT_EQ(Entries(),
              QStringList({"Sevk İrsaliyesi|" + form2 +
                           "|IRS.fr3|SP_TEST_PT_LINES,SP_TEST_PT_HEAD,SP_TEST_PT_FIRMA|1|1"}));

    // Reordering changes which data set each procedure feeds.
    ASSERT_FALSE(form->edtID->text().isEmpty());
    // Removing LINES from the front and adding it again turns LINES, HEAD, FIRMA into HEAD, FIRMA,
    // LINES. This works only if no row stays selected after the delete, since AddProcedure would
    // then replace one.
    form->lstRutinAdi->item(0)->setSelected(true);
    form->btnRutinDel->click();
    AddProcedure(form.Form, "SP_TEST_PT_LINES");
    form->chkIsPreview->setChecked(false);
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Entries(),
              QStringList({"Sevk İrsaliyesi|" + form2 +
                           "|IRS.fr3|SP_TEST_PT_HEAD,SP_TEST_PT_FIRMA,SP_TEST_PT_LINES|0|1"}));
}

TEST_P(PrintTanim, DesigningOpensTheProceduresWithoutAnID) {
    std::vector<QStringList> designed;
    // Records the file, the ID, a design mark and, for each procedure, its name with the first
    // column of its first row. The values prove that the procedures had already run when the hook
    // was called.
    Hooks().Print.Report = [&](const TPrintItem &item, qint64 id) {
        QStringList seen{item.DosyaAdi(), QString::number(id), item.IsDesign() ? "D" : "-"};
        for (int k = 0; k < item.StoredProcCount(); ++k)
            seen << item.StoredProc(k).ProcedureName() + "=" +
                        item.StoredProc(k)
                            .Data()
                            .Value(0, item.StoredProc(k).Data().Columns()[0])
                            .AsString();
        designed.push_back(seen);
        return true;
    };
    {
        // No entry at all.
        TFormHolder empty(NewForm());
        empty->grdListDblClick();
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QStringLiteral("Lütfen Dizayn Edilecek Kaydı Çağırınız.!"));
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    }
    AddEntry("Başlık", "SP_TEST_PT_FIRMA,SP_TEST_PT_HEAD", "BASLIK.fr3");
    TFormHolder form(NewForm());
    prompt.Scripted().ClearCalls();
    form->grdListDblClick();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    ASSERT_EQ(designed.size(), 1u);
    // The ID is 0 because a design run has no document. FIRMA comes before HEAD, as in the stored
    // entry, so the order of the list is kept.
    EXPECT_EQ(designed[0], (QStringList{"BASLIK.fr3", "0", "D", "SP_TEST_PT_FIRMA=FIRMA",
                                        "SP_TEST_PT_HEAD=HEAD"}));

    const qint64 failing = AddEntry("Satırlar", "SP_TEST_PT_HEAD,SP_TEST_PT_LINES");
    // The form was built before this entry existed, so it is moved to the entry by its ID before
    // the double click.
    form->FindID(QString::number(failing));
    form->grdListDblClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("SP_TEST_PT_LINES isimli Rutinde Hata : @ID gerekli"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);

    const qint64 unknown = AddEntry("Bilinmeyen", "SP_TEST_PT_HEAD,SP_YOK_BOYLE");
    form->FindID(QString::number(unknown));
    form->grdListDblClick();
    // Only the start is compared, because the rest of the text does not come from this test's own
    // procedures.
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("SP_YOK_BOYLE isimli Rutinde Hata : "));

    const qint64 writing = AddEntry("Yazan", "SP_TEST_PT_WRITE");
    form->FindID(QString::number(writing));
    form->grdListDblClick();
    EXPECT_EQ(
        prompt.Scripted().LastMessage(),
        QStringLiteral(
            "SP_TEST_PT_WRITE isimli Rutin Okuma Rutini Olmadığından Yazdırmada Kullanılamaz.!"));
    // Still the one call from the first entry: none of the three failing entries reached the hook,
    // even where HEAD came before the failing procedure.
    EXPECT_EQ(designed.size(), 1u);
}

TEST_P(PrintTanim, TheFormsListFollowsTheFormTypeFilter) {
    // Builds a new list on each call, so the filter value in force at that moment applies.
    // EnsureCreated() gets the data loaded without showing the window.
    auto names = [&] {
        TfrmlstForms list(nullptr, conn.get());
        list.EnsureCreated();
        QStringList out;
        TDataSet &data = list.spList->Data();
        for (int i = 0; i < data.RecordCount(); ++i)
            out << data.Value(i, "ACIKLAMA").AsString();
        return out;
    };
    const QStringList all = names();
    // Looks for the two names only, since the table may hold other forms. The filtered list below
    // is compared in full and so requires the document to be the only form with TIP 1.
    EXPECT_TRUE(all.contains(QStringLiteral("İrsaliye")));
    EXPECT_TRUE(all.contains(QStringLiteral("Yazdırma Tanımları")));
    FormListTip() = 1;
    EXPECT_EQ(names(), QStringList({QStringLiteral("İrsaliye")}));
}

TEST_P(PrintTanim, TheFactoryIsRegistered) {
    // The registry is shared and may already hold the factory, so it is removed first. Otherwise
    // the check could pass without the registration call doing anything.
    FormRegistry().RemoveFormFactory("frmPrintTanim");
    RegisterPrintDesignForms();
    EXPECT_TRUE(FormRegistry().HasFactory("frmPrintTanim"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
