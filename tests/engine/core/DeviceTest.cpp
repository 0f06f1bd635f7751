// What a device owns: preferences that outlive a relaunch, its culture, random source and
// statics, and links opened without a shell.
#include <gtest/gtest.h>

#include "core/NetworkedComponent.h"
#include "core/Objects.h"
#include "core/Random.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/Culture.h"
#include "harness/Harness.h"

namespace redline::testing {
namespace {

// Starts at 0, so any other value in a slot shows that a test wrote it there.
struct Counter {
  int value = 0;
};

TEST(Device, PreferencesAreSavedOnPauseAndQuitAndOutliveARelaunch) {
  // The same rules must hold for both settings of memoryPreferences; the flag is printed with a
  // failure to tell the two rounds apart.
  for (bool memory : {false, true}) {
    HarnessOptions o;
    o.memoryPreferences = memory;
    Harness h(o);
    Device* d = &h.AddDevice();
    d->Preferences().SetInt("Coins", 5);
    d->Pause(true);
    d->Preferences().SetInt("Coins", 6);  // never saved: lost in a kill
    // Relaunch returns the device to use from here on, so the pointer is set again each time.
    // Without quitFirst nothing is saved on the way out, and 5, the value at the pause, comes
    // back.
    d = &h.Relaunch(*d);
    EXPECT_EQ(d->Preferences().GetInt("Coins", 0), 5) << memory;
    d->Preferences().SetString("SelectedCar", "Sedan");
    // No pause comes between this write and the relaunch, so the quit alone must save the string.
    d = &h.Relaunch(*d, /*quitFirst=*/true);
    EXPECT_EQ(d->Preferences().GetString("SelectedCar", ""), "Sedan") << memory;
  }
}

TEST(Device, StaticsAreSlotsOfTheCurrentDeviceAndARelaunchStartsThemAfresh) {
  Harness h;
  Device& a = h.AddDevice();
  Device& b = h.AddDevice();
  a.Slot<Counter>().value = 3;
  EXPECT_EQ(b.Slot<Counter>().value, 0);
  Device& fresh = h.Relaunch(a);
  EXPECT_EQ(fresh.Slot<Counter>().value, 0);
}

TEST(Device, EachDeviceDrawsItsOwnSeededSequence) {
  Harness h;
  Device& a = h.AddDevice();
  Device& b = h.AddDevice();
  auto draws = [&](Device& d) {
    // Random is static and draws from the current device, hence With. Braced initialisers are
    // evaluated left to right, so the three draws keep their order.
    return h.With(d, [] { return std::vector<int>{Random::Range(0, 1000), Random::Range(0, 1000), Random::Range(0, 1000)}; });
  };
  const auto first = draws(a);
  EXPECT_NE(first, draws(b));
  // A second harness with the same default options gives its first device the same sequence as a,
  // so a test run can be repeated exactly.
  Harness again;
  EXPECT_EQ(first, draws(again.AddDevice()));
}

TEST(Device, TheCultureIsTheDevicesAndSettable) {
  HarnessOptions o;
  o.culture = "de-DE";
  Harness h(o);
  Device& d = h.AddDevice();
  EXPECT_EQ(d.CurrentCulture().Name(), "de-DE");
  d.SetCulture(*Culture::Find("tr-TR"));
  EXPECT_EQ(d.CurrentCulture().DecimalSeparator(), ",");
}

TEST(Device, OnlyWebLinksAreOpenedAndEachIsRecorded) {
  Harness h;
  Device& d = h.AddDevice();
  std::vector<std::string> opened;
  // The opener stands in for the platform's own and only collects what it is given.
  d.App().SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  h.With(d, [&] {
    d.App().OpenUrl("https://example.org/terms");
    d.App().OpenUrl("file:///etc/passwd");
    d.App().OpenUrl("$(reboot)");
  });
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/terms"}));
  // The two refused links, the file path and the shell text, log one warning each; the accepted
  // one logs none.
  EXPECT_EQ(d.Logs().Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace redline::testing

namespace redline::testing {
namespace {

// Overrides nothing: being enabled is enough to become a callback target.
class Listener : public NetworkCallbacksComponent {
  REDLINE_COMPONENT(Listener)
};

TEST(Device, CallbackTargetsAreTheEnabledNetworkCallbackComponentsInOrder) {
  Harness h;
  Device& d = h.AddDevice();
  h.With(d, [&] {
    auto& a = Objects::Create("a").AddComponent<Listener>();
    auto& b = Objects::Create("b").AddComponent<Listener>();
    auto& targets = d.Slot<NetworkCallbackTargets>();
    EXPECT_EQ(targets.Snapshot(), (std::vector<Component*>{&a, &b}));
    a.SetEnabled(false);
    EXPECT_EQ(targets.Snapshot(), (std::vector<Component*>{&b}));
    // Order follows enabling, not creation. Disabling a leaves {b}, and enabling it again puts it
    // at the end, giving {b, a}.
    a.SetEnabled(true);
    EXPECT_EQ(targets.Snapshot(), (std::vector<Component*>{&b, &a}));
  });
}

}  // namespace
}  // namespace redline::testing
