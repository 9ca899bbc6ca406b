#pragma once

// Branches with their stocks, accounts and workplace details.
void RegisterSubeDatabase();
