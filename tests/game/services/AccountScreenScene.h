/*
 * Supplies the account screen's scene as one constant of JSON text, which a fixture registers and
 * loads by name. The ids tie the Account component's fields to the other objects, while the tests
 * find objects by their capitalised names, so a change to either must be made on both sides.
 */
#pragma once

// The account screen's scene: its panel (name and password fields), status line, buttons and
// the logged-in view, each object named after its part.
namespace redline::testing {

// User and Pass are children of Panel, so they hide with it, and the tests reach them through the
// panel.
inline constexpr const char* kAccountScreen = R"({"objects": [
    {"id": "panel", "name": "Panel", "children": [
      {"id": "user", "name": "User", "components": [{"type": "InputField"}]},
      {"id": "pass", "name": "Pass", "components": [{"type": "InputField"}]}]},
    {"id": "info", "name": "Info", "components": [{"type": "Label"}]},
    {"id": "signUp", "name": "SignUp", "components": [{"type": "Button"}]},
    {"id": "login", "name": "Login", "components": [{"type": "Button"}]},
    {"id": "toggle", "name": "Toggle", "components": [{"type": "Button"}]},
    {"id": "name", "name": "Name", "components": [{"type": "Label"}]},
    {"id": "date", "name": "Date", "components": [{"type": "Label"}]},
    {"id": "logout", "name": "Logout", "components": [{"type": "Button"}]},
    {"name": "Account", "components": [{"type": "Account", "fields": {
      "accountPanel": {"object": "panel"}, "usernameInput": {"object": "user"}, "passwordInput": {"object": "pass"},
      "infoText": {"object": "info"}, "signUpButton": {"object": "signUp"}, "loginButton": {"object": "login"},
      "togglePasswordButton": {"object": "toggle"}, "loggedInUsernameText": {"object": "name"},
      "loggedInDateText": {"object": "date"}, "logoutButton": {"object": "logout"}}}]}]})";

}  // namespace redline::testing
