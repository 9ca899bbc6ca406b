#pragma once
#include <QString>
#include <optional>

class TConnection;

// The login row: one row per logged-in user that tells on which computer, and
// in which running program, the user works. Every save, delete and report run
// reads it again first, so that an administrator can throw a user out and a
// login on a second computer (or a second program on the same one) stops the
// first from writing.

// This computer as the login rows record it.
struct TWorkstation {
    QString IP;     // IPv4 address in dotted form
    QString PcName; // computer name, at most 15 characters
    // This computer's current address and name.
    static TWorkstation This();
};

// What one program instance remembers of the row it wrote at its login. The
// token is a random value that no other login gets, so the row tells this
// instance from any other login of the same user.
struct TLoginSession {
    int UserID = 0;
    QString IP;
    QString PcName;
    QString Token;
};

// The session of this program instance; empty until a login succeeds.
TLoginSession &CurrentLoginSession();

// 32 lower-case hexadecimal characters from the system's secure random source.
QString NewSessionToken();

// A row as "SP_USER_AKTIF_LIST;1" returns it.
struct TLoginRow {
    QString IPNO;
    QString PCNAME;
    QString TOKEN;
};

// The first login row of the user, nothing when the user has none.
// Database errors raise EDatabaseError.
std::optional<TLoginRow> ReadLoginRow(TConnection &AConn, int AUserID);

// Replaces every login row of the user by one of this workstation with a new
// token, in one transaction, and returns the session it stands for.
TLoginSession WriteLoginRow(TConnection &AConn, int AUserID, const TWorkstation &AWorkstation);

// The operation words the checks end with.
enum class TLoginOperation { Save, Delete, Report };
QString LoginOperationWords(TLoginOperation AOperation);

// The warnings of the check; ARow is the row that was read.
QString LoggedOffMessage(const QString &AWords);
QString LoggedInElsewhereMessage(const TLoginRow &ARow, const QString &AWords);

// The refusal for the row read, or "" when the operation may go on: no row is
// a user logged off by an administrator; a row with another token or another
// address than this computer's belongs to another login. The address test does
// not depend on whether the computer is on the internet.
QString LoginRowRefusal(const std::optional<TLoginRow> &ARow, const TLoginSession &ASession,
                        const QString &ACurrentIP, const QString &AWords);

// The check before a save, a delete or a report run: reads the user's row and,
// on a refusal, shows the warning and returns false. A database error is shown
// in the error box and returns false as well, so the operation never runs
// without a check.
bool CheckLoginRow(TConnection &AConn, int AUserID, const TLoginSession &ASession,
                   const QString &ACurrentIP, const QString &AWords);
// The same for the logged-in user on the company connection, with this
// instance's session and this computer's address. False before any login.
bool CheckLoginRow(const QString &AWords);
bool CheckLoginRow(TLoginOperation AOperation);
