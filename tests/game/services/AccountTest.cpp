// The account screen: the name and password rules, sign-up and sign-in against the services
// fake, the remembered login across launches, sign-out, the password field and the reset.
#include <gtest/gtest.h>

#include <string>

#include "core/SceneObject.h"
#include "core/prefs/LocalPreferences.h"
#include "AccountScreenScene.h"
#include "harness/Harness.h"
#include "online/client/FailureKind.h"
#include "online/services/FakePlayerServices.h"
#include "services/Account.h"
#include "services/ServicesTypes.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Label.h"

namespace redline::testing {
namespace {

struct PasswordCase {
  const char* password;
  // Doubles as the expected result: ValidatePassword must return true exactly where this text is
  // empty.
  const char* error;  // empty: accepted
};

// The first broken rule gives the message. "abcdefg12" lacks both a capital and a symbol and
// reports the capital; "ABCDEFG12" lacks a small letter and a symbol and reports the small letter.
// Length is judged after trimming: "   Abc1!   " has 11 characters as typed but 5 once trimmed, so
// it is too short.
TEST(AccountRules, PasswordsAreTrimmedThenTestedRuleByRuleInOrder) {
  for (const PasswordCase& c : {
           PasswordCase{"Abcde1!", "Password must be 8–30 characters long"},
           PasswordCase{"Abcdef1!", ""},
           PasswordCase{"Abcdefghijklmnopqrstuvwxyz12!@", ""},
           PasswordCase{"Abcdefghijklmnopqrstuvwxyz12!@#", "Password must be 8–30 characters long"},
           PasswordCase{"   Abc1!   ", "Password must be 8–30 characters long"},
           PasswordCase{"  Abcdef1!  ", ""},
           PasswordCase{"abcdefg12", "Password must contain at least 1 capital letter (A–Z)"},
           PasswordCase{"ABCDEFG12", "Password must contain at least 1 small letter (a–z)"},
           PasswordCase{"Abcdefgh!", "Password must contain at least 1 number (0–9)"},
           PasswordCase{"Abcdefg12", "Password must contain at least 1 symbol (@ # $ % etc.)"},
           PasswordCase{"Abc defg1", ""},          // an inner space is a symbol
           PasswordCase{"Abcdefgh\u0663", ""},     // a non-ASCII digit is a digit and a symbol
           PasswordCase{"Abcdefg1\u00e9", ""},     // so is an accented letter
       }) {
    // Starts non-empty so that an accepted password has to clear the text; leaving it alone would
    // fail the comparison.
    std::string error = "unchanged";
    EXPECT_EQ(Account::ValidatePassword(c.password, error), std::string(c.error).empty()) << c.password;
    EXPECT_EQ(error, c.error) << c.password;
  }
}

// Characters outside the set are dropped, not replaced, and inner spaces go as well as outer ones:
// "Ann Lee" becomes "AnnLee". The marks that stay are the dot, hyphen, underscore and at sign.
TEST(AccountRules, NamesKeepOnlyAsciiLettersDigitsAndFourMarks) {
  EXPECT_EQ(Account::CleanUsername("  Ann Lee! "), "AnnLee");
  EXPECT_EQ(Account::CleanUsername("racer.one-2_x@home"), "racer.one-2_x@home");
  EXPECT_EQ(Account::CleanUsername("J\u00f6rg#"), "Jrg");
}

// Runs the screen on one phone. The constructor only registers the scene text; Launch fills in the
// pointers, so a test has to call it before any helper, and a second Launch replaces them all.
struct AccountScreen : ::testing::Test {
  Harness h{HarnessOptions::Fixed(0.1f)};
  Device* d = nullptr;
  FakePlayerServices* services = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* logout = nullptr;

  // The scene names its components by type text, so the types are registered before a test loads
  // it.
  static void SetUpTestSuite() { RegisterServicesTypes(); }
  AccountScreen() { h.AddSceneText("Account", kAccountScreen); }

  // A launch (the first, or a relaunch on the same data) with the screen shown and its start-up done.
  void Launch(FakeReply initialise = FakeReply::Now()) {
    // A relaunch keeps the phone's saved preferences but gets a newly installed fake, so call
    // counts start again from zero with each launch.
    d = d ? &h.Relaunch(*d) : &h.AddDevice("phone");
    services = &FakePlayerServices::Install(*d);
    // The fake is put in its unstarted state and given its reply before the scene loads, because
    // the screen's own start-up makes the Initialise call.
    services->SetInitialised(false);
    services->Script(FakeOperation::Initialise, initialise);
    h.LoadScene(*d, "Account");
    // Both objects are looked up before the first frame. Start-up then hides one of them, and a
    // lookup by name does not find hidden objects.
    panel = Harness::FindObject(*d, "Panel");
    logout = Harness::FindObject(*d, "Logout");
    h.Step(2);
  }
  // Goes through the kept panel pointer, so the fields can still be reached while the panel is
  // hidden after a login.
  SceneObject& Child(const char* name) { return *panel->FindChild(name); }
  void Type(const std::string& user, const std::string& password) {
    Child("User").GetComponent<InputField>()->SetText(user);
    Child("Pass").GetComponent<InputField>()->SetText(password);
  }
  // Logout comes from the kept pointer because it is hidden while nobody is logged in. The click
  // runs with the device current, and the two frames after it give a reply due at once or one
  // frame later time to arrive and be shown.
  void Press(const char* button) {
    SceneObject* o = std::string(button) == "Logout" ? logout : Harness::FindObject(*d, button);
    h.With(*d, [&] { o->GetComponent<Button>()->Press(); });
    h.Step(2);
  }
  // The label has to exist and be active, since the result of the lookup is used unchecked.
  std::string Text(const char* label) { return Harness::FindObject(*d, label)->GetComponent<Label>()->Text(); }
  LocalPreferences& Prefs() { return d->Preferences(); }
};

TEST_F(AccountScreen, ASignUpSendsTheCleanedNameAndRemembersOnlyTheNameAndTheLoginDate) {
  Launch();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(logout->ActiveSelf());
  Type("  racer_01 ", "Secret#123");
  Press("SignUp");
  ASSERT_EQ(services->Count(FakeOperation::SignUp), 1);
  EXPECT_EQ(services->CallsOf(FakeOperation::SignUp)[0]->text, "racer_01");
  EXPECT_EQ(Text("Info"), "Account created successfully!");
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(logout->ActiveSelf());
  EXPECT_EQ(Text("Name"), "Username: racer_01");
  EXPECT_EQ(Text("Date"), "Login Date: 14 Mar 2026 | 12:00");
  ASSERT_TRUE(services->IsSignedIn());
  EXPECT_TRUE(d->Logs().Contains("Signup Success → PlayerID: " + services->PlayerId()));
  // Comparing the whole key list, rather than looking for two keys, makes any further stored value
  // fail here, the password included.
  EXPECT_EQ(Prefs().Keys(), (std::vector<std::string>{"PlayerLoginDate", "PlayerUsername"}));
  for (const auto& line : d->Logs().Entries()) EXPECT_EQ(line.text.find("Secret#123"), std::string::npos) << line.text;
}

// The length is taken after cleaning: "a b!" has 4 characters as typed but cleans to "ab", which
// is too short. The other names have 3, 20 and 21 characters, on both sides of the limits.
TEST_F(AccountScreen, ASignUpNameMustCleanTo3To20CharactersAndIsTestedBeforeThePassword) {
  Launch();
  // Here the flag means that the name passes. The password "short" breaks its own rule in every
  // case, so no request goes out and the message tells which check stopped the click.
  for (const auto& [name, sent] : {std::pair{"a b!", false}, std::pair{"abc", true}, std::pair{"abcdefghij0123456789", true},
                                   std::pair{"abcdefghij0123456789x", false}}) {
    const int before = services->Count(FakeOperation::SignUp);
    Type(name, "short");
    Press("SignUp");
    EXPECT_EQ(Text("Info"), sent ? "Password must be 8–30 characters long" : "Username must be 3–20 characters") << name;
    EXPECT_EQ(services->Count(FakeOperation::SignUp), before) << name;
  }
}

TEST_F(AccountScreen, ASignInSendsAnyNameButNoPasswordThatBreaksTheRules) {
  Launch();
  // One character would be refused at sign-up; here the name gets through and the password is what
  // stops the request.
  Type("x", "password1");
  Press("Login");
  EXPECT_EQ(Text("Info"), "Password must contain at least 1 capital letter (A–Z)");
  EXPECT_EQ(services->Count(FakeOperation::SignIn), 0);
  // The spaces around the password do not count against it, as the rules are tested on the trimmed
  // text.
  Type("x", " Password1! ");
  Press("Login");
  ASSERT_EQ(services->Count(FakeOperation::SignIn), 1);
  EXPECT_EQ(Text("Info"), "Login successful!");
  EXPECT_TRUE(d->Logs().Contains("Login Success → PlayerID: named-x"));
}

// An Authentication failure is the kind the screen handles itself: its message reaches both the
// status line and the error log, and the panel stays open for another try.
TEST_F(AccountScreen, ARefusalShowsTheServicesMessageAndStoresNothing) {
  Launch();
  services->Script(FakeOperation::SignIn, FakeReply::AfterFrames(1).Failing(FailureKind::Authentication, "Wrong name or password"));
  Type("racer", "Secret#123");
  Press("Login");
  EXPECT_EQ(Text("Info"), "Wrong name or password");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "Wrong name or password"));
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(Prefs().HasKey("PlayerUsername"));
}

// A Transport failure is not turned into a status text. It ends up in the log as an unhandled
// error, and the line stays empty instead of showing "offline".
TEST_F(AccountScreen, OtherFailuresAreLeftUnhandledAndChangeNothing) {
  Launch();
  services->Script(FakeOperation::SignUp, FakeReply::Now().Failing(FailureKind::Transport, "offline"));
  Type("racer", "Secret#123");
  Press("SignUp");
  EXPECT_TRUE(d->Logs().Contains(LogLevel::Error, "Unhandled error in Account"));
  EXPECT_EQ(Text("Info"), "");
  EXPECT_FALSE(Prefs().HasKey("PlayerUsername"));
}

// The manual reply keeps Initialise pending until Release. The early click is dropped rather than
// queued: after the second click the count is 1, not 2.
TEST_F(AccountScreen, ClicksBeforeTheServicesHaveStartedDoNothing) {
  Launch(FakeReply::Manual());
  Type("racer", "Secret#123");
  Press("SignUp");
  EXPECT_EQ(services->Count(FakeOperation::SignUp), 0);
  services->Release(services->Pending(FakeOperation::Initialise).at(0));
  h.Step(2);
  Press("SignUp");
  EXPECT_EQ(services->Count(FakeOperation::SignUp), 1);
}

TEST_F(AccountScreen, ARememberedLoginIsRestoredWithoutARequestAndSignOutForgetsIt) {
  Launch();
  Type("racer", "Secret#123");
  Press("Login");
  // Restoring relies on the preferences alone. This launch has its own fake, so the zero sign-ins
  // below belong to this launch and leave out the earlier login.
  Launch();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(logout->ActiveSelf());
  EXPECT_EQ(Text("Name"), "Username: racer");
  EXPECT_TRUE(d->Logs().Contains("Account exists → Auto login UI shown"));
  EXPECT_EQ(services->Count(FakeOperation::SignIn), 0);

  Press("Logout");
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(logout->ActiveSelf());
  EXPECT_EQ(Text("Info"), "Logged out successfully");
  EXPECT_FALSE(Prefs().HasKey("PlayerUsername"));
  EXPECT_FALSE(Prefs().HasKey("PlayerLoginDate"));
  // One more launch proves that the sign-out reached the saved data and did not just switch the
  // view.
  Launch();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(logout->ActiveSelf());
}

TEST_F(AccountScreen, ANameWithoutADateStillCountsAsRemembered) {
  h.AddSceneText("Empty", R"({"objects": []})");
  Launch();
  // Written once the screen is already up, so it takes another launch to be read. Save comes first
  // because a relaunched phone returns with what was flushed.
  Prefs().SetString("PlayerUsername", "racer");
  Prefs().Save();
  Launch();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(Text("Date"), "Login Date: ");
}

// Each round shows the password in plain text and fills it in before the click, so that both the
// clearing and the masking have something to undo.
TEST_F(AccountScreen, ThePasswordStartsMaskedAndIsClearedAndMaskedAgainAfterEveryAnswerAndLogout) {
  Launch();
  InputField& pass = *Child("Pass").GetComponent<InputField>();
  EXPECT_EQ(pass.GetContentType(), InputField::ContentType::Password);
  // Applies to one call only: the first Login is refused and the second succeeds, so with SignUp
  // the loop covers a refusal and both kinds of success.
  services->ScriptOnce(FakeOperation::SignIn, FakeReply::Now().Failing(FailureKind::Authentication, "Wrong name or password"));
  for (const char* button : {"Login", "Login", "SignUp"}) {
    Press("Toggle");
    EXPECT_EQ(pass.GetContentType(), InputField::ContentType::Standard);
    Type("racer", "Secret#123");
    Press(button);
    EXPECT_EQ(pass.Text(), "") << button;
    EXPECT_EQ(pass.GetContentType(), InputField::ContentType::Password) << button;
  }
  // The last answer left the field empty and masked. Without showing and filling it again, the
  // checks after Logout would pass even if Logout did nothing to it.
  Press("Toggle");
  Type("racer", "Secret#123");
  Press("Logout");
  EXPECT_EQ(pass.Text(), "");
  EXPECT_EQ(pass.GetContentType(), InputField::ContentType::Password);
}

TEST_F(AccountScreen, LogoutAndTheDeveloperResetForgetTheCachedSession) {
  for (const bool reset : {false, true}) {
    Launch();
    Type("racer", "Secret#123");
    Press("Login");
    // Gives the fake a cached player to forget; otherwise the empty id expected below could simply
    // mean that none had been there.
    services->SetCachedPlayer(services->PlayerId());
    if (reset) {
      // No frame is stepped after this call, so the reset has to sign out and drop the cached
      // player before it returns.
      h.With(*d, [&] { Harness::Find<Account>(*d)->DevReset(); });
    } else {
      Press("Logout");
    }
    EXPECT_FALSE(services->IsSignedIn()) << reset;
    EXPECT_EQ(services->CachedPlayerId(), "") << reset;
  }
}

// The reset goes further than a sign-out, which removes the name and date: Coins, which belongs to
// another part of the game, has to go too.
TEST_F(AccountScreen, TheDeveloperResetClearsEveryPreferenceOfTheGame) {
  Launch();
  Prefs().SetInt("Coins", 900);
  Prefs().SetString("PlayerUsername", "racer");
  h.With(*d, [&] { Harness::Find<Account>(*d)->DevReset(); });
  EXPECT_TRUE(Prefs().Keys().empty());
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(Text("Info"), "Developer reset complete");
  EXPECT_TRUE(d->Logs().Contains("Dev reset done"));
}

}  // namespace
}  // namespace redline::testing
