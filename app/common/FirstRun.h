#pragma once
#include <QString>

struct TFirstRunResult {
    bool Ok = true;
    bool Created = false;
    QString AdminPassword; // shown once
    QString DatabaseFile;  // the embedded company database it made
    QString Error;
};

// On a workstation whose settings file names no company database, creates the
// embedded one in the program folder's data folder and enters it in the
// settings (CONNSTR and DBLIST). Does nothing when CONNSTR is set.
TFirstRunResult PrepareEmbeddedDatabase();
