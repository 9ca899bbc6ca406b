#pragma once

// The touch sale's own procedures: the section bar of the sale screen and
// the touch invoice list. Safe to call more than once.
void RegisterHizliSatisDatabase();
