#pragma once
#include "core/hooks/Hook.h"

// What the main window's timers open in other folders: the touch quick-sale
// screen at start and the daily automatic-order run. Listed with every other
// hook (Hooks() makes them).
struct TTimerHooks {
    // The touch quick-sale screen: brought to the front when it is open, else
    // made and shown as a child window.
    THook<void()> QuickSaleScreen{"Pos.QuickSaleScreen"};
    // The automatic-order report (an open one closed first), made in automatic
    // mode, shown, and its report run.
    THook<void()> AutoOrderRun{"Documents.AutoOrderRun"};
};

TTimerHooks &TimerHooks();
