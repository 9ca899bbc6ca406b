#pragma once
#include <QString>
#include <QStringList>

class TConnection;

// The script files beside the program and the log of the last run.
QString CreationScriptFileName(); // "DB.TXT" in the program folder
QString UpdateScriptFileName();   // "DBUPDATE.TXT"
QString ScriptLogFileName();      // "DBLOG.TXT"

// Reads a script file. A byte-order mark (UTF-8, UTF-16) selects its encoding;
// without one a file of valid UTF-8 is read as such and any other file is in
// the Windows Turkish code page, as the scripts written for the old systems
// are. False with the file system's reason.
bool ReadScriptFile(const QString &fileName, QString &text, QString &error);

// How a batch runner treats its script and what it logs for a failing batch.
enum class TScriptVariant {
    // Lines beginning with "/*" are dropped; an entry is "Hata : " + error,
    // the lines of the batch as sent and one empty line.
    Creation,
    // Every line is sent; an entry is the error text alone.
    Update
};

// Runs the script's batches on the connection (each ended by a line that is
// exactly "GO"); a failing batch adds its entry to the log and the next one
// runs. Returns the number of batches run.
int RunScriptBatches(TConnection &conn, const QString &script, TScriptVariant variant,
                     QStringList &log);

// Saves the log over "DBLOG.TXT", one line each followed by CR LF, in the
// Windows Turkish code page; an empty log leaves an empty file. Throws
// std::runtime_error when the file cannot be written.
void SaveScriptLog(const QStringList &log);
