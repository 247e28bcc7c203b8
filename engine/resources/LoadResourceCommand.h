#pragma once

// The console command "LoadResource <path>": loads a resource through the
// resource manager and keeps its handle; undoing the command releases it.
//
// A line whose path is missing, is not a valid file name, names a file that
// does not exist, or has an extension without loader makes the command fail
// (Execute returns false and logs why): a typed line never stops the game.

#include "engine/resources/ResourceHandle.h"

#include "foundation/Command.h"
#include "foundation/FileName.h"

namespace Engine
{
class CLoadResourceCommand : public Base::CCommand
{
    ZK_DECLARE_TYPE(CLoadResourceCommand, Base::CCommand)

    explicit CLoadResourceCommand(const Base::CCRCString& _Keyword) : Base::CCommand(_Keyword) {}
    ~CLoadResourceCommand() override = default;

    // The first word is the path; the other words are ignored. False when there
    // is no word or it is not a valid file name.
    bool Parse(const std::vector<Base::CString>& _Arguments) override;
    // Loads the file (queued while loading is deferred); true when the handle is valid.
    bool Execute() override;
    void OnExecuted() override {}
    // Releases the handle.
    void Undo() override;

    const Base::CFileName& GetFileName() const { return m_FileName; }
    const CResourceHandle& GetHandle() const { return m_Handle; }

private:
    Base::CFileName m_FileName;
    CResourceHandle m_Handle;
    Base::CString m_strRejectedPath;
    bool m_bPathRejected = false;
};

class CLoadResourceCommandFactory : public Base::CCommandFactory
{
    ZK_DECLARE_TYPE(CLoadResourceCommandFactory, Base::CCommandFactory)

    static constexpr const char* Keyword = "LoadResource";

    CLoadResourceCommandFactory() : Base::CCommandFactory(Keyword) {}
    explicit CLoadResourceCommandFactory(const Base::CCRCString& _Keyword) : Base::CCommandFactory(_Keyword)
    {
    }

    Base::CCommand* Create(const Base::CCRCString& _Keyword) override
    {
        return new CLoadResourceCommand(_Keyword);
    }
    void Destroy(Base::CCommand* _pCommand) override { delete _pCommand; }
};
} // namespace Engine
