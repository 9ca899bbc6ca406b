// The invoice's checks before saving, through the form offscreen with the
// scripted prompt and a scripted report window: the refusals in their order,
// the graded settings, the waste split, the questions, and the procedures
// the checks ask.
#include "core/catalogue/FormRegistry.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "documents/common/CheckReports.h"
#include "documents/common/LineRows.h"
#include "documents/common/StokMiktarList.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/documents/FaturaFormFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <deque>

namespace {
using F = TfrmFaturaKayit;
const QDate kTarih(2026, 3, 10);

// A report window as the check opened it.
struct TReportCall {
    QString Form;
    QHash<QString, QString> Values;
    int Rows = -1; // -1: the report was given no rows
};

class FaturaChecks : public FaturaFormDb {
protected:
    void SetUp() override {
        FaturaFormDb::SetUp();
        CheckReportOpener() = [this](QWidget *, const TCheckReport &AReport) {
            reports.push_back({AReport.FormName, AReport.Values,
                               AReport.Rows ? AReport.Rows->RecordCount() : -1});
            if (answers.empty())
                return TCheckReportAnswer{};
            const TCheckReportAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
    void TearDown() override {
        CheckReportOpener() = nullptr;
        FaturaFormDb::TearDown();
    }

    // A form of the movement type whose header passes the plain rules.
    F &Ready(int ATip) {
        F &form = Open(ATip);
        form.edtCariID->setText(QString::number(cari));
        form.edtCariKodu->setText(QStringLiteral("C001"));
        form.edtBelgeKodu->setText(QStringLiteral("A-1"));
        form.edtBelgeTarihi->SetDate(kTarih);
        form.edtVadeTarihi->SetDate(kTarih);
        form.edtFiyatTipID->setText(QString::number(ATip == 1 ? alisFiyat : satisFiyat));
        form.edtDovizID->setText(QString::number(tl));
        form.edtDovizKuru->SetDecimal(TDecimal(1));
        form.edtMasrafID->setText(QString::number(masrafMerkezi));
        form.edtDepoID->setText(QString::number(depo));
        return form;
    }
    // A line as the line fill leaves it, computed.
    void Line(F &AForm, int ARow, qint64 AStok, const QString &AMiktar, const char *AFiyat) {
        TDocumentGrid &g = *AForm.grdMain;
        g.SetCells(F::colStokID, ARow, QString::number(AStok));
        g.SetCells(F::colStokKodu, ARow, AStok == parca ? "S001" : "S002");
        g.SetCells(F::colStokAdi, ARow, AStok == parca ? "ÇAY 1 KG" : "BEYAZ PEYNİR");
        g.SetCells(F::colMiktar, ARow, AMiktar);
        g.SetCells(F::colFiyat, ARow, AFiyat);
        g.SetCells(F::colKDV, ARow, AStok == parca ? "8" : "18");
        g.SetCells(F::colBirimCarpan, ARow, "1");
        g.SetCells(F::colDovizID, ARow, QString::number(tl));
        g.SetCells(F::colDovizKuru, ARow, "1");
        AForm.CalculateRow(ARow, true);
    }
    static QString Number(const char *AText) { return FloatToStr(DecimalOf(AText)); }
    // The check run with the confirmation answered as given.
    bool Check(F &AForm, bool AConfirm = true) {
        prompt.Scripted().AnswerQuestion(AConfirm);
        return AForm.CheckBeforeSave();
    }
    qint64 NewStok(const char *AKod, const char *AAdi) {
        return CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                        {{"@STOKKODU", AKod},
                         {"@STOKADI", QString::fromUtf8(AAdi)},
                         {"@TOPTANKDVID", kdv8},
                         {"@PERAKENDEKDVID", kdv8},
                         {"@BIRIMID", adet}});
    }
    void Part(qint64 AStok, qint64 AAlt, const char *AOran, bool AFire) {
        CallProc(
            *conn, "SP_STOK_FIRE_INSERT;1",
            {{"@STOKID", AStok}, {"@ALTSTOKID", AAlt}, {"@ORAN", Dec(AOran)}, {"@ISFIRE", AFire}});
    }
    qint64 Talep(const char *AKind, int ADurumu, qint64 ADepo, qint64 AStok, const char *AMiktar) {
        const qint64 id =
            TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_FATURA_TALEP_MAIN"),
                                {{"BELGEKODU", "T-1"},
                                 {"BELGETARIHI", QDateTime(kTarih, QTime(0, 0))},
                                 {"CARIID", cari},
                                 {"DEPOID", ADepo},
                                 {"FATTYPE", AKind},
                                 {"DURUMU", ADurumu}});
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_FATURA_TALEP_DETAY"),
                            {{"BELGEID", id},
                             {"STOKID", AStok},
                             {"BIRIMID", adet},
                             {"BIRIMCARPAN", Dec("1")},
                             {"FATURAMIKTARI", Dec(AMiktar)}});
        return id;
    }
    void Limits(qint64 AStok, const char *AAsgari, const char *AAzami) {
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_SUBE_STOK"),
                            {{"STOKID", AStok},
                             {"SUBEID", sube},
                             {"ASGARILIMIT", Dec(AAsgari)},
                             {"AZAMILIMIT", Dec(AAzami)}});
    }
    std::unique_ptr<TStoredProc>
    Proc(const char *AName, std::initializer_list<std::pair<const char *, QVariant>> AParams) {
        auto sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName(QLatin1String(AName));
        sp->Parameters.Refresh();
        for (const auto &[name, value] : AParams)
            sp->ParamByName(QLatin1String(name)) = value;
        sp->Open();
        return sp;
    }

    std::vector<TReportCall> reports;
    std::deque<TCheckReportAnswer> answers;
};

// Every rule refuses with its text and focus, and an earlier rule wins over
// every later one: case i is run with the faults of cases i to the last.
TEST_P(FaturaChecks, TheRefusalsComeInTheirOrderWithTheirTextsAndFocus) {
    const qint64 plasiyer = CallProc(*conn, "SP_PLASIYER_MAIN_INSERT;1",
                                     {{"@PLASIYERKODU", "P1"}, {"@PLASIYERADI", "AHMET"}});
    struct TCase {
        std::function<void(F &)> Fault;
        const char *Text;
        std::function<QWidget *(F &)> Focus;
    };
    const std::vector<TCase> cases = {
        {[](F &f) { f.edtCariID->clear(); }, "Cari Seçimi Yapılmamış.!",
         [](F &f) -> QWidget * { return f.edtCariKodu; }},
        {[](F &f) { f.edtBelgeKodu->setText(QStringLiteral("  ")); }, "Belge Kodu Girilmemiş.!",
         [](F &f) -> QWidget * { return f.edtBelgeKodu; }},
        // The first row without a stock, the second with one.
        {[](F &f) { f.grdMain->SetCells(F::colStokID, 1, QString()); }, "Ürün Bilgisi Girilmemiş",
         [](F &f) -> QWidget * { return f.grdMain; }},
        {[](F &f) { f.edtVadeTarihi->SetDate(kTarih.addDays(-1)); },
         "Vade Tarihi Belge Tarihinden Küçük Olamaz.!",
         [](F &f) -> QWidget * { return f.edtVadeTarihi; }},
        {[](F &f) { f.edtFiyatTipID->clear(); }, "Fiyat Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         [](F &f) -> QWidget * { return f.edtFiyatTipi; }},
        {[](F &f) { f.edtDovizID->clear(); }, "Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         [](F &f) -> QWidget * { return f.edtDovizAdi; }},
        {[](F &f) { f.edtDovizKuru->SetDecimal(TDecimal()); },
         "Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!",
         [](F &f) -> QWidget * { return f.edtDovizKuru; }},
        {[](F &f) { f.edtMasrafID->clear(); },
         "Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         [](F &f) -> QWidget * { return f.edtMasrafMerkezi; }},
        {[](F &f) { f.edtDepoID->clear(); }, "Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         [](F &f) -> QWidget * { return f.edtDepoAdi; }},
        {[](F &f) { f.grdMain->SetCells(F::colMiktar, 2, QStringLiteral("0")); },
         "2 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!",
         [](F &f) -> QWidget * { return f.grdMain; }},
        {[plasiyer](F &f) { f.grdMain->SetCells(F::colPlasiyerID, 1, QString::number(plasiyer)); },
         "1 Nolu Satır S001 Kodlu Stok Tanımlanan Plasiyer İle İlişkisi Kurulmamış.!", nullptr},
        {[this](F &) {
             SetSetting("KREDILIMITKONTROL", QStringLiteral("2"));
             conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET KREDILIMITI = ? WHERE ID = ?"),
                         {Dec("100"), cari});
         },
         "Kredi Limiti Aşılıyor. Kayıt Yapılamaz.!", nullptr},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Text);
        SetSetting("KREDILIMITKONTROL", QStringLiteral("0"));
        conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET KREDILIMITI = 0 WHERE ID = ?"),
                    {cari});
        F &form = Ready(HareketTip::SatisFaturasi);
        form.show();
        Line(form, 1, parca, QStringLiteral("2"), "100");
        Line(form, 2, tartili, QStringLiteral("1"), "50");
        for (size_t j = i; j < cases.size(); ++j)
            cases[j].Fault(form);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form.CheckBeforeSave());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(cases[i].Text)});
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        if (cases[i].Focus)
            EXPECT_EQ(form.focusWidget(), cases[i].Focus(form));
        if (cases[i].Focus && cases[i].Focus(form) == form.grdMain)
            EXPECT_EQ(form.grdMain->Col(), F::colStokKodu);
        delete &form;
    }
    // Nothing at fault: the question decides; equal dates pass.
    SetSetting("KREDILIMITKONTROL", QStringLiteral("0"));
    prompt.Scripted().ClearCalls();
    F &form = Ready(HareketTip::SatisFaturasi);
    Line(form, 1, parca, QStringLiteral("2"), "100");
    EXPECT_FALSE(Check(form, false));
    EXPECT_TRUE(Check(form, true));
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).back().text,
              QStringLiteral("Faturayı Kaydetmek İstiyor musunuz?"));
    // A salesman who sells the line's stock passes.
    CallProc(*conn, "SP_PLASIYER_STOK_INSERT;1", {{"@PLASIYERID", plasiyer}, {"@STOKID", parca}});
    form.grdMain->SetCells(F::colPlasiyerID, 1, QString::number(plasiyer));
    EXPECT_TRUE(Check(form, true));
    // A save running: nothing is checked or asked.
    form.pBar->setMaximum(5);
    form.pBar->setValue(1);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    // The quick-sale invoice asks no confirmation.
    form.pBar->setValue(0);
    form.IsShowSaveMessage = false;
    EXPECT_TRUE(form.CheckBeforeSave());
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

// A test-only stand-in for a procedure another family brings (the order
// blocks come with the orders, the waybills with theirs): it returns the
// row of AStok and keeps the parameters it was called with; the procedure
// it stood in for comes back after the test.
struct TProcStandIn {
    TProcStandIn(const char *AName, std::initializer_list<const char *> AParams, qint64 AStok)
        : Name(QLatin1String(AName)) {
        TProcCatalogue &cat = TProcCatalogue::Company();
        if (const auto previous = cat.FindShared(Name))
            Previous = *previous;
        std::vector<TProcParamDef> params;
        QStringList names;
        for (const char *p : AParams) {
            params.push_back(ProcParams::P(p, TParamType::String));
            names << QLatin1String(p);
        }
        cat.Register(TProcDef{Name, params,
                              [this, names, AStok](TProcContext &ctx) {
                                  QHash<QString, QVariant> call;
                                  for (const QString &n : names)
                                      call.insert(n, ctx.Param(n));
                                  Calls.push_back(call);
                                  ctx.Select(QStringLiteral("SELECT ID AS STOKID, STOKKODU FROM "
                                                            "TBL_STOK_MAIN WHERE ID = ?"),
                                             {AStok});
                              },
                              true});
    }
    ~TProcStandIn() {
        if (Previous)
            TProcCatalogue::Company().Register(*Previous);
    }
    QString Name;
    std::optional<TProcDef> Previous;
    std::vector<QHash<QString, QVariant>> Calls;
};

// The graded settings: 0 off, 1 shows (or asks) and goes on, 2 refuses.
TEST_P(FaturaChecks, TheGradedSettingsShowAskOrRefuse) {
    TProcStandIn blok("SP_SIPARIS_BLOK_LIST", {"@BELGEID", "@HAREKETTIPID", "@DEPOID", "@STOKS"},
                      parca);
    Talep("0", 0, depo, parca, "5");
    Limits(parca, "5", "0");
    conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET KREDILIMITI = ? WHERE ID = ?"),
                {Dec("100"), cari});
    struct TCase {
        const char *Setting;
        const char *Value;
        int Tip;
        std::optional<TCheckReportAnswer> Report; // the report's answer; none: no report
        const char *Form;
        std::optional<bool> Question; // the credit question's answer
        bool Saves;
        const char *Text; // the refusal; nullptr: none
    };
    const TCheckReportAnswer ok{true, {}, 0};
    const TCheckReportAnswer closed{false, {}, 0};
    const char *talep = "frmFaturaKontrolRaporu";
    const char *bloke = "frmSiparisBlokeRaporu";
    const char *limit = "frmAsgariAzamiLimitRaporu";
    const char *talepRed = "FATURA TALEBİ OLDUĞUNDAN FATURA KAYDEDİLEMEDİ.!";
    const TCase cases[] = {
        {"FATURATALEPKONTROL", "0", 1, std::nullopt, nullptr, std::nullopt, true, nullptr},
        {"FATURATALEPKONTROL", "1", 1, ok, talep, std::nullopt, true, nullptr},
        {"FATURATALEPKONTROL", "1", 1, TCheckReportAnswer{true, "77", 2}, talep, std::nullopt,
         false, talepRed},
        {"FATURATALEPKONTROL", "2", 1, ok, talep, std::nullopt, false, talepRed},
        {"FATURATALEPKONTROL", "x", 1, std::nullopt, nullptr, std::nullopt, true, nullptr},
        // A sales invoice has no requests to look for.
        {"FATURATALEPKONTROL", "2", 2, std::nullopt, nullptr, std::nullopt, true, nullptr},
        {"SIPARISBLOKE", "0", 2, std::nullopt, nullptr, std::nullopt, true, nullptr},
        {"SIPARISBLOKE", "1", 2, ok, bloke, std::nullopt, true, nullptr},
        {"SIPARISBLOKE", "2", 2, ok, bloke, std::nullopt, false,
         "Bakiyesi Yetersiz Ürünler Mevcut, Kayıt Yapılamaz.!"},
        {"SIPARISBLOKE", "2", 1, std::nullopt, nullptr, std::nullopt, true, nullptr},
        {"ASGARIAZAMILIMIT", "0", 2, std::nullopt, nullptr, std::nullopt, true, nullptr},
        {"ASGARIAZAMILIMIT", "1", 2, ok, limit, std::nullopt, true, nullptr},
        {"ASGARIAZAMILIMIT", "1", 2, closed, limit, std::nullopt, false, nullptr},
        {"ASGARIAZAMILIMIT", "2", 2, ok, limit, std::nullopt, false,
         "Limit Aşımı Yapılan Ürünler Mevcut, Kayıt Yapılamaz.!"},
        // The purchase brings stock in: the minimum is not the one it breaks.
        {"ASGARIAZAMILIMIT", "2", 1, std::nullopt, nullptr, std::nullopt, true, nullptr},
        {"KREDILIMITKONTROL", "0", 2, std::nullopt, nullptr, std::nullopt, true, nullptr},
        {"KREDILIMITKONTROL", "1", 2, std::nullopt, nullptr, true, true, nullptr},
        {"KREDILIMITKONTROL", "1", 2, std::nullopt, nullptr, false, false, nullptr},
        {"KREDILIMITKONTROL", "2", 2, std::nullopt, nullptr, std::nullopt, false,
         "Kredi Limiti Aşılıyor. Kayıt Yapılamaz.!"},
        {"KREDILIMITKONTROL", "2", 1, std::nullopt, nullptr, std::nullopt, true, nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Setting << "=" << c.Value << " type " << c.Tip);
        for (const char *name :
             {"FATURATALEPKONTROL", "SIPARISBLOKE", "ASGARIAZAMILIMIT", "KREDILIMITKONTROL"})
            SetSetting(name, QLatin1String(name) == QLatin1String(c.Setting)
                                 ? QString::fromLatin1(c.Value)
                                 : QStringLiteral("0"));
        F &form = Ready(c.Tip);
        Line(form, 1, parca, Number("2.5"), "100");
        Line(form, 2, tartili, QStringLiteral("1"), "50");
        reports.clear();
        answers.clear();
        if (c.Report)
            answers.push_back(*c.Report);
        prompt.Scripted().ClearCalls();
        if (c.Question)
            prompt.Scripted().AnswerQuestion(*c.Question);
        if (c.Saves)
            prompt.Scripted().AnswerQuestion(true);
        EXPECT_EQ(form.CheckBeforeSave(), c.Saves);
        ASSERT_EQ(reports.size(), c.Form ? 1u : 0u);
        if (c.Form)
            EXPECT_EQ(reports[0].Form, QLatin1String(c.Form));
        const QStringList shown = prompt.Scripted().Messages();
        EXPECT_EQ(shown.isEmpty() ? QString() : shown.last(),
                  c.Text            ? QString::fromUtf8(c.Text)
                  : c.Form == talep ? QStringLiteral("Fatura Talebi Girilmiş Ürünler Mevcut.!")
                                    : QString());
        EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).size(),
                  size_t(c.Question ? 1 : 0) + size_t(c.Saves ? 1 : 0));
        EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
        delete &form;
    }
    // The order blocks were asked with the quantities, "." as the decimal
    // separator, and no document ID for a new invoice.
    ASSERT_FALSE(blok.Calls.empty());
    EXPECT_EQ(blok.Calls.back().value("@STOKS").toString(),
              QStringLiteral("%1~2.5,%2~1").arg(parca).arg(tartili));
    EXPECT_TRUE(blok.Calls.back().value("@BELGEID").isNull());
    EXPECT_EQ(blok.Calls.back().value("@DEPOID").toString(), QString::number(depo));
}

// A purchased stock with a part list comes in as its parts: a waste part
// without value, a part priced at its share of the amount, and a part of no
// share without quantity and price (its price would be the amount over 0).
// The split stays when a later rule refuses, and is not made twice.
TEST_P(FaturaChecks, APurchasedStockIsSplitIntoItsPartsAfterTheLastLine) {
    const qint64 fire = NewStok("F01", "ÇAY FİRESİ");
    const qint64 alt = NewStok("A01", "ÇAY ALT");
    const qint64 sifir = NewStok("Z01", "SIFIR PARÇA");
    Part(parca, fire, "10", true);
    Part(parca, alt, "90", false);
    Part(parca, sifir, "0", false);
    F &form = Ready(HareketTip::AlisFaturasi);
    Line(form, 1, parca, QStringLiteral("10"), "5");
    Line(form, 2, tartili, QStringLiteral("1"), "50");
    form.grdMain->SetCells(F::colDepoID, 1, QString::number(depo));
    const auto cell = [&form](int ACol, int ARow) {
        return TextToDecimalDef(form.grdMain->Cells(ACol, ARow), TDecimal());
    };
    ASSERT_EQ(cell(F::colAraToplam, 1), DecimalOf("50"));

    // The part of no share has no quantity: the quantity rule refuses it.
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("5 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"));
    TDocumentGrid &g = *form.grdMain;
    // The split line, never saved, is deleted and without its stock.
    EXPECT_EQ(g.Cells(F::colIsDelete, 1), QStringLiteral("1"));
    EXPECT_TRUE(g.IsRowHidden(1));
    EXPECT_EQ(g.Cells(F::colStokID, 1), QString());
    EXPECT_EQ(g.Cells(F::colStokKodu, 1), QString());
    EXPECT_EQ(cell(F::colMiktar, 1), TDecimal());
    EXPECT_EQ(g.Cells(F::colStokID, 2).toLongLong(), tartili);
    struct TPart {
        int Row;
        qint64 Stok;
        const char *Kod, *Adi, *Miktar, *Fiyat, *IlkFiyat, *Kur;
    };
    const TPart parts[] = {{3, fire, "F01", "ÇAY FİRESİ", "1", "0", "0", "0"},
                           {4, alt, "A01", "ÇAY ALT", "9", "5.55555555555556", "5.5556", "1"},
                           {5, sifir, "Z01", "SIFIR PARÇA", "0", "0", "0", "1"}};
    for (const TPart &p : parts) {
        SCOPED_TRACE(p.Kod);
        EXPECT_EQ(g.Cells(F::colStokID, p.Row).toLongLong(), p.Stok);
        EXPECT_EQ(g.Cells(F::colStokKodu, p.Row), QLatin1String(p.Kod));
        EXPECT_EQ(g.Cells(F::colStokAdi, p.Row), QString::fromUtf8(p.Adi));
        EXPECT_EQ(cell(F::colMiktar, p.Row), DecimalOf(p.Miktar));
        EXPECT_EQ(cell(F::colFiyat, p.Row), DecimalOf(p.Fiyat));
        EXPECT_EQ(cell(F::colIlkFiyat, p.Row), DecimalOf(p.IlkFiyat));
        EXPECT_EQ(cell(F::colDovizKuru, p.Row), DecimalOf(p.Kur));
        EXPECT_EQ(cell(F::colSatinalmaFiyati, p.Row), TDecimal());
        // Copied from the split line: its VAT rate, currency and warehouse.
        EXPECT_EQ(cell(F::colKDV, p.Row), DecimalOf("8"));
        EXPECT_EQ(g.Cells(F::colDovizID, p.Row).toLongLong(), tl);
        EXPECT_EQ(g.Cells(F::colDepoID, p.Row).toLongLong(), depo);
        EXPECT_EQ(g.Cells(F::colIsDelete, p.Row), QString());
        EXPECT_EQ(g.Cells(F::colID, p.Row), QString());
        EXPECT_FALSE(g.IsRowHidden(p.Row));
    }
    // The waste part carries no amount at all.
    for (int c : {F::colAraToplam, F::colKDVTutar, F::colToplamTutar, F::colDovizTutari,
                  F::colMaliyetFiyati})
        EXPECT_EQ(cell(c, 3), TDecimal()) << c;
    EXPECT_TRUE(g.FilterActive());
    // The visible lines are numbered again, the deleted one without a number.
    EXPECT_EQ(g.Cells(F::colNo, 1), QString());
    EXPECT_EQ(g.Cells(F::colNo, 2), QStringLiteral("1"));
    EXPECT_EQ(g.Cells(F::colNo, 5), QStringLiteral("4"));
    // The parts are lines of the document; the split line is a deleted one.
    int deleted = 0, lines = 0;
    for (const TDocumentRow &line : form.Document().Lines())
        ++(line.IsDeleted() ? deleted : lines);
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(deleted, 1);

    // Checked again, nothing is split twice.
    const int rows = g.RowCount();
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(g.RowCount(), rows);
    EXPECT_EQ(g.Cells(F::colStokID, 6), QString());
}

// A stored line that is split stays with its stock, deleted, so that the
// save deletes it; its parts come after it.
TEST_P(FaturaChecks, AStoredLineThatIsSplitKeepsItsStockAndIsDeleted) {
    F &form = Ready(HareketTip::AlisFaturasi);
    Line(form, 1, parca, QStringLiteral("10"), "5");
    form.grdMain->SetCells(F::colBirimID, 1, QString::number(adet));
    prompt.Scripted().AnswerQuestion(true); // "Faturayı Kaydetmek İstiyor musunuz?"
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    ASSERT_FALSE(form.grdMain->Cells(F::colID, 1).isEmpty());
    // The line's amount is computed, not stored: shown again as a load shows it.
    form.ReCalculateAllRow();
    const qint64 alt = NewStok("A01", "ÇAY ALT");
    Part(parca, alt, "100", false);
    EXPECT_FALSE(Check(form, false));
    TDocumentGrid &g = *form.grdMain;
    EXPECT_EQ(g.Cells(F::colIsDelete, 1), QStringLiteral("1"));
    EXPECT_EQ(g.Cells(F::colStokID, 1).toLongLong(), parca);
    EXPECT_EQ(TextToDecimalDef(g.Cells(F::colMiktar, 1), TDecimal()), DecimalOf("10"));
    EXPECT_EQ(g.Cells(F::colStokID, 2).toLongLong(), alt);
    EXPECT_EQ(g.Cells(F::colID, 2), QString());
    EXPECT_EQ(TextToDecimalDef(g.Cells(F::colMiktar, 2), TDecimal()), DecimalOf("10"));
    EXPECT_EQ(TextToDecimalDef(g.Cells(F::colFiyat, 2), TDecimal()), DecimalOf("5"));
    ASSERT_FALSE(form.Document().Lines().empty());
    EXPECT_TRUE(form.Document().Lines()[0].IsDeleted());
    EXPECT_GT(form.Document().Lines()[0].ID(), 0);
}

// The stock-quantity list of the document checks: "." decimals whatever
// the regional settings, no trailing comma, rows marked deleted by choice.
TEST_P(FaturaChecks, TheStockQuantityListTakesEveryRowWithAStock) {
    TDocumentGrid grid;
    grid.SetColCount(F::colCount);
    grid.SetRowCount(6);
    const std::vector<std::tuple<int, const char *, QString, const char *>> rows = {
        {1, "105", Number("2.5"), ""},
        {2, "", Number("7"), ""},
        {3, "118", QStringLiteral("12"), "1"},
        {4, "120", QStringLiteral("abc"), ""}};
    for (const auto &[row, stok, miktar, deleted] : rows) {
        grid.SetCells(F::colStokID, row, QLatin1String(stok));
        grid.SetCells(F::colMiktar, row, miktar);
        grid.SetCells(F::colIsDelete, row, QLatin1String(deleted));
    }
    EXPECT_EQ(StokMiktarList(grid, F::colStokID, F::colMiktar, true),
              QStringLiteral("105~2.5,118~12,120~0"));
    EXPECT_EQ(StokMiktarList(grid, F::colStokID, F::colMiktar, false),
              QStringLiteral("105~2.5,120~0"));
    grid.ClearRows();
    EXPECT_EQ(StokMiktarList(grid, F::colStokID, F::colMiktar, true), QString());
    // Read back by a procedure, pair by pair.
    const std::vector<TStokMiktar> pairs =
        ParseStokMiktarList(QStringLiteral("105~2.5, 118~-1,"), QStringLiteral("@STOKS"));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].StokID, 105);
    EXPECT_EQ(pairs[0].Miktar, DecimalOf("2.5"));
    EXPECT_EQ(pairs[1].Miktar, DecimalOf("-1"));
}

// A part list that cannot be read ends the checks with the error, the grid
// shown again as it was.
TEST_P(FaturaChecks, AFailingPartListLeavesTheGridShown) {
    Part(parca, tartili, "50", false);
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TProcDef previous = *cat.FindShared(QStringLiteral("SP_STOK_FIRE_LIST"));
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIRE_LIST"),
                          {ProcParams::P("@STOKID", TParamType::Integer)},
                          [](TProcContext &ctx) { ctx.Raise(QStringLiteral("okunamadı")); },
                          true});
    F &form = Ready(HareketTip::AlisFaturasi);
    Line(form, 1, parca, QStringLiteral("10"), "5");
    Line(form, 2, tartili, QStringLiteral("1"), "5");
    form.grdMain->SetCells(F::colIsDelete, 2, QStringLiteral("1"));
    EXPECT_THROW(form.CheckBeforeSave(), EDatabaseError);
    cat.Register(previous);
    EXPECT_TRUE(form.grdMain->FilterActive());
    EXPECT_TRUE(form.grdMain->IsRowHidden(2));
    EXPECT_EQ(form.grdMain->Cells(F::colIsDelete, 1), QString());
    EXPECT_EQ(form.grdMain->RowCount(), 11);
}

// A zero amount on what a sales invoice or a purchase return gives away is
// asked about once per row; a purchase is not asked.
TEST_P(FaturaChecks, AZeroAmountIsAskedAboutOncePerRow) {
    for (const auto &[tip, answers, saves, asked] :
         {std::tuple{2, std::vector<bool>{true, true, true}, true, 2},
          std::tuple{3, std::vector<bool>{true, true, false}, false, 2},
          std::tuple{2, std::vector<bool>{false}, false, 1},
          std::tuple{1, std::vector<bool>{true}, true, 0}}) {
        SCOPED_TRACE(testing::Message() << tip << " " << answers.size());
        F &form = Ready(tip);
        Line(form, 1, parca, QStringLiteral("2"), "0");
        Line(form, 2, tartili, QStringLiteral("1"), "0");
        prompt.Scripted().ClearCalls();
        for (bool yes : answers)
            prompt.Scripted().AnswerQuestion(yes);
        EXPECT_EQ(form.CheckBeforeSave(), saves);
        const std::vector<TPromptCall> questions =
            prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), answers.size());
        const QString texts[] = {
            QStringLiteral("1 Nolu Satır ÇAY 1 KG isimli Stokta Tutar Sıfır. Devam Etmek İstiyor "
                           "musunuz?"),
            QStringLiteral("2 Nolu Satır BEYAZ PEYNİR isimli Stokta Tutar Sıfır. Devam Etmek "
                           "İstiyor musunuz?")};
        for (int i = 0; i < asked; ++i)
            EXPECT_EQ(questions[size_t(i)].text, texts[i]);
        EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
        EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
        delete &form;
    }
}

// The model lines' quantities are checked only while their page is in front.
TEST_P(FaturaChecks, TheModelQuantitiesAreCheckedOnlyOnTheModelPage) {
    F &form = Ready(HareketTip::SatisFaturasi);
    form.show();
    Line(form, 1, parca, QStringLiteral("2"), "100");
    form.grdModel->SetCells(F::colStokID, 1, QStringLiteral("7"));
    form.grdModel->SetCells(F::colMiktar, 1, QStringLiteral("0"));
    EXPECT_TRUE(Check(form));
    form.pgGrid->setCurrentIndex(1);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral(
                  "1 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")});
    EXPECT_EQ(form.pgGrid->currentIndex(), 1);
    EXPECT_EQ(form.focusWidget(), form.grdModel);
    form.grdModel->SetCells(F::colMiktar, 1, Number("0.5"));
    EXPECT_TRUE(Check(form));
}

// A new purchase invoice of stocks already received by waybill is warned
// about and goes on; the report gets the stocks, the warehouse, the date and
// the waybills it was made from. A stored invoice is not asked about.
TEST_P(FaturaChecks, StocksReceivedByWaybillAreReportedAndTheSaveGoesOn) {
    TProcStandIn irsaliye("SP_STOK_IRSALIYE_KONTROL",
                          {"@STOKIDS", "@DEPOID", "@BELGETARIHI", "@IRSALIYEIDS"}, parca);
    F &form = Ready(HareketTip::AlisFaturasi);
    Line(form, 1, parca, QStringLiteral("2"), "10");
    Line(form, 2, tartili, QStringLiteral("1"), "10");
    FillDonusumRec(form.fDonusumRec, QStringLiteral("IF"), QStringLiteral("31,32"));
    EXPECT_TRUE(Check(form));
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("İrsaliyesi Girilmiş Ürünler Mevcut.!")});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Form, QStringLiteral("frmIrsaliyeKontrolRaporu"));
    const QString stoks = QStringLiteral("%1,%2").arg(parca).arg(tartili);
    EXPECT_EQ(reports[0].Values.value("StokIDs"), stoks);
    EXPECT_EQ(reports[0].Values.value("DepoID"), QString::number(depo));
    EXPECT_EQ(reports[0].Values.value("IrsaliyeIDs"), QStringLiteral("31,32"));
    EXPECT_EQ(reports[0].Values.value("BelgeTarihi"), form.edtBelgeTarihi->text());
    ASSERT_EQ(irsaliye.Calls.size(), 1u);
    EXPECT_EQ(irsaliye.Calls[0].value("@STOKIDS").toString(), stoks);
    EXPECT_EQ(irsaliye.Calls[0].value("@IRSALIYEIDS").toString(), QStringLiteral("31,32"));
    // Not converted: the waybill list stays unset.
    ClearDonusumRec(form.fDonusumRec);
    EXPECT_TRUE(Check(form));
    EXPECT_TRUE(irsaliye.Calls.back().value("@IRSALIYEIDS").isNull());
    form.edtID->blockSignals(true);
    form.edtID->setText(QStringLiteral("5"));
    form.edtID->blockSignals(false);
    EXPECT_TRUE(Check(form));
    EXPECT_EQ(irsaliye.Calls.size(), 2u);
}

// A request picked in the request report opens its request form through
// the registry at that request, and the save is refused.
TEST_P(FaturaChecks, APickedRequestOpensItsRequestForm) {
    Talep("2", 0, depo, parca, "5");
    SetSetting("FATURATALEPKONTROL", QStringLiteral("1"));
    const QString name = QStringLiteral("frmFaturaTalepFisKayitSiparis");
    QPointer<QLineEdit> id;
    RegisterFormFactory(name, [&id](QWidget *) -> QWidget * {
        auto *form = new QWidget;
        id = new QLineEdit(form);
        id->setObjectName(QStringLiteral("edtID"));
        return form;
    });
    F &form = Ready(HareketTip::AlisFaturasi);
    Line(form, 1, parca, QStringLiteral("2"), "10");
    answers.push_back({true, QStringLiteral("41"), 2});
    EXPECT_FALSE(form.CheckBeforeSave());
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), QStringLiteral("41"));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("FATURA TALEBİ OLDUĞUNDAN FATURA KAYDEDİLEMEDİ.!"));
    delete id->parentWidget();
    FormRegistry().RemoveFormFactory(name);
}

// A report window the program has not got lets the check go on as if it
// had been closed with OK; a registered one is made by name and run
// modally, and its closing decides.
class TTestLimitRaporu : public QDialog, public ICheckReport {
public:
    TTestLimitRaporu() { setObjectName(QStringLiteral("frmAsgariAzamiLimitRaporu")); }
    void SetCheckReport(const TCheckReport &AReport) override {
        Rows = AReport.Rows ? AReport.Rows->RecordCount() : -1;
    }
    TCheckReportAnswer CheckReportAnswer() const override { return {}; }
    static inline int Rows = -1;
};

TEST_P(FaturaChecks, TheLimitReportOpensByNameOrGoesOnAsOkWithoutOne) {
    CheckReportOpener() = nullptr;
    Limits(parca, "5", "0");
    SetSetting("ASGARIAZAMILIMIT", QStringLiteral("1"));
    F &form = Ready(HareketTip::SatisFaturasi);
    Line(form, 1, parca, QStringLiteral("2"), "100");
    EXPECT_TRUE(Check(form));
    const QString name = QStringLiteral("frmAsgariAzamiLimitRaporu");
    RegisterFormFactory(name, [](QWidget *) -> QWidget * { return new TTestLimitRaporu; });
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.CheckBeforeSave());
    ASSERT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
    EXPECT_EQ(prompt.Scripted().ModalCalls()[0].title, name);
    EXPECT_EQ(TTestLimitRaporu::Rows, 1);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_TRUE(Check(form));
    FormRegistry().RemoveFormFactory(name);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// The credit limit counts the account's balance with this invoice's new
// total in place of its stored one.
TEST_P(FaturaChecks, TheCreditLimitTakesTheStoredTotalOutOfTheBalance) {
    TDocument stored = NewInvoice(QStringLiteral("S-1"), HareketTip::SatisFaturasi);
    stored.Set(QStringLiteral("FIYATTIPID"), satisFiyat);
    AddLine(stored, parca, "2", "100", "216");
    stored.Set(QStringLiteral("TOPLAMTUTAR"), Dec("216"));
    ASSERT_TRUE(Save(stored)) << prompt.Scripted().LastMessage().toStdString();
    ASSERT_EQ(
        Scalar(QStringLiteral("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?"), {cari}).AsDecimal(),
        DecimalOf("216"));
    conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET KREDILIMITI = ? WHERE ID = ?"),
                {Dec("300"), cari});
    SetSetting("KREDILIMITKONTROL", QStringLiteral("2"));
    F &form = Ready(HareketTip::SatisFaturasi);
    Line(form, 1, parca, QStringLiteral("2"), "100");
    ASSERT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("216"));
    // A new invoice adds its 216 to the 216 owed: over 300.
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.CheckBeforeSave());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Kredi Limiti Aşılıyor. Kayıt Yapılamaz.!"));
    // The stored invoice itself only replaces its own 216.
    form.edtID->blockSignals(true);
    form.edtID->setText(QString::number(stored.ID()));
    form.edtID->blockSignals(false);
    EXPECT_TRUE(Check(form));
}

// The procedures the checks ask, on both databases.
TEST_P(FaturaChecks, ThePartListsAreFoundByStockAndListed) {
    const qint64 fire = NewStok("F01", "ÇAY FİRESİ");
    Part(parca, fire, "12.5", true);
    Part(parca, tartili, "87.5", false);
    auto kontrol = Proc("SP_STOK_FIRE_KONTROL;1",
                        {{"@STOKIDS", QStringLiteral("%1, %2,%1").arg(tartili).arg(parca)}});
    ASSERT_EQ(kontrol->RecordCount(), 1);
    EXPECT_EQ(kontrol->FieldByName(QStringLiteral("STOKID")).AsLargeInt(), parca);
    auto list = Proc("SP_STOK_FIRE_LIST;1", {{"@STOKID", parca}});
    ASSERT_EQ(list->RecordCount(), 2);
    std::map<qint64, std::tuple<QString, QString, TDecimal, bool>> parts;
    for (; !list->Eof(); list->Next())
        parts[list->FieldByName(QStringLiteral("ALTSTOKID")).AsLargeInt()] = {
            list->FieldByName(QStringLiteral("ALTSTOKKODU")).AsString(),
            list->FieldByName(QStringLiteral("ALTSTOKADI")).AsString(),
            list->FieldByName(QStringLiteral("ORAN")).AsDecimal(),
            list->FieldByName(QStringLiteral("ISFIRE")).AsBoolean()};
    EXPECT_EQ(parts[fire], std::make_tuple(QStringLiteral("F01"), QStringLiteral("ÇAY FİRESİ"),
                                           DecimalOf("12.5"), true));
    EXPECT_EQ(parts[tartili],
              std::make_tuple(QStringLiteral("S002"), QStringLiteral("BEYAZ PEYNİR"),
                              DecimalOf("87.5"), false));
    EXPECT_EQ(Proc("SP_STOK_FIRE_LIST;1", {{"@STOKID", tartili}})->RecordCount(), 0);
    EXPECT_EQ(Proc("SP_STOK_FIRE_LIST;1", {})->RecordCount(), 2);
    // Nothing of a list that is no list of IDs reaches a statement.
    try {
        Proc("SP_STOK_FIRE_KONTROL;1", {{"@STOKIDS", QStringLiteral("1) OR (1=1")}});
        ADD_FAILURE() << "not refused";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("@STOKIDS"))) << e.Message.toStdString();
    }
}

TEST_P(FaturaChecks, OpenRequestsAreThoseWaitingForTheStocksOfTheKindAndWarehouse) {
    const qint64 yan = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}});
    const qint64 sicak = Talep("0", 0, depo, parca, "5");
    const qint64 siparis = Talep("2", 0, depo, tartili, "3");
    const qint64 iade = Talep("1", 0, depo, parca, "2");
    Talep("0", 1, depo, parca, "4"); // approved: made into its invoice
    Talep("0", 0, yan, parca, "6");  // another warehouse
    Talep("0", 0, depo, parca, "0"); // nothing left to invoice
    const QString stoks = QStringLiteral("%1,%2").arg(parca).arg(tartili);
    struct TCase {
        int Tip;
        std::vector<std::pair<qint64, const char *>> Requests; // ID and its quantity
    };
    const TCase cases[] = {{1, {{sicak, "5"}, {siparis, "3"}}}, {3, {{iade, "2"}}}, {4, {}}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Tip);
        auto sp = Proc("SP_STOK_FATURA_KONTROL;1",
                       {{"@STOKIDS", stoks}, {"@DEPOID", depo}, {"@HAREKETTIPID", c.Tip}});
        std::vector<std::pair<qint64, TDecimal>> found;
        for (; !sp->Eof(); sp->Next()) {
            found.emplace_back(sp->FieldByName(QStringLiteral("BELGEID")).AsLargeInt(),
                               sp->FieldByName(QStringLiteral("MIKTAR")).AsDecimal());
            EXPECT_EQ(sp->FieldByName(QStringLiteral("HAREKETTIPID")).AsInteger(), c.Tip);
            EXPECT_FALSE(sp->FieldByName(QStringLiteral("STOKKODU")).AsString().isEmpty());
            EXPECT_EQ(sp->FieldByName(QStringLiteral("BIRIM")).AsString(), QStringLiteral("ADET"));
        }
        std::vector<std::pair<qint64, TDecimal>> expected;
        for (const auto &[id, miktar] : c.Requests)
            expected.emplace_back(id, DecimalOf(miktar));
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
    auto kinds =
        Proc("SP_STOK_FATURA_KONTROL;1",
             {{"@STOKIDS", QString::number(tartili)}, {"@DEPOID", depo}, {"@HAREKETTIPID", 1}});
    ASSERT_EQ(kinds->RecordCount(), 1);
    EXPECT_EQ(kinds->FieldByName(QStringLiteral("FATTYPE")).AsInteger(), 2);
    // The waybills come with their own tables: until then none is found,
    // but the report's columns are there.
    auto irsaliye =
        Proc("SP_STOK_IRSALIYE_KONTROL;1", {{"@STOKIDS", stoks},
                                            {"@DEPOID", depo},
                                            {"@BELGETARIHI", QDateTime(kTarih, QTime(0, 0))},
                                            {"@IRSALIYEIDS", QStringLiteral("3,4")}});
    EXPECT_EQ(irsaliye->RecordCount(), 0);
    for (const char *column : {"BELGEID", "HAREKETTIPID", "BELGETARIHI", "BELGEKODU", "STOKKODU",
                               "STOKADI", "MIKTAR", "BIRIM"})
        EXPECT_TRUE(irsaliye->Data().Columns().contains(QLatin1String(column))) << column;
    EXPECT_THROW(Proc("SP_STOK_IRSALIYE_KONTROL;1",
                      {{"@STOKIDS", stoks}, {"@IRSALIYEIDS", QStringLiteral("3;DROP")}}),
                 EDatabaseError);
}

// The balance after the document against the limits of the warehouse's
// branch: what goes out against the minimum, what comes in against the
// maximum; a stored document's own movements make way for its quantities.
TEST_P(FaturaChecks, TheLimitReportComparesTheBalanceAfterTheDocumentWithTheLimits) {
    Limits(parca, "5", "20");
    const qint64 alis = InsertHeader(*conn, QStringLiteral("AL-1"), HareketTip::AlisFaturasi, cari);
    // The invoice's own line posting is not the subject here: its movement
    // is written as a purchase of 10.
    conn->Write(QStringLiteral("DELETE FROM TBL_STOK_HAREKET"));
    TStokHareketRow in;
    in.StokID = parca;
    in.DepoID = depo;
    in.HareketTipID = HareketTip::AlisFaturasi;
    in.BelgeID = alis;
    in.Tarih = QDateTime(kTarih, QTime(0, 0));
    in.GirenMiktar = DecimalOf("10");
    PostStokHareket(*conn, {in});
    struct TCase {
        int Tip;
        QVariant BelgeID;
        QString Stoks;
        const char *Son; // the balance after; nullptr: no row
    };
    const QString p = QString::number(parca);
    const TCase cases[] = {
        {HareketTip::SatisFaturasi, {}, p + "~6", "4"},
        {HareketTip::SatisFaturasi, {}, p + "~5", nullptr},
        {HareketTip::SatisFaturasi, {}, p + "~2.5," + p + "~3", "4.5"},
        {HareketTip::AlisFaturasi, {}, p + "~10", nullptr},
        {HareketTip::AlisFaturasi, {}, p + "~10.5", "20.5"},
        // The stored purchase counts with its new quantity only.
        {HareketTip::AlisFaturasi, alis, p + "~15", nullptr},
        {HareketTip::AlisFaturasi, alis, p + "~21", "21"},
        // A stock without limits, and a document that moves no stock.
        {HareketTip::SatisFaturasi, {}, QString::number(tartili) + "~100", nullptr},
        {HareketTip::Virman, {}, p + "~100", nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Stoks.toStdString() + " " + std::to_string(c.Tip));
        auto sp = Proc("SP_ASGARI_AZAMI_KONTROL_REPORT;1", {{"@BELGEID", c.BelgeID},
                                                            {"@HAREKETTIPID", c.Tip},
                                                            {"@DEPOID", depo},
                                                            {"@STOKS", c.Stoks}});
        ASSERT_EQ(sp->RecordCount(), c.Son ? 1 : 0);
        if (!c.Son)
            continue;
        EXPECT_EQ(sp->FieldByName(QStringLiteral("STOKID")).AsLargeInt(), parca);
        EXPECT_EQ(sp->FieldByName(QStringLiteral("SONBAKIYE")).AsDecimal(), DecimalOf(c.Son));
        EXPECT_EQ(sp->FieldByName(QStringLiteral("ASGARILIMIT")).AsDecimal(), DecimalOf("5"));
        EXPECT_EQ(sp->FieldByName(QStringLiteral("AZAMILIMIT")).AsDecimal(), DecimalOf("20"));
    }
    for (const char *bad : {"12", "x~1", "12~", "12~1;DROP", "~5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(
            Proc("SP_ASGARI_AZAMI_KONTROL_REPORT;1",
                 {{"@HAREKETTIPID", 2}, {"@DEPOID", depo}, {"@STOKS", QLatin1String(bad)}}),
            EDatabaseError);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaChecks, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
