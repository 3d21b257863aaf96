#pragma once
// Board objects (blocks, logs, coins, fellows) are recycled by resource path
// instead of being created and destroyed every turn.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "core/GSingletonMono.h"

namespace lumo {

// Attached to every pooled object: the resource path it was made from.
class GPoolResID : public Component {
public:
    const std::string& id() const { return m_strID; }
    void id(std::string value) { m_strID = std::move(value); }

private:
    std::string m_strID;
};

class GPool {
public:
    // A free object (destroyed ones are dropped) or a new one made from the
    // resource; under tmParent at local zero, no rotation, unit scale, and
    // inactive: the caller activates it. nullptr when the resource is broken.
    GameObject* Add(const std::string& strResID, GameObject* tmParent);
    void PreLoad(const std::string& strResID, GameObject* tmParent);
    // Deactivates and queues the object; it keeps its parent.
    void Delete(GameObject* go, GameObject* tmParent);
    void Destroy();
    size_t freeCount() const { return m_queueFree.size(); }

private:
    GameObject* Create(const std::string& strResID, GameObject* tmParent);
    std::deque<WeakRef<GameObject>> m_queueFree;
};

class GPoolManager : public GSingletonMono<GPoolManager> {
public:
    GameObject* Add(const std::string& strResID, GameObject* tmParent);
    void PreLoad(const std::string& strResID, int nCount);
    void Delete(GameObject* go);
    GPool* pool(const std::string& strResID);

private:
    std::map<std::string, std::unique_ptr<GPool>> m_hashPool;
};

}  // namespace lumo
