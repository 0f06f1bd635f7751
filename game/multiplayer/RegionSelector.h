#pragma once

#include <array>
#include <string>

#include "core/Ref.h"
#include "net/views/RoomCallbacksComponent.h"

namespace redline {

class Dropdown;
class Label;

// A dropdown of the service's regions. Its scene start reconnects to the region chosen last
// (kept as an index in "SelectedRegion", "asia" by default), and each change stores the index
// at once and reconnects. The region goes into the device's shared connection settings, so
// every later connection of the run, by any front end, goes there too. A stored index that
// names no entry counts as the default.
class RegionSelector : public RoomCallbacksComponent {
  REDLINE_COMPONENT(RegionSelector)

 public:
  static void Describe(TypeBuilder<RegionSelector>& t);

  static constexpr std::array<const char*, 9> regionCodes{"auto", "us", "eu", "asia", "jp", "in", "au", "sa", "za"};
  static constexpr std::array<const char*, 9> regionLabels{
      "Auto (Best)", "USA", "Europe", "Asia", "Japan", "India", "Australia", "South America", "South Africa"};
  static constexpr const char* PREF_KEY = "SelectedRegion";
  static constexpr int DefaultIndex = 3;

  Ref<Dropdown> regionDropdown;
  Ref<Label> statusText;

  void OnFirstFrame() override;
  void OnMasterReady() override;
  void OnDisconnected(DisconnectCause cause) override;

 private:
  void SetupDropdown();
  void ConnectToRegion(const std::string& regionCode);
  void OnRegionChanged(int index);
};

}  // namespace redline
