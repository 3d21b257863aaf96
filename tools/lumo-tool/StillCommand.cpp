// lumo-tool render still [STAGE]: how many frames a scene left alone draws.
// The stage scene (or --scene NAME) runs headless until the stage waits for
// the player, then for --frames more, drawn offscreen as the window draws
// them: a frame that looks like the last one is skipped. Once the idle
// motions have come to rest (Engine::kIdleMotionSeconds) a still screen
// should draw none; "lastDrawn" is the last frame that drew, and --why names
// what moved in the frames that were drawn.
#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GValueParse.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "profile/LumoProfileStore.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoMapData.h"
#include "stage/LumoStageManager.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {

int RenderStill(const ToolArgs& args) {
    const auto& p = args.positional();
    const char* usage =
        "usage: lumo-tool render still [STAGE] [--reward] [--scene NAME] [--frames N] [--size WxH] [--why]";
    std::optional<int> stage;
    if (p.size() >= 3) {
        stage = GValueParse::TryInteger<int>(p[2]);
        if (!stage) return Fail(usage);
    }
    const std::string scene = args.value("--scene").value_or(stage ? "SceneStage" : "");
    if (scene.empty()) return Fail(usage);
    if (!Platform::Resources().Read("Scenes/" + scene).has_value()) return Fail("no scene named \"" + scene + "\"");
    int frames = 600;
    if (auto v = args.value("--frames")) {
        auto n = GValueParse::TryInteger<int>(*v);
        if (!n || *n < 1) return Fail("--frames needs a positive number");
        frames = *n;
    }
    int w = 720, h = 1280;
    if (auto s = args.value("--size")) {
        const auto x = s->find('x');
        auto pw = GValueParse::TryInteger<int>(s->substr(0, x));
        auto ph = x == std::string::npos ? std::nullopt : GValueParse::TryInteger<int>(s->substr(x + 1));
        if (!pw || !ph || *pw < 16 || *ph < 16 || *pw > 4096 || *ph > 4096)
            return Fail("--size needs WIDTHxHEIGHT in pixels, for example 1080x1920");
        w = *pw, h = *ph;
    }
    if (stage) {
        LumoMapError error;
        auto maps = LumoMapData::LoadMap(*stage, args.flag("--reward"), &error);
        if (maps.empty()) return Fail("cannot load stage " + std::to_string(*stage) + ": " + error.ToString());
        if (maps[0].width() == 0) return Fail(LumoMapData::NoMapMessage(*stage, args.flag("--reward")));
        LumoStageManager::g_nStageID = *stage;
        LumoStageManager::g_IsRewardMap = args.flag("--reward");
        LumoStageManager::g_IsWorldMap = true;
    }

    RegisterGameComponents();
    HeadlessRunner runner(1);
    OpenMemoryProfile();
    std::string error;
    auto renderer = Renderer::CreateOffscreen(w, h, error);
    if (!renderer) return Fail("cannot render offscreen: " + error);
    renderer->UpdateScreen();
    renderer->TrackChanges(args.flag("--why"));
    runner.engine().LoadScene(scene);

    // The start: the stage's boards come in and it waits for a tap (a scene
    // without a stage has its first second).
    constexpr int kLongestStart = 60 * 30;
    int start = 0;
    auto started = [&] {
        if (!stage) return start >= 60;
        return LumoStageManager::IsValid() && LumoStageManager::Inst().WaitsForPlayer();
    };
    for (; start < kLongestStart && !started(); ++start) {
        runner.Step();
        renderer->Render(runner.engine());
    }
    if (!started()) return Fail("the stage did not wait for the player within 30 s");

    const std::uint64_t drawnBefore = renderer->stats().framesDrawn;
    std::map<std::string, int> moved;
    int lastDrawn = -1;
    for (int i = 0; i < frames; ++i) {
        runner.Step();
        if (!renderer->Render(runner.engine())) continue;
        lastDrawn = i;
        for (const std::string& what : renderer->lastChanges()) ++moved[what];
    }
    nlohmann::ordered_json out;
    out["scene"] = scene;
    if (stage) out["stage"] = *stage;
    out["startFrames"] = start;
    out["frames"] = frames;
    out["drawn"] = renderer->stats().framesDrawn - drawnBefore;
    out["lastDrawn"] = lastDrawn;
    if (args.flag("--why")) {
        std::vector<std::pair<std::string, int>> list(moved.begin(), moved.end());
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        nlohmann::ordered_json why = nlohmann::ordered_json::array();
        for (const auto& [what, n] : list) why.push_back({{"item", what}, {"frames", n}});
        out["changed"] = why;
    }
    std::cout << out.dump(2) << "\n";
    return 0;
}

}  // namespace lumo::tool
