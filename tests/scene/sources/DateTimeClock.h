// The date source's machine for tests: the wall clock runs with the manual scene clock from a
// chosen UTC instant, the machine's zone is fixed, and the uptime counts from a chosen start.
#pragma once

#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/sources/DateTimeSystem.h"
#include "shared/KDateTime.h"

#include <cstdint>
#include <utility>

class DateTimeClock {
public:
    // utc: the wall clock when the manual clock reads 0; zoneSeconds: the machine's zone.
    DateTimeClock(const scene::ManualSceneRuntime& rt, KDateTime::TDateTime utc, std::int64_t zoneSeconds,
                  DateTimeFormat::TFormatSettings settings = {})
        : m_rt(rt), m_utc(utc), m_zone(zoneSeconds), m_settings(std::move(settings)) {
        KDateTime::Platform platform = KDateTime::LocalPlatform();
        platform.unixNow = [this] {
            return KDateTime::DateTimeToUnix(m_utc) + static_cast<double>(m_rt.clock.milliseconds()) / 1000.0;
        };
        platform.utcOffsetAt = [this](std::int64_t) { return m_zone; };
        KDateTime::SetPlatform(std::move(platform));
        DateTimeSystem::SetDateTimeSystem(
            {[this] { return upTimeStartMs + static_cast<std::uint64_t>(m_rt.clock.milliseconds()); },
             [this] { return m_settings; }});
    }
    ~DateTimeClock() {
        KDateTime::SetPlatform(KDateTime::LocalPlatform());
        DateTimeSystem::SetDateTimeSystem(DateTimeSystem::LocalDateTimeSystem());
    }
    DateTimeClock(const DateTimeClock&) = delete;
    DateTimeClock& operator=(const DateTimeClock&) = delete;

    // The uptime when the manual clock reads 0.
    std::uint64_t upTimeStartMs = 0;

private:
    const scene::ManualSceneRuntime& m_rt;
    KDateTime::TDateTime m_utc;
    std::int64_t m_zone;
    DateTimeFormat::TFormatSettings m_settings;
};
