/*
 * Sets up the shared state for the device tests: a test database, two connections to it, a
 * signed-in user and a prompt that answers from a script. SetUp opens conn for the test's own
 * calls and module.connDB for code that uses the shared connection. A suite derives from
 * DevicesFixture, calls its SetUp first, then Grant for the forms it opens, and ends with
 * DEVICES_BACKENDS to run on each backend.
 */
#pragma once
// A company database with the label, scale and import tables, a user with
// every right on the forms named, the data module and a scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "devices/DevicesForms.h"
#include "devices/db/DevicesDatabase.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The same ID goes into both sessions, CurrentUser and the granted rights. They have to agree, or
// the rights would belong to someone else.
constexpr int kDevicesUser = 4;

// Deletes a form the test made unless it has already gone.
template <typename TForm> struct THeld {
    // QPointer turns null when the form is destroyed elsewhere, and deleting null does nothing, so
    // the form is not deleted twice.
    QPointer<TForm> Form;
    explicit THeld(TForm *AForm) : Form(AForm) {}
    ~THeld() { delete Form.data(); }
    TForm *operator->() const { return Form.data(); }
    TForm *get() const { return Form.data(); }
};

class DevicesFixture : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterDevicesDatabase();
        // The label routine reads the label definitions through the folder's hooks.
        InstallDevicesHooks();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kDevicesUser;
        CurrentUser = std::make_unique<TUser>(kDevicesUser, "AYSE", "", "Ayşe", false);
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = kDevicesUser;
    }
    void TearDown() override {
        // The listed actions are children of owner, which dies with the fixture, so the list is
        // emptied before that.
        ActionList().Assign({});
        module.connDB->Close();
        CurrentUser.reset();
    }
    // Every right on each form, through its catalogue action.
    void Grant(std::initializer_list<const char *> AForms) {
        // Needs conn, so it can run only after SetUp. Each form gets its row, its action and its
        // rights under the one formId.
        QList<TKemviraAction *> actions;
        for (const char *name : AForms) {
            const int formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}}));
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(QString::fromLatin1(name));
            action->fFormID = formId;
            actions.push_back(action);
            GrantEveryRight(*conn, kDevicesUser, formId);
        }
        ActionList().Assign(actions);
    }
    qint64 NewStok(const QString &AKod, const QString &ABarkod, double AFiyat = 0) {
        const qint64 id =
            CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                     {{"@STOKKODU", AKod}, {"@STOKADI", "Ad " + AKod}, {"@FIYAT", AFiyat}});
        // An empty ABarkod makes a stock without a barcode row, which some tests need.
        if (!ABarkod.isEmpty())
            CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", id}, {"@BARKOD", ABarkod}});
        return id;
    }
    // The rows of a query, their columns joined by "|".
    QStringList Rows(const QString &ASql, const QStringList &AColumns,
                     const std::vector<QVariant> &ABinds = {}) {
        TQuery q(conn.get());
        q.SetSQL(ASql);
        // Values are bound in the order of the question marks in ASql.
        for (const QVariant &b : ABinds)
            q.AddValue(b);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next()) {
            QStringList values;
            for (const QString &c : AColumns)
                values << q.FieldByName(c).AsString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    TTempHome home;
    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    // Declared after db, so it is destroyed before the database it is connected to.
    std::unique_ptr<TConnection> conn;
    QObject owner;
};
} // namespace

#define DEVICES_BACKENDS(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(TestBackends()),                 \
                             [](const auto &i) { return std::string(BackendName(i.param)); })
