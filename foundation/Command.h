#pragma once

// Base::CCommand and Base::CCommandFactory: a text command made from one
// command line, and the factory that makes and destroys the commands of one
// keyword. Factories are registered with the command interpreter
// (CommandInterpreter.h), which owns them from then on.

#include "foundation/CRCString.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

#include <vector>

namespace Base
{
class CCommandFactory;

class CCommand
{
    ZK_DECLARE_ROOT_TYPE(CCommand)

    explicit CCommand(const CCRCString& _Keyword) : m_Keyword(_Keyword) {}
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    // Takes what the command needs from the words after the keyword; the
    // result is not used.
    virtual bool Parse(const std::vector<CString>& _Arguments) = 0;
    // Called right after Execute, whatever it returned.
    virtual void OnExecuted() = 0;
    // Does the work; the result is the result of the run.
    virtual bool Execute() = 0;
    // Reverses the work; called only on commands kept in a history.
    virtual void Undo() = 0;
    virtual ~CCommand() = default;

    const CCRCString& GetKeyword() const { return m_Keyword; }

    // The factory that created the command, which also destroys it (set by the
    // interpreter when it parses the line).
    CCommandFactory* GetFactory() const { return m_pFactory; }
    void SetFactory(CCommandFactory* _pFactory) { m_pFactory = _pFactory; }

private:
    CCRCString m_Keyword;
    CCommandFactory* m_pFactory = nullptr;
};

class CCommandFactory
{
    ZK_DECLARE_ROOT_TYPE(CCommandFactory)

    explicit CCommandFactory(const CCRCString& _Keyword) : m_Keyword(_Keyword) {}
    CCommandFactory(const CCommandFactory&) = delete;
    CCommandFactory& operator=(const CCommandFactory&) = delete;
    virtual ~CCommandFactory() = default;

    // A new command for the keyword.
    virtual CCommand* Create(const CCRCString& _Keyword) = 0;
    // Destroys a command this factory created.
    virtual void Destroy(CCommand* _pCommand) = 0;

    // The first word of the lines this factory serves.
    const CCRCString& GetKeyword() const { return m_Keyword; }

private:
    CCRCString m_Keyword;
};
} // namespace Base
