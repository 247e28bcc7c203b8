// The map's registration, the hot path of every level: one frame of 1,000
// registered actors each moving one step on a 20 x 15 map of 77-unit tiles.
// Steps of 1.5 units: most moves stay inside the actor's tiles, about one in
// fifty crosses into new ones. With a collision box (covering one to four
// tiles) and without (the one tile under the actor).

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
class CBenchCreep : public TD::CCreep
{
public:
    CBenchCreep(bool _bBox) : CCreep(TemplateHandle()), m_bBox(_bBox) {}
    void ChangeToDefaultState() override {}
    bool HasCollisionData() const override { return m_bBox; }
    Maths::CRect GetBoundingBox() const override { return Maths::CRect(-20.0f, -30.0f, 20.0f, 10.0f); }
    Maths::CFloat2 GetPivotPosition() const override { return Maths::CFloat2(0.0f, 5.0f); }

private:
    bool m_bBox;
};

void BM_MapFrameOfMovingActors(benchmark::State& _State)
{
    const bool bBox = _State.range(0) != 0;
    constexpr int iActors = 1000;
    constexpr float fWidth = 20 * 77.0f;
    constexpr float fHeight = 15 * 77.0f;
    Engine::CResourceManager manager{Engine::GetEngineResourceRows()};
    manager.Start();
    {
        Engine::CTypedResourceHandle<TD::CMapData> data = manager.GetResource<TD::CMapData>("Bench.tvkmap");
        data->SetSize(Maths::CFloat2(fWidth, fHeight));
        data->SetLogicSize(15, 20);
        for (uint8_t uRow = 0; uRow < 15; ++uRow)
            for (uint8_t uColumn = 0; uColumn < 20; ++uColumn)
                data->CreateTile(uRow, uColumn);
        data->NotifyLoaded();
        TD::CMap map(data, nullptr);

        std::vector<std::unique_ptr<CBenchCreep>> creeps;
        std::vector<Maths::CFloat2> positions;
        for (int i = 0; i < iActors; ++i)
        {
            creeps.push_back(std::make_unique<CBenchCreep>(bBox));
            // Spread over the grid, at various places inside their tiles.
            positions.emplace_back(float((i * 37) % 1540) + 0.5f, float((i * 53) % 1155) + 0.5f);
            creeps.back()->SetPosition(positions.back());
            map.RegisterCreep(creeps.back().get(), positions.back());
        }

        for (auto _ : _State)
        {
            for (int i = 0; i < iActors; ++i)
            {
                Maths::CFloat2& vPosition = positions[size_t(i)];
                vPosition.x += 1.5f;
                if (vPosition.x >= fWidth)
                    vPosition.x -= fWidth;
                creeps[size_t(i)]->SetPosition(vPosition);
                map.RegisterCreep(creeps[size_t(i)].get(), vPosition);
            }
            benchmark::ClobberMemory();
        }
        _State.SetItemsProcessed(_State.iterations() * iActors);
        for (auto& pCreep : creeps)
            map.UnregisterCreep(pCreep.get());
    }
    manager.Stop();
}
BENCHMARK(BM_MapFrameOfMovingActors)->Arg(1)->Arg(0)->ArgName("box")->Unit(benchmark::kMicrosecond);
} // namespace
