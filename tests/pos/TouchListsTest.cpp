// The touch lists: the shared filters and the filter panels reaching their
// procedures, the saved criteria, the account list's search as one types,
// and the invoice browse of the touch sale on both databases.
#include "pos/lists/TouchLists.h"
#include "core/config/Settings.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/widgets/LookupEdit.h"
#include "documents/DocumentListValues.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/pos/SaleFixture.h"
#include "tests/support/TestAccounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A procedure whose calls are kept (the parameters given a value, by name)
// while the object lives; the registered body still answers. With no body
// registered it answers with no rows of the columns given.
class TRecordingProcedure {
public:
    explicit TRecordingProcedure(const QString &AName, std::vector<TProcParamDef> AParams = {},
                                 QStringList AColumns = {}) {
        TProcCatalogue &cat = TProcCatalogue::Company();
        TProcDef def;
        if (const TProcDef *found = cat.Find(AName)) {
            fSaved = *found;
            def = *found;
        } else {
            def = TProcDef{AName, std::move(AParams), {}, true};
        }
        def.Body = [this, body = def.Body, AColumns](TProcContext &ctx) {
            QStringList given;
            for (const TProcParamDef &p : ctx.Def.Params)
                if (!ctx.IsUnset(p.Name) && !ctx.IsNull(p.Name))
                    given << p.Name + QLatin1Char('=') + ctx.Str(p.Name);
            Calls.push_back(given);
            if (body)
                body(ctx);
            else
                ctx.AddResult(TDataSet(AColumns));
        };
        cat.Register(std::move(def));
        fName = AName;
    }
    ~TRecordingProcedure() {
        if (fSaved)
            TProcCatalogue::Company().Register(std::move(*fSaved));
    }
    // Whether the last call gave the parameter (with "=value" when asked).
    bool LastGave(const QString &AParam) const {
        if (Calls.empty())
            return false;
        for (const QString &p : Calls.back())
            if (p == AParam || p.startsWith(AParam + QLatin1Char('=')))
                return true;
        return false;
    }
    std::vector<QStringList> Calls;

private:
    QString fName;
    std::optional<TProcDef> fSaved;
};

void TypeInto(QLineEdit *AEdit, const QString &AText) {
    AEdit->setFocus();
    for (const QChar c : AText) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AEdit, &key);
    }
}

class TouchLists : public SaleDb {
protected:
    void TearDown() override {
        LookupDepoID = LookupFiyatTipID = LookupCariID = 0;
        ListHareketTipID = 0;
        SaleDb::TearDown();
    }
};

// The stock list takes the warehouse and the price type the caller set and
// passes each filter of its panels only when chosen: special code 3 of the
// exclude panel as "@OZELKODID3H" alone.
TEST_P(TouchLists, TheStockListsFiltersReachTheirProcedure) {
    TRecordingProcedure browse(QStringLiteral("SP_STOK_MAIN_BROWSE"));
    LookupDepoID = int(depo);
    LookupFiyatTipID = int(perakende);
    TfrmlstStokDokunmatik list(true, "ID", QString(), QString(), nullptr, conn.get());
    list.EnsureCreated();
    list.Search();
    EXPECT_TRUE(browse.LastGave(QStringLiteral("@DEPOID=%1").arg(depo)));
    EXPECT_TRUE(browse.LastGave(QStringLiteral("@FIYATTIPID=%1").arg(perakende)));
    TStokFilter *exclude = list.FilterByTag(13);
    ASSERT_NE(exclude, nullptr);
    exclude->Edit->setText("MAVİ");
    exclude->IDEdit->setText("7");
    list.FilterPanel(list.pnlOzelKodH);
    EXPECT_TRUE(browse.LastGave("@OZELKODID3H=7"));
    EXPECT_FALSE(browse.LastGave("@OZELKODID3"));
}

// With "Kriterleri Kaydet" ticked the stock list keeps its filters in section
// STOK and comes back with them, searching at once; unticked, the next OK
// clears them.
TEST_P(TouchLists, TheStockListsSavedCriteria) {
    TRecordingProcedure browse(QStringLiteral("SP_STOK_MAIN_BROWSE"));
    {
        TfrmlstStokDokunmatik list(false, "ID", QString(), QString(), nullptr, conn.get());
        list.EnsureCreated();
        list.chkIsCriterSave->setChecked(true);
        list.SearchEdit("STOKADI")->setText(QString::fromUtf8("ÇAY"));
        list.FilterByTag(3)->Edit->setText("KIRMIZI");
        list.FilterByTag(3)->IDEdit->setText("4");
        list.Confirm();
    }
    EXPECT_EQ(ReadIni("STOK", "KRITERKAYIT"), "1");
    browse.Calls.clear();
    {
        TfrmlstStokDokunmatik list(false, "ID", QString(), QString(), nullptr, conn.get());
        list.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(list.SearchEdit("STOKADI")->text(), QString::fromUtf8("ÇAY"));
        EXPECT_EQ(list.FilterByTag(3)->IDEdit->text(), "4");
        ASSERT_FALSE(browse.Calls.empty());
        EXPECT_TRUE(browse.LastGave("@OZELKODID3=4"));
        list.chkIsCriterSave->setChecked(false);
        list.Confirm();
    }
    EXPECT_TRUE(ReadIni("STOK", "STOKADI").isEmpty());
}

// Every letter typed into the account list's name narrows it; Enter chooses
// the first row however many are left.
TEST_P(TouchLists, TheAccountListSearchesAsOneTypes) {
    const qint64 first = NewTestCari(*conn, "C1", QString::fromUtf8("ÖRNEK BAKKAL"));
    NewTestCari(*conn, "C2", QString::fromUtf8("ÖRNEK BÜFE"));
    NewTestCari(*conn, "C3", QString::fromUtf8("ZEYTİN EVİ"));
    QString chosen;
    TfrmlstCariDokunmatik list(false, "ID", QString(), QString(), nullptr, conn.get());
    list.SetParameters(TListTarget([&](const QString &AText) { chosen = AText; }), "ID",
                       TListTarget(), QString());
    list.show();
    QCoreApplication::processEvents();
    QLineEdit *name = list.SearchEdit("CARIADI");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), name);
    TypeInto(name, QString::fromUtf8("ÖRN"));
    EXPECT_EQ(list.grdList->RowCount(), 2);
    EXPECT_EQ(name->text(), QString::fromUtf8("ÖRN"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(name, &enter);
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(chosen.toLongLong(), first);
}

// The waybill list (its browse is the waybill part's) sends the shared
// filters, and the dates only once the date panel has set them; a shift
// account sends itself alone.
TEST_P(TouchLists, TheWaybillListsFilters) {
    using ProcParams::P;
    std::vector<TProcParamDef> params;
    for (const char *name : {"@ILKTARIH", "@SONTARIH", "@DURUMU", "@STOKIDS", "@BELGEKODU"})
        params.push_back(P(name, TParamType::String));
    for (const char *name :
         {"@HAREKETTIPID", "@CARIID", "@DEPOID", "@VARDIYAHESAPID", "@RECORDCOUNT"})
        params.push_back(P(name, TParamType::Integer));
    // Without the waybill part's browse there is no list to open.
    if (!TfrmlstIrsaliyeDokunmatik::IsOffered())
        EXPECT_EQ(TfrmlstIrsaliyeDokunmatik::Create(nullptr, conn.get()), nullptr);
    {
        TRecordingProcedure browse(QStringLiteral("SP_IRSALIYE_MAIN_BROWSE"), params,
                                   {"ID", "BELGEKODU", "BELGETARIHI", "CARIKODU", "CARIADI",
                                    "TOPLAMTUTAR", "DURUMACIKLAMA"});
        ListHareketTipID = 8;
        ListDepoID = int(depo);
        auto list = TfrmlstIrsaliyeDokunmatik::Create(nullptr, conn.get());
        ASSERT_NE(list, nullptr);
        list->EnsureCreated();
        list->Search();
        EXPECT_TRUE(browse.LastGave("@HAREKETTIPID=8"));
        EXPECT_TRUE(browse.LastGave(QStringLiteral("@DEPOID=%1").arg(depo)));
        EXPECT_FALSE(browse.LastGave("@ILKTARIH"));
        list->edtIlkTarih->setDate(QDate(2026, 3, 1));
        list->edtSonTarih->setDate(QDate(2026, 3, 9));
        list->btnFiltreleClick();
        EXPECT_TRUE(browse.LastGave("@ILKTARIH=01.03.2026"));
        EXPECT_TRUE(browse.LastGave("@SONTARIH=09.03.2026"));
        ListVardiyaHesapID = 12;
        list->Search();
        EXPECT_TRUE(browse.LastGave("@VARDIYAHESAPID=12"));
        EXPECT_FALSE(browse.LastGave("@HAREKETTIPID"));
        ListVardiyaHesapID = 0;
        ListDepoID = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, TouchLists, ::testing::Values(TTestBackend::SQLite),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// The touch invoice browse: the movement type and the creating user each
// narrow it when given, on both databases.
class TouchInvoiceBrowse : public SaleDb {};

TEST_P(TouchInvoiceBrowse, TheTypeAndTheUserNarrowIt) {
    EnsureUser(*conn, 2);
    const qint64 cari = NewTestCari(*conn, "C1", "MÜŞTERİ");
    const TTableDef &table = *TSchema::Company().Table("TBL_FATURA_MAIN");
    auto invoice = [&](int AUser, int ATip, const char *AKod) {
        conn->Session().UserID = AUser;
        TableWriter::Insert(*conn, table,
                            {{"BELGEKODU", AKod},
                             {"CARIID", cari},
                             {"BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                             {"HAREKETTIPID", ATip},
                             {"DEPOID", depo},
                             {"TOPLAMTUTAR", QVariant::fromValue(DecimalOf("12.5"))}});
    };
    invoice(1, 2, "HF000001");
    invoice(2, 2, "HF000002");
    invoice(1, 4, "HF000003");
    conn->Session().UserID = 1;
    auto codes = [&](TProcValues AValues) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_FATURA_MAIN_DOKUNMATIK_BROWSE;1");
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.Open();
        QStringList found;
        for (sp.First(); !sp.Eof(); sp.Next())
            found << sp.FieldByName("BELGEKODU").AsString() + "|" +
                         sp.FieldByName("CARIADI").AsString() + "|" +
                         sp.FieldByName("DEPOADI").AsString();
        return found;
    };
    EXPECT_EQ(codes({{"@HAREKETTIPID", 2}, {"@CREATEUSERID", 1}}),
              QStringList{"HF000001|MÜŞTERİ|MD DEPO"});
    EXPECT_EQ(codes({{"@HAREKETTIPID", 2}}).size(), 2);
    EXPECT_EQ(codes({}).size(), 3);
    EXPECT_EQ(codes({{"@BELGEKODU", "HF000003"}}).size(), 1);

    // The list gives a cashier who is no administrator his own invoices only.
    TRecordingProcedure browse(QStringLiteral("SP_FATURA_MAIN_DOKUNMATIK_BROWSE"));
    ListHareketTipID = 2;
    TfrmlstFaturaDokunmatik list(nullptr, conn.get());
    list.EnsureCreated();
    list.Search();
    ListHareketTipID = 0;
    EXPECT_TRUE(browse.LastGave("@CREATEUSERID=1"));
    EXPECT_EQ(list.grdList->RowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, TouchInvoiceBrowse, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
