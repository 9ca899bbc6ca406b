#pragma once
// A company database with what an invoice names: two units and a weight
// unit, VAT rates 8 and 18, a sales and a purchase price type, the lira and a
// foreign currency with its rates, a head-office branch with its cost centre
// and warehouse, an account with an address, and stocks with barcodes: one
// sold by the piece and by the box of twelve, one weighed by amount. Every
// row is made through its own procedure, as the program makes it.
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/hooks/Hooks.h"
#include "documents/invoices/FaturaKind.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

class InvoiceDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
        Hooks().Session.LoginRowCheck = [](const QString &) { return true; };

        adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
        koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLİ"}});
        kg = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KG"}});
        kdv8 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 8}});
        kdv18 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 18}});
        masrafTip = CallProc(*conn, "SP_FATURA_MASRAF_TIP_INSERT;1",
                             {{"@MASRAFADI", "NAKLİYE"},
                              {"@KDVID", kdv18},
                              {"@FIYAT", Dec("0")},
                              {"@ISMALIYET", false},
                              {"@ISTOPLAM", false}});
        satisFiyat =
            CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                     {{"@ACIKLAMA", "PERAKENDE"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        alisFiyat = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                             {{"@ACIKLAMA", "ALIŞ"}, {"@ALISSATIS", "A"}, {"@GECERLIFIYAT", "E"}});
        tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                      {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
        usd = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "AMERİKAN DOLARI"}});
        for (const auto &[day, alis, satis] :
             {std::tuple{QDate(2026, 3, 9), "32.1050", "32.2650"},
              std::tuple{QDate(2026, 3, 10), "32.4010", "32.5630"}})
            CallProc(*conn, "SP_DOVIZ_KUR_INSERT;1",
                     {{"@TARIH", QDateTime(day, QTime(0, 0))},
                      {"@DOVIZID", usd},
                      {"@DOVIZALIS", Dec(alis)},
                      {"@DOVIZSATIS", Dec(satis)}});
        sube = AddSube(*conn, "M", true);
        masrafMerkezi = CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1",
                                 {{"@ACIKLAMA", "MERKEZ"}, {"@SUBEID", sube}});
        depo = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                        {{"@SUBEID", sube},
                         {"@DEPOKODU", "MD"},
                         {"@DEPOADI", "MERKEZ DEPO"},
                         {"@ISMERKEZ", true}});
        // The warehouse's cost centre is not the card's to set.
        conn->Write(QStringLiteral("UPDATE TBL_DEPO_MAIN SET MASRAFMERKEZIID = ? WHERE ID = ?"),
                    {masrafMerkezi, depo});
        cari = NewTestCari(*conn, QStringLiteral("C001"), QStringLiteral("ÖRNEK GIDA LTD."));
        adres = CallProc(*conn, "SP_CARI_ADRES_INSERT;1",
                         {{"@CARIID", cari}, {"@ADRES", "Atatürk Cad. 5"}, {"@ISMERKEZ", true}});
        cari2 = NewTestCari(*conn, QStringLiteral("C002"), QStringLiteral("İKİNCİ CARİ"));

        parca = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                         {{"@STOKKODU", "S001"},
                          {"@STOKADI", "ÇAY 1 KG"},
                          {"@TOPTANKDVID", kdv8},
                          {"@PERAKENDEKDVID", kdv8},
                          {"@BIRIMID", adet},
                          {"@BIRIMID2", koli},
                          {"@BIRIMCARPAN2", Dec("12")}});
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", parca}, {"@BARKOD", "8690000000017"}, {"@BIRIMID", adet}});
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", parca},
                  {"@BARKOD", "8690000000024"},
                  {"@BIRIMID", koli},
                  {"@BARKODMIKTAR", Dec("12")}});
        tartili = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                           {{"@STOKKODU", "S002"},
                            {"@STOKADI", "BEYAZ PEYNİR"},
                            {"@TOPTANKDVID", kdv18},
                            {"@PERAKENDEKDVID", kdv18},
                            {"@TARTILI", "P"},
                            {"@BIRIMID", kg}});
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", tartili}, {"@BARKOD", "2700021"}, {"@BIRIMID", kg}});
    }

    static QVariant Dec(const char *AText) { return QVariant::fromValue(DecimalOf(AText)); }

    // A new invoice of the movement type as a form fills it: the fixture's
    // account, its address, the warehouse, its cost centre, the lira and the
    // price type of the kind.
    TDocument NewInvoice(const QString &AKod, int ATip = HareketTip::AlisFaturasi,
                         qint64 ACari = 0) const {
        TDocument d(FaturaKind(ATip));
        d.Set(QStringLiteral("BELGEKODU"), AKod);
        d.Set(QStringLiteral("CARIID"), ACari ? ACari : cari);
        d.Set(QStringLiteral("CARIADRESID"), adres);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        d.Set(QStringLiteral("VADETARIHI"), QDateTime(QDate(2026, 4, 9), QTime(0, 0)));
        d.Set(QStringLiteral("DEPOID"), depo);
        d.Set(QStringLiteral("DOVIZID"), tl);
        d.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        d.Set(QStringLiteral("FIYATTIPID"),
              ATip == HareketTip::AlisFaturasi ? alisFiyat : satisFiyat);
        d.Set(QStringLiteral("MASRAFMERKEZIID"), masrafMerkezi);
        d.Set(QStringLiteral("ISVADELI"), true);
        d.Set(QStringLiteral("SATISTIPI"), QStringLiteral("T"));
        return d;
    }

    // A line of AMiktar of the stock at AFiyat a unit, in its base unit and
    // the lira, its amounts as given (the arithmetic is not this test's).
    TDocumentRow &AddLine(TDocument &ADocument, qint64 AStok, const char *AMiktar,
                          const char *AFiyat, const char *AToplam) const {
        TDocumentRow &line = ADocument.AddLine();
        line.Set(QStringLiteral("STOKID"), AStok);
        line.Set(QStringLiteral("STOKKODU"),
                 AStok == parca ? QStringLiteral("S001") : QStringLiteral("S002"));
        line.Set(QStringLiteral("MIKTAR"), Dec(AMiktar));
        line.Set(QStringLiteral("BIRIMID"), AStok == parca ? adet : kg);
        line.Set(QStringLiteral("BIRIMCARPAN"), Dec("1"));
        line.Set(QStringLiteral("BIRIMFIYATI"), Dec(AFiyat));
        line.Set(QStringLiteral("KDV"), Dec(AStok == parca ? "8" : "18"));
        line.Set(QStringLiteral("KALEMNO"), qint64(ADocument.Lines().size()));
        line.Set(QStringLiteral("DOVIZID"), tl);
        line.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        line.Set(QStringLiteral("DOVIZTUTARI"), Dec(AToplam));
        line.Set(QStringLiteral("KDVTUTARI"), Dec("0"));
        line.Set(QStringLiteral("HARICIINDIRIMTUTARI"), Dec("0"));
        line.Set(QStringLiteral("INDIRIMTUTARI"), Dec("0"));
        line.Set(QStringLiteral("TOPLAMTUTAR"), Dec(AToplam));
        line.Set(QStringLiteral("DEPOID"), depo);
        return line;
    }

    bool Save(TDocument &ADocument, TConnection *AConn = nullptr) {
        return ADocument.Save(AConn ? *AConn : *conn, TDocumentAccess(), prompt.Scripted()).Saved;
    }

    // A header row straight through the insert procedure, with the values a
    // save always sends.
    qint64 InsertHeader(TConnection &AConn, const QString &AKod, int ATip, qint64 ACari) const {
        return CallProc(AConn, "SP_FATURA_MAIN_INSERT;1",
                        {{"@BELGEKODU", AKod},
                         {"@CARIID", ACari},
                         {"@BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                         {"@HAREKETTIPID", ATip},
                         {"@DEPOID", depo},
                         {"@DOVIZID", tl}});
    }

    int Count(const QString &ASql, const std::vector<QVariant> &ABinds = {}) const {
        return QueryToDataSet(*conn, ASql, ABinds).Value(0, QStringLiteral("N")).AsInteger();
    }
    TField Scalar(const QString &ASql, const std::vector<QVariant> &ABinds = {}) const {
        const TDataSet rows = QueryToDataSet(*conn, ASql, ABinds);
        return rows.IsEmpty() ? TField() : TField(rows.Row(0)[0]);
    }

    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 adet = 0, koli = 0, kg = 0, kdv8 = 0, kdv18 = 0, satisFiyat = 0, alisFiyat = 0;
    qint64 tl = 0, usd = 0, sube = 0, masrafMerkezi = 0, depo = 0;
    qint64 cari = 0, cari2 = 0, adres = 0, parca = 0, tartili = 0;
    qint64 masrafTip = 0; // an invoice expense type the expense rows name
};
