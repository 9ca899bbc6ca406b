#pragma once
// Several workstations on one company database at the same moment.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

// Runs AWork once for each of AStations workstations (0 to AStations - 1),
// each on a thread of its own with a connection of its own, all let go at
// the same moment; the database errors they raised, in no set order.
inline QStringList AtOnce(const TTestDatabase &ADb, int AStations,
                          const std::function<void(TConnection &, int)> &AWork) {
    std::latch start(AStations);
    std::mutex mutex;
    QStringList errors;
    auto station = [&](int AStation) {
        auto conn = ADb.Connect();
        start.arrive_and_wait();
        try {
            AWork(*conn, AStation);
        } catch (const EDatabaseError &e) {
            const std::lock_guard<std::mutex> lock(mutex);
            errors << e.Message;
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < AStations; ++n)
        threads.emplace_back(station, n);
    for (std::thread &t : threads)
        t.join();
    return errors;
}
