// lumo: the game.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "LumoBuildConfig.h"
#include "core/GValueParse.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "stage/LumoMapData.h"

namespace {

const char* kUsage =
    "usage: lumo [--resources DIR] [--stage N [--reward]]\n"
    "  --resources DIR  lay DIR over the game's resources\n"
    "  --stage N        read the maps of stage N as the loading screen will\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace lumo;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<int> stage;
    bool reward = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--version") {
            std::cout << "Lumo " << LUMO_VERSION << "\n";
            return 0;
        } else if (a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--resources" && i + 1 < args.size()) {
            std::string error;
            if (!Platform::UseResourceOverlay(args[++i], error)) {
                std::cerr << "lumo: " << error << "\n";
                return 1;
            }
        } else if (a == "--stage" && i + 1 < args.size()) {
            stage = GValueParse::TryInteger<int>(args[++i]);
            if (!stage) {
                std::cerr << "lumo: --stage needs a stage number\n";
                return 1;
            }
        } else if (a == "--reward") {
            reward = true;
        } else {
            std::cerr << "lumo: unknown argument " << a << "\n" << kUsage;
            return 1;
        }
    }

    std::cout << "Lumo " << LUMO_VERSION << "\n";
    std::error_code ec;
    std::filesystem::create_directories(Platform::DataDir(), ec);
    if (!Log::SetFile((Platform::DataDir() / "lumo.log").string()))
        std::cerr << "lumo: cannot write the log in " << Platform::DataDir().string() << "\n";
    Log::Info("Lumo " LUMO_VERSION " started");
    if (stage) {
        LumoMapError error;
        auto maps = LumoMapData::LoadMap(*stage, reward, &error);
        if (maps.empty()) {
            std::cerr << "lumo: cannot load stage " << *stage << ": " << error.ToString() << "\n";
            return 1;
        }
        if (maps[0].width() == 0) {
            std::cerr << "lumo: stage " << *stage << " has no map\n";
            return 1;
        }
        std::cout << "Stage " << *stage << (reward ? " (reward)" : "") << ": " << maps.size() << " map"
                  << (maps.size() == 1 ? "" : "s") << ", first board " << maps[0].width() << "x"
                  << maps[0].height() << "\n";
    }
    std::cout << "The game window comes with the engine; nothing more to show yet.\n";
    return 0;
}
