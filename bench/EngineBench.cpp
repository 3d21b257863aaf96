// One headless frame of a busy scene: 500 objects, 150 components that
// update, 50 routines waiting on frames, seconds or conditions.
#include <benchmark/benchmark.h>

#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"

namespace lumo {
namespace {

// Gives each frame a small piece of real work: a read and a write of the object's position.
class Mover : public Component {
public:
    void Update() override {
        Vec3 p = gameObject()->localPosition();
        p.x += Time::deltaTime();
        gameObject()->localPosition(p);
    }
};

class Waiter : public Component {
public:
    // Never finishes, so the number of waiting routines stays constant while frames are measured.
    // Each break leaves only the switch, and the loop then waits again in the same way.
    Routine Loop(int kind) {
        for (;;) {
            switch (kind % 3) {
                case 0: co_await NextFrame(); break;
                case 1: co_await WaitForSeconds(0.05); break;
                default: co_await WaitUntil([this] { return gameObject()->localPosition().x >= 0; }); break;
            }
            ++m_nTicks;
        }
    }
    int m_nTicks = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    HeadlessRunner runner;
    Engine& engine = runner.engine();
    GameObject* root = engine.CreateObject("UI Root");
    int updating = 0, waiting = 0;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = engine.CreateObject("Piece " + std::to_string(i), root);
        // Depths 0 to 39 repeat, so many sprites share one: 0 to 19 occur 13 times each, 20 to 39
        // occur 12 times.
        go->AddComponent<Sprite>()->depth(i % 40);
        // Every third object moves until 150 do, the last being number 447.
        if (updating < 150 && i % 3 == 0) {
            go->AddComponent<Mover>();
            ++updating;
        }
        if (waiting < 50 && i % 10 == 1) {
            auto* w = go->AddComponent<Waiter>();
            // The running count picks the kind of wait: of 50 routines, 17 wait for frames, 17 for
            // seconds and 16 for a condition.
            w->StartRoutine(w->Loop(waiting));
            ++waiting;
        }
    }
    // Outside the timed loop, so start-up work does not count.
    runner.Step(2);  // everything started
    for (auto _ : state) runner.Step();
    state.counters["objects"] = static_cast<double>(engine.objectCount());
    state.counters["updating"] = updating;
    state.counters["routines"] = static_cast<double>(engine.routineCount());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    HeadlessRunner runner;
    Engine& engine = runner.engine();
    GameObject* parent = engine.CreateObject("Block");
    std::string error;
    // A template like a board piece: root, main sprite, selection, two effects.
    auto* resources = new MemoryTextResources();
    // Filled through the raw pointer before the unique_ptr below takes ownership.
    resources->Set("Prefabs_v2/Bench/Piece",
                   R"({"name": "Piece", "components": [{"type": "Sprite", "image": "block/leaf", "depth": 10},
                                                     {"type": "BoxCollider2D", "size": [74, 74]}],
                       "children": [{"name": "Select", "active": false, "components": [{"type": "Sprite"}]},
                                    {"name": "Fx", "children": [{"name": "A"}, {"name": "B"}]}]})");
    Platform::SetResources(std::unique_ptr<TextResources>(resources));
    // Each round makes one piece, destroys it and runs a frame, so the time includes that whole
    // frame and not just the instantiation.
    for (auto _ : state) {
        GameObject* go = engine.Instantiate("Prefabs_v2/Bench/Piece", parent, &error);
        benchmark::DoNotOptimize(go);
        engine.Destroy(go);
        runner.Step();
    }
    // Withdraws the bench's resources, so that the template is not left behind for whatever runs
    // next.
    Platform::SetResources(nullptr);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumo

BENCHMARK_MAIN();
