#pragma once
#include "core/hooks/Hook.h"

#include <QString>

// The e-mail form of the messaging part.
struct TMailHooks {
    // A written export handed to the e-mail form: the file to attach and the
    // subject. Empty, the export is written and nothing opens.
    THook<void(const QString &AFileName, const QString &ASubject)> SendFile{"Mail.SendFile"};
};
