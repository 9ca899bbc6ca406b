/*
 * Writes, reads and judges the database row that ties a user to one running program. WriteLoginRow
 * puts a new random token into both the row and the session it returns; later ReadLoginRow fetches
 * the row, and LoginRowRefusal holds its token and address against that session and the current
 * address. The CheckLoginRow overloads lead from an operation through its words to the full check,
 * which turns a refusal into a warning and false. Nothing here stores the session that
 * WriteLoginRow returns: its caller has to put it into CurrentLoginSession before the short
 * overloads can pass.
 */
#include "shell/LoginRow.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/platform/Network.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QRandomGenerator>

TWorkstation TWorkstation::This() {
    return TWorkstation{GetLocalIP(), GetPcName()};
}

TLoginSession &CurrentLoginSession() {
    static TLoginSession session;
    return session;
}

QString NewSessionToken() {
    // Four words of 32 bits are 16 bytes, and toHex writes two digits for each byte, which gives
    // the 32 characters.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char *>(words), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

std::optional<TLoginRow> ReadLoginRow(TConnection &AConn, int AUserID) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_USER_AKTIF_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@USERID")) = AUserID;
    sp.Open();
    if (sp.IsEmpty())
        return std::nullopt;
    return TLoginRow{sp.FieldByName(QStringLiteral("IPNO")).AsString(),
                     sp.FieldByName(QStringLiteral("PCNAME")).AsString(),
                     sp.FieldByName(QStringLiteral("TOKEN")).AsString()};
}

TLoginSession WriteLoginRow(TConnection &AConn, int AUserID, const TWorkstation &AWorkstation) {
    // The session is filled before the database work and the insert takes its values from it, so
    // the row and the returned session carry the same token.
    TLoginSession session{AUserID, AWorkstation.IP, AWorkstation.PcName, NewSessionToken()};
    // Both steps or neither: a failed insert must not leave the user without
    // the row that the other computer's row was just deleted for.
    TTransactionScope scope(AConn);
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_USER_AKTIF_DELETE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@USERID")) = AUserID;
    sp.ExecProc();
    // The same object now runs the second procedure, so the user's ID is set once more after its
    // parameters are refreshed.
    sp.SetProcedureName(QStringLiteral("SP_USER_AKTIF_INSERT;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@USERID")) = AUserID;
    sp.ParamByName(QStringLiteral("@IPNO")) = session.IP;
    sp.ParamByName(QStringLiteral("@PCNAME")) = session.PcName;
    sp.ParamByName(QStringLiteral("@TOKEN")) = session.Token;
    sp.ExecProc();
    scope.Commit();
    return session;
}

QString LoginOperationWords(TLoginOperation AOperation) {
    switch (AOperation) {
    case TLoginOperation::Save:
        return QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
    case TLoginOperation::Delete:
        return QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
    case TLoginOperation::Report:
        return QStringLiteral("RAPOR ALINAMAZ.!!!");
    }
    return QString();
}

QString LoggedOffMessage(const QString &AWords) {
    return QStringLiteral("SİSTEM YÖNETİCİSİ TARAFINDAN\r\nSİSTEMDEN ÇIKARILDINIZ.!\r\n") + AWords;
}

QString LoggedInElsewhereMessage(const TLoginRow &ARow, const QString &AWords) {
    return QStringLiteral("IP NO  : ") + ARow.IPNO + QStringLiteral("\r\n") +
           QStringLiteral("PC ADI : ") + ARow.PCNAME + QStringLiteral("\r\n\r\n") +
           QStringLiteral("BELİRTİLEN MAKİNADAN") + QStringLiteral("\r\n") +
           QStringLiteral("KULLANICI BİLGİNİZ İLE") + QStringLiteral("\r\n") +
           QStringLiteral("SİSTEME GİRİŞ YAPILMIŞ") + QStringLiteral("\r\n\r\n") + AWords;
}

QString LoginRowRefusal(const std::optional<TLoginRow> &ARow, const TLoginSession &ASession,
                        const QString &ACurrentIP, const QString &AWords) {
    // The missing row has to be ruled out first, because the next test reads through ARow.
    if (!ARow)
        return LoggedOffMessage(AWords);
    // An instance that never logged in has no token and matches no row.
    if (ASession.Token.isEmpty() || ARow->TOKEN != ASession.Token || ARow->IPNO != ACurrentIP)
        return LoggedInElsewhereMessage(*ARow, AWords);
    return QString();
}

bool CheckLoginRow(TConnection &AConn, int AUserID, const TLoginSession &ASession,
                   const QString &ACurrentIP, const QString &AWords) {
    std::optional<TLoginRow> row;
    try {
        row = ReadLoginRow(AConn, AUserID);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    // An empty text can stand for "go on" because both warnings begin with fixed words: even with
    // empty AWords a refusal is never empty.
    const QString refusal = LoginRowRefusal(row, ASession, ACurrentIP, AWords);
    if (refusal.isEmpty())
        return true;
    ShowMessageForm(refusal, mtWarning);
    return false;
}

bool CheckLoginRow(const QString &AWords) {
    // This test also covers the two pointers read below.
    if (!CurrentUser || !dmdPrj) {
        ShowMessageForm(LoggedOffMessage(AWords), mtWarning);
        return false;
    }
    // The address is read afresh at each check, so a computer whose address changed after its
    // login is refused although its token still matches.
    return CheckLoginRow(*dmdPrj->connDB, CurrentUser->fUserID, CurrentLoginSession(), GetLocalIP(),
                         AWords);
}

bool CheckLoginRow(TLoginOperation AOperation) {
    return CheckLoginRow(LoginOperationWords(AOperation));
}
