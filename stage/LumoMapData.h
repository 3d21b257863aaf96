#pragma once
// One stage map text parsed into a record, and how the texts of a stage are
// found by stage number ("Maps/12", "Maps/R12", "Maps/40-1", "Maps/40-2").
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GCryptValue.h"

namespace lumo {

struct LumoPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LumoPoint&) const = default;
};

struct LumoVec2 {
    float x = 0;
    float y = 0;
};

// Where a map text is broken: the resource, the 1-based line, what is wrong.
struct LumoMapError {
    std::string resource;
    int line = 0;
    std::string message;

    // "Maps/12:5: message"
    std::string ToString() const;
};

class LumoMapData {
public:
    enum class E_BLOCK_TYPE : int {
        Empty = 0,
        Block,
        Knight,
        Princess,
        Rock,
        CheckPoint,
        Key,
        Coin,
        Log,
        Monster1,
        Monster2,
        Monster3,
        Monster4,
        Monster5,
        Monster6,
        Monster7,
        Monster8,
        Monster9,
        Monster10,
        River,
        DoorKeeper,
        Castle,
        Door,
        Obstacle_Break_1,
        Obstacle_Break_2,
        Obstacle_Break_3,
        Obstacle_Break_4,
        Obstacle_Break_5,
        Obstacle_Break_6,
        Obstacle_Break_7,
        Obstacle_Break_8,
        Obstacle_Break_9,
        Obstacle_Break_10,
        Obstacle_NoneBreak_1,
        Obstacle_NoneBreak_2,
        Obstacle_NoneBreak_3,
        Obstacle_NoneBreak_4,
        Obstacle_NoneBreak_5,
        Obstacle_NoneBreak_6,
        Obstacle_NoneBreak_7,
        Obstacle_NoneBreak_8,
        Obstacle_NoneBreak_9,
        Obstacle_NoneBreak_10,
        Rescuer,
        Wizard,
        MBoss1,
        MBoss2,
        Boss,
        MBossField,
        BossField,
        Princess2,
        King,
        Merchant,
        CampFire,
        TorchLight,
        Total
    };

    // The code's name, which is also its piece resource under "Prefabs_v2/Block/".
    static const char* TypeName(E_BLOCK_TYPE type);
    static bool IsValidCode(int code) { return code >= 0 && code < static_cast<int>(E_BLOCK_TYPE::Total); }

    LumoMapData();
    LumoMapData(LumoMapData&&) noexcept = default;
    LumoMapData& operator=(LumoMapData&&) noexcept = default;

    // All maps of a stage in play order. A stage without any text gives one
    // record of size 0. When a text does not parse, the list is empty and
    // *error (when given) says where.
    static std::vector<LumoMapData> LoadMap(int nStageID, bool IsReward, LumoMapError* error = nullptr);
    // The text of one map resource, or "" when there is none.
    static std::string _LoadMap(int nStageID, int nCount, bool IsLinked, bool IsReward);
    static std::string ResourceName(int nStageID, int nCount, bool IsLinked, bool IsReward);
    // The stages that have a map text (with IsReward: a reward map) under
    // "Maps/", in order, each once.
    static std::vector<int> StagesWithMaps(bool IsReward);
    // Those stages in words: "the stages with maps are 1–10 and 175" (with
    // IsReward: "the stages with reward maps are ...").
    static std::string StagesWithMapsText(bool IsReward);
    // Why a stage without a map cannot be played, naming the stages that
    // can: "stage 0 has no map; the stages with maps are 1–10 and 175".
    static std::string NoMapMessage(int nStageID, bool IsReward);

    // Parses one text into this record (grid lines only when IsLoadBlockData).
    // False when the text is broken; *error then names the line and the fault.
    bool Load(const std::string& strText, bool IsLoadBlockData, LumoMapError* error = nullptr,
              const std::string& resource = "map");

    int width() const { return static_cast<int>(m_ptBlockCount.x); }
    int height() const { return static_cast<int>(m_ptBlockCount.y); }
    E_BLOCK_TYPE cell(int x, int y) const { return m_blocks[static_cast<size_t>(x)][static_cast<size_t>(y)]; }
    void cell(int x, int y, E_BLOCK_TYPE code) { m_blocks[static_cast<size_t>(x)][static_cast<size_t>(y)] = code; }

    int limitMove() { return m_cvLimitMove.value(); }
    void limitMove(int v) { m_cvLimitMove.setValue(v); }
    // The three star thresholds; a slot is empty until a Score line fills it.
    std::array<std::unique_ptr<GCryptValue<int>>, 3>& score() { return m_cvScore; }
    int completeLog() { return m_cvCompleteLog.value(); }
    void completeLog(int v) { m_cvCompleteLog.setValue(v); }
    int completeCoin() { return m_cvCompleteCoin.value(); }
    void completeCoin(int v) { m_cvCompleteCoin.setValue(v); }
    int maxBossHp() { return m_cvMaxBossHp.value(); }
    void maxBossHp(int v) { m_cvMaxBossHp.setValue(v); }
    int maxPrincessHp() { return m_cvmaxPrincessHp.value(); }
    void maxPrincessHp(int v) { m_cvmaxPrincessHp.setValue(v); }
    int maxSummon() { return m_cvMaxSummon.value(); }
    void maxSummon(int v) { m_cvMaxSummon.setValue(v); }
    int maxWizard() { return m_cvMaxWizard.value(); }
    void maxWizard(int v) { m_cvMaxWizard.setValue(v); }
    int maxScore() { return m_cvMaxScore.value(); }
    void maxScore(int v) { m_cvMaxScore.setValue(v); }
    int maxLimitLog() { return m_cvMaxLimitLog.value(); }
    void maxLimitLog(int v) { m_cvMaxLimitLog.setValue(v); }
    int maxLimitCoin() { return m_cvMaxLimitCoin.value(); }
    void maxLimitCoin(int v) { m_cvMaxLimitCoin.setValue(v); }

    // The text line (1-based) each grid row came from, for messages.
    const std::vector<int>& rowLines() const { return m_listRowLine; }

    LumoVec2 m_ptBlockCount;
    std::vector<std::vector<E_BLOCK_TYPE>> m_blocks;  // [x][y]
    std::vector<int> m_listUseBlock;
    std::vector<bool> m_IsCreateBlock;
    bool m_IsPrincess = false;
    bool m_IsRescuer = false;
    bool m_IsKing = false;
    bool m_IsMerchant = false;
    bool m_IsCampFire = false;
    bool m_IsMboss = false;
    bool m_IsBoss = false;
    GCryptValue<int> m_cvLimitMove;
    std::array<std::unique_ptr<GCryptValue<int>>, 3> m_cvScore;
    GCryptValue<int> m_cvCompleteLog;
    GCryptValue<int> m_cvCompleteCoin;
    GCryptValue<int> m_cvMaxBossHp;
    GCryptValue<int> m_cvmaxPrincessHp;
    GCryptValue<int> m_cvMaxSummon;
    GCryptValue<int> m_cvMaxWizard;
    GCryptValue<int> m_cvMaxScore;
    GCryptValue<int> m_cvMaxLimitLog;
    GCryptValue<int> m_cvMaxLimitCoin;
    std::map<std::string, std::vector<LumoPoint>> Boss_In_Point;
    std::vector<LumoPoint> Point_Save_To_Vector;
    int PointCount = 0;

private:
    void SetGoalFlags(E_BLOCK_TYPE code);

    std::vector<int> m_listRowLine;
};

}  // namespace lumo
