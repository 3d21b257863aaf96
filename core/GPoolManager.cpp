#include "core/GPoolManager.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Sprite.h"

namespace lumo {

GPoolManager::S_Strike GPoolManager::g_Strike;

GameObject* GPool::Create(const std::string& strResID, GameObject* tmParent) {
    GameObject* go = Engine::Current().InstantiateDetached(strResID);
    if (!go) return nullptr;
    go->AddComponent<GPoolResID>()->id(strResID);
    go->SetActive(false);
    go->SetParent(tmParent);
    return go;
}

GameObject* GPool::Add(const std::string& strResID, GameObject* tmParent) {
    GameObject* go = nullptr;
    while (!m_queueFree.empty() && !go) {
        go = m_queueFree.front().get();
        m_queueFree.pop_front();
        if (go && go->isDestroying()) go = nullptr;
    }
    if (!go) {
        go = Create(strResID, tmParent);
        if (!go) return nullptr;
    }
    go->SetActive(false);
    go->SetParent(tmParent);
    go->localPosition({0, 0, 0});
    go->localRotation(0);
    go->localScale({1, 1, 1});
    return go;
}

void GPool::PreLoad(const std::string& strResID, GameObject* tmParent) {
    if (GameObject* go = Create(strResID, tmParent)) m_queueFree.emplace_back(go);
}

void GPool::Delete(GameObject* go, GameObject*) {
    go->SetActive(false);
    m_queueFree.emplace_back(go);
}

void GPool::Destroy() {
    for (auto& ref : m_queueFree) {
        if (GameObject* go = ref.get()) Engine::Current().Destroy(go);
    }
    m_queueFree.clear();
}

GPool* GPoolManager::pool(const std::string& strResID) {
    auto it = m_hashPool.find(strResID);
    return it == m_hashPool.end() ? nullptr : it->second.get();
}

GameObject* GPoolManager::Add(const std::string& strResID, GameObject* tmParent) {
    auto& slot = m_hashPool[strResID];
    if (!slot) slot = std::make_unique<GPool>();
    return slot->Add(strResID, tmParent);
}

void GPoolManager::PreLoad(const std::string& strResID, int nCount) {
    auto& slot = m_hashPool[strResID];
    if (!slot) slot = std::make_unique<GPool>();
    for (int i = 0; i < nCount; ++i) slot->PreLoad(strResID, gameObject());
}

void GPoolManager::Delete(GameObject* go) {
    if (!go) return;
    auto* resId = go->GetComponent<GPoolResID>();
    if (!resId) {
        Log::Error("GPoolManager.Delete: \"" + go->name() + "\" was not made by a pool");
        return;
    }
    GPoolBlock* block = nullptr;
    for (Component* c : go->components()) {
        if ((block = dynamic_cast<GPoolBlock*>(c))) break;
    }
    GPool* target = pool(resId->id());
    if (!target) return;

    S_Strike& s = g_Strike;
    if (s.HammerProc || s.SwordProc || s.BossMove || s.UseItemSummon) {
        s.HammerProc = false;
        s.SwordProc = false;
        if (!block) {
            Log::Error("GPoolManager.Delete: \"" + go->name() + "\" has no block component; no breaking effect");
        } else {
            Sprite* blockSprite = block->poolBlockSprite();
            const int baseDepth = blockSprite ? blockSprite->depth() : 0;
            auto leave = [&](const std::string& path, int depthOffset) {
                GameObject* fx = Engine::Current().Instantiate(path, go->parent());
                if (!fx) return;
                fx->localPosition(go->localPosition());
                fx->localScale(go->localScale());
                if (auto* sprite = fx->GetComponentInChildren<Sprite>(true)) sprite->depth(baseDepth + depthOffset);
            };
            leave("Prefabs_v2/Fx/Fx-Block-Object" + std::to_string(block->poolBlockID()), 2);
            leave("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(Random::Range(1, 4)), 1);
        }
    }
    target->Delete(go, gameObject());
}

}  // namespace lumo
