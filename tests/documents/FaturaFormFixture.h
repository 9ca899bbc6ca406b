#pragma once
// The invoice form on the family's fixture: a test-only kind of invoice
// (the movement type and its browse filter, as each variant sets them), a
// user with every right on it and its catalogue action, opened offscreen
// with the scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/forms/LookupField.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/invoices/FaturaKayit.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/CardRights.h"

#include <QComboBox>
#include <QPointer>

inline const QString kFaturaDenemeForm = QStringLiteral("frmFaturaKayitDeneme");

// An invoice form of one movement type, as the variants make theirs.
class TfrmFaturaKayitDeneme : public TfrmFaturaKayit {
public:
    TfrmFaturaKayitDeneme(int AHareketTipID, TConnection *AConn)
        : TfrmFaturaKayit(AHareketTipID, kFaturaDenemeForm, QStringLiteral("Fatura"),
                          {TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="),
                                            AHareketTipID}},
                          nullptr, AConn) {}
};

class FaturaFormDb : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", kFaturaDenemeForm}}));
        OnlyAction(kFaturaDenemeForm, formId, &owner);
        GrantEveryRight(*conn, 1, formId);
    }
    void TearDown() override {
        // A form still open asks before it goes: nobody is there to answer.
        for (QPointer<TfrmFaturaKayitDeneme> &form : forms)
            if (form) {
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        ActionList().Assign({});
        CurrentUser.reset();
        InvoiceDb::TearDown();
    }
    // A form of the movement type, opened as the program opens it (its first
    // activation makes the new invoice); the test's to use, the fixture's to
    // free.
    TfrmFaturaKayitDeneme &Open(int AHareketTipID = HareketTip::AlisFaturasi) {
        auto *form = new TfrmFaturaKayitDeneme(AHareketTipID, conn.get());
        forms.push_back(form);
        form->FormActivate();
        return *form;
    }
    // A company setting, made or changed.
    void SetSetting(const char *AName, const QString &AValue) {
        if (Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QString::fromLatin1(AName)}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                        {AValue, QString::fromLatin1(AName)});
    }

    TdmdPrj module;
    QObject owner;
    int formId = 0;
    std::vector<QPointer<TfrmFaturaKayitDeneme>> forms;
};
