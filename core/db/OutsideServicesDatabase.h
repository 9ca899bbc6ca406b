#pragma once

// The tables and procedures of the exchange-rate update and of SMS sending:
// the currencies with their daily rates, and the sent messages with their
// recipients.
void RegisterOutsideServicesDatabase();
