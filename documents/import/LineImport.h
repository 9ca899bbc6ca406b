#pragma once
#include "documents/import/ImportLayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TConnection;
class TQuery;

// The document line import's work: the values of the file's lines into a
// work table, the quantities summed per barcode, the lines with a negative
// total and those with an unknown barcode into text files of the program
// folder, and the result rows into a query for the calling form.
//
// The work table is a temporary table of the connection ("STOKIMPORT_" and
// the user's ID), so each workstation's session has its own: two imports of
// one user at once never see each other's rows. Its columns are c1 ... cn
// for the fields in list order (the user's field names are never SQL), and
// beside them the trimmed barcode and the quantity and price as exact
// decimals of four places, read in C++. Every value is bound.

struct TLineImportOptions {
    // "Miktar Birleştirilme Yapılmasın": every line its own result row.
    bool NoMerge = false;
    // "Bulunamayan Ürünler İçin Liste Gelmesin": unknown barcodes into a
    // file instead of the result.
    bool UnknownList = false;
    // "Başlık": the file's first line is a caption.
    bool Caption = false;
    // The older import: the columns of fields of length 0 are added after
    // the load.
    bool EmptyColumnsAfterLoad = false;
};

// One line of the file: its number (from 0), its text and the values taken
// from it for the fields of a length above 0, in list order.
struct TImportLine {
    int LineNo = 0;
    QString Text;
    QStringList Values;
};

// The file names in the program folder.
inline const QString kNegativeFile = QStringLiteral("EBImport.Txt");
inline const QString kUnknownFile = QStringLiteral("BulunamayanUrunler.Txt");

class TLineImportRun {
public:
    TLineImportRun(TConnection &AConn, std::vector<TImportField> AFields,
                   TLineImportOptions AOptions);

    // The work table of the connection's user.
    QString TableName() const;

    // The whole import: the work table made anew and filled, the caption
    // line dropped, the two files written (each with its message), the
    // result opened in AResult on this connection. A line that cannot be
    // stored is skipped and goes to Log(). A failing statement or file stops
    // the import with its error (EDatabaseError or std::runtime_error): the
    // work table is left empty and AResult closed. AProgress(i, n) is called
    // before line i of n.
    void Run(const std::vector<TImportLine> &ALines, TQuery &AResult,
             const std::function<void(int, int)> &AProgress = {});

    // "Satır : " i " Data : " text " Hata : " reason, one per skipped line.
    const QStringList &Log() const { return fLog; }

    // One line of the two text files: the values padded to 20, 10 and 20.
    static QString ReportLine(const QString &ABarkod, const QString &AMiktar,
                              const QString &AFiyat);

private:
    struct TRow;
    void CreateTable();
    void Insert(const std::vector<TRow> &ARows);
    void Fail();
    QString Column(int AField) const;

    TConnection &fConn;
    std::vector<TImportField> fFields;
    TLineImportOptions fOptions;
    int fBarkod = -1, fMiktar = -1, fFiyat = -1;
    QStringList fLog;
};
