// Network reachability from the route table, and the monitor that writes it into the device.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "media/ReachabilityMonitor.h"

namespace redline::testing {
namespace {

// Put in front of the rows of each case, so the case called empty table is a table with a heading
// and no routes.
constexpr const char* kHeader = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";

TEST(Reachability, DefaultRouteOnAnInterfaceThatIsUp) {
  using R = NetworkReachability;
  struct Case {
    const char* label;
    std::string routes;
    // The interfaces that are up are passed beside the table. The case of an interface that is
    // down therefore keeps the same route and only empties this set.
    std::set<std::string> up;
    R expected;
  };
  const std::string eth = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
  // Its destination is not zero, so it reaches the local network alone and is no default route,
  // although its interface is up.
  const std::string lan = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
  // In the combined case this row stands before the wired one, so taking simply the first default
  // route would give the wrong answer.
  const std::string wwan = "wwan0\t00000000\t0100000A\t0003\t0\t0\t700\t00000000\t0\t0\t0\n";
  const Case cases[] = {
      {"wired default route", eth, {"eth0"}, R::ViaLocalArea},
      {"interface down", eth, {}, R::NotReachable},
      {"no default route", lan, {"eth0"}, R::NotReachable},
      {"mobile data only", wwan, {"wwan0"}, R::ViaCarrierData},
      {"wifi beats mobile data", wwan + eth, {"eth0", "wwan0"}, R::ViaLocalArea},
      {"loopback never counts", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", {"lo"}, R::NotReachable},
      {"empty table", "", {"eth0"}, R::NotReachable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ReachabilityMonitor::FromRouteTable(kHeader + c.routes, c.up), c.expected);
  }
}

TEST(Reachability, TheMonitorAsksOnTheFirstFrameAndThenEveryInterval) {
  Harness h{[] {
    HarnessOptions o;
    // Frames of 0.5 s against an interval of 2.0 s: after the question in the first frame, three
    // more frames make 1.5 s and the fourth reaches 2.0 s.
    o.frameTime = 0.5f;
    o.memoryPreferences = true;
    return o;
  }()};
  Device& d = h.AddDevice();
  int asked = 0;
  NetworkReachability answer = NetworkReachability::NotReachable;
  d.AddSystem(std::make_unique<ReachabilityMonitor>([&] {
    ++asked;
    return answer;
  }, 2.0));
  h.Step();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(d.App().Reachability(), NetworkReachability::NotReachable);
  // The callback captures answer by reference, so the new value reaches the device only when the
  // monitor asks again.
  answer = NetworkReachability::ViaCarrierData;
  h.Step(3);  // 1.5 s later: not yet
  EXPECT_EQ(d.App().Reachability(), NetworkReachability::NotReachable);
  h.Step();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(d.App().Reachability(), NetworkReachability::ViaCarrierData);
}

}  // namespace
}  // namespace redline::testing
