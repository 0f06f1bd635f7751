// Every shipped scene and template loads without an error, and every component type a scene
// can name is carried by a shipped file or named in the README with the reason it is not.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "E2eWorld.h"
#include "ShippedData.h"
#include "harness/FileText.h"
#include "ads/AdToolkit.h"
#include "core/SceneLoader.h"
#include "core/TypeRegistry.h"
#include "services/AdSettings.h"

namespace redline::testing {
namespace {

// Walks one object and its descendants depth first, adding to the caller's set, so results from
// many files build up and repeated types collapse into one entry. An entry without a "type" key is
// skipped; a "type" that isn't a string makes get throw.
void CollectTypes(const nlohmann::json& object, std::set<std::string>& types) {
  if (object.contains("components"))
    for (const auto& c : object["components"])
      if (c.contains("type")) types.insert(c["type"].get<std::string>());
  // Types named under "set" count as carried just like those under "components".
  if (object.contains("set"))
    for (const auto& c : object["set"])
      if (c.contains("type")) types.insert(c["type"].get<std::string>());
  if (object.contains("children"))
    for (const auto& child : object["children"]) CollectTypes(child, types);
}

// README: "- `TypeName`: why no shipped scene carries it" under the heading below.
std::set<std::string> TypesTheReadmeExcuses() {
  // If the README can't be opened, the loop below never runs and the result is empty, so nothing
  // is excused.
  std::ifstream in(ShippedAssets() / ".." / "README.md");
  std::string line;
  bool inSection = false;
  std::set<std::string> names;
  const std::regex item(R"(^- `([A-Za-z0-9_]+)`)");
  while (std::getline(in, line)) {
    // Any line starting with "#" decides the section afresh, so the next heading ends it, even a
    // deeper one, unless it holds the same phrase.
    if (line.rfind("#", 0) == 0) inSection = line.find("Components no shipped scene carries") != std::string::npos;
    std::smatch m;
    if (inSection && std::regex_search(line, m, item)) names.insert(m[1]);
  }
  return names;
}

struct ShippedFiles : E2eWorld {};

TEST_F(ShippedFiles, EverySceneAndTemplateLoadsWithoutAnError) {
  for (const auto& scene : ShippedFileNames("scenes")) {
    Device& d = Player(scene, "Sedan");
    AdSettings::Install(AdToolkit::Of(d));  // the game's placements, as its device has them
    net.Devices().LoadScene(d, scene);
    // Errors logged in the first three steps after loading count too, not just those from the load
    // itself.
    net.Step(3);
    EXPECT_EQ(Scene(d), scene);
    for (const auto& line : d.Logs().Entries())
      EXPECT_NE(line.level, LogLevel::Error) << scene << ": " << line.text;
  }
  Device& d = Player("templates", "Sedan");
  SceneLoader loader(d.Assets());
  for (const auto& name : ShippedFileNames("templates")) {
    // Catching inside the loop records a failure and moves on, so one broken template doesn't hide
    // the others.
    try {
      EXPECT_NE(loader.BuildTemplate(name), nullptr);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST_F(ShippedFiles, EveryComponentTypeIsCarriedByAShippedFileOrExcusedInTheReadme) {
  std::set<std::string> used;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& name : ShippedFileNames(folder)) {
      const auto j = nlohmann::json::parse(ReadFile(ShippedAssets() / folder / (name + ".json")));
      // A scene keeps its roots in an "objects" array; a file without one is taken as a single
      // root object.
      if (j.contains("objects"))
        for (const auto& o : j["objects"]) CollectTypes(o, used);
      else
        CollectTypes(j, used);
    }
  const auto excused = TypesTheReadmeExcuses();
  std::vector<std::string> unplaced, placedYetExcused;
  // Each registered type must be in exactly one place: in neither the files nor the README it
  // lands in unplaced, in both it lands in placedYetExcused. So placing a type in a file also
  // means removing its README entry.
  for (const TypeInfo* type : TypeRegistry::Global().SceneComponents()) {
    const bool inFiles = used.count(type->name) > 0;
    if (!inFiles && !excused.count(type->name)) unplaced.push_back(type->name);
    if (inFiles && excused.count(type->name)) placedYetExcused.push_back(type->name);
  }
  auto list = [](const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += " " + n;
    return text;
  };
  EXPECT_TRUE(unplaced.empty()) << "in no shipped file and not named in the README:" << list(unplaced);
  EXPECT_TRUE(placedYetExcused.empty()) << "named in the README but carried by a shipped file:"
                                        << list(placedYetExcused);
}

}  // namespace
}  // namespace redline::testing
