/*
 * Checks the file names built from a register number and a date, and the tones the alert sends to
 * the speaker. Both name tests run through one shared table, the second under foreign regional
 * settings. The alert test puts a recorder in the place of the global beeper and takes it out
 * again before it compares.
 */
#include "core/outside/RegisterFiles.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>
#include <vector>

namespace {

using TNameFunction = QString (*)(const QString &, const QDate &);

struct NameCase {
    TNameFunction function;
    const char *kasaNo;
    QDate date;
    const char *expected;
};

// A name is the prefix, the date as ddMMyy, a dot and the register number filled with zeros to
// three digits: 12 on 5 March 2026 gives Hi050326.012. Longer numbers such as 1234 stay whole,
// blanks around the number are dropped, and the year 2100 is written as 00.
const std::vector<NameCase> &NameCases() {
    static const std::vector<NameCase> cases = {
        {HrFileName, "7", QDate(2026, 3, 5), "Hr050326.007"},
        {HiFileName, "12", QDate(2026, 3, 5), "Hi050326.012"},
        {HiFileName, "123", QDate(2026, 3, 5), "Hi050326.123"},
        {HiFileName, "1234", QDate(2026, 3, 5), "Hi050326.1234"},
        {HdFileName, "1", QDate(1999, 12, 31), "Hd311299.001"},
        {ToFileName, "1", QDate(2000, 1, 1), "To010100.001"},
        {HiFileName, "12", QDate(2024, 2, 29), "Hi290224.012"},
        {HrFileName, "12", QDate(2025, 3, 1), "Hr010325.012"},
        {ToFileName, "123", QDate(2100, 10, 9), "To091000.123"},
        {HdFileName, " 5 ", QDate(2026, 11, 30), "Hd301126.005"},
    };
    return cases;
}

TEST(RegisterFiles, MovementFileNames) {
    for (const NameCase &c : NameCases())
        EXPECT_EQ(c.function(QString::fromUtf8(c.kasaNo), c.date), QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(RegisterFiles, NamesDoNotDependOnTheRegionalDateFormat) {
    // The default locale holds for the whole process, so the current one is kept here and set
    // again after the loop.
    const QLocale saved;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Japanese, QLocale::Japan)}) {
        QLocale::setDefault(locale);
        for (const NameCase &c : NameCases())
            EXPECT_EQ(c.function(QString::fromUtf8(c.kasaNo), c.date),
                      QString::fromUtf8(c.expected))
                << c.expected << " in " << locale.name().toStdString();
    }
    QLocale::setDefault(saved);
}

TEST(RegisterFiles, OrderFileHasOneName) {
    EXPECT_EQ(SipFileName(QStringLiteral("7"), QDate(2026, 3, 5)),
              QStringLiteral("SIP00010001.DAT"));
    // Neither argument enters the name, so even an empty number and an invalid date give the same
    // result.
    EXPECT_EQ(SipFileName(QString(), QDate()), QStringLiteral("SIP00010001.DAT"));
}

// Writes down what the alert asks of the speaker instead of making a sound.
class TRecordingBeeper : public TBeeper {
public:
    void Beep(int AFrequencyHz, int ADurationMs) override {
        Events.push_back({true, AFrequencyHz, ADurationMs});
    }
    void Pause(int ADurationMs) override { Events.push_back({false, 0, ADurationMs}); }

    struct Event {
        bool beep;
        int frequency;
        int duration;
        // Lets the whole sequence of events be compared with one vector comparison, order
        // included.
        bool operator==(const Event &) const = default;
    };
    std::vector<Event> Events;
};

TEST(RegisterFiles, AlertBeepIsThreeTonesWithPausesBetween) {
    TRecordingBeeper recorder;
    // The recorder lives on the stack of this test, so the global beeper must be reset before the
    // test returns.
    SetBeeper(&recorder);
    AlertBeep();
    SetBeeper(nullptr);

    using E = TRecordingBeeper::Event;
    const std::vector<E> expected = {
        {true, 2000, 200}, {false, 0, 100}, {true, 2000, 200}, {false, 0, 100}, {true, 2000, 200}};
    EXPECT_EQ(recorder.Events, expected);
    EXPECT_NE(&Beeper(), static_cast<TBeeper *>(&recorder)); // the system beep is back
}

} // namespace
