// Loading a saved invoice into the form, offscreen on both databases: what
// was saved comes back on every control, grid and cell object, and saving
// the loaded invoice unchanged stores exactly what was stored; a load that
// fails leaves an empty form without the ID.
#include "core/db/Schema.h"
#include "core/text/TextRoutines.h"
#include "tests/documents/FaturaSaveFixture.h"

#include <map>

namespace {
class FaturaLoad : public FaturaSaveDb {
protected:
    // Every stored row of the invoice's tables, column by column; the
    // columns a save stamps anew, and the IDs of the sets written anew at
    // each save, left out.
    std::map<QString, QStringList> Stored(qint64 AID) const {
        struct TSet {
            QString Table;
            QString Where;
            bool KeepsIDs;
        };
        const QString lines =
            QStringLiteral("DETAYID IN (SELECT ID FROM TBL_FATURA_DETAY WHERE BELGEID = ?)");
        const std::vector<TSet> sets{
            {FaturaTables::Main, QStringLiteral("ID = ?"), true},
            {FaturaTables::Adres, QStringLiteral("BELGEID = ?"), true},
            {FaturaTables::Detay, QStringLiteral("BELGEID = ?"), true},
            {FaturaTables::Serino, lines, false},
            {FaturaTables::DetayMasraf, lines, true},
            {FaturaTables::Kunye, lines, false},
            {FaturaTables::MainMasraf, QStringLiteral("BELGEID = ?"), true},
            {FaturaTables::ModelDetay, QStringLiteral("BELGEID = ?"), true},
            {FaturaTables::ModelStok,
             QStringLiteral("DETAYID IN (SELECT ID FROM TBL_FATURA_MODEL_DETAY WHERE BELGEID = ?)"),
             false},
            {FaturaTables::TalepDonusum, QStringLiteral("BELGEID = ?"), false}};
        const QStringList stamped{QStringLiteral("ROWVERSION"),   QStringLiteral("UPDATEDATE"),
                                  QStringLiteral("UPDATEUSERID"), QStringLiteral("UPDATEUSER"),
                                  QStringLiteral("CHANGEDATE"),   QStringLiteral("CHANGEUSERID")};
        std::map<QString, QStringList> out;
        for (const TSet &s : sets) {
            const TDataSet rows = QueryToDataSet(
                *conn, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(s.Table, s.Where), {AID});
            QStringList texts;
            for (int r = 0; r < rows.RecordCount(); ++r) {
                QStringList cells;
                for (const QString &column : rows.Columns()) {
                    const QString upper = column.toUpper();
                    if (stamped.contains(upper) ||
                        (!s.KeepsIDs &&
                         (upper == QLatin1String("ID") || upper == QLatin1String("CREATEDATE"))))
                        continue;
                    cells << upper + QLatin1Char('=') + rows.Value(r, column).AsString();
                }
                texts << cells.join(QLatin1Char(';'));
            }
            texts.sort();
            out[s.Table] = texts;
        }
        return out;
    }
};

// A new invoice with an address copy, lines with serial numbers, an expense
// and a produce tag, a header expense and a request link: saved, loaded into
// a new form (every part back in its place, nothing recomputed), and saved
// again unchanged: every stored column is the same. (A model line would make
// its stock lines anew on every save: FaturaModelTest loads and saves those.)
TEST_P(FaturaLoad, ASavedInvoiceComesBackWholeAndSavesUnchanged) {
    const qint64 talep = TableWriter::Insert(
        *conn, *TSchema::Company().Table(FaturaTables::FaturaTalep),
        {{QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 9), QTime(0, 0))},
         {QStringLiteral("FATTYPE"), QStringLiteral("2")}});
    auto &form = OpenWatched();
    Fill(form, QStringLiteral("Y-1"), {{parca, "2", "10"}, {tartili, "1,5", "40"}});
    form.mMoAciklama->setPlainText(QStringLiteral("açıklama"));
    form.edtAAdres->setText(QStringLiteral("Cumhuriyet Mah. 3"));
    form.edtAIl->setText(QStringLiteral("İZMİR"));
    form.edtAAciklama->setPlainText(QStringLiteral("kapıya"));
    form.edtTalepID->setText(QString::number(talep));
    form.edtTalepID->setProperty("Tag", 2);
    auto seri = std::make_shared<TSeriList>();
    seri->AddSeri(QStringLiteral("SN-1"), QStringLiteral("kutu"));
    seri->AddSeri(QStringLiteral("SN-2"), QString());
    form.grdMain->SetObjects(F::colNo, 1, QVariant::fromValue(seri));
    auto masraflar = std::make_shared<TMasrafDetayList>();
    auto masraf = std::make_unique<TMasrafDetay>();
    masraf->fMasrafTipi = QStringLiteral("NAKLİYE");
    masraf->fKDVDahil = QStringLiteral("E");
    masraf->fKDV = DecimalOf("18");
    masraf->fMiktar = DecimalOf("1");
    masraf->fFiyat = DecimalOf("11.8");
    masraf->fAraToplam = DecimalOf("10");
    masraf->fKDVTutar = DecimalOf("1.8");
    masraf->fToplamTutar = DecimalOf("11.8");
    masraf->fMasrafTipID = masrafTip;
    masraflar->AddMasrafDetay(std::move(masraf));
    form.grdMain->SetObjects(F::colMasrafTutari, 1, QVariant::fromValue(masraflar));
    form.grdMain->SetObjects(
        F::colKunyeNo, 2,
        QVariant::fromValue(std::make_shared<TKunye>(
            QStringLiteral("KN-77"), QString(), QString(), QString(), QStringLiteral("ÜRETİCİ"),
            QStringLiteral("MANİSA"), QStringLiteral("ÖRTÜALTI"), QStringLiteral("PEYNİR"),
            QStringLiteral("01.03.2026"))));
    AddExpense(form, 1, "NAKLİYE", "25");
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("Y-1"));
    ASSERT_GT(id, 0);
    const auto stored = Stored(id);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT KALEMNO FROM TBL_FATURA_DETAY WHERE BELGEID = ? AND "
                                    "STOKID = ?"),
                     {id, tartili})
                  .AsInteger(),
              2);
    // An empty discount cell goes as 0, the addition always as 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY WHERE BELGEID = ? "
                                   "AND ISKONTO6 = 0 AND ARTTIRIMTUTARI = 0 AND AGIRLIK = 0"),
                    {id}),
              2);
    EXPECT_EQ(stored.at(FaturaTables::Adres).size(), 1);
    EXPECT_EQ(stored.at(FaturaTables::Serino).size(), 2);
    EXPECT_EQ(stored.at(FaturaTables::DetayMasraf).size(), 1);
    EXPECT_EQ(stored.at(FaturaTables::Kunye).size(), 1);
    EXPECT_EQ(stored.at(FaturaTables::MainMasraf).size(), 1);
    EXPECT_EQ(stored.at(FaturaTables::TalepDonusum).size(), 1);

    // A total that the stored lines would not give stays as stored.
    const TDecimal total =
        Scalar(QStringLiteral("SELECT TOPLAMTUTAR FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
            .AsDecimal();
    conn->Write(QStringLiteral("UPDATE TBL_FATURA_MAIN SET TOPLAMTUTAR = ? WHERE ID = ?"),
                {QVariant::fromValue(DecimalOf("999.99")), id});
    auto &again = OpenWatched();
    again.edtID->setText(QString::number(id));
    EXPECT_EQ(again.edtBelgeKodu->text(), QStringLiteral("Y-1"));
    EXPECT_EQ(again.edtToplamTutar->Decimal(), DecimalOf("999.99"));
    EXPECT_EQ(again.mMoAciklama->toPlainText(), QStringLiteral("açıklama"));
    EXPECT_EQ(again.edtAAdres->text(), QStringLiteral("Cumhuriyet Mah. 3"));
    EXPECT_EQ(again.edtAIl->text(), QStringLiteral("İZMİR"));
    EXPECT_EQ(again.edtAAciklama->toPlainText(), QStringLiteral("kapıya"));
    EXPECT_FALSE(again.edtAID->text().isEmpty());
    EXPECT_EQ(again.edtTalepID->text(), QString::number(talep));
    EXPECT_EQ(again.edtTalepID->property("Tag").toInt(), 2);
    EXPECT_EQ(again.grdMain->Cells(F::colStokKodu, 2), QStringLiteral("S002"));
    EXPECT_EQ(TextToDecimalDef(again.grdMain->Cells(F::colMiktar, 2), TDecimal()),
              DecimalOf("1.5"));
    const auto seriBack = CellObject<TSeriList>(again.grdMain->Objects(F::colNo, 1));
    ASSERT_TRUE(seriBack);
    ASSERT_EQ(seriBack->Count(), 2);
    EXPECT_EQ(seriBack->Items(0).SeriNo, QStringLiteral("SN-1"));
    EXPECT_EQ(seriBack->Items(0).Aciklama, QStringLiteral("kutu"));
    // Every line has its expense list, empty or not.
    const auto masrafBack =
        CellObject<TMasrafDetayList>(again.grdMain->Objects(F::colMasrafTutari, 1));
    ASSERT_TRUE(masrafBack);
    ASSERT_EQ(masrafBack->Count(), 1);
    EXPECT_GT(masrafBack->Items(0).fID, 0);
    EXPECT_EQ(masrafBack->Items(0).fToplamTutar, DecimalOf("11.8"));
    EXPECT_EQ(masrafBack->Items(0).fKDVDahil, QStringLiteral("E"));
    const auto bos = CellObject<TMasrafDetayList>(again.grdMain->Objects(F::colMasrafTutari, 2));
    ASSERT_TRUE(bos);
    EXPECT_EQ(bos->Count(), 0);
    const auto kunye = CellObject<TKunye>(again.grdMain->Objects(F::colKunyeNo, 2));
    ASSERT_TRUE(kunye);
    EXPECT_EQ(kunye->fKunyeNo, QStringLiteral("KN-77"));
    EXPECT_EQ(kunye->fUretimYeri, QStringLiteral("MANİSA"));
    EXPECT_EQ(kunye->fUretimTarihi, QStringLiteral("01.03.2026"));
    EXPECT_EQ(kunye->fUrunAdi, QStringLiteral("BEYAZ PEYNİR"));
    EXPECT_EQ(again.grdMasraf->Cells(11, 1), QString::number(masrafTip));
    EXPECT_EQ(TextToDecimalDef(again.grdMasraf->Cells(8, 1), TDecimal()), DecimalOf("25"));
    EXPECT_EQ(again.grdMasraf->Cells(2, 1), QStringLiteral("Hayır"));
    EXPECT_FALSE(again.grdMasraf->Cells(13, 1).isEmpty());

    // Saved unchanged (the save's price check works the totals out again).
    conn->Write(QStringLiteral("UPDATE TBL_FATURA_MAIN SET TOPLAMTUTAR = ? WHERE ID = ?"),
                {QVariant::fromValue(total), id});
    const auto before = Stored(id);
    again.IsShowSaveMessage = false; // the confirmation belongs to the checks' tests
    ASSERT_TRUE(again.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const auto after = Stored(id);
    for (const auto &[table, rows] : before)
        EXPECT_EQ(after.at(table).join('\n').toStdString(), rows.join('\n').toStdString())
            << table.toStdString();
}

// An ID with no invoice, and a read that fails after the header: an empty
// form without the ID, the reason told.
TEST_P(FaturaLoad, ALoadThatFindsNothingOrFailsLeavesAnEmptyForm) {
    auto &form = OpenWatched();
    Fill(form, QStringLiteral("B-1"), {{parca, "1", "10"}, {tartili, "1", "10"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("B-1"));

    struct TCase {
        const char *Name;
        qint64 ID;
        const char *Failing; // a read of the second line's sub-records
        bool FormFails;      // the form's own part of the load
        QString Text;
    };
    const TCase cases[] = {
        {"no such invoice", id + 100, "", false, QStringLiteral("Belge Bulunamadı.!")},
        {"a line's read", id, "SP_FATURA_DETAY_SERINO_LIST", false, TFailingProcedure::Text()},
        {"the form's part", id, "", true, QStringLiteral("bağlantı koptu")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto &other = OpenWatched();
        other.LoadFails = c.FormFails;
        std::optional<TFailingProcedure> failing;
        if (*c.Failing)
            failing.emplace(QLatin1String(c.Failing), 2);
        prompt.Scripted().ClearCalls();
        other.edtID->setText(QString::number(c.ID));
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Text);
        EXPECT_TRUE(other.edtID->text().isEmpty());
        EXPECT_TRUE(other.edtBelgeKodu->text().isEmpty());
        EXPECT_TRUE(other.edtCariID->text().isEmpty());
        EXPECT_TRUE(other.grdMain->Cells(F::colStokKodu, 1).isEmpty());
        EXPECT_EQ(other.Document().ID(), 0);
        // A save after it makes a new invoice, never one over the stored.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY WHERE "
                                       "BELGEID = ?"),
                        {id}),
                  2);
        delete &other;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaLoad, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
