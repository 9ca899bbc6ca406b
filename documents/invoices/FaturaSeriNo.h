#pragma once
// Serial numbers generated from one typed number, as the serial-number
// panel of the document forms makes them.
#include <QString>
#include <QStringList>

// A serial number taken apart: its digits in order (the number) and every
// other character in order (the prefix). "A1B2" is "AB" and "12".
struct TSeriNoParca {
    QString Prefix;
    QString Number;
};
TSeriNoParca SplitSeriNo(const QString &ASeriNo);

// The ACount numbers after ASeriNo: the prefix followed by the number plus
// 1, 2, ..., written with leading zeros to the number's length (longer when
// it needs another digit): "SN-0098" gives "SN-0099", "SN-0100". Empty when
// ASeriNo has no digits.
QStringList NextSeriNos(const QString &ASeriNo, int ACount);
