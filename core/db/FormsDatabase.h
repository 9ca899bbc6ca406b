#pragma once

// The registration of the program's forms in the form catalogue at start-up and
// the browse-right lookup of the action catalogue. The catalogue and the rights
// tables themselves belong to the rights routines (RightsDatabase.h).
void RegisterFormsDatabase();
