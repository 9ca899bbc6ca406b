#pragma once

// The bulk assignments of accounts and the supplier bulk form's procedures.
void RegisterCariTopluDatabase();
