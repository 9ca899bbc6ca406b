#include "core/record/QuickSaleOpening.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Schema.h"
#include "core/platform/Processes.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace {
// Whether a row of the form lists the user among its comma-separated
// USERIDS, as a whole number ("12,3" lets 3 and 12 in, not 1).
bool UserHasCode(TConnection &AConn, int AFormID, int AUserID) {
    QSqlQuery &q = AConn.Exec(
        QStringLiteral("SELECT USERIDS FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"), {AFormID});
    bool found = false;
    while (!found && q.next())
        for (const QString &id : q.value(0).toString().split(QLatin1Char(',')))
            if (id.trimmed() == QString::number(AUserID))
                found = true;
    q.finish();
    return found;
}
} // namespace

QString QuickSalePosProgram() {
    for (const QString &name :
         {QStringLiteral("TalvoPOS/TalvoPOS"), QStringLiteral("TalvoPOS/TalvoPOS.exe")}) {
        const QString path = ProgramFolder() + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

// The table is locked on PostgreSQL for that moment, so that a second
// workstation reads the count only after the first one's row is committed;
// SQLite lets one writer in at a time anyway. The lock is no statement the
// server prepares, so it goes as a script.
void EnsureQuickSaleCode(TConnection &AConn, int AFormID, int AUserID) {
    TTransactionScope scope(AConn);
    if (AConn.Provider() == TProvider::PostgreSQL)
        AConn.ExecScript(QStringLiteral("LOCK TABLE TBL_OTOMATIK_KOD IN SHARE ROW EXCLUSIVE MODE"));
    QSqlQuery &q = AConn.Exec(
        QStringLiteral("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"), {AFormID});
    const bool has = q.next() && q.value(0).toLongLong() > 0;
    q.finish();
    // The row the definition form's insert writes, written by the same
    // table writer (the form's procedure belongs to the administration,
    // which sits above every folder that opens the screen).
    if (!has)
        if (const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_OTOMATIK_KOD")))
            TableWriter::Insert(AConn, *table,
                                {{QStringLiteral("FORMID"), AFormID},
                                 {QStringLiteral("USERIDS"), QString::number(AUserID)},
                                 {QStringLiteral("SERI"), QStringLiteral("HF")},
                                 {QStringLiteral("BELGEKODU"), QStringLiteral("1")},
                                 {QStringLiteral("UZUNLUK"), 6}});
    scope.Commit();
}

TQuickSaleOpening CheckQuickSaleOpening(TConnection &AConn, int AFormID, int AUserID) {
    if (const QString pos = QuickSalePosProgram(); !pos.isEmpty()) {
        StartProgram(pos);
        return TQuickSaleOpening::PosProgram;
    }
    if (GetSetting(AConn, QStringLiteral("OTOMATIKKOD")) != QLatin1String("1")) {
        ShowMessageForm(
            QStringLiteral("Lütfen Program Ayarlarından Otomatik Kod Seçeneğini Aktif Edin.!"),
            mtWarning);
        return TQuickSaleOpening::Refused;
    }
    EnsureQuickSaleCode(AConn, AFormID, AUserID);
    if (!UserHasCode(AConn, AFormID, AUserID)) {
        ShowMessageForm(
            QStringLiteral(
                "Bu Kullanıcıya Hızlı Satış Ekranı İçin Otomatik Kod Tanımı Yapılmamış.!"),
            mtWarning);
        return TQuickSaleOpening::Refused;
    }
    return TQuickSaleOpening::Open;
}
