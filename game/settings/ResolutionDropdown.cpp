/*
 * Builds the list of sizes from the screen's supported resolutions, then reads a chosen size back
 * out of the option's own text. Text is used because merging equal sizes makes option indexes
 * differ from those in resolutions_.
 */
#include "settings/ResolutionDropdown.h"

#include <algorithm>
#include <string>

#include "core/Device.h"
#include "core/text/Culture.h"
#include "core/text/NumberParser.h"
#include "core/text/TextUtil.h"
#include "render/ScreenState.h"

namespace redline {

void ResolutionDropdown::OnFirstFrame() {
  Dropdown* dropdown = resolutionDropdown.Get();
  if (!dropdown) return;
  const ScreenState& screen = ScreenState::Current();
  resolutions_ = screen.SupportedResolutions();
  dropdown->ClearOptions();
  std::vector<std::string> options;
  int selected = 0;
  for (const Resolution& r : resolutions_) {
    std::string text = std::to_string(r.width) + " x " + std::to_string(r.height);
    if (std::find(options.begin(), options.end(), text) == options.end()) options.push_back(std::move(text));
    // The newest option is taken as this size, which relies on variants of one size being
    // neighbours: 1280 by 720 at two refresh rates gives one option, and both entries select its
    // index.
    if (r.width == screen.Width() && r.height == screen.Height()) selected = static_cast<int>(options.size()) - 1;
  }
  dropdown->AddOptions(options);
  dropdown->SetValue(selected);
  dropdown->RefreshShownValue();
  // Added after SetValue, so the initial selection does not resize the screen.
  dropdown->onValueChanged.AddListener(*this, [this](int index) { OnResolutionChange(index); });
}

void ResolutionDropdown::OnResolutionChange(int index) {
  const std::string text = resolutionDropdown->OptionText(index);
  // In "1280 x 720" the x is at 5, leaving "1280 " and " 720", which need trimming before they
  // parse.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return;
  std::int32_t width = 0, height = 0;
  const Culture& invariant = Culture::Invariant();
  if (!NumberParser::TryParseInt(TextUtil::Trim(std::string_view(text).substr(0, x)), invariant, width) ||
      !NumberParser::TryParseInt(TextUtil::Trim(std::string_view(text).substr(x + 1)), invariant, height))
    return;
  ScreenState::Current().SetResolution(width, height);
}

}  // namespace redline
