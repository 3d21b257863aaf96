/*
 * Keeps the player's quests in two lists sorted by id, and converts both to and from the texts the
 * profile stores. UpdateAccept fills the accepted list, Update raises its amounts, and Collect
 * pays the gold and moves a quest to the completed list; these three save what they change when a
 * profile saver exists. Attach gives the saver callbacks, through which it reads and fills the
 * lists. The progress of a stage is kept beside them and is not part of either text.
 */
#include "quests/LumoQuestManager.h"

#include <algorithm>

#include "core/GText.h"
#include "core/GValueParse.h"
#include "data/LumoCSVManager.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"

namespace lumo {

namespace {

LumoCSVQuest& Table() { return LumoCSVManager::Inst().quest(); }

// The saves run only where a profile saver exists (not in a bare tool run).
void SaveAccept() {
    if (LumoPlayerPrefs::IsValid()) LumoPlayerPrefs::Inst().SaveQuestAccept();
}
void SaveComplete() {
    if (LumoPlayerPrefs::IsValid()) LumoPlayerPrefs::Inst().SaveQuestComplete();
}

}  // namespace

LumoQuestManager& LumoQuestManager::Inst() {
    static LumoQuestManager instance;
    return instance;
}

bool LumoQuestManager::IsCompleted(int nID) const {
    // The binary search needs ascending ids, which AddComplete keeps by inserting each id at its
    // sorted place.
    return std::binary_search(m_listComplete.begin(), m_listComplete.end(), nID);
}

// The pointer leads into the vector itself: AddAccept, AddComplete or a reload of the list can
// leave it dangling, so don't hold it across them.
LumoQuestManager::S_Quest* LumoQuestManager::GetQuestData(int nID) {
    for (S_Quest& q : m_listAccept)
        if (q.nID == nID) return &q;
    return nullptr;
}

int LumoQuestManager::UpdateAccept() {
    LumoUserManager& user = LumoUserManager::Inst();
    int count = 0;
    for (auto& [id, record] : Table().hashData()) {
        if (user.GetScore(record.nMapID) <= 0 || IsCompleted(id)) continue;
        // This search runs on a list that grows inside the loop. It stays valid because AddAccept
        // sorts again after each insertion.
        const auto at = std::lower_bound(m_listAccept.begin(), m_listAccept.end(), id,
                                         [](const S_Quest& q, int key) { return q.nID < key; });
        if (at != m_listAccept.end() && at->nID == id) continue;
        AddAccept(id, 0);
        ++count;
    }
    if (count > 0) SaveAccept();
    return count;
}

bool LumoQuestManager::Update(E_TYPE eType, int nAmount, int nTargetID) {
    bool advanced = false;
    for (S_Quest& q : m_listAccept) {
        LumoCSVQuest::S_Data& r = Table().GetData(q.nID);
        if (r.eType != eType || (r.nTargetID != 0 && r.nTargetID != nTargetID)) continue;
        const int need = r.nAmount(), now = q.nAmount();
        if (now >= need) continue;
        // A quest standing in both lists still counts up, but is kept out of the stage's progress.
        if (!IsCompleted(q.nID)) {
            auto& ids = m_stage.ids;
            if (std::find(ids.begin(), ids.end(), q.nID) == ids.end()) ids.push_back(q.nID);
            // emplace keeps the first value: a quest going from 2 to 3 and then to 5 in one stage
            // still has 2 as its amount before.
            m_stage.before.emplace(q.nID, now);
        }
        q.cvAmount.setValue(std::min(now + nAmount, need));
        advanced = true;
    }
    if (advanced) SaveAccept();
    return advanced;
}

bool LumoQuestManager::Collect(int nID) {
    S_Quest* q = GetQuestData(nID);
    if (!q || IsCompleted(nID)) return false;
    LumoCSVQuest::S_Data& r = Table().GetData(nID);
    if (q->nAmount() < r.nAmount()) return false;
    LumoUserManager& user = LumoUserManager::Inst();
    user.gold(user.gold() + r.nRewardGold());
    if (LumoPlayerPrefs::IsValid()) LumoPlayerPrefs::Inst().SaveGold();
    // Erases the quest from the accepted list, so q must not be used after this call.
    AddComplete(nID, true);
    // Sent last, when the collected quest has left the list that Update walks. With target 0 it
    // reaches only Quest rows that name no target.
    Update(E_TYPE::Quest, 1, 0);
    return true;
}

bool LumoQuestManager::AnyComplete() {
    for (S_Quest& q : m_listAccept)
        if (!IsCompleted(q.nID) && q.nAmount() >= Table().GetData(q.nID).nAmount() &&
            Table().GetData(q.nID).eType != E_TYPE::None)
            return true;
    return false;
}

void LumoQuestManager::AddComplete(int nID, bool IsUpdate) {
    auto at = std::lower_bound(m_listComplete.begin(), m_listComplete.end(), nID);
    // An id already present ends the call here, before anything is erased or saved.
    if (at != m_listComplete.end() && *at == nID) return;
    m_listComplete.insert(at, nID);
    // SetCompleteData passes false while it loads, so that filling the list neither touches the
    // accepted quests nor writes back to the store.
    if (!IsUpdate) return;
    auto it = std::find_if(m_listAccept.begin(), m_listAccept.end(), [nID](const S_Quest& q) { return q.nID == nID; });
    if (it != m_listAccept.end()) {
        m_listAccept.erase(it);
        SaveAccept();
    }
    SaveComplete();
}

// Doesn't check for an id already accepted; UpdateAccept does that before calling.
void LumoQuestManager::AddAccept(int nID, int nAmount) {
    S_Quest q;
    q.nID = nID;
    q.cvAmount.setValue(nAmount);
    m_listAccept.push_back(std::move(q));
    std::stable_sort(m_listAccept.begin(), m_listAccept.end(),
                     [](const S_Quest& a, const S_Quest& b) { return a.nID < b.nID; });
}

std::string LumoQuestManager::GetAcceptData() {
    std::string out;
    for (S_Quest& q : m_listAccept) {
        if (!out.empty()) out += ',';
        out += std::to_string(q.nID) + "&" + std::to_string(q.nAmount());
    }
    return out;
}

std::string LumoQuestManager::GetCompleteData() const {
    std::string out;
    for (int id : m_listComplete) {
        if (!out.empty()) out += ',';
        out += std::to_string(id);
    }
    return out;
}

void LumoQuestManager::SetAcceptData(const std::string& text) {
    // Empty text leaves the list as it was instead of emptying it. Attach therefore clears both
    // lists first, or a fresh profile would inherit the quests of the last one.
    if (text.empty()) return;
    m_listAccept.clear();
    for (const std::string& piece : GText::Split(text, ",")) {
        const std::vector<std::string> parts = GText::Split(piece, "&");
        // "12&3" gives quest 12 at amount 3, and "12" alone gives it at 0.
        AddAccept(GValueParse::IntParse(parts[0]), parts.size() > 1 ? GValueParse::IntParse(parts[1]) : 0);
    }
}

void LumoQuestManager::SetCompleteData(const std::string& text) {
    if (text.empty()) return;
    m_listComplete.clear();
    for (const std::string& piece : GText::Split(text, ",")) AddComplete(GValueParse::IntParse(piece), false);
}

void LumoQuestManager::Clear() {
    m_listAccept.clear();
    m_listComplete.clear();
    m_stage = {};
    changed = false;
}

void LumoQuestManager::Attach(LumoPlayerPrefs& prefs) {
    // A new saver reads a store of its own: the lists come from it.
    Clear();
    prefs.quests.acceptData = [this] { return GetAcceptData(); };
    prefs.quests.completeData = [this] { return GetCompleteData(); };
    prefs.quests.setAcceptData = [this](const std::string& t) { SetAcceptData(t); };
    prefs.quests.setCompleteData = [this](const std::string& t) { SetCompleteData(t); };
    prefs.quests.save = [this] { return Save(); };
}

void LumoQuestManager::AttachToEveryProfile() {
    LumoPlayerPrefs::g_onAwake = [](LumoPlayerPrefs& prefs) { Inst().Attach(prefs); };
}

bool LumoQuestManager::Save() {
    // Does work only after `changed` was set from outside, and clears it once both lists have been
    // handed to the saver.
    if (!changed) return false;
    SaveComplete();
    SaveAccept();
    changed = false;
    return true;
}

}  // namespace lumo
