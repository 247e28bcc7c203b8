// libFuzzer target for the HTTP reply parser: the input is what a server
// sends, delivered as a socket does (in pieces of varying size, then nothing).
// The status line and header fields are parsed and, when they are, the body is
// read by its length, its chunks or its length line and read back as words, as
// the service calls read it. Any reply must end in an answer or an error text,
// never read or write out of bounds, leak, hang or hold more than the body cap.

#include "tests/fuzz/FuzzSupport.h"

#include "foundation/Buffer.h"
#include "foundation/HttpResponse.h"
#include "foundation/Stream.h"

#include <algorithm>

namespace
{
// The bytes of the reply in the pieces a socket would give; it has no known
// size while it is open, and once everything was given it delivers nothing.
class CReplyStream : public Base::CStream
{
    ZK_DECLARE_TYPE(CReplyStream, Base::CStream)

    CReplyStream(const uint8_t* _pData, size_t _uSize) : m_pData(_pData), m_uSize(_uSize) {}

    uint32_t GetSize() const override { return 0xFFFFFFFFu; }
    uint32_t Write(const Base::CBuffer& /*_Buffer*/) override { return 0; }
    bool IsReadable() const override { return m_uGiven < m_uSize; }
    void Read(Base::CBuffer& _Destination, uint32_t /*_uOffset*/, uint32_t _uLength) override
    {
        // Pieces of 1, 2, 3, 5, 8 ... bytes, up to a full packet, then again.
        static constexpr size_t Pieces[] = {1, 2, 3, 5, 8, 13, 21, 64, 512, 1460};
        const size_t uPiece = Pieces[m_uPieces++ % std::size(Pieces)];
        const size_t uCount = std::min({size_t(_uLength), uPiece, m_uSize - m_uGiven});
        _Destination.Clear();
        if (uCount > 0)
            _Destination.Append(m_pData + m_uGiven, uint32_t(uCount));
        m_uGiven += uCount;
    }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uGiven = 0;
    size_t m_uPieces = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CInput input;
    CReplyStream stream(_pData, _uSize);
    Base::CHttpResponse response(&stream);
    if (response.ParseHeader())
    {
        const bool bWhole = response.ReadBody();
        if (!bWhole && !response.GetReader().IsEndOfStream())
            FuzzSupport::Abort("a body that did not come whole can still be read");
        // The body's words, as a service call reads its answer.
        while (!response.GetReader().IsEndOfStream())
            response.GetReader().ReadWord();
    }
    else if (response.GetErrorText().IsEmpty())
    {
        FuzzSupport::Abort("a refused reply has no error text");
    }
    return 0;
}
