#pragma once
// Quests: long goals from the quest table. A quest is accepted once its map
// has a score, advances from what happens in stages (Update), waits at its
// amount until the player collects its gold (Collect), and is completed for
// good. The two lists are kept in the profile's store as two texts:
// accepted "id&amount,..." and completed "id,...".
#include <map>
#include <string>
#include <vector>

#include "core/GCryptValue.h"
#include "data/LumoCSVQuest.h"

namespace lumo {

class LumoPlayerPrefs;

class LumoQuestManager {
public:
    struct S_Quest {
        int nID = 0;
        GCryptValue<int> cvAmount;
        int nAmount() { return cvAmount.value(); }
    };
    using E_TYPE = LumoCSVQuest::E_TYPE;

    static LumoQuestManager& Inst();

    // Accepts every quest whose map has a score and that is neither accepted
    // nor completed; saves the accepted list when any was. How many.
    int UpdateAccept();
    // An event of game play; true when some quest advanced (saved then).
    bool Update(E_TYPE eType, int nAmount, int nTargetID);
    // Collecting a complete quest's reward: its gold, the quest completed,
    // a Quest event. False (nothing changes) unless the quest is accepted
    // and at its amount.
    bool Collect(int nID);

    void AddComplete(int nID, bool IsUpdate);
    void AddAccept(int nID, int nAmount = 0);
    S_Quest* GetQuestData(int nID);
    bool IsCompleted(int nID) const;
    // An accepted quest has reached its amount (waits for its reward).
    bool AnyComplete();

    std::string GetAcceptData();
    std::string GetCompleteData() const;
    void SetAcceptData(const std::string& text);
    void SetCompleteData(const std::string& text);

    std::vector<S_Quest>& listAccept() { return m_listAccept; }
    const std::vector<int>& listComplete() const { return m_listComplete; }
    // Both lists emptied (a profile erased, a fresh store).
    void Clear();

    // The store's side: the profile saver reads and writes the lists through
    // these. `changed`: the lists were replaced from elsewhere (a cloud copy)
    // and must be written locally.
    void Attach(LumoPlayerPrefs& prefs);
    // Every profile saver made from now on attaches the quest manager.
    static void AttachToEveryProfile();
    bool Save();
    bool changed = false;

    // What a stage advanced, for the list shown after it is won: the ids in
    // the order they first advanced, and each one's amount before that.
    struct StageProgress {
        std::vector<int> ids;
        std::map<int, int> before;
    };
    StageProgress& stageProgress() { return m_stage; }
    void ClearStageProgress() { m_stage = {}; }

private:
    std::vector<int> m_listComplete;   // ascending, no duplicates
    std::vector<S_Quest> m_listAccept; // by id ascending
    StageProgress m_stage;
};

}  // namespace lumo
