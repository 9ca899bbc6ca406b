#pragma once

// The procedures behind the bulk assignment forms and the quick grouping
// dialog: the stock list of one classification value and the updates that
// give stocks one value of a classification.
void RegisterTopluAtamaDatabase();
