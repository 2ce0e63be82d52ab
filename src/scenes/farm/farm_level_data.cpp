// Reading the farm career's level files.
#include "scenes/farm/farm_level_data.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/resources/resources.hpp"
#include "scenes/farm/farm_parts.hpp"
#include "scenes/farm/farm_map_data.hpp"

namespace scenes::farm {

namespace {

using engine::AssetContext;
using engine::Field;
using engine::FieldOr;
using nlohmann::json;

// Reads a required [x, y, z] list. The size test has to come before the return, which indexes
// three elements and counts on Fail not coming back.
engine::Vec3 ReadVec3(const json& obj, const char* field, const AssetContext& ctx) {
  const auto v = Field<std::vector<float>>(obj, field, ctx);
  if (v.size() != 3) ctx.Member(field).Fail("expected [x, y, z]");
  // The range tests made later on these values, as in CheckOnGround, are of the form "fail if
  // greater", and a NaN compares false in all of them. It has to be stopped here.
  for (float f : v)
    if (!std::isfinite(f)) ctx.Member(field).Fail("expected finite numbers");
  return {v[0], v[1], v[2]};
}

// Everything a level places has to stand on the farm's ground, or the tractor cannot reach it:
// x and z a margin inside the ground's edge, the height within what relief can raise or sink.
constexpr float kReachable = kGroundSize / 2 - 10.0f;
constexpr float kLowest = -20.0f;
constexpr float kHighest = 100.0f;
// A level's lists, kept to what a frame can afford and a player can follow.
constexpr size_t kMaxZones = 64;
constexpr size_t kMaxRings = 64;
constexpr size_t kMaxObjectives = 32;
// These bounds hold for each side of a zone's trigger box, height included, and both ends are
// allowed.
constexpr float kMinZoneSize = 0.5f;
constexpr float kMaxZoneSize = 100.0f;
constexpr int kMaxFieldSide = 100;
// Caps columns times rows, which the side limit alone would let grow to 100 x 100 = 10,000.
constexpr int kMaxPatches = 600;
constexpr size_t kMaxModes = 3;
constexpr size_t kMaxLevelsPerMode = 100;

// Takes a position that ReadVec3 has already found finite. The limits themselves pass: a height of
// exactly -20 or 100 is accepted.
void CheckOnGround(const engine::Vec3& at, const AssetContext& ctx) {
  if (std::fabs(at.x) > kReachable || std::fabs(at.z) > kReachable)
    ctx.Fail(fmt::format("off the farm's ground (keep x and z within {:g} m)", kReachable));
  if (at.y < kLowest || at.y > kHighest)
    ctx.Fail(fmt::format("height {:g} m is off the ground (keep y from {:g} to {:g} m)", at.y,
                         kLowest, kHighest));
}

// Shared by spawn points, zones and rings. Position is required and must lie on the ground;
// Heading may be left out and is then 0, facing +Z. The ground check gets the Position member's
// context, so its message names that field and not the whole object.
Placement ReadPlacement(const json& obj, const AssetContext& ctx) {
  Placement p;
  p.position = ReadVec3(obj, "Position", ctx);
  CheckOnGround(p.position, ctx.Member("Position"));
  p.heading = FieldOr<float>(obj, "Heading", 0.0f, ctx);
  return p;
}

// A list no longer than `most` entries.
const json& ListField(const json& doc, const char* field, size_t most, const AssetContext& ctx) {
  // The result is a reference into `doc`, so the document must outlive every use of the list.
  // LoadLevel keeps its document in a local until it returns.
  const json& list = engine::ArrayField(doc, field, ctx);
  if (list.size() > most)
    ctx.Member(field).Fail(fmt::format("{} entries; a level holds at most {}", list.size(), most));
  return list;
}

// The match is exact, capitals included. No value is returned after the last test, so this too
// relies on Fail not returning.
ZoneKind ReadZoneKind(const json& obj, const AssetContext& ctx) {
  const auto kind = Field<std::string>(obj, "Kind", ctx);
  if (kind == "Attach") return ZoneKind::Attach;
  if (kind == "Fuel") return ZoneKind::Fuel;
  if (kind == "Repair") return ZoneKind::Repair;
  if (kind == "Load") return ZoneKind::Load;
  if (kind == "Unload") return ZoneKind::Unload;
  ctx.Member("Kind").Fail("unknown zone kind '" + kind +
                          "' (Attach, Fuel, Repair, Load or Unload)");
}

}  // namespace

// A plain search, enough for the 64 zones a level may hold. The pointer goes into `zones` and is
// invalid once that vector grows, so LoadLevel looks zones up only after its zone loop has ended.
// A nullptr is an ordinary answer: LoadLevel uses it to reject unknown names, LevelTemplate to
// leave out the loading camera.
const ZoneData* LevelData::Zone(const std::string& id) const {
  for (const ZoneData& z : zones)
    if (z.id == id) return &z;
  return nullptr;
}

// Reads the list of modes and the level names in each, without opening the level files;
// CheckFarmLevels does that. The order in the file is kept, since LevelName picks modes and levels
// by index.
std::vector<ModeData> LoadModes() {
  const std::string name = "farm/modes";
  const json doc = engine::Resources::LoadJson(name);
  const AssetContext ctx = engine::Resources::Context(name);
  const json& modes = engine::ArrayField(doc, "Modes", ctx);
  std::vector<ModeData> out;
  for (size_t m = 0; m < modes.size(); ++m) {
    const AssetContext mc = ctx.Member("Modes").Element(m);
    ModeData mode;
    mode.name = Field<std::string>(modes[m], "Name", mc);
    mode.levels = Field<std::vector<std::string>>(modes[m], "Levels", mc);
    // LevelName takes the level number modulo this count, so an empty list would mean a division
    // by zero there.
    if (mode.levels.empty()) mc.Member("Levels").Fail("a mode needs at least one level");
    if (mode.levels.size() > kMaxLevelsPerMode)
      mc.Member("Levels").Fail(
          fmt::format("{} levels; a mode holds at most {}", mode.levels.size(), kMaxLevelsPerMode));
    out.push_back(std::move(mode));
  }
  // LevelName clamps the mode to 0..size - 1, a range that exists only when there is at least one
  // mode.
  if (out.empty()) ctx.Member("Modes").Fail("at least one mode is needed");
  if (out.size() > kMaxModes)
    ctx.Member("Modes").Fail(
        fmt::format("{} modes; the mode screen shows at most {}", out.size(), kMaxModes));
  return out;
}

// The loaded data is thrown away; what counts is that each load runs its checks. Map names go
// through a set, so ten levels on the same map read that map once. LoadLevel checks only the
// spelling of a map name; whether the map itself loads comes out here.
void CheckFarmLevels() {
  std::set<std::string> maps;
  for (const ModeData& m : LoadModes())
    for (const std::string& name : m.levels) maps.insert(LoadLevel(name).map);
  for (const std::string& map : maps) LoadMap(map);
}

std::string LevelName(const std::vector<ModeData>& modes, int mode, int level) {
  // A mode out of range takes the nearest one: with three modes, 7 gives index 2 and -1 gives
  // index 0.
  const ModeData& m =
      modes[static_cast<size_t>(std::clamp(mode, 0, static_cast<int>(modes.size()) - 1))];
  const int count = static_cast<int>(m.levels.size());
  // The remainder of a negative number is negative in C++, hence the added count and the second
  // remainder. With 5 levels, 12 gives 2, and -1 gives -1, then 4, then 4.
  const int wrapped = ((level % count) + count) % count;
  if (wrapped != level)
    engine::Log::Infof("farm: mode {} ships {} levels; level {} plays level {}", mode, count, level,
                       wrapped);
  return m.levels[static_cast<size_t>(wrapped)];
}

// The order of reading matters: zones come before the triggers and objectives that name them, and
// the field before the objectives that may target it. Rings come after the objectives, so a
// "rings" target is checked only at the end.
LevelData LoadLevel(const std::string& name) {
  const json doc = engine::Resources::LoadJson(name);
  const AssetContext ctx = engine::Resources::Context(name);
  LevelData d;
  d.file = name;
  d.name = Field<std::string>(doc, "Name", ctx);
  // The fallback is the default already set in LevelData, so a level without a Map entry is played
  // on that map.
  d.map = FieldOr<std::string>(doc, "Map", d.map, ctx);
  // LoadMap puts this name into an asset path. With dots and slashes refused, it can only name a
  // file directly in the maps folder.
  if (d.map.empty() || d.map.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") !=
                           std::string::npos)
    ctx.Member("Map").Fail("'" + d.map + "' is not a map name (lower-case letters and digits)");

  // The kind: a list of flag names, so an unknown kind is caught by name.
  const auto kinds = Field<std::vector<std::string>>(doc, "Kind", ctx);
  // Flags add up, so one level may have several kinds, and a name given twice changes nothing.
  // "Plain" is accepted and sets no flag. The data files must spell the names exactly as here,
  // "Feild" included.
  for (size_t k = 0; k < kinds.size(); ++k) {
    const std::string& f = kinds[k];
    if (f == "IsSmallFeildLevel")
      d.IsSmallFeildLevel = true;
    else if (f == "IsWaterLevel")
      d.IsWaterLevel = true;
    else if (f == "IsPestLevel")
      d.IsPestLevel = true;
    else if (f == "IsHarvestLevel")
      d.IsHarvestLevel = true;
    else if (f == "IsTrolleyLevel")
      d.IsTrolleyLevel = true;
    else if (f == "IsFeildDemLevel")
      d.IsFeildDemLevel = true;
    else if (f != "Plain")
      ctx.Member("Kind").Element(k).Fail("unknown level kind '" + f + "'");
  }

  d.playerSpawn =
      ReadPlacement(engine::ObjectField(doc, "PlayerSpawn", ctx), ctx.Member("PlayerSpawn"));
  d.tractorSpawn =
      ReadPlacement(engine::ObjectField(doc, "TractorSpawn", ctx), ctx.Member("TractorSpawn"));

  const json& zones = ListField(doc, "Zones", kMaxZones, ctx);
  std::set<std::string> ids;
  for (size_t z = 0; z < zones.size(); ++z) {
    const AssetContext zc = ctx.Member("Zones").Element(z);
    ZoneData zone;
    zone.id = Field<std::string>(zones[z], "Id", zc);
    // "field" and "rings" are reserved because objectives use these words as targets beside zone
    // ids. The insert stands last in the chain and both records the id and reports a repeat.
    if (zone.id.empty() || zone.id == "field" || zone.id == "rings" || !ids.insert(zone.id).second)
      zc.Member("Id").Fail("'" + zone.id + "' is empty, reserved or used twice");
    zone.kind = ReadZoneKind(zones[z], zc);
    zone.at = ReadPlacement(zones[z], zc);
    // Without a Size the zone keeps the 6 x 3 x 6 box from ZoneData. BuildZone widens the trigger
    // by an approach margin in x and z, so the size given here is that of the marked place.
    if (zones[z].contains("Size")) {
      zone.size = ReadVec3(zones[z], "Size", zc);
      for (float side : {zone.size.x, zone.size.y, zone.size.z})
        if (!(side >= kMinZoneSize && side <= kMaxZoneSize))
          zc.Member("Size").Fail(
              fmt::format("sizes must be from {:g} to {:g} m", kMinZoneSize, kMaxZoneSize));
    }
    // The index is required on an Attach zone and not looked at on other kinds, where it stays 0.
    // BuildZone passes it on to choose the implement shown.
    if (zone.kind == ZoneKind::Attach) {
      zone.harvestId = Field<int>(zones[z], "HarvestId", zc);
      if (zone.harvestId < 0 || zone.harvestId > 9)
        zc.Member("HarvestId").Fail("expected an implement index from 0 to 9");
    }
    if (zone.kind == ZoneKind::Load) {
      zone.transportId = Field<int>(zones[z], "TransportId", zc);
      if (zone.transportId < 0 || zone.transportId > 2)
        zc.Member("TransportId").Fail("expected an animal group from 0 to 2");
    }
    d.zones.push_back(zone);
  }

  // The null test must come first, since the second half reads through the pointer. LevelTemplate
  // finds the attach zone by this id.
  d.attachTrigger = Field<std::string>(doc, "AttachTrigger", ctx);
  if (!d.Zone(d.attachTrigger) || d.Zone(d.attachTrigger)->kind != ZoneKind::Attach)
    ctx.Member("AttachTrigger").Fail("'" + d.attachTrigger + "' is not an Attach zone");
  // Optional, unlike the attach trigger, but once given it must name a Load zone.
  d.grainTrigger = FieldOr<std::string>(doc, "GrainTrigger", "", ctx);
  if (!d.grainTrigger.empty() &&
      (!d.Zone(d.grainTrigger) || d.Zone(d.grainTrigger)->kind != ZoneKind::Load))
    ctx.Member("GrainTrigger").Fail("'" + d.grainTrigger + "' is not a Load zone");

  if (doc.contains("Field")) {
    const AssetContext fc = ctx.Member("Field");
    const json& f = engine::ObjectField(doc, "Field", ctx);
    d.field.present = true;
    d.field.centre = ReadVec3(f, "Centre", fc);
    CheckOnGround(d.field.centre, fc.Member("Centre"));
    d.field.heading = FieldOr<float>(f, "Heading", 0.0f, fc);
    d.field.columns = Field<int>(f, "Columns", fc);
    d.field.rows = Field<int>(f, "Rows", fc);
    d.field.patchSize = Field<float>(f, "PatchSize", fc);
    // One loop checks both sides, so the message names the right field; the first letter tells
    // which value belongs to it.
    for (const char* side : {"Columns", "Rows"}) {
      const int n = side[0] == 'C' ? d.field.columns : d.field.rows;
      if (n < 1 || n > kMaxFieldSide)
        fc.Member(side).Fail(fmt::format("expected 1 to {}, got {}", kMaxFieldSide, n));
    }
    // Both sides can be within their limit and still make too many patches: 30 x 20 = 600 passes,
    // 30 x 21 = 630 fails.
    if (int64_t{d.field.columns} * d.field.rows > kMaxPatches)
      fc.Fail(fmt::format("a field needs 1 to {} patches", kMaxPatches));
    if (!(d.field.patchSize >= 1 && d.field.patchSize <= 10))
      fc.Member("PatchSize").Fail("expected a patch size from 1 to 10 metres");
    // The field has to fit the farm's plots, which are at most 80 m across.
    if (d.field.patchSize * static_cast<float>(std::max(d.field.columns, d.field.rows)) > 80)
      fc.Fail("the patch grid does not fit a field plot (80 m at most)");
    // Turned any way, the grid stays on the ground.
    const float reach =
        d.field.patchSize * static_cast<float>(std::max(d.field.columns, d.field.rows)) * 0.7072f;
    // The reach is half the diagonal of a square on the longer side, with 0.7072 just above half
    // the root of two, so it covers every heading. An 80 m field reaches about 56.6 m, and its
    // centre must lie at least that far inside the edge.
    if (std::fabs(d.field.centre.x) + reach > kGroundSize / 2 ||
        std::fabs(d.field.centre.z) + reach > kGroundSize / 2)
      fc.Member("Centre").Fail("the field reaches past the farm's ground");
  }
  // With the next check this makes a field present exactly when the level is not a trolley level.
  if (d.IsTrolleyLevel && d.field.present) ctx.Member("Field").Fail("a trolley level has no field");
  if (!d.IsTrolleyLevel && !d.field.present)
    ctx.Member("Field").Fail("missing (every level but a trolley level works a field)");

  const json& objectives = ListField(doc, "Objectives", kMaxObjectives, ctx);
  if (objectives.empty()) ctx.Member("Objectives").Fail("a level needs at least one objective");
  for (size_t o = 0; o < objectives.size(); ++o) {
    const AssetContext oc = ctx.Member("Objectives").Element(o);
    ObjectiveData obj;
    obj.target = Field<std::string>(objectives[o], "Target", oc);
    obj.text = Field<std::string>(objectives[o], "Text", oc);
    if (obj.text.empty()) oc.Member("Text").Fail("an objective needs its text");
    // A "rings" target passes here without proof, because the rings have not been read yet; the
    // loop after them settles it.
    const bool known =
        d.Zone(obj.target) || (obj.target == "field" && d.field.present) || obj.target == "rings";
    if (!known) oc.Member("Target").Fail("'" + obj.target + "' names no zone of this level");
    // The tractor is already in the place the last objective sent it to: the level would pay
    // that place again and never move on.
    if (!d.objectives.empty() && d.objectives.back().target == obj.target)
      oc.Member("Target").Fail("'" + obj.target + "' is the target of the objective before it too");
    d.objectives.push_back(std::move(obj));
  }

  // An absent or empty list means no course. The order is kept, and LevelTemplate puts the
  // course's end on the last ring.
  if (doc.contains("Rings")) {
    const json& rings = ListField(doc, "Rings", kMaxRings, ctx);
    for (size_t r = 0; r < rings.size(); ++r)
      d.rings.push_back(ReadPlacement(rings[r], ctx.Member("Rings").Element(r)));
    if (d.rings.size() == 1) ctx.Member("Rings").Fail("a ring course needs two rings or more");
  }
  for (const ObjectiveData& o : d.objectives)
    if (o.target == "rings" && d.rings.empty())
      ctx.Member("Rings").Fail("an objective points at the rings, but there are none");

  // Both fills are fractions, with 0 and 1 allowed, and a level that leaves them out starts at 0.
  d.fuelStart = FieldOr<float>(doc, "FuelStart", 0.0f, ctx);
  d.repairStart = FieldOr<float>(doc, "RepairStart", 0.0f, ctx);
  if (d.fuelStart < 0 || d.fuelStart > 1) ctx.Member("FuelStart").Fail("expected 0 to 1");
  if (d.repairStart < 0 || d.repairStart > 1) ctx.Member("RepairStart").Fail("expected 0 to 1");
  return d;
}

}  // namespace scenes::farm
