/*
 * Remembers each registration function by its address; the mutex makes test and insert one step.
 */
#include "core/db/Registration.h"

#include <mutex>
#include <unordered_set>

bool FirstRegistration(void (*registration)()) {
    static std::mutex mutex;
    static std::unordered_set<void (*)()> done;
    const std::lock_guard<std::mutex> lock(mutex);
    return done.insert(registration).second;
}
