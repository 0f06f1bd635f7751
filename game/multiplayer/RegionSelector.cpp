/*
 * Turns a dropdown index into a region code and reconnects the shared client with it. The index is
 * the common key: it selects the label, the code and the stored preference, so the two arrays must
 * keep the same order. The scene start and a user's change both end in ConnectToRegion, and the
 * connection reports then write the outcome to the status text.
 */
#include "multiplayer/RegionSelector.h"

#include <vector>

#include "core/Device.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/CaseMapping.h"
#include "net/views/NetworkSystem.h"
#include "ui/Dropdown.h"
#include "ui/Label.h"

namespace redline {
namespace {

// Guards the array reads below: 8 stays 8 ("za"), while -1 or 9 becomes 3 ("asia").
int ValidIndex(int index) {
  return index >= 0 && index < static_cast<int>(RegionSelector::regionCodes.size()) ? index
                                                                                    : RegionSelector::DefaultIndex;
}

}  // namespace

void RegionSelector::Describe(TypeBuilder<RegionSelector>& t) {
  t.Field("regionDropdown", &RegionSelector::regionDropdown).Field("statusText", &RegionSelector::statusText);
}

void RegionSelector::OnFirstFrame() {
  // The options must exist before the stored index is selected among them.
  SetupDropdown();
  int index = ValidIndex(GetDevice().Preferences().GetInt(PREF_KEY, DefaultIndex));
  // Before the listener is attached: showing the stored entry neither stores nor connects.
  regionDropdown->SetValue(index);
  ConnectToRegion(regionCodes[static_cast<size_t>(index)]);
  regionDropdown->onValueChanged.AddListener(*this, [this](int chosen) { OnRegionChanged(chosen); });
}

void RegionSelector::SetupDropdown() {
  regionDropdown->ClearOptions();
  regionDropdown->AddOptions(std::vector<std::string>(regionLabels.begin(), regionLabels.end()));
}

void RegionSelector::OnRegionChanged(int index) {
  index = ValidIndex(index);
  LocalPreferences& prefs = GetDevice().Preferences();
  // Stored before connecting, so the choice is kept even if the connection fails.
  prefs.SetInt(PREF_KEY, index);
  prefs.Save();
  ConnectToRegion(regionCodes[static_cast<size_t>(index)]);
}

void RegionSelector::ConnectToRegion(const std::string& regionCode) {
  NetworkSystem& net = NetworkSystem::Current();
  RoomClient& client = net.Client();
  // The connect below waits for this disconnect to end and then reads the new region.
  if (client.IsConnected()) client.Disconnect();
  statusText->SetText("Connecting to " + CaseMapping::ToUpperAscii(regionCode) + "...");
  // Must be set before Connect, which takes the region from these settings.
  net.Settings().fixedRegion = regionCode;
  client.Connect();
}

void RegionSelector::OnMasterReady() {
  statusText->SetText(" Connected to: " + NetworkSystem::Current().Client().Region());
}

void RegionSelector::OnDisconnected(DisconnectCause cause) {
  statusText->SetText(" Disconnected: " + std::string(ToString(cause)));
}

}  // namespace redline
