#pragma once

#include "core/Component.h"

namespace redline {

// Puts its object back where it was when the game was last paused or quit ("PlayerX",
// "PlayerY", "PlayerZ", shared by every object that carries it).
class SavePlayerPosition : public Component {
  REDLINE_COMPONENT(SavePlayerPosition)
 public:
  static void Describe(TypeBuilder<SavePlayerPosition>&) {}

  void OnFirstFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  void Store();
};

}  // namespace redline
