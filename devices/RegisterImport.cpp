/*
 * Runs the import of a fixed-column register file: the bytes are decoded to lines, each line is
 * cut by the layout in the grid, checked field by field, and handed to the derived dialog to be
 * stored. All lines share one transaction, so the first refusal or database error leaves nothing
 * of the file behind. The free functions do the cutting, decoding and checking without touching
 * the dialog. Settings keys carry the state between runs: the layout, the time of the file last
 * offered, and a status that goes from "1" (waiting) to "2" (done).
 */
#include "devices/RegisterImport.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/forms/FormHelpers.h"
#include "core/outside/LabelPrinting.h"
#include "core/outside/RegisterFiles.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/text/Codec.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {
// Covers everything up to the space, plus DEL and the control characters from U+0080 to U+009F. A
// no-break space is neither, so it stays in the field.
bool IsTrimmed(QChar AChar) {
    return AChar.unicode() <= 0x20 || AChar.category() == QChar::Other_Control;
}

// While a whole file goes into one transaction, the undo pages of each
// statement (every written stock row fires its name index's triggers) stay
// in memory instead of a temporary file on the disk; the setting the
// connection had comes back after the run.
class TMemoryTempStore {
public:
    // SQLite does not allow temp_store to be changed inside a transaction, so this object must be
    // made before BeginTrans; within one it does nothing.
    explicit TMemoryTempStore(TConnection &AConn) : fConn(AConn) {
        if (fConn.Provider() != TProvider::SQLite || fConn.InTransaction())
            return;
        QSqlQuery &q = fConn.Exec(QStringLiteral("PRAGMA temp_store"));
        fOld = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        // 2 is SQLite's value for MEMORY: the setting is already right, and with fSet still false
        // the destructor changes nothing.
        if (fOld == 2)
            return;
        fConn.ExecScript(QStringLiteral("PRAGMA temp_store = MEMORY"));
        fSet = true;
    }
    ~TMemoryTempStore() {
        if (!fSet || fConn.InTransaction())
            return;
        try {
            fConn.ExecScript(QStringLiteral("PRAGMA temp_store = %1").arg(fOld));
        } catch (const EDatabaseError &) {
            // The run is over; a setting not given back costs nothing but memory.
        }
    }

private:
    TConnection &fConn;
    int fOld = 0;
    bool fSet = false;
};
} // namespace

QString RegisterDataFile(const QString &AName) {
    QString folder = ReadIni(QStringLiteral("DB"), QStringLiteral("PATHDATA")).trimmed();
    // Backslashes become slashes first, so that the loop below finds either kind at the end:
    // "C:\Data\" and "URUN.DAT" give "C:/Data/URUN.DAT".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + AName;
}

TImportFieldDef ImportField(const char *ACaption, const char *AStem, const char *AStart,
                            const char *ALength, TImportFieldKind AKind) {
    // Captions hold Turkish letters and are read as UTF-8; stems and defaults are plain ASCII, for
    // which Latin-1 is enough.
    const QString stem = QLatin1String(AStem);
    return TImportFieldDef{QString::fromUtf8(ACaption), stem + QStringLiteral("BAS"),
                           QLatin1String(AStart),       stem + QStringLiteral("UZ"),
                           QLatin1String(ALength),      AKind};
}

QString RawImportField(const QString &ALine, int AStart, int ALength) {
    if (ALength <= 0)
        return QString();
    // Start 8 with length 20 takes the characters at indexes 7 to 26. A line that ends earlier
    // gives a shorter field, and one that ends before the start an empty one.
    const int start = AStart < 1 ? 1 : AStart;
    return ALine.mid(start - 1, ALength);
}

QString CutImportField(const QString &ALine, int AStart, int ALength) {
    const QString field = RawImportField(ALine, AStart, ALength);
    // The two indexes close in on the field from both ends. In a field of blanks, from reaches to
    // in the first loop, the second does not run, and the result is empty.
    qsizetype from = 0, to = field.size();
    while (from < to && IsTrimmed(field.at(from)))
        ++from;
    while (to > from && IsTrimmed(field.at(to - 1)))
        --to;
    return field.mid(from, to - from);
}

QStringList SplitImportLines(const QString &AText) {
    QString text = AText;
    // The pair must be replaced before the single CR, or each CR LF would count as two line breaks
    // and shift the line numbers in the messages.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One break is removed, not all: "A\r\nB\r\n" gives two lines, while a further empty line at
    // the end is kept as a line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QStringList SystemCodePageLines(const QByteArray &ABytes) {
    return DecodeLabelTemplate(ABytes).Lines;
}

QStringList ProductFileLines(const QByteArray &ABytes, bool AEncoding) {
    if (AEncoding) {
        // Stateless makes a character cut off at the end of the bytes count as an error instead of
        // being held back for a next call.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // The decoding takes place on conversion to QString, so the text must be built before
        // hasError is asked.
        const QString text = utf8.decode(ABytes);
        if (!utf8.hasError())
            return SplitImportLines(text);
    }
    // Bytes that are not UTF-8 are letters of the code page, never cut to
    // seven bits: that made control characters of them.
    return SystemCodePageLines(ABytes);
}

QString ImportFieldRefusal(int ALineNo, const QString &ACaption) {
    return QStringLiteral("%1 Nolu Satırdaki %2 Bilgisi Geçersiz.!").arg(ALineNo).arg(ACaption);
}

bool IsFaithfulImportField(TImportFieldKind AKind, const QString &ARaw, const QString &AField) {
    // Looks at the field before trimming, because a NUL at either end would be trimmed away and go
    // unnoticed.
    if (ARaw.contains(QChar(0)))
        return false;
    switch (AKind) {
    case TImportFieldKind::Plain:
        return true;
    case TImportFieldKind::Text:
        // Works on the trimmed field, so control characters that merely pad its ends are accepted.
        for (const QChar c : AField)
            if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
                return false;
        return true;
    case TImportFieldKind::Count:
    case TImportFieldKind::Amount: {
        // What the line's own reading makes a number of; a minus anywhere
        // is a negative value or no number.
        return !AField.contains(QLatin1Char('-'));
    }
    }
    return true;
}

TDecimal ImportPrice(const QString &AField, int ADivisor) {
    // With divisor 100, "1250" becomes 12.50; with 1000, "1245" is 1.245 and rounds to 1.24, the
    // even neighbour. A divisor below 1 counts as 100, and a division without a result gives
    // TDecimal().
    const TDecimal value = TextToDecimalDef(AField, TDecimal());
    return TDecimal::Divide(value, TDecimal(ADivisor < 1 ? 100 : ADivisor), 2, TRounding::HalfEven)
        .value_or(TDecimal());
}

QString RegisterRequestFile() {
    const QString kasaNo = ReadIni(QStringLiteral("DB"), QStringLiteral("POSKASANO")).trimmed();
    if (kasaNo.isEmpty())
        return QString();
    // The value becomes part of a file name, so a separator, a dot or a letter in it makes the
    // whole name empty.
    for (const QChar c : kasaNo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    return RegisterDataFile(QStringLiteral("MESAJ.") + kasaNo);
}

bool AnswerRegisterRequest() {
    const QString file = RegisterRequestFile();
    // Existence is tested first because opening with WriteOnly would create the file.
    if (file.isEmpty() || !QFileInfo(QFileInfo(file).absolutePath()).isDir() ||
        !QFileInfo(file).isFile())
        return false;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The answer replaces the content of the request file; nothing of the request is kept.
    const QByteArray answer =
        EncodeText(QStringLiteral("300000000000000\r\n"), TCodePage::Windows1254);
    return out.write(answer) == answer.size();
}

bool CheckRegisterDataFile(TConnection &AConn, const QString &AFileName,
                           const std::function<void()> &AOpen) {
    const QString file = RegisterDataFile(AFileName);
    const QFileInfo info(file);
    if (file.isEmpty() || !QFileInfo(info.absolutePath()).isDir() || !info.isFile())
        return false;
    const bool urun = AFileName == QLatin1String("URUN.DAT");
    const QString dateKey =
        urun ? QStringLiteral("URUNDATLASTDATE") : QStringLiteral("CARIDATLASTDATE");
    const QString statusKey =
        urun ? QStringLiteral("URUNIMPORTSTATUS") : QStringLiteral("CARIIMPORTSTATUS");
    // Taken before the dialog opens: if the file is replaced while the user is importing, the
    // stored time is the older one and the new file is offered at the next check.
    const QDateTime modified = info.lastModified();
    // The comparison is on text to the second, in the short date format, so a change of that
    // format also makes a known file look new.
    const QString time = modified.date().toString(ShortDateFormat()) + QLatin1Char(' ') +
                         modified.time().toString(QStringLiteral("HH:mm:ss"));
    // True here means that the file is present, although nothing is offered for it.
    if (time == ReadIni(QStringLiteral("IMPORT"), dateKey))
        return true;
    // Written before the dialog can run, so that a completed import may replace this "1" with its
    // "2".
    WriteIni(QStringLiteral("IMPORT"), statusKey, QStringLiteral("1"));
    Beeper().Beep(800, 200);
    if (GetSetting(AConn, QStringLiteral("OTOMATIKUPDATE")) == QLatin1String("1")) {
        AOpen();
    } else if (Prompt().Question(QStringLiteral("Data"),
                                 urun ? QStringLiteral("Ürün Bilgileri Geldi Güncellemek İstiyor "
                                                       "musunuz?")
                                      : QStringLiteral("Cari Bilgileri Geldi Güncellemek İstiyor "
                                                       "musunuz?"))) {
        AOpen();
    }
    // Also after a No: the same file is not offered again.
    WriteIni(QStringLiteral("IMPORT"), dateKey, time);
    return true;
}

TfrmRegisterImport::TfrmRegisterImport(const QString &ASection, const QString &AFileName,
                                       const QString &AStatusKey,
                                       std::vector<TImportFieldDef> AFields, QWidget *parent,
                                       TConnection *AConn)
    : QDialog(parent), fSection(ASection), fStatusKey(AStatusKey), fFields(std::move(AFields)),
      fConn(AConn) {
    // After this block fConn is set in either case. An own connection copies the main one's string
    // and session; when there is no main connection it exists but is not opened here.
    if (!fConn) {
        fOwnConn = std::make_unique<TConnection>();
        if (dmdPrj && dmdPrj->connDB) {
            fOwnConn->ConnectionString = dmdPrj->connDB->ConnectionString;
            fOwnConn->Session() = dmdPrj->connDB->Session();
            fOwnConn->Open();
        }
        fConn = fOwnConn.get();
    }
    auto *layout = new QVBoxLayout(this);
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    edtFileName->setMaxLength(255);
    // The path comes from the settings and is shown for information; the user cannot type another.
    edtFileName->setEnabled(false);
    edtFileName->setText(RegisterDataFile(AFileName));
    layout->addWidget(edtFileName);
    pnlOptions = new QWidget(this);
    auto *options = new QHBoxLayout(pnlOptions);
    options->setContentsMargins(0, 0, 0, 0);
    chkDos = new QCheckBox(QStringLiteral("Dos Modu"), pnlOptions);
    chkDos->setObjectName(QStringLiteral("chkDos"));
    chkDos->setChecked(ReadIni(fSection, QStringLiteral("DOSMODE")) == QLatin1String("1"));
    options->addWidget(chkDos);
    layout->addWidget(pnlOptions);

    grdMain = new QTableWidget(int(fFields.size()), 4, this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Alan Adı"),
                                        QStringLiteral("Başlangıç"), QStringLiteral("Uzunluk")});
    grdMain->verticalHeader()->hide();
    grdMain->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int r = 0; r < int(fFields.size()); ++r) {
        const TImportFieldDef &f = fFields[size_t(r)];
        auto cell = [](const QString &AText, bool AEditable) {
            auto *item = new QTableWidgetItem(AText);
            if (!AEditable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            return item;
        };
        // For a row with default "8", a stored "abc" is shown as "8". For a row with an empty
        // default, "abc" stays visible and counts as 0 when the line is cut.
        auto stored = [this](const QString &AKey, const QString &ADefault) {
            const QString text = ReadIni(fSection, AKey);
            if (ADefault.isEmpty())
                return text;
            bool ok = false;
            text.trimmed().toInt(&ok);
            return ok ? text : ADefault;
        };
        grdMain->setItem(r, 0, cell(QString::number(r + 1), false));
        grdMain->setItem(r, 1, cell(f.Caption, false));
        grdMain->setItem(r, 2, cell(stored(f.StartKey, f.StartDefault), true));
        grdMain->setItem(r, 3, cell(stored(f.LengthKey, f.LengthDefault), true));
    }
    grdMain->setCurrentCell(0, 2);
    pnlAyar = new QFrame(this);
    pnlAyar->setObjectName(QStringLiteral("pnlAyar"));
    pnlAyar->setFrameShape(QFrame::StyledPanel);
    auto *ayar = new QVBoxLayout(pnlAyar);
    ayar->addWidget(
        new QLabel(QStringLiteral("Ayarları Yapabilmek İçin İki Defa Tıklayınız.!"), pnlAyar));
    // The panel is a plain QFrame, so its double click reaches this dialog through eventFilter.
    pnlAyar->installEventFilter(this);
    layout->addWidget(pnlAyar);
    layout->addWidget(grdMain);
    grdMain->hide();

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(lblInfo);
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(pnlBottom);
    btnImport = new QPushButton(pnlBottom);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnCancel = new QPushButton(QStringLiteral("Kapat"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addStretch();
    bottom->addWidget(btnImport);
    bottom->addWidget(btnCancel);
    layout->addWidget(pnlBottom);
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    tmrClose = new QTimer(this);
    tmrClose->setObjectName(QStringLiteral("tmrClose"));
    // The short delay leaves the closing text visible for a moment after an unattended run.
    tmrClose->setInterval(300);
    connect(tmrClose, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default, so it is stopped before the dialog is accepted.
        tmrClose->stop();
        accept();
    });
}

// Defined here because fOwnConn needs the full TConnection type to be destroyed, and the header
// only declares its name.
TfrmRegisterImport::~TfrmRegisterImport() = default;

TConnection &TfrmRegisterImport::Connection() const {
    return *fConn;
}

// Text that is no number gives 0, which the cutting treats as column 1; for LengthOf the same 0
// empties the field.
int TfrmRegisterImport::StartOf(int ARow) const {
    return grdMain->item(ARow, 2)->text().trimmed().toInt();
}

int TfrmRegisterImport::LengthOf(int ARow) const {
    return grdMain->item(ARow, 3)->text().trimmed().toInt();
}

void TfrmRegisterImport::ShowLayout() {
    pnlAyar->hide();
    grdMain->show();
}

bool TfrmRegisterImport::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Any other event, and any other watched object, goes on to QDialog.
    if (AWatched == pnlAyar && AEvent->type() == QEvent::MouseButtonDblClick) {
        ShowLayout();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmRegisterImport::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    // A dialog that is hidden and shown again must not start a second unattended run.
    if (!IsFirstShow)
        return;
    IsFirstShow = false;
    btnImport->setFocus();
    // The zero timer puts the run off until control is back in the event loop, so showEvent
    // finishes first.
    if (GetSetting(Connection(), QStringLiteral("OTOMATIKUPDATE")) == QLatin1String("1"))
        QTimer::singleShot(0, this, [this] { btnImportClick(); });
}

void TfrmRegisterImport::closeEvent(QCloseEvent *AEvent) {
    // The run lets window messages through, so a close request can arrive in the middle of it.
    // Accepting one would end the dialog while its loop and transaction are still going.
    if (fRunning) {
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

void TfrmRegisterImport::keyPressEvent(QKeyEvent *AEvent) {
    // QDialog takes Escape as a reject, which would get past the closing check during a run, so
    // the key is swallowed.
    if (fRunning && AEvent->key() == Qt::Key_Escape)
        return;
    // While the grid has the focus, Enter stays with it for editing the cells instead of moving on
    // to the next control.
    if (!grdMain->hasFocus() && MoveFocusOnEnter(this, AEvent))
        return;
    QDialog::keyPressEvent(AEvent);
}

bool TfrmRegisterImport::CheckBeforeRun() {
    return true;
}

void TfrmRegisterImport::SetRunning(bool ARunning) {
    // This flag is what btnImportClick, closeEvent and keyPressEvent test, so an override has to
    // keep setting it by calling this method.
    fRunning = ARunning;
    pnlBottom->setEnabled(!ARunning);
}

// Returns false every time, so that a caller can end the run with "return Stop(...)". Callers roll
// back first: the message may stay open for as long as the user likes, and the transaction should
// not.
bool TfrmRegisterImport::Stop(const QString &AText, int AMessageType) {
    SetRunning(false);
    ShowMessageForm(AText, TMessageType(AMessageType));
    lblInfo->setText(AText);
    return false;
}

bool TfrmRegisterImport::btnImportClick() {
    // Messages handled during the run, or the unattended start meeting a click, could otherwise
    // begin a second run inside the first.
    if (fRunning)
        return false;
    const QString fileName = edtFileName->text();
    if (!QFileInfo(fileName).isFile()) {
        ShowMessageForm(QStringLiteral("Dosya Bulunamadı.!"), mtWarning);
        return false;
    }
    // Comes before SetRunning and before any settings are written, so a refusal here changes
    // nothing.
    if (!CheckBeforeRun())
        return false;
    SetRunning(true);
    // The layout is saved before the file is read, so the user's columns are kept even if the
    // import then fails.
    for (int r = 0; r < int(fFields.size()); ++r) {
        WriteIni(fSection, fFields[size_t(r)].StartKey, grdMain->item(r, 2)->text());
        WriteIni(fSection, fFields[size_t(r)].LengthKey, grdMain->item(r, 3)->text());
    }
    WriteIni(fSection, QStringLiteral("DOSMODE"),
             chkDos->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SaveLayoutExtras();

    // A file that cannot be read leaves the dialog usable and the database as it was.
    QFile file(fileName);
    // The limit is 67108864 bytes, which the message shows as 64 MB. A file of exactly that size
    // is still accepted.
    if (QFileInfo(fileName).size() > kImportFileLimit)
        return Stop(QStringLiteral("Dosya Boyutu %1 MB Sınırını Aşıyor.!")
                        .arg(kImportFileLimit / (1024 * 1024)),
                    mtError);
    if (!file.open(QIODevice::ReadOnly))
        return Stop(file.errorString(), mtError);
    const QByteArray bytes = file.read(kImportFileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return Stop(file.errorString(), mtError);
    file.close();
    const QStringList lines = ReadLines(bytes);
    const int n = int(lines.size());

    TConnection &conn = Connection();
    // Optional so that it can be filled inside the try block and still live until the method
    // returns, which is after the commit or rollback.
    std::optional<TMemoryTempStore> tempStore;
    try {
        // Must come before BeginTrans, because its constructor leaves the setting alone once a
        // transaction is open.
        tempStore.emplace(conn);
        conn.BeginTrans();
    } catch (const EDatabaseError &e) {
        return Stop(e.Message, mtError);
    }
    for (int i = 0; i < n; ++i) {
        // The line is painted only when the window's messages are let through.
        if (i % 50 == 0) {
            lblInfo->setText(
                QStringLiteral("%1 / %2 Adet %3 Kontrol Import Edildi.").arg(i).arg(n).arg(Noun()));
            // Clicks, keys and timers are handled here with the transaction open, which is why
            // fRunning guards the ways to close or restart.
            QCoreApplication::processEvents();
        }
        // Blank lines are skipped but still counted, so i + 1 in the messages matches the line's
        // place in the file.
        if (lines[i].trimmed().isEmpty())
            continue;
        // The columns apply to the prepared line, so a derived dialog that changes it here also
        // moves what the layout cuts.
        const QString line = PrepareLine(lines[i]);
        QStringList fields;
        QString refusal;
        // The cutting goes on after a refusal, but only the first is kept, so the message names
        // the topmost bad row of the grid.
        for (int r = 0; r < int(fFields.size()); ++r) {
            const QString raw = RawImportField(line, StartOf(r), LengthOf(r));
            fields << CutImportField(line, StartOf(r), LengthOf(r));
            if (refusal.isEmpty() &&
                !IsFaithfulImportField(fFields[size_t(r)].Kind, raw, fields.last()))
                refusal = ImportFieldRefusal(i + 1, fFields[size_t(r)].Caption);
        }
        // A NUL between the fields is as little part of the format.
        if (refusal.isEmpty() && line.contains(QChar(0)))
            refusal = QStringLiteral("%1 Nolu Satırda Geçersiz Karakter Var.!").arg(i + 1);
        if (!refusal.isEmpty()) {
            conn.RollbackTrans();
            return Stop(refusal, mtWarning);
        }
        try {
            ImportLine(i + 1, fields);
        } catch (const TImportRefusal &refusal) {
            conn.RollbackTrans();
            return Stop(refusal.Message, mtWarning);
        } catch (const EDatabaseError &e) {
            // The error may already have ended the transaction, in which case there is nothing
            // left to roll back.
            if (conn.InTransaction())
                conn.RollbackTrans();
            return Stop(QStringLiteral("%1 Nolu Satırda Hata : ").arg(i + 1) + e.Message, mtError);
        }
    }
    try {
        conn.CommitTrans();
    } catch (const EDatabaseError &e) {
        // A failed commit can leave the transaction open; it is closed here so that the connection
        // can be used for another attempt.
        if (conn.InTransaction())
            conn.RollbackTrans();
        return Stop(e.Message, mtError);
    }
    SetRunning(false);
    lblInfo->setText(QStringLiteral("İşlem Tamamlandı."));
    // The register is answered after the commit, so a run that was stopped or refused leaves its
    // request waiting. The result is not used: an import without a waiting request is complete
    // too.
    AnswerRegisterRequest();
    WriteIni(QStringLiteral("IMPORT"), fStatusKey, QStringLiteral("2"));
    // An unattended run closes by timer, without a message that would wait for someone to confirm
    // it; otherwise the dialog stays open after the message.
    if (GetSetting(conn, QStringLiteral("OTOMATIKUPDATE")) == QLatin1String("1"))
        tmrClose->start();
    else
        ShowMessageForm(DoneMessage(), mtOk);
    return true;
}
