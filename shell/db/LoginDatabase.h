#pragma once

// The login row of each logged-in user (TBL_USER_AKTIF with the procedures
// "SP_USER_AKTIF_LIST;1", "SP_USER_AKTIF_INSERT;1", "SP_USER_AKTIF_DELETE;1")
// and the user list the logins read ("SP_USER_MAIN_LIST;1" by code and state).
void RegisterLoginDatabase();
