/*
 * Runs text commands through a factory lookup shared by the whole process. The first word of a
 * line finds the factory, and the command it creates goes either straight to Run or into the
 * queue, from which Update takes one per call. Run then moves the command into the history or
 * destroys it. Interpreters also enter themselves in a shared list, so that removing a factory can
 * reach the commands it made in each of them while the factory still exists.
 */
#include "foundation/CommandInterpreter.h"

#include "foundation/Logger.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Base
{
namespace
{
using FactoryMap = std::map<CCRCString, std::unique_ptr<CCommandFactory>>;

// Keyed by CRC value; built on first use, destroyed at exit.
FactoryMap& Registry()
{
    // A function-local static is built at the first call, so factories can be registered even
    // while globals of other source files are being constructed.
    static FactoryMap s_Factories;
    return s_Factories;
}

int g_iStartedCount = 0;

// Every interpreter alive, so that a factory that leaves the registry can take
// its commands with it.
std::vector<CCommandInterpreter*>& Interpreters()
{
    static std::vector<CCommandInterpreter*> s_Interpreters;
    return s_Interpreters;
}
} // namespace

CCommandInterpreter::CCommandInterpreter()
{
    Interpreters().push_back(this);
}

CCommandInterpreter::~CCommandInterpreter()
{
    DestroyAllCommands();
    auto& List = Interpreters();
    // An entry left behind would make ReleaseFactory call into a destroyed interpreter.
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
}

bool CCommandInterpreter::Start()
{
    m_uLogCategory = CLogger::GetInstance().RegisterCategory("Command interpreter");
    ++g_iStartedCount;
    return true;
}

void CCommandInterpreter::Stop()
{
    --g_iStartedCount;
    DestroyAllCommands();
    if (g_iStartedCount <= 0)
    {
        // Stops without a matching start cannot push the count below 0, so the next Start always
        // brings it to 1.
        g_iStartedCount = 0;
        FactoryMap& Factories = Registry();
        while (!Factories.empty())
        {
            auto It = Factories.begin();
            std::unique_ptr<CCommandFactory> pFactory = std::move(It->second);
            // The entry leaves the map first, so a lookup made while the commands are destroyed no
            // longer finds this factory. The local pointer keeps it alive until the end of the
            // pass, and begin() is fetched anew each time.
            Factories.erase(It);
            ReleaseFactory(pFactory.get());
        }
    }
}

void CCommandInterpreter::DestroyAllCommands()
{
    while (!m_History.empty())
    {
        CCommand* pCommand = m_History.front();
        m_History.pop_front();
        DestroyCommand(pCommand);
    }
    while (!m_Queue.empty())
    {
        CCommand* pCommand = m_Queue.front();
        m_Queue.pop_front();
        DestroyCommand(pCommand);
    }
}

void CCommandInterpreter::DestroyCommandsOf(const CCommandFactory* _pFactory)
{
    for (std::deque<CCommand*>* pList : {&m_History, &m_Queue})
    {
        std::deque<CCommand*> Kept;
        for (CCommand* pCommand : *pList)
        {
            if (pCommand->GetFactory() == _pFactory)
                DestroyCommand(pCommand);
            else
                Kept.push_back(pCommand);
        }
        // The commands of other factories keep their relative order, so neither the running order
        // nor the undo order changes.
        pList->swap(Kept);
    }
}

void CCommandInterpreter::ReleaseFactory(const CCommandFactory* _pFactory)
{
    for (CCommandInterpreter* pInterpreter : Interpreters())
        pInterpreter->DestroyCommandsOf(_pFactory);
}

void CCommandInterpreter::DestroyCommand(CCommand* _pCommand)
{
    if (CCommandFactory* pFactory = _pCommand->GetFactory())
        pFactory->Destroy(_pCommand);
    else
        delete _pCommand;
}

bool CCommandInterpreter::Update(float /*_fDt*/)
{
    if (m_Queue.empty())
        return true;
    CCommand* pCommand = m_Queue.front();
    // Taken off the queue before it runs, so lines that the command itself queues simply join the
    // end and wait for later updates.
    m_Queue.pop_front();
    return Run(pCommand);
}

CCommand* CCommandInterpreter::ParseCommand(const CString& _strLine)
{
    std::vector<CString> Words;
    _strLine.Split(Words, " ");
    CCommandFactory* pFactory = Words.empty() ? nullptr : GetCommandFactory(CCRCString(Words.front()));
    if (!pFactory)
    {
        CLogger::GetInstance().Log("Command " + _strLine + " does not exist", LogLevel::Warning, m_uLogCategory);
        return nullptr;
    }
    CCommand* pCommand = pFactory->Create(CCRCString(Words.front()));
    if (!pCommand)
        return nullptr;
    pCommand->SetFactory(pFactory);
    // Drops the keyword: for "move 3 4" the command parses only "3" and "4".
    Words.erase(Words.begin());
    pCommand->Parse(Words);
    return pCommand;
}

void CCommandInterpreter::QueueCommand(const CString& _strLine)
{
    if (CCommand* pCommand = ParseCommand(_strLine))
        m_Queue.push_back(pCommand);
}

bool CCommandInterpreter::ExecuteCommand(const CString& _strLine)
{
    CCommand* pCommand = ParseCommand(_strLine);
    return pCommand ? Run(pCommand) : false;
}

bool CCommandInterpreter::Run(CCommand* _pCommand)
{
    // The result is saved here because the command may already be destroyed when Run returns.
    bool bResult = _pCommand->Execute();
    _pCommand->OnExecuted();
    // Limit 0 needs its own branch: size() >= 0 always holds, so the loop below would go on to
    // take the front of an empty history.
    if (m_uHistoryLimit != 0)
    {
        // Makes room before adding: with a limit of 3 and three commands kept, the oldest is
        // destroyed and the new one is again the third.
        while (m_History.size() >= m_uHistoryLimit)
        {
            CCommand* pOldest = m_History.front();
            m_History.pop_front();
            DestroyCommand(pOldest);
        }
        m_History.push_back(_pCommand);
    }
    else
    {
        DestroyCommand(_pCommand);
    }
    return bResult;
}

void CCommandInterpreter::UndoCommand()
{
    if (m_History.empty())
        return;
    CCommand* pCommand = m_History.back();
    m_History.pop_back();
    pCommand->Undo();
    DestroyCommand(pCommand);
}

void CCommandInterpreter::SetHistoryLimit(uint32_t _uLimit)
{
    m_uHistoryLimit = _uLimit;
    // Nothing is about to be added here, so a history exactly at the limit stays whole. Lowering
    // the limit to 2 with four kept destroys the two oldest, and 0 empties the history.
    while (m_History.size() > m_uHistoryLimit)
    {
        CCommand* pOldest = m_History.front();
        m_History.pop_front();
        DestroyCommand(pOldest);
    }
}

void CCommandInterpreter::RegisterCommandFactory(std::unique_ptr<CCommandFactory> _pFactory)
{
    if (!_pFactory)
        return;
    // For a new keyword operator[] inserts a null entry, so pOld below ends up null and there is
    // nothing to release.
    std::unique_ptr<CCommandFactory>& Entry = Registry()[_pFactory->GetKeyword()];
    if (Entry.get() == _pFactory.get())
    {
        // The same factory again: it stays, and is not owned twice.
        (void)_pFactory.release();
        return;
    }
    std::unique_ptr<CCommandFactory> pOld = std::move(Entry);
    Entry = std::move(_pFactory);
    // The old factory must outlive its commands, since they are destroyed through it. pOld deletes
    // it only when this function returns.
    if (pOld)
        ReleaseFactory(pOld.get());
}

void CCommandInterpreter::RegisterCommandFactory(CCommandFactory* _pFactory)
{
    RegisterCommandFactory(std::unique_ptr<CCommandFactory>(_pFactory));
}

CCommandFactory* CCommandInterpreter::GetCommandFactory(const CCRCString& _Keyword)
{
    FactoryMap& Factories = Registry();
    auto It = Factories.find(_Keyword);
    return It == Factories.end() ? nullptr : It->second.get();
}

std::unique_ptr<CCommandFactory> CCommandInterpreter::UnregisterCommandFactory(const CCRCString& _Keyword)
{
    FactoryMap& Factories = Registry();
    auto It = Factories.find(_Keyword);
    if (It == Factories.end())
        return nullptr;
    std::unique_ptr<CCommandFactory> pFactory = std::move(It->second);
    Factories.erase(It);
    // Done before the caller gets ownership, because the caller may delete the factory at once.
    ReleaseFactory(pFactory.get());
    return pFactory;
}

int CCommandInterpreter::GetStartedCount()
{
    return g_iStartedCount;
}
} // namespace Base
