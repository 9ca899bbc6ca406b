#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

class TConnection;

// The two fixed-width group files "GRUP.DAT" and "GRUPLISTE.DAT" that the
// shop-side programs read: Windows-1254 text, CR LF after every line, no header.

inline constexpr int kGrupNoWidth = 20;     // GRUP.DAT columns 1-20
inline constexpr int kGrupAdiWidth = 40;    // GRUP.DAT columns 21-60
inline constexpr int kPluNoWidth = 10;      // GRUPLISTE.DAT columns 1-10
inline constexpr int kListGrupNoWidth = 20; // GRUPLISTE.DAT columns 11-30

struct TGroupRow {
    QString GrupNo;
    QString GrupAdi;
};

struct TGroupListRow {
    QString PluNo;
    QString GrupNo; // empty for an item without a group
};

// A row that cannot be written without breaking the columns of the file.
class EGroupExportError : public std::runtime_error {
public:
    explicit EGroupExportError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// One line of each file, encoded and without its CR LF. Values are trimmed and
// blank-filled to their column width; a value wider than its column (counted in
// code-page bytes) or holding a line break raises EGroupExportError, since the
// reading side finds fields only by column.
QByteArray GroupFileLine(const TGroupRow &row);
QByteArray GroupListFileLine(const TGroupListRow &row);

// The whole file contents, every line ended with CR LF. EGroupExportError as above.
QByteArray GroupFileContents(const std::vector<TGroupRow> &groups);
QByteArray GroupListFileContents(const std::vector<TGroupListRow> &list);

// The folder joined with the file name; a separator is added unless the
// folder already ends with one.
QString GroupExportPath(const QString &folder, const QString &fileName);

// Steps of the write, for tests that make one of them fail.
enum class TGroupExportStep { WriteGroupFile, WriteListFile, ReplaceGroupFile, ReplaceListFile };
// Returns false to make the step fail as a disk error would.
using TGroupExportFault = std::function<bool(TGroupExportStep)>;

struct TGroupExportResult {
    bool Ok = false;
    QString Message; // "İşlem Tamamlandı." or the reason nothing was written
    QString GroupFile;
    QString ListFile;
};

// Writes both files into the folder. Both are written to temporary files first
// and only then put in place, so a refused row or a disk error leaves the
// previous pair (or none) untouched.
TGroupExportResult WriteGroupExportFiles(const QString &folder,
                                         const std::vector<TGroupRow> &groups,
                                         const std::vector<TGroupListRow> &list,
                                         const TGroupExportFault &fault = {});

// The rows of both files from the company database: groups by number, stock
// items by PLU number. Throws EDatabaseError.
struct TGroupExportRows {
    std::vector<TGroupRow> Groups;
    std::vector<TGroupListRow> List;
};
TGroupExportRows ReadGroupExportRows(TConnection &conn);
