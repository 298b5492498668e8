// Which contacts are delivered, to whom, how often and in what order.
#include <stdexcept>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "physics_fixture.h"

namespace mr::test {
namespace {

using Kinds = std::vector<std::string>;

// A step advances 0.02 s, so 60 steps at 10 units per second take the car from z -3 to 9, and 45
// steps back bring it to z 0, in the middle of the zone. Both objects stay active, so both must
// hear the same sequence.
TEST_F(PhysicsTest, EnteringLeavingAndReenteringATriggerReportsTwoEnters) {
  GameObject* car = Car("Car", {0, 0, -3}, {1, 1, 1});
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 1, 1}, true);
  Driver* driver = DriverOf(car);
  driver->velocity = {0, 0, 10};
  Step(60);  // through the zone and out
  driver->velocity = {0, 0, -10};
  Step(45);  // back into it, stopping inside
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit", "TriggerEnter"}), RecorderOf(car)->Kinds());
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit", "TriggerEnter"}), RecorderOf(zone)->Kinds());
  EXPECT_EQ("Zone", RecorderOf(car)->entries[0].other);
  EXPECT_EQ("Car", RecorderOf(zone)->entries[0].other);
}

TEST_F(PhysicsTest, TriggerEnterArrivesInTheStepThatMadeTheOverlap) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Box("Zone", {0, 0, 0.8f}, {2, 1, 0.2f}, true);  // from 0.7 to 0.9: 0.2 beyond the car's front
  Step();
  ASSERT_TRUE(RecorderOf(car)->entries.empty());
  // One step is one frame, so a recorded frame of before + 1 means the enter was not put off to a
  // later step.
  long before = Time::FrameCount();
  car->transform.SetPosition({0, 0, 0.3f});  // front now at 0.8, inside the zone
  Step();
  ASSERT_EQ(1, RecorderOf(car)->Count("TriggerEnter"));
  EXPECT_EQ(before + 1, RecorderOf(car)->entries[0].frame);
}

TEST_F(PhysicsTest, TriggerSwitchedOnUnderAStandingCarReportsAnEnterAtTheNextStep) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 2});
  GameObject* zone = Box("TurnZone", {0, 0, 0.5f}, {2, 1, 1}, true);
  zone->SetActive(false);
  Step(40);  // long enough for a resting body to fall asleep, if bodies slept
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
  zone->SetActive(true);
  long switchedOn = Time::FrameCount();
  Step();
  ASSERT_EQ(1, RecorderOf(car)->Count("TriggerEnter"));
  EXPECT_EQ(switchedOn + 1, RecorderOf(car)->entries[0].frame);
  EXPECT_EQ(1, RecorderOf(zone)->Count("TriggerEnter"));
}

// Both objects hear the first enter and, after the zone comes back, the second one. The exit goes
// to the car alone, because the zone is inactive when the contact ends and gets no callback.
TEST_F(PhysicsTest, TriggerSwitchedOffUnderACarGivesTheCarAnExitAndTheZoneNothing) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 2});
  GameObject* zone = Box("TurnZone", {0, 0, 0}, {2, 1, 1}, true);
  Step();
  zone->SetActive(false);
  Step(3);
  zone->SetActive(true);
  Step(3);
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit", "TriggerEnter"}), RecorderOf(car)->Kinds());
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerEnter"}), RecorderOf(zone)->Kinds());
}

TEST_F(PhysicsTest, DisabledColliderTakesNoPart) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* wall = Box("Wall", {0, 0, 2}, {4, 2, 0.2f});
  // The object stays active and just its collider is off. With the collider on, the car would stop
  // at z 1.4, its front against the wall's face at 1.9; now 40 steps carry it the full 8 units.
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  DriverOf(car)->velocity = {0, 0, 10};
  Step(40);
  EXPECT_NEAR(8.0f, car->transform.Position().z, 1e-3f);  // drove straight through
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
  EXPECT_TRUE(RecorderOf(wall)->entries.empty());
  EXPECT_EQ(1u, world->ColliderCount());
}

struct PairCase {
  const char* name;
  bool firstTrigger, firstMoving;
  bool secondTrigger, secondMoving;
  bool reports;
};

class PairKinds : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The rows with two triggers stay silent even when one or both have a body, and the static rows
// with a plain box show that an overlap without a body is silent too.
TEST_P(PairKinds, OnlyPairsWithAMovingBodyAndAtMostOneTriggerReport) {
  const PairCase& c = GetParam();
  auto make = [&](const char* name, const Vec3& at, bool trigger, bool moving) {
    GameObject* o = moving ? Car(name, at, {1, 1, 1}) : Box(name, at, {1, 1, 1});
    o->GetComponent<BoxCollider>()->SetTrigger(trigger);
    return o;
  };
  GameObject* a = make("A", {0, 0, 0}, c.firstTrigger, c.firstMoving);
  // The offset keeps the unit boxes overlapping from the start, so a silent pair is silent because
  // of its kind and not for lack of contact.
  GameObject* b = make("B", {0.5f, 0, 0.3f}, c.secondTrigger, c.secondMoving);
  Step(3);
  int expected = c.reports ? 1 : 0;
  for (GameObject* o : {a, b}) {
    ContactRecorder* log = RecorderOf(o);
    // The counts are added because the kind of enter depends on whether one side is a trigger.
    // Three steps of lasting overlap must still give 1, not 3.
    EXPECT_EQ(expected, log->Count("TriggerEnter") + log->Count("CollisionEnter")) << o->Name();
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairKinds,
                         ::testing::Values(PairCase{"TwoStaticTriggers", true, false, true, false, false},
                                           PairCase{"StaticTriggerOnStaticBox", true, false, false, false, false},
                                           PairCase{"TwoStaticBoxes", false, false, false, false, false},
                                           PairCase{"CarTriggerInStaticTrigger", true, true, true, false, false},
                                           PairCase{"TwoCarTriggers", true, true, true, true, false},
                                           PairCase{"CarInStaticTrigger", false, true, true, false, true},
                                           PairCase{"CarTriggerOnStaticBox", true, true, false, false, true},
                                           PairCase{"CarOnCar", false, true, false, true, true}),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The fronts start at z 1 and 5 and close at 20 units per second, so the cars meet after 0.2 s,
// about 10 steps. They keep driving at each other for the rest, which must not produce further
// enters.
TEST_F(PhysicsTest, TwoCarsMeetingReportOneCollisionEach) {
  GameObject* police = Car("Police", {0, 0, 0}, {1, 1, 2});
  GameObject* player = Car("Player", {0, 0, 6}, {1, 1, 2});
  player->SetTag("Player");
  DriverOf(police)->velocity = {0, 0, 10};
  DriverOf(player)->velocity = {0, 0, -10};
  Step(40);
  ContactRecorder* p = RecorderOf(police);
  ContactRecorder* q = RecorderOf(player);
  ASSERT_EQ(1, p->Count("CollisionEnter"));
  ASSERT_EQ(1, q->Count("CollisionEnter"));
  EXPECT_EQ(1u, p->entries.size());  // nothing else was reported
  EXPECT_EQ(1u, q->entries.size());
  const Collision& seenByPolice = p->Last("CollisionEnter")->collision;
  EXPECT_EQ(player, seenByPolice.gameObject);
  EXPECT_TRUE(seenByPolice.gameObject->CompareTag("Player"));
  EXPECT_EQ(player->GetComponent<PhysicsBody>(), seenByPolice.body);
  EXPECT_EQ(police->GetComponent<BoxCollider>(), seenByPolice.thisCollider);
  // Each side gets the normal that points from the other object towards itself: the police car, on
  // the lower z side, sees -z.
  ExpectNear({0, 0, -1}, seenByPolice.contacts.at(0).normal, 1e-4f);
  ExpectNear({0, 0, 1}, q->Last("CollisionEnter")->collision.contacts.at(0).normal, 1e-4f);
  // Neither passed through the other.
  EXPECT_LT(police->transform.Position().z + 1, player->transform.Position().z - 1 + 0.02f);
}

// The travel vector is the car's velocity in world space and needn't match its yaw. The face
// normal is the one the car must receive, pointing out of the wall towards it.
struct RotatedCase {
  const char* name;
  float carYaw;
  Vec3 travel;
  Vec3 wallCenter, wallSize;
  float wallYaw;
  Vec3 faceNormal;
};

class RotatedHit : public PhysicsTest, public ::testing::WithParamInterface<RotatedCase> {};

TEST_P(RotatedHit, ReportsTheNormalOfTheFaceItHit) {
  const RotatedCase& c = GetParam();
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 2}, c.carYaw);
  GameObject* wall = Box("Wall", c.wallCenter, c.wallSize, false, c.wallYaw);
  DriverOf(car)->velocity = c.travel;
  // 60 steps are 1.2 s, longer than any row needs to reach its wall, so the single enter also
  // covers the time after the hit.
  Step(60);
  ContactRecorder* log = RecorderOf(car);
  ASSERT_EQ(1, log->Count("CollisionEnter"));
  const Collision& hit = log->Last("CollisionEnter")->collision;
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& cp : hit.contacts) ExpectNear(c.faceNormal, cp.normal, 1e-4f);
  ExpectNear(-c.faceNormal, RecorderOf(wall)->Last("CollisionEnter")->collision.contacts.at(0).normal, 1e-4f);
  EXPECT_NEAR(0.0f, DeltaAngle(c.carYaw, car->transform.EulerAngles().y), 1e-3f);  // frozen: never turned
}

// In the drift rows the car also moves 4 units per second along the wall, 4.8 in 60 steps, which
// keeps it beside a wall 20 long. IntoDiagonalWall: a yaw of 45 turns the wall's z axis to (0.707,
// 0, 0.707), and the side facing the car has the opposite normal.
INSTANTIATE_TEST_SUITE_P(
    Faces, RotatedHit,
    ::testing::Values(
        // Corner first into a wall across the way: the wall's face, not the car's, gives the normal.
        RotatedCase{"TurnedCarIntoFrontWall", 30, {0, 0, 10}, {0, 0, 4}, {10, 2, 0.2f}, 0, {0, 0, -1}},
        RotatedCase{"TurnedLeftCarIntoFrontWall", -40, {0, 0, 10}, {0, 0, 4}, {10, 2, 0.2f}, 0, {0, 0, -1}},
        // Drifting sideways into a side wall.
        RotatedCase{"DriftIntoRightWall", 60, {8, 0, 4}, {3, 0, 0}, {0.2f, 2, 20}, 0, {-1, 0, 0}},
        RotatedCase{"DriftIntoLeftWall", -120, {-8, 0, -4}, {-3, 0, 0}, {0.2f, 2, 20}, 0, {1, 0, 0}},
        // A wall turned a quarter turn is as long in x as its z size.
        RotatedCase{"IntoTurnedWall", 0, {0, 0, 10}, {0, 0, 4}, {0.2f, 2, 10}, 90, {0, 0, -1}},
        // A wall turned by 45 degrees: its face normal is diagonal.
        RotatedCase{"IntoDiagonalWall", 0, {0, 0, 10}, {0, 0, 5}, {10, 2, 0.2f}, 45, {-0.70710678f, 0, -0.70710678f}}),
    [](const ::testing::TestParamInfo<RotatedCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CompoundCollidersReportToTheirObjectAndToTheBodysObject) {
  // The game reads contacts on the car's root; the box sits on a child as in a car template.
  GameObject* root = GameObject::Create("PlayerCar");
  root->SetTag("Player");
  root->AddComponent<PhysicsBody>();
  ContactRecorder* rootLog = Record(root);
  root->AddComponent<Driver>()->velocity = {0, 0, 10};
  GameObject* shell = GameObject::Create("Shell", &root->transform);
  shell->transform.SetLocalPosition({0, 0.5f, 0.25f});
  shell->AddComponent<BoxCollider>()->SetSize({1, 1, 2});
  ContactRecorder* shellLog = Record(shell);
  GameObject* wall = Box("Wall", {0, 0, 4}, {4, 2, 0.2f});
  GameObject* police = Car("Police", {0, 0, -5}, {1, 1, 2});
  DriverOf(police)->velocity = {0, 0, 20};
  // The shell's front, 1.25 ahead of the root, has 2.65 units to go to the wall's face at 3.9 and
  // gets there after 0.265 s. The police car's front starts at z -4 and reaches the halted shell's
  // rear at 1.9 after 0.295 s, which makes the wall the first entry.
  Step(60);

  // The wall first, then the police car running into the back: both reach the child and the root.
  ASSERT_EQ(2, shellLog->Count("CollisionEnter"));
  ASSERT_EQ(2, rootLog->Count("CollisionEnter"));
  EXPECT_EQ(wall, rootLog->entries[0].collision.gameObject);
  EXPECT_EQ(police, rootLog->entries[1].collision.gameObject);
  // Even in the event given to the root, thisCollider names the child's box, so a receiver can
  // tell which part was hit.
  EXPECT_EQ(shell->GetComponent<BoxCollider>(), rootLog->entries[0].collision.thisCollider);
  // The box is 1.25 ahead of the root: the root stops 1.25 short of the wall's face.
  EXPECT_NEAR(3.9f - 1.25f, root->transform.Position().z, 0.02f);
  EXPECT_EQ(wall, shellLog->entries[0].collision.gameObject);
  // The police car sees the root (tagged "Player"), not the child.
  const Collision& caught = RecorderOf(police)->Last("CollisionEnter")->collision;
  // The game object reported is the one that owns the body, while the collider still points at the
  // box on the child.
  EXPECT_EQ(root, caught.gameObject);
  EXPECT_EQ(shell->GetComponent<BoxCollider>(), caught.collider);
  // The wall sees the player's root as the other object too.
  EXPECT_EQ(root, RecorderOf(wall)->Last("CollisionEnter")->collision.gameObject);
}

// The collider's object and the body's object are the same here, so the double delivery seen with
// a compound car must collapse into one. The gap to the wall is 0.4, which the car covers in the
// first few steps.
TEST_F(PhysicsTest, ColliderOnTheBodysOwnObjectIsDeliveredOnce) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  Box("Wall", {0, 0, 1}, {4, 2, 0.2f});
  DriverOf(car)->velocity = {0, 0, 10};
  Step(20);
  EXPECT_EQ(1u, RecorderOf(car)->entries.size());
}

TEST_F(PhysicsTest, DescendantWithItsOwnBodyIsNotPartOfTheParentsBody) {
  GameObject* truck = Car("Truck", {0, 0, 0}, {1, 1, 1});
  GameObject* trailer = GameObject::Create("Trailer", &truck->transform);
  trailer->transform.SetLocalPosition({0, 0, -5});
  trailer->AddComponent<BoxCollider>();
  trailer->AddComponent<PhysicsBody>();
  Record(trailer);
  Box("Wall", {0, 0, -7}, {4, 2, 0.2f});
  // The truck backs up: its own box is far from the wall; the trailer moves with it (as a child)
  // and is stopped by the wall on its own.
  DriverOf(truck)->velocity = {0, 0, -5};
  // The truck covers 3 units, to z -3. The trailer would follow to -8, but the wall's near face is
  // at -6.9 and its own half unit of box leaves it at -6.4, so its distance behind the truck
  // shrinks from 5 to 3.4.
  Step(30);
  EXPECT_TRUE(RecorderOf(truck)->entries.empty());
  EXPECT_EQ(1, RecorderOf(trailer)->Count("CollisionEnter"));
  EXPECT_NEAR(-6.4f, trailer->transform.Position().z, 0.02f);
  EXPECT_NEAR(-3.0f, truck->transform.Position().z, 1e-3f);
}

// Changes the other object from inside OnTriggerEnter, while contacts are still being delivered.
// With both flags false it just counts. The count goes up first, so it includes the enter that
// removes the item.
class Picker : public Behaviour {
 public:
  bool destroyOnEnter = false;
  bool deactivateOnEnter = false;
  int picked = 0;
  void OnTriggerEnter(Collider& other) override {
    ++picked;
    if (destroyOnEnter) Destroy(other.GetGameObject());
    if (deactivateOnEnter) other.GetGameObject()->SetActive(false);
  }
};

TEST_F(PhysicsTest, ItemDestroyedOnPickUpGetsNoFurtherCallbacks) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  car->AddComponent<Picker>()->destroyOnEnter = true;
  GameObject* coin = Box("Coin", {0, 0, 2}, {0.5f, 0.5f, 0.5f}, true);
  Ref<GameObject> coinRef = coin;
  Step();
  size_t collidersBefore = world->ColliderCount();
  DriverOf(car)->velocity = {0, 0, 10};
  // 40 steps carry the car 8 units, well past the coin's place at z 2, so an exit would have had
  // time to appear.
  Step(40);
  EXPECT_FALSE(coinRef);
  EXPECT_EQ(1, car->GetComponent<Picker>()->picked);
  EXPECT_EQ((Kinds{"TriggerEnter"}), RecorderOf(car)->Kinds());  // no exit naming a dead collider
  EXPECT_EQ(collidersBefore - 1, world->ColliderCount());
  EXPECT_EQ(0u, world->TouchingContactCount());
}

TEST_F(PhysicsTest, TwoCarsEnteringAnItemInOneStepOnlyOneTakesIt) {
  // The first car to get the enter switches the item off; the second one must not take it too.
  GameObject* a = Car("A", {-0.6f, 0, 0}, {1, 1, 1});
  // The inner edges are at x -0.1 and 0.1, clear of each other, and the item reaches from -0.25 to
  // 0.25, so it overlaps both cars in the same step.
  GameObject* b = Car("B", {0.6f, 0, 0}, {1, 1, 1});
  a->AddComponent<Picker>()->deactivateOnEnter = true;
  b->AddComponent<Picker>()->deactivateOnEnter = true;
  Step();
  Box("Gold", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Step(3);
  EXPECT_EQ(1, a->GetComponent<Picker>()->picked + b->GetComponent<Picker>()->picked);
  // The one that took it sees it leave; the other saw nothing.
  GameObject* taker = a->GetComponent<Picker>()->picked ? a : b;
  GameObject* other = taker == a ? b : a;
  // Deactivating the item still gives its taker an exit, unlike destroying it, which gives none.
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit"}), RecorderOf(taker)->Kinds());
  EXPECT_TRUE(RecorderOf(other)->entries.empty());
}

TEST_F(PhysicsTest, CarDestroyedAgainstAWallLeavesNothingBehind) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* wall = Box("Wall", {0, 0, 1}, {4, 2, 0.2f});
  DriverOf(car)->velocity = {0, 0, 10};
  Step(10);
  ASSERT_EQ(1, RecorderOf(wall)->Count("CollisionEnter"));
  // The wall gets no exit: a contact whose other side is destroyed is dropped silently, and the
  // world must forget the body, its collider and the touching pair.
  Destroy(car);
  Step(5);
  EXPECT_EQ(0u, world->BodyCount());
  EXPECT_EQ(1u, world->ColliderCount());
  EXPECT_EQ(0u, world->TouchingContactCount());
  EXPECT_EQ((Kinds{"CollisionEnter"}), RecorderOf(wall)->Kinds());
}

// The mirror case of switching the zone off: the zone stays active and hears the exit, while the
// car misses it. Both stand still, so the second enter comes from the reactivation alone.
TEST_F(PhysicsTest, CarDeactivatedInAZoneGivesTheZoneAnExitAndComesBackWithAnEnter) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* zone = Box("Zone", {0, 0, 0}, {3, 1, 3}, true);
  Step();
  car->SetActive(false);
  Step(2);
  EXPECT_EQ(0u, world->BodyCount());
  car->SetActive(true);
  Step(2);
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit", "TriggerEnter"}), RecorderOf(zone)->Kinds());
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerEnter"}), RecorderOf(car)->Kinds());
}

class Thrower : public Behaviour {
 public:
  void OnTriggerEnter(Collider&) override { throw Error("invalid direction :"); }
};

class Counter : public Behaviour {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST_F(PhysicsTest, AnErrorInOneCallbackDoesNotStopTheOthers) {
  LogCapture log(LogLevel::Error);
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  // Added ahead of the counters, so that delivery has to go on to later components of the same
  // object after the error, as well as to the zone.
  car->AddComponent<Thrower>();
  Counter* counter = car->AddComponent<Counter>();
  Counter* disabled = car->AddComponent<Counter>();
  disabled->SetEnabled(false);
  GameObject* zone = Box("Zone", {0, 0, 0}, {3, 1, 3}, true);
  Step();
  EXPECT_EQ(1, counter->enters);
  EXPECT_EQ(1, disabled->enters);  // contacts reach disabled behaviours as well
  EXPECT_EQ(1, RecorderOf(zone)->Count("TriggerEnter"));
  EXPECT_EQ(1, engine.CallbackErrors());
  EXPECT_TRUE(log.Contains("invalid direction :"));
}

TEST_F(PhysicsTest, MovedStaticColliderIsFollowed) {
  // Items spin and fly away; turn zones are moved into place by their blocks.
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  // A trigger with no body of its own, so the change of its transform is the sole sign of movement
  // the world gets.
  GameObject* item = Box("Item", {5, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Step(3);
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
  item->transform.SetPosition({0.3f, 0, 0});
  Step();
  EXPECT_EQ(1, RecorderOf(car)->Count("TriggerEnter"));
  // Spinning in place keeps the contact.
  for (int i = 0; i < 10; ++i) {
    // Ten turns of 20 degrees, one per step: the box has to follow each turn without the turn
    // being treated as leaving and entering.
    item->transform.Rotate(Vec3(0, 20, 0));
    Step();
  }
  EXPECT_EQ(1u, RecorderOf(car)->entries.size());
  item->transform.SetPosition({0, 0, 5});  // flies away
  Step();
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit"}), RecorderOf(car)->Kinds());
}

TEST_F(PhysicsTest, SceneryThatStartsToMoveKeepsTheContactsItHas) {
  // A coin the car sits on starts its fly-away; a block the car rests against is nudged. Neither
  // may end and begin their contacts again (the car would take the coin twice).
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* coin = Box("Coin", {0, 0, 0.2f}, {0.5f, 0.5f, 0.5f}, true);
  // The block's front is at z -0.505, 0.005 short of the car's rear at -0.5, and still counts as
  // touching.
  GameObject* block = Box("Block", {0, 0, -1.005f}, {2, 2, 1});
  Step(3);
  ASSERT_EQ((Kinds{"CollisionEnter", "TriggerEnter"}), RecorderOf(car)->Kinds());
  coin->transform.SetPosition({0, 0.5f, 0.3f});
  // Both moves keep the contact: the coin still overlaps the car and the block slides 0.1 sideways
  // behind it. The lists must therefore stay as they were.
  block->transform.SetPosition({0.1f, 0, -1.005f});
  Step();
  coin->transform.Rotate(Vec3(0, 30, 0));
  Step(2);
  EXPECT_EQ((Kinds{"CollisionEnter", "TriggerEnter"}), RecorderOf(car)->Kinds());
  EXPECT_EQ((Kinds{"TriggerEnter"}), RecorderOf(coin)->Kinds());
  EXPECT_EQ((Kinds{"CollisionEnter"}), RecorderOf(block)->Kinds());
}

TEST_F(PhysicsTest, SceneryMovedAwayInOneGoEndsItsContactOnce) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* coin = Box("Coin", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  Step();
  // The jump leaves no overlap at the next step. The coin is still active, so it hears the exit
  // just as the car does.
  coin->transform.SetPosition({0, 0, 9});
  Step(3);
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit"}), RecorderOf(car)->Kinds());
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit"}), RecorderOf(coin)->Kinds());
  coin->transform.SetPosition({0, 0, 0});  // and back
  Step();
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit", "TriggerEnter"}), RecorderOf(car)->Kinds());
}

TEST_F(PhysicsTest, TurnedStaticBoxUsesItsTurnedFootprint) {
  // A 4 x 0.4 bar turned a quarter turn stands along z: a car beside it at x = 1 is clear of it.
  GameObject* car = Car("Car", {1, 0, 0}, {1, 1, 1});
  GameObject* bar = Box("Bar", {0, 0, 0}, {4, 1, 0.4f}, true, 90);
  Step(2);
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
  // The turned bar covered x -0.2 to 0.2 and the car starts at x 0.5. With the turn removed the
  // bar covers -2 to 2 and reaches the car, which hasn't moved.
  bar->transform.SetRotation(Quat::Identity());
  Step();
  EXPECT_EQ(1, RecorderOf(car)->Count("TriggerEnter"));
}

TEST_F(PhysicsTest, ResizedColliderKeepsItsContactUntilItNoLongerOverlaps) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  // The zone spans x 0 to 3 and the car ends at 0.5. A size of 2.5 about the same centre gives
  // 0.25 to 2.75, which still overlaps, so that resize must pass without events.
  GameObject* zone = Box("Zone", {1.5f, 0, 0}, {3, 1, 1}, true);
  Step();
  ASSERT_EQ(1, RecorderOf(car)->Count("TriggerEnter"));
  zone->GetComponent<BoxCollider>()->SetSize({2.5f, 1, 1});  // still reaches the car
  Step(2);
  EXPECT_EQ(1u, RecorderOf(car)->entries.size());
  zone->GetComponent<BoxCollider>()->SetSize({1, 1, 1});  // now spans x 1 to 2
  Step();
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit"}), RecorderOf(car)->Kinds());
  // The centre is local: 1.5 - 1 = 0.5, so with size 1 the zone now spans x 0 to 1.
  zone->GetComponent<BoxCollider>()->SetCenter({-1, 0, 0});  // back over the car
  Step();
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit", "TriggerEnter"}), RecorderOf(car)->Kinds());
}

TEST_F(PhysicsTest, WallTurnedIntoATriggerLetsTheCarThrough) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* wall = Box("Gate", {0, 0, 1}, {4, 2, 0.2f});
  DriverOf(car)->velocity = {0, 0, 10};
  Step(10);
  ASSERT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
  // The car rests against the gate at about z 0.4. Switching the kind ends the collision and
  // starts a trigger contact for the same pair; 20 more steps are enough to pass through and leave
  // on the far side.
  wall->GetComponent<BoxCollider>()->SetTrigger(true);
  Step(20);
  EXPECT_GT(car->transform.Position().z, 2.0f);
  EXPECT_EQ((Kinds{"CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"}), RecorderOf(car)->Kinds());
}

TEST_F(PhysicsTest, IgnoredLayerPairsTakeNoContacts) {
  // Tap-only colliders (screen buttons) are kept out of the map this way.
  const int UI = 5;
  world->IgnoreLayerCollision(UI, 0);
  // Set as (UI, 0) and read as (0, UI): the order of the two layers doesn't matter.
  EXPECT_TRUE(world->GetIgnoreLayerCollision(0, UI));
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* button = Box("Button", {0, 0, 2}, {4, 1, 0.2f});
  button->SetLayer(UI);
  DriverOf(car)->velocity = {0, 0, 10};
  Step(30);
  EXPECT_GT(car->transform.Position().z, 5.0f);
  EXPECT_TRUE(RecorderOf(car)->entries.empty());
  EXPECT_THROW(world->IgnoreLayerCollision(32, 0), Error);
}

TEST_F(PhysicsTest, IgnoringALayerEndsContactsInProgress) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  car->SetLayer(3);
  Box("Zone", {0, 0, 0}, {3, 1, 3}, true);
  Step();
  // Neither object moves, so the rule alone must end the open contact, and passing false must let
  // it start again.
  world->IgnoreLayerCollision(3, 0);
  Step();
  world->IgnoreLayerCollision(3, 0, false);
  Step();
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerExit", "TriggerEnter"}), RecorderOf(car)->Kinds());
}

TEST_F(PhysicsTest, HierarchyBuiltFromATemplateTakesPartAndIsRemovedWithIt) {
  // As the map generator builds blocks: a root with children carrying the colliders.
  Prefab block("Block", [] {
    GameObject* root = GameObject::Create("Block");
    for (int i = 0; i < 3; ++i) {
      GameObject* part = GameObject::Create("Part" + std::to_string(i), &root->transform);
      // Three parts 2 wide at x 0, 2 and 4 stand side by side without gaps; the car at x 2 faces
      // the middle one, Part1.
      part->transform.SetLocalPosition({static_cast<float>(i) * 2.0f, 0, 0});
      part->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    }
    return root;
  });
  GameObject* car = Car("Car", {2, 0, -3}, {1, 1, 1});
  GameObject* blockObject = Instantiate(block, {0, 0, 0}, Quat::Identity());
  DriverOf(car)->velocity = {0, 0, 10};
  Step(30);
  EXPECT_EQ(4u, world->ColliderCount());
  ASSERT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
  EXPECT_EQ("Part1", RecorderOf(car)->entries[0].other);
  EXPECT_NEAR(-1.5f, car->transform.Position().z, 0.02f);
  // Destroying the root takes the parts' colliders with it. 30 steps then carry the car from z
  // -1.5 to about 4.5.
  Destroy(blockObject);
  Step(30);
  EXPECT_EQ(1u, world->ColliderCount());
  EXPECT_GT(car->transform.Position().z, 2.0f);  // drives on
}

TEST_F(PhysicsTest, BodyAddedToAnObjectWithCollidersTakesThemOver) {
  GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1});
  Box("Wall", {0, 0, 2}, {4, 2, 0.2f});
  // This step registers the box as static scenery, so the body added afterwards has to take over a
  // collider the world already knows.
  Step();
  car->AddComponent<PhysicsBody>();
  car->AddComponent<Driver>()->velocity = {0, 0, 10};
  Step(20);
  EXPECT_EQ(1, RecorderOf(car)->Count("CollisionEnter"));
  EXPECT_NEAR(1.4f, car->transform.Position().z, 0.02f);
  // Switching the body off takes its colliders out; switching it on brings them back.
  car->GetComponent<PhysicsBody>()->SetEnabled(false);
  Step();
  // The wall is the one left: a disabled body keeps its colliders out of the world although they
  // are enabled themselves.
  EXPECT_EQ(1u, world->ColliderCount());
  car->GetComponent<PhysicsBody>()->SetEnabled(true);
  Step();
  EXPECT_EQ(2u, world->ColliderCount());
  // A switched-off body that is then removed leaves its colliders as static scenery.
  car->GetComponent<Driver>()->SetEnabled(false);  // nothing touches its transform from here on
  car->GetComponent<PhysicsBody>()->SetEnabled(false);
  Step();
  // The body is removed while its colliders are out of the world, so the removal has to bring them
  // back, now without a body.
  Destroy(car->GetComponent<PhysicsBody>());
  Step(2);
  EXPECT_EQ(2u, world->ColliderCount());
  EXPECT_EQ(0u, world->BodyCount());
  // The old car rests at z 1.4 and covers z 0.9 to 1.9, so this one, moving along x at z 1, meets
  // its side at x 0.5 and stops with its centre at 1. Unhindered it would go from 3 to -1.
  GameObject* other = Car("Other", {3, 0, 1.0f}, {1, 1, 1});
  DriverOf(other)->velocity = {-10, 0, 0};
  Step(20);
  EXPECT_NEAR(1.0f, other->transform.Position().x, 0.02f);  // stopped by the old car's box
}

// Determinism -----------------------------------------------------------------------------

std::vector<std::string> RunChase() {
  // Engine and world are built anew in each call, so a second run starts from the same state as
  // the first.
  Engine engine;
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  std::vector<std::string> journal;
  // The recorders share one journal, which keeps the order of contacts between objects and not
  // just within each one.
  auto record = [&](GameObject* o) { o->AddComponent<ContactRecorder>()->journal = &journal; };
  // A ring of walls with road triggers inside and five cars criss-crossing.
  for (int i = -5; i <= 5; ++i) {
    for (int j = -5; j <= 5; ++j) {
      // Of the 11 x 11 cells the outermost 40 are solid and the inner 81 are triggers. Cells are 2
      // wide and 2 apart, so a car passes from one trigger straight into the next.
      bool border = i == -5 || i == 5 || j == -5 || j == 5;
      GameObject* cell = GameObject::Create("Cell" + std::to_string(i) + "_" + std::to_string(j));
      cell->transform.SetPosition({i * 2.0f, 0, j * 2.0f});
      auto* box = cell->AddComponent<BoxCollider>();
      box->SetSize({2, 1, 2});
      box->SetTrigger(!border);
      record(cell);
    }
  }
  const Vec3 velocities[5] = {{0, 0, 9}, {0, 0, -7}, {8, 0, 0}, {-6, 0, 3}, {5, 0, -5}};
  for (int c = 0; c < 5; ++c) {
    GameObject* car = GameObject::Create("Car" + std::to_string(c));
    car->transform.SetPosition({c * 1.7f - 3.4f, 0, c * 0.9f - 1.8f});
    car->AddComponent<BoxCollider>()->SetSize({1, 1, 2});
    car->AddComponent<PhysicsBody>();
    car->AddComponent<Driver>()->velocity = velocities[c];
    record(car);
  }
  for (int i = 0; i < 150; ++i) engine.RunFrame(engine.FixedDeltaTime());
  return journal;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameContactsInTheSameOrder) {
  std::vector<std::string> first = RunChase();
  std::vector<std::string> second = RunChase();
  // Guards against two empty or nearly empty journals comparing equal.
  EXPECT_GT(first.size(), 40u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace mr::test

namespace mr::test {
namespace {

TEST_F(PhysicsTest, SceneChangeEndsOldContactsAndKeepsTheSurvivingCar) {
  engine.RegisterScene("A", [](Scene&) {
    GameObject* zone = GameObject::Create("ZoneA");
    zone->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
  });
  engine.RegisterScene("B", [](Scene&) {
    GameObject* zone = GameObject::Create("ZoneB");
    zone->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
  });
  engine.LoadScene("A");
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  // Without this the car would go away with the scene change and couldn't enter the second zone.
  DontDestroyOnLoad(car);
  Step(2);
  engine.LoadScene("B");
  Step(2);
  // ZoneA went with its scene (no exit naming it), ZoneB is entered at once.
  EXPECT_EQ((Kinds{"TriggerEnter", "TriggerEnter"}), RecorderOf(car)->Kinds());
  EXPECT_EQ("ZoneB", RecorderOf(car)->entries.back().other);
  EXPECT_EQ(2u, world->ColliderCount());
  EXPECT_EQ(1u, world->BodyCount());
}

TEST_F(PhysicsTest, ZeroSizedBoxOnACarDoesNotSpoilItsMovement) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* marker = GameObject::Create("FrontEnd", &car->transform);
  // The marker has no body of its own, so its empty box belongs to the car's body. It still counts
  // as a collider but must not disturb the motion: 10 steps at 5 units per second give the same 1
  // unit as without it.
  marker->AddComponent<BoxCollider>()->SetSize({0, 0, 0});
  DriverOf(car)->velocity = {0, 0, 5};
  Step(10);
  EXPECT_FLOAT_EQ(1.0f, car->transform.Position().z);
  EXPECT_EQ(2u, world->ColliderCount());
}

TEST_F(PhysicsTest, SizeThatIsNotANumberIsReportedOnceAndLeavesTheBoxAsItWas) {
  LogCapture log(LogLevel::Warning);
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  GameObject* zone = Box("Zone", {3, 0, 0}, {1, 1, 1}, true);
  Step();
  zone->GetComponent<BoxCollider>()->SetSize({NAN, 1, 1});
  // Three steps but one warning: the bad size must not be reported again at each step.
  Step(3);
  EXPECT_EQ(1u, log.Count(LogLevel::Warning));
  EXPECT_TRUE(log.Contains("'Zone'"));
  // The zone still spans x 2.5 to 3.5 from its last valid size, and the car is put right into it.
  car->transform.SetPosition({3, 0, 0});
  Step();
  EXPECT_EQ(1, RecorderOf(car)->Count("TriggerEnter"));  // the old box still works
}

class SelfDestroyer : public Behaviour {
 public:
  // Destroys its own object during delivery, before the other side of the contact has had its
  // turn.
  void OnCollisionEnter(const Collision&) override { Destroy(GetGameObject()); }
};

TEST_F(PhysicsTest, CarDestroyingItselfOnContactIsNotReportedToTheOtherSide) {
  GameObject* car = Car("Car", {0, 0, 0}, {1, 1, 1});
  car->AddComponent<SelfDestroyer>();
  GameObject* wall = Box("Wall", {0, 0, 1}, {4, 2, 0.2f});
  DriverOf(car)->velocity = {0, 0, 10};
  Ref<GameObject> carRef = car;
  Step(10);
  EXPECT_FALSE(carRef);
  // A journal line gives the receiver, the kind and the other object. The wall is passed over
  // because the object it would be told about has already been given to Destroy.
  EXPECT_EQ((Kinds{"Car CollisionEnter Wall"}), journal);  // the car's recorder heard it, the wall's did not
  EXPECT_TRUE(RecorderOf(wall)->entries.empty());
  EXPECT_EQ(0u, world->BodyCount());
  EXPECT_EQ(0u, world->TouchingContactCount());
}

}  // namespace
}  // namespace mr::test
