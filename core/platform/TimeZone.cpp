#include "core/platform/TimeZone.h"

#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

void PinLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // Without the file the library's default is UTC either way.
    if (!QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
