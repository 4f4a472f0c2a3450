// A panel for automated runs, registered as "test-dialogs" and created only
// under QZ_DIALOG_PROBE: each of its actions opens one of the panel dialogs
// (message, confirmation, yes question, gold confirmation, text entry, list
// choice) and every answer that reaches the panel is written to the log, so
// a scripted click on the shared dialog can be followed to its panel.
#include "panels/SysPanel.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "util/TestHooks.h"

QZ_PANEL_FILE(DialogProbe)

namespace qz {
namespace {

void logAnswer(const char* dialog, const std::string& answer) {
    SDL_Log("[dialogos] resposta de %s: %s", dialog, answer.c_str());
}

class DialogProbePanel : public SysPanel {
public:
    const char* documentFile() override { return "dialogprobe.rml"; }
    float width() override { return 260.0f; }
    float height() override { return 120.0f; }

    void action(const std::string& act, const std::string&) override {
        if (act == "say") {
            confirmBox("Aviso", "Mensagem de teste.", "OK", [](bool ok) { logAnswer("aviso", ok ? "ok" : "fechado"); });
        } else if (act == "confirm") {
            confirmBox("Confirmar", "Confirma o teste.", "Confirmar",
                       [](bool yes) { logAnswer("confirmacao", yes ? "sim" : "nao"); });
        } else if (act == "yes") {
            askYes("Continuar o teste?", [] { logAnswer("pergunta", "sim"); });
        } else if (act == "gold") {
            goldConfirm(1500, [] { logAnswer("ouro", "sim"); });
        } else if (act == "text") {
            askText("Nome", "Digite um nome", [](const std::string& text) { logAnswer("texto", text); });
        } else if (act == "list") {
            pickList("Escolha", "Escolha uma opção", {{"Primeira", ""}, {"Segunda", "com nota"}},
                     [](int index) { logAnswer("lista", std::to_string(index)); });
        }
    }
};

const PanelRegistrar kDialogProbe("test-dialogs", []() -> std::shared_ptr<SysPanel> {
    if (!testHooks().dialogProbe) return nullptr;
    return std::make_shared<DialogProbePanel>();
});

}  // namespace
}  // namespace qz
