// The slide show and the picture switcher: which picture shows with which alpha over game
// time, per-picture times with short timing lists, the loop, doing nothing without pictures or
// times, and standing still at time scale 0.
#include <vector>

#include "MenuFixture.h"
#include "menus/ImageSequencePlayer.h"
#include "menus/ImageSwitcherWithFade.h"
#include "ui/Image.h"

namespace redline::testing {
namespace {

struct Shown {
  std::string picture;
  float alpha;
};

struct PictureSequences : MenuFixture {
  PictureSequences() {
    for (const char* name : {"one", "two", "three", "start"}) h.AddAssetText(std::string("pictures/") + name + ".png", "x");
  }
  // An image that starts on "start" at the given alpha, with the component on its object.
  Image* Open(const std::string& type, const std::string& fields, float alpha = 1) {
    Start(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Show", "components": [{"type": "ScreenRect"},
          {"id": "img", "type": "Image", "fields": {"picture": "pictures/start.png", "color": [1, 1, 1, )" + std::to_string(alpha) + R"(]}},
          {"type": ")" + type + R"(", "fields": )" + fields + "}]}]}");
    return Find("Show")->GetComponent<Image>();
  }
  // What shows on each of the next frames, the first frame included.
  std::vector<Shown> Frames(Image& image, int frames) {
    std::vector<Shown> out;
    for (int f = 0; f < frames; ++f) {
      h.Step();
      const std::string& path = image.picture.path;
      out.push_back({path.substr(path.find('/') + 1, path.find('.') - path.find('/') - 1), image.GetColor().a});
    }
    return out;
  }
};

void Expect(const std::vector<Shown>& got, const std::vector<std::tuple<int, const char*, float>>& expected) {
  for (const auto& [frame, picture, alpha] : expected) {
    const Shown& s = got.at(static_cast<std::size_t>(frame));
    EXPECT_EQ(s.picture, picture) << "frame " << frame;
    EXPECT_FLOAT_EQ(s.alpha, alpha) << "frame " << frame;
  }
}

constexpr const char* kThree = R"("sprites": ["pictures/one.png", "pictures/two.png", "pictures/three.png"])";

TEST_F(PictureSequences, SlideShowGivesEachPictureItsTimesAndEndsOnTheLastAtAlphaZero) {
  Image* image = Open("ImageSequencePlayer", std::string("{") + kThree + R"(, "displayTimes": [2], "fadeTimes": [1, 0.5]})");
  const std::vector<Shown> f = Frames(*image, 60);
  // One: a second in, two held, a second out. Two and three: half a second each way, two held.
  Expect(f, {{0, "one", 0.25f}, {3, "one", 1}, {11, "one", 1}, {12, "one", 0.75f}, {15, "one", 0},
             {16, "two", 0.5f}, {17, "two", 1}, {25, "two", 1}, {26, "two", 0.5f}, {27, "two", 0},
             {28, "three", 0.5f}, {38, "three", 0.5f}, {39, "three", 0}, {59, "three", 0}});
  EXPECT_EQ(Harness::Find<ImageSequencePlayer>(*d)->Index(), 3);
}

TEST_F(PictureSequences, SlideShowLoopsAOnePictureShowForEver) {
  Image* image = Open("ImageSequencePlayer", R"({"sprites": ["pictures/one.png"], "displayTimes": [1], "fadeTimes": [0.5], "loop": true})");
  const std::vector<Shown> f = Frames(*image, 30);
  // In over two frames, held four, out over two: eight frames a round.
  for (int round = 0; round < 3; ++round)
    Expect(f, {{8 * round, "one", 0.5f}, {8 * round + 2, "one", 1}, {8 * round + 6, "one", 0.5f}, {8 * round + 7, "one", 0}});
}

struct Idle {
  const char* name;
  const char* type;
  std::string fields;
};

TEST_F(PictureSequences, WithoutPicturesOrTimesNothingChanges) {
  const Idle cases[] = {
      {"NoPictures", "ImageSequencePlayer", R"({"displayTimes": [1], "fadeTimes": [1]})"},
      {"NoDisplayTimes", "ImageSequencePlayer", std::string("{") + kThree + R"(, "fadeTimes": [1]})"},
      {"NoFadeTimes", "ImageSequencePlayer", std::string("{") + kThree + R"(, "displayTimes": [1]})"},
      {"SwitcherWithoutPictures", "ImageSwitcherWithFade", "{}"},
  };
  for (const Idle& c : cases) {
    Image* image = Open(c.type, c.fields, 0.5f);
    const std::vector<Shown> f = Frames(*image, 20);
    Expect(f, {{0, "start", 0.5f}, {19, "start", 0.5f}});
    EXPECT_EQ(d->Logs().Count(LogLevel::Error), 0) << c.name;
  }
}

constexpr const char* kSwitcher = R"("targetImage": {"component": "img"}, )";

TEST_F(PictureSequences, SwitcherGoesRoundItsPicturesEveryThreeSeconds) {
  Image* image = Open("ImageSwitcherWithFade", std::string("{") + kSwitcher + kThree + "}", 0.7f);
  const std::vector<Shown> f = Frames(*image, 40);
  // The scene's alpha stays until the first switch; each switch fades out, changes, fades in.
  Expect(f, {{0, "one", 0.7f}, {10, "one", 0.7f}, {11, "one", 0.5f}, {12, "one", 0}, {13, "two", 0.5f},
             {14, "two", 1}, {22, "two", 1}, {23, "two", 0.5f}, {25, "three", 0.5f}, {37, "one", 0.5f}});
}

TEST_F(PictureSequences, SwitcherWithOnePictureFadesItOutAndIn) {
  Image* image = Open("ImageSwitcherWithFade", std::string("{") + kSwitcher + R"("sprites": ["pictures/one.png"]})");
  const std::vector<Shown> f = Frames(*image, 27);
  Expect(f, {{11, "one", 0.5f}, {12, "one", 0}, {13, "one", 0.5f}, {14, "one", 1}, {24, "one", 0}, {26, "one", 1}});
}

TEST_F(PictureSequences, BothStandStillAtTimeScaleZeroAndGoOnWhereTheyWere) {
  for (const bool switcher : {false, true}) {
    Image* image = switcher ? Open("ImageSwitcherWithFade", std::string("{") + kSwitcher + kThree + "}")
                            : Open("ImageSequencePlayer", std::string("{") + kThree + R"(, "displayTimes": [2], "fadeTimes": [1]})");
    Frames(*image, 12);  // the slide show is holding its first picture, the switcher fading out
    const Shown before{image->picture.path, image->GetColor().a};
    SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(image->picture.path, before.picture);
    EXPECT_FLOAT_EQ(image->GetColor().a, before.alpha);
    SetTimeScale(1);
    Seconds(kFrame);
    EXPECT_NE(image->GetColor().a, before.alpha) << switcher;
  }
}

}  // namespace
}  // namespace redline::testing
