"""Real-looking art for the local demo, converted from an openly licensed
game's data files (Debian's "flare-game": characters, creatures and tiles,
CC-BY-SA 3.0) into the pictures this service hands the client.

Only `scripts/run` uses it (tests keep the generated art): the service loads
routes_demo.py, which calls into this module when QZ_DEMO_ART names the data
folder ("/usr/share/games/flare/mods/fantasycore").

The source sheets describe each animation in a text file: one line
"frame=index,direction,x,y,w,h,offsetX,offsetY" per frame, where the offset
is the foot point inside the cut-out. Its directions run clockwise from west
(0 west, 2 north, 4 east, 6 south); the client's run clockwise from south
(0 down the screen, 2 right, 4 up, 6 left), so client facing f is source
direction (6 - f) mod 8.

Standard library only: PNG in and out through zlib.
"""

import os
import re
import struct
import threading
import time
import zlib

import demo_sound

SCALE = 2                 # source pixels are small: every one becomes SCALE x SCALE
FRAME_W, FRAME_H = 200, 200
FOOT_X, FOOT_Y = 100, 150  # where the feet stand inside a client frame

# Client motion state -> source animation section.
STATES = {"idle": "stance", "walk": "run", "run": "run", "attack": "swing", "hurt": "hit",
          "defend": "block", "death": "die", "skill": "cast"}

# Looks of the classes: the avatar layers drawn, by gender folder.
LOOKS = {
    1: {"chest": "leather_chest", "legs": "leather_pants", "feet": "leather_boots", "hands": "leather_gloves",
        "head": "head_short", "main": "longsword", "off": "buckler"},
    2: {"chest": "mage_vest", "legs": "mage_skirt", "feet": "mage_boots", "hands": "default_hands",
        "head": "mage_hood", "main": "staff"},
    3: {"chest": "chain_cuirass", "legs": "chain_greaves", "feet": "chain_boots", "hands": "chain_gloves",
        "head": "chain_coif", "main": "shortbow"},
    4: {"chest": "cloth_shirt", "legs": "cloth_pants", "feet": "cloth_sandals", "hands": "cloth_gloves",
        "head": "head_short", "main": "dagger"},
}

# The order the avatar layers are painted in, per source direction (the
# source game's own table).
LAYER_ORDER = {
    0: ["main", "feet", "legs", "hands", "chest", "head", "off"],
    1: ["main", "feet", "legs", "hands", "chest", "head", "off"],
    2: ["off", "feet", "legs", "hands", "chest", "head", "main"],
    3: ["off", "feet", "legs", "hands", "chest", "head", "main"],
    4: ["off", "feet", "legs", "hands", "chest", "head", "main"],
    5: ["feet", "legs", "hands", "chest", "head", "off", "main"],
    6: ["main", "feet", "legs", "hands", "chest", "head", "off"],
    7: ["main", "feet", "legs", "hands", "chest", "head", "off"],
}

# Creatures by the resource code the service gives them (the map's monsters,
# the fight's opponents and the pets that fight beside the player): their
# animation files and the whole factor that brings them to a size beside the
# characters.
CREATURES = {"2050010000001": ("animations/enemies/goblin.txt", 3),
             "2050010000002": ("animations/enemies/skeleton_mage.txt", 2),
             "2050010000003": ("animations/enemies/fire_ant.txt", 2),
             "2050010000004": ("animations/enemies/ice_ant.txt", 2),
             "2050010000005": ("animations/enemies/wyvern.txt", 1),
             # Beyond the fight: the bosses, the monster log's creatures and
             # the pets' skins (creature_icon), by the words of their names.
             "2050010000006": ("animations/enemies/wyvern_fire.txt", 1),
             "2050010000007": ("animations/enemies/wyvern_water.txt", 1),
             "2050010000008": ("animations/enemies/minotaur.txt", 2),
             "2050010000009": ("animations/enemies/zombie.txt", 2),
             "2050010000010": ("animations/enemies/skeleton.txt", 2),
             "2050010000011": ("animations/enemies/antlion.txt", 2),
             "2050010000012": ("animations/enemies/wyvern_adult.txt", 1),
             "2050010000013": ("animations/enemies/goblin_elite.txt", 3),
             # The art has no slime: its small antlion, a low crawling
             # creature, is the nearest.
             "2050010000014": ("animations/enemies/antlion_small.txt", 3)}
# The creatures of the fight, painted ahead of its first requests.
FIGHTERS = ("2050010000001", "2050010000002", "2050010000003", "2050010000004", "2050010000005")
# The motions of a creature the client asks for, a fight's and the map's,
# and the frames it asks of each.
CREATURE_MOTIONS = {"idle": 26, "run": 7, "attack": 9, "hurt": 6, "defend": 6, "death": 1, "skill": 11}

# A creature's picture by a word of its name (first match wins), for the
# pictures the service gives under a resource code: bosses, the monster log,
# the pets and their skins, and the monsters of the maps' pins. The art has
# no wolf: a wolf is one of its beasts, the ice wolf the pale ice ant.
CREATURE_WORDS = [("Lobo de Gelo", "2050010000004"), ("Slime", "2050010000014"), ("Lodo", "2050010000014"),
                  ("Dragão", "2050010000006"), ("Drag", "2050010000006"), ("Hidra", "2050010000007"),
                  ("Wyvern", "2050010000005"), ("Serpe", "2050010000012"), ("Fênix", "2050010000006"),
                  ("Raposa", "2050010000004"), ("Formiga", "2050010000003"), ("Touro", "2050010000008"),
                  ("Minotauro", "2050010000008"), ("Zumbi", "2050010000009"), ("Morto", "2050010000009"),
                  ("Cavaleiro", "2050010000010"), ("Esqueleto", "2050010000010"), ("Escorpi", "2050010000011"),
                  ("Goblin", "2050010000013"), ("Mago", "2050010000002"), ("Lobo", "2050010000011"),
                  ("Aranha", "2050010000011"), ("Golem", "2050010000008"), ("Titã", "2050010000008"),
                  ("Sombra", "2050010000009"), ("Múmia", "2050010000009"), ("Orc", "2050010000013"),
                  ("Bandido", "2050010000001"), ("Pirata", "2050010000001"), ("Morcego", "2050010000005"),
                  ("Harpia", "2050010000005"), ("Grifo", "2050010000005"), ("Abutre", "2050010000005"),
                  ("Urso", "2050010000008"), ("Yeti", "2050010000008"), ("Mamute", "2050010000008"),
                  ("Troll", "2050010000008"), ("Demônio", "2050010000008"), ("Abelha", "2050010000003"),
                  ("Salamandra", "2050010000006"), ("Caranguejo", "2050010000011")]

# Icon sheet cells by family, for the pictures of resource codes the demo
# knows no name for, and by a word of the name for those it does.
ITEM_CELLS = [64, 65, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 224, 225]
EQUIP_CELLS = [96, 97, 98, 99, 100, 101, 102, 103, 112, 113, 114, 115, 117, 118, 120, 121, 129, 130, 131, 132,
               136, 137, 138, 139, 140, 144, 145, 146, 147, 148, 152, 153, 154, 155, 156]
GLYPH_CELLS = list(range(0, 38))
ICON_WORDS = [("Capacete", [160, 152, 144]), ("Peitoral", [161, 153, 145]), ("Calça", [163, 155, 147]),
              ("Botas", [164, 156, 148]), ("Cinto", [139]), ("Ombreira", [162]), ("Gema", [68, 69, 70]), ("Joia", [68, 69, 70]), ("Rubi", [70]), ("Safira", [68]),
              ("Esmeralda", [69]), ("Cristal", [71, 68]), ("Obsidiana", [71]), ("Pedra", [69, 71]),
              ("Runa", [72, 73, 74, 75, 76, 77, 78, 79]), ("Selo", [72, 74]), ("Pergaminho", [72, 75]),
              ("Brasão", [120, 121]), ("Emblema", [120, 121]), ("Escudo", [120, 121]),
              ("Baú", [30]), ("Caixa", [30]), ("Pacote", [88]), ("Ouro", [88]), ("Prata", [88]), ("Moeda", [88]),
              ("Recompensa", [30, 88]), ("Prêmio", [30, 88]), ("Poção", [64, 65, 80, 81]), ("Elixir", [82, 83]),
              ("Essência", [84, 85, 86, 87]), ("Minério", [71, 69]), ("Areia", [71]), ("Fragmento", [71, 70]),
              ("Livro", [225]), ("Carta", [224]), ("Espada", [97, 98, 99]), ("Machado", [117, 118]),
              ("Arco", [112, 113]), ("Elmo", [144, 152, 160]), ("Veste", [129, 130]), ("Roupa", [129, 130]),
              ("Armadura", [145, 153, 161]), ("Colar", [212, 213, 214, 215]), ("Amuleto", [212, 213, 214, 215]),
              ("Chave", [226])]

# The pets' figures, by the resource code the service gives each pet: a
# creature of CREATURES at a whole factor of its source size, standing in
# the middle of its frames (raised by the distance from its middle to the
# frames' middle), the way a pet's portrait holds it whole.
PET_FIGURES = {"2050010000106": ("2050010000003", 1), "2050010000107": ("2050010000004", 1),
               "2050010000108": ("2050010000005", 1)}

# The pets' icons (their "iconCode" serial in the client's "/icon/CRE_"
# path) show the creature the pet is.
PET_ICONS = {39: "2050010000003", 40: "2050010000004", 61: "2050010000005"}
# The mounts' pictures (the client's path of their "iconCode") show a
# creature to ride too: the worn one (and the one of its order) a wyvern,
# the other an ice ant.
MOUNT_ICONS = {"/icon/creature/NPC_000001.jpg": "2050010000005", "/icon/creature/NPC_TREE_000001.jpg": "2050010000004"}
PET_ICON_SIZE = 64

# The pictures of the demo's items, by the name the service gives them: the
# index of a 32 x 32 cell of the source's icon sheet (8 cells a row).
ITEM_ICONS = {
    "Poção de Vida": 64, "Erva Curativa": 80, "Erva-doce": 80, "Ração de Mascote": 82, "Asa de Fênix": 84,
    "Gema Azul": 68, "Gema Rubra": 70, "Pedra Lunar": 69, "Cristal Lunar": 71, "Cristal Raro": 71,
    "Fragmento Antigo": 71, "Minério de Ferro": 71, "Minério Azul": 68,
    "Pergaminho do Sábio": 72, "Pergaminho Antigo": 75, "Carta Selada": 224, "Livro de Magia": 225,
    "Pacote de Ouro": 88, "Baú de Prata": 88, "Baú de Gemas": 71, "Bolsa de Expansão": 208,
    "Espada Curta": 97, "Escudo de Madeira": 120, "Elmo de Couro": 144, "Elmo do Guardião": 160,
    "Roupa de Festa": 129, "Coroa Real": 212, "Linha de Pesca": 208, "Ovo de Mascote": 218,
    "Pena Leve": 217, "Pena Dourada": 217, "Asa Dourada": 217, "Oculto": 0,
    "Elmo de Ferro": 152, "Espada Longa": 98, "Peitoral de Couro": 145, "Colar Simples": 212,
}
# The icon sheet, which a partial install (or a test's stand-in) may lack.
ICON_SHEET = "images/icons/icons.png"
ICON_CELL, ICON_SCALE = 32, 2

# The pictures of the demo's skills and buffs, by name, from the same sheet:
# flames for the fire strike, a snowflake for the ice shield, a fist for the
# passive rage, a shield for the stone skin and a claw for the pet's bite.
SKILL_ICONS = {"Golpe Flamejante": 37, "Escudo de Gelo": 24, "Fúria Passiva": 31, "Pele de Pedra": 4,
               "Mordida": 17, "Luz": 15}

# The tiles of the systems window, by the picture path the client gives each
# system: the icon sheet's cell nearest its meaning (the toy figure for the
# puzzle's and the claw machine's picture, never the sheet's question mark).
SYSTEM_ICONS = {
    "/flash-hud/system-icons/activities.png": 10, "/flash-hud/system-icons/battle.png": 1,
    "/icon/ui/UI_GLOBAL_000004.png": 26, "/res/barro-magico.png": 81, "/icon/ui/UI_GLOBAL_000009.png": 25,
    "/flash-hud/system-icons/e-war.png": 22, "/flash-hud/system-icons/pet-arena.png": 216,
    "/icon/ui/UI_GLOBAL_000005.png": 226, "/icon/ui/UI_GLOBAL_000010.png": 217,
    "/flash-hud/system-icons/obsidian.png": 71, "/flash-hud/system-icons/judgement-land.png": 15,
    "/icon/ui/UI_GLOBAL_000012.png": 30, "/flash-hud/system-icons/battle-pass.png": 224,
    "/flash-hud/system-icons/awaken.png": 7, "/icon/ui/UI_GLOBAL_000007.png": 219,
    "/flash-hud/system-icons/carved-space.png": 19, "/flash-hud/system-icons/adventure-medal.png": 213,
    "/flash-hud/system-icons/gem-inspiration.png": 69, "/icon/item/ITEM_NORMAL_200838.png": 70,
    "/flash-hud/system-icons/dialog-balloons.png": 29, "/flash-hud/system-icons/pray.png": 11,
    "/flash-hud/system-icons/nature-power.png": 14, "/icon/ui/UI_GLOBAL_000217.png": 28,
    "/flash-hud/system-icons/enigma.png": 6, "/flash-hud/system-icons/heraldry.png": 121,
    "/flash-hud/system-icons/training-formation.png": 16, "/flash-hud/system-icons/magic-array.png": 2,
    "/flash-hud/system-icons/auto-dg.png": 9, "/flash-hud/system-icons/guess.png": 13,
    "/flash-hud/system-icons/catastrophe.png": 12, "/flash-hud/system-icons/palace.png": 203,
    "/flash-hud/system-icons/monster-log.png": 225, "/flash-hud/system-icons/dora-stone.png": 68,
    "/flash-hud/system-icons/pet-talent.png": 218, "/flash-hud/system-icons/robbery.png": 31,
    "/flash-hud/system-icons/daily-diary.png": 72, "/icon/item/ITEM_NORMAL_180408.png": 88,
    "/icon/equip/EQUIP_NORMAL_600150.png": 129, "/icon/item/ITEM_NORMAL_990101.png": 21,
    "/icon/item/ITEM_NORMAL_250.png": 20,
}

# The fight's ground and the emblem on it, in pixels (the client draws the
# ground five wide to three high, the emblem 440 to 180), and the icon
# sheet's cells the emblem is made of: crossed swords between two shields.
BATTLE_GROUND_SIZE = (600, 360)
BATTLE_LOGO_SIZE = (440, 180)
LOGO_CENTRE, LOGO_SIDE = 1, 4

# Pictures the client draws large (a board's or a page's ground), by the
# icon path of their resource code: one of the source's backgrounds, at the
# size the window draws it, dimmed so that what stands on it reads.
BACKDROPS = {"/icon/ui/UI_GLOBAL_000334.png": ("badlands", 596, 352),
             "/icon/ui/UI_GLOBAL_000335.png": ("fire_temple", 596, 352),
             "/icon/ui/UI_GLOBAL_000336.png": ("ice_palace", 596, 352),
             "/icon/ui/UI_GLOBAL_000337.png": ("badlands", 596, 352),
             # The soul tree window: its two pages, its three collection
             # cards and its bonus card.
             "/icon/ui/UI_GLOBAL_000616.png": ("badlands", 612, 400),
             "/icon/ui/UI_GLOBAL_000617.png": ("ice_palace", 612, 400),
             "/icon/ui/UI_GLOBAL_000613.png": ("fire_temple", 197, 257),
             "/icon/ui/UI_GLOBAL_000614.png": ("ice_palace", 197, 257),
             "/icon/ui/UI_GLOBAL_000615.png": ("badlands", 197, 257),
             "/icon/ui/UI_GLOBAL_000618.png": ("fire_temple", 165, 382),
             # The trial land's ground behind its levels.
             "/icon/ui/UI_GLOBAL_000388.png": ("badlands", 593, 343),
             # The character sheet's frame.
             "/web/vframe-char.png": ("badlands", 315, 460),
             # The fight's pet skill window.
             "/web/vframe-petskill.png": ("ice_palace", 255, 272)}
# The soul tree's five stages (425 x 385): a grass ground with one of the
# grassland's trees standing on it, doubled, taller at each stage.
TREE_STAGES = {"/icon/ui/UI_GLOBAL_000608.png": 244, "/icon/ui/UI_GLOBAL_000609.png": 240,
               "/icon/ui/UI_GLOBAL_000610.png": 248, "/icon/ui/UI_GLOBAL_000611.png": 252,
               "/icon/ui/UI_GLOBAL_000612.png": 253}
TREE_STAGE_SIZE = (425, 385)
BACKDROP_LIGHT = 0.6

# Pictures of the interface the demo's interface folder lacks, by the path
# the client asks the service for: a cell of the icon sheet. The K.O.
# screens' tile crossed swords, the expeditions' a map; the prices' silver
# coins and gold paper a letter.
UI_ICONS = {"/web/ko/icon.png": 1, "/img/sistemas/icon-expedicao.png": 15,
            "/assets/ui/currency_silver.png": 88, "/assets/ui/currency_gold_paper.png": 224,
            "/assets/ui/currency_bonus.png": 213}
# The character sheet's twelve currencies (its attribute tab, "web/flash-cur-
# <n>.png", in the order of its tooltips): battle points crossed swords, the
# dog medal a medal, the combat medal a shield, the arena's points a sword,
# the souls' a skull, the trios' three arrows, the stone seal's a sealed
# scroll, the elements' a flame, the dungeons' a skull and bones, the
# wisdom crystal a blue gem, nobility a gold ring, the mystery crystal a
# white crystal. Its VIP badge ("flash-pm-<level>") an amulet, its grades
# ("flash-grade-<n>") a wooden, an iron-bound and a steel shield.
SHEET_CURRENCY_CELLS = [1, 213, 4, 5, 12, 8, 74, 18, 27, 68, 207, 71]
UI_ICONS.update({"/web/flash-cur-%d.png" % (k + 1): cell for k, cell in enumerate(SHEET_CURRENCY_CELLS)})
UI_ICONS.update({"/web/flash-pm-%d.png" % level: 212 for level in range(1, 10)})
UI_ICONS.update({"/web/flash-grade-%d.png" % grade: cell for grade, cell in ((1, 120), (2, 121), (3, 4))})
# The fight's buttons that swap the two skill bars (up and down arrows) and
# the light over the automatic fight's button (a swirl).
UI_ICONS.update({"/web/battle-swap-top.png": 19, "/web/battle-swap-bottom.png": 23, "/web/auto-ovl3.png": 21})
# Pictures the interface asks for by a name its folder lacks, shown as one
# it has: the storage's sort button is the bag's.
UI_ALIASES = {"bag-t-sort.png": "bag-fl-sort.png"}
# The character sheet's figure stands on a round of grass (ROUND_GROUNDS:
# path -> size); a class's splash on the character list ("/splash/<class>-
# <masculino|feminino|unisex>.jpg") is a portrait of the art (SPLASH_SIZE).
ROUND_GROUNDS = {"/web/char-totem.png": (192, 191)}
SPLASH = r"^/splash/([a-z]+)-(masculino|feminino|unisex)\.jpg$"
# A class's splash shows the class's portrait: the picture number of the
# class portraits ("img/class-<m|f><n>.jpg", PORTRAITS) by the splash's class
# word (the sorceress is a woman whatever the gender; the elf's one splash
# is the man's).
SPLASH_CLASSES = {"eng": 1, "me": 6, "mf": 2, "am": 5, "cs": 3, "la": 4, "elf": 7, "feiticeira": 8}
SPLASH_SIZE, SPLASH_GROUND = (388, 314), "badlands"  # the character list's stage
# The window icon of the demo's interface folder: the icon sheet's crossed
# swords.
WINDOW_ICON = 1

# The expeditions' pictures: a pet is one of the pets' creatures (its
# "/icon/CRE_" code, PET_ICONS), a destination a glyph of the icon sheet by a
# word of its name (the leaves for a wood, the skull for a cave), else the
# sun ring.
EXPEDITION_PETS = ["5010100000039", "5010100000040", "5010100000061"]
DESTINATION_WORDS = [("Bosque", 14), ("Floresta", 14), ("Caverna", 12), ("Mina", 28)]
DESTINATION_CELL = 15

# The actors' and the skills' frame-sequence effects ("/skill-effect/<id>_f<n>.png",
# 240 x 192 frames) as the source's power animations, standing on the
# frame's foot point: the life gain a healing, the mana gain blue sparks, a
# level won runes; any other effect one of SKILL_EFFECT_SHEETS picked by its
# id. The client's frames of an effect (SKILL_EFFECT_FRAMES, else 55) run
# through the animation's frames once.
SKILL_EFFECTS = {10013: "animations/powers/heal.txt", 10014: "animations/powers/spark_blue.txt",
                 10012: "animations/powers/runes.txt"}
SKILL_EFFECT_SHEETS = ["animations/powers/blast.txt", "animations/powers/fireball.txt",
                       "animations/powers/freeze.txt", "animations/powers/lightning.txt",
                       "animations/powers/quake.txt", "animations/powers/thunderstrike.txt",
                       "animations/powers/spark_red.txt", "animations/powers/spark_orange.txt"]
SKILL_EFFECT_FRAMES = {10012: 86, 10013: 53}
SKILL_EFFECT_SIZE, SKILL_EFFECT_FOOT, SKILL_EFFECT_SCALE = (240, 192), (120, 180), 2

# The hard-stone seal window's figure: twelve pieces (piece-<n>.png), each
# drawn over its own box of the figure's area (left, top, width, height in
# the window's art units), together a figure of the art standing whole;
# pictures made twice the size the window draws them.
SEAL_PIECES = [(56, 87, 70, 54), (70, 164, 40, 26), (26, 169, 46, 79), (53, 138, 69, 42), (68, 184, 45, 34),
               (27, 79, 19, 29), (113, 152, 41, 55), (58, 43, 22, 29), (101, 49, 20, 24), (61, 137, 59, 17),
               (134, 79, 19, 29), (60, 212, 61, 43)]
SEAL_AREA = (26, 43, 154, 255)
SEAL_PIECE = r"^/flash-hud/pedra-dura/piece-(\d+)\.png$"
SEAL_SCALE = 2
SEAL_LIGHT = 1.7

# The map's placed objects (their picture paths) as tiles of the source's
# grassland: the portal a glowing cave mouth, the well a stone well, the
# green one a leafy tree.
SCENE_OBJECTS = {"/scene-object/2020040000005.png": 224, "/scene-object/2020020000000.png": 219,
                 "/scene-object/2020010000007.png": 252}

# Pictures of the enhancing windows that stand for a gem, a stone or a
# crystal: path pattern -> the icon sheet's cells, one picked by the path.
FLASH_ICONS = [(r"^/flash-hud/magic-crystal/crystal_\d+\.png$", [71, 68, 69, 70]),
               (r"^/flash-hud/monster-heart/hearts/\d+\.png$", [70, 25]),
               (r"^/flash-hud/monster-heart/badge_box\d+_lv\d+\.png$", [84, 85, 86, 87]),  # the vessel
               (r"^/flash-hud/obsidian/thumb/[^/]+\.png$", [68, 69, 70, 71])]

# The heraldry window's crests (every resource code in a reply of these
# calls is a crest): the icon sheet's shield glyph and its three shields, one
# picked by the code's serial so that neighbouring codes differ.
CREST_CELLS = [4, 120, 121, 122]
CODE_FAMILIES = {"getMedalInfo": CREST_CELLS, "moveMedal": CREST_CELLS, "upMedal": CREST_CELLS,
                 "arrangeMedalBag": CREST_CELLS, "breakMedal": CREST_CELLS}

SCROLL_CELLS = [72, 73, 74, 75, 76, 77, 78, 79]
# The gems of the six element kinds: fire, water, wood, earth, metal, spirit.
ELEMENT_CELLS = [70, 68, 69, 71, 88, 84]
MEDAL_CELLS = [199, 198, 200, 201, 202, 203, 212, 213, 214, 215]
ORB_CELLS = [68, 69, 70, 71, 68]
# Pictures the windows draw at a size of their own, made of a part of an
# icon sheet cell stretched over that size: path pattern -> (the cell, or a
# list of cells of which the first number of the file's name picks one; the
# light; the cell's square part taken (x, y, side); the shape cut out of it)
# and the picture's size. The hard-stone seal window's figure, name tags,
# level badge, columns and buttons are the sheet's blank stone, its bored
# holes a ring glyph and its lit pairs rune scrolls; the obsidian figure's
# lit lines a silver vein and its lit areas blue crystal, each in the shape
# the figure draws, its points loose gems; the monster heart's locked hole
# shows a key, the obsidian board's "light all" sparkles. A "loose" picture
# has its cell's black ground clear.
SHAPED_PICTURES = [
    (r"^/flash-hud/pedra-dura/piece-\d+\.png$", (40, 0.9, (2, 2, 28), "box"), (40, 40)),
    (r"^/flash-hud/pedra-dura/(?:name-\d+|btn-[a-z]+)\.png$", (41, 0.45, (2, 2, 28), "box"), (80, 40)),
    (r"^/flash-hud/pedra-dura/lv-\d+\.png$", (42, 0.55, (2, 2, 28), "box"), (80, 80)),
    (r"^/flash-hud/pedra-dura/ui-37[58]\.png$", (43, 0.45, (2, 2, 28), "box"), (35, 51)),
    (r"^/flash-hud/pedra-dura/ui-3(?:7[69]|80|77)\.png$", (43, 0.8, (2, 2, 28), "box"), (35, 51)),
    (r"^/flash-hud/pedra-dura/ui-381\.png$", (15, 1.0, (0, 0, 32), "box"), (32, 32)),
    (r"^/flash-hud/pedra-dura/combo-69\.png$", (44, 0.4, (2, 2, 28), "box"), (32, 32)),
    (r"^/flash-hud/pedra-dura/combo-\d+\.png$", (SCROLL_CELLS, 1.0, (0, 0, 32), "box"), (32, 32)),
    (r"^/flash-hud/obsidian/103000\d*\.png$", (71, 1.0, (10, 10, 12), "bar"), (93, 6)),
    (r"^/flash-hud/obsidian/103001\d*\.png$", (71, 1.0, (10, 10, 12), "falling"), (51, 83)),
    (r"^/flash-hud/obsidian/103002\d*\.png$", (71, 1.0, (10, 10, 12), "rising"), (51, 83)),
    (r"^/flash-hud/obsidian/104\d*\.png$", (68, 0.9, (10, 10, 12), "up"), (65, 57)),
    (r"^/flash-hud/obsidian/106\d*\.png$", (68, 0.9, (10, 10, 12), "down"), (65, 57)),
    # The board's lit points and centres: the blue and red gems, their black
    # ground clear, so that they lie on the board with no square around them.
    (r"^/flash-hud/obsidian/(?:gem|point_blue)\.png$", (68, 1.0, (0, 0, 32), "loose"), (64, 64)),
    (r"^/flash-hud/obsidian/point_red\.png$", (70, 1.0, (0, 0, 32), "loose"), (64, 64)),
    (r"^/flash-hud/obsidian/allbtn_(?:on|off)\.png$", (20, 1.0, (0, 0, 32), "box"), (64, 64)),
    (r"^/flash-hud/monster-heart/cadeado\.png$", (226, 1.0, (0, 0, 32), "box"), (32, 32)),
    # The adventure medal's ranks: rings and amulets of the sheet, a rank's
    # own, dim while not reached.
    (r"^/flash-hud/adventure-medal/medal_\d+_light\.png$", (MEDAL_CELLS, 1.0, (0, 0, 32), "loose"), (64, 64)),
    (r"^/flash-hud/adventure-medal/medal_\d+_dark\.png$", (MEDAL_CELLS, 0.45, (0, 0, 32), "loose"), (64, 64)),
    # The divination's orbs (gems, dim when spent), its bag button (a chest)
    # and the lock of a kept soul (a key).
    (r"^/assets/ui/adivinhacao/orb\d+\.png$", (ORB_CELLS, 1.0, (0, 0, 32), "loose"), (64, 64)),
    (r"^/assets/ui/adivinhacao/orb\d+_off\.png$", (ORB_CELLS, 0.35, (0, 0, 32), "loose"), (64, 64)),
    (r"^/assets/ui/adivinhacao/btn_mochila\.png$", (30, 1.0, (0, 0, 32), "box"), (64, 64)),
    (r"^/assets/ui/adivinhacao/slot_lock\.png$", (226, 1.0, (0, 0, 32), "loose"), (32, 32)),
    # The character sheet's element vessel (kind 1 to 6): its empty glass
    # the sheet's dim blank stone, its filling the kind's gem, each in the
    # shape of a vial; the bag's pet places: a locked one a key, an empty
    # one blank stone, a taken one an egg.
    (r"^/web/elem-base-\d+\.png$", (41, 0.35, (2, 2, 28), "vial"), (76, 164)),
    (r"^/web/elem-full-\d+\.png$", (ELEMENT_CELLS, 1.0, (6, 6, 20), "vial"), (76, 164)),
    (r"^/web/bag-petslot-locked\.png$", (226, 0.8, (0, 0, 32), "box"), (48, 48)),
    (r"^/web/bag-petslot-empty\.png$", (41, 0.45, (2, 2, 28), "box"), (48, 48)),
    (r"^/web/bag-petslot-owned\.png$", (218, 1.0, (0, 0, 32), "box"), (48, 48)),
]
# A soul of the divination (its picture path "almas/<code>.png") is one of
# the demo's creatures, picked by the code.
SOUL_PICTURE = r"^/assets/ui/adivinhacao/almas/(\d+)\.png$"

# How much of what a "vial" picture stands over it hides.
VIAL_GLASS = 0.4

# Below this brightness a "loose" picture's pixel is its cell's black
# ground, and fades out.
LOOSE_GROUND = 48.0

# The decorations' effects (a crown's, a light's, a mark's aura around the
# figure) as the source's magic shields: sheets of square frames side by
# side, one sheet picked by the effect's code, drawn EFFECT_SIZE square.
EFFECT_SHEETS = ["images/powers/shield.png", "images/powers/shield_orange.png"]
EFFECT_FRAME, EFFECT_SIZE = 128, 120

# An outfit (its dress code, the client's "/fashion-motions/<code>/..."
# frames and "/fashion-skins/<code>.png" still) is one of the classes' looks
# of the demo, worn by a man or a woman: the code picks both.
def dress_look(code):
    """(class id of LOOKS, female) for dress code `code`."""
    return 1 + code % len(LOOKS), code // len(LOOKS) % 2 == 1


# The castle war's world: its ground a grassland (drawn half the size the
# window stretches it to) and its castles, of every grade, the grassland's
# stone keep, whole, standing in a square.
CASTLE_GROUND, CASTLE_GROUND_SIZE = "/icon/ui/UI_GLOBAL_000300.png", (750, 500)
CASTLES = {"/icon/ui/UI_GLOBAL_%06d.png" % n for n in range(303, 309)}
CASTLE_TILE, CASTLE_SIZE = 296, 128

# The awakening's stage pictures (stages 1 to 7): a creature standing,
# mightier at each stage.
AWAKEN_STAGES = ["2050010000003", "2050010000004", "2050010000001", "2050010000010", "2050010000008",
                 "2050010000005", "2050010000012"]

# Portraits of the classes: client picture name -> the source's portrait.
PORTRAITS = {
    "class-m1": "male01", "class-m2": "male08", "class-m3": "male06", "class-m4": "male19",
    "class-m5": "male10", "class-m6": "male11", "class-m7": "male16", "class-m8": "male20",
    "class-f1": "female14", "class-f2": "female12", "class-f3": "female10", "class-f4": "female07",
    "class-f5": "female11", "class-f6": "female05", "class-f7": "female04", "class-f8": "female15",
}
PORTRAIT_SIZE = 128
# Portraits of the source by the resource code of the icon that shows them:
# the townspeople's (the "iconCode" of their scene records, which their
# dialogs show; the silver-pets man's is the client's own code for him) and
# the fight's hero's (his target card: class 1, a man, as class-m1).
PORTRAIT_CODES = {"4060070000005": "male05",    # the smith
                  "4060070000017": "male17",    # the guard
                  "4060070000014": "male14",    # the portal's keeper
                  "4060080000002": "female02",  # the woodcutter
                  "3060100100001": "male13",    # the silver-pets man
                  "4050070000001": "male01"}    # the hero
# The creatures' icons (a fighter's target card): the icon of resource code
# CREATURE_ICON_CODE followed by the serial of a creature of CREATURES (the
# last six digits of its code) shows that creature.
CREATURE_ICON_CODE = "4050100"
CREATURE_ICON = r"^/icon/creature/PC_CRE_(\d{6})\.png$"
# The fantasy page's picture (its size in the interface folder): a portrait
# of the source over a dimmed background of the art.
FANTASY_PICTURE, FANTASY_SIZE, FANTASY_PORTRAIT = "web/fantasy-traje.png", (360, 400), "female03"

NPC_SHEETS = ["guild_man1", "guild_man2", "peasant_man1", "peasant_man2", "peasant_woman1", "peasant_woman2",
              "wandering_trader1", "wandering_trader2"]


# The client's icon path of a resource code ("/icon/<folder><prefix><sub><serial><ext>").
_FOLDERS = {10: "", 15: "scene/SCENE_", 20: "item/SITEM_", 30: "item/ITEM_", 40: "tile/TILE_", 50: "creature/PC_",
            60: "creature/NPC_", 70: "equip/EQUIP_", 80: "effect/EFF_", 90: "sound/WAV_", 100: "bullet/BLT_",
            110: "emotion/EM_", 120: "state/ST_", 130: "ui/UI_", 140: "skill/SKILL_"}
_SUBS = {10: "", 15: "FOLDER_", 16: "FLOWER_", 20: "TREE_", 30: "HOUSE_", 40: "SPAWN_", 50: "DESERT_",
         60: "FOREST_", 70: "MALE_", 80: "FEMALE_", 90: "FUNC_", 100: "CRE_", 110: "WEAPON_", 120: "SCENE_",
         130: "PLAYER_", 140: "SIDE_", 150: "SCREEN_", 160: "NPC_", 170: "UI_", 180: "EFF_", 190: "FIRE_",
         200: "NORMAL_", 210: "LOCAL_", 220: "GLOBAL_", 230: "STAGE_", 240: "BATTLE_", 250: "LOADING_",
         260: "FC1_", 270: "FC2_", 280: "FC3_", 290: "FC4_", 300: "FC5_", 310: "FC6_", 320: "MC1_", 330: "MC2_",
         340: "MC3_", 350: "MC4_", 360: "MC5_", 370: "MC6_", 380: "FLY_", 390: "WING_"}
_EXTENSIONS = ["", "", ".swf", ".jpg", ".png", ".wav", ".mp3", ".ogg"]


def code_path(code):
    """The icon path the client makes of resource code `code`, or None."""
    text = str(code)
    if not text.isdigit():
        return None
    v = int(text)
    kind, folder, sub, serial = v // 10 ** 12, v // 10 ** 9 % 1000, v // 10 ** 6 % 1000, v % 10 ** 6
    if not 1 <= kind <= 7 or folder not in _FOLDERS or sub not in _SUBS:
        return None
    return "/icon/%s%s%06d%s" % (_FOLDERS[folder], _SUBS[sub], serial, _EXTENSIONS[kind])


# The portraits by the client's icon path of their codes.
PORTRAIT_ICONS = {code_path(code): name for code, name in PORTRAIT_CODES.items()}


def creature_icon_code(code):
    """The resource code of the icon that shows creature `code` (CREATURES)."""
    return CREATURE_ICON_CODE + str(code)[-6:]


class Picture:
    """RGBA pixels, rows top to bottom."""

    def __init__(self, width, height, pixels=None):
        self.width, self.height = width, height
        self.pixels = pixels if pixels is not None else bytearray(width * height * 4)

    def blit(self, src, sx, sy, w, h, dx, dy, scale=1):
        """Paints a cut-out of `src` at (dx, dy), scaled by a whole factor,
        over what is there (alpha blending)."""
        sp, dp, dw, sw = src.pixels, self.pixels, self.width, src.width
        for y in range(h):
            if not 0 <= sy + y < src.height:
                continue
            for x in range(w):
                if not 0 <= sx + x < sw:
                    continue
                i = ((sy + y) * sw + sx + x) * 4
                a = sp[i + 3]
                if a == 0:
                    continue
                for oy in range(scale):
                    ty = dy + y * scale + oy
                    if not 0 <= ty < self.height:
                        continue
                    for ox in range(scale):
                        tx = dx + x * scale + ox
                        if not 0 <= tx < dw:
                            continue
                        j = (ty * dw + tx) * 4
                        if a == 255:
                            dp[j:j + 4] = sp[i:i + 4]
                        else:
                            inv = 255 - a
                            for c in range(3):
                                dp[j + c] = (sp[i + c] * a + dp[j + c] * inv) // 255
                            dp[j + 3] = min(255, a + dp[j + 3] * inv // 255)

    def png(self):
        raw = bytearray()
        stride = self.width * 4
        for y in range(self.height):
            raw.append(0)
            raw += self.pixels[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        ihdr = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 6))
                + chunk(b"IEND", b""))


def _add_bytes(a, b, low, high):
    """Bytewise sum mod 256 of two equally long rows held as integers."""
    return ((a & low) + (b & low)) ^ ((a ^ b) & high)


def _unfilter(ftype, row, prev, channels, masks):
    """Undoes one row's PNG filter. The three filters most rows use run on
    whole rows as integers; pure byte loops took seconds for a large sheet."""
    if ftype == 0:
        return row
    n = len(row)
    low, high = masks
    if ftype == 2:
        return bytearray(_add_bytes(int.from_bytes(row, "big"), int.from_bytes(prev, "big"), low, high)
                         .to_bytes(n, "big"))
    if ftype == 1:
        # A running sum along each channel: every byte adds the one a pixel
        # before it, in doubling steps.
        value, step = int.from_bytes(row, "big"), channels
        while step < n:
            value = _add_bytes(value, value >> (8 * step), low, high)
            step *= 2
        return bytearray(value.to_bytes(n, "big"))
    cur, up_row = list(row), list(prev)
    for i in range(n):
        left = cur[i - channels] if i >= channels else 0
        up = up_row[i]
        if ftype == 3:
            cur[i] = (cur[i] + ((left + up) >> 1)) & 255
            continue
        ul = up_row[i - channels] if i >= channels else 0
        pa, pb, pc = abs(up - ul), abs(left - ul), abs(left + up - ul - ul)
        cur[i] = (cur[i] + (left if pa <= pb and pa <= pc else (up if pb <= pc else ul))) & 255
    return bytearray(cur)


def read_png(path):
    """8-bit RGBA, RGB, grey or palette PNG, not interlaced -> Picture."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG: " + path)
    pos, idat, palette, alpha = 8, bytearray(), None, None
    width = height = depth = kind = interlace = 0
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"PLTE":
            palette = body
        elif tag == b"tRNS":
            alpha = body
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
    channels = {6: 4, 2: 3, 0: 1, 3: 1, 4: 2}.get(kind)
    if depth != 8 or interlace or channels is None:
        raise ValueError("unsupported PNG layout: " + path)
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    masks = (int.from_bytes(b"\x7f" * stride, "big"), int.from_bytes(b"\x80" * stride, "big"))
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        ftype = raw[pos]
        row = _unfilter(ftype, bytearray(raw[pos + 1:pos + 1 + stride]), prev, channels, masks)
        pos += 1 + stride
        o = y * width * 4
        line = out[o:o + width * 4] if kind != 6 else None
        if kind == 6:
            out[o:o + width * 4] = row
        elif kind == 2:
            for c in range(3):
                line[c::4] = row[c::3]
            line[3::4] = b"\xff" * width
        elif kind in (0, 4):
            grey = row[0::channels]
            for c in range(3):
                line[c::4] = grey
            line[3::4] = row[1::2] if kind == 4 else b"\xff" * width
        else:
            for x in range(width):
                k = row[x]
                line[x * 4:x * 4 + 3] = palette[k * 3:k * 3 + 3] if palette and k * 3 + 3 <= len(palette) else b"\0\0\0"
                line[x * 4 + 3] = alpha[k] if alpha and k < len(alpha) else 255
        if line is not None:
            out[o:o + width * 4] = line
        prev = row
    return Picture(width, height, out)


def read_animation(path):
    """{"image": path, "sections": {name: {"frames": n, "cuts": {(index, dir): (x, y, w, h, ox, oy)}}}}"""
    image, sections, current = None, {}, None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("image="):
                image = line[6:].split(",")[0]
            elif line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {"frames": 0, "cuts": {}})
            elif current is not None and line.startswith("frames="):
                current["frames"] = int(line[7:] or 0)
            elif current is not None and line.startswith("frame="):
                parts = [int(v) for v in line[6:].split(",")]
                if len(parts) >= 8:
                    current["cuts"][(parts[0], parts[1])] = tuple(parts[2:8])
    return {"image": image, "sections": sections}


class _KeptPictures(dict):
    """The pictures one art folder's service has painted, by what was
    painted: in memory, and in files as well when a folder is named for
    them (QZ_DEMO_ART_CACHE, which scripts/run names in its build tree;
    in a test run build-tree/demo-art-cache, QZ_BUILD_DIR naming the
    tree), named by the key, the content of the art folder and this file's
    own text. Every test of a demo service paints the same pictures of the
    same stand-in art, and did so anew in each service it started (the
    fight's creatures alone in every facing at each start): a picture is
    now painted once a build tree, and read back by the services after it.
    A folder whose files change while a picture is painted keeps that
    picture in memory only. A large folder (the real art of scripts/run,
    an installed package) is not read whole: its names, sizes and times
    stand for its content."""

    _MOST_FILES, _MOST_BYTES = 4000, 64 << 20
    _code = None

    def __init__(self, root):
        super().__init__()
        build = os.environ.get("QZ_BUILD_DIR")
        self.folder = os.environ.get("QZ_DEMO_ART_CACHE") or (os.path.join(build, "demo-art-cache") if build else None)
        self.root = root
        self.listing = None
        self.content = None
        self.whole = True
        self.asked = {}

    def _list(self):
        """(path, size, mtime) of every file of the folder, sorted, and
        whether it stays within the bounds of a folder read whole."""
        out, total, todo = [], 0, [self.root]
        skip = len(os.path.join(self.root, ""))
        while todo:
            try:
                entries = list(os.scandir(todo.pop()))
            except OSError:
                continue
            for e in entries:
                if e.is_dir(follow_symlinks=False):
                    todo.append(e.path)
                elif e.is_file():
                    st = e.stat()
                    total += st.st_size
                    out.append((e.path[skip:], st.st_size, st.st_mtime_ns))
        out.sort()
        return out, len(out) <= self._MOST_FILES and total <= self._MOST_BYTES

    def _fingerprint(self):
        """The hash of the folder's content (of its listing for a large
        folder) and this file's text; None when not kept in files."""
        if self.folder is None:
            return None
        if self.content is not None and not self.whole:
            return self.content  # an installed package, listed once
        listing, whole = self._list()
        self.whole = whole
        if listing != self.listing:
            import hashlib
            if _KeptPictures._code is None:
                with open(os.path.abspath(__file__), "rb") as f:
                    _KeptPictures._code = hashlib.sha256(f.read()).digest()
            h = hashlib.sha256(_KeptPictures._code)
            try:
                for rel, size, mtime in listing:
                    if not whole:
                        h.update(b"%s\0%d\0%d\0" % (rel.encode("utf-8", "surrogateescape"), size, mtime))
                        continue
                    with open(os.path.join(self.root, rel), "rb") as f:
                        data = f.read()
                    h.update(b"%s\0%d\0" % (rel.encode("utf-8", "surrogateescape"), len(data)))
                    h.update(data)
            except OSError:
                return None
            self.listing, self.content = listing, h.hexdigest()
        return self.content

    def _file(self, fingerprint, key):
        import hashlib
        name = hashlib.sha256((fingerprint + repr(key)).encode("utf-8", "surrogateescape")).hexdigest()
        return os.path.join(self.folder, name[:2], name[2:] + ".png")

    def __contains__(self, key):
        if dict.__contains__(self, key):
            return True
        fingerprint = self._fingerprint()
        if fingerprint is None:
            return False
        try:
            with open(self._file(fingerprint, key), "rb") as f:
                data = f.read()
        except OSError:
            self.asked[key] = fingerprint
            return False
        dict.__setitem__(self, key, data)
        return True

    def __setitem__(self, key, value):
        dict.__setitem__(self, key, value)
        before = self.asked.pop(key, None)
        if before is None or not isinstance(value, bytes) or self._fingerprint() != before:
            return
        path = self._file(before, key)
        part = "%s.%d.%d" % (path, os.getpid(), threading.get_ident())
        try:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(part, "wb") as f:
                f.write(value)
            os.replace(part, path)
        except OSError:
            try:
                os.remove(part)
            except OSError:
                pass


class FlareArt:
    def __init__(self, root):
        self.root = root
        self.lock = threading.Lock()
        self.pictures = {}
        self.animations = {}
        self.cache = _KeptPictures(root)
        # Icon path -> the cells of its family (CODE_FAMILIES), as the
        # replies that carried the code said.
        self.families = {}
        self.shaped_patterns = [(re.compile(pattern), spec, size) for pattern, spec, size in SHAPED_PICTURES]
        # Creature frames this service painted itself, rather than found
        # painted ahead (prepare_creatures) or painted before.
        self.creatures_painted = 0

    @staticmethod
    def usable(root):
        return bool(root) and os.path.isfile(os.path.join(root, "animations", "hero.txt"))

    def _picture(self, rel):
        if rel not in self.pictures:
            self.pictures[rel] = read_png(os.path.join(self.root, rel))
        return self.pictures[rel]

    def _once(self, key, paint):
        """The PNG bytes `paint` makes for `key`, painted once and kept; None,
        not kept, when it finds nothing to paint. The pictures it reads are
        shared by the request threads, so it paints under the lock."""
        with self.lock:
            if key not in self.cache:
                made = paint()
                if made is None:
                    return None
                self.cache[key] = made
            return self.cache[key]

    def has(self, rel):
        """Whether the art holds the file `rel`: a partial install (or a
        test's stand-in folder) lacks some, and what would show them is
        left to the generated test art."""
        return os.path.isfile(os.path.join(self.root, rel))

    def _animation(self, rel):
        if rel not in self.animations:
            self.animations[rel] = read_animation(os.path.join(self.root, rel))
        return self.animations[rel]

    def frame_count(self, state):
        hero = self._animation("animations/hero.txt")
        return max(1, hero["sections"].get(STATES.get(state, "stance"), {}).get("frames", 1))

    def _paint(self, frame, anim_rel, section, index, direction, scale=SCALE, foot_y=FOOT_Y):
        anim = self._animation(anim_rel)
        sec = anim["sections"].get(section) or anim["sections"].get("stance")
        if not sec or not anim["image"]:
            return
        cut = sec["cuts"].get((index % max(1, sec["frames"]), direction)) or sec["cuts"].get((0, direction)) \
            or sec["cuts"].get((index % max(1, sec["frames"]), 0)) or sec["cuts"].get((0, 0))
        if not cut:
            return
        x, y, w, h, ox, oy = cut
        frame.blit(self._picture(anim["image"]), x, y, w, h, FOOT_X - ox * scale, foot_y - oy * scale, scale)

    def body_frame(self, class_id, female, state, facing, index):
        key = ("body", class_id, female, state, facing, index)
        return self._once(key, lambda: self._body_picture(class_id, female, state, facing, index).png())

    def _body_picture(self, class_id, female, state, facing, index):
        """A body frame (class look, man or woman) as a Picture."""
        look = LOOKS.get(class_id, LOOKS[1])
        folder = "female" if female else "male"
        direction = (6 - facing) % 8
        frame = Picture(FRAME_W, FRAME_H)
        section = STATES.get(state, "stance")
        for layer in LAYER_ORDER[direction]:
            name = look.get(layer) or {"feet": "default_feet", "legs": "default_legs",
                                       "hands": "default_hands", "chest": "default_chest"}.get(layer)
            if not name:
                continue
            rel = "animations/avatar/%s/%s.txt" % (folder, name)
            if os.path.isfile(os.path.join(self.root, rel)):
                self._paint(frame, rel, section, index, direction)
        return frame

    def seal_piece(self, path):
        """PNG bytes of a piece of the hard-stone seal's figure (SEAL_PIECE):
        its box cut out of the first class's man standing, facing the
        viewer, fitted to SEAL_AREA; None for another path, or when the art
        has no figure to cut."""
        m = re.match(SEAL_PIECE, path)
        if not m or not 1 <= int(m.group(1)) <= len(SEAL_PIECES):
            return None
        n = int(m.group(1))

        def paint():
            figure = self.cache.get(("seal-figure",))
            if figure is None:
                body = self._body_picture(1, False, "idle", 0, 0)
                # Its solid pixels: the shadow at its feet is left out.
                solid = [i // 4 for i in range(3, len(body.pixels), 4) if body.pixels[i] > 200]
                if not solid:
                    return None
                xs, ys = [i % body.width for i in solid], [i // body.width for i in solid]
                cut = Picture(max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
                cut.blit(body, min(xs), min(ys), cut.width, cut.height, 0, 0)
                left, top, right, bottom = SEAL_AREA
                figure = _fit(cut, (right - left) * SEAL_SCALE, (bottom - top) * SEAL_SCALE, tall=True)
                # The art's leather is dark: lightened, it reads on the window's dark well.
                px = figure.pixels
                for i in range(0, len(px), 4):
                    px[i], px[i + 1], px[i + 2] = (min(255, int(px[i + c] * SEAL_LIGHT)) for c in range(3))
                self.cache[("seal-figure",)] = figure
            x, y, w, h = SEAL_PIECES[n - 1]
            piece = Picture(w * SEAL_SCALE, h * SEAL_SCALE)
            piece.blit(figure, (x - SEAL_AREA[0]) * SEAL_SCALE, (y - SEAL_AREA[1]) * SEAL_SCALE,
                       piece.width, piece.height, 0, 0)
            return piece.png()
        return self._once(("seal-piece", n), paint)

    def skill_effect(self, effect, n):
        """PNG bytes of frame n (1 up) of frame-sequence effect `effect`
        (SKILL_EFFECTS): a frame of its power animation; None when the art
        has none of them."""
        rel = SKILL_EFFECTS.get(effect)
        if rel is None or not os.path.isfile(os.path.join(self.root, rel)):
            present = [r for r in SKILL_EFFECT_SHEETS if os.path.isfile(os.path.join(self.root, r))]
            if not present:
                return None
            rel = present[effect % len(present)]
        total = SKILL_EFFECT_FRAMES.get(effect, 55)

        def paint():
            anim = self._animation(rel)
            section = anim["sections"].get("power") or next(iter(anim["sections"].values()), None)
            if not section or not anim["image"]:
                return None
            frames = max(1, section["frames"])
            index = min(frames - 1, max(0, n - 1) * frames // max(1, total))
            cut = section["cuts"].get((index, 0)) or section["cuts"].get((0, 0))
            if not cut:
                return None
            x, y, w, h, ox, oy = cut
            out = Picture(*SKILL_EFFECT_SIZE)
            fx, fy = SKILL_EFFECT_FOOT
            out.blit(self._picture(anim["image"]), x, y, w, h, fx - ox * SKILL_EFFECT_SCALE,
                     fy - oy * SKILL_EFFECT_SCALE, SKILL_EFFECT_SCALE)
            return out.png()
        return self._once(("skill-effect", rel, n, total), paint)

    def npc_frame(self, code, motion, facing, index):
        """A townsperson's frame, or None when the art lacks the sheet."""
        sheet = NPC_SHEETS[sum(code.encode()) % len(NPC_SHEETS)]
        key = ("npc", sheet, motion, facing, index)
        if not self.has("animations/npcs/%s.txt" % sheet):
            return None

        def paint():
            frame = Picture(FRAME_W, FRAME_H)
            rel = "animations/npcs/%s.txt" % sheet
            # Townsfolk sheets face one way and only stand; every
            # facing and motion shows that.
            self._paint(frame, rel, "stance", index, 0)
            return frame.png()
        return self._once(key, paint)

    def herb_frame(self):
        """A frame of a herb patch standing on the map (every motion and
        facing alike): the herb's cell of the icon sheet, grown to a bush
        beside the characters, its foot on the frame's foot; None when the
        art has no sheet."""
        if not self.has(ICON_SHEET):
            return None

        def paint():
            sheet = self._picture(ICON_SHEET)
            per_row = sheet.width // ICON_CELL
            cell, scale = ITEM_ICONS["Erva-doce"], 3
            frame = Picture(FRAME_W, FRAME_H)
            frame.blit(sheet, cell % per_row * ICON_CELL, cell // per_row * ICON_CELL, ICON_CELL, ICON_CELL,
                       FOOT_X - ICON_CELL * scale // 2, FOOT_Y - ICON_CELL * scale, scale)
            return frame.png()
        return self._once(("herb",), paint)

    def creature_frame(self, code, motion, facing, index):
        """A frame of the creature of resource code `code` (None when it has
        none): the client's motion names map to the sheet's sections, and a
        fallen creature lies in the last frame of its fall."""
        if code in PET_FIGURES:
            return self._pet_figure_frame(code, motion, facing, index)
        if code not in CREATURES or not self.has(CREATURES[code][0]):
            return None
        rel, scale = CREATURES[code]
        section = STATES.get(motion, "stance")
        with self.lock:
            # The client asks for more frames than a sheet has (26 idle ones):
            # frames that show the same cut are painted once.
            frames = max(1, self._animation(rel)["sections"].get(section, {}).get("frames", 1))
            index = frames - 1 if section == "die" else index % frames
            key = ("creature", code, section, facing, index)
            if key not in self.cache:
                frame = Picture(FRAME_W, FRAME_H)
                self._paint(frame, rel, section, index, (6 - facing) % 8, scale)
                self.cache[key] = frame.png()
                self.creatures_painted += 1
            return self.cache[key]

    def _pet_figure_frame(self, code, motion, facing, index):
        base, scale = PET_FIGURES[code]
        rel = CREATURES[base][0]
        if not self.has(rel):
            return None
        section = STATES.get(motion, "stance")
        with self.lock:
            lift = self.cache.get(("pet-lift", code))
            if lift is None:
                # From the creature standing and facing the viewer: the
                # middle of its solid pixels.
                frame = Picture(FRAME_W, FRAME_H)
                self._paint(frame, rel, "stance", 0, 6, scale)
                ys = [i // 4 // FRAME_W for i in range(3, len(frame.pixels), 4) if frame.pixels[i] > 200]
                lift = (min(ys) + max(ys) + 1) // 2 - FRAME_H // 2 if ys else 0
                self.cache[("pet-lift", code)] = lift
            frames = max(1, self._animation(rel)["sections"].get(section, {}).get("frames", 1))
            index = frames - 1 if section == "die" else index % frames
            key = ("pet-figure", code, section, facing, index)
            if key not in self.cache:
                frame = Picture(FRAME_W, FRAME_H)
                self._paint(frame, rel, section, index, (6 - facing) % 8, scale, FOOT_Y - lift)
                self.cache[key] = frame.png()
            return self.cache[key]

    def pin_creature(self, name):
        """The code of the creature that stands for a monster of a map's pin:
        the one its name's word says (creature_for), else one of the art's
        picked by the name; None when the art holds none."""
        present = sorted(code for code, (rel, _) in CREATURES.items() if self.has(rel))
        return self.creature_for(name) or (present[zlib.crc32(name.encode("utf-8")) % len(present)]
                                           if present else None)

    def map_creatures(self):
        """The codes of every creature the demo's maps show, the art holds:
        the fight's and those of every map's pin (worldmaps.MAPS)."""
        import worldmaps
        codes = {code for code in FIGHTERS if code in CREATURES and self.has(CREATURES[code][0])}
        for _, _, monsters, _ in worldmaps.MAPS.values():
            codes.update(filter(None, (self.pin_creature(name) for name, _ in monsters)))
        return sorted(codes)

    def warm_creatures(self, motions, codes=FIGHTERS):
        """Paints the frames of `motions` ({motion: frame count}, in the
        order given) of the creatures `codes` (the fight's unless given) in
        every facing ahead of their first requests, which would otherwise
        wait behind the characters' bodies."""
        # Motion by motion, in the order given, so that every fighter's
        # standing frames, which the first round shows, come first.
        present = [code for code in codes if code in CREATURES
                   and os.path.isfile(os.path.join(self.root, CREATURES[code][0]))]
        for motion, frames in motions.items():
            for code in present:
                for facing in range(8):
                    for index in range(frames):
                        self.creature_frame(code, motion, facing, index)
                        time.sleep(0)  # let the request threads run between frames

    def creature_icon(self, code):
        """PET_ICON_SIZE square PNG bytes of creature `code` standing, facing
        the viewer, cut to the square around its solid pixels; None for
        another code or a creature without them."""
        if code not in CREATURES or not os.path.isfile(os.path.join(self.root, CREATURES[code][0])):
            return None
        rel, _ = CREATURES[code]
        key = ("creature-icon", code)

        def paint():
            frame = Picture(FRAME_W, FRAME_H)
            self._paint(frame, rel, "stance", 0, 6, 1)
            # Its solid pixels: a shadow under a flier is left out of the square.
            solid = [i // 4 for i in range(3, len(frame.pixels), 4) if frame.pixels[i] > 200]
            xs, ys = [i % FRAME_W for i in solid], [i // FRAME_W for i in solid]
            if not xs:
                return None
            side = max(max(xs) - min(xs), max(ys) - min(ys)) + 1
            cut = Picture(side, side)
            cut.blit(frame, (min(xs) + max(xs) + 1 - side) // 2, (min(ys) + max(ys) + 1 - side) // 2,
                     side, side, 0, 0)
            return shrink(cut, PET_ICON_SIZE).png()
        return self._once(key, paint)

    def backdrop(self, path):
        """PNG bytes of BACKDROPS' picture for `path`: the background cut to
        the window's proportions around its middle, scaled to its size."""
        name, w, h = BACKDROPS[path]
        if not self.has("images/menus/backgrounds/%s.png" % name):
            return None
        return self._once(("backdrop", path), lambda: self._backdrop_picture(name, w, h).png())

    def _backdrop_picture(self, name, w, h):
        """The background `name` cut to w x h's proportions around its
        middle, scaled to w x h and dimmed, as a Picture."""
        src = self._picture("images/menus/backgrounds/%s.png" % name)
        # The largest middle cut of the window's proportions.
        cw = min(src.width, src.height * w // h)
        ch = cw * h // w
        x0, y0 = (src.width - cw) // 2, (src.height - ch) // 2
        out = Picture(w, h)
        sp, op = src.pixels, out.pixels
        for y in range(h):
            for x in range(w):
                r = g = b = 0
                for sy, sx in ((0.25, 0.25), (0.25, 0.75), (0.75, 0.25), (0.75, 0.75)):
                    i = ((y0 + int((y + sy) * ch / h)) * src.width + x0 + int((x + sx) * cw / w)) * 4
                    r, g, b = r + sp[i], g + sp[i + 1], b + sp[i + 2]
                j = (y * w + x) * 4
                op[j:j + 4] = bytes((int(r * BACKDROP_LIGHT / 4), int(g * BACKDROP_LIGHT / 4),
                                     int(b * BACKDROP_LIGHT / 4), 255))
        return out

    def tree_stage(self, path):
        """PNG bytes of a TREE_STAGES picture: its tree, doubled, standing
        in the middle of a grass ground darkened at the edges."""
        key = ("tree-stage", path)
        w, h = TREE_STAGE_SIZE
        if self._grassland_tile(TREE_STAGES[path]) is None:
            return None

        def paint():
            tiles = self._grassland()
            sheet = self._picture(tiles["image"])
            ground = self._grass(w, h)
            x, y, tw, th, ox, oy = tiles["tiles"][TREE_STAGES[path]]
            scale = 2 if th * 2 <= h else 1
            ground.blit(sheet, x, y, tw, th, (w - tw * scale) // 2, h - 20 - th * scale, scale)
            px = ground.pixels
            for yy in range(h):
                for xx in range(w):
                    dx, dy = (xx - w / 2) / (w / 2), (yy - h / 2) / (h / 2)
                    light = max(0.35, 1.0 - 0.5 * (dx * dx + dy * dy))
                    i = (yy * w + xx) * 4
                    px[i], px[i + 1], px[i + 2] = int(px[i] * light), int(px[i + 1] * light), int(px[i + 2] * light)
            return ground.png()
        return self._once(key, paint)

    def creature_for(self, name):
        """The code of the creature a name's word stands for (CREATURE_WORDS)
        when the art has it, else None."""
        if not isinstance(name, str):
            return None
        for word, code in CREATURE_WORDS:
            if word in name and os.path.isfile(os.path.join(self.root, CREATURES[code][0])):
                return code
        return None

    def creature_by_number(self, number):
        """The icon (creature_icon) of one of the creatures the art holds,
        picked by `number`; None when it holds none."""
        present = sorted(code for code, (rel, _) in CREATURES.items()
                         if os.path.isfile(os.path.join(self.root, rel)))
        return self.creature_icon(present[number % len(present)]) if present else None

    def code_picture(self, path, name=None):
        """PNG bytes for the icon path of a resource code: a backdrop of
        BACKDROPS; for a name with a word of CREATURE_WORDS that creature, with one of ICON_WORDS a cell
        of its list; otherwise, by the path's folder, a creature
        ("creature/", "CRE_"), an item ("item/"), a piece of equipment
        ("equip/") or a glyph, the same for the same path. None when the
        art has none."""
        if path in BACKDROPS:
            return self.backdrop(path)
        if path in TREE_STAGES:
            return self.tree_stage(path)
        if path == CASTLE_GROUND:
            return self.background(*CASTLE_GROUND_SIZE)
        if path in CASTLES:
            data = self.tile_square(CASTLE_TILE, CASTLE_SIZE)
            if data is not None:
                return data
        family = self.families.get(path)
        if family:
            digits = "".join(ch for ch in path if ch.isdigit())
            return self.icon(family[int(digits or 0) % len(family)])
        pick = zlib.crc32(path.encode("utf-8"))
        if isinstance(name, str):
            creature = self.creature_for(name)
            data = self.creature_icon(creature) if creature else None
            if data is not None:
                return data
            for word, cells in ICON_WORDS:
                if word in name:
                    return self.icon(cells[pick % len(cells)])
        if "/creature/" in path or "CRE_" in path:
            present = sorted(code for code, (rel, _) in CREATURES.items()
                             if os.path.isfile(os.path.join(self.root, rel)))
            if present:
                data = self.creature_icon(present[pick % len(present)])
                if data is not None:
                    return data
        cells = ITEM_CELLS if "/item/" in path else EQUIP_CELLS if "/equip/" in path else GLYPH_CELLS
        return self.icon(cells[pick % len(cells)])

    def icon(self, index):
        """The icon sheet's cell `index`, doubled, as PNG bytes; None past the
        sheet or when the art has none."""
        if not self.has(ICON_SHEET):
            return None
        key = ("icon", index)

        def paint():
            sheet = self._picture(ICON_SHEET)
            per_row = sheet.width // ICON_CELL
            if index < 0 or index >= per_row * (sheet.height // ICON_CELL):
                return None
            size = ICON_CELL * ICON_SCALE
            picture = Picture(size, size)
            picture.blit(sheet, index % per_row * ICON_CELL, index // per_row * ICON_CELL, ICON_CELL, ICON_CELL,
                         0, 0, ICON_SCALE)
            return picture.png()
        return self._once(key, paint)

    def shaped(self, path):
        """PNG bytes of a SHAPED_PICTURES picture for `path`: the square part
        of its cell stretched over the picture's size, lightened or darkened
        by its factor, clear outside its shape; None for any other path, past
        the sheet or when the art has none."""
        if not self.has(ICON_SHEET):
            return None
        for pattern, (index, light, (cx, cy, side), shape), (w, h) in self.shaped_patterns:
            if pattern.match(path):
                break
        else:
            return None
        if isinstance(index, list):
            # A family of cells: the first number of the file's name picks
            # one (ranks and orbs count from 1).
            number = re.search(r"\d+", path.rsplit("/", 1)[-1])
            index = index[(int(number.group()) - 1 if number else 0) % len(index)]
        key = ("shaped", index, light, cx, cy, side, shape, w, h)

        def paint():
            sheet = self._picture(ICON_SHEET)
            per_row = sheet.width // ICON_CELL
            if index >= per_row * (sheet.height // ICON_CELL):
                return None
            x0, y0 = index % per_row * ICON_CELL + cx, index // per_row * ICON_CELL + cy
            out = Picture(w, h)
            sp, op = sheet.pixels, out.pixels
            for y in range(h):
                for x in range(w):
                    cover = _shape_cover(shape, (x + 0.5) / w, (y + 0.5) / h, w, h)
                    if cover <= 0.0:
                        continue
                    i = ((y0 + y * side // h) * sheet.width + x0 + x * side // w) * 4
                    if shape == "loose":
                        cover = min(1.0, max(sp[i], sp[i + 1], sp[i + 2]) / LOOSE_GROUND)
                    j = (y * w + x) * 4
                    op[j:j + 4] = bytes((min(255, int(sp[i] * light)), min(255, int(sp[i + 1] * light)),
                                         min(255, int(sp[i + 2] * light)), int(sp[i + 3] * cover)))
            return out.png()
        return self._once(key, paint)

    def effect_frame(self, code, index):
        """PNG bytes of frame `index` of decoration effect `code`: a frame of
        one of EFFECT_SHEETS that the art holds (picked by the code), its
        middle EFFECT_SIZE square; None when it holds none."""
        present = [rel for rel in EFFECT_SHEETS if os.path.isfile(os.path.join(self.root, rel))]
        if not present:
            return None
        rel = present[code % len(present)]
        key = ("effect", rel, index)

        def paint():
            sheet = self._picture(rel)
            frames = max(1, sheet.width // EFFECT_FRAME)
            margin = (EFFECT_FRAME - EFFECT_SIZE) // 2
            out = Picture(EFFECT_SIZE, EFFECT_SIZE)
            out.blit(sheet, index % frames * EFFECT_FRAME + margin, margin, EFFECT_SIZE, EFFECT_SIZE, 0, 0)
            return out.png()
        return self._once(key, paint)

    def tile(self, index):
        """Tile `index` of the grassland tileset, cut out whole, as PNG bytes;
        None when the art has no such tile."""
        key = ("tile", index)

        def paint():
            found = self._grassland_tile(index)
            if found is None:
                return None
            sheet, (x, y, w, h) = found
            picture = Picture(w, h)
            picture.blit(sheet, x, y, w, h, 0, 0)
            return picture.png()
        return self._once(key, paint)

    def tile_square(self, index, size):
        """Tile `index` of the grassland, whole, in the middle of a clear
        square (its longer side the square's), brought to size x size, as
        PNG bytes; None when the art has no such tile."""
        key = ("tile-square", index, size)

        def paint():
            found = self._grassland_tile(index)
            if found is None:
                return None
            sheet, (x, y, w, h) = found
            side = max(w, h)
            square = Picture(side, side)
            square.blit(sheet, x, y, w, h, (side - w) // 2, side - h)
            return shrink(square, size).png() if side > size else _grow(square, size).png()
        return self._once(key, paint)

    def battle_ground(self):
        """The fight's ground (BATTLE_GROUND_SIZE): a round of grass tiles,
        its edge fading out, as PNG bytes."""
        return self.round_ground(*BATTLE_GROUND_SIZE)

    def round_ground(self, w, h):
        """A round of grass tiles w x h pixels, its edge fading out, as PNG bytes."""
        key = ("round-ground", w, h)

        def paint():
            ground = self._grass(w, h)
            for y in range(h):
                for x in range(w):
                    dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
                    d = dx * dx + dy * dy
                    i = (y * w + x) * 4 + 3
                    ground.pixels[i] = 0 if d >= 1.0 else min(255, int(255 * (1.0 - d) * 3.0))
            return ground.png()
        return self._once(key, paint)

    def battle_logo(self):
        """The emblem on the fight's ground (BATTLE_LOGO_SIZE): the icon
        sheet's white crossed swords between two shields, on nothing, as PNG
        bytes; None when the art has no icon sheet."""
        if not self.has(ICON_SHEET):
            return None
        key = ("battle-logo",)

        def paint():
            sheet = self._picture(ICON_SHEET)
            per_row = sheet.width // ICON_CELL
            w, h = BATTLE_LOGO_SIZE
            logo = Picture(w, h)
            for index, scale, cx in ((LOGO_SIDE, 3, w // 2 - 130), (LOGO_SIDE, 3, w // 2 + 130),
                                     (LOGO_CENTRE, 5, w // 2)):
                size = ICON_CELL * scale
                logo.blit(sheet, index % per_row * ICON_CELL, index // per_row * ICON_CELL, ICON_CELL, ICON_CELL,
                          cx - size // 2, (h - size) // 2, scale)
            # Only the white glyphs: the cells' stone ground goes.
            px = logo.pixels
            for i in range(0, len(px), 4):
                light = min(px[i], px[i + 1], px[i + 2])
                px[i + 3] = 0 if light < 150 else min(px[i + 3], (light - 150) * 4)
            return logo.png()
        return self._once(key, paint)

    def splash(self, path):
        """A class's splash (SPLASH): the class's own portrait (the one its
        cards show, SPLASH_CLASSES), a man's or a woman's as the path says,
        as high as SPLASH_SIZE in its middle, over a dimmed background of the
        art when it has one; None for another path."""
        m = re.match(SPLASH, path)
        if not m:
            return None
        number = SPLASH_CLASSES.get(m.group(1), 1)
        name = "class-%s%d" % ("f" if m.group(2) == "feminino" or number == 8 else "m", number)
        key = ("splash", name)

        def paint():
            source = self._picture("images/portraits/%s.png" % PORTRAITS[name])
            w, h = SPLASH_SIZE
            try:
                out = self._backdrop_picture(SPLASH_GROUND, w, h)
            except (OSError, ValueError):
                out = Picture(w, h, bytearray(b"\x12\x0f\x0b\xff" * (w * h)))
            face = shrink(source, h) if source.width >= h else _grow(source, h)
            out.blit(face, 0, 0, h, h, (w - h) // 2, 0)
            return out.png()
        return self._once(key, paint)

    def portrait_icon(self, path):
        """The source's portrait that the icon path of a PORTRAIT_CODES code
        shows, made PORTRAIT_SIZE square, as PNG bytes; None for another path
        or a portrait the art lacks."""
        name = PORTRAIT_ICONS.get(path)
        rel = "images/portraits/%s.png" % name
        if name is None or not os.path.isfile(os.path.join(self.root, rel)):
            return None

        def paint():
            source = self._picture(rel)
            return (shrink(source, PORTRAIT_SIZE) if source.width >= PORTRAIT_SIZE else _grow(source, PORTRAIT_SIZE)).png()
        return self._once(("portrait-icon", name), paint)

    def creature_icon_at(self, path):
        """The icon (creature_icon) of the creature a CREATURE_ICON path
        names; None for another path or a creature the art lacks."""
        m = re.match(CREATURE_ICON, path)
        return self.creature_icon("2050010" + m.group(1)) if m else None

    def fantasy_picture(self):
        """The fantasy page's picture (FANTASY_SIZE): the portrait
        FANTASY_PORTRAIT as wide as the picture, standing on its foot, over a
        dimmed background of the art (the splash's) when it has one, as PNG
        bytes; None when the art lacks the portrait."""
        rel = "images/portraits/%s.png" % FANTASY_PORTRAIT
        if not os.path.isfile(os.path.join(self.root, rel)):
            return None
        return self._once(("fantasy", rel, FANTASY_SIZE), lambda: self._fantasy_picture(rel))

    def _fantasy_picture(self, rel):
        w, h = FANTASY_SIZE
        try:
            out = self._backdrop_picture(SPLASH_GROUND, w, h)
        except (OSError, ValueError):
            out = Picture(w, h, bytearray(b"\x12\x0f\x0b\xff" * (w * h)))
        source = self._picture(rel)
        face = shrink(source, w) if source.width >= w else _grow(source, w)
        out.blit(face, 0, 0, w, w, 0, h - w)
        return out.png()

    def portrait(self, name):
        """A class portrait (PORTRAITS) made PORTRAIT_SIZE square, as PNG bytes."""
        return self._once(("portrait", name, PORTRAIT_SIZE),
                          lambda: shrink(self._picture("images/portraits/%s.png" % PORTRAITS[name]), PORTRAIT_SIZE).png())

    def _grassland(self):
        return read_tileset(os.path.join(self.root, "tilesetdefs", "tileset_grassland.txt"))

    def _grassland_tile(self, index):
        """The grassland's sheet and the (x, y, w, h) of its tile `index`;
        None when the art has no tileset or no such tile."""
        try:
            tiles = self._grassland()
            sheet = self._picture(tiles["image"])
        except (OSError, TypeError, ValueError):
            return None
        if index not in tiles["tiles"]:
            return None
        return sheet, tuple(tiles["tiles"][index][:4])

    def _grass(self, width, height):
        """A Picture of width x height pixels laid with the grassland's plain
        grass tiles (when the art has them) over grass green, so that no
        pixel stays transparent."""
        return self._ground("grassland", width, height)

    def _land(self, land):
        """The tileset of `land` (LANDS) and its sheet; the grassland's when
        the art lacks that land's tileset, (an empty set, None) when it has
        none."""
        for name in (land, "grassland"):
            try:
                tiles = read_tileset(os.path.join(self.root, "tilesetdefs", LANDS[name][0]))
                sheet = self._picture(tiles["image"])
            except (OSError, TypeError, ValueError, KeyError):
                continue
            if name in SAND_TINTS:
                # The art has no desert: its cave's floor and rocks, sand-coloured.
                key = ("tinted", name, tiles["image"])
                if key not in self.pictures:
                    self.pictures[key] = _tinted(sheet, SAND_TINTS[name])
                sheet = self.pictures[key]
            return name, tiles, sheet
        return "grassland", {"tiles": {}}, None

    def _tall_pieces(self, land):
        """The tall tiles (trees, rocks, pillars) of `land`'s tileset, as
        (the land shown, its tiles, its sheet)."""
        shown, ids, tall, sheet = self._tall_tiles(land)
        return shown, tall, sheet

    def _tall_tiles(self, land):
        """_tall_pieces with the tileset's number of each piece, as (the land
        shown, the numbers, the tiles, the sheet)."""
        shown, tiles, sheet = self._land(land)
        tall = [(i, t) for i, t in sorted(tiles["tiles"].items()) if t[3] > 96 and t[2] >= 56]
        if shown in SAND_TINTS:
            # Free-standing rocks only: a cave's wall pieces are solid boxes.
            tall = [(i, t) for i, t in tall if 0.1 < _box_share(sheet, t) < 0.6]
        return shown, [i for i, _ in tall], [t for _, t in tall], sheet

    def land_pieces(self, land):
        """How many tall pieces `land` has in the art (land_piece's range)."""
        with self.lock:
            return len(self._tall_pieces(land)[1])

    def piece_kinds(self, land):
        """The tall pieces of `land` (land_piece's numbers) as (the land whose
        pieces they are, the landmarks: its pieces that set a place apart,
        largest first, the scenery: its common pieces, SCENERY_TILES)."""
        with self.lock:
            shown, ids, tall, _ = self._tall_tiles(land)
        scenery_ids = SCENERY_TILES.get(shown, ())
        marks = sorted((n for n, i in enumerate(ids) if i not in scenery_ids),
                       key=lambda n: (-tall[n][2] * tall[n][3], n))
        return shown, marks, [n for n, i in enumerate(ids) if i in scenery_ids]

    def land_piece(self, land, n):
        """The n-th tall piece (a wrap-around index) of `land`, cut out whole,
        as PNG bytes; None when the art has none."""
        def paint():
            _, tall, sheet = self._tall_pieces(land)
            if not tall:
                return None
            x, y, w, h, _, _ = tall[n % len(tall)]
            picture = Picture(w, h)
            picture.blit(sheet, x, y, w, h, 0, 0)
            return picture.png()
        return self._once(("land-piece", land, n), paint)

    def _ground(self, land, width, height, seed=12345):
        """A Picture of width x height pixels laid with the floor tiles of
        `land` (LANDS) over its ground colour, so that no pixel stays
        transparent; `seed` shuffles the tiles."""
        land, tiles, sheet = self._land(land)
        _, fill, floor = LANDS[land]
        if land in SAND_TINTS:
            return _sand(width, height, fill, seed)
        flat = [t for t in tiles["tiles"].values() if t[3] == 32 and t[2] == 64 and floor(sheet, t)]
        picture = Picture(width, height, bytearray(bytes(fill) + b"\xff") * (width * height))
        for row in range(-1, height // 16 + 2) if flat else ():
            for col in range(-1, width // 64 + 2):
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                x, y, w, h, ox, oy = flat[seed % len(flat)]
                cx = col * 64 + (32 if row % 2 else 0)
                cy = row * 16
                picture.blit(sheet, x, y, w, h, cx - ox, cy - oy)
        return picture

    def background(self, width, height, open_points=(), land="grassland", seed=0, pieces=None):
        """A picture of width x height pixels of `land` (LANDS): its floor
        tiles, with its tall pieces (the grassland's trees, the snow's firs,
        the cave's rocks, the dungeon's pillars; only those numbered in
        `pieces` when given) standing on it, none of them within 160 pixels
        of `open_points` (where the player and the NPCs stand). `seed` (a
        map's number) places them."""
        key = ("background", width, height, tuple(open_points), land, seed,
               None if pieces is None else tuple(pieces))
        with self.lock:
            if key in self.cache:
                return self.cache[key]
            shown, tall, sheet = self._tall_pieces(land)
            if pieces is not None:
                tall = [tall[n] for n in pieces if 0 <= n < len(tall)]
            picture = self._ground(shown, width, height, 12345 + 7919 * seed)
            if tall:
                seed = 777 + 104729 * seed
                spots = []
                for _ in range(max(4, width * height // 60000)):
                    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                    px = seed % width
                    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                    py = seed % height
                    if any(abs(px - ox) < 160 and abs(py - oy) < 160 for ox, oy in open_points):
                        continue
                    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                    spots.append((py, px, tall[seed % len(tall)]))
                for py, px, (x, y, w, h, ox, oy) in sorted(spots):
                    picture.blit(sheet, x, y, w, h, px - ox, py - oy)
            self.cache[key] = picture.png()
            return self.cache[key]


def land_for(name):
    """The land (LANDS) a map of this name lies in, by the first word of
    LAND_WORDS its name holds; the grassland for any other."""
    for word, land in LAND_WORDS:
        if word in (name or ""):
            return land
    return "grassland"


def shrink(src, size):
    """`src` scaled down to size x size, each target pixel the average of the
    source pixels it covers (weighted by alpha, so edges keep no dark fringe)."""
    out = Picture(size, size)
    sp, sw = src.pixels, src.width
    for ty in range(size):
        y0, y1 = ty * src.height // size, max(ty * src.height // size + 1, (ty + 1) * src.height // size)
        for tx in range(size):
            x0, x1 = tx * sw // size, max(tx * sw // size + 1, (tx + 1) * sw // size)
            r = g = b = a = n = 0
            for y in range(y0, y1):
                for x in range(x0, x1):
                    i = (y * sw + x) * 4
                    w = sp[i + 3]
                    r, g, b, a, n = r + sp[i] * w, g + sp[i + 1] * w, b + sp[i + 2] * w, a + w, n + 1
            j = (ty * size + tx) * 4
            if a:
                out.pixels[j:j + 4] = bytes((r // a, g // a, b // a, a // n))
    return out


def _shape_cover(shape, u, v, w, h):
    """How much of the pixel at (u, v) of a w x h picture (0..1 across) a
    SHAPED_PICTURES shape covers: 1 inside, 0 outside, a pixel's width of
    soft edge between (so that a drawn line or triangle has no stair
    steps)."""
    if shape in ("box", "bar", "loose"):
        return 1.0
    if shape == "vial":
        # A standing capsule half the picture wide, round at both ends, of
        # glass: the figure it stands over shows through.
        r = w / 4.0
        x, y = u * w, min(max(v * h, r), h - r)
        off = ((x - w / 2.0) ** 2 + (v * h - y) ** 2) ** 0.5 - r
        return VIAL_GLASS * max(0.0, min(1.0, 0.5 - off))
    if shape in ("falling", "rising"):
        # A band along the diagonal, a tenth of the width wide.
        along = 1.0 - u if shape == "rising" else u
        off = abs(along - v) * min(w, h)
        half = 0.08 * min(w, h)
        return max(0.0, min(1.0, half - off + 0.5))
    # A triangle with its tip at the top ("up") or the bottom ("down").
    depth = v if shape == "up" else 1.0 - v
    off = (abs(u - 0.5) - depth / 2) * w
    return max(0.0, min(1.0, 0.5 - off))


def _fit(src, width, height, tall=False):
    """`src` scaled (nearest pixel, its proportions kept) to fit a clear
    width x height picture, in the middle of its width and standing on its
    bottom; `tall`: as high as the picture, its sides cut where wider."""
    k = height / src.height if tall else min(width / src.width, height / src.height)
    w, h = max(1, int(src.width * k)), max(1, int(src.height * k))
    out = Picture(width, height)
    x0, y0 = (width - w) // 2, height - h
    for y in range(h):
        sy = min(src.height - 1, int(y / k))
        for x in range(max(0, -x0), min(w, width - x0)):
            i = (sy * src.width + min(src.width - 1, int(x / k))) * 4
            j = ((y0 + y) * width + x0 + x) * 4
            out.pixels[j:j + 4] = src.pixels[i:i + 4]
    return out


def icon_cell_for_name(name):
    """The icon sheet's cell for a demo item's name (ITEM_ICONS, else the
    first word of ICON_WORDS in it, picked by the name), or None."""
    if not isinstance(name, str):
        return None
    if name in ITEM_ICONS:
        return ITEM_ICONS[name]
    for word, cells in ICON_WORDS:
        if word in name:
            return cells[zlib.crc32(name.encode("utf-8")) % len(cells)]
    return None


def _grow(src, size):
    """A square `src` brought up to size x size, nearest pixel."""
    out = Picture(size, size)
    for y in range(size):
        for x in range(size):
            i = (y * src.height // size * src.width + x * src.width // size) * 4
            out.pixels[(y * size + x) * 4:(y * size + x) * 4 + 4] = src.pixels[i:i + 4]
    return out


def read_tileset(path):
    image, tiles = None, {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("img="):
                image = line[4:]
            elif line.startswith("tile="):
                parts = [int(v) for v in line[5:].split(",")[:7]]
                if len(parts) == 7:
                    tiles[parts[0]] = tuple(parts[1:])
    return {"image": image, "tiles": tiles}


def _greenish(sheet, tile):
    x, y, w, h = tile[:4]
    r = g = b = n = pale = samples = 0
    for yy in range(y, min(y + h, sheet.height), 2):
        for xx in range(x, min(x + w, sheet.width), 2):
            i = (yy * sheet.width + xx) * 4
            samples += 1
            pr, pg, pb = sheet.pixels[i], sheet.pixels[i + 1], sheet.pixels[i + 2]
            if sheet.pixels[i + 3] > 0 and min(pr, pg, pb) > 170:
                pale += 1
            if sheet.pixels[i + 3] > 200:
                r, g, b, n = r + pr, g + pg, b + pb, n + 1
    # Plain grass: a whole floor diamond (half the box), green on the whole,
    # no snow or pale stone in it.
    return n > 0.4 * samples and pale == 0 and g > r * 1.05 and g > b * 1.2


def _floor_shares(sheet, tile):
    """(the share of the tile's box that is solid, the share of its solid
    pixels that are pale) of a floor tile."""
    x, y, w, h = tile[:4]
    n = pale = samples = 0
    for yy in range(y, min(y + h, sheet.height), 2):
        for xx in range(x, min(x + w, sheet.width), 2):
            i = (yy * sheet.width + xx) * 4
            samples += 1
            if sheet.pixels[i + 3] > 200:
                n += 1
                pale += min(sheet.pixels[i], sheet.pixels[i + 1], sheet.pixels[i + 2]) > 150
    return n / max(1, samples), pale / max(1, n)


def _snowy(sheet, tile):
    # A whole floor diamond of snow: pale on the whole.
    solid, pale = _floor_shares(sheet, tile)
    return solid > 0.4 and pale > 0.6


def _box_share(sheet, tile):
    """The share of a tile's box that is solid."""
    x, y, w, h = tile[:4]
    n = samples = 0
    for yy in range(y, min(y + h, sheet.height), 2):
        for xx in range(x, min(x + w, sheet.width), 2):
            samples += 1
            n += sheet.pixels[(yy * sheet.width + xx) * 4 + 3] > 200
    return n / max(1, samples)


def _sand(width, height, colour, seed):
    """A Picture of painted sand: `colour` in long ripples of light and
    shade across the map, grained; `seed` shifts the ripples."""
    import math
    r0, g0, b0 = colour
    phase = (seed % 997) / 997.0 * 6.283
    out = bytearray(width * height * 4)
    grain = seed & 0x7FFFFFFF or 1
    for y in range(height):
        for x in range(width):
            grain = (grain * 1103515245 + 12345) & 0x7FFFFFFF
            light = 1.0 + 0.07 * math.sin(x * 0.021 + y * 0.043 + phase + 1.5 * math.sin(x * 0.004)) \
                + ((grain >> 16) % 9 - 4) * 0.008
            i = (y * width + x) * 4
            out[i] = min(255, int(r0 * light))
            out[i + 1] = min(255, int(g0 * light))
            out[i + 2] = min(255, int(b0 * light))
            out[i + 3] = 255
    return Picture(width, height, out)


def _plain_floor(sheet, tile):
    # A whole floor diamond with nothing laid on it (no rails, no bones): its
    # solid pixels close to their mean lightness.
    if _floor_shares(sheet, tile)[0] <= 0.4:
        return False
    x, y, w, h = tile[:4]
    values = []
    for yy in range(y, min(y + h, sheet.height), 2):
        for xx in range(x, min(x + w, sheet.width), 2):
            i = (yy * sheet.width + xx) * 4
            if sheet.pixels[i + 3] > 200:
                values.append(sheet.pixels[i] * 3 + sheet.pixels[i + 1] * 6 + sheet.pixels[i + 2])
    mean = sum(values) / len(values)
    return sum(abs(v - mean) for v in values) / len(values) < 100


def _whole_floor(sheet, tile):
    # A whole floor diamond (half the box): stone, earth or boards.
    return _floor_shares(sheet, tile)[0] > 0.4


def _tinted(sheet, tint):
    """A copy of `sheet` whose every pixel takes the colour `tint` (r, g, b at
    full light) at the pixel's own lightness, its alpha kept."""
    src, out = sheet.pixels, bytearray(sheet.pixels)
    tr, tg, tb = tint
    for i in range(0, len(src), 4):
        light = 0.35 + 0.65 * min(1.0, (src[i] * 3 + src[i + 1] * 6 + src[i + 2]) / 1200.0)
        out[i], out[i + 1], out[i + 2] = int(tr * light), int(tg * light), int(tb * light)
    return Picture(sheet.width, sheet.height, out)


# The lands of the demo's maps: each its tileset of the art, the colour under
# its tiles, and which of its flat tiles make its plain floor. The desert is
# the cave's tileset in the colour of SAND_TINTS.
LANDS = {"grassland": ("tileset_grassland.txt", (0x4a, 0x5a, 0x2a), _greenish),
         "desert": ("tileset_cave.txt", (0xd2, 0xb4, 0x78), _plain_floor),
         "snow": ("tileset_snowplains.txt", (0xc8, 0xcd, 0xd7), _snowy),
         "cave": ("tileset_cave.txt", (0x3c, 0x32, 0x2a), _whole_floor),
         "dungeon": ("tileset_dungeon.txt", (0x32, 0x32, 0x37), _whole_floor)}
# A map's land by a word of its name (first match wins), so that a player can
# tell a fortress from a glacier or a mine.
LAND_WORDS = [("Gelad", "snow"), ("Geleira", "snow"), ("Gelo", "snow"), ("Boreal", "snow"), ("Norte", "snow"),
              ("Picos", "snow"), ("Planalto", "snow"), ("Cume", "snow"),
              ("Gruta", "cave"), ("Caverna", "cave"), ("Mina", "cave"), ("Abismo", "cave"), ("Cânion", "cave"),
              ("Desfiladeiro", "cave"), ("Vulcão", "cave"), ("Deserto", "desert"), ("Oásis", "desert"),
              ("Fortaleza", "dungeon"), ("Ruínas", "dungeon"), ("Templo", "dungeon"), ("Cemitério", "dungeon"),
              ("Torre", "dungeon"), ("Cidadela", "dungeon"), ("Santuário", "dungeon"), ("Sombras", "dungeon"),
              ("Petrificada", "dungeon")]
SAND_TINTS = {"desert": (0xf0, 0xd2, 0x96)}
# The common pieces of a land's tileset (its trees), which every map of the
# land may show; its other tall pieces (houses, ruins, cave mouths, stone
# circles, stairs, rocks) are landmarks, each on one map only.
SCENERY_TILES = {"grassland": range(248, 256), "snow": range(244, 248)}


def _prepare_creature(root, code):
    FlareArt(root).warm_creatures(CREATURE_MOTIONS, (code,))


def prepare_creatures(root):
    """Paints every frame of CREATURE_MOTIONS in every facing of every
    creature the demo's maps show (FlareArt.map_creatures) into the folder
    of kept pictures (QZ_DEMO_ART_CACHE), each creature in a process of its
    own, so that a service started after it finds them painted: a map's
    monsters stand there in their figures at a newcomer's first visit,
    never as boxes waiting on the service's painting. Frames painted before
    are read back, not painted again. The number of creatures."""
    codes = FlareArt(root).map_creatures()
    import multiprocessing
    with multiprocessing.get_context("fork").Pool(max(1, min(len(codes), os.cpu_count() or 1))) as pool:
        pool.starmap(_prepare_creature, [(root, code) for code in codes])
    return len(codes)


def write_ui(art, ui_dir, out_dir):
    """Makes `out_dir` the interface folder `ui_dir` with the class portraits
    of PORTRAITS and the fantasy page's picture (FANTASY_PICTURE) in place of
    its own and the playlist's music of
    demo_sound.PLAYLIST under "audio": every other entry is a link to the
    original, so document edits show at once. The portraits are converted
    once; a later run with the same table and source keeps them."""
    img_in, img_out = os.path.join(ui_dir, "img"), os.path.join(out_dir, "img")
    os.makedirs(img_out, exist_ok=True)

    def link_all(src, dst, skip):
        wanted = {name for name in os.listdir(src) if name not in skip}
        for name in os.listdir(dst):
            path = os.path.join(dst, name)
            if os.path.islink(path) and (name not in wanted or os.readlink(path) != os.path.join(src, name)):
                os.unlink(path)
        for name in wanted:
            path = os.path.join(dst, name)
            if not os.path.lexists(path):
                os.symlink(os.path.join(src, name), path)

    link_all(os.path.abspath(ui_dir), out_dir, {"img", "web"})
    pictures = {name + ".jpg" for name in PORTRAITS}
    link_all(os.path.abspath(img_in), img_out, pictures)
    for name, other in UI_ALIASES.items():
        path, source = os.path.join(img_out, name), os.path.join(os.path.abspath(img_in), other)
        if not os.path.lexists(path) and os.path.isfile(source):
            os.symlink(source, path)
    stamp_path = os.path.join(img_out, ".portraits")
    stamp = repr((art.root, sorted(PORTRAITS.items()), PORTRAIT_SIZE, FANTASY_PORTRAIT, FANTASY_SIZE))
    try:
        with open(stamp_path, encoding="utf-8") as f:
            done = f.read() == stamp
    except OSError:
        done = False
    # The fantasy page's picture: the art's when it has the portrait, else
    # the interface folder's own.
    web_in, web_out = os.path.join(ui_dir, "web"), os.path.join(out_dir, "web")
    os.makedirs(web_out, exist_ok=True)
    fantasy_name = os.path.basename(FANTASY_PICTURE)
    fantasy_path = os.path.join(web_out, fantasy_name)
    has_fantasy = os.path.isfile(os.path.join(art.root, "images", "portraits", FANTASY_PORTRAIT + ".png"))
    if not has_fantasy and os.path.lexists(fantasy_path) and not os.path.islink(fantasy_path):
        os.unlink(fantasy_path)
    link_all(os.path.abspath(web_in), web_out, {fantasy_name} if has_fantasy else set())
    if has_fantasy and (not done or not os.path.isfile(fantasy_path)):
        with open(fantasy_path, "wb") as f:
            f.write(art.fantasy_picture())
    # The window icon, when the interface folder has none of its own.
    icon_path = os.path.join(img_out, "icon.png")
    if not os.path.lexists(icon_path):
        data = art.icon(WINDOW_ICON)
        if data is not None:
            with open(icon_path, "wb") as f:
                f.write(data)
    # The playlist's music too (converted once, kept beside the pictures).
    demo_sound.write_music(art.root, out_dir)
    if done and all(os.path.isfile(os.path.join(img_out, p)) for p in pictures):
        return
    # The client reads pictures by their content, so PNG data keeps the
    # ".jpg" names the interface asks for.
    for name in PORTRAITS:
        with open(os.path.join(img_out, name + ".jpg"), "wb") as f:
            f.write(art.portrait(name))
    with open(stamp_path, "w", encoding="utf-8") as f:
        f.write(stamp)


if __name__ == "__main__":
    import sys
    if not (len(sys.argv) == 5 and sys.argv[1] == "ui" or len(sys.argv) == 4 and sys.argv[1] == "creatures"):
        sys.exit("usage: demo_art.py ui ART_ROOT UI_DIR OUT_DIR\n"
                 "       demo_art.py creatures ART_ROOT CACHE_DIR")
    if not FlareArt.usable(sys.argv[2]):
        sys.exit("demo_art: no art under %r" % sys.argv[2])
    if sys.argv[1] == "ui":
        write_ui(FlareArt(sys.argv[2]), sys.argv[3], sys.argv[4])
    else:
        os.environ["QZ_DEMO_ART_CACHE"] = sys.argv[3]
        prepare_creatures(sys.argv[2])
