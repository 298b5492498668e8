/*
 * Keeps one counter per turn rating, indexed by the rating's enum value, and writes the counters
 * to the engine's summary. Single turns and whole performances are added to the same counters, so
 * feeding in a turn and also the performance that contains it counts it twice.
 */
#include "game/level_play/turn_quality_tally.h"

#include <string>

#include "engine/core/engine.h"

namespace mr {
namespace {

// Spelled out so that the order of the summary does not depend on the enum's values.
constexpr TurnQuality SUMMARY_ORDER[TURN_QUALITY_COUNT] = {TurnQuality::Perfect, TurnQuality::Normal,
                                                           TurnQuality::TooLate, TurnQuality::TooEarly};

size_t IndexOf(TurnQuality quality) { return static_cast<size_t>(quality); }

// Guards the array index: for a value outside the range, Add does nothing and Count returns 0.
bool IsKnown(TurnQuality quality) {
  return static_cast<int>(quality) >= 0 && static_cast<int>(quality) < TURN_QUALITY_COUNT;
}

}  // namespace

void TurnQualityTally::Add(TurnQuality quality) {
  if (IsKnown(quality)) counts[IndexOf(quality)] = SaturatingAdd(counts[IndexOf(quality)], 1);
}

void TurnQualityTally::Add(const LevelPerformance& performance) {
  // Relies on turnQualities being indexed by rating in the same way as counts.
  for (size_t i = 0; i < counts.size(); ++i)
    counts[i] = SaturatingAdd(counts[i], performance.turnQualities[i]);
}

int TurnQualityTally::Count(TurnQuality quality) const { return IsKnown(quality) ? counts[IndexOf(quality)] : 0; }

int TurnQualityTally::Total() const {
  int total = 0;
  for (int count : counts)
    total = SaturatingAdd(total, count);
  return total;
}

const char* TurnQualityTally::SummaryKey(TurnQuality quality) {
  switch (quality) {
    case TurnQuality::Perfect:
      return "turns_perfect";
    case TurnQuality::Normal:
      return "turns_normal";
    case TurnQuality::TooLate:
      return "turns_late";
    case TurnQuality::TooEarly:
      return "turns_early";
  }
  // Reached only by a value that matches no enumerator, such as one made by a cast.
  return "turns_unknown";
}

void TurnQualityTally::WriteSummary(Engine& engine) const {
  for (TurnQuality quality : SUMMARY_ORDER)
    engine.SetSummaryValue(SummaryKey(quality), std::to_string(Count(quality)));
}

}  // namespace mr
