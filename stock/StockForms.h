#pragma once

// Registers the form factories of the stock items with the form registry,
// one line per form.
void RegisterStockForms();
