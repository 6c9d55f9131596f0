/*
 * Keeps one date-time system for the process, made from LocalDateTimeSystem on first use;
 * SetDateTimeSystem replaces it and CurrentDateTimeSystem reads it.
 */
#include "scene/sources/DateTimeSystem.h"

#include <utility>

namespace DateTimeSystem {

namespace {

TDateTimeSystem& Slot() {
    static TDateTimeSystem system = LocalDateTimeSystem();
    return system;
}

} // namespace

void SetDateTimeSystem(TDateTimeSystem system) {
    Slot() = std::move(system);
}

// The reference stays valid, but it shows whatever a later SetDateTimeSystem stores.
const TDateTimeSystem& CurrentDateTimeSystem() {
    return Slot();
}

} // namespace DateTimeSystem
