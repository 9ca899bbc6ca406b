/*
 * Turns a scanned code into sale lines by asking a web service and reading its JSON answer.
 * FetchWebCode sends the request, gathers the body while a local event loop runs, and hands a
 * complete body with a 2xx status to ParseWebCodeAnswer. Transport trouble and an unreadable page
 * come back as a State, for which WebCodeFailureText supplies the message. An object with unusable
 * values marks just its own line as Refused. Other events of the program are handled during the
 * wait, so a caller must expect to be entered again.
 */
#include "pos/sale/WebCode.h"
#include "core/text/TextRoutines.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace {
// A number of the answer: a text with "." as the decimal point, or a JSON
// number; finite and not below 0.
std::optional<TDecimal> AnswerNumber(const QJsonValue &AValue) {
    std::optional<TDecimal> d;
    if (AValue.isString()) {
        // A comma leaves d empty, so "1,250" is refused rather than taken for 1.25 or 1250.
        const QString text = AValue.toString().trimmed();
        if (!text.contains(QLatin1Char(',')))
            d = TDecimal::Parse(text);
    } else if (AValue.isDouble() && std::isfinite(AValue.toDouble())) {
        d = TDecimal::FromDouble(AValue.toDouble());
    }
    if (!d || d->IsNegative())
        return std::nullopt;
    return d;
}
} // namespace

TWebCodeAnswer ParseWebCodeAnswer(const QByteArray &APage) {
    TWebCodeAnswer answer;
    QString text = QString::fromUtf8(APage);
    const int open = text.indexOf(QStringLiteral("<body>"), 0, Qt::CaseInsensitive);
    if (open >= 0) {
        // 6 is the length of "<body>". Without a closing tag the length passed to mid is -1, which
        // takes the rest of the text.
        const int from = open + 6;
        const int close = text.indexOf(QStringLiteral("</body>"), from, Qt::CaseInsensitive);
        text = text.mid(from, close < 0 ? -1 : close - from);
    }
    text = RemoveWhitespaceOutsideQuotes(text);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        answer.State = TWebCodeAnswer::TState::NotReadable;
        return answer;
    }
    for (const QJsonValue &item : doc.array()) {
        if (!item.isObject()) {
            // One entry that is no object spoils the whole answer: the lines read so far are
            // dropped, so no half answer gets out.
            answer.State = TWebCodeAnswer::TState::NotReadable;
            answer.Lines.clear();
            return answer;
        }
        const QJsonObject o = item.toObject();
        TWebCodeLine line;
        const QJsonValue kod = o.value(QStringLiteral("urunkodu"));
        line.UrunKodu = kod.isString() ? kod.toString().trimmed() : QString();
        const std::optional<TDecimal> fiyat = AnswerNumber(o.value(QStringLiteral("birimfiyat")));
        // A missing quantity counts as 1, but one that is present and unreadable leaves miktar
        // empty, and the line is refused.
        std::optional<TDecimal> miktar = TDecimal(1);
        if (o.contains(QStringLiteral("miktar")))
            miktar = AnswerNumber(o.value(QStringLiteral("miktar")));
        line.Refused = line.UrunKodu.isEmpty() ||
                       line.UrunKodu.compare(QStringLiteral("hata"), Qt::CaseInsensitive) == 0 ||
                       !fiyat || !miktar;
        if (fiyat)
            line.BirimFiyat = *fiyat;
        if (miktar)
            line.Miktar = *miktar;
        answer.Lines.push_back(line);
    }
    return answer;
}

TWebCodeAnswer FetchWebCode(const QString &AUrl, const QString &ACode, int ATimeoutMs,
                            qint64 AMaxBytes) {
    TWebCodeAnswer failed;
    failed.State = TWebCodeAnswer::TState::Failed;
    // Percent-encoding keeps a scanned "&" or "#" part of the code, as %26 or %23, instead of
    // letting it change the address.
    const QUrl url(AUrl + QString::fromLatin1(QUrl::toPercentEncoding(ACode)));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return failed;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // abort makes the reply finish, which ends the loop. The flag tells this case apart from a
    // network error afterwards.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > AMaxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(ATimeoutMs);
    // A reply that has already finished will not emit finished again, so nothing would end the
    // loop if it were entered.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    if (!timedOut && !tooLarge)
        body += reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    if (timedOut) {
        failed.State = TWebCodeAnswer::TState::TimedOut;
        return failed;
    }
    // The size is tested again because the readAll after the loop can take the body past the
    // limit.
    if (tooLarge || body.size() > AMaxBytes) {
        failed.State = TWebCodeAnswer::TState::NotReadable;
        return failed;
    }
    if (error != QNetworkReply::NoError || status < 200 || status >= 300)
        return failed;
    return ParseWebCodeAnswer(body);
}

QString WebCodeFailureText(TWebCodeAnswer::TState AState) {
    switch (AState) {
    case TWebCodeAnswer::TState::TimedOut:
        return QStringLiteral("Barkod Servisi Zamanında Cevap Vermedi.!");
    case TWebCodeAnswer::TState::Failed:
        return QStringLiteral("Barkod Servisine Bağlanılamadı.!");
    case TWebCodeAnswer::TState::NotReadable:
        return QStringLiteral("Barkod Servisinin Cevabı Okunamadı.!");
    case TWebCodeAnswer::TState::Ok:
        break;
    }
    return QString();
}
