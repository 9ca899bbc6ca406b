#pragma once
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"

class TConnection;

// The lookup lists of the stock code tables. Callers create one, hand it their
// hidden ID edit and their text edit through SetParameters (ID field "ID", the
// text field named beside each list) and show it modally; the base writes the
// chosen row into the edits. AConn is the company connection unless given.

// Units; callers take BIRIM.
class TfrmlstBirim : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBirim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Price groups; callers take GRUPADI.
class TfrmlstFiyatGrup : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstFiyatGrup(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Shelves; callers take REYONADI.
class TfrmlstReyon : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstReyon(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// Manufacturers; callers take URETICIADI.
class TfrmlstUretici : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstUretici(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// VAT rates; callers take KDV.
class TfrmlstKDV : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstKDV(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// POS departments; callers take DEPTNO both as the ID and as the text, since a
// stock names its department by number.
class TfrmlstDepartman : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstDepartman(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// A lookup's list of another folder, made through that folder's hook: none
// opens until the folder installs it.
TLookupField::TListMaker HookList(const THook<TfrmlstMain *(QWidget *, TConnection *)> &AHook);
