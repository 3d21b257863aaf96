#pragma once
// Base of scene objects and components: a destroyed object is seen as gone by
// every weak reference to it, the way the game expects a destroyed object to
// compare as "none".
#include <memory>

namespace lumo {

class Object {
public:
    Object() : m_life(std::make_shared<Life>(Life{this})) {}
    virtual ~Object() { m_life->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Destroy() was called; the object goes away at the end of the frame.
    bool isDestroying() const { return m_destroying; }

protected:
    bool m_destroying = false;

private:
    struct Life {
        Object* object;
    };
    std::shared_ptr<Life> m_life;

    template <class T>
    friend class WeakRef;
};

// A reference that reads as null once its object has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) {  // NOLINT: converts like a pointer
        if (object) m_life = static_cast<const Object*>(object)->m_life;
        m_raw = object;
    }
    T* get() const { return m_life && m_life->object ? m_raw : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        m_life.reset();
        m_raw = nullptr;
    }

private:
    std::shared_ptr<Object::Life> m_life;
    T* m_raw = nullptr;
};

}  // namespace lumo
