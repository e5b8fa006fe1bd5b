#pragma once
// The engine's do-nothing FieldVisitor, for tests that set one kind of field as a data file would.

#include "engine/data/IgnoringFieldVisitor.h"

namespace testsupport {

using IgnoringFieldVisitor = volley::IgnoringFieldVisitor;

} // namespace testsupport
