#pragma once
#include <QByteArray>
#include <functional>

// The sound of an item code the screen does not know ("HataUrun"): a short
// wave made once in memory and played without waiting for it.
const QByteArray &ErrorSoundWave();
// What plays it: the sound system's player reading the wave from its input,
// or the system beep where there is none. Tests put their own here.
using TErrorSoundPlayer = std::function<void(const QByteArray &AWave)>;
TErrorSoundPlayer &ErrorSoundPlayer();
void PlayErrorSoundWave();
