#pragma once
// The listener interface the program implements. A listener is attached with
// Element::AddEventListener and stays attached as long as the element lives;
// OnDetach is called when it is removed or when its element is destroyed, so
// a listener that owns itself may delete itself there.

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
