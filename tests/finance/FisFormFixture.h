#pragma once
// The cash and bank voucher form on the vouchers' fixture: a user with every
// right on the form and its catalogue action, opened offscreen with the
// scripted prompt, and lines entered as the grid enters them.
#include "core/catalogue/ActionCatalogue.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "finance/money/FisKayit.h"
#include "tests/finance/FisFixture.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"

#include <QHash>
#include <QPointer>

class FisFormDb : public FisDb {
protected:
    using F = TfrmFisKayit;
    static QString FormName(int ATip) {
        switch (ATip) {
        case 11:
            return QStringLiteral("frmKasaFisKayitOdeme");
        case 12:
            return QStringLiteral("frmKasaFisKayitTahsilat");
        case 13:
            return QStringLiteral("frmBankaFisKayitOdeme");
        default:
            return QStringLiteral("frmBankaFisKayitTahsilat");
        }
    }
    void SetUp() override {
        FisDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        // The user's defaults a new voucher starts with: the lira (at 1),
        // the first box and bank, the cost centre.
        EnsureUser(*conn, 1);
        CallProc(*conn, "SP_USER_DEFAULTS_INSERT;1",
                 {{"@USERID", 1},
                  {"@KASAID", kasa1},
                  {"@BANKAID", banka1},
                  {"@DOVIZID", dovizId},
                  {"@MASRAFMERKEZIID", masraf}});
    }
    void TearDown() override {
        for (QPointer<F> &form : forms)
            if (form) {
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        ActionList().Assign({});
        CurrentUser.reset();
        FisDb::TearDown();
    }
    F &Open(int ATip, TConnection *AConn = nullptr) {
        const QString name = FormName(ATip);
        if (!formIds.contains(name)) {
            formIds[name] = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}}));
            GrantEveryRight(*conn, 1, formIds[name]);
        }
        OnlyAction(name, formIds[name], &owner);
        auto *form = new F(ATip, name, QStringLiteral("Fiş"), nullptr, AConn ? AConn : conn.get());
        forms.push_back(form);
        form->FormActivate();
        return *form;
    }
    // A cell typed and left as the grid does it: the validation, then the
    // text into the cell and the change. False when the validation refused.
    static bool Type(F &AForm, int ACol, int ARow, const QString &AText) {
        AForm.iActiveRow = ARow;
        AForm.grdMain->SelectCell(ACol, ARow);
        QString value = AText;
        if (!AForm.grdMain->OnCellValidate(ACol, ARow, value))
            return false;
        AForm.grdMain->SetCells(ACol, ARow, value);
        emit AForm.grdMain->CellChanged(ACol, ARow);
        return true;
    }
    // A line as a user enters it: the account by its code, the amount, the
    // cost centre picked.
    void EnterLine(F &AForm, int ARow, const QString &ACariKodu, const QString &ATutar,
                   bool AMasraf = true) {
        ASSERT_TRUE(Type(AForm, F::colCariKodu, ARow, ACariKodu));
        ASSERT_TRUE(Type(AForm, F::colTutar, ARow, ATutar));
        if (AMasraf) {
            AForm.grdMain->SetCells(F::colMasraf, ARow, QStringLiteral("GENEL"));
            AForm.grdMain->SetCells(F::colMasrafID, ARow, QString::number(masraf));
        }
    }
    // The voucher's code; the box or bank and the currency are the defaults.
    static void Header(F &AForm, const QString &AKodu) { AForm.edtBelgeKodu->setText(AKodu); }
    // The stored lines of a voucher: account code and amount, in order.
    QStringList StoredLines(const TFisCase &AF, qint64 ABelge) {
        QStringList out;
        const TDataSet rows = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT C.CARIKODU, D.TUTAR FROM TBL_%1_FIS_DETAY D JOIN TBL_CARI_MAIN "
                           "C ON C.ID = D.CARIID WHERE D.BELGEID = ? ORDER BY D.ID")
                .arg(QLatin1String(AF.Stem)),
            {ABelge});
        for (int i = 0; i < rows.RecordCount(); ++i)
            out << rows.Value(i, QStringLiteral("CARIKODU")).AsString() + QLatin1Char('=') +
                       rows.Value(i, QStringLiteral("TUTAR")).AsDecimal().ToString();
        return out;
    }
    QStringList Messages() { return prompt.Scripted().Messages(); }
    // A grid cell's amount as the user sees it.
    static TDecimal Number(const QString &ACell) { return TextToDecimalDef(ACell, TDecimal(-1)); }
    // An invoice of the movement type (1 purchase, 2 sales) for the account
    // with its total.
    qint64 Invoice(const QString &AKodu, int ATip, qint64 ACari, const char *ATotal) {
        const qint64 id = CallProc(*conn, "SP_FATURA_MAIN_INSERT;1",
                                   {{"@BELGEKODU", AKodu},
                                    {"@CARIID", ACari},
                                    {"@BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                                    {"@HAREKETTIPID", ATip},
                                    {"@DEPOID", merkezDepo},
                                    {"@DOVIZID", dovizId}});
        conn->Write(QStringLiteral("UPDATE TBL_FATURA_MAIN SET TOPLAMTUTAR = ? WHERE ID = ?"),
                    {QVariant::fromValue(D(ATotal)), id});
        return id;
    }

    TPromptScope prompt;
    TdmdPrj module;
    QObject owner;
    std::vector<QPointer<F>> forms;
    QHash<QString, int> formIds;
};
