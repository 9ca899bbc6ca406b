/*
 * Turns the action definitions into live actions, decides what running each of them does, and ties
 * them to the form IDs and rights kept in the database. CreateActionList builds the actions,
 * Assign hands them to the program-wide list, and RegisterFormsInCatalogue then sends their forms
 * to the database and sets which actions are enabled. Handlers of special actions wait in a table
 * of their own, filled by SetSpecialActionHandler. Such a handler has to be set before
 * CreateActionList, which reads the table, or after Assign, when the live action can be found by
 * name.
 */
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/catalogue/SpecialActions.h"
#include "core/config/Settings.h"
#include "core/db/StoredProc.h"

#include <QHash>

namespace {
const QString kRightsProcedure = QStringLiteral("SP_USER_PERMISSION_KONTROL_LIST;1");

// The quick-sale screen is the one action with a picture in the data module's list.
constexpr int kQuickSaleImage = 33;

// The table is a local static, so it is built on first use and can take handlers even while other
// static objects are being initialised.
QHash<QString, std::function<void(TKemviraAction &)>> &SpecialHandlers() {
    static QHash<QString, std::function<void(TKemviraAction &)>> handlers;
    return handlers;
}

void InstallHandler(TKemviraAction &AAction, const TActionDef &ADef) {
    switch (ADef.Opening) {
    case TOpening::Standard:
    case TOpening::PlainWindow: {
        // The registry is asked for the opened form's own name, while rights and registration go
        // by FormName(); the two differ where FormObjectName is set.
        const QString form = ADef.OpenedFormName();
        const TFormWindow window = ADef.PlainWindow() ? TFormWindow::Plain : TFormWindow::Child;
        // The lambda holds copies of the name and window kind and asks the registry on each run,
        // so a factory registered after this point is still found.
        AAction.SetHandler(
            [form, window](TKemviraAction &) { FormRegistry().OpenForm(form, window); });
        // Until its form is part of the program the action has nothing to open.
        AAction.SetAvailability([form] { return FormRegistry().HasFactory(form); });
        break;
    }
    case TOpening::Special: {
        // Picks up a handler that was set before the action existed; without one the action stays
        // unavailable until SetSpecialActionHandler supplies it.
        if (const auto handler = SpecialHandlers().constFind(ADef.ActionName());
            handler != SpecialHandlers().constEnd())
            AAction.SetHandler(*handler);
        // The action stores a function that refers back to the action itself, so the reference is
        // a guarded pointer: once the action is destroyed the answer is false instead of a
        // dangling access.
        QPointer<TKemviraAction> self(&AAction);
        AAction.SetAvailability([self] { return self && self->HasHandler(); });
        break;
    }
    case TOpening::NoHandler:
        // Its form is opened by another form; the action carries the rights only.
        break;
    }
}
} // namespace

// Walks the definitions in order and compares names exactly. The result points into the vector of
// ActionDefs(), so the caller must not delete it; an unknown name gives nullptr.
const TActionDef *FindActionDef(const QString &AActionName) {
    for (const TActionDef &def : ActionDefs())
        if (QLatin1String(def.Name) == AActionName)
            return &def;
    return nullptr;
}

// AOwner is passed to each action as its owner, while the returned list holds plain pointers that
// do not notice when an action is destroyed. Assign turns them into guarded ones.
QList<TKemviraAction *> CreateActionList(QObject *AOwner, TConnection *AConnDB) {
    QList<TKemviraAction *> list;
    list.reserve(int(ActionDefs().size()));
    for (const TActionDef &def : ActionDefs()) {
        auto *action = new TKemviraAction(AOwner);
        action->setObjectName(def.ActionName());
        action->setText(def.CaptionText());
        action->SetFormName(def.FormName());
        action->SetTag(def.Tag);
        action->SetConnection(AConnDB);
        if (def.ActionName() == QLatin1String("actFaturaKayitHizliSatisEkrani"))
            action->SetImageIndex(kQuickSaleImage);
        InstallHandler(*action, def);
        list << action;
    }
    return list;
}

void SetSpecialActionHandler(const QString &AActionName,
                             std::function<void(TKemviraAction &)> AHandler) {
    // The table gets a copy because AHandler is still needed for the live action below. A second
    // call for the same name replaces the first handler in both places.
    SpecialHandlers().insert(AActionName, AHandler);
    if (TKemviraAction *action = ActionList().FindByName(AActionName))
        action->SetHandler(std::move(AHandler));
}

// ---------------------------------------------------------------- action list

void TActionList::Assign(const QList<TKemviraAction *> &AActions) {
    // A new list replaces the old one entirely. The visibility callback installed below asks
    // ActionList() and not this object, so it answers from the program-wide list whichever
    // instance is assigned.
    fActions.clear();
    for (TKemviraAction *action : AActions)
        fActions << QPointer<TKemviraAction>(action);
    // The rights routines reach a form only while its action is visible.
    SetFormActionVisibility(
        [](const QString &AFormName) { return ActionList().FormActionVisible(AFormName); });
}

QList<TKemviraAction *> TActionList::Actions() const {
    QList<TKemviraAction *> alive;
    alive.reserve(fActions.size());
    for (const QPointer<TKemviraAction> &action : fActions)
        if (action)
            alive << action.data();
    return alive;
}

TKemviraAction *TActionList::FindByName(const QString &AActionName) const {
    for (const QPointer<TKemviraAction> &action : fActions)
        if (action && action->objectName() == AActionName)
            return action.data();
    return nullptr;
}

TKemviraAction *TActionList::FindByFormName(const QString &AFormName) const {
    for (const QPointer<TKemviraAction> &action : fActions)
        if (action && action->FormName() == AFormName)
            return action.data();
    return nullptr;
}

std::optional<bool> TActionList::FormActionVisible(const QString &AFormName) const {
    std::optional<bool> visible;
    // The loop does not stop at a match, so the last action of the form decides: a visible one
    // followed by a hidden one gives false. FindByFormName, in contrast, returns the first.
    for (const QPointer<TKemviraAction> &action : fActions)
        if (action && action->FormName() == AFormName)
            visible = action->isVisible();
    return visible;
}

TActionList &ActionList() {
    static TActionList list;
    return list;
}

// ---------------------------------------------------------------- registration

bool IsAdministratorForm(const QString &AFormName) {
    static const QStringList forms{
        QStringLiteral("frmUserTanim"), QStringLiteral("frmAyarTanim"), QStringLiteral("frmBackup"),
        QStringLiteral("frmEvrakKilitTanim"), QStringLiteral("frmDevir")};
    return forms.contains(AFormName);
}

// An action "actBirimTanim" with the caption "Birim" and tag 0 adds "frmBirimTanim,Birim,0~". Null
// entries add nothing, and an empty list gives an empty text.
QString BuildFormsRegistrationData(const QList<TKemviraAction *> &AActions) {
    QString data;
    for (const TKemviraAction *action : AActions) {
        if (!action)
            continue;
        data += action->FormName() + QLatin1Char(',') + action->text() + QLatin1Char(',') +
                QString::number(action->Tag()) + QLatin1Char('~');
    }
    return data;
}

void RegisterFormsInCatalogue(TConnection &AConn, const QList<TKemviraAction *> &AActions,
                              int AUserID, bool AIsAdmin, TStoredProc *ASharedRights) {
    // Filled from the rows the procedure returns and used after the block, whose end destroys the
    // procedure object before the rights checks begin.
    QHash<QString, int> ids;
    {
        TStoredProc registration(&AConn);
        registration.SetProcedureName(QStringLiteral("SP_FORMS_TOPLU_INSERT;1"));
        registration.Parameters.Refresh();
        registration.ParamByName(QStringLiteral("@DATA")) = BuildFormsRegistrationData(AActions);
        registration.Open();
        for (registration.First(); !registration.Eof(); registration.Next()) {
            const QString name = registration.FieldByName(QStringLiteral("FORMADI")).AsString();
            // A locate finds the first row of a name.
            if (!ids.contains(name))
                ids.insert(name, registration.FieldByName(QStringLiteral("FORMID")).AsInteger());
        }
    }

    // The shared procedure is prepared once for all actions; when it already carries this name,
    // its parameters are not read again.
    if (ASharedRights && ASharedRights->ProcedureName() != kRightsProcedure) {
        ASharedRights->SetProcedureName(kRightsProcedure);
        ASharedRights->Parameters.Refresh();
    }
    // Only the exact text "1" shows the report; a value such as "true" hides it.
    const bool pelnorReport =
        ReadIni(QStringLiteral("PELNOR"), QStringLiteral("ISRAPOR")) == QLatin1String("1");

    for (TKemviraAction *action : AActions) {
        if (!action)
            continue;
        // The form ID, the procedure and the user are in place before Check() is called below,
        // because the browse right is looked up for that user and form.
        action->fFormID = ids.value(action->FormName(), -1);
        action->fSpDo = ASharedRights;
        action->fUserID = AUserID;
        if (IsAdministratorForm(action->FormName()) && !AIsAdmin)
            action->setEnabled(false);
        else
            action->Check();
        if (action->objectName() == QLatin1String("actPelNorSatisRapor"))
            action->setVisible(pelnorReport);
    }
}
