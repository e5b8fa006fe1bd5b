#pragma once
// Registers every gameplay component and data-asset type the data files may name.

#include "engine/data/TypeRegistry.h"

void RegisterGameTypes(volley::TypeRegistry& registry);
