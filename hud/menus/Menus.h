#pragma once
// The menu screens as the rest of the game calls them: the class table and
// its picture paths, the world load classes, the side-panel fetches and the
// music download.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class Game;
struct Actor;
struct WorldEntry;
struct LobbyStats;
struct LoginSide;
struct ThreadShared;

// ---- character classes ----
// The class's name ("Soldado Engenheiro"...), or "Classe " + id for one not in the table.
std::string className(int classId);
// "img/class-" + "f" or "m" + the class's image number + ".jpg" (class 8: "img/class-f8.jpg").
std::string classPortraitPath(int classId, int gender);
// "splash/" + slug + "-feminino.jpg" / "-masculino.jpg"; class 7 and unknown
// classes "splash/elf-unisex.jpg", class 8 "splash/feiticeira-feminino.jpg".
std::string classSplashPath(int classId, int gender);
std::string classSplash(int classId, int gender);

// ---- world lists ----
struct WorldLoad {
    int level = 0;            // 0 VAZIO ... 4 LOTADO
    const char* word = "";    // the level's word
    float fill = 0.0f;        // clients / capacity in [0, 1]
};
WorldLoad worldLoad(int clients, int capacity);
// The HUD's world-switch window ("wpop" of its own document, which stands
// over the HUD): the rows rebuilt; clears the world-list dirty flag even
// without the document.
void renderWorldSwitch(Game& game);
// Once a frame: the window shows while the world list is open, the HUD shows
// and its editor is shut, loaded on its first opening (its clicks go to the
// HUD's actions) and rebuilt when marked dirty.
void syncWorldSwitch(Game& game, bool hudShown);
// The window's markup for the first six worlds, `currentWorld` marked; its
// height in dp goes to `height`.
std::string worldSwitchRml(const std::vector<WorldEntry>& worlds, int currentWorld, int& height);
// The saved-account list's row actions ("go", "del").
void savedAccountAction(Game& game, const std::string& act, const std::string& id);
// The create button of the character select.
void createCharacterButton(Game& game);
// Draws an actor standing facing the viewer in a screen box (pixels), over
// the interface documents, from the body frames the map uses; false when the
// actor's class has no body frames yet (the catalogue has not come). With
// `clip` (pixels, inside the box) only that part of the figure is drawn.
struct FigureClip {
    float x, y, w, h;
};
bool drawFigureInBox(Game& game, const Actor& look, float x, float y, float w, float h,
                     const FigureClip* clip = nullptr);

// ---- login side panel ----
// One fetch of "/api/rankings" (0), "/api/events" (1) or "/api/updates" (2):
// the body kept on status 200, the index's done bit set in every case.
void fetchLoginSide(std::shared_ptr<LoginSide> slot, std::string baseUrl, int index);
// One fetch of "/api/server-stats": only a 200 reply replaces the body and
// counts a new generation.
void fetchServerStats(std::shared_ptr<LobbyStats> slot, std::string baseUrl);

// ---- music ----
// A track name fit to become part of a file name in the cache directory:
// non-empty, no path separator, no "..", no control byte.
bool musicTrackNameSafe(const std::string& name);
struct MusicFetch {
    std::shared_ptr<ThreadShared> shared;
    std::string baseUrl;
    std::string name;
    std::string destination;  // cacheDir + "music_" + name + ".mp3"
};
// Thread body of one track download; the name leaves the pending set in every case.
void fetchMusicTrack(MusicFetch fetch);

}  // namespace qz
