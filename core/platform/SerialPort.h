#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

// A serial line's settings, as the devices' settings write them: "9600,n,8,1"
// (baud, parity n/e/o/m/s, data bits, stop bits 1, 1.5 or 2), with the modem
// lines DTR and RTS raised or not.
struct TSerialSettings {
    int BaudRate = 9600;
    QChar Parity = QLatin1Char('n');
    int DataBits = 8;
    QString StopBits = QStringLiteral("1");
    bool Dtr = true;
    bool Rts = true;

    // The settings of a text such as "38400,n,8,1"; false when a part cannot
    // be read (the other parts keep what they held).
    bool Parse(const QString &AText);
};

// One serial port, opened for a message or for a window's life. It reports
// its faults as texts (the device's own) and raises nothing.
class TSerialPort {
public:
    TSerialPort();
    ~TSerialPort(); // closes the port
    TSerialPort(const TSerialPort &) = delete;
    TSerialPort &operator=(const TSerialPort &) = delete;

    // Opens the device (a path such as "/dev/ttyS0") for reading and writing
    // with the settings. A device without modem lines (a pseudo-terminal)
    // ignores DTR and RTS rather than failing.
    bool Open(const QString &ADevice, const TSerialSettings &ASettings);
    bool IsOpen() const;
    // Writes the bytes whole, waiting at most ATimeoutMs for the device to
    // take them; false when it did not.
    bool Write(const QByteArray &AData, int ATimeoutMs = 3000);
    // What arrived: waits at most ATimeoutMs for the first bytes when none is
    // waiting yet, then returns everything received (empty when nothing came).
    QByteArray Receive(int ATimeoutMs = 0);
    // For a line kept open for a window's life: AOnReceived runs on the event
    // loop whenever bytes have arrived (Receive() then takes them). An empty
    // function stops the calls.
    void OnReceived(std::function<void()> AOnReceived);
    void Close();
    // The text of the last fault.
    QString ErrorString() const;

private:
    std::unique_ptr<QSerialPort> fPort;
    QString fError;
};

// The devices' settings name a port by its number, as the till's ports were
// counted (1 is the first). The device of port N is the value of the key
// "PORT" + N of section "SERIALPORT" of the settings file when it is set,
// else "/dev/ttyS" + (N - 1).
QString SerialPortDevice(int APortNo);
