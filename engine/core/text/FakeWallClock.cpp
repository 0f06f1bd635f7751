/*
 * Stores one UTC instant and an offset and works out local time on each call, so a new offset
 * shows at once without moving UTC.
 */
#include "core/text/FakeWallClock.h"

namespace redline {

FakeWallClock::FakeWallClock(DateTime utcNow, TimeSpan offset)
    : utc(utcNow.WithKind(DateTimeKind::Utc)), localOffset(offset) {}

DateTime FakeWallClock::UtcNow() const { return utc; }

DateTime FakeWallClock::LocalNow() const { return utc.Add(localOffset).WithKind(DateTimeKind::Local); }

void FakeWallClock::SetUtcNow(DateTime utcNow) { utc = utcNow.WithKind(DateTimeKind::Utc); }

void FakeWallClock::SetLocalOffset(TimeSpan offset) { localOffset = offset; }

void FakeWallClock::Advance(TimeSpan span) { utc = utc.Add(span); }

}  // namespace redline
