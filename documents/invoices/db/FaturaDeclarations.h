#pragma once

// The invoice tables' declaration, for the registration of their procedures.
void DeclareFaturaTables();
