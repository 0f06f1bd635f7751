/*
 * Gives engine tests a record of component callbacks in the order they happened, and a device to
 * produce it on. Recorder components turn callbacks and method calls into text lines and append
 * them to the Journal in a slot of their own device, so all recorders of one device share one
 * sequence. DeviceFixture builds a harness with one device and hands work to it through With,
 * which AddRecorder uses to create objects.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Device.h"
#include "core/SceneObject.h"
#include "harness/Harness.h"
#include <gtest/gtest.h>

namespace redline::testing {

// Where test components write what happened to them, in order.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  bool Has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  // Gives -1 for a line that was never written, which is less than every real index, so an order
  // check that compares two results may also need a check that the line exists.
  int IndexOf(const std::string& line) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }
};

inline Journal& JournalOf(Device& d) { return d.Slot<Journal>(); }

// Records every lifecycle callback as "<label>.<callback>"; hooks let a test act inside one.
class Recorder : public Component {
  REDLINE_COMPONENT(Recorder)
 public:
  static void Describe(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label).Field("target", &Recorder::target).Field("other", &Recorder::other);
    // Tick is registered as invokable so that delayed calls can find it by name.
    t.Method("Mark", &Recorder::Mark).Invokable("Tick", &Recorder::Tick);
  }

  std::string label = "r";
  Ref<SceneObject> target;
  Ref<Recorder> other;
  // Each hook runs after its callback's own line is written, so whatever the hook causes is
  // recorded later.
  std::function<void(Recorder&)> onCreated, onFirstFrame, onFrame;

  void OnCreated() override { Note("created"); if (onCreated) onCreated(*this); }
  void OnEnabled() override { Note("enabled"); }
  void OnFirstFrame() override { Note("first"); if (onFirstFrame) onFirstFrame(*this); }
  void OnFrame() override { Note("frame"); if (onFrame) onFrame(*this); }
  void OnAfterFrame() override { Note("after"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnPause(bool p) override { Note(p ? "pause" : "resume"); }
  void OnQuit() override { Note("quit"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }

  void Mark(std::string what) { Note("mark:" + what); }
  void Tick() { Note("tick"); }
  void Note(const std::string& what) { JournalOf(GetDevice()).Add(label + "." + what); }
};

// One device with memory preferences, stepped at a fixed frame time, and its journal.
class DeviceFixture : public ::testing::Test {
 protected:
  explicit DeviceFixture(float frameTime) : h(HarnessOptions::Fixed(frameTime)) {}

  template <class F>
  decltype(auto) With(F&& f) {
    return h.With(d, std::forward<F>(f));
  }
  Recorder& AddRecorder(const std::string& label, SceneObject* parent = nullptr);

  // Declaration order matters: the device comes from the harness, and the journal from the device.
  Harness h;
  Device& d = h.AddDevice();
  Journal& j = JournalOf(d);
};

}  // namespace redline::testing

#include "core/Objects.h"

namespace redline::testing {
inline Recorder& DeviceFixture::AddRecorder(const std::string& label, SceneObject* parent) {
  // The explicit return type keeps this a reference to the live component; a plain lambda would
  // try to return a copy.
  return With([&]() -> Recorder& {
    auto& r = Objects::Create(label, parent).AddComponent<Recorder>();
    // On an active object OnCreated and OnEnabled have already run inside AddComponent, so they
    // are recorded under the default label "r". On an inactive parent they wait and use the given
    // label.
    r.label = label;
    return r;
  });
}
}  // namespace redline::testing
