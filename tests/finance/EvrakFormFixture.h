#pragma once
// The cheque and note forms on the cheques' fixture: a user with every right
// on the forms and their catalogue actions, the forms opened offscreen with
// the scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/forms/GridTanim.h"
#include "core/forms/ListMain.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/DocumentGrid.h"
#include "tests/finance/CellTyping.h"
#include "tests/finance/EvrakFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"

#include <QHash>
#include <QPointer>

class EvrakFormDb : public EvrakDb {
protected:
    void SetUp() override {
        EvrakDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        EnsureUser(*conn, 1);
    }
    void TearDown() override {
        for (QPointer<QWidget> &form : forms)
            if (form) {
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        ActionList().Assign({});
        CurrentUser.reset();
        EvrakDb::TearDown();
    }
    // A form of the program under its catalogue name, the user given every right.
    template <typename TForm> TForm &Open(const QString &AName) {
        if (!formIds.contains(AName)) {
            formIds[AName] = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AName}}));
            GrantEveryRight(*conn, 1, formIds[AName]);
        }
        OnlyAction(AName, formIds[AName], &owner);
        auto *form = new TForm(nullptr, conn.get());
        forms.push_back(form);
        form->FormActivate();
        return *form;
    }
    // A cell typed and left as the grid does it, the cursor's row with it.
    static bool Type(TfrmGridTanim &AForm, int ACol, int ARow, const QString &AText) {
        AForm.iActiveRow = ARow;
        return TypeCell(AForm, ACol, ARow, AText);
    }
    // The values of a field in the rows a list offers.
    static QStringList Offered(QDialog &ADialog, const QString &AField) {
        auto *list = qobject_cast<TfrmlstMain *>(&ADialog);
        QStringList out;
        if (!list)
            return out;
        list->EnsureCreated();
        const TDataSet &rows = list->grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << rows.Value(r, AField).AsString();
        return out;
    }
    QStringList Messages() { return prompt.Scripted().Messages(); }

    TPromptScope prompt;
    TdmdPrj module;
    QObject owner;
    std::vector<QPointer<QWidget>> forms;
    QHash<QString, int> formIds;
};
