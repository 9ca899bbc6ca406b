#pragma once

// The account code tables: types, special codes, regions and groups.
void RegisterCariKodDatabase();
