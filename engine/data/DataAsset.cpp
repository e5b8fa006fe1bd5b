/*
 * Lets an asset type without serialized fields leave Describe alone.
 */
#include "engine/data/DataAsset.h"

namespace volley {

void DataAsset::Describe(FieldVisitor&) {}

} // namespace volley
