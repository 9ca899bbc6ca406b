#pragma once

// Tables and procedures of user rights and the change log: the form catalogue,
// the users' rights on forms, the named special rights with each user's grant,
// and the change-log rows that saves and deletions write.
void RegisterRightsDatabase();
