/*
 * Connects the textile forms and lists to the rest of the program. RegisterTextileForms makes the
 * forms known by name, and InstallTextileHooks fills the stock hooks with functions that open this
 * folder's lists or convert a colour text, so the callers need only the hook types.
 */
#include "textile/TextileForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "core/forms/ListChoice.h"
#include "core/hooks/Hooks.h"
#include "core/text/RenkText.h"
#include "core/ui/Prompt.h"
#include "textile/AsortiTanim.h"
#include "textile/ModelTanim.h"
#include "textile/OlcuTanim.h"
#include "textile/RenkTanim.h"
#include "textile/TextileLists.h"
#include "textile/reports/TextileReports.h"

void RegisterTextileForms() {
    // A repeated call ends here, so no form is registered twice.
    if (!FirstRegistration(&RegisterTextileForms))
        return;
    RegisterForm<TfrmBedenTanim>(QStringLiteral("frmBedenTanim"));
    RegisterForm<TfrmKavalaTanim>(QStringLiteral("frmKavalaTanim"));
    RegisterForm<TfrmRenkTanim>(QStringLiteral("frmRenkTanim"));
    RegisterForm<TfrmAsortiTanim>(QStringLiteral("frmAsortiTanim"));
    RegisterForm<TfrmModelTanim>(QStringLiteral("frmModelTanim"));
    RegisterTextileReportForms();
}

void InstallTextileHooks() {
    TStockHooks &stock = Hooks().Stock;
    // The caller receives a new list form and runs it itself; the pick hooks below run their list
    // and return only the choice.
    stock.ModelList = [](QWidget *AParent, TConnection *AConn) -> TfrmlstMain * {
        return new TfrmlstModel(AParent, AConn);
    };
    // The list lives on the stack and is gone when the choice is returned.
    stock.PickColour = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstRenk list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("ACIKLAMA"), QStringLiteral("RENK"));
    };
    // The choice is made from the scale's description and the number in it, not from the scale's
    // code.
    stock.PickSizeRow = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstBedenDetay list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("ACIKLAMA"), QStringLiteral("NUMARASI"));
    };
    stock.PickDimensionRow = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstKavalaDetay list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("ACIKLAMA"), QStringLiteral("NUMARASI"));
    };
    stock.ColourOfText = [](const QString &ARenk) { return RenkText::TextToColor(ARenk); };
}
