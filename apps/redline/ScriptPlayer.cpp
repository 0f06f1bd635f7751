/*
 * Plays the script as a state machine around the frames of the main loop. BeforeFrame works
 * through the steps from at_ until one has to let a frame pass or the state leaves Running, and
 * AfterFrame completes a shot once its frame has been stepped. Next is the one place at_ moves on;
 * a failure leaves it on the step at fault, so that Where can name the line. Input goes out
 * through the ScriptWindow, at most one event a frame, while waits and reports read the device's
 * objects.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "ScriptWindow.h"
#include "core/Device.h"
#include "core/Objects.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "driving/MultiplayerCarControllerWithPowers.h"
#include "physics/RigidBody.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Label.h"
#include "ui/ScreenRect.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"

namespace redline {
namespace {

// The active UI elements called name, in creation order.
std::vector<ScreenRect*> ElementsNamed(const std::string& name) {
  // Names need not be unique: Aim takes the first element found, Locate and ListWidgets report
  // them all.
  std::vector<ScreenRect*> found;
  for (ScreenRect* r : Objects::FindComponents<ScreenRect>())
    if (r->Object().Name() == name) found.push_back(r);
  return found;
}

}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script, std::string source, Device& device, ScriptWindow& window)
    : script_(std::move(script)), source_(std::move(source)), device_(device), window_(window) {
  // BeforeFrame indexes the steps without a bounds test while the state is Running, so an empty
  // script must not start in that state.
  if (script_.Steps().empty()) state_ = State::Finished;
}

// Only key names are checked ahead of the run. A UI element is looked up when its step plays, so a
// missing one fails the script there.
std::string ScriptPlayer::Check() const {
  for (const ScriptStep& s : script_.Steps())
    if ((s.kind == ScriptStep::Kind::Key || ((s.kind == ScriptStep::Kind::Hold || s.kind == ScriptStep::Kind::Release) &&
                                             !s.button)) &&
        !window_.KnowsKey(s.argument))
      return "script " + source_ + " line " + std::to_string(s.line) + ": unknown key " + s.argument;
  return {};
}

std::string ScriptPlayer::Where() const {
  if (at_ >= script_.Steps().size()) return "script " + source_ + " (at its end)";
  const ScriptStep& s = script_.Steps()[at_];
  return "script " + source_ + " line " + std::to_string(s.line) + " (" + s.text + ")";
}

void ScriptPlayer::Next() {
  ++at_;
  // A negative start means the wait has not begun, so two wait seconds steps in a row each time
  // their own span.
  waitStart_ = -1;
  if (at_ >= script_.Steps().size()) state_ = State::Finished;
}

bool ScriptPlayer::Holds(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::WaitScene:
      return device_.Scenes().ActiveSceneName() == step.argument && !device_.Scenes().HasPendingLoad();
    case ScriptStep::Kind::WaitTag:
      return static_cast<double>(Objects::FindAllWithTag(step.argument).size()) >= step.number;
    case ScriptStep::Kind::WaitFewer:
      // Also holds when the tag was never there: "wait fewer Car 1" passes at once with no cars. A
      // script that waits for one to go needs a wait tag before it.
      return static_cast<double>(Objects::FindAllWithTag(step.argument).size()) < step.number;
    case ScriptStep::Kind::WaitText:
      for (const Label* label : Objects::FindComponents<Label>())
        if (label->Enabled() && label->ShownText().find(step.argument) != std::string::npos) return true;
      return false;
    case ScriptStep::Kind::WaitSeconds:
      // The clock starts at the first test of the step, not when the script began. First tested at
      // 12.0 with a number of 3, the step holds from the first test at 15.0 or later.
      if (waitStart_ < 0) waitStart_ = Time::SinceStartDouble();
      return Time::SinceStartDouble() - waitStart_ >= step.number;
    default:
      return true;
  }
}

// One line per object: the screen point of the middle of its drawn parts (its own position
// when it draws nothing), so a reader of a screenshot knows where to look.
void ScriptPlayer::Locate(const std::string& tag) {
  const Camera* camera = Camera::Main();
  for (SceneObject* o : Objects::FindAllWithTag(tag)) {
    Vector3 sum{};
    int parts = 0;
    for (const MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>()) {
      sum = sum + r->Object().GetTransform().Position();
      ++parts;
    }
    // The plain mean of the parts' positions, whatever their size: two parts at x = 0 and x = 4
    // give 2. Without parts the object's own position stands in, which also avoids dividing by
    // zero.
    const Vector3 middle = parts ? sum * (1.0f / static_cast<float>(parts)) : o->GetTransform().Position();
    std::string line = "[Script] " + tag + " " + o->Name();
    if (camera) {
      const Vector3 p = camera->WorldToScreenPoint(middle);
      char where[96];
      std::snprintf(where, sizeof where, " at screen %.0f %.0f, %.1f m ahead", p.x, p.y, p.z);
      line += where;
    } else {
      line += " (no main camera)";
    }
    if (const RigidBody* body = o->GetComponent<RigidBody>()) {
      const Transform& t = o->GetTransform();
      const Vector3 p = t.Position();
      char state[128];
      std::snprintf(state, sizeof state, ", world %.2f %.2f %.2f, heading %.1f, speed %.2f", p.x, p.y, p.z,
                    t.EulerAngles().y, body->Velocity().Magnitude());
      line += state;
    }
    if (const auto* powers = o->GetComponent<MultiplayerCarControllerWithPowers>()) {
      char power[48];
      std::snprintf(power, sizeof power, ", power at %.2f", powers->LastPowerTime());
      line += power;
    }
    device_.Logs().Info(line);
  }
  // The same word may match tagged objects and UI elements, and both are reported. A word that
  // matches nothing logs nothing and does not fail the script.
  for (const ScreenRect* r : ElementsNamed(tag)) {
    // Bottom left and top right, in window pixels from the bottom left.
    const auto c = r->ScreenCorners();
    char where[128];
    std::snprintf(where, sizeof where, " at screen %.0f %.0f to %.0f %.0f", c[0].x, c[0].y, c[2].x, c[2].y);
    device_.Logs().Info("[Script] Element " + tag + where);
  }
}

// "[Script] Widget PATH button at screen X0 Y0 to X1 Y1" for each control, and
// "[Script] Text PATH at screen ... box W H needs W H colour R G B: TEXT" for each text, the path
// from the named element down by object names.
void ScriptPlayer::ListWidgets(const std::string& name) {
  const auto rectangle = [](const ScreenRect& r) {
    const auto c = r.ScreenCorners();
    char where[96];
    std::snprintf(where, sizeof where, " at screen %.0f %.0f to %.0f %.0f", c[0].x, c[0].y, c[2].x, c[2].y);
    return std::string(where);
  };
  // Held in a std::function because the lambda has to call itself by name for the children.
  const std::function<void(SceneObject&, const std::string&)> visit = [&](SceneObject& o, const std::string& path) {
    // An inactive object hides its whole subtree from the list.
    if (!o.ActiveInHierarchy()) return;
    if (const ScreenRect* r = o.GetComponent<ScreenRect>()) {
      // The first match in this order names the control. An object that is none of these, or has
      // no ScreenRect, gets no widget line, but its children are still visited.
      const char* kind = o.GetComponent<Button>()     ? "button"
                         : o.GetComponent<Toggle>()   ? "toggle"
                         : o.GetComponent<Slider>()   ? "slider"
                         : o.GetComponent<Dropdown>() ? "dropdown"
                                                      : nullptr;
      if (kind) device_.Logs().Info("[Script] Widget " + path + " " + kind + rectangle(*r));
      const Label* label = o.GetComponent<Label>();
      if (label && label->Enabled() && label->IsShown() && !label->Text().empty()) {
        const Vector2 box = r->Size(), needs = window_.MeasureText(*label);
        const Color c = label->ShownColor();
        char sizes[160];
        std::snprintf(sizes, sizeof sizes, " box %.1f %.1f needs %.1f %.1f colour %.2f %.2f %.2f: ", box.x, box.y,
                      needs.x, needs.y, c.r, c.g, c.b);
        std::string text = label->Text();
        // Keeps each text on one log line, so a reader can take the log line by line.
        std::replace(text.begin(), text.end(), '\n', ' ');
        device_.Logs().Info("[Script] Text " + path + rectangle(*r) + sizes + text);
      }
    }
    for (SceneObject* child : o.Children()) visit(*child, path + "/" + child->Name());
  };
  for (ScreenRect* r : ElementsNamed(name)) visit(r->Object(), name);
}

bool ScriptPlayer::Aim(const ScriptStep& step) {
  // The parser leaves the argument empty only for a click given as X Y; named clicks and held
  // buttons go by the element's place at this moment.
  if (step.argument.empty()) {
    aim_ = {step.x, step.y};
    return true;
  }
  const std::vector<ScreenRect*> found = ElementsNamed(step.argument);
  if (found.empty()) {
    error_ = Where() + ": no active UI element is called " + step.argument;
    state_ = State::Failed;
    return false;
  }
  aim_ = found.front()->ScreenCenter();
  return true;
}

ScriptPlayer::State ScriptPlayer::BeforeFrame() {
  Device::Scope scope(device_);
  // Several steps can pass in one call: waits that already hold, locate and widgets each go
  // straight on to the next step.
  while (state_ == State::Running) {
    const ScriptStep& step = script_.Steps()[at_];
    switch (step.kind) {
      case ScriptStep::Kind::Click:
      // A tap takes two calls, with released_ telling them apart and at_ staying put between them.
      // Pressed before frame 10, it is released before frame 11, and the following step starts
      // before frame 12 at the earliest.
      case ScriptStep::Kind::Key:
        // The press goes in this frame, the release in the next, as a tap does.
        if (released_) {
          if (step.kind == ScriptStep::Kind::Click) {
            if (!Aim(step)) return state_;
            window_.PushPointer(aim_.x, aim_.y, true);
          } else {
            window_.PushKey(step.argument, true);
          }
          released_ = false;
          return state_;
        }
        released_ = true;
        // Uses the point stored at the press. Looking the element up again could miss it if the
        // press moved or closed it.
        if (step.kind == ScriptStep::Kind::Click) window_.PushPointer(aim_.x, aim_.y, false);
        else window_.PushKey(step.argument, false);
        Next();
        return state_;
      case ScriptStep::Kind::Hold:
      case ScriptStep::Kind::Release: {
        // One change a frame, as for a tap; a held button lets go where it was pressed.
        const bool down = step.kind == ScriptStep::Kind::Hold;
        if (!step.button) {
          window_.PushKey(step.argument, down);
        } else if (down) {
          if (!Aim(step)) return state_;
          // Kept apart from aim_, which a click played during the hold would overwrite.
          held_[step.argument] = aim_;
          window_.PushPointer(aim_.x, aim_.y, true);
        } else {
          const auto it = held_.find(step.argument);
          if (it == held_.end()) {
            error_ = Where() + ": button " + step.argument + " is not held";
            state_ = State::Failed;
            return state_;
          }
          window_.PushPointer(it->second.x, it->second.y, false);
          held_.erase(it);
        }
        Next();
        return state_;
      }
      case ScriptStep::Kind::Shot:
        window_.CaptureNextFrame();
        shotAsked_ = true;
        // Returns without Next: AfterFrame still needs at_ on this step for the file name and
        // moves on itself once the file is saved.
        return state_;
      case ScriptStep::Kind::Locate:
        Locate(step.argument);
        Next();
        break;
      case ScriptStep::Kind::Widgets:
        ListWidgets(step.argument);
        Next();
        break;
      case ScriptStep::Kind::Quit:
        state_ = State::Quit;
        break;
      default:
        // A wait that does not hold keeps its place and is tested again before the next frame.
        // There is no time limit here; the caller's frame count bounds the run.
        if (!Holds(step)) return state_;
        Next();
        break;
    }
  }
  return state_;
}

void ScriptPlayer::AfterFrame() {
  if (!shotAsked_) return;
  // Cleared before the save, so a failed save is not tried again after a later frame.
  shotAsked_ = false;
  const ScriptStep& step = script_.Steps()[at_];
  try {
    window_.SaveCapture(step.argument);
    device_.Logs().Info("[Script] Saved " + step.argument);
    Next();
  } catch (const std::exception& e) {
    error_ = Where() + ": " + e.what();
    state_ = State::Failed;
  }
}

}  // namespace redline
