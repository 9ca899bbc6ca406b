#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The lookups of the label definitions: single choice, no search fields.
// Callers take "ID" and the name shown.

// Barcode types; callers take TIPADI.
class TfrmlstBarkodTip : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBarkodTip(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Label types; callers take ETIKETADI.
class TfrmlstBarkodEtiket : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBarkodEtiket(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
