/*
 * Drives an account panel from the first frame on: services start, then a remembered name decides
 * between the logged-in view and the form, then the buttons get their handlers. Both form buttons
 * end in Authenticate, which cleans and checks the input on the device before a request goes out.
 * The logged-in view is filled from the local preferences, not from the service's answer, so a
 * login has to be saved before it is shown. Logout removes the same keys, which brings the form
 * back on the next start.
 */
#include "services/Account.h"

#include "core/Device.h"
#include "core/LogSink.h"
#include "core/prefs/LocalPreferences.h"
#include "core/text/DateTimeFormat.h"
#include "core/text/TextUtil.h"
#include "core/text/UnicodeProperties.h"
#include "core/text/Utf8.h"
#include "core/text/WallClock.h"
#include "online/services/AuthenticationError.h"
#include "online/services/PlayerServices.h"

namespace redline {
namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The loop has no step of its own: Decode moves pos past the code point it returns. Tests
// therefore see whole characters, not single UTF-8 bytes, and an empty text yields false.
template <class Test>
bool Contains(std::string_view text, Test test) {
  for (std::size_t pos = 0; pos < text.size();)
    if (test(Utf8::Decode(text, pos))) return true;
  return false;
}

}  // namespace

std::string Account::CleanUsername(const std::string& text) {
  std::string cleaned;
  // Going byte by byte is enough here, because every byte of a non-ASCII UTF-8 character lies
  // outside the accepted ranges and the character vanishes whole: " Zoë K_1 " becomes "ZoK_1". The
  // result can be empty.
  for (const char c : TextUtil::Trim(text)) {
    const auto u = static_cast<unsigned char>(c);
    if (IsAsciiLetter(u) || IsAsciiDigit(u) || c == '.' || c == '-' || c == '_' || c == '@') cleaned += c;
  }
  return cleaned;
}

bool Account::ValidatePassword(const std::string& password, std::string& error) {
  const std::string_view p = TextUtil::Trim(password);
  // Length counts UTF-16 units after trimming, so a character outside the basic plane, such as an
  // emoji, counts as two.
  const std::size_t length = Utf8::Utf16Length(p);
  if (length < 8 || length > 30) {
    error = "Password must be 8–30 characters long";
  } else if (!Contains(p, [](char32_t c) { return c >= 'A' && c <= 'Z'; })) {
    error = "Password must contain at least 1 capital letter (A–Z)";
  } else if (!Contains(p, [](char32_t c) { return c >= 'a' && c <= 'z'; })) {
    // Rules are tested in a fixed order and only the first failure is reported: "passw0rd" has 8
    // units and stops at the capital letter rule, although it lacks a symbol too.
    error = "Password must contain at least 1 small letter (a–z)";
  } else if (!Contains(p, [](char32_t c) { return UnicodeProperties::IsDecimalDigit(c); })) {
    error = "Password must contain at least 1 number (0–9)";
  } else if (!Contains(p, [](char32_t c) { return !IsAsciiLetter(c) && !IsAsciiDigit(c); })) {
    // Whatever is neither an ASCII letter nor an ASCII digit passes as a symbol, including an
    // inner space or an accented letter. A non-ASCII decimal digit satisfies both this rule and
    // the number rule.
    error = "Password must contain at least 1 symbol (@ # $ % etc.)";
  } else {
    error.clear();
    return true;
  }
  return false;
}

void Account::OnFirstFrame() { RunTask(StartUp()); }

Task<void> Account::InitializeServices() {
  PlayerServices& services = PlayerServices::Current();
  // Skipped when the services are already up, for instance because CloudSaveManager initialised
  // them at its creation.
  if (services.State() != InitialisationState::Initialised) co_await services.Initialise();
}

Task<void> Account::StartUp() {
  co_await InitializeServices();
  // The presence of the name key alone decides which view appears; the services are not asked
  // whether a player is signed in.
  const bool remembered = GetDevice().Preferences().HasKey(PlayerUsernameKey);
  if (remembered) {
    if (SceneObject* panel = accountPanel.Get()) panel->SetActive(false);
    ShowLoggedInInfo();
    Log::Info("Account exists → Auto login UI shown");
  } else if (SceneObject* panel = accountPanel.Get()) {
    panel->SetActive(true);
  }
  // Listeners only now: clicks while the services start do nothing.
  if (Button* b = signUpButton.Get()) b->onClick.AddListener(*this, [this] { RunTask(Authenticate(Request::SignUp)); });
  if (Button* b = loginButton.Get()) b->onClick.AddListener(*this, [this] { RunTask(Authenticate(Request::SignIn)); });
  if (Button* b = togglePasswordButton.Get()) {
    b->onClick.AddListener(*this, [this] { TogglePasswordVisibility(); });
    // Applies the initial masked state, so the field matches passwordVisible_ before the first
    // click.
    UpdatePasswordVisibility();
  }
  if (Button* b = logoutButton.Get()) {
    b->onClick.AddListener(*this, [this] { Logout(); });
    b->Object().SetActive(remembered);
  }
}

// Checks run from cheap to costly, and each local failure returns with a message, leaving the
// typed password in its field for correction. Only a successful request reaches the saving and the
// switch of view.
Task<void> Account::Authenticate(Request request) {
  const std::string name = CleanUsername(usernameInput ? usernameInput->Text() : std::string());
  // Held only for the request: never stored, logged or shown.
  const std::string password(TextUtil::Trim(passwordInput ? passwordInput->Text() : std::string()));
  const bool signUp = request == Request::SignUp;
  if (signUp) {
    // Measured on the cleaned name, so "a b!" counts as 2 and is refused. Signing in skips this
    // check and leaves the name to the service.
    const std::size_t length = Utf8::Utf16Length(name);
    if (length < 3 || length > 20) {
      SetInfo("Username must be 3–20 characters");
      co_return;
    }
  }
  if (std::string error; !ValidatePassword(password, error)) {
    SetInfo(error);
    co_return;
  }
  PlayerServices& services = PlayerServices::Current();
  // A named task: GCC 12 frees the temporary of a conditional awaited in place too early.
  Task<void> call = signUp ? services.SignUp(name, password) : services.SignIn(name, password);
  try {
    co_await call;
  } catch (const AuthenticationError& refused) {
    ClearPassword();
    SetInfo(refused.Message());
    Log::Error(refused.Message());
    co_return;
  }
  ClearPassword();
  // Must come before ShowLoggedInInfo, which reads the name and date back from the preferences.
  SaveLoginData(name);
  if (SceneObject* panel = accountPanel.Get()) panel->SetActive(false);
  SetInfo(signUp ? "Account created successfully!" : "Login successful!");
  ShowLoggedInInfo();
  Log::Info(std::string(signUp ? "Signup Success → PlayerID: " : "Login Success → PlayerID: ") +
            PlayerServices::Current().PlayerId());
}

void Account::SaveLoginData(const std::string& userName) {
  Device& device = GetDevice();
  LocalPreferences& prefs = device.Preferences();
  prefs.SetString(PlayerUsernameKey, userName);
  // The date is stored as finished text in the culture of the moment, so later launches show it
  // unchanged even if the device's language differs.
  prefs.SetString(PlayerLoginDateKey, DateTimeFormat::Format(device.GetWallClock().LocalNow(), "dd MMM yyyy | HH:mm",
                                                             device.CurrentCulture()));
  prefs.Save();
}

void Account::ShowLoggedInInfo() {
  const LocalPreferences& prefs = GetDevice().Preferences();
  if (Label* name = loggedInUsernameText.Get()) name->SetText("Username: " + prefs.GetString(PlayerUsernameKey));
  if (Label* date = loggedInDateText.Get()) date->SetText("Login Date: " + prefs.GetString(PlayerLoginDateKey));
  if (Button* logout = logoutButton.Get()) logout->Object().SetActive(true);
}

void Account::Logout() {
  // Clearing the cached session ends the account on this device: the next anonymous sign-in
  // makes a new anonymous player instead of resuming it.
  PlayerServices::Current().SignOut(true);
  // Also resets a visible password to masked, so the form reopens in its initial state.
  ClearPassword();
  LocalPreferences& prefs = GetDevice().Preferences();
  // Only the two login keys go; other preferences survive a logout, unlike in DevReset.
  prefs.DeleteKey(PlayerUsernameKey);
  prefs.DeleteKey(PlayerLoginDateKey);
  prefs.Save();
  if (SceneObject* panel = accountPanel.Get()) panel->SetActive(true);
  if (Button* logout = logoutButton.Get()) logout->Object().SetActive(false);
  SetInfo("Logged out successfully");
  Log::Info("User logged out");
}

void Account::DevReset() {
  LocalPreferences& prefs = GetDevice().Preferences();
  prefs.DeleteAll();
  prefs.Save();
  PlayerServices::Current().SignOut(true);
  ClearPassword();
  if (SceneObject* panel = accountPanel.Get()) panel->SetActive(true);
  SetInfo("Developer reset complete");
  Log::Info("Dev reset done");
}

void Account::TogglePasswordVisibility() {
  passwordVisible_ = !passwordVisible_;
  UpdatePasswordVisibility();
}

void Account::UpdatePasswordVisibility() {
  InputField* field = passwordInput.Get();
  if (!field) return;
  field->SetContentType(passwordVisible_ ? InputField::ContentType::Standard : InputField::ContentType::Password);
  field->ForceLabelUpdate();
}

void Account::ClearPassword() {
  InputField* field = passwordInput.Get();
  if (!field) return;
  // Set without notifying, so emptying the field does not run its change listeners.
  field->SetTextWithoutNotify(std::string());
  // The flag is reset along with the content type; otherwise the next toggle would mask an already
  // masked field instead of revealing it.
  passwordVisible_ = false;
  field->SetContentType(InputField::ContentType::Password);
  field->ForceLabelUpdate();
}

void Account::SetInfo(const std::string& text) {
  if (Label* info = infoText.Get()) info->SetText(text);
}

}  // namespace redline
