"""The maps of the fake service's world map: every node the client's world
map draws (two pages) is a map of this world, with a name, a suggested
level and sample monsters for the manifest of routes_worldmap.py, and a
plain generated scene (routes_game.py) whose background and mask
routes_map.py serves, so that travelling to any node lands somewhere.

The maps 300 and 301 have no name in the manifest: the client names them
itself. Their scenes carry the names the client shows.
"""

# The size of a world-map map in world units, and of its background picture
# in pixels (a fifth of it each way). The two maps the client peoples itself
# (300, the town, and 301, whose townsfolk it places at fixed points) keep
# the size its people stand in; every other map has its own of SIZES, picked
# by its number.
WORLD_SIZE = (2000, 1500)
BACKGROUND_SCALE = 5
SIZES = [(2000, 1500), (2400, 1600), (1800, 1400), (2800, 1800), (2200, 1900), (2600, 1500), (1600, 1300),
         (3000, 2000), (2400, 2100)]
CLIENT_PEOPLED = (300, 301)
# Arrivals keep this far from a map's edges and from its blocked top tenth.
ARRIVAL_MARGIN = 400


def world_size(map_id):
    if map_id in CLIENT_PEOPLED:
        return WORLD_SIZE
    return SIZES[(map_id * 7 + map_id // 9) % len(SIZES)]


def background_size(map_id):
    width, height = world_size(map_id)
    return width // BACKGROUND_SCALE, height // BACKGROUND_SCALE


def arrival(map_id):
    """Where a character lands on a world-map map (a portal's or a pin's
    travel): each map its own point, on the walkable ground below the
    blocked top tenth (routes_map.py's masks), well inside the map so that
    its monsters and objects stand around it."""
    width, height = world_size(map_id)
    numbers = (map_id * 2654435761) & 0xFFFFFFFF
    top = max(height // 10, 0) + ARRIVAL_MARGIN
    x = ARRIVAL_MARGIN + numbers % 997 * (width - 2 * ARRIVAL_MARGIN) // 997
    y = top + (numbers >> 12) % 991 * (height - ARRIVAL_MARGIN - top) // 991
    return x - x % 10, y - y % 10

# Map id -> (name, suggested level, [(monster, icon or "")], monster level label).
MAPS = {
    1: ("Planície de Orvel", 1, [("Slime", "/icon/monstro-1.png"), ("Coelho", "")], "Nv. 1-5"),
    2: ("Bosque Sombrio", 8, [("Lobo", ""), ("Aranha", "")], "Nv. 8-12"),
    3: ("Colinas Douradas", 15, [], ""),
    4: ("Vale dos Ventos", 18, [("Harpia", "")], "Nv. 18-20"),
    5: ("Lago Espelhado", 6, [("Sapo Gigante", "/icon/monstro-3.png")], "Nv. 6-8"),
    6: ("Pântano Verde", 12, [("Lodo", ""), ("Crocodilo", "")], "Nv. 12-14"),
    7: ("Campos de Trigo", 4, [("Espantalho", "")], "Nv. 4-6"),
    8: ("Floresta de Bétulas", 10, [("Urso Pardo", "/icon/monstro-4.png")], "Nv. 10-12"),
    9: ("Cidadela", 1, [], ""),
    10: ("Torre do Mago", 42, [("Aprendiz Sombrio", "")], "Nv. 42-44"),
    11: ("Porto das Gaivotas", 20, [("Pirata", ""), ("Caranguejo", "")], "Nv. 20-22"),
    12: ("Montes Gelados", 36, [("Lobo de Gelo", "/icon/monstro-5.png")], "Nv. 36-38"),
    13: ("Desfiladeiro Rubro", 33, [("Salamandra", "")], "Nv. 33-35"),
    14: ("Ruínas Antigas", 16, [("Esqueleto", ""), ("Múmia", "")], "Nv. 16-18"),
    15: ("Trilha dos Pinheiros", 5, [("Javali", "")], "Nv. 5-7"),
    16: ("Gruta Úmida", 14, [("Morcego", "/icon/monstro-6.png")], "Nv. 14-16"),
    17: ("Prado Florido", 3, [("Abelha", "")], "Nv. 3-5"),
    18: ("Mina Abandonada", 22, [("Goblin Mineiro", "")], "Nv. 22-24"),
    19: ("Estrada Real", 9, [("Bandido", "")], "Nv. 9-11"),
    20: ("Deserto Escaldante", 28, [("Escorpião", "/icon/monstro-7.png"), ("Serpente", "")], "Nv. 28-30"),
    21: ("Oásis Perdido", 26, [("Camelo Bravo", "")], "Nv. 26-28"),
    22: ("Costa dos Corais", 24, [("Tritão", "")], "Nv. 24-26"),
    23: ("Bosque dos Elfos", 11, [("Fada Travessa", "")], "Nv. 11-13"),
    24: ("Ponte de Pedra", 13, [("Troll da Ponte", "/icon/monstro-8.png")], "Nv. 13-15"),
    25: ("Planalto Nublado", 38, [("Grifo", "")], "Nv. 38-40"),
    26: ("Templo Submerso", 40, [("Naga", ""), ("Enguia Elétrica", "")], "Nv. 40-42"),
    27: ("Picos Trovejantes", 46, [("Elemental do Trovão", "")], "Nv. 46-48"),
    28: ("Fortaleza Negra", 50, [("Cavaleiro Negro", "/icon/monstro-9.png")], "Nv. 50-52"),
    29: ("Colinas do Eco", 17, [("Eco Errante", "")], "Nv. 17-19"),
    30: ("Vila dos Pescadores", 7, [], ""),
    31: ("Cânion Seco", 30, [("Abutre", "")], "Nv. 30-32"),
    32: ("Ilha das Tartarugas", 32, [("Tartaruga Anciã", "")], "Nv. 32-34"),
    33: ("Floresta Petrificada", 44, [("Gárgula", "")], "Nv. 44-46"),
    34: ("Santuário da Lua", 34, [("Espírito Lunar", "/icon/monstro-10.png")], "Nv. 34-36"),
    35: ("Caverna de Cristal", 35, [("Golem de Cristal", "")], "Nv. 35-37"),
    36: ("Jardim Suspenso", 19, [("Planta Carnívora", "")], "Nv. 19-21"),
    37: ("Cemitério Esquecido", 27, [("Zumbi", ""), ("Fantasma", "")], "Nv. 27-29"),
    38: ("Vulcão Adormecido", 48, [("Dragão de Lava", "/icon/monstro-11.png")], "Nv. 48-50"),
    39: ("Geleira Eterna", 52, [("Yeti", "")], "Nv. 52-54"),
    40: ("Acampamento Orc", 21, [("Orc Guerreiro", "")], "Nv. 21-23"),
    41: ("Baía Tranquila", 23, [("Água-viva", "")], "Nv. 23-25"),
    42: ("Mercado do Leste", 1, [], ""),
    43: ("Bosque Assombrado", 29, [("Árvore Viva", "")], "Nv. 29-31"),
    44: ("Praia do Farol", 25, [("Caranguejo Rei", "")], "Nv. 25-27"),
    55: ("Terras Altas do Norte", 55, [("Mamute", "")], "Nv. 55-57"),
    56: ("Floresta Boreal", 57, [("Urso Polar", "/icon/monstro-12.png")], "Nv. 57-59"),
    61: ("Pântano das Brumas", 60, [("Bruxa do Pântano", "")], "Nv. 60-62"),
    67: ("Ruínas de Kael", 62, [("Guardião de Pedra", "")], "Nv. 62-64"),
    70: ("Vale das Sombras", 64, [("Sombra Errante", "")], "Nv. 64-66"),
    71: ("Cume do Dragão", 70, [("Dragão Ancião", "/icon/monstro-13.png")], "Nv. 70-72"),
    88: ("Abismo Profundo", 75, [("Demônio Menor", "")], "Nv. 75-77"),
    300: (None, 30, [("Golem", "/icon/monstro-2.png")], "Nv. 30"),
    301: (None, 32, [], ""),
    525: ("Arquipélago Perdido", 68, [("Serpente Marinha", "")], "Nv. 68-70"),
}

# The names the client gives the two unnamed maps, for their scenes.
SCENE_NAMES = {300: "Orvel Center", 301: "Vila Élfica da Fonte Cristalina"}


def manifest_entry(map_id):
    name, level, monsters, label = MAPS[map_id]
    entry = {"level": level}
    if name:
        entry["name"] = name
    if monsters:
        entry["sampleMonsters"] = [m for m, _ in monsters]
        if any(icon for _, icon in monsters):
            entry["sampleMonsterIcons"] = [icon for _, icon in monsters]
    if label:
        entry["monsterLevelLabel"] = label
    return entry


def scene_name(map_id):
    return MAPS[map_id][0] or SCENE_NAMES[map_id]


def scene(map_id):
    """The scene description of a world-map map, as routes_game.py's SCENES."""
    width, height = world_size(map_id)
    return {"mapId": map_id, "name": scene_name(map_id), "width": width, "height": height, "mapLocked": False,
            "sceneObjects": [], "background": {"url": "/mapas/%d.jpg" % map_id},
            "collision": {"url": "/mapas/%d.bin" % map_id, "width": width, "height": height}}
