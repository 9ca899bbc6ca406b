#pragma once

// The account master: the account, its first address and its special codes.
void RegisterCariMainDatabase();
