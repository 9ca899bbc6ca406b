#pragma once
// The branch card's fixture: a fresh company database per backend with the
// code rows accounts need (CariMainDb), a user with every right on the card,
// its catalogue action, a temporary program folder, a scripted prompt, and the
// staff code rows a branch detail names.
#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

class SubeCardFixture : public CariMainDb {
protected:
    static constexpr int kUser = 4;

    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        CariMainDb::SetUp();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        const int formId =
            int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmSubeTanim"}}));
        OnlyAction(QStringLiteral("frmSubeTanim"), formId, &owner);
        GrantEveryRight(*conn, kUser, formId);
        csgb = CallProc(*conn, "SP_MUHASEBE_TANIM_CSGB_ISKOLLARI_INSERT;1",
                        {{"@NUMARA", 1}, {"@ACIKLAMA", "TİCARET"}});
        igia = CallProc(*conn, "SP_MUHASEBE_TANIM_IGIA_ISKOLLARI_INSERT;1",
                        {{"@NUMARA", 2}, {"@ACIKLAMA", "HİZMET"}});
        bolum = CallProc(*conn, "SP_MUHASEBE_TANIM_ISYERI_BOLUM_INSERT;1",
                         {{"@BOLUMADI", "MAĞAZA"}, {"@TEHLIKEDERECESI", "A"}});
    }
    void TearDown() override {
        delete card.data();
        ActionList().Assign({});
        CurrentUser.reset();
    }

    qint64 NewSube(const QString &AKodu, const TCariValues &AExtra = {}) {
        TCariValues values{{QStringLiteral("@SUBEKODU"), AKodu},
                           {QStringLiteral("@SUBEADI"), AKodu + QStringLiteral(" ŞUBE")},
                           {QStringLiteral("@FIYATTIPID"), satisId}};
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return Exec(QStringLiteral("SP_SUBE_MAIN_INSERT;1"), values);
    }
    qint64 NewStok(const QString &AKodu) {
        return CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                        {{"@STOKKODU", AKodu}, {"@STOKADI", AKodu + " ADI"}});
    }
    // A detail row of the branch, the three codes chosen and AExtra on top.
    qint64 NewDetay(qint64 ASube, const TCariValues &AExtra = {}) {
        TCariValues values{{QStringLiteral("@SUBEID"), ASube},
                           {QStringLiteral("@CSGBISKOLUID"), csgb},
                           {QStringLiteral("@IGIAISKOLUID"), igia},
                           {QStringLiteral("@BOLUMID"), bolum},
                           {QStringLiteral("@SSKSICILNO"), QStringLiteral("1")}};
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return Exec(QStringLiteral("SP_SUBE_DETAY_INSERT;1"), values);
    }
    // The card on the branch, with APage in view.
    TfrmSubeTanim &Open(qint64 ASube = 0, int APage = TfrmSubeTanim::pgGenel) {
        if (!card)
            card = new TfrmSubeTanim(nullptr, conn.get());
        if (ASube != 0)
            card->FindID(QString::number(ASube));
        card->pgMain->setCurrentIndex(APage);
        return *card;
    }
    // One column of the rows of a table under a condition on SUBEID, in ID order.
    QStringList Values(const QString &ATable, const QString &AColumn, qint64 ASube) {
        return Column(
            QStringLiteral("SELECT %1 FROM %2 WHERE SUBEID = ? ORDER BY ID").arg(AColumn, ATable),
            {ASube});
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
    QPointer<TfrmSubeTanim> card;
    qint64 csgb = 0, igia = 0, bolum = 0;
};
