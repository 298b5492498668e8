/*
 * Keeps two start marks on one clock: Start moves only the lap's mark, so End still measures from
 * creation.
 */
#include "game/level_play/elapsed_time.h"

#include "engine/core/time.h"

namespace mr {

// startTime is declared first and so initialized first, which lets currStartTime copy it.
ElapsedTime::ElapsedTime() : startTime(Time::RealTimeSinceStartup()), currStartTime(startTime) {}

void ElapsedTime::Start() { currStartTime = Time::RealTimeSinceStartup(); }

float ElapsedTime::Stop() const { return Time::RealTimeSinceStartup() - currStartTime; }

float ElapsedTime::End() const { return Time::RealTimeSinceStartup() - startTime; }

}  // namespace mr
