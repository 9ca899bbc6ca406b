/*
 * Brings the day's exchange rates from a web address into the database. UpdateExchangeRates drives
 * the chain: it maps the company's currency codes to their IDs, gets the XML through Fetch, has
 * ParseRateBulletin turn it into texts per currency, and converts those with BulletinUnitRateValue
 * just before they go to the insert procedure. The slow download comes before the transaction is
 * opened, so no transaction waits on the network. DownloadText and HttpGetText wrap the same Fetch
 * for other uses and differ in how they report a failure.
 */
#include "core/outside/ExchangeRates.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/Decimal.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

const QString kDefaultUrl = QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.xml");
// Qt restarts this limit whenever bytes move, so it ends a stalled transfer, while a slow but
// steady one may take longer in total.
constexpr int kTimeoutMs = 30000;

QString ConnectionMessage() {
    return QStringLiteral("Döviz kurlarına ulaşılamadı.\r\nİnternet bağlantınızı kontrol ediniz.");
}

QString UpdateErrorMessage(const QString &AError) {
    return QStringLiteral("Kur Bilgileri Güncellenirken Hata Oluştu.!\r\nHata : ") + AError;
}

// Reads an http(s) address; false with the reason on failure.
bool Fetch(const QString &AUrl, const QByteArray *AAgent, QByteArray &ABody, QString &AError) {
    // Strict mode rejects a malformed address where Qt's default mode would try to repair it.
    const QUrl url(AUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only web addresses with a host pass: the network manager would also open others, such as
    // "file:" addresses, which must not come in through the setting.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        AError = QStringLiteral("Geçersiz adres: %1").arg(AUrl);
        return false;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed, but not one that leads from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    if (AAgent)
        request.setHeader(QNetworkRequest::UserAgentHeader, *AAgent);
    // The reply is declared after the manager and so destroyed first. It is the manager's child,
    // and this order keeps it from being deleted twice.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    // The nested loop keeps delivering the thread's events, timers included, while the caller
    // waits. It is entered only for an unfinished reply, because a finished one sends no further
    // signal and the loop would never quit.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // An HTTP error status such as 404 counts as an error here too, so an error page is not handed
    // on as the body.
    if (reply->error() != QNetworkReply::NoError) {
        AError = reply->errorString();
        return false;
    }
    ABody = reply->readAll();
    return true;
}

// A missing child is a null element whose text is empty, so a rate left out and a rate left empty
// both come back as "".
QString ChildText(const QDomElement &AParent, const QString &AName) {
    return AParent.firstChildElement(AName).text().trimmed();
}

} // namespace

QString ExchangeRateFileUrl() {
    // A setting of blanks counts as not set and gives the default address.
    const QString configured = ReadIni(QStringLiteral("DOVIZ"), QStringLiteral("ADRES")).trimmed();
    return configured.isEmpty() ? kDefaultUrl : configured;
}

// Ok is set only at the very end, so each early return leaves it false with the reason in Error.
TRateBulletin ParseRateBulletin(const QString &AXml, const QDate &AToday) {
    TRateBulletin bulletin;
    QDomDocument doc;
    QString parseError;
    int parseLine = 0;
    if (!doc.setContent(AXml, &parseError, &parseLine)) {
        bulletin.Error =
            QStringLiteral("Kur dosyası okunamadı: %1 (satır %2)").arg(parseError).arg(parseLine);
        return bulletin;
    }
    const QDomElement root = doc.documentElement();
    const QString dateText = root.attribute(QStringLiteral("Tarih")).trimmed();
    if (dateText.isEmpty()) {
        bulletin.Date = AToday;
    } else {
        // A date that is present but unreadable refuses the whole bulletin; falling back to today
        // would file the rates under a day the bulletin did not name.
        bulletin.Date = QDate::fromString(dateText, QStringLiteral("d.M.yyyy"));
        if (!bulletin.Date.isValid()) {
            bulletin.Error = QStringLiteral("Kur dosyasının tarihi okunamadı: %1").arg(dateText);
            return bulletin;
        }
    }
    // Only direct children of the root named Currency are visited; other nodes between them are
    // stepped over.
    for (QDomElement e = root.firstChildElement(QStringLiteral("Currency")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Currency"))) {
        TBulletinRate rate;
        rate.Code = e.attribute(QStringLiteral("Kod")).trimmed();
        if (rate.Code.isEmpty())
            rate.Code = e.attribute(QStringLiteral("CurrencyCode")).trimmed();
        if (rate.Code.isEmpty())
            continue;
        // The order matters: the reads below pick each rate by its index in this list.
        static const QStringList names{
            QStringLiteral("ForexBuying"), QStringLiteral("ForexSelling"),
            QStringLiteral("BanknoteBuying"), QStringLiteral("BanknoteSelling")};
        // The element's presence counts, not its content: a currency with an empty ForexBuying
        // element stays in the list with "" as that rate.
        bool anyRate = false;
        for (const QString &name : names)
            anyRate = anyRate || !e.firstChildElement(name).isNull();
        if (!anyRate)
            continue;
        rate.ForexBuying = ChildText(e, names[0]);
        rate.ForexSelling = ChildText(e, names[1]);
        rate.BanknoteBuying = ChildText(e, names[2]);
        rate.BanknoteSelling = ChildText(e, names[3]);
        rate.Unit = ChildText(e, QStringLiteral("Unit"));
        bulletin.Rates << rate;
    }
    // A bulletin without a usable currency still counts as read, with Rates empty.
    bulletin.Ok = true;
    return bulletin;
}

// With a comma as the regional separator "32.2390" becomes "32,2390" before it is read; with a
// point the text stays as it is.
TDecimal BulletinRateValue(const QString &AText) {
    QString text = AText;
    text.replace(QLatin1Char('.'), DecimalSeparator());
    return TextToDecimalDef(text, TDecimal());
}

// A rate of "20.5512" quoted for "100" units gives 20.5512 / 100 = 0.205512. A unit that is empty,
// not a whole number or at most 1, or a rate that does not parse, takes the plain reading instead.
TDecimal BulletinUnitRateValue(const QString &AText, const QString &AUnit) {
    bool ok = false;
    const qint64 unit = AUnit.trimmed().toLongLong(&ok);
    const std::optional<TDecimal> rate = TDecimal::Parse(AText.trimmed());
    if (!ok || unit <= 1 || !rate)
        return BulletinRateValue(AText);
    // The quoted rate as its column keeps it, then shared out over the units.
    return TDecimal::Divide(rate->Rounded(6), TDecimal(unit), 6).value_or(TDecimal());
}

// The reason of a failure is dropped, so the caller cannot tell a failed read from an empty body.
QString DownloadText(const QString &AUrl) {
    QByteArray body;
    QString error;
    if (!Fetch(AUrl, nullptr, body, error))
        return {};
    return QString::fromUtf8(body);
}

QString HttpGetText(const QString &AAgent, const QString &AUrl) {
    QByteArray body;
    QString error;
    const QByteArray agent = AAgent.toUtf8();
    if (!Fetch(AUrl, &agent, body, error))
        throw EHttpError(error);
    return QString::fromUtf8(body);
}

bool UpdateExchangeRates(bool AShowMessages) {
    if (!dmdPrj || !dmdPrj->connDB) {
        if (AShowMessages)
            ShowMessageForm(UpdateErrorMessage(QStringLiteral("Veri tabanı bağlantısı yok.")),
                            mtError);
        return false;
    }
    return UpdateExchangeRates(*dmdPrj->connDB, AShowMessages);
}

bool UpdateExchangeRates(TConnection &AConn, bool AShowMessages) {
    // Returns false in every case, so each failing exit below is a single return, and the message
    // appears only when messages are wanted.
    auto fail = [AShowMessages](const QString &text, TMessageType type) {
        if (AShowMessages)
            ShowMessageForm(text, type);
        return false;
    };

    // Bulletin codes are looked up here by exact match, upper and lower case told apart.
    QHash<QString, qint64> currencies;
    try {
        TStoredProc list(&AConn);
        list.SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
        list.Parameters.Refresh();
        list.Open();
        for (list.First(); !list.Eof(); list.Next()) {
            const QString code = list.FieldByName(QStringLiteral("DOVIZKODU")).AsString();
            // The first currency of a code is the one the rates go to.
            if (!currencies.contains(code))
                currencies.insert(code, list.FieldByName(QStringLiteral("ID")).AsLargeInt());
        }
    } catch (const EDatabaseError &e) {
        return fail(UpdateErrorMessage(e.Message), mtError);
    }

    // Read as DownloadText reads, but keeping the reason of a failure for the
    // message.
    QByteArray body;
    QString fetchError;
    if (!Fetch(ExchangeRateFileUrl(), nullptr, body, fetchError))
        return fail(ConnectionMessage() + QStringLiteral("\r\n") + fetchError, mtWarning);
    const QString text = QString::fromUtf8(body);
    // An empty body from a successful request is reported as a connection problem instead of
    // reaching the XML parser.
    if (text.isEmpty())
        return fail(ConnectionMessage(), mtWarning);

    // No day is passed, so a bulletin that names no date is stored under today's.
    const TRateBulletin bulletin = ParseRateBulletin(text);
    if (!bulletin.Ok)
        return fail(UpdateErrorMessage(bulletin.Error), mtError);

    QString error;
    try {
        // All rows stand or fall together: an exception from any insert leaves this scope before
        // Commit is reached.
        TTransactionScope transaction(AConn);
        TStoredProc insert(&AConn);
        insert.SetProcedureName(QStringLiteral("SP_DOVIZ_KUR_INSERT;1"));
        for (const TBulletinRate &rate : bulletin.Rates) {
            // A bulletin currency the company does not list is skipped, and a listed one the
            // bulletin lacks simply gets no row.
            const auto currency = currencies.constFind(rate.Code);
            if (currency == currencies.constEnd())
                continue;
            insert.Parameters.Refresh();
            insert.ParamByName(QStringLiteral("@TARIH")) = bulletin.Date;
            insert.ParamByName(QStringLiteral("@DOVIZID")) = currency.value();
            // The decimal is wrapped as its own type and takes no detour through a double. A rate
            // the bulletin leaves empty is passed as 0, not as null.
            insert.ParamByName(QStringLiteral("@DOVIZALIS")) =
                QVariant::fromValue(BulletinUnitRateValue(rate.ForexBuying, rate.Unit));
            insert.ParamByName(QStringLiteral("@DOVIZSATIS")) =
                QVariant::fromValue(BulletinUnitRateValue(rate.ForexSelling, rate.Unit));
            insert.ParamByName(QStringLiteral("@EFEKTIFALIS")) =
                QVariant::fromValue(BulletinUnitRateValue(rate.BanknoteBuying, rate.Unit));
            insert.ParamByName(QStringLiteral("@EFEKTIFSATIS")) =
                QVariant::fromValue(BulletinUnitRateValue(rate.BanknoteSelling, rate.Unit));
            insert.ExecProc();
        }
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        error = e.Message;
    }
    // The transaction has ended (rolled back) before anything is shown.
    if (!error.isEmpty())
        return fail(UpdateErrorMessage(error), mtError);
    if (AShowMessages)
        ShowMessageForm(QStringLiteral("Güncelleme Tamamlandı.!"), mtOk);
    return true;
}

// The day is bound as its first moment and compared for equality, so a TARIH with a later time of
// day would not count.
bool ExchangeRatesStoredFor(TConnection &AConn, const QDate &ADay) {
    TQuery q(&AConn);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DOVIZ_KUR WHERE TARIH = ?"));
    q.AddValue(ADay.startOfDay());
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
}
