// The panel registry. The map is a function-local static, so it exists the
// first time any registrar (in whatever translation unit initialises first)
// reaches it. The panel source files are members of a static library: the
// linker only takes an object file from it when something refers to one of
// its symbols, and a file whose only job is to register itself from a static
// object would be dropped. Each such file therefore defines an anchor
// (QZ_PANEL_FILE) and this file refers to every anchor listed in
// PanelFiles.inc; whoever links the hub links this file and with it every
// listed panel. A panel file missing from the list fails a test that scans
// the sources, and a misspelt line fails at link time.
#include "panels/SysPanel.h"

namespace qz {

#define QZ_PANEL_LINK(Name) extern int Name##Anchor;
namespace panel_files {
#include "panels/PanelFiles.inc"
}
#undef QZ_PANEL_LINK

namespace {
#define QZ_PANEL_LINK(Name) &panel_files::Name##Anchor,
[[gnu::used]] int* const kPanelFileAnchors[] = {
#include "panels/PanelFiles.inc"
    nullptr};
#undef QZ_PANEL_LINK
}  // namespace

PanelRegistry& SysPanel::registry() {
    static PanelRegistry entries;
    return entries;
}

void SysPanel::registerFactory(const char* key, PanelFactory factory) {
    registry()[key] = std::move(factory);
}

}  // namespace qz
