/*
 * Fills one process-wide record of test switches from the environment. A table pairs variable
 * names with record fields; read() walks it and builds a fresh record, storage() keeps the single
 * instance, and the two public functions hand that out or overwrite it. After the first use, a
 * change in the environment goes unnoticed until reloadTestHooksForTest() runs. The record has no
 * lock, so a reload must not overlap with readers on other threads.
 */
#include "util/TestHooks.h"

#include <cstdlib>

namespace qz {
namespace {

// The member pointer names a field without an object, so the same row serves whichever record
// read() is building.
struct Entry {
    const char* name;
    EnvHook TestHooks::*field;
};

// read() looks up only the names listed here: a field gets its value through its row, not through
// its own name. Row order would matter only if two rows shared a field, where the later variable
// that is set wins. Being constexpr, the table is ready even if testHooks() is first called during
// static initialization.
constexpr Entry kEntries[] = {
    {"QZ_BOT_USER", &TestHooks::botUser},
    {"QZ_BOT_PASS", &TestHooks::botPass},
    {"QZ_BOT_REMEMBER", &TestHooks::botRemember},
    {"QZ_BOT_SAVED", &TestHooks::botSaved},
    {"QZ_BOT_CHAR", &TestHooks::botChar},
    {"QZ_STAY_WORLDS", &TestHooks::stayWorlds},
    {"QZ_STAY_LOBBY", &TestHooks::stayLobby},
    {"QZ_TEST_LEAVE", &TestHooks::testLeave},
    {"QZ_LOGIN_REG", &TestHooks::loginReg},
    {"QZ_MENU_PREVIEW", &TestHooks::menuPreview},
    {"QZ_LANG_TESTE", &TestHooks::langTeste},
    {"QZ_CHAR_SEL", &TestHooks::charSel},
    {"QZ_CHAR_DO", &TestHooks::charDo},
    {"QZ_CHAR_OPEN", &TestHooks::charOpen},
    {"QZ_CHAR_ACT", &TestHooks::charAct},
    {"QZ_STAR_SEL", &TestHooks::starSel},
    {"QZ_PET_OPEN", &TestHooks::petOpen},
    {"QZ_PET_DO", &TestHooks::petDo},
    {"QZ_NPCSHOP_OPEN", &TestHooks::npcshopOpen},
    {"QZ_NPC_TAP", &TestHooks::npcTap},
    {"QZ_NPC_TAP_REAL", &TestHooks::npcTapReal},
    {"QZ_NPC_TAP_EVERY", &TestHooks::npcTapEvery},
    {"QZ_NPC_TAP_AT", &TestHooks::npcTapAt},
    {"QZ_NPC_DO", &TestHooks::npcDo},
    {"QZ_NO_BROWSER", &TestHooks::noBrowser},
    {"QZ_MARKET_OPEN", &TestHooks::marketOpen},
    {"QZ_MARKET_DO", &TestHooks::marketDo},
    {"QZ_BAG_OPEN", &TestHooks::bagOpen},
    {"QZ_BAG_TEST", &TestHooks::bagTest},
    {"QZ_BAG_DO", &TestHooks::bagDo},
    {"QZ_CHAT_OPEN", &TestHooks::chatOpen},
    {"QZ_CHAT_FILL", &TestHooks::chatFill},
    {"QZ_CHAT_SIZE", &TestHooks::chatSize},
    {"QZ_CFG_OPEN", &TestHooks::cfgOpen},
    {"QZ_CFG_TAB", &TestHooks::cfgTab},
    {"QZ_HUD_TEST", &TestHooks::hudTest},
    {"QZ_HUD_EDIT", &TestHooks::hudEdit},
    {"QZ_TOAST_HOLD", &TestHooks::toastHold},
    {"QZ_TEST_WORLD", &TestHooks::testWorld},
    {"QZ_FAKE_DRESS", &TestHooks::fakeDress},
    {"QZ_FAKE_MOUNT", &TestHooks::fakeMount},
    {"QZ_SYSPANEL", &TestHooks::syspanel},
    {"QZ_SYSPANEL_DO", &TestHooks::syspanelDo},
    {"QZ_SYSPANEL_SHOT", &TestHooks::syspanelShot},
    {"QZ_SYSPANEL_AT", &TestHooks::syspanelAt},
    {"QZ_FAKE_QUEST", &TestHooks::fakeQuest},
    {"QZ_FAKE_QUEST_SEL", &TestHooks::fakeQuestSel},
    {"QZ_SYS_OPEN", &TestHooks::sysOpen},
    {"QZ_SYS_SCROLL", &TestHooks::sysScroll},
    {"QZ_OPEN_SEQ", &TestHooks::openSeq},
    {"QZ_SEQ_SHOT", &TestHooks::seqShot},
    {"QZ_MODAL_AUTO", &TestHooks::modalAuto},
    {"QZ_DIALOG_PROBE", &TestHooks::dialogProbe},
    {"QZ_WINDRAG", &TestHooks::windrag},
    {"QZ_ITEMTIP_AT", &TestHooks::itemtipAt},
    {"QZ_TIP_PREVIEW", &TestHooks::tipPreview},
    {"QZ_PANEL_OFFLINE", &TestHooks::panelOffline},
    {"QZ_SECPW_TEST", &TestHooks::secpwTest},
    {"QZ_BAN_TEST", &TestHooks::banTest},
    {"QZ_SEC_TEST", &TestHooks::secTest},
    {"QZ_QUIZ_FAKE", &TestHooks::quizFake},
    {"QZ_GIFT_FAKE", &TestHooks::giftFake},
    {"QZ_QUIZ_FAKE_RESULT", &TestHooks::quizFakeResult},
    {"QZ_SAY_CMD", &TestHooks::sayCmd},
    {"QZ_TEMPBAG_FAKE", &TestHooks::tempbagFake},
    {"QZ_TRADE_TEST", &TestHooks::tradeTest},
    {"QZ_PM_TEST", &TestHooks::pmTest},
    {"QZ_TRADE_CHATTEST", &TestHooks::tradeChattest},
    {"QZ_FAKE_WORLDS", &TestHooks::fakeWorlds},
    {"QZ_FAKE_WEDDING", &TestHooks::fakeWedding},
    {"QZ_FAKE_BROTHER", &TestHooks::fakeBrother},
    {"QZ_TELE_TEST", &TestHooks::teleTest},
    {"QZ_NPC_PREVIEW", &TestHooks::npcPreview},
    {"QZ_FLY_TEST", &TestHooks::flyTest},
    {"QZ_AUTOWALK", &TestHooks::autowalk},
    {"QZ_GROUND_BG", &TestHooks::groundBg},
    {"QZ_FLYFX_DEMO", &TestHooks::flyfxDemo},
    {"QZ_FLYFX_CLOSED", &TestHooks::flyfxClosed},
    {"QZ_FLYFX_SLOW", &TestHooks::flyfxSlow},
    {"QZ_TEST_PIN", &TestHooks::testPin},
    {"QZ_TEST_RADAR", &TestHooks::testRadar},
    {"QZ_PET_FRAME", &TestHooks::petFrame},
    {"QZ_PET_DEBUG", &TestHooks::petDebug},
    {"QZ_PETSK_DRAG", &TestHooks::petskDrag},
    {"QZ_ALCHEMY_FAKE", &TestHooks::alchemyFake},
    {"QZ_ADVM_FAKE", &TestHooks::advmFake},
    {"QZ_HORCRUX_FAKE", &TestHooks::horcruxFake},
    {"QZ_FAKE_SCROLLS", &TestHooks::fakeScrolls},
    {"QZ_BD_AUTOPAGE", &TestHooks::bdAutopage},
    {"QZ_BD_FILTER", &TestHooks::bdFilter},
    {"QZ_FAKE_BP", &TestHooks::fakeBp},
    {"QZ_NATAL_SEL", &TestHooks::natalSel},
    {"QZ_ENIGMA_LOG", &TestHooks::enigmaLog},
    {"QZ_WAWA_MODE", &TestHooks::wawaMode},
    {"QZ_WAWA_EXP", &TestHooks::wawaExp},
    {"QZ_WAWA_TIP", &TestHooks::wawaTip},
    {"QZ_FAKE_VIPSHOP", &TestHooks::fakeVipshop},
    {"QZ_FAKE_VIPSHOP_TAB", &TestHooks::fakeVipshopTab},
    {"QZ_TCARD_FAKE", &TestHooks::tcardFake},
    {"QZ_ARQ_FAKE", &TestHooks::arqFake},
    {"QZ_RANK_FAKE", &TestHooks::rankFake},
    {"QZ_DUMP_EV", &TestHooks::dumpEv},
    {"QZ_DUMP_INV", &TestHooks::dumpInv},
    {"QZ_DUMP_EQ", &TestHooks::dumpEq},
    {"QZ_DUMP_PETS", &TestHooks::dumpPets},
    {"QZ_SAY_LOG", &TestHooks::sayLog},
    {"QZ_BATTLE_LOG", &TestHooks::battleLog},
    {"QZ_WK_SHOT", &TestHooks::wkShot},
    {"QZ_ZOOM_TEST", &TestHooks::zoomTest},
    {"QZ_WINDRAG_BENCH", &TestHooks::windragBench},
    {"QZ_ATLAS_PAGES", &TestHooks::atlasPages},
    {"QZ_BACKGROUND", &TestHooks::background},
    {"QZ_SFX_LOG", &TestHooks::sfxLog},
    {"QZ_CLOCK_RATE", &TestHooks::clockRate},
    {"QZ_FPS_CAP", &TestHooks::fpsCap},
    {"QZ_POLL_GIVEUP_S", &TestHooks::pollGiveUp},
    {"QZ_CPU_COUNT", &TestHooks::cpuCount},
};

// Starts from an empty record instead of updating the old one, so a variable removed since the
// last read comes back unset.
TestHooks read() {
    TestHooks hooks;
    for (const Entry& e : kEntries) {
        // Null means missing; a variable set to nothing gives an empty string and still counts as
        // set. With QZ_BAG_OPEN= the hook tests true while nonEmpty() returns null. The text is
        // copied into the record because a later setenv may invalidate what getenv returned.
        if (const char* v = std::getenv(e.name)) {
            (hooks.*e.field).set = true;
            (hooks.*e.field).value = v;
        }
    }
    return hooks;
}

// The local static is initialized once, on the first call, even if several threads arrive
// together. The reference is mutable so that a reload can assign through it; callers outside get
// the const view.
TestHooks& storage() {
    static TestHooks hooks = read();
    return hooks;
}

}  // namespace

const TestHooks& testHooks() { return storage(); }

// Assigns into the same object, so a reference kept from testHooks() stays valid and shows the new
// values. The fired flags are overwritten too, which lets one-shot hooks fire again.
void reloadTestHooksForTest() { storage() = read(); }

}  // namespace qz
