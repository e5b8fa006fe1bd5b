#pragma once
// EventResult: listens to an event asset while enabled and, at each raise, steps its node's
// colour through a palette, in order and round again. It colours the mesh renderer's own
// material, so other objects sharing the material keep theirs.
//
//   {"type": "EventResult", "OnVeskUp": "events/BoxPressed",
//    "rnd": ["#e8553a", "#3a8ee8", "#f2c230"]}
//
// An empty palette or a missing mesh renderer is an error at the raise, naming the object; it
// changes nothing and reaches the raiser (a ClickMe then leaves its object unshrunk).

#include "game/core/EngineTypes.h"
#include "game/toolkit/GameEventsSO.h"

#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

class EventResult : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

    Ref<GameEventsSO> OnVeskUp;
    /// The palette, used in order, cyclically.
    std::vector<volley::Color> rnd;

    /// Sets the next palette colour on this node's mesh renderer.
    void ChangeColor();
    /// Colour changes made so far; kept while disabled, so enabling again resumes the palette.
    int CurrentIndex() const { return currentIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<volley::MeshRenderer> mr;
    int currentIndex = 0;
};
