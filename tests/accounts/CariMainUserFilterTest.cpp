/*
 * Checks that the AssignedToUser filter limits a user to the accounts assigned to him. SetUp makes
 * six accounts and shares some of them between two users; a small card form then moves over them
 * with its buttons, and a second test gives the same filter straight to SP_FIND_ID and FilterSql.
 */
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/forms/Tanim.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kUser = 5;
const QString kCaption = QStringLiteral("Cari Deneme");

// A one-record card over the accounts, as the account card navigates for a
// user who is no administrator.
class TfrmCariDeneme : public TfrmTanim {
public:
    TfrmCariDeneme(TConnection *AConn, const TFilter &AFilter) : TfrmTanim(nullptr, AConn) {
        setObjectName(QStringLiteral("frmCariDeneme"));
        setWindowTitle(kCaption);
        fTableName = QStringLiteral("CARI_MAIN");
        fGridVisible = 2;
        fWhereCondition = AFilter;
        spBrowse->SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
        // Comes last because it works with the settings above. When the constructor returns, the
        // form already stands on a record and shows the count in its title.
        FormCreate();
    }
    qint64 ID() const { return edtID->text().toLongLong(); }
};

struct TFormHolder {
    // Becomes null if the form is destroyed elsewhere, so the destructor never deletes it twice.
    QPointer<TfrmCariDeneme> Form;
    explicit TFormHolder(TfrmCariDeneme *AForm) : Form(AForm) {}
    ~TFormHolder() { delete Form.data(); }
    TfrmCariDeneme *operator->() const { return Form.data(); }
};

class CariMainUserFilter : public CariMainDb {
protected:
    void SetUp() override {
        // The base goes first: it opens the connection and makes the code rows that NewCari needs.
        CariMainDb::SetUp();
        conn->Session().UserID = kUser;
        EnsureUser(*conn, kUser);
        other = CallProc(*conn, "SP_USER_MAIN_INSERT;1", {{"@USERCODE", "DIGER"}});
        CurrentUser = std::make_unique<TUser>(kUser, "MEHMET", "", "Mehmet", false);
        for (int i = 1; i <= 6; ++i)
            cari.push_back(NewCari(QStringLiteral("C%1").arg(i), QStringLiteral("Cari %1").arg(i)));
        // Indexes start at 0, so the user gets C2 and C4 and the other user gets C5. C1, C3 and C6
        // belong to nobody.
        Assign(kUser, cari[1]);
        Assign(kUser, cari[3]);
        Assign(other, cari[4]);
    }
    // CurrentUser outlives the fixture object, so it is cleared to keep this user out of the next
    // test.
    void TearDown() override { CurrentUser.reset(); }
    void Assign(qint64 AUser, qint64 ACari) {
        CallProc(*conn, "SP_USER_CARI_INSERT;1", {{"@USERID", AUser}, {"@CARIID", ACari}});
    }
    QString Caption(int ACount) const {
        return kCaption + QStringLiteral(" [ Kayıt Sayısı : ") + QString::number(ACount) +
               QStringLiteral(" ]");
    }

    TPromptScope prompt;
    TdmdPrj module;
    qint64 other = 0;
    std::vector<qint64> cari;
};

TEST_P(CariMainUserFilter, AUserMovesOnlyOverTheAccountsAssignedToHim) {
    TFormHolder form(new TfrmCariDeneme(conn.get(), {AssignedToUser(kUser)}));
    EXPECT_EQ(form->windowTitle(), Caption(2));
    EXPECT_EQ(form->ID(), cari[3]); // the last of his
    form->btnFirst->click();
    EXPECT_EQ(form->ID(), cari[1]);
    // Already on the first record, so the form stays there instead of leaving the filter or
    // wrapping round.
    form->btnPrior->click();
    EXPECT_EQ(form->ID(), cari[1]);
    form->btnNext->click();
    EXPECT_EQ(form->ID(), cari[3]);
    form->btnNext->click();
    EXPECT_EQ(form->ID(), cari[3]);

    // An account assigned meanwhile counts at once: the filter reads the
    // assignments when it runs, not when it was made.
    Assign(kUser, cari[5]);
    // The same form goes from C4 to C6 and passes over C5, which is the other user's.
    form->btnNext->click();
    EXPECT_EQ(form->ID(), cari[5]);
    EXPECT_EQ(form->windowTitle(), Caption(3));
}

TEST_P(CariMainUserFilter, TheFilterBindsTheUserAndNamesNoOtherTable) {
    // Another user's assignment is his: the user's ID is a bound value.
    TStoredProc find(conn.get());
    find.SetProcedureName(QStringLiteral("SP_FIND_ID;1"));
    find.Parameters.Refresh();
    find.ParamByName(QStringLiteral("@TABLENAME")) = QStringLiteral("TBL_CARI_MAIN");
    find.ParamByName(QStringLiteral("@NEXTPRIOR")) = QStringLiteral("F");
    find.ParamByName(QStringLiteral("@FILTER")) =
        QVariant::fromValue(TFilter{AssignedToUser(other)});
    find.Open();
    EXPECT_EQ(find.FieldByName("ID").AsLargeInt(), cari[4]);
    EXPECT_EQ(find.FieldByName("RECORDCOUNT").AsInteger(), 1);

    std::vector<QVariant> binds;
    const QString sql =
        FilterSql(*TSchema::Company().Table("TBL_CARI_MAIN"), {AssignedToUser(kUser)}, binds);
    EXPECT_EQ(sql, "ID IN (SELECT CARIID FROM TBL_USER_CARI WHERE USERID = ?)");
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].toLongLong(), kUser);
    // A table whose rows are assigned to no one has no such filter.
    binds.clear();
    // The filter must throw here. Dropping the condition quietly would let through all rows of the
    // table.
    EXPECT_THROW(
        FilterSql(*TSchema::Company().Table("TBL_CARI_GRUP"), {AssignedToUser(kUser)}, binds),
        EDatabaseError);
}

CARI_MAIN_BACKENDS(CariMainUserFilter);
} // namespace
