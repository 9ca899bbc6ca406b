#pragma once

// The rows of the stock card's plain pages: the special-code values, the
// supplier codes, the branch settings and the features. Each goes with its
// stock.
void RegisterStokKartSubDatabase();
