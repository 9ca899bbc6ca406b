/*
 * Defines two mutable program-wide globals: an empty string and a false flag.
 */
#include "core/ProgramValues.h"

QString MerkezDepoID;
bool AutoOrderMode = false;
