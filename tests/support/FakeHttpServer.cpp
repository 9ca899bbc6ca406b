/*
 * Keeps canned replies by path and hands them to HTTP clients over real loopback sockets. A new
 * connection is wired in Accept, and each arrival of bytes runs Answer, which gathers the request
 * head, logs the path and writes the stored reply or a 404. All of it runs from socket signals, so
 * the owning thread must process events for a client to be served.
 */
#include "tests/support/FakeHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QByteArray ReasonPhrase(int AStatus) {
    switch (AStatus) {
    case 200:
        return "OK";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

TFakeHttpServer::TFakeHttpServer(QObject *AParent)
    : QObject(AParent), fServer(new QTcpServer(this)) {
    // Port 0 lets the system pick a free port, which Port reports afterwards.
    if (!fServer->listen(QHostAddress::LocalHost, 0))
        qFatal("TFakeHttpServer: cannot listen on 127.0.0.1: %s",
               qPrintable(fServer->errorString()));
    connect(fServer, &QTcpServer::newConnection, this, &TFakeHttpServer::Accept);
}

TFakeHttpServer::~TFakeHttpServer() = default;

quint16 TFakeHttpServer::Port() const {
    return fServer->serverPort();
}

QString TFakeHttpServer::Url(const QString &APath) const {
    // APath goes in last: a percent escape in it, such as %20, would be taken for a place marker
    // by a later arg.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(APath);
}

void TFakeHttpServer::Serve(const QString &APath, const QByteArray &ABody, int AStatus,
                            const QByteArray &AContentType) {
    // A second call for the same path replaces its reply.
    fResponses.insert(APath, TResponse{AStatus, AContentType, ABody, -1});
}

void TFakeHttpServer::ServeStalled(const QString &APath, const QByteArray &ABody,
                                   qsizetype ASentBytes) {
    fResponses.insert(APath, TResponse{200, "application/octet-stream", ABody, ASentBytes});
}

void TFakeHttpServer::Accept() {
    while (QTcpSocket *socket = fServer->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TFakeHttpServer::Answer(QTcpSocket *ASocket) {
    // The request so far is kept on the socket until its head is complete.
    QByteArray head = ASocket->property("head").toByteArray() + ASocket->readAll();
    if (ASocket->property("answered").toBool())
        return;
    // A head may arrive in pieces; nothing is answered before the blank line that ends it.
    if (!head.contains("\r\n\r\n")) {
        ASocket->setProperty("head", head);
        return;
    }
    ASocket->setProperty("answered", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // The target keeps its query: "GET /a?x=1 HTTP/1.1" looks up "/a?x=1".
    const QString path = requestLine.size() >= 2 ? QString::fromUtf8(requestLine.at(1)) : QString();
    fRequests << path;

    TResponse response = fResponses.value(path, TResponse{404, "text/plain", "not found", -1});
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' +
                       ReasonPhrase(response.Status) + "\r\n";
    reply += "Content-Type: " + response.ContentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    if (response.SentBytes < 0) {
        ASocket->write(reply + response.Body);
        ASocket->disconnectFromHost();
    } else {
        // With a body of 10 bytes and SentBytes 4, the head declares 10 and the client waits for
        // the other 6.
        ASocket->write(reply + response.Body.left(response.SentBytes));
        ASocket->flush();
    }
}
