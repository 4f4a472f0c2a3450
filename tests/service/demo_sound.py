"""Real sound effects and music for the local demo, from an openly licensed
game's data files (Debian's "flare-game", CC-BY-SA 3.0).

Effects (GET /sound/<name>, routes_sound.py) go as WAV, decoded with
libsndfile (a library SDL2_mixer's own packages bring along). Music goes
as MP3: the client's music player goes by the
".mp3" of its track names, so the tracks are converted to MP3 once and
kept:

    the playlist of the login screen and the map   <interface folder>/audio/<name>
    the fight's and the boss's tracks (GET /song/<name>.mp3, routes_menus.py)
                                                   $QZ_DEMO_SOUND_DIR/<name>, else a
                                                   folder of the service's own run

The game's files come at levels of their own (its battle cry some 30 dB
above its footsteps), and its music about as loud as its loudest effects:
heard at the client's music and effect settings, the fight's opening drowned
everything and the strikes and steps were lost under the music. So every
effect is levelled to EFFECT_LEVEL (the loudness of its loudest twentieth of
a second), its loudest second no louder than SUSTAINED_LEVEL, and every
track to MUSIC_LEVEL (the loudness of its sounding part), neither past
PEAK_CEILING; effects go as 16-bit WAV.

Only `scripts/run` uses it (tests keep their generated tones and bytes):
routes_sound.py and routes_menus.py ask it first when QZ_DEMO_ART names the
game's data folder ("/usr/share/games/flare/mods/fantasycore").

    python3 demo_sound.py music ART_ROOT OUT_DIR   the playlist's tracks into OUT_DIR/audio
"""

import array
import ctypes
import ctypes.util
import io
import math
import os
import sys
import tempfile
import threading
import wave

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

# Levels in dB below full scale: an effect's loudest 50 ms, a track's
# sounding part (its 50 ms windows above SILENCE), and the highest sample
# either may reach.
EFFECT_LEVEL = -14.0
MUSIC_LEVEL = -22.0
# The loudest second of an effect, at most: a long one (the fight's battle
# cry sounds for over a second) is brought down to it, so that, heard at the
# client's settings (effects at 70 %, music at 45 %), the fight opens some
# 4 dB above its music's loud passages instead of 9 to 18; the short
# strikes, hits and steps stay at EFFECT_LEVEL, over the music.
SUSTAINED_LEVEL = MUSIC_LEVEL + 1.0
SUSTAINED_WINDOWS = 20  # a second of WINDOW_SECONDS windows
PEAK_CEILING = -1.0
SILENCE = -50.0
WINDOW_SECONDS = 0.05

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


def _read_chunks(lib, path):
    """(info, generator of lists of interleaved float samples) of a sound
    file, or (None, None) when libsndfile cannot open it."""
    info = _Info()
    handle = lib.sf_open(path.encode(), _SFM_READ, ctypes.byref(info))
    if not handle:
        return None, None

    def chunks():
        buf = (ctypes.c_float * (_CHUNK_FRAMES * max(1, info.channels)))()
        try:
            while True:
                n = lib.sf_readf_float(handle, buf, _CHUNK_FRAMES)
                if n <= 0:
                    break
                yield buf[:n * info.channels]
        finally:
            lib.sf_close(handle)
    return info, chunks()


def _windows(info, chunks):
    """(mean square, peak) of each WINDOW_SECONDS window of the samples."""
    size = max(1, int(info.samplerate * WINDOW_SECONDS)) * max(1, info.channels)
    pending = []
    for chunk in chunks:
        pending.extend(chunk)
        while len(pending) >= size:
            window, pending = pending[:size], pending[size:]
            yield sum(v * v for v in window) / size, max(map(abs, window))
    if pending:
        yield sum(v * v for v in pending) / size, max(map(abs, pending))


def _db(power):
    return 10.0 * math.log10(power) if power > 0.0 else -200.0


def level_gain(path, music):
    """The factor that brings the sound file at `path` to its level (a
    track's MUSIC_LEVEL, an effect's EFFECT_LEVEL) without a sample past
    PEAK_CEILING; None when it cannot be read or is silent."""
    lib = _sndfile()
    if lib is None:
        return None
    info, chunks = _read_chunks(lib, path)
    if info is None:
        return None
    loudest = total = peak = 0.0
    count = 0
    powers = []
    for power, top in _windows(info, chunks):
        peak = max(peak, top)
        loudest = max(loudest, power)
        powers.append(power)
        if _db(power) > SILENCE:
            total, count = total + power, count + 1
    measured = total / count if music and count else loudest
    if measured <= 0.0 or peak <= 0.0:
        return None
    gain_db = (MUSIC_LEVEL if music else EFFECT_LEVEL) - _db(measured)
    if not music:
        # Its loudest second, silence after its end counted as such.
        second = max(sum(powers[i:i + SUSTAINED_WINDOWS]) for i in range(len(powers))) / SUSTAINED_WINDOWS
        gain_db = min(gain_db, SUSTAINED_LEVEL - _db(second))
    gain_db = min(gain_db, PEAK_CEILING - 20.0 * math.log10(peak))
    return 10.0 ** (gain_db / 20.0)


def levelled_wav(path):
    """The sound file at `path` levelled as an effect, as 16-bit PCM WAV
    bytes; None when it cannot be read."""
    gain = level_gain(path, music=False)
    lib = _sndfile()
    if gain is None or lib is None:
        return None
    info, chunks = _read_chunks(lib, path)
    if info is None:
        return None
    pcm = array.array("h")
    for chunk in chunks:
        pcm.extend(max(-32767, min(32767, int(round(v * gain * 32767.0)))) for v in chunk)
    if sys.byteorder != "little":
        pcm.byteswap()
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(max(1, info.channels))
        w.setsampwidth(2)
        w.setframerate(info.samplerate)
        w.writeframes(pcm.tobytes())
    return out.getvalue()


def to_mp3(src, dst):
    """Converts the sound file `src` (any format libsndfile reads) into an
    MP3 file at `dst`, levelled as a track (MUSIC_LEVEL), written beside it
    and renamed so that no reader ever meets half a file. False when it
    could not."""
    lib = _sndfile()
    if lib is None:
        return False
    gain = level_gain(src, music=True)
    if gain is None:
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
        for i in range(n * info.channels):
            buf[i] *= gain
        written += lib.sf_writef_float(target, buf, n)
    lib.sf_close(source)
    lib.sf_close(target)
    if written <= 0:
        os.unlink(part)
        return False
    os.replace(part, dst)
    return True


# What a kept conversion was made with, written beside it ("<name>.level"):
# one made at other levels is made again.
_LEVEL_STAMP = repr((MUSIC_LEVEL, PEAK_CEILING, SILENCE, WINDOW_SECONDS))


def _converted(src, dst):
    """`dst`, converted from `src` unless a conversion newer than it, at
    today's levels, is there; None when it fails."""
    stamp = dst + ".level"
    try:
        with open(stamp, encoding="utf-8") as f:
            same = f.read() == _LEVEL_STAMP
        if same and os.path.getmtime(dst) >= os.path.getmtime(src):
            return dst
    except OSError:
        pass
    if not os.path.isfile(src):
        return None
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if not to_mp3(src, dst):
        return None
    with open(stamp, "w", encoding="utf-8") as f:
        f.write(_LEVEL_STAMP)
    return dst


def _root():
    return os.environ.get("QZ_DEMO_ART", "")


_effects_lock = threading.Lock()
_effects = {}


def effect(name):
    """The WAV bytes of the demo's file for that effect, levelled (made the
    first time it is asked for and kept), or None (tests, or no such file)."""
    root, rel = _root(), EFFECTS.get(name)
    if not root or not rel:
        return None
    path = os.path.join(root, rel)
    with _effects_lock:
        if path not in _effects:
            data = levelled_wav(path) if os.path.isfile(path) else None
            if data is None:
                return None
            _effects[path] = data
        return _effects[path]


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
