/*
 * Answers what a user may do by running stored procedures on the company connection, and writes
 * the change log. The short forms supply CurrentUser and the data module's connection, then hand
 * over to the overloads that take both as arguments. Form rights pass through FormRight, which
 * joins the database rows with the visibility answer installed at start-up. Lookups let database
 * errors through, while WriteLog turns them into a message and false.
 */
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"

#include <QWidget>

namespace {
// Throws the same exception type as the database layer, so callers handle a missing data module
// like a failed lookup.
TConnection &Company() {
    if (!dmdPrj)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    return *dmdPrj->connDB;
}

// A function-local static is built on first use, so an answer can be installed at any point of
// start-up. Until then it holds an empty function.
TFormActionVisibility &InstalledVisibility() {
    static TFormActionVisibility visibility;
    return visibility;
}

enum class TFormRight { Browse, Delete };

// Turns the form name into its ID, reads the user's row for that ID, then asks for the action's
// visibility. Each step can only refuse: an unknown form, a missing row or a hidden action gives
// false before the right's own column is read.
bool FormRight(TConnection &conn, const TUser &AUser, const QString &AFormName,
               const TFormActionVisibility &AVisibility, TFormRight ARight) {
    TStoredProc forms(&conn);
    forms.SetProcedureName(QStringLiteral("SP_FORMS_LIST;1"));
    forms.Parameters.Refresh();
    forms.ParamByName(QStringLiteral("@FORMADI")) = AFormName;
    forms.Open();
    if (forms.IsEmpty())
        return false;
    const int formId = forms.FieldByName(QStringLiteral("ID")).AsInteger();

    TStoredProc rights(&conn);
    rights.SetProcedureName(QStringLiteral("SP_USER_PERMISSION_LIST;1"));
    rights.Parameters.Refresh();
    rights.ParamByName(QStringLiteral("@FORMID")) = formId;
    rights.ParamByName(QStringLiteral("@USERID")) = AUser.fUserID;
    rights.Open();
    if (rights.IsEmpty())
        return false;

    // An uninstalled answer and a form without an action both end as nullopt, which counts as
    // hidden. ISBROWSE = 1 with nullopt therefore still gives false.
    const std::optional<bool> visible = AVisibility ? AVisibility(AFormName) : std::nullopt;
    if (!visible.value_or(false))
        return false;
    return rights
        .FieldByName(ARight == TFormRight::Browse ? QStringLiteral("ISBROWSE")
                                                  : QStringLiteral("ISDELETE"))
        .AsBoolean();
}
} // namespace

bool HasSpecialRight(const QString &AName) {
    if (!CurrentUser)
        return false;
    // Tested before Company() is called, so an administrator gets the answer even when there is no
    // data module to throw about.
    if (CurrentUser->fIsAdmin)
        return true;
    return HasSpecialRight(Company(), *CurrentUser, AName);
}

bool HasSpecialRight(TConnection &conn, const TUser &AUser, const QString &AName) {
    if (AUser.fIsAdmin)
        return true;
    TStoredProc sp(&conn);
    sp.SetProcedureName(QStringLiteral("SP_USER_SETTINGS_PERMISSION_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@NAME")) = AName;
    sp.ParamByName(QStringLiteral("@USERID")) = AUser.fUserID;
    sp.Open();
    if (sp.IsEmpty())
        return false;
    // Compared as text, so a value such as "01" or "true" refuses the right.
    return sp.FieldByName(QStringLiteral("VALUE")).AsString() == QLatin1String("1");
}

void SetFormActionVisibility(TFormActionVisibility AVisibility) {
    // Replaces the earlier answer for all later calls of the short forms; installing an empty
    // function makes them refuse every form.
    InstalledVisibility() = std::move(AVisibility);
}

bool CanBrowseForm(const QString &AFormName) {
    if (!CurrentUser)
        return false;
    return CanBrowseForm(Company(), *CurrentUser, AFormName, InstalledVisibility());
}

bool CanDeleteForm(const QString &AFormName) {
    if (!CurrentUser)
        return false;
    return CanDeleteForm(Company(), *CurrentUser, AFormName, InstalledVisibility());
}

bool CanBrowseForm(TConnection &conn, const TUser &AUser, const QString &AFormName,
                   const TFormActionVisibility &AVisibility) {
    return FormRight(conn, AUser, AFormName, AVisibility, TFormRight::Browse);
}

bool CanDeleteForm(TConnection &conn, const TUser &AUser, const QString &AFormName,
                   const TFormActionVisibility &AVisibility) {
    return FormRight(conn, AUser, AFormName, AVisibility, TFormRight::Delete);
}

// Reads the row by ID alone: neither the action's visibility nor the administrator flag plays a
// part, unlike in CanBrowseForm and HasSpecialRight. A caller who needs those must test them as
// well.
TFormRights GetFormRights(TConnection &conn, int AUserID, int AFormID) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(QStringLiteral("SP_USER_PERMISSION_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@USERID")) = AUserID;
    sp.ParamByName(QStringLiteral("@FORMID")) = AFormID;
    sp.Open();
    TFormRights r;
    if (sp.IsEmpty())
        return r;
    r.IsBrowse = sp.FieldByName(QStringLiteral("ISBROWSE")).AsBoolean();
    r.IsInsert = sp.FieldByName(QStringLiteral("ISINSERT")).AsBoolean();
    r.IsUpdate = sp.FieldByName(QStringLiteral("ISUPDATE")).AsBoolean();
    r.IsDelete = sp.FieldByName(QStringLiteral("ISDELETE")).AsBoolean();
    r.IsPrint = sp.FieldByName(QStringLiteral("ISPRINT")).AsBoolean();
    return r;
}

void ApplyFormRights(QWidget *AForm, const TFormRights &ARights) {
    if (!AForm)
        return;
    // Leaves early when the right is held, so a button disabled elsewhere is not switched on. The
    // search covers nested children, so buttons inside panels are found too.
    auto narrow = [AForm](const char *name, bool allowed) {
        if (allowed)
            return;
        if (QWidget *w = AForm->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(false);
    };
    narrow("btnNew", ARights.IsInsert);
    // With the update right but not the insert right, btnNew goes grey while btnSave and btnCancel
    // stay usable for changing existing records.
    narrow("btnSave", ARights.IsInsert || ARights.IsUpdate);
    narrow("btnCancel", ARights.IsInsert || ARights.IsUpdate);
    narrow("btnDelete", ARights.IsDelete);
    narrow("btnPrint", ARights.IsPrint);
    narrow("btnMail", ARights.IsPrint);
}

bool WriteLog(int AFormID, const QString &AIslemTipi, const QString &AOncekiKod,
              const QString &AYeniKod) {
    // Tested here and not through Company(), whose exception would escape to callers that expect
    // false.
    if (!dmdPrj) {
        ShowMessageForm(QStringLiteral("Log Kayıt Hata : Veri modülü oluşturulmadı."), mtError);
        return false;
    }
    return WriteLog(*dmdPrj->connDB, AFormID, AIslemTipi, AOncekiKod, AYeniKod);
}

bool WriteLog(TConnection &conn, int AFormID, const QString &AIslemTipi, const QString &AOncekiKod,
              const QString &AYeniKod) {
    // Only EDatabaseError becomes a message and false; other exceptions pass to the caller. The
    // scope and the procedure are already destroyed when the handler runs.
    try {
        TTransactionScope transaction(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(QStringLiteral("SP_LOG_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@FORMID")) = AFormID;
        sp.ParamByName(QStringLiteral("@ISLEMTIPI")) = AIslemTipi;
        sp.ParamByName(QStringLiteral("@ONCEKIKOD")) = AOncekiKod;
        sp.ParamByName(QStringLiteral("@YENIKOD")) =
            AIslemTipi == QLatin1String("D") ? QStringLiteral("") : AYeniKod;
        sp.ExecProc();
        transaction.Commit();
        return true;
    } catch (const EDatabaseError &e) {
        // The log row belongs to the save or deletion around it: neither may
        // stay without the other.
        conn.RollbackTrans();
        // Shown after the rollback, so the transaction is not held open while the user reads it.
        ShowMessageForm(QStringLiteral("Log Kayıt Hata : ") + e.Message, mtError);
        return false;
    }
}
