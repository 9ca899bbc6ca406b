/*
 * Connects the money forms to the rest of the program in two steps. RegisterMoneyForms gives the
 * registry a way to make each form by name; InstallMoneyHooks fills the finance hooks and the
 * handlers of two special actions, so that other code can pick a currency, cost centre or salesman
 * without knowing these classes. The action handlers ask the registry for forms by name, which is
 * why the registration has to come first.
 */
#include "money/MoneyForms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/SpecialActions.h"
#include "core/db/Registration.h"
#include "core/forms/ListChoice.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"
#include "core/widgets/NumberEdit.h"
#include "money/BankaKodTanim.h"
#include "money/BankaTanim.h"
#include "money/DovizSecim.h"
#include "money/DovizTanim.h"
#include "money/FaturaOdeme.h"
#include "money/HediyeCekTanim.h"
#include "money/KasaTanim.h"
#include "money/MasrafLists.h"
#include "money/MoneyLists.h"
#include "money/PlasiyerSecim.h"
#include "money/db/TahsilatFisi.h"

#include <QLineEdit>

void RegisterMoneyForms() {
    if (!FirstRegistration(&RegisterMoneyForms))
        return;
    RegisterForm<TfrmDovizTanim>(QStringLiteral("frmDovizTanim"));
    // The invoice's chooser, as the registry opens it: a collection's.
    RegisterFormFactory(QStringLiteral("frmFaturaOdemeSecim"), [](QWidget *AParent) -> QWidget * {
        return new TfrmFaturaOdemeSecim(false, AParent);
    });
    RegisterForm<TfrmKasaTipTanim>(QStringLiteral("frmKasaTipTanim"));
    RegisterForm<TfrmKasaTanim>(QStringLiteral("frmKasaTanim"));
    RegisterForm<TfrmBankaTanim>(QStringLiteral("frmBankaTanim"));
    RegisterForm<TfrmHediyeCekTanim>(QStringLiteral("frmHediyeCekTanim"));
    // The three code tables share one form class and differ only in their card. The factory keeps
    // the pointer to the card, not a copy, so a card must live as long as the registry may open
    // its form.
    for (const TBankaKodKart *kart :
         {&BankaHesapTipKart(), &BankaKrediTipKart(), &BankaPosHareketTipKart()})
        RegisterFormFactory(kart->FormName, [kart](QWidget *AParent) -> QWidget * {
            return new TfrmBankaKodTanim(*kart, AParent);
        });
}

void InstallMoneyHooks() {
    // The quick account card's collection books its vouchers here.
    Hooks().Finance.CollectionVoucher = WriteTahsilatFisi;
    Hooks().Finance.CollectionVoucherLine = WriteTahsilatFisiDetay;
    // The documents' and the account reports' lists of this folder.
    TFinanceHooks &finance = Hooks().Finance;
    // The list lives on the stack for one choice. The names after it are the fields handed back:
    // currency and salesman give a name and a code, the cost centre only its text.
    finance.PickCurrency = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstDoviz list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("DOVIZADI"), QStringLiteral("DOVIZKODU"));
    };
    finance.PickCostCentre = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstMasraf list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("ACIKLAMA"));
    };
    finance.PickSalesman = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstPlasiyer list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("PLASIYERADI"), QStringLiteral("PLASIYERKODU"));
    };
    finance.ChooseLineCurrency = [](QWidget *AParent, TConnection *AConn, int ADovizID,
                                    int AAlisSatis, const TDecimal &ATutar,
                                    const TDecimal &ADovizKuru,
                                    const TDecimal &ADovizTutari) -> std::optional<TLineCurrency> {
        TfrmDovizSecim dialog(ADovizID, AAlisSatis, ATutar, ADovizKuru, ADovizTutari, AParent,
                              AConn);
        // A cancelled dialog gives nullopt, which leaves the caller free to keep the line as it
        // was.
        if (RunModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        // The edits are read while the dialog still exists, as it is destroyed on return. A blank
        // currency ID becomes 0, since toLongLong gives 0 for text that is not a number.
        return TLineCurrency{dialog.edtDovizID->text().trimmed().toLongLong(),
                             dialog.edtDovizKuru->Decimal(), dialog.edtDovizTutar->Decimal(),
                             dialog.AraToplam()};
    };
    finance.ChooseLineSalesman = [](QWidget *AParent, TConnection *AConn,
                                    qint64 APlasiyerID) -> std::optional<QString> {
        TfrmPlasiyerSecim dialog(APlasiyerID, AParent, AConn);
        if (RunModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        // An accepted dialog with a blank ID returns an empty string, not nullopt, so the caller
        // can tell it from a cancel.
        return dialog.edtPlasiyerID->text().trimmed();
    };
    // The rates belong to the currency the currency form shows.
    SetSpecialActionHandler(QStringLiteral("actDovizKurTanim"), [](TKemviraAction &) {
        // The form is looked up when the action runs, not when the handler is installed. The cast
        // gives null if the registry's instance is missing or of another class.
        OpenDovizKurTanim(qobject_cast<TfrmDovizTanim *>(
            FormRegistry().Instance(QStringLiteral("frmDovizTanim"))));
    });
    // The terminals belong to the merchant number the bank form shows.
    SetSpecialActionHandler(QStringLiteral("actBankaPosTanim"), [](TKemviraAction &) {
        OpenBankaPosTanim(qobject_cast<TfrmBankaTanim *>(
            FormRegistry().Instance(QStringLiteral("frmBankaTanim"))));
    });
}
