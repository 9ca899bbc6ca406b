#pragma once

// The shortcut keys of the sale screens: the sections, each section's main
// keys (a product, a group or package of products, a screen function) and
// the products of its group keys, with the reads the quick-sale invoice
// takes of them ("SP_SHORTCUT_MAIN_BROWSE;1", "SP_SHORTCUT_DETAY_BROWSE;1").
// Safe to call more than once.
void RegisterKisayolDatabase();
