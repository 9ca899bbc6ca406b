/*
 * Looks up the user-defined caption of a special-code slot. The default is set first and replaced
 * only when the query returns a row, so an empty result and a database error end the same way.
 */
#include "stock/codes/OzelKodCaption.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

QString DefaultOzelKodCaption(int ANo) {
    return QStringLiteral("ÖZEL KOD ") + QString::number(ANo);
}

QString OzelKodCaption(TConnection &AConn, const QString &ATip, int ANo) {
    QString caption = DefaultOzelKodCaption(ANo);
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_OZEL_KOD_DESCRIPTION_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@TIP")) = ATip;
        sp.Open();
        if (!sp.IsEmpty())
            caption = sp.FieldByName(QStringLiteral("OZELKOD") + QString::number(ANo)).AsString();
    } catch (const EDatabaseError &) {
        // The default stands.
    }
    return caption;
}
