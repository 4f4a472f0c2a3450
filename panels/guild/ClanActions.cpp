// The guild panel's clicks: its own fields, the dialogs that ask the player
// (names, the notice, confirmations, list choices) and the guild's server
// methods, each sent with the message shown when it succeeds.
#include "panels/guild/Clan.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/Utf8.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr std::size_t kClanNameChars = 20;
constexpr std::size_t kClanNoticeChars = 500;

// An id as a 64-bit integer: the leading decimal number of the text (0 when
// there is none), held to the range instead of overflowing.
std::int64_t clanId64(const std::string& text) {
    // strtoll skips leading blanks and stops at the first character that is not a digit, so
    // "12abc" gives 12 and "abc" or an empty text gives 0. A number too long for 64 bits comes
    // back as the nearest limit.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(v);
}

// The same as a 32-bit integer, held to its range.
std::int32_t clanId32(const std::string& text) {
    const std::int64_t v = clanId64(text);
    // The clamp comes before the cast, because a plain cast would wrap: "3000000000" becomes
    // 2147483647 here, not a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A guild's id in a list row or the own guild: "gid" when above 0, else "id".
std::int64_t clanGuildId(const json& row) {
    // A row with gid 0 and id 7 gives 7, and a row with neither gives 0, which the callers treat
    // as no guild. listedGuildId in the guild list applies the same rule, so both must change
    // together.
    const double gid = jsonNumOr(row, "gid", 0.0);
    return clampToInt<std::int64_t>(gid > 0.0 ? gid : jsonNumOr(row, "id", 0.0));
}

// Returns a reference into the emblem so that the caller can assign through it. A slot other than
// 0 or 1 falls to the accent colour, the same mapping slotColour uses when the emblem tab reads
// the colours.
std::string& colourOfSlot(GuildEmblem& emblem, std::int32_t slot) {
    if (slot == 0) return emblem.primaryColor;
    if (slot == 1) return emblem.secondaryColor;
    return emblem.accentColor;
}

bool isArtSymbol(const std::string& symbol) { return emblemArtIndex(symbol) != 0; }

}  // namespace

// Runs one click: act selects the branch and id carries its argument, the pair that guildButton
// writes as data-act and data-id. Ids arrive as text, so numeric ones pass through clanId64 or
// clanId32 first. The dialog callbacks hold this, so the panel has to outlive a dialog that is
// still open. An act that matches no branch only marks the panel dirty.
void Clan::action(const std::string& act, const std::string& id) {
    // Set before the branches, so the early returns below are covered too. A dialog callback that
    // changes a field sets it again, because its answer comes separately from this click.
    dirty = true;
    // ---- frame and pagers ----
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = id;
    } else if (act == "mp") {
        // The id is a step, "-1" or "1" from the pager, and not a page number. The sum may leave
        // the valid range for a moment; membersTab clamps it when it draws. The guild list page
        // works the same way in directoryTab.
        memberPage = saturatingAdd(memberPage, clanId32(id));
    } else if (act == "dp") {
        guildListPage = saturatingAdd(guildListPage, clanId32(id));
    }
    // ---- guild list, creation and membership ----
    else if (act == "create-name") {
        // The name is only kept here, cut to 20 characters; nothing is sent until the create
        // click.
        askText("Criar clã", "Nome do clã (2 a 20 caracteres)", [this](const std::string& text) {
            createName = utf8Prefix(text, kClanNameChars);
            dirty = true;
        });
    } else if (act == "create") {
        // The first character is compared with the whole name in bytes. "Ç" takes two bytes but is
        // one character, so its prefix is as long as the name and it is refused, where a plain
        // size check would let it through. An empty name fails as well, since 0 is not below 0.
        if (utf8Prefix(createName, 1).size() < createName.size())  // two characters or more
            sendWithMessage("clanCreate", json{{"name", createName}}, "Clã criado.");
        else
            say("Digite o nome do clã (2 a 20 caracteres).");
    } else if (act == "cr-art") {
        // A tap on the art already chosen clears it, which brings the classic emblem back in the
        // preview.
        createArt = createArt == id ? std::string() : id;
    } else if (act == "apply") {
        sendWithMessage("clanApply", json{{"gid", clanId64(id)}}, "Solicitação enviada.");
    } else if (act == "cancel-app") {
        sendWithMessage("clanCancelApplication", json::object(), "Solicitação cancelada.");
    } else if (act == "leave") {
        // The leader gets a different warning, because leaving then affects the whole guild and
        // not just one member.
        const std::string text = jsonHasValue(viewer(), "isLeader")
                                     ? "Você é o líder. Sair encerra ou passa o clã adiante. Deseja continuar?"
                                     : "Deseja realmente sair do clã?";
        confirmBox("Clã", text, "Sair", [this](bool yes) {
            if (yes) sendWithMessage("clanLeave", json::object(), "Você saiu do clã.");
        }, false, "Cancelar");
    }
    // ---- management ----
    else if (act == "notice") {
        // Checked before the dialog opens, so a member without the right is not asked for a text
        // that would go nowhere.
        if (!canManage()) return;
        askText("Aviso do clã", "Novo aviso para os membros (até 500 caracteres)", [this](const std::string& text) {
            // The limit is applied twice: the dialog receives it as its maximum length, and the
            // text is cut again by characters before it is sent.
            sendWithMessage("clanUpdateNotice", json{{"notice", utf8Prefix(text, kClanNoticeChars)}}, "Aviso atualizado.");
        }, false, static_cast<int>(kClanNoticeChars));
    } else if (act == "review-accept" || act == "review-reject") {
        // Both answers share one server method and differ only in the action word. The id is the
        // application's own, not the applicant's.
        sendWithMessage("clanReviewApplication",
                        json{{"applicationId", clanId64(id)}, {"action", act == "review-accept" ? "accept" : "reject"}},
                        "Inscrição revisada.");
    } else if (act == "kick") {
        // Parsed before the dialog opens and captured by value, since id is a reference that may
        // no longer be valid when the player answers.
        const std::int64_t member = clanId64(id);
        confirmBox("Clã", "Remover este membro do clã?", "Remover", [this, member](bool yes) {
            if (yes) sendWithMessage("clanKickMember", json{{"memberId", member}}, "Membro removido.");
        }, false, "Cancelar");
    } else if (act == "attack") {
        // A missing count reads as 0 and sends nothing. overviewTab uses the same test to dim the
        // button.
        if (jsonNumOr(jsonObjectAt(data, "yggdrasil"), "attacksRemaining", 0.0) > 0.0)
            sendWithMessage("clanAttackYggdrasil", json::object(), "Batalha iniciada.");
    }
    // ---- GvG ----
    else if (act == "gvg-opp") {
        // Needed to keep the player's own guild out of the list of rivals. It is 0 when there is
        // no guild, and then no listed guild is left out for being the own one.
        const std::int64_t own = clanGuildId(myGuild());
        std::vector<std::pair<std::int64_t, std::string>> rivals;
        for (const json& row : jsonListAt(data, "guildList")) {
            const std::int64_t gid = clanGuildId(row);
            // Rows without a usable id are dropped too, because the challenge is sent by id and
            // gvg-send refuses 0.
            if (gid <= 0 || gid == own) continue;
            rivals.emplace_back(gid, jsonFirstStr(row, {"name"}, "Clã " + std::to_string(gid)));
        }
        if (rivals.empty()) {
            say("Nenhum outro clã para desafiar.");
            return;
        }
        std::vector<std::pair<std::string, std::string>> options;
        // Options are built in the order of rivals, so the index the dialog returns is valid for
        // both lists.
        for (const auto& [gid, label] : rivals) options.emplace_back(label, "");
        // The callback takes its own copy of rivals: the local list is gone when the answer comes,
        // and the guild list in data may have changed by then.
        pickList("Agendar GvG", "Escolha o clã adversário", options, [this, rivals](int index) {
            // An index outside the list leaves the earlier choice of opponent as it was.
            if (index < 0 || index >= static_cast<int>(rivals.size())) return;
            gvgOpponentId = rivals[static_cast<std::size_t>(index)].first;
            gvgOpponentName = rivals[static_cast<std::size_t>(index)].second;
            dirty = true;
        }, "Confirmar");
    } else if (act == "gvg-when") {
        askText("Agendar GvG", "Data e hora (AAAA-MM-DDTHH:MM)", [this](const std::string& text) {
            gvgWhen = text;
            dirty = true;
        });
    } else if (act == "gvg-send") {
        // Both parts come from earlier dialogs, gvg-opp and gvg-when, in either order. The ids
        // start at 0, so above 0 means that an opponent was chosen.
        if (gvgOpponentId > 0 && !gvgWhen.empty())
            sendWithMessage("clanScheduleGvg", json{{"opponentGuildId", gvgOpponentId}, {"scheduledFor", gvgWhen}},
                            "Desafio enviado.");
        else
            say("Escolha o adversário e a data da batalha.");
    } else if (act == "gvg-accept" || act == "gvg-reject" || act == "gvg-cancel") {
        // Dropping the four characters of "gvg-" leaves the server's action word: "gvg-accept"
        // becomes "accept". A new act in this branch needs the same prefix length.
        sendWithMessage("clanRespondGvg", json{{"scheduleId", clanId64(id)}, {"action", act.substr(4)}},
                        "Agenda GvG atualizada.");
    }
    // ---- emblem ----
    else if (act == "em-style") {
        // Changing to the art style only swaps the editor's view; the symbol stays classic until
        // an art is tapped.
        emblemArtStyle = id == "art";
        // Going back to classic while an art is in use has to restore a classic symbol, otherwise
        // the classic editor would have none of its tiles marked.
        if (!emblemArtStyle && isArtSymbol(emblemWork.symbol)) emblemWork.symbol = lastClassicSymbol;
        emblemEdited = true;
    } else if (act == "em-art") {
        // The classic symbol is remembered only when leaving it. With "sword" in use, tapping
        // "art-03" and then "art-07" still keeps "sword", because the second tap finds an art and
        // skips this line.
        if (!isArtSymbol(emblemWork.symbol)) lastClassicSymbol = emblemWork.symbol;
        emblemWork.symbol = id;
        emblemEdited = true;
    } else if (act == "em-shape") {
        emblemWork.shape = id;
        // Choosing a shape is a classic edit, so an art still in use gives way to the last classic
        // symbol.
        if (isArtSymbol(emblemWork.symbol)) emblemWork.symbol = lastClassicSymbol;
        emblemEdited = true;
    } else if (act == "em-symbol") {
        lastClassicSymbol = id;
        emblemWork.symbol = id;
        emblemEdited = true;
    } else if (act == "em-slot") {
        // Held to the three colours an emblem has, which also lets the emblem tab use colorSlot
        // without checking it.
        colorSlot = std::clamp(clanId32(id), 0, 2);
    } else if (act == "em-color") {
        colourOfSlot(emblemWork, colorSlot) = id;
        emblemEdited = true;
    } else if (act == "em-hex") {
        askText("Cor personalizada", "Cor em #RRGGBB", [this](const std::string& typed) {
            // The # is optional for the player: "1f3c84" becomes "#1f3c84" before the check, and
            // an empty answer becomes "#" and is refused.
            const std::string colour = !typed.empty() && typed[0] == '#' ? typed : "#" + typed;
            if (!isHexColor(colour)) {
                say("Use uma cor no formato #RRGGBB.");
                return;
            }
            // colorSlot is read when the answer arrives, not when the dialog was opened.
            colourOfSlot(emblemWork, colorSlot) = colour;
            emblemEdited = true;
            dirty = true;
        });
    } else if (act == "em-reset") {
        // Undo throws the working copy away and reads the emblem again from the panel's data. The
        // separate "emblem" entry wins over the one inside the guild, the same choice overviewTab
        // makes for its card.
        emblemEdited = false;
        const json& source =
            data.is_object() && data.contains("emblem") ? jsonMember(data, "emblem") : jsonObjectAt(myGuild(), "emblem");
        emblemWork = parseGuildEmblem(source);
        // The editor opens in the style that fits the restored symbol, so the marked tile is in
        // view.
        emblemArtStyle = isArtSymbol(emblemWork.symbol);
    } else if (act == "em-save") {
        // Members without the right can still edit the working copy as a preview; only saving is
        // refused.
        if (canManage())
            sendWithMessage("clanSaveEmblem",
                            json{{"shape", emblemWork.shape},
                                 {"symbol", emblemWork.symbol},
                                 {"primaryColor", emblemWork.primaryColor},
                                 {"secondaryColor", emblemWork.secondaryColor},
                                 {"accentColor", emblemWork.accentColor}},
                            "Emblema salvo.");
        else
            say("Somente o líder e os oficiais podem salvar o emblema.");
    } else if (act == "em-display") {
        // The id is the state wanted, "1" for shown, and not a toggle of the current one.
        sendWithMessage("clanToggleEmblemDisplay", json{{"enabled", id == "1"}}, "");
    } else if (act == "em-buy") {
        // The emblem licence is sold among the market's LIMIT offers.
        if (game) game->openMarketTab("limit");
    }
    // ---- buildings ----
    else if (act == "b-start") {
        const json* plot = nullptr;
        // Kept as a local value because plot points into it until the options below have been
        // read.
        const json slots = jsonListAt(jsonObjectAt(data, "buildings"), "slots");
        // The plot number is compared as text with the id, so a slot of 3.0 becomes "3" and
        // matches the id "3". A row without a slot counts as plot 0.
        for (const json& row : slots)
            if (std::to_string(clampToInt<long long>(jsonNumOr(row, "slot", 0.0))) == id) {
                plot = &row;
                break;
            }
        if (!plot) return;
        // What the callback needs from each building: the kind to send and, when it cannot be
        // built, the reason to show.
        struct Option {
            std::string kind, why;
        };
        std::vector<Option> choices;
        std::vector<std::pair<std::string, std::string>> rows;
        // rows and choices grow together, one entry each per option, so the picked index fits
        // both. Blocked buildings stay in the list, marked, so that the player can pick one and
        // read why.
        for (const json& option : jsonListAt(*plot, "options")) {
            rows.emplace_back(jsonFirstStr(option, {"name"}, ""), jsonHasValue(option, "ok") ? "" : "bloqueado");
            choices.push_back({jsonFirstStr(option, {"kind"}, ""), jsonFirstStr(option, {"why"}, "")});
        }
        if (rows.empty()) return;
        // Taken from id now, because the callback runs after this call and must not use the
        // reference.
        const std::int32_t slot = clanId32(id);
        pickList("Iniciar construção", "Escolha o prédio deste terreno", rows, [this, choices, slot](int index) {
            if (index < 0 || index >= static_cast<int>(choices.size())) return;
            const Option& chosen = choices[static_cast<std::size_t>(index)];
            // An option with a reason is not sent to the server; the reason is shown in its place.
            if (!chosen.why.empty()) {
                say(chosen.why);
                return;
            }
            sendWithMessage("clanBuildStart", json{{"slot", slot}, {"kind", chosen.kind}}, "Obra iniciada.");
        }, "Confirmar");
    } else if (act == "b-up") {
        // The same server method as a new building, but without a kind.
        sendWithMessage("clanBuildStart", json{{"slot", clanId32(id)}}, "Obra iniciada.");
    } else if (act == "b-why") {
        // Here the id is the message itself, already written out by whoever made the button.
        say(id);
    } else if (act == "b-finish") {
        sendWithMessage("clanBuildFinish", json::object(), "Obra concluída.");
    } else if (act == "b-cancel") {
        // Nothing is sent unless the player confirms; a refusal leaves the work as it is.
        confirmBox("Obras", "Desistir da obra? O terreno volta como estava e nada é cobrado.", "Desistir",
                   [this](bool yes) {
                       if (yes) sendWithMessage("clanBuildCancel", json::object(), "Obra cancelada.");
                   },
                   false, "Cancelar");
    } else if (act == "b-donate") {
        confirmBox("Armazém", "Doar todos os Materiais de Guilda (Comum, Raro e Especial) da bolsa ao Armazém?", "Doar",
                   [this](bool yes) {
                       if (yes) sendWithMessage("clanDonateMaterials", json::object(), "");
                   },
                   false, "Cancelar");
    }
}

}  // namespace qz
