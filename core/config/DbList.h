#pragma once
#include <QString>

// The company databases the login offers: section DBLIST of the settings file,
// keys "1" to "100", each "name~connection string".
// Writes into the first empty key; a name already listed is not entered twice.
// False when the name is listed already or all keys are taken.
bool AddDbListEntry(const QString &name, const QString &connectionString);
