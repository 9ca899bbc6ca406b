#pragma once
#include "core/forms/RaporTanim.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class TLookupEdit;

// "Log Raporu": the change log of every form at once, with the filters of the
// change-log window (user, time range, kind, codes before and after).
class TfrmLogRapor : public TfrmRaporTanim {
    Q_OBJECT
public:
    // AConn defaults to the company connection.
    explicit TfrmLogRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmLogRapor() override;

    QDateTimeEdit *edtIlk;
    QDateTimeEdit *edtSon;
    QComboBox *cbxIslemTipi;
    TLookupEdit *edtUserCode; // the user list through the session's hook
    QLineEdit *edtUserID;     // hidden
    QLineEdit *edtOncekiKod;
    QLineEdit *edtYeniKod;

    bool btnRaporClick() override;

    // The header above the printed grid for a time range.
    static QString ReportHeaderOf(const QDateTime &AIlk, const QDateTime &ASon);
};
