/*
 * Covers the serial line from its text settings and device names to opening, writing, receiving
 * and closing. TPtyPair supplies a pseudo-terminal: the port opens its device while the test reads
 * and sends at the other end, so no hardware is needed. Bytes reach the test either through
 * Receive() with a waiting time or through an installed handler, for which the test has to keep
 * Qt's events running.
 */
#include "core/platform/SerialPort.h"
#include "core/config/Settings.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempHome.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(SerialSettings, ReadsTheDevicesLineTexts) {
    struct Case {
        const char *text;
        // A false result does not mean untouched fields: the values are compared for failed texts
        // as well. "38400,N,8,1" also shows that parity is stored in lower case.
        bool ok;
        int baud;
        char parity;
        int bits;
        const char *stop;
    };
    const Case cases[] = {
        {"9600,n,8,1", true, 9600, 'n', 8, "1"},
        {"38400,N,8,1", true, 38400, 'n', 8, "1"},
        {"4800,e,7,2", true, 4800, 'e', 7, "2"},
        {"1200,o,7,1.5", true, 1200, 'o', 7, "1.5"},
        // A part that cannot be read leaves the default in its place.
        {"abc,n,8,1", false, 9600, 'n', 8, "1"},
        {"9600,x,8,1", false, 9600, 'n', 8, "1"},
        {"9600,n,9,1", false, 9600, 'n', 8, "1"},
        {"9600,n,8", false, 9600, 'n', 8, "1"},
    };
    for (const Case &c : cases) {
        // A new object for each case keeps values of an earlier line, such as 1200 baud, from
        // passing for defaults.
        TSerialSettings s;
        EXPECT_EQ(s.Parse(QString::fromLatin1(c.text)), c.ok) << c.text;
        EXPECT_EQ(s.BaudRate, c.baud) << c.text;
        EXPECT_EQ(s.Parity, QLatin1Char(c.parity)) << c.text;
        EXPECT_EQ(s.DataBits, c.bits) << c.text;
        EXPECT_EQ(s.StopBits, QString::fromLatin1(c.stop)) << c.text;
    }
}

TEST(SerialPortDevice, CountsFromOneOrTakesTheSetting) {
    TTempHome home;
    // Ports count from one and devices from zero, so port 4 becomes ttyS3 unless a setting PORT4
    // overrides it.
    EXPECT_EQ(SerialPortDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialPortDevice(4), QStringLiteral("/dev/ttyS3"));
    WriteIni(QStringLiteral("SERIALPORT"), QStringLiteral("PORT4"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialPortDevice(4), QStringLiteral("/dev/ttyUSB0"));
    // Only the port it names.
    EXPECT_EQ(SerialPortDevice(3), QStringLiteral("/dev/ttyS2"));
}

TEST(SerialPort, WritesAndReceivesOverAPseudoTerminal) {
    TPtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    TSerialPort port;
    TSerialSettings settings;
    ASSERT_TRUE(settings.Parse(QStringLiteral("9600,n,8,1")));
    ASSERT_TRUE(port.Open(pty.Device(), settings)) << port.ErrorString().toStdString();
    EXPECT_TRUE(port.IsOpen());

    // Bytes above 127 and a NUL go through unchanged.
    const QByteArray out("ARA TOPLAM\xfd\x00\r\n", 14);
    // The length 14 is given explicitly because the text would otherwise end at its NUL: ten
    // characters, FD, 00, CR and LF.
    EXPECT_TRUE(port.Write(out));
    EXPECT_EQ(pty.Read(out.size()), out);

    ASSERT_TRUE(pty.Send("5551234\r"));
    // The bytes may arrive in pieces, so reading goes on until all eight are there, with at most
    // twenty further waits.
    QByteArray in = port.Receive(2000);
    for (int tries = 0; tries < 20 && in.size() < 8; ++tries)
        in += port.Receive(100);
    EXPECT_EQ(in, QByteArray("5551234\r"));
    // Nothing waiting: empty, after the wait.
    EXPECT_TRUE(port.Receive(50).isEmpty());

    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("x"));
    EXPECT_FALSE(port.ErrorString().isEmpty());
}

TEST(SerialPort, AMissingDeviceIsRefusedWithItsText) {
    TSerialPort port;
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/talvo-no-such-port"), TSerialSettings()));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.ErrorString().isEmpty());
}

TEST(SerialPort, AnOpenLineCallsItsHandlerAsBytesArrive) {
    TPtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    TSerialPort port;
    ASSERT_TRUE(port.Open(pty.Device(), TSerialSettings()));
    QByteArray got;
    // The handler gets no data; it has to fetch the bytes itself with Receive().
    port.OnReceived([&] { got += port.Receive(); });
    // Returns as soon as the text matches exactly, or when the time is up, so the comparison after
    // it decides the result.
    const auto pump = [&](const QByteArray &AUntil, int AMostMs = 2000) {
        QElapsedTimer clock;
        clock.start();
        while (got != AUntil && clock.elapsed() < AMostMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    ASSERT_TRUE(pty.Send("CALL "));
    ASSERT_TRUE(pty.Send("5551234\r"));
    pump("CALL 5551234\r");
    EXPECT_EQ(got, QByteArray("CALL 5551234\r"));

    // Without a handler the bytes wait for Receive().
    port.OnReceived({});
    ASSERT_TRUE(pty.Send("X"));
    // "never" cannot match, so this runs the full 300 ms and gives a handler that is still
    // installed time to take the X.
    pump("never", 300);
    EXPECT_EQ(got, QByteArray("CALL 5551234\r"));
    EXPECT_EQ(port.Receive(1000), QByteArray("X"));
}
