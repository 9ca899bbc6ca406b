#pragma once

// The size and dimension scales with their rows, the colours and the
// assortments.
void RegisterTextileCodesDatabase();
