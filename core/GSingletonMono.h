#pragma once
// The static accessor of a manager that lives on a scene object. The first
// access finds an active object of the type in the scene or creates a new
// object named after the type; the object then survives scene changes.
// Derived classes that override Awake call GSingletonMono<T>::Awake first.
#include "platform/Engine.h"

namespace lumo {

template <class T>
class GSingletonMono : public Component {
public:
    static T& Inst() {
        if (!g_Instance) {
            Engine& engine = Engine::Current();
            T* found = engine.FindObjectOfType<T>();
            if (!found) found = engine.CreateObject(ShortTypeName(typeid(T)))->template AddComponent<T>();
            g_Instance = found;
        }
        return *g_Instance.get();
    }
    static bool IsValid() { return g_Instance && !g_Instance->isDestroying(); }

    void Awake() override {
        gameObject()->DontDestroyOnLoad();
        if (!g_Instance) g_Instance = static_cast<T*>(this);
    }

private:
    static inline WeakRef<T> g_Instance;
};

}  // namespace lumo
