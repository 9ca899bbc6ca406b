#pragma once
// The definition cards of the textile folder on a company database that has
// its tables.
#include "core/hooks/Hooks.h"
#include "tests/stock/CardFixture.h"
#include "textile/db/TextileDatabase.h"

namespace {
class TextileFixture : public CardFixture {
protected:
    void SetUp() override {
        RegisterTextileDatabase();
        CardFixture::SetUp();
    }
    void TearDown() override {
        Hooks().Session.LoginRowCheck = fSavedCheck;
        CardFixture::TearDown();
    }
    // Every right on these forms too, each with its catalogue action.
    void AllowForms(std::initializer_list<const char *> AForms) {
        QList<TKemviraAction *> actions;
        for (const char *name : AForms) {
            const int id = QLatin1String(name) == QLatin1String(FormName())
                               ? formId
                               : int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}}));
            if (id != formId)
                GrantEveryRight(*conn, kUser, id);
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(name);
            action->fFormID = id;
            actions.push_back(action);
        }
        ActionList().Assign(actions);
    }
    template <class TForm> TForm *NewForm() { return new TForm(nullptr, conn.get()); }
    // The login row refuses every save and delete from now on.
    void RefuseLoginRow() {
        Hooks().Session.LoginRowCheck = [this](const QString &AWords) {
            refusedWords << AWords;
            return false;
        };
    }
    qint64 AddScale(const char *AStem, const QString &AKod) {
        return CallProc(*conn, QStringLiteral("SP_%1_MAIN_INSERT;1").arg(QLatin1String(AStem)),
                        {{"@KOD", AKod}, {"@ACIKLAMA", AKod + " TİPİ"}});
    }
    qint64 AddScaleRow(const char *AStem, qint64 AScale, const QString &ANumara) {
        const QString parent = QLatin1String(AStem) + QStringLiteral("ID");
        const QByteArray name = ("@" + parent).toLatin1();
        return CallProc(*conn, QStringLiteral("SP_%1_DETAY_INSERT;1").arg(QLatin1String(AStem)),
                        {{name.constData(), AScale}, {"@NUMARASI", ANumara}});
    }
    // The numbers of a scale in the order its list gives them.
    QStringList ScaleRows(const char *AStem, qint64 AScale) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT NUMARASI FROM TBL_%1_DETAY WHERE %1ID = ? ORDER BY ID")
                     .arg(QLatin1String(AStem)));
        q.AddValue(AScale);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName("NUMARASI").AsString();
        return rows;
    }

    QStringList refusedWords;

private:
    TLoginRowCheck fSavedCheck = Hooks().Session.LoginRowCheck.Function();
};
} // namespace
