#pragma once

// Mail groups and the e-mail address rows (TBL_MAIL_GRUP, TBL_MAIL_LIST) with
// their procedures. The address rows are one list for the whole company: an
// account's own addresses are the rows that carry its CARIID, and the
// messaging part's address card edits the same rows one at a time.
void RegisterMailDatabase();
