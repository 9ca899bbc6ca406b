#pragma once
// A company database with what a touch sale sells: units, VAT rates, a sales
// price type with the prices, a warehouse, and stocks sold by the piece and
// by the box, weighed, priced on their label, given away, with features and
// counted whole. Every row is made through its own procedure. The sale runs
// without a window: the view records what the screen would have been asked.
#include "core/db/Connection.h"
#include "core/hooks/Hooks.h"
#include "core/outside/RegisterFiles.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "pos/sale/Sale.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Failures show texts, not their bytes.
inline void PrintTo(const QString &AText, std::ostream *AOut) {
    *AOut << '"' << AText.toStdString() << '"';
}

// What the screen was asked by the sale.
class TRecordingView : public ISaleView {
public:
    void SelectCodeCell(int ARow) override { Selected << ARow; }
    void StartTimer(const QString &AName, int ATag) override {
        Timers << (ATag ? AName + QLatin1Char(':') + QString::number(ATag) : AName);
    }
    // Answers with PickAnswer, which is null until a test sets it, whatever stock is asked about.
    // The pointers are handed on uncopied, so a test can check by identity that the list ticked at
    // the sale is offered again.
    std::shared_ptr<TStokOzellikList>
    PickFeatures(qint64, const std::shared_ptr<TStokOzellikList> &ATicked) override {
        Picked = ATicked;
        ++Pickers;
        return PickAnswer;
    }
    bool WeightFieldShown() const override { return WeightShown; }
    void PlayErrorSound() override { ++Sounds; }
    void ShowDiscountPanel(int ARow, bool APercent) override {
        // Row 1 with APercent false gives "1:TL". Only the last request is kept.
        DiscountPanel = QStringLiteral("%1:%2").arg(ARow).arg(APercent ? "%" : "TL");
    }
    void OpenQuickStockCard(qint64 AStokID) override { QuickCard = AStokID; }

    QList<int> Selected;
    QStringList Timers;
    std::shared_ptr<TStokOzellikList> PickAnswer;
    std::shared_ptr<TStokOzellikList> Picked;
    int Pickers = 0;
    bool WeightShown = false;
    int Sounds = 0;
    QString DiscountPanel;
    qint64 QuickCard = 0;
};

// A scale that answers with a weight, or not at all (the marker stays).
class TFakeScale : public ISaleScale {
public:
    // Answers before returning, so the sale can read Gramaj straight after the call. The marker is
    // written first, so without a Weight it remains and the entry test expects the item not to be
    // sold.
    void RequestWeight(TSale &ASale) override {
        ++Asked;
        ASale.Gramaj = QStringLiteral("99,999");
        if (Weight)
            ASale.Gramaj = *Weight;
    }
    // Unset means no answer; an empty text would count as one and overwrite the marker.
    std::optional<QString> Weight;
    int Asked = 0;
};

// Counts the tones instead of sounding them.
class TCountingBeeper : public TBeeper {
public:
    // Registers itself for as long as it lives. The destructor sets no beeper instead of restoring
    // an earlier one, so keep a single instance alive at a time.
    TCountingBeeper() { SetBeeper(this); }
    ~TCountingBeeper() override { SetBeeper(nullptr); }
    void Beep(int AFrequency, int) override { Tones << AFrequency; }
    // Returns at once, so the tests do not wait between tones.
    void Pause(int) override {}
    QList<int> Tones;
};

class SaleDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Units, VAT rates and price types come first because the stocks refer to their ids, and Stock
    // itself needs adet and perakende to be set.
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
        CurrentUser = std::make_unique<TUser>(1, "KASA", "", "Kasiyer", false);

        adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
        koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLİ"}});
        kg = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KG"}});
        kdv8 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 8}});
        kdv18 = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 18}});
        perakende =
            CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                     {{"@ACIKLAMA", "PERAKENDE"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        toptan = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                          {{"@ACIKLAMA", "TOPTAN"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "H"}});
        depo = AddDepo(*conn, {QStringLiteral("MD"), 0, true});

        // A piece costs 10 and the box holds 12, so the box barcode sells at 120. Of these stocks
        // only this one has a TOPTAN price: after a change of type the box costs 12 x 9 = 108,
        // while the others keep their own price.
        cay = Stock("S001", "ÇAY 1 KG", kdv8, "", "10",
                    {{"@BIRIMID2", koli}, {"@BIRIMCARPAN2", Dec("12")}});
        Barcode(cay, "8690000000017", adet);
        Barcode(cay, "8690000000024", koli);
        Price(cay, toptan, "9");
        peynir = Stock("S002", "BEYAZ PEYNİR", kdv8, "E", "100", {}, kg);
        Barcode(peynir, "2700021", kg);
        meyve = Stock("S003", "KARIŞIK MEYVE", kdv8, "P", "20", {}, kg);
        Barcode(meyve, "2800031", kg);
        canta = Stock("S004", "HEDİYE ÇANTA", kdv18, "", "0");
        // With both features ticked the price becomes 50 + 5 + 7 = 62, with SUCUK alone 57.
        pizza = Stock("S005", "PİZZA", kdv8, "", "50");
        CallProc(*conn, "SP_STOK_OZELLIK_INSERT;1",
                 {{"@STOKID", pizza}, {"@ACIKLAMA", "EKSTRA PEYNİR"}, {"@FIYAT", Dec("5")}});
        CallProc(*conn, "SP_STOK_OZELLIK_INSERT;1",
                 {{"@STOKID", pizza}, {"@ACIKLAMA", "SUCUK"}, {"@FIYAT", Dec("7")}});
        kalem = Stock("S006", "KALEM", kdv18, "", "3");
        // The two numbers are how the barcodes 2700021 and 2800031 begin; change them together.
        Setting("TERAZIBARKOD", "27,28");
    }
    void TearDown() override { CurrentUser.reset(); }

    static QVariant Dec(const char *AText) { return QVariant::fromValue(DecimalOf(AText)); }

    // Creates the stock and its PERAKENDE price and returns the id. ABirim 0 means the piece.
    // AMore holds columns to be set after the insert, each by an UPDATE of its own.
    qint64 Stock(const char *AKod, const char *AAdi, qint64 AKdv, const char *ATartili,
                 const char *AFiyat, TProcValues AMore = {}, qint64 ABirim = 0) {
        const qint64 id = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                   {{"@STOKKODU", AKod},
                                    {"@STOKADI", QString::fromUtf8(AAdi)},
                                    {"@TOPTANKDVID", AKdv},
                                    {"@PERAKENDEKDVID", AKdv},
                                    {"@TARTILI", ATartili},
                                    {"@BIRIMID", ABirim ? ABirim : adet}});
        // A column name cannot be bound, so it goes into the statement's text without its "@":
        // "@BIRIMID2" sets BIRIMID2. The value is bound.
        for (const auto &[name, value] : AMore)
            conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET %1 = ? WHERE ID = ?")
                            .arg(QLatin1String(name + 1)),
                        {value, id});
        Price(id, perakende, AFiyat);
        return id;
    }
    void Barcode(qint64 AStok, const char *ABarkod, qint64 ABirim) {
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", AStok}, {"@BARKOD", ABarkod}, {"@BIRIMID", ABirim}});
    }
    void Price(qint64 AStok, qint64 ATip, const char *AFiyat) {
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", AStok}, {"@FIYATTIPID", ATip}, {"@FIYAT", Dec(AFiyat)}});
    }
    void Setting(const char *AName, const char *AValue) {
        // Removing the old row first leaves one row per name, however often a test changes the
        // setting. The change reaches a sale at the next NewSale.
        conn->Write(QStringLiteral("DELETE FROM TBL_SETTINGS WHERE NAME = ?"),
                    {QString::fromLatin1(AName)});
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }

    // A sale as a new document starts it: the warehouse, the price type and
    // the lira, on the settings as they stand now.
    TSale &NewSale() {
        settings = TSaleSettings::Read(*conn, CurrentUser.get());
        seams.Scale = scale;
        // Destroys the sale before it, so a reference from an earlier call must not be used
        // afterwards.
        sale = std::make_unique<TSale>(*conn, settings, seams, view);
        sale->DepoID = QString::number(depo);
        sale->FiyatTipID = QString::number(perakende);
        sale->DovizID = QStringLiteral("1");
        return *sale;
    }

    // The filled rows as "code|quantity|price".
    QStringList FilledRows() const {
        // Needs a sale from NewSale. Empty rows are skipped, so gaps do not show, but a saved row
        // marked deleted is still listed.
        QStringList rows;
        for (int r = 1; r < sale->Rows.RowCount(); ++r)
            if (sale->Rows.IsFilled(r))
                rows << sale->Rows.Text(SaleCol::StokKodu, r) + QLatin1Char('|') +
                            sale->Rows.Text(SaleCol::Miktar, r) + QLatin1Char('|') +
                            sale->Rows.Text(SaleCol::Fiyat, r);
        return rows;
    }

    // Members are destroyed from the last to the first: the sale goes before the view and the
    // connection it was given, and the connection before its database.
    TTempHome home;
    TPromptScope prompt;
    TCountingBeeper beeper;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    TSaleSettings settings;
    TSaleSeams seams;
    // Shared with the seams, so a test can change Weight on a scale the sale already holds.
    std::shared_ptr<TFakeScale> scale = std::make_shared<TFakeScale>();
    TRecordingView view;
    std::unique_ptr<TSale> sale;
    qint64 adet = 0, koli = 0, kg = 0, kdv8 = 0, kdv18 = 0, perakende = 0, toptan = 0, depo = 0;
    qint64 cay = 0, peynir = 0, meyve = 0, canta = 0, pizza = 0, kalem = 0;
};

// A scale label: the item code, five digits of weight or price and the check
// digit.
inline QString ScaleLabel(const QString &AItem, const QString &AValue) {
    // Seven digits of item and five of value make the twelve that the check digit is worked out
    // from: "2700021" and "01250" give 270002101250 and then 8. The lengths are not checked here.
    const QString twelve = AItem + AValue;
    return twelve + CalcEanCheckDigit(twelve);
}
