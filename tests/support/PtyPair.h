#pragma once
#include <QByteArray>
#include <QString>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal pair standing in for a serial device: the program opens
// the slave by its name, the test reads and writes the master.
class TPtyPair {
public:
    TPtyPair() {
        char name[256] = {};
        if (openpty(&fMaster, &fSlave, name, nullptr, nullptr) != 0)
            return;
        termios raw{};
        tcgetattr(fSlave, &raw);
        cfmakeraw(&raw);
        tcsetattr(fSlave, TCSANOW, &raw);
        tcgetattr(fMaster, &raw);
        cfmakeraw(&raw);
        tcsetattr(fMaster, TCSANOW, &raw);
        fcntl(fMaster, F_SETFL, O_NONBLOCK);
        fName = QString::fromLocal8Bit(name);
    }
    ~TPtyPair() {
        if (fSlave >= 0)
            close(fSlave);
        if (fMaster >= 0)
            close(fMaster);
    }
    TPtyPair(const TPtyPair &) = delete;
    TPtyPair &operator=(const TPtyPair &) = delete;

    bool IsValid() const { return !fName.isEmpty(); }
    // The device the program opens.
    QString Device() const { return fName; }
    // What the program wrote: reads until AExpected bytes came or nothing more
    // arrives for a while (so a shorter or longer text shows as it is).
    QByteArray Read(qsizetype AExpected = -1) const {
        QByteArray got;
        char buf[512];
        for (;;) {
            if (AExpected >= 0 && got.size() >= AExpected) {
                // Anything beyond what was expected comes along too.
                pollfd more{fMaster, POLLIN, 0};
                if (poll(&more, 1, 50) <= 0)
                    break;
            } else {
                pollfd wait{fMaster, POLLIN, 0};
                if (poll(&wait, 1, 500) <= 0)
                    break;
            }
            const ssize_t n = read(fMaster, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    }
    // Bytes the device sends to the program.
    bool Send(const QByteArray &ABytes) const {
        return write(fMaster, ABytes.constData(), ABytes.size()) == ABytes.size();
    }

private:
    int fMaster = -1;
    int fSlave = -1;
    QString fName;
};
