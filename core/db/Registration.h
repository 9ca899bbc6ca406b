#pragma once

// Each folder adds its tables and procedures to the company catalogues from one
// function that start-up and every test fixture may call as often as it likes;
// the function lets only its first call through:
//
//     void RegisterBirimDatabase() {
//         if (!FirstRegistration(&RegisterBirimDatabase))
//             return;
//         ...
//     }
//
// True on the first call for a given function, false on every later one, from
// any thread. A later caller does not wait for the first one to finish: the
// catalogues are filled at start-up, before a second thread reads them.
bool FirstRegistration(void (*registration)());
