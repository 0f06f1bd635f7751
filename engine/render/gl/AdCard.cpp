/*
 * Shows the provider's running test ad as a card built from ordinary UI objects, and reports back
 * how the show ended. Pump drives it: each call compares the provider's current show with the
 * card, then opens, updates or closes the card to match. The buttons only tell the provider what
 * was pressed; the card goes when Pump next finds the show no longer running.
 */
#include "render/gl/AdCard.h"

#include <cmath>

#include "ads/AdToolkit.h"
#include "audio/AudioDecoder.h"
#include "audio/AudioSource.h"
#include "core/Device.h"
#include "core/Objects.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ScreenRect.h"
#include "ui/UiEventSystem.h"

namespace redline {

namespace {
constexpr Color kBackdrop{0.07f, 0.08f, 0.11f, 1.0f};
constexpr Color kSkip{0.92f, 0.92f, 0.94f, 1.0f};
constexpr Color kSkipText{0.07f, 0.08f, 0.11f, 1.0f};
// Played as the card opens; a game without the file shows the card in silence.
constexpr const char* kChime = "sounds/AdChime.wav";

// sizeDelta: what the element adds to its anchors' area (its size when they meet in a point).
ScreenRect& Place(SceneObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                  Vector2 sizeDelta) {
  auto& r = o.AddComponent<ScreenRect>();
  r.SetAnchors(anchorMin, anchorMax);
  r.SetPivot(pivot);
  r.SetSizeDelta(sizeDelta);
  r.SetAnchoredPosition(position);
  return r;
}

// Labels take no raycasts, so a press on the title or on the word Skip reaches the button
// underneath. Rich text is off, so markup in a placement name is shown literally.
Label& Text(SceneObject& o, const std::string& text, int size, Color color) {
  auto& l = o.AddComponent<Label>();
  l.text = text;
  l.richText = false;
  l.fontSize = size;
  l.color = color;
  l.raycastTarget = false;
  return l;
}

// Rounds up, so 2.3 seconds left reads "Ad ends in 3" and 0 appears only once the time is used up.
std::string Countdown(double secondsLeft) {
  return "Ad ends in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, secondsLeft))));
}
}  // namespace

AdCard::AdCard(Device& device) {
  TestModeAdProvider::ShowOutcome untilFinished;
  untilFinished.completeFrames = std::nullopt;
  AdToolkit::Of(device).Provider().SetDefaultShow(untilFinished);
}

std::string AdCard::CountdownText() const {
  const Label* label = countdown_.Get();
  return label ? label->text : std::string();
}

void AdCard::Open(Device& device, const std::string& placement) {
  SceneObject& card = Objects::Create("AdCard");
  // A scene load during the show must not take the card with it.
  Objects::KeepAcrossLoads(card);
  auto& canvas = card.AddComponent<Canvas>();
  canvas.sortOrder = kSortOrder;
  canvas.FitToScreen(UiEventSystem::Of(device).ScreenSize());

  // The backdrop covers the screen and is the ad itself: pressing it is a click.
  SceneObject& backdrop = Objects::Create("Backdrop", &card);
  Place(backdrop, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  backdrop.AddComponent<Image>().color = kBackdrop;
  backdrop.AddComponent<Button>().onClick.AddListener([&device] { AdToolkit::Of(device).Provider().ClickShow(); });

  SceneObject& title = Objects::Create("Title", &backdrop);
  Place(title, {0, 0.55f}, {1, 0.8f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text(title, "Test ad: " + placement, 36, Color::White());

  SceneObject& countdown = Objects::Create("Countdown", &backdrop);
  Place(countdown, {0, 0.35f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  countdown_ = Ref<Label>::FromRaw(&Text(countdown, Countdown(kSeconds), 28, {0.8f, 0.8f, 0.85f, 1.0f}));

  SceneObject& skip = Objects::Create("Skip", &backdrop);
  // Both anchors and the pivot are the bottom-right corner, so the 160 by 56 button spans x -184
  // to -24 and y 24 to 80 from there.
  Place(skip, {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {160, 56});
  skip.AddComponent<Image>().color = kSkip;
  skip.AddComponent<Button>().onClick.AddListener(
      [&device] { AdToolkit::Of(device).Provider().FinishShow(AdShowCompletionState::Skipped); });
  SceneObject& skipText = Objects::Create("Text", &skip);
  Place(skipText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Text(skipText, "Skip", 26, kSkipText);

  // A chime that fails to decode costs a warning, not the card: the error is caught here and
  // opening carries on.
  if (const auto bytes = device.Assets().ReadText(kChime)) {
    try {
      auto& chime = card.AddComponent<AudioSource>();
      chime.clip = AudioDecoder::Decode(*bytes, kChime);
      chime.Play();
    } catch (const AudioDecodeError& e) {
      device.Logs().Warning(std::string("AdCard: ") + e.what());
    }
  }

  card_ = Ref<SceneObject>::FromRaw(&card);
  openedAt_ = device.Clock().realTime;
}

void AdCard::Close() {
  if (SceneObject* card = card_.Get()) Objects::Destroy(*card);
  card_.Reset();
  countdown_.Reset();
}

void AdCard::Pump(Device& device) {
  Device::Scope scope(device);
  TestModeAdProvider& provider = AdToolkit::Of(device).Provider();
  const auto& show = provider.CurrentShow();
  // A show with its finish pending already counts as over, so the card closes without waiting for
  // the provider to deliver the result.
  const bool running = show && show->started && !show->finishPending;
  if (!running) {
    if (card_.IsSet()) Close();
    return;
  }
  if (!card_.IsSet()) Open(device, show->placement);
  // Opened at 10.0, the card has 2.6 seconds left at 12.4 and completes the show at 15.0.
  const double left = kSeconds - (device.Clock().realTime - openedAt_);
  if (left <= 0.0) {
    provider.FinishShow(AdShowCompletionState::Completed);
    Close();
    return;
  }
  if (Label* label = countdown_.Get()) label->text = Countdown(left);
}

}  // namespace redline
