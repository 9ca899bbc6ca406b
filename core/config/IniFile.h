#pragma once
#include <QString>

// A settings file in the Windows INI layout: "[section]" lines, "key=value"
// lines and ";" comment lines. Section and key names match without regard to
// case; a value is the raw text after the first "=", blanks around it removed.
//
// Nothing is cached: every read opens the file and every write reads, changes
// and replaces it, so that a value the settings tool or another form has just
// written is seen at once. A write keeps every other line of the file byte for
// byte and replaces the file through a temporary file in the same folder, so
// that a crash never leaves half a file behind.
class TIniFile {
public:
    // The permission bits a file gets when a write has to create it: the files
    // that may hold connection strings with passwords are made private to the
    // owner; an existing file always keeps the bits it has.
    enum class TNewFileMode { Shared, OwnerOnly };

    explicit TIniFile(const QString &fileName, TNewFileMode newFileMode = TNewFileMode::Shared);

    const QString &FileName() const { return fFileName; }

    // The value of AKey in ASection; "" when the file, the section or the key
    // is missing or the file cannot be read.
    QString ReadString(const QString &ASection, const QString &AKey) const;

    // Sets AKey of ASection to AValue, creating the file, the section and the
    // key as needed. A line break inside AValue would start a new line of the
    // file (and so could plant another key), so it is written as a blank.
    // Throws std::invalid_argument for a section name holding "]" or a line
    // break and for an empty key or one holding "=" or a line break (such a
    // name could never be read back), and std::runtime_error when the file
    // cannot be written.
    void WriteString(const QString &ASection, const QString &AKey, const QString &AValue) const;

private:
    QString fFileName;
    TNewFileMode fNewFileMode;
};
