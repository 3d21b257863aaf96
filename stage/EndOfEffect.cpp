#include "stage/EndOfEffect.h"

#include "stage/LumoStageManager.h"

namespace lumo {

EndOfEffect::E_TYPE EndOfEffect::g_eType = EndOfEffect::E_TYPE::Total;

void EndOfEffect::Finish_Game(const HookArg&) {
    if (g_eType == E_TYPE::Clear && LumoStageManager::IsValid()) LumoStageManager::Inst().isWait(false);
}

}  // namespace lumo
