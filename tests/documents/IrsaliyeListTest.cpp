// The waybill list: the caller's filters as the procedure receives them (each
// only when set), the shift account that leaves the search edits out, the
// date panel of the last eight days, the lines of a waybill under the list.
#include "documents/waybills/IrsaliyeList.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/widgets/ListGrid.h"
#include "documents/DocumentListValues.h"
#include "tests/documents/IrsaliyeFixture.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
QString DateText(const QDate &ADate) {
    return ADate.toString(ShortDateFormat());
}

class IrsaliyeList : public IrsaliyeDb {
protected:
    void SetUp() override {
        IrsaliyeDb::SetUp();
        const QDate today = QDate::currentDate();
        // Newest first: A-1 (today, purchase), S-1 (5 days ago, sales, second
        // account), A-2 (20 days ago, purchase, a line of the weighed stock).
        a1 = Waybill("A-1", HareketTip::AlisIrsaliyesi, cari, today, parca);
        s1 = Waybill("S-1", HareketTip::SatisIrsaliyesi, cari2, today.addDays(-5), parca);
        a2 = Waybill("A-2", HareketTip::AlisIrsaliyesi, cari, today.addDays(-20), tartili);
    }
    void TearDown() override {
        ListHareketTipID = 0;
        ListDurumu.clear();
        ListCariID = 0;
        ListDepoID = 0;
        ListStokIDs.clear();
        ListVardiyaHesapID = 0;
        IrsaliyeDb::TearDown();
    }
    qint64 Waybill(const char *AKod, int ATip, qint64 ACari, const QDate &ADay, qint64 AStok) {
        TDocument d = NewWaybill(QLatin1String(AKod), ATip);
        d.Set(QStringLiteral("CARIID"), ACari);
        d.Set(QStringLiteral("CARIADRESID"), QVariant());
        d.Set(QStringLiteral("BELGETARIHI"), ADay.startOfDay());
        AddWaybillLine(d, AStok, "2", "10");
        AddWaybillLine(d, AStok == parca ? tartili : parca, "1", "5");
        EXPECT_TRUE(SaveWaybill(d)) << LastMessage().toStdString();
        return d.ID();
    }
    static QStringList Codes(const TfrmlstMain &AList) {
        const TDataSet &rows = AList.grdList->Model()->Data();
        QStringList codes;
        for (int r = 0; r < rows.RecordCount(); ++r)
            codes << rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
        return codes;
    }
    static const TParameter &Param(const TfrmlstMain &AList, const char *AName) {
        return *AList.spList->Parameters.FindParam(QLatin1String(AName));
    }
    qint64 a1 = 0, s1 = 0, a2 = 0;
};

// Each filter the caller set goes as its parameter and narrows the list; one
// not set goes as nothing.
TEST_P(IrsaliyeList, TheCallersFiltersGoOnlyWhenSet) {
    struct Case {
        const char *Name;
        int Tip;
        const char *Durumu;
        bool Cari, Depo;
        QString Stoks;
        QStringList Codes;
    } cases[] = {
        {"none", 0, "", false, false, {}, {"A-1", "S-1", "A-2"}},
        {"kind", HareketTip::AlisIrsaliyesi, "", false, false, {}, {"A-1", "A-2"}},
        {"kind and open", HareketTip::AlisIrsaliyesi, "A", false, false, {}, {"A-1", "A-2"}},
        {"closed", 0, "K", false, false, {}, {}},
        {"account", 0, "", true, false, {}, {"A-1", "A-2"}},
        {"warehouse", 0, "", false, true, {}, {"A-1", "S-1", "A-2"}},
        {"stocks", 0, "", false, false, QString::number(tartili), {"A-1", "S-1", "A-2"}},
        {"stocks and kind",
         HareketTip::SatisIrsaliyesi,
         "",
         false,
         false,
         QString::number(tartili),
         {"S-1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ListHareketTipID = c.Tip;
        ListDurumu = QLatin1String(c.Durumu);
        ListCariID = c.Cari ? int(cari) : 0;
        ListDepoID = c.Depo ? int(depo) : 0;
        ListStokIDs = c.Stoks;
        TfrmlstIrsaliye list(false, QStringLiteral("ID"), QString(), QString(), nullptr,
                             conn.get());
        list.EnsureCreated();
        list.Search();
        EXPECT_EQ(Codes(list), c.Codes);
        EXPECT_EQ(Param(list, "@HAREKETTIPID").Assigned, c.Tip > 0);
        EXPECT_EQ(Param(list, "@DURUMU").Assigned, *c.Durumu != 0);
        EXPECT_EQ(Param(list, "@CARIID").Assigned, c.Cari);
        if (c.Cari)
            EXPECT_EQ(Param(list, "@CARIID").AsField().AsLargeInt(), cari);
        EXPECT_EQ(Param(list, "@DEPOID").Assigned, c.Depo);
        EXPECT_EQ(Param(list, "@STOKIDS").Assigned, !c.Stoks.isEmpty());
        for (const char *unset : {"@VARDIYAHESAPID", "@ILKTARIH", "@SONTARIH"})
            EXPECT_FALSE(Param(list, unset).Assigned) << unset;
        list.CloseList();
    }
}

// A shift account's list sends the shift and the caller's other filters,
// never what the search edits hold; without it the search edits narrow.
TEST_P(IrsaliyeList, AShiftAccountLeavesTheSearchEditsOut) {
    ListHareketTipID = HareketTip::AlisIrsaliyesi;
    TfrmlstIrsaliye list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.EnsureCreated();
    QLineEdit *code = list.SearchEdit(QStringLiteral("BELGEKODU"));
    ASSERT_NE(code, nullptr);
    code->setText(QStringLiteral("A-2"));
    list.Search();
    EXPECT_EQ(Codes(list), QStringList{"A-2"});
    EXPECT_FALSE(Param(list, "@VARDIYAHESAPID").Assigned);

    ListVardiyaHesapID = 12;
    list.Search();
    EXPECT_FALSE(Param(list, "@BELGEKODU").Assigned);
    EXPECT_EQ(Param(list, "@VARDIYAHESAPID").AsField().AsInteger(), 12);
    EXPECT_EQ(Param(list, "@HAREKETTIPID").AsField().AsInteger(), HareketTip::AlisIrsaliyesi);
    // No waybill belongs to a shift account in this program.
    EXPECT_TRUE(Codes(list).isEmpty());
    list.CloseList();
}

// The panel's dates are the last eight days; "Filtrele" sends them, "Temizle"
// puts both back to today and sends none; F10 shows the panel, Esc hides it.
TEST_P(IrsaliyeList, TheDatePanelFiltersTheLastEightDays) {
    const QDate today = QDate::currentDate();
    TfrmlstIrsaliye list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.show();
    list.EnsureCreated();
    EXPECT_TRUE(list.pnlTarih->isHidden());
    EXPECT_EQ(list.edtIlkTarih->text(), DateText(today.addDays(-8)));
    EXPECT_EQ(list.edtSonTarih->text(), DateText(today));
    EXPECT_EQ(Codes(list), (QStringList{"A-1", "S-1", "A-2"}));

    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(list.grdList, &f10);
    EXPECT_TRUE(list.pnlTarih->isVisible());
    list.btnFilter->click();
    EXPECT_TRUE(list.DateFilterOn());
    EXPECT_TRUE(list.pnlTarih->isHidden());
    EXPECT_EQ(Codes(list), (QStringList{"A-1", "S-1"}));
    EXPECT_EQ(Param(list, "@ILKTARIH").AsField().AsString(), DateText(today.addDays(-8)));
    EXPECT_EQ(Param(list, "@SONTARIH").AsField().AsString(), DateText(today));

    QApplication::sendEvent(list.grdList, &f10);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list.edtIlkTarih, &esc);
    EXPECT_TRUE(list.pnlTarih->isHidden());
    EXPECT_TRUE(list.isVisible());

    list.btnFilterClear->click();
    EXPECT_FALSE(list.DateFilterOn());
    EXPECT_EQ(list.edtIlkTarih->text(), DateText(today));
    EXPECT_EQ(list.edtSonTarih->text(), DateText(today));
    EXPECT_FALSE(Param(list, "@ILKTARIH").Assigned);
    EXPECT_EQ(Codes(list).size(), 3);
    list.btnFilter->click();
    EXPECT_EQ(Codes(list), QStringList{"A-1"});
    list.CloseList();
}

// "Detay Göster": the current waybill's lines with their stock and unit.
TEST_P(IrsaliyeList, TheDetailShowsTheCurrentWaybillsLines) {
    TfrmlstIrsaliye list(false, QStringLiteral("ID"), QString(), QString(), nullptr, conn.get());
    list.show();
    list.EnsureCreated();
    EXPECT_TRUE(list.pnlDetay->isHidden());
    list.grdList->FocusRow(2, true);
    list.DetayGoster1->trigger();
    EXPECT_TRUE(list.pnlDetay->isVisible());
    const TDataSet &rows = list.grdDetay->Model()->Data();
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.Value(0, QStringLiteral("STOKKODU")).AsString(), QStringLiteral("S002"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("STOKADI")).AsString(), QStringLiteral("BEYAZ PEYNİR"));
    EXPECT_EQ(rows.Value(0, QStringLiteral("MIKTAR")).AsDecimal(), DecimalOf("2"));
    EXPECT_EQ(rows.Value(1, QStringLiteral("BIRIM")).AsString(), QStringLiteral("ADET"));
    list.btnDetayKapat->click();
    EXPECT_TRUE(list.pnlDetay->isHidden());
    list.CloseList();
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeList, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
