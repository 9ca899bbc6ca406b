// The document model and the posting ledger together, without a window: a
// small invoice kind with lines, a child set under the lines, and stock and
// account postings.
#include "posting/PostedDocument.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/hooks/Hooks.h"
#include "core/text/TextRoutines.h"
#include "tests/support/Decimals.h"
#include "tests/support/LineAmounts.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <csignal>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// The three tables form a chain: a line's BELGEID holds the ID of its header, and a serial
// number's DETAYID holds the ID of its line. Deleting a line therefore has to reach down to the
// serial numbers as well.
const QString kHeader = QStringLiteral("TBL_DENEME_FATURA_MAIN");
const QString kLines = QStringLiteral("TBL_DENEME_FATURA_DETAY");
const QString kSerials = QStringLiteral("TBL_DENEME_FATURA_SERINO");

// Where a save can be stopped dead: before each line is written and before
// the postings are collected. Set only in the child processes that are
// killed there.
std::function<void(const TDocumentRow &)> gBeforeLine;
std::function<void()> gBeforePostings;

// SetUp calls this before each test, while the body goes through only when FirstRegistration
// accepts this function's address. It has to come before the database is made, since nothing else
// in these tests defines the three tables.
void RegisterInvoiceTables() {
    if (!FirstRegistration(&RegisterInvoiceTables))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {kHeader,
         {C{QStringLiteral("BELGEKODU"), T::Text, 20},
          C{QStringLiteral("BELGETARIHI"), T::DateTime}, C{QStringLiteral("CARIID"), T::Integer},
          DecimalColumn(QStringLiteral("TOPLAMTUTAR"), 21, 6, false, 0)},
         {}});
    // The decimals are 21 digits wide with 6 after the point, which leaves 15 before it. The price
    // 123456789012345.123456 used by TwoLines fills that width exactly, so the tests run at the
    // edge of the column.
    schema.AddTable({kLines,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("STOKID"), T::Integer},
                      DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("FIYAT"), 21, 6, false, 0),
                      DecimalColumn(QStringLiteral("TUTAR"), 21, 6, false, 0)},
                     {TIndexDef{{QStringLiteral("BELGEID")}, false}}});
    schema.AddTable({kSerials,
                     {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
                      C{QStringLiteral("SERINO"), T::Text, 30}},
                     {TIndexDef{{QStringLiteral("DETAYID")}, false}}});
    // The insert, update and delete procedures are derived from the table definitions just added,
    // so a table must be in the schema before schema.Table can be asked for it here.
    TProcCatalogue &cat = TProcCatalogue::Company();
    for (const QString &table : {kHeader, kLines, kSerials})
        RegisterCrudProcedures(*schema.Table(table), cat);
}

// How the invoice family will write its kind.
class TDenemeFaturaKind : public TPostedDocumentKind {
public:
    // Declares the header fields, the line set and the child set that load and save work from. The
    // order counts: with both the code and the account missing, the refusal names the code, which
    // is declared first.
    TDenemeFaturaKind() : TPostedDocumentKind(kHeader) {
        Code(QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"))
            .Required(QStringLiteral("Belge Kodu Girilmemiş.!"));
        Date(QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
        Field(QStringLiteral("CARIID"), QStringLiteral("Cari"))
            .Required(QStringLiteral("Cari Seçimi Yapılmamış.!"));
        Field(QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Toplam"));
        // BELGEID is named here as the owner column and is not declared as a field, so a test does
        // not set it on a line; the save fills it in.
        TDocumentSet &lines = Lines(kLines, QStringLiteral("BELGEID"));
        lines.Field(QStringLiteral("STOKID"), QStringLiteral("Stok"));
        lines.Field(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"));
        lines.Field(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"));
        lines.Field(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
        // A line's quantity of 13 is refused by the line's write, as a
        // database refusal in the middle of a save would be.
        lines.Check([](const TDocumentRow &ALine) {
            // The hook runs ahead of the quantity test, inside the line's own check, so a process
            // killed here has begun the save but has not written this line.
            if (gBeforeLine)
                gBeforeLine(ALine);
            // An empty string lets the line through and any other text refuses it. The text is put
            // after the WriteFailure prefix, so a third line with quantity 13 gives "3. Satır
            // Kaydedilemedi : Satır reddedildi".
            return ALine.Decimal(QStringLiteral("MIKTAR")) == TDecimal(13)
                       ? QStringLiteral("Satır reddedildi")
                       : QString();
        });
        // ANumber counts lines from 1, as the user sees them, while the tests index Lines() from
        // 0.
        lines.WriteFailure([](const TDocumentRow &, int ANumber) {
            return QStringLiteral("%1. Satır Kaydedilemedi : ").arg(ANumber);
        });
        // The child set hangs on the line set and not on the document: DETAYID takes the line's
        // ID, which a new line gets only when it is stored, so the line has to be written before
        // its serial numbers.
        lines.Children(kSerials, QStringLiteral("DETAYID"))
            .Field(QStringLiteral("SERINO"), QStringLiteral("Seri No"));
        // Stock movements are posted under this type, and StockMovements in the fixture reads them
        // back by the same type.
        Movement(HareketTip::SatisFaturasi);
        // Lists the conversion types this kind accepts. ConvertFrom with "IF" works and with "SF"
        // throws EConvertError, as the conversion test shows.
        ConvertsFrom({QStringLiteral("IF")});
    }

protected:
    // Runs after the required fields have passed: a document without lines but with a code and an
    // account is refused with this text, and one also lacking the code would be refused for the
    // code. A default TRefusal means no objection.
    TRefusal Validate(const TDocument &D) const override {
        if (D.Lines().empty())
            return TRefusal::Because(QStringLiteral("Ürün Bilgisi Girilmemiş"));
        return {};
    }
    // Fills each line's TUTAR and sums them into the header's total. For TwoLines, 2 ×
    // 123456789012345.123456 rounds to 246913578024690.25 and 1.5 × 1234567890.123456 to
    // 1851851835.19, so the total is 246915429876525.44.
    void Calculate(TDocument &D) const override {
        CalculateLineAmounts(D, QStringLiteral("TOPLAMTUTAR"));
    }
    // Only collects rows into APostings and writes nothing itself. It gives one stock movement per
    // line and one account movement per document, and it does not look at a line's state, so it
    // relies on deleted lines being gone from D by the time it is called.
    void Post(const TDocument &D, TPostings &APostings) const override {
        if (gBeforePostings)
            gBeforePostings();
        for (const TDocumentRow &line : D.Lines()) {
            // StockMovement supplies the part of the row that follows from the document and the
            // line; only the outgoing quantity, price and amount are set here.
            TStokHareketRow r = StockMovement(D, line);
            r.CikanMiktar = line.Decimal(QStringLiteral("MIKTAR"));
            r.Fiyat = line.Decimal(QStringLiteral("FIYAT"));
            r.Tutar = line.Decimal(QStringLiteral("TUTAR"));
            APostings.Stock.push_back(r);
        }
        TCariHareketRow account = AccountMovement(D);
        // The account is debited with the header's total, the sum of amounts already rounded line
        // by line. Tests can therefore compare the balance with TOPLAMTUTAR to the last digit.
        account.Borc = D.Decimal(QStringLiteral("TOPLAMTUTAR"));
        APostings.Account.push_back(account);
    }
};

// One kind object serves the whole program. It is built at the first call, which comes after SetUp
// has registered the tables, and C++ makes that first call safe to race, which matters when eight
// threads create documents at once.
const TDenemeFaturaKind &Fatura() {
    static const TDenemeFaturaKind kind;
    return kind;
}

// Goes from text straight to a decimal. A floating-point literal would lose digits on the way: a
// double holds about 15 to 17 significant digits, and the largest price here has 21.
QVariant Dec(const char *AText) {
    return QVariant::fromValue(DecimalOf(AText));
}

class PostedDocument : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Registration comes first, then the database, then the connection. The account and the stock
    // cards are inserted last, through that connection, and their IDs are kept for the documents
    // to refer to.
    void SetUp() override {
        RegisterInvoiceTables();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
        Hooks().Session.LoginRowCheck = [](const QString &) { return true; };
        cari = NewTestCari(*conn, QStringLiteral("C1"));
        // Makes stock cards S1 to S3 and keeps their IDs in that order, so stok[0] is S1. TwoLines
        // uses the first two; tests that add a line usually take stok[2] to tell it apart.
        for (const char *kod : {"S1", "S2", "S3"})
            stok.push_back(CallProc(*conn, QStringLiteral("SP_STOK_MAIN_INSERT;1"),
                                    {{"@STOKKODU", kod}, {"@STOKADI", kod}, {"@KISAADI", kod}}));
    }

    // A two-line document, the first line with two serial numbers.
    TDocument TwoLines(const QString &AKod) const {
        TDocument d(Fatura());
        d.Set(QStringLiteral("BELGEKODU"), AKod);
        d.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 3, 10));
        d.Set(QStringLiteral("CARIID"), cari);
        // This reference is not used again once the second line has been added, so it does not
        // matter whether AddLine moves the lines already there.
        TDocumentRow &first = d.AddLine();
        first.Set(QStringLiteral("STOKID"), stok[0]);
        first.Set(QStringLiteral("MIKTAR"), Dec("2"));
        first.Set(QStringLiteral("FIYAT"), Dec("123456789012345.123456"));
        first.AddChild().Set(QStringLiteral("SERINO"), QStringLiteral("A-1"));
        first.AddChild().Set(QStringLiteral("SERINO"), QStringLiteral("A-2"));
        TDocumentRow &second = d.AddLine();
        second.Set(QStringLiteral("STOKID"), stok[1]);
        // Text with a decimal comma must come out as the decimal 1.5; the first test reads it back
        // as such from the database.
        second.Set(QStringLiteral("MIKTAR"), QStringLiteral("1,5")); // as the user types it
        second.Set(QStringLiteral("FIYAT"), Dec("1234567890.123456"));
        return d;
    }

    // Reports only whether the save went through. The reason for a refusal stays in the scripted
    // prompt, which is why callers print LastMessage() when an expected save fails.
    bool Save(TDocument &ADocument, TConnection *AConn = nullptr) {
        return ADocument.Save(AConn ? *AConn : *conn, TDocumentAccess(), prompt.Scripted()).Saved;
    }

    // The query must name its result column N, as in SELECT COUNT(*) AS N.
    int Count(const QString &ASql, std::vector<QVariant> ABinds = {}) const {
        return QueryToDataSet(*conn, ASql, ABinds).Value(0, QStringLiteral("N")).AsInteger();
    }
    // Returns one text per movement, "stock:quantity:amount", in the order of the movements' IDs.
    // The first line of TwoLines reads as the ID of S1 followed by ":2:246913578024690.25".
    // Comparing whole lists also catches a missing, doubled or misplaced movement.
    QStringList StockMovements(qint64 ABelgeID) const {
        const TDataSet rows =
            QueryToDataSet(*conn,
                           QStringLiteral("SELECT STOKID, CIKANMIKTAR, TUTAR FROM TBL_STOK_HAREKET "
                                          "WHERE BELGEID = ? AND HAREKETTIPID = ? ORDER BY ID"),
                           {ABelgeID, int(HareketTip::SatisFaturasi)});
        QStringList out;
        for (int r = 0; r < rows.RecordCount(); ++r)
            out << QStringLiteral("%1:%2:%3")
                       .arg(rows.Value(r, QStringLiteral("STOKID")).AsLargeInt())
                       .arg(rows.Value(r, QStringLiteral("CIKANMIKTAR")).AsDecimal().ToString(),
                            rows.Value(r, QStringLiteral("TUTAR")).AsDecimal().ToString());
        return out;
    }
    // The balance stored on the account itself, not a sum worked out from its movements. The tests
    // set it against document totals and ask BalanceDifferences to compare it with the movements.
    TDecimal CariBakiye() const {
        return QueryToDataSet(
                   *conn, QStringLiteral("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?"), {cari})
            .Value(0, QStringLiteral("BAKIYE"))
            .AsDecimal();
    }
    QString Stok(int AIndex) const { return QString::number(stok[size_t(AIndex)]); }

    TPromptScope prompt;
    // Members are destroyed in reverse order, so the connection closes before the test database it
    // belongs to goes away. Keep db declared ahead of conn.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 cari = 0;
    std::vector<qint64> stok;
};

// Covers the whole round trip: the saved object receives its IDs and amounts, a second object
// loaded from the database shows the same values, and the postings and the balance agree with
// them.
TEST_P(PostedDocument, ASaveFromCodeStoresEveryDigitPostsAndLoadsBackAsSaved) {
    TDocument d = TwoLines(QStringLiteral("F-1"));
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    ASSERT_GT(d.ID(), 0);
    ASSERT_EQ(d.Lines().size(), 2u);
    EXPECT_GT(d.Lines()[0].ID(), 0);
    EXPECT_EQ(d.Lines()[0].Children().size(), 2u);
    EXPECT_GT(d.Lines()[0].Children()[1].ID(), 0) << "the child got its ID and its line's";
    // 2 × 123456789012345.123456 is 246913578024690.246912, rounded to two places. The save leaves
    // the result in the caller's document, not only in the database.
    EXPECT_EQ(d.Lines()[0].Decimal(QStringLiteral("TUTAR")), DecimalOf("246913578024690.25"));

    TDocument again(Fatura());
    ASSERT_TRUE(again.Load(*conn, d.ID()));
    EXPECT_EQ(again.Text(QStringLiteral("BELGEKODU")), QStringLiteral("F-1"));
    EXPECT_EQ(again.Date(QStringLiteral("BELGETARIHI")), QDate(2026, 3, 10));
    ASSERT_EQ(again.Lines().size(), 2u);
    // Compared as text, so that a digit lost or added anywhere between the document, the driver
    // and the column shows up.
    EXPECT_EQ(again.Lines()[0].Decimal(QStringLiteral("FIYAT")).ToString(),
              QStringLiteral("123456789012345.123456"));
    EXPECT_EQ(again.Lines()[1].Decimal(QStringLiteral("FIYAT")).ToString(),
              QStringLiteral("1234567890.123456"));
    EXPECT_EQ(again.Lines()[1].Decimal(QStringLiteral("MIKTAR")).ToString(), QStringLiteral("1.5"));
    ASSERT_EQ(again.Lines()[0].Children().size(), 2u);
    EXPECT_EQ(again.Lines()[0].Children()[1].Text(QStringLiteral("SERINO")), QStringLiteral("A-2"));
    EXPECT_EQ(again.Decimal(QStringLiteral("TOPLAMTUTAR")),
              d.Decimal(QStringLiteral("TOPLAMTUTAR")));
    EXPECT_TRUE(again.RowVersion().isValid());
    EXPECT_EQ(again.StateMark(), TStateMark::Created);

    // The second amount is 1.5 × 1234567890.123456 = 1851851835.185184, rounded to 1851851835.19.
    EXPECT_EQ(StockMovements(d.ID()),
              (QStringList{Stok(0) + ":2:246913578024690.25", Stok(1) + ":1.5:1851851835.19"}));
    EXPECT_EQ(CariBakiye(), d.Decimal(QStringLiteral("TOPLAMTUTAR")));
    EXPECT_TRUE(BalanceDifferences(*conn).isEmpty())
        << BalanceDifferences(*conn).join(", ").toStdString();
}

// One save carries a deleted, a changed and a new line together. Afterwards the stored rows, the
// stock movements and the account movement must describe only the new state, with nothing left
// from the first save.
TEST_P(PostedDocument, LineStatesAreWrittenAndThePostingsReplaced) {
    TDocument d = TwoLines(QStringLiteral("F-2"));
    ASSERT_TRUE(Save(d));
    // Taken before the edit, because the line is gone from the document after the save and its ID
    // could no longer be asked for.
    const qint64 removedLine = d.Lines()[0].ID();
    TDocument edit(Fatura());
    ASSERT_TRUE(edit.Load(*conn, d.ID()));
    edit.Lines()[0].MarkDeleted(); // with its two serial numbers
    edit.Lines()[1].Set(QStringLiteral("MIKTAR"), Dec("4"));
    EXPECT_EQ(edit.Lines()[1].State(), TDocumentRow::TState::Changed);
    TDocumentRow &added = edit.AddLine();
    added.Set(QStringLiteral("STOKID"), stok[2]);
    added.Set(QStringLiteral("MIKTAR"), Dec("1"));
    added.Set(QStringLiteral("FIYAT"), Dec("10.005"));
    added.AddChild().Set(QStringLiteral("SERINO"), QStringLiteral("C-1"));
    ASSERT_TRUE(Save(edit)) << prompt.Scripted().LastMessage().toStdString();

    EXPECT_EQ(edit.Lines().size(), 2u) << "the deleted line is gone from the document";
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DENEME_FATURA_DETAY WHERE ID = ?"),
              {removedLine}),
        0);
    // Two serial numbers were stored with the first line and one comes with the added line. A
    // count of 1 means both old ones were removed, and 3 would mean they were left behind.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DENEME_FATURA_SERINO")), 1)
        << "the deleted line's children went with it";
    // 4 × 1234567890.123456 = 4938271560.493824 gives 4938271560.49, and 10.005 sits exactly
    // halfway and goes up to 10.01.
    EXPECT_EQ(StockMovements(d.ID()),
              (QStringList{Stok(1) + ":4:4938271560.49", Stok(2) + ":1:10.01"}));
    // The account movement is replaced and not added to; a second row would debit the account for
    // the old total as well.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET")), 1);
    // 4938271560.49 + 10.01. The first save's 246915429876525.44 must have been taken off the
    // balance completely.
    EXPECT_EQ(CariBakiye(), DecimalOf("4938271570.5"));
    EXPECT_TRUE(BalanceDifferences(*conn).isEmpty());
    EXPECT_EQ(edit.StateMark(), TStateMark::Changed);
}

// The save works in two places, the database and the caller's object, and a refusal has to undo
// both. The same object is then mended and saved, which would go wrong if it had kept IDs of rows
// that were rolled back.
TEST_P(PostedDocument, AFailureAnywhereLeavesTheDatabaseAndTheDocumentAsTheyWere) {
    // A new document refused on its third of five lines.
    TDocument d = TwoLines(QStringLiteral("F-3"));
    for (const char *miktar : {"13", "1", "1"}) {
        TDocumentRow &line = d.AddLine();
        line.Set(QStringLiteral("STOKID"), stok[2]);
        line.Set(QStringLiteral("MIKTAR"), Dec(miktar));
        line.Set(QStringLiteral("FIYAT"), Dec("1"));
    }
    EXPECT_FALSE(Save(d));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("3. Satır Kaydedilemedi : Satır reddedildi"));
    EXPECT_EQ(d.ID(), 0);
    EXPECT_EQ(d.Lines().size(), 5u);
    // The first line and its serial numbers had been written before the third line was refused, so
    // they had been given IDs by then; the document must not show them.
    EXPECT_TRUE(d.Lines()[0].ID() == 0 && d.Lines()[0].Children()[0].ID() == 0);
    EXPECT_TRUE(d.IsNull(QStringLiteral("TOPLAMTUTAR"))) << "not even the arithmetic stays";
    for (const QString &table : {kHeader, kLines, kSerials, QStringLiteral("TBL_STOK_HAREKET"),
                                 QStringLiteral("TBL_CARI_HAREKET")})
        EXPECT_EQ(CountRows(*conn, table), 0) << table.toStdString();
    EXPECT_EQ(CariBakiye(), TDecimal());

    // Mended, it saves; a stored document refused again keeps what was stored.
    d.Lines()[2].Set(QStringLiteral("MIKTAR"), Dec("3"));
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    // From here on the document is stored, so a refused save must bring back the earlier postings
    // and balance, not an empty database.
    const QStringList stored = StockMovements(d.ID());
    const TDecimal balance = CariBakiye();
    // The second line is marked deleted and the fourth is refused, so the save fails with a
    // deletion among its changes. The mark must survive, or the next save would quietly keep the
    // line.
    d.Lines()[1].MarkDeleted();
    d.Lines()[3].Set(QStringLiteral("MIKTAR"), Dec("13"));
    EXPECT_FALSE(Save(d));
    EXPECT_EQ(d.Lines()[1].State(), TDocumentRow::TState::Deleted);
    EXPECT_EQ(StockMovements(d.ID()), stored);
    EXPECT_EQ(CountRows(*conn, kLines), 5);
    EXPECT_EQ(CariBakiye(), balance);
}

// A document made from another: the source's lines travel with it, each
// target line names its source line, and the links saved name exactly the
// lines kept.
TEST_P(PostedDocument, AConversionCarriesTheSourceLinesAndLinksTheLinesKept) {
    TDocument made = TwoLines(QStringLiteral("I-1"));
    TDocumentRow &third = made.AddLine();
    third.Set(QStringLiteral("STOKID"), stok[2]);
    // A large quantity at the smallest price the column can hold. Such a number shows at once if
    // the conversion passes values through a double or rounds them.
    third.Set(QStringLiteral("MIKTAR"), Dec("99999999999999.99"));
    third.Set(QStringLiteral("FIYAT"), Dec("0.000001"));
    ASSERT_TRUE(Save(made)) << prompt.Scripted().LastMessage().toStdString();
    TDocument source(Fatura());
    ASSERT_TRUE(source.Load(*conn, made.ID()));
    // Reads the source's lines afresh at each call. The test compares the result with the first
    // reading after the refused save, the good save and the deletion, as converting must not touch
    // the source's rows.
    const auto sourceRows = [&] {
        return QueryToDataSet(
            *conn,
            QStringLiteral("SELECT ID, STOKID, MIKTAR, FIYAT, TUTAR FROM "
                           "TBL_DENEME_FATURA_DETAY WHERE BELGEID = ? ORDER BY ID"),
            {source.ID()});
    };
    const TDataSet before = sourceRows();
    // An unchanged row version proves that the source's header was not written at all, which
    // comparing its values could not show.
    const QVariant sourceVersion = source.RowVersion();

    TDocument target(Fatura());
    target.Set(QStringLiteral("BELGEKODU"), QStringLiteral("F-9"));
    target.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 3, 11));
    target.Set(QStringLiteral("CARIID"), cari);
    target.ConvertFrom(source, QStringLiteral("IF"));
    target.ConvertFrom(source, QStringLiteral("IF")); // the same source twice adds nothing
    ASSERT_EQ(target.Lines().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const TDocumentRow &line = target.Lines()[i];
        const TDocumentRow &from = source.Lines()[i];
        // Finds what the target remembers of the source line behind this one. The pointer is null
        // when there is none, so it is checked before it is used.
        const TSourceLine *held = target.SourceLine(line);
        ASSERT_NE(held, nullptr) << i;
        EXPECT_EQ(held->ID, from.ID()) << i;
        EXPECT_EQ(held->DocumentID, source.ID()) << i;
        for (const char *column : {"STOKID", "MIKTAR", "FIYAT"}) {
            EXPECT_EQ(line.Value(column), from.Value(column)) << i << column;
            EXPECT_EQ(held->Value(column), from.Value(column)) << i << column;
        }
        // The copied lines are new rows of the target. Were they to keep the source's state or ID,
        // saving the target would write to the source's lines.
        EXPECT_EQ(line.State(), TDocumentRow::TState::New) << i;
    }
    EXPECT_EQ(target.Lines()[2].Decimal(QStringLiteral("MIKTAR")), DecimalOf("99999999999999.99"));
    EXPECT_EQ(target.DonusumRec().fDonusumTipi, "IF");
    EXPECT_EQ(target.DonusumRec().fDonusumIDs, QString::number(source.ID()));
    // The kind accepts only the types given to ConvertsFrom, and "SF" is not among them. The next
    // line tries a source that was never saved and so has no ID to link to.
    EXPECT_THROW(target.ConvertFrom(source, QStringLiteral("SF")), EConvertError);
    EXPECT_THROW(target.ConvertFrom(TDocument(Fatura()), QStringLiteral("IF")), EConvertError);

    // The second line dropped; a refusal on the last rolls everything back
    // and leaves the source as it was.
    target.Lines()[1].MarkDeleted();
    // Quantity 13 is refused by the line check, at a point where the header and the first line
    // have already been through the save. No link rows may remain from it.
    target.Lines()[2].Set(QStringLiteral("MIKTAR"), Dec("13"));
    EXPECT_FALSE(Save(target));
    EXPECT_EQ(target.ID(), 0);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_DONUSUM_MAIN")), 0);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_DONUSUM_DETAY")), 0);
    // Compares row by row as decimals, IDs included, so a line deleted and written again with
    // equal values would still count as a difference.
    const auto sameRows = [](const TDataSet &A, const TDataSet &B) {
        if (A.RecordCount() != B.RecordCount())
            return false;
        for (int r = 0; r < A.RecordCount(); ++r)
            for (const char *column : {"ID", "STOKID", "MIKTAR", "FIYAT", "TUTAR"})
                if (A.Value(r, column).AsDecimal() != B.Value(r, column).AsDecimal())
                    return false;
        return true;
    };
    EXPECT_TRUE(sameRows(sourceRows(), before));
    TDocument sourceAgain(Fatura());
    ASSERT_TRUE(sourceAgain.Load(*conn, source.ID()));
    EXPECT_EQ(sourceAgain.RowVersion(), sourceVersion);
    // The refused save must not cost the document its knowledge of where its lines came from, or
    // the save that follows would store no links.
    EXPECT_EQ(target.SourceLine(target.Lines()[2])->ID, source.Lines()[2].ID());

    target.Lines()[2].Set(QStringLiteral("MIKTAR"), Dec("99999999999999.99"));
    ASSERT_TRUE(Save(target)) << prompt.Scripted().LastMessage().toStdString();
    ASSERT_EQ(target.Lines().size(), 2u);
    // Each link as "source:source line:target:target line:type", ordered by the source line so
    // that the list does not depend on the order in which links were written.
    const auto links = [&] {
        const TDataSet rows = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT KAYNAKID, KAYNAKDETAYID, HEDEFID, HEDEFDETAYID, TIP FROM "
                           "TBL_DONUSUM_DETAY ORDER BY KAYNAKDETAYID"),
            {});
        QStringList out;
        for (int r = 0; r < rows.RecordCount(); ++r) {
            QStringList row;
            for (const char *column :
                 {"KAYNAKID", "KAYNAKDETAYID", "HEDEFID", "HEDEFDETAYID", "TIP"})
                row << rows.Value(r, column).AsString();
            out << row.join(':');
        }
        return out;
    };
    const auto link = [&](const TDocumentRow &AFrom, const TDocumentRow &ATo) {
        return QStringLiteral("%1:%2:%3:%4:IF")
            .arg(source.ID())
            .arg(AFrom.ID())
            .arg(target.ID())
            .arg(ATo.ID());
    };
    // The target's second line was dropped by the save, so its former third line now stands at
    // index 1 and is paired with the source's third line. The source's second line has no link.
    EXPECT_EQ(links(), (QStringList{link(source.Lines()[0], target.Lines()[0]),
                                    link(source.Lines()[2], target.Lines()[1])}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE KAYNAKID = ? "
                                   "AND HEDEFID = ? AND TIP = 'IF'"),
                    {source.ID(), target.ID()}),
              1);
    EXPECT_TRUE(sameRows(sourceRows(), before));

    // Loaded again, each line knows its source line; a line removed at the
    // next save takes its link with it, and the deletion takes the rest.
    TDocument loaded(Fatura());
    ASSERT_TRUE(loaded.Load(*conn, target.ID()));
    ASSERT_EQ(loaded.Lines().size(), 2u);
    EXPECT_EQ(loaded.Lines()[0].SourceLineID(), source.Lines()[0].ID());
    EXPECT_EQ(loaded.Lines()[1].SourceLineID(), source.Lines()[2].ID());
    EXPECT_EQ(loaded.SourceLine(loaded.Lines()[1])->DocumentID, source.ID());
    EXPECT_EQ(loaded.DonusumRec().fDonusumIDs, QString::number(source.ID()));
    // Removes the line that came from the source's first line. After the save the remaining line
    // moves to index 0, and its link is the only one left.
    loaded.Lines()[0].MarkDeleted();
    ASSERT_TRUE(Save(loaded)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(links(), (QStringList{link(source.Lines()[2], loaded.Lines()[0])}));
    TDocumentAccess access;
    // With the question switched off, the deletion needs no scripted answer.
    access.AskBeforeDelete = false;
    ASSERT_TRUE(loaded.Delete(*conn, access, prompt.Scripted()))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_DONUSUM_MAIN")), 0);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_DONUSUM_DETAY")), 0);
    EXPECT_TRUE(sameRows(sourceRows(), before));
    EXPECT_TRUE(BalanceDifferences(*conn).isEmpty());
}

// Two copies are loaded at the same version. Saving one makes the other stale, and the stale one
// can then neither overwrite nor delete the document. The copy that was saved stays usable without
// being loaded again.
TEST_P(PostedDocument, AStaleDocumentIsNeitherSavedNorDeleted) {
    TDocument d = TwoLines(QStringLiteral("F-4"));
    ASSERT_TRUE(Save(d));
    TDocument here(Fatura()), there(Fatura());
    ASSERT_TRUE(here.Load(*conn, d.ID()));
    ASSERT_TRUE(there.Load(*conn, d.ID()));
    here.Lines()[1].Set(QStringLiteral("MIKTAR"), Dec("7"));
    ASSERT_TRUE(Save(here));
    const QStringList stored = StockMovements(d.ID());

    there.Lines()[1].Set(QStringLiteral("MIKTAR"), Dec("9"));
    EXPECT_FALSE(Save(there)) << "the other workstation's change would be lost";
    EXPECT_EQ(StockMovements(d.ID()), stored);
    // The question is answered with yes, so the deletion fails because the copy is stale and not
    // because the user declined.
    prompt.Scripted().AnswerQuestion(true);
    EXPECT_FALSE(there.Delete(*conn, TDocumentAccess(), prompt.Scripted()));
    EXPECT_EQ(CountRows(*conn, kHeader), 1);

    // The fresh copy goes with everything it wrote.
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(here.Delete(*conn, TDocumentAccess(), prompt.Scripted()))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(here.ID(), 0);
    for (const QString &table : {kHeader, kLines, kSerials, QStringLiteral("TBL_STOK_HAREKET"),
                                 QStringLiteral("TBL_CARI_HAREKET")})
        EXPECT_EQ(CountRows(*conn, table), 0) << table.toStdString();
    EXPECT_EQ(CariBakiye(), TDecimal());
    EXPECT_TRUE(BalanceDifferences(*conn).isEmpty());
}

// Each case spoils a sound document and expects one particular refusal. The first case breaks two
// rules at once and so shows which of them is reported.
TEST_P(PostedDocument, TheChecksRefuseInOrderAndALoadThatFindsNothingKeepsNoID) {
    struct {
        const char *Name;
        std::function<void(TDocument &)> Spoil;
        const char *Refusal;
    } cases[] = {
        {"the code first",
         [](TDocument &d) {
             d.Set(QStringLiteral("BELGEKODU"), QString());
             d.Set(QStringLiteral("CARIID"), QVariant());
         },
         "Belge Kodu Girilmemiş.!"},
        {"then the account", [](TDocument &d) { d.Set(QStringLiteral("CARIID"), QVariant()); },
         "Cari Seçimi Yapılmamış.!"},
        {"then the family's own", [](TDocument &d) { d.Lines().clear(); },
         "Ürün Bilgisi Girilmemiş"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDocument d = TwoLines(QStringLiteral("F-5"));
        c.Spoil(d);
        // Messages of the cases before would otherwise still be in the list, which is compared as
        // a whole below: exactly one message per refusal.
        prompt.Scripted().ClearCalls();
        const TDocument::TSaveOutcome outcome = d.Save(*conn, TDocumentAccess(), prompt.Scripted());
        EXPECT_FALSE(outcome.Saved);
        EXPECT_EQ(outcome.Refusal.Text, QString::fromUtf8(c.Refusal));
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Refusal)});
    }
    EXPECT_EQ(CountRows(*conn, kHeader), 0);

    TDocument d = TwoLines(QStringLiteral("F-6"));
    ASSERT_TRUE(Save(d));
    TDocument gone(Fatura());
    ASSERT_TRUE(gone.Load(*conn, d.ID()));
    // The object already holds a document when it is asked for an ID that does not exist. It must
    // end up empty, as a later save with the old ID or lines would write to the document loaded
    // before.
    EXPECT_FALSE(gone.Load(*conn, d.ID() + 1000));
    EXPECT_EQ(gone.ID(), 0);
    EXPECT_TRUE(gone.Lines().empty());
    EXPECT_TRUE(gone.Values().isEmpty());
}

// A save killed by SIGKILL in a child process of its own: the database keeps
// the document whole or not at all.
class PostedDocumentKilled : public PostedDocument {
protected:
    // Five lines with amounts that many documents still add up within the
    // balance's digits; the first line with a serial number.
    TDocument FiveLines(const QString &AKod) const {
        TDocument d(Fatura());
        d.Set(QStringLiteral("BELGEKODU"), AKod);
        d.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 3, 11));
        d.Set(QStringLiteral("CARIID"), cari);
        for (int i = 0; i < 5; ++i) {
            TDocumentRow &line = d.AddLine();
            // The three stock cards are used in turn: S1, S2, S3, S1, S2.
            line.Set(QStringLiteral("STOKID"), stok[size_t(i % 3)]);
            line.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(TDecimal(i + 1)));
            line.Set(QStringLiteral("FIYAT"), Dec("12.345678"));
        }
        d.Lines()[0].AddChild().Set(QStringLiteral("SERINO"), QStringLiteral("K-1"));
        return d;
    }
    // A stored document changed as a user would: its first line (with its
    // serial number) deleted, its second changed, a line added.
    void Edit(TDocument &ADocument) const {
        ADocument.Lines()[0].MarkDeleted();
        ADocument.Lines()[1].Set(QStringLiteral("MIKTAR"), Dec("9"));
        TDocumentRow &added = ADocument.AddLine();
        added.Set(QStringLiteral("STOKID"), stok[0]);
        added.Set(QStringLiteral("MIKTAR"), Dec("1"));
        added.Set(QStringLiteral("FIYAT"), Dec("0.5"));
    }

    // AWork runs in a child process on a connection of its own; none of this
    // process's connections is open meanwhile. AWhileRunning gets the child's
    // ID and the pipe its reports come through. True when the child was killed
    // by SIGKILL.
    bool RunChild(const std::function<void(TConnection &, int AReportFd)> &AWork,
                  const std::function<void(pid_t, int AReportFd)> &AWhileRunning = {}) {
        // A forked child inherits open sockets and files. If the parent's connection were still
        // open, both processes would share it, and whatever one did with it would disturb the
        // other.
        conn.reset();
        int report[2];
        if (pipe(report) != 0)
            return false;
        const pid_t child = fork();
        if (child == 0) {
            // The child only writes to the pipe and the parent only reads, so each closes the end
            // it does not use.
            close(report[0]);
            auto c = db->Connect();
            c->Session().UserID = 1;
            AWork(*c, report[1]);
            // _exit leaves without running destructors or exit handlers, so the child does not
            // tear down its copies of the parent's database object and test framework. Exit code 3
            // is not a signal, and RunChild then returns false.
            _exit(3); // the work ran to its end: nothing killed it
        }
        // With the parent's write end closed, a read returns 0 once the child is dead. If it
        // stayed open, the parent would wait forever for a child that died without reporting.
        close(report[1]);
        if (child > 0 && AWhileRunning)
            AWhileRunning(child, report[0]);
        close(report[0]);
        int status = 0;
        // Waits for the child to be gone before connecting again, which also keeps it from staying
        // behind as a zombie.
        const bool ended = child > 0 && waitpid(child, &status, 0) == child;
        conn = db->Connect();
        conn->Session().UserID = 1;
        // An ordinary exit, such as code 3, 4 or 5 from the work, counts as a failure of the
        // test's setup: the save was not interrupted.
        return ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Every row of the document tables and of the movements, and the balance,
    // a line each.
    std::string Snapshot() const {
        QStringList out;
        const std::pair<QString, const char *> tables[] = {
            {kHeader, "ID, BELGEKODU, TOPLAMTUTAR"},
            {kLines, "ID, BELGEID, STOKID, MIKTAR, FIYAT, TUTAR"},
            {kSerials, "ID, DETAYID, SERINO"},
            {QStringLiteral("TBL_STOK_HAREKET"),
             "ID, BELGEID, DETAYID, STOKID, CIKANMIKTAR, TUTAR"},
            {QStringLiteral("TBL_CARI_HAREKET"), "ID, BELGEID, CARIID, BORC"},
            {QStringLiteral("TBL_CARI_MAIN"), "ID, BAKIYE"}};
        for (const auto &[table, columns] : tables) {
            const TDataSet rows = QueryToDataSet(
                *conn,
                QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QLatin1String(columns), table),
                {});
            for (int r = 0; r < rows.RecordCount(); ++r) {
                QStringList values;
                for (const QString &column : rows.Columns())
                    values << TField(rows.Value(r, column)).AsString();
                out << table + QLatin1Char(' ') + values.join(QLatin1Char('|'));
            }
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // Each stored document has its lines, their stock movements and one
    // account movement, its total is its lines' sum; no row belongs to a
    // document that is not stored; every balance is the sum of its movements.
    void ExpectEveryDocumentWhole() const {
        const TDataSet headers = QueryToDataSet(
            *conn, QStringLiteral("SELECT ID, TOPLAMTUTAR FROM TBL_DENEME_FATURA_MAIN"), {});
        TDecimal all;
        for (int h = 0; h < headers.RecordCount(); ++h) {
            const qint64 id = headers.Value(h, QStringLiteral("ID")).AsLargeInt();
            SCOPED_TRACE("document " + std::to_string(id));
            const TDataSet lines = QueryToDataSet(
                *conn,
                QStringLiteral("SELECT TUTAR FROM TBL_DENEME_FATURA_DETAY WHERE BELGEID = ?"),
                {id});
            TDecimal sum;
            for (int l = 0; l < lines.RecordCount(); ++l)
                sum += lines.Value(l, QStringLiteral("TUTAR")).AsDecimal();
            EXPECT_EQ(lines.RecordCount(), 5) << "an edit deletes one line and adds one";
            // The total was stored by the header's write and the amounts by the lines' writes, so
            // a save cut off between them would show here.
            EXPECT_EQ(headers.Value(h, QStringLiteral("TOPLAMTUTAR")).AsDecimal(), sum);
            EXPECT_EQ(int(StockMovements(id).size()), lines.RecordCount());
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET WHERE "
                                           "BELGEID = ?"),
                            {id}),
                      1);
            all += sum;
        }
        // Looks for rows whose owner is missing. The loop above starts from stored headers and
        // could not see them.
        for (const char *orphans :
             {"SELECT COUNT(*) AS N FROM TBL_DENEME_FATURA_DETAY WHERE BELGEID NOT IN "
              "(SELECT ID FROM TBL_DENEME_FATURA_MAIN)",
              "SELECT COUNT(*) AS N FROM TBL_DENEME_FATURA_SERINO WHERE DETAYID NOT IN "
              "(SELECT ID FROM TBL_DENEME_FATURA_DETAY)",
              "SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET WHERE DETAYID NOT IN "
              "(SELECT ID FROM TBL_DENEME_FATURA_DETAY)",
              "SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET WHERE BELGEID NOT IN "
              "(SELECT ID FROM TBL_DENEME_FATURA_MAIN)"})
            EXPECT_EQ(Count(QLatin1String(orphans)), 0) << orphans;
        // All documents of these tests are on the one account, so its balance must be the sum of
        // all their line amounts.
        EXPECT_EQ(CariBakiye(), all);
        EXPECT_TRUE(BalanceDifferences(*conn).isEmpty())
            << BalanceDifferences(*conn).join(", ").toStdString();
    }
};

// Kills the save at chosen points and expects the database to be exactly as before, then repeats
// the same save to see that nothing left over blocks it.
TEST_P(PostedDocumentKilled, ASaveKilledMidwayLeavesTheDocumentWholeOrNotAtAll) {
    const struct {
        const char *Name;
        // KillAtLine is compared with a counter that starts at 1, so 0 switches the kill at a line
        // off.
        bool Stored;             // a stored document edited, or a new one
        int KillAtLine;          // killed before the write of this line (from 1)
        bool KillBeforePostings; // or with every line written, before the postings
    } cases[] = {
        {"a new document, its header written", false, 1, false},
        {"a new document on its third of five lines", false, 3, false},
        {"a new document with every line written", false, 0, true},
        {"a stored document edited, on its second line", true, 2, false},
        {"a stored document edited, before its postings are replaced", true, 0, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString kod = QStringLiteral("K-%1").arg(++n);
        TDocument stored = FiveLines(kod);
        if (c.Stored)
            ASSERT_TRUE(Save(stored)) << prompt.Scripted().LastMessage().toStdString();
        // Taken after the stored document was saved, so for an edit "before" means the document as
        // first saved, and for a new one the database without it.
        const std::string before = Snapshot();
        const qint64 id = stored.ID();
        const bool killed = RunChild([&](TConnection &AConn, int) {
            TDocument d = FiveLines(kod);
            if (c.Stored) {
                // The child loads the document over its own connection. Assertions in the child
                // would not reach the parent's results, so a failed load is told by an exit code.
                if (!d.Load(AConn, id))
                    _exit(4);
                Edit(d);
            }
            int written = 0;
            // The hooks are set after the fork and so exist only in the child's memory. The
            // parent's stay empty and its own saves run undisturbed.
            gBeforeLine = [&](const TDocumentRow &) {
                // SIGKILL cannot be caught: no destructor runs and no rollback is sent. Undoing
                // the open transaction is left entirely to the database.
                if (++written == c.KillAtLine)
                    raise(SIGKILL);
            };
            if (c.KillBeforePostings)
                gBeforePostings = [] { raise(SIGKILL); };
            TScriptedPrompt quiet;
            d.Save(AConn, TDocumentAccess(), quiet);
        });
        ASSERT_TRUE(killed) << "the save was to be killed";
        EXPECT_EQ(Snapshot(), before);
        ExpectEveryDocumentWhole();

        // Nothing of the killed save is in the way of the same save now.
        TDocument again = FiveLines(kod);
        if (c.Stored) {
            ASSERT_TRUE(again.Load(*conn, id));
            Edit(again);
        }
        ASSERT_TRUE(Save(again)) << prompt.Scripted().LastMessage().toStdString();
        ExpectEveryDocumentWhole();
    }
}

// Here the kill falls at whatever point the child has reached, so the exact content cannot be
// foretold. The test asks only that each stored document is whole and that the ones reported as
// saved are still there.
TEST_P(PostedDocumentKilled, SavesKilledAtAnyMomentLeaveEveryDocumentWhole) {
    // The child saves documents and saves each again changed, telling after
    // every save; it is killed a little after a few saves, each round a
    // different while into a save.
    std::mt19937 random(42);
    int reported = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Runs 1, 2, 3, 1, 2, 3, 1, 2 over the eight rounds, so at least 15 documents are reported
        // in all.
        const int afterSaves = 1 + round % 3;
        reported += afterSaves;
        // The generator has a fixed seed, so the waits are repeatable with the same library. The
        // moment the kill strikes still varies with the machine.
        const int microseconds = std::uniform_int_distribution<int>(0, 4000)(random);
        const bool killed = RunChild(
            [&](TConnection &AConn, int AReport) {
                TScriptedPrompt quiet;
                // The loop has no end of its own; the parent's kill stops it. The round and the
                // count in the code keep the documents of all rounds apart.
                for (int i = 0;; ++i) {
                    TDocument d = FiveLines(QStringLiteral("R-%1-%2").arg(round).arg(i));
                    bool saved = d.Save(AConn, TDocumentAccess(), quiet).Saved;
                    if (saved) {
                        Edit(d);
                        saved = d.Save(AConn, TDocumentAccess(), quiet).Saved;
                    }
                    // One mark covers both saves of a document, and it is written only after the
                    // second has returned. What the parent has read of is therefore already
                    // committed.
                    const char mark = saved ? 'S' : 'F';
                    if (write(AReport, &mark, 1) != 1 || !saved)
                        _exit(5);
                }
            },
            [&](pid_t AChild, int AReport) {
                char mark = 0;
                // Stops early on a failed save or when the child has gone. The child is then found
                // to have exited by itself, so RunChild returns false and the test fails.
                for (int i = 0; i < afterSaves; ++i)
                    if (read(AReport, &mark, 1) != 1 || mark != 'S')
                        break;
                usleep(useconds_t(microseconds));
                // The child has not been waited for yet, so its ID cannot have passed to another
                // process, even if it has already ended.
                kill(AChild, SIGKILL);
            });
        ASSERT_TRUE(killed);
        ExpectEveryDocumentWhole();
    }
    // The child may finish more documents between the last mark read and the kill, so the count
    // can be higher than reported but not lower.
    EXPECT_GE(CountRows(*conn, kHeader), reported) << "every save told of stays";
}

// Workstations saving documents of one kind on one account at once.
class PostedDocumentServer : public PostedDocument {};

// All stations debit the same account and draw on the same two stock cards, so they compete for
// the same rows. A balance read by one and overwritten by another would lose an amount, and the
// final comparison would show it.
TEST_P(PostedDocumentServer, EightWorkstationsSavingAtOnceKeepEveryBalance) {
    constexpr int kStations = 8;
    constexpr int kEach = 6;
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    // Each station has its own connection and prompt and shares only the error list, which is
    // guarded by the mutex. The fixture's members are just read here.
    auto station = [&](int n) {
        auto c = db->Connect();
        c->Session().UserID = 1;
        TScriptedPrompt quiet;
        // Every thread waits until all eight have connected, so that the saves overlap and do not
        // start one after another.
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            TDocument d = TwoLines(QStringLiteral("P-%1-%2").arg(n).arg(i));
            // Amounts that 48 documents still add up within the balance's digits.
            d.Lines()[0].Set(QStringLiteral("FIYAT"), Dec("12.345678"));
            const bool saved = d.Save(*c, TDocumentAccess(), quiet).Saved;
            // Every other one is saved again with a line less.
            bool again = true;
            // For i of 1, 3 and 5, half of each station's six documents. This save changes the
            // total downwards, so balances are lowered as well as raised while others write.
            if (saved && i % 2 == 1) {
                d.Lines()[1].MarkDeleted();
                again = d.Save(*c, TDocumentAccess(), quiet).Saved;
            }
            // Failures are gathered as text and judged by the main thread after the join; an
            // assertion inside the thread would end only that thread's function.
            if (!saved || !again) {
                const std::lock_guard<std::mutex> lock(mutex);
                errors << quiet.LastMessage();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station, n);
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CountRows(*conn, kHeader), kStations * kEach);
    // 48 documents with two lines make 96, less one line for each of the 24 saved again, which
    // leaves 72.
    EXPECT_EQ(CountRows(*conn, kLines), kStations * kEach * 2 - kStations * kEach / 2);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_STOK_HAREKET")), CountRows(*conn, kLines));
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CARI_HAREKET")), kStations * kEach);
    EXPECT_TRUE(BalanceDifferences(*conn).isEmpty())
        << BalanceDifferences(*conn).join(", ").toStdString();
    const TDecimal sum =
        QueryToDataSet(
            *conn, QStringLiteral("SELECT SUM(TOPLAMTUTAR) AS S FROM TBL_DENEME_FATURA_MAIN"), {})
            .Value(0, QStringLiteral("S"))
            .AsDecimal();
    // 24 documents keep 24.69 + 1851851835.19 = 1851851859.88 and 24 keep only 24.69, so both
    // sides should come to 44444445229.68.
    EXPECT_EQ(CariBakiye(), sum);
}
} // namespace

// Each fixture class is a suite of its own and needs its own instantiation, also when it derives
// from PostedDocument. The function at the end puts the backend's name in the test's name in place
// of a number.
INSTANTIATE_TEST_SUITE_P(Backends, PostedDocument, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, PostedDocumentKilled, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// Takes ServerBackends and not TestBackends, because this test needs a database that several
// connections write to at the same time.
INSTANTIATE_TEST_SUITE_P(Backends, PostedDocumentServer, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
