#pragma once
#include <QString>

// Tables and procedures of the application core: error log, settings, temporary
// values, users, their groups and defaults, record navigation, procedure
// messages, the special-code captions.
void RegisterCoreDatabase();

// Which entity a kind letter of "SP_GET_DEFAULTS;1" names: the column of the
// user's defaults row that holds its ID, and the entity's table with its code
// and name columns. Each subsystem registers the kinds it owns.
void RegisterDefaultKind(const QString &letter, const QString &defaultsColumn, const QString &table,
                         const QString &codeColumn, const QString &nameColumn);
