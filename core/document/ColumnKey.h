#pragma once
#include <QString>
#include <QtGlobal>
#include <utility>

class TDocumentRow;

// A column named once and read or written in many rows: its place is found
// by its name once for each layout (the rows of a set read or made together
// share one), not again for every row. A key is used from one thread.
class TColumnKey {
public:
    explicit TColumnKey(QString AColumn = QString()) : fName(std::move(AColumn)) {}
    const QString &Name() const { return fName; }
    bool IsEmpty() const { return fName.isEmpty(); }

private:
    friend class TDocumentRow;
    QString fName;
    mutable quint64 fLayout = 0; // the serial of the layout fPlace is in
    mutable int fPlace = -1;
};
