#include "core/outside/RegisterFiles.h"
#include "core/text/TextRoutines.h"

#include <QApplication>
#include <QDate>
#include <QThread>

namespace {

QString MovementFileName(const char *kind, const QString &AKasaNo, const QDate &ADate) {
    return QString::fromLatin1(kind) + ADate.toString(QStringLiteral("ddMMyy")) + u'.' +
           PadLeftZeros(AKasaNo, 3);
}

// The platform has one beep of its own pitch and length; the pauses keep the
// rhythm and the time the sale screens wait for.
class TSystemBeeper : public TBeeper {
public:
    void Beep(int, int ADurationMs) override {
        // QApplication::beep needs a GUI application; the console tools have none.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QApplication::beep();
        QThread::msleep(ulong(ADurationMs));
    }
    void Pause(int ADurationMs) override { QThread::msleep(ulong(ADurationMs)); }
};

TBeeper *gBeeper = nullptr;

} // namespace

TBeeper::~TBeeper() = default;

QString HiFileName(const QString &AKasaNo, const QDate &ADate) {
    return MovementFileName("Hi", AKasaNo, ADate);
}

QString HrFileName(const QString &AKasaNo, const QDate &ADate) {
    return MovementFileName("Hr", AKasaNo, ADate);
}

QString HdFileName(const QString &AKasaNo, const QDate &ADate) {
    return MovementFileName("Hd", AKasaNo, ADate);
}

QString ToFileName(const QString &AKasaNo, const QDate &ADate) {
    return MovementFileName("To", AKasaNo, ADate);
}

QString SipFileName(const QString &, const QDate &) {
    return QStringLiteral("SIP00010001.DAT");
}

TBeeper &Beeper() {
    static TSystemBeeper system;
    return gBeeper ? *gBeeper : system;
}

void SetBeeper(TBeeper *beeper) {
    gBeeper = beeper;
}

void AlertBeep() {
    TBeeper &beeper = Beeper();
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            beeper.Pause(100);
        beeper.Beep(2000, 200);
    }
}
