#pragma once
// Board objects (blocks, logs, coins, fellows) are recycled by resource path
// instead of being created and destroyed every turn.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "core/GSingletonMono.h"

namespace lumo {

class Animator;
class Sprite;

// Attached to every pooled object: the resource path it was made from.
class GPoolResID : public Component {
public:
    const std::string& id() const { return m_strID; }
    void id(std::string value) { m_strID = std::move(value); }

private:
    std::string m_strID;
};

// What the pool needs to know of a board piece (the block component has it).
class GPoolBlock {
public:
    virtual ~GPoolBlock() = default;
    virtual int poolBlockID() const = 0;           // the block kind number (colour id, monster id, ...)
    virtual Sprite* poolBlockSprite() const = 0;   // the main sprite, for the effects' depth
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

    Animator* DeleteEffect = nullptr;  // set in the scene; unused

    // Moments in which a returned block leaves its breaking effects: a hammer
    // or sword strike, a boss move, the summon booster's state. Set by the
    // stage controller and the boss.
    struct S_Strike {
        bool HammerProc = false;
        bool SwordProc = false;
        bool BossMove = false;
        bool UseItemSummon = false;
    };
    static S_Strike g_Strike;

private:
    std::map<std::string, std::unique_ptr<GPool>> m_hashPool;
};

}  // namespace lumo
