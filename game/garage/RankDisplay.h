#pragma once

#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Label.h"

namespace redline {

// Shows the stored win count ("Wins", which battles won add to) and its rank title, read once
// on the first frame.
class RankDisplay : public Component {
  REDLINE_COMPONENT(RankDisplay)
 public:
  static void Describe(TypeBuilder<RankDisplay>& t) { t.Field("rankText", &RankDisplay::rankText); }

  Ref<Label> rankText;

  // "Beginner" for 0 or less up to "Champion" for 20 or more.
  static std::string GetRank(std::int32_t wins);

  void OnFirstFrame() override;
};

}  // namespace redline
