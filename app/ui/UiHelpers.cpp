/*
 * Helpers that find an element by id and change its markup, text, class, property or value, or
 * attach a callback to it; a missing document or element makes them do nothing. Markup and text
 * pass through one shared cache, which skips the work when the element still holds what was last
 * set. Callbacks are wrapped in listeners that live as long as the element keeps them. The cache
 * is a static map without a lock, so the calls that use it must come from one thread.
 */
#include "app/ui/UiHelpers.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "rml/Rml.h"
#include "util/Hash.h"
#include "util/Escape.h"

namespace qz {

namespace {

// An element as an entry remembers it: its address and its life token, so
// that a new element that took the address of one that ended (a document
// loaded again, markup written again) is not taken for it.
struct HeldElement {
    const Rml::Element* at = nullptr;
    std::shared_ptr<bool> life;

    explicit HeldElement(const Rml::Element* e = nullptr) : at(e), life(e ? e->lifeToken() : nullptr) {}
    // The address is compared first, then the token tells whether the remembered element still
    // lives. Two nulls match, which lets an element without children compare equal in its first
    // and last child.
    bool is(const Rml::Element* e) const { return at == e && (!at || *life); }
};

// What was last set on an element and the shape it had right after, so a
// later call can tell that nothing else replaced the content meanwhile.
struct InnerRmlEntry {
    HeldElement self;
    std::uint64_t hash = 0;
    std::size_t length = 0;
    const Rml::ElementDocument* document = nullptr;
    const Rml::Element* parent = nullptr;
    int children = 0;
    HeldElement first;
    HeldElement last;
};

// Keyed by raw address, so an entry may outlast its element. The key alone proves nothing; the
// entry's own checks decide whether it still applies.
std::unordered_map<const Rml::Element*, InnerRmlEntry>& innerRmlCache() {
    static std::unordered_map<const Rml::Element*, InnerRmlEntry> cache;
    return cache;
}

// A plain text search: a longer tag name that begins the same way also matches, which costs no
// more than the shortcut.
bool holdsFormControl(const std::string& rml) {
    return rml.find("<input") != std::string::npos || rml.find("<textarea") != std::string::npos ||
           rml.find("<select") != std::string::npos;
}

// An empty id means the root itself, so the bind functions can attach to the element they are
// given.
Rml::Element* find(Rml::Element* root, const std::string& id) {
    if (!root) return nullptr;
    if (id.empty()) return root;
    return root->GetElementById(id);
}

// A listener owned by its element: deleted when the element lets it go.
class CallbackListener final : public Rml::EventListener {
public:
    explicit CallbackListener(std::function<void(Rml::Event&)> fn) : fn_(std::move(fn)) {}
    void ProcessEvent(Rml::Event& event) override {
        if (fn_) fn_(event);
    }
    // The listener is freed here and nowhere else, so it must be created with new and not used
    // after the element drops it.
    void OnDetach(Rml::Element*) override { delete this; }

private:
    std::function<void(Rml::Event&)> fn_;
};

void attach(Rml::Element* element, const char* type, std::function<void(Rml::Event&)> fn) {
    // Each call adds a new listener and replaces none: binding the same element twice runs both
    // callbacks.
    element->AddEventListener(type, new CallbackListener(std::move(fn)));
}

} // namespace

std::size_t innerRmlCacheSize() { return innerRmlCache().size(); }
void clearInnerRmlCache() { innerRmlCache().clear(); }

void setInnerRmlCached(Rml::Element* element, const std::string& rml) {
    if (!element) return;
    auto& cache = innerRmlCache();
    if (holdsFormControl(rml)) {
        // Form controls keep typed text and focus only while untouched, so
        // their markup is always set and never remembered.
        cache.erase(element);
        element->SetInnerRML(rml);
        return;
    }
    // The cache keeps a hash and a length instead of the markup, so large panels do not have their
    // text stored twice.
    const std::uint64_t hash = fnv1a64(rml);
    auto it = cache.find(element);
    if (it != cache.end()) {
        const InnerRmlEntry& e = it->second;
        // Skipping needs the same living element, the same markup, the same place in the tree and
        // the same child count and end children. If other code has emptied the element, for
        // instance, the count differs and the markup is set again.
        if (e.self.is(element) && e.hash == hash && e.length == rml.size() &&
            e.document == element->GetOwnerDocument() && e.parent == element->GetParentNode() &&
            e.children == element->GetNumChildren() && e.first.is(element->GetFirstChild()) &&
            e.last.is(element->GetLastChild()))
            return;
    }
    element->SetInnerRML(rml);
    // At the limit the whole map is emptied instead of picking an entry to drop; each element then
    // has its markup set once more on its next call. An element already in the map does not
    // trigger this, as it adds no entry. Clearing invalidates the iterator, so the entry is looked
    // up afresh below.
    if (it == cache.end() && cache.size() >= kInnerRmlCacheLimit) {
        cache.clear();
    }
    // The shape is recorded after SetInnerRML, because the children to compare against exist only
    // from then on.
    InnerRmlEntry& e = cache[element];
    e.self = HeldElement(element);
    e.hash = hash;
    e.length = rml.size();
    e.document = element->GetOwnerDocument();
    e.parent = element->GetParentNode();
    e.children = element->GetNumChildren();
    e.first = HeldElement(element->GetFirstChild());
    e.last = HeldElement(element->GetLastChild());
}

void setRmlById(Rml::Element* document, const std::string& id, const std::string& rml) {
    if (!document) return;
    if (Rml::Element* e = document->GetElementById(id)) setInnerRmlCached(e, rml);
}

void setTextById(Rml::Element* document, const std::string& id, const std::string& text) {
    if (!document) return;
    // Escaped before the cache sees it, so the hash and length describe the markup actually set.
    if (Rml::Element* e = document->GetElementById(id)) setInnerRmlCached(e, escapeRml(text));
}

void setClassById(Rml::Element* document, const std::string& id, const std::string& className, bool on) {
    if (!document) return;
    if (Rml::Element* e = document->GetElementById(id)) e->SetClass(className, on);
}

void setPropertyById(Rml::Element* document, const std::string& id, const std::string& name,
                     const std::string& value) {
    if (!document) return;
    Rml::Element* e = document->GetElementById(id);
    if (!e) return;
    // SetProperty stores only a changed parsed value: an equal one would
    // restyle (and maybe relayout) for nothing.
    e->SetProperty(name, value);
}

void setValueById(Rml::Element* document, const std::string& id, const std::string& value) {
    if (!document) return;
    Rml::Element* e = document->GetElementById(id);
    if (!e) return;
    // The cast is valid only because of this test. Other elements get a plain attribute.
    if (e->isFormControl())
        static_cast<Rml::ElementFormControl*>(e)->SetValue(value);
    else
        e->SetAttribute("value", value);
}

std::string getValueById(Rml::Element* document, const std::string& id) {
    if (!document) return std::string();
    Rml::Element* e = document->GetElementById(id);
    // An empty result can mean a missing document, a missing element or an empty value.
    if (!e) return std::string();
    return e->GetAttribute("value");
}

void bindActions(Rml::Element* root, const std::string& elementId, ActionCallback callback) {
    Rml::Element* bound = find(root, elementId);
    if (!bound || !callback) return;
    // One listener serves the whole subtree, including children added later. It climbs from the
    // clicked element and the nearest data-act wins: a click on an icon inside an element with
    // data-act "buy" and data-id "7" calls back with "buy" and "7".
    attach(bound, "click", [bound, cb = std::move(callback)](Rml::Event& event) {
        for (Rml::Element* e = event.GetTargetElement(); e; e = e->GetParentNode()) {
            if (const std::string* act = e->GetAttributePtr("data-act")) {
                cb(*act, e->GetAttribute("data-id"));
                return;
            }
            // Tested after the attribute, so the bound element's own data-act counts but nothing
            // above it does.
            if (e == bound) return;
        }
    });
}

void bindClick(Rml::Element* document, const std::string& elementId, std::function<void()> callback) {
    Rml::Element* e = find(document, elementId);
    if (!e || !callback) return;
    attach(e, "click", [cb = std::move(callback)](Rml::Event&) { cb(); });
}

void bindChange(Rml::Element* document, const std::string& elementId,
                std::function<void(const std::string&)> callback) {
    Rml::Element* e = find(document, elementId);
    if (!e || !callback) return;
    attach(e, "change", [cb = std::move(callback)](Rml::Event& event) {
        // The new value comes from the event itself; an event without one passes an empty string.
        cb(event.GetParameter<std::string>("value", std::string()));
    });
}

void bindEnter(Rml::Element* document, const std::string& elementId, std::function<void()> callback) {
    Rml::Element* e = find(document, elementId);
    if (!e || !callback) return;
    attach(e, "keydown", [cb = std::move(callback)](Rml::Event& event) {
        int key = event.GetParameter<int>("key_identifier", 0);
        // The main and the keypad Enter both count. Other keys are ignored here.
        if (key == Rml::Input::KI_RETURN || key == Rml::Input::KI_NUMPADENTER) cb();
    });
}

} // namespace qz
