#pragma once
// The engine names gameplay code uses unqualified. Gameplay classes live in the global
// namespace (toolkit classes in Talvik); the engine keeps its own namespace.

#include "engine/core/Engine.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Template.h"
#include "engine/io/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/signal/Signal.h"
#include "engine/time/Time.h"

using volley::Component;
using volley::Engine;
using volley::EnumName;
using volley::FieldVisitor;
using volley::NextFrame;
using volley::Quat;
using volley::Range;
using volley::Required;
using volley::Ref;
using volley::Routine;
using volley::RoutineHandle;
using volley::SceneNode;
using volley::Signal;
using volley::Template;
using volley::Time;
using volley::Vec2;
using volley::Vec3;
using volley::WaitForSeconds;
using volley::WaitUntil;
using volley::WaitWhile;
