/*
 * Keeps inactive objects in one queue per resource id and hands them out again before
 * instantiating new ones. Create tags an object with its id, and the manager's Delete reads that
 * tag to find the queue it goes back to. Queues hold weak references, and objects in use are not
 * tracked.
 */
#include "core/GPoolManager.h"

#include "platform/Log.h"

namespace lumo {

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
    // Each pass removes one entry, so dead or dying objects are discarded until a usable one turns
    // up or the queue is empty.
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
    // A reused object still carries its last transform; the local values are reset after the
    // parent is set because they are relative to it.
    go->localPosition({0, 0, 0});
    go->localRotation(0);
    go->localScale({1, 1, 1});
    return go;
}

void GPool::PreLoad(const std::string& strResID, GameObject* tmParent) {
    if (GameObject* go = Create(strResID, tmParent)) m_queueFree.emplace_back(go);
}

// Callers return an object once per Add: a second queue entry would hand it to two users.
void GPool::Delete(GameObject* go, GameObject*) {
    go->SetActive(false);
    m_queueFree.emplace_back(go);
}

// Reaches only the queued objects; those handed out stay alive.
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
    // Waiting objects sit under the manager's own object, which survives scene changes, until Add
    // moves them.
    for (int i = 0; i < nCount; ++i) slot->PreLoad(strResID, gameObject());
}

void GPoolManager::Delete(GameObject* go) {
    if (!go) return;
    auto* resId = go->GetComponent<GPoolResID>();
    if (!resId) {
        Log::Error("GPoolManager.Delete: \"" + go->name() + "\" was not made by a pool");
        return;
    }
    GPool* target = pool(resId->id());
    if (!target) return;
    target->Delete(go, gameObject());
}

}  // namespace lumo
