// The boosters' rules: choosing one, what it may target, a tap in its state
// (the hammer's and the sword's strike, the summoned fellow, the sleeping
// pill), and the cancel that gives it back.
#include <algorithm>

#include "stage/LumoConfig.h"
#include "stage/LumoStageModel.h"

namespace lumo {

using K = LumoStageEventKind;
using E_ITEM = LumoCSVItem::E_ITEM;

LumoCSVItem::E_ITEM LumoStageModel::BoosterOf(E_STATE s) {
    switch (s) {
        case E_STATE::UseItemHammer: return E_ITEM::Hammer;
        case E_STATE::UseItemSummon: return E_ITEM::Summon;
        case E_STATE::UseItemSleep: return E_ITEM::Sleep;
        case E_STATE::UseItemSword: return E_ITEM::Sword;
        default: return E_ITEM::None;
    }
}

bool LumoStageModel::ChooseBooster(E_ITEM item) {
    if (m_IsFinished || m_listBlock.empty() || m_eState != E_STATE::Idle) return false;
    E_STATE s = E_STATE::Idle;
    switch (item) {
        case E_ITEM::Hammer: s = E_STATE::UseItemHammer; break;
        case E_ITEM::Summon: s = E_STATE::UseItemSummon; break;
        case E_ITEM::Sleep: s = E_STATE::UseItemSleep; break;
        case E_ITEM::Sword: s = E_STATE::UseItemSword; break;
        default: return false;
    }
    m_listItemSelect.clear();
    if (item == E_ITEM::Sleep)
        m_listItemSelect.push_back(T::Monster);
    else
        m_listItemSelect = {T::Normal, T::Obstacle_Break};
    if (item == E_ITEM::Summon) m_IsEnableSummonAttack = false;
    m_eState = s;
    Guide(LumoGuide::ShowItemCancleGuide);
    Emit(K::BoosterChosen, static_cast<int>(item));
    return true;
}

bool LumoStageModel::ItemUseCancel() {
    const E_ITEM item = BoosterOf(m_eState);
    if (item == E_ITEM::None) return false;
    Guide(LumoGuide::DeleteGuide);
    Emit(K::BoosterCancelled, static_cast<int>(item));
    m_listItemSelect.clear();
    SetState(E_STATE::Idle);
    return true;
}

bool LumoStageModel::FindItemSelect(int x, int y) const {
    const LumoPiece& p = board().piece(x, y);
    return p && std::find(m_listItemSelect.begin(), m_listItemSelect.end(), p.type) != m_listItemSelect.end();
}

void LumoStageModel::OnBoosterTap(int x, int y) {
    LumoBoardModel& b = board();
    m_ptSelClick = {x, y};
    const E_STATE s = m_eState;
    const E_ITEM item = BoosterOf(s);
    const LumoPiece p = b.piece(x, y);
    auto aimed = [&](LumoPoint from) {
        // Used now (a booster given back was never used); the report comes
        // first, as the struck pieces follow the aim at once.
        Report(LumoCSVQuest::E_TYPE::Item, static_cast<int>(item), static_cast<int>(item));
        LumoStageEvent e;
        e.kind = K::BoosterAimed;
        e.uid = p.uid;
        e.at = {x, y};
        e.value = static_cast<int>(item);
        if (from.x >= 0) {
            e.uid2 = b.piece(from).uid;
            e.to = from;
        }
        m_events.push_back(e);
        ++m_nBoostersUsed;
    };
    // A sleeping monster cannot take another pill; the pill stays chosen.
    if (s == E_STATE::UseItemSleep && p.type == T::Monster && p.sleepMarked) {
        LumoStageEvent e;
        e.kind = K::BoosterRefused;
        e.uid = p.uid;
        e.at = {x, y};
        e.value = static_cast<int>(item);
        m_events.push_back(e);
        Guide(LumoGuide::DeleteGuide);
        return;
    }
    if (!FindItemSelect(x, y)) {
        ItemUseCancel();
        return;
    }
    Guide(LumoGuide::DeleteGuide);
    switch (s) {
        case E_STATE::UseItemHammer:
        case E_STATE::UseItemSword:
            // The swing's sound, then the swing and the pieces it strikes (the
            // screen breaks them at the swing's moment).
            Sound(LumoSoundKind::Sfx, s == E_STATE::UseItemHammer ? "InGame/Booster/Booster (Hammer)"
                                                                : "InGame/Booster/Booster (Sward)");
            aimed({-1, -1});
            GoDestroyBlock(s);
            // The turn goes on as after a clear with nothing selected: the
            // board drops and the turn costs a move.
            m_listSelBlock.clear();
            m_listItemSelect.clear();
            m_eState = E_STATE::DeleteBlock;
            break;
        case E_STATE::UseItemSummon: {
            aimed({-1, -1});
            LumoStageEvent struck;
            struck.kind = K::PieceStruck;
            struck.uid = p.uid;
            struck.at = {x, y};
            m_events.push_back(struck);
            b.Clear(x, y);
            LumoStageEvent show;
            show.kind = K::SummonShown;
            show.at = {x, y};
            m_events.push_back(show);
            LumoBoardEnv env = Env();
            const LumoPiece fellow = b.AddSummon(LumoConfig::ITEM_SUMMON_ATTACK_COUNT, x, y, env);
            LumoStageEvent made;
            made.kind = K::FellowCreated;
            made.uid = fellow.uid;
            made.at = {x, y};
            made.value = fellow.attackCount;
            made.value2 = fellow.res;
            m_events.push_back(made);
            Sound(LumoSoundKind::Sfx, "InGame/Fellow Show");
            m_listItemSelect.clear();
            SetState(E_STATE::Idle);  // no move is spent
            break;
        }
        case E_STATE::UseItemSleep: {
            aimed(b.blockKnight());
            Sound(LumoSoundKind::Sfx, "InGame/Booster/Booster (Sleep pill)");
            LumoPiece& m = b.mutablePiece(x, y);
            m.sleepCount = static_cast<std::int16_t>(LumoConfig::ITEM_SLEEP_COUNT);
            m.sleepMarked = true;
            Pause(LumoConfig::DELAY_STOP_ITEM_SLEEP);
            m_listItemSelect.clear();
            SetState(E_STATE::Idle);  // no move is spent
            break;
        }
        default: break;
    }
}

void LumoStageModel::GoDestroyBlock(E_STATE itemType) {
    LumoBoardModel& b = board();
    const int y = m_ptSelClick.y;
    const int from = itemType == E_STATE::UseItemSword ? m_ptSelClick.x - 1 : m_ptSelClick.x;
    const int to = itemType == E_STATE::UseItemSword ? m_ptSelClick.x + 1 : m_ptSelClick.x;
    for (int x = from; x <= to; ++x) {
        if (!b.IsOnBoard(x, y) || !FindItemSelect(x, y)) continue;
        // Struck pieces score nothing and bring nothing to the knight.
        LumoStageEvent e;
        e.kind = K::PieceStruck;
        e.uid = b.piece(x, y).uid;
        e.at = {x, y};
        m_events.push_back(e);
        b.Clear(x, y);
    }
    m_nFrames += 1;
}

}  // namespace lumo
