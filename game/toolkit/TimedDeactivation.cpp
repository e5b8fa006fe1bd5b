#include "game/toolkit/TimedDeactivation.h"

void TimedDeactivation::Describe(FieldVisitor& v) {
    v.Field("seconds", seconds, Range{0.0f, 3600.0f});
}

void TimedDeactivation::OnEnable() {
    // Deactivating stops the routine, so each enable starts one afresh.
    StartRoutine(CO_Deactivate());
}

Routine TimedDeactivation::CO_Deactivate() {
    co_await WaitForSeconds{seconds};
    Node().SetActive(false);
}
