// The branch procedures and lists: the connection string without its password
// in every list and whole only through its own read, the head-office rows, the
// staff code lists the branch details pick from, and the stock card's branch
// picker.
#include "accounts/db/SubeDatabase.h"
#include "accounts/branches/SubeForms.h"
#include "accounts/branches/SubeLists.h"
#include "core/config/Secrets.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/hooks/Hooks.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QFile>

namespace {

// Writes branch rows through the insert procedure and compares three views of them: what the list
// procedures return, what BranchConnectionString gives back, and what the table itself holds.
// NewSube, List and Stored serve these views in turn. The sealing tests also depend on a key file
// under the temporary home, which the saves of one test share, so removing it between two steps
// changes what later reads can open. The remaining tests cover the head-office filter, the staff
// code and detail rows around a branch, and the picker reached through the hook.
class SubeDatabase : public CariMainDb {
protected:
    // Returns the new row's ID. The name is derived from the code, so "S1" is stored as "S1 ŞUBE".
    // AExtra goes after the three defaults; the callers here pass parameters that are not among
    // them.
    qint64 NewSube(const QString &AKodu, const TCariValues &AExtra = {}) {
        TCariValues values{{QStringLiteral("@SUBEKODU"), AKodu},
                           {QStringLiteral("@SUBEADI"), AKodu + QStringLiteral(" ŞUBE")},
                           {QStringLiteral("@FIYATTIPID"), satisId}};
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return Exec(QStringLiteral("SP_SUBE_MAIN_INSERT;1"), values);
    }
    // A column of every row "SP_SUBE_MAIN_LIST;1" returns for the values set.
    QStringList List(const char *AColumn, const TCariValues &AValues = {}) {
        // The values keep the order in which the procedure returns its rows, and the tests index
        // into that order.
        auto sp = Open(QStringLiteral("SP_SUBE_MAIN_LIST;1"), AValues);
        QStringList values;
        for (sp->First(); !sp->Eof(); sp->Next())
            values << sp->FieldByName(QLatin1String(AColumn)).AsString();
        return values;
    }
    QString Stored(qint64 AId) {
        // Reads the table directly, because the list drops the password and BranchConnectionString
        // opens it, so neither would show the sealed text.
        TQuery q(conn.get());
        q.SetSQL("SELECT CONNSTR FROM TBL_SUBE_MAIN WHERE ID = ?");
        q.AddValue(AId);
        q.Open();
        return q.FieldByName("CONNSTR").AsString();
    }
    // The sealing key is made in this program folder of the test's own.
    TTempHome home;
};

TEST_P(SubeDatabase, TheListsNeverReturnThePasswordWhichOnlyTheBranchReadGives) {
    // The password comes last, then in the middle under an upper-case key, then not at all, so
    // neither its position nor its spelling may decide whether it is removed.
    struct TCase {
        const char *Stored;
    } cases[] = {{"Provider=PostgreSQL;Host=h;Database=D;User ID=u;Password=Gizli1"},
                 {"provider=postgresql;host=h;PASSWORD=Gizli2;database=D"},
                 {"Provider=SQLite;Data Source=/srv/sube.db"}};
    // ids[i] belongs to cases[i]; the last loop of the test pairs them again by index.
    std::vector<qint64> ids;
    for (size_t i = 0; i < std::size(cases); ++i)
        ids.push_back(NewSube(QStringLiteral("S%1").arg(i), {{"@CONNSTR", cases[i].Stored}}));
    // A branch saved without a connection string, the fourth row in the lists below.
    const qint64 empty = NewSube("BOS");

    for (const bool rapor : {false, true}) {
        // The list is asked with the report flag off and on, as both forms must leave the password
        // out. Four rows are the three cases and "BOS".
        const QStringList shown = List("CONNSTR", {{"@ISRAPOR", rapor}});
        ASSERT_EQ(shown.size(), 4);
        for (const QString &s : shown)
            EXPECT_FALSE(s.contains("Gizli", Qt::CaseInsensitive)) << s.toStdString();
        // The rest of the string has to survive, and a string without a password comes back
        // unchanged.
        EXPECT_TRUE(shown[0].contains("Database=D")) << shown[0].toStdString();
        EXPECT_EQ(shown[2], "Provider=SQLite;Data Source=/srv/sube.db");
    }
    // The same rule holds when a single branch is asked for by its ID.
    EXPECT_FALSE(List("CONNSTR", {{"@ID", ids[1]}}).join("").contains("Gizli2"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(BranchConnectionString(*conn, ids[i]), QString::fromUtf8(cases[i].Stored));
    EXPECT_EQ(BranchConnectionString(*conn, empty), QString());
    // An unknown ID gives the same empty text as a branch without a string, so a caller cannot
    // tell the two apart from the result.
    EXPECT_EQ(BranchConnectionString(*conn, 999999), QString());
}

// The password is sealed in the database under the workstation's key, the
// rest of the string as typed; a lost or another key says so and gives no
// password at all.
TEST_P(SubeDatabase, TheBranchPasswordIsStoredSealedAndALostKeySaysSo) {
    // The password is quoted because it contains a semicolon. Cutting the string at each semicolon
    // would end the password at "Gi and leave its tail behind as a separate part.
    const QString typed = "Provider=PostgreSQL;Host=h;Database=D;User ID=u;Password=\"Gi;zli1\"";
    const qint64 id = NewSube("S1", {{"@CONNSTR", typed}});
    const QString stored = Stored(id);
    // Looks for the tail after the semicolon, which would still be readable if only the first half
    // had been sealed.
    EXPECT_FALSE(stored.contains("zli1")) << stored.toStdString();
    EXPECT_TRUE(stored.startsWith("Provider=PostgreSQL;Host=h;Database=D;User ID=u;Password=ENC1:"))
        << stored.toStdString();
    EXPECT_EQ(BranchConnectionString(*conn, id), typed);
    // Qt also reports the current user's rights in the User flags, so these are masked out first.
    // What remains must be exactly read and write for the owner, with nothing for the group or
    // others.
    EXPECT_EQ(QFile::permissions(SecretKeyFile()) &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);

    // The sealed row stays in the table while its key goes away.
    ASSERT_TRUE(QFile::remove(SecretKeyFile()));
    // Gives the error message, or the opened string if nothing was thrown. In that case the checks
    // below fail and print what came back.
    const auto failure = [&] {
        try {
            return BranchConnectionString(*conn, id);
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
    };
    EXPECT_TRUE(failure().startsWith("Şifreli Bilgilerin Anahtar Dosyası Bulunamadı.!"))
        << failure().toStdString();
    // Another key, made by the next save, opens nothing sealed before it.
    NewSube("S2", {{"@CONNSTR", "Provider=SQLite;Data Source=/x.db;Password=p"}});
    EXPECT_TRUE(failure().startsWith("Şifreli Bilgi Bu Bilgisayarın Anahtar Dosyasıyla "
                                     "Açılamıyor.!"))
        << failure().toStdString();
}

// A company upgraded from before the sealing has its clear passwords sealed.
TEST_P(SubeDatabase, TheUpgradeSealsTheClearPasswords) {
    const qint64 id = NewSube("S1");
    const QString clear = "Provider=PostgreSQL;Host=h;Database=D;Password=Acik1";
    // Written with a plain UPDATE, since the insert procedure would have sealed the password on
    // its way in.
    conn->Exec("UPDATE TBL_SUBE_MAIN SET CONNSTR = ? WHERE ID = ?", {clear, id}).finish();
    // Setting the version back makes Apply treat this as an older company, so it must happen
    // before the call below.
    conn->Exec("UPDATE TBL_DB_VERSION SET VERSION = 2").finish();
    TSchema::Company().Apply(*conn);
    EXPECT_FALSE(Stored(id).contains("Acik1")) << Stored(id).toStdString();
    EXPECT_EQ(BranchConnectionString(*conn, id), clear);
}

TEST_P(SubeDatabase, TheHeadOfficeRowsAndThePriceTypeName) {
    NewSube("S1");
    NewSube("M1", {{"@ISMERKEZ", true}});
    NewSube("M2", {{"@ISMERKEZ", true}});
    EXPECT_EQ(List("SUBEKODU"), QStringList({"S1", "M1", "M2"}));
    EXPECT_EQ(List("SUBEKODU", {{"@ISMERKEZ", true}}), QStringList({"M1", "M2"}));
    // False does not mean "ordinary branches only": it returns the same three rows as no filter at
    // all.
    EXPECT_EQ(List("SUBEKODU", {{"@ISMERKEZ", false}}), QStringList({"S1", "M1", "M2"}));
    // The name belongs to the price type satisId, which NewSube sets on each branch.
    EXPECT_EQ(List("FIYATTIPI").value(0), "PERAKENDE");
}

TEST_P(SubeDatabase, AStaffCodeInUseStaysAndTheBranchTakesItsDetailsAndAccounts) {
    const qint64 bolum = Exec("SP_MUHASEBE_TANIM_ISYERI_BOLUM_INSERT;1",
                              {{"@BOLUMADI", "DEPO"}, {"@TEHLIKEDERECESI", "U"}});
    auto browse = Open("SP_MUHASEBE_TANIM_ISYERI_BOLUM_BROWSE;1");
    // The danger level was saved as the letter "U"; the browse turns it into a caption and a class
    // number.
    EXPECT_EQ(browse->FieldByName("TEHLIKEACIKLAMA").AsString(), "Üst");
    EXPECT_EQ(browse->FieldByName("TEHLIKESINIFI").AsInteger(), 1);
    const qint64 csgb = Exec("SP_MUHASEBE_TANIM_CSGB_ISKOLLARI_INSERT;1", {{"@ACIKLAMA", "A"}});
    const qint64 igia = Exec("SP_MUHASEBE_TANIM_IGIA_ISKOLLARI_INSERT;1", {{"@ACIKLAMA", "B"}});
    const qint64 sube = NewSube("S1");
    Exec("SP_SUBE_DETAY_INSERT;1", {{"@SUBEID", sube},
                                    {"@CSGBISKOLUID", csgb},
                                    {"@IGIAISKOLUID", igia},
                                    {"@BOLUMID", bolum},
                                    {"@SSKSICILNO", "1"}});
    Exec("SP_SUBE_CARI_INSERT;1", {{"@SUBEID", sube}, {"@CARIID", NewCari("C1", "Cari")}});
    auto detay = Open("SP_SUBE_DETAY_LIST;1", {{"@SUBEID", sube}});
    EXPECT_EQ(detay->FieldByName("BOLUMADI").AsString(), "DEPO");
    EXPECT_EQ(detay->FieldByName("CSGBISKOLU").AsString(), "A");
    // The insert above passes no daily hours, so 7.5 is the value a detail row gets by default.
    EXPECT_EQ(detay->FieldByName("GUNLUKCALISMASAATI").AsFloat(), 7.5);
    EXPECT_EQ(Open("SP_SUBE_CARI_LIST;1", {{"@SUBEID", sube}})->FieldByName("CARIKODU").AsString(),
              "C1");

    // The department is still used by the branch detail, so its delete is refused. This has to be
    // tried before the branch is deleted, because that delete removes the detail row holding the
    // reference.
    EXPECT_FALSE(RefusalOf([&] {
                     Exec("SP_MUHASEBE_TANIM_ISYERI_BOLUM_DELETE;1", {{"@ID", bolum}});
                 }).isEmpty());
    Exec("SP_SUBE_MAIN_DELETE;1", {{"@ID", sube}});
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_DETAY"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_SUBE_CARI"), 0);
}

TEST_P(SubeDatabase, TheBranchListAndTheStockCardsPickerGiveIDAndCode) {
    const qint64 sube = NewSube("S7");
    NewSube("S8");
    TPromptScope prompt;
    // Stands in for the user at the modal dialog. Any other dialog or title is rejected, which
    // leaves the choice empty and ends the test at the has_value check.
    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        auto *list = qobject_cast<TfrmlstSube *>(&ADialog);
        if (!list || list->windowTitle() != "Şube Listesi")
            return int(QDialog::Rejected);
        return Choose(ADialog, "SUBEKODU", "S7");
    });
    // The picker is reached through the hook, so it has to be installed before the call; the check
    // after it stops the test if nothing was set.
    InstallSubeHooks();
    ASSERT_TRUE(Hooks().Accounts.PickBranch);
    const auto choice = Hooks().Accounts.PickBranch(nullptr, conn.get());
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->ID, QString::number(sube));
    EXPECT_EQ(choice->Text, "S7");
}

// TEST_P bodies run only for a suite that is instantiated, which this line does for the tests
// above.
CARI_MAIN_BACKENDS(SubeDatabase);

} // namespace
