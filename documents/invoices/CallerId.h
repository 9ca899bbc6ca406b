#pragma once
#include "core/text/Decimal.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class TConnection;
class TPrompt;
class TSerialPort;

// The caller-ID line of the quick-sale invoice: a device on a serial port
// sends one text line per call, ended by a carriage return, the caller's
// number lying in its characters 15 to 64.

// The number to look up in one received line (without its carriage return):
// characters 15 to 64, trimmed; leading "9"s dropped while more than one
// character is left; an 11-character number loses its first character.
// Empty when the number is not to be looked up (under 10 characters).
QString CallerIdNumber(const QString &ALine);

// What the line has sent since the last carriage return. Only printable
// characters are kept (the line is plain ASCII; any other byte is noise), and
// only the last Capacity of them, so that a line that never ends cannot
// grow without bound.
class TCallerIdBuffer {
public:
    static constexpr int Capacity = 256;

    // Adds received bytes; returns the lines each carriage return among them
    // ended (what the buffer held at that moment), in their order.
    QStringList Add(const QByteArray &ABytes);
    const QString &Text() const { return fText; }
    void Clear() { fText.clear(); }

private:
    QString fText;
};

// The account a number belongs to, as the phone lookup gives it.
struct TCallerIdCari {
    qint64 CariID = 0;
    QString CariKodu;
    QString CariAdi;
    TDecimal Bakiye;
    QString Telefon; // the number looked up
};

// The caller-ID line for a form's life: opened on the port CALLERIDPORTNO
// (section DB of the settings file) at "38400,n,8,1", every completed line's
// number looked up among the accounts' phones ("SP_CARI_MAIN_PHONE_FIND"),
// a found account reported to the form.
class TCallerIdReader : public QObject {
    Q_OBJECT
public:
    // AConn is the form's connection; it outlives the reader.
    explicit TCallerIdReader(TConnection &AConn, QObject *parent = nullptr);
    ~TCallerIdReader() override; // closes the line

    // Opens the line when CALLERIDPORTNO is set; a port that cannot be opened
    // is said ("Caller ID Cihazının Portu Açılamadı.! Hata :" and the fault)
    // and the form goes on without it. True when the line is open.
    bool Open(TPrompt &APrompt);
    bool IsOpen() const;
    void Close();

    // Bytes as the line delivers them (the port hands them over as they
    // come): each line ended here is looked up.
    void Received(const QByteArray &ABytes);
    const TCallerIdBuffer &Buffer() const { return fBuffer; }

    // The first account whose phone is ANumber; false when none is.
    bool Find(const QString &ANumber, TCallerIdCari &ACari) const;

signals:
    // A call from a known account: the form asks the customer dialog and
    // takes the account on OK.
    void CariBulundu(const TCallerIdCari &ACari);

private:
    void ReadPort();

    TConnection &fConn;
    std::unique_ptr<TSerialPort> fPort;
    TCallerIdBuffer fBuffer;
    bool fAnswering = false;
};
