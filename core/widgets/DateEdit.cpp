#include "core/widgets/DateEdit.h"
#include "core/text/Regional.h"

namespace {
// Day zero of the date values the program stores; nobody enters documents then.
const QDate kEmptyDate(1899, 12, 30);
} // namespace

QDate TDateEdit::EmptyDate() {
    return kEmptyDate;
}

TDateEdit::TDateEdit(QWidget *parent) : QDateEdit(parent) {
    setDisplayFormat(ShortDateFormat());
    setCalendarPopup(true);
    setMinimumDate(kEmptyDate);
    // The lowest value reads as "no date".
    setSpecialValueText(QStringLiteral(" "));
    setDate(QDate::currentDate());
    connect(this, &QDateEdit::dateChanged, this,
            [this](const QDate &) { emit DateChanged(Date()); });
}

QDate TDateEdit::Date() const {
    const QDate d = date();
    return d == kEmptyDate ? QDate() : d;
}

void TDateEdit::SetDate(const QDate &ADate) {
    setDate(ADate.isValid() && ADate > kEmptyDate ? ADate : kEmptyDate);
}

void TDateEdit::Clear() {
    setDate(kEmptyDate);
}

bool TDateEdit::IsEmpty() const {
    return date() == kEmptyDate;
}
