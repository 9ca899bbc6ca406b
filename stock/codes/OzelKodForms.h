#pragma once

// Registers the form factories of the special-code cards (the stock special
// codes and the captions of both kinds) with the form registry.
void RegisterOzelKodForms();
