#pragma once

// The users, their groups, their form rights and special rights, their stock
// and account assignments and their defaults, on the database side.
void RegisterUserAdminDatabase();
