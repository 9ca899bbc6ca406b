#pragma once

// Registers every form of the program with the form registry and connects the
// hooks through which the lower layers reach the shell. Talvo calls it once
// before start-up; tests that open forms call it too.
void RegisterAllForms();
