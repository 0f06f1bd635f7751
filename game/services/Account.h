#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Task.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Label.h"

namespace redline {

// The account screen: signs up or signs in with a cleaned user name and a password that meets
// fixed rules (tested on the device; a refused password is never sent), then remembers the
// name and the login date ("PlayerUsername", "PlayerLoginDate") and shows the logged-in view.
// The password goes from its field to the request and nowhere else. A remembered login is
// restored on the next launch without a sign-in request. It also starts the player services.
// Logout and the developer reset clear the services' cached session, so the account ends on
// this device; every answered request and every logout empties and masks the password field.
class Account : public Component {
  REDLINE_COMPONENT(Account)
 public:
  static void Describe(TypeBuilder<Account>& t) {
    t.Field("accountPanel", &Account::accountPanel)
        .Field("usernameInput", &Account::usernameInput)
        .Field("passwordInput", &Account::passwordInput)
        .Field("infoText", &Account::infoText)
        .Field("signUpButton", &Account::signUpButton)
        .Field("loginButton", &Account::loginButton)
        .Field("togglePasswordButton", &Account::togglePasswordButton)
        .Field("loggedInUsernameText", &Account::loggedInUsernameText)
        .Field("loggedInDateText", &Account::loggedInDateText)
        .Field("logoutButton", &Account::logoutButton);
#ifndef NDEBUG
    // A developer command: scene data of a release build cannot bind it.
    t.Method("DevReset", &Account::DevReset);
#endif
  }

  static constexpr const char* PlayerUsernameKey = "PlayerUsername";
  static constexpr const char* PlayerLoginDateKey = "PlayerLoginDate";

  Ref<SceneObject> accountPanel;
  Ref<InputField> usernameInput;
  Ref<InputField> passwordInput;
  Ref<Label> infoText;
  Ref<Button> signUpButton;
  Ref<Button> loginButton;
  Ref<Button> togglePasswordButton;  // optional
  Ref<Label> loggedInUsernameText;   // optional
  Ref<Label> loggedInDateText;       // optional
  Ref<Button> logoutButton;          // optional

  // Trimmed, then only ASCII letters and digits and . - _ @ are kept, in their order.
  static std::string CleanUsername(const std::string& text);
  // The first broken rule's text in `error`, or empty and true.
  static bool ValidatePassword(const std::string& password, std::string& error);

  // Developer command "Dev Reset Account": deletes every preference of the game and signs out.
  void DevReset();

  void OnFirstFrame() override;

 private:
  Task<void> StartUp();
  Task<void> InitializeServices();
  enum class Request { SignUp, SignIn };
  Task<void> Authenticate(Request request);
  void SaveLoginData(const std::string& userName);
  void ShowLoggedInInfo();
  void Logout();
  void TogglePasswordVisibility();
  void UpdatePasswordVisibility();
  void SetInfo(const std::string& text);
  // Empties the password field and masks it again, so no password outlives its request.
  void ClearPassword();

  bool passwordVisible_ = false;
};

}  // namespace redline
