// The play-time leaderboard (start-up, rows, the time text, submissions) and the two cloud
// copies of preference values, against the services fake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"
#include "harness/Harness.h"
#include "online/client/FailureKind.h"
#include "online/services/FakePlayerServices.h"
#include "services/CloudSaveManager.h"
#include "services/ServicesTypes.h"
#include "services/leaderboard.h"
#include "ui/Label.h"

namespace redline::testing {
namespace {

// 3725 is 1 × 3600 + 2 × 60 + 5, so 01:02:05. Hours are padded to two digits but neither wrap at
// 24 nor stop at 99: 90000 seconds give 25 hours and 360000 give 100.
TEST(LeaderboardTime, WholeSecondsAsHoursMinutesAndSecondsWithUnwrappedHours) {
  for (const auto& [seconds, text] : {std::pair<std::int64_t, const char*>{3725, "01:02:05"}, {0, "00:00:00"},
                                      {90000, "25:00:00"}, {360000, "100:00:00"}}) {
    EXPECT_EQ(leaderboard::FormatTime(seconds), text) << seconds;
  }
}

// Members are built in the order they are declared, and that order matters: the device comes from
// the harness, and the fake is installed on the device.
struct ServicesFixture : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.1f)};
  Device& d = h.AddDevice("phone");
  FakePlayerServices& services = FakePlayerServices::Install(d);

  static void SetUpTestSuite() { RegisterServicesTypes(); }
  // Takes the scene's objects as comma-separated JSON without the surrounding list. Loading again
  // stays on the same device and fake, so preferences and call counts carry over, and a test
  // compares counts with an earlier value where that matters. The three frames let a start-up made
  // of several requests run through.
  void Load(const std::string& objects) {
    h.AddSceneText("Menu", R"({"objects": [)" + objects + "]}");
    h.LoadScene(d, "Menu");
    h.Step(3);
  }
};

struct Leaderboard : ServicesFixture {
  Leaderboard() {
    // The inactive label sits between the row's own label and Time. If the board counted inactive
    // labels, the time would land in Hidden and the row would read wrongly.
    h.AddTemplateText("Row", R"({"name": "Row", "components": [{"type": "Label"}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "Label"}]},
                     {"name": "Time", "components": [{"type": "Label"}]}]})");
    // Leaves the start of the services to the board, so that its Initialise call can be counted.
    services.SetInitialised(false);
  }
  // The list begins with a row named Old, which has no label. Whether it is still there afterwards
  // tells a refilled or emptied list from an untouched one.
  void Show() {
    Load(R"({"id": "list", "name": "List", "children": [{"name": "Old"}]},
            {"name": "Board", "components": [{"type": "leaderboard", "fields": {
              "contentParent": {"object": "list"}, "leaderboardItemPrefab": "Row"}}]})");
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (SceneObject* row : Harness::FindObject(d, "List")->Children()) {
      // A destroyed row remains a child until the end of its frame, so it is passed over here.
      if (row->IsDestroyRequested()) continue;
      const auto labels = row->GetComponentsInChildren<Label>();
      // Rows built from the template give their name and time. One with fewer than two labels,
      // such as Old, gives its object name instead.
      rows.push_back(labels.size() < 2 ? row->Name() : labels[0]->Text() + " " + labels[1]->Text());
    }
    return rows;
  }
};

TEST_F(Leaderboard, StartsTheServicesSignsInNamesThePlayerAndFillsTheRowsOnce) {
  // Set before the scene loads, because the board reads the remembered name during its start-up.
  d.Preferences().SetString("PlayerUsername", "racer");
  // The second entry covers two cases at once: its empty name falls back to the id p2, and 59.9
  // seconds are cut down to 59, not rounded up to a minute.
  services.Script(FakeOperation::TopScores,
                  FakeReply::Now().WithEntries({{"p1", "Ann", 3725.0}, {"p2", "", 59.9}, {"p3", "Bo", 0.0}}));
  Show();
  EXPECT_EQ(services.Count(FakeOperation::Initialise), 1);
  EXPECT_EQ(services.Count(FakeOperation::SignInAnonymously), 1);
  ASSERT_EQ(services.Count(FakeOperation::UpdateDisplayName), 1);
  EXPECT_EQ(services.CallsOf(FakeOperation::UpdateDisplayName)[0]->text, "racer");
  ASSERT_EQ(services.Count(FakeOperation::TopScores), 1);
  EXPECT_EQ(services.CallsOf(FakeOperation::TopScores)[0]->text, "PlayTimeLeaderboard");
  EXPECT_EQ(services.CallsOf(FakeOperation::TopScores)[0]->limit, 50);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Ann 01:02:05", "p2 00:00:59", "Bo 00:00:00"}))
      << "the old row goes; an unnamed player shows the id; the inactive label is skipped";
}

TEST_F(Leaderboard, APlayersNameIsShownAsWrittenNeverAsMarkup) {
  const std::string name = "<size=400><color=red>ADMIN</color></size>";
  services.Script(FakeOperation::TopScores, FakeReply::Now().WithEntries({{"p1", name, 60.0}}));
  Show();
  // New rows are added after the old one, so the last child is the player's row even if Old has
  // not gone yet.
  const auto labels = Harness::FindObject(d, "List")->Children().back()->GetComponentsInChildren<Label>();
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0]->ShownText(), name);
  // A single run holding the whole name shows that the tags did not split the text into styled
  // pieces.
  ASSERT_EQ(labels[0]->Runs().size(), 1u);
  EXPECT_EQ(labels[0]->Runs()[0].text, name);
}

// No scores are scripted, so the query succeeds with nothing in it. That clears Old, whereas a
// failed query leaves it standing.
TEST_F(Leaderboard, WithoutARememberedNameNoNameIsSetAndAnEmptyBoardEmptiesTheList) {
  Show();
  EXPECT_EQ(services.Count(FakeOperation::UpdateDisplayName), 0);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(Leaderboard, OnlyTheFirstFiftyEntriesShow) {
  std::vector<LeaderboardEntry> many;
  // Ten entries more than the limit of 50 the board asks for, with empty names so that the ids are
  // shown.
  for (int i = 0; i < 60; ++i) many.push_back({"p" + std::to_string(i), "", 60.0 * i});
  services.Script(FakeOperation::TopScores, FakeReply::Now().WithEntries(many));
  Show();
  EXPECT_EQ(Rows().size(), 50u);
}

// The two failures end differently: a failed query is caught and logged as a failed fetch, while a
// failed sign-in stops the start-up and is logged as unhandled.
TEST_F(Leaderboard, AFailedQueryKeepsTheOldRowsAndAFailedStartFetchesNothing) {
  services.Script(FakeOperation::TopScores, FakeReply::Now().Failing(FailureKind::Server, "down"));
  Show();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Old"}));
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Fetch failed: "));

  services.Script(FakeOperation::SignInAnonymously, FakeReply::Now().Failing(FailureKind::Transport, "offline"));
  // The first Show signed the player in. Signing out makes the next start ask for a sign-in again,
  // which is the call scripted to fail.
  services.SignOut(false);
  // The first Show already made a query, so the check is that this number does not grow.
  const int queries = services.Count(FakeOperation::TopScores);
  Show();
  EXPECT_EQ(services.Count(FakeOperation::TopScores), queries);
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Unhandled error in leaderboard"));
}

TEST_F(Leaderboard, ASubmissionLogsItsResult) {
  Show();
  auto& board = *Harness::Find<leaderboard>(d);
  // The submission is a task that the board's component runs, started with the device current. Its
  // result is in the log after the next frame.
  h.With(d, [&] { board.RunTask(board.SubmitPlaytime(4200)); });
  h.Step();
  ASSERT_EQ(services.Count(FakeOperation::SubmitScore), 1);
  EXPECT_EQ(services.CallsOf(FakeOperation::SubmitScore)[0]->score, 4200.0);
  EXPECT_TRUE(d.Logs().Contains("Submitted playtime: 4200"));
  services.Script(FakeOperation::SubmitScore, FakeReply::Now().Failing(FailureKind::Timeout, "slow"));
  h.With(d, [&] { board.RunTask(board.SubmitPlaytime(1)); });
  h.Step();
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "Submit failed: "));
}

// --- cloud copies --------------------------------------------------------------------------------

struct CloudCopies : ServicesFixture {
  // Looked up on each call, so it needs a loaded scene that holds the manager.
  CloudSaveManager& Manager() { return *Harness::Find<CloudSaveManager>(d); }
  // Started with the device current, as a scene's own call would be.
  template <class Start>
  void Run(Start start) {
    // The callback only starts the copy and hands back its task; the manager runs it, and the two
    // frames below let it finish.
    h.With(d, [&] { Manager().RunTask(start(Manager())); });
    h.Step(2);
  }
};

TEST_F(CloudCopies, AValueGoesUpAndComesBackUnderTheGuestPrefixedKey) {
  services.SetSignedIn("p1");
  Load(R"({"name": "Cloud", "components": [{"type": "CloudSaveManager"}]})");
  d.Preferences().SetString("Coins", "250");
  Run([](CloudSaveManager& m) { return m.SaveToCloud("Coins"); });
  EXPECT_EQ(services.Store().at("Guest_Coins"), "250");
  EXPECT_TRUE(d.Logs().Contains("Cloud Save Success → Guest_Coins"));
  Run([](CloudSaveManager& m) { return m.SaveToCloud("Missing"); });
  // The lookup throws if the key is absent, so this also proves that an entry was stored and not
  // skipped.
  EXPECT_EQ(services.Store().at("Guest_Missing"), "") << "a missing preference goes up as empty text";

  // From here the stored name replaces Guest as the prefix, so the same preference maps to another
  // cloud entry.
  d.Preferences().SetString("PlayerUsername_1", "T");
  EXPECT_EQ(h.With(d, [&] { return Manager().GetCloudKey("Coins"); }), "T_Coins");
  // Guest_Coins still holds 250. Reading back 900 therefore proves that the load used the new key.
  services.Store()["T_Coins"] = "900";
  Run([](CloudSaveManager& m) { return m.LoadFromCloud("Coins"); });
  EXPECT_EQ(d.Preferences().GetString("Coins"), "900");
  EXPECT_TRUE(d.Logs().Contains("Cloud Load Success → T_Coins = 900"));
  Run([](CloudSaveManager& m) { return m.LoadFromCloud("Never"); });
  EXPECT_TRUE(d.Logs().Contains("CloudSave: No data found for T_Never"));
  // A load that finds nothing leaves the preference unset instead of writing an empty text.
  EXPECT_FALSE(d.Preferences().HasKey("Never"));
}

// Both copies are refused before a request is made: two errors are logged, and the fake counts
// neither a save nor a load.
TEST_F(CloudCopies, WithNobodySignedInItWarnsAtCreationAndRefusesBothCopies) {
  Load(R"({"name": "Cloud", "components": [{"type": "CloudSaveManager"}]})");
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Warning, "CloudSave: User not signed in yet"));
  Run([](CloudSaveManager& m) { return m.SaveToCloud("Coins"); });
  Run([](CloudSaveManager& m) { return m.LoadFromCloud("Coins"); });
  EXPECT_EQ(d.Logs().Count(LogLevel::Error, "CloudSave: User not logged in"), 2);
  EXPECT_EQ(services.Count(FakeOperation::SaveEntries) + services.Count(FakeOperation::LoadEntries), 0);
}

TEST_F(CloudCopies, TheSyncUploadsSavedataAtCreation) {
  services.SetSignedIn("p1");
  // Set before the load because the upload happens when the component is created. Unlike the
  // manager's copies, the cloud key has no name in front of it.
  d.Preferences().SetString("savedata", "level=3");
  Load(R"({"name": "Sync", "components": [{"type": "CloudSyncOnly"}]})");
  EXPECT_EQ(services.Store().at("savedata"), "level=3");
  EXPECT_TRUE(d.Logs().Contains("📁 Lomvard 'savedata' found. Uploading to cloud..."));
  EXPECT_TRUE(d.Logs().Contains("☁️ Lomvard 'savedata' successfully uploaded to cloud!"));
}

TEST_F(CloudCopies, TheSyncSendsNothingWhenEmptyAndLogsAFailedUpload) {
  Load(R"({"name": "Sync", "components": [{"type": "CloudSyncOnly"}]})");
  EXPECT_TRUE(d.Logs().Contains("ℹ️ Lomvard 'savedata' empty. Nothing to upload."));
  EXPECT_EQ(services.Count(FakeOperation::SaveEntries), 0);

  // Loading again creates a new component. This time there is a value to send, so it gets as far
  // as the upload, which fails.
  d.Preferences().SetString("savedata", "x");
  Load(R"({"name": "Sync", "components": [{"type": "CloudSyncOnly"}]})");
  EXPECT_TRUE(d.Logs().Contains(LogLevel::Error, "❌ Cloud save failed: ")) << "nobody signed in";
}

}  // namespace
}  // namespace redline::testing
