/*
 * Reads a line description such as "9600,n,8,1" and drives a serial port with it. Open applies the
 * settings, after which Write blocks until the data is handed over, and Receive waits for a first
 * piece or OnReceived announces it. Open and Write clear the shared error text when they start and
 * fill it when they fail; Receive leaves it alone. SerialPortDevice turns a port number into the
 * device name that Open takes.
 */
#include "core/platform/SerialPort.h"
#include "core/config/Settings.h"
#include <QSerialPort>

// Valid parts are stored even when others are wrong, so false does not mean unchanged:
// "9600,x,8,1" sets speed, data bits and stop bits, keeps the old parity and returns false.
// Missing parts also keep their values, and a fifth part makes the result false.
bool TSerialSettings::Parse(const QString &AText) {
    const QStringList parts = AText.split(QLatin1Char(','));
    bool ok = parts.size() == 4;
    if (parts.size() > 0) {
        bool numeric = false;
        const int baud = parts[0].trimmed().toInt(&numeric);
        if (numeric && baud > 0)
            BaudRate = baud;
        else
            ok = false;
    }
    if (parts.size() > 1) {
        const QString p = parts[1].trimmed().toLower();
        // The size test is needed because contains would also accept an empty text or a run such
        // as "ne".
        if (p.size() == 1 && QStringLiteral("neoms").contains(p))
            Parity = p[0];
        else
            ok = false;
    }
    if (parts.size() > 2) {
        bool numeric = false;
        const int bits = parts[2].trimmed().toInt(&numeric);
        if (numeric && bits >= 5 && bits <= 8)
            DataBits = bits;
        else
            ok = false;
    }
    if (parts.size() > 3) {
        const QString s = parts[3].trimmed();
        if (s == QLatin1String("1") || s == QLatin1String("1.5") || s == QLatin1String("2"))
            StopBits = s;
        else
            ok = false;
    }
    return ok;
}

namespace {
// Any other letter falls back to no parity.
QSerialPort::Parity ToParity(QChar AParity) {
    switch (AParity.toLatin1()) {
    case 'e':
        return QSerialPort::EvenParity;
    case 'o':
        return QSerialPort::OddParity;
    case 'm':
        return QSerialPort::MarkParity;
    case 's':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits ToStopBits(const QString &AStopBits) {
    if (AStopBits == QLatin1String("2"))
        return QSerialPort::TwoStop;
    if (AStopBits == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}
} // namespace

TSerialPort::TSerialPort() : fPort(std::make_unique<QSerialPort>()) {}

TSerialPort::~TSerialPort() {
    Close();
}

// May be called on an open port, which is closed first. When a line setting is refused the port is
// closed again, so false leaves nothing open.
bool TSerialPort::Open(const QString &ADevice, const TSerialSettings &ASettings) {
    Close();
    fError.clear();
    fPort->setPortName(ADevice);
    if (!fPort->open(QIODevice::ReadWrite)) {
        fError = fPort->errorString();
        return false;
    }
    // The chain stops at the first refusal, so the error text read below belongs to that setting.
    const bool lineSet = fPort->setBaudRate(ASettings.BaudRate) &&
                         fPort->setParity(ToParity(ASettings.Parity)) &&
                         fPort->setDataBits(QSerialPort::DataBits(ASettings.DataBits)) &&
                         fPort->setStopBits(ToStopBits(ASettings.StopBits)) &&
                         fPort->setFlowControl(QSerialPort::NoFlowControl);
    if (!lineSet) {
        fError = fPort->errorString();
        fPort->close();
        return false;
    }
    // A pseudo-terminal or an adapter without modem lines refuses them; the
    // data still goes through, which is all these devices need.
    fPort->setDataTerminalReady(ASettings.Dtr);
    fPort->setRequestToSend(ASettings.Rts);
    // Drops an error left by a refused modem line, so it is not taken for a failure of later
    // traffic.
    fPort->clearError();
    return true;
}

bool TSerialPort::IsOpen() const {
    return fPort->isOpen();
}

bool TSerialPort::Write(const QByteArray &AData, int ATimeoutMs) {
    fError.clear();
    if (!fPort->isOpen()) {
        fError = QStringLiteral("Port açık değil");
        return false;
    }
    if (fPort->write(AData) != AData.size()) {
        fError = fPort->errorString();
        return false;
    }
    while (fPort->bytesToWrite() > 0)
        if (!fPort->waitForBytesWritten(ATimeoutMs)) {
            fError = fPort->error() == QSerialPort::TimeoutError
                         ? QStringLiteral("Zaman aşımı: cihaz veriyi almadı")
                         : fPort->errorString();
            return false;
        }
    return true;
}

// Returns whatever has arrived, which may be part of a message, so the caller joins the pieces.
// Silence, an error and a closed port all give an empty result. A timeout of 0 just polls.
QByteArray TSerialPort::Receive(int ATimeoutMs) {
    if (!fPort->isOpen())
        return {};
    if (fPort->bytesAvailable() == 0 && ATimeoutMs > 0)
        fPort->waitForReadyRead(ATimeoutMs);
    return fPort->readAll();
}

// Removes the earlier handler first, so one call never leads to two handlers; an empty function
// just removes it.
void TSerialPort::OnReceived(std::function<void()> AOnReceived) {
    QObject::disconnect(fPort.get(), &QSerialPort::readyRead, nullptr, nullptr);
    if (AOnReceived)
        QObject::connect(fPort.get(), &QSerialPort::readyRead, fPort.get(), std::move(AOnReceived));
}

void TSerialPort::Close() {
    if (fPort && fPort->isOpen())
        fPort->close();
}

QString TSerialPort::ErrorString() const {
    return fError;
}

QString SerialPortDevice(int APortNo) {
    const QString set =
        ReadIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT") + QString::number(APortNo))
            .trimmed();
    if (!set.isEmpty())
        return set;
    // Port numbers start at 1 and the devices at 0: port 3 is /dev/ttyS2. Zero and negative
    // numbers give /dev/ttyS0.
    return QStringLiteral("/dev/ttyS") + QString::number(qMax(0, APortNo - 1));
}
