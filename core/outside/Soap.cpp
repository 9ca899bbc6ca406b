/*
 * Sends one SOAP request over HTTP and turns what comes back into a result or an error text. Call
 * builds the envelope, hands it to Post and lets ReadSoapReply walk Body, Response and Result;
 * CallXml posts an envelope the caller built, decodes a compressed answer and returns it whole.
 * Both judge the reply through ReplyBody, so faults and HTTP errors read the same either way. Post
 * holds its caller in a local event loop until the reply finishes or is aborted by the deadline or
 * a cancel. CallText, CallStrings and CallBool turn a failed reply into an ESoapError.
 */
#include "core/outside/Soap.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamWriter>
#include <algorithm>
#include <memory>
#include <vector>
#include <zlib.h>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Text of a single value; string lists and byte arrays are handled by BuildSoapEnvelope
// beforehand. Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 is written as
// 0.3 and 1234.5 as 1234.5.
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

// Matches on the part after the prefix, so soap:Body and s:Body are both found as Body. An empty
// name matches the first child element, which ReadSoapReply uses as its fallback. A null parent or
// no match gives a null element.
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

QByteArray SoapEnvelope(const std::function<void(QXmlStreamWriter &)> &AWriteBody) {
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.writeStartDocument();
    // Must come before the Envelope element: the writer then declares the prefix there, where it
    // would otherwise make one up.
    w.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
    w.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
    // The callback has to close every element it opens, because the two end calls below close
    // whatever is innermost.
    AWriteBody(w);
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
    return body;
}

QByteArray BuildSoapEnvelope(const QString &ANamespace, const QString &AOperation,
                             const std::vector<TSoapArg> &AArgs) {
    return SoapEnvelope([&](QXmlStreamWriter &w) {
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
    });
}

namespace {
// The SOAP body of a reply, or why there is none: a reply that is no
// envelope, a fault (its faultstring) or an HTTP error status.
QDomElement ReplyBody(const QDomDocument &ADoc, bool AParsed, const QString &AParseError,
                      int AHttpStatus, QString &AError) {
    // An error page in HTML usually fails to parse, so a status such as 502 is reported in place
    // of the parser's complaint.
    if (!AParsed) {
        AError = AHttpStatus >= 400
                     ? QStringLiteral("Servis hata döndürdü (HTTP %1).").arg(AHttpStatus)
                     : QStringLiteral("Servisin cevabı okunamadı: %1").arg(AParseError);
        return {};
    }
    const QDomElement envelope = ADoc.documentElement();
    const QDomElement body = FirstChildElementByLocalName(envelope, QStringLiteral("Body"));
    if (envelope.localName() != QLatin1String("Envelope") || body.isNull()) {
        AError = QStringLiteral("Servisin cevabı SOAP biçiminde değil.");
        return {};
    }
    // Looked for before the status is judged: a 500 with a faultstring shows that text, a 500
    // without a fault shows only the number.
    const QDomElement fault = FirstChildElementByLocalName(body, QStringLiteral("Fault"));
    if (!fault.isNull()) {
        const QString text =
            FirstChildElementByLocalName(fault, QStringLiteral("faultstring")).text().trimmed();
        AError = text.isEmpty() ? QStringLiteral("Servis hata döndürdü.") : text;
        return {};
    }
    if (AHttpStatus >= 400) {
        AError = QStringLiteral("Servis hata döndürdü (HTTP %1).").arg(AHttpStatus);
        return {};
    }
    return body;
}
} // namespace

TSoapReply ReadSoapReply(const QByteArray &ABody, const QString &AOperation, int AHttpStatus) {
    TSoapReply reply;
    reply.HttpStatus = AHttpStatus;
    QDomDocument doc;
    QString parseError;
    // The true switches on namespace processing. Without it localName() is empty and ReplyBody
    // would reject every envelope.
    const bool parsed = bool(doc.setContent(ABody, true, &parseError));
    const QDomElement body = ReplyBody(doc, parsed, parseError, AHttpStatus, reply.Error);
    if (body.isNull())
        return reply;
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
        // text() joins the text of all descendants: an array of a and b gives Text ab and Strings
        // a, b, while a plain value leaves Strings empty.
        reply.Text = result.text();
        for (QDomElement e = result.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            reply.Strings << e.text();
    }
    reply.Ok = true;
    return reply;
}

TSoapClient::TSoapClient(QString AEndpoint, QString ANamespace)
    : Endpoint(std::move(AEndpoint)), Namespace(std::move(ANamespace)) {}

namespace {

// What came back of one POST: the body with its status and coding, or why
// nothing did.
struct TPosted {
    // Means that an HTTP answer arrived, whatever its status; a 500 is Ok here and judged later by
    // ReplyBody.
    bool Ok = false;
    bool Cancelled = false;
    bool TimedOut = false;
    int Status = 0;
    QString Error;
    QByteArray Body;
    QByteArray Encoding;
};

// Posts once and waits. Events of the calling thread are still delivered meanwhile, so other code
// can run before this returns, and the flag behind ACancel must stay alive until then. The
// deadline covers the whole exchange, since arriving data does not restart its timer.
TPosted Post(const QString &AEndpoint, const QString &AAction, const QByteArray &ABody,
             bool AAcceptCompressed, int ATimeoutMs, const std::atomic_bool *ACancel) {
    TPosted result;
    const QUrl url(AEndpoint.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.Error = AEndpoint.trimmed().isEmpty()
                           ? QStringLiteral("Servis adresi ayarlanmamış.")
                           : QStringLiteral("Geçersiz servis adresi: %1").arg(AEndpoint);
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + AAction.toUtf8() + '"');
    // Setting this header by hand turns off Qt's own decompression, so the caller must pass the
    // body through DecodeContent.
    if (AAcceptCompressed)
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
#if QT_CONFIG(ssl)
    // The peer's certificate is always checked; no error is ever ignored.
    QSslConfiguration tls = request.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
#endif
    // Declared after manager, so it is destroyed first; the manager is the reply's parent and
    // would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, ABody));

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QTimer poll;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // abort() makes the reply emit finished, so a time-out and a cancel leave the loop the same
    // way a normal end does.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        result.TimedOut = true;
        reply->abort();
    });
    auto checkCancel = [&] {
        if (!result.Cancelled && ACancel && ACancel->load()) {
            result.Cancelled = true;
            reply->abort();
        }
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, checkCancel);
    deadline.start(std::max(ATimeoutMs, 0));
    poll.start(100);
    // A flag already set ends the call here without waiting 100 ms for the first tick. The abort
    // then emits finished before the loop starts, where quit has no effect, hence the isFinished
    // test before exec.
    checkCancel();
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    deadline.stop();

    if (result.Cancelled) {
        result.Error = QStringLiteral("İşlem iptal edildi.");
        return result;
    }
    if (result.TimedOut) {
        result.Error = QStringLiteral("Servis %1 saniye içinde cevap vermedi.")
                           .arg(QString::number(ATimeoutMs / 1000.0, 'g', 3));
        return result;
    }
    result.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.Body = reply->readAll();
    result.Encoding = reply->rawHeader("Content-Encoding");
    // Qt reports statuses from 400 up as errors too. With a status the body is kept, since it may
    // hold a fault; only a status of 0, as with a refused connection, is a transport failure.
    if (reply->error() != QNetworkReply::NoError && result.Status == 0) {
        result.Error = reply->errorString();
        return result;
    }
    result.Ok = true;
    return result;
}

} // namespace

TSoapReply TSoapClient::Call(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const {
    const TPosted posted =
        Post(Endpoint, SoapAction(Namespace, AOperation),
             BuildSoapEnvelope(Namespace, AOperation, AArgs), false, TimeoutMs, Cancel);
    if (!posted.Ok) {
        TSoapReply result;
        result.Cancelled = posted.Cancelled;
        result.Error = posted.Error;
        return result;
    }
    // A fault comes with status 500 and is read from the body like any reply.
    return ReadSoapReply(posted.Body, AOperation, posted.Status);
}

// ReplyBody serves only as a check here: Xml gets the whole decoded envelope, not just its Body,
// and stays empty on failure.
TSoapXmlReply TSoapClient::CallXml(const QString &AAction, const QByteArray &AEnvelope) const {
    TSoapXmlReply result;
    const TPosted posted = Post(Endpoint, AAction, AEnvelope, true, TimeoutMs, Cancel);
    result.Cancelled = posted.Cancelled;
    result.TimedOut = posted.TimedOut;
    result.HttpStatus = posted.Status;
    if (!posted.Ok) {
        result.Error = posted.Error;
        return result;
    }
    const std::optional<QByteArray> body = DecodeContent(posted.Body, posted.Encoding);
    if (!body) {
        result.Error = QStringLiteral("Servisin cevabı açılamadı (%1).")
                           .arg(QString::fromLatin1(posted.Encoding));
        return result;
    }
    QDomDocument doc;
    QString parseError;
    const bool parsed = bool(doc.setContent(*body, true, &parseError));
    if (ReplyBody(doc, parsed, parseError, posted.Status, result.Error).isNull())
        return result;
    result.Ok = true;
    result.Xml = *body;
    return result;
}

std::optional<QByteArray> DecodeContent(const QByteArray &ABody, const QByteArray &AEncoding,
                                        qsizetype AMaxSize) {
    const QByteArray coding = AEncoding.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return ABody;
    // gzip: the header is told by zlib itself (15 + 32); deflate: the zlib
    // stream the standard names, or the bare one (-15) many servers send.
    std::vector<int> windows;
    if (coding == "gzip" || coding == "x-gzip")
        windows = {15 + 32};
    else if (coding == "deflate")
        windows = {15, -15};
    else
        return std::nullopt;
    // Each try begins with a fresh stream and empty output, so nothing of a failed zlib reading
    // gets into the bare one.
    for (const int window : windows) {
        z_stream z{};
        if (inflateInit2(&z, window) != Z_OK)
            return std::nullopt;
        QByteArray out;
        char chunk[16384];
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(ABody.constData()));
        z.avail_in = uInt(ABody.size());
        int rc = Z_OK;
        bool failed = false;
        while (true) {
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            // An empty body makes no progress and returns Z_BUF_ERROR, so it counts as
            // undecodable.
            if (rc != Z_OK && rc != Z_STREAM_END) {
                failed = true;
                break;
            }
            out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
            // Checked per chunk, so the output passes the limit by at most 16384 bytes before
            // decoding is given up.
            if (out.size() > AMaxSize) {
                inflateEnd(&z);
                return std::nullopt;
            }
            if (rc == Z_STREAM_END) {
                // A gzip body may hold several members one after the other.
                if (window == 15 + 32 && z.avail_in > 0 && inflateReset(&z) == Z_OK)
                    continue;
                break;
            }
            // Room left in chunk shows that zlib holds no more output; with a full chunk the loop
            // goes on even though the input is used up.
            if (z.avail_in == 0 && z.avail_out != 0) {
                failed = true; // the stream ended before its end mark
                break;
            }
        }
        inflateEnd(&z);
        if (!failed)
            return out;
    }
    return std::nullopt;
}

QString TSoapClient::CallText(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const {
    const TSoapReply reply = Call(AOperation, AArgs);
    if (!reply.Ok)
        throw ESoapError(reply.Error);
    return reply.Text;
}

// A result without child elements gives an empty list, not an error.
QStringList TSoapClient::CallStrings(const QString &AOperation,
                                     const std::vector<TSoapArg> &AArgs) const {
    const TSoapReply reply = Call(AOperation, AArgs);
    if (!reply.Ok)
        throw ESoapError(reply.Error);
    return reply.Strings;
}

// Accepts true or false in any letter case and 1 or 0; anything else raises, also the empty text
// of an operation without a result.
bool TSoapClient::CallBool(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const {
    const QString text = CallText(AOperation, AArgs).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
        text == QLatin1String("0"))
        return false;
    throw ESoapError(QStringLiteral("Servisin cevabı Evet/Hayır değil: %1").arg(text));
}
