#pragma once

// The order tables' declaration, for the registration of their procedures.
void DeclareSiparisTables();
