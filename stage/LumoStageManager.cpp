/*
 * Plays a puzzle stage on screen by running a rules model step by step and turning the events it
 * emits into animation, sound and HUD changes. Load builds the boards and HUD, then _NextState
 * starts a coroutine for the model's state; that routine steps the model or feeds it queued taps,
 * awaits Present on the resulting events, and calls _NextState again. The model is therefore ahead
 * of the screen, and m_scene holds what the screen has reached: shown health, queued taps,
 * animation hooks and the state being played. Pieces report moments of their animations through
 * OnPieceHook, and Present's helpers wait for those with a time limit. Reset has to stop the
 * routines before it replaces the model and the scene data.
 */
#include "stage/LumoStageManager.h"

#include <algorithm>

#include "core/GPoolManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/UiStack.h"
#include "platform/Widgets.h"
#include "profile/LumoStageProgress.h"
#include "stage/LumoConfig.h"
#include "stage/SelectMove.h"
#include "stage/combat/CombatFx.h"

namespace lumo {

LumoStageLinks LumoStageManager::links;
// Retry fills these three just before it loads the stage scene. Being static, they keep their
// values across the scene change, whatever happens to the manager that wrote them.
int LumoStageManager::g_nStageID = 0;
bool LumoStageManager::g_IsRewardMap = false;
bool LumoStageManager::g_IsWorldMap = false;

using K = LumoStageEventKind;

// A HUD piece whose prefab was not found stays null, and its messages are dropped here; that is
// why callers pass m_goNavi.get() or m_goScore.get() unchecked. The meaning of the two numbers
// depends on the hook: "Level" sends the stage id and 1 or 0 for a reward stage, "Score" the score
// and the filled part of the bar.
void LumoStageManager::SendHud(GameObject* go, const char* hook, int integer, float number) {
    if (!go) return;
    HookArg arg;
    arg.integer = integer;
    arg.number = number;
    go->SendHook(hook, arg);
}

// Each HUD piece is made only while its reference is empty, so a load after Reset(false) keeps the
// ones already there. The prefab is looked up with Read before it is instantiated, so a missing
// resource just leaves that piece out.
void LumoStageManager::CreateHud(int mapCount) {
    Engine& engine = gameObject()->engine();
    GameObject* panel = goRoot();
    // Finds a named place under the panel or makes an empty object for it, so that the prefabs get
    // a parent even when the scene does not provide one.
    auto holder = [&](const char* name) {
        GameObject* go = panel->Find(name);
        return go ? go : engine.CreateObject(name, panel);
    };
    if (!m_goNavi) {
        // The navigator prefab is picked by the number of boards: a stage of 3 boards asks for
        // "3Puzzle Navigator".
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/" + std::to_string(mapCount) + "Puzzle Navigator";
        if (Platform::Resources().Read(path)) m_goNavi = engine.Instantiate(path, holder("Puzzle Navi"));
        SendHud(m_goNavi.get(), "Level", m_model.stageID(), m_model.isReward() ? 1.0f : 0.0f);
    }
    if (!m_goScore) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/Gold Star/Gold Star Progress";
        if (Platform::Resources().Read(path)) m_goScore = engine.Instantiate(path, holder("Location (Gold Star)"));
    }
    if (!m_goGoal) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/Goal/Goal";
        if (Platform::Resources().Read(path)) m_goGoal = engine.Instantiate(path, panel);
    }
    // The item bar: the stage's two boosters.
    if (!m_goItemSlot) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/Item/Item Slot";
        if (Platform::Resources().Read(path)) m_goItemSlot = engine.Instantiate(path, holder("Location (Item)"));
    }
    // The map's missions, beside the guide bar.
    if (!m_goMission) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/Mission/Location (Mission)";
        if (Platform::Resources().Read(path)) m_goMission = engine.Instantiate(path, panel);
    }
    // The scene holds the guide bar; a stage run without it makes one.
    if (!m_goGuide) {
        GameObject* go = panel->Find("Location (Guide Icon)");
        if (!go || !go->GetComponent<LumoGuideBar>()) {
            const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/HUD(InGame) Guide Icon/Location (Guide Icon)";
            // The old object is still in the tree until the frame ends, under the same name. The
            // new bar is therefore kept through the pointer Instantiate returns and not searched
            // for by name again.
            if (go) engine.Destroy(go);
            go = Platform::Resources().Read(path) ? engine.Instantiate(path, panel) : nullptr;
            // Records who owns the bar: Reset destroys one made here but only empties one that
            // belongs to the scene.
            m_IsGuideMade = go != nullptr;
        }
        m_goGuide = go;
    }
    const LumoGuideValues values = GuideValues();
    // Set outside the creation block above, so that a bar the scene already had gets its getters
    // as well.
    if (LumoGuideBar* bar = guideBar()) bar->SetValues(values);
    // The escorted princess's health and her mission mark.
    bool escort = false;
    // All boards are searched, not just the first, so a princess who appears on a later board has
    // her status and mission mark from the start of the stage.
    for (const LumoBoardModel& b : m_model.boards()) escort = escort || b.hasPrincess2();
    if (escort && !m_goPrincessStatus) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/Princess/Princess Status";
        if (Platform::Resources().Read(path)) m_goPrincessStatus = engine.Instantiate(path, holder("Puzzle Navi"));
        if (GameObject* go = m_goPrincessStatus.get()) {
            go->name("Princess Status");
            for (LumoGuideView* view : go->GetComponentsInChildren<LumoGuideView>(true)) view->SetValues(values);
        }
    }
    if (escort && !m_goPrincessMission) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/Main Mission/Mission-Princess";
        if (Platform::Resources().Read(path)) m_goPrincessMission = engine.Instantiate(path, holder("Location (Mark)"));
    }
}

// The text key of a map's goal: "Goal." and the goal's kind, and on a
// map with a partner who must reach the goal too, ".Wizard" or ".Escort".
std::string LumoStageManager::GoalKey(const LumoStageModel& model) {
    using Q = LumoCSVQuest::E_TYPE;
    // The two boss goals return at once and so never get a partner or key suffix.
    const Q kind = model.GoalKind();
    switch (kind) {
        case Q::Boss: return "Goal.Boss";
        case Q::MBoss: return "Goal.MBoss";
        default: break;
    }
    // Any kind not named here falls back to "Goal.CheckPoint". The suffixes are then added in a
    // fixed order: a King goal on a wizard map with the key already held gives
    // "Goal.King.Wizard.NoKey".
    std::string key = kind == Q::Princess   ? "Goal.Princess"
                      : kind == Q::King     ? "Goal.King"
                      : kind == Q::Rescuer  ? "Goal.Rescuer"
                      : kind == Q::CampFire ? "Goal.CampFire"
                      : kind == Q::Merchant ? "Goal.Merchant"
                                            : "Goal.CheckPoint";
    // The wizard is tested first, so a map that counts as both a wizard and a princess map gets
    // ".Wizard" alone.
    if (model.WizardMap()) key += ".Wizard";
    else if (model.PrincessMap()) key += ".Escort";
    // A map without a key (the knight holds it from the start) asks only for the way.
    if (kind != Q::CampFire && model.isHaveKey()) key += ".NoKey";
    return key;
}

// Runs at load and again at each change of board, since the goal's key is worked out from the
// model as it stands at that moment.
void LumoStageManager::ShowGoal() {
    if (GameObject* go = m_goGoal.get()) {
        HookArg arg;
        arg.text = GoalKey(m_model);
        go->SendHook("Goal", arg);
    }
}

// Fits a board into the region left between the top and bottom HUD, inside the safe area.
// Coordinates have their origin at the screen's centre with y upwards, so the top edge is half the
// visible height less the top inset.
LumoStageLayout LumoStageLayout::For(Vec2 visible, ScreenInsets safe, int width, int height) {
    const float top = visible.y / 2 - safe.top, bottom = -visible.y / 2 + safe.bottom;
    const float regionTop = top - kTopHud - kGap, regionBottom = bottom + kBottomHud + kGap;
    // Counting at least one column and one row keeps the divisions below from dividing by zero on
    // an empty board.
    const float w = static_cast<float>(std::max(width, 1)) * LumoConfig::BLOCK_WIDTH;
    const float h = static_cast<float>(std::max(height, 1)) * LumoConfig::BLOCK_WIDTH;
    const float across = visible.x - safe.left - safe.right - 2 * kSide;
    const float down = regionTop - regionBottom;
    LumoStageLayout out;
    // The tightest of three limits wins. With across / w = 1.2, down / h = 0.9 and a kMostScale of
    // at least 1, the scale is 0.9 and the board fills the height. The floor of 0.1 keeps the
    // scale positive when the insets leave no room at all.
    out.scale = std::max(0.1f, std::min({kMostScale, across / w, down / h}));
    // The centre moves away from the larger inset: a left inset of 40 and a right one of 0 give x
    // = 20.
    out.centre = Vec2{(safe.left - safe.right) / 2, (regionTop + regionBottom) / 2};
    // Half of the height the board leaves unused. A region 800 high with a scaled board of 600
    // gives 100, the distance LayOut moves the upper HUD down and the lower HUD up; a board that
    // fills the region gives 0.
    out.hudShift = std::max(0.0f, (down - out.scale * h) / 2);
    out.boardBottom = out.centre.y - out.scale * h / 2;
    return out;
}

// Treats boardLocal as the board's top left corner, so its middle is half a width to the right and
// half a height down. That middle, scaled, is subtracted from the wanted centre: with scale 0.5, a
// width of 400, boardLocal.x 0 and centre.x 0, the parent goes to x = -100 and the board's middle
// lands on 0.
void LumoStageLayout::Place(GameObject* blocks, Vec3 boardLocal, int width, int height) const {
    const float w = static_cast<float>(width) * LumoConfig::BLOCK_WIDTH, h = static_cast<float>(height) * LumoConfig::BLOCK_WIDTH;
    blocks->localScale(Vec3{scale, scale, 1});
    blocks->localPosition(Vec3{centre.x - scale * (boardLocal.x + w / 2), centre.y - scale * (boardLocal.y - h / 2), 0});
}

void LumoStageManager::LayOut() {
    // Recorded before the early returns below. Update compares these values in every frame, so
    // without this a manager with no board would try to lay out again each time.
    m_layoutScreen = {Screen::visibleSize(), Screen::safeArea()};
    LumoBlockManager* board = m_scene.listBlock.empty() ? nullptr : m_scene.listBlock.front();
    if (!board) return;
    // Blocks is two levels above a board. Scaling and moving it leaves the container in between
    // alone, whose position belongs to the slide between boards.
    GameObject* container = board->gameObject()->parent();
    GameObject* blocks = container ? container->parent() : nullptr;
    if (!blocks) return;
    const LumoStageLayout l = LumoStageLayout::For(m_layoutScreen.first, m_layoutScreen.second, board->width(), board->height());
    l.Place(blocks, board->gameObject()->localPosition(), board->width(), board->height());
    if (GameObject* goal = m_goGoal.get()) goal->localPosition(Vec3{l.centre.x, l.boardBottom - 40, 0});
    // The HUD above the board comes down to it and the HUD below comes up,
    // so that on a tall screen they frame the board instead of the sky.
    for (Anchor* a : goRoot()->GetComponentsInChildren<Anchor>(true)) {
        // Sides are numbered three to a row, so the division gives the row: side 7 is in row 2 and
        // moves up, side 1 is in row 0 and moves down, and row 1 stays where it is.
        const int row = static_cast<int>(a->m_eSide) / 3;
        const Vec2 shift{0, row == 0 ? -l.hudShift : row == 2 ? l.hudShift : 0.0f};
        if (shift == a->m_vShift) continue;
        a->m_vShift = shift;
        // An inactive anchor only stores its new shift here; it is not applied by this pass.
        if (a->gameObject()->activeInHierarchy()) a->Apply();
    }
}

LumoStageManager::~LumoStageManager() {
    // The guide views may hold their getters longer than this manager lives. The shared cell stays
    // alive with them, and clearing the pointer inside makes them read zero and not a destroyed
    // model.
    if (m_guideModel) *m_guideModel = nullptr;
}

LumoGuideBar* LumoStageManager::guideBar() const {
    GameObject* go = m_goGuide.get();
    return go ? go->GetComponent<LumoGuideBar>() : nullptr;
}

LumoGuideValues LumoStageManager::GuideValues() {
    // One cell is made for the manager's lifetime and shared by all getters. It stays right across
    // stages because Reset assigns a new value to m_model in place, so its address does not
    // change.
    if (!m_guideModel) m_guideModel = std::make_shared<const LumoStageModel*>(&m_model);
    const std::shared_ptr<const LumoStageModel*> ref = m_guideModel;
    // Each getter reads the stage's rules when there are any.
    auto read = [ref](auto f) {
        // The result type follows the getter passed in, so with no manager or no boards a gauge
        // reads 0 and a flag reads false. This covers the time between Reset and the next Load,
        // when the model exists but is empty.
        return [ref, f] {
            const LumoStageModel* m = *ref;
            using R = decltype(f(*m));
            return m && !m->boards().empty() ? f(*m) : R{};
        };
    };
    using M = const LumoStageModel&;
    LumoGuideValues v;
    v.summonGauge = read([](M m) { return m.summonScore(); });
    v.summonMax = read([](M m) { return static_cast<float>(m.board().rules().maxSummon.get()); });
    v.summonCharges = read([](M m) { return m.summonCount(); });
    v.logs = read([](M m) { return m.GetItemCount(LumoPieceItem::Log); });
    v.logsNeeded = read([](M m) { return m.board().rules().completeLog.get(); });
    v.coins = read([](M m) { return m.GetItemCount(LumoPieceItem::Coin); });
    v.coinsNeeded = read([](M m) { return m.board().rules().completeCoin.get(); });
    v.wizardGauge = read([](M m) { return m.wizardScore(); });
    v.wizardMax = read([](M m) { return static_cast<float>(m.board().rules().maxWizard.get()); });
    v.wizardCharges = read([](M m) { return m.wizardCount(); });
    v.keyHeld = read([](M m) { return m.isHaveKey(); });
    v.torchHeld = read([](M m) { return m.isHaveTorchLight(); });
    // Her health as shown: the rules strike before the screen does.
    // (read through the guard, so a view that outlives the stage reads 0)
    v.escortHealth = [ref, this] { return *ref ? m_scene.escortHp : 0.0f; };
    v.escortMax = read([](M m) { return static_cast<float>(m.board().rules().maxPrincessHp.get()); });
    // The boss's health as shown: the rules strike before the screen does.
    v.bossHealth = [ref, this] { return *ref ? m_scene.bossHp : 0.0f; };
    v.bossMax = read([](M m) { return static_cast<float>(m.board().rules().maxBossHp.get()); });
    return v;
}

// Rebuilds the icons for the model's current board, at load and after a change of board. It must
// start from Reset, or the icons of the board before would stay beside the new ones.
void LumoStageManager::SetUpGuideBar() {
    LumoGuideBar* bar = guideBar();
    if (!bar || m_model.boards().empty()) return;
    using G = LumoGuideIconType;
    const LumoBoardModel& b = m_model.board();
    bar->Reset();
    // There is always one icon for the way out: the torch on a search board, the key on any other.
    // The remaining icons appear only where the board's rules use them, a limit of 0 meaning no
    // logs or no coins.
    bar->Add(b.IsSearch() ? G::TorchLight : G::Key);
    if (b.isSummon()) bar->Add(G::Summon);
    if (b.rules().maxLimitLog.get() > 0) bar->Add(G::Log);
    if (b.isWizard(m_model.WizardMap())) bar->Add(G::Wizard);
    if (b.rules().maxLimitCoin.get() > 0) bar->Add(G::Coin);
}

// The event's value selects the gauge and its number is passed on as the amount. Logs and coins
// are whole counts, so theirs is cast to an integer.
void LumoStageManager::ShowGaugeGrew(const LumoStageEvent& e) {
    LumoGuideBar* bar = guideBar();
    if (!bar) return;
    using G = LumoGuideIconType;
    switch (static_cast<LumoGauge>(e.value)) {
        case LumoGauge::Summon: bar->NotifyScore(G::Summon, e.number); break;
        case LumoGauge::Wizard: bar->NotifyScore(G::Wizard, e.number); break;
        case LumoGauge::Coin: bar->NotifyScore(G::Coin, static_cast<int>(e.number)); break;
        case LumoGauge::Log: bar->NotifyScore(G::Log, static_cast<int>(e.number)); break;
    }
}

// Answers from the footsteps in the rules, not from any motion on screen, and is false while no
// board is loaded.
bool LumoStageManager::IsMoving(int nX, int nY) const {
    return !m_model.boards().empty() && m_model.board().IsFootstepShown(nX, nY);
}

std::vector<Vec2> LumoStageManager::ShownFootsteps() const {
    std::vector<Vec2> out;
    if (m_model.boards().empty()) return out;
    for (LumoPoint c : m_model.board().ShownFootsteps())
        out.push_back(Vec2{static_cast<float>(c.x), static_cast<float>(c.y)});
    return out;
}

// While a routine still shows what a tap did (a walker chosen, his footsteps
// coming out) it takes taps, but the rules have moved on: the stage waits
// only once the scene shows the turn the rules are at.
LumoPlaySummary LumoStageManager::Summary(int turns) const {
    LumoBlockManager* board = m_scene.currentBlock;
    const LumoBlock* knight = board ? board->blockKnight() : nullptr;
    LumoPlaySummary summary;
    summary.state = StateName(state());
    summary.finished = isFinished();
    // Read from the board on screen, so it is the cell the player sees him on. (-1, -1) stands for
    // no board or no knight.
    summary.knight = knight ? board->CellOf(knight) : LumoPoint{-1, -1};
    summary.turns = turns;
    return summary;
}

// A finished stage also counts as waiting. Otherwise the queue must be empty and the model's state
// must equal the one whose routine is running; the two differ from the moment a tap moves the
// rules on until _NextState is called.
bool LumoStageManager::WaitsForPlayer() const {
    return m_scene.IsFinished || (m_scene.IsTakingTaps && m_scene.taps.empty() && m_model.WaitsForPlayer() &&
                                  m_model.state() == m_scene.running);
}

// ------------------------------------------------------------------- load

void LumoStageManager::Load(int nStageID, bool IsReward, std::vector<LumoMapData> listMapData,
                            const LoadOptions& options) {
    // The order of the steps below matters: the model is loaded first, the boards are built from
    // its board models, the HUD is made before LayOut places it, and the first state routine
    // starts last.
    Engine& engine = gameObject()->engine();
    GameObject* container = engine.Find("UI Root/Blocks/SpritePosition");
    if (!container) {
        // A stage run without its scene (tools, tests) gets the container alone.
        GameObject* root = engine.Find("UI Root") ? engine.Find("UI Root") : engine.CreateObject("UI Root");
        GameObject* blocks = root->Find("Blocks") ? root->Find("Blocks") : engine.CreateObject("Blocks", root);
        container = engine.CreateObject("SpritePosition", blocks);
    }
    m_springPosition = container->GetComponent<SpringPosition>();
    if (!m_springPosition) m_springPosition = container->AddComponent<SpringPosition>();
    // The spring stays off until a change of board calls SpringTo. The wait there takes an enabled
    // spring to mean that the slide is still going on.
    m_springPosition->enabled(false);
    // Kept for Retry, which has to know the stage after the model may have been reset.
    m_nLastStageID = nStageID;
    m_IsLastReward = IsReward;
    LumoStageModel::Setup setup;
    setup.stageID = nStageID;
    setup.reward = IsReward;
    // The rules draw from their own source; the engine's only seeds it.
    setup.seed = options.seed ? *options.seed : Random::Engine()();
    // An option given by the caller wins; without one the count comes from the player's saved
    // progress. The wizard's score and charges below are what Reset kept from the stage before.
    setup.footCount = options.footCount ? *options.footCount : LumoStageProgress::FootCount();
    setup.wizardScore = m_fwizardScore;
    setup.wizardCount = m_nwizardCount;
    if (!m_model.Load(setup, listMapData)) {
        // The events of a failed load are taken and thrown away, so that a later Present cannot
        // play them.
        m_model.TakeEvents();
        Log::Error("stage " + std::to_string(nStageID) + " has no board to play");
        return;
    }
    const auto& models = m_model.boards();
    for (size_t i = 0; i < models.size(); ++i) {
        std::string error;
        GameObject* go = engine.Instantiate("Prefabs_v2/BlockManager", container, &error);
        if (!go) {
            Log::Error("stage " + std::to_string(nStageID) + ": " + error);
            // An empty entry keeps the list in step with the model's boards: MapChanged uses the
            // board number as an index into it. Because of it, code that walks or indexes
            // listBlock has to expect null.
            m_scene.listBlock.push_back(nullptr);
            continue;
        }
        go->name("[BlockManager] " + std::to_string(i + 1));
        // The boards stand in a row, board i at i gaps. A change to board 2 moves the container to
        // minus 2 gaps, which brings that board to where board 0 was.
        go->localPosition(Vec3{static_cast<float>(i) * LumoConfig::BLOCK_LINKED_GAP, 0, 0});
        go->localScale(Vec3{1, 1, 1});
        auto* board = go->GetComponent<LumoBlockManager>();
        if (!board) board = go->AddComponent<LumoBlockManager>();
        // A tap on a piece or footstep only joins the queue in m_scene; the model hears of it when
        // a waiting state routine calls TakeTaps.
        board->host.onClickBlock = [this](GameObject* o) { OnClickBlock(o); };
        board->host.onClickMove = [this](GameObject* o) { OnClickMove(o); };
        board->host.onDragBlock = [](GameObject*) { Call(links.ShowBlockDrogGuide); };
        board->host.onBlockVoice = [](int colour) { Call(links.PlayVoiceSet, "block" + std::to_string(colour)); };
        // Later boards wait inactive; they are built already (disabling a
        // built board would give its pieces back to the pool).
        if (i > 0) go->SetActive(false);
        board->Load(models[i]);
        m_scene.listBlock.push_back(board);
    }
    m_scene.currentBlock = m_scene.listBlock[0];
    // Without a first board the HUD is not made and no state routine starts.
    if (!m_scene.currentBlock) return;
    CreateHud(static_cast<int>(m_scene.listBlock.size()));
    // Sends the three score thresholds to the progress bar, with k from 0 to 2 naming the mark to
    // place.
    if (GameObject* bar = m_goScore.get())
        for (int k = 0; k < 3; ++k)
            SendHud(bar, "SetPos", k, static_cast<float>(models[0].rules().thresholds[static_cast<size_t>(k)].get()));
    SendHud(m_goNavi.get(), "Foot", m_model.playerFootCount());
    SendHud(m_goNavi.get(), "Pos", 0);
    SetUpGuideBar();
    ShowGoal();
    m_scene.currentBlock->gameObject()->SetActive(true);
    LayOut();
    // The start of the play time reported when the stage is won. A steady clock is used, so a
    // change of the device's time does not alter it.
    m_scene.inGameStartTime = std::chrono::steady_clock::now();
    m_scene.escortHp = m_model.PrincessHp();
    // The load's own events play in a separate routine, started ahead of the first state's
    // routine, and are not awaited here.
    PresentNow(m_model.TakeEvents());
    _NextState("Load");
}

// The routines go first, because a suspended Present holds pointers to boards and pieces that are
// destroyed further down. With IsDestroy false the HUD stays for the next load, while the boards,
// the model and the scene data are replaced either way.
void LumoStageManager::Reset(bool IsDestroy) {
    StopAllRoutines();
    Call(links.ClearQuestProgress);
    Call(links.ResetGuides);
    if (IsDestroy) {
        // Forgotten at once: a load in the same frame makes them anew (a
        // destroyed object goes only at the end of the frame).
        for (auto* hud : {&m_goNavi, &m_goScore, &m_goPrincessStatus, &m_goPrincessMission, &m_goBossStatus,
                          &m_goBossStress, &m_goItemSlot, &m_goMission, &m_goGoal}) {
            if (GameObject* go = hud->get()) gameObject()->engine().Destroy(go);
            hud->reset();
        }
        // The scene's own guide bar stays, emptied.
        if (GameObject* go = m_goGuide.get(); go && m_IsGuideMade) gameObject()->engine().Destroy(go);
        // guideBar reads m_goGuide, so the scene's bar has to be emptied before that reference is
        // cleared on the next line.
        if (LumoGuideBar* bar = m_IsGuideMade ? nullptr : guideBar()) bar->Reset();
        m_goGuide = {};
        m_IsGuideMade = false;
    }
    for (LumoBlockManager* b : m_scene.listBlock)
        if (b) gameObject()->engine().Destroy(b->gameObject());
    // A booster chosen and not aimed was never used: it goes back to the
    // player with the stage, as a cancel would give it back (the pause
    // menu's Retry and World Map leave while one is chosen).
    if (const LumoCSVItem::E_ITEM chosen = chosenBooster(); chosen != LumoCSVItem::E_ITEM::None)
        LumoStageProgress::GiveBoosterBack(static_cast<int>(chosen));
    // The wizard's gauge and charges carry over to the next stage; all else
    // belongs to the stage that ends.
    m_fwizardScore = m_model.wizardScore();
    m_nwizardCount = m_model.wizardCount();
    // Everything that reads the old stage, the chosen booster and the wizard's gauge, has to come
    // before this line. It is an assignment in place, which keeps the address held by the guide
    // getters valid.
    m_model = LumoStageModel{};
    // Drops the queued taps, the hooks and the pointers to the boards just destroyed, all in one
    // step.
    m_scene = StageScene{};
    // The guide bar and the in-stage quest list are reset with them once they exist.
    Call(links.DeleteGuide);
}

void LumoStageManager::Retry() {
    g_nStageID = m_nLastStageID;
    g_IsRewardMap = m_IsLastReward;
    g_IsWorldMap = true;
    gameObject()->engine().LoadScene("SceneStage");
}

// The purchase happens outside the turn, so its events play beside whatever state routine is
// running, and that routine is not restarted.
void LumoStageManager::BuyMoves(int n) {
    m_model.BuyMoves(n);
    PresentNow(m_model.TakeEvents());
}

void LumoStageManager::ContinueGame(int HP, int nMove, bool nHP) {
    // Only a lost stage continues; its routine may still be on its way to
    // the fail screen, and two state routines must never run at once.
    if (m_scene.running != E_STATE::Failure || !m_model.ContinueGame(HP, nMove, nHP)) return;
    // Reached only once the model has accepted the continue, so a refused one leaves the running
    // routines alone.
    StopAllRoutines();
    m_scene.IsFinished = false;
    // The shown health normally changes with each strike on screen; here it jumps to the value the
    // rules now hold, as no strike will be played for it.
    m_scene.escortHp = m_model.PrincessHp();
    // A princess given her health back gets up from where she fell.
    if (nHP && m_scene.currentBlock)
        if (LumoBlock* princess = m_scene.currentBlock->blockPrincess2()) princess->eState(LumoBlock::E_STATE::PrincessIdle);
    PresentNow(m_model.TakeEvents());
    _NextState("ContinueGame");
}

void LumoStageManager::SkipToSuccess() {
    // When the model refuses the skip, nothing has been stopped yet and the stage plays on.
    if (!m_model.Skip()) return;
    StopAllRoutines();
    // Taps still waiting were meant for the turn being abandoned and must not reach the state that
    // follows.
    m_scene.taps.clear();
    _NextState("Skip");
}

void LumoStageManager::Place(int x, int y, LumoPieceRes res) {
    LumoBlockManager* board = m_scene.currentBlock;
    if (!board || m_model.boards().empty()) return;
    // A copy, because the model's Place may overwrite the cell a reference would point to. The uid
    // in it is still needed to find the old piece on the board.
    const LumoPiece old = m_model.board().piece(x, y);
    m_model.Place(x, y, res);
    const LumoPiece& now = m_model.board().piece(x, y);
    // An unchanged uid means the model kept the piece it had, so the view is already right.
    // Otherwise the old view goes, if the cell was not empty, and a new one is made from the
    // model's piece.
    if (now.uid == old.uid) return;
    if (old) board->Remove(old.uid);
    board->Spawn(now, {x, y});
}

// ------------------------------------------------------------------- taps

void LumoStageManager::OnClickBlock(GameObject* go) {
    if (!m_scene.currentBlock || !go) return;
    const LumoBlock* piece = go->GetComponent<LumoBlock>();
    // The cell comes from the rules by the piece's uid, not from its place on screen. A piece the
    // model cannot find gives a negative x and the tap is ignored.
    const LumoPoint cell = piece ? m_model.board().Find(piece->uid()) : LumoPoint{-1, -1};
    if (cell.x < 0) return;
    // A choice of -1 marks a tap on a cell; OnChooseWalker queues 0 or 1 there instead, and
    // TakeTaps tells the two apart by the sign.
    m_scene.taps.push_back(Tap{cell, -1});
}

void LumoStageManager::OnClickMove(GameObject* go) {
    if (!m_scene.currentBlock || !go) return;
    const LumoPoint cell = m_scene.currentBlock->FootstepCell(go);
    if (cell.x < 0) return;
    m_scene.taps.push_back(Tap{cell, -1});
}

// Receives the named moments of a piece's animation. Some of them are given their sound or effect
// on the spot, but all are queued at the end, so a routine can still wait for a moment that also
// makes a sound.
void LumoStageManager::OnPieceHook(LumoBlock* piece, const std::string& hook) {
    if (!piece) return;
    // The moments that only sound or show something are played here.
    if (hook == "Defeated") {
        Call(links.PlayVoiceSet, std::string("monsterDie"));
    } else if (hook == "AttackAudioPlay") {
        if (piece->type() == LumoPieceType::Knight) {
            Call(links.PlaySfx, std::string("InGame/Knight Attack-2"));
            Call(links.PlayVoiceSet, std::string("knightAttack"));
        } else {
            Call(links.PlayVoiceSet, std::string("wizardAttack"));
        }
    } else if (hook == "PlayAttackSound") {
        Call(links.PlayVoiceSet, std::string("fellowAttackVoice"));
    } else if (hook == "ChangeAttack") {
        EffectOn("Prefabs_v2/Fx/MonsterAttack/Fx MonsterAttack-1", piece);
    }
    // Queued and not delivered directly, so a hook that fires before its routine begins to wait is
    // not lost; WaitForHook finds it at its first check.
    m_scene.hooks.push_back({piece->uid(), hook});
}

// Removes one match at a time, so a hook called twice can end two waits.
bool LumoStageManager::TakeHook(int uid, const std::string& hook) {
    auto& hooks = m_scene.hooks;
    auto it = std::find(hooks.begin(), hooks.end(), std::pair<int, std::string>{uid, hook});
    if (it == hooks.end()) return false;
    hooks.erase(it);
    return true;
}

// Has to run before a new animation is started on the piece. A hook left from an earlier one would
// otherwise end the next wait at once, before the animation had played.
void LumoStageManager::Forget(int uid) {
    auto& hooks = m_scene.hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [uid](const auto& h) { return h.first == uid; }),
                hooks.end());
}

Routine LumoStageManager::WaitForHook(int uid, std::string hook, const char* what) {
    {
        // WaitWhile keeps only a reference to this condition, so it has to live here until the
        // co_await returns. The hook's name is taken by value for the same reason: the routine
        // needs its own copy after it is suspended.
        const std::function<bool()> showing = [this, uid, hook] {
            if (TakeHook(uid, hook)) return false;
            // A piece that is gone never calls its hook: nothing is left to wait for.
            LumoBlock* p = m_scene.currentBlock ? m_scene.currentBlock->Piece(uid) : nullptr;
            // A piece that has been switched off counts as gone too, so the wait ends for it as
            // well.
            return p && p->gameObject()->activeInHierarchy();
        };
        co_await WaitWhile(showing, what);
    }
}

GameObject* LumoStageManager::EffectOn(const std::string& path, LumoBlock* on) {
    if (!on) return nullptr;
    GameObject* at = on->gameObject();
    // The effect becomes a sibling of the piece and not its child, so it is not tied to the piece
    // when that is removed from the board.
    GameObject* fx = gameObject()->engine().Instantiate(path, at->parent());
    if (!fx) return nullptr;
    fx->localPosition(at->localPosition());
    fx->localScale(at->localScale());
    return fx;
}

// Plays the target's side of a blow: a boss is hurt, a monster or a breakable obstacle goes
// through its breaking animation, and any other type returns at once. The callers have already
// played the attacker's side.
Routine LumoStageManager::Strike(int targetUid, int attackerColumn, LumoPoint cell) {
    LumoBlockManager* board = m_scene.currentBlock;
    LumoBlock* target = board ? board->Piece(targetUid) : nullptr;
    if (!target) co_return;
    if (LumoBoardModel::IsBossPiece(target->type())) {
        // The boss takes the blow on the struck cell; its hurt draws the damage.
        Forget(targetUid);
        // The side is the one the blow comes from: an attacker in column 5 hitting column 3 gives
        // "DamageR". An attacker in the same column counts as left.
        if (Animator* a = target->animator()) a->SetTrigger(attackerColumn > cell.x ? "DamageR" : "DamageL");
        if (GameObject* fx = gameObject()->engine().Instantiate("Prefabs_v2/Fx/Damage/Fx Break(Monster)",
                                                                target->gameObject()->parent())) {
            fx->localPosition(board->GetSel2Pos(cell));
            fx->localScale(Vec3{board->scaleRate(), board->scaleRate(), 1});
        }
        co_await WaitForHook(targetUid, "Attacked", "the boss's hurt");
        co_return;
    }
    const bool monster = target->type() == LumoPieceType::Monster;
    if (!monster && target->type() != LumoPieceType::Obstacle_Break) co_return;
    Forget(targetUid);
    if (Animator* a = target->animator()) a->SetTrigger(attackerColumn > cell.x ? "DamageR" : "DamageL");
    if (monster) {
        EffectOn("Prefabs_v2/Fx/Damage/Fx Break(Monster)", target);
    } else {
        Call(links.PlaySfx, "InGame/ObstacleBreak/Obstacle-" + std::to_string(target->id()));
        EffectOn("Prefabs_v2/Fx/Damage/Fx Break(Obstacle)", target);
    }
    // Waits only for the animation. The piece itself is taken off the board by the PieceDefeated
    // or ObstacleBroken event that Present plays.
    co_await WaitForHook(targetUid, monster ? "normalMobDie" : "DestroyObstacle",
                         monster ? "a monster's defeat" : "an obstacle's break");
}

// Plays a ranged attack up to the moment the projectile arrives; Present then calls Strike for the
// hit. The shooter turns towards the target, its animation runs until the shot is released, and
// the projectile is followed until it stops.
Routine LumoStageManager::Shoot(int shooterUid, int targetUid, const char* projectile) {
    LumoBlockManager* board = m_scene.currentBlock;
    LumoBlock* shooter = board ? board->Piece(shooterUid) : nullptr;
    LumoBlock* target = board ? board->Piece(targetUid) : nullptr;
    if (!shooter || !target) co_return;
    const LumoPoint from = board->CellOf(shooter), to = board->CellOf(target);
    const bool left = to.x < from.x;
    Forget(shooterUid);
    // The shooter can disappear during the waits below. The weak reference is what shows it, and
    // it is checked before the shooter is used again.
    WeakRef<GameObject> self = shooter->gameObject();
    if (shooter->type() == LumoPieceType::Summon) {
        Vec3 scale = shooter->gameObject()->localScale();
        // The absolute value is taken first, so the result does not depend on the last shot: a
        // scale of -1 stays -1 for a second shot to the left and becomes 1 for one to the right.
        scale.x = std::abs(scale.x) * (left ? -1.0f : 1.0f);
        shooter->gameObject()->localScale(scale);
        if (Animator* a = shooter->animator()) a->SetTrigger("Fellow Attack");
        {
            const std::function<bool()> showing = [self] {
                Animator* a = self ? self->GetComponent<Animator>() : nullptr;
                return a && !a->GetBool("IsShootBullet");
            };
            co_await WaitWhile(showing, "a fellow's shot");
        }
    } else {
        // The wizard is turned by flipping his sprites, which does not move the objects under him.
        // That is why his attack point is mirrored by hand further down, while a fellow's follows
        // from its negative scale.
        for (Sprite* sp : {shooter->sprite(), shooter->m_uiSpriteAttack, shooter->m_uiSpriteWalk})
            if (sp) sp->m_IsFlipX = left;
        shooter->eState(LumoPieceState::WizardAttack);
        co_await WaitForHook(shooterUid, "AttackAnimator", "the wizard's spell");
    }
    if (!self) co_return;
    GameObject* anchor = shooter->m_goAttackPos ? shooter->m_goAttackPos : shooter->gameObject();
    if (shooter->type() == LumoPieceType::Wizard && shooter->m_goAttackPos) {
        Vec3 p = anchor->localPosition();
        p.x = std::abs(p.x) * (left ? -1.0f : 1.0f);
        anchor->localPosition(p);
    }
    GameObject* shot = gameObject()->engine().Instantiate(projectile, anchor);
    if (shot) {
        shot->localPosition(Vec3{});
        shot->localScale(Vec3{1, 1, 1});
        // The projectile is aimed at the target's object, not at a fixed point. One without a
        // flight component ends the wait below at once.
        if (auto* flight = shot->GetComponentInChildren<LumoFellowAttack>(true)) flight->TARGET = target->gameObject();
        WeakRef<GameObject> flying = shot;
        {
            const std::function<bool()> showing = [flying] {
                GameObject* go = flying.get();
                auto* flight = go ? go->GetComponentInChildren<LumoFellowAttack>(true) : nullptr;
                return flight && !flight->isEndMoving();
            };
            co_await WaitWhile(showing, "a shot");
        }
    }
    // The flag tells the wait above that the shot has left. It has to be lowered again, or this
    // fellow's next shot would seem released before its animation had begun.
    if (self && shooter->type() == LumoPieceType::Summon)
        if (Animator* a = self->GetComponent<Animator>()) a->SetBool("IsShootBullet", false);
}

Routine LumoStageManager::EndMonsterAttacks() {
    // The list is copied and emptied before the first wait, so that entries added while this
    // routine is suspended are neither lost nor walked over.
    const std::vector<int> attacking = m_scene.attacking;
    m_scene.attacking.clear();
    for (int uid : attacking) co_await WaitForHook(uid, "AttackEnd", "a monster's attack");
}

bool LumoStageManager::MayPause() const {
    return !m_model.boards().empty() && !m_scene.IsFinished && !m_model.isSuccess() &&
           m_model.state() != E_STATE::Success && !Call(links.IsGuideShowing);
}

// Goes through the same queue as the taps on cells and so keeps its place among them. 1 chooses
// the knight and 0 the other walker.
void LumoStageManager::OnChooseWalker(bool knight) { m_scene.taps.push_back(Tap{{-1, -1}, knight ? 1 : 0}); }

void LumoStageManager::Update() {
    // Lays the stage out again when the window's size or the safe area changes, for example when
    // the device is turned.
    if (!(m_layoutScreen.first == Screen::visibleSize()) || !(m_layoutScreen.second == Screen::safeArea())) LayOut();
    // The back key gives a chosen booster back before it is aimed; once it
    // is aimed (its swing or flight playing) the key does nothing here.
    // Otherwise it pauses. An open popup takes the key first.
    if (gameObject()->engine().uiStack().IsBackKeyForScene()) {
        if (chosenBooster() != LumoCSVItem::E_ITEM::None) {
            if (m_scene.IsTakingTaps) ItemUseCancel();
        } else if (MayPause()) {
            Call(links.ShowPause);
        }
    }
    // Taps count only while the turn waits for one; any other moment a tap
    // only closes the guide.
    if (m_scene.taps.empty() || m_scene.IsTakingTaps) return;
    for (const Tap& t : m_scene.taps)
        if (t.choice < 0) Call(links.DeleteGuide);
    // Taps made while the turn is playing are thrown away, so they do not turn into moves when the
    // next wait for the player begins.
    m_scene.taps.clear();
}

Routine LumoStageManager::TakeTaps() {
    while (!m_scene.taps.empty()) {
        // Copied and taken off the queue before Present suspends this routine, because new taps
        // can be added in the meantime. The loop then picks those up too, one tap and its events
        // at a time.
        const Tap t = m_scene.taps.front();
        m_scene.taps.pop_front();
        if (t.choice >= 0)
            m_model.Choose(t.choice == 1);
        else
            m_model.Tap(t.cell.x, t.cell.y);
        co_await Present(m_model.TakeEvents());
    }
}

// --------------------------------------------------------------- dispatch

void LumoStageManager::_NextState(const char* from) {
    // State routines call this as their last act and end right after it. The next routine is
    // started and not awaited, so a long stage does not build up a chain of suspended routines,
    // and one state routine runs at a time.
    m_scene.from = from;
    const E_STATE s = m_model.state();
    m_scene.running = s;
    // The pieces breathe for a while after every step of the turn, the
    // player's turn included, then rest while the player thinks.
    gameObject()->engine().WakeIdleMotions();
    switch (s) {
        case E_STATE::Idle: StartRoutine(OnIdleState()); break;
        case E_STATE::DeleteBlock: StartRoutine(OnDeleteBlockState()); break;
        case E_STATE::WaitSelectMove: StartRoutine(OnWaitSelectMoveState()); break;
        case E_STATE::MovePlayer: StartRoutine(OnMovePlayerState()); break;
        case E_STATE::DropBlock: StartRoutine(OnDropBlockState()); break;
        case E_STATE::CheckBlock: StartRoutine(OnCheckBlockState()); break;
        case E_STATE::OverMatch: StartRoutine(OnOverMatchState()); break;
        case E_STATE::Arrive: StartRoutine(OnArriveState()); break;
        case E_STATE::Success: StartRoutine(OnSuccessState()); break;
        case E_STATE::Failure: StartRoutine(OnFailureState()); break;
        case E_STATE::NextBlock: StartRoutine(OnNextBlockState()); break;
        case E_STATE::UseItemHammer:
        case E_STATE::UseItemSummon:
        case E_STATE::UseItemSleep:
        case E_STATE::UseItemSword: StartRoutine(OnBoosterState()); break;
        default: Log::Error(std::string("stage: the state ") + StateName(s) + " has no routine (from " + from + ")"); break;
    }
}

// ----------------------------------------------------------------- states

Routine LumoStageManager::RunStep() {
    // The model works out the whole step at once; the time passes in Present, which shows the
    // events the step left behind.
    m_model.Step();
    co_await Present(m_model.TakeEvents());
}

// While IsTakingTaps is up, Update leaves the queue alone and this routine empties it. The state
// is checked again after the taps so that a move which ends the wait goes on without losing a
// frame.
Routine LumoStageManager::OnIdleState() {
    m_scene.IsTakingTaps = true;
    while (m_model.state() == E_STATE::Idle) {
        co_await TakeTaps();
        if (m_model.state() == E_STATE::Idle) co_await NextFrame();
    }
    m_scene.IsTakingTaps = false;
    _NextState("Idle");
}

// No taps are taken while the step is being shown. They are accepted afterwards only if the model
// needs to know who walks, and the loop holds the turn until that is answered.
Routine LumoStageManager::OnDeleteBlockState() {
    co_await RunStep();
    // The player chooses who walks.
    m_scene.IsTakingTaps = m_model.choosing();
    while (m_model.choosing()) {
        co_await TakeTaps();
        if (m_model.choosing()) co_await NextFrame();
    }
    m_scene.IsTakingTaps = false;
    _NextState("DeleteBlock");
}

Routine LumoStageManager::OnWaitSelectMoveState() {
    m_scene.IsTakingTaps = true;
    while (m_model.state() == E_STATE::WaitSelectMove) {
        co_await TakeTaps();
        if (m_model.state() == E_STATE::WaitSelectMove) co_await NextFrame();
    }
    m_scene.IsTakingTaps = false;
    _NextState("WaitSelectMove");
}

Routine LumoStageManager::OnMovePlayerState() {
    co_await RunStep();
    _NextState("MovePlayer");
}

Routine LumoStageManager::OnDropBlockState() {
    co_await RunStep();
    // A finished stage has no next state to run, so the routine ends here; running is set by hand
    // because _NextState, which normally does it, is not called.
    if (m_model.isFinished()) {
        m_scene.running = m_model.state();  // the won stage ends with its last drop
        co_return;
    }
    _NextState("DropBlock");
}

Routine LumoStageManager::OnCheckBlockState() {
    co_await RunStep();
    _NextState("CheckBlock");
}

Routine LumoStageManager::OnOverMatchState() {
    co_await RunStep();
    co_await NextFrame();
    _NextState("OverMatch");
}

Routine LumoStageManager::OnArriveState() {
    co_await RunStep();
    co_await NextFrame();
    _NextState("Arrive");
}

Routine LumoStageManager::OnSuccessState() {
    co_await RunStep();
    _NextState("Success");
}

Routine LumoStageManager::OnNextBlockState() {
    co_await RunStep();
    _NextState("NextBlock");
}

Routine LumoStageManager::OnFailureState() {
    // The stage stays lost until the level-fail screen continues it.
    co_await RunStep();
}

// ------------------------------------------------------------- presenting

Routine LumoStageManager::WaitWhile(const std::function<bool()>& showing, const char* what) {
    // The limit keeps the stage from hanging on an animation that never reports its end. The
    // condition is tested first, so a wait that is already over costs no frame; after kLongestWait
    // seconds an error is logged and the caller carries on as if the wait had ended.
    double waited = 0;
    while (showing()) {
        if (waited >= kLongestWait) {
            Log::Error(std::string("stage: ") + what + " did not end within " +
                       std::to_string(static_cast<int>(kLongestWait)) + " s; the turn goes on");
            co_return;
        }
        co_await NextFrame();
        waited += Time::deltaTime();
    }
}

// For events that arise outside a state routine, which nothing awaits. They are moved along by
// value because the new routine must own them after this call has returned.
void LumoStageManager::PresentNow(std::vector<LumoStageEvent> events) { StartRoutine(Present(std::move(events))); }

Routine LumoStageManager::Present(std::vector<LumoStageEvent> events) {
    // Adds every event to a record that lasts until Reset replaces the scene data.
    m_scene.played.insert(m_scene.played.end(), events.begin(), events.end());
    LumoBlockManager* board = m_scene.currentBlock;
    Engine& engine = gameObject()->engine();
    // The level-clear effect does not block by itself: the events after it go on playing until the
    // first BonusPicked, or the end of the list, waits for it.
    bool levelClearPending = false;
    auto waitLevelClear = [&]() -> Routine {
        // An effect removed before its end hook must not hold the stage for ever.
        {
            const std::function<bool()> showing = [this] { return m_scene.IsWait && m_scene.levelClearEffect; };
            co_await WaitWhile(showing, "the level-clear effect");
        }
        while (Call(links.QuestPopupsQueued)) co_await NextFrame();
        // Cleared by hand as well, since the wait above can also end because the effect is gone or
        // the time is up.
        m_scene.IsWait = false;
        if (GameObject* go = m_scene.levelClearEffect.get()) engine.Destroy(go);
    };
    // An index and not a range loop, because some events take others with them: a drop, an
    // over-match, and the boss and booster helpers can all move i forward.
    for (size_t i = 0; i < events.size(); ++i) {
        const LumoStageEvent& e = events[i];
        if (levelClearPending && e.kind == K::BonusPicked) {
            levelClearPending = false;
            co_await waitLevelClear();
        }
        // Looked up afresh for each event, and null when the event names no piece on this board or
        // the piece has already gone, so the cases below test it.
        LumoBlock* piece = board ? board->Piece(e.uid) : nullptr;
        switch (e.kind) {
            case K::StageStarted:
                m_scene.progress.Apply(e, m_model);
                // The stage's page, when it has one, before the first move.
                Call(links.OnShowGuide);
                break;
            case K::MovesChanged:
                m_scene.moves = e.value;
                SendHud(m_goNavi.get(), "Moves", e.value);
                break;
            case K::ScoreChanged: {
                m_scene.score = e.value;
                // At least 1, so that a board without a maximum score does not divide by zero. The
                // bar's share is clamped: 1500 of 1000 shows as a full bar, while the number sent
                // beside it stays 1500.
                const int maxScore = std::max(1, m_model.board().rules().maxScore.get());
                SendHud(m_goScore.get(), "Score", e.value,
                        std::clamp(static_cast<float>(e.value) / static_cast<float>(maxScore), 0.0f, 1.0f));
                break;
            }
            case K::Sound: {
                const std::string cue = e.text ? e.text : "";
                switch (static_cast<LumoSoundKind>(e.value)) {
                    case LumoSoundKind::Sfx: Call(links.PlaySfx, cue); break;
                    case LumoSoundKind::VoiceSet: Call(links.PlayVoiceSet, cue); break;
                    case LumoSoundKind::Voice: Call(links.PlayVoice, cue); break;
                    case LumoSoundKind::MusicOnce: Call(links.PlayMusicOnce, cue, e.number); break;
                    case LumoSoundKind::Ambience: Call(links.PlayAmbience, cue); break;
                }
                break;
            }
            case K::Guide:
                switch (static_cast<LumoGuide>(e.value)) {
                    case LumoGuide::ShowBlockDrogGuide: Call(links.ShowBlockDrogGuide); break;
                    case LumoGuide::ShowCreateFoot: Call(links.ShowCreateFoot); break;
                    case LumoGuide::ShowFoot: Call(links.ShowFoot); break;
                    case LumoGuide::WizardAttackGuide: Call(links.WizardAttackGuide); break;
                    case LumoGuide::KeyBelongToKnight: Call(links.KeyBelongToKnight); break;
                    case LumoGuide::ShowLackMoveGuide: Call(links.ShowLackMoveGuide); break;
                    case LumoGuide::DeleteGuide: Call(links.DeleteGuide); break;
                    case LumoGuide::MoveSelectOverlap: Call(links.MoveSelectOverlap); break;
                    case LumoGuide::OnShowGuide: Call(links.OnShowGuide); break;
                    case LumoGuide::ShowItemCancleGuide: Call(links.ShowItemCancleGuide); break;
                }
                break;
            case K::Report:
                // Quests and missions are told of the same report, but each gets its own detail:
                // value2 for the quests, value3 for the missions.
                Call(links.UpdateQuest, static_cast<LumoCSVQuest::E_TYPE>(e.value), 1, e.value2);
                Call(links.UpdateMission, static_cast<LumoCSVQuest::E_TYPE>(e.value), 1, e.value3);
                break;
            case K::Notify: notify(static_cast<E_NOTIFY>(e.value)); break;
            case K::WaitNotification: {
                // m_scene.disappear holds the latest notification, from notify or from a piece's
                // PartRefresh. A newer one replaces it, so only the newest is waited for.
                const std::function<bool()> showing = [this] { return static_cast<bool>(m_scene.disappear); };
                co_await WaitWhile(showing, "a notification");
            } break;
            case K::PieceNotify:
                if (piece) {
                    piece->notify(static_cast<LumoPieceNotify>(e.value));
                    if (static_cast<LumoPieceNotify>(e.value) == LumoPieceNotify::PartRefresh)
                        m_scene.disappear = piece->disappear();
                }
                break;
            case K::PieceState:
            case K::CampFireLit:
                if (piece)
                    piece->eState(e.kind == K::CampFireLit ? LumoPieceState::CampFireOn
                                                           : static_cast<LumoPieceState>(e.value));
                break;
            case K::BlockCleared:
                // A value2 of 0 clears at once and anything higher waits first, so events with 0,
                // 1 and 2 take two delays in all. The piece is looked up again on the next line
                // because it may have gone during the delay.
                if (e.value2 > 0) co_await WaitForSeconds(LumoConfig::BLOCK_DELETE_DELAY);
                if (board) board->ClearBlock(board->Piece(e.uid), e.value2);
                break;
            case K::FootstepShown:
                if (board) board->ShowFootstep(e.at, e.value ? 1.0f : 0.0f);
                break;
            case K::FootstepHidden:
                if (board) board->HideFootstep(e.at);
                break;
            case K::FootstepRevealed:
                if (board) co_await board->RevealFootstep(e.at);
                break;
            case K::FootstepsHidden:
                if (board) board->HideFootsteps();
                co_await NextFrame();
                break;
            case K::MoveChoice:
                if (board) SelectMove::CreateMoveButton(*board);
                break;
            case K::WalkerChosen: SelectMove::DestroyButtons(); break;
            case K::Walked:
                if (board) co_await board->Walk(e, [](const char* cue) { Call(links.PlaySfx, std::string(cue)); });
                break;
            case K::DropStarted: {
                std::vector<LumoStageEvent> drop;
                // Gathers the events up to and including DropEnded, so that the board can play
                // them as one movement. With the start at index 4 and the end at 9, events 5 to 9
                // are collected and i stops at 9; the outer loop goes on with 10.
                for (++i; i < events.size(); ++i) {
                    drop.push_back(events[i]);
                    if (events[i].kind == K::DropEnded) break;
                }
                if (board) co_await board->PlayDrop(std::move(drop));
                break;
            }
            case K::PieceRemoved:
            case K::KeyPicked:
                if (board) board->Remove(e.uid);
                break;
            case K::BridgeBuilt:
                if (board) board->AddBridge(e);
                break;
            case K::PieceWalkedOnBridge:
                if (board) board->MoveBlock(e.uid, e.at, e.to);
                break;
            case K::OverMatched: {
                // The too-large groups show their notifications; which block
                // says "too many" only changes the look.
                m_scene.listOverMatch.clear();
                // Takes the whole run of over-match events, beginning with the current one. The
                // loop stops one past the run, so i is stepped back below to let the outer loop's
                // increment land on the next event.
                for (; i < events.size() && events[i].kind == K::OverMatched; ++i)
                    if (LumoBlock* b = board ? board->Piece(events[i].uid) : nullptr)
                        m_scene.listOverMatch.push_back(b);
                --i;
                // One block of the run plays the sound and shows the "too many" notification; the
                // others get the plain effect. The choice uses the engine's random source, so it
                // does not disturb the rules' own.
                const int r = Random::Range(0, static_cast<int>(m_scene.listOverMatch.size()) - 1);
                for (size_t k = 0; k < m_scene.listOverMatch.size(); ++k) {
                    LumoBlock* b = m_scene.listOverMatch[k];
                    if (static_cast<int>(k) == r) Call(links.PlaySfx, std::string("InGame/Overmatch"));
                    b->notify(static_cast<int>(k) == r ? LumoPieceNotify::TooMany : LumoPieceNotify::FX_OverBlock);
                    b->eState(LumoPieceState::Arrive);
                }
                {
                    const std::function<bool()> showing = [this] {
                        bool showing = false;
                        for (LumoBlock* b : m_scene.listOverMatch) showing = showing || b->disappear();
                        return showing;
                    };
                    co_await WaitWhile(showing, "an over-match notification");
                }
                m_scene.listOverMatch.clear();
                break;
            }
            case K::Recoloured:
                if (board) board->Recolour(e);
                break;
            case K::MapChanged: {
                LumoBlockManager* previous = m_scene.currentBlock;
                // The local board changes along with m_scene.currentBlock, because the remaining
                // events in this list already refer to the new board.
                m_scene.currentBlock = board = m_scene.listBlock[static_cast<size_t>(e.value)];
                if (board) board->gameObject()->SetActive(true);
                SendHud(m_goNavi.get(), "Pos", e.value);
                SetUpGuideBar();
                ShowGoal();
                if (m_springPosition) {
                    m_springPosition->SpringTo(Vec3{-LumoConfig::BLOCK_LINKED_GAP * static_cast<float>(e.value), 0, 0},
                                               m_springPosition->m_fStrength);
                    {
                        const std::function<bool()> showing = [this] { return m_springPosition->isActiveAndEnabled(); };
                        co_await WaitWhile(showing, "the slide to the next board");
                    }
                }
                // The old board is hidden only after the slide, so that both are visible while the
                // row moves.
                if (previous) previous->gameObject()->SetActive(false);
                break;
            }
            case K::StageWon: {
                const double played =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - m_scene.inGameStartTime).count();
                // Counts only the boosters used since the last loss: 3 used in all with 2
                // forgotten at a loss reports 1.
                Call(links.TrackClear, played, m_model.boostersUsed() - m_scene.boostersForgotten);
                m_scene.progress.Apply(e, m_model);
                break;
            }
            case K::LevelClearEffect: {
                GameObject* effect =
                    engine.Instantiate("Prefabs_v2/Popup/LevelResult/Fx-LevelClear (Prefab)", blurRoot());
                if (effect) {
                    effect->localPosition(Vec3{});
                    effect->localRotation(0);
                    effect->localScale(Vec3{1, 1, 1});
                    EndOfEffect::g_eType = EndOfEffect::E_TYPE::Clear;
                    // Raised only when the effect exists; without it the wait for the level-clear
                    // effect ends at once.
                    m_scene.IsWait = true;
                }
                m_scene.levelClearEffect = effect;
                levelClearPending = true;
                Call(links.QuestListRenewal);
                break;
            }
            case K::BonusPicked:
                if (piece) piece->eState(LumoPieceState::Select);
                break;
            case K::Pause: co_await WaitForSeconds(e.number); break;
            // ---- combat: each attack plays its animation and waits for its hooks
            case K::KnightAttack:
                if (piece) {
                    for (Sprite* sp : {piece->sprite(), piece->m_uiSpriteAttack})
                        if (sp) sp->m_IsFlipX = e.value != 0;
                    // The blow lands partway through the swing: the target's reaction starts at
                    // the "AttackPoint" hook, not at the end of the animation.
                    Forget(e.uid);
                    piece->eState(LumoPieceState::KnightAttack);
                    co_await WaitForHook(e.uid, "AttackPoint", "the knight's blow");
                }
                co_await Strike(e.uid2, e.at.x, e.to);
                break;
            case K::FellowShot:
                co_await Shoot(e.uid, e.uid2, "Prefabs_v2/Fx/Fx_Fellow Attack");
                co_await Strike(e.uid2, e.at.x, e.to);
                break;
            case K::WizardShot:
                co_await Shoot(e.uid, e.uid2, "Prefabs_v2/Fx/Fx_Wizard Attack");
                co_await Strike(e.uid2, e.at.x, e.to);
                break;
            case K::MonsterAttack:
                co_await EndMonsterAttacks();  // one monster after another
                if (piece) {
                    Forget(e.uid);
                    piece->eState(e.value ? LumoPieceState::SwapAttack : LumoPieceState::Attack);
                    // The wait below ends in the middle of the attack, so that the events after
                    // it, such as a swap, play while the monster is still moving. The uid is noted
                    // here so that EndMonsterAttacks can later wait for the rest.
                    m_scene.attacking.push_back(e.uid);
                    co_await WaitForHook(e.uid, e.value ? "SwapAttack" : "ChangeBlock", "a monster's attack");
                }
                break;
            case K::PieceDefeated:
            case K::ObstacleBroken:
                if (board) board->Remove(e.uid);
                break;
            case K::FellowGone:
                if (piece && piece->animator()) {
                    piece->animator()->SetTrigger("Fellow Disappear");
                    WeakRef<GameObject> fellow = piece->gameObject();
                    {
                        const std::function<bool()> showing = [fellow] {
                            return fellow && fellow->GetComponent<Animator>() &&
                                   !fellow->GetComponent<Animator>()->GetBool("IsLifeEnd");
                        };
                        co_await WaitWhile(showing, "a fellow's goodbye");
                    }
                }
                if (board) board->Remove(e.uid);
                break;
            case K::MonsterSwapped:
                if (board) board->SwapBlock(e.at, e.to);
                break;
            case K::PrincessStruck: {
                m_scene.escortHp = static_cast<float>(e.value);
                LumoBlock* monster = piece;
                LumoBlock* princess = board ? board->Piece(e.uid2) : nullptr;
                // After a swap the monster first ends it, then strikes her.
                if (auto it = std::find(m_scene.attacking.begin(), m_scene.attacking.end(), e.uid);
                    it != m_scene.attacking.end()) {
                    // Taken off the list because its end is awaited right here; left on it,
                    // EndMonsterAttacks would wait for the same "AttackEnd" a second time.
                    m_scene.attacking.erase(it);
                    co_await WaitForHook(e.uid, "AttackEnd", "a monster's swap");
                }
                if (monster) {
                    Forget(e.uid);
                    monster->eState(LumoPieceState::PrincessAttack);
                    co_await WaitForHook(e.uid, "ChangeBlock", "a monster's strike");
                }
                if (princess) {
                    Forget(e.uid2);
                    // Compares the columns of e.at and e.to: 4 against 3 gives PrincessDamageL,
                    // while equal columns give PrincessDamageR.
                    princess->eState(e.at.x > e.to.x ? LumoPieceState::PrincessDamageL
                                                     : LumoPieceState::PrincessDamageR);
                    for (const char* fx :
                         {"Prefabs_v2/Fx/Boss/Fx Monster-Damage", "Prefabs_v2/Fx/Boss/Fx Damage Counter"})
                        if (GameObject* go = engine.Instantiate(fx, princess->gameObject())) {
                            go->localPosition(Vec3{});
                            go->localScale(Vec3{1, 1, 1});
                            if (auto* count = go->GetComponentInChildren<LumoDamageCount>(true))
                                count->nDamage = LumoConfig::PRINCESS_ATTACK_DAMAGE;
                        }
                    co_await WaitForHook(e.uid2, "GetDamage", "the princess's hurt");
                }
                // The strike was followed only up to its "ChangeBlock" hook, so the monster goes
                // back on the list and its end is awaited later.
                if (monster) m_scene.attacking.push_back(e.uid);
                break;
            }
            case K::PrincessFallen:
                if (piece) {
                    Forget(e.uid);
                    piece->eState(LumoPieceState::PrincessDie);
                    co_await WaitForHook(e.uid, "PrincessDie", "the princess's fall");
                }
                break;
            case K::WaitPiecesStill:
                co_await EndMonsterAttacks();
                {
                    const std::function<bool()> showing = [board] { return board && board->isMoving(); };
                    co_await WaitWhile(showing, "the pieces' moves");
                }
                break;
            // Shows only the effect and waits for its animation to raise the flag; the fellow is
            // put on the board by the FellowCreated event.
            case K::SummonShown:
                if (board) {
                    GameObject* fx =
                        engine.Instantiate("Prefabs_v2/Fx/Fx-Summons Show", board->gameObject()->Find("Block"));
                    if (fx) {
                        fx->localPosition(board->GetSel2Pos(e.at));
                        WeakRef<GameObject> shown = fx;
                        {
                            const std::function<bool()> showing = [shown] {
                                GameObject* go = shown.get();
                                Animator* a = go ? go->GetComponentInChildren<Animator>(true) : nullptr;
                                return a && !a->GetBool("isSummonShowed");
                            };
                            co_await WaitWhile(showing, "the summoning");
                        }
                    }
                }
                break;
            case K::FellowCreated:
                if (board) {
                    LumoPiece fellow = LumoPieces::Make(static_cast<LumoPieceRes>(e.value2));
                    // The view takes the uid the rules gave the fellow, since later events find
                    // pieces on the board by that number.
                    fellow.uid = e.uid;
                    board->Spawn(fellow, e.at);
                }
                break;
            case K::SleepEnding:
                if (piece)
                    for (GameObject* child : std::vector<GameObject*>(piece->gameObject()->children()))
                        if (child->name() == "Fx-Helper (SleepPill) Stun(Clone)") engine.Destroy(child);
                break;
            case K::GaugeGrew: ShowGaugeGrew(e); break;
            case K::BossStarted:
            case K::BossLooked:
            case K::BossRested:
            case K::BossTookOff:
            case K::BossMoved:
            case K::BossRecolour:
            case K::BossAttack:
            case K::BossDamaged:
            case K::BossLanded:
            // The helper is given the list and the index, so it can play several events in one go
            // and leave i on the last one it used.
            case K::BossDefeated: co_await PresentBoss(&events, &i); break;
            case K::BoosterChosen:
            case K::BoosterCancelled:
            case K::BoosterAimed:
            case K::PieceStruck:
            case K::BoosterRefused: co_await PresentBooster(&events, &i); break;
            case K::StageFinished:
                // Has to come before FinishWonStage, which copies the last-princess and new-score
                // results out of progress.
                m_scene.progress.Apply(e, m_model);
                FinishWonStage();
                break;
            case K::StageLost:
                // The analytics forget the boosters used so far; a continued
                // stage that is won reports only the ones used after this.
                m_scene.boostersForgotten = m_model.boostersUsed();
                Call(links.ResetUsedItem);
                co_await WaitForSeconds(LumoConfig::LEVELFAIL_DELAY);
                // Raised only after the delay, so WaitsForPlayer does not report a lost stage
                // until the fail screen is about to open.
                m_scene.IsFinished = true;
                Call(links.ShowLevelFail);
                break;
            default: break;
        }
    }
    // Covers a win without bonus picks, where no event in the loop has waited for the effect.
    if (levelClearPending) co_await waitLevelClear();
}

// Clears away the effects still playing on the board, marks the stage as finished and hands the
// result to the level-clear screen.
void LumoStageManager::FinishWonStage() {
    Engine& engine = gameObject()->engine();
    if (GameObject* checkpoint = engine.Find("Particle (Checkpoint)")) checkpoint->SendHook("HideFx");
    // The list of children is copied first, so that destroying one of them cannot disturb the
    // loop.
    if (GameObject* block = engine.Find("Block"))
        for (GameObject* child : std::vector<GameObject*>(block->children()))
            if (child->name() == "Fx-Helper (SleepPill) Stun(Clone)") engine.Destroy(child);
    m_scene.IsFinished = true;
    const LumoMapRules& map = m_model.board().rules();
    LumoLevelClearResult result;
    result.IsPrincess = map.IsPrincess;
    result.nStarCount = m_model.stars();
    result.nScore = m_model.score();
    result.nStageID = m_model.stageID();
    result.IsReward = m_model.isReward();
    result.IsRescuer = map.IsRescuer;
    result.IsBoss = m_model.BossClear();
    result.IsLastPrincess = m_scene.progress.lastPrincess;
    result.NewScore = m_scene.progress.newScore;
    Call(links.ShowLevelClear, result);
}

// ---------------------------------------------------------- notifications

GameObject* LumoStageManager::blurRoot() {
    // Looks the panel up each time and makes whichever part is missing, so that popups have a
    // parent even in a stage run without its scene.
    Engine& engine = gameObject()->engine();
    if (GameObject* root = engine.Find("Blur UI Root/Panel (Blur UI)")) return root;
    GameObject* blur = engine.Find("Blur UI Root") ? engine.Find("Blur UI Root") : engine.CreateObject("Blur UI Root");
    return engine.CreateObject("Panel (Blur UI)", blur);
}

GameObject* LumoStageManager::goRoot() {
    Engine& engine = gameObject()->engine();
    if (GameObject* root = engine.Find("UI Root Pop/Panel (UI)")) return root;
    GameObject* pop = engine.Find("UI Root Pop") ? engine.Find("UI Root Pop") : engine.CreateObject("UI Root Pop");
    return engine.CreateObject("Panel (UI)", pop);
}

void LumoStageManager::notify(E_NOTIFY n) {
    if (!m_scene.currentBlock) return;
    const char* path = nullptr;
    LumoBlock* anchor = nullptr;
    // Coin and DoorPass notifications appear at the door, the other anchored ones at the knight.
    // AllBlockRefresh has no anchor and is centred on the blur panel. Any other value shows
    // nothing and leaves the notification being waited for unchanged.
    switch (n) {
        case E_NOTIFY::Success:
            path = "Prefabs_v2/Notification/Notification (Reach)";
            anchor = m_scene.currentBlock->blockKnight();
            break;
        case E_NOTIFY::Coin:
            path = "Prefabs_v2/Notification/Notification (Coin)";
            anchor = m_scene.currentBlock->blockDoor();
            break;
        case E_NOTIFY::Key:
            path = "Prefabs_v2/Notification/Notification (Key)";
            anchor = m_scene.currentBlock->blockKnight();
            break;
        case E_NOTIFY::Log:
            path = "Prefabs_v2/Notification/Notification (Log)";
            anchor = m_scene.currentBlock->blockKnight();
            break;
        case E_NOTIFY::DoorPass:
            path = "Prefabs_v2/Notification/Notification (DoorPass)";
            anchor = m_scene.currentBlock->blockDoor();
            break;
        case E_NOTIFY::TorchLight:
            path = "Prefabs_v2/Notification/Notification (TorchLight)";
            anchor = m_scene.currentBlock->blockKnight();
            break;
        case E_NOTIFY::AllBlockRefresh: path = "Prefabs_v2/Block Refresh/Block Refresh"; break;
        default: return;
    }
    Engine& engine = gameObject()->engine();
    GameObject* go = engine.Instantiate(path, n == E_NOTIFY::AllBlockRefresh ? blurRoot() : goRoot());
    if (!go) return;
    // The world position is used because the piece and the notification hang under different
    // parents, where equal local positions would mean different places.
    if (anchor)
        go->position(anchor->gameObject()->position());
    else
        go->localPosition(Vec3{});
    go->localRotation(0);
    go->localScale(Vec3{1, 1, 1});
    // WaitNotification watches this object and lets the turn go on once it has gone.
    m_scene.disappear = go;
}

}  // namespace lumo
