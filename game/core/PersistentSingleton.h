#pragma once
// See StaticInstance.h for the three single-instance bases.

#include "game/core/Singleton.h"

template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    void OnCreate() override {
        Singleton<T>::OnCreate();
        Engine::Current().MarkSurviveLoads(this->Node());
    }
};
