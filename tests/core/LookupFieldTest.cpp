// A lookup declared once on a card: its list with the filters around it and
// the further columns it takes, its default, the typed code, the emptying by
// Delete, its required check and its ID in the save; and the card's own code
// edit that opens the record of a typed code.
#include "core/forms/LookupField.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/ListMain.h"
#include "core/forms/Tanim.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/core/CardFormFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

const QString kFormName = QStringLiteral("frmAramaDeneme");

void RegisterAramaDatabase() {
    if (!FirstRegistration(&RegisterAramaDatabase))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    TSchema &schema = TSchema::Company();
    schema.AddTable({QStringLiteral("TBL_ARAMA_GRUP"),
                     {C{QStringLiteral("KOD"), T::Text, 8}, C{QStringLiteral("AD"), T::Text, 20}},
                     {}});
    schema.AddTable({QStringLiteral("TBL_ARAMA_DENEME"),
                     {C{QStringLiteral("KOD"), T::Text, 8}, C{QStringLiteral("AD"), T::Text, 20},
                      C{QStringLiteral("GRUPID"), T::Integer}},
                     {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*schema.Table(QStringLiteral("TBL_ARAMA_GRUP")), cat);
    RegisterCrudProcedures(*schema.Table(QStringLiteral("TBL_ARAMA_DENEME")), cat);
    // The browse row names the group and its code, as lists join them to the ID.
    cat.Register(TProcDef{QStringLiteral("SP_ARAMA_DENEME_LIST"),
                          {ProcParams::P("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              ctx.Select(QStringLiteral(
                                  "SELECT T.*, G.AD AS GRUPADI, G.KOD AS GRUPKODU FROM "
                                  "TBL_ARAMA_DENEME T LEFT JOIN TBL_ARAMA_GRUP G ON G.ID = "
                                  "T.GRUPID ORDER BY T.ID"));
                          },
                          true});
    // A group by its code or its name.
    cat.Register(TProcDef{
        QStringLiteral("SP_ARAMA_GRUP_KOD"),
        {ProcParams::P("@KOD", TParamType::String)},
        [](TProcContext &ctx) {
            ctx.Select(QStringLiteral("SELECT * FROM TBL_ARAMA_GRUP WHERE KOD = ? OR AD = ?"),
                       {ctx.Str("@KOD"), ctx.Str("@KOD")});
        },
        true});
}

class TfrmlstAramaGrup : public TfrmlstMain {
public:
    TfrmlstAramaGrup(QWidget *AParent, TConnection *AConn)
        : TfrmlstMain(false, QString(), QString(), QString(), AParent) {
        setObjectName(QStringLiteral("frmlstAramaGrup"));
        spList->SetConnection(AConn);
        spList->SetProcedureName(QStringLiteral("SP_ARAMA_GRUP_LIST;1"));
        AddColumn(TListColumn{QStringLiteral("ID"), QString(), 0, false});
        AddColumn(TListColumn{QStringLiteral("KOD"), QStringLiteral("Kod")});
        AddColumn(TListColumn{QStringLiteral("AD"), QStringLiteral("Ad")});
    }
};

// A card with one lookup, declared once.
class TfrmAramaDeneme : public TBoundSave<TfrmTanim> {
public:
    explicit TfrmAramaDeneme(TConnection *AConn, bool ADefaultOnNew = false,
                             TCodeJump::TSince ATypedSince = TCodeJump::TSince::Set)
        : TBoundSave(nullptr, AConn) {
        setObjectName(kFormName);
        fTableName = QStringLiteral("ARAMA_DENEME");
        TFieldGrid grid(pnlFields);
        edtKod = AddField<QLineEdit>(grid, QStringLiteral("edtKod"), QStringLiteral("KOD"),
                                     QStringLiteral("Kod"));
        edtAd = AddField<QLineEdit>(grid, QStringLiteral("edtAd"), QStringLiteral("AD"),
                                    QStringLiteral("Ad"))
                    .Required(QStringLiteral("Ad Boş Geçilemez.!"));
        edtGrupKodu = grid.Make<QLineEdit>(QStringLiteral("edtGrupKodu"));
        Bind(edtGrupKodu, QStringLiteral("GRUPKODU")).LoadOnly();
        AddLookup(grid, QStringLiteral("edtGrupAdi"), QStringLiteral("Grup"),
                  QStringLiteral("GRUPADI"), QStringLiteral("edtGrupID"), QStringLiteral("GRUPID"),
                  {edtGrupKodu})
            .List<TfrmlstAramaGrup>(QStringLiteral("AD"))
            .Takes(QStringLiteral("KOD"), edtGrupKodu)
            .Around([this] { Steps << "before"; }, [this] { Steps << "after"; })
            .OnChosen([this] { Steps << "chosen"; })
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_ARAMA_GRUP_LIST;1"), {},
                                              QStringLiteral("AD")),
                     ADefaultOnNew)
            .TypedCode(QStringLiteral("SP_ARAMA_GRUP_KOD;1"), QStringLiteral("@KOD"),
                       QStringLiteral("Grup Bulunamadı.!"))
            .ClearsOnDelete()
            .OnCleared([this] { Steps << "cleared:" + edtGrupID->text() + edtGrupKodu->text(); })
            .Required(QStringLiteral("Grup Seçiniz.!"));
        edtGrupAdi = findChild<TLookupEdit *>(QStringLiteral("edtGrupAdi"));
        edtGrupID = findChild<QLineEdit *>(QStringLiteral("edtGrupID"));
        JumpOnTypedCode(edtKod, QStringLiteral("KOD"),
                        {[this](const QString &ACode) { Unknown << ACode; }, true, ATypedSince});
        spBrowse->SetProcedureName(QStringLiteral("SP_ARAMA_DENEME_LIST;1"));
        FormCreate();
    }

    bool btnSaveClick() override { return SaveBound(QStringLiteral("ARAMA_DENEME")); }
    TLookupField &Lookup() const { return *Bindings().FindLookup(edtGrupAdi); }

    QLineEdit *edtKod;
    QLineEdit *edtAd;
    QLineEdit *edtGrupKodu;
    TLookupEdit *edtGrupAdi;
    QLineEdit *edtGrupID;
    QStringList Steps;
    QStringList Unknown;
};

using THolder = TCardHolder<TfrmAramaDeneme>;

// Picks the list row whose field holds the value and confirms it.
int Choose(QDialog &ADialog, const QString &AField, const QString &AValue) {
    auto *list = qobject_cast<TfrmlstMain *>(&ADialog);
    if (!list)
        return QDialog::Rejected;
    list->EnsureCreated();
    const TDataSet &rows = list->grdList->Model()->Data();
    for (int r = 0; r < rows.RecordCount(); ++r)
        if (rows.Value(r, AField).AsString() == AValue) {
            list->grdList->FocusRow(r, true);
            list->Confirm();
            return list->result();
        }
    list->CloseList();
    return list->result();
}

void Press(QWidget *AEdit, int AKey) {
    QKeyEvent key(QEvent::KeyPress, AKey, Qt::NoModifier);
    QCoreApplication::sendEvent(AEdit, &key);
}

// The user enters the edit and types the text over what it held.
void Type(QLineEdit *AEdit, const QString &AText) {
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(AEdit, &focus);
    AEdit->setText(AText);
    AEdit->setModified(true);
    emit AEdit->textEdited(AText);
}

class LookupField : public TCardFormFixture {
protected:
    LookupField() : TCardFormFixture(kFormName) {}
    void SetUp() override {
        RegisterAramaDatabase();
        TCardFormFixture::SetUp();
        g1 = CallProc(*conn, "SP_ARAMA_GRUP_INSERT;1", {{"@KOD", "G1"}, {"@AD", "BİRİNCİ"}});
        g2 = CallProc(*conn, "SP_ARAMA_GRUP_INSERT;1", {{"@KOD", "G2"}, {"@AD", "İKİNCİ"}});
    }
    qint64 AddRow(const char *AKod, qint64 AGrup) {
        return CallProc(*conn, "SP_ARAMA_DENEME_INSERT;1",
                        {{"@KOD", AKod}, {"@AD", AKod}, {"@GRUPID", AGrup}});
    }
    QVariant StoredGroup(qint64 AID) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT GRUPID FROM TBL_ARAMA_DENEME WHERE ID = ?"));
        q.AddValue(AID);
        q.Open();
        return q.FieldByName(QStringLiteral("GRUPID")).Value();
    }
    // The name, the ID and the further column, as the card shows them.
    static QStringList Choice(const THolder &AForm) {
        return {AForm->edtGrupAdi->text(), AForm->edtGrupID->text(), AForm->edtGrupKodu->text()};
    }
    QStringList Group(qint64 AID, const char *AName, const char *ACode) const {
        return {QString::fromUtf8(AName), QString::number(AID), QString::fromUtf8(ACode)};
    }

    qint64 g1 = 0, g2 = 0;
};

// A stored row shows its group; a new record starts with the list's first
// group (on every clearing, or on the new-record button only), and the save
// sends the ID; a lookup left empty refuses the save.
TEST_P(LookupField, LoadsStartsWithItsDefaultAndSendsTheID) {
    const qint64 stored = AddRow("K1", g2);
    for (const bool onNew : {false, true}) {
        THolder form(new TfrmAramaDeneme(conn.get(), onNew));
        ASSERT_EQ(form->edtID->text().toLongLong(), stored);
        EXPECT_EQ(Choice(form), Group(g2, "İKİNCİ", "G2")) << onNew;
        form->Clear();
        EXPECT_EQ(Choice(form), onNew ? (QStringList{"", "", ""}) : Group(g1, "BİRİNCİ", "G1"))
            << onNew;
        form->btnNewClick();
        EXPECT_EQ(Choice(form), Group(g1, "BİRİNCİ", "G1")) << onNew;
    }

    THolder form(new TfrmAramaDeneme(conn.get()));
    form->btnNewClick();
    form->edtAd->setText("YENİ");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(StoredGroup(form->edtID->text().toLongLong()).toLongLong(), g1);

    form->btnNewClick();
    form->edtAd->setText("BOŞ");
    form->Lookup().Clear();
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Grup Seçiniz.!");
    EXPECT_EQ(CountRows(*conn, "TBL_ARAMA_DENEME"), 2);
}

// The list opens with its filters set around it; a chosen row fills the
// name, the ID and the further column; a cancelled list changes nothing.
TEST_P(LookupField, TheListTakesTheChosenRowBetweenItsFilters) {
    THolder form(new TfrmAramaDeneme(conn.get()));
    form->btnNewClick();
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "KOD", "G2"); });
    emit form->edtGrupAdi->LookupRequested();
    EXPECT_EQ(form->Steps, (QStringList{"before", "after", "chosen"}));
    EXPECT_EQ(Choice(form), Group(g2, "İKİNCİ", "G2"));

    form->Steps.clear();
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(form->Lookup().Open());
    EXPECT_EQ(form->Steps, (QStringList{"before", "after"}));
    EXPECT_EQ(Choice(form), Group(g2, "İKİNCİ", "G2"));
}

// Enter on a typed code or name takes its group; an unknown one is refused
// with a warning and the name shown before the typing comes back. Delete
// empties the whole choice.
TEST_P(LookupField, ATypedCodeIsTakenOrRefusedAndDeleteEmptiesTheChoice) {
    THolder form(new TfrmAramaDeneme(conn.get()));
    form->btnNewClick();
    const struct {
        const char *Typed;
        QStringList After;
        const char *Warning; // empty: none
    } cases[] = {
        {"G2", Group(g2, "İKİNCİ", "G2"), ""},
        {"BİRİNCİ", Group(g1, "BİRİNCİ", "G1"), ""},
        {"YOK", Group(g1, "BİRİNCİ", "G1"), "Grup Bulunamadı.!"},
    };
    for (const auto &c : cases) {
        prompt.Scripted().ClearCalls();
        form->Steps.clear();
        Type(form->edtGrupAdi, QString::fromUtf8(c.Typed));
        Press(form->edtGrupAdi, Qt::Key_Return);
        EXPECT_EQ(Choice(form), c.After) << c.Typed;
        const auto warnings = prompt.Scripted().CallsOf(TPromptCall::TKind::Message);
        if (*c.Warning) {
            ASSERT_EQ(warnings.size(), 1u) << c.Typed;
            EXPECT_EQ(warnings[0].text, QString::fromUtf8(c.Warning));
            EXPECT_EQ(warnings[0].type, mtWarning);
            EXPECT_TRUE(form->Steps.isEmpty());
        } else {
            EXPECT_TRUE(warnings.empty()) << c.Typed;
            EXPECT_EQ(form->Steps, QStringList{"chosen"}) << c.Typed;
        }
    }
    // Enter without typing looks nothing up.
    prompt.Scripted().ClearCalls();
    Press(form->edtGrupAdi, Qt::Key_Return);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());

    // Delete empties the whole choice, and the on-cleared step runs after it.
    for (const int key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        form->Lookup().Take(TLookupChoice{QString::number(g2), "İKİNCİ", QString()});
        form->edtGrupKodu->setText("G2");
        form->Steps.clear();
        Press(form->edtGrupAdi, key);
        EXPECT_EQ(Choice(form), (QStringList{"", "", ""})) << key;
        EXPECT_EQ(form->Steps, QStringList{"cleared:"}) << key;
    }
}

// The on-cleared step runs when the choice itself is emptied (Clear, a
// default that names nothing), not when the form clears its record or a
// default names a row.
TEST_P(LookupField, TheOnClearedStepRunsWhenTheChoiceIsEmptied) {
    THolder form(new TfrmAramaDeneme(conn.get()));
    const struct {
        const char *Name;
        std::function<void()> Action;
        QStringList Steps;
    } cases[] = {
        {"the form's clearing", [&] { form->Clear(); }, {}},
        {"a default naming a row", [&] { form->Lookup().ApplyDefault(); }, {}},
        {"the field's Clear", [&] { form->Lookup().Clear(); }, {"cleared:"}},
        {"a default naming nothing",
         [&] {
             conn->Exec("DELETE FROM TBL_ARAMA_GRUP").finish();
             form->Lookup().ApplyDefault();
         },
         {"cleared:"}},
    };
    for (const auto &c : cases) {
        form->Lookup().Take(TLookupChoice{QString::number(g2), "İKİNCİ", QString()});
        form->Steps.clear();
        c.Action();
        EXPECT_EQ(form->Steps, c.Steps) << c.Name;
    }
    EXPECT_EQ(Choice(form), (QStringList{"", "", ""}));
}

// A typed code found by the form's own search takes its row; one that names
// nothing either brings the name back or, where the field says so, empties
// the choice (running the on-cleared step); the warning shows either way.
TEST_P(LookupField, ATypedCodeOfTheFormsOwnSearchRestoresOrEmpties) {
    THolder form(new TfrmAramaDeneme(conn.get()));
    const TLookupField::TCodeFind find = [this](TConnection &, const QString &AText, TDataSet &) {
        return AText == QLatin1String("2")
                   ? std::optional(TLookupChoice{QString::number(g2), "İKİNCİ", QString()})
                   : std::nullopt;
    };
    using U = TLookupField::TUnknownCode;
    const struct {
        U Unknown;
        const char *Typed;
        QStringList After;
        QStringList Steps;
        bool Warned;
    } cases[] = {
        {U::Restores, "2", {"İKİNCİ", QString::number(g2), "G1"}, {"chosen"}, false},
        {U::Restores, "9", {"BİRİNCİ", QString::number(g1), "G1"}, {}, true},
        {U::Empties, "9", {"", "", ""}, {"cleared:"}, true},
    };
    for (const auto &c : cases) {
        form->Lookup().TypedCode(find, QStringLiteral("Yok.!"), c.Unknown);
        form->Lookup().Take(TLookupChoice{QString::number(g1), "BİRİNCİ", QString()});
        form->edtGrupKodu->setText("G1");
        form->Steps.clear();
        prompt.Scripted().ClearCalls();
        Type(form->edtGrupAdi, QString::fromUtf8(c.Typed));
        Press(form->edtGrupAdi, Qt::Key_Return);
        EXPECT_EQ(Choice(form), c.After) << c.Typed;
        EXPECT_EQ(form->Steps, c.Steps) << c.Typed;
        EXPECT_EQ(prompt.Scripted().Contains(QStringLiteral("Yok.!")), c.Warned) << c.Typed;
    }
}

// Leaving the card's code edit after typing a code of another record opens
// that record; an unknown code goes to the card; a code the program set, or
// the shown record's own, reads nothing.
TEST_P(LookupField, ATypedCodeOfTheCardOpensItsRecord) {
    const qint64 a1 = AddRow("A1", g1);
    const qint64 a2 = AddRow("A2", g2);
    THolder form(new TfrmAramaDeneme(conn.get()));
    ASSERT_EQ(form->edtID->text().toLongLong(), a2);
    const struct {
        const char *Code;
        bool Typed;
        qint64 Shown;
        const char *Unknown;
    } cases[] = {
        {"A1", true, a1, ""},   {"A2", false, a1, ""},  {"A2", true, a2, ""},
        {"ZZ", true, a2, "ZZ"}, {"A2", true, a2, "ZZ"}, // the shown record, not read again
    };
    for (const auto &c : cases) {
        if (c.Typed)
            Type(form->edtKod, QString::fromUtf8(c.Code));
        else
            form->edtKod->setText(QString::fromUtf8(c.Code));
        emit form->edtKod->editingFinished();
        EXPECT_EQ(form->edtID->text().toLongLong(), c.Shown) << c.Code;
        EXPECT_EQ(form->Unknown.join(','), QString::fromUtf8(c.Unknown)) << c.Code;
    }

    // Counted from the load, a typed code stays typed through the program's
    // own change of it, until it is looked up or a record is loaded.
    THolder sinceLoad(new TfrmAramaDeneme(conn.get(), false, TCodeJump::TSince::Load));
    ASSERT_EQ(sinceLoad->edtID->text().toLongLong(), a2);
    Type(sinceLoad->edtKod, "Z");
    sinceLoad->edtKod->setText("A1");
    emit sinceLoad->edtKod->editingFinished();
    EXPECT_EQ(sinceLoad->edtID->text().toLongLong(), a1);
    sinceLoad->edtKod->setText("A2");
    sinceLoad->edtKod->setModified(true);
    emit sinceLoad->edtKod->editingFinished();
    EXPECT_EQ(sinceLoad->edtID->text().toLongLong(), a1);
    Type(sinceLoad->edtKod, "A2");
    sinceLoad->btnFirstClick();
    emit sinceLoad->edtKod->editingFinished();
    EXPECT_EQ(sinceLoad->edtID->text().toLongLong(), a1);
    EXPECT_TRUE(sinceLoad->Unknown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupField, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

} // namespace
