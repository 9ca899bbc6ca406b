#pragma once
#include "core/text/Decimal.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class TConnection;

// The register terminal's fixed-column files: a line cut into fields at
// 1-based start columns over a length, both set by the user in the settings
// file. Shared by the product and the account import.

// What a field carries, so that reading a line refuses what could not be
// stored as the file means it. Every field refuses a NUL; Text (codes,
// barcodes, names) also control characters and the replacement character
// inside it; Count (a PLU) and Amount (a price, a limit, a discount) a
// negative number; Plain nothing more.
enum class TImportFieldKind { Plain, Text, Count, Amount };

// One row of the layout: its caption, its settings keys and the values shown
// while a key is missing (an empty default shows the key's text as stored).
struct TImportFieldDef {
    QString Caption;
    QString StartKey;
    QString StartDefault;
    QString LengthKey;
    QString LengthDefault;
    TImportFieldKind Kind = TImportFieldKind::Plain;
};

// A file of the register data folder (PATHDATA of section DB, trimmed),
// joined with one "/" whatever the folder ends with; empty without a folder.
QString RegisterDataFile(const QString &AName);

// A layout row whose keys are AStem + "BAS" and AStem + "UZ".
TImportFieldDef ImportField(const char *ACaption, const char *AStem, const char *AStart,
                            const char *ALength, TImportFieldKind AKind = TImportFieldKind::Plain);

// The field of ALine from the 1-based AStart over ALength characters, cut at
// the line's end, blanks and control characters trimmed at both ends. A start
// below 1 counts as 1; a length of 0 or less gives an empty field.
QString CutImportField(const QString &ALine, int AStart, int ALength);
// The same before the trimming.
QString RawImportField(const QString &ALine, int AStart, int ALength);
// The refusal of a field of line ALineNo (1-based): "n Nolu Satırdaki " +
// caption + " Bilgisi Geçersiz.!".
QString ImportFieldRefusal(int ALineNo, const QString &ACaption);
// Whether the field, as cut (ARaw) and trimmed (AField), may be stored as its
// kind says.
bool IsFaithfulImportField(TImportFieldKind AKind, const QString &ARaw, const QString &AField);
// The text split at CR LF, LF or CR; a last line break ends the last line.
QStringList SplitImportLines(const QString &AText);
// The file in the system's code page (Windows 1254), a byte-order mark
// choosing another encoding.
QStringList SystemCodePageLines(const QByteArray &ABytes);
// The product file: UTF-8, else (and without AEncoding) the file in the
// system's code page.
QStringList ProductFileLines(const QByteArray &ABytes, bool AEncoding);
// The price of a product line: the field as a number (0 when it is none)
// divided by ADivisor, rounded to 2 decimals with halves to the even digit.
TDecimal ImportPrice(const QString &AField, int ADivisor);

// The register's request file "MESAJ." + POSKASANO in the PATHDATA folder,
// when the register number is digits only; empty otherwise.
QString RegisterRequestFile();
// Answers a waiting request with "300000000000000" + CR LF in the Windows
// code page; a file that is not there is not created. True when answered.
bool AnswerRegisterRequest();

// The data-file step of the branch data timer, for one file ("URUN.DAT" or
// "CARI.DAT"): a file whose time differs from its watch key marks its import
// as waiting ("1") and beeps; the import is offered (caption "Data") or,
// with OTOMATIKUPDATE "1", opened at once through AOpen; the watch key takes
// the file's time in every case. False when the file is not there.
bool CheckRegisterDataFile(TConnection &AConn, const QString &AFileName,
                           const std::function<void()> &AOpen);

// The largest register file read; a larger one is refused before reading.
inline constexpr qint64 kImportFileLimit = 64 * 1024 * 1024;

// The import dialogs' common part: the file, the layout grid under its
// covering panel, the run in one transaction, the answer to the register and
// the unattended close. The run uses a connection of its own (unless one is
// given), so that nothing else the program does meanwhile can put its
// statements into the import's transaction.
class TfrmRegisterImport : public QDialog {
    Q_OBJECT
public:
    ~TfrmRegisterImport() override;

    QLineEdit *edtFileName;
    QCheckBox *chkDos;
    QTableWidget *grdMain;
    QFrame *pnlAyar;
    QLabel *lblInfo;
    QWidget *pnlBottom;
    QPushButton *btnImport;
    QPushButton *btnCancel;
    QTimer *tmrClose;
    bool IsFirstShow = true;

    // The run; false when it was refused or stopped.
    bool btnImportClick();
    // The start and length a row stands at now (0 where the cell is no number).
    int StartOf(int ARow) const;
    int LengthOf(int ARow) const;
    // The double click on the covering panel.
    void ShowLayout();
    TConnection &Connection() const;

protected:
    // ASection holds the layout and DOSMODE, AFileName the file's name in the
    // PATHDATA folder, AStatusKey the done mark of section IMPORT.
    TfrmRegisterImport(const QString &ASection, const QString &AFileName, const QString &AStatusKey,
                       std::vector<TImportFieldDef> AFields, QWidget *parent, TConnection *AConn);

    // The words of the progress line: "Ürün" or "Cari".
    virtual QString Noun() const = 0;
    virtual QString DoneMessage() const = 0;
    // Checks before the run: false stops it (the refusal has been shown).
    virtual bool CheckBeforeRun();
    virtual void SetRunning(bool ARunning);
    virtual void SaveLayoutExtras() {}
    virtual QStringList ReadLines(const QByteArray &ABytes) = 0;
    virtual QString PrepareLine(const QString &ALine) const { return ALine; }
    // One line's fields; throws TImportRefusal or EDatabaseError to stop the run.
    virtual void ImportLine(int ALineNo, const QStringList &AFields) = 0;

    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    // Where derived dialogs put their own controls, above the grid.
    QWidget *pnlOptions;
    bool fRunning = false;

private:
    bool Stop(const QString &AText, int AMessageType);

    QString fSection;
    QString fStatusKey;
    std::vector<TImportFieldDef> fFields;
    std::unique_ptr<TConnection> fOwnConn;
    TConnection *fConn;
};

// A line refused by the import's own rule, shown as a warning.
struct TImportRefusal {
    QString Message;
};
