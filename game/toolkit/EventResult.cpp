#include "game/toolkit/EventResult.h"

#include <climits>
#include <stdexcept>

void EventResult::Describe(FieldVisitor& v) {
    v.Field("OnVeskUp", OnVeskUp);
    v.Field("rnd", rnd);
}

void EventResult::OnEnable() {
    if (!OnVeskUp) throw std::logic_error("EventResult on " + Node().Path() + " has no OnVeskUp event asset to listen to");
    OnVeskUp->GameEvent.Add(this, &EventResult::ChangeColor);
}

void EventResult::OnDisable() {
    if (GameEventsSO* event = OnVeskUp.UnsafeGet()) event->GameEvent.Remove(this, &EventResult::ChangeColor);
}

void EventResult::ChangeColor() {
    // Checked before anything changes: a palette of none has no colour to take, and the
    // index would be taken modulo zero.
    if (rnd.empty())
        throw std::out_of_range("EventResult on " + Node().Path() + " has an empty palette (rnd): no colour to change to");
    mr = GetComponent<volley::MeshRenderer>();
    if (!mr) throw std::logic_error("EventResult on " + Node().Path() + " needs a MeshRenderer on its node to colour");
    const size_t count = rnd.size();
    mr->OwnMaterial().color = rnd[static_cast<size_t>(currentIndex) % count];
    // At the top of the int range, go on from the same place in the palette rather than overflow.
    currentIndex = currentIndex < INT_MAX ? currentIndex + 1 : static_cast<int>(static_cast<size_t>(currentIndex) % count) + 1;
}
