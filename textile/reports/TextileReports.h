#pragma once

// The size-matrix reports over the models' stock movements.

// Registers their procedures (and, first, the models they read).
void RegisterTextileReportDatabase();

// Registers their form factories.
void RegisterTextileReportForms();
