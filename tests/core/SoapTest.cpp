/*
 * Checks the SOAP client against a scripted test server. A typical test gives the server an answer
 * for an operation, builds a client on the server's Url() and the shared namespace, then examines
 * the reply and sometimes the request the server recorded. Call reports a failure in its reply, as
 * Ok false with an Error text, while CallText and CallBool raise ESoapError. The answer has to be
 * set before the call is made.
 */
#include "core/outside/Soap.h"
#include "tests/support/SoapTestServer.h"

#include <gtest/gtest.h>

namespace {
const QString kNs = QStringLiteral("http://tempuri.org/");
}

TEST(Soap, ArgumentsOfEveryKindReachTheServiceAndTheResultComesBack) {
    TSoapTestServer server;
    server.Answer("Echo", TSoapTestAnswer::Result("Şükrü <&> \"tamam\""));
    TSoapClient client(server.Url(), kNs);
    // The explicit length keeps the leading zero byte; without it the array would end at that byte
    // and be empty.
    const QByteArray bytes("\0\x01\xff", 3);
    const TSoapReply reply =
        client.Call("Echo", {{"Metin", QStringLiteral("İğdır & <Çorum> \"x\"")},
                             {"Sayi", 42},
                             {"Evet", true},
                             {"Liste", QStringList{"5321234567", "5339876543"}},
                             {"Resim", bytes}});
    ASSERT_TRUE(reply.Ok) << reply.Error.toStdString();
    EXPECT_EQ(reply.Text, QStringLiteral("Şükrü <&> \"tamam\""));

    ASSERT_EQ(server.Requests().size(), 1u);
    const TSoapTestRequest &r = server.Requests().front();
    EXPECT_EQ(r.Operation, "Echo");
    EXPECT_EQ(r.Namespace, kNs);
    EXPECT_EQ(r.SoapAction, "\"http://tempuri.org/Echo\"");
    EXPECT_EQ(r.Path, "/service.asmx");
    EXPECT_EQ(r.Args.value("Metin"), QStringLiteral("İğdır & <Çorum> \"x\""));
    EXPECT_EQ(r.Args.value("Sayi"), "42");
    EXPECT_EQ(r.Args.value("Evet"), "true");
    EXPECT_EQ(r.ArrayArgs.value("Liste"), (QStringList{"5321234567", "5339876543"}));
    // Binary arguments travel as base64 text: the bytes 00 01 FF arrive as "AAH/" and must decode
    // to the same three bytes.
    EXPECT_EQ(QByteArray::fromBase64(r.Args.value("Resim").toLatin1()), bytes);
}

TEST(Soap, ArrayAndBooleanResults) {
    TSoapTestServer server;
    server.Answer("Liste", TSoapTestAnswer::Array({"1#Ali#555", "2#Veli#556"}));
    server.Answer("Var", TSoapTestAnswer::Result("false"));
    server.Answer("Bozuk", TSoapTestAnswer::Result("belki"));
    TSoapClient client(server.Url(), kNs);
    EXPECT_EQ(client.CallStrings("Liste", {}), (QStringList{"1#Ali#555", "2#Veli#556"}));
    EXPECT_FALSE(client.CallBool("Var", {}));
    // A text that is no boolean must raise an error; reading it as false would hide a broken
    // answer.
    EXPECT_THROW(client.CallBool("Bozuk", {}), ESoapError);
}

TEST(Soap, FailuresComeBackAsTextsNotAsResults) {
    struct TCase {
        const char *Name;
        TSoapTestAnswer Answer;
        QString ErrorPart;
    };
    const std::vector<TCase> cases{
        {"fault", TSoapTestAnswer::Fault("Şifre hatalı"), "Şifre hatalı"},
        {"http error without envelope", TSoapTestAnswer::Raw(500, "oops"), "HTTP 500"},
        {"not xml", TSoapTestAnswer::Raw(200, "<html"), "okunamadı"},
        {"other envelope", TSoapTestAnswer::Raw(200, "<a><b/></a>"), "SOAP"},
    };
    for (const TCase &c : cases) {
        TSoapTestServer server;
        server.Answer("Islem", c.Answer);
        TSoapClient client(server.Url(), kNs);
        const TSoapReply reply = client.Call("Islem", {});
        EXPECT_FALSE(reply.Ok) << c.Name;
        EXPECT_TRUE(reply.Error.contains(c.ErrorPart))
            << c.Name << ": " << reply.Error.toStdString();
        // CallText must raise the same text that Call put in its reply. ADD_FAILURE catches the
        // case where it returns normally.
        try {
            client.CallText("Islem", {});
            ADD_FAILURE() << c.Name << ": no error raised";
        } catch (const ESoapError &e) {
            EXPECT_EQ(e.Message, reply.Error) << c.Name;
        }
    }
}

TEST(Soap, AResponseWithoutTheOperationsResponseIsAnError) {
    TSoapTestServer server;
    // The envelope is well formed, but its body holds BaskaResponse where the call to Islem needs
    // its own response, so the error has to name Islem.
    server.SetResponder([](const TSoapTestRequest &) {
        return TSoapTestAnswer::Raw(
            200, "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                 "<soap:Body><BaskaResponse xmlns=\"http://tempuri.org/\"/></soap:Body>"
                 "</soap:Envelope>");
    });
    const TSoapReply reply = TSoapClient(server.Url(), kNs).Call("Islem", {});
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.Error.contains("Islem"));
}

TEST(Soap, AServiceThatNeverAnswersTimesOut) {
    TSoapTestServer server;
    server.Answer("Bekle", TSoapTestAnswer::Silence());
    TSoapClient client(server.Url(), kNs);
    client.TimeoutMs = 300;
    const TSoapReply reply = client.Call("Bekle", {});
    EXPECT_FALSE(reply.Ok);
    // A timeout and a cancel both leave Ok false; this flag is what tells them apart.
    EXPECT_FALSE(reply.Cancelled);
    EXPECT_TRUE(reply.Error.contains("cevap vermedi")) << reply.Error.toStdString();
}

TEST(Soap, ACancelledCallEndsAsCancelled) {
    TSoapTestServer server;
    server.Answer("Bekle", TSoapTestAnswer::Silence());
    // The flag is set before the call, so no second thread is needed. The client keeps a pointer
    // to it, so it is declared first and outlives the client.
    std::atomic_bool cancel{true};
    TSoapClient client(server.Url(), kNs);
    client.Cancel = &cancel;
    const TSoapReply reply = client.Call("Bekle", {});
    EXPECT_FALSE(reply.Ok);
    EXPECT_TRUE(reply.Cancelled);
}

TEST(Soap, OnlyHttpAddressesAreCalled) {
    // The last address has a host and port but no scheme, and is refused like the foreign schemes.
    for (const char *address : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1:80"}) {
        const TSoapReply reply = TSoapClient(QString::fromLatin1(address), kNs).Call("X", {});
        EXPECT_FALSE(reply.Ok) << address;
        EXPECT_FALSE(reply.Error.isEmpty()) << address;
    }
}

TEST(Soap, TheActionJoinsNamespaceAndOperationWithOneSlash) {
    // A slash that ends the namespace is not doubled, and a missing one is added.
    EXPECT_EQ(SoapAction("http://tempuri.org/", "Op"), "http://tempuri.org/Op");
    EXPECT_EQ(SoapAction("urn:talvo", "Op"), "urn:talvo/Op");
}
