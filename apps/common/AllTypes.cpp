/*
 * Runs the type registration function of each listed library from one place, in a fixed sequence.
 * The guard around the sequence lets many callers ask for it while the registrations happen a
 * single time. A new library takes part once its header is included and its function is added to
 * the list.
 */
#include "AllTypes.h"

#include <mutex>

#include "audio/AudioTypes.h"
#include "core/TypeRegistry.h"
#include "driving/ChaseCarTypes.h"
#include "driving/DrivingTypes.h"
#include "garage/GarageTypes.h"
#include "garage/ShopTypes.h"
#include "driving/PowersCarTypes.h"
#include "arena/ArenaTypes.h"
#include "football/FootballTypes.h"
#include "media/MediaTypes.h"
#include "menus/MenusTypes.h"
#include "multiplayer/MultiplayerTypes.h"
#include "net/views/NetTypes.h"
#include "physics/Physics.h"
#include "police/PoliceTypes.h"
#include "props/PropsTypes.h"
#include "race/RaceTypes.h"
#include "render/RenderTypes.h"
#include "services/ServicesTypes.h"
#include "settings/SettingsTypes.h"
#include "ui/UiTypes.h"

namespace redline {

void RegisterAllTypes() {
  // Callers that arrive during the first run wait for it to finish, so the types are there when
  // their call returns.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterDrivingTypes();
    RegisterServicesTypes();
    RegisterMediaTypes();
    RegisterGarageTypes();
    RegisterNetTypes();
    RegisterMultiplayerTypes();
    RegisterShopTypes();
    RegisterPowersCarTypes();
    RegisterArenaTypes();
    RegisterFootballTypes();
    RegisterMenusTypes();
    RegisterRaceTypes();
    RegisterPropsTypes();
    RegisterChaseCarTypes();
    RegisterPoliceTypes();
    RegisterSettingsTypes();
  });
}

}  // namespace redline
