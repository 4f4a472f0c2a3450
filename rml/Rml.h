#pragma once
// The document layer: an RmlUi-shaped interface (documents of RML markup
// styled with RCSS) that lays out, routes input and paints into a display
// list. Include this header for the whole public interface.
#include "rml/Interfaces.h"
#include "rml/core/Context.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "rml/core/ElementText.h"
#include "rml/core/Event.h"
#include "rml/core/EventListener.h"
#include "rml/core/Input.h"
#include "rml/core/Types.h"
#include "rml/forms/ElementFormControl.h"
#include "rml/paint/DisplayList.h"
