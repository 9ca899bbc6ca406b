#pragma once
// The cheque and note forms on the cheques' fixture: a user with every right
// on the forms and their catalogue actions, the forms opened offscreen with
// the scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/forms/ListMain.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/DocumentGrid.h"
#include "tests/finance/EvrakFixture.h"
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
    void SetSetting(const char *AName, const QString &AValue) {
        if (Count(QStringLiteral("SELECT COUNT(*) FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QString::fromLatin1(AName)}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                        {AValue, QString::fromLatin1(AName)});
    }
    // A cell typed and left as the grid does it: the validation, then the
    // text into the cell and the change. False when the validation refused.
    static bool Type(TfrmGridTanim &AForm, int ACol, int ARow, const QString &AText) {
        AForm.iActiveRow = ARow;
        AForm.grdMain->SelectCell(ACol, ARow);
        QString value = AText;
        if (!AForm.grdMain->OnCellValidate(ACol, ARow, value))
            return false;
        AForm.grdMain->SetCells(ACol, ARow, value);
        emit AForm.grdMain->CellChanged(ACol, ARow);
        return true;
    }
    // A lookup list worked as the user does: the row whose AField is AValue
    // chosen (every row with AValue empty), or the list closed.
    static int Choose(QDialog &ADialog, const QString &AField, const QString &AValue) {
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
    int Count(const QString &ASql, const std::vector<QVariant> &ABinds = {}) {
        return Column(ASql, ABinds).value(0).toInt();
    }
    QStringList Messages() { return prompt.Scripted().Messages(); }

    TPromptScope prompt;
    TdmdPrj module;
    QObject owner;
    std::vector<QPointer<QWidget>> forms;
    QHash<QString, int> formIds;
};
