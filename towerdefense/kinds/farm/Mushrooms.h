#pragma once

// TD::CMushrooms: mushrooms on a tile (factory name "Mushrooms"), an
// obstacle of four levels that counts down as they grow: 3 young, 0 fully
// grown. While they are alone on their tile and not being zapped they grow
// one level each g x (1 + f x (3 - level)) seconds (g game parameter 48, f
// game parameter 49), so g, g(1 + f) and g(1 + 2f) from young to grown. The
// tile carries "GrownMushrooms" at every level below young. Zapping (when
// their template says "DestroyedByZapper") takes them back one level at a
// time, never past young: they are never destroyed, and young mushrooms can
// be built over. On the "DoEvent" message of their animations they spread
// to the first free "Buildable" tile among the four neighbours (row - 1,
// row + 1, column - 1, column + 1), which gets the "Mushrooms" flag and new
// mushrooms of the level's mushrooms template.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/farm/Obstacle.h"

namespace TD
{
class CMushrooms : public CObstacle
{
    ZK_DECLARE_TYPE(CMushrooms, CObstacle)

    // Young (level 3).
    explicit CMushrooms(const ObstacleTemplateHandle& _Template);
    ~CMushrooms() override = default;

    // The obstacle's update, then the growth.
    bool Update(float _fDt) override;
    // Young mushrooms only.
    bool IsBuildableOver() const override;
    // The field object's, then the tile's flag.
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    // The actor's, then a "DoEvent" spreads them.
    void OnAnimationMessage(const Engine::CAnimationMessage& _Message) override;
    // Nothing: mushrooms raise no Destroyed and leave nothing behind.
    void OnRemoved() override {}
    uint32_t GetMaxLevel() const override { return 4; }
    // Never destroyed: "Idle" and "BeingDestroyed" at every level,
    // "DestructionTransition" at each but 0, "GrowthTransition" at each but
    // young, "Spawn" young.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // Never past young; the growth starts again; the tile's flag.
    void OnLevelChanged() override;

    // Not fully grown, not flashing, and alone on the tile.
    bool CanGrow() const;
    // "GrownMushrooms" on the tile below young, cleared when young.
    void UpdateTileFlag();
    // To the first neighbour tile that takes them.
    void Spread();
    // New mushrooms on the tile when it lies in the grid, holds no actor and
    // is "Buildable"; false otherwise.
    bool PlantOnTile(int32_t _iRow, int32_t _iColumn);

    float GetGrowthTime() const { return m_fGrowthTime; }

private:
    float m_fGrowthTime = 0.0f;
};

using CMushroomsFactory = CTDActorFactoryOf<CMushrooms, CObstacleTemplate>;
} // namespace TD
