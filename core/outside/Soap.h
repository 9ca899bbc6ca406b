#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// A small SOAP 1.1 client for the document/literal services this program talks
// to (the maker's SMS, support and update-information services, the SMS
// provider, the product-data service): one request envelope per call, posted
// over HTTP(S), and the operation's result read from the reply.
//
// The call runs on the calling thread inside a local event loop, so windows
// keep painting; it ends with the reply, a time-out or a cancel.

// One argument of a call, in the order the operation declares them. The value
// decides how it is written:
//   QString, numbers  the text (numbers without thousand separators, "." as
//                     decimal point)
//   bool              "true" / "false"
//   QStringList       an array of strings: one <string> element per item
//   QByteArray        base64Binary
struct TSoapArg {
    QString Name;
    QVariant Value;
};

struct TSoapReply {
    bool Ok = false;
    bool Cancelled = false;
    int HttpStatus = 0;
    QString Error;       // transport failure, time-out or the fault's text
    QString Text;        // the text of the result element
    QStringList Strings; // the texts of the result element's child elements (array results)
};

// The reply of a call whose envelope the caller built: the body as the
// service sent it, decoded when it came compressed. A fault comes back as
// Error (its faultstring) with Ok false.
struct TSoapXmlReply {
    bool Ok = false;
    bool Cancelled = false;
    bool TimedOut = false;
    int HttpStatus = 0;
    QString Error;
    QByteArray Xml;
};

// Raised by the throwing forms of a call; Message is what the user is shown.
class ESoapError : public std::runtime_error {
public:
    explicit ESoapError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

class QXmlStreamWriter;

// A request envelope (UTF-8) around the body AWriteBody writes inside
// <soap:Body>.
QByteArray SoapEnvelope(const std::function<void(QXmlStreamWriter &)> &AWriteBody);

// The request body of one call. Every text is escaped for XML.
QByteArray BuildSoapEnvelope(const QString &ANamespace, const QString &AOperation,
                             const std::vector<TSoapArg> &AArgs);

// Reads a reply body: a fault gives its faultstring as the error; otherwise
// the element <AOperation>Result inside <AOperation>Response (or, when a
// service names it otherwise, the first child of the response element).
TSoapReply ReadSoapReply(const QByteArray &ABody, const QString &AOperation, int AHttpStatus = 200);

// An HTTP body decoded by its Content-Encoding: "gzip", "deflate" (with the
// zlib wrapping the standard asks for, or the bare stream some servers send),
// "identity" or none. Nothing for another coding, a body that does not
// decode, or one that would decode past AMaxSize bytes.
std::optional<QByteArray> DecodeContent(const QByteArray &ABody, const QByteArray &AEncoding,
                                        qsizetype AMaxSize = 64 * 1024 * 1024);

// The "SOAPAction" value of an operation: the namespace and the operation's
// name joined with one "/".
QString SoapAction(const QString &ANamespace, const QString &AOperation);

class TSoapClient {
public:
    TSoapClient(QString AEndpoint, QString ANamespace);

    QString Endpoint;  // http or https only
    QString Namespace; // the service's target namespace
    int TimeoutMs = 30000;
    // Set to cancel a running call; looked at ten times a second.
    const std::atomic_bool *Cancel = nullptr;

    // Never throws: failures come back in the reply.
    TSoapReply Call(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const;
    // The same, raising ESoapError on any failure.
    QString CallText(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const;
    QStringList CallStrings(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const;
    bool CallBool(const QString &AOperation, const std::vector<TSoapArg> &AArgs) const;

    // A call of a service whose operations take nested messages: the
    // envelope is the caller's, AAction its SOAPAction. It asks for a
    // compressed answer and decodes it itself (Qt's network layer decodes
    // only what it asked for on its own). Never throws.
    TSoapXmlReply CallXml(const QString &AAction, const QByteArray &AEnvelope) const;
};
