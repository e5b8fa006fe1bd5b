#include "engine/routine/Routine.h"

#include "engine/core/Engine.h"

namespace volley::detail {

uint64_t CurrentFrame() {
    return Engine::Current().GetTime().frameCount;
}

double CurrentGameTime() {
    return Engine::Current().GetTime().time;
}

uint64_t CurrentEndOfFramePass() {
    return Engine::Current().Routines().EndOfFramePass();
}

} // namespace volley::detail
