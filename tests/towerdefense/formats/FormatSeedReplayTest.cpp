// The seeds of the map and level reader fuzz targets, replayed: what the
// savers write reads without refusal, and cuts of it (at line ends) and a
// few damaged copies end in a read or a refusal, never a crash.

#include "tests/support/FormatFuzzing.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
void Replay(const std::vector<std::string>& _Seeds, const std::function<bool(const uint8_t*, size_t)>& _Read)
{
    ASSERT_FALSE(_Seeds.empty());
    for (const std::string& strSeed : _Seeds)
    {
        const auto* pData = reinterpret_cast<const uint8_t*>(strSeed.data());
        EXPECT_TRUE(_Read(pData, strSeed.size())) << strSeed.substr(0, 300);
        std::vector<size_t> cuts;
        for (size_t uCut = strSeed.find('\n'); uCut != std::string::npos; uCut = strSeed.find('\n', uCut + 1))
            cuts.push_back(uCut);
        // At most about 120 cuts a seed.
        const size_t uStep = cuts.size() / 120 + 1;
        for (size_t i = 0; i < cuts.size(); i += uStep)
            _Read(pData, cuts[i]);
        // Numbers and names damaged here and there.
        for (char cBad : {'-', '9', 'x', '}', '|'})
        {
            std::string strDamaged = strSeed;
            for (size_t i = 7; i < strDamaged.size(); i += 13)
                strDamaged[i] = cBad;
            _Read(reinterpret_cast<const uint8_t*>(strDamaged.data()), strDamaged.size());
        }
    }
}
} // namespace

TEST(FormatSeedReplayTest, MapSeedsAndTheirCutsAreHandled)
{
    Replay(TestSupport::MakeMapSeeds(), &TestSupport::ReadMapText);
}

TEST(FormatSeedReplayTest, LevelSeedsAndTheirCutsAreHandled)
{
    Replay(TestSupport::MakeLevelSeeds(), &TestSupport::ReadLevelText);
}
