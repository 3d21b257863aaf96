#pragma once
// The static accessor of a plain manager: created on first access with its
// parameterless constructor, alive until the process ends.
#include <memory>

namespace lumo {

template <class T>
class GSingleton {
public:
    static T& Inst() {
        if (!g_Instance) g_Instance = std::make_unique<T>();
        return *g_Instance;
    }
    static bool IsValid() { return g_Instance != nullptr; }

protected:
    GSingleton() = default;

private:
    static inline std::unique_ptr<T> g_Instance;
};

}  // namespace lumo
