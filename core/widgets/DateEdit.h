#pragma once
#include <QDate>
#include <QDateEdit>

// The date edit of the forms: the regional short date ("dd.MM.yyyy" in Turkey)
// with a calendar drop-down. It may also be empty (no date): it then shows no
// text and Date() gives an invalid date.
class TDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget *parent = nullptr);

    // The date shown; invalid while the edit is empty.
    QDate Date() const;
    // An invalid date empties the edit.
    void SetDate(const QDate &ADate);
    void Clear();
    bool IsEmpty() const;

    // The value that stands for "no date": the first day the edit offers.
    static QDate EmptyDate();

signals:
    // The date shown changed; invalid when the edit became empty.
    void DateChanged(const QDate &ADate);
};
