/*
 * Makes consecutive serial numbers by splitting the typed one into prefix and digits and adding to
 * the digits as text.
 */
#include "documents/invoices/FaturaSeriNo.h"

namespace {
// ADigits + AAdd in decimal, the digits kept as text so that a number of
// any length counts on.
QString AddTo(const QString &ADigits, qint64 AAdd) {
    QString result = ADigits;
    qint64 carry = AAdd;
    // Adds from the last digit leftwards: "0098" plus 2 gives 0 carry 1, again 0 carry 1, then 1,
    // so "0100".
    for (qsizetype i = result.size() - 1; i >= 0 && carry > 0; --i) {
        const qint64 sum = result[i].digitValue() + carry;
        result[i] = QChar(u'0' + char16_t(sum % 10));
        carry = sum / 10;
    }
    // "99" plus 1 leaves "00" and a carry, giving "100".
    if (carry > 0)
        result.prepend(QString::number(carry));
    return result;
}
} // namespace

TSeriNoParca SplitSeriNo(const QString &ASeriNo) {
    TSeriNoParca p;
    for (const QChar c : ASeriNo) {
        if (c >= u'0' && c <= u'9')
            p.Number += c;
        else
            p.Prefix += c;
    }
    return p;
}

QStringList NextSeriNos(const QString &ASeriNo, int ACount) {
    const TSeriNoParca p = SplitSeriNo(ASeriNo);
    QStringList result;
    if (p.Number.isEmpty())
        return result;
    for (int i = 1; i <= ACount; ++i)
        result << p.Prefix + AddTo(p.Number, i);
    return result;
}
