/*
 * Runs the race from its countdown to the return to the menu. The master writes the end time to
 * its clock and sends it; StartTimerRPC stores it and starts the countdown that OnFrame checks. A
 * finish and the time-up both lead to LeaveRoom, and OnRoomLeft changes the scene for both.
 */
#include "race/WinZone.h"

#include <algorithm>

#include "core/Device.h"
#include "core/SceneManager.h"
#include "garage/QuestProgress.h"
#include "menus/ReturnToMenu.h"
#include "net/views/NetworkSystem.h"
#include "physics/Collider.h"

namespace redline {

WinZone::ClockSlot& WinZone::Clock() { return Device::Current().Slot<ClockSlot>(); }

void WinZone::OnCreated() { allowed_ = AllowedCars(allowedCarPrefabs); }

float WinZone::SharedTime() { return static_cast<float>(NetworkSystem::Of(GetDevice()).Client().NetworkTime()); }

bool WinZone::IsFinished(const ValueMap& properties) {
  auto found = properties.find(FinishedProperty);
  return found != properties.end() && found->second.GetType() == Value::Type::Bool && found->second.AsBool();
}

bool WinZone::LocalPlayerFinished() const {
  return IsFinished(NetworkSystem::Of(GetDevice()).Client().LocalPlayer().properties);
}

void WinZone::OnPlayerPropertiesChanged(const PlayerInfo&, const ValueMap& changed) {
  // Only a true value counts, so the reset to false at a race's start does not pass for a finish.
  if (IsFinished(changed)) someoneFinished_ = true;
}

void WinZone::OnFirstFrame() {
  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  // The player properties outlive the room: a finish in an earlier race is not one in this race.
  if (LocalPlayerFinished()) client.SetPlayerProperties({{std::string(FinishedProperty), Value(false)}});
  ClockSlot& clock = Clock();
  if (clock.timerStarted && clock.timerEndTime <= SharedTime()) clock.timerStarted = false;

  if (!client.IsMaster()) return;
  // At shared time 620 with startTime 300 the end is 920. This line does not start the clock:
  // timerStarted is set when the call arrives.
  clock.timerEndTime = startTime + SharedTime();
  SendEndTime();
}

void WinZone::StartTimerRPC(float endTime, const NetworkMessageInfo& info) {
  const NetworkView* view = NetworkView::Of(*this);
  if (!view || info.senderActor == 0 || info.senderActor != view->Owner()) return;
  ClockSlot& clock = Clock();
  clock.timerStarted = true;
  clock.timerEndTime = endTime;
}

void WinZone::OnFrame() {
  ClockSlot& clock = Clock();
  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  if (!clock.timerStarted || !client.InRoom()) return;
  const float left = clock.timerEndTime - SharedTime();
  // The label is written before the time-up test, so it still gets the last value, held at zero
  // instead of going negative.
  if (Label* label = timerText.Get())
    label->SetText("Time Left: " + ReturnToMenu::TimeLeftText(GetDevice().CurrentCulture(), std::max(left, 0.0f)));
  if (left > 0.0f) return;
  if (!LocalPlayerFinished()) client.LeaveRoom();
  clock.timerStarted = false;
}

void WinZone::OnTriggerEnter(Collider& other) {
  SceneObject& car = AllowedCars::CarOf(other);
  const NetworkView* view = car.GetComponent<NetworkView>();
  // Each device judges only its own car.
  if (!view || !view->IsMine() || !allowed_.Allows(car.Name())) return;

  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  // Tested before the property is written below, because it reads that same property; a car
  // entering again once it is set adds no quest progress.
  if (!LocalPlayerFinished()) QuestProgress::Add(GetDevice(), QuestProgress::kFinishRace, 1);
  client.SetPlayerProperties({{std::string(FinishedProperty), Value(true)}});
  if (SceneObject* panel = winUIPanel.Get()) panel->SetActive(true);
  if (Label* label = winText.Get()) label->SetText("You Won!");
  Invoke("LeaveAndLoadMenu", 2.0f);

  const bool firstFinish = !someoneFinished_;
  someoneFinished_ = true;
  if (!firstFinish || !client.IsMaster()) return;
  ClockSlot& clock = Clock();
  const float now = SharedTime();
  // With the end at 920 and a finish at 700, 220 s are left, so the new end is 700 + 440 = 1140.
  clock.timerEndTime = now + 2.0f * (clock.timerEndTime - now);
  SendEndTime();
}

void WinZone::SendEndTime() {
  if (NetworkView* view = NetworkView::Of(*this)) view->Call("StartTimerRPC", RemoteTarget::All, Clock().timerEndTime);
}

void WinZone::LeaveAndLoadMenu() {
  RoomClient& client = NetworkSystem::Of(GetDevice()).Client();
  // A second entry into the zone schedules this method again; the room test makes the later call
  // do nothing once the room is left.
  if (client.InRoom()) client.LeaveRoom();
}

void WinZone::OnRoomLeft() { GetDevice().Scenes().LoadScene(mainMenuScene); }

}  // namespace redline
