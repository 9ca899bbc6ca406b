#pragma once

// The procedures of the administration tools: a user's own password change
// ("SP_USER_MAIN_CHANGE_PASSWORD;1") and the automatic code definitions
// ("SP_OTOMATIK_KOD_LIST;1", "_INSERT;1", "_UPDATE;1", "_DELETE;1"; the
// picker's own procedures stay those of core/db). The settings editor and the
// error log use the procedures their tables were declared with.
void RegisterAdminToolsDatabase();
