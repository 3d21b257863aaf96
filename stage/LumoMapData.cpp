#include "stage/LumoMapData.h"

#include <algorithm>
#include <array>

#include "core/GText.h"
#include "core/GValueParse.h"
#include "platform/Platform.h"

namespace lumo {
namespace {

using E = LumoMapData::E_BLOCK_TYPE;

constexpr std::array<const char*, static_cast<size_t>(E::Total) + 1> kTypeNames = {
    "Empty", "Block", "Knight", "Princess", "Rock", "CheckPoint", "Key", "Coin", "Log",
    "Monster1", "Monster2", "Monster3", "Monster4", "Monster5", "Monster6", "Monster7", "Monster8", "Monster9",
    "Monster10", "River", "DoorKeeper", "Castle", "Door",
    "Obstacle_Break_1", "Obstacle_Break_2", "Obstacle_Break_3", "Obstacle_Break_4", "Obstacle_Break_5",
    "Obstacle_Break_6", "Obstacle_Break_7", "Obstacle_Break_8", "Obstacle_Break_9", "Obstacle_Break_10",
    "Obstacle_NoneBreak_1", "Obstacle_NoneBreak_2", "Obstacle_NoneBreak_3", "Obstacle_NoneBreak_4",
    "Obstacle_NoneBreak_5", "Obstacle_NoneBreak_6", "Obstacle_NoneBreak_7", "Obstacle_NoneBreak_8",
    "Obstacle_NoneBreak_9", "Obstacle_NoneBreak_10", "Rescuer", "Wizard", "MBoss1", "MBoss2", "Boss",
    "MBossField", "BossField", "Princess2", "King", "Merchant", "CampFire", "TorchLight", "Total"};

enum class Keyword { Size, CheckBlock, MaxScore, MaxBossHp, MaxPrincessHp, MaxSummon, MaxWizard, Score, LMT, LOG,
                     COIN, C_LOG, C_COIN, CreateBlock, MBossPoint, BossPoint, None };

// Tested in this order with a prefix match; the first that matches wins.
constexpr std::array<std::pair<const char*, Keyword>, 16> kKeywords = {{
    {"Size", Keyword::Size}, {"CheckBlock", Keyword::CheckBlock}, {"MaxScore", Keyword::MaxScore},
    {"MaxBossHp", Keyword::MaxBossHp}, {"MaxPrincessHp", Keyword::MaxPrincessHp},
    {"MaxSummon", Keyword::MaxSummon}, {"MaxWizard", Keyword::MaxWizard}, {"Score", Keyword::Score},
    {"LMT", Keyword::LMT}, {"LOG", Keyword::LOG}, {"COIN", Keyword::COIN}, {"C_LOG", Keyword::C_LOG},
    {"C_COIN", Keyword::C_COIN}, {"CreateBlock", Keyword::CreateBlock}, {"MBossPoint", Keyword::MBossPoint},
    {"BossPoint", Keyword::BossPoint},
}};

constexpr int kMaxBoardSize = 10;

}  // namespace

std::string LumoMapError::ToString() const { return resource + ":" + std::to_string(line) + ": " + message; }

const char* LumoMapData::TypeName(E_BLOCK_TYPE type) {
    auto index = static_cast<size_t>(type);
    return index < kTypeNames.size() ? kTypeNames[index] : "Unknown";
}

LumoMapData::LumoMapData() = default;

std::string LumoMapData::ResourceName(int nStageID, int nCount, bool IsLinked, bool IsReward) {
    std::string name = "Maps/";
    if (IsReward) name += "R";
    name += std::to_string(nStageID);
    if (IsLinked) {
        name += '-';
        name += std::to_string(nCount + 1);
    }
    return name;
}

std::vector<int> LumoMapData::StagesWithMaps(bool IsReward) {
    std::vector<int> stages;
    for (const std::string& path : Platform::Resources().List("Maps")) {
        // "Maps/12", "Maps/40-1", "Maps/R12"; anything else is no stage's map.
        std::string name = path.substr(path.find('/') + 1);
        const bool reward = !name.empty() && name[0] == 'R';
        if (reward != IsReward) continue;
        if (reward) name.erase(0, 1);
        if (const auto dash = name.find('-'); dash != std::string::npos) {
            if (!GValueParse::TryInteger<int>(name.substr(dash + 1))) continue;
            name.resize(dash);
        }
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (auto n = GValueParse::TryInteger<int>(name)) stages.push_back(*n);
    }
    std::sort(stages.begin(), stages.end());
    stages.erase(std::unique(stages.begin(), stages.end()), stages.end());
    return stages;
}

std::string LumoMapData::StagesWithMapsText(bool IsReward) {
    const std::vector<int> stages = StagesWithMaps(IsReward);
    const char* maps = IsReward ? "reward maps" : "maps";
    if (stages.empty()) return std::string("no stage has ") + (IsReward ? "a reward map" : "a map");
    // Runs of consecutive stages as "1–10", joined with commas and a last "and".
    std::vector<std::string> runs;
    for (size_t i = 0; i < stages.size();) {
        size_t j = i;
        while (j + 1 < stages.size() && stages[j + 1] == stages[j] + 1) ++j;
        runs.push_back(std::to_string(stages[i]) + (j > i ? "\u2013" + std::to_string(stages[j]) : ""));
        i = j + 1;
    }
    std::string list;
    for (size_t i = 0; i < runs.size(); ++i) list += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
    if (stages.size() == 1) return std::string("the only stage with ") + (IsReward ? "a reward map" : "a map") + " is " + list;
    return std::string("the stages with ") + maps + " are " + list;
}

std::string LumoMapData::NoMapMessage(int nStageID, bool IsReward) {
    const std::string stage = std::to_string(nStageID);
    if (IsReward)
        return "the reward map of stage " + stage + " is missing (no " + ResourceName(nStageID, 0, false, true) +
               ".txt); " + StagesWithMapsText(true);
    return "stage " + stage + " has no map; " + StagesWithMapsText(false);
}

std::string LumoMapData::_LoadMap(int nStageID, int nCount, bool IsLinked, bool IsReward) {
    return Platform::Resources().Read(ResourceName(nStageID, nCount, IsLinked, IsReward)).value_or("");
}

std::vector<LumoMapData> LumoMapData::LoadMap(int nStageID, bool IsReward, LumoMapError* error) {
    std::vector<LumoMapData> maps;
    bool linked = false;
    std::string text = _LoadMap(nStageID, 0, false, IsReward);
    if (text.empty()) {
        text = _LoadMap(nStageID, 0, true, IsReward);
        linked = true;
    }
    for (int n = 0;; ++n) {
        LumoMapData map;
        if (!map.Load(text, true, error, ResourceName(nStageID, n, linked, IsReward))) return {};
        maps.push_back(std::move(map));
        if (!linked) break;
        text = _LoadMap(nStageID, n + 1, true, IsReward);
        if (text.empty()) break;
    }
    return maps;
}

void LumoMapData::SetGoalFlags(E_BLOCK_TYPE code) {
    bool* only = nullptr;
    switch (code) {
        case E::Princess: only = &m_IsPrincess; break;
        case E::Rescuer: only = &m_IsRescuer; break;
        case E::MBoss1:
        case E::MBoss2: only = &m_IsMboss; break;
        case E::Boss: only = &m_IsBoss; break;
        case E::King: only = &m_IsKing; break;
        case E::Merchant: only = &m_IsMerchant; break;
        case E::CampFire: only = &m_IsCampFire; break;
        case E::CheckPoint: break;
        default: return;
    }
    m_IsPrincess = m_IsRescuer = m_IsKing = m_IsMerchant = m_IsCampFire = m_IsMboss = m_IsBoss = false;
    if (only) *only = true;
}

bool LumoMapData::Load(const std::string& strText, bool IsLoadBlockData, LumoMapError* error,
                       const std::string& resource) {
    int lineNo = 0;
    auto fail = [&](const std::string& message) {
        if (error) *error = LumoMapError{resource, lineNo, message};
        return false;
    };

    // A text saved with a byte order mark still starts with its first keyword.
    std::string_view text = strText;
    if (GText::StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<std::string> lines = GText::Split(text, "\n");
    int row = 0;
    bool sawText = false;
    bool sawScore = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        lineNo = static_cast<int>(i) + 1;
        const std::string_view line = GText::Trim(lines[i]);
        if (line.empty()) continue;  // also a lone "\r" between "\r\n" line ends
        sawText = true;

        Keyword keyword = Keyword::None;
        const char* word = "";
        for (const auto& [name, kw] : kKeywords) {
            if (GText::StartsWith(line, name)) {
                keyword = kw;
                word = name;
                break;
            }
        }

        if (keyword == Keyword::None) {
            // A grid row.
            if (width() == 0) return fail("grid row before the Size line");
            if (row < width() && IsLoadBlockData) {
                const auto pieces = GText::SplitNonEmpty(line, " ");
                const int count = std::min(width(), static_cast<int>(pieces.size()));
                for (int x = 0; x < count; ++x) {
                    auto code = GValueParse::TryInteger<int>(pieces[static_cast<size_t>(x)]);
                    if (!code) return fail("\"" + pieces[static_cast<size_t>(x)] + "\" is not a cell code");
                    if (!IsValidCode(*code)) return fail("unknown cell code " + std::to_string(*code));
                    const auto type = static_cast<E_BLOCK_TYPE>(*code);
                    cell(x, row, type);
                    SetGoalFlags(type);
                }
                if (count < width())
                    return fail("grid row " + std::to_string(row) + " has " + std::to_string(pieces.size()) +
                                " codes, the board is " + std::to_string(width()) + " wide");
                m_listRowLine.push_back(lineNo);
            }
            ++row;
            continue;
        }

        const std::string rest(GText::Trim(GText::ReplaceAll(line, word, "")));
        const bool isList = keyword == Keyword::CheckBlock || keyword == Keyword::Score ||
                            keyword == Keyword::CreateBlock || keyword == Keyword::MBossPoint ||
                            keyword == Keyword::BossPoint;
        std::vector<int> values;
        if (isList) {
            for (const auto& piece : GText::SplitNonEmpty(rest, " ")) {
                auto v = GValueParse::TryInteger<int>(piece);
                if (!v) return fail(std::string(word) + ": \"" + piece + "\" is not a number");
                values.push_back(*v);
            }
        } else {
            auto v = GValueParse::TryInteger<int>(rest);
            if (!v) return fail(std::string(word) + ": \"" + rest + "\" is not a number");
            values.push_back(*v);
        }
        const int n = values.empty() ? 0 : values[0];

        switch (keyword) {
            case Keyword::Size:
                if (n < 1 || n > kMaxBoardSize)
                    return fail("Size " + std::to_string(n) + " is outside 1.." + std::to_string(kMaxBoardSize));
                m_ptBlockCount = LumoVec2{static_cast<float>(n), static_cast<float>(n)};
                m_IsCreateBlock.assign(static_cast<size_t>(n), false);
                m_blocks.assign(static_cast<size_t>(n), std::vector<E_BLOCK_TYPE>(static_cast<size_t>(n), E::Empty));
                m_listRowLine.clear();
                break;
            case Keyword::CheckBlock:
                for (size_t j = 0; j < values.size(); ++j) {
                    if (values[j] == 1) m_listUseBlock.push_back(static_cast<int>(j));
                }
                break;
            case Keyword::MaxScore: maxScore(n); break;
            case Keyword::MaxBossHp: maxBossHp(n); break;
            case Keyword::MaxPrincessHp: maxPrincessHp(n); break;
            case Keyword::MaxSummon: maxSummon(n); break;
            case Keyword::MaxWizard: maxWizard(n); break;
            case Keyword::Score:
                if (values.size() != m_cvScore.size())
                    return fail("Score needs three thresholds, found " + std::to_string(values.size()));
                for (size_t k = 0; k < values.size(); ++k) m_cvScore[k] = std::make_unique<GCryptValue<int>>(values[k]);
                sawScore = true;
                break;
            case Keyword::LMT: limitMove(n); break;
            case Keyword::LOG: maxLimitLog(n); break;
            case Keyword::COIN: maxLimitCoin(n); break;
            case Keyword::C_LOG: completeLog(n); break;
            case Keyword::C_COIN: completeCoin(n); break;
            case Keyword::CreateBlock:
                for (size_t x = 0; x < m_IsCreateBlock.size() && x < values.size(); ++x)
                    m_IsCreateBlock[x] = values[x] == 1;
                break;
            case Keyword::MBossPoint:
            case Keyword::BossPoint: {
                if (values.empty()) return fail(std::string(word) + " needs a set number");
                if (n < 0) return fail(std::string(word) + ": set number " + std::to_string(n) + " is negative");
                PointCount = n;
                Point_Save_To_Vector.clear();
                for (size_t k = 1; k < values.size(); ++k) {
                    const int p = values[k];
                    if (p < 0 || p > 99) return fail(std::string(word) + ": point " + std::to_string(p) +
                                                     " is not a cell written as two digits");
                    Point_Save_To_Vector.push_back(LumoPoint{p / 10, p % 10});
                }
                Boss_In_Point[std::string(word) + std::to_string(n)] = Point_Save_To_Vector;
                break;
            }
            case Keyword::None: break;
        }
    }
    if (sawText && !sawScore) {
        lineNo = 1;
        return fail("no Score line (three star thresholds are needed)");
    }
    return true;
}

}  // namespace lumo
