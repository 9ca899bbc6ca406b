#pragma once
#include <QString>
#include <functional>

// The connection string with the value of its password ("Password" or "Pwd",
// as ConnectionStringWithoutPassword finds it) replaced by AMap of it, given
// and written back unquoted or quoted as needed; the rest stays as written.
QString MapConnectionPassword(const QString &connectionString,
                              const std::function<QString(const QString &)> &map);
