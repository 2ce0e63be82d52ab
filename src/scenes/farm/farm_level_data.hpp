// The farm career's levels as data: which files make each mode, and what one level file holds
// (kind flags, spawn points, task zones, objectives with their texts, the field's patch grid
// and the ring course). Reading checks every field, and a bad file stops start-up with the
// file and the field named.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace scenes::farm {

// A place on the ground: position and heading in degrees about +Y (0 faces +Z).
struct Placement {
  engine::Vec3 position{0};
  float heading = 0;
};

enum class ZoneKind { Attach, Fuel, Repair, Load, Unload };

struct ZoneData {
  std::string id;  // how objectives and the level's special zones name it
  ZoneKind kind = ZoneKind::Attach;
  Placement at;
  engine::Vec3 size{6, 3, 6};  // the trigger box
  int harvestId = 0;           // Attach: the implement offered
  int transportId = 0;         // Load: the animal group offered
};

// The field: a grid of square patches centred on `centre`, turned by `heading`.
struct FieldData {
  bool present = false;
  engine::Vec3 centre{0};
  float heading = 0;
  int columns = 0;
  int rows = 0;
  float patchSize = 3;
};

struct ObjectiveData {
  std::string target;  // a zone id, "field" or "rings"
  std::string text;
};

struct LevelData {
  std::string file;  // the asset name, for messages
  std::string name;
  std::string map = "valley";  // the map file it is played on (assets/farm/maps/)
  bool IsSmallFeildLevel = false;
  bool IsWaterLevel = false;
  bool IsPestLevel = false;
  bool IsHarvestLevel = false;
  bool IsTrolleyLevel = false;
  bool IsFeildDemLevel = false;
  Placement playerSpawn;
  Placement tractorSpawn;
  std::vector<ZoneData> zones;
  std::string attachTrigger;  // zone id of the level's attach zone
  std::string grainTrigger;   // zone id of the animal loading point ("" when none)
  std::vector<ObjectiveData> objectives;
  FieldData field;
  std::vector<Placement> rings;
  // The fuel and repair bars' starting fill (0 gives the full 10 s wait).
  float fuelStart = 0;
  float repairStart = 0;

  const ZoneData* Zone(const std::string& id) const;
};

struct ModeData {
  std::string name;
  std::vector<std::string> levels;  // asset names of the level files, in play order
};

// assets/farm/modes.json: the modes in order and their level files.
std::vector<ModeData> LoadModes();
// Reads and checks one level file (asset name without ".json").
LevelData LoadLevel(const std::string& name);
// Reads every level of every mode, so a broken file stops start-up rather than a level.
void CheckFarmLevels();
// The level file of a mode and level, wrapping past the last shipped level of that mode.
std::string LevelName(const std::vector<ModeData>& modes, int mode, int level);

}  // namespace scenes::farm
