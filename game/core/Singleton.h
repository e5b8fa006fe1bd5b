/*
 * Lets the first live instance keep its place: a later one destroys its node and returns before
 * the base can overwrite the reference.
 */
#pragma once
// See StaticInstance.h for the three single-instance bases.

#include "game/core/StaticInstance.h"

template <class T>
class Singleton : public StaticInstance<T> {
protected:
    void OnCreate() override {
        const Ref<T>& current = StaticInstance<T>::Instance();
        if (current && current.UnsafeGet() != static_cast<T*>(this)) {
            Engine::Current().Destroy(this->Node());
            // This leaves only the base's OnCreate; a derived OnCreate runs on and has to check
            // Instance() itself.
            return;
        }
        StaticInstance<T>::OnCreate();
    }
};
