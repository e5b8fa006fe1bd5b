#pragma once
// The pointer-handler interfaces a component implements to receive pointer events from its
// canvas (see Canvas.h for who gets what). Derive a Component from any of them:
//
//   class JoystickMovement : public Component, public IPointerDownHandler, public IDragHandler, ...
//
// Handlers run inside the canvas's per-frame call; an exception from one is logged and the
// others still run.

#include "engine/ui/PointerEventData.h"

namespace volley {

/// The primary pointer went down over this element (or a child without its own handler).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

/// The pointer moved while the press that began over this element is held; sent wherever
/// the pointer is, even outside the element.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

/// The press that went down on this element ended, wherever the pointer is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

/// The pointer went down and came up over this same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace volley
