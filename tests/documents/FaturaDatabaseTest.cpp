// The invoice tables and procedures on both databases: the parameter rules
// the save relies on, the document-code rule, stale saves, exact amounts,
// what goes with a header or a line, and the invoice saved and loaded as a
// document without a window.
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/Workstations.h"

#include <functional>

namespace {
using TValues = TDefaultValues;

// Runs a procedure with the values set in order (one name may come twice, as
// the save sets "@ACIKLAMA") and returns its return value.
qint64 Exec(TConnection &AConn, const QString &AProc, const TValues &AValues) {
    // The list goes over unchanged, so the order and any repeated name reach the procedure as the
    // test wrote them. The helper's return value is the procedure's own: the ID for an insert or
    // update, 0 for the stock delete further down.
    return InsertDefaultRow(AConn, AProc, AValues);
}

// The error text of AWork, "" when it raised none.
QString ErrorOf(const std::function<void()> &AWork) {
    // Only EDatabaseError becomes text. Any other exception passes through and fails the test, so
    // a mistake in the test itself is not read as a refusal.
    try {
        AWork();
    } catch (const EDatabaseError &e) {
        return e.Message;
    }
    // Callers compare this with QString(), which works because a null and an empty QString are
    // equal.
    return {};
}

// Counts the calls of the named procedures while it lives.
class TCallCounter {
public:
    // Wraps each named procedure in the catalogue with a version that counts and then runs the
    // real body. An unknown name throws, because a misspelt one would otherwise stay at 0 and
    // satisfy an expectation of no calls.
    explicit TCallCounter(const QStringList &ANames) {
        TProcCatalogue &cat = TProcCatalogue::Company();
        for (const QString &name : ANames) {
            const TProcDef *def = cat.Find(name);
            if (!def)
                throw std::logic_error("no procedure " + name.toStdString());
            // The original is copied before Register replaces the entry under that name. Nothing
            // reads def after that call, so it does not matter whether the pointer survives it.
            fSaved.push_back(*def);
            // Starting from a copy keeps everything else in the definition as it was; only Body
            // changes.
            TProcDef counted = *def;
            // The lambda holds this, so the counter must live as long as its bodies are
            // registered. The real body is captured by value, which keeps it callable once the
            // entry has been replaced.
            counted.Body = [this, name, body = def->Body](TProcContext &ctx) {
                // Counted before the body runs, so a call that raises an error is counted too.
                ++fCalls[name];
                body(ctx);
            };
            cat.Register(std::move(counted));
        }
    }
    // Puts the originals back. Without this the catalogue would keep bodies that write to a
    // destroyed counter, and the next test to call one of these procedures would run them.
    ~TCallCounter() {
        for (TProcDef &def : fSaved)
            TProcCatalogue::Company().Register(std::move(def));
    }
    // A copy would leave the registered bodies counting into the first object, and both
    // destructors would restore the procedures.
    TCallCounter(const TCallCounter &) = delete;
    TCallCounter &operator=(const TCallCounter &) = delete;
    // A name without an entry gives 0, so a procedure that was never called needs no special case.
    int Calls(const QString &AName) const { return fCalls.value(AName); }
    // Clears the counts only; the wrapped procedures stay registered and go on counting.
    void Reset() { fCalls.clear(); }

private:
    // The untouched definitions, kept for the destructor to register again.
    std::vector<TProcDef> fSaved;
    QHash<QString, int> fCalls;
};

// Each test here runs once per database. The base class supplies the connection and the ready-made
// records that the tests use by name, such as cari, depo, parca and tartili.
class FaturaDatabase : public InvoiceDb {
protected:
    // The values the save sends for a line, before AExtra (set after them).
    TValues LineValues(qint64 ABelge, const TValues &AExtra = {}) const {
        // The amounts agree with each other: 2 at 10 is 20, 8 percent tax on that is 1.6, and 20 +
        // 1.6 = 21.6. Unit factor and exchange rate are 1, so neither changes the sum.
        TValues values{{QStringLiteral("@BELGEID"), ABelge},
                       {QStringLiteral("@STOKID"), parca},
                       {QStringLiteral("@MIKTAR"), Dec("2")},
                       {QStringLiteral("@BIRIMID"), adet},
                       {QStringLiteral("@BIRIMCARPAN"), Dec("1")},
                       {QStringLiteral("@BIRIMFIYATI"), Dec("10")},
                       {QStringLiteral("@KDV"), Dec("8")},
                       {QStringLiteral("@DOVIZID"), tl},
                       {QStringLiteral("@DOVIZKURU"), Dec("1")},
                       {QStringLiteral("@DOVIZTUTARI"), Dec("20")},
                       {QStringLiteral("@KDVTUTARI"), Dec("1.6")},
                       {QStringLiteral("@HARICIINDIRIMTUTARI"), Dec("0")},
                       {QStringLiteral("@INDIRIMTUTARI"), Dec("0")},
                       {QStringLiteral("@TOPLAMTUTAR"), Dec("21.6")}};
        // The extras are appended, not merged. A name already in the list then comes twice, and
        // the later value counts, which is how a test replaces a single field of an otherwise good
        // line.
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return values;
    }
    qint64 InsertLine(qint64 ABelge, const TValues &AExtra = {}) const {
        return Exec(*conn, QStringLiteral("SP_FATURA_DETAY_INSERT;1"), LineValues(ABelge, AExtra));
    }
    TField LineValue(qint64 ALine, const char *AColumn) const {
        // A column name cannot be a bound parameter, so it is placed into the text; the callers
        // pass literals. The ID is bound.
        return Scalar(QStringLiteral("SELECT %1 FROM TBL_FATURA_DETAY WHERE ID = ?")
                          .arg(QLatin1String(AColumn)),
                      {ALine});
    }
};

// What the save sends, as the procedures take it.
TEST_P(FaturaDatabase, ParameterRules) {
    // All cases share this header and run in order on the same database, so the lines they insert
    // add up. They therefore check rows by ID and never by count.
    const qint64 belge = InsertHeader(*conn, "A-1", HareketTip::AlisFaturasi, cari);
    const std::vector<std::pair<const char *, std::function<void()>>> cases{
        {"the update returns the ID it was given, the insert a new one",
         [&] {
             // It needs a code of its own: a second "A-1" of this kind and account would be
             // refused.
             const qint64 second = InsertHeader(*conn, "A-2", HareketTip::AlisFaturasi, cari);
             EXPECT_GT(second, belge);
             // The header is saved with the code it already has, which must not count as taken by
             // itself. No "@ROWVERSION" is sent, and the update goes through without one.
             EXPECT_EQ(Exec(*conn, "SP_FATURA_MAIN_UPDATE;1",
                            {{"@ID", belge},
                             {"@BELGEKODU", "A-1"},
                             {"@CARIID", cari},
                             {"@BELGETARIHI", QDateTime(QDate(2026, 3, 11), QTime(0, 0))},
                             {"@HAREKETTIPID", 1},
                             {"@DEPOID", depo}}),
                       belge);
             const qint64 line = InsertLine(belge);
             EXPECT_GT(line, 0);
             EXPECT_EQ(Exec(*conn, "SP_FATURA_DETAY_UPDATE;1",
                            [&] {
                                // An update needs the full set of values and not just the ID,
                                // because a parameter left out clears what is stored.
                                TValues v = LineValues(belge);
                                v.insert(v.begin(), {QStringLiteral("@ID"), line});
                                return v;
                            }()),
                       line);
         }},
        {"an update without \"@ID\" is refused",
         [&] {
             // When nothing is raised the text is "", indexOf gives -1 and the check fails, so
             // this one line covers both the refusal and its wording.
             EXPECT_NE(ErrorOf([&] {
                           Exec(*conn, "SP_FATURA_MAIN_UPDATE;1", {{"@BELGEKODU", "X"}});
                       }).indexOf(QStringLiteral("@ID")),
                       -1);
         }},
        {"\"@ACIKLAMA\" set twice keeps the second value",
         [&] {
             // Another parameter stands between the two, so the rule is not limited to
             // neighbouring entries.
             const qint64 line = InsertLine(
                 belge, {{"@ACIKLAMA", "ilk"}, {"@DEPOID", depo}, {"@ACIKLAMA", "ikinci"}});
             EXPECT_EQ(LineValue(line, "ACIKLAMA").AsString(), QStringLiteral("ikinci"));
         }},
        {"\"@KUNYENO\" as an explicit NULL is no tag, a number is stored",
         [&] {
             const qint64 none = InsertLine(belge, {{"@KUNYENO", QVariant()}});
             EXPECT_TRUE(LineValue(none, "KUNYENO").IsNull());
             // This is the repeated-name rule again, now with NULL first: the number that follows
             // replaces it.
             const qint64 tagged =
                 InsertLine(belge, {{"@KUNYENO", QVariant()}, {"@KUNYENO", "2260000000001"}});
             EXPECT_EQ(LineValue(tagged, "KUNYENO").AsString(), QStringLiteral("2260000000001"));
         }},
        {"a parameter left unset on an update takes the stored value off",
         [&] {
             // The line is stored with a warehouse and 30 in VADE, then updated with neither. The
             // reference becomes NULL while the number falls back to 0; STOKID is sent again and
             // stays.
             const qint64 line = InsertLine(belge, {{"@DEPOID", depo}, {"@VADE", 30}});
             TValues v = LineValues(belge);
             v.insert(v.begin(), {QStringLiteral("@ID"), line});
             Exec(*conn, "SP_FATURA_DETAY_UPDATE;1", v);
             EXPECT_TRUE(LineValue(line, "DEPOID").IsNull());
             EXPECT_EQ(LineValue(line, "VADE").AsInteger(), 0);
             EXPECT_EQ(LineValue(line, "STOKID").AsLargeInt(), parca);
         }},
        {"0 for a reference that is optional stores none",
         [&] {
             // Both optional references are sent as 0. FIYATTIPID is read back as NULL; for
             // PLASIYERID the case shows only that the insert accepts the 0.
             const qint64 id = Exec(*conn, "SP_FATURA_MAIN_INSERT;1",
                                    {{"@BELGEKODU", "A-3"},
                                     {"@CARIID", cari},
                                     {"@BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                                     {"@HAREKETTIPID", 1},
                                     {"@DEPOID", depo},
                                     {"@FIYATTIPID", 0},
                                     {"@PLASIYERID", 0}});
             EXPECT_TRUE(
                 Scalar("SELECT FIYATTIPID FROM TBL_FATURA_MAIN WHERE ID = ?", {id}).IsNull());
         }},
    };
    for (const auto &[what, check] : cases) {
        // Adds the case's description to any failure below, since all cases fail from the same few
        // lines.
        SCOPED_TRACE(what);
        check();
    }
}

// A value the row needs that is missing or no number is refused naming the
// field, before the database sees it.
TEST_P(FaturaDatabase, MissingOrWrongValuesNameTheirField) {
    const qint64 belge = InsertHeader(*conn, "A-1", HareketTip::AlisFaturasi, cari);
    // Expected is a part of the message, not all of it. The first three rows lack a value, where
    // "" counts as missing just like NULL, and get the program's own sentence. The other three
    // hold something unusable and get the parameter's name: a word, a fraction for an ID, and an
    // amount with 17 digits before the point, where the widest amounts stored in these tests have
    // 15.
    const struct {
        const char *Param;
        QVariant Value;
        QString Expected;
    } cases[] = {
        {"@MIKTAR", QVariant(), QStringLiteral("Miktar Boş Geçilemez.!")},
        {"@BIRIMID", QStringLiteral(""), QStringLiteral("Birim Boş Geçilemez.!")},
        {"@DOVIZID", QVariant(), QStringLiteral("Döviz Boş Geçilemez.!")},
        {"@BIRIMFIYATI", QStringLiteral("on iki"), QStringLiteral("@BIRIMFIYATI")},
        {"@BIRIMID", QStringLiteral("1,5"), QStringLiteral("@BIRIMID")},
        {"@MIKTAR", Dec("12345678901234567.5"), QStringLiteral("@MIKTAR")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Param);
        // The bad value follows the good one of the same name from LineValues and replaces it, so
        // exactly one field is wrong in each round.
        const QString error = ErrorOf([&] { InsertLine(belge, {{c.Param, c.Value}}); });
        EXPECT_NE(error.indexOf(c.Expected), -1) << error.toStdString();
        // These words would come from the database's own message. Their absence shows that the
        // value was refused before a constraint had to catch it.
        EXPECT_EQ(error.indexOf(QStringLiteral("constraint"), 0, Qt::CaseInsensitive), -1);
        EXPECT_EQ(error.indexOf(QStringLiteral("null value"), 0, Qt::CaseInsensitive), -1);
    }
    // None of the refused inserts left a row behind.
    EXPECT_EQ(CountRows(*conn, FaturaTables::Detay), 0);
}

// Another invoice of the movement type and account with the code.
TEST_P(FaturaDatabase, DocumentCodeOfTheKindAndAccount) {
    const qint64 stored = InsertHeader(*conn, "F-100", HareketTip::AlisFaturasi, cari);
    InsertHeader(*conn, "POS-1", HareketTip::PosSatisFaturasi, cari);
    const QString taken = TakenCodeText(QStringLiteral("F-100"));
    // A NULL ID stands for an invoice not saved yet. stored + 1000 is some ID other than the
    // stored one, so the match counts as another invoice; with stored itself the invoice finds
    // only its own row and is let through.
    const struct {
        const char *What;
        QVariant ID;
        const char *Kod;
        int Tip;
        qint64 Cari;
        QString Expected;
    } cases[] = {
        {"a new invoice with the stored code", QVariant(), "F-100", 1, cari, taken},
        {"the code typed with blanks around it", QVariant(), " F-100 ", 1, cari, taken},
        {"another invoice being saved with it", stored + 1000, "F-100", 1, cari, taken},
        {"the stored invoice itself", stored, "F-100", 1, cari, QString()},
        {"another kind", QVariant(), "F-100", 4, cari, QString()},
        {"another account", QVariant(), "F-100", 1, cari2, QString()},
        {"another code", QVariant(), "F-101", 1, cari, QString()},
        {"an empty code", QVariant(), "", 1, cari, QString()},
        {"a POS invoice's receipt number again", QVariant(), "POS-1", 36, cari, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // The whole text is compared, so a refusal for some other reason fails as well. For the
        // allowed cases the expected text is empty.
        EXPECT_EQ(ErrorOf([&] {
                      Exec(*conn, "SP_FATURA_MAIN_EXIST;1",
                           {{"@ID", c.ID},
                            {"@BELGEKODU", c.Kod},
                            {"@HAREKETTIPID", c.Tip},
                            {"@CARIID", c.Cari}});
                  }),
                  c.Expected);
    }
    // The save refuses what the check reports, and writes nothing.
    EXPECT_EQ(ErrorOf([&] { InsertHeader(*conn, "F-100", HareketTip::AlisFaturasi, cari); }),
              taken);
    // Stored under a free code first, so that the update below would turn a valid invoice into a
    // duplicate.
    const qint64 other = InsertHeader(*conn, "F-200", HareketTip::AlisFaturasi, cari);
    // Only the ID and the new code are sent, and the refusal must still be the one about the code,
    // not one about the values left out.
    EXPECT_EQ(ErrorOf([&] {
                  Exec(*conn, "SP_FATURA_MAIN_UPDATE;1", {{"@ID", other}, {"@BELGEKODU", "F-100"}});
              }),
              taken);
    // The refused update left the old code in place.
    EXPECT_EQ(Scalar("SELECT BELGEKODU FROM TBL_FATURA_MAIN WHERE ID = ?", {other}).AsString(),
              QStringLiteral("F-200"));
    // The day-end's POS invoices may repeat a receipt number.
    EXPECT_GT(InsertHeader(*conn, "POS-1", HareketTip::PosSatisFaturasi, cari), 0);
    // The first return invoice shares its code with POS sales only; the second repeats the code
    // within its own kind and account, which an ordinary invoice may not do.
    EXPECT_GT(InsertHeader(*conn, "POS-1", HareketTip::PosIadeFaturasi, cari), 0);
    EXPECT_GT(InsertHeader(*conn, "POS-1", HareketTip::PosIadeFaturasi, cari), 0);
    // Six rows: F-100, F-200, two POS sales and two POS returns. The refused second F-100 would
    // have made a seventh.
    EXPECT_EQ(CountRows(*conn, FaturaTables::Main), 6);
}

// A new invoice's code field looks the code up as a bound value.
TEST_P(FaturaDatabase, InvoiceOfExactlyThisCode) {
    // The quote in the code would end a string literal early if the code were written into the SQL
    // text.
    const qint64 quoted = InsertHeader(*conn, "O'NEIL-1", HareketTip::SatisFaturasi, cari);
    InsertHeader(*conn, "X' OR '1'='1", HareketTip::AlisFaturasi, cari);
    // The code must match in full and the kind must match too: the same code under the other kind
    // finds nothing, and neither does its beginning "O'NEIL" below.
    EXPECT_EQ(FaturaOfCode(*conn, QStringLiteral("O'NEIL-1"), HareketTip::SatisFaturasi), quoted);
    EXPECT_EQ(FaturaOfCode(*conn, QStringLiteral("O'NEIL-1"), HareketTip::AlisFaturasi), 0);
    // Pasted into the SQL, this text would make the condition true and return the purchase invoice
    // stored above. As a bound value it is compared as plain text, equals no code and gives 0.
    EXPECT_EQ(FaturaOfCode(*conn, QStringLiteral("' OR '1'='1"), HareketTip::AlisFaturasi), 0);
    EXPECT_EQ(FaturaOfCode(*conn, QStringLiteral("O'NEIL"), HareketTip::SatisFaturasi), 0);
}

// Two workstations saving one code for one account and kind at once.
TEST_P(FaturaDatabase, OneCodeSavedAtOnceGivesOneInvoice) {
    // Each round uses a fresh code, which gives the two saves several chances to overlap.
    for (int round = 0; round < 3; ++round) {
        const QString kod = QStringLiteral("E-%1").arg(round);
        const QStringList errors = AtOnce(*db, 2, [&](TConnection &AConn, int) {
            AConn.Session().UserID = 1;
            InsertHeader(AConn, kod, HareketTip::AlisFaturasi, cari);
        });
        // Exactly one error means that one save got through and one was refused. It must also be
        // the usual text about the taken code, not a message about a lock or a unique index.
        EXPECT_EQ(errors, QStringList{TakenCodeText(kod)});
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN WHERE BELGEKODU = ?", {kod}), 1);
    }
}

// A save over a version that another workstation saved since is refused.
TEST_P(FaturaDatabase, StaleUpdateWritesNothing) {
    TDocument d = NewInvoice(QStringLiteral("R-1"));
    AddLine(d, parca, "1", "5", "5");
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    // Both copies are loaded before either is saved, so they start from the same row version.
    TDocument mine(FaturaKind(HareketTip::AlisFaturasi));
    ASSERT_TRUE(mine.Load(*conn, d.ID()));
    TDocument theirs(FaturaKind(HareketTip::AlisFaturasi));
    ASSERT_TRUE(theirs.Load(*conn, d.ID()));
    theirs.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("önce kaydedilen"));
    // This save moves the stored version on, which leaves the other copy outdated.
    ASSERT_TRUE(Save(theirs));

    // The outdated copy changes the header, changes a line and adds another, so a save that
    // stopped halfway would show in at least one of the checks below.
    mine.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("sonra kaydedilen"));
    mine.Lines()[0].Set(QStringLiteral("MIKTAR"), Dec("7"));
    mine.AddLine();
    EXPECT_FALSE(Save(mine));
    // The message names the header, the part whose version no longer fits.
    EXPECT_NE(prompt.Scripted().LastMessage().indexOf(QStringLiteral("Fatura Üst Bilgisi")), -1);
    EXPECT_EQ(Scalar("SELECT ACIKLAMA FROM TBL_FATURA_MAIN WHERE ID = ?", {d.ID()}).AsString(),
              QStringLiteral("önce kaydedilen"));
    // The quantity is still 1 and not 7: the line was not written although only the header was
    // outdated.
    EXPECT_EQ(Scalar("SELECT MIKTAR FROM TBL_FATURA_DETAY WHERE BELGEID = ?", {d.ID()}).AsDecimal(),
              DecimalOf("1"));
    // By the procedure: the version loaded first is refused, the current one saves.
    const QVariant old = mine.RowVersion();
    const QVariant now = theirs.RowVersion();
    const TValues base{
        {"@ID", d.ID()},        {"@BELGEKODU", "R-1"},
        {"@CARIID", cari},      {"@BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
        {"@HAREKETTIPID", 1},   {"@DEPOID", depo},
        {"@ACIKLAMA", "yordam"}};
    // The two calls send the same values apart from the version, so nothing else can explain why
    // one is refused and the other saves.
    TValues stale = base;
    stale.emplace_back(QStringLiteral("@ROWVERSION"), old);
    EXPECT_NE(ErrorOf([&] { Exec(*conn, "SP_FATURA_MAIN_UPDATE;1", stale); }), QString());
    TValues current = base;
    current.emplace_back(QStringLiteral("@ROWVERSION"), now);
    EXPECT_EQ(Exec(*conn, "SP_FATURA_MAIN_UPDATE;1", current), d.ID());
}

// 21 digits, 6 of them decimals, come back as they went, header and line.
TEST_P(FaturaDatabase, WidestAmountsComeBackExactly) {
    TDocument d = NewInvoice(QStringLiteral("W-1"));
    // 15 digits before the point and 6 after. A double holds about 15 to 17 significant digits, so
    // a conversion to one anywhere on the way would change the last decimals.
    const char *wide = "123456789012345.123456";
    d.Set(QStringLiteral("TOPLAMTUTAR"), Dec(wide));
    // The smallest step that six decimals allow; rounding to fewer would turn it into 0.
    d.Set(QStringLiteral("DOVIZKURU"), Dec("0.000001"));
    // The amounts are chosen for their width and do not multiply out. They have to be stored as
    // given, not calculated again.
    TDocumentRow &line = AddLine(d, tartili, "999999999999999.999999", wide, wide);
    line.Set(QStringLiteral("ISKONTO6"), Dec("-0.000001"));
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    TDocument again(FaturaKind(HareketTip::AlisFaturasi));
    ASSERT_TRUE(again.Load(*conn, d.ID()));
    EXPECT_EQ(again.Decimal(QStringLiteral("TOPLAMTUTAR")), DecimalOf(wide));
    EXPECT_EQ(again.Decimal(QStringLiteral("DOVIZKURU")), DecimalOf("0.000001"));
    // An assertion that stops the test, since the next line takes the first element.
    ASSERT_EQ(again.Lines().size(), 1u);
    const TDocumentRow &read = again.Lines()[0];
    EXPECT_EQ(read.Decimal(QStringLiteral("MIKTAR")), DecimalOf("999999999999999.999999"));
    EXPECT_EQ(read.Decimal(QStringLiteral("BIRIMFIYATI")), DecimalOf(wide));
    EXPECT_EQ(read.Decimal(QStringLiteral("ISKONTO6")), DecimalOf("-0.000001"));
    EXPECT_EQ(read.Text(QStringLiteral("STOKKODU")), QStringLiteral("S002"));
    EXPECT_EQ(read.Text(QStringLiteral("BIRIM")), QStringLiteral("KG"));
}

// An invoice with everything below it, saved, loaded and saved again.
TEST_P(FaturaDatabase, SavedAndLoadedAsADocument) {
    TDocument d = NewInvoice(QStringLiteral("D-1"));
    d.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("Mart teslimi"));
    // The sum of the two line totals below, 21.6 + 12.15 = 33.75.
    d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("33.75"));
    // Everything below this line is added before the second line, and the first serial number is
    // filled before the next one is added. The references are then finished with, whether or not
    // adding a row moves earlier ones.
    TDocumentRow &first = AddLine(d, parca, "2", "10", "21.6");
    TDocumentRow &seri = first.AddChild(TFaturaKind::lsSeri);
    seri.Set(QStringLiteral("STOKID"), parca);
    seri.Set(QStringLiteral("SERINO"), QStringLiteral("SN-1"));
    first.AddChild(TFaturaKind::lsSeri).Set(QStringLiteral("SERINO"), QStringLiteral("SN-2"));
    TDocumentRow &masraf = first.AddChild(TFaturaKind::lsMasraf);
    masraf.Set(QStringLiteral("MASRAFTIPID"), masrafTip);
    // One value for all five columns is enough, since only storing and loading are tested here,
    // not the arithmetic.
    for (const char *column : {"KDV", "MIKTAR", "FIYAT", "ARATOPLAM", "TOPLAMTUTAR"})
        masraf.Set(QLatin1String(column), Dec("1.25"));
    first.AddChild(TFaturaKind::lsKunye).Set(QStringLiteral("KUNYENO"), QStringLiteral("2260001"));
    AddLine(d, tartili, "0.75", "16", "12.15");
    TDocumentRow &header = d.AddChild(TFaturaKind::hsMasraf);
    header.Set(QStringLiteral("MASRAFTIPID"), masrafTip);
    for (const char *column : {"KDV", "MIKTAR", "FIYAT", "ARATOPLAM", "TOPLAMTUTAR"})
        header.Set(QLatin1String(column), Dec("4"));
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();

    // A fresh document, so what is checked below can only come from the database.
    TDocument again(FaturaKind(HareketTip::AlisFaturasi));
    ASSERT_TRUE(again.Load(*conn, d.ID()));
    EXPECT_EQ(again.Text(QStringLiteral("BELGEKODU")), QStringLiteral("D-1"));
    EXPECT_EQ(again.Text(QStringLiteral("CARIKODU")), QStringLiteral("C001"));
    EXPECT_EQ(again.Text(QStringLiteral("ADRES")), QStringLiteral("Atatürk Cad. 5"));
    EXPECT_EQ(again.Text(QStringLiteral("DEPOADI")), QStringLiteral("MERKEZ DEPO"));
    EXPECT_EQ(again.Text(QStringLiteral("MASRAFMERKEZI")), QStringLiteral("MERKEZ"));
    EXPECT_EQ(again.Id(QStringLiteral("HAREKETTIPID")), HareketTip::AlisFaturasi);
    EXPECT_EQ(again.Date(QStringLiteral("BELGETARIHI")), QDate(2026, 3, 10));
    // Only checked for not being empty, as the wording is not the subject here.
    EXPECT_FALSE(again.Text(QStringLiteral("TOPLAMTUTARYAZI")).isEmpty());
    EXPECT_EQ(again.Children(TFaturaKind::hsAdres).size(), 1u); // written though never filled
    ASSERT_EQ(again.Lines().size(), 2u);
    const TDocumentRow &l1 = again.Lines()[0];
    EXPECT_EQ(l1.Children(TFaturaKind::lsSeri).size(), 2u);
    ASSERT_EQ(l1.Children(TFaturaKind::lsMasraf).size(), 1u);
    EXPECT_EQ(l1.Children(TFaturaKind::lsMasraf)[0].Decimal(QStringLiteral("TOPLAMTUTAR")),
              DecimalOf("1.25"));
    ASSERT_EQ(l1.Children(TFaturaKind::lsKunye).size(), 1u);
    EXPECT_EQ(l1.Children(TFaturaKind::lsKunye)[0].Text(QStringLiteral("KUNYENO")),
              QStringLiteral("2260001"));
    EXPECT_EQ(again.Lines()[1].Text(QStringLiteral("STOKADI")), QStringLiteral("BEYAZ PEYNİR"));
    EXPECT_EQ(again.Children(TFaturaKind::hsMasraf).size(), 1u);

    // Saved again as loaded: nothing below a line is there twice.
    ASSERT_TRUE(Save(again)) << prompt.Scripted().LastMessage().toStdString();
    // The loaded document holds 2 serial numbers, 1 tag and 1 expense. Inserting them again
    // without removing or matching the stored rows would give 4, 2 and 2.
    EXPECT_EQ(CountRows(*conn, FaturaTables::Serino), 2);
    EXPECT_EQ(CountRows(*conn, FaturaTables::Kunye), 1);
    EXPECT_EQ(CountRows(*conn, FaturaTables::DetayMasraf), 1);
    EXPECT_EQ(CountRows(*conn, FaturaTables::Adres), 1);
    EXPECT_EQ(CountRows(*conn, FaturaTables::Detay), 2);
}

// A line's delete takes what hangs on it, a header's delete everything below
// it; what the invoice names stays and cannot be deleted meanwhile.
TEST_P(FaturaDatabase, WhatGoesWithHeaderAndLine) {
    TDocument d = NewInvoice(QStringLiteral("K-1"));
    // Both lines get the same set of sub-records, so after one is deleted the other shows what a
    // kept line looks like.
    for (qint64 stok : {parca, tartili}) {
        TDocumentRow &line = AddLine(d, stok, "1", "2", "2");
        line.AddChild(TFaturaKind::lsSeri).Set(QStringLiteral("SERINO"), QStringLiteral("S"));
        TDocumentRow &m = line.AddChild(TFaturaKind::lsMasraf);
        m.Set(QStringLiteral("MASRAFTIPID"), masrafTip);
        for (const char *column : {"KDV", "MIKTAR", "FIYAT", "ARATOPLAM", "TOPLAMTUTAR"})
            m.Set(QLatin1String(column), Dec("1"));
        line.AddChild(TFaturaKind::lsKunye).Set(QStringLiteral("KUNYENO"), QStringLiteral("K"));
    }
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    // Read before the line is deleted, because the counts below need the ID after the line is
    // gone.
    const qint64 firstLine = d.Lines()[0].ID();

    // The stock has the line's movement by now, which its delete refuses first.
    for (const auto &[what, proc, target, text] :
         {std::tuple{"a stock on a line", "SP_STOK_MAIN_DELETE;1", parca,
                     "Hareket Görmüş Stok Silinemez"},
          std::tuple{"the invoice's account", "SP_CARI_MAIN_DELETE;1", cari, "Kullanımda"},
          std::tuple{"the invoice's warehouse", "SP_DEPO_MAIN_DELETE;1", depo, "Kullanımda"}}) {
        SCOPED_TRACE(what);
        // Each record is named by the saved invoice, so its own delete must fail with the text
        // given for it.
        const QString error = ErrorOf([&] { Exec(*conn, proc, {{"@ID", target}}); });
        EXPECT_NE(error.indexOf(QString::fromUtf8(text)), -1) << error.toStdString();
    }

    const QString serino = QStringLiteral("SP_FATURA_DETAY_SERINO_DELETE");
    const QString masraf = QStringLiteral("SP_FATURA_DETAY_MASRAF_DELETE");
    const QString kunye = QStringLiteral("SP_FATURA_DETAY_KUNYE_DELETE");
    const QString detay = QStringLiteral("SP_FATURA_DETAY_DELETE");
    const QString adresDelete = QStringLiteral("SP_FATURA_ADRES_DELETE");
    // Created after the first save, so the counts cover only what follows. The catalogue knows the
    // procedures by their bare names, without the ";1" used in the calls.
    TCallCounter counter({serino, masraf, kunye, detay, adresDelete});
    // This only marks the line; the row is removed by the save that follows.
    d.Lines()[0].MarkDeleted();
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    // The deleted line's sub-records get no call; the kept line's serial
    // numbers and tag are written anew, after one delete each.
    EXPECT_EQ(counter.Calls(detay), 1);
    EXPECT_EQ(counter.Calls(serino), 1);
    EXPECT_EQ(counter.Calls(kunye), 1);
    // The kept line's expense is not deleted first, unlike its serial number and tag.
    EXPECT_EQ(counter.Calls(masraf), 0);
    // The deleted line's sub-records are gone although no call was made for them, so they went
    // with the line's own delete.
    for (const QString &table :
         {FaturaTables::Serino, FaturaTables::DetayMasraf, FaturaTables::Kunye})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE DETAYID = ?").arg(table),
                        {firstLine}),
                  0)
            << table.toStdString();
    // Of the two lines with one serial number each, the kept one still has its own, once.
    EXPECT_EQ(CountRows(*conn, FaturaTables::Serino), 1);
    EXPECT_EQ(CountRows(*conn, FaturaTables::Detay), 1);

    counter.Reset();
    // Deleting a document asks for confirmation, so the answer has to be ready before the call.
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(d.Delete(*conn, TDocumentAccess(), prompt.Scripted()))
        << prompt.Scripted().LastMessage().toStdString();
    // Not even the lines or the address get a call of their own: the header's delete alone must
    // empty all the tables below.
    for (const QString &proc : {serino, masraf, kunye, detay, adresDelete})
        EXPECT_EQ(counter.Calls(proc), 0) << proc.toStdString();
    for (const QString &table :
         {FaturaTables::Main, FaturaTables::Adres, FaturaTables::Detay, FaturaTables::Serino,
          FaturaTables::DetayMasraf, FaturaTables::Kunye, FaturaTables::ModelDetay})
        EXPECT_EQ(CountRows(*conn, table), 0) << table.toStdString();
    // The same delete was refused above. It works now because the movement that blocked it went
    // with the invoice.
    EXPECT_EQ(Exec(*conn, "SP_STOK_MAIN_DELETE;1", {{"@ID", parca}}), 0);
}

// A model line keeps exactly the variant rows of its last save, and goes
// with its invoice.
TEST_P(FaturaDatabase, ModelLinesWithTheirVariants) {
    const qint64 model =
        CallProc(*conn, "SP_MODEL_MAIN_INSERT;1", {{"@MODELKODU", "M01"}, {"@MODELADI", "GÖMLEK"}});
    TDocument d = NewInvoice(QStringLiteral("M-1"));
    // An ordinary line, which also serves as the source of values for the model line below.
    AddLine(d, parca, "1", "2", "2");
    TDocumentRow &line = d.AddChild(TFaturaKind::hsModel);
    // Everything but the stock is copied, since a model line names a model instead and its stocks
    // are in the variant rows.
    for (const auto &[name, value] : d.Lines()[0].Values().asKeyValueRange())
        if (name != QLatin1String("STOKID") && name != QLatin1String("STOKKODU"))
            line.Set(name, value);
    line.Set(QStringLiteral("MODELID"), model);
    line.Set(QStringLiteral("MODELKODU"), QStringLiteral("M01"));
    // The two halves add up to the quantity of 1 copied from the ordinary line.
    for (const auto &[stok, miktar] : {std::pair{parca, "0.5"}, std::pair{tartili, "0.5"}}) {
        TDocumentRow &v = line.AddChild(TFaturaKind::msStok);
        v.Set(QStringLiteral("STOKID"), stok);
        v.Set(QStringLiteral("MIKTAR"), Dec(miktar));
    }
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    TDocument again(FaturaKind(HareketTip::AlisFaturasi));
    ASSERT_TRUE(again.Load(*conn, d.ID()));
    ASSERT_EQ(again.Children(TFaturaKind::hsModel).size(), 1u);
    EXPECT_EQ(again.Children(TFaturaKind::hsModel)[0].Text(QStringLiteral("MODELADI")),
              QStringLiteral("GÖMLEK"));
    EXPECT_EQ(again.Children(TFaturaKind::hsModel)[0].Children(TFaturaKind::msStok).size(), 2u);
    // Saved twice so that variants added instead of replaced would show: 4 rows after the first
    // save and 6 after the second, instead of 2. The second save also needs the first to have left
    // the document with the current row version.
    ASSERT_TRUE(Save(again)) << prompt.Scripted().LastMessage().toStdString();
    ASSERT_TRUE(Save(again)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, FaturaTables::ModelStok), 2);
    // The model cannot be deleted while an invoice line names it; the exact text is left open.
    EXPECT_NE(ErrorOf([&] { Exec(*conn, "SP_MODEL_MAIN_DELETE;1", {{"@ID", model}}); }), QString());

    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(again.Delete(*conn, TDocumentAccess(), prompt.Scripted()))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, FaturaTables::ModelDetay), 0);
    EXPECT_EQ(CountRows(*conn, FaturaTables::ModelStok), 0);
}

// A line the database refuses names its row and stock, in the program's words.
TEST_P(FaturaDatabase, RefusedLineNamesItsRow) {
    TDocument d = NewInvoice(QStringLiteral("N-1"));
    AddLine(d, parca, "1", "2", "2");
    // The unit is removed from the second line only, so the first line is good and would be
    // written before the error comes up.
    AddLine(d, tartili, "1", "2", "2").Set(QStringLiteral("BIRIMID"), QVariant());
    EXPECT_FALSE(Save(d));
    // The row is counted from 1, so the second line is "2", followed by its stock code. The reason
    // after the line break is the same sentence that the procedure gives when called directly.
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("2 Nolu Satırda S002 Kodlu Stokta Hata Oluştu.!\r\nHata : "
                             "Birim Boş Geçilemez.!"));
    // The header and the first line had nothing wrong, yet neither remains: the save is undone as
    // a whole.
    EXPECT_EQ(CountRows(*conn, FaturaTables::Main), 0);
    EXPECT_EQ(CountRows(*conn, FaturaTables::Detay), 0);
}

// Runs every test above once per database. The backend's name becomes part of the test name, where
// GoogleTest accepts only letters, digits and underscores and needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(Backends, FaturaDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
