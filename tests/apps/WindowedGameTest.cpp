// The game in its window on SDL's offscreen driver, driven by input scripts as a player would
// drive it from its first scene, its frames read back: the menu with its buttons, a click on
// one, two players meeting in the arena, and a car there driven by keys. Where things are drawn comes from the
// game's own `locate` lines and the scene's layout, never from fixed pixels.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "GameProcess.h"
#include "WindowProbe.h"
#include "harness/FileText.h"
#include "harness/LeakTracerCrash.h"
#include "render/Texture.h"
#include "render/gl/GlError.h"
#include "render/gl/SdlWindow.h"

namespace redline {
namespace {

constexpr int kWidth = 1280, kHeight = 720;  // the game's window
const char* const kRoomsListen = "Room server on 127.0.0.1:";
const char* const kServicesListen = "Player services on http://127.0.0.1:";
// The menu in the lobby: the battle button's count comes with the lobby's room list (the menu's
// status line can miss its "Connected to server!" when the game connected before the menu started).
const char* const kInLobby = "Players: ";
// The first scene's terms gate, shown to a new player a few seconds into the splash.
const char* const kThroughTheTerms =
    "wait scene Start\n"
    "wait text I have read the terms\n"
    "click ReadToggle\n"
    "click AgreeButton\n"
    "wait scene MainMenu\n";

using testing::ReadFile;

std::string After(const std::string& line, const std::string& marker) {
  const auto at = line.find(marker);
  return at == std::string::npos ? std::string() : line.substr(at + marker.size());
}

struct Rgb {
  float r = 0, g = 0, b = 0;
  bool White() const { return r > 0.85f && g > 0.85f && b > 0.85f; }
  bool Dark() const { return r < 0.3f && g < 0.3f && b < 0.3f; }
  bool Blue() const { return b > r + 0.25f && b > g + 0.15f; }
  // Blue in light or shade: a car's body seen from its unlit side is a dark navy.
  bool Bluish() const { return b > r + 0.1f && b > g + 0.08f && b > 0.12f; }
  bool Grey() const { return std::abs(r - g) < 0.08f && std::abs(g - b) < 0.08f && r > 0.1f && r < 0.7f; }
};

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels from the bottom left
  int Cx() const { return (x0 + x1) / 2; }
  int Cy() const { return (y0 + y1) / 2; }
};

// One saved frame, its pixels read with rows from the bottom as the game counts them.
class Frame {
 public:
  explicit Frame(const std::filesystem::path& png) : image_(Texture::Decode(ReadFile(png), png.string())) {}
  int Width() const { return image_->Width(); }
  int Height() const { return image_->Height(); }
  Rgb At(int x, int y) const {
    const std::uint32_t p = image_->PixelRgba(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1));
    return {static_cast<float>(p >> 24 & 0xFF) / 255.0f, static_cast<float>(p >> 16 & 0xFF) / 255.0f,
            static_cast<float>(p >> 8 & 0xFF) / 255.0f};
  }
  template <class Test>
  int Count(const Box& b, Test test) const {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x)
        if (test(At(x, y))) ++n;
    return n;
  }

 private:
  std::shared_ptr<Texture> image_;
};

// The screen rectangles of UI elements from the game's "[Script] Element NAME at screen ..." lines.
std::map<std::string, Box> Elements(const std::string& log) {
  std::map<std::string, Box> found;
  static const std::regex line(R"(\[Script\] Element (\S+) at screen (-?\d+) (-?\d+) to (-?\d+) (-?\d+))");
  for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i)
    found[(*i)[1]] = {std::stoi((*i)[2]), std::stoi((*i)[3]), std::stoi((*i)[4]), std::stoi((*i)[5])};
  return found;
}

// What `widgets NAME` logged: each control and each shown text under the element, by path.
struct Drawn {
  std::string path, kind;  // kind: button, toggle, slider, dropdown, or text
  Box box;
  float boxW = 0, boxH = 0, needsW = 0, needsH = 0;  // texts: their box and their text, own units
  Rgb colour;
  std::string text;
};
std::vector<Drawn> WidgetsUnder(const std::string& log, const std::string& root) {
  std::vector<Drawn> found;
  static const std::regex widget(R"(\[Script\] Widget (\S+) (\w+) at screen (-?\d+) (-?\d+) to (-?\d+) (-?\d+))");
  static const std::regex text(
      R"(\[Script\] Text (\S+) at screen (-?\d+) (-?\d+) to (-?\d+) (-?\d+) box (\S+) (\S+) needs (\S+) (\S+) colour (\S+) (\S+) (\S+): ([^\n]*))");
  const auto under = [&](const std::string& path) { return path == root || path.rfind(root + "/", 0) == 0; };
  for (std::sregex_iterator i(log.begin(), log.end(), widget), end; i != end; ++i)
    if (under((*i)[1])) {
      Drawn d;
      d.path = (*i)[1];
      d.kind = (*i)[2];
      d.box = {std::stoi((*i)[3]), std::stoi((*i)[4]), std::stoi((*i)[5]), std::stoi((*i)[6])};
      found.push_back(d);
    }
  for (std::sregex_iterator i(log.begin(), log.end(), text), end; i != end; ++i) {
    if (!under((*i)[1])) continue;
    Drawn d;
    d.path = (*i)[1];
    d.kind = "text";
    d.box = {std::stoi((*i)[2]), std::stoi((*i)[3]), std::stoi((*i)[4]), std::stoi((*i)[5])};
    d.boxW = std::stof((*i)[6]);
    d.boxH = std::stof((*i)[7]);
    d.needsW = std::stof((*i)[8]);
    d.needsH = std::stof((*i)[9]);
    d.colour = {std::stof((*i)[10]), std::stof((*i)[11]), std::stof((*i)[12])};
    d.text = (*i)[13];
    found.push_back(d);
  }
  return found;
}

// A button of the shipped menu: its element's name and the text of its label.
struct MenuButton {
  std::string name;
  std::string label;
};

// Read from the scene file, so a button added to the menu is checked too; those under a hidden
// panel are left to the tests that show them.
std::vector<MenuButton> ButtonsOfTheMenu() {
  const auto scene = nlohmann::json::parse(ReadFile(std::filesystem::path(REDLINE_DEFAULT_ASSET_DIR) / "scenes/MainMenu.json"));
  std::vector<MenuButton> buttons;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (!o.value("active", true)) return;  // hidden until the menu shows it
    bool isButton = false;
    for (const auto& c : o.value("components", nlohmann::json::array())) isButton |= c.value("type", "") == "Button";
    if (isButton) {
      MenuButton b{o.value("name", ""), ""};
      for (const auto& child : o.value("children", nlohmann::json::array()))
        for (const auto& c : child.value("components", nlohmann::json::array()))
          if (c.value("type", "") == "Label") b.label = c["fields"].value("text", "");
      buttons.push_back(b);
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& o : scene["objects"]) walk(o);
  return buttons;
}

class WindowedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = WhyNoWindow(); !why.empty()) GTEST_SKIP() << why;
    dir = std::filesystem::temp_directory_path() /
          ("redline-window-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);
  }

  // From the menu into a battle with one other player: both cars are in the arena.
  static std::string MeetInTheArena() {
    return "wait scene MainMenu\n"
           "wait text " + std::string(kInLobby) + "\n"
           "click BattleButton\n"
           "wait scene Arena\n"
           "wait tag Car 2\n";
  }
  // Every run is a new player's first launch: the script starts with the terms gate of the
  // first scene, agreed to as a player does, and goes on in the menu.
  std::filesystem::path Script(const std::string& name, const std::string& text) {
    const auto file = dir / (name + ".script");
    std::ofstream(file) << kThroughTheTerms << text;
    return file;
  }

  // A windowed run of script; its own servers unless given ports. The frame cap is a backstop:
  // the runs meet over the network in real time, and a frame may take 3 ms or 30.
  std::unique_ptr<GameProcess> Start(const std::filesystem::path& script, std::uint64_t seed,
                                     std::vector<std::string> flags = {"--rooms-port", "0", "--services-port", "0"}) {
    std::vector<std::string> args{REDLINE_GAME,  "--script", script.string(), "--seed",     std::to_string(seed),
                                  "--frames",    "20000",     "--frame-time",  "0.02",       "--data-dir",
                                  (dir / "data").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    return std::make_unique<GameProcess>(args);
  }

  // A hosting run of script, its servers on ports the system picks, read from its log.
  std::unique_ptr<GameProcess> StartHost(const std::filesystem::path& script, std::uint64_t seed) {
    auto host = Start(script, seed);
    roomsPort = After(host->WaitForLine(kRoomsListen), kRoomsListen);
    servicesPort = After(host->WaitForLine(kServicesListen), kServicesListen);
    EXPECT_FALSE(roomsPort.empty() || servicesPort.empty()) << host->Output();
    return host;
  }
  // Flags of a run that plays on the host's servers, named.
  std::vector<std::string> HostsServers() const {
    return {"--rooms", "127.0.0.1:" + roomsPort, "--services", "http://127.0.0.1:" + servicesPort};
  }

  // Waits for the script's shot; when none comes, stops the game so that it names the line
  // its script stood on.
  // With a file, waits for that shot (a script may save several).
  static bool Saved(GameProcess& game, const std::filesystem::path& shot = {}) {
    if (!game.WaitForLine("[Script] Saved " + shot.string(), kPatience).empty()) return true;
    game.Signal(SIGTERM);
    game.Wait(std::chrono::seconds(30));
    ADD_FAILURE() << "no shot saved in time\n" << game.Output();
    return false;
  }
  // A windowed game's exit status, the leak checker's own crash at exit counted as success.
  static int ExitStatus(GameProcess& game, std::chrono::seconds timeout = kPatience) {
    const int status = game.Wait(timeout);
    return status == 1 && testing::OnlyTheLeakTracerCrashed(game.Output()) ? 0 : status;
  }
  // Runs a script that ends with quit; false (with the game's output) when it fails or hangs.
  static bool Finishes(GameProcess& game) {
    if (!Saved(game)) return false;
    const int status = ExitStatus(game);
    EXPECT_EQ(status, 0) << game.Output();
    return status == 0;
  }

  // Two players: the host with its own servers, the guest on them. Both scripts end with a
  // shot; once both are saved the two are stopped (a player leaving would take its car from
  // the other's screen). False, with the failure recorded, when that did not go as planned.
  struct TwoGames {
    std::unique_ptr<GameProcess> host, guest;
  };
  // Both games run until each has saved its last shot (by default its first).
  bool PlayTogether(const std::filesystem::path& hostScript, const std::filesystem::path& guestScript, TwoGames& games,
                    const std::filesystem::path& hostLast = {}, const std::filesystem::path& guestLast = {}) {
    games.host = StartHost(hostScript, 1);
    GameProcess& host = *games.host;
    if (HasFailure()) return false;
    games.guest = Start(guestScript, 2, HostsServers());
    GameProcess& guest = *games.guest;
    const bool hostSaved = Saved(host, hostLast), guestSaved = Saved(guest, guestLast);
    if (!hostSaved || !guestSaved) return false;
    Stop({&guest, &host});
    return !HasFailure();
  }
  // Stops runs that play on; each exits 0.
  static void Stop(std::initializer_list<GameProcess*> games) {
    for (GameProcess* game : games) game->Signal(SIGTERM);
    for (GameProcess* game : games) EXPECT_EQ(ExitStatus(*game, std::chrono::seconds(60)), 0) << game->Output();
  }

  static constexpr std::chrono::seconds kPatience{240};
  std::filesystem::path dir;
  std::string roomsPort, servicesPort;
};

TEST_F(WindowedGame, TheMenuShowsItsTitleAndEachButtonWithItsLabel) {
  const std::vector<MenuButton> buttons = ButtonsOfTheMenu();
  ASSERT_FALSE(buttons.empty());
  std::string text = "wait scene MainMenu\nwait text " + std::string(kInLobby) + "\nlocate Title\n";
  for (const MenuButton& b : buttons) text += "locate " + b.name + "\n";
  text += "shot " + (dir / "menu.png").string() + "\nquit\n";
  auto game = Start(Script("menu", text), 1);
  ASSERT_TRUE(Finishes(*game));

  const Frame shot(dir / "menu.png");
  ASSERT_EQ(shot.Width(), kWidth);
  ASSERT_EQ(shot.Height(), kHeight);
  const auto where = Elements(game->Output());
  ASSERT_TRUE(where.count("Title")) << game->Output();
  EXPECT_GT(shot.Count(where.at("Title"), [](Rgb c) { return c.White(); }), 500) << "REDLINE in white";
  for (const MenuButton& b : buttons) {
    ASSERT_TRUE(where.count(b.name)) << b.name << " was not located\n" << game->Output();
    const Box& box = where.at(b.name);
    EXPECT_GT(box.x0, 0) << b.name;
    EXPECT_LT(box.x1, kWidth) << b.name;
    EXPECT_GT(box.y0, 0) << b.name;
    EXPECT_LT(box.y1, kHeight) << b.name;
    // The button's face, light at its corners, with its dark label across the middle.
    const Box inset{box.x0 + 4, box.y0 + 4, box.x1 - 4, box.y1 - 4};
    for (const auto& [x, y] : {std::pair{inset.x0, inset.y0}, {inset.x1, inset.y1}, {inset.x0, inset.y1}})
      EXPECT_GT(shot.At(x, y).r, 0.7f) << b.name << " face at " << x << ", " << y;
    const int labelPixels = shot.Count(inset, [](Rgb c) { return c.Dark(); });
    EXPECT_GT(labelPixels, 40 * static_cast<int>(b.label.size())) << b.name << ": " << b.label;
    // Just outside it, the menu's background.
    EXPECT_LT(shot.At(box.x0 - 6, box.Cy()).r, 0.7f) << b.name << " has an edge on the left";
  }
}

TEST_F(WindowedGame, ClickingTheBattleButtonJoinsTheRoomAndTheMenuShowsIt) {
  auto game = Start(Script("click", "wait scene MainMenu\n"
                                    "wait text " + std::string(kInLobby) + "\n"
                                    "shot " + (dir / "before.png").string() + "\n"
                                    "click BattleButton\n"
                                    "wait text Joined Battle. Players: 1/4\n"
                                    "locate StartingPanel\n"
                                    "locate Status\n"
                                    "shot " + (dir / "after.png").string() + "\n"
                                    "quit\n"),
                    1);
  ASSERT_TRUE(Finishes(*game));
  const auto where = Elements(game->Output());
  ASSERT_TRUE(where.count("StartingPanel") && where.count("Status")) << game->Output();
  // The waiting panel over the mode buttons: its top band, above the buttons, was the menu's
  // background before.
  const Box& panel = where.at("StartingPanel");
  const Box band{panel.x0 + 4, panel.y1 - 40, panel.x1 - 4, panel.y1 - 4};
  const auto sky = [](Rgb c) { return c.b > c.r + 0.2f; };
  const Frame before(dir / "before.png"), after(dir / "after.png");
  EXPECT_GT(before.Count(band, sky), (band.x1 - band.x0) * (band.y1 - band.y0) * 9 / 10) << "background above the buttons";
  EXPECT_EQ(after.Count(band, sky), 0) << "the panel covers it";
  // The status line under the buttons grows from the lobby's word to the room's.
  const auto width = [&](const Frame& f) {
    const Box& b = where.at("Status");
    int x0 = b.x1, x1 = b.x0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x)
        if (f.At(x, y).White()) x0 = std::min(x0, x), x1 = std::max(x1, x);
    return x1 - x0;
  };
  EXPECT_GT(width(after), width(before) + 20) << "\"Joined Battle. Players: 1/4\" is the longer text";
}

// A car's `locate` line: where it is drawn, how far ahead of the camera, and where it is.
struct SeenCar {
  int x = 0, y = 0;
  float ahead = 0, worldX = 0, worldZ = 0;
};
std::vector<SeenCar> SeenCars(const std::string& log) {
  std::vector<SeenCar> found;
  static const std::regex line(R"(\[Script\] Car \S+ at screen (-?\d+) (-?\d+), (-?[\d.]+) m ahead, world (-?[\d.]+) -?[\d.]+ (-?[\d.]+))");
  for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i)
    found.push_back({std::stoi((*i)[1]), std::stoi((*i)[2]), std::stof((*i)[3]), std::stof((*i)[4]), std::stof((*i)[5])});
  return found;
}

TEST_F(WindowedGame, TwoPlayersMeetInTheArenaAndTellTheirCarsApartByColourNameAndBar) {
  // Each meets the other in the battle room through the menu, then shows the arena. Neither
  // quits: a player leaving takes its car from the other's screen.
  const auto play = [&](const std::string& who) {
    return Script(who, MeetInTheArena() +
                       "wait seconds 1\n"
                       "locate Car\n"
                       "locate MyPower\n"
                       "locate OpponentPower\n"
                       "locate MyPowerText\n"
                       "locate OpponentPowerText\n"
                       "shot " + (dir / (who + ".png")).string() + "\n");
  };
  TwoGames games;
  if (!PlayTogether(play("host"), play("guest"), games)) return;

  // The first player keeps the Sedan's blue, the second drives it in the palette's green.
  const auto green = [](Rgb c) { return c.g > c.r + 0.15f && c.g > c.b + 0.1f; };
  for (const auto& [who, game] : {std::pair{"host", games.host.get()}, {"guest", games.guest.get()}}) {
    SCOPED_TRACE(who);
    const Frame shot(dir / (std::string(who) + ".png"));
    ASSERT_EQ(shot.Width(), kWidth);
    const auto seen = SeenCars(game->Output());
    ASSERT_EQ(seen.size(), 2u) << game->Output();
    int blueCars = 0, greenCars = 0;
    for (const SeenCar& car : seen) {
      ASSERT_TRUE(car.x >= 0 && car.x < kWidth && car.y >= 0 && car.y < kHeight) << "a car off the screen";
      // Around the middle of its drawn parts, which on a car model falls on its dark glass.
      const Box body{car.x - 30, car.y - 30, car.x + 30, car.y + 30};
      blueCars += shot.Count(body, [](Rgb c) { return c.Bluish(); }) > 150;
      greenCars += shot.Count(body, green) > 150;
    }
    EXPECT_EQ(blueCars, 1) << "one blue car";
    EXPECT_EQ(greenCars, 1) << "one green car";
    EXPECT_GT(std::abs(seen[0].x - seen[1].x) + std::abs(seen[0].y - seen[1].y), 40) << "two cars, apart";
    // The grey ground between the own car (at the bottom of the view) and the other.
    const int gx = (seen[0].x + seen[1].x) / 2, gy = (seen[0].y + seen[1].y) / 2;
    EXPECT_TRUE(shot.At(gx, gy).Grey()) << "ground at " << gx << ", " << gy;
    // The other car (the farther one) carries its player's name in white above it; the own
    // car, which the camera follows, carries none.
    const SeenCar& own = seen[0].ahead < seen[1].ahead ? seen[0] : seen[1];
    const SeenCar& other = seen[0].ahead < seen[1].ahead ? seen[1] : seen[0];
    EXPECT_GT(shot.Count({other.x - 60, other.y + 4, other.x + 60, other.y + 60}, [](Rgb c) { return c.White(); }), 15)
        << "a name tag over the other car";
    EXPECT_EQ(shot.Count({own.x - 60, own.y + 40, own.x + 60, own.y + 120}, [](Rgb c) { return c.White(); }), 0)
        << "no tag over the own car";
    const auto where = Elements(game->Output());
    for (const char* hud : {"MyPowerText", "OpponentPowerText"}) {
      ASSERT_TRUE(where.count(hud)) << game->Output();
      EXPECT_GT(shot.Count(where.at(hud), [](Rgb c) { return c.White(); }), 150) << hud;
    }
    EXPECT_LT(where.at("MyPowerText").x1, kWidth / 2) << "your power on the left";
    EXPECT_GT(where.at("OpponentPowerText").x0, kWidth / 2) << "the opponent's on the right";
    // Both powers are full: each bar is filled end to end, with no white knob on it.
    for (const char* bar : {"MyPower", "OpponentPower"}) {
      ASSERT_TRUE(where.count(bar)) << game->Output();
      const Box& b = where.at(bar);
      const int area = (b.x1 - b.x0) * (b.y1 - b.y0);
      EXPECT_GT(shot.Count(b, green), area * 9 / 10) << bar << " is a full bar";
      EXPECT_EQ(shot.Count(b, [](Rgb c) { return c.White(); }), 0) << bar << " has no knob";
    }
  }
}

// A car's line of a `locate`: where it is in the world, its heading and when it last fired a power.
struct CarState {
  float x = 0, z = 0, heading = 0, powerAt = -999;
};
std::vector<CarState> CarStates(const std::string& log) {
  std::vector<CarState> found;
  static const std::regex line(
      R"(\[Script\] Car \S+ at screen [^,]+, [^,]+, world (-?[\d.]+) -?[\d.]+ (-?[\d.]+), heading (-?[\d.]+), speed [\d.]+, power at (-?[\d.]+))");
  for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i)
    found.push_back({std::stof((*i)[1]), std::stof((*i)[2]), std::stof((*i)[3]), std::stof((*i)[4])});
  return found;
}

TEST_F(WindowedGame, KeysThroughTheWindowDriveTheCarForwardWhileTurningAndEFiresThePower) {
  // The window has no touch screen, so the car drives from the keys. The host fires a power
  // with E, then holds W and D; the guest only watches. Each `locate` logs both cars.
  const std::string meet = MeetInTheArena() +
                           "wait seconds 1\n";
  const auto hostScript = Script("host", meet +
                                             "locate Car\n"
                                             "key E\n"
                                             "wait seconds 0.5\n"
                                             "locate Car\n"
                                             "hold W\n"
                                             "hold D\n"
                                             "wait seconds 3\n"
                                             "release D\n"
                                             "release W\n"
                                             "locate Car\n"
                                             "shot " + (dir / "host.png").string() + "\n");
  TwoGames games;
  if (!PlayTogether(hostScript, Script("guest", meet + "wait seconds 6\nshot " + (dir / "guest.png").string() + "\n"),
                    games))
    return;

  const std::string log = games.host->Output();
  const auto all = CarStates(log);
  ASSERT_EQ(all.size(), 6u) << log;  // two cars, three times
  const std::vector<CarState> start(all.begin(), all.begin() + 2), fired(all.begin() + 2, all.begin() + 4),
      end(all.begin() + 4, all.end());
  // The host's car is the one that moved; the guest's stood where it was made.
  const int own = std::hypot(end[0].x - start[0].x, end[0].z - start[0].z) >
                          std::hypot(end[1].x - start[1].x, end[1].z - start[1].z)
                      ? 0
                      : 1;
  const CarState& a = start[own];
  const CarState& b = end[own];
  const float rad = a.heading * 3.14159265f / 180.0f;
  const float forward = (b.x - a.x) * std::sin(rad) + (b.z - a.z) * std::cos(rad);
  EXPECT_GT(forward, 5.0f) << "W drives it forward\n" << log;
  EXPECT_GT(std::remainder(b.heading - a.heading, 360.0f), 20.0f) << "D turns it right\n" << log;
  EXPECT_LT(std::hypot(end[1 - own].x - start[1 - own].x, end[1 - own].z - start[1 - own].z), 1.0f) << log;
  EXPECT_GT(fired[own].powerAt, 0.0f) << "E fired a power\n" << log;
  EXPECT_LT(start[own].powerAt, 0.0f) << log;
}

// The bounding box of the pixels in box that pass test; empty (x0 > x1) when none does.
template <class Test>
Box Extent(const Frame& f, const Box& box, Test test) {
  Box e{box.x1, box.y1, box.x0, box.y0};
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x)
      if (test(f.At(x, y))) e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x + 1), std::max(e.y1, y + 1)};
  return e;
}

TEST_F(WindowedGame, TheWaitingPanelHoldsItsTextOverTheModeButtonsAndItsCancelLeavesTheRoom) {
  auto game = Start(Script("cancel", "wait scene MainMenu\n"
                                     "wait text " + std::string(kInLobby) + "\n"
                                     "click BattleButton\n"
                                     "wait text Joined Battle. Players: 1/4\n"
                                     "locate StartingPanel\nlocate StartingText\nlocate CancelButton\n"
                                     "locate BattleButton\nlocate FootballButton\nlocate RaceButton\nlocate ChaseButton\n"
                                     "locate BattleCount\nlocate ChaseCount\n"
                                     "shot " + (dir / "waiting.png").string() + "\n"
                                     "click CancelButton\n"
                                     "wait text Connected to server!\n"
                                     "click FootballButton\n"
                                     "wait text Joined Football. Players: 1/6\n"
                                     "quit\n"),
                    1);
  ASSERT_TRUE(Finishes(*game));
  const auto where = Elements(game->Output());
  for (const char* name : {"StartingPanel", "StartingText", "CancelButton", "BattleButton", "ChaseButton", "BattleCount"})
    ASSERT_TRUE(where.count(name)) << name << "\n" << game->Output();
  const Box& panel = where.at("StartingPanel");
  const auto inside = [&](const Box& b) { return b.x0 >= panel.x0 && b.x1 <= panel.x1 && b.y0 >= panel.y0 && b.y1 <= panel.y1; };
  // The panel hides every mode button with its count, so no label peeks out beside it.
  for (const char* covered : {"BattleButton", "FootballButton", "RaceButton", "ChaseButton", "BattleCount", "ChaseCount"})
    EXPECT_TRUE(inside(where.at(covered))) << covered << " lies outside the waiting panel";
  EXPECT_TRUE(inside(where.at("CancelButton")));
  const Frame shot(dir / "waiting.png");
  for (const char* count : {"BattleCount", "ChaseCount"})
    EXPECT_EQ(shot.Count(where.at(count), [](Rgb c) { return c.r > 0.15f; }), 0) << count << " shows through the panel";
  const auto white = [](Rgb c) { return c.White(); };
  const Box& cancel = where.at("CancelButton");
  const Box text = Extent(shot, {panel.x0, cancel.y1 + 1, panel.x1, panel.y1}, white);  // above the light button
  ASSERT_LT(text.x0, text.x1) << "the waiting text is drawn";
  const Box& label = where.at("StartingText");
  EXPECT_TRUE(text.x0 >= label.x0 && text.x1 <= label.x1 && text.y0 >= label.y0 && text.y1 <= label.y1)
      << "\"Waiting for players...\" inside its label, drawn from " << text.x0 << "," << text.y0 << " to " << text.x1 << ","
      << text.y1;
  EXPECT_GT(shot.Count({cancel.x0 + 4, cancel.y0 + 4, cancel.x1 - 4, cancel.y1 - 4}, [](Rgb c) { return c.Dark(); }), 150)
      << "CANCEL on its button";
}

// The radio as a player meets it: its first track comes from the game's own services, decodes
// and plays through the sound output, and the picture it downloaded fills its box, sunset and all.
TEST_F(WindowedGame, TheRadioPlaysTheFirstTrackFromTheGamesServicesUnderItsDownloadedPicture) {
  auto game = Start(Script("radio", "wait scene MainMenu\n"
                                    "wait text " + std::string(kInLobby) + "\n"
                                    "click RadioButton\n"
                                    "wait text City Drive\n"
                                    "wait text Pause\n"
                                    "wait seconds 1\n"
                                    "locate Banner\n"
                                    "shot " + (dir / "radio.png").string() + "\n"
                                    "click RadioPlayPause\n"
                                    "wait text Play\n"
                                    "quit\n"),
                    1);
  ASSERT_TRUE(Finishes(*game));
  EXPECT_EQ(game->Output().find("Error loading audio"), std::string::npos) << game->Output();
  const auto where = Elements(game->Output());
  ASSERT_TRUE(where.count("Banner")) << game->Output();
  const Box& banner = where.at("Banner");
  const Frame shot(dir / "radio.png");
  const int area = (banner.x1 - banner.x0) * (banner.y1 - banner.y0);
  // The picture's sun and sky are warm where the panel behind it is a dark blue-grey.
  const auto warm = [](Rgb c) { return c.r > 0.6f && c.r > c.b + 0.2f; };
  EXPECT_GT(shot.Count(banner, warm), area / 5) << "the downloaded picture is drawn in its box";
}

// Quick match into "GameScene", out of the car and on foot into the plaza's screen zone: the
// screen, dark as the walker sets off, plays the clip the game's own services serve.
TEST_F(WindowedGame, ThePlazaScreenPlaysTheServedClipWhileTheWalkerStandsInItsZone) {
  const auto shot = [&](const char* name) { return "shot " + (dir / name).string() + "\n"; };
  auto game = Start(Script("screen", "wait scene MainMenu\n"
                                     "wait text " + std::string(kInLobby) + "\n"
                                     "click RoomsButton\n"
                                     "wait scene Rooms\n"
                                     "click QuickMatchButton\n"
                                     "wait scene QuickMatch\n"
                                     "wait seconds 3\n"
                                     "click PlayButton\n"
                                     "wait scene GameScene\n"
                                     "wait seconds 6\n"  // the fly-in
                                     "click WalkButton\n"
                                     "wait seconds 0.5\n" +
                                     shot("before.png") +
                                     "hold button ForwardButton\n"
                                     "wait seconds 3\n"
                                     "release button ForwardButton\n"
                                     "wait seconds 2\n" +  // fetched and decoded while it walked
                                     shot("a.png") +
                                     "wait seconds 0.5\n" +
                                     shot("b.png") +
                                     "quit\n"),
                    1);
  ASSERT_TRUE(Finishes(*game));
  EXPECT_EQ(game->Output().find("VideoPlayer on Screen"), std::string::npos) << game->Output();
  const Frame before(dir / "before.png"), a(dir / "a.png"), b(dir / "b.png");
  const Box all{0, 0, kWidth, kHeight};
  // The clip's two sliding blocks, red and yellow.
  const auto red = [](Rgb c) { return c.r > 0.8f && c.g > 0.15f && c.g < 0.35f && c.b < 0.25f; };
  const auto yellow = [](Rgb c) { return c.r > 0.85f && c.g > 0.65f && c.g < 0.85f && c.b < 0.25f; };
  EXPECT_LT(before.Count(all, red) + before.Count(all, yellow), 200) << "the screen played before the walker came";
  EXPECT_GT(a.Count(all, red), 2000) << "no clip on the screen";
  EXPECT_GT(a.Count(all, yellow), 2000) << "no clip on the screen";
  // Half a second on, the clip has moved on: its colour field drifts and its blocks slide.
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f) ++changed;
    }
  EXPECT_GT(changed, 20000) << "the screen stood still";
}

TEST_F(WindowedGame, EachPlayerLeavesTheArenaForTheMenuByEscapeOrTheMenuButton) {
  // The guest leaves by the button first; the host sees its car go, then leaves by Escape.
  const auto play = [&](const std::string& who, const std::string& exit) {
    return Script(who, MeetInTheArena() +
                       "locate ExitButton\n"
                       "shot " + (dir / (who + "-arena.png")).string() + "\n" +
                       exit + "\n"
                       "wait scene MainMenu\n"
                       "wait text " + std::string(kInLobby) + "\n"
                       "shot " + (dir / (who + "-menu.png")).string() + "\n");
  };
  auto host = StartHost(play("host", "wait fewer Car 2\nkey Escape"), 1);
  ASSERT_FALSE(HasFailure());
  auto guest = Start(play("guest", "click ExitButton"), 2, HostsServers());
  for (GameProcess* game : {host.get(), guest.get()}) {
    ASSERT_NE(game->WaitForLine("[Script] Saved " + (dir / "").string(), kPatience), "") << game->Output();
  }
  for (const char* who : {"host", "guest"}) {
    GameProcess& game = std::string(who) == "host" ? *host : *guest;
    EXPECT_NE(game.WaitForLine("[Script] Saved " + (dir / (std::string(who) + "-menu.png")).string(), kPatience), "")
        << who << "\n" << game.Output();
    const auto where = Elements(game.Output());
    ASSERT_TRUE(where.count("ExitButton")) << game.Output();
    const Box& b = where.at("ExitButton");
    const Frame arena(dir / (std::string(who) + "-arena.png"));
    EXPECT_GT(arena.Count({b.x0 + 4, b.y0 + 4, b.x1 - 4, b.y1 - 4}, [](Rgb c) { return c.Dark(); }), 100)
        << who << ": MENU on the arena's exit button";
  }
  Stop({guest.get(), host.get()});
}

// The glyph drawn last in box (the text's end): the pixels that pass test right of the last
// column gap.
template <class Test>
Box LastGlyph(const Frame& f, const Box& box, Test test) {
  const Box all = Extent(f, box, test);
  int x = all.x1 - 1;
  while (x > all.x0 && f.Count({x, all.y0, x + 1, all.y1}, test) == 0) --x;
  int start = x;
  while (start > all.x0 && f.Count({start - 1, all.y0, start, all.y1}, test) > 0) --start;
  return Extent(f, {start, all.y0, x + 1, all.y1}, test);
}

TEST_F(WindowedGame, TheChaseRoleTextShowsItsEmojiDrawnNotAsABox) {
  const auto play = [&](const std::string& who) {
    return Script(who, "wait scene MainMenu\n"
                       "wait text " + std::string(kInLobby) + "\n"
                       "click ChaseButton\n"
                       "wait scene PoliceChase\n"
                       "wait text You are the\n"
                       "locate RoleText\n"
                       "shot " + (dir / (who + ".png")).string() + "\n");
  };
  TwoGames games;
  if (!PlayTogether(play("host"), play("guest"), games)) return;
  for (const auto& [who, game] : {std::pair{"host", games.host.get()}, {"guest", games.guest.get()}}) {
    SCOPED_TRACE(who);
    const auto where = Elements(game->Output());
    ASSERT_TRUE(where.count("RoleText")) << game->Output();
    const Frame shot(dir / (std::string(who) + ".png"));
    const Box emoji = LastGlyph(shot, where.at("RoleText"), [](Rgb c) { return c.White(); });
    const int w = emoji.x1 - emoji.x0, h = emoji.y1 - emoji.y0;
    ASSERT_GT(w, 20) << "the car after the role is as wide as a letter pair";
    // A placeholder is a hollow box, bare inside; the car has its windows and wheels there.
    const Box middle{emoji.x0 + w / 4, emoji.y0 + h / 4, emoji.x1 - w / 4, emoji.y1 - h / 4};
    const int area = (middle.x1 - middle.x0) * (middle.y1 - middle.y0);
    EXPECT_GT(shot.Count(middle, [](Rgb c) { return c.White(); }) * 10, area) << "the emoji is drawn inside, too";
  }
}

// A shot of the connection-lost panel: its red face with the message across it.
void ExpectLostPanel(const std::filesystem::path& png, const std::string& log) {
  const auto where = Elements(log);
  ASSERT_TRUE(where.count("LostPanel")) << log;
  const Box& b = where.at("LostPanel");
  const Frame shot(png);
  const Box inset{b.x0 + 4, b.y0 + 4, b.x1 - 4, b.y1 - 4};
  EXPECT_GT(shot.Count(inset, [](Rgb c) { return c.r > 0.3f && c.g < 0.2f && c.b < 0.2f; }),
            (inset.x1 - inset.x0) * (inset.y1 - inset.y0) / 3)
      << "the red panel";
  EXPECT_GT(shot.Count(inset, [](Rgb c) { return c.White(); }), 300) << "its message";
}

const char* const kTakenOver = "[Online] Taking over: Room server on 127.0.0.1:";

TEST_F(WindowedGame, WhenTheHostIsKilledInTheMenuTheOtherSaysSoHostsItselfAndPlaysOn) {
  auto host = StartHost(Script("host", "wait scene MainMenu\nwait text " + std::string(kInLobby) + "\n"), 1);
  ASSERT_FALSE(HasFailure());
  // Started as a second copy is: the game's own servers, on ports it finds taken.
  auto guest = Start(Script("guest", "wait scene MainMenu\n"
                                     "wait text " + std::string(kInLobby) + "\n"
                                     "locate Title\n"
                                     "wait text Connection lost\n"
                                     "locate LostPanel\n"
                                     "shot " + (dir / "lost.png").string() + "\n"
                                     "wait text Connected to server!\n"
                                     "click BattleButton\n"
                                     "wait text Joined Battle. Players: 1/4\n"
                                     "quit\n"),
                     2, {"--rooms-port", roomsPort, "--services-port", servicesPort});
  ASSERT_NE(guest->WaitForLine("[Script] Element Title", kPatience), "") << guest->Output();
  host->Signal(SIGKILL);
  host->Wait();
  ASSERT_TRUE(Finishes(*guest));
  ExpectLostPanel(dir / "lost.png", guest->Output());
  EXPECT_EQ(After(guest->WaitForLine(kTakenOver, std::chrono::seconds(1)), kTakenOver), roomsPort) << guest->Output();
}

TEST_F(WindowedGame, WhenTheHostIsKilledInABattleTheOthersGoBackToTheMenuAndPlayTheNextMatch) {
  auto host = StartHost(Script("host", "wait scene MainMenu\n"
                                       "wait text " + std::string(kInLobby) + "\n"
                                       "click BattleButton\n"
                                       "wait scene Arena\n"
                                       "wait tag Car 3\n"
                                       "locate Hud\n"),
                        1);
  ASSERT_FALSE(HasFailure());
  // The second guest joins the room the first one's join starts counting down, so all three
  // play the same battle.
  const auto guest = [&](const std::string& who, const std::string& clickWhen, std::uint64_t seed) {
    return Start(Script(who, "wait scene MainMenu\n"
                             "wait text Players: 1/4\n"
                             "locate Title\n"
                             "wait text " + clickWhen + "\n"
                             "click BattleButton\n"
                             "wait scene Arena\n"
                             "wait tag Car 3\n"
                             "locate Hud\n"
                             "wait text Connection lost\n"
                             "locate LostPanel\n"
                             "shot " + (dir / (who + "-lost.png")).string() + "\n"
                             "wait scene MainMenu\n"
                             // The second arrival in the menu brings an interstitial.
                             "wait text Ad ends in\n"
                             "click Skip\n"
                             "wait text Connected to server!\n"
                             "click BattleButton\n"
                             "wait scene Arena\n"
                             "wait tag Car 2\n"
                             "shot " + (dir / (who + "-next.png")).string() + "\n"
                             "quit\n"),
                 seed, {"--rooms-port", roomsPort, "--services-port", servicesPort});
  };
  auto late = guest("late", "Players: 2/4", 3);
  ASSERT_NE(late->WaitForLine("[Script] Element Title", kPatience), "") << late->Output();
  auto early = guest("early", "Players: 1/4", 2);
  for (GameProcess* game : {host.get(), early.get(), late.get()})
    ASSERT_NE(game->WaitForLine("[Script] Element Hud", kPatience), "") << game->Output();
  host->Signal(SIGKILL);
  host->Wait();
  const bool earlyDone = Finishes(*early), lateDone = Finishes(*late);
  ASSERT_TRUE(earlyDone && lateDone);
  ExpectLostPanel(dir / "early-lost.png", early->Output());
  ExpectLostPanel(dir / "late-lost.png", late->Output());
  const bool earlyHosts = !early->WaitForLine(kTakenOver, std::chrono::seconds(1)).empty();
  const bool lateHosts = !late->WaitForLine(kTakenOver, std::chrono::seconds(1)).empty();
  EXPECT_NE(earlyHosts, lateHosts) << "one new host\n" << early->Output() << late->Output();
}

// A screen a player reads: reached by tapping its opener (none: the menu itself), then every
// control and text under its element is checked where the window drew it. The other panels of
// the menu are one row each.
struct PanelRow {
  const char* opener;
  const char* element;
};
constexpr PanelRow kPanels[] = {
    {"", "Canvas"},
    {"", "GuideCanvas"},
    {"SettingsButton", "SettingsPanel"},
    {"RadioButton", "RadioPanel"},
    {"AccountButton", "AccountPanel"},
    {"LeaderboardButton", "LeaderboardPanel"},
    {"CoinsButton", "CoinPackPanel"},
    {"FreeCoinsButton", "FreeCoinsPanel"},
    {"DailyButton", "DailyPanel"},
    {"QuestsButton", "QuestsPanel"},
};

// Inside the screen, apart from each other (an element and what lies within it aside), each
// text within its box in the window's own font, and each to be seen in the frame: a text in
// its colour, a control standing out from what lies around it.
void CheckDrawnScreen(const std::string& name, const std::vector<Drawn>& drawn, const Frame& shot) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(drawn.empty()) << "nothing drawn under " << name;
  const auto within = [](const std::string& inner, const std::string& outer) { return inner.rfind(outer + "/", 0) == 0; };
  for (const Drawn& a : drawn) {
    EXPECT_TRUE(a.box.x0 >= 0 && a.box.y0 >= 0 && a.box.x1 <= shot.Width() && a.box.y1 <= shot.Height())
        << a.path << " leaves the screen";
    if (a.kind == "text") {
      EXPECT_LE(a.needsW, a.boxW + 0.5f) << a.path << " \"" << a.text << "\" is wider than its box";
      EXPECT_LE(a.needsH, a.boxH + 0.5f) << a.path << " \"" << a.text << "\" is taller than its box";
      const auto near = [&](Rgb c) {
        return std::abs(c.r - a.colour.r) < 0.2f && std::abs(c.g - a.colour.g) < 0.2f && std::abs(c.b - a.colour.b) < 0.2f;
      };
      EXPECT_GT(shot.Count(a.box, near), 10) << a.path << " \"" << a.text << "\" is not seen in its colour";
    } else {
      const Rgb around = shot.At(a.box.x0 - 3, a.box.Cy());
      const auto differs = [&](Rgb c) {
        return std::abs(c.r - around.r) + std::abs(c.g - around.g) + std::abs(c.b - around.b) > 0.15f;
      };
      const int area = (a.box.x1 - a.box.x0) * (a.box.y1 - a.box.y0);
      EXPECT_GT(shot.Count(a.box, differs), area / 3) << a.path << " does not stand out where it is drawn";
    }
    for (const Drawn& b : drawn) {
      if (&a >= &b || a.path == b.path || within(a.path, b.path) || within(b.path, a.path)) continue;
      const int w = std::min(a.box.x1, b.box.x1) - std::max(a.box.x0, b.box.x0);
      const int h = std::min(a.box.y1, b.box.y1) - std::max(a.box.y0, b.box.y0);
      EXPECT_FALSE(w > 1 && h > 1) << a.path << " and " << b.path << " overlap";
    }
  }
}

TEST_F(WindowedGame, EachPanelDrawsItsControlsAndTextsOnTheScreenApartAndWithinTheirBoxes) {
  std::string text = "wait scene MainMenu\nwait text " + std::string(kInLobby) + "\nwait seconds 1\n";
  for (const PanelRow& row : kPanels) {
    if (*row.opener) text += "click " + std::string(row.opener) + "\nwait seconds 1\n";
    text += "widgets " + std::string(row.element) + "\nshot " + (dir / (std::string(row.element) + ".png")).string() + "\n";
    if (*row.opener) text += "click CloseButton\nwait seconds 1\n";
  }
  auto game = Start(Script("panels", text + "quit\n"), 1);
  ASSERT_TRUE(Finishes(*game));
  for (const PanelRow& row : kPanels)
    CheckDrawnScreen(row.element, WidgetsUnder(game->Output(), row.element), Frame(dir / (std::string(row.element) + ".png")));
}

TEST_F(WindowedGame, TheTermsPanelOfTheFirstSceneDrawsItsControlsAndTextsApartAndWithinTheirBoxes) {
  const auto file = dir / "terms.script";
  std::ofstream(file) << "wait scene Start\nwait text I have read the terms\nwidgets TermsPanel\nshot "
                      << (dir / "terms.png").string() << "\nquit\n";
  auto game = Start(file, 1);
  ASSERT_TRUE(Finishes(*game));
  const auto drawn = WidgetsUnder(game->Output(), "TermsPanel");
  CheckDrawnScreen("TermsPanel", drawn, Frame(dir / "terms.png"));
  std::set<std::string> names;
  for (const Drawn& d : drawn) names.insert(d.path.substr(d.path.rfind('/') + 1));
  for (const char* control : {"ReadToggle", "AgreeButton", "DisagreeButton", "TermsLink", "TermsText", "TermsTitle"})
    EXPECT_TRUE(names.count(control)) << control;
}

TEST_F(WindowedGame, TheGarageShowsEachCarsPictureInTheCarsOwnColour) {
  // The first car is the blue Sedan, the next the red Coupe.
  auto game = Start(Script("garage", "wait scene MainMenu\n"
                                     "wait text " + std::string(kInLobby) + "\n"
                                     "click GarageButton\n"
                                     "wait scene Garage\n"
                                     "wait text Sedan\n"
                                     "locate CarImage\n"
                                     "shot " + (dir / "sedan.png").string() + "\n"
                                     "click Next\n"
                                     "wait text Coupe\n"
                                     "shot " + (dir / "coupe.png").string() + "\n"
                                     "quit\n"),
                    1);
  ASSERT_TRUE(Finishes(*game));
  const auto where = Elements(game->Output());
  ASSERT_TRUE(where.count("CarImage")) << game->Output();
  const Box& picture = where.at("CarImage");
  const int area = (picture.x1 - picture.x0) * (picture.y1 - picture.y0);
  const auto red = [](Rgb c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; };
  const Frame sedan(dir / "sedan.png"), coupe(dir / "coupe.png");
  // Not a blank box: the car's body colour over a good part of it, tyres darker than the floor.
  EXPECT_GT(sedan.Count(picture, [](Rgb c) { return c.Blue(); }), area / 20) << "the blue Sedan";
  EXPECT_GT(sedan.Count(picture, [](Rgb c) { return c.Dark(); }), area / 100) << "its tyres";
  EXPECT_EQ(sedan.Count(picture, red), 0);
  EXPECT_GT(coupe.Count(picture, red), area / 20) << "the red Coupe";
}


TEST_F(WindowedGame, TheFollowCameraKeepsTheOwnCarInViewAgainstEachWall) {
  // The host starts at the north point facing south, the guest at the west point facing east:
  // each backs into the wall behind it (the camera, 10 m behind the car, is then outside the
  // arena) and then drives across into the wall ahead. The walls are low enough to look over.
  const std::string meet = MeetInTheArena() +
                           "wait seconds 1\n";
  // Their runs across cross at the middle, so the guest sets off once the host is past it.
  const auto drive = [&](const std::string& who, const std::string& pause) {
    return Script(who, meet + "hold S\nwait seconds 4\nrelease S\nwait seconds 1.5\nlocate Car\n"
                              "shot " + (dir / (who + "-back.png")).string() + "\n" + pause +
                              "hold W\nwait seconds 7\nrelease W\nwait seconds 1.5\nlocate Car\n"
                              "shot " + (dir / (who + "-ahead.png")).string() + "\n");
  };
  TwoGames games;
  if (!PlayTogether(drive("host", ""), drive("guest", "wait seconds 3\n"), games, dir / "host-ahead.png",
                    dir / "guest-ahead.png"))
    return;

  const auto green = [](Rgb c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; };
  for (const auto& [who, game] : {std::pair{"host", games.host.get()}, {"guest", games.guest.get()}}) {
    SCOPED_TRACE(who);
    const std::string log = game->Output();
    const auto seen = SeenCars(log);
    ASSERT_EQ(seen.size(), 4u) << log;  // both cars, twice
    int shot = 0;
    for (const char* when : {"back", "ahead"}) {
      SCOPED_TRACE(when);
      // The own car is the one the camera follows, about 11 m ahead of it.
      const SeenCar& a = seen[2 * shot];
      const SeenCar& b = seen[2 * shot + 1];
      const SeenCar& own = std::abs(a.ahead - 11.0f) < std::abs(b.ahead - 11.0f) ? a : b;
      ++shot;
      EXPECT_GT(std::max(std::abs(own.worldX), std::abs(own.worldZ)), 26.0f) << "against a wall\n" << log;
      ASSERT_TRUE(own.x > 0 && own.x < kWidth && own.y > 0 && own.y < kHeight) << log;
      const Frame frame(dir / (std::string(who) + "-" + when + ".png"));
      const Box around{own.x - 40, own.y - 40, own.x + 40, own.y + 40};
      // The first player keeps the Sedan's blue, the second drives it in the palette's green.
      if (std::string(who) == "host")
        EXPECT_GT(frame.Count(around, [](Rgb c) { return c.Blue(); }), 400) << "the blue car in view";
      else
        EXPECT_GT(frame.Count(around, green), 400) << "the green car in view";
    }
  }
}

}  // namespace
}  // namespace redline
