/*
 * Turns the error text and number of SQLite or PostgreSQL into an EDatabaseError that says what
 * was refused, on which table and columns, in the program's own wording. DatabaseFailure picks the
 * classifier by provider: SQLite's goes by result code or message text, PostgreSQL's mainly by
 * SQLSTATE, reading names and values out of the text. The classifier fills the kind and the names,
 * and the message is then built from them. An error that fits no kind keeps the database's text as
 * its message.
 */
#include "core/db/DbRefusal.h"
#include "core/db/SchemaDdl.h"

#include <QRegularExpression>

namespace {
// SQLite's result codes (sqlite3.h): the primary code is the low byte of an
// extended one.
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
// The constraint codes are extended ones, with the kind above the low byte: 787 is 19 + 3 * 256
// and 1299 is 19 + 5 * 256. The low byte 19 says only that some constraint failed, so these four
// are compared whole.
constexpr int kSqliteConstraintForeignKey = 787;
constexpr int kSqliteConstraintNotNull = 1299;
constexpr int kSqliteConstraintPrimaryKey = 1555;
constexpr int kSqliteConstraintUnique = 2067;

// "T.A, T.B" after the text's prefix: the table and its columns.
void TableColumns(const QString &AList, EDatabaseError &AError) {
    // "TBL_USER_MAIN.USERCODE, TBL_USER_MAIN.ADMIN" gives the table TBL_USER_MAIN and the columns
    // USERCODE and ADMIN. An item without a dot is taken as a column alone, and an empty list
    // leaves the error's names empty.
    for (const QString &part : AList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = part.trimmed();
        const qsizetype dot = item.lastIndexOf(QLatin1Char('.'));
        if (dot < 0) {
            AError.Columns << item.toUpper();
            continue;
        }
        AError.Table = item.left(dot).toUpper();
        AError.Columns << item.mid(dot + 1).toUpper();
    }
}

QString AfterPrefix(const QString &AText, const QString &APrefix) {
    const qsizetype at = AText.indexOf(APrefix, 0, Qt::CaseInsensitive);
    // Cut at the line's end, so that anything following on further lines is not taken for a column
    // name.
    return at < 0 ? QString() : AText.mid(at + APrefix.size()).section(QLatin1Char('\n'), 0, 0);
}

void ClassifySqlite(const QString &AText, int ANumber, EDatabaseError &AError) {
    // Extended I/O codes fold to their primary one: 778 & 0xff is 10.
    const int primary = ANumber & 0xff;
    const QString notNull = AfterPrefix(AText, QStringLiteral("NOT NULL constraint failed: "));
    const QString unique = AfterPrefix(AText, QStringLiteral("UNIQUE constraint failed: "));
    // Either the code or the text is enough. When only the code tells, the list is empty and the
    // refusal carries no names.
    if (ANumber == kSqliteConstraintNotNull || !notNull.isEmpty()) {
        AError.Refusal = TDbRefusal::NotNull;
        TableColumns(notNull, AError);
    } else if (ANumber == kSqliteConstraintUnique || ANumber == kSqliteConstraintPrimaryKey ||
               !unique.isEmpty()) {
        AError.Refusal = TDbRefusal::Unique;
        TableColumns(unique, AError);
    } else if (ANumber == kSqliteConstraintForeignKey ||
               AText.contains(QLatin1String("FOREIGN KEY constraint failed"))) {
        AError.Refusal = TDbRefusal::ForeignKey;
    } else if (primary == kSqliteFull ||
               AText.contains(QLatin1String("database or disk is full"))) {
        AError.Refusal = TDbRefusal::DiskFull;
    } else if (primary == kSqliteIoErr || primary == kSqliteCantOpen ||
               AText.contains(QLatin1String("disk I/O error"))) {
        // The file is the connection: a disk taken away, a share gone.
        AError.Refusal = TDbRefusal::ConnectionLost;
    }
}

// Gives the first quoted name after AAfter: in 'null value in column "kasakodu" of relation
// "tbl_kasa"' the word "column" leads to kasakodu and "relation" to tbl_kasa. Empty when the word
// or a quoted name after it is missing.
QString Quoted(const QString &AText, const QString &AAfter) {
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    const qsizetype at = AText.indexOf(AAfter, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const QRegularExpressionMatch m = quoted.match(AText, at + AAfter.size());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The unique index PostgreSQL names, found among the declared tables.
void UniqueIndexOf(const QString &AName, EDatabaseError &AError) {
    // Compared without regard to case, since PostgreSQL folds unquoted names to lower case. When
    // no declared index fits, the error is left untouched and the caller falls back on the
    // message's own column list.
    for (const TTableDef &t : TSchema::Company().Tables())
        for (const TIndexDef &ix : t.Indexes)
            if (ix.Unique && SchemaDdl::IndexName(t, ix).compare(AName, Qt::CaseInsensitive) == 0) {
                AError.Table = t.Name;
                for (const QString &c : ix.Columns)
                    AError.Columns << c.toUpper();
                return;
            }
}

bool IsConnectionLoss(const QString &ASqlState, const QString &AText) {
    // Class 08 holds the connection exceptions; the 57P states come from a server that is shutting
    // down, has crashed or does not accept connections yet.
    if (ASqlState.startsWith(QLatin1String("08")) || ASqlState == QLatin1String("57P01") ||
        ASqlState == QLatin1String("57P02") || ASqlState == QLatin1String("57P03"))
        return true;
    // When the link itself breaks, the client library reports it in its own words and there may be
    // no SQLSTATE, so the text has to tell.
    for (const char *text :
         {"server closed the connection", "no connection to the server", "terminating connection",
          "could not send data to server", "could not receive data from server",
          "connection to server", "SSL SYSCALL error", "connection pointer is NULL"})
        if (AText.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    return false;
}

// The constraint states are tested before the searches in the text: a message about a taken value
// quotes that value, which could itself contain words such as "connection to server".
void ClassifyPostgres(const QString &AText, const QString &ASqlState, EDatabaseError &AError) {
    if (ASqlState == QLatin1String("23502")) {
        AError.Refusal = TDbRefusal::NotNull;
        AError.Columns << Quoted(AText, QStringLiteral("column")).toUpper();
        AError.Table = Quoted(AText, QStringLiteral("relation")).toUpper();
    } else if (ASqlState == QLatin1String("23505")) {
        AError.Refusal = TDbRefusal::Unique;
        // The declared index comes first because it supplies the table too, which the key text
        // does not name.
        UniqueIndexOf(Quoted(AText, QStringLiteral("constraint")), AError);
        // "Key (kasakodu)=(KS01) already exists."
        static const QRegularExpression key(QStringLiteral("Key \\((.*)\\)=\\((.*)\\) already"));
        const QRegularExpressionMatch m = key.match(AText);
        if (m.hasMatch()) {
            // The key text fills in the columns only if the index was not found, but the values
            // come from here in either case.
            const QStringList columns = m.captured(1).split(QStringLiteral(", "));
            if (AError.Columns.isEmpty())
                for (const QString &c : columns)
                    AError.Columns << c.trimmed().toUpper();
            // With two columns "(1, 2)" gives the values 1 and 2. "(1, x, y)" splits into three,
            // which cannot be matched to two columns, so the values stay empty.
            const QStringList values = m.captured(2).split(QStringLiteral(", "));
            // A value holding ", " cannot be told from two: one column takes all.
            if (columns.size() == 1)
                AError.Values << m.captured(2);
            else if (values.size() == columns.size())
                AError.Values = values;
        }
    } else if (ASqlState == QLatin1String("23503")) {
        AError.Refusal = TDbRefusal::ForeignKey;
    } else if (ASqlState == QLatin1String("53100") ||
               AText.contains(QLatin1String("No space left on device"))) {
        AError.Refusal = TDbRefusal::DiskFull;
    } else if (IsConnectionLoss(ASqlState, AText)) {
        AError.Refusal = TDbRefusal::ConnectionLost;
    }
}

// The SQLSTATE of an error number that was read from one: its five digits.
QString StateOf(int ANumber) {
    // The padding restores a leading zero lost in the number: 8006 becomes "08006", while 23505
    // stays as it is. States with letters, such as 57P01, cannot arrive this way and need
    // ASqlState or the text.
    return ANumber > 0 && ANumber < 100000
               ? QStringLiteral("%1").arg(ANumber, 5, 10, QLatin1Char('0'))
               : QString();
}
} // namespace

// CaptionOfBlankText recognises this ending by a copy of its own, so the two have to be changed
// together.
QString NotNullText(const QString &ACaption) {
    return ACaption + QStringLiteral(" Boş Geçilemez.!");
}

// For "Kodu", "KS01" and 12 the text ends in "(KS01, Kayıt ID : 12)". An empty value or an ID of 0
// or less is left out, and with neither there are no parentheses.
QString UniqueText(const QString &ACaption, const QString &AValue, qint64 AHolderID) {
    QString text = QStringLiteral("Bu %1 Başka Bir Kayıtta Kullanılıyor.!").arg(ACaption);
    QStringList what;
    if (!AValue.isEmpty())
        what << AValue;
    if (AHolderID > 0)
        what << QStringLiteral("Kayıt ID : %1").arg(AHolderID);
    if (!what.isEmpty())
        text += QStringLiteral(" (") + what.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

QString DiskFullText() {
    return QStringLiteral("Veri Tabanının Diskinde Yer Kalmadığı İçin Kayıt Yapılamadı.!\r\n"
                          "Lütfen Sistem Yöneticinize Başvurunuz.");
}

QString ConnectionLostText() {
    return QStringLiteral("Veri Tabanı Bağlantısı Koptuğu İçin İşlem Yapılamadı.!\r\n"
                          "Lütfen Bağlantıyı Kontrol Edip İşlemi Tekrarlayınız.");
}

// The reverse of NotNullText: "Kasa Kodu Bilgisi Boş Geçilemez.!" gives "Kasa Kodu". A text with
// another ending gives an empty string, which tells the caller that it is no such message.
QString CaptionOfBlankText(const QString &ABlankText) {
    static const QString suffix = QStringLiteral(" Boş Geçilemez.!");
    if (!ABlankText.endsWith(suffix))
        return QString();
    QString caption = ABlankText.left(ABlankText.size() - suffix.size()).trimmed();
    // The 8 characters are " Bilgisi" with its leading blank.
    if (caption.endsWith(QLatin1String(" Bilgisi")))
        caption.chop(8);
    return caption;
}

// Returns the error and leaves raising it to the caller. An explicit ASqlState goes before the
// number, which is turned into a state only when the former is empty.
EDatabaseError DatabaseFailure(TProvider AProvider, const QString &AText, int ANumber,
                               const QString &ASqlState) {
    EDatabaseError error(AText, ANumber);
    if (AProvider == TProvider::SQLite)
        ClassifySqlite(AText, ANumber, error);
    else if (AProvider == TProvider::PostgreSQL)
        ClassifyPostgres(AText, ASqlState.isEmpty() ? StateOf(ANumber) : ASqlState, error);
    if (error.Refusal == TDbRefusal::None)
        return error;
    // Kept here because Message is replaced below. what() goes on returning the database's text,
    // since the base class was built with it, so users must be shown Message.
    error.DatabaseText = AText;
    const QString columns = error.Columns.join(QStringLiteral(" / "));
    switch (error.Refusal) {
    case TDbRefusal::NotNull:
        error.Message = NotNullText(columns + QStringLiteral(" Bilgisi"));
        break;
    case TDbRefusal::Unique:
        // The holder is passed as 0, because the classifiers learn no ID of the row that has the
        // value; several columns or values are joined with " / ".
        error.Message = UniqueText(columns + QStringLiteral(" Bilgisi"),
                                   error.Values.join(QStringLiteral(" / ")), 0);
        break;
    case TDbRefusal::ForeignKey:
        error.Message = QStringLiteral("Kayıt, İlişkili Olduğu Başka Bir Kayıt Nedeniyle "
                                       "Yazılamadı veya Silinemedi.!");
        break;
    case TDbRefusal::DiskFull:
        error.Message = DiskFullText();
        break;
    case TDbRefusal::ConnectionLost:
        error.Message = ConnectionLostText();
        break;
    // Already returned above; listed so that the switch names each kind.
    case TDbRefusal::None:
        break;
    }
    return error;
}
