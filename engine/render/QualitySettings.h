#pragma once

namespace redline {

enum class ShadowQuality { Off = 0, HardOnly = 1, All = 2 };

// One device's drawing quality: a device slot (device.Slot<QualitySettings>()). The settings
// screen and the frame-rate governors write the shadows; the window backend reads them.
class QualitySettings {
 public:
  static QualitySettings& Current();

  ShadowQuality Shadows() const { return shadows_; }
  void SetShadows(ShadowQuality shadows) { shadows_ = shadows; }

 private:
  ShadowQuality shadows_ = ShadowQuality::All;
};

}  // namespace redline
