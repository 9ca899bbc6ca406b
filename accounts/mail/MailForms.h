#pragma once

// The mail group card and an account's e-mail list.
void RegisterMailForms();
// The calls other folders make into these forms, installed after every
// folder's forms are registered.
void InstallMailHooks();
