/*
 * Builds a short two-tone WAV in memory once and hands it to a replaceable player.
 * PlayErrorSoundWave takes the current function from ErrorSoundPlayer and gives it the cached
 * bytes; the default pipes them to aplay, or beeps where that is not installed.
 */
#include "pos/screen/ErrorSound.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>

namespace {
// 16-bit mono PCM: two falling tones, as an error sounds.
QByteArray MakeWave() {
    constexpr int kRate = 8000;
    QByteArray samples;
    auto tone = [&](double AFrequency, int AMs) {
        // 150 ms at 8000 samples a second make 1200 samples. The fade falls from 1 to 1/count, so
        // a tone ends close to silence.
        const int count = kRate * AMs / 1000;
        for (int i = 0; i < count; ++i) {
            const double fade = 1.0 - double(i) / count;
            const auto v = qint16(std::sin(2 * M_PI * AFrequency * i / kRate) * 12000 * fade);
            char b[2];
            qToLittleEndian(v, b);
            samples.append(b, 2);
        }
    };
    tone(880, 150);
    tone(440, 250);
    QByteArray wave;
    auto u32 = [&](quint32 AValue) {
        char b[4];
        qToLittleEndian(AValue, b);
        wave.append(b, 4);
    };
    auto u16 = [&](quint16 AValue) {
        char b[2];
        qToLittleEndian(AValue, b);
        wave.append(b, 2);
    };
    wave.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes and 3200 two-byte samples
    // make 6436.
    u32(quint32(36 + samples.size()));
    wave.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wave.append("data");
    u32(quint32(samples.size()));
    wave.append(samples);
    return wave;
}

void PlayWithSystem(const QByteArray &AWave) {
    const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty()) {
        QApplication::beep();
        return;
    }
    auto *process = new QProcess(qApp);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A program that fails to start emits no finished signal, so the error signal must release the
    // process too.
    QObject::connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(player, {QStringLiteral("-q"), QStringLiteral("-")});
    process->write(AWave);
    process->closeWriteChannel();
}
} // namespace

const QByteArray &ErrorSoundWave() {
    static const QByteArray wave = MakeWave();
    return wave;
}

TErrorSoundPlayer &ErrorSoundPlayer() {
    static TErrorSoundPlayer player = PlayWithSystem;
    return player;
}

void PlayErrorSoundWave() {
    if (const TErrorSoundPlayer &player = ErrorSoundPlayer())
        player(ErrorSoundWave());
}
