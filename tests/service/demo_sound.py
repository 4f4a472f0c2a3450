"""Real sound effects and music for the local demo, from an openly licensed
game's data files (Debian's "flare-game", CC-BY-SA 3.0).

Effects (GET /sound/<name>, routes_sound.py) go as the Ogg Vorbis files
they are: the client's effect loader reads them whatever the name's
extension says. Music does not: the client's music player goes by the
".mp3" of its track names, so the tracks are converted to MP3 once, with
libsndfile (a library SDL2_mixer's own packages bring along), and kept:

    the playlist of the login screen and the map   <interface folder>/audio/<name>
    the fight's and the boss's tracks (GET /song/<name>.mp3, routes_menus.py)
                                                   $QZ_DEMO_SOUND_DIR/<name>, else a
                                                   folder of the service's own run

Only `scripts/run` uses it (tests keep their generated tones and bytes):
routes_sound.py and routes_menus.py ask it first when QZ_DEMO_ART names the
game's data folder ("/usr/share/games/flare/mods/fantasycore").

    python3 demo_sound.py music ART_ROOT OUT_DIR   the playlist's tracks into OUT_DIR/audio
"""

import ctypes
import ctypes.util
import os
import tempfile
import threading

# Effect name the client asks for -> file under the data folder.
EFFECTS = {
    # Fights.
    "batalha_inicio.wav": "soundfx/powers/warcry.ogg",
    "golpe_monstro.wav": "soundfx/melee_attack.ogg",
    "golpe_mascote.wav": "soundfx/enemies/wyvern_phys.ogg",
    "dano_novo.wav": "soundfx/enemies/goblin_hit.ogg",
    # Steps on the map, a level won, loot.
    "passo.wav": "soundfx/steps/step_leather1.ogg",
    "xp_anuncio.wav": "soundfx/level_up.ogg",
    "coleta_inicio.wav": "soundfx/inventory/inventory_leather.ogg",
    "coleta_fim.wav": "soundfx/flying_loot.ogg",
    "mineracao_golpe.wav": "soundfx/inventory/inventory_metal.ogg",
    "mineracao_fim.wav": "soundfx/inventory/inventory_gem.ogg",
    # The whack minigame: a mole up, a hit, a golden one (coins), a bomb, a
    # miss, the end (a door closing on the round).
    "whack_pop.wav": "soundfx/inventory/inventory_cloth.ogg",
    "whack_hit.wav": "soundfx/enemies/goblin_phys.ogg",
    "whack_gold.wav": "soundfx/inventory/inventory_coins.ogg",
    "whack_bad.wav": "soundfx/powers/quake.ogg",
    "whack_miss.wav": "soundfx/inventory/inventory_page.ogg",
    "whack_end.wav": "soundfx/door_open.ogg",
}

# The interface folder's playlist (login screen and map): track name ->
# theme. The first is what plays first, on the login screen.
PLAYLIST = {
    "trilha_1_beneath_the_crystal_canopy.mp3": "music/title_theme.ogg",
    "trilha_2_call_of_the_yule_citadel.mp3": "music/overworld_theme.ogg",
}

# The named tracks the client fetches from the service: a fight and a boss fight.
SONGS = {
    "batalha.mp3": "music/battle_theme.ogg",
    "BOSS.mp3": "music/boss_theme.ogg",
}

_SFM_READ, _SFM_WRITE = 0x10, 0x20
_SF_MPEG_LAYER_III = 0x230000 | 0x0082
_CHUNK_FRAMES = 4096


class _Info(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


_lib = None
_lib_lock = threading.Lock()


def _sndfile():
    """libsndfile, or None when it cannot be loaded."""
    global _lib
    with _lib_lock:
        if _lib is None:
            try:
                lib = ctypes.CDLL(ctypes.util.find_library("sndfile") or "libsndfile.so.1")
            except OSError:
                _lib = False
                return None
            lib.sf_open.restype = ctypes.c_void_p
            lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(_Info)]
            lib.sf_readf_float.restype = ctypes.c_int64
            lib.sf_readf_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
            lib.sf_writef_float.restype = ctypes.c_int64
            lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
            lib.sf_close.argtypes = [ctypes.c_void_p]
            _lib = lib
        return _lib or None


def to_mp3(src, dst):
    """Converts the sound file `src` (any format libsndfile reads) into an
    MP3 file at `dst`, written beside it and renamed so that no reader ever
    meets half a file. False when it could not."""
    lib = _sndfile()
    if lib is None:
        return False
    info = _Info()
    source = lib.sf_open(src.encode(), _SFM_READ, ctypes.byref(info))
    if not source:
        return False
    part = dst + ".part"
    out_info = _Info(samplerate=info.samplerate, channels=info.channels, format=_SF_MPEG_LAYER_III)
    target = lib.sf_open(part.encode(), _SFM_WRITE, ctypes.byref(out_info))
    if not target:
        lib.sf_close(source)
        return False
    buf = (ctypes.c_float * (_CHUNK_FRAMES * max(1, info.channels)))()
    written = 0
    while True:
        n = lib.sf_readf_float(source, buf, _CHUNK_FRAMES)
        if n <= 0:
            break
        written += lib.sf_writef_float(target, buf, n)
    lib.sf_close(source)
    lib.sf_close(target)
    if written <= 0:
        os.unlink(part)
        return False
    os.replace(part, dst)
    return True


def _converted(src, dst):
    """`dst`, converted from `src` unless a conversion newer than it is there; None when it fails."""
    try:
        if os.path.getmtime(dst) >= os.path.getmtime(src):
            return dst
    except OSError:
        pass
    if not os.path.isfile(src):
        return None
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    return dst if to_mp3(src, dst) else None


def _root():
    return os.environ.get("QZ_DEMO_ART", "")


def effect(name):
    """The bytes of the demo's file for that effect, or None (tests, or no such file)."""
    root, rel = _root(), EFFECTS.get(name)
    if not root or not rel:
        return None
    try:
        with open(os.path.join(root, rel), "rb") as f:
            return f.read()
    except OSError:
        return None


_songs_lock = threading.Lock()
_songs_dir = None


def song(name):
    """The MP3 bytes of the demo's track `name` ("batalha.mp3"), converted
    the first time it is asked for; None (tests, or no such file)."""
    global _songs_dir
    root, rel = _root(), SONGS.get(name)
    if not root or not rel:
        return None
    with _songs_lock:
        folder = os.environ.get("QZ_DEMO_SOUND_DIR") or _songs_dir
        if not folder:
            folder = _songs_dir = tempfile.mkdtemp(prefix="qz-demo-songs-")
        path = _converted(os.path.join(root, rel), os.path.join(folder, name))
    if path is None:
        return None
    with open(path, "rb") as f:
        return f.read()


def write_music(root, out_dir):
    """The playlist's tracks, converted into `out_dir`/audio (once: a later
    run keeps them while they are newer than their source). The names of
    those that could not be made."""
    return [name for name, rel in PLAYLIST.items()
            if _converted(os.path.join(root, rel), os.path.join(out_dir, "audio", name)) is None]


if __name__ == "__main__":
    import sys
    if len(sys.argv) != 4 or sys.argv[1] != "music":
        sys.exit("usage: demo_sound.py music ART_ROOT OUT_DIR")
    failed = write_music(sys.argv[2], sys.argv[3])
    if failed:
        sys.exit("demo_sound: could not make %s" % ", ".join(failed))
