#pragma once
// What the tests of the card bases share: a company database, a user with
// every right on one made-up card, and that card's catalogue action, so that
// the base finds its form ID and its rights as in the program.
#include "core/catalogue/ActionCatalogue.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/Tanim.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Prompt.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

// A card the test made and frees, unless it freed itself on closing.
template <typename TForm> struct TCardHolder {
    QPointer<TForm> Form;
    explicit TCardHolder(TForm *AForm) : Form(AForm) {}
    ~TCardHolder() { delete Form.data(); }
    TForm *operator->() const { return Form.data(); }
};

// A made-up card's save as the cards write it: the base's checks, the bound
// required values, then the record through "SP_" + AStem + "_INSERT;1" or
// "_UPDATE;1" with the declared parameters.
template <typename TBase> class TBoundSave : public TBase {
public:
    using TBase::TBase;

protected:
    bool SaveBound(const QString &AStem) {
        if (!TfrmTanim::btnSaveClick())
            return false;
        if (const QString refusal = this->BoundRequiredError(); !refusal.isEmpty()) {
            Prompt().ErrorBox(refusal);
            return false;
        }
        return this->SaveRecord(QStringLiteral("Kaydedilemedi.!\r\nHata : "), [this, AStem] {
            this->spDo->SetProcedureName(QStringLiteral("SP_%1_%2;1")
                                             .arg(AStem, this->edtID->text().isEmpty()
                                                             ? QStringLiteral("INSERT")
                                                             : QStringLiteral("UPDATE")));
            this->spDo->Parameters.Refresh();
            this->SetRecordParameters(*this->spDo);
            this->spDo->ExecProc();
        });
    }
};

class TCardFormFixture : public ::testing::TestWithParam<TTestBackend> {
protected:
    static constexpr int kUser = 5;

    // AFormName: the card's objectName, the form its action and rights are for.
    explicit TCardFormFixture(QString AFormName) : fFormName(std::move(AFormName)) {}

    // The derived fixture registers its tables and procedures first.
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        const int formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", fFormName}}));
        OnlyAction(fFormName, formId, &owner);
        GrantEveryRight(*conn, kUser, formId);
    }
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
    }

    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QObject owner;

private:
    QString fFormName;
};
