// swf_fixture_gen <folder>: writes the shared SWF fixtures with the test
// writer, and "manifest.json", which says for each file whether our parser
// reads it to its end ("expect": "ok") or fails with a message holding the
// given text (the files malformed on purpose). The fuzz target's seed corpus
// is the well-formed part of the same set.

#include "tests/engine/swf/support/SwfFixtures.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace SwfTest;

namespace
{
struct SFixture
{
    std::string m_strName;
    Bytes m_Bytes;
    std::string m_strExpect = "ok";
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: swf_fixture_gen <folder>\n");
        return 2;
    }
    const std::string strFolder = argv[1];
    const CSwfTestWriter skin = SkinFixture();
    const Bytes skinFile = skin.Finish();
    const Bytes skinCompressed = skin.FinishCompressed();

    std::vector<SFixture> fixtures;
    fixtures.push_back({"skin.swf", skinFile});
    fixtures.push_back({"skin_cws.swf", skinCompressed});
    fixtures.push_back({"extras.swf", ExtrasFixture()});
    fixtures.push_back({"short_bitmap.swf", ShortBitmapFixture()});
    fixtures.push_back({"overrun.swf", OverrunFixture(), "overran its length"});
    fixtures.push_back({"truncated.swf", Bytes(skinFile.begin(), skinFile.begin() + skinFile.size() / 2), "is truncated"});
    fixtures.push_back(
        {"truncated_cws.swf", Bytes(skinCompressed.begin(), skinCompressed.end() - 20), "is truncated"});

    std::string strManifest = "[\n";
    for (size_t i = 0; i < fixtures.size(); ++i)
    {
        const SFixture& fixture = fixtures[i];
        std::ofstream file(strFolder + "/" + fixture.m_strName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(fixture.m_Bytes.data()), std::streamsize(fixture.m_Bytes.size()));
        if (!file)
        {
            std::fprintf(stderr, "cannot write %s/%s\n", strFolder.c_str(), fixture.m_strName.c_str());
            return 1;
        }
        strManifest += "  {\"file\": \"" + fixture.m_strName + "\", \"expect\": \"" + fixture.m_strExpect + "\"}" +
                       (i + 1 < fixtures.size() ? ",\n" : "\n");
    }
    strManifest += "]\n";
    std::ofstream manifest(strFolder + "/manifest.json", std::ios::binary);
    manifest << strManifest;
    return manifest ? 0 : 1;
}
