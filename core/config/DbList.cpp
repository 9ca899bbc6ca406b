/*
 * Adds a company database to the numbered list in the settings.
 */
#include "core/config/DbList.h"
#include "core/config/Settings.h"

bool AddDbListEntry(const QString &name, const QString &connectionString) {
    const QString section = QStringLiteral("DBLIST");
    int firstEmpty = 0;
    for (int i = 1; i <= 100; ++i) {
        const QString value = ReadIni(section, QString::number(i));
        if (value.isEmpty()) {
            // The scan goes on past the first gap, since the name may stand later: with "2" empty
            // and "B" under "3", adding "B" fails and "C" goes to "2".
            if (firstEmpty == 0)
                firstEmpty = i;
            continue;
        }
        const int tilde = value.indexOf(QLatin1Char('~'));
        if (tilde > 0 && value.left(tilde) == name)
            return false;
    }
    if (firstEmpty == 0)
        return false;
    WriteIni(section, QString::number(firstEmpty), name + QLatin1Char('~') + connectionString);
    return true;
}
