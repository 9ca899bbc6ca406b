/*
 * Checks the program's fixed table of actions, the action objects built from it, and their
 * registration in the database. The first tests work on ActionDefs() and on lists from
 * CreateActionList, without a database. The FormsCatalogue tests pass such a list to
 * RegisterFormsInCatalogue, which gives the actions their form IDs and user and settles whether
 * they are enabled. That result depends on rights rows in TBL_USER_PERMISSION and on factories in
 * the shared FormRegistry. Registration therefore comes first, then the rights and factories that
 * refer to its IDs and form names, and then another registration or a Check() to bring the state
 * up to date.
 */
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {
// Decodes a literal as UTF-8, which the Turkish letters in captions need to compare correctly.
QString S(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// ------------------------------------------------------------ the table itself

TEST(ActionCatalogue, HoldsEveryActionOnceWithItsFormOnce) {
    const auto &defs = ActionDefs();
    ASSERT_EQ(defs.size(), 412u);
    // Sets swallow duplicates, so a size of 412 below means that no action name and no form name
    // occurs twice.
    QSet<QString> names, forms;
    for (const TActionDef &d : defs) {
        EXPECT_TRUE(d.ActionName().startsWith(QLatin1String("act"))) << d.Name;
        EXPECT_GE(d.Tag, 0);
        EXPECT_LE(d.Tag, 2) << d.Name;
        names.insert(d.ActionName());
        forms.insert(d.FormName());
    }
    EXPECT_EQ(names.size(), 412);
    EXPECT_EQ(forms.size(), 412);
}

TEST(ActionCatalogue, CountsPerSubsystem) {
    // The maps are compared whole, so a subsystem that is missing or new fails as surely as a
    // wrong count. The numbers add up to the 412 actions of the table.
    const std::map<int, int> expected{{2, 11},  {3, 18},  {4, 18},  {5, 30},  {6, 12},
                                      {7, 9},   {8, 6},   {9, 23},  {10, 23}, {11, 24},
                                      {12, 43}, {13, 13}, {14, 7},  {15, 39}, {16, 16},
                                      {17, 37}, {18, 26}, {19, 34}, {20, 23}};
    std::map<int, int> counted;
    for (const TActionDef &d : ActionDefs())
        ++counted[d.Subsystem];
    EXPECT_EQ(counted, expected);
}

TEST(ActionCatalogue, OpeningKinds) {
    std::map<TOpening, QStringList> byKind;
    for (const TActionDef &d : ActionDefs())
        byKind[d.Opening] << d.ActionName();
    // The four kinds cover the table: 370 standard, 36 special, 5 plain windows and 1 without a
    // handler make 412.
    EXPECT_EQ(byKind[TOpening::Standard].size(), 370);
    EXPECT_EQ(byKind[TOpening::Special].size(), 36);
    QStringList plain = byKind[TOpening::PlainWindow];
    // Sorted so that the comparison does not depend on the order of the table.
    plain.sort();
    EXPECT_EQ(plain, (QStringList{"actChangePassword", "actEfaturaDetay", "actGunSonuMuhasebeKaydi",
                                  "actPosKontrolRapor", "actTeraziDosyasi"}));
    EXPECT_EQ(byKind[TOpening::NoHandler], QStringList{"actShortCut2Tanim"});
    for (const char *special : {"actUserHakTanim", "actBackup", "actDevir", "actMerkezTransfer",
                                "actFaturaKayitHizliSatisEkrani", "actGonderilenMesajlar"})
        EXPECT_TRUE(FindActionDef(QLatin1String(special))->Special()) << special;
}

TEST(ActionCatalogue, FormNamesFollowTheNamingRuleAndOneFormIsNamedOtherwise) {
    QStringList otherwise;
    for (const TActionDef &d : ActionDefs()) {
        // Dropping the three letters of "act" and putting "frm" in front gives the form name:
        // actBirimTanim becomes frmBirimTanim.
        EXPECT_EQ(d.FormName(), QStringLiteral("frm") + d.ActionName().mid(3));
        // FormName() follows the rule for each action, while OpenedFormName() is the name the
        // opened form really bears. They differ for a single action, and code that looks up a
        // factory needs the second.
        if (d.OpenedFormName() != d.FormName())
            otherwise << d.ActionName() + QLatin1Char('=') + d.OpenedFormName();
    }
    EXPECT_EQ(otherwise,
              QStringList{"actSayimBakiyeKarsilastirmaRapor=frmSayimBakiyeKarsilastirmaRaporu"});
}

TEST(ActionCatalogue, CaptionsAreStoredAsTheyAreRegistered) {
    // The ampersand is stored doubled because Qt takes a single one in an action's text as the
    // mark of a shortcut letter.
    EXPECT_EQ(FindActionDef("actCariKrediRiskLimitRapor")->CaptionText(),
              S("Cari Kredi && Risk Limiti Raporu"));
    EXPECT_EQ(FindActionDef("actDonusumSiparisFatura")->CaptionText(),
              S("Sipariş -> Fatura Dönüşüm İşlemi"));
    // The registration text separates its fields with these.
    for (const TActionDef &d : ActionDefs()) {
        // A comma inside a caption would shift the fields of its entry, and a tilde would end the
        // entry early.
        EXPECT_FALSE(d.CaptionText().contains(QLatin1Char(','))) << d.Name;
        EXPECT_FALSE(d.CaptionText().contains(QLatin1Char('~'))) << d.Name;
    }
}

// ------------------------------------------------------------ created actions

TEST(ActionCatalogue, CreatesEveryActionAsAChildOfTheOwner) {
    QObject owner;
    // A connection that was never opened is enough here, since creating the actions only hands
    // them its pointer.
    TConnection conn;
    const QList<TKemviraAction *> list = CreateActionList(&owner, &conn);
    ASSERT_EQ(list.size(), 412);
    EXPECT_EQ(owner.findChildren<TKemviraAction *>().size(), 412);
    for (int i = 0; i < list.size(); ++i) {
        // List and table are walked by the same index, so this also pins down that the actions
        // come in table order.
        const TActionDef &d = ActionDefs()[size_t(i)];
        const TKemviraAction *a = list[i];
        EXPECT_EQ(a->parent(), &owner);
        EXPECT_EQ(a->objectName(), d.ActionName());
        EXPECT_EQ(a->text(), d.CaptionText());
        EXPECT_EQ(a->FormName(), d.FormName());
        EXPECT_EQ(a->Tag(), d.Tag);
        EXPECT_EQ(a->Connection(), &conn);
        // An action has no form ID until it is registered, and -1 marks that state.
        EXPECT_EQ(a->fFormID, -1);
        EXPECT_EQ(a->ImageIndex(), d.ActionName() == "actFaturaKayitHizliSatisEkrani" ? 33 : -1);
        // Special actions and the one without a handler start with none; the others can be
        // triggered as created.
        EXPECT_EQ(a->HasHandler(), !d.Special() && !d.NoHandler()) << d.Name;
    }
    EXPECT_EQ(TKemviraAction::Category(), QStringLiteral("Kemvira Actions"));
}

TEST(KemviraAction, LosesItsConnectionWhenTheConnectionGoesAndThenStaysDisabled) {
    TKemviraAction action;
    auto *conn = new TConnection;
    action.SetConnection(conn);
    // The form ID is set so that its absence cannot be the reason for the action being disabled
    // below.
    action.fFormID = 5;
    delete conn;
    // The action must notice the deletion itself and drop its pointer; otherwise the Check() that
    // follows would use a destroyed connection.
    EXPECT_EQ(action.Connection(), nullptr);
    action.Check();
    EXPECT_FALSE(action.isEnabled());
}

TEST(ActionList, FindsExactlyAndForgetsDestroyedActions) {
    auto *owner = new QObject;
    TActionList list;
    list.Assign(CreateActionList(owner, nullptr));
    ASSERT_NE(list.FindByName("actBirimTanim"), nullptr);
    EXPECT_EQ(list.FindByFormName("frmBirimTanim"), list.FindByName("actBirimTanim"));
    // Lookups by form name and by action name are both case-sensitive.
    EXPECT_EQ(list.FindByFormName("frmbirimtanim"), nullptr);
    EXPECT_EQ(list.FindByName("actbirimtanim"), nullptr);
    // The exception: its form calls itself otherwise, the action keeps the catalogue's name.
    EXPECT_EQ(list.FindByFormName("frmSayimBakiyeKarsilastirmaRapor"),
              list.FindByName("actSayimBakiyeKarsilastirmaRapor"));
    // The list is searched by the catalogue's form name, so the name the opened form gives itself
    // finds nothing.
    EXPECT_EQ(list.FindByFormName("frmSayimBakiyeKarsilastirmaRaporu"), nullptr);

    list.FindByName("actPelNorSatisRapor")->setVisible(false);
    // The result has three states: false for a hidden action, true for a visible one, and no value
    // when no action has that form. A caller must not read the last as hidden.
    EXPECT_EQ(list.FormActionVisible("frmPelNorSatisRapor"), std::optional<bool>(false));
    EXPECT_EQ(list.FormActionVisible("frmBirimTanim"), std::optional<bool>(true));
    EXPECT_EQ(list.FormActionVisible("frmYok"), std::nullopt);

    // The owner deletes its child actions, and the list has to let go of them by itself, or it
    // would be left with dangling pointers.
    delete owner;
    EXPECT_TRUE(list.Actions().isEmpty());
    EXPECT_EQ(list.FindByName("actBirimTanim"), nullptr);
}

TEST(FormsRegistrationData, OneEntryPerActionInListOrderClosedByATilde) {
    QObject owner;
    const QList<TKemviraAction *> list = CreateActionList(&owner, nullptr);
    const QString data = BuildFormsRegistrationData(list);
    // An entry is form name, caption and tag, separated by commas and closed by a tilde. The last
    // entry is closed too, so the number of tildes equals the number of actions.
    EXPECT_TRUE(
        data.startsWith(S("frmBirimTanim,Birim Tanımları,0~frmCariTipTanim,Cari Tip Tanımları,0~")))
        << data.left(80).toStdString();
    EXPECT_TRUE(data.endsWith(QLatin1Char('~')));
    EXPECT_EQ(data.count(QLatin1Char('~')), 412);
    EXPECT_TRUE(
        data.contains(S("~frmCariKrediRiskLimitRapor,Cari Kredi && Risk Limiti Raporu,2~")));
    // The entry carries the catalogue's form name, not the one ending in "Raporu" under which the
    // form opens.
    EXPECT_TRUE(
        data.contains(S("~frmSayimBakiyeKarsilastirmaRapor,Sayım Karşılaştırma Raporu,2~")));
    EXPECT_TRUE(data.contains(S("~frmStokTanim,Stok Tanımları,1~")));
}

// ------------------------------------------------------------ with a database

class FormsCatalogue : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Both users are created before anything is registered, because a newly registered form gets
    // its rights rows for the users present at that time.
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        actions = CreateActionList(&owner, conn.get());
        adminID = AddUser("ADMIN", true);
        clerkID = AddUser("KASIYER", false);
    }
    void TearDown() override {
        // The form registry is shared by the whole process, so a factory left behind would enable
        // actions in later tests.
        for (const QString &form : factories)
            FormRegistry().RemoveFormFactory(form);
    }

    // Returns the ID of the inserted user, which the rights rows refer to.
    int AddUser(const QString &code, bool admin) {
        return int(
            TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                {{"USERCODE", code}, {"ADMIN", admin ? 1 : 0}, {"AKTIF", 1}}));
    }
    // An empty widget bearing the form's name is enough, since these tests ask whether a form can
    // be opened and do not use its contents. The name is remembered so that TearDown can take the
    // factory away.
    void AddFactory(const QString &form) {
        factories << form;
        FormRegistry().RegisterFormFactory(form, [form](QWidget *p) {
            auto *w = new QWidget(p);
            w->setObjectName(form);
            return w;
        });
    }
    TKemviraAction *Action(const char *name) {
        for (TKemviraAction *a : actions)
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    // Reads the first column of the first row, so the query must put its number there; the alias
    // plays no part.
    int Count(const QString &sql, std::vector<QVariant> binds = {}) {
        TDataSet d = QueryToDataSet(*conn, sql, binds);
        return d.Value(0, d.Columns().value(0)).AsInteger();
    }
    // -1: no row at all
    void SetBrowse(int userID, int formID, int browse) {
        // Registration has already created rights rows for the users, so the old row goes first.
        // After that there is exactly one row, or none for a negative value.
        conn->Exec("DELETE FROM TBL_USER_PERMISSION WHERE USERID = ? AND FORMID = ?",
                   {userID, formID})
            .finish();
        if (browse < 0)
            return;
        // The other rights are all granted, which leaves the browse right alone to decide the
        // outcome.
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_PERMISSION"),
                            {{"USERID", userID},
                             {"FORMID", formID},
                             {"ISBROWSE", browse},
                             {"ISINSERT", 1},
                             {"ISUPDATE", 1},
                             {"ISDELETE", 1},
                             {"ISPRINT", 1}});
    }
    // Takes a snapshot of the IDs by form name, for comparison with action objects created later.
    QHash<QString, int> Ids() const {
        QHash<QString, int> ids;
        for (const TKemviraAction *a : actions)
            ids.insert(a->FormName(), a->fFormID);
        return ids;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // owner deletes the actions while their connection still exists, and the connection goes
    // before its database.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QObject owner;
    QList<TKemviraAction *> actions;
    QStringList factories;
    int adminID = 0;
    int clerkID = 0;
};

TEST_P(FormsCatalogue, RegistrationGivesEveryActionItsOwnFormId) {
    TStoredProc rights(conn.get());
    RegisterFormsInCatalogue(*conn, actions, adminID, true, &rights);
    QSet<int> ids;
    for (const TKemviraAction *a : actions) {
        EXPECT_GT(a->fFormID, 0) << qPrintable(a->objectName());
        EXPECT_EQ(a->fUserID, adminID);
        // The actions share one procedure object that belongs to the caller, here a local variable
        // of the test.
        EXPECT_EQ(a->fSpDo, &rights);
        ids.insert(a->fFormID);
    }
    // No two actions share a form ID, and the table below holds one row for each of them.
    EXPECT_EQ(ids.size(), 412);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_FORMS"), 412);

    TStoredProc forms(conn.get());
    forms.SetProcedureName("SP_FORMS_LIST;1");
    forms.Parameters.Refresh();
    // The entry is read back by form name, to show that the name, caption and tag landed in the
    // right columns and under the ID given to the action.
    forms.ParamByName("@FORMADI") = "frmCariKrediRiskLimitRapor";
    forms.Open();
    ASSERT_FALSE(forms.IsEmpty());
    EXPECT_EQ(forms.FieldByName("ID").AsInteger(), Action("actCariKrediRiskLimitRapor")->fFormID);
    EXPECT_EQ(forms.FieldByName("ACIKLAMA").AsString(), S("Cari Kredi && Risk Limiti Raporu"));
    EXPECT_EQ(forms.FieldByName("TIP").AsInteger(), 2);
    // The shared rights procedure is left closed and ready for the next action.
    EXPECT_EQ(rights.ProcedureName(), "SP_USER_PERMISSION_KONTROL_LIST;1");
    EXPECT_FALSE(rights.Active());
}

TEST_P(FormsCatalogue, ASecondRegistrationKeepsTheIdsAndNumbersNewFormsAfresh) {
    RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
    const QHash<QString, int> first = Ids();

    // The next program version brings a form more; another workstation registers.
    auto *extra = new TKemviraAction(&owner);
    extra->setObjectName("actDenemeTanim");
    extra->setText(S("Deneme Tanımları"));
    extra->SetFormName("frmDenemeTanim");
    extra->SetConnection(conn.get());
    // These are new action objects whose IDs are still -1, so whatever IDs they show afterwards
    // came from the database.
    QList<TKemviraAction *> next = CreateActionList(&owner, conn.get());
    // Inserted in the middle, the new form moves the later ones down a place. IDs matched by
    // position instead of by form name would then be wrong from here on.
    next.insert(5, extra);
    auto other = db->Connect();
    RegisterFormsInCatalogue(*other, next, clerkID, false, nullptr);

    for (const TKemviraAction *a : next) {
        if (a == extra)
            continue;
        EXPECT_EQ(a->fFormID, first.value(a->FormName())) << qPrintable(a->objectName());
    }
    EXPECT_GT(extra->fFormID, 0);
    // The new form must not be given an ID that already belongs to another form, or it would share
    // that form's rights.
    EXPECT_FALSE(QSet<int>(first.begin(), first.end()).contains(extra->fFormID));
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_FORMS"), 413);

    // The new form gets rights rows for the users there are: all for the
    // administrator, none for anyone else.
    EXPECT_EQ(
        Count("SELECT COUNT(*) AS N FROM TBL_USER_PERMISSION WHERE FORMID = ?", {extra->fFormID}),
        2);
    // The five flags are added up: 5 means that all are granted, and the 0 further down that none
    // is.
    EXPECT_EQ(Count("SELECT ISBROWSE + ISINSERT + ISUPDATE + ISDELETE + ISPRINT AS N FROM "
                    "TBL_USER_PERMISSION "
                    "WHERE FORMID = ? AND USERID = ?",
                    {extra->fFormID, adminID}),
              5);
    EXPECT_EQ(Count("SELECT ISBROWSE + ISINSERT + ISUPDATE + ISDELETE + ISPRINT AS N FROM "
                    "TBL_USER_PERMISSION "
                    "WHERE FORMID = ? AND USERID = ?",
                    {extra->fFormID, clerkID}),
              0);
}

TEST_P(FormsCatalogue, AnActionWithoutFormIdIsDisabledWhateverTheRights) {
    RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
    TKemviraAction *a = Action("actBirimTanim");
    AddFactory("frmBirimTanim");
    // The factory was added after registration, so Check() is needed for the action to see it.
    // Being enabled here proves that the later refusal is due to the form ID alone.
    a->Check();
    ASSERT_TRUE(a->isEnabled());
    a->fFormID = -1;
    a->Check();
    EXPECT_FALSE(a->isEnabled());
}

TEST_P(FormsCatalogue, AMalformedRegistrationTextIsRefusedWhole) {
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_FORMS_TOPLU_INSERT;1");
    sp.Parameters.Refresh();
    // The second entry has two fields instead of three; in the next text its kind is no number.
    // Each text starts with a correct entry, and the empty table at the end shows that this one
    // was not kept either.
    sp.ParamByName("@DATA") = S("frmBirimTanim,Birim Tanımları,0~frmBozuk,0~");
    EXPECT_THROW(sp.Open(), EDatabaseError);
    sp.ParamByName("@DATA") = S("frmBirimTanim,Birim Tanımları,0~frmBozuk,Bozuk,x~");
    EXPECT_THROW(sp.Open(), EDatabaseError);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_FORMS"), 0);
}

TEST_P(FormsCatalogue, ACaptionOrKindChangedByTheProgramIsTakenOverUnderTheSameId) {
    RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
    const int id = Action("actStokTanim")->fFormID;
    // The caption goes to ACIKLAMA and the tag to TIP. The ID must stay the same because the
    // rights rows point to it.
    Action("actStokTanim")->setText(S("Stok Kartı"));
    Action("actStokTanim")->SetTag(0);
    RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
    EXPECT_EQ(Action("actStokTanim")->fFormID, id);
    TDataSet row = QueryToDataSet(*conn, "SELECT ACIKLAMA, TIP FROM TBL_FORMS WHERE ID = ?", {id});
    EXPECT_EQ(row.FieldByName("ACIKLAMA").AsString(), S("Stok Kartı"));
    EXPECT_EQ(row.FieldByName("TIP").AsInteger(), 0);
}

// One situation and its expected result. Factory says whether the program can create the action's
// form, and Enabled is the state expected after registration.
struct TRightsCase {
    const char *Title;
    const char *Action;
    bool Admin;
    int Browse; // -1: no rights row for the user
    bool Factory;
    bool Enabled;
};

TEST_P(FormsCatalogue, BrowseRightsEnableAndDisableActions) {
    // The right is needed by administrators too: a missing row and a browse value of 0 both
    // disable. For an administrator form the right alone does not help an ordinary user. An action
    // that opens a form also needs its factory, while actShortCut2Tanim opens nothing and is
    // enabled by the right alone.
    const TRightsCase cases[] = {
        {"a user without a row", "actBirimTanim", false, -1, true, false},
        {"a user with the browse right", "actBirimTanim", false, 1, true, true},
        {"a user without the browse right", "actBirimTanim", false, 0, true, false},
        {"an administrator without the browse right", "actBirimTanim", true, 0, true, false},
        {"an administrator without a row", "actBirimTanim", true, -1, true, false},
        {"an administrator with the browse right", "actBirimTanim", true, 1, true, true},
        {"an administrator form for a user", "actUserTanim", false, 1, true, false},
        {"the carry-forward for a user", "actDevir", false, 1, true, false},
        {"an administrator form for an administrator", "actAyarTanim", true, 1, true, true},
        {"an administrator form without the right", "actEvrakKilitTanim", true, 0, true, false},
        {"a form the program does not have yet", "actKDVTanim", false, 1, false, false},
        {"a plain window with its form", "actChangePassword", false, 1, true, true},
        {"a special action before its handler exists", "actSendMail", false, 1, true, false},
        {"an action that only carries rights", "actShortCut2Tanim", false, 1, false, true},
    };
    // This first registration supplies the form IDs under which SetBrowse writes its rows.
    RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
    for (const TRightsCase &c : cases) {
        SCOPED_TRACE(c.Title);
        TKemviraAction *a = Action(c.Action);
        ASSERT_NE(a, nullptr);
        // The factory is registered under the name the form really opens with, which is not the
        // catalogue's name for every action.
        const QString form = FindActionDef(c.Action)->OpenedFormName();
        if (c.Factory)
            AddFactory(form);
        const int user = c.Admin ? adminID : clerkID;
        SetBrowse(user, a->fFormID, c.Browse);
        TStoredProc rights(conn.get());
        // Registering again for the user of this case is what reads the changed right and sets the
        // enabled state.
        RegisterFormsInCatalogue(*conn, actions, user, c.Admin, &rights);
        EXPECT_EQ(a->isEnabled(), c.Enabled);
        // Several cases share a form, so its factory is removed at once and each case starts
        // without it.
        FormRegistry().RemoveFormFactory(form);
    }
}

TEST_P(FormsCatalogue, AnActionWithoutASharedProcedureReadsTheRightThroughItsOwn) {
    RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
    TKemviraAction *a = Action("actBirimTanim");
    AddFactory("frmBirimTanim");
    SetBrowse(clerkID, a->fFormID, 1);
    // With no shared procedure at hand, Check() has to provide one, and the action keeps it
    // afterwards.
    a->fSpDo = nullptr;
    a->fUserID = clerkID;
    a->Check();
    EXPECT_TRUE(a->isEnabled());
    ASSERT_NE(a->fSpDo, nullptr);
    EXPECT_EQ(a->fSpDo->ProcedureName(), "SP_USER_PERMISSION_KONTROL_LIST;1");
    // The right is taken away without a new registration; the next Check() must read it again and
    // not rely on the earlier answer.
    SetBrowse(clerkID, a->fFormID, 0);
    a->Check();
    EXPECT_FALSE(a->isEnabled());
}

TEST_P(FormsCatalogue, ASpecialActionFollowsTheRightOnceItsHandlerIsThere) {
    RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
    TKemviraAction *a = Action("actSendMail");
    SetBrowse(clerkID, a->fFormID, 1);
    int runs = 0;
    // Without a handler the same action stays disabled despite the right. Setting one makes it
    // usable, and no form factory is needed, because the handler does the work.
    a->SetHandler([&runs](TKemviraAction &) { ++runs; });
    RegisterFormsInCatalogue(*conn, actions, clerkID, false, nullptr);
    EXPECT_TRUE(a->isEnabled());
    // Qt ignores trigger() on a disabled action, so the single run confirms the enabled state as
    // well.
    a->trigger();
    EXPECT_EQ(runs, 1);
}

// A program folder of its own for the settings file, given back afterwards.
class TOwnProgramFolder {
public:
    // The old value, and whether there was one, are read in the initialisers before the body
    // overwrites the variable.
    TOwnProgramFolder()
        : fOld(qgetenv("TALVO_HOME")), fHad(qEnvironmentVariableIsSet("TALVO_HOME")) {
        qputenv("TALVO_HOME", fDir.path().toLocal8Bit());
    }
    ~TOwnProgramFolder() {
        // A variable that was not set is removed again, since putting back an empty value would
        // leave it set.
        if (fHad)
            qputenv("TALVO_HOME", fOld);
        else
            qunsetenv("TALVO_HOME");
    }

private:
    // The temporary folder is deleted with this object, after the destructor's body has restored
    // the variable.
    QTemporaryDir fDir;
    QByteArray fOld;
    bool fHad;
};

TEST_P(FormsCatalogue, ThePelNorReportIsShownOnlyWhenTheSettingsFileSaysSo) {
    // Must exist before the first WriteIni, so that the setting is written to the temporary
    // folder.
    TOwnProgramFolder folder;
    TKemviraAction *report = Action("actPelNorSatisRapor");
    const struct {
        const char *Value; // nullptr: key not written
        bool Visible;
    } cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"", false}, {"2", false}};
    // The case without the key has to come first, because a value once written stays in the file
    // for the cases after it. Only "1" shows the report; "2" hides it, so the value is not read as
    // any number other than zero.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value ? c.Value : "(none)");
        if (c.Value)
            WriteIni("PELNOR", "ISRAPOR", QString::fromLatin1(c.Value));
        // Registration is the step that applies the setting to the action's visibility, so it is
        // repeated for each value.
        RegisterFormsInCatalogue(*conn, actions, adminID, true, nullptr);
        EXPECT_EQ(report->isVisible(), c.Visible);
    }
}

// Just the database tests are repeated for each backend; the plain ones above run once.
INSTANTIATE_TEST_SUITE_P(Backends, FormsCatalogue, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
