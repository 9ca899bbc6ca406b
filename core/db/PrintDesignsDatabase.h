#pragma once

// The print designs of the forms (TBL_PRINT_DESIGN): per form, the design file
// in the "Print" folder, the procedures that feed its data sets in order, and
// whether it is previewed and whether the printer dialog shows; with their
// list procedure "SP_PRINT_DESIGN_LIST;1" (all entries, or those of "@FORMID").
void RegisterPrintDesignsDatabase();
