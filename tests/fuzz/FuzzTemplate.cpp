// Template and scene JSON on any text: parsed, built with the game's
// components (the text may name the game's own templates, animators and
// art) and run for a few frames.
#include <memory>
#include <string>

#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Template.h"
#include "worldmap/GameComponents.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

constexpr const char* kTemplate = "Prefabs_v2/FuzzInput";
constexpr const char* kScene = "FuzzInput";

// The game's resources with the fuzz input as one template and one scene.
class FuzzResources : public lumo::TextResources {
public:
    explicit FuzzResources(std::unique_ptr<lumo::TextResources> game) : m_game(std::move(game)) {}
    std::string input;
    std::optional<std::string> Read(const std::string& path) const override {
        if (path == kTemplate || path == std::string("Scenes/") + kScene) return input;
        return m_game->Read(path);
    }
    std::vector<std::string> List(const std::string& folder) const override { return m_game->List(folder); }

private:
    std::unique_ptr<lumo::TextResources> m_game;
};

FuzzResources* g_resources = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace lumo;
    DropLogLines();
    RegisterGameComponents();
    auto dir = Platform::GameResourcesDir();
    FUZZ_CHECK(dir.has_value());
    auto resources = std::make_unique<FuzzResources>(std::make_unique<FolderTextResources>(std::vector{*dir}));
    g_resources = resources.get();
    Platform::SetResources(std::move(resources));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    g_resources->input.assign(reinterpret_cast<const char*>(data), size);
    HeadlessRunner runner(7);
    std::string error;
    GameObject* built = runner.engine().Instantiate(kTemplate, nullptr, &error);
    if (!built) FUZZ_CHECK(!error.empty());
    std::string sceneError;
    const auto* scene = runner.engine().templates().GetScene(kScene, sceneError);
    if (!scene) FUZZ_CHECK(!sceneError.empty());
    if (built) runner.Step(3);
    if (scene) {
        runner.engine().LoadScene(kScene);
        runner.Step(3);
    }
    return 0;
}
