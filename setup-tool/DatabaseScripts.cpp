/*
 * Brings SQL script files from the program folder to a connection and their errors into a log
 * file. ReadScriptFile turns the bytes of a file into text, RunScriptBatches sends that text and
 * shapes the failures into log lines, and SaveScriptLog writes the lines the caller has gathered.
 */
#include "setup-tool/DatabaseScripts.h"
#include "core/config/Settings.h"
#include "core/db/Script.h"
#include "core/text/Codec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <stdexcept>

QString CreationScriptFileName() {
    return ProgramFolder() + QStringLiteral("DB.TXT");
}

QString UpdateScriptFileName() {
    return ProgramFolder() + QStringLiteral("DBUPDATE.TXT");
}

QString ScriptLogFileName() {
    return ProgramFolder() + QStringLiteral("DBLOG.TXT");
}

bool ReadScriptFile(const QString &fileName, QString &text, QString &error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 dosyası açılamadı: %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1 dosyası okunamadı: %2").arg(fileName, file.errorString());
        return false;
    }
    // The mark is looked for first because it settles the encoding; without one the answer is
    // empty and the bytes are tried as UTF-8 below.
    if (const std::optional<QStringConverter::Encoding> bom =
            QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // drops the mark itself
        text = decoder.decode(bytes);
        return true;
    }
    // A file written here without a mark is UTF-8; bytes that are no valid
    // UTF-8 are the Turkish code page of the old systems.
    QStringDecoder utf8(QStringConverter::Utf8);
    text = utf8.decode(bytes);
    // The assignment above does the actual decoding, so hasError has its answer only after it. The
    // single byte FE, an "ş" in the Turkish code page, never occurs in UTF-8 and leads to the
    // fallback.
    if (!utf8.hasError())
        return true;
    text = DecodeText(bytes, TCodePage::Windows1254);
    return true;
}

int RunScriptBatches(TConnection &conn, const QString &script, TScriptVariant variant,
                     QStringList &log) {
    TScriptOptions options;
    // Only the creation script drops the object banners its generator writes
    // ("/****** Object: ..."); the update script sends every line.
    options.SkipLinesStartingWith =
        variant == TScriptVariant::Creation ? QStringLiteral("/*") : QString();
    const TScriptResult result = RunScript(conn, script, options);
    // ErrorTexts and FailedBatches run in parallel: index i means the same failed batch in both.
    for (int i = 0; i < result.ErrorTexts.size(); ++i) {
        if (variant == TScriptVariant::Update) {
            log << result.ErrorTexts[i];
            continue;
        }
        log << QStringLiteral("Hata : ") + result.ErrorTexts[i];
        // Split into separate entries so that SaveScriptLog ends each line of the batch with CR
        // LF.
        log << result.FailedBatches[i].split(QLatin1Char('\n'));
        log << QString();
    }
    return result.Batches;
}

void SaveScriptLog(const QStringList &log) {
    QByteArray bytes;
    for (const QString &line : log) {
        bytes += EncodeText(line, TCodePage::Windows1254);
        bytes += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the old log at commit, so a save that
    // fails leaves the previous log in place.
    QSaveFile file(ScriptLogFileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("%1 dosyası yazılamadı: %2")
                                     .arg(ScriptLogFileName(), file.errorString())
                                     .toStdString());
}
