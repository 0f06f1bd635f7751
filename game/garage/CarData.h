#pragma once

#include <cstdint>
#include <string>

#include "core/AssetRefs.h"
#include "core/DataAsset.h"

namespace redline {

// One car's definition, a data file under assets/cars. carName is the car's identity in every
// saved list, so it must be non-empty and hold neither "|" nor ":". The two templates are named,
// not resolved at load: the spawners create gamePrefab over the network by that name, the
// garage instantiates showroomPrefab.
class CarData : public DataAsset {
  REDLINE_DATA_ASSET(CarData)

 public:
  static void Describe(TypeBuilder<CarData>& t) {
    t.Field("carName", &CarData::carName)
        .Field("carImage", &CarData::carImage)
        .Field("price", &CarData::price)
        .Field("gamePrefab", &CarData::gamePrefab)
        .Field("showroomPrefab", &CarData::showroomPrefab);
  }

  std::string carName;
  AssetPath carImage;
  std::int32_t price = 0;
  std::string gamePrefab;      // a networked template's name
  std::string showroomPrefab;  // a template's name; empty: none
};

}  // namespace redline
