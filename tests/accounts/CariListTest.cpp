// The account list: what it sends to its browse for each choice of its filter
// panel, the shared filters and the one-shot mode, the group column, the
// saved criteria, the row colours, the user relations and the quick card's
// keys; and the small account lookups with the values their openers set.
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/bulk/UserStokAtama.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/lookups/StokLists.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {
// The openers and the lists share these globals. The fixture resets them before and after a test,
// since a leftover such as a tax number would narrow the lists of the next test. LookupGrupTipi
// needs no line of its own: it is the same value as ListGrupTipi, as the test of a caller's group
// type checks.
void ResetValues() {
    CariListVergiNo.clear();
    CariListTipAdi.clear();
    CariListCariIDs.clear();
    CariListID.clear();
    ListGrupTipi = 0;
    LookupCariID = 0;
    LookupOzelKodNo = 0;
}

// sendEvent delivers the press directly, so Key returns only when the handler is done, including a
// modal dialog it ran. An answer for such a dialog must therefore be scripted before the call. No
// key release follows.
void Key(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, AKey, AMods);
    QApplication::sendEvent(AWidget, &press);
}

// What a parameter was set to for the last open; invalid when it was not set.
QVariant Sent(TfrmlstMain &AList, const QString &AParam) {
    // Assigned keeps a parameter that was set, even to 0, apart from one left alone. A name that
    // is not among the parameters gives the same invalid value as one that was not set.
    TParameter *p = AList.spList->Parameters.FindParam(AParam);
    return p && p->Assigned ? p->Value : QVariant();
}

// Reads the grid's data rather than its painted cells, in row order, so a comparison with it
// checks the order of the rows as well as their content.
QStringList Column(TfrmlstMain &AList, const char *AField) {
    const TDataSet &d = AList.grdList->Model()->Data();
    QStringList out;
    for (int r = 0; r < d.RecordCount(); ++r)
        out << d.Value(r, QLatin1String(AField)).AsString();
    return out;
}

QString Header(TListGrid &AGrid, const char *AField) {
    return AGrid.Model()
        ->headerData(AGrid.ColumnOfField(QLatin1String(AField)), Qt::Horizontal)
        .toString();
}

// The delegate's own preparation of a cell, as the grid paints it.
struct TDelegateAccess : QStyledItemDelegate {
    // initStyleOption is protected. Naming it through this derived struct gives a pointer to the
    // member of QStyledItemDelegate itself, which may be applied to another styled delegate and,
    // being virtual, still reaches that delegate's override. The cast holds only while the grid's
    // delegate is a QStyledItemDelegate.
    static QStyleOptionViewItem Option(QAbstractItemDelegate *ADelegate, const QModelIndex &AIdx) {
        QStyleOptionViewItem option;
        auto *styled = static_cast<QStyledItemDelegate *>(ADelegate);
        (styled->*(&TDelegateAccess::initStyleOption))(&option, AIdx);
        return option;
    }
};

// Gives each test, for each backend, a fresh database with three accounts that overlap on purpose:
// A1 and A3 share a tax number, only A3 is of type P, only A1 has a group, A1 and A2 differ in
// special code 3, and only A1 has special code 2.
class CariList : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Sends the user's INI settings to a temporary directory. This must come before the first
        // list is made, because setPath does not affect QSettings objects that already exist.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        ResetValues();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);

        // The company names slots 2 and 3 of the accounts, not those of the stocks.
        CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1",
                 {{"@TIP", "C"}, {"@OZELKOD2", "BÖLGE KODU"}, {"@OZELKOD3", "SEKTÖR"}});
        // Slot 3 gets a different name for the stocks, so an account list that read the wrong set
        // of captions would show RAF where the tests expect SEKTÖR.
        CallProc(*conn, "SP_OZEL_KOD_DESCRIPTION_INSERT;1", {{"@TIP", "S"}, {"@OZELKOD3", "RAF"}});
        gida = Code(3, "GIDA");
        tekstil = Code(3, "TEKSTİL");
        kuzey = Code(2, "KUZEY");
        personel =
            CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "P"}, {"@ACIKLAMA", "PERSONEL"}});
        toptan = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "TOPTAN"}});
        // These three rows decide the expected results below: the shared tax number alone finds A1
        // and A3, and together with type P it finds A3 alone.
        a1 = NewCari("A1", "Ahmet Gıda", {{"@VERGINO", "1111111111"}, {"@GRUPID", toptan}});
        a2 = NewCari("A2", "Bora Tekstil", {{"@VERGINO", "2222222222"}});
        a3 = NewCari("A3", "Cem Personel", {{"@VERGINO", "1111111111"}, {"@TIPID", personel}});
        CallProc(*conn, "SP_CARI_OZEL_KOD_INSERT;1",
                 {{"@CARIID", a1}, {"@OZELKODID3", gida}, {"@OZELKODID2", kuzey}});
        CallProc(*conn, "SP_CARI_OZEL_KOD_INSERT;1", {{"@CARIID", a2}, {"@OZELKODID3", tekstil}});
    }
    void TearDown() override {
        ResetValues();
        // The quick card's callback lives in shared state and captures locals of its test by
        // reference, so it must not outlast the test.
        CariListCommands().HizliCari = nullptr;
        CurrentUser.reset();
    }

    // Adds a code to slot ANo (1 to 10) and returns the procedure's result, which the tests use as
    // the ID of the code.
    qint64 Code(int ANo, const QString &AText) {
        return CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1",
                        {{"@OZELKODNO", ANo}, {"@OZELKOD", AText}});
    }
    // The parameters are refreshed after the procedure is named and before they are filled. AMore
    // is applied last, so an entry for the code or the name would replace the one given. The
    // return value is the ID of the new account.
    qint64 NewCari(const QString &AKod, const QString &AAd,
                   std::vector<std::pair<const char *, QVariant>> AMore = {}) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_CARI_MAIN_INSERT;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@CARIKODU") = AKod;
        sp.ParamByName("@CARIADI") = AAd;
        for (const auto &[name, value] : AMore)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    // Writes the balance straight into the account's row, with no booking behind it. AValue must
    // be a valid decimal text, as the parsed result is dereferenced unchecked.
    void SetBalance(qint64 ACari, const char *AValue) {
        TableWriter::Update(*conn, *TSchema::Company().Table("TBL_CARI_MAIN"), ACari,
                            {{"BAKIYE", QVariant::fromValue(*TDecimal::Parse(AValue))}});
    }
    // EnsureCreated already opens the browse, so the returned list has its rows and the sent
    // parameters can be read without a further search. With AMulti the list also gets the grid of
    // chosen rows, keyed by ID.
    std::unique_ptr<TfrmlstCari> NewList(bool AMulti = false) {
        auto list = std::make_unique<TfrmlstCari>(AMulti, AMulti ? "ID" : "", QString(), QString(),
                                                  nullptr, conn.get());
        list->EnsureCreated();
        return list;
    }
    // Special code ANo picked in the panel as the user picks it: the code
    // list opens on the slot, titled for it, and the row with the text is taken.
    void Pick(TfrmlstCari &AList, int ANo, const QString &AText) {
        // Starts at -1 so that a code list that never opened fails the check of the slot below.
        int slot = -1;
        QString title;
        QVariant sentSlot;
        // The answer is queued before the key is sent, because Key does not return until the
        // dialog is closed. The captured locals are still alive then.
        prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
            // The slot has to be read while the code list is open; once it closes the shared value
            // is 0 again, which is checked after the key.
            slot = LookupOzelKodNo;
            title = ADialog.windowTitle();
            auto &codes = static_cast<TfrmlstMain &>(ADialog);
            // The code list must have opened its procedure before Sent can tell which slot it
            // passed.
            codes.EnsureCreated();
            sentSlot = Sent(codes, "@OZELKODNO");
            return Choose(ADialog, "OZELKOD", AText);
        });
        // Slots count from 1 and the edits from 0: special code 3 is edtOzelKod[2].
        Key(AList.edtOzelKod[ANo - 1], Qt::Key_F10);
        EXPECT_EQ(slot, ANo);
        EXPECT_EQ(sentSlot, QVariant(ANo));
        EXPECT_EQ(title, QStringLiteral("Özel Kod [%1] Listesi - Cari").arg(ANo));
        EXPECT_EQ(LookupOzelKodNo, 0);
        EXPECT_EQ(AList.edtOzelKod[ANo - 1]->text(), AText);
    }

    // Members are destroyed in reverse order, so the connection goes before its database, and the
    // prompt, the layouts and the home outlive both.
    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 gida = 0, tekstil = 0, kuzey = 0, personel = 0, toptan = 0;
    qint64 a1 = 0, a2 = 0, a3 = 0;
};

// Each step acts on one list, as a user and the callers would, one after the
// other; after each the parameters the browse got and the codes it listed.
TEST_P(CariList, TheBrowseGetsWhatTheFiltersAndTheSharedValuesSay) {
    // Sent names just the parameters that matter to the step; others are not compared. What a step
    // leaves in the panel, the search edits or the shared values is still there for the next one,
    // so moving a step changes what the later ones see.
    struct TStep {
        const char *Name;
        std::function<void(TfrmlstCari &)> Act;
        std::map<QString, QVariant> Sent; // invalid: not sent
        QStringList Codes;
    };
    const QVariant none;
    // Adds the slots a step does not mention as not sent. emplace leaves an existing key alone:
    // with @OZELKODID3 given, that entry keeps its value and the other nine must be unset.
    auto withSlots = [&](std::map<QString, QVariant> AMore) {
        for (int i = 1; i <= 10; ++i)
            AMore.emplace(QStringLiteral("@OZELKODID%1").arg(i), QVariant());
        return AMore;
    };
    const TStep steps[] = {
        {"the first open",
         [](TfrmlstCari &) {},
         withSlots({{"@GRUPTIPI", 0}, {"@SIPARISGUNU", 0}, {"@VERGINO", none}, {"@ID", none}}),
         {"A1", "A2", "A3"}},
        {"special code 3 chosen, then Filtrele",
         [&](TfrmlstCari &l) {
             // F10 in the grid brings up the filter panel, and Filtrele hides it again as it
             // searches.
             Key(l.grdList, Qt::Key_F10);
             EXPECT_FALSE(l.pnlOzelKod->isHidden());
             Pick(l, 3, "GIDA");
             l.btnFilter->click();
             EXPECT_TRUE(l.pnlOzelKod->isHidden());
         },
         withSlots({{"@OZELKODID3", gida}, {"@GRUPTIPI", 0}, {"@SIPARISGUNU", 0}}),
         {"A1"}},
        {"the code's list closed without a row, then Filtrele",
         [&](TfrmlstCari &l) {
             // No code is called YOK, so Choose finds no row to take. The earlier pick has to
             // survive this in both the text and the hidden ID, which is why the search still
             // sends gida.
             prompt.Scripted().AnswerModal(
                 [](QDialog &ADialog) { return Choose(ADialog, "OZELKOD", "YOK"); });
             Key(l.edtOzelKod[2], Qt::Key_F10);
             EXPECT_EQ(l.edtOzelKod[2]->text(), QStringLiteral("GIDA"));
             EXPECT_EQ(LookupOzelKodNo, 0);
             l.btnFilter->click();
         },
         withSlots({{"@OZELKODID3", gida}, {"@GRUPTIPI", 0}, {"@SIPARISGUNU", 0}}),
         {"A1"}},
        {"Delete in the code edit, then Filtrele",
         [&](TfrmlstCari &l) {
             // The filter is sent from the hidden ID edit, so clearing the visible text alone
             // would leave the list narrowed to GIDA.
             Key(l.edtOzelKod[2], Qt::Key_Delete);
             EXPECT_TRUE(l.edtOzelKodID[2]->text().isEmpty());
             l.btnFilter->click();
         },
         withSlots({{"@SIPARISGUNU", 0}}),
         {"A1", "A2", "A3"}},
        {"two codes and an order day, then Temizle",
         [&](TfrmlstCari &l) {
             Pick(l, 3, "TEKSTİL");
             Pick(l, 2, "KUZEY");
             // Entry 0 of the combo is TÜM GÜNLER and is sent as 0, so an order day that was
             // cleared is still a sent parameter, unlike a cleared special code, which is not
             // sent.
             l.cbxSiparisGun->setCurrentIndex(3);
             l.btnFilterClear->click();
             EXPECT_EQ(l.cbxSiparisGun->currentText(), QStringLiteral("TÜM GÜNLER"));
             EXPECT_TRUE(l.edtOzelKod[1]->text().isEmpty());
         },
         withSlots({{"@SIPARISGUNU", 0}, {"@GRUPTIPI", 0}}),
         {"A1", "A2", "A3"}},
        {"a tax number handed over",
         [](TfrmlstCari &l) {
             // A search does not use up this value: it stays set, so the next step adds only the
             // type and still sends both.
             CariListVergiNo = "1111111111";
             l.Search();
         },
         withSlots({{"@VERGINO", "1111111111"}, {"@TIPADI", none}, {"@CARIIDS", none}}),
         {"A1", "A3"}},
        {"a type and a tax number",
         [](TfrmlstCari &l) {
             CariListTipAdi = "P";
             l.Search();
         },
         {{"@VERGINO", "1111111111"}, {"@TIPADI", "P"}},
         {"A3"}},
        {"the accounts of an ID list alone",
         [&](TfrmlstCari &l) {
             // These two are emptied by hand because they would otherwise keep narrowing the list;
             // empty, they are not sent.
             CariListVergiNo.clear();
             CariListTipAdi.clear();
             CariListCariIDs = QStringLiteral("%1,%2").arg(a2).arg(a3);
             l.Search();
         },
         {{"@CARIIDS", QStringLiteral("%1,%2").arg(a2).arg(a3)}, {"@VERGINO", none}},
         {"A2", "A3"}},
        {"one-shot: the account alone, nothing else sent",
         [&](TfrmlstCari &l) {
             CariListCariIDs.clear();
             // The name filter contradicts the account asked for: A1 is Ahmet Gıda and does not
             // begin with Bora. That A1 is listed shows the typed criteria were left out. The text
             // stays in the edit, and the next step sends it as Bora%.
             l.SearchEdit("CARIADI")->setText("Bora*");
             CariListID = QString::number(a1);
             // Opening the list takes the ID and empties the shared value, so the one-shot mode
             // ends by itself and the following search is a normal one.
             l.OpenList();
             EXPECT_TRUE(CariListID.isEmpty());
         },
         withSlots({{"@ID", a1},
                    {"@GRUPTIPI", none},
                    {"@SIPARISGUNU", none},
                    {"@CARIADI", none},
                    {"@RECORDCOUNT", none}}),
         {"A1"}},
        {"the next search: the normal criteria again",
         [](TfrmlstCari &l) { l.Search(); },
         {{"@ID", none}, {"@GRUPTIPI", 0}, {"@SIPARISGUNU", 0}, {"@CARIADI", "Bora%"}},
         {"A2"}},
    };
    // One list serves the whole table of steps; making a new one for each would lose the state
    // that later steps build on.
    auto list = NewList();
    for (const TStep &s : steps) {
        SCOPED_TRACE(s.Name);
        s.Act(*list);
        for (const auto &[param, value] : s.Sent)
            EXPECT_EQ(Sent(*list, param), value) << param.toStdString();
        EXPECT_EQ(Column(*list, "CARIKODU"), s.Codes);
    }
    // A dialog that opened without a scripted answer would be recorded here. The code lists
    // answered by Pick do not count among the calls checked next, so those must be empty.
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join("|").toStdString();
    EXPECT_TRUE(prompt.Scripted().Calls().empty())
        << prompt.Scripted().Messages().join("|").toStdString();
}

// The group column shows what the group type names, under the company's
// caption of that special code, in the list and among the chosen rows; the
// panel's labels carry the same captions.
TEST_P(CariList, TheGroupTypeRetitlesAndRefillsTheGroupColumn) {
    // The list is opened for several rows because the grid of chosen rows is checked too. Entry 0
    // of the combo is the account group and entry n is special code n, while the labels count from
    // 0: slot 3 is itemText(3) but lblOzelKod[2]. Slot 1 was given no company name and keeps its
    // default caption.
    auto list = NewList(true);
    EXPECT_EQ(list->cbxGrupTipi->itemText(3), QStringLiteral("SEKTÖR"));
    EXPECT_EQ(list->cbxGrupTipi->itemText(1), QStringLiteral("ÖZEL KOD 1"));
    EXPECT_EQ(list->lblOzelKod[2]->text(), QStringLiteral("SEKTÖR"));
    EXPECT_EQ(list->lblOzelKod[1]->text(), QStringLiteral("BÖLGE KODU"));
    EXPECT_EQ(Header(*list->grdList, "GRUPADI"), QStringLiteral("Grup Adı"));
    EXPECT_EQ(Column(*list, "GRUPADI"), (QStringList{"TOPTAN", "", ""}));

    // Changing the entry is enough: the list stores the new type in the shared value and opens the
    // browse again, with no Search call here.
    list->cbxGrupTipi->setCurrentIndex(3);
    EXPECT_EQ(ListGrupTipi, 3);
    EXPECT_EQ(Sent(*list, "@GRUPTIPI"), QVariant(3));
    EXPECT_EQ(Column(*list, "GRUPADI"), (QStringList{"GIDA", "TEKSTİL", ""}));
    EXPECT_EQ(Header(*list->grdList, "GRUPADI"), QStringLiteral("SEKTÖR"));
    EXPECT_EQ(Header(*list->grdSubList, "GRUPADI"), QStringLiteral("SEKTÖR"));
    // The chosen rows' grid heads its columns with the fields' labels.
    EXPECT_EQ(Header(*list->grdSubList, "CARIADI"), QStringLiteral("CARİ ADI"));
    EXPECT_EQ(Header(*list->grdList, "CARIADI"), QStringLiteral("Cari Adı"));

    // Slot 2 is filled for A1 alone, so a column still holding the codes of slot 3 would show up
    // at once in the second row.
    list->cbxGrupTipi->setCurrentIndex(2);
    EXPECT_EQ(Column(*list, "GRUPADI"), (QStringList{"KUZEY", "", ""}));
    EXPECT_EQ(Header(*list->grdList, "GRUPADI"), QStringLiteral("BÖLGE KODU"));
}

// A caller's slot opens the list on it; destroying the list leaves the next
// account list and the next stock list at the group.
TEST_P(CariList, TheGroupTypeOfACallerLastsUntilTheListIsGone) {
    // Has to be set before the list is made, as the combo takes its first entry from it.
    ListGrupTipi = 4;
    {
        auto list = NewList();
        EXPECT_EQ(list->cbxGrupTipi->currentIndex(), 4);
        EXPECT_EQ(Sent(*list, "@GRUPTIPI"), QVariant(4));
        EXPECT_EQ(LookupGrupTipi, 4) << "one value under both names";
    }
    // The inner scope has ended, so the list's destructor has run; that is what puts the shared
    // value back to 0.
    EXPECT_EQ(ListGrupTipi, 0);
    auto next = NewList();
    EXPECT_EQ(next->cbxGrupTipi->currentIndex(), 0);
    EXPECT_EQ(Sent(*next, "@GRUPTIPI"), QVariant(0));
    // The account list is destroyed before the stock list is made, so the stock list starts from
    // what a closed account list leaves behind.
    next.reset();
    TfrmlstStok stocks(false, "ID", QString(), QString(), nullptr, conn.get());
    stocks.EnsureCreated();
    EXPECT_EQ(stocks.cbxGrupTipi->currentIndex(), 0);
    EXPECT_EQ(Sent(stocks, "@GRUPTIPI"), QVariant(0));
}

// "Kriterleri Kaydet" keeps the panel's picks with the list's criteria; the
// next list restores them and searches with them.
TEST_P(CariList, ThePanelsPicksAreKeptWithTheCriteria) {
    // The order day lists the accounts ordered from on Monday: A1 alone.
    CallProc(*conn, "SP_CARI_SIPARIS_KRITER_INSERT;1",
             {{"@CARIID", a1}, {"@GUN", 1}, {"@DEPOID", AddDepo(*conn, {"D1"})}});
    {
        // The first list gets its own scope, so it is gone before the next one is made and only
        // what was stored can carry the picks over.
        auto list = NewList();
        Pick(*list, 3, "GIDA");
        // GUN 1 in the stored row is found by entry 2 of the combo: the search sends 2 and still
        // lists A1.
        list->cbxSiparisGun->setCurrentIndex(2);
        list->btnFilter->click();
        list->chkIsCriterSave->setChecked(true);
        // Confirm takes the focused row. The assertion on the result stops the test if the list
        // was not accepted, since the checks further down depend on the criteria having been
        // saved.
        list->grdList->FocusRow(0, true);
        list->Confirm();
        ASSERT_EQ(list->result(), QDialog::Accepted);
    }
    auto again = NewList();
    // Creating the list does not restore the criteria for this test; LoadCriteria does, and it
    // searches with them, so no Search call is needed before the sent values are read.
    again->LoadCriteria();
    EXPECT_TRUE(again->chkIsCriterSave->isChecked());
    EXPECT_EQ(again->edtOzelKod[2]->text(), QStringLiteral("GIDA"));
    EXPECT_EQ(again->cbxSiparisGun->currentIndex(), 2);
    // Compared as a number, so that the type in which the restored ID comes back does not matter.
    EXPECT_EQ(Sent(*again, "@OZELKODID3").toLongLong(), gida);
    EXPECT_EQ(Sent(*again, "@SIPARISGUNU"), QVariant(2));
    EXPECT_EQ(Column(*again, "CARIKODU"), QStringList{"A1"});

    // Unticked, nothing is kept.
    again->chkIsCriterSave->setChecked(false);
    // Confirming with the box unticked has to drop what the first list stored, not just skip
    // saving; otherwise the third list would still find GIDA.
    again->Confirm();
    auto third = NewList();
    third->LoadCriteria();
    EXPECT_TRUE(third->edtOzelKod[2]->text().isEmpty());
    EXPECT_EQ(third->cbxSiparisGun->currentIndex(), 0);
}

// A negative balance is written in red; zero and positive ones in the grid's
// own colour.
TEST_P(CariList, ANegativeBalanceIsRed) {
    // A2 gets no balance of its own, so the three rows cover a small negative, an untouched and a
    // positive balance.
    SetBalance(a1, "-0.25");
    SetBalance(a3, "1250.5");
    auto list = NewList();
    ASSERT_EQ(Column(*list, "CARIKODU"), (QStringList{"A1", "A2", "A3"}));
    const int bakiye = list->grdList->ColumnOfField("BAKIYE");
    const int adi = list->grdList->ColumnOfField("CARIADI");
    // An invalid QColor means that the list sets no colour of its own and the grid's stays.
    const QColor expected[] = {Qt::red, QColor(), QColor()};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Checked twice: here the colour the list answers with, and below the palette the delegate
        // really hands to the painting.
        EXPECT_EQ(list->CellTextColor(row, "BAKIYE"), expected[row]);
        EXPECT_FALSE(list->CellTextColor(row, "CARIADI").isValid());
        const QStyleOptionViewItem cell = TDelegateAccess::Option(
            list->grdList->itemDelegate(), list->grdList->Model()->index(row, bakiye));
        const QStyleOptionViewItem name = TDelegateAccess::Option(
            list->grdList->itemDelegate(), list->grdList->Model()->index(row, adi));
        // Compares two truth values, so it fails both when row 0 is not red and when another row
        // is. The name cell of the same row must never be red: the colour belongs to the balance,
        // not to the row.
        EXPECT_EQ(cell.palette.color(QPalette::Text) == QColor(Qt::red), row == 0);
        EXPECT_NE(name.palette.color(QPalette::Text), QColor(Qt::red));
    }
}

// Ctrl+Alt+Y: the user assignment of the focused account for administrators,
// the warning for everyone else, nothing without an account.
TEST_P(CariList, UserRelationsAreForAdministrators) {
    // Opens says whether the assignment dialog must appear, and Message is the warning expected
    // instead. An administrator on an empty list gets neither.
    struct TCase {
        const char *Name;
        bool Admin;
        bool Empty;
        const char *Message; // nullptr: none
        bool Opens;
    } cases[] = {
        {"a user", false, false,
         "Sadece Yönetici Yetkisine Sahip Kullanıcılar İlişkilendirme İşlemini Yapabilirler.!",
         false},
        {"an administrator", true, false, nullptr, true},
        {"no account", true, true, nullptr, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorder is shared by the cases, so the warning of the first would otherwise still
        // be there when the later ones expect no message.
        prompt.Scripted().ClearCalls();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", c.Admin);
        auto list = NewList();
        if (c.Empty) {
            // No account code begins with YOK, so the grid is empty and no account can be focused.
            list->SearchEdit("CARIKODU")->setText("YOK");
            list->Search();
            ASSERT_EQ(list->grdList->RowCount(), 0);
        } else {
            // Row 1 is A2. Taking a row other than the first shows that the dialog gets the
            // focused account.
            list->grdList->FocusRow(1, true);
        }
        QString tip, id;
        int opened = 0;
        // Answers each dialog that opens rather than just one, so an extra one would be counted.
        // The type and the ID are read while the dialog exists and copied out for the checks after
        // the key.
        prompt.Scripted().AnswerEveryModal([&](QDialog &ADialog) {
            ++opened;
            if (auto *form = qobject_cast<TfrmUserCariStok *>(&ADialog)) {
                tip = form->fTip;
                id = form->fStokCariID;
            }
            return int(QDialog::Rejected);
        });
        Key(list->grdList, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
        // The handler refers to locals of this pass through the loop, so it is removed before they
        // go out of scope.
        prompt.Scripted().AnswerEveryModal({});
        EXPECT_EQ(opened, c.Opens ? 1 : 0);
        if (c.Opens) {
            EXPECT_EQ(tip, QStringLiteral("C"));
            EXPECT_EQ(id, QString::number(a2));
        }
        if (c.Message) {
            EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Message));
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        } else {
            EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
                << prompt.Scripted().Messages().join("|").toStdString();
        }
    }
}

// F2 shows the account the quick card saved alone until the next search; F3
// lists with the normal criteria again and stays on the edited account.
// Without the quick card both keys do nothing.
TEST_P(CariList, TheQuickCardKeysReopenTheList) {
    auto list = NewList();
    // Ahmet Gıda and Cem Personel contain an m, Bora Tekstil does not, which leaves A1 and A3.
    list->SearchEdit("CARIADI")->setText("*m*");
    list->Search();
    ASSERT_EQ(Column(*list, "CARIKODU"), (QStringList{"A1", "A3"}));
    // No quick card is registered yet, so both keys must leave the list as it is.
    Key(list->grdList, Qt::Key_F2);
    Key(list->grdList, Qt::Key_F3);
    EXPECT_EQ(Column(*list, "CARIKODU"), (QStringList{"A1", "A3"}));

    std::vector<std::pair<QString, bool>> calls;
    qint64 saved = 0;
    // Stands in for the quick card: it notes what it was asked, adds Q1 for a new account, and
    // returns the ID the list is to show, or the one it was given when editing.
    CariListCommands().HizliCari = [&](QWidget *, const QString &AID, bool ANew) {
        calls.emplace_back(AID, ANew);
        if (ANew)
            saved = NewCari("Q1", "Quick Cari");
        return ANew ? QString::number(saved) : AID;
    };
    // Row 1 is A3. F2 passes this account along even though it asks for a new one, as the first
    // recorded call shows.
    list->grdList->FocusRow(1, true);
    Key(list->grdList, Qt::Key_F2);
    EXPECT_EQ(Column(*list, "CARIKODU"), QStringList{"Q1"});
    // The saved account comes back through the ID alone; the name filter is still in the edit but
    // is not sent, or Q1 would be missing.
    EXPECT_EQ(Sent(*list, "@ID").toLongLong(), saved);
    EXPECT_FALSE(Sent(*list, "@CARIADI").isValid());

    // F3 edits the focused account, now Q1, and then lists with *m* again. Quick Cari has no m and
    // drops out, so the focus cannot follow the account and stays on row 0.
    Key(list->grdList, Qt::Key_F3);
    EXPECT_EQ(Column(*list, "CARIKODU"), (QStringList{"A1", "A3"}));
    EXPECT_EQ(list->grdList->FocusedRow(), 0) << "Q1 has no 'm': the same row number";
    // A3 is still listed after the edit, so this time the focus is found again on row 1.
    list->grdList->FocusRow(1, true);
    Key(list->grdList, Qt::Key_F3);
    EXPECT_EQ(list->grdList->FocusedRow(), 1);
    // Three calls in all, so the two keys pressed before the quick card was registered added none.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(QString::number(a3), true));
    EXPECT_EQ(calls[1], std::make_pair(QString::number(saved), false));
    EXPECT_EQ(calls[2], std::make_pair(QString::number(a3), false));
}

// The small lookups open their procedures with what the opener set; the
// special-code list sets its slot back to 0 when it closes.
TEST_P(CariList, TheSmallLookupsSendTheirValues) {
    // The address given with the account is listed beside the one added next. The rows of A2 are
    // there to be left out: if the account were not sent, they would appear in the lists.
    const qint64 adres1 = NewCari("A9", "Adresli", {{"@ADRES", "Çarşı Cad. 1"}});
    CallProc(*conn, "SP_CARI_ADRES_INSERT;1", {{"@CARIID", adres1}, {"@ADRES", "Depo Yolu 2"}});
    CallProc(*conn, "SP_CARI_ADRES_INSERT;1", {{"@CARIID", a2}, {"@ADRES", "Başka"}});
    CallProc(*conn, "SP_CARI_YETKILI_INSERT;1",
             {{"@CARIID", adres1}, {"@ADISOYADI", "Ayşe Kaya"}, {"@DEPARTMANI", "SATIŞ"}});
    CallProc(*conn, "SP_CARI_YETKILI_INSERT;1", {{"@CARIID", a2}, {"@ADISOYADI", "Can Er"}});
    CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "MARMARA"}});

    using TMake = std::function<TfrmlstMain *(TConnection *)>;
    // Set runs before Make, as an opener would do it. The two special-code cases differ only in
    // the slot: with 3 set, KUZEY of slot 2 is missing; with none, the codes of both slots are
    // listed, slot 2 first.
    struct TCase {
        std::function<void()> Set;
        TMake Make;
        const char *Caption;
        const char *Param;
        QVariant Value; // invalid: not sent
        const char *Field;
        QStringList Rows;
    } cases[] = {
        {[&] { LookupCariID = int(adres1); },
         [](TConnection *c) { return new TfrmlstCariAdres(nullptr, c); },
         "Cari Adres Listesi",
         "@CARIID",
         adres1,
         "ADRES",
         {"Çarşı Cad. 1", "Depo Yolu 2"}},
        {[&] { LookupCariID = int(adres1); },
         [](TConnection *c) { return new TfrmlstCariYetkili(nullptr, c); },
         "Cari Yetkili Listesi",
         "@CARIID",
         adres1,
         "ADISOYADI",
         {"Ayşe Kaya"}},
        {[] { LookupOzelKodNo = 3; },
         [](TConnection *c) { return new TfrmlstOzelKodCari(nullptr, c); },
         "Özel Kod Listesi - Cari",
         "@OZELKODNO",
         3,
         "OZELKOD",
         {"GIDA", "TEKSTİL"}},
        {[] {},
         [](TConnection *c) { return new TfrmlstOzelKodCari(nullptr, c); },
         "Özel Kod Listesi - Cari",
         "@OZELKODNO",
         QVariant(),
         "OZELKOD",
         {"KUZEY", "GIDA", "TEKSTİL"}},
        {[] {},
         [](TConnection *c) { return new TfrmlstBolge(nullptr, c); },
         "Bölge Listesi",
         nullptr,
         QVariant(),
         "BOLGE",
         {"MARMARA"}},
        {[] {},
         [](TConnection *c) { return new TfrmlstCariTip(nullptr, c); },
         "Cari Tip Tanımları",
         nullptr,
         QVariant(),
         "ACIKLAMA",
         {"PERSONEL"}},
        {[] {},
         [](TConnection *c) { return new TfrmlstGrupCari(nullptr, c); },
         "Cari Grup Listesi",
         nullptr,
         QVariant(),
         "GRUPADI",
         {"TOPTAN"}},
    };
    for (const TCase &c : cases) {
        // Clears what the previous case set, so the account of the address case cannot reach the
        // lists that are meant to open without a value.
        ResetValues();
        c.Set();
        // Make returns a bare pointer made with new; the list belongs to this pointer and is gone
        // before the next case starts.
        std::unique_ptr<TfrmlstMain> list(c.Make(conn.get()));
        SCOPED_TRACE(list->objectName().toStdString());
        list->EnsureCreated();
        EXPECT_EQ(list->windowTitle(), QString::fromUtf8(c.Caption));
        if (c.Param)
            EXPECT_EQ(Sent(*list, c.Param), c.Value);
        EXPECT_EQ(Column(*list, c.Field), c.Rows);
        // Closing is what sets the slot back to 0. The case that opened with slot 3 gives the
        // check its weight, as the others start at 0.
        list->CloseList();
        EXPECT_EQ(LookupOzelKodNo, 0);
    }
    EXPECT_TRUE(prompt.Scripted().Calls().empty())
        << prompt.Scripted().Messages().join("|").toStdString();
}

// The key and plate list waits for its procedure, which the fuel station
// brings; then it lists what the procedure returns.
TEST(CariListPlaka, IsOfferedOnceItsProcedureIsRegistered) {
    TPromptScope prompt;
    TTempHome home;
    // The catalogue is shared by the whole process. If the procedure were already registered, the
    // part where the list is not offered could not be shown, so the test stops here.
    ASSERT_FALSE(TProcCatalogue::Company().Contains("SP_AKARYAKIT_CARI_KEY_PLAKA_BROWSE"));
    EXPECT_FALSE(TfrmlstCariPlaka::IsOffered());
    // Create gives a null pointer while the list is not offered, so a caller has to check the
    // result before using it.
    EXPECT_EQ(TfrmlstCariPlaka::Create(), nullptr);

    TProcCatalogue::Company().Register(
        {"SP_AKARYAKIT_CARI_KEY_PLAKA_BROWSE",
         {},
         [](TProcContext &ctx) {
             TDataSet set({"CARIID", "CARIKODU", "CARIADI", "KEYNO", "PLAKANO", "KARTNO"});
             set.AddRow({7, "A1", "Ahmet", "K1", "34 ABC 12", "C1"});
             ctx.AddResult(std::move(set));
         },
         true});
    TTestDatabase db;
    auto conn = db.Connect();
    std::unique_ptr<TfrmlstCariPlaka> list = TfrmlstCariPlaka::Create(nullptr, conn.get());
    ASSERT_NE(list, nullptr);
    list->EnsureCreated();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Cari Key Plaka Listesi"));
    EXPECT_EQ(Column(*list, "PLAKANO"), QStringList{"34 ABC 12"});
    // The account's ID is part of the data but has no visible column.
    EXPECT_FALSE(list->grdList->IsColumnVisible("CARIID"));
    EXPECT_TRUE(list->grdList->IsColumnVisible("KEYNO"));
}

// An e-invoice account's row has the legend's colour, also while it is among
// the chosen rows; the others are painted as the base paints them.
TEST(CariListColours, AnEInvoiceRowKeepsItsColourWhenChosen) {
    // Needs no database: the list is never opened, and its grid gets the rows directly. Only A2 is
    // an e-invoice account, and the balances cover negative, zero and positive.
    TPromptScope prompt;
    TfrmlstCari list(true, "ID");
    TDataSet rows({"ID", "CARIKODU", "BAKIYE", "ISEFATURA"});
    rows.AddRow({1, "A1", -3, false});
    rows.AddRow({2, "A2", 0, true});
    rows.AddRow({3, "A3", 5, false});
    list.grdList->SetData(rows);
    TListGridModel &model = *list.grdList->Model();
    // The number in the message is this colour as one integer with blue in the high byte: 0xB3D9FF
    // is 11786751.
    EXPECT_EQ(TfrmlstCari::EFaturaColor(), QColor(0xFF, 0xD9, 0xB3)) << "11786751";
    EXPECT_EQ(list.pnlEFatura->palette().color(QPalette::Window), TfrmlstCari::EFaturaColor());
    EXPECT_EQ(list.pnlEFatura->text(),
              QStringLiteral("*Renkli Olanlar EFatura Sistemine Dahil Olan Carilerdir."));
    EXPECT_EQ(model.CellBackground(1, "CARIKODU"), TfrmlstCari::EFaturaColor());
    EXPECT_EQ(model.CellBackground(0, "CARIKODU"), model.BaseBackground(0));
    EXPECT_NE(model.CellBackground(0, "CARIKODU"), TfrmlstCari::ChosenRowColor());

    // A1 and A2 are put among the chosen rows one at a time, as each transfer takes the focused
    // row. A3 stays unchosen for comparison.
    list.grdList->FocusRow(0, true);
    list.TransferSelection();
    list.grdList->FocusRow(1, true);
    list.TransferSelection();
    ASSERT_EQ(list.csSubList().RecordCount(), 2);
    // The order of precedence shows here: the e-invoice colour wins over that of a chosen row,
    // which wins over the base. Both A1 and A2 are chosen, but only A1 takes the chosen colour.
    EXPECT_EQ(model.CellBackground(0, "CARIKODU"), TfrmlstCari::ChosenRowColor());
    EXPECT_EQ(model.CellBackground(1, "BAKIYE"), TfrmlstCari::EFaturaColor());
    EXPECT_EQ(model.CellBackground(2, "CARIKODU"), model.BaseBackground(2));
    // The text colour does not depend on the background: the negative balance stays red in a
    // chosen row.
    EXPECT_EQ(list.CellTextColor(0, "BAKIYE"), QColor(Qt::red));
    EXPECT_FALSE(list.CellTextColor(1, "BAKIYE").isValid());
}
} // namespace

// Runs the tests of the fixture once for each backend. The names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, CariList, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
