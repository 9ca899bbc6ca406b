#pragma once
#include "core/hooks/Hook.h"

#include <QString>

class QWidget;

// The touch sales screen's forms, reached from the quick stock card.
struct TPosHooks {
    // The touch stock list: the chosen stock's ID, empty without a choice.
    THook<QString(QWidget *AParent)> TouchStockList{"Pos.TouchStockList"};
};
