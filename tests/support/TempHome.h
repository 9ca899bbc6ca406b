#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty program folder for one test: TALVO_HOME points at a temporary
// folder for the lifetime of the object, which puts back the previous value
// (or its absence) and removes the folder with everything in it.
class TTempHome {
public:
    TTempHome();
    ~TTempHome();
    TTempHome(const TTempHome &) = delete;
    TTempHome &operator=(const TTempHome &) = delete;

    bool IsValid() const { return fDir.isValid(); }
    // The folder, with a trailing "/" (what ProgramFolder() gives).
    QString Path() const;
    // A file in the folder.
    QString FilePath(const QString &name) const;

private:
    QTemporaryDir fDir;
    bool fHadPrevious;
    QByteArray fPrevious;
};
