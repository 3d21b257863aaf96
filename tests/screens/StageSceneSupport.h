#pragma once
// The stage scene played headless with the game's templates on a fresh
// in-memory profile whose saver is on: for the screens opened over a stage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/GCryptPlayerPrefs.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/TextResources.h"
#include "platform/Routine.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoChangeScene.h"
#include "screens/LumoUIBase.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoMapData.h"
#include "stage/LumoPiece.h"
#include "stage/LumoStageManager.h"

namespace lumo::test {

// Runs its action once in its first Update, inside a frame.
class PressOnce : public Component {
public:
    void Update() override {
        if (send) std::exchange(send, nullptr)();
        gameObject()->engine().Destroy(gameObject());
    }
    std::function<void()> send;
};

// The game's resources, without the scenes of the game's flow (the title,
// the loading screens, the world map: the stand-ins serve while a game has
// none of them) unless `flow`, and without the level guides' pages (a stage
// then begins without its guide over the board) unless `guides`.
class StageTestResources : public FolderTextResources {
public:
    StageTestResources(bool flow, bool guides)
        : FolderTextResources({*Platform::GameResourcesDir()}), m_flow(flow), m_guides(guides) {}
    std::optional<std::string> Read(const std::string& path) const override {
        if (!m_flow)
            for (const char* hidden : {"Scenes/Intro", "Scenes/Loading", "Scenes/Loading (Boss)", "Scenes/Worldmap"})
                if (path == hidden) return std::nullopt;
        if (!m_guides && path.rfind("Prefabs_v2/Popup/Guide/G_Contents", 0) == 0) return std::nullopt;
        return FolderTextResources::Read(path);
    }

private:
    bool m_flow, m_guides;
};

class StageSceneTest : public ::testing::Test {
protected:
    using S = LumoStageManager::E_STATE;
    using Names = std::vector<std::string>;

    // The flow's scenes take part (else their stand-ins serve).
    virtual bool WithFlow() const { return false; }
    // The level guides show when a stage begins (else a stage has none).
    virtual bool WithGuides() const { return false; }

    void SetUp() override {
        Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
        Platform::SetResources(std::make_unique<StageTestResources>(WithFlow(), WithGuides()));
        RegisterGameComponents();
        Localization::SetLanguage("EN");
        LumoPlayerPrefs::Inst().enabled(true);
        LumoUIPopup::links.PlaySfx = [this](const std::string& cue, float) { cues.push_back(cue); };
        LumoStageManager::g_nStageID = 1;
        LumoStageManager::g_IsRewardMap = false;
        LumoStageManager::g_IsWorldMap = true;
        runner.engine().LoadScene("SceneStage");
        ASSERT_TRUE(WaitForTurn());
        stage = &LumoStageManager::Inst();
    }
    void TearDown() override {
        LumoStageManager::links = {};
        LumoUIPopup::links = {};
        LumoStageManager::g_IsWorldMap = false;
        Platform::SetSettings(nullptr);
        Platform::SetResources(nullptr);
    }

    bool WaitForTurn() {
        return runner.RunUntil([] {
            if (!LumoStageManager::IsValid()) return false;
            LumoStageManager& s = LumoStageManager::Inst();
            return s.blockManager() && s.state() == S::Idle && s.WaitsForPlayer();
        }, 6000);
    }

    // Plays a board of 6x6 map rows with the given moves, its blocks
    // painted with the colours of `paint` ("." keeps the piece).
    void PlayBoard(const std::string& mapRows, int moves, const std::vector<std::string>& paint) {
        LumoMapData map;
        LumoMapError error;
        ASSERT_TRUE(map.Load("Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nLMT " + std::to_string(moves) +
                                 "\nMaxScore 1000\nScore 30 60 90\n" + mapRows,
                             true, &error))
            << error.ToString();
        std::vector<LumoMapData> maps;
        maps.push_back(std::move(map));
        stage->Reset(true);
        stage->Load(1, false, std::move(maps));
        ASSERT_TRUE(WaitForTurn());
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (const char c = paint[static_cast<size_t>(y)][static_cast<size_t>(x)]; c >= '1' && c <= '9')
                    stage->Place(x, y, LumoPieces::Colour(c - '0'));
    }

    // A board of one move spent on a group away from the knight: the
    // stage is being lost (the move still plays).
    void TapLosingMove() {
        PlayBoard("1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n", 1,
                  {"331212", "21.121", "121212", "212121", "121212", ".21212"});
        ASSERT_TRUE(runner.TapOn(stage->blockManager()->block(0, 0)->gameObject()));
    }
    // The same played out: the stage is lost and its fail screen opens.
    void LoseStage() {
        TapLosingMove();
        ASSERT_TRUE(runner.RunUntil([this] { return Open("LumoUILevelFail"); }, 6000)) << "no fail screen";
        ASSERT_EQ(stage->moves(), 0);
    }
    // Six blocks cleared beside the knight, then his walk onto the third
    // footstep, beside the princess: the stage is being won (the walk
    // still plays).
    void TapWinningWalk() {
        PlayBoard("1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 3 1 1\n2 1 1 1 1 1\n", 5,
                  {"121212", "212121", "121212", "212121", "121.13", ".33333"});
        ASSERT_TRUE(runner.TapOn(stage->blockManager()->block(1, 5)->gameObject()));
        ASSERT_TRUE(runner.RunUntil([this] { return stage->state() == S::WaitSelectMove && stage->WaitsForPlayer(); },
                                    3000));
        ASSERT_TRUE(runner.TapOn(stage->blockManager()->goFootStep(3, 5)));
    }

    Names Stack() { return runner.engine().uiStack().Names(); }
    bool Open(const std::string& name) {
        const Names names = Stack();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    LumoUserManager& user() { return LumoUserManager::Inst(); }
    // The decrypted stored text of a key; nothing when absent.
    static std::optional<std::string> Stored(const std::string& key) { return GCryptPlayerPrefs::ReadText(key); }
    // Taps the popup's button that calls the hook; a hook no button of its
    // template calls (the other templates' buttons) is sent within a frame,
    // as a tap would be.
    void Press(GameObject* go, const char* hook) {
        ASSERT_NE(go, nullptr);
        for (Button* b : go->GetComponentsInChildren<Button>())
            if (b->m_strHook == hook && b->gameObject()->activeInHierarchy()) {
                ASSERT_TRUE(runner.TapOn(b->gameObject())) << hook;
                runner.Step();
                return;
            }
        WeakRef<GameObject> target = go;
        bool sent = false;
        auto* once = runner.engine().CreateObject("Press")->AddComponent<PressOnce>();
        once->send = [&] { sent = target && target->SendHook(hook); };
        runner.Step();
        ASSERT_TRUE(sent) << hook;
    }

    HeadlessRunner runner;
    LumoStageManager* stage = nullptr;
    std::vector<std::string> cues;
};

}  // namespace lumo::test
