/*
 * Pins down the input script language through its parser: the steps that good text yields, the
 * messages that bad text earns, and the file name that loading adds to them. Parse and Load return
 * something that tests false on failure and then describe the fault in the error string passed in.
 * Good scripts are checked step by step, while refusals run as a table with one test per row.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace redline {
namespace {

using Kind = ScriptStep::Kind;

// The text mixes in a comment, a blank line, indentation, trailing blanks and a carriage return,
// so it covers clean-up as well as the commands.
TEST(InputScript, ReadsEveryCommandAndKeepsTheLineNumbers) {
  std::string error;
  const auto script = InputScript::Parse(
      "# the host's run\n"
      "wait scene Arena\n"
      "\n"
      "  wait tag Car 2  \r\n"
      "wait tag Player\n"
      "wait text Joined Battle. Players:\n"
      "wait seconds 1.5\n"
      "click 640 360.5\n"
      "key Space\n"
      "hold W\n"
      "release W\n"
      "shot out/arena shot.png\n"
      "locate Car\n"
      "quit\n"
      "hold button Gas\n"
      "release button Gas",
      error);
  // Asserted rather than expected, since the next line dereferences the result.
  ASSERT_TRUE(script) << error;
  const auto& s = script->Steps();
  // Sixteen lines less the comment and the blank one leave 14 steps; the assertion also keeps the
  // loop below within the kinds array.
  ASSERT_EQ(s.size(), 14u);
  const Kind kinds[] = {Kind::WaitScene, Kind::WaitTag, Kind::WaitTag, Kind::WaitText, Kind::WaitSeconds, Kind::Click,
                        Kind::Key,       Kind::Hold,    Kind::Release, Kind::Shot,     Kind::Locate,      Kind::Quit,
                        Kind::Hold,      Kind::Release};
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].kind, kinds[i]) << s[i].text;
  EXPECT_EQ(s[0].argument, "Arena");
  // Lines count from 1 and include skipped ones: the comment is 1, the scene wait 2, the blank 3,
  // so this step is on 4.
  EXPECT_EQ(s[1].line, 4);
  // The stored text has lost its indentation, its trailing blanks and the carriage return.
  EXPECT_EQ(s[1].text, "wait tag Car 2");
  EXPECT_EQ(s[1].number, 2);
  EXPECT_EQ(s[2].number, 1) << "one object by default";
  EXPECT_EQ(s[3].argument, "Joined Battle. Players:") << "the rest of the line, inner blanks kept";
  // Exact comparison holds because 1.5, like 360.5 below, has an exact binary form.
  EXPECT_EQ(s[4].number, 1.5);
  EXPECT_EQ(s[5].x, 640.0f);
  EXPECT_EQ(s[5].y, 360.5f);
  EXPECT_EQ(s[6].argument, "Space");
  EXPECT_EQ(s[7].argument, "W");
  EXPECT_EQ(s[8].argument, "W");
  EXPECT_EQ(s[9].argument, "out/arena shot.png");
  EXPECT_EQ(s[11].line, 14);
  EXPECT_FALSE(s[7].button);
  // The word "button" ends up in the flag, not in the argument; a plain "hold W" leaves the flag
  // false.
  EXPECT_EQ(s[12].argument, "Gas");
  EXPECT_TRUE(s[12].button);
  EXPECT_TRUE(s[13].button);
}

TEST(InputScript, AClickNamesAPositionOrAnElement) {
  std::string error;
  const auto script = InputScript::Parse("click BattleButton\nclick 0 0\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Steps()[0].kind, Kind::Click);
  EXPECT_EQ(script->Steps()[0].argument, "BattleButton");
  EXPECT_EQ(script->Steps()[1].argument, "") << "a position names no element";
}

// A script without steps is still a successful parse, distinct from the false result of a refusal.
TEST(InputScript, AnEmptyScriptHasNoSteps) {
  std::string error;
  const auto script = InputScript::Parse("\n# nothing\n", error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(script->Steps().empty());
}

// One refused script and a fragment its message must contain; rows that test the line number spell
// out the "line N:" prefix.
struct BadScript {
  const char* text;
  const char* error;  // a part of the message
};

class InputScriptRefuses : public testing::TestWithParam<BadScript> {};

TEST_P(InputScriptRefuses, NamingTheLineAndTheFault) {
  std::string error;
  EXPECT_FALSE(InputScript::Parse(GetParam().text, error));
  // A substring match, so a row pins only the wording it cares about.
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptRefuses,
    testing::Values(BadScript{"wait scene Arena\njump 3", "line 2: unknown command jump (jump 3)"},
                    BadScript{"wait", "line 1: wait takes scene, tag, fewer, text or seconds"},
                    BadScript{"wait scene", "wait scene takes a scene name"},
                    BadScript{"wait scene Main Menu", "wait scene takes a scene name"},
                    BadScript{"wait tag", "whole count of at least 1"},
                    BadScript{"wait tag Car 0", "whole count of at least 1"},
                    BadScript{"wait tag Car 1.5", "whole count of at least 1"},
                    BadScript{"wait tag Car two", "whole count of at least 1"},
                    BadScript{"wait fewer Car", "whole count of at least 1"},
                    BadScript{"wait text", "the text to wait for"},
                    BadScript{"wait seconds -1", "at least 0"}, BadScript{"wait seconds soon", "at least 0"},
                    BadScript{"wait seconds nan", "at least 0"},
                    BadScript{"click 10", "X Y in pixels"}, BadScript{"click 10 20 30", "X Y in pixels"},
                    BadScript{"click Battle Button", "X Y in pixels or an element's name"},
                    BadScript{"click -1 5", "X Y in pixels"}, BadScript{"key", "takes a key name"},
                    BadScript{"hold", "hold takes a key name or button NAME"},
                    BadScript{"release button Gas Pedal", "release takes a key name or button NAME"},
                    BadScript{"shot", "takes a file name"}, BadScript{"locate", "takes a tag"},
                    BadScript{"\n\nquit now", "line 3: quit takes nothing"}));

// Covers both ways a load can fail: a file that cannot be opened, and one that opens but does not
// parse.
TEST(InputScript, LoadNamesTheFile) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "input-script";
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_FALSE(InputScript::Load(dir / "missing.txt", error));
  EXPECT_NE(error.find("missing.txt: cannot be read"), std::string::npos) << error;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(dir / "bad.txt") << "wait scene MainMenu\nclick 10 here\n";
  EXPECT_FALSE(InputScript::Load(dir / "bad.txt", error));
  EXPECT_NE(error.find("bad.txt line 2: click takes"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace redline
