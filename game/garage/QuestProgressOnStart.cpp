/*
 * Adds the configured amount once, through QuestProgress::Add, which also saves it.
 */
#include "garage/QuestProgressOnStart.h"

#include "garage/QuestProgress.h"

namespace redline {

void QuestProgressOnStart::OnFirstFrame() { QuestProgress::Add(GetDevice(), questName, amount); }

}  // namespace redline
