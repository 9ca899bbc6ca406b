#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// "Mail Grup Listesi": the mail groups, for the address card of the messaging
// part. Callers take ID and GRUPADI; AConn is the company connection unless
// given.
class TfrmlstGrupMail : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstGrupMail(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
