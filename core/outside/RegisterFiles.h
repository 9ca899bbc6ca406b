#pragma once
#include <QString>

class QDate;

// Names of the movement files the program writes for a register: the kind, the
// day as ddmmyy and the register number, at least three digits ("Hr050326.007").
// The day is taken from the date value itself, so the regional date format
// cannot shift it.
QString HiFileName(const QString &AKasaNo, const QDate &ADate);
QString HrFileName(const QString &AKasaNo, const QDate &ADate);
QString HdFileName(const QString &AKasaNo, const QDate &ADate);
QString ToFileName(const QString &AKasaNo, const QDate &ADate);
// The order file has one fixed name; both arguments are ignored.
QString SipFileName(const QString &AKasaNo, const QDate &ADate);

// What makes the alert sound. The program uses the system beep; tests install
// one that counts.
class TBeeper {
public:
    virtual ~TBeeper();
    // One tone; returns when it is over.
    virtual void Beep(int AFrequencyHz, int ADurationMs) = 0;
    // Silence; returns when it is over.
    virtual void Pause(int ADurationMs) = 0;
};

TBeeper &Beeper();               // the installed one; by default the system beep
void SetBeeper(TBeeper *beeper); // nullptr restores the system beep; not owned

// The alert of a refused scan: three tones of 2000 Hz lasting 200 ms, 100 ms of
// silence between them (about 800 ms in all).
void AlertBeep();
