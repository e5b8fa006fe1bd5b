#include "game/core/DescriptionViewer.h"

void DescriptionViewer::Describe(FieldVisitor& v) {
    v.Field("description", description);
}
