#pragma once

// The SMS templates: one text per template kind ("C" the debt reminder to an
// account, "F" the invoice notice), TBL_SMS_SABLON with "SP_SMS_SABLON_LIST;1"
// and "SP_SMS_SABLON_INSERT_UPDATE;1".
void RegisterSmsSablonDatabase();
