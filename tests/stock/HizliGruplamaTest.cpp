// The quick grouping: one call sets the chosen fields of several stocks; an
// unset parameter leaves a field, -1 empties it, any other value sets it.
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/Message.h"
#include "core/widgets/LookupEdit.h"
#include "stock/StockForms.h"
#include "stock/bulk/HizliGrup.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/lookups/StokLists.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

namespace {

// The helpers and ids are public because the TField3 table reaches them through a HizliGruplama
// reference. A test body belongs to a derived class, and C++ does not let it use protected members
// through a reference to its base.
class HizliGruplama : public StokKartDb {
public:
    using StokKartDb::conn;
    void SetUp() override {
        StokKartDb::SetUp();
        stoks = {NewStok("S1"), NewStok("S2")};
        // Groups, manufacturers, VAT rates and special codes are made in pairs: a test writes the
        // entry at index 0 first and then changes to the one at index 1, so an old value can be
        // told from a new one.
        grup = {CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "01"}, {"@GRUPADI", "G1"}}),
                CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "02"}, {"@GRUPADI", "G2"}})};
        uretici = {CallProc(*conn, "SP_STOK_URETICI_INSERT;1", {{"@URETICIADI", "U1"}}),
                   CallProc(*conn, "SP_STOK_URETICI_INSERT;1", {{"@URETICIADI", "U2"}})};
        kdv = {CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 8.0}, {"@ACIKLAMA", "KDV 8"}}),
               CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", 18.0}, {"@ACIKLAMA", "KDV 18"}})};
        // Two slots are filled so that a code of one slot can be offered to the other. Slot 3 gets
        // A3 and B3, slot 7 gets A7 and B7.
        for (int n : {3, 7})
            ozelKod[n] = {
                CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1",
                         {{"@OZELKODNO", n}, {"@OZELKOD", QStringLiteral("A%1").arg(n)}}),
                CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1",
                         {{"@OZELKODNO", n}, {"@OZELKOD", QStringLiteral("B%1").arg(n)}})};
    }
    // Joins the two stock ids with a comma, so ids 4 and 5 become "4,5". Both the procedure's
    // @STOKIDS and the dialog take the stocks in this form.
    QString Ids() const { return QString::number(stoks[0]) + "," + QString::number(stoks[1]); }
    // The SQL must name its result V and hold one placeholder for the stock id. A missing row
    // gives an empty QVariant, which passes isNull just as an empty column does.
    QVariant Read(const QString &sql, qint64 stokId) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        q.AddValue(stokId);
        q.Open();
        return q.Eof() ? QVariant() : q.FieldByName("V").Value();
    }
    // The column name is put into the SQL text because a placeholder can stand for a value but not
    // for an identifier. Pass column names written in the tests, not outside input.
    QVariant Column(const char *column, qint64 stokId) {
        return Read(QStringLiteral("SELECT %1 AS V FROM TBL_STOK_MAIN WHERE ID = ?")
                        .arg(QLatin1String(column)),
                    stokId);
    }
    // MAX makes the query return one row even for a stock without special codes, and the value is
    // then null. Here n is the slot number itself, so slot 7 reads OZELKODID7.
    QVariant Slot(int n, qint64 stokId) {
        return Read(QStringLiteral("SELECT MAX(OZELKODID%1) AS V FROM TBL_STOK_OZEL_KOD "
                                   "WHERE STOKID = ?")
                        .arg(n),
                    stokId);
    }
    // Sets the stock ids and then just the listed parameters; the others stay unset, which the
    // procedure takes as "leave this field". An empty list is therefore a valid call that changes
    // nothing. Refresh has to come before ParamByName, which looks the parameters up by name.
    void Call(const std::vector<std::pair<QString, QVariant>> &values) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_MAIN_HIZLI_GRUP_INSERT;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@STOKIDS") = Ids();
        for (const auto &[name, value] : values)
            sp.ParamByName(name) = value;
        sp.ExecProc();
    }

    TPromptScope prompt;
    std::vector<qint64> stoks, grup, uretici, kdv;
    // Keyed by slot number, which starts at 1, while the dialog's arrays start at 0: ozelKod[7]
    // belongs to edtOzelKod[6] and chkOzelKod[6].
    std::map<int, std::vector<qint64>> ozelKod;
};

// Reads a field of a stock back as the value that was written to it.
struct TField3 {
    const char *Name;
    QString Param;
    std::function<QVariant(HizliGruplama &, qint64)> Read;
    // Gives the two ids to use: index 0 is the starting value and index 1 the replacement. It is a
    // function because the ids differ with each fixture's database.
    std::function<std::vector<qint64>(HizliGruplama &)> Values;
};

// Five fields in three modes make fifteen rounds, and in each one both stocks are checked.
TEST_P(HizliGruplama, UnsetLeavesMinusOneClearsValueSets) {
    const TField3 fields[] = {
        {"group", "@GRUPID", [](HizliGruplama &t, qint64 id) { return t.Column("GRUPID", id); },
         [](HizliGruplama &t) { return t.grup; }},
        {"manufacturer", "@URETICIID",
         [](HizliGruplama &t, qint64 id) { return t.Column("URETICIID", id); },
         [](HizliGruplama &t) { return t.uretici; }},
        {"VAT", "@KDVID", [](HizliGruplama &t, qint64 id) { return t.Column("TOPTANKDVID", id); },
         [](HizliGruplama &t) { return t.kdv; }},
        {"special code 3", "@OZELKODID3", [](HizliGruplama &t, qint64 id) { return t.Slot(3, id); },
         [](HizliGruplama &t) { return t.ozelKod[3]; }},
        {"special code 7", "@OZELKODID7", [](HizliGruplama &t, qint64 id) { return t.Slot(7, id); },
         [](HizliGruplama &t) { return t.ozelKod[7]; }},
    };
    enum class TMode { Unset, MinusOne, Value };
    for (const TField3 &f : fields) {
        for (TMode mode : {TMode::Unset, TMode::MinusOne, TMode::Value}) {
            SCOPED_TRACE(std::string(f.Name) + " mode " + std::to_string(int(mode)));
            const std::vector<qint64> values = f.Values(*this);
            // A starting value is written in every round, so that the unset call has something to
            // keep and -1 has something to empty. It also frees the round from what the mode
            // before it left behind.
            Call({{f.Param, values[0]}});
            if (mode == TMode::Unset)
                Call({});
            else
                Call({{f.Param, mode == TMode::MinusOne ? qint64(-1) : values[1]}});
            for (qint64 id : stoks) {
                const QVariant v = f.Read(*this, id);
                if (mode == TMode::Unset)
                    EXPECT_EQ(v.toLongLong(), values[0]);
                else if (mode == TMode::MinusOne)
                    EXPECT_TRUE(v.isNull());
                else
                    EXPECT_EQ(v.toLongLong(), values[1]);
            }
        }
    }
}

TEST_P(HizliGruplama, PlainFieldsAndUnknownTargets) {
    // One @KDVID fills two columns: the table above reads it back from TOPTANKDVID, and this test
    // from PERAKENDEKDVID.
    Call({{"@GRAMAJ", 0.25}, {"@CALISMASEKLI", "D"}, {"@KDVID", kdv[1]}});
    for (qint64 id : stoks) {
        EXPECT_DOUBLE_EQ(Column("GRAMAJ", id).toDouble(), 0.25);
        EXPECT_EQ(Column("CALISMASEKLI", id).toString(), "D");
        EXPECT_EQ(Column("PERAKENDEKDVID", id).toLongLong(), kdv[1]);
    }
    Call({});
    EXPECT_EQ(Column("CALISMASEKLI", stoks[0]).toString(), "D");

    // A value that names nothing, or a code of another slot, changes no stock.
    const std::vector<std::pair<QString, QVariant>> refused[] = {
        {{"@GRUPID", grup[1] + 100}},
        {{"@OZELKODID7", ozelKod[3][0]}},
        {{"@CALISMASEKLI", "X"}},
    };
    // The group id lies 100 past the last one made, and the slot 7 parameter gets a real code that
    // belongs to slot 3. No earlier call here set a group or a slot 7 code, so a null in both
    // shows that the refused call left nothing.
    for (const auto &values : refused) {
        EXPECT_THROW(Call(values), EDatabaseError);
        EXPECT_TRUE(Column("GRUPID", stoks[0]).isNull());
        EXPECT_TRUE(Slot(7, stoks[0]).isNull());
    }
}

// Starts from stocks whose group, manufacturer and slot 3 are set, so that a field the dialog
// should not touch would show a change.
TEST_P(HizliGruplama, DialogSetsOnlyTickedRows) {
    Call({{"@GRUPID", grup[0]}, {"@URETICIID", uretici[0]}, {"@OZELKODID3", ozelKod[3][0]}});
    TfrmHizliGrup dialog(Ids(), nullptr, conn.get());
    // The two entries are the VAT rates made in SetUp. The first is preselected, so the box shows
    // a rate before the user has chosen one.
    ASSERT_EQ(dialog.cbxKDV->count(), 2);
    EXPECT_EQ(dialog.cbxKDV->currentText(), "KDV 8");

    // Nothing ticked: the call is made and leaves every field.
    prompt.Scripted().AnswerQuestion(true);
    dialog.btnSaveClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), "İşlem Tamamlandı.");
    for (qint64 id : stoks) {
        EXPECT_EQ(Column("GRUPID", id).toLongLong(), grup[0]);
        EXPECT_EQ(Column("URETICIID", id).toLongLong(), uretici[0]);
        EXPECT_EQ(Slot(3, id).toLongLong(), ozelKod[3][0]);
    }

    // Choosing a value ticks its row.
    dialog.edtOzelKodID[6]->setText(QString::number(ozelKod[7][1]));
    // Index 6 is slot 7. Setting the hidden ID text is enough to tick the row; no list has to be
    // opened.
    EXPECT_TRUE(dialog.chkOzelKod[6]->isChecked());
    dialog.edtGrupID->setText(QString::number(grup[1]));
    EXPECT_TRUE(dialog.chkGrup->isChecked());
    dialog.chkCalismaSekli->setChecked(true);
    // Index 1 is the entry stored as "F", as the check after the save shows.
    dialog.cbxCalismaSekli->setCurrentIndex(1);
    dialog.chkDetayKod->setChecked(true);
    dialog.cbxKDV->setCurrentIndex(1);
    // The answer has to be queued before the click, because the question is asked and answered
    // inside btnSaveClick.
    prompt.Scripted().AnswerQuestion(true);
    dialog.btnSaveClick();
    // The ticked rows took their new values. The manufacturer and slot 3 were not ticked and still
    // hold what the first call wrote.
    for (qint64 id : stoks) {
        EXPECT_EQ(Column("GRUPID", id).toLongLong(), grup[1]);
        EXPECT_EQ(Column("URETICIID", id).toLongLong(), uretici[0]);
        EXPECT_EQ(Column("CALISMASEKLI", id).toString(), "F");
        EXPECT_EQ(Column("TOPTANKDVID", id).toLongLong(), kdv[1]);
        EXPECT_EQ(Slot(3, id).toLongLong(), ozelKod[3][0]);
        EXPECT_EQ(Slot(7, id).toLongLong(), ozelKod[7][1]);
    }

    // Delete empties a lookup and clears its row; answering No writes nothing.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key goes to the name edit, yet the ID edit has to be emptied too. sendEvent delivers at
    // once, so the result can be checked on the next line.
    QApplication::sendEvent(dialog.edtGrupAdi, &del);
    EXPECT_TRUE(dialog.edtGrupID->text().isEmpty());
    EXPECT_FALSE(dialog.chkGrup->isChecked());
    // The stocks hold grup[1] by now, so choosing grup[0] makes an unwanted write visible after
    // the answer No.
    dialog.edtGrupID->setText(QString::number(grup[0]));
    prompt.Scripted().AnswerQuestion(false);
    dialog.btnSaveClick();
    EXPECT_EQ(Column("GRUPID", stoks[0]).toLongLong(), grup[1]);
}

// A list's choice fills its lookup and ticks its row: the special code's list
// shows the codes of its own slot only, and the save sets what was chosen.
TEST_P(HizliGruplama, ListsFillTheirLookupAndTickItsRow) {
    TfrmHizliGrup dialog(Ids(), nullptr, conn.get());
    // Starts at -1, a value that is no slot, so the check for 7 fails if the list was never
    // opened.
    int slotWhenShown = -1;
    QStringList codes;
    // Runs while OpenLookup waits on the modal list. That is the moment to read LookupOzelKodNo,
    // since it is back at 0 once OpenLookup returns.
    prompt.Scripted().AnswerModal([&](QDialog &AModal) {
        slotWhenShown = LookupOzelKodNo;
        // The cast holds because the dialog opened by this lookup is one of the lists built on
        // TfrmlstMain. EnsureCreated has to run before the rows are read.
        auto &list = static_cast<TfrmlstMain &>(AModal);
        list.EnsureCreated();
        for (int r = 0; r < list.grdList->RowCount(); ++r)
            codes << list.grdList->Model()->Value(r, "OZELKOD").toString();
        return Choose(AModal, "ID", QString::number(ozelKod[7][1]));
    });
    dialog.edtOzelKod[6]->OpenLookup();
    EXPECT_EQ(slotWhenShown, 7);
    // The slot number is shared by the whole program, so it must go back to 0 or the next list
    // could still be narrowed to slot 7.
    EXPECT_EQ(LookupOzelKodNo, 0);
    EXPECT_EQ(codes, (QStringList{"A7", "B7"}));
    EXPECT_EQ(dialog.edtOzelKod[6]->text(), "B7");
    EXPECT_TRUE(dialog.chkOzelKod[6]->isChecked());
    // The next modal dialog gets a new answer, which has to be in place before OpenLookup is
    // called.
    prompt.Scripted().AnswerModal(
        [&](QDialog &AModal) { return Choose(AModal, "ID", QString::number(uretici[1])); });
    dialog.edtUreticiAdi->OpenLookup();
    EXPECT_EQ(dialog.edtUreticiAdi->text(), "U2");
    EXPECT_TRUE(dialog.chkUretici->isChecked());
    prompt.Scripted().AnswerQuestion(true);
    dialog.btnSaveClick();
    for (qint64 id : stoks) {
        EXPECT_EQ(Slot(7, id).toLongLong(), ozelKod[7][1]);
        EXPECT_EQ(Column("URETICIID", id).toLongLong(), uretici[1]);
    }
}

TEST_P(HizliGruplama, ChecksRefuseBeforeTheQuestion) {
    struct TCase {
        std::function<void(TfrmHizliGrup &)> Tick;
        QString Message;
    };
    // A row is ticked without a value, which the save must refuse. The messages count slots from
    // 1, so index 2 is reported as "Özel Kod 3" and index 9 as "Özel Kod 10".
    const TCase cases[] = {
        {[](TfrmHizliGrup &d) { d.chkGrup->setChecked(true); },
         "Grup Bilgisi Zorunlu Alandır. İşaretlendiğinde Boş Bırakılamaz.!"},
        {[](TfrmHizliGrup &d) { d.chkOzelKod[2]->setChecked(true); },
         "Özel Kod 3 Bilgisi İşaretlendiğinde Boş Bırakılamaz.!"},
        {[](TfrmHizliGrup &d) { d.chkOzelKod[9]->setChecked(true); },
         "Özel Kod 10 Bilgisi İşaretlendiğinde Boş Bırakılamaz.!"},
        {[](TfrmHizliGrup &d) { d.chkUretici->setChecked(true); },
         "Üretici Bilgisi İşaretlendiğinde Boş Bırakılamaz.!"},
    };
    for (const TCase &c : cases) {
        // A new dialog for each case keeps the tick of the case before from triggering its own
        // message first.
        TfrmHizliGrup dialog(Ids(), nullptr, conn.get());
        c.Tick(dialog);
        dialog.btnSaveClick();
        EXPECT_EQ(prompt.Scripted().LastMessage(), c.Message);
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        // No recorded question means that the check stopped the save before the user was asked to
        // confirm.
        EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).empty());
        // The recorded calls outlive the dialog, so they are cleared to keep the next case from
        // reading this one's message.
        prompt.Scripted().ClearCalls();
    }
}

TEST_P(HizliGruplama, FailureRollsBackAndShowsTheError) {
    // The second stock is gone: the first must not keep its new group.
    const QString ids = QString::number(stoks[0]) + "," + QString::number(stoks[1] + 100);
    // The list pairs a real stock with an id 100 past the last one made. The failure therefore
    // concerns the second id, while the first could have been written on its own.
    TfrmHizliGrup dialog(ids, nullptr, conn.get());
    dialog.edtGrupID->setText(QString::number(grup[1]));
    prompt.Scripted().AnswerQuestion(true);
    dialog.btnSaveClick();
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("Hata : "));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    EXPECT_TRUE(Column("GRUPID", stoks[0]).isNull());
    // The handler has to end its transaction on failure too; one left open would draw later work
    // on this connection into it.
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(HizliGruplama, StockListCommandRefusesAnEmptySelection) {
    InstallStockHooks();
    ASSERT_TRUE(bool(StokListCommands().HizliGrup));
    // An empty id list stands for no selection, and the command answers with a message.
    StokListCommands().HizliGrup(nullptr, QString());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Stok Seçimi Yapılmamış.!");
    // The commands are shared by the whole program, so this one is taken out again before other
    // tests run.
    StokListCommands().HizliGrup = nullptr;
}

STOK_KART_BACKENDS(HizliGruplama);
} // namespace
