/*
 * Polls the primary button on each update and passes a press to Resource::Increase.
 */
#include "game/save/LevelIncreaser.h"

void LevelIncreaser::Describe(FieldVisitor& v) {
    v.Field("lp", lp);
}

void LevelIncreaser::OnUpdate() {
    if (Engine::Current().GetInput().ButtonDown(volley::PointerButton::PB_Primary)) lp->Increase(5);
}
