#pragma once

// Registers the tables and procedures of this folder (and, first, those it
// builds on). Safe to call more than once.
void RegisterDocumentsDatabase();
