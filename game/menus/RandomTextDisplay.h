#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Label.h"

namespace redline {

// Shows one of its messages, drawn at random from the device's random source, at the first
// frame.
class RandomTextDisplay : public Component {
  REDLINE_COMPONENT(RandomTextDisplay)
 public:
  static void Describe(TypeBuilder<RandomTextDisplay>& t) {
    t.Field("displayText", &RandomTextDisplay::displayText).Field("randomMessages", &RandomTextDisplay::randomMessages);
  }

  Ref<Label> displayText;
  std::vector<std::string> randomMessages;

  void OnFirstFrame() override;
};

}  // namespace redline
