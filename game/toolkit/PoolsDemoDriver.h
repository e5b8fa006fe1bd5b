#pragma once
// PoolsDemoDriver: keeps the pools demonstration busy without input. It sways the spawner's
// node from side to side, pulls a cube and a sphere in turn every `interval` seconds through
// the SpawnerExample (clicks add more), and shows in `label` how many objects each pool holds
// ready and how many it ever had to make: the second figure stops growing once the returns
// keep up with the pulls.

#include "game/core/EngineTypes.h"

#include "engine/ui/TextLabel.h"

class SpawnerExample;

class PoolsDemoDriver : public Component {
public:
    void Describe(FieldVisitor& visitor) override;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void ShowCounts();

    Ref<SpawnerExample> spawner;
    Ref<volley::TextLabel> label;
    float interval = 0.15f;  // seconds between automatic pulls; 0: none
    float swayWidth = 4.0f;  // world units either side of the start
    float swayPeriod = 3.0f; // seconds for one sway there and back
    Vec3 origin;
    float sinceLastPull = 0.0f;
    bool bCubeNext = true;
};
