#include "game/crowd/CrowdController.h"

void CrowdController::Describe(FieldVisitor&) {}
