#pragma once

namespace redline {

class Device;

// A platform service that takes part in a device's frame (input, physics, network, UI,
// rendering). Systems run in the order they were added, at the steps named below.
class DeviceSystem {
 public:
  virtual ~DeviceSystem() = default;

  virtual void UpdateInput(Device&) {}                  // step 1
  virtual void SimulatePhysics(Device&, float /*step*/) {}  // step 2, after the physics-step callbacks
  virtual void Pump(Device&) {}                         // step 3, before task continuations
  virtual void DispatchUi(Device&) {}                   // step 4
  virtual void Send(Device&) {}                         // step 8
  virtual void Render(Device&) {}                       // step 9
  virtual void AfterSceneLoad(Device&) {}               // step 10, once a new scene exists
  virtual void Shutdown(Device&) {}                     // before the device's objects go
};

}  // namespace redline
