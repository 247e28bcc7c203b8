/*
 * Runs the registered checks over a built Data folder and gathers what they find in one report.
 * Run switches the working folder and the failed-check handler, indexes Data, starts the content
 * application, then calls the chosen checks in order, passing each a context. Checks call back
 * through that context: Load and ReadTextTree turn failures into report lines and note what was
 * read for the record of parts. One SLoadedFiles, shared for the whole run, caches resources,
 * verdicts and the names found in files. Its resource handles must be dropped before the
 * application stops.
 */
#include "tools/lint/Lint.h"

#include "tools/core/ContentApplication.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"

#include "engine/resources/ResourceHandle.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/FileName.h"
#include "foundation/Logger.h"
#include "foundation/StreamReader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace fs = std::filesystem;

namespace Tools::Lint
{
namespace
{
// Derives from std::runtime_error so that the std::exception handlers in Load, ReadTextTree and
// Run catch a failed check like any other error.
class CFailedCheck : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A failed check's report as a designer reads it: its message, after the
// place in the content it names first, if any; the check's condition and the
// program's source place ("in <file> at line <n>") are the program's, not
// the content's. A report of another form is kept whole.
std::string ContentText(std::string_view _Report)
{
    const size_t uFailed = _Report.find(" failed\n");
    if (uFailed == std::string_view::npos)
        return std::string(_Report);
    const size_t uBegin = uFailed + 8;
    // The last "\nin " is taken, so a message may itself have a line that begins with "in ". One
    // found before the message begins belongs to the place, and the message then runs to the end.
    size_t uEnd = _Report.rfind("\nin ");
    if (uEnd == std::string_view::npos || uEnd < uBegin)
        uEnd = _Report.size();
    std::string_view message = _Report.substr(uBegin, uEnd - uBegin);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.front())))
        message.remove_prefix(1);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
        message.remove_suffix(1);
    if (message.empty())
        return std::string(_Report);
    // The condition stands on the line that holds " failed", so what precedes that line is the
    // place. With no line break before it the report names no place.
    const size_t uPlaceEnd = _Report.rfind('\n', uFailed);
    if (uPlaceEnd == std::string_view::npos)
        return std::string(message);
    return std::string(_Report.substr(0, uPlaceEnd)) + ": " + std::string(message);
}

// Installed by CRunScope. It leaves the failing code by an exception, which unwinds to the nearest
// handler in this file instead of ending the program.
[[noreturn]] void ThrowFailedCheck(const char* _pReport)
{
    throw CFailedCheck(ContentText(_pReport));
}

// The Error and Warning lines logged while it lives.
class CProblemLines : public Base::CLogger::LineSubscriber
{
public:
    // The logger is handed this object's address, so the destructor has to withdraw it before the
    // object goes.
    CProblemLines() { Base::CLogger::GetInstance().SubscribeToLines(this); }
    ~CProblemLines() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    void operator()(const Base::CString& _strLine) override
    {
        // The critical tag needs its own test, because "[Error]" is not a part of "[Critical
        // Error]".
        if (_strLine.find("[Error]") != std::string::npos ||
            _strLine.find("[Warning]") != std::string::npos ||
            _strLine.find("[Critical Error]") != std::string::npos)
            m_Lines.push_back(_strLine.c_str());
    }
    std::vector<std::string> m_Lines;
};

// One line of a report text (a failed check's report spans lines).
std::string OneLine(std::string _strText)
{
    // Characters are replaced one for one, so "a\r\nb" becomes "a", two spaces, "b".
    std::replace(_strText.begin(), _strText.end(), '\n', ' ');
    std::replace(_strText.begin(), _strText.end(), '\r', ' ');
    return _strText;
}

using Entry = std::tuple<int, std::string, CheckFunction>;
// The list is built on the first call. Registrars in other source files run during static
// initialisation, in no fixed order between files, and a plain global might not exist yet when the
// first one adds to it.
std::vector<Entry>& Registry()
{
    static std::vector<Entry> s_Registry;
    return s_Registry;
}

// Restores the working folder and the failed-check handler.
class CRunScope
{
public:
    // Both old values are taken by the initialisers, before the body changes the working folder.
    explicit CRunScope(const fs::path& _Root)
        : m_Previous(fs::current_path()), m_pPreviousHandler(Base::SetFailedCheckHandler(&ThrowFailedCheck))
    {
        fs::current_path(_Root);
    }
    ~CRunScope()
    {
        // The form with an error code does not throw for a folder that cannot be restored; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::current_path(m_Previous, ignored);
        Base::SetFailedCheckHandler(m_pPreviousHandler);
    }

private:
    fs::path m_Previous;
    Base::FailedCheckHandler m_pPreviousHandler;
};
} // namespace

struct SLoadedFiles
{
    struct SFile
    {
        Engine::CResourceHandle m_Handle;
        // Starts false, so an entry made before its load has finished does not count as clean.
        bool m_bClean = false;
    };
    std::map<std::string, SFile> m_Files;
    // Each file of Data by its upper-cased name (the resource manager's key).
    std::map<std::string, std::string> m_ByKey;
    // The files of Data a file names, once read.
    std::map<std::string, std::vector<std::string>> m_Named;
    // The files a file reaches through those it names, itself first (absolute).
    std::map<std::string, std::vector<fs::path>> m_Reached;
    // The folder holding Data.
    fs::path m_Root;
};

namespace
{
std::string UpperCased(std::string _strText)
{
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which bytes above 127 may be as plain char.
    std::transform(_strText.begin(), _strText.end(), _strText.begin(),
                   [](unsigned char _c) { return char(std::toupper(_c)); });
    return _strText;
}

// The files of Data that the file names ("Data/Sounds/Die.wav",
// "Data\\Vfx\\Puff.tvkvfx,Front"), as they are on disk.
const std::vector<std::string>& NamedFiles(SLoadedFiles& _Loaded, const std::string& _strFile)
{
    const auto known = _Loaded.m_Named.find(_strFile);
    if (known != _Loaded.m_Named.end())
        return known->second;
    // The entry is made before the file is read, so a file that is skipped, unreadable or names
    // nothing is remembered as an empty list. References into a std::map stay valid as other
    // entries are added.
    std::vector<std::string>& named = _Loaded.m_Named[_strFile];
    const std::string strExtension = fs::path(_strFile).extension().string();
    std::string strBytes;
    // A script names the files it loads when it runs, not when it is loaded.
    if (strExtension == ".png" || strExtension == ".wav" || strExtension == ".ogg" ||
        strExtension == ".ttf" || strExtension == ".zkass" || !ReadBytes(_strFile, strBytes))
        return named;
    for (size_t uAt = strBytes.find("Data"); uAt != std::string::npos; uAt = strBytes.find("Data", uAt + 4))
    {
        // A slash must follow and no letter or digit may precede: "MetaData/x" is passed over,
        // while a quoted "Data/x" is taken.
        if (uAt + 4 >= strBytes.size() || (strBytes[uAt + 4] != '/' && strBytes[uAt + 4] != '\\') ||
            (uAt > 0 && std::isalnum(static_cast<unsigned char>(strBytes[uAt - 1]))))
            continue;
        size_t uEnd = uAt;
        // The path ends at a space, a control character or one of these delimiters, so
        // "Data\Vfx\Puff.tvkvfx,Front" yields "Data\Vfx\Puff.tvkvfx". The cast keeps bytes above
        // 127 in the path.
        while (uEnd < strBytes.size() && static_cast<unsigned char>(strBytes[uEnd]) > ' ' &&
               std::string_view(",;\"'()<>").find(strBytes[uEnd]) == std::string_view::npos)
            ++uEnd;
        std::string strPath = strBytes.substr(uAt, uEnd - uAt);
        std::replace(strPath.begin(), strPath.end(), '\\', '/');
        // Letter case is ignored here and the spelling on disk is what gets stored. Names with no
        // file in Data and the file's own name are dropped; repeats stay, and NoteWithNamed
        // filters them.
        const auto file = _Loaded.m_ByKey.find(UpperCased(strPath));
        if (file != _Loaded.m_ByKey.end() && file->second != _strFile)
            named.push_back(file->second);
    }
    return named;
}

// Tells the running part of the record that it reads the file and every
// file it names, directly or through others.
void NoteWithNamed(SLoadedFiles& _Loaded, const std::string& _strFile)
{
    if (!CPartRecord::GetActive())
        return;
    auto known = _Loaded.m_Reached.find(_strFile);
    if (known == _Loaded.m_Reached.end())
    {
        std::vector<fs::path> reached;
        std::set<std::string> seen = {_strFile};
        std::vector<std::string> pending = {_strFile};
        // A walk with an explicit stack. Names are marked as seen when pushed, so two files that
        // name each other do not loop. The name is copied before the pop, which destroys the
        // original.
        while (!pending.empty())
        {
            const std::string strFile = pending.back();
            pending.pop_back();
            reached.push_back(_Loaded.m_Root / strFile);
            for (const std::string& strNamed : NamedFiles(_Loaded, strFile))
                if (seen.insert(strNamed).second)
                    pending.push_back(strNamed);
        }
        known = _Loaded.m_Reached.emplace(_strFile, std::move(reached)).first;
    }
    // Noted on every call, cached or not, since the part running now may not be the one that first
    // walked the file.
    for (const fs::path& file : known->second)
        NoteInput(file);
}
} // namespace

void CReport::Add(const std::string& _strFile, const std::string& _strProblem, const std::string& _strKey,
                  int _iLine)
{
    std::string strLine = _strFile;
    if (_iLine > 0)
        strLine.append(1, ':').append(std::to_string(_iLine));
    m_Lines.push_back(strLine.append(": ").append(OneLine(_strProblem)));
    m_Findings.push_back(SFinding{_strFile, OneLine(_strProblem), _strKey, _iLine});
}

bool SContext::HasFile(const std::string& _strFile) const
{
    // The search is right only while m_Files is sorted in byte order. Run appends in the order
    // ListFiles returns and does not sort again.
    return std::binary_search(m_Files.begin(), m_Files.end(), _strFile);
}

bool SContext::Load(const std::string& _strFile, Engine::CResourceHandle* _pHandle) const
{
    // Stays null when the context has no SLoadedFiles; the load then works without a cache.
    SLoadedFiles::SFile* pKnown = nullptr;
    if (m_pLoaded)
    {
        NoteWithNamed(*m_pLoaded, _strFile);
        const auto found = m_pLoaded->m_Files.find(_strFile);
        if (found != m_pLoaded->m_Files.end())
        {
            if (_pHandle)
                *_pHandle = found->second.m_Handle;
            return found->second.m_bClean;
        }
        // The address stays good through the load, as a std::map does not move its entries.
        pKnown = &m_pLoaded->m_Files[_strFile];
    }
    SLoadedFiles::SFile file;
    // Subscribed just before the load, so lines logged earlier are not blamed on this file.
    CProblemLines problems;
    try
    {
        file.m_Handle = m_pManager->LoadResource(Base::CFileName(_strFile.c_str()));
        if (_pHandle)
            *_pHandle = file.m_Handle;
        for (const std::string& strLine : problems.m_Lines)
            Add(_strFile, strLine);
        // The last test matters for a resource that failed under another file's load: asking again
        // may log nothing, yet it is not loaded. Validity is tested before Get.
        file.m_bClean = problems.m_Lines.empty() && file.m_Handle.IsValid() && file.m_Handle.Get()->IsLoaded();
    }
    catch (const std::exception& exception)
    {
        Add(_strFile, exception.what());
        file.m_bClean = false;
    }
    // Stored after an exception too, so a second Load answers false without reporting the same
    // problem again.
    if (pKnown)
        *pKnown = file;
    return file.m_bClean;
}

bool SContext::ReadTextTree(const std::string& _strFile, Engine::CTvkDocument& _Document) const
{
    // Read, not loaded: only its own bytes count.
    if (m_pLoaded && !m_pLoaded->m_Root.empty())
        NoteInput(m_pLoaded->m_Root / _strFile);
    std::string strBytes;
    if (!ReadBytes(_strFile, strBytes))
    {
        Add(_strFile, "cannot be read");
        return false;
    }
    Base::CBuffer buffer;
    buffer.Append(reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size());
    Base::CStreamReader reader(buffer);
    try
    {
        // The header stands before the text, so it must be consumed from the same reader before
        // the document parses the rest.
        const Engine::CResourceInfo* pInfo = FindRecord(*m_pManager, _strFile);
        if (pInfo && pInfo->HasHeader())
        {
            Engine::CResourceHeader header(true);
            header.Read(reader);
        }
        // A plain false falls through to the general message below, while an exception brings its
        // own.
        if (_Document.Read(reader))
            return true;
    }
    catch (const std::exception& exception)
    {
        Add(_strFile, exception.what());
        return false;
    }
    Add(_strFile, "does not read as a text tree");
    return false;
}

void SContext::Part(const std::string& _strName, const std::function<void()>& _Work) const
{
    RunPart("lint/" + _strName,
            [&]
            {
                // The work found nothing when the report has as many lines after it as before.
                // Lines added by a Part inside the work count for the outer one too.
                const size_t uFound = m_pReport->GetLines().size();
                _Work();
                return m_pReport->GetLines().size() == uFound;
            });
}

SCheckRegistrar::SCheckRegistrar(int _iOrder, const char* _pName, CheckFunction _pFunction)
{
    // Only stored here; Run does the sorting, so the order of static initialisation does not
    // matter.
    Registry().emplace_back(_iOrder, _pName, _pFunction);
}

bool Run(const fs::path& _Root, CReport& _Report, const std::vector<std::string>& _Checks)
{
    if (!fs::is_directory(_Root / "Data"))
    {
        _Report.Add("Data", "no Data folder in " + _Root.string());
        return false;
    }
    // Declared before the loaded files, so it is destroyed after them: the folder and the throwing
    // handler stay in force until everything else has been released.
    CRunScope scope(_Root);
    SContext context;
    context.m_pReport = &_Report;
    SLoadedFiles loaded;
    // The working folder is _Root by now, which makes this path absolute even when _Root was given
    // as a relative one.
    loaded.m_Root = fs::current_path();
    context.m_pLoaded = &loaded;
    std::set<std::string> folders = {"Data"};
    for (const fs::path& relative : ListFiles(fs::current_path(), "Data"))
    {
        context.m_Files.push_back(relative.generic_string());
        loaded.m_ByKey[UpperCased(context.m_Files.back())] = context.m_Files.back();
        // For "Data/Maps/A/x.txt" this adds "Data/Maps/A" and "Data/Maps", and stops at "Data",
        // which the set already holds.
        for (fs::path folder = relative.parent_path(); !folder.empty() && folder != "Data";
             folder = folder.parent_path())
            folders.insert(folder.generic_string());
    }

    std::string strError;
    CContentApplication* pApplication =
        CContentApplication::Start(Engine::ResourceCheck::UseMasterFile, &strError);
    if (!pApplication)
    {
        _Report.Add("Data/MasterFile.pvkmasterfile", "the game does not start at check level 2: " + strError);
        return false;
    }
    context.m_pManager = pApplication->GetResourceManager();

    // A copy, so filtering and sorting leave the registry whole for another Run.
    std::vector<Entry> checks = Registry();
    if (!_Checks.empty())
    {
        // An unknown name becomes a report line, so the run fails even when the other named checks
        // find nothing.
        for (const std::string& strName : _Checks)
            if (std::none_of(checks.begin(), checks.end(),
                             [&strName](const Entry& _Entry) { return std::get<1>(_Entry) == strName; }))
                _Report.Add("check " + strName, "no check has this name");
        std::erase_if(checks,
                      [&_Checks](const Entry& _Entry)
                      { return std::find(_Checks.begin(), _Checks.end(), std::get<1>(_Entry)) == _Checks.end(); });
    }
    std::sort(
        checks.begin(), checks.end(),
        [](const Entry& _A, const Entry& _B)
        { return std::tie(std::get<0>(_A), std::get<1>(_A)) < std::tie(std::get<0>(_B), std::get<1>(_B)); });
    for (const auto& [iOrder, strName, pFunction] : checks)
    {
        context.Part(strName,
                     [&]
                     {
                         // What a check finds may change with a file added or removed.
                         for (const std::string& strFolder : folders)
                             NoteInput(loaded.m_Root / strFolder);
                         // Caught inside the work, so the line added is counted by Part and the
                         // check is not taken as having found nothing. The loop then goes on to
                         // the next check.
                         try
                         {
                             pFunction(context);
                         }
                         catch (const std::exception& exception)
                         {
                             _Report.Add("check " + strName, exception.what());
                         }
                     });
    }
    // Every resource goes before the application stops.
    loaded.m_Files.clear();
    // The throwing handler is still installed, so a check that fails during the stop arrives here
    // as an exception.
    try
    {
        CContentApplication::Stop();
    }
    catch (const std::exception& exception)
    {
        _Report.Add("the lint's application", exception.what());
    }
    // Looks at the whole report, including lines the caller's report held before the run.
    return _Report.IsEmpty();
}
} // namespace Tools::Lint
