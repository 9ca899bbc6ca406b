#include "core/outside/Soap.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamWriter>
#include <memory>

namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

QString ValueText(const QVariant &AValue) {
    switch (AValue.typeId()) {
    case QMetaType::Bool:
        return AValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // The wire format is the invariant one, whatever the regional settings say.
        return QString::number(AValue.toDouble(), 'g', 15);
    default:
        return AValue.toString();
    }
}

QDomElement FirstChildElementByLocalName(const QDomNode &AParent, const QString &ALocalName) {
    for (QDomElement e = AParent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString local =
            e.localName().isEmpty() ? e.tagName().section(QLatin1Char(':'), -1) : e.localName();
        if (ALocalName.isEmpty() || local == ALocalName)
            return e;
    }
    return {};
}

} // namespace

QString SoapAction(const QString &ANamespace, const QString &AOperation) {
    if (ANamespace.endsWith(QLatin1Char('/')))
        return ANamespace + AOperation;
    return ANamespace + QLatin1Char('/') + AOperation;
}

QByteArray BuildSoapEnvelope(const QString &ANamespace, const QString &AOperation,
                             const std::vector<TSoapArg> &AArgs) {
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.writeStartDocument();
    w.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    if (!ANamespace.isEmpty())
        w.writeDefaultNamespace(ANamespace);
    w.writeStartElement(ANamespace, AOperation);
    for (const TSoapArg &arg : AArgs) {
        w.writeStartElement(ANamespace, arg.Name);
        if (arg.Value.typeId() == QMetaType::QStringList) {
            for (const QString &item : arg.Value.toStringList())
                w.writeTextElement(ANamespace, QStringLiteral("string"), item);
        } else if (arg.Value.typeId() == QMetaType::QByteArray) {
            w.writeCharacters(QString::fromLatin1(arg.Value.toByteArray().toBase64()));
        } else {
            w.writeCharacters(ValueText(arg.Value));
        }
        w.writeEndElement();
    }
    w.writeEndElement(); // operation
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
    return body;
}

TSoapReply ReadSoapReply(const QByteArray &ABody, const QString &AOperation, int AHttpStatus) {
    TSoapReply reply;
    reply.HttpStatus = AHttpStatus;
    QDomDocument doc;
    QString parseError;
    if (!doc.setContent(ABody, true, &parseError)) {
        reply.Error = AHttpStatus >= 400
                          ? QStringLiteral("Servis hata döndürdü (HTTP %1).").arg(AHttpStatus)
                          : QStringLiteral("Servisin cevabı okunamadı: %1").arg(parseError);
        return reply;
    }
    const QDomElement envelope = doc.documentElement();
    const QDomElement body = FirstChildElementByLocalName(envelope, QStringLiteral("Body"));
    if (envelope.localName() != QLatin1String("Envelope") || body.isNull()) {
        reply.Error = QStringLiteral("Servisin cevabı SOAP biçiminde değil.");
        return reply;
    }
    const QDomElement fault = FirstChildElementByLocalName(body, QStringLiteral("Fault"));
    if (!fault.isNull()) {
        const QString text =
            FirstChildElementByLocalName(fault, QStringLiteral("faultstring")).text().trimmed();
        reply.Error = text.isEmpty() ? QStringLiteral("Servis hata döndürdü.") : text;
        return reply;
    }
    if (AHttpStatus >= 400) {
        reply.Error = QStringLiteral("Servis hata döndürdü (HTTP %1).").arg(AHttpStatus);
        return reply;
    }
    const QDomElement response =
        FirstChildElementByLocalName(body, AOperation + QStringLiteral("Response"));
    if (response.isNull()) {
        reply.Error = QStringLiteral("Servisin cevabında %1 bulunamadı.").arg(AOperation);
        return reply;
    }
    QDomElement result =
        FirstChildElementByLocalName(response, AOperation + QStringLiteral("Result"));
    if (result.isNull())
        result = FirstChildElementByLocalName(response, QString());
    // An operation without a result (void) answers with an empty response.
    if (!result.isNull()) {
        reply.Text = result.text();
        for (QDomElement e = result.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            reply.Strings << e.text();
    }
    reply.Ok = true;
    return reply;
}

TSoapClient::TSoapClient(QString AEndpoint, QString ANamespace)
    : Endpoint(std::move(AEndpoint)), Namespace(std::move(ANamespace)) {}

TSoapReply TSoapClient::Call(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const {
    TSoapReply result;
    const QUrl url(Endpoint.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.Error = Endpoint.trimmed().isEmpty()
                           ? QStringLiteral("Servis adresi ayarlanmamış.")
                           : QStringLiteral("Geçersiz servis adresi: %1").arg(Endpoint);
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + SoapAction(Namespace, AOperation).toUtf8() + '"');
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(
        manager.post(request, BuildSoapEnvelope(Namespace, AOperation, AArgs)));

    bool timedOut = false;
    bool cancelled = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer poll;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    auto checkCancel = [&] {
        if (!cancelled && Cancel && Cancel->load()) {
            cancelled = true;
            reply->abort();
        }
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, checkCancel);
    deadline.start(TimeoutMs);
    poll.start(100);
    checkCancel();
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    deadline.stop();

    if (cancelled) {
        result.Cancelled = true;
        result.Error = QStringLiteral("İşlem iptal edildi.");
        return result;
    }
    if (timedOut) {
        result.Error = QStringLiteral("Servis %1 saniye içinde cevap vermedi.")
                           .arg(QString::number(TimeoutMs / 1000.0, 'g', 3));
        return result;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        result.Error = reply->errorString();
        return result;
    }
    // A fault comes with status 500 and is read from the body like any reply.
    return ReadSoapReply(body, AOperation, status);
}

QString TSoapClient::CallText(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const {
    const TSoapReply reply = Call(AOperation, AArgs);
    if (!reply.Ok)
        throw ESoapError(reply.Error);
    return reply.Text;
}

QStringList TSoapClient::CallStrings(const QString &AOperation,
                                     const std::vector<TSoapArg> &AArgs) const {
    const TSoapReply reply = Call(AOperation, AArgs);
    if (!reply.Ok)
        throw ESoapError(reply.Error);
    return reply.Strings;
}

bool TSoapClient::CallBool(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const {
    const QString text = CallText(AOperation, AArgs).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        text == QLatin1String("0"))
        return false;
    throw ESoapError(QStringLiteral("Servisin cevabı Evet/Hayır değil: %1").arg(text));
}
