// physics-benchmark: the time one frame's physics takes, both ships stepped once, with Google
// Benchmark. bench/run.sh runs it among the other benchmarks (docs/performance.md).

#include "KeyState.h"
#include "SpaceShip.h"

#include <benchmark/benchmark.h>

namespace {

// One frame's physics: both ships, RK4 first, at a 60 Hz step. Up and left stay held so the
// ships circle instead of settling into denormals, which would time the FPU's slow path.
void updateBothShips(benchmark::State& state) {
    KeyState keys;
    keys.up = true;
    keys.left = true;
    SpaceShip eulerShip(true);
    SpaceShip rk4Ship(false);
    for (SpaceShip* ship : {&eulerShip, &rk4Ship}) {
        ship->keys = &keys;
        ship->thrust = 10.0f;
    }
    const float dt = 1.0f / 60.0f;
    float now = 0.0f;
    for (auto _ : state) {
        now += dt;
        rk4Ship.update(dt, now);
        eulerShip.update(dt, now);
        benchmark::DoNotOptimize(rk4Ship.state);
        benchmark::DoNotOptimize(eulerShip.state);
    }
}
BENCHMARK(updateBothShips);

}  // namespace
