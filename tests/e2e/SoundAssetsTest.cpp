// Every sound that a shipped scene or template names is there, decodes and can be heard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/AudioClip.h"
#include "audio/AudioDecoder.h"
#include "ShippedData.h"
#include "harness/FileText.h"

namespace redline::testing {
namespace {

const std::filesystem::path& kAssets = ShippedAssets();

// Every text value of the form "sounds/..." anywhere in the file.
void CollectSounds(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.rfind("sounds/", 0) == 0) out.insert(s);
  } else if (j.is_structured()) {
    for (const auto& item : j) CollectSounds(item, out);
  }
}

float Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (float s : clip.Samples()) sum += double(s) * s;
  return clip.Samples().empty() ? 0.0f : float(std::sqrt(sum / double(clip.Samples().size())));
}

TEST(SoundAssets, EveryClipThatTheShippedDataNamesDecodesAndIsAudible) {
  std::set<std::string> named;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& name : ShippedFileNames(folder))
      CollectSounds(nlohmann::json::parse(ReadFile(kAssets / folder / (name + ".json"))), named);
  // The engine, brakes, hits, clicks and ambience at least.
  EXPECT_GE(named.size(), 5u);
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(std::filesystem::exists(kAssets / path));
    const auto clip = AudioDecoder::Decode(ReadFile(kAssets / path), path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.03f);
    // Well above dither: a tenth of full scale or so for every shipped clip.
    EXPECT_GT(Rms(*clip), 0.02f);
  }
}

}  // namespace
}  // namespace redline::testing
