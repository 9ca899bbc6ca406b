#include "documents/invoices/CallerId.h"
#include "core/config/Settings.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/platform/SerialPort.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

namespace {
// Where the device puts the number in its line (1-based), and how long the
// number may be.
constexpr int kNumberFrom = 15;
constexpr int kNumberLength = 50;
constexpr int kShortest = 10;
} // namespace

QString CallerIdNumber(const QString &ALine) {
    QString number = ALine.mid(kNumberFrom - 1, kNumberLength).trimmed();
    // The device's own prefix "9" (an outside line), never the last digit.
    while (number.startsWith(QLatin1Char('9'))) {
        number.remove(0, 1);
        if (number.size() <= 1)
            break;
    }
    if (number.size() < kShortest)
        return QString();
    // A trunk "0" in front of a national number of ten digits.
    if (number.size() == kShortest + 1)
        number = number.mid(1).trimmed();
    return number;
}

QStringList TCallerIdBuffer::Add(const QByteArray &ABytes) {
    QStringList lines;
    for (const char c : ABytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r') {
            lines << fText;
            fText.clear();
            continue;
        }
        if (byte < 0x20 || byte > 0x7e)
            continue;
        fText += QLatin1Char(char(byte));
        if (fText.size() > Capacity)
            fText.remove(0, fText.size() - Capacity);
    }
    return lines;
}

TCallerIdReader::TCallerIdReader(TConnection &AConn, QObject *parent)
    : QObject(parent), fConn(AConn) {}

TCallerIdReader::~TCallerIdReader() {
    Close();
}

bool TCallerIdReader::Open(TPrompt &APrompt) {
    Close();
    const QString key = ReadIni(QStringLiteral("DB"), QStringLiteral("CALLERIDPORTNO")).trimmed();
    if (key.isEmpty())
        return false;
    const QString refusal = QStringLiteral("Caller ID Cihazının Portu Açılamadı.! Hata :");
    bool numeric = false;
    const int portNo = key.toInt(&numeric);
    // No port is counted 0 or below: such a setting names none, and the
    // first port is not to be opened in its place.
    if (!numeric || portNo <= 0) {
        APrompt.Message(refusal + QStringLiteral("Geçersiz port numarası: ") + key, mtError, true);
        return false;
    }
    TSerialSettings settings;
    settings.Parse(QStringLiteral("38400,n,8,1"));
    settings.Dtr = true;
    settings.Rts = true;
    auto port = std::make_unique<TSerialPort>();
    if (!port->Open(SerialPortDevice(portNo), settings)) {
        APrompt.Message(refusal + port->ErrorString(), mtError, true);
        return false;
    }
    fPort = std::move(port);
    fPort->OnReceived([this] { ReadPort(); });
    return true;
}

bool TCallerIdReader::IsOpen() const {
    return fPort && fPort->IsOpen();
}

void TCallerIdReader::Close() {
    if (!fPort)
        return;
    fPort->OnReceived({});
    fPort->Close();
    fPort.reset();
}

void TCallerIdReader::ReadPort() {
    if (fPort)
        Received(fPort->Receive());
}

void TCallerIdReader::Received(const QByteArray &ABytes) {
    for (const QString &line : fBuffer.Add(ABytes)) {
        const QString number = CallerIdNumber(line);
        // A call while the form still answers an earlier one is let go: the
        // customer dialog of that call is open.
        if (number.isEmpty() || fAnswering)
            continue;
        FormBase::RunGuarded([this, &number] {
            TCallerIdCari cari;
            if (!Find(number, cari))
                return;
            fAnswering = true;
            struct TDone {
                bool &Flag;
                ~TDone() { Flag = false; }
            } done{fAnswering};
            emit CariBulundu(cari);
        });
    }
}

bool TCallerIdReader::Find(const QString &ANumber, TCallerIdCari &ACari) const {
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_PHONE_FIND"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@TELEFON")) = ANumber;
    sp.Open();
    if (sp.Eof())
        return false;
    ACari.CariID = sp.FieldByName(QStringLiteral("CARIID")).AsLargeInt();
    ACari.CariKodu = sp.FieldByName(QStringLiteral("CARIKODU")).AsString();
    ACari.CariAdi = sp.FieldByName(QStringLiteral("CARIADI")).AsString();
    ACari.Bakiye = sp.FieldByName(QStringLiteral("BAKIYE")).AsDecimal();
    ACari.Telefon = ANumber;
    sp.Close();
    return true;
}
