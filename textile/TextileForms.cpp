#include "textile/TextileForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "core/hooks/Hooks.h"
#include "core/text/RenkText.h"
#include "core/ui/Prompt.h"
#include "textile/AsortiTanim.h"
#include "textile/ModelTanim.h"
#include "textile/OlcuTanim.h"
#include "textile/RenkTanim.h"
#include "textile/TextileLists.h"
#include "textile/reports/TextileReports.h"

namespace {
// Runs a list for one choice: ID, the text field and an extra field of the
// chosen row.
std::optional<TLookupChoice> Choose(TfrmlstMain &AList, const QString &ATextField,
                                    const QString &AExtraField) {
    TLookupChoice choice;
    AList.SetParameters(TListTarget([&choice](const QString &t) { choice.ID = t; }),
                        QStringLiteral("ID"),
                        TListTarget([&choice](const QString &t) { choice.Text = t; }), ATextField);
    if (RunModal(AList) != QDialog::Accepted || choice.ID.isEmpty())
        return std::nullopt;
    if (!AList.csSubList().Eof() && AList.csSubList().HasField(AExtraField))
        choice.Extra = AList.csSubList().FieldByName(AExtraField).AsString();
    return choice;
}
} // namespace

void RegisterTextileForms() {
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
    stock.ModelList = [](QWidget *AParent, TConnection *AConn) -> TfrmlstMain * {
        return new TfrmlstModel(AParent, AConn);
    };
    stock.PickColour = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstRenk list(AParent, AConn);
        return Choose(list, QStringLiteral("ACIKLAMA"), QStringLiteral("RENK"));
    };
    stock.PickSizeRow = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstBedenDetay list(AParent, AConn);
        return Choose(list, QStringLiteral("ACIKLAMA"), QStringLiteral("NUMARASI"));
    };
    stock.PickDimensionRow = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstKavalaDetay list(AParent, AConn);
        return Choose(list, QStringLiteral("ACIKLAMA"), QStringLiteral("NUMARASI"));
    };
    stock.ColourOfText = [](const QString &ARenk) { return RenkText::TextToColor(ARenk); };
}
