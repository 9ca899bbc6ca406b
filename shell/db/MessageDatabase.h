#pragma once

// The internal messages between users (TBL_MESSAGE, one row per receiver) as
// far as the main window needs them: a message is written, and the count of
// a user's unread messages is read by the message timer.
void RegisterMessageDatabase();
