#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace redline {

class Button;

// The way out of a match: in the scenes listed in matchScenes, Escape or a click on exitButton
// leaves the room and loads menuScene on this device. The button shows only in those scenes,
// so the component can sit on an object kept across loads and serve every match scene.
class MatchExit : public Component {
  REDLINE_COMPONENT(MatchExit)

 public:
  static void Describe(TypeBuilder<MatchExit>& t);

  Ref<Button> exitButton;
  std::vector<std::string> matchScenes;
  std::string menuScene = "MainMenu";

  void OnFirstFrame() override;
  void OnFrame() override;

  // Leaves the room and loads the menu; nothing outside a match scene.
  void Exit();

 private:
  bool InMatchScene() const;
};

}  // namespace redline
