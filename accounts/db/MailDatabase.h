#pragma once

// Mail groups and the accounts' e-mail addresses.
void RegisterMailDatabase();
