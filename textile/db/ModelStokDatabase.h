#pragma once

// What the model card's barcode, price and movement pages read and write
// over the stock cards of a model's variants.
void RegisterModelStokDatabase();
