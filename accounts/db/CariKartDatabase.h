#pragma once

// The account card's own rows beside the master: identity, guarantors,
// sub-accounts and order criteria.
void RegisterCariKartDatabase();
