#pragma once

// Registers the tables and procedures of every folder. Both programs and every
// test call it before they open a company database.
void RegisterDatabaseObjects();
