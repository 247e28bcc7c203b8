#pragma once

// Helpers of the SWF reader tests: readers over bytes and a parser that
// records its hooks and shows the bookkeeping.

#include "engine/swf/SwfParser.h"
#include "engine/swf/SwfStreamReader.h"
#include "engine/swf/Tag.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/Logger.h"

#include "tests/engine/swf/support/SwfTestWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SwfTest
{
inline Base::CBuffer ToBuffer(const Bytes& _Bytes)
{
    Base::CBuffer buffer;
    buffer.Append(_Bytes.data(), uint32_t(_Bytes.size()));
    return buffer;
}

// A reader over its own copy of the bytes.
class CBytesReader
{
public:
    explicit CBytesReader(const Bytes& _Bytes) : m_Buffer(ToBuffer(_Bytes)), m_Reader(m_Buffer) {}
    Engine::Swf::CSwfStreamReader& operator*() { return m_Reader; }
    Engine::Swf::CSwfStreamReader* operator->() { return &m_Reader; }

private:
    Base::CBuffer m_Buffer;
    Engine::Swf::CSwfStreamReader m_Reader;
};

// Reads a record from the bytes; returns the position after it.
template <class Record> uint32_t ReadRecord(const Bytes& _Bytes, Record& _Record)
{
    CBytesReader reader(_Bytes);
    _Record.Read(*reader);
    return reader->GetPosition();
}

struct SHookCall
{
    int32_t m_iCode = -1;
    int32_t m_iCurrentSprite = 0;
};

class CRecordingParser : public Engine::Swf::CSwfParser
{
public:
    using CSwfParser::m_Characters;
    using CSwfParser::m_CurrentSpriteID;
    using CSwfParser::m_DepthCharacters;
    using CSwfParser::m_FileHeader;
    using CSwfParser::m_SpriteParents;
    using CSwfParser::m_Tags;

    void OnHeader(const Engine::Swf::CSwfFileHeader& _Header) override
    {
        CSwfParser::OnHeader(_Header);
        ++m_iHeaderCalls;
    }
    void OnTag(Engine::Swf::CTag* _pTag) override
    {
        RegisterTag(_pTag);
        m_Calls.push_back({_pTag->GetCode(), m_CurrentSpriteID});
    }
    void OnEnd() override { ++m_iEndCalls; }

    // The tags of one code, in file order.
    template <class Tag = Engine::Swf::CTag> std::vector<Tag*> TagsOf(int32_t _iCode) const
    {
        std::vector<Tag*> tags;
        for (Engine::Swf::CTag* pTag : m_Tags)
        {
            if (pTag->GetCode() == _iCode)
                tags.push_back(static_cast<Tag*>(pTag));
        }
        return tags;
    }

    int m_iHeaderCalls = 0;
    int m_iEndCalls = 0;
    std::vector<SHookCall> m_Calls;
};

// Parses the bytes as the file "test.swf".
inline void Parse(CRecordingParser& _Parser, const Bytes& _File)
{
    CBytesReader reader(_File);
    _Parser.SetFileName("test.swf");
    _Parser.Parse(*reader);
}

// Collects the log lines of one level while it lives.
class CLogLines : public Base::CLogger::LineSubscriber
{
public:
    explicit CLogLines(const char* _pLevel) : m_strLevel(std::string("[") + _pLevel + "]")
    {
        Base::CLogger::GetInstance().SubscribeToLines(this);
    }
    ~CLogLines() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    void operator()(const Base::CString& _strLine) override
    {
        if (_strLine.find(m_strLevel) != std::string::npos)
            m_Lines.push_back(_strLine);
    }

    std::string m_strLevel;
    std::vector<std::string> m_Lines;
};
} // namespace SwfTest
