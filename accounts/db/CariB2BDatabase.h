#pragma once

// The rights of an account on the B2B channel: forms and warehouses.
void RegisterCariB2BDatabase();
