// Photographs every car's showroom model with the game's own renderer, for the garage's car
// pictures: redline-car-pictures [--assets DIR] writes DIR/pictures/cars/<carName>.png for each
// DIR/cars/*.json and names it as the car's carImage. scripts/make_car_pictures runs it.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllTypes.h"
#include "core/Device.h"
#include "core/Objects.h"
#include "core/Transform.h"
#include "core/math/Quaternion.h"
#include "garage/CarData.h"
#include "render/Camera.h"
#include "render/DirectionalLight.h"
#include "render/MeshRenderer.h"
#include "render/PrimitiveMesh.h"
#include "render/gl/GlError.h"
#include "render/gl/GlRenderer.h"
#include "render/gl/SdlWindow.h"

namespace {

using namespace redline;

// The height follows from the width, 512 * 9 / 16 = 288, so change the two together. The window
// takes this size.
constexpr int kWidth = 512;
constexpr int kHeight = 288;  // 16:9, as the garage shows it

// Takes no device: the objects are created through Objects, so main opens a Device::Scope before
// calling it. It runs once, and the camera, sun and floor then stay for all the cars while the
// models come and go.
void BuildStudio() {
  SceneObject& camera = Objects::Create("Camera");
  camera.SetTag(Camera::kMainCameraTag);
  // Three quarters from the front left, a little above the roof line.
  camera.GetTransform().SetPositionAndRotation({-4.2f, 2.1f, 4.6f}, Quaternion::Euler({17.0f, 137.0f, 0.0f}));
  camera.AddComponent<Camera>().fieldOfView = 30.0f;
  SceneObject& sun = Objects::Create("Sun");
  sun.GetTransform().SetRotation(Quaternion::Euler({45.0f, 160.0f, 0.0f}));
  sun.AddComponent<DirectionalLight>().intensity = 1.1f;
  SceneObject& floor = Objects::Create("Floor");
  floor.GetTransform().SetLocalScale({3, 1, 3});
  auto& r = floor.AddComponent<MeshRenderer>();
  r.mesh = PrimitiveMesh::Get(PrimitiveShape::Plane);
  r.SetColor({0.78f, 0.79f, 0.82f, 1.0f});
}

// Names the picture in the car's file, keeping its other fields as they are.
void NameCarImage(const std::filesystem::path& carFile, const std::string& picture) {
  // The ordered form keeps the keys in file order, so a rewrite doesn't shuffle them. The
  // temporary stream is closed at the end of this statement, before the same file is opened for
  // writing below. Malformed JSON throws, which ends the run in main.
  nlohmann::ordered_json car = nlohmann::ordered_json::parse(std::ifstream(carFile));
  // A file that already names this picture is not rewritten, so a second run leaves it untouched.
  if (car["fields"].value("carImage", "") == picture) return;
  car["fields"]["carImage"] = picture;
  std::ofstream(carFile) << car.dump(1) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = REDLINE_SOURCE_ASSET_DIR;
  // Only two forms pass: no arguments at all, or exactly --assets with a folder. A lone --assets
  // makes argc 2 and gets the usage text.
  if (argc == 3 && std::string(argv[1]) == "--assets") assets = argv[2];
  else if (argc != 1) {
    std::cerr << "usage: redline-car-pictures [--assets DIR]\n";
    return 2;
  }
  std::string why;
  if (!SdlWindow::HoldVideoUntilExit(why)) {
    std::cerr << "redline-car-pictures: no window: " << why << "\n";
    return 1;
  }
  try {
    WindowOptions w;
    w.width = kWidth;
    w.height = kHeight;
    w.hidden = true;
    w.vsync = false;
    SdlWindow window(w);
    RegisterAllTypes();
    DeviceOptions d;
    d.name = "car-pictures";
    d.memoryPreferences = true;
    d.assetDirectory = assets;
    Device device(d);
    auto& renderer = device.AddSystem(std::make_unique<GlRenderer>(device, window));
    renderer.SetSkyColor({0.86f, 0.88f, 0.92f, 1.0f});
    std::filesystem::create_directories(assets / "pictures" / "cars");
    std::vector<std::filesystem::path> cars;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "cars"))
      if (entry.path().extension() == ".json") cars.push_back(entry.path());
    // Directory order is unspecified; sorting makes the cars come in the same order on each run.
    std::sort(cars.begin(), cars.end());
    Device::Scope scope(device);
    BuildStudio();
    for (const auto& file : cars) {
      auto car = std::dynamic_pointer_cast<CarData>(device.Assets().LoadDataAsset("cars/" + file.stem().string()));
      // The cast gives null for an asset that is not a CarData. Such a file, or a car without a
      // showroom prefab, gets no picture and its JSON stays as it was.
      if (!car || car->showroomPrefab.empty()) continue;
      SceneObject& model = Objects::Instantiate(car->showroomPrefab);
      // One frame runs with the new model before the capture is asked for; the next step then
      // draws the frame that is kept. Both pass zero seconds.
      device.Step(0.0f);
      renderer.CaptureNextFrame();
      device.Step(0.0f);
      // Relative to the asset folder, since this same string goes into the car's JSON; only the
      // save and the printout join it to assets.
      const std::string picture = "pictures/cars/" + car->carName + ".png";
      renderer.Captured().SavePng(assets / picture);
      // Comes after the save, so if saving throws, the JSON is not pointed at a picture that was
      // never written.
      NameCarImage(file, picture);
      std::cout << (assets / picture).string() << "\n";
      Objects::Destroy(model);
      device.Step(0.0f);
    }
  } catch (const std::exception& e) {
    std::cerr << "redline-car-pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
