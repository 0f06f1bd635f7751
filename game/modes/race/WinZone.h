#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AssetRefs.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "net/views/NetworkMessageInfo.h"
#include "net/views/NetworkView.h"
#include "net/views/RemoteCalls.h"
#include "net/views/RoomCallbacksComponent.h"
#include "race/AllowedCars.h"
#include "ui/Label.h"

namespace redline {

class Collider;

// The race's finish volume and its shared clock. On its first frame the room's master fixes
// the end of the race on the shared network clock (startTime ahead) and sends "StartTimerRPC"
// through the zone's scene view; every device counts down "Time Left: mm:ss" from that end.
// The local player's own car entering the zone finishes: "Finished" goes into its player
// properties, the win panel shows, and 2 s later it leaves the room; the race's first finish,
// when it is the master's, doubles the time left for everyone. Later finishes leave the clock
// alone, also those of a player who became master after the first finisher left. At time-up every player who has not finished leaves.
// Whenever this client leaves the room, it loads mainMenuScene.
//
// The clock belongs to the device, not to one zone, and lives across scenes and rooms; only
// the time-up stops it. Two things are settled when a race scene starts, so that one race
// does not decide the next: "Finished" goes back to false, and a countdown left over from an
// earlier room that has already run out is dropped rather than sending the player away.
//
// "StartTimerRPC" counts only from the room's master (the scene view's owner).
class WinZone : public RoomCallbacksComponent, public RemoteCalls<WinZone> {
  REDLINE_COMPONENT(WinZone)
 public:
  static void Describe(TypeBuilder<WinZone>& t) {
    t.Field("allowedCarPrefabs", &WinZone::allowedCarPrefabs)
        .Field("winUIPanel", &WinZone::winUIPanel)
        .Field("winText", &WinZone::winText)
        .Field("timerText", &WinZone::timerText)
        .Field("mainMenuScene", &WinZone::mainMenuScene)
        .Field("startTime", &WinZone::startTime)
        .Invokable("LeaveAndLoadMenu", &WinZone::LeaveAndLoadMenu)
        .Requires<NetworkView>();
  }
  static void DescribeRemoteCalls(RemoteMethodBuilder<WinZone>& t) { t.Add("StartTimerRPC", &WinZone::StartTimerRPC); }

  static constexpr std::string_view FinishedProperty = "Finished";

  // The device's race clock: the end on the shared network clock, and whether it runs.
  struct ClockSlot {
    float timerEndTime = 0.0f;
    bool timerStarted = false;
  };
  static ClockSlot& Clock();

  std::vector<TemplateRef> allowedCarPrefabs;  // none or empty: any own car
  Ref<SceneObject> winUIPanel;
  Ref<Label> winText;
  Ref<Label> timerText;
  std::string mainMenuScene = "MainMenu";
  float startTime = 300.0f;  // s

  const std::vector<std::string>& AllowedNames() const { return allowed_.Names(); }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnRoomLeft() override;
  void OnPlayerPropertiesChanged(const PlayerInfo& player, const ValueMap& changed) override;

 private:
  void StartTimerRPC(float endTime, const NetworkMessageInfo& info);
  void LeaveAndLoadMenu();
  // Tells every device (this one at once) the clock's end.
  void SendEndTime();
  bool LocalPlayerFinished() const;
  float SharedTime();

  static bool IsFinished(const ValueMap& properties);

  AllowedCars allowed_;
  bool someoneFinished_ = false;  // this race has had a finish, as this device heard it
};

}  // namespace redline
