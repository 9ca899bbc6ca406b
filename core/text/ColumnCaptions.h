#pragma once
#include <QString>

// The heading of a result column that its form gives none: a readable Turkish
// one for the record stamps every table carries and for the columns many
// tables share (accounting codes, description); the column's own name for any
// other, since a guess would show a wrong word.
QString DefaultColumnCaption(const QString &AColumn);
