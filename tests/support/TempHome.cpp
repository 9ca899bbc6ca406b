/*
 * Swaps the process-wide TALVO_HOME for an object's lifetime, so overlapping objects must end in
 * reverse order.
 */
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

TTempHome::TTempHome()
    : fHadPrevious(qEnvironmentVariableIsSet("TALVO_HOME")), fPrevious(qgetenv("TALVO_HOME")) {
    // Must come before qputenv: after a throw here no destructor runs to restore the variable.
    if (!fDir.isValid())
        throw std::runtime_error("temporary program folder could not be made");
    qputenv("TALVO_HOME", QFile::encodeName(fDir.path()));
}

TTempHome::~TTempHome() {
    // fPrevious is empty for an unset variable and an empty one alike.
    if (fHadPrevious)
        qputenv("TALVO_HOME", fPrevious);
    else
        qunsetenv("TALVO_HOME");
}

QString TTempHome::Path() const {
    return fDir.path() + QLatin1Char('/');
}

QString TTempHome::FilePath(const QString &name) const {
    return fDir.filePath(name);
}
