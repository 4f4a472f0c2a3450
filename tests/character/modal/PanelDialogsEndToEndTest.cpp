// The real program, headless, against the fake service: the test panel of
// QZ_DIALOG_PROBE opens each of the panel framework's dialogs on the shared
// dialog window (message, confirmation, yes question, gold confirmation,
// text entry, list choice), a scripted click answers it, and the answer
// reaches the panel, which writes it to the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

class PanelDialogsEndToEnd : public EndToEndTest<> {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The interface files, plus the probe panel's small document.
        fs::create_directories(cache / "ui");
        for (const auto& entry : fs::directory_iterator(fs::path(sourceDir()) / "ui"))
            fs::create_symlink(entry.path(), cache / "ui" / entry.path().filename());
        std::ofstream(cache / "ui" / "dialogprobe.rml")
            << "<rml><head><style>body { position: absolute; left: 10dp; top: 60dp; width: 200dp; height: 40dp; "
               "background-color: #203040; color: #ffffff; font-family: DejaVu Sans; font-size: 11dp; }</style></head>"
               "<body><div id=\"win\">Diálogos</div></body></rml>";
    }
    // The fill of the dialog's confirm button (#b8862e) in the middle of one
    // of the program's screenshots; -1 when that screenshot never came.
    long dialogButton(const std::string& name) {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        if (!client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / name, px, w, h); }, 60)) return -1;
        long n = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                if (std::abs(p[0] - 184) <= 6 && std::abs(p[1] - 134) <= 6 && std::abs(p[2] - 46) <= 6) ++n;
            }
        return n;
    }
};

TEST_F(PanelDialogsEndToEnd, EachPanelDialogIsAnsweredByAClickAndTheAnswerReachesThePanel) {
    // One step every 2.5 s once in the map; the screenshot "passo<i>" shows
    // the screen just before step i (0-based) runs.
    const std::vector<std::string> steps = {
        "test-dialogs",                                           // 1 opens the probe panel
        "pact:test-dialogs:say",      "press:modal:go",           // 2, 3
        "pact:test-dialogs:confirm",  "press:modal:cancel",       // 4, 5
        "pact:test-dialogs:yes",      "press:modal:go",           // 6, 7
        "pact:test-dialogs:gold",     "press:modal:go",           // 8, 9
        "pact:test-dialogs:text",     "mset:m-in=Bia",   "press:modal:go",  // 10-12
        "pact:test-dialogs:list",     "press:modal:opt:1", "press:modal:go",  // 13-15
        "pact:test-dialogs:list",     "press:modal:cancel",       // 16, 17
        "nada",                                                   // 18: its screenshot, passo17, follows the last answer
    };
    std::string sequence;
    for (const std::string& s : steps) sequence += (sequence.empty() ? "" : ",") + s;
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_UI_DIR=" + (cache / "ui").string(), "QZ_DIALOG_PROBE=1",
                       "QZ_OPEN_SEQ=" + sequence, shotsEnv()}))
        << client.error();
    const fs::path log = cache / "stderr.txt";
    const bool finished =
        client.waitUntil([&] { return readFile(log).find("resposta de lista: -1") != std::string::npos; }, 150);
    // The message dialog on screen before its answer (passo2); none before
    // it opens (passo1) nor after the last answer (passo17, before the last step).
    const long beforeFrame = dialogButton("passo1.bmp");
    const long shownFrame = dialogButton("passo2.bmp");
    const long afterFrame = dialogButton("passo17.bmp");
    const ClientProcess::Exit end = client.stop();
    const std::string text = readFile(log);
    ASSERT_TRUE(finished) << text;
    EXPECT_TRUE(end.exited);

    const std::vector<std::string> answers = {
        "resposta de aviso: ok",  "resposta de confirmacao: nao", "resposta de pergunta: sim",
        "resposta de ouro: sim", "resposta de texto: Bia",       "resposta de lista: 1",
        "resposta de lista: -1",
    };
    std::size_t at = 0;
    for (const std::string& answer : answers) {
        const std::size_t found = text.find(answer, at);
        EXPECT_NE(found, std::string::npos) << answer << "\n" << text;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("nada para apertar"), std::string::npos) << "every scripted click found its button";
    EXPECT_GT(shownFrame, 150) << "the dialog's button is on screen";
    EXPECT_GE(beforeFrame, 0) << "no screenshot before the dialog";
    EXPECT_LT(beforeFrame, shownFrame / 4) << "not there before";
    EXPECT_GE(afterFrame, 0) << "no screenshot after the last answer";
    EXPECT_LT(afterFrame, shownFrame / 4) << "and gone once answered";
}

}  // namespace
}  // namespace qz::test
