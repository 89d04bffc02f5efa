/*
 * Gives the time in seconds from a replaceable function, or from the system clock's epoch when
 * none is set.
 */
#include "engine/services/WallClock.h"

#include <chrono>

namespace engine::services {
namespace WallClock {

namespace {
// A function-local static is ready even when first used during static initialisation.
std::function<double()>& source() {
    static std::function<double()> fn;
    return fn;
}
}  // namespace

double nowSeconds() {
    if (source()) return source()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setSource(std::function<double()> secondsFn) { source() = std::move(secondsFn); }

}  // namespace WallClock
}  // namespace engine::services
