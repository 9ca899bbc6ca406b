#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on the loopback for tests of the program's web clients:
// it listens on 127.0.0.1 on a free port and answers GET requests with the
// responses a test gave it per path; unknown paths get 404. It runs on the
// thread that made it, so a client waiting in a local event loop is served.
class TFakeHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TFakeHttpServer(QObject *AParent = nullptr);
    ~TFakeHttpServer() override;

    quint16 Port() const;
    // "http://127.0.0.1:<port>" followed by APath (which starts with "/").
    QString Url(const QString &APath) const;

    // Answers APath (path and query as requested) with the status and body.
    void Serve(const QString &APath, const QByteArray &ABody, int AStatus = 200,
               const QByteArray &AContentType = "application/octet-stream");
    // Announces the whole of ABody, sends only its first ASentBytes and then
    // keeps the connection open without sending more, like a stalled transfer.
    void ServeStalled(const QString &APath, const QByteArray &ABody, qsizetype ASentBytes);

    // The paths requested so far, in order.
    QStringList Requests() const { return fRequests; }

private:
    struct TResponse {
        int Status = 200;
        QByteArray ContentType;
        QByteArray Body;
        qsizetype SentBytes = -1; // -1: all of it, then close
    };
    void Accept();
    void Answer(QTcpSocket *ASocket);

    QTcpServer *fServer;
    QHash<QString, TResponse> fResponses;
    QStringList fRequests;
};
