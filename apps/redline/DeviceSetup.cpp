#include "DeviceSetup.h"

#include "ads/AdToolkit.h"
#include "audio/AudioMixer.h"
#include "core/Device.h"
#include "core/Errors.h"
#include "input/InputSystem.h"
#include "media/MediaAddress.h"
#include "media/MediaSystems.h"
#include "net/transport/EnetTransport.h"
#include "net/views/NetworkSystem.h"
#include "online/services/HttpPlayerServices.h"
#include "physics/PhysicsWorld.h"
#include "services/AdSettings.h"
#include "ui/UiEventSystem.h"

namespace redline {

void DeviceSetup::AddTo(Device& device, const ServerEndpoints& servers) {
  InputSystem::Of(device);
  UiEventSystem::Of(device);
  PhysicsWorld::Of(device);
  AudioMixer::Of(device);
  MediaSystems::AddTo(device);
  AdSettings::Install(AdToolkit::Of(device));

  HttpPlayerServices::Options services;
  services.baseUrl = servers.servicesUrl;
  // The cached session sits beside the preferences: one player per data folder.
  services.cacheDirectory = device.DataDirectory();
  HttpPlayerServices::Install(device, services);
  // The shipped tracks, pictures and clips come from the same backend (its /media/ route).
  MediaAddress::SetBase(device, servers.servicesUrl);

  auto transport = EnetTransport::CreateClient();
  if (!transport) throw PlatformError("cannot make a network client host");
  NetworkSystem& network = NetworkSystem::Install(device, std::move(transport));
  network.Settings().host = servers.roomsHost;
  network.Settings().port = servers.roomsPort;
}

}  // namespace redline
