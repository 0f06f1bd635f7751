// The damage a car's own device deals on contact, the HUD's bars and instance, the health row.
#include <optional>

#include "ArenaWorld.h"
#include "arena/UIHealthEntry.h"

namespace redline::testing {
namespace {

// CarWithHealth is b's real car, reached through its copy on a; the other two targets are bare
// objects made on a alone, and CarWithoutHealth differs from NotACar by its tag.
enum class Target { CarWithHealth, CarWithoutHealth, NotACar };

// An empty sent together with cooldownStarted true is a valid row: the hit got past the threshold
// and the cooldown, but there was no damage to send.
struct HitCase {
  const char* name;
  float speed;
  float minImpactSpeed;
  std::optional<double> sinceLastHit;  // a damaging hit this long before
  std::optional<int> draw;             // injected; clamped into the band's range
  Target target;
  std::optional<int> sent;             // damage sent, none when nothing is sent
  bool cooldownStarted;
};

// The base's constructor runs before a and b are initialised, so the scenes and the car template
// are registered by the time AddPlayer asks for "Lobby".
struct HitTable : ArenaWorld, ::testing::WithParamInterface<HitCase> {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
};

TEST_P(HitTable, TheOwnerDrawsFromTheBandsAndSendsTheDamageThroughTheStruckCar) {
  const HitCase& c = GetParam();
  StartMatch({&a, &b}, "Pit");
  std::vector<int32_t> cars = CreateCars({&a, &b});
  CarHealth& mine = *Health(a, cars[0]);
  // Set on a's own copy, because a is the device that handles the contact and reads the threshold.
  mine.minImpactSpeed = c.minImpactSpeed;

  BoxCollider* target = &Box(a, cars[1]);
  if (c.target != Target::CarWithHealth) {
    target = On(a, [&] {
      SceneObject& o = Objects::Create("Other");
      if (c.target == Target::CarWithoutHealth) o.SetTag("Car");
      auto& box = o.AddComponent<BoxCollider>();
      o.AddComponent<NetworkView>();
      return &box;
    });
  }
  // Takes the target by reference, so the preparatory hit and the measured one strike the same
  // box. The velocity lies along y alone, which makes its length equal to the speed of the row.
  auto deliver = [&](float speed) {
    On(a, [&] {
      PhysicsWorld::Of(a).DeliverContact(PhysicsWorld::Phase::Enter, Box(a, cars[0]), *target, {0, speed, 0});
    });
  };
  // The clock is set by hand rather than stepped, so the gap between the hits is exact. With
  // sinceLastHit 0.5 the first hit is at 199.5 and the one at 200 is refused; with 1.0 it is at
  // 199 and the second is accepted, so the cooldown ends at exactly one second.
  const double now = 200.0;
  if (c.sinceLastHit) {
    a.Clock().timeSinceStart = now - *c.sinceLastHit;
    a.GetRandom().InjectInt(5);
    deliver(3.0f);
  }
  // The stamp and the call count are read after the preparatory hit, which changes both; read
  // earlier, they would blame its effects on the measured hit.
  const float stampBefore = mine.LastDamageTime();
  const std::size_t callsBefore = net.OutgoingCalls(a).size();
  // The preparatory hit logs an impact speed too, so its line has to go before the log is checked.
  a.Logs().Clear();
  a.Clock().timeSinceStart = now;
  if (c.draw) a.GetRandom().InjectInt(*c.draw);
  deliver(c.speed);

  // The speed is logged for anything tagged as a car, even below the threshold or inside the
  // cooldown, so the log line must come before those two checks.
  EXPECT_EQ(a.Logs().Contains(LogLevel::Info, "Impact Speed: "), c.target != Target::NotACar);
  const auto& calls = net.OutgoingCalls(a);
  if (c.sent) {
    // Stops here on a wrong count, since back() would otherwise describe some earlier call.
    ASSERT_EQ(calls.size(), callsBefore + 1);
    EXPECT_EQ(calls.back().method, "TakeDamage");
    EXPECT_EQ(calls.back().viewId, cars[1]);
    EXPECT_EQ(calls.back().target, RemoteTarget::AllBuffered);
    EXPECT_EQ(calls.back().arguments.at(0).AsInt32(), *c.sent);
  } else {
    EXPECT_EQ(calls.size(), callsBefore);
  }
  // Exact comparison works because 200 has an exact float value.
  EXPECT_EQ(mine.LastDamageTime(), c.cooldownStarted ? static_cast<float>(now) : stampBefore);
  // A drawn band consumes the injected value; no draw leaves it.
  EXPECT_EQ(a.GetRandom().InjectedIntsLeft(), c.draw && !c.cooldownStarted ? 1u : 0u);
  a.GetRandom().ClearInjected();
}

// The first empty braces in a row mean no earlier hit, the second no damage sent. The draws of 0
// and 99 probe the ends of a band: at speed 9.5 a 99 is cut to 10, at speed 5 a 0 is raised to 5.
// With the threshold lowered to 1, a speed of 1.5 starts the cooldown but deals nothing, as the
// lowest band does not move down with it. A car without health still uses up the draw and the
// cooldown.
INSTANTIATE_TEST_SUITE_P(
    Hits, HitTable,
    ::testing::Values(
        HitCase{"BelowTheThresholdIsLoggedOnly", 1.5f, 2, {}, 3, Target::CarWithHealth, {}, false},
        HitCase{"LowBand", 3, 2, {}, 4, Target::CarWithHealth, 4, true},
        HitCase{"LowBandDrawOfZeroStillStartsTheCooldown", 3, 2, {}, 0, Target::CarWithHealth, {}, true},
        HitCase{"MidBandStartsAtFive", 5, 2, {}, 0, Target::CarWithHealth, 5, true},
        HitCase{"MidBandEndsAtTen", 9.5f, 2, {}, 99, Target::CarWithHealth, 10, true},
        HitCase{"HighBandStartsAtTen", 10, 2, {}, 0, Target::CarWithHealth, 10, true},
        HitCase{"HighBandEndsAtTwenty", 30, 2, {}, 99, Target::CarWithHealth, 20, true},
        HitCase{"LowerThresholdGatesButTheBandsStay", 1.5f, 1, {}, std::nullopt, Target::CarWithHealth, {}, true},
        HitCase{"InsideTheCooldown", 12, 2, 0.5, 15, Target::CarWithHealth, {}, false},
        HitCase{"AfterTheCooldown", 12, 2, 1.0, 15, Target::CarWithHealth, 15, true},
        HitCase{"ACarWithoutHealthTakesNothing", 12, 2, {}, 15, Target::CarWithoutHealth, {}, true},
        HitCase{"NotACar", 12, 2, {}, 15, Target::NotACar, {}, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

struct TwoInPit : ArenaWorld {
  Device& a = AddPlayer("a");
  Device& b = AddPlayer("b");
};

TEST_F(TwoInPit, ADeadCarDealsNothingAndWithoutAHudTheRulesStillRun) {
  StartMatch({&a, &b}, "Pit");
  std::vector<int32_t> cars = CreateCars({&a, &b});
  // Five hits of 20 take the car from 100 to exactly 0.
  HitRepeatedly(b, cars[1], cars[0], 20, 5);
  ASSERT_TRUE(Health(a, cars[0])->IsDead());
  EXPECT_EQ(Health(a, cars[0])->CurrentHealth(), 0);
  // Counted after the death, because dying makes a send NotifyWinner. A hit of 12 with a draw of
  // 20 would add a TakeDamage call if the car were alive.
  const std::size_t before = net.OutgoingCalls(a).size();
  a.GetRandom().InjectInt(20);
  Hit(a, cars[0], cars[1], 12);
  EXPECT_EQ(net.OutgoingCalls(a).size(), before);
  EXPECT_EQ(net.OutgoingCalls(a).back().method, "NotifyWinner");  // the loser's last word
}

TEST_F(TwoInPit, ARealCrashDealsDamageFromTheSpeedBeforeTheImpact) {
  StartMatch({&a, &b}, "Pit");
  std::vector<int32_t> cars = CreateCars({&a, &b});  // 10 m apart on x, each a unit box
  RigidBody& mine = *Net(a).FindView(cars[0])->GetComponent<RigidBody>();
  // The centres are 10 m apart and each box reaches half a metre, so the gap of 9 m closes at 12
  // m/s in 0.75 s, about 38 steps of 0.02 s.
  On(a, [&] { mine.SetVelocity({12, 0, 0}); });
  a.GetRandom().InjectInt(13);
  const std::size_t before = net.OutgoingCalls(a).size();
  ASSERT_TRUE(net.RunUntil([&] { return a.Logs().Contains("Impact Speed: "); }, 60));
  ASSERT_EQ(net.OutgoingCalls(a).size(), before + 1);
  EXPECT_EQ(net.OutgoingCalls(a).back().method, "TakeDamage");
  // 13 is in the top band only: the speed after the solver's response would draw from a lower one.
  EXPECT_EQ(net.OutgoingCalls(a).back().arguments.at(0).AsInt32(), 13);
  // The call has to travel to b, whose own copy then goes from 100 to 87.
  ASSERT_TRUE(net.RunUntil([&] { return Health(b, cars[1])->CurrentHealth() == 87; }, 20));
}

TEST_F(ArenaWorld, TheFirstLiveHudIsTheInstanceAndAReloadReplacesIt) {
  // The prefix gives the second HUD's widgets their own names, so the lookups by name below can
  // tell the two apart.
  net.Devices().AddSceneText("TwoHuds", R"({"objects": [)" + HudObjects() + ", " + HudObjects("second") + "]}");
  Device& a = AddPlayer("a");
  net.Devices().LoadScene(a, "TwoHuds");
  net.Step(1);
  HealthUIManager* first = On(a, [] { return HealthUIManager::Instance(); });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->Object(), Harness::FindObject(a, "Hud"));
  // Both ran their first frame; only the instance gets the cars' updates.
  EXPECT_EQ(Text(a, "secondmyText"), "Your Power: 0");
  // The id 5 is expected to count as another player's, so the 40 must land in the opponent's
  // widgets; being above zero, it must not bring up the result.
  On(a, [&] { first->UpdateHealth(5, 40, 100); });
  EXPECT_EQ(Text(a, "opponentText"), "Opponent Power: 40");
  EXPECT_EQ(Widget<Slider>(a, "opponentSlider").Value(), 40.0f);
  EXPECT_FALSE(ResultShown(a));

  net.Devices().LoadScene(a, "Arena");
  HealthUIManager* next = On(a, [] { return HealthUIManager::Instance(); });
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
}

TEST_F(ArenaWorld, AHealthRowSetsTheMaximumBeforeTheValue) {
  Device& a = AddPlayer("a");
  // Objects::Create takes no device, so the row has to be built inside On, which makes a the
  // current one.
  UIHealthEntry& row = *On(a, [] {
    SceneObject& o = Objects::Create("Row");
    auto& entry = o.AddComponent<UIHealthEntry>();
    entry.nameText = o.CreateChild("Name").AddComponent<Label>().Self<Label>();
    entry.healthSlider = o.CreateChild("Bar").AddComponent<Slider>().Self<Slider>();
    return &entry;
  });
  // Were the value set first, a slider that clamps would cut 150 down to whatever smaller maximum
  // it still had. Both checks below hold if 200 is in place when 150 arrives.
  On(a, [&] {
    row.SetName("Player 2");
    row.SetHealth(150, 200);
  });
  EXPECT_EQ(row.nameText->Text(), "Player 2");
  EXPECT_EQ(row.healthSlider->MaxValue(), 200.0f);
  EXPECT_EQ(row.healthSlider->Value(), 150.0f);
}

}  // namespace
}  // namespace redline::testing
