#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The two single-byte code pages the program meets outside itself: its own
// files are written in the Windows Turkish code page, registers, scales and
// label printers speak the DOS Turkish code page.
enum class TCodePage { Windows1254, Dos857 };

// Text to bytes. A character the code page cannot hold becomes "?", as the
// Windows conversion that the other side of these files expects does.
QByteArray EncodeText(QStringView text, TCodePage page);
// Bytes to text. A byte the code page leaves undefined becomes U+FFFD, except
// in 1254, whose undefined bytes come back as the control characters of the
// same value (the substitute characters of the register texts rely on it).
QString DecodeText(QByteArrayView bytes, TCodePage page);
