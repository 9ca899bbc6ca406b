#pragma once
#include "core/hooks/Hook.h"

#include <QString>
#include <optional>

class TfrmlstMain;

// Runs a lookup list made for one choice, modally, and hands back the chosen
// row: its ID, ATextField and, where AExtraField is given, that field as the
// second text. Nothing when the list was cancelled or the row has no ID.
std::optional<TLookupChoice> ChooseFromList(TfrmlstMain &AList, const QString &ATextField,
                                            const QString &AExtraField = QString(),
                                            const QString &AIDField = QStringLiteral("ID"));
