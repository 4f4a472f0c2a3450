#pragma once
// What lies under a point of the map scene, and small helpers many parts of
// the client share: preference and stat lookups, server colours, numbers and
// markup text.
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct Actor;
struct Npc;
struct Sprite;

// The result of a pick: at most one is set; all empty = nothing hit. The
// pointers stay valid until the NPC or player maps change.
struct ScenePick {
    Npc* npc = nullptr;
    Actor* actor = nullptr;
    bool self = false;
};

// Where a sprite was last drawn: the sprite, its whole source image's
// rectangle in world units and a lower limit (1e9 = none).
struct PickRecord {
    const Sprite* sprite = nullptr;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float limitY = 1e9f;

    // Drawn at all: a positive width and a sprite with a source size.
    bool usable() const;
};
PickRecord pickRecordOf(const Actor& actor);
PickRecord pickRecordOf(const Npc& npc);

// The trimmed box of the record, grown by `margin`, holds the point.
bool boxContainsPoint(const PickRecord& record, float x, float y, float margin);
// The point lies on an opaque pixel of the record's sprite (any pixel of
// its box when it has no mask) and above the lower limit.
bool spritePixelHit(const PickRecord& record, float x, float y);
// The portal NPC, drawn under everything and picked last.
bool isPortalNpc(const Npc& npc);

// The NPC, other player or own character under the world point.
ScenePick pickActorAt(Game& game, float x, float y);

// The player's stat under the first of `names` found in the player's
// properties, then in the player record; `fallback` when none is there or
// the value is not a number or numeric text.
float statByNames(const Game& game, std::initializer_list<const char*> names, float fallback);
// The same stat as a whole number; a whole number from the service is read
// exactly (a float keeps only about seven digits of it).
std::int64_t statCountByNames(const Game& game, std::initializer_list<const char*> names, std::int64_t fallback = 0);

// A server colour 0xRRGGBB (a number, or "#hex", "0xhex" or decimal text)
// made opaque in the renderer's byte order (red lowest); `fallback` when the
// key is missing, empty or not above 0.
std::uint32_t jsonColorOr(const nlohmann::json& obj, const char* key, std::uint32_t fallback);

// The text with the markup's special characters as entities.
std::string rmlEscaped(const std::string& text);

}  // namespace qz
