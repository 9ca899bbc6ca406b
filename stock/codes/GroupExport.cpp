/*
 * Turns stock groups and item-to-group rows into two fixed-width files and puts them in a folder
 * as a pair. ReadGroupExportRows fetches the rows, and WriteGroupExportFiles takes them as plain
 * vectors, so writing needs no database. Each row goes through Field column by column, and
 * Contents joins the finished lines. The writer then works in stages: build the bytes, write two
 * temporary files, set the old group file aside, rename the new files into place. A failure at a
 * stage fills Message and returns with Ok still false.
 */
#include "stock/codes/GroupExport.h"
#include "core/db/Query.h"
#include "core/text/Codec.h"

#include <QFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace {
const QString kGroupFileName = QStringLiteral("GRUP.DAT");
const QString kListFileName = QStringLiteral("GRUPLISTE.DAT");

// The trimmed value in the file's code page, blank-filled to its column.
QByteArray Field(const QString &value, int width, const QString &fileName, const QString &label) {
    // Trimming comes first, so a line break at either end is dropped and only one inside the value
    // is refused. With width 20, " 12 " becomes "12" followed by 18 blanks.
    const QString text = value.trimmed();
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        throw EGroupExportError(
            QStringLiteral("%1 Dosyası İçin %2 \"%3\" Satır Sonu İçeriyor, Dosyalar Yazılmadı.!")
                .arg(fileName, label, text.simplified()));
    // The width is checked on the encoded bytes, not on the QString, because the columns are
    // counted in the file's code page.
    QByteArray bytes = EncodeText(text, TCodePage::Windows1254);
    if (bytes.size() > width)
        throw EGroupExportError(
            QStringLiteral("%1 Dosyası İçin %2 \"%3\" %4 Karakterden Uzun, Dosyalar Yazılmadı.!")
                .arg(fileName, label, text)
                .arg(width));
    // The check above keeps this count from going negative; a value that fills its column exactly
    // gets no blanks.
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

template <typename Row, typename Builder>
QByteArray Contents(const std::vector<Row> &rows, Builder build) {
    // No rows give empty contents, and the writer then still creates a file, of zero length. Three
    // groups give 3 x (20 + 40 + 2) = 186 bytes.
    QByteArray out;
    for (const Row &row : rows) {
        out += build(row);
        out += "\r\n";
    }
    return out;
}

// An empty std::function throws when called, so it is tested first; without a fault hook every
// step is allowed.
bool Allowed(const TGroupExportFault &fault, TGroupExportStep step) {
    return !fault || fault(step);
}

QString FailureText(const QString &path, const QString &reason) {
    return QStringLiteral("Dosya Yazılamadı : %1\r\nHata : %2").arg(path, reason);
}

// Writes the contents to a new temporary file next to the target; on failure
// returns false with the reason and leaves no temporary file behind.
bool WriteTemp(QTemporaryFile &file, const QByteArray &contents, bool allowed, QString &reason) {
    // The name is made unique from the XXXXXX template when the file is opened, so fileName() is
    // usable for the rename only after this succeeds.
    if (!file.open()) {
        reason = file.errorString();
        return false;
    }
    // Temporary files are private; the finished file is read by other programs.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // A short write counts as a failure, and flush pushes Qt's buffer out so that a full disk
    // shows up here and not after the rename. A disallowed step writes nothing at all.
    const bool written = allowed && file.write(contents) == contents.size() && file.flush();
    if (!written) {
        // The reason is taken before close and remove, which can reset the file's error state. A
        // simulated failure has no error of its own, hence the fixed text.
        reason = allowed ? file.errorString() : QStringLiteral("yazma hatası");
        file.close();
        file.remove();
        return false;
    }
    // Closing keeps the file on disk under its temporary name; it is deleted with the object
    // unless auto-removal is switched off after a successful rename.
    file.close();
    return true;
}

bool Replace(const QString &from, const QString &to, bool allowed, QString &reason) {
    if (!allowed) {
        reason = QStringLiteral("yazma hatası");
        return false;
    }
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do. The
    // error_code overload reports a failure through ec instead of throwing, so the caller still
    // gets to restore the old file.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), ec);
    if (ec) {
        reason = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}
} // namespace

// Group number "7" fills columns 1-20 and the name starts at column 21, however short the number
// is.
QByteArray GroupFileLine(const TGroupRow &row) {
    return Field(row.GrupNo, kGrupNoWidth, kGroupFileName, QStringLiteral("Grup No")) +
           Field(row.GrupAdi, kGrupAdiWidth, kGroupFileName, QStringLiteral("Grup Adı"));
}

// The PLU column is 10 wide, so an 11-character PLU number stops the whole export. An item without
// a group gets 20 blanks here, which keeps the line at 30 bytes.
QByteArray GroupListFileLine(const TGroupListRow &row) {
    return Field(row.PluNo, kPluNoWidth, kListFileName, QStringLiteral("PLU No")) +
           Field(row.GrupNo, kListGrupNoWidth, kListFileName, QStringLiteral("Grup No"));
}

QByteArray GroupFileContents(const std::vector<TGroupRow> &groups) {
    return Contents(groups, GroupFileLine);
}

QByteArray GroupListFileContents(const std::vector<TGroupListRow> &list) {
    return Contents(list, GroupListFileLine);
}

// Both "/a" and "/a/" give "/a/GRUP.DAT"; an empty folder gives the bare file name.
QString GroupExportPath(const QString &folder, const QString &fileName) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

TGroupExportResult WriteGroupExportFiles(const QString &folder,
                                         const std::vector<TGroupRow> &groups,
                                         const std::vector<TGroupListRow> &list,
                                         const TGroupExportFault &fault) {
    // Ok starts false and is set only at the very end. Ok false with an empty Message means no
    // folder was given; the failures below put their reason in Message.
    TGroupExportResult result;
    if (folder.trimmed().isEmpty())
        return result; // the command ends without a file, as a cancelled folder prompt does
    result.GroupFile = GroupExportPath(folder, kGroupFileName);
    result.ListFile = GroupExportPath(folder, kListFileName);

    // Every line is built before any file is touched, so a refused row writes nothing.
    QByteArray groupBytes, listBytes;
    // Only refused rows are turned into a message here; other exceptions pass on to the caller.
    try {
        groupBytes = GroupFileContents(groups);
        listBytes = GroupListFileContents(list);
    } catch (const EGroupExportError &e) {
        result.Message = e.Message;
        return result;
    }

    // The temporary files sit beside their targets so that the later renames stay inside one
    // folder and need no copying between file systems.
    QTemporaryFile groupTemp(result.GroupFile + QStringLiteral(".XXXXXX"));
    QTemporaryFile listTemp(result.ListFile + QStringLiteral(".XXXXXX"));
    QString reason;
    if (!WriteTemp(groupTemp, groupBytes, Allowed(fault, TGroupExportStep::WriteGroupFile),
                   reason)) {
        result.Message = FailureText(result.GroupFile, reason);
        return result;
    }
    if (!WriteTemp(listTemp, listBytes, Allowed(fault, TGroupExportStep::WriteListFile), reason)) {
        result.Message = FailureText(result.ListFile, reason);
        return result; // groupTemp removes itself
    }

    // The previous group file is kept under a spare name until the list file is
    // in place too, so a failure in between can put it back.
    QTemporaryFile backup(result.GroupFile + QStringLiteral(".XXXXXX"));
    bool hadGroupFile = false;
    // Opening the backup only reserves a unique name; the rename below then puts the old group
    // file over that empty placeholder. From there until the new file is in place, the folder has
    // no group file under its real name.
    if (QFile::exists(result.GroupFile)) {
        if (!backup.open()) {
            result.Message = FailureText(result.GroupFile, backup.errorString());
            return result;
        }
        backup.close();
        if (!Replace(result.GroupFile, backup.fileName(), true, reason)) {
            result.Message = FailureText(result.GroupFile, reason);
            return result;
        }
        hadGroupFile = true;
    }
    // Undoes the group file step: an old file goes back under its real name, and without one the
    // new file is removed, so that no group file stands without its list. Once the backup is
    // renamed its temporary name is gone, so auto-removal is switched off.
    auto restore = [&] {
        if (hadGroupFile) {
            QString ignored;
            if (Replace(backup.fileName(), result.GroupFile, true, ignored))
                backup.setAutoRemove(false);
        } else {
            QFile::remove(result.GroupFile);
        }
    };

    if (!Replace(groupTemp.fileName(), result.GroupFile,
                 Allowed(fault, TGroupExportStep::ReplaceGroupFile), reason)) {
        restore();
        result.Message = FailureText(result.GroupFile, reason);
        return result;
    }
    // The temporary name no longer exists after the rename, so the object must not try to delete
    // it.
    groupTemp.setAutoRemove(false);
    // The list file goes last, so a failure here only needs the group file to be undone; the old
    // list file needs no backup.
    if (!Replace(listTemp.fileName(), result.ListFile,
                 Allowed(fault, TGroupExportStep::ReplaceListFile), reason)) {
        restore();
        result.Message = FailureText(result.ListFile, reason);
        return result;
    }
    listTemp.setAutoRemove(false);

    result.Ok = true;
    result.Message = QStringLiteral("İşlem Tamamlandı.");
    return result; // the backup of the previous group file removes itself
}

TGroupExportRows ReadGroupExportRows(TConnection &conn) {
    TGroupExportRows rows;
    TQuery query(&conn);
    query.SetSQL(QStringLiteral("SELECT GRUPNO, GRUPADI FROM TBL_STOK_GRUP ORDER BY GRUPNO"));
    query.Open();
    for (; !query.Eof(); query.Next())
        rows.Groups.push_back(
            {query.FieldByName("GRUPNO").AsString(), query.FieldByName("GRUPADI").AsString()});
    // The left join keeps items that belong to no group, and COALESCE gives them an empty group
    // number instead of NULL. The group number as last sort key fixes the order of rows sharing a
    // PLU number.
    query.SetSQL(QStringLiteral(
        "SELECT TSM.PLUNO AS PLUNO, COALESCE(TSG.GRUPNO, '') AS GRUPNO FROM TBL_STOK_MAIN TSM "
        "LEFT JOIN TBL_STOK_GRUP TSG ON TSM.GRUPID = TSG.ID "
        // Items without a PLU number first on both databases: they sort NULLs apart.
        "ORDER BY CASE WHEN TSM.PLUNO IS NULL THEN 0 ELSE 1 END, TSM.PLUNO, "
        "COALESCE(TSG.GRUPNO, '')"));
    query.Open();
    for (; !query.Eof(); query.Next())
        rows.List.push_back(
            {query.FieldByName("PLUNO").AsString(), query.FieldByName("GRUPNO").AsString()});
    query.Close();
    return rows;
}
