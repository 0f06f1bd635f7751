// The map's moving obstacles on game time: the swings' goals, their short way round and the
// angles they keep, the kinematic pusher's turn and push, the spike's random waits, the
// platform's travel, the lift's stops and rests, the position swap, and all of them standing
// still at time scale 0.
#include <vector>

#include "PropsWorld.h"
#include "core/LogSink.h"
#include "core/math/MathUtil.h"
#include "physics/RigidBody.h"
#include "props/LiftMover.h"

namespace redline::testing {
namespace {

// An engine angle (0..360) as the swings count it (-180..180).
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// `axis`, `keptA` and `keptB` are indices into (x, y, z). The kept ones are the two axes the swing
// must leave alone.
struct SwingCase {
  const char* type;
  int axis;        // the one it turns: 1 = Y, 2 = Z
  int keptA, keptB;
};

class Swing : public PropsWorld, public ::testing::WithParamInterface<SwingCase> {
 public:
  // `fields` is the inside of a JSON object and may override the component's defaults; `rotation`
  // is the pose the swing starts from.
  void LoadSwing(const std::string& fields, const std::string& rotation = "[0, 0, 0]") {
    Load(Obj("Hammer", R"({"type": ")" + std::string(GetParam().type) + R"(", "fields": {)" + fields + "}}",
             R"(, "rotation": )" + rotation));
  }
  Vector3 Angles() { return At("Hammer").LocalEulerAngles(); }
  // Just the turning axis is brought to -180..180. The kept angles are small and positive in these
  // tests, so they can be read as the engine gives them.
  float Angle() {
    const Vector3 e = Angles();
    return Signed(GetParam().axis == 1 ? e.y : e.z);
  }
};

TEST_P(Swing, GoesToTheEndFirstThenToTheStartAndBackKeepingTheOtherAngles) {
  // 40 degrees a second is 5 a frame; the other two axes stand at 10 and 20 degrees.
  const std::string rotation = GetParam().axis == 1 ? "[10, 0, 20]" : "[10, 20, 0]";
  // No ends are given, so the test also pins the defaults, -30 and 30: six frames of 5 degrees
  // reach 30.
  LoadSwing(R"("speed": 40)", rotation);
  h.Step();
  EXPECT_NEAR(Angle(), 5.0f, 1e-3f);
  h.Step(5);
  EXPECT_NEAR(Angle(), 30.0f, 1e-3f);
  // Six frames back from 30 land on 0, so the turn at the end costs no extra frame. Six more reach
  // -30, and the next is already on its way up at -25.
  h.Step(6);
  EXPECT_NEAR(Angle(), 0.0f, 1e-3f);
  h.Step(6);
  EXPECT_NEAR(Angle(), -30.0f, 1e-3f);
  h.Step();
  EXPECT_NEAR(Angle(), -25.0f, 1e-3f) << "turned back at the start";
  const Vector3 e = Angles();
  // Both starting rotations put 10 on `keptA` and 20 on `keptB`, so one pair of checks serves both
  // swing types.
  const float kept[3] = {e.x, e.y, e.z};
  EXPECT_NEAR(kept[GetParam().keptA], 10.0f, 1e-3f);
  EXPECT_NEAR(kept[GetParam().keptB], 20.0f, 1e-3f);
}

TEST_P(Swing, AWideSwingGoesTheShortWayThroughTheBack) {
  // At 80 degrees a second a frame turns 10. The first ten go from 0 to 100; from there to -100 is
  // 200 degrees through 0 but just 160 through 180, and the swing has to take the shorter.
  LoadSwing(R"("startAngle": -100, "endAngle": 100, "speed": 80)");
  h.Step(10);
  ASSERT_NEAR(Angle(), 100.0f, 1e-3f);
  bool passedTheBack = false;
  // One crossing takes 16 frames, so 60 cover more than three and test the way back as well as the
  // way out.
  for (int frame = 0; frame < 60; ++frame) {
    h.Step();
    const float a = Angle();
    EXPECT_GE(std::abs(a), 100.0f - 1e-3f) << "through 0 at frame " << frame;
    // The half turn can read as 180 or -180, hence the outer distance from 180 of the absolute
    // angle. It is hit on a whole frame: 80 degrees past 100, at 10 a frame.
    passedTheBack = passedTheBack || std::abs(std::abs(a) - 180.0f) < 1e-3f;
  }
  EXPECT_TRUE(passedTheBack);
}

TEST_P(Swing, EqualEndsTurnToThatAngleAndStay) {
  LoadSwing(R"("startAngle": 45, "endAngle": 45, "speed": 40)");
  // 45 degrees at 5 a frame takes nine frames. The 40 after that would show any jitter or
  // overshoot from switching between two equal goals.
  h.Step(9);
  EXPECT_NEAR(Angle(), 45.0f, 1e-3f);
  h.Step(40);
  EXPECT_NEAR(Angle(), 45.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Members, Swing,
                         ::testing::Values(SwingCase{"RotateBackAndForth", 2, 0, 1},
                                           SwingCase{"RotateBackAndForthY", 1, 0, 2}),
                         [](const auto& info) { return std::string(info.param.type); });

// A kinematic arm 6 units long, tilted 30 degrees about Z by default so that its own Y is not
// the world's.
std::string Pusher(const std::string& bodyFields, float speed, const char* rotation = "[0, 0, 30]") {
  // `bodyFields` is pasted as the inside of the body's JSON fields. The box is centred, so the arm
  // reaches 3 units to each side of the turning point.
  return Obj("Pusher",
             R"({"type": "BoxCollider", "fields": {"size": [6, 1, 0.5]}}, {"type": "RigidBody", "fields": {)" +
                 bodyFields + R"(}}, {"type": "RotatorObstacle", "fields": {"rotationSpeed": )" + std::to_string(speed) +
                 "}}",
             std::string(R"(, "rotation": )") + rotation);
}

TEST_F(PropsWorld, ThePusherBecomesKinematicAndTurnsAboutItsOwnYEachPhysicsStep) {
  // The data asks for a falling, non-kinematic body on purpose, so the checks can pass only if the
  // obstacle makes it kinematic itself.
  Load(Pusher(R"("isKinematic": false, "useGravity": true)", 90));
  h.Step();
  RigidBody& body = Get<RigidBody>("Pusher");
  EXPECT_TRUE(body.IsKinematic());
  // The pose is read after the first frame, when the obstacle has started, so the one second
  // measured holds nothing but steady turning.
  const Quaternion before = At("Pusher").Rotation();
  const Vector3 where = At("Pusher").Position();
  Seconds(1.0f);  // 50 physics steps of 0.02 s
  // 90 degrees a second for one second is a quarter turn. Multiplying it on the right turns about
  // the body's own tilted Y; on the left it would be about the world's, and the 30 degree tilt
  // makes the two differ.
  EXPECT_LT(Quaternion::Angle(At("Pusher").Rotation(), before * Quaternion::Euler(0, 90, 0)), 0.1f);
  EXPECT_LT(Vector3::Distance(At("Pusher").Position(), where), 1e-4f) << "no longer falls";
}

TEST_F(PropsWorld, ThePusherShovesWhatItMeets) {
  // One frame per physics step, in place of the longer default, so the arm moves 3.6 degrees
  // between contacts checks.
  h.SetFrameTime(0.02f);
  Load(Pusher(R"("useGravity": false)", 180, "[0, 0, 0]") + ", " +
       Obj("Crate", R"({"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
                       {"type": "RigidBody", "fields": {"useGravity": false}})",
           R"(, "position": [2, 0, -1.2])"));
  // The crate is about 2.3 units from the pivot, within the arm's reach of 3, and 31 degrees round
  // from it. At 180 degrees a second the arm gets there in under 0.2 s, which leaves time for the
  // shove to show in both distance and speed.
  Seconds(0.6f);
  EXPECT_GT(Vector3::Distance(At("Crate").Position(), {2, 0, -1.2f}), 0.3f);
  EXPECT_GT(Get<RigidBody>("Crate").Velocity().Magnitude(), 0.5f);
}

// The spike's height, frame by frame.
struct Spike : PropsWorld {
  Spike() {
    Load(Obj("Spike", R"({"type": "SpikeMover", "fields": {"moveHeight": 2, "moveSpeed": 4}})"));
    // The draws map to waits as 1 + 2 * draw seconds. They have to be queued before the spike
    // draws its first wait, or that wait would be truly random.
    d->GetRandom().InjectValues({0.5f, 0.0f, 1.0f});  // waits of 2, 1 and 3 seconds
  }
  // Each height is read after its frame, so ys[0] is the result of the first step.
  std::vector<float> Trace(int frames) {
    std::vector<float> ys;
    for (int i = 0; i < frames; ++i) {
      h.Step();
      ys.push_back(At("Spike").Position().y);
    }
    return ys;
  }
  // Frames from `from` until the spike leaves the bottom.
  static int FramesAtTheBottom(const std::vector<float>& ys, std::size_t from) {
    // Comparing with exactly 0 works because the spike lands on its bottom height and not near it.
    // If it does not leave before the trace ends, the result is the number of frames left.
    std::size_t i = from;
    while (i < ys.size() && ys[i] == 0.0f) ++i;
    return static_cast<int>(i - from);
  }
};

TEST_F(Spike, WaitsARandomTimeRisesStaysAMomentAndSinksAgainAndAgain) {
  // 110 frames of an eighth of a second are enough for three waits with their two full strokes in
  // between, about 70 frames, with some to spare.
  const std::vector<float> ys = Trace(110);
  const int wait = FramesAtTheBottom(ys, 0);
  EXPECT_NEAR(wait, 16, 1) << "2 s at the bottom first";
  const std::vector<float> up(ys.begin() + wait, ys.begin() + wait + 4);
  EXPECT_EQ(up, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f})) << "4 units a second, to moveHeight";
  // The spike reached 2 on the frame before this index, so `atTop` counts just the further frames
  // it stays. The 0.1 s rest is shorter than a frame, which makes that one or two.
  std::size_t i = wait + 4;
  int atTop = 0;
  while (ys[i] == 2.0f) ++i, ++atTop;
  EXPECT_GE(atTop, 1);
  EXPECT_LE(atTop, 2) << "0.1 s at the top";
  EXPECT_EQ(ys[i], 1.5f);
  EXPECT_EQ(ys[i + 2], 0.5f);
  // The fall goes 1.5, 1, 0.5, 0 from `i`, so the bottom is three frames on. The assertion guards
  // the counts below, which start from that index.
  const std::size_t down = i + 3;
  ASSERT_EQ(ys[down], 0.0f);
  EXPECT_NEAR(FramesAtTheBottom(ys, down), 8, 1) << "a fresh draw: 1 s";
  // Skips the second wait; the loop then runs through the whole next rise and fall to the first
  // frame back at 0.
  std::size_t next = down + FramesAtTheBottom(ys, down);
  while (ys[next] > 0.0f) ++next;
  EXPECT_NEAR(FramesAtTheBottom(ys, next), 24, 1) << "then 3 s";
  for (float y : ys) {
    EXPECT_GE(y, 0.0f);
    EXPECT_LE(y, 2.0f);
  }
}

TEST_F(Spike, HiddenAndShownAgainItGoesOn) {
  // Half a second into the first wait of 2 s.
  h.Step(4);
  SceneObject& spike = Named("Spike");
  On([&] { spike.SetActive(false); });
  // Hidden for longer than the whole wait. Had it kept running, the spike would rise at once when
  // shown; had it resumed, 12 frames would be left. The 8 frames found match a new draw, the
  // queued 0 for 1 s.
  Seconds(5.0f);
  On([&] { spike.SetActive(true); });
  const std::vector<float> ys = Trace(40);
  EXPECT_NEAR(FramesAtTheBottom(ys, 0), 8, 1) << "a fresh wait, then up";
}

// A platform and its two points, 4 units apart; it travels half a unit a frame.
struct Platform : PropsWorld {
  // The platform is placed far off the line between its points, so both staying put and jumping to
  // the start point can be seen. `A` has no position and stands at the origin.
  void LoadPlatform(bool start, bool end, bool backAndForth) {
    std::string fields = R"("speed": 4, "moveBackAndForth": )" + std::string(backAndForth ? "true" : "false");
    if (start) fields += R"(, "startPoint": {"object": "A"})";
    if (end) fields += R"(, "endPoint": {"object": "B"})";
    Load(Obj("A") + ", " + Obj("B", "", R"(, "position": [4, 0, 0])") + ", " +
         Obj("Platform", R"({"type": "MoveBetweenPoints", "fields": {)" + fields + "}}", R"(, "position": [10, 10, 10])"));
  }
  float X() { return At("Platform").Position().x; }
};

TEST_F(Platform, WithoutBothPointsItNeverMoves) {
  for (auto [start, end] : {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
    LoadPlatform(start, end, true);
    h.Step(20);
    EXPECT_EQ(At("Platform").Position(), Vector3(10, 10, 10)) << start << end;
  }
}

TEST_F(Platform, OneWayItStopsOnTheEndAndFollowsIt) {
  LoadPlatform(true, true, false);
  h.Step();
  // The jump to the start point and the first half unit of travel happen in the same frame.
  EXPECT_EQ(At("Platform").Position(), Vector3(0.5f, 0, 0)) << "from the start point";
  h.Step(7);
  EXPECT_EQ(X(), 4.0f);
  h.Step(10);
  EXPECT_EQ(X(), 4.0f);
  // The end point is moved after the platform has arrived. It sets off again at half a unit a
  // frame, so the target is read afresh and not remembered from the start.
  At("B").SetPosition({4, 0, 2});
  h.Step();
  EXPECT_EQ(At("Platform").Position(), Vector3(4, 0, 0.5f));
}

TEST_F(Platform, BackAndForthItTurnsAtEachEnd) {
  LoadPlatform(true, true, true);
  h.Step(8);
  EXPECT_EQ(X(), 4.0f);
  // The turn takes no frame of its own: the one after reaching 4 is already at 3.5.
  h.Step();
  EXPECT_EQ(X(), 3.5f);
  h.Step(7);
  EXPECT_EQ(X(), 0.0f);
  h.Step();
  EXPECT_EQ(X(), 0.5f);
}

// A lift a quarter unit a frame to a top point 3 up, resting 1 s (8 frames) at each stop.
struct Lift : PropsWorld {
  // There is no field for the bottom; the lift comes back down to the height where it was loaded,
  // here 0.
  void LoadLift(bool withTop = true) {
    Load(Obj("Top", "", R"(, "position": [0, 3, 0])") + ", " +
         Obj("Lift", R"({"type": "LiftMover", "fields": {"speed": 2, "restTime": 1)" +
                         std::string(withTop ? R"(, "topPoint": {"object": "Top"})" : "") + "}}"));
  }
  float Y() { return At("Lift").Position().y; }
  LiftMover& Mover() { return Get<LiftMover>("Lift"); }
};

TEST_F(Lift, GoesUpFirstRestsAtEachStopAndShuttles) {
  LoadLift();
  h.Step();
  EXPECT_EQ(Y(), 0.25f);
  // Twelve quarter units make 3. Quarters are exact in floating point, which is why the heights
  // can be compared for equality throughout.
  h.Step(11);
  EXPECT_EQ(Y(), 3.0f);
  EXPECT_TRUE(Mover().isResting);
  // Eight frames of rest do not move it, and the ninth is the first on the way down.
  h.Step(8);
  EXPECT_EQ(Y(), 3.0f) << "a second's rest";
  h.Step();
  EXPECT_EQ(Y(), 2.75f);
  h.Step(11);
  EXPECT_EQ(Y(), 0.0f);
  h.Step(8);
  EXPECT_EQ(Y(), 0.0f);
  h.Step();
  EXPECT_EQ(Y(), 0.25f) << "and up again";
}

TEST_F(Lift, WithoutATopPointItWarnsOnceAndStays) {
  LoadLift(false);
  // Thirty frames give a warning raised on each frame the chance to show up in the count.
  h.Step(30);
  EXPECT_EQ(d->Logs().Count(LogLevel::Warning, "Top point not set! Lift will not move."), 1);
  EXPECT_EQ(Y(), 0.0f);
}

TEST_F(Lift, HiddenDuringARestItRestsAnewWhenShown) {
  LoadLift();
  // Twelve frames to the top, then two into the rest.
  h.Step(14);
  ASSERT_TRUE(Mover().isResting);
  SceneObject& lift = Named("Lift");
  On([&] { lift.SetActive(false); });
  Seconds(3.0f);
  On([&] { lift.SetActive(true); });
  // The 3 s hidden are longer than the rest, yet a full second must still pass after showing. The
  // two frames below leave one spare for the rest to start over.
  h.Step(8);
  EXPECT_EQ(Y(), 3.0f);
  h.Step(2);
  EXPECT_LT(Y(), 3.0f) << "on its way down";
}

TEST_F(Lift, ALiftWithAKinematicFloorCarriesItsRiderUpAndBack) {
  h.SetFrameTime(1.0f / 60.0f);
  // The floor's top is 0.25 above the lift's centre and the rider's centre 0.5 above its own base,
  // so it stands at 0.75. It starts a hundredth higher, so the boxes do not overlap at the start.
  Load(Obj("Top", "", R"(, "position": [0, 3, 0])") + ", " +
       Obj("Lift", R"({"type": "BoxCollider", "fields": {"size": [4, 0.5, 4]}},
                      {"type": "RigidBody", "fields": {"isKinematic": true}},
                      {"type": "LiftMover", "fields": {"topPoint": {"object": "Top"}, "restTime": 1}})") + ", " +
       Obj("Rider", R"({"type": "BoxCollider"}, {"type": "RigidBody"})", R"(, "position": [0, 0.76, 0])"));
  // The top rest runs from 1.5 s to 2.5 s and the bottom one from 4 s to 5 s. Both readings, at
  // 2.2 s and 4.5 s, fall well inside a rest, so small timing differences do not matter.
  Seconds(2.2f);  // up in 1.5 s, then resting
  ASSERT_NEAR(Y(), 3.0f, 1e-5f);
  EXPECT_NEAR(At("Rider").Position().y, 3.75f, 0.02f) << "standing on the floor at the top";
  Seconds(2.3f);  // the rest, down in 1.5 s, resting at the bottom
  ASSERT_NEAR(Y(), 0.0f, 1e-5f);
  EXPECT_NEAR(At("Rider").Position().y, 0.75f, 0.02f);
  EXPECT_LT(Vector3(At("Rider").Position().x, 0, At("Rider").Position().z).Magnitude(), 0.05f) << "still aboard";
}

TEST_F(PropsWorld, TheSwapTradesPositionsOnceAndKeepsRotations) {
  Load(Obj("A", "", R"(, "position": [1, 2, 3], "rotation": [0, 90, 0])") + ", " +
       Obj("B", "", R"(, "position": [-4, 0, 5])") + ", " +
       Obj("Swap", R"({"type": "TeleportManager", "fields": {"prefabA": {"object": "A"}, "prefabB": {"object": "B"}}})"));
  h.Step(3);
  EXPECT_EQ(At("A").Position(), Vector3(-4, 0, 5));
  EXPECT_EQ(At("B").Position(), Vector3(1, 2, 3));
  // Only A was turned, so its quarter turn must stay with it and B must still have none, although
  // each now stands in the other's place.
  EXPECT_LT(Quaternion::Angle(At("A").Rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
  EXPECT_EQ(At("B").Rotation(), Quaternion::Identity());
}

TEST_F(PropsWorld, TheSwapWithOneObjectMissingChangesNothing) {
  // Each field is left out in turn, so neither side may be moved, or read, on the strength of the
  // other alone.
  for (const char* only : {"prefabA", "prefabB"}) {
    Load(Obj("A", "", R"(, "position": [1, 2, 3])") +
         R"(, {"name": "Swap", "components": [{"type": "TeleportManager", "fields": {")" + only +
         R"(": {"object": "A"}}}]})");
    h.Step(2);
    EXPECT_EQ(At("A").Position(), Vector3(1, 2, 3)) << only;
  }
}

// Each mover under way, then the game paused through the time scale.
struct PausedCase {
  // `object` is the one whose pose is watched; `objects` is the scene's JSON, which also holds any
  // points the mover needs.
  const char* name;
  const char* object;
  std::string objects;
};

class AtTimeScaleZero : public PropsWorld, public ::testing::WithParamInterface<PausedCase> {};

TEST_P(AtTimeScaleZero, EveryMoverStandsStill) {
  Load(GetParam().objects);
  // For the spike a draw of 0 means the shortest wait, 1 s, so it is already rising at 1.25 s. A
  // longer wait would leave it at the bottom, where standing still proves nothing.
  d->GetRandom().InjectValues({0.0f});
  Seconds(1.25f);
  const Vector3 position = At(GetParam().object).Position();
  const Quaternion rotation = At(GetParam().object).Rotation();
  SetTimeScale(0);
  Seconds(2.0f);
  EXPECT_EQ(At(GetParam().object).Position(), position);
  EXPECT_LT(Quaternion::Angle(At(GetParam().object).Rotation(), rotation), 1e-4f);
  SetTimeScale(1);
  Seconds(0.5f);
  // Swings and pushers change just their rotation, the others just their position, so a change in
  // either counts as going on.
  EXPECT_TRUE(At(GetParam().object).Position() != position ||
              Quaternion::Angle(At(GetParam().object).Rotation(), rotation) > 1.0f)
      << "and goes on afterwards";
}

// The travel is made long, 40 units for the platform and the lift and 5 s of rising for the spike,
// so that a stop or a rest is not mistaken for the pause.
INSTANTIATE_TEST_SUITE_P(
    Movers, AtTimeScaleZero,
    ::testing::Values(
        PausedCase{"Swing", "S", Obj("S", R"({"type": "RotateBackAndForth", "fields": {"startAngle": -90, "endAngle": 90}})")},
        PausedCase{"Pusher", "Pusher", Pusher(R"("useGravity": false)", 100)},
        PausedCase{"Spike", "S", Obj("S", R"({"type": "SpikeMover", "fields": {"moveSpeed": 1, "moveHeight": 5}})")},
        PausedCase{"Platform", "P",
                   Obj("A") + ", " + Obj("B", "", R"(, "position": [40, 0, 0])") + ", " +
                       Obj("P", R"({"type": "MoveBetweenPoints", "fields": {"startPoint": {"object": "A"},
                                    "endPoint": {"object": "B"}}})")},
        PausedCase{"Lift", "L",
                   Obj("T", "", R"(, "position": [0, 40, 0])") + ", " +
                       Obj("L", R"({"type": "LiftMover", "fields": {"topPoint": {"object": "T"}}})")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace redline::testing
