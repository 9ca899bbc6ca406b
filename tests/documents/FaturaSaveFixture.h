/*
 * Gives invoice save tests a form whose hooks can be steered and a database prepared for one user.
 * SetUp adds to the base fixture the user's defaults, a second form with its rights, the action
 * list and one model. A test then opens a form with OpenWatched, enters data with Fill, AddExpense
 * or AddModel, saves, and reads the tables through SavedID or ExpectNothingStored. The overridden
 * hooks record their arguments and answer from public fields, which the test sets before the save
 * and reads after it.
 */
#pragma once
// The invoice form's save and load on the family's fixture: a form whose
// follow-up reads a test can steer (the price-change detection, the limit
// report, a load that fails after the header), the user's warehouse and
// currency, and invoices filled as the user fills them.
#include "core/catalogue/KemviraAction.h"
#include "core/db/DbError.h"
#include "core/widgets/DateEdit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/documents/FaturaFormFixture.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

using F = TfrmFaturaKayit;

// The price and limit overrides never call the base class, so neither real check runs here;
// DocumentLoaded does call it and only adds a failure.
class TfrmFaturaKayitGozlenen : public TfrmFaturaKayit {
public:
    // The kind is passed on twice, as the form's own and as its filter value, so kind 2 gives
    // HAREKETTIPID = 2.
    TfrmFaturaKayitGozlenen(int AHareketTipID, const QString &AFormName, TConnection *AConn)
        : TfrmFaturaKayit(AHareketTipID, AFormName, QStringLiteral("Fatura"),
                          {TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="),
                                            AHareketTipID}},
                          nullptr, AConn) {}

    // The argument and the transaction state are recorded before the possible throw, so a test can
    // inspect a failed call too. FiyatHatasi wins over FiyatDegisti.
    bool FiyatDegisimKontrol(TConnection &AConn, const QString &AStoklar) override {
        Stoklar << AStoklar;
        // Must be read during the call: after the save has returned, the state at this moment
        // can't be recovered.
        DetectedInTransaction = AConn.InTransaction();
        if (FiyatHatasi)
            throw EDatabaseError(QStringLiteral("fiyatlar okunamadı"));
        return FiyatDegisti;
    }
    QString FaturaLimitMesaji(qint64 ABelgeID, const TDecimal &AAy) override {
        LimitCalls.push_back({ABelgeID, AAy});
        return LimitMesaji;
    }
    void DocumentLoaded() override {
        TfrmFaturaKayit::DocumentLoaded();
        if (LoadFails)
            throw EDatabaseError(QStringLiteral("bağlantı koptu"));
    }

    // One entry per detection call, as stock~price pairs joined by commas; a price typed as
    // 1.234,25 arrives as 1234.25. Entries pile up over several saves of one form, so read the
    // last one after a second save.
    QStringList Stoklar;
    bool DetectedInTransaction = false;
    bool FiyatDegisti = false;
    bool FiyatHatasi = false;
    // The invoice ID, then the months. An empty list proves the report wasn't asked at all.
    std::vector<std::pair<qint64, TDecimal>> LimitCalls;
    QString LimitMesaji;
    bool LoadFails = false;
};

class FaturaSaveDb : public FaturaFormDb {
protected:
    // The base SetUp comes first because conn, db and the stock and currency IDs come from it. A
    // failed ASSERT leaves the remaining steps undone, and TearDown still runs.
    void SetUp() override {
        FaturaFormDb::SetUp();
        // The rights on other forms are read on the company connection.
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        // User 1 must match the owner of the defaults row and of the rights granted below.
        module.connDB->Session().UserID = 1;
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
        // The sales invoice's own catalogue entry beside the test form's.
        satisFormId =
            int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmFaturaKayitSatis"}}));
        GrantEveryRight(*conn, 1, satisFormId);
        QList<TKemviraAction *> actions;
        // Ties each form name to the ID of its own catalogue entry; a test that opens a form under
        // a third name has to add its action.
        for (const auto &[name, id] :
             {std::pair{kFaturaDenemeForm, formId},
              std::pair{QStringLiteral("frmFaturaKayitSatis"), satisFormId}}) {
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(name);
            action->fFormID = id;
            actions << action;
        }
        ActionList().Assign(actions);
        model = NewModel();
    }
    void TearDown() override {
        // A form the test deleted itself reads as null here and is skipped, so nothing is deleted
        // twice.
        for (QPointer<TfrmFaturaKayitGozlenen> &form : watched)
            if (form) {
                // Given before the delete, so that a question raised while the form goes away
                // finds its answer ready.
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        // Last, because the forms hold a plain pointer to the fixture's connection.
        FaturaFormDb::TearDown();
    }
    TfrmFaturaKayitGozlenen &OpenWatched(int AHareketTipID = HareketTip::AlisFaturasi,
                                         const QString &AFormName = kFaturaDenemeForm) {
        auto *form = new TfrmFaturaKayitGozlenen(AHareketTipID, AFormName, conn.get());
        // Registered before activation, so TearDown also removes a form whose activation throws.
        watched.push_back(form);
        form->FormActivate();
        return *form;
    }

    // The account typed, the code, and lines of (stock, quantity, price)
    // computed as the line entry computes them.
    struct TLine {
        qint64 Stok;
        // Quantity and price are texts in the user's notation, with a decimal comma, such as 10,5.
        const char *Miktar;
        const char *Fiyat;
    };
    // Writes rows from 1 upwards and clears none, so a shorter list leaves later rows of an
    // earlier fill in place.
    void Fill(F &AForm, const QString &AKod, const std::vector<TLine> &ALines) {
        AForm.edtBelgeKodu->setText(AKod);
        AForm.edtCariKodu->setText(QStringLiteral("C001"));
        // setText resets the modified flag, so it is set again to make the code look typed by the
        // user.
        AForm.edtCariKodu->setModified(true);
        AForm.edtCariKoduTyped();
        // The account names no price type: the kind's, as a user picks it.
        if (AForm.edtFiyatTipID->text().isEmpty())
            AForm.edtFiyatTipID->setText(QString::number(
                AForm.HareketTipID() == HareketTip::AlisFaturasi ? alisFiyat : satisFiyat));
        // The confirmation belongs to the checks' tests.
        AForm.IsShowSaveMessage = false;
        int row = 0;
        for (const TLine &l : ALines) {
            ++row;
            // Any stock other than parca is filled as S002, with 18 for KDV and kg as unit; parca
            // gets S001, 8 and adet.
            const bool p = l.Stok == parca;
            AForm.grdMain->SetCells(F::colStokID, row, QString::number(l.Stok));
            AForm.grdMain->SetCells(F::colStokKodu, row,
                                    p ? QStringLiteral("S001") : QStringLiteral("S002"));
            AForm.grdMain->SetCells(F::colStokAdi, row,
                                    p ? QStringLiteral("ÇAY 1 KG")
                                      : QStringLiteral("BEYAZ PEYNİR"));
            AForm.grdMain->SetCells(F::colMiktar, row, QString::fromUtf8(l.Miktar));
            AForm.grdMain->SetCells(F::colFiyat, row, QString::fromUtf8(l.Fiyat));
            AForm.grdMain->SetCells(F::colKDV, row, p ? QStringLiteral("8") : QStringLiteral("18"));
            AForm.grdMain->SetCells(F::colBirimCarpan, row, QStringLiteral("1"));
            AForm.grdMain->SetCells(F::colBirimID, row, QString::number(p ? adet : kg));
            AForm.grdMain->SetCells(F::colDovizID, row, QString::number(tl));
            AForm.grdMain->SetCells(F::colDovizKuru, row, QStringLiteral("1"));
            // Runs once the row's cells are set, and the total only after every row has been
            // calculated.
            AForm.CalculateRow(row, false);
        }
        AForm.CalculateTotal();
    }
    // A header expense row of grdMasraf.
    void AddExpense(F &AForm, int ARow, const char *AName, const char *ATotal) const {
        // The total goes unchanged into columns 5, 6 and 8, and nothing is recalculated; column 10
        // isn't written.
        const std::vector<std::pair<int, QString>> cells{
            {1, QString::fromUtf8(AName)},  {2, QStringLiteral("Hayır")},
            {3, QStringLiteral("18")},      {4, QStringLiteral("1")},
            {5, QString::fromUtf8(ATotal)}, {6, QString::fromUtf8(ATotal)},
            {7, QStringLiteral("0")},       {8, QString::fromUtf8(ATotal)},
            {9, QStringLiteral("nakliye")}, {11, QString::number(masrafTip)}};
        for (const auto &[col, text] : cells)
            AForm.grdMasraf->SetCells(col, ARow, text);
    }
    // A model line of grdModel with its variants' quantities.
    void AddModel(F &AForm, int ARow, const char *AMiktar,
                  const std::vector<std::pair<qint64, const char *>> &AVariants) {
        // Only the quantity varies. The amounts are fixed texts, so a quantity of 3 still shows a
        // total of 10.
        const std::vector<std::pair<int, QString>> cells{
            {F::colStokKodu, QStringLiteral("M01")},
            {F::colMiktar, QString::fromUtf8(AMiktar)},
            {F::colFiyat, QStringLiteral("10")},
            {F::colKDV, QStringLiteral("8")},
            {F::colBirimCarpan, QStringLiteral("1")},
            {F::colBirimID, QString::number(adet)},
            {F::colDovizID, QString::number(tl)},
            {F::colDovizKuru, QStringLiteral("1")},
            {F::colToplamTutar, QStringLiteral("10")},
            {F::colDovizTutari, QStringLiteral("10")},
            {F::colKDVTutar, QStringLiteral("0")},
            {F::colIndirimToplami, QStringLiteral("0")},
            {F::colHariciIskToplami, QStringLiteral("0")},
            {F::colStokID, QString::number(model)}};
        for (const auto &[col, text] : cells)
            AForm.grdModel->SetCells(col, ARow, text);
        auto list = std::make_shared<TModelDetayList>();
        // The variant quantities aren't compared with AMiktar; the caller keeps them in step, as 1
        // and 2 for a line of 3.
        for (const auto &[stok, miktar] : AVariants)
            list->AddModelDetay(
                std::make_unique<TModelDetay>(QString(), QString::number(stok), DecimalOf(miktar)));
        // The list hangs on the quantity cell of the same row, beside its text.
        AForm.grdModel->SetObjects(F::colMiktar, ARow, QVariant::fromValue(list));
    }

    // The code alone selects the invoice, so use each code once per test.
    qint64 SavedID(const QString &AKod) const {
        return Scalar(QStringLiteral("SELECT ID FROM TBL_FATURA_MAIN WHERE BELGEKODU = ?"), {AKod})
            .AsLargeInt();
    }
    // Nothing of any invoice in the database.
    void ExpectNothingStored() const {
        // Counts whole tables, so it fits only a test that has stored no invoice so far. EXPECT
        // lets one run report every table that has rows.
        for (const QString &table :
             {FaturaTables::Main, FaturaTables::Adres, FaturaTables::Detay,
              FaturaTables::MainMasraf, FaturaTables::ModelDetay, FaturaTables::ModelStok,
              FaturaTables::TalepDonusum, QStringLiteral("TBL_STOK_HAREKET"),
              QStringLiteral("TBL_CARI_HAREKET"), QStringLiteral("TBL_DONUSUM_MAIN")})
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(table)), 0)
                << table.toStdString();
    }
    qint64 NewModel() {
        return CallProc(*conn, "SP_MODEL_MAIN_INSERT;1",
                        {{"@MODELKODU", "M01"}, {"@MODELADI", "GÖMLEK"}});
    }

    int satisFormId = 0;
    qint64 model = 0;
    std::vector<QPointer<TfrmFaturaKayitGozlenen>> watched;
};
