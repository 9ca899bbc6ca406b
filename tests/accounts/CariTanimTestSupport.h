#pragma once
// The account card's fixture: a fresh company database per backend with the
// code rows an account needs (CariMainDb), a user with every right on the
// card, its catalogue action, a temporary program folder with its settings
// file, a scripted prompt, and the card made on demand.
#include "accounts/CariTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Procedures.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

// A procedure replaced for the length of a scope (one that fails, one of a
// folder the program does not have yet); the one it replaced comes back.
class TProcStandIn {
public:
    explicit TProcStandIn(TProcDef ADef) {
        if (const TProcDef *own = TProcCatalogue::Company().Find(ADef.Name))
            fSaved = *own;
        TProcCatalogue::Company().Register(std::move(ADef));
    }
    ~TProcStandIn() {
        if (fSaved)
            TProcCatalogue::Company().Register(*fSaved);
    }
    TProcStandIn(const TProcStandIn &) = delete;
    TProcStandIn &operator=(const TProcStandIn &) = delete;

private:
    std::optional<TProcDef> fSaved;
};

class CariTanimFixture : public CariMainDb {
protected:
    static constexpr int kUser = 4;

    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        CariMainDb::SetUp();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", true);
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmCariTanim"}}));
        OnlyAction(QStringLiteral("frmCariTanim"), formId, &owner);
        GrantEveryRight(*conn, kUser, formId);
    }
    void TearDown() override {
        delete card.data();
        ActionList().Assign({});
        CurrentUser.reset();
    }

    // The card on the account (the last one when 0), with APage in view.
    TfrmCariTanim &Open(qint64 ACari = 0, int APage = CariTanimPage::Main) {
        if (!card)
            card = new TfrmCariTanim(nullptr, conn.get());
        if (ACari != 0)
            card->FindID(QString::number(ACari));
        card->pgMain->setCurrentIndex(APage);
        return *card;
    }
    // A new account on the card with every required field filled.
    void FillNew(TfrmCariTanim &ACard, const QString &AKod, const QString &AAdi) {
        ACard.pgMain->setCurrentIndex(CariTanimPage::Main);
        ACard.btnNewClick();
        ACard.edtCariKodu->setText(AKod);
        ACard.edtCariAdi->setText(AAdi);
        ACard.edtTipID->setText(QString::number(tipId));
        ACard.edtCariTipi->setText(QStringLiteral("ALICI SATICI"));
        ACard.edtDovizID->setText(QString::number(dovizId));
        ACard.edtDovizTipi->setText(QStringLiteral("TÜRK LİRASI"));
        ACard.edtAlisFiyatID->setText(QString::number(alisId));
        ACard.edtAlisFiyatTipi->setText(QStringLiteral("ALIŞ"));
        ACard.edtSatisFiyatID->setText(QString::number(satisId));
        ACard.edtSatisFiyatTipi->setText(QStringLiteral("PERAKENDE"));
        ACard.edtGrupID->setText(QString::number(grupId));
        ACard.edtGrupAdi->setText(QStringLiteral("GENEL"));
    }
    // The row of the setting, made or changed to hold the value.
    void SetSetting(const QString &AName, const QString &AValue) {
        if (Column("SELECT ID FROM TBL_SETTINGS WHERE NAME = ?", {AName}).isEmpty())
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Exec("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?", {AValue, AName})
                .finish();
    }
    TScriptedPrompt &Scripted() { return prompt.Scripted(); }
    QStringList Errors() {
        QStringList texts;
        for (const TPromptCall &c : Scripted().CallsOf(TPromptCall::TKind::ErrorBox))
            texts << c.text;
        return texts;
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TdmdPrj module;
    QObject owner;
    QPointer<TfrmCariTanim> card;
    int formId = 0;
};
