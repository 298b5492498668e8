/*
 * Covers number formatting, the seeded random source and events. The formatting cases fix rounding
 * and signs, the random ones repeatability and bounds. The event tests check who is called after a
 * handler is removed, its owner is destroyed, or it is unsubscribed while the event is being
 * invoked.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace mr {
namespace {

// Exact midpoints round away from zero: 0.125 gives 0.13 and -1234.5 gives -1,235. A value that
// rounds to zero loses its minus sign, as -0.04 does.
TEST(FormatTest, NumbersAsTheGameShowsThem) {
  struct Case {
    std::string actual, expected;
  } cases[] = {
      {Format::N0(0), "0"},
      {Format::N0(999), "999"},
      {Format::N0(1234567), "1,234,567"},
      {Format::N0(-1234.5), "-1,235"},
      {Format::F(0.125, 2), "0.13"},
      {Format::F(2.5, 0), "3"},
      {Format::F(-0.04, 1), "0.0"},
      {Format::F(1.5, 8), "1.50000000"},
      {Format::F(0.285, 2), "0.28"},  // the double just below the midpoint
      {Format::F(99.995, 2), "100.00"},
      {Format::F(9.96, 1), "10.0"},
      {Format::D(5, 2), "05"},
      {Format::D(123, 2), "123"},
      {Format::Vector({0, 0, 1.5f}, 8), "(0.00000000, 0.00000000, 1.50000000)"},
      {Format::Vector({1, -2.25f, 3}), "(1.0, -2.3, 3.0)"},
      {Format::Coords(3, -1), "(3, -1)"},
      {Format::Short(0.1f), "0.1"},
      {Format::Short(1000), "1000"},
      {Format::Short(-2.5), "-2.5"},
      {Format::Short(-0.0001), "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

TEST(RandomTest, SeedReproducesTheSequenceAndRangesHoldTheirBounds) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i)
    first.push_back(Random::Range(0, 1000));
  Random::Seed(42);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(Random::Range(0, 1000), first[i]);

  // The upper bound is exclusive for integers, so the values are -2, -1, 0 and 1. With 2000 draws,
  // missing one of the four is practically impossible. The float range may return its upper bound.
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 2);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 2);
    seen.insert(v);
    float f = Random::Range(0.9f, 1.2f);
    EXPECT_GE(f, 0.9f);
    EXPECT_LE(f, 1.2f);
  }
  EXPECT_EQ(seen.size(), 4u);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(EventTest, SubscribeUnsubscribeAndListeners) {
  Event<int> e;
  EXPECT_FALSE(e.HasListeners());
  int sum = 0;
  uint64_t a = e.Subscribe([&](int v) { sum += v; });
  // The factor of 10 shows in the sum which handler ran: 1 + 10 gives 11, and the second handler
  // alone then adds 10 to make 21.
  e.Subscribe([&](int v) { sum += 10 * v; });
  e.Invoke(1);
  EXPECT_EQ(sum, 11);
  e.Unsubscribe(a);
  e.Invoke(1);
  EXPECT_EQ(sum, 21);
  e.Clear();
  EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, HandlersOfDestroyedOwnersAreSkipped) {
  Engine engine;
  Event<> e;
  int calls = 0;
  GameObject* owner = GameObject::Create("owner");
  e.Subscribe(owner, [&] { ++calls; });
  EXPECT_TRUE(e.HasListeners());
  Destroy(owner);
  engine.RunFrame(1 / 60.0f);
  // Nobody unsubscribed: the destroyed owner alone makes the event count as having no listeners,
  // even before an Invoke.
  EXPECT_FALSE(e.HasListeners());
  e.Invoke();
  EXPECT_EQ(calls, 0);
}

TEST(EventTest, UnsubscribingDuringInvokeSkipsTheRemovedHandler) {
  Event<> e;
  int second = 0;
  uint64_t token = 0;
  // The token is captured by reference because the next Subscribe is what fills it in. Handlers
  // run in the order they subscribed, so this one removes the second before its turn comes.
  e.Subscribe([&] { e.Unsubscribe(token); });
  token = e.Subscribe([&] { ++second; });
  e.Invoke();
  EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace mr
