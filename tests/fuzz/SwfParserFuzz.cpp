// libFuzzer target for the SWF parsers: the file parser's bookkeeping, the
// mesh parser with every query of the skin import, and the animation parser
// over a minimal application with an animation player and the engine's message
// handlers. Any input must end each parse or fail a check (the handler throws
// here), never read or write out of bounds, leak, hang or allocate out of
// proportion to the input (ASan/UBSan/LSan and libFuzzer's limits watch).

#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/swf/SwfAnimationParser.h"
#include "engine/swf/SwfMeshParser.h"
#include "engine/swf/SwfParser.h"
#include "engine/swf/SwfStreamReader.h"
#include "engine/swf/Tag.h"

#include "foundation/Buffer.h"

#include <cstddef>
#include <cstdint>

namespace
{
// The bookkeeping of every tag, nothing more.
class CBookkeepingParser : public Engine::Swf::CSwfParser
{
public:
    void OnHeader(const Engine::Swf::CSwfFileHeader& _Header) override { CSwfParser::OnHeader(_Header); }
    void OnTag(Engine::Swf::CTag* _pTag) override { RegisterTag(_pTag); }
    void OnEnd() override {}
};

template <class Parser, class Queries> void Run(const Base::CBuffer& _File, Queries _Queries)
{
    Engine::Swf::CSwfStreamReader reader(_File);
    Parser parser;
    parser.SetFileName("fuzz.swf");
    FuzzSupport::Attempt(
        [&]
        {
            parser.Parse(reader);
            _Queries(parser);
        });
}

void QueryMesh(const Engine::Swf::CSwfMeshParser& _Parser)
{
    std::vector<int32_t> ids;
    std::vector<Maths::CRect> rects;
    std::vector<Base::CHierarchicalName> names;
    std::vector<int32_t> bitmaps;
    std::vector<Engine::Swf::CSwfImageData> images;
    _Parser.GetShapeIDs(ids);
    _Parser.GetShapeRects(rects);
    _Parser.GetShapeNames(names);
    _Parser.GetShapeBitmapIDs(bitmaps);
    Base::CDataNode<Base::CHierarchicalName> nameRoot;
    Base::CDataNode<Maths::CMatrix4x4> transformRoot;
    _Parser.BuildHierarchy(nameRoot, transformRoot);
    nameRoot.DeleteAllChildren();
    transformRoot.DeleteAllChildren();
    _Parser.CollectImages(images);
}

void QueryAnimation(const Engine::Swf::CSwfAnimationParser& _Parser)
{
    std::vector<Engine::CAnimationKey> keys;
    std::vector<Engine::CAnimationMessage> messages;
    _Parser.GetKeys(keys);
    _Parser.GetMessages(messages);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CFuzzApplication::Get();
    FuzzSupport::CInput input;
    const Base::CBuffer file = FuzzSupport::ToBuffer(_pData, _uSize);
    Run<CBookkeepingParser>(file, [](const CBookkeepingParser&) {});
    Run<Engine::Swf::CSwfMeshParser>(file, &QueryMesh);
    Run<Engine::Swf::CSwfAnimationParser>(file, &QueryAnimation);
    return 0;
}
