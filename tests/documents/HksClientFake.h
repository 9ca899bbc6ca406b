/*
 * Turns the codes and lists that a test puts into the public fields of THksFake into SOAP
 * envelopes. TSoapTestServer hands each request to Answer, which looks at the operation, then at
 * the silence flag and the fault text, and otherwise builds the body with Element and sends it
 * plain or through Compressed. The answer is made from the fields as they are when the request
 * arrives, so a test sets them before it runs the query. RequestField and FindElement go the other
 * way and read single values out of a received request, for the tests and for the plate that
 * Answer echoes.
 */
#pragma once
// The produce registry on the loopback: a SOAP service on 127.0.0.1 that
// answers the two notification operations with the tags and label data a
// test gives, in the nested messages of the service, compressed when asked.
#include "documents/invoices/HksClient.h"
#include "tests/support/SoapTestServer.h"

#include <QDomDocument>
#include <QString>
#include <vector>
#include <zlib.h>

// One tag of the first operation's answer. The values are texts in the form the service sends,
// such as "1250.5" or an ISO date and time, so that the client has to convert them. A null text is
// sent as a nil element.
struct TFakeKunye {
    QString No, Adi, Miktar, Birim, Bildirimci, KayitTarihi;
};
// One label of the second operation's answer. No is sent as MalinKunyeNo, the same element that
// carries a tag's number, and so ties the label to its tag.
struct TFakeEtiket {
    QString No, Uretici, Yeri, Sekli, Cinsi, UretimTarihi;
};

// A body compressed as "gzip", "deflate" (the zlib stream) or "raw-deflate"
// (the bare stream some servers send under "deflate").
inline QByteArray Compressed(const QByteArray &ABody, const QByteArray &AHow) {
    // zlib selects the wrapper through the window bits: 15 gives the zlib header, 15 + 16 = 31
    // gives gzip, and a negative -15 gives the stream without header or checksum.
    const int window = AHow == "gzip" ? 15 + 16 : AHow == "raw-deflate" ? -15 : 15;
    // The zeroed structure leaves the allocator pointers null, which makes zlib use its default
    // ones.
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so the single deflate call with Z_FINISH has room to
    // complete. It depends on the settings made by deflateInit2 and therefore comes after it.
    QByteArray out(int(deflateBound(&z, uLong(ABody.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(ABody.constData()));
    z.avail_in = uInt(ABody.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer down to the bytes written; otherwise zero bytes would follow the compressed
    // stream.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// The text of the first element of the request named ALocalName (any
// namespace); a null text when there is none, an empty one for an empty
// element.
inline QDomElement FindElement(const QDomElement &AParent, const QString &ALocalName) {
    // Searches depth first in document order: a child, then everything below it, then the next
    // sibling. The first match wins, and AParent itself is not compared.
    for (QDomElement e = AParent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.localName() == ALocalName)
            return e;
        if (const QDomElement inner = FindElement(e, ALocalName); !inner.isNull())
            return inner;
    }
    return {};
}
inline QString RequestField(const TSoapTestRequest &ARequest, const QString &ALocalName) {
    QDomDocument doc;
    // The true turns on namespace processing. Without it localName() is empty in Qt, and
    // FindElement would match nothing.
    doc.setContent(ARequest.Body, true);
    const QDomElement found = FindElement(doc.documentElement(), ALocalName);
    // Keeps a missing element apart from an empty one, since the tests check isNull() for the
    // first and isEmpty() for the second. The text of an empty element may itself be null, so it
    // is replaced with an empty text that is not.
    if (found.isNull())
        return QString();
    return found.text().isNull() ? QStringLiteral("") : found.text();
}

class THksFake {
public:
    THksFake() {
        // The lambda holds this, so the fake has to stay at its address for as long as the server
        // can call it.
        Server.SetResponder([this](const TSoapTestRequest &ARequest) { return Answer(ARequest); });
    }

    // The server's address as the setting holds it (the client adds the path).
    QString Adres() const { return Server.Url(QString()); }

    static inline const QString kTopluKunye = QStringLiteral("BildirimServisTopluKunye");
    static inline const QString kEtiket = QStringLiteral("BildirimServisBildirimEtiket");

    TSoapTestServer Server;
    // The first operation's answer.
    QString IslemKodu = kHksBasarili;
    // Code and message pairs, sent in this order and in the first operation's answer only.
    std::vector<std::pair<int, QString>> HataKodlari;
    std::vector<TFakeKunye> Kunyeler;
    // Leaves the first operation without an answer, for time-out tests. It is looked at before
    // Fault, so silence wins when both are set.
    bool Sessiz = false;
    // Not empty: every answer is a SOAP fault with this text.
    QString Fault;
    // The second operation's answer.
    QString EtiketIslemKodu = kHksBasarili;
    std::vector<TFakeEtiket> Etiketler;
    bool EtiketSessiz = false;
    // "gzip", "deflate" or "raw-deflate": every answer compressed so.
    QByteArray Sikistirma;

    std::vector<TSoapTestRequest> Requests(const QString &AOperation) const {
        return Server.RequestsOf(AOperation);
    }

private:
    static QString Element(const QString &AName, const QString &AText) {
        // Escaping keeps characters such as & and < in a value from breaking the XML. The prefixes
        // a and i are declared on the Result element in Answer, so these fragments are valid only
        // inside it.
        QString escaped = AText.toHtmlEscaped();
        return AText.isNull() ? QStringLiteral("<a:%1 i:nil=\"true\"/>").arg(AName)
                              : QStringLiteral("<a:%1>%2</a:%1>").arg(AName, escaped);
    }

    TSoapTestAnswer Answer(const TSoapTestRequest &ARequest) {
        // Any operation other than kEtiket is given the first operation's answer.
        const bool etiket = ARequest.Operation == kEtiket;
        if (etiket ? EtiketSessiz : Sessiz)
            return TSoapTestAnswer::Silence();
        if (!Fault.isEmpty())
            return TSoapTestAnswer::Fault(Fault);
        QString result;
        if (!etiket) {
            result += QStringLiteral("<a:HataKodlari>");
            for (const auto &[code, text] : HataKodlari)
                result += QStringLiteral("<a:ErrorModel>") +
                          Element(QStringLiteral("HataKodu"), QString::number(code)) +
                          Element(QStringLiteral("Mesaj"), text) +
                          QStringLiteral("</a:ErrorModel>");
            result += QStringLiteral("</a:HataKodlari>");
        }
        // A null code is sent as a nil element, which is how a test makes an answer without a
        // code.
        result += Element(QStringLiteral("IslemKodu"), etiket ? EtiketIslemKodu : IslemKodu);
        result += QStringLiteral("<a:Sonuc><a:HataKodu>0</a:HataKodu><a:Kunyeler>");
        // Both operations put their entries into Kunyeler, under different element names. A
        // label's MalinAdi is always "-", so a client that took the product name from the label
        // would show it in the row.
        if (etiket)
            for (const TFakeEtiket &e : Etiketler)
                result +=
                    QStringLiteral("<a:BildirimEtiketDTO>") +
                    Element(QStringLiteral("KayitTarihi"), QStringLiteral("2026-03-10T09:00:00")) +
                    Element(QStringLiteral("MalinAdi"), QStringLiteral("-")) +
                    Element(QStringLiteral("MalinCinsAdi"), e.Cinsi) +
                    Element(QStringLiteral("MalinKunyeNo"), e.No) +
                    Element(QStringLiteral("UreticisininAdUnvani"), e.Uretici) +
                    Element(QStringLiteral("UretimSekliAdi"), e.Sekli) +
                    Element(QStringLiteral("UretimSekliId"), QStringLiteral("1")) +
                    Element(QStringLiteral("UretimTarihi"), e.UretimTarihi) +
                    Element(QStringLiteral("UretimYeri"), e.Yeri) +
                    QStringLiteral("</a:BildirimEtiketDTO>");
        else
            for (const TFakeKunye &k : Kunyeler)
                result +=
                    QStringLiteral("<a:TopluKunyeDTO>") +
                    Element(QStringLiteral("AracPlakaNo"), RequestField(ARequest, "AracPlakaNo")) +
                    Element(QStringLiteral("BelgeNo"), QString()) +
                    Element(QStringLiteral("BelgeTipi"), QStringLiteral("1")) +
                    Element(QStringLiteral("Bildirimci"), k.Bildirimci) +
                    Element(QStringLiteral("KayitTarihi"), k.KayitTarihi) +
                    Element(QStringLiteral("MalinAdi"), k.Adi) +
                    Element(QStringLiteral("MalinKunyeNo"), k.No) +
                    Element(QStringLiteral("MalinMiktar"), k.Miktar) +
                    Element(QStringLiteral("MiktarBirimAd"), k.Birim) +
                    Element(QStringLiteral("MiktarBirimId"), QStringLiteral("1")) +
                    QStringLiteral("</a:TopluKunyeDTO>");
        result += QStringLiteral("</a:Kunyeler><a:Mesaj i:nil=\"true\"/></a:Sonuc>");
        const QString op = ARequest.Operation;
        // The arg call with several texts fills all places in one pass, so a "%1" inside the
        // result is not replaced again.
        const QString body =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                           "<s:Body><%1Response xmlns=\"%2\"><%1Result "
                           "xmlns:a=\"http://schemas.datacontract.org/2004/07/Kayit\" "
                           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">%3</%1Result>"
                           "</%1Response></s:Body></s:Envelope>")
                .arg(op, kHksNamespace, result);
        const QByteArray bytes = body.toUtf8();
        if (Sikistirma.isEmpty())
            return TSoapTestAnswer::Encoded(bytes, {});
        // The bare stream is declared as plain "deflate", so the client cannot tell it from the
        // zlib form by the header.
        return TSoapTestAnswer::Encoded(Compressed(bytes, Sikistirma), Sikistirma == "raw-deflate"
                                                                           ? QByteArray("deflate")
                                                                           : Sikistirma);
    }
};
