#pragma once
// The QZ_* variables that drive automated runs, screenshots and measurements,
// read from the environment once, on first use, into one record. Each field
// is named after its variable (QZ_BOT_USER -> botUser).

#include <string>

namespace qz {

// One variable as it was found.
struct EnvHook {
    bool set = false;    // present, perhaps empty
    std::string value;

    explicit operator bool() const { return set; }
    // The value as getenv gives it: null when unset.
    const char* get() const { return set ? value.c_str() : nullptr; }
    // The value, or null when unset or empty.
    const char* nonEmpty() const { return set && !value.empty() ? value.c_str() : nullptr; }
    // True once per process (per reload), and only when the variable is set:
    // one-shot hooks fire through it.
    bool fireOnce() const {
        if (!set || fired_) return false;
        fired_ = true;
        return true;
    }

private:
    mutable bool fired_ = false;
};

struct TestHooks {
    // Signing in without a person: the bot account, saved account, character and where it stops.
    EnvHook botUser;  // QZ_BOT_USER: account name the bot signs in with
    EnvHook botPass;  // QZ_BOT_PASS: its password
    EnvHook botRemember;  // QZ_BOT_REMEMBER: ticks "remember me"
    EnvHook botSaved;  // QZ_BOT_SAVED: signs in with this saved account instead
    EnvHook botChar;  // QZ_BOT_CHAR: name of the character to enter
    EnvHook stayWorlds;  // QZ_STAY_WORLDS: the bot stops at the world list
    EnvHook stayLobby;  // QZ_STAY_LOBBY: the bot stops at the character list
    EnvHook testLeave;  // QZ_TEST_LEAVE: leaves the map after a while ("worlds": back to the world list)
    EnvHook loginReg;  // QZ_LOGIN_REG: opens the login screen in register mode
    EnvHook menuPreview;  // QZ_MENU_PREVIEW: start document shown for a screenshot
    EnvHook langTeste;  // QZ_LANG_TESTE: "en" switches the language pack on at start

    // Windows opened or driven right after entering the map.
    EnvHook charSel;  // QZ_CHAR_SEL: character window: selected item
    EnvHook charDo;  // QZ_CHAR_DO: character window: script
    EnvHook charOpen;  // QZ_CHAR_OPEN: opens the character window
    EnvHook charAct;  // QZ_CHAR_ACT: character window: action
    EnvHook starSel;  // QZ_STAR_SEL: character window: selected star (1-12)
    EnvHook petOpen;  // QZ_PET_OPEN: opens the pet window
    EnvHook petDo;  // QZ_PET_DO: pet window: script
    EnvHook npcshopOpen;  // QZ_NPCSHOP_OPEN: opens this NPC shop
    EnvHook npcTap;  // QZ_NPC_TAP: NPC ids, the first one in the scene is tapped once in the map
    EnvHook npcTapReal;  // QZ_NPC_TAP_REAL: the tap is a real world press and release
    EnvHook npcTapEvery;  // QZ_NPC_TAP_EVERY: the tap repeats after this many seconds
    EnvHook npcTapAt;  // QZ_NPC_TAP_AT: game seconds after which the tap comes once the map is whole (8 at the latest)
    EnvHook npcDo;  // QZ_NPC_DO: NPC shop or dialog script, run after the tap
    EnvHook noBrowser;  // QZ_NO_BROWSER: pages meant for the system browser are only logged
    EnvHook marketOpen;  // QZ_MARKET_OPEN: opens the market
    EnvHook marketDo;  // QZ_MARKET_DO: market: script
    EnvHook bagOpen;  // QZ_BAG_OPEN: opens the bag
    EnvHook bagTest;  // QZ_BAG_TEST: bag: test layout
    EnvHook bagDo;  // QZ_BAG_DO: bag: script run when the inventory arrives
    EnvHook chatOpen;  // QZ_CHAT_OPEN: opens the chat
    EnvHook chatFill;  // QZ_CHAT_FILL: fills the chat with lines
    EnvHook chatSize;  // QZ_CHAT_SIZE: chat size step (0-4)
    EnvHook cfgOpen;  // QZ_CFG_OPEN: opens the settings window
    EnvHook cfgTab;  // QZ_CFG_TAB: settings tab (0-5)
    EnvHook hudTest;  // QZ_HUD_TEST: HUD test arrangement
    EnvHook hudEdit;  // QZ_HUD_EDIT: HUD edit mode script
    EnvHook toastHold;  // QZ_TOAST_HOLD: the toast keeps its text after its end time
    EnvHook testWorld;  // QZ_TEST_WORLD: world (line) the HUD switches to 20 s after it is first seen
    EnvHook fakeDress;  // QZ_FAKE_DRESS: outfit resource code worn
    EnvHook fakeMount;  // QZ_FAKE_MOUNT: mount shown
    EnvHook syspanel;  // QZ_SYSPANEL: systems panel opened by key
    EnvHook syspanelDo;  // QZ_SYSPANEL_DO: systems panel: script
    EnvHook syspanelShot;  // QZ_SYSPANEL_SHOT: directory for the panel script's screenshots (else QZ_SEQ_SHOT's)
    EnvHook syspanelAt;  // QZ_SYSPANEL_AT: offline, game seconds after which the panel hook opens once no picture is in flight (8 at the latest)
    EnvHook fakeQuest;  // QZ_FAKE_QUEST: quest manager: file whose array replaces the accepted quests of a push
    EnvHook fakeQuestSel;  // QZ_FAKE_QUEST_SEL: quest manager: qid selected when a push arrives
    EnvHook sysOpen;  // QZ_SYS_OPEN: opens the systems window
    EnvHook sysScroll;  // QZ_SYS_SCROLL: systems window scroll
    EnvHook openSeq;  // QZ_OPEN_SEQ: scripted sequence of window steps
    EnvHook seqShot;  // QZ_SEQ_SHOT: directory for the sequence's screenshots
    EnvHook modalAuto;  // QZ_MODAL_AUTO: answers modal dialogs by itself
    EnvHook dialogProbe;  // QZ_DIALOG_PROBE: registers the panel "test-dialogs" that opens each panel dialog
    EnvHook windrag;  // QZ_WINDRAG: window drags to replay
    EnvHook itemtipAt;  // QZ_ITEMTIP_AT: "x,y" where an item tooltip is shown
    EnvHook tipPreview;  // QZ_TIP_PREVIEW: shows a tooltip preview

    // Server pushes and replies made up on the spot.
    EnvHook panelOffline;  // QZ_PANEL_OFFLINE: panels work without the service
    EnvHook secpwTest;  // QZ_SECPW_TEST: security password setup popup
    EnvHook banTest;  // QZ_BAN_TEST: ban notice
    EnvHook secTest;  // QZ_SEC_TEST: security notices (count)
    EnvHook quizFake;  // QZ_QUIZ_FAKE: quiz (JSON)
    EnvHook giftFake;  // QZ_GIFT_FAKE: gift popup (JSON)
    EnvHook quizFakeResult;  // QZ_QUIZ_FAKE_RESULT: quiz result (JSON)
    EnvHook sayCmd;  // QZ_SAY_CMD: chat commands sent
    EnvHook tempbagFake;  // QZ_TEMPBAG_FAKE: temporary bag contents
    EnvHook tradeTest;  // QZ_TRADE_TEST: asks this player to trade, fills and locks the offer
    EnvHook pmTest;  // QZ_PM_TEST: opens a private chat with this player id and sends a greeting
    EnvHook tradeChattest;  // QZ_TRADE_CHATTEST: a made-up finished-trade report in the chat
    EnvHook fakeWorlds;  // QZ_FAKE_WORLDS: world list player counts
    EnvHook fakeWedding;  // QZ_FAKE_WEDDING: wedding stage with test NPCs
    EnvHook fakeBrother;  // QZ_FAKE_BROTHER: brotherhood panel: sample data (0 forming, 1 sworn, 2 quest running)
    EnvHook teleTest;  // QZ_TELE_TEST: NPC sync outside the map
    EnvHook npcPreview;  // QZ_NPC_PREVIEW: "0" hides the built-in preview NPCs
    EnvHook flyTest;  // QZ_FLY_TEST: flight value used
    EnvHook autowalk;  // QZ_AUTOWALK: the player walks by itself
    EnvHook groundBg;  // QZ_GROUND_BG: local file used as the map ground
    EnvHook flyfxDemo;  // QZ_FLYFX_DEMO: item fly-to-bag demo at this time
    EnvHook flyfxClosed;  // QZ_FLYFX_CLOSED: the demo keeps the bag closed
    EnvHook flyfxSlow;  // QZ_FLYFX_SLOW: slows the fly-to-bag effect

    // Samples of the chat prompts, shown a while after entering the map.
    EnvHook testPin;  // QZ_TEST_PIN: "name|message" pinned above the chat log 25 s into the map
    EnvHook testRadar;  // QZ_TEST_RADAR: the micro radar with sample matches 45 s into the map

    // The feature panels' own switches (each read only by its panel).
    EnvHook petFrame;  // QZ_PET_FRAME: pet preview: frame shown instead of the clock-driven one
    EnvHook petDebug;  // QZ_PET_DEBUG: pet preview: every new decorator is logged
    EnvHook petskDrag;  // QZ_PETSK_DRAG: pet window: one drag of a pet skill onto a hotbar slot, every stage logged
    EnvHook alchemyFake;  // QZ_ALCHEMY_FAKE: alchemy panel: JSON file that replaces its data request
    EnvHook advmFake;  // QZ_ADVM_FAKE: adventure medal panel: JSON data used instead of the request (with QZ_PANEL_OFFLINE)
    EnvHook horcruxFake;  // QZ_HORCRUX_FAKE: decoration panel: JSON file loaded instead of asking for its data
    EnvHook fakeScrolls;  // QZ_FAKE_SCROLLS: nucleus panel: sample fortification and scroll views
    EnvHook bdAutopage;  // QZ_BD_AUTOPAGE: daily boss panel: turns its page by the game clock
    EnvHook bdFilter;  // QZ_BD_FILTER: daily boss panel: filter chosen when it opens (0-8)
    EnvHook fakeBp;  // QZ_FAKE_BP: battle pass panel: JSON file used instead of the request (with QZ_PANEL_OFFLINE)
    EnvHook natalSel;  // QZ_NATAL_SEL: advent calendar panel: door preselected when it opens
    EnvHook enigmaLog;  // QZ_ENIGMA_LOG: maze panel: every maze push also on stderr
    EnvHook wawaMode;  // QZ_WAWA_MODE: pet-soul card panel: mode chosen (0-3)
    EnvHook wawaExp;  // QZ_WAWA_EXP: pet-soul card panel: slot preset once
    EnvHook wawaTip;  // QZ_WAWA_TIP: pet-soul card panel: tooltip key shown on its first page
    EnvHook fakeVipshop;  // QZ_FAKE_VIPSHOP: VIP shop panel: sample state instead of the request
    EnvHook fakeVipshopTab;  // QZ_FAKE_VIPSHOP_TAB: VIP shop panel: tab of the sample state
    EnvHook tcardFake;  // QZ_TCARD_FAKE: time card panel: JSON file used as its info
    EnvHook arqFake;  // QZ_ARQ_FAKE: archive panel: JSON file used as its state, calls simulated locally
    EnvHook rankFake;  // QZ_RANK_FAKE: rankings panel: JSON file used as the ranking reply

    // Dumps, logs and measurements.
    EnvHook dumpEv;  // QZ_DUMP_EV: event names written to the log (filter)
    EnvHook dumpInv;  // QZ_DUMP_INV: inventory dump file
    EnvHook dumpEq;  // QZ_DUMP_EQ: equipment dump file
    EnvHook dumpPets;  // QZ_DUMP_PETS: pets dump file
    EnvHook sayLog;  // QZ_SAY_LOG: chat lines also on stderr
    EnvHook battleLog;  // QZ_BATTLE_LOG: battle commands, taps and playback steps on stderr
    EnvHook wkShot;  // QZ_WK_SHOT: path prefix of the screenshots taken at a battle effect's key moments
    EnvHook zoomTest;  // QZ_ZOOM_TEST: interface zoom steps measured
    EnvHook windragBench;  // QZ_WINDRAG_BENCH: window drag benchmark
    EnvHook atlasPages;  // QZ_ATLAS_PAGES: texture atlas page limit
    EnvHook background;  // QZ_BACKGROUND: runs without music (background run)
    EnvHook sfxLog;  // QZ_SFX_LOG: every sound effect started and every effect file downloaded goes to the log
    EnvHook clockRate;  // QZ_CLOCK_RATE: game seconds per wall second (1-16), so waits keyed to game time pass sooner
    EnvHook fpsCap;  // QZ_FPS_CAP: frames a second at most over the settings' cap (1-120, 120 none), so a test run draws fewer
    EnvHook pollGiveUp;  // QZ_POLL_GIVEUP_S: seconds of failing polls that end the session (1-60), so that a test of an outage need not wait the whole minute
    EnvHook cpuCount;  // QZ_CPU_COUNT: processor count the client believes it has (1-1024), so that a test runs as a machine of that size would

    // Switches of the battle scene, its windows, effects and playback, each read only there.
    EnvHook battleDo;  // QZ_BATTLE_DO
    EnvHook battleNpc;  // QZ_BATTLE_NPC
    EnvHook battleReplay;  // QZ_BATTLE_REPLAY
    EnvHook testNoPlayend;  // QZ_TEST_NO_PLAYEND
    EnvHook ambientShotEvery;  // QZ_AMBIENT_SHOT_EVERY
    EnvHook battleDump;  // QZ_BATTLE_DUMP
    EnvHook fakeBuff;  // QZ_FAKE_BUFF
    EnvHook ambient;  // QZ_AMBIENT
    EnvHook aimShot;  // QZ_AIM_SHOT
    EnvHook fakeHover;  // QZ_FAKE_HOVER
    EnvHook fakeMouseBid;  // QZ_FAKE_MOUSE_BID
    EnvHook actorTest;  // QZ_ACTOR_TEST
    EnvHook ambientShot;  // QZ_AMBIENT_SHOT
    EnvHook fakeBoss;  // QZ_FAKE_BOSS
    EnvHook fakeCrit;  // QZ_FAKE_CRIT
    EnvHook fakeHurt;  // QZ_FAKE_HURT
    EnvHook fakeLowhp;  // QZ_FAKE_LOWHP
    EnvHook fakePets;  // QZ_FAKE_PETS
    EnvHook reviveDo;  // QZ_REVIVE_DO
    EnvHook fakeBuffTip;  // QZ_FAKE_BUFF_TIP
    EnvHook wkLog;  // QZ_WK_LOG
    EnvHook fakeUlt;  // QZ_FAKE_ULT
    EnvHook introAt;  // QZ_INTRO_AT
    EnvHook introShot;  // QZ_INTRO_SHOT
    EnvHook elfAwaken;  // QZ_ELF_AWAKEN
    EnvHook elfDebuff;  // QZ_ELF_DEBUFF
    EnvHook elfShot;  // QZ_ELF_SHOT
    EnvHook battleShots;  // QZ_BATTLE_SHOTS
    EnvHook battleShotsMs;  // QZ_BATTLE_SHOTS_MS
    EnvHook fxAnchorOff;  // QZ_FX_ANCHOR_OFF
    EnvHook fxLog;  // QZ_FX_LOG
    EnvHook actorCid;  // QZ_ACTOR_CID
    EnvHook pinfoTest;  // QZ_PINFO_TEST
    EnvHook replayTest;  // QZ_REPLAY_TEST
    EnvHook combatOpen;  // QZ_COMBAT_OPEN
    EnvHook combatTap;  // QZ_COMBAT_TAP
    EnvHook hbDrag;  // QZ_HB_DRAG
    EnvHook skillsTap;  // QZ_SKILLS_TAP
    EnvHook tipAt;  // QZ_TIP_AT
    EnvHook skillsOpen;  // QZ_SKILLS_OPEN

    // Switches of the character's windows, each read only there.
    EnvHook lvupLog;  // QZ_LVUP_LOG
    EnvHook titleQ;  // QZ_TITLE_Q
    EnvHook titleTab;  // QZ_TITLE_TAB

    // Switches of the harness's own hooks, each read only there.
    EnvHook casinoDo;  // QZ_CASINO_DO
    EnvHook casinoShots;  // QZ_CASINO_SHOTS
    EnvHook casinoShotsMs;  // QZ_CASINO_SHOTS_MS
    EnvHook chatLinktest;  // QZ_CHAT_LINKTEST
    EnvHook chatWheel;  // QZ_CHAT_WHEEL
    EnvHook joyTest;  // QZ_JOY_TEST
    EnvHook mapTest;  // QZ_MAP_TEST
    EnvHook moveTest;  // QZ_MOVE_TEST
    EnvHook fakeBots;  // QZ_FAKE_BOTS
    EnvHook fakeBotsSpread;  // QZ_FAKE_BOTS_SPREAD
    EnvHook fakeFly;  // QZ_FAKE_FLY
    EnvHook hxTest;  // QZ_HX_TEST
    EnvHook wingGallery;  // QZ_WING_GALLERY
    EnvHook wingShots;  // QZ_WING_SHOTS
    EnvHook wingStep;  // QZ_WING_STEP
    EnvHook wingTest;  // QZ_WING_TEST
    EnvHook wingWait;  // QZ_WING_WAIT

    // Switches of the HUD and the chat, each read only there.
    EnvHook chatScroll;  // QZ_CHAT_SCROLL
    EnvHook chatTest;  // QZ_CHAT_TEST
    EnvHook linkAt;  // QZ_LINK_AT
    EnvHook koPreview;  // QZ_KO_PREVIEW

    // Switches of the bag, the extra bags and the pack choice, each read only there.
    EnvHook mbagSeq;  // QZ_MBAG_SEQ
    EnvHook bagDragout;  // QZ_BAG_DRAGOUT
    EnvHook bagMouse;  // QZ_BAG_MOUSE
    EnvHook bagPethover;  // QZ_BAG_PETHOVER
    EnvHook bagTap;  // QZ_BAG_TAP
    EnvHook packchoicePick;  // QZ_PACKCHOICE_PICK
    EnvHook packchoiceTest;  // QZ_PACKCHOICE_TEST

    // Switches of the quests, each read only there.
    EnvHook fakeSant;  // QZ_FAKE_SANT
    EnvHook fakeSantGear;  // QZ_FAKE_SANT_GEAR

    // Switches of the team, each read only there.
    EnvHook teamAccept;  // QZ_TEAM_ACCEPT
    EnvHook teamAfkAt;  // QZ_TEAM_AFK_AT
    EnvHook teamBackAt;  // QZ_TEAM_BACK_AT
    EnvHook teamKickAt;  // QZ_TEAM_KICK_AT
    EnvHook teamTest;  // QZ_TEAM_TEST
    EnvHook teamLog;  // QZ_TEAM_LOG

    // Switches of the map scene, its movement and environment, each read only there.
    EnvHook announceTest;  // QZ_ANNOUNCE_TEST
    EnvHook fireworks;  // QZ_FIREWORKS
    EnvHook groundForce;  // QZ_GROUND_FORCE
    EnvHook groundBirdsHere;  // QZ_GROUND_BIRDS_HERE
    EnvHook groundHeat;  // QZ_GROUND_HEAT
    EnvHook groundWalker;  // QZ_GROUND_WALKER
    EnvHook noGround;  // QZ_NO_GROUND
    EnvHook koSkin;  // QZ_KO_SKIN
    EnvHook loadingArt;  // QZ_LOADING_ART
    EnvHook loadingPreview;  // QZ_LOADING_PREVIEW
    EnvHook moodPhase;  // QZ_MOOD_PHASE
    EnvHook weather;  // QZ_WEATHER
    EnvHook fakeSubtitle;  // QZ_FAKE_SUBTITLE
    EnvHook fakeTitle;  // QZ_FAKE_TITLE
    EnvHook shadowDebug;  // QZ_SHADOW_DEBUG
    EnvHook testSelfBody;  // QZ_TEST_SELF_BODY
    EnvHook fakeSpeech;  // QZ_FAKE_SPEECH
    EnvHook afkSeconds;  // QZ_AFK_SECONDS
    EnvHook moveTrace;  // QZ_MOVE_TRACE
    EnvHook toprankW;  // QZ_TOPRANK_W
    EnvHook cull;  // QZ_CULL
};

const TestHooks& testHooks();
// Reads the environment again; for tests that change a variable in-process.
// Pointers taken from the old record dangle afterwards.
void reloadTestHooksForTest();

}  // namespace qz
