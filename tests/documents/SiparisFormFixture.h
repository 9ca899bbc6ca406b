/*
 * Builds a session in which the order forms can be opened without the main program: a current
 * user, a form record with rights for each kind, and the list of actions. A test opens a form with
 * Open, fills it with FillHeader and EnterLine, and then works on its controls. The user, the
 * action list and the form's clock are shared by the whole process, so TearDown puts them back
 * after deleting the forms and before the database goes.
 */
#pragma once
// The order forms on the invoice fixture's company: the two kinds as the
// program makes them, a user with every right on both and their catalogue
// actions, offscreen with the scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/order/SiparisVariants.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/CardRights.h"

#include <QPointer>

namespace {
using F = TfrmSiparisKayit;

class SiparisForm : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        // The ID has to be the 1 that GrantEveryRight gets below.
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        QList<TKemviraAction *> actions;
        for (const char *name : {"frmSiparisKayitAlis", "frmSiparisKayitSatis"}) {
            const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}}));
            GrantEveryRight(*conn, 1, id);
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(QLatin1String(name));
            action->fFormID = id;
            actions << action;
        }
        ActionList().Assign(actions);
    }
    void TearDown() override {
        // A QPointer turns null when the test has deleted its form itself, so no form is deleted
        // twice.
        for (QPointer<F> &form : forms)
            if (form) {
                // Scripted before the delete, so a question raised while the form closes finds its
                // answer.
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        // A test may have fixed the clock; the next one needs the real time again.
        F::Saat = [] { return QTime::currentTime(); };
        // The actions belong to owner, which dies after TearDown, so the list lets go of them
        // first.
        ActionList().Assign({});
        CurrentUser.reset();
        InvoiceDb::TearDown();
    }
    F &Open(int ATip) {
        // Every type other than AlisSiparisi opens the sales form. The cast gives both branches
        // one pointer type.
        F *form = ATip == HareketTip::AlisSiparisi
                      ? static_cast<F *>(new TfrmSiparisKayitAlis(nullptr, conn.get()))
                      : new TfrmSiparisKayitSatis(nullptr, conn.get());
        // Noted before activation, so TearDown deletes the form even if FormActivate throws.
        forms.push_back(form);
        form->FormActivate();
        return *form;
    }
    // A setting that the form reads at creation must be stored before Open.
    void SetSetting(const char *AName, const QString &AValue) {
        if (Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QString::fromLatin1(AName)}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                        {AValue, QString::fromLatin1(AName)});
    }
    // A header that passes every check, and a line of the piece stock.
    void FillHeader(F &AForm) {
        AForm.edtCariID->setText(QString::number(cari));
        AForm.edtCariKodu->setText(QStringLiteral("C001"));
        AForm.edtBelgeKodu->setText(QStringLiteral("S0001"));
        AForm.edtDovizID->setText(QString::number(tl));
        AForm.edtDovizKuru->SetDecimal(DecimalOf("1"));
        // Writes the code alone; EnterLine adds the stock ID, quantity and price.
        AForm.grdMain->SetCells(F::colStokKodu, 1, QStringLiteral("S001"));
    }

    TdmdPrj module;
    QObject owner;
    std::vector<QPointer<F>> forms;
};

// A line of the stock as line entry leaves it.
inline void EnterLine(F &AForm, int ARow, qint64 AStok, qint64 ABirim, const char *AMiktar,
                      const char *AFiyat, qint64 ADoviz) {
    TDocumentGrid &g = *AForm.grdMain;
    // The code follows the row, not AStok: row 2 gets S002 whatever stock is passed.
    g.SetCells(F::colStokKodu, ARow, QStringLiteral("S00%1").arg(ARow));
    g.SetCells(F::colStokID, ARow, QString::number(AStok));
    g.SetCells(F::colMiktar, ARow, QString::fromLatin1(AMiktar));
    g.SetCells(F::colBirimID, ARow, QString::number(ABirim));
    g.SetCells(F::colBirimCarpan, ARow, QStringLiteral("1"));
    g.SetCells(F::colFiyat, ARow, QString::fromLatin1(AFiyat));
    g.SetCells(F::colKDV, ARow, QStringLiteral("8"));
    g.SetCells(F::colDovizID, ARow, QString::number(ADoviz));
    g.SetCells(F::colDovizKuru, ARow, QStringLiteral("1"));
    // Comes last, since the row's amounts are worked out from the cells above.
    AForm.CalculateRow(ARow, true);
}

} // namespace
