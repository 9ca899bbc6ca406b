#include "setup-tool/SetupCommands.h"
