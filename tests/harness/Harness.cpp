/*
 * Owns the simulated devices of a test and moves them forward frame by frame. Every device,
 * whether added or relaunched, is built by Make, which gives it the one shared wall clock and
 * replays the asset texts registered so far. Scene and template texts are turned into asset paths
 * and take the same route, so devices made before or after a registration see the same content.
 */
#include "harness/Harness.h"

#include <cstdlib>

#include "core/LogSink.h"
#include "core/TypeRegistry.h"
#include "core/prefs/MemoryPreferences.h"
#include "harness/RegisterAll.h"
#include "ui/Label.h"

namespace redline::testing {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  RegisterAllTypes();
  // mkdtemp overwrites the XXXXXX in place, so root_ can only be taken from the pattern after the
  // call.
  std::string pattern = (std::filesystem::temp_directory_path() / "redline-harness-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  root_ = pattern;
  auto start = DateTime::TryCreate(options_.startYear, options_.startMonth, options_.startDay, options_.startHour, 0, 0,
                                   0, DateTimeKind::Utc);
  wallClock_ = std::make_shared<FakeWallClock>(start.value_or(DateTime()));
}

Harness::~Harness() {
  // Devices go first, so that none outlives its data directory; the error_code overload keeps a
  // failed removal from throwing out of the destructor.
  devices_.clear();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

Device& Harness::Make(std::string name, const std::filesystem::path& dataDir, std::uint64_t seed) {
  DeviceOptions o;
  o.name = std::move(name);
  o.dataDirectory = dataDir;
  o.memoryPreferences = options_.memoryPreferences;
  o.randomSeed = seed;
  o.culture = options_.culture;
  auto device = std::make_unique<Device>(o);
  device->App().SetUrlOpener([](const std::string&) {});
  device->SetWallClock(wallClock_);
  for (const auto& [path, text] : texts_) device->Assets().SetText(path, text);
  devices_.push_back(std::move(device));
  return *devices_.back();
}

Device& Harness::AddDevice(std::string name) {
  // Counts devices ever added, not those alive: add, remove, add gives data-0 then data-1, and
  // seeds firstSeed then firstSeed + 1.
  const int index = created_++;
  if (name.empty()) name = "device" + std::to_string(index);
  return Make(name, root_ / ("data-" + std::to_string(index)), options_.firstSeed + index);
}

Device& Harness::Relaunch(Device& device, bool quitFirst) {
  if (quitFirst) device.Quit();
  // A copy, because RemoveDevice destroys the device and leaves the caller's reference dangling.
  // The replacement joins the end of devices_, so relaunching A of A, B makes the stepping order
  // B, A.
  const DeviceOptions o = device.Options();
  std::unique_ptr<LocalPreferences> saved;
  if (auto* memory = dynamic_cast<MemoryPreferences*>(&device.Preferences()))
    saved = std::make_unique<MemoryPreferences>(memory->SavedSnapshot());
  RemoveDevice(device);
  Device& fresh = Make(o.name, o.dataDirectory, o.randomSeed);
  if (saved) fresh.SetPreferences(std::move(saved));
  return fresh;
}

void Harness::RemoveDevice(Device& device) {
  std::erase_if(devices_, [&](const auto& d) { return d.get() == &device; });
}

void Harness::Step(int frames) {
  for (int f = 0; f < frames; ++f)
    for (std::size_t i = 0; i < devices_.size(); ++i) devices_[i]->Step(options_.frameTime);
}

void Harness::Step(Device& device, int frames) {
  for (int f = 0; f < frames; ++f) device.Step(options_.frameTime);
}

bool Harness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int f = 0; f < maxFrames; ++f) {
    if (condition()) return true;
    Step();
  }
  // With maxFrames 10 there are up to 10 steps and 11 checks; with 0, one check and no step.
  return condition();
}

void Harness::AddSceneText(const std::string& sceneName, std::string json) {
  AddAssetText(AssetStore::ScenePath(sceneName), std::move(json));
}

void Harness::AddTemplateText(const std::string& templateName, std::string json) {
  AddAssetText(AssetStore::TemplatePath(templateName), std::move(json));
}

void Harness::AddAssetText(const std::string& path, std::string text) {
  for (auto& d : devices_) d->Assets().SetText(path, text);
  // The move comes last, since the loop above still needs the text.
  texts_.emplace_back(path, std::move(text));
}

void Harness::LoadScene(Device& device, const std::string& sceneName) { device.Scenes().LoadNow(sceneName); }

std::string Harness::ErrorLines(Device& device) {
  std::string out;
  for (const LogEntry& e : device.Logs().Entries())
    if (e.level == LogLevel::Error) out += e.text + "\n";
  return out;
}

std::string Harness::LabelText(Device& device, std::string_view object) {
  SceneObject* o = FindObject(device, object);
  Label* label = o ? o->GetComponent<Label>() : nullptr;
  return label ? label->Text() : "(no label " + std::string(object) + ")";
}

}  // namespace redline::testing
