#include "core/session/ProgramValues.h"

QString MerkezDepoID;
bool AutoOrderMode = false;
