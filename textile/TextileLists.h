#pragma once
#include "core/forms/ListMain.h"

class TConnection;

// The lookups of the scales, their rows and the colours; single choice, no
// search fields of their own. Callers take ID and ACIKLAMA (the row pickers
// also NUMARASI, the colour list RENK). AConn is the company connection
// unless given.

// A lookup of scales: "BEDEN" or "KAVALA", captioned "Beden" or "Boyut".
class TfrmlstOlcu : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstOlcu(const QString &AStem, const QString &AWord, QWidget *parent, TConnection *AConn);
};

// The rows of every scale with their scale.
class TfrmlstOlcuDetay : public TfrmlstMain {
    Q_OBJECT
public:
    TfrmlstOlcuDetay(const QString &AStem, const QString &AWord, QWidget *parent,
                     TConnection *AConn);
};

class TfrmlstBeden : public TfrmlstOlcu {
    Q_OBJECT
public:
    explicit TfrmlstBeden(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

class TfrmlstKavala : public TfrmlstOlcu {
    Q_OBJECT
public:
    explicit TfrmlstKavala(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

class TfrmlstBedenDetay : public TfrmlstOlcuDetay {
    Q_OBJECT
public:
    explicit TfrmlstBedenDetay(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

class TfrmlstKavalaDetay : public TfrmlstOlcuDetay {
    Q_OBJECT
public:
    explicit TfrmlstKavalaDetay(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// The colours with a swatch of each; its rows are neither striped nor marked
// as chosen.
class TfrmlstRenk : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstRenk(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    QColor grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) override;
};

// The models: code, name and group. Single choice for the model card,
// several (keyed by ID) for the documents and the stock lists' filter.
class TfrmlstModel : public TfrmlstMain {
    Q_OBJECT
public:
    // ASearchField and ASearchText: a search the list opens with (a document
    // looking a model up by the name typed).
    explicit TfrmlstModel(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                          bool AMultiSelect = false, const QString &ASearchField = QString(),
                          const QString &ASearchText = QString());
};
