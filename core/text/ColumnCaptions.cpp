/*
 * Maps a column name to its heading through one lookup in a fixed in-memory table; a name the
 * table lacks is its own heading, so callers cannot tell a miss from a hit.
 */
#include "core/text/ColumnCaptions.h"

#include <QHash>

QString DefaultColumnCaption(const QString &AColumn) {
    // Built once, on the first call, and only read afterwards. Keys must be in upper case, because
    // the lookup upper-cases the name first and would never find a key with small letters.
    static const QHash<QString, QString> captions{
        {QStringLiteral("ID"), QStringLiteral("ID")},
        {QStringLiteral("CREATEDATE"), QStringLiteral("Kayıt Tarihi")},
        {QStringLiteral("CREATEUSERID"), QStringLiteral("Kaydeden")},
        {QStringLiteral("CHANGEDATE"), QStringLiteral("Değişiklik Tarihi")},
        {QStringLiteral("CHANGEUSERID"), QStringLiteral("Değiştiren")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu")},
        {QStringLiteral("MUHASEBEKODUALIS"), QStringLiteral("Alış Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUSATIS"), QStringLiteral("Satış Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUPOS"), QStringLiteral("Pos Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUALISIADE"), QStringLiteral("Alış İade Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUSATISIADE"), QStringLiteral("Satış İade Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUPOSIADE"), QStringLiteral("Pos İade Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUTEVKIFATALIS"), QStringLiteral("Tevkifat Alış Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUTEVKIFATSATIS"), QStringLiteral("Tevkifat Satış Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUBANKA"), QStringLiteral("Banka Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUCEK"), QStringLiteral("Çek Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUKREDI"), QStringLiteral("Kredi Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUTAHSIL"), QStringLiteral("Tahsil Muh. Kodu")},
        {QStringLiteral("MUHASEBEKODUTEMINAT"), QStringLiteral("Teminat Muh. Kodu")},
    };
    // QString::toUpper ignores the locale, so "id" becomes "ID" even under Turkish settings, where
    // a locale-aware conversion would give a dotted capital that matches no key. The fallback is
    // AColumn as passed, not its upper-case form.
    return captions.value(AColumn.toUpper(), AColumn);
}
