#pragma once

// "SP_GET_DEPO_BAKIYE;1": a stock's balance over its movements, in one
// warehouse or in all of them.
void RegisterDepoBakiyeDatabase();
