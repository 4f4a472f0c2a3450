#pragma once
// The listener interface the program implements. A listener is attached with
// Element::AddEventListener and stays attached as long as the element lives;
// OnDetach is called when it is removed or when its element is destroyed, so
// a listener that owns itself may delete itself there.

#include <exception>
#include <functional>

namespace Rml {

class Event;
class Element;

class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void ProcessEvent(Event& event) = 0;
    virtual void OnAttach(Element* /*element*/) {}
    virtual void OnDetach(Element* /*element*/) {}
};

} // namespace Rml

namespace Rml {

// Told about an exception (allocation failure aside) that escaped a
// listener: the element whose listener ran and the exception. The dispatch
// of that event then stops and the program goes on. A context keeps the
// handlers (Context::SetListenerFailureHandler); with none set in the
// element's context the exception goes on up to the caller of the dispatch.
using ListenerFailureHandler = std::function<void(Element& current, const std::exception& failure)>;

} // namespace Rml
