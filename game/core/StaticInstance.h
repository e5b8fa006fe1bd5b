#pragma once
// Single-instance component bases. Derive as `class WaveManager : public Singleton<WaveManager>`.
//
//   StaticInstance<T>      Instance = the latest created; cleared at quit and when it is destroyed
//   Singleton<T>           a second one destroys its own node; the first stays Instance
//   PersistentSingleton<T> as Singleton, and its node survives scene loads
//
// A subclass with its own OnCreate calls the base's first. A subclass that overrides OnDestroy
// or OnApplicationQuit calls the base's too.

#include "game/core/EngineTypes.h"

template <class T>
class StaticInstance : public Component {
public:
    /// The single instance, empty when none lives.
    static const Ref<T>& Instance() { return instance; }

protected:
    static void SetInstance(T* value) { instance = value; }

    void OnCreate() override { instance = static_cast<T*>(this); }
    void OnApplicationQuit() override {
        instance.Reset();
        Engine::Current().Destroy(Node());
    }
    void OnDestroy() override {
        if (instance == static_cast<T*>(this)) instance.Reset();
    }

private:
    static inline Ref<T> instance;
};
