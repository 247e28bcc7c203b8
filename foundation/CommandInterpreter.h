#pragma once

// Base::CCommandInterpreter: turns text lines into commands and runs them.
//
// A line's first word is a keyword (case-sensitive: it is hashed as a
// CCRCString); the factory registered for it makes a command, which parses the
// remaining words. The line is split at every blank; there is no quoting.
// Commands run at once (ExecuteCommand) or are queued and run one per update.
// Executed commands are kept in a history of at most the history limit (0 by
// default: none is kept) and can be undone newest first.
//
// The factory registry is process-wide and shared by every interpreter. It owns
// the factories: registering a factory under a keyword that already has one
// deletes the old one, UnregisterCommandFactory hands ownership back, and when
// the last started interpreter stops every registered factory is deleted.
// A command is always destroyed by the factory that created it; before the
// registry lets go of a factory (replaced, unregistered or deleted), the
// commands of that factory still queued or kept by any interpreter are
// destroyed through it.

#include "foundation/Actor.h"
#include "foundation/Command.h"

#include <deque>
#include <memory>

namespace Base
{
class CCommandInterpreter : public CActor
{
    ZK_DECLARE_TYPE(CCommandInterpreter, CActor)

    CCommandInterpreter();
    // Destroys the commands still queued or kept (as Stop does) without
    // counting a stop.
    ~CCommandInterpreter() override;

    // Registers the log category "Command interpreter" and counts one more
    // started interpreter; true.
    virtual bool Start();
    // Counts one started interpreter less; destroys the history, then the
    // queue, oldest first, without undoing anything; when no started
    // interpreter is left, deletes every registered factory.
    virtual void Stop();

    // Runs the oldest queued command, if any, and returns its result (true with
    // an empty queue). States and children of the interpreter do not run.
    bool Update(float _fDt) override;

    // The command for the line, or null (with the warning "Command <line> does
    // not exist" for an unknown keyword or an empty line).
    CCommand* ParseCommand(const CString& _strLine);
    // Parses the line and queues the command.
    void QueueCommand(const CString& _strLine);
    // Parses the line and runs the command at once; false for a line that makes
    // no command.
    bool ExecuteCommand(const CString& _strLine);
    // Takes the newest command off the history, undoes it and destroys it.
    void UndoCommand();

    void SetHistoryLimit(uint32_t _uLimit);
    uint32_t GetHistoryLimit() const { return m_uHistoryLimit; }
    size_t GetQueuedCount() const { return m_Queue.size(); }
    size_t GetHistoryCount() const { return m_History.size(); }
    uint32_t GetLogCategory() const { return m_uLogCategory; }

    // The registry. Registering takes ownership; a factory already registered
    // under the same keyword is deleted. Null is ignored.
    static void RegisterCommandFactory(std::unique_ptr<CCommandFactory> _pFactory);
    static void RegisterCommandFactory(CCommandFactory* _pFactory);
    // The factory registered under the keyword, or null.
    static CCommandFactory* GetCommandFactory(const CCRCString& _Keyword);
    // Removes the entry and gives the factory back to the caller (null when
    // there was none).
    static std::unique_ptr<CCommandFactory> UnregisterCommandFactory(const CCRCString& _Keyword);
    // How many interpreters are started.
    static int GetStartedCount();

private:
    bool Run(CCommand* _pCommand);
    static void DestroyCommand(CCommand* _pCommand);
    void DestroyAllCommands();
    // Destroys the queued and kept commands made by _pFactory.
    void DestroyCommandsOf(const CCommandFactory* _pFactory);
    // Does that in every interpreter.
    static void ReleaseFactory(const CCommandFactory* _pFactory);

    std::deque<CCommand*> m_Queue;
    std::deque<CCommand*> m_History;
    uint32_t m_uHistoryLimit = 0;
    uint32_t m_uLogCategory = 0;
};
} // namespace Base
