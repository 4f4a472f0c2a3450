"""Real sound effects for the local demo, from an openly licensed game's data
files (Debian's "flare-game", CC-BY-SA 3.0): hits, level-up, loot and
footsteps, served as the Ogg Vorbis files they are (the client's mixer
reads them whatever the name's extension says).

Only `scripts/run` uses it (tests keep their generated tones): routes_sound.py
asks it first when QZ_DEMO_ART names the game's data folder
("/usr/share/games/flare/mods/fantasycore").
"""

import os

# Effect name the client asks for -> file under the data folder.
EFFECTS = {
    "golpe_monstro.wav": "soundfx/melee_attack.ogg",
    "golpe_mascote.wav": "soundfx/enemies/wyvern_phys.ogg",
    "dano_novo.wav": "soundfx/enemies/goblin_hit.ogg",
    "batalha_inicio.wav": "soundfx/powers/warcry.ogg",
    "xp_anuncio.wav": "soundfx/level_up.ogg",
    "coleta_fim.wav": "soundfx/flying_loot.ogg",
    "coleta_inicio.wav": "soundfx/inventory/inventory_leather.ogg",
    "mineracao_golpe.wav": "soundfx/inventory/inventory_metal.ogg",
    "mineracao_fim.wav": "soundfx/inventory/inventory_gem.ogg",
    "passo.wav": "soundfx/steps/step_leather1.ogg",
}


def effect(name):
    """The bytes of the demo's file for that effect, or None (tests, or no such file)."""
    root = os.environ.get("QZ_DEMO_ART", "")
    rel = EFFECTS.get(name)
    if not root or not rel:
        return None
    try:
        with open(os.path.join(root, rel), "rb") as f:
            return f.read()
    except OSError:
        return None
