#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TConnection;
class TUser;

// Rights of the logged-in user, read from the company database, and the writer
// of the change log. Without a connection argument the routines work on the
// data module's company connection and `CurrentUser`; with no user logged in
// every right is refused. Database errors of the right lookups reach the caller.

// A named special right ("UPDATEYETKI", "FORMLOCK" ...). Administrators hold
// every special right without a lookup; anyone else holds it when the value of
// the user's grant is exactly "1".
bool HasSpecialRight(const QString &AName);
bool HasSpecialRight(TConnection &conn, const TUser &AUser, const QString &AName);

// Whether the action catalogue's action for a form is visible: nullopt when the
// catalogue has no action for the form name; with several, the last one counts.
using TFormActionVisibility = std::function<std::optional<bool>(const QString &AFormName)>;
// The action catalogue installs its answer here; until then no form has an action.
void SetFormActionVisibility(TFormActionVisibility AVisibility);

// The browse and delete rights on a form of the form catalogue. They also need
// the form's action to be visible, so a form switched off at start-up cannot be
// reached. Administrators get no shortcut: their rights come from the same rows.
bool CanBrowseForm(const QString &AFormName);
bool CanDeleteForm(const QString &AFormName);
bool CanBrowseForm(TConnection &conn, const TUser &AUser, const QString &AFormName,
                   const TFormActionVisibility &AVisibility);
bool CanDeleteForm(TConnection &conn, const TUser &AUser, const QString &AFormName,
                   const TFormActionVisibility &AVisibility);

// A user's five rights on one form of the catalogue; all refused without a row.
struct TFormRights {
    bool IsBrowse = false;
    bool IsInsert = false;
    bool IsUpdate = false;
    bool IsDelete = false;
    bool IsPrint = false;
};
TFormRights GetFormRights(TConnection &conn, int AUserID, int AFormID);

// What the definition and document forms do on creation with the rights of their
// form: btnNew needs the insert right, btnSave and btnCancel the insert or the
// update right, btnDelete the delete right, btnPrint and btnMail the print right.
// A button is only ever disabled here, never enabled beyond its design; buttons
// the form does not have are skipped.
void ApplyFormRights(QWidget *AForm, const TFormRights &ARights);

// Writes one change-log row: operation "I" (new record), "U" (changed) or "D"
// (deleted; its new code is always stored empty). Joins the transaction open on
// the connection or runs in one of its own. A failure shows "Log Kayıt Hata : "
// with the error as an error message, rolls back the open transaction, the
// caller's included, and gives false.
bool WriteLog(int AFormID, const QString &AIslemTipi, const QString &AOncekiKod,
              const QString &AYeniKod);
bool WriteLog(TConnection &conn, int AFormID, const QString &AIslemTipi, const QString &AOncekiKod,
              const QString &AYeniKod);
