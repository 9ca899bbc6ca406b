#pragma once
// A SOAP 1.1 service on the loopback for the tests of the program's SOAP
// clients: a real HTTP exchange on 127.0.0.1. It reads each POSTed envelope,
// records the operation, its SOAPAction header and its arguments, and answers
// with what the test's responder returns. It runs on the thread that made it,
// so a client waiting in a local event loop is served. Header-only, since it is
// shared by the test folders of core and shell.

#include <QDomDocument>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamWriter>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct TSoapTestRequest {
    QString Path;
    QString SoapAction;
    QString Operation;
    QString Namespace;
    // Argument name -> its text; an argument with child elements (an array)
    // lists their texts in ArrayArgs instead.
    QMap<QString, QString> Args;
    QMap<QString, QStringList> ArrayArgs;
    QByteArray Body;
    // Every header of the request, by its name in lower case.
    QMap<QByteArray, QByteArray> Headers;
};

struct TSoapTestAnswer {
    enum class TKind { Result, Strings, Fault, RawHttp, NoAnswer };
    TKind Kind = TKind::Result;
    QString Text;        // Result: the result text; Fault: the faultstring
    QStringList Strings; // Strings: the array items
    int Status = 200;    // RawHttp: status with Text as the body
    // RawHttp: the body's bytes as they are sent (instead of Text), and the
    // Content-Encoding they are declared in.
    QByteArray Bytes;
    QByteArray Encoding;

    static TSoapTestAnswer Result(const QString &t) { return {TKind::Result, t, {}, 200}; }
    static TSoapTestAnswer Array(const QStringList &s) { return {TKind::Strings, {}, s, 200}; }
    static TSoapTestAnswer Fault(const QString &t) { return {TKind::Fault, t, {}, 500}; }
    static TSoapTestAnswer Raw(int status, const QString &body) {
        return {TKind::RawHttp, body, {}, status};
    }
    static TSoapTestAnswer Encoded(const QByteArray &ABytes, const QByteArray &AEncoding) {
        return {TKind::RawHttp, {}, {}, 200, ABytes, AEncoding};
    }
    static TSoapTestAnswer Silence() { return {TKind::NoAnswer, {}, {}, 0}; }
};

class TSoapTestServer {
public:
    using TResponder = std::function<TSoapTestAnswer(const TSoapTestRequest &)>;

    TSoapTestServer() : fServer(std::make_unique<QTcpServer>()) {
        if (!fServer->listen(QHostAddress::LocalHost, 0))
            qFatal("TSoapTestServer: cannot listen on 127.0.0.1");
        QObject::connect(fServer.get(), &QTcpServer::newConnection, fServer.get(), [this] {
            while (QTcpSocket *socket = fServer->nextPendingConnection()) {
                socket->setParent(fServer.get());
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { Read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    fBuffers.erase(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    QString Url(const QString &APath = QStringLiteral("/service.asmx")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(fServer->serverPort()).arg(APath);
    }

    // The answer of every call; by default an empty result.
    void SetResponder(TResponder AResponder) { fResponder = std::move(AResponder); }
    // Fixed answers per operation (used when no responder is set).
    void Answer(const QString &AOperation, const TSoapTestAnswer &AAnswer) {
        fAnswers[AOperation] = AAnswer;
    }

    const std::vector<TSoapTestRequest> &Requests() const { return fRequests; }
    std::vector<TSoapTestRequest> RequestsOf(const QString &AOperation) const {
        std::vector<TSoapTestRequest> found;
        for (const TSoapTestRequest &r : fRequests)
            if (r.Operation == AOperation)
                found.push_back(r);
        return found;
    }
    QStringList Operations() const {
        QStringList ops;
        for (const TSoapTestRequest &r : fRequests)
            ops << r.Operation;
        return ops;
    }

private:
    void Read(QTcpSocket *ASocket) {
        QByteArray &buffer = fBuffers[ASocket];
        buffer += ASocket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.left(headEnd);
        qsizetype length = 0;
        QString action;
        QMap<QByteArray, QByteArray> headers;
        const QList<QByteArray> lines = head.split('\n');
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "soapaction")
                action = QString::fromUtf8(value);
            headers.insert(name, value);
        }
        if (buffer.size() < headEnd + 4 + length)
            return;
        TSoapTestRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.Path = QString::fromUtf8(requestLine.value(1));
        request.SoapAction = action;
        request.Body = buffer.mid(headEnd + 4, length);
        request.Headers = headers;
        buffer.clear();
        Parse(request);
        fRequests.push_back(request);

        TSoapTestAnswer answer;
        if (fResponder)
            answer = fResponder(request);
        else if (fAnswers.count(request.Operation))
            answer = fAnswers.at(request.Operation);
        if (answer.Kind == TSoapTestAnswer::TKind::NoAnswer)
            return;
        const QByteArray body = AnswerBody(request, answer);
        const int status = answer.Kind == TSoapTestAnswer::TKind::Result ||
                                   answer.Kind == TSoapTestAnswer::TKind::Strings
                               ? 200
                               : answer.Status;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
        reply += "Content-Type: text/xml; charset=utf-8\r\n";
        if (!answer.Encoding.isEmpty())
            reply += "Content-Encoding: " + answer.Encoding + "\r\n";
        reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        ASocket->write(reply + body);
        ASocket->disconnectFromHost();
    }

    static void Parse(TSoapTestRequest &ARequest) {
        QDomDocument doc;
        if (!doc.setContent(ARequest.Body, true))
            return;
        const QDomElement body = doc.documentElement().firstChildElement();
        const QDomElement op = body.firstChildElement();
        ARequest.Operation = op.localName();
        ARequest.Namespace = op.namespaceURI();
        for (QDomElement a = op.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
            if (!a.firstChildElement().isNull()) {
                QStringList items;
                for (QDomElement i = a.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
                    items << i.text();
                ARequest.ArrayArgs.insert(a.localName(), items);
            } else {
                ARequest.Args.insert(a.localName(), a.text());
            }
        }
    }

    static QByteArray AnswerBody(const TSoapTestRequest &ARequest, const TSoapTestAnswer &AAnswer) {
        if (AAnswer.Kind == TSoapTestAnswer::TKind::RawHttp)
            return AAnswer.Bytes.isEmpty() ? AAnswer.Text.toUtf8() : AAnswer.Bytes;
        const QString env = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
        const QString ns = ARequest.Namespace;
        QByteArray out;
        QXmlStreamWriter w(&out);
        w.writeStartDocument();
        w.writeNamespace(env, QStringLiteral("soap"));
        w.writeStartElement(env, QStringLiteral("Envelope"));
        w.writeStartElement(env, QStringLiteral("Body"));
        if (AAnswer.Kind == TSoapTestAnswer::TKind::Fault) {
            w.writeStartElement(env, QStringLiteral("Fault"));
            w.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("soap:Server"));
            w.writeTextElement(QStringLiteral("faultstring"), AAnswer.Text);
            w.writeEndElement();
        } else {
            w.writeDefaultNamespace(ns);
            w.writeStartElement(ns, ARequest.Operation + QStringLiteral("Response"));
            w.writeStartElement(ns, ARequest.Operation + QStringLiteral("Result"));
            if (AAnswer.Kind == TSoapTestAnswer::TKind::Strings)
                for (const QString &s : AAnswer.Strings)
                    w.writeTextElement(ns, QStringLiteral("string"), s);
            else
                w.writeCharacters(AAnswer.Text);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
        return out;
    }

    std::map<QTcpSocket *, QByteArray> fBuffers;
    TResponder fResponder;
    std::map<QString, TSoapTestAnswer> fAnswers;
    std::vector<TSoapTestRequest> fRequests;
    // Last, so it goes first: its sockets still reach the members above.
    std::unique_ptr<QTcpServer> fServer;
};
